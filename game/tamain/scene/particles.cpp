// The race's puffs of tyre smoke: every particle in use becomes a
// screen-aligned, semi-transparent textured square whose size follows its
// distance, sorted by depth into the course layer with the course and the
// cars.
#include "game/common/maths/gte_ops.h"
#include "game/common/cars/race_entry.h"
#include "game/common/models/render_lib.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/race/smoke.h"
#include "game/tamain/scene/course_objects.h"
#include "runtime/gte.h"
#include "runtime/guest.h"

namespace {

using gte_ops::s16;

constexpr uint32_t kRange = 0x400000;  // the coarse distance from which nothing is drawn
constexpr uint32_t kPacketWords = 9;
constexpr uint32_t kPacketBytes = 40;
constexpr uint32_t kCommand = 0x2E000000;  // textured four-point polygon, semi-transparent
constexpr int32_t kMaxHalf = 256;
constexpr uint32_t kLastDepth = 0x1FFFFFF;

inline uint32_t point(int32_t x, int32_t y) { return (uint32_t(x) & 0xFFFF) | uint32_t(y) << 16; }

}  // namespace

// draws every smoke particle in use of the active camera's view: a square
// about its projected point, half a side of the depth cue's size over its
// depth, in index order
void tamain_8002e658(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 16, .s_count = 7}> f(cpu);
  const uint32_t cam = lw(kActiveCamera);
  for (int i = 0; i < 3; ++i) gte_ctc2(cpu, GTE_TRX + i, 0);
  CALL_RA(tamain_800706ec, kCallRa, cam + kCamViewRot);
  gte_ctc2(cpu, GTE_DQB, 0);
  const uint32_t ot = lw(kCourseLayerTable);
  const uint32_t ex = lw(cam + kCamPos), ey = lw(cam + kCamPos + 4), ez = lw(cam + kCamPos + 8);
  uint32_t pk = lw(kPrimWritePtr);
  for (uint32_t j = 0; j < kSmokeMapWords; ++j) {
    const uint32_t used = lw(kSmokeMap + 4 * j);
    for (uint32_t b = 0; b < 32; ++b) {
      loop_edge(cpu, 4, 0x8002e658);
      if (!(used >> b & 1)) continue;
      charge(cpu, 50);
      const uint32_t p = smoke_particle(32 * j + b);
      uint32_t dx = lw(p + kSmokeX) - ex, dy = lw(p + kSmokeY) - ey,
               dz = lw(p + kSmokeZ) - ez;
      if (scene::coarse_length(dx, dy, dz) >= kRange) continue;
      auto mag = [](uint32_t v) { return int32_t(v) < 0 ? 0 - v : v; };
      const int32_t n = 31 - int32_t(gte_ops::lzc(cpu, mag(dx) | mag(dy) | mag(dz)));
      uint32_t shift = 0;
      if (n >= 13) {
        shift = uint32_t(n - 12);
        dx = sra(dx, shift);
        dy = sra(dy, shift);
        dz = sra(dz, shift);
      }
      gte_ctc2(cpu, GTE_DQA, lh(p + kSmokeScale));
      gte_mtc2(cpu, GTE_VXY0, (dx & 0xFFFF) | dy << 16);
      gte_mtc2(cpu, GTE_VZ0, dz);
      if (gte_cmd(cpu, render::kRtps) & 0x80000000u) continue;
      const int32_t h = int32_t(sra(gte_mfc2(cpu, GTE_MAC0), shift + 8));
      if (h >= kMaxHalf) continue;
      const uint32_t z = sll(gte_mfc2(cpu, GTE_SZ3), shift);
      const uint32_t depth = z > kLastDepth ? 4095 : z >> 13;
      const uint32_t sxy = gte_mfc2(cpu, GTE_SXY2);
      const int32_t x = s16(sxy), y = s16(sxy >> 16);
      const uint32_t grey = sra(lh(p + kSmokeIntensity), 7) & 0xFF;
      sw(pk, kPacketWords << 24);
      sw(pk + 4, kCommand | grey | grey << 8 | grey << 16);
      sw(pk + 8, point(x - h, y - h));
      sw(pk + 12, lw(p + kSmokeSprite));
      sw(pk + 16, point(x + h, y - h));
      sw(pk + 20, lw(p + kSmokeSprite + 4));
      sw(pk + 24, point(x - h, y + h));
      const uint32_t last = lw(p + kSmokeSprite + 8);
      sw(pk + 28, last);
      sw(pk + 32, point(x + h, y + h));
      sh(pk + 36, last >> 16);
      render::link(ot + 4 * depth, pk);
      pk += kPacketBytes;
    }
  }
  sw(kPrimWritePtr, pk);
  f.leave();
}
