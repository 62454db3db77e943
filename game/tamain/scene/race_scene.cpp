// The race's 3D scene of one view, in the order it is drawn: the view set
// up from the active camera, the sky, the course sections, the course
// objects, the cars, the particles, in the split screen that view's HUD and
// drawing area, and last, while the player drives from inside the car, the
// rear-view mirror: a small second view backwards, drawn into its own layer
// over the course and under the HUD.
#include "game/hooks/race_view.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/scene/scene_cells.h"
#include "runtime/gte.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "runtime/log.h"

namespace {

// The mirror's camera: a 110 x 32 view centred at (55, 16), its lens 55,
// 13,107 units up and half a metre ahead of the eye.
constexpr uint32_t kMirrorCameraBytes = 184;
constexpr int16_t kMirrorView[9] = {0, 0, 110, 32, 55, 16, 55, 8, 8};  // +0 .. +16
constexpr int32_t kMirrorUp = 13107, kMirrorAhead = 32768;
constexpr int32_t kMirrorPitch = -32;
// The mirror's place on the screen: columns 105 .. 214, lines 14 .. 45.
constexpr uint32_t kMirrorLeft = 105, kMirrorRight = 214, kMirrorTop = 14, kMirrorBottom = 45;
constexpr uint32_t kFullScreenCorner = 0x3bd3f;  // (319, 239)
constexpr uint32_t kBufferLines = 240;

// A drawing area's words: the offset and corners as the GPU takes them.
constexpr uint32_t offset_word(uint32_t x, uint32_t y) { return y << 11 | x; }
constexpr uint32_t corner_word(uint32_t x, uint32_t y) { return y << 10 | x; }

// The projection the view set-up left in view record v, into the GTE.
void load_projection(CPU* cpu, uint32_t v) {
  gte_ctc2(cpu, GTE_H, lhu(v + kPwH));
  gte_ctc2(cpu, GTE_OFX, lw(v + kPwCentreX));
  gte_ctc2(cpu, GTE_OFY, lw(v + kPwCentreY));
}

// The drawing code never checks the primitive buffer for room: a frame
// that overran it is said once, until one fits again.
void note_overrun() {
  static bool said = false;
  const uint32_t write = lw(kPrimBuffer + kPrimWrite), end = lw(kPrimBuffer + kPrimEnd);
  if (write > end && !said)
    rt_log(0, "race scene: the packets ran %u bytes past the primitive buffer", write - end);
  said = write > end;
}

}  // namespace

// the rear-view mirror of view record a0: a camera turned back from the
// in-car eye, its sky fill, sections and cars in layer 4, framed and placed
// at the top of the screen
void tamain_8002b694(CPU* cpu) {
  charge(cpu, 60);
  GuestFrame<{.size = 216, .ra_at = 212, .s_at = 200, .s_count = 3}> f(cpu);
  const uint32_t v = cpu->a0(), c = lw(kActiveCamera), m = f.sp() + 16;
  static_assert(16 + kMirrorCameraBytes <= 200, "the mirror's camera lies below the kept registers");
  for (uint32_t i = 0; i < 9; ++i) sh(m + 2 * i, uint32_t(kMirrorView[i]));
  CALL_RA(tamain_8006b3c0, kCallRa, m);

  CALL_RA(tamain_8006b114, kCallRa, m + kCamOrient, 0u, uint32_t(kMirrorPitch), 0u);
  CALL_RA(tamain_80070300, kCallRa, m + kCamOrient, m + kCamOrient, kMirrorTurn);
  CALL_RA(tamain_80070300, kCallRa, m + kCamOrient, c + kCamOrient, m + kCamOrient);
  sw(m + kCamPos, 0);
  sw(m + kCamPos + 4, uint32_t(kMirrorUp));
  sw(m + kCamPos + 8, uint32_t(kMirrorAhead));
  CALL_RA(tamain_8006b2ac, kCallRa, m + kCamPos, c + kCamOrient, m + kCamPos);
  CALL_RA(tamain_800703f0, kCallRa, m + kCamPos, m + kCamPos, c + kCamPos);
  CALL_RA(tamain_8006b3ec, kCallRa, m, kDisplayMatrix);

  CALL_RA(tamain_80070428, kCallRa, v, m);
  load_projection(cpu, v);
  const uint32_t top = lw(kDrawnBuffer) == 0 ? kBufferLines : 0;
  const uint32_t layer = lw(kMirrorLayerTable);
  CALL_RA(tamain_8006f478, kCallRa, layer, offset_word(0, top), corner_word(0, top),
          corner_word(0, top) + kFullScreenCorner);
  sw(v + kPwSkyEntry, layer + 4 * kMirrorSkyEntry);
  CALL_RA(tamain_8001a0e0, 0x8002b7fc, v);
  CALL_RA(tamain_80025098, kCallRa, v, layer, 1u);
  CALL_RA(tamain_80021ee4, kCallRa, v, layer);
  CALL_RA(tamain_8006f604, kCallRa, layer, kMirrorFrames, 0u);
  CALL_RA(tamain_8006f604, kCallRa, layer, kMirrorFrames + 8, 0u);
  CALL_RA(tamain_8006f478, kCallRa, layer + 4 * (kMirrorSkyEntry + 1), offset_word(kMirrorLeft, top + kMirrorTop),
          corner_word(kMirrorLeft, top + kMirrorTop), corner_word(kMirrorRight, top + kMirrorBottom));
  f.leave();
}

// the scene of view a0 (0 the only view, 1 the split screen's lower half,
// 2 its upper) from the active camera
void tamain_8002b8a0_orig(CPU* cpu) {
  charge(cpu, 50);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  const uint32_t view = cpu->a0(), c = lw(kActiveCamera), v = kPolyWork;
  sw(kCameraSectionCell, uint32_t(int16_t(lhu(c + kCamSection))));
  CALL_RA(tamain_80070428, kCallRa, v, c);
  CALL_RA(tamain_8007049c, kCallRa, v, 0u, 256u, 0u);
  load_projection(cpu, v);

  CALL_RA(tamain_8001c108, 0x8002b92c, v, lw(kSkyLayerTable), view);
  const uint32_t groups = CALL_RA(tamain_80025098, kCallRa, v, lw(kCourseLayerTable), 0u);
  if (lbu(kNoObjects) == 0) CALL_RA(tamain_8002f6b4, kCallRa, v, groups);
  CALL_RA(tamain_80021da8, kCallRa, v);
  CALL_RA(tamain_8002e658, kCallRa);

  if (view != 0) {
    if (lhu(c + kCamFullView) == 0) CALL_RA(tamain_8002ff7c, kCallRa, view - 1, lw(c + kCamTarget));
    uint32_t top = lw(kWorkBuffer) == view - 1 ? kBufferLines : 0;
    if (view == 1) top += kBufferLines / 2;
    CALL_RA(tamain_8006f478, kCallRa, lw(kSkyLayerTable) + 4, offset_word(0, top), corner_word(0, top),
            corner_word(319, top + kBufferLines / 2 - 1));
  }
  if (lbu(kMirrorOn) != 0 && CALL_RA(tamain_8001e438, kCallRa) != 0) CALL_RA(tamain_8002b694, kCallRa, v);
  note_overrun();
  f.leave();
}

// The scene's entry: the enhancements run the body unchanged.
void tamain_8002b8a0(CPU* cpu) { hook_stub(cpu, hook_race_scene, tamain_8002b8a0_orig, HookGate::kOffInBothModes); }
