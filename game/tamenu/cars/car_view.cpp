// The career screens' turning car view: a car's model and colours loaded
// once per model, the view's cells set by the screens, and the frame's
// drawing: the car turned by the view's angle on a lit floor disc of 64
// shaded triangles, inside the view's rectangle.
//
// A car code the data file's name table does not hold has no model: the
// load is skipped (the model, its colours, the angles and the ready byte
// stay as they were) with a log line. A colour index outside the sixteen
// records is drawn as colour 0, with a log line.
#include "game/common/maths/gte_ops.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/maths/view_work.h"
#include "game/tamenu/cars/car_view.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/gte.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <string>

using namespace gte_ops;

namespace {

// The model load's frame: the code's buffer (a catalogue code is five
// letters), the file-name call's stack word.
constexpr uint32_t kCodeAt = 24, kCodeRoom = 16;
constexpr uint32_t kVariantLetter = 4;  // the fifth letter: 'r' the racing variant's model
constexpr uint32_t kLoadSlots = 16;     // the file-name call's stack word
constexpr uint32_t kLoadPages = 0x800541f4, kLoadCluts = 0x800541f8, kLoadModels = 1;
constexpr uint32_t kLoadNote = 0x80054218;  // debug format of the code

// The model data load's frame: the area address's word, the loader's work area.
constexpr uint32_t kAreaWordAt = 16, kWorkAt = 24, kWorkBytes = 49152;

// The frame draw's frame: the view record (the first part of a
// CameraRecord) and its placement at +120.
constexpr uint32_t kViewAt = 24;
constexpr uint32_t kViewMargin = 16;  // both clip margins
constexpr int32_t kEyeY = 52428, kEyeZ = -786432;
constexpr uint32_t kHalfTurn = 2048;

// The renderers' block in the scratchpad.
constexpr uint32_t kOverlayShift = 6, kOverlayModes = 0x003F7968, kOverlayCentre = 64;
constexpr uint32_t kFarNear = 0, kFarLevel = 256;

// The floor disc.
constexpr uint32_t kFloorEntryAt = 512;  // entry 128
constexpr uint32_t kRimPoints = 64, kRimStep = 64, kRimInner = 2867;  // of 4,096
constexpr uint32_t kDiscTag = 0x06000000, kDiscCmd = 0x32404040, kDiscBytes = 28, kDiscWords = 6;
constexpr uint32_t kDiscMode = 0x220;
constexpr uint32_t kFloorRadiusBit = 18;
constexpr uint32_t kRtps = 0x00180001;  // perspective transform of vector 0

constexpr uint32_t kPrimWritePointer = kTamenuPrimBuffer + kPrimWrite;

// Set by the model load: the last car code had no model.
bool g_code_missing = false;

// The number of colours of the model loaded, from its data-file record.
// Before any car has been prepared the index cell holds no model's index (a
// negative one, as the name look-up's "none"): a garage car screen reached
// before any car screen asks for it, and the data file's list would be
// walked some four billion entries for it. There is no model: no colours.
uint32_t loaded_colours(CPU* cpu) {
  static bool logged = false;
  const int32_t index = int32_t(lw(kViewModelIndex));
  if (index < 0) {
    if (!logged) rt_log(0, "car view: no car model loaded (index %d): no colours", index);
    logged = true;
    return 0;
  }
  logged = false;
  return CALL_RA(tamenu_80032090, kCallRa, uint32_t(index));
}

// The code's text for a log line.
std::string code_text(uint32_t at) {
  std::string s;
  for (uint32_t i = 0; i < kCodeRoom; ++i) {
    uint32_t c = lbu(at + i);
    if (c == 0) break;
    s += c >= 32 && c < 127 ? char(c) : '?';
  }
  return s;
}

void put_v0(CPU* cpu, int32_t x, int32_t y, int32_t z) {
  gte_mtc2(cpu, GTE_VXY0, (uint32_t(x) & 0xFFFF) | uint32_t(y) << 16);
  gte_mtc2(cpu, GTE_VZ0, uint32_t(z));
}

uint32_t project(CPU* cpu, int32_t x, int32_t z) {
  put_v0(cpu, x, 0, z);
  gte_cmd(cpu, kRtps);
  return gte_mfc2(cpu, GTE_SXY2);
}

int32_t sine(uint32_t a) { return int16_t(lhu(kTamenuSineTable + 2 * (a & 0xFFF))); }
int32_t cosine(uint32_t a) { return int16_t(lhu(kTamenuCosineTable + 2 * (a & 0xFFF))); }

// The placement at `p` turned by (a, b, 0) and set at the eye, composed.
void place(CPU* cpu, uint32_t p, uint32_t a, uint32_t b) {
  CALL_RA(tamenu_80032f6c, kCallRa, p + kPlacementRot, a, b, 0u);
  sw(p + 0, 0);
  sw(p + 4, uint32_t(kEyeY));
  sw(p + 8, uint32_t(kEyeZ));
  CALL_RA(tamenu_8003307c, kCallRa, p, p + kPlacementRot, p);
}

// The colour record drawn: the view's index, or 0 for one outside the
// sixteen records.
uint32_t drawn_colour() {
  int32_t c = int16_t(lhu(kViewColour));
  if (c >= 0 && c < int32_t(kCarColourCount)) return car_colour(uint32_t(c));
  static int32_t logged = 0;
  if (c != logged) rt_log(0, "car view: colour %d has no colour record: colour 0 drawn", c);
  logged = c;
  return car_colour(0);
}

// The floor disc under the car: the placement turned by the tilt alone, its
// translation brought into range and turned into the view, then the centre
// and the rim projected, 64 triangles into entry 128 and their draw mode.
void floor_disc(CPU* cpu, uint32_t view) {
  const uint32_t p = view + kCamPos;
  place(cpu, p, 0, uint32_t(int32_t(int16_t(lhu(kViewTilt)))));
  CALL_RA(tamenu_80033190, kCallRa, view, kViewOrientRecord);
  int32_t t[3];
  uint32_t bits = 0;
  for (uint32_t i = 0; i < 3; ++i) {
    t[i] = int32_t(lw(p + 4 * i));
    bits |= t[i] < 0 ? 0 - uint32_t(t[i]) : uint32_t(t[i]);
  }
  int32_t n = 31 - int32_t(lzc(cpu, bits));
  uint32_t m = n > int32_t(kFloorRadiusBit) ? uint32_t(n) : kFloorRadiusBit;
  uint32_t s = m - kFloorRadiusBit, k = m - 12;
  CALL_RA(tamenu_80034730, kCallRa, view + kCamViewRot);
  put_v0(cpu, int32_t(0 - uint32_t(t[0])) >> k, int32_t(0 - uint32_t(t[1])) >> k, int32_t(0 - uint32_t(t[2])) >> k);
  gte_cmd(cpu, kRotV0);
  gte_ctc2(cpu, GTE_TRX, mac(cpu, 1));
  gte_ctc2(cpu, GTE_TRY, mac(cpu, 2));
  gte_ctc2(cpu, GTE_TRZ, mac(cpu, 3));
  const uint32_t centre = project(cpu, 0, 0);
  uint32_t prev = project(cpu, sine(0) >> s, cosine(0) >> s);
  int32_t nx = sine(kRimStep) >> s, nz = cosine(kRimStep) >> s;
  const uint32_t entry = lw(kViewOtCell) + kFloorEntryAt;
  uint32_t at = lw(kPrimWritePointer);
  for (uint32_t a = kRimStep; a <= kRimStep * kRimPoints; a += kRimStep) {
    uint32_t q = project(cpu, nx, nz);
    uint32_t after = (a + kRimStep) & 0xFFF;
    nx = int32_t(uint32_t(sine(after) >> s) * kRimInner) >> 12;
    nz = int32_t(uint32_t(cosine(after) >> s) * kRimInner) >> 12;
    sw(at + 4, kDiscCmd);
    sw(at + 8, centre);
    sw(at + 12, 0);
    sw(at + 16, prev);
    sw(at + 20, 0);
    sw(at + 24, q);
    prim_link(entry, at, kDiscWords);
    at += kDiscBytes;
    prev = q;
    loop_edge(cpu, 40, 0x8001dd40);
  }
  static_assert(kDiscTag == kDiscWords << 24);
  sw(kPrimWritePointer, at);
  CALL_RA(tamenu_800327b0, kCallRa, entry, kDiscMode);
}

}  // namespace

// loads the data of model a0 (a data-file index) and its colours into the
// view's model area and colour records; the angles and distance start again
void tamenu_8001d96c(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 49184, .ra_at = 49180, .s_at = 49176, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  for (uint32_t i = 0; i < kCarColourCount; ++i) {
    sh(car_colour(i) + kColourModelIndex, cpu->s(0));
    sb(car_colour(i) + kColourNumber, i);
    loop_edge(cpu, 5, 0x8001d96c);
  }
  uint32_t colours = CALL_RA(tamenu_80032090, kCallRa, cpu->s(0));
  sw(f.sp() + kAreaWordAt, kViewModelArea);
  CALL_RA(tamenu_80032a3c, kCallRa, kCarColours, colours, f.sp() + kAreaWordAt, f.sp() + kWorkAt);
  static_assert(kWorkAt + kWorkBytes <= 49176);
  sh(kViewDistance, kViewLoadDistance);
  sh(kViewTurn, kViewLoadTurn);
  sw(kViewMask, kViewLoadMask);
  f.leave();
}

// loads the model of the car record a0 (its code at +12; the racing
// variant's when a1 is not 0) unless it is the one loaded; v0 = 1 when it
// loaded
void tamenu_8001da2c(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 40, .s_count = 1}> f(cpu);
  uint32_t code = lw(cpu->a0() + 12), buffer = f.sp() + kCodeAt;
  cpu->s(0) = cpu->a1();
  uint32_t length = 0;
  while (length < kCodeRoom && lbu(code + length) != 0) ++length;
  if (length < kCodeRoom) {
    CALL_RA(tamenu_80045768, kCallRa, buffer, code);
  } else {
    rt_log(0, "car view: the car code at %08x is longer than %u letters: cut", code, kCodeRoom - 1);
    for (uint32_t i = 0; i + 1 < kCodeRoom; ++i) sb(buffer + i, lbu(code + i));
    sb(buffer + kCodeRoom - 1, 0);
  }
  if (cpu->s(0) != 0) sb(buffer + kVariantLetter, 'r');
  CALL_RA(tamenu_8004f860, kCallRa, kLoadNote, buffer);
  uint32_t index = CALL_RA(tamenu_80031398, kCallRa, buffer);
  uint32_t loaded = 0;
  g_code_missing = int32_t(index) < 0;
  if (g_code_missing) {
    rt_log(0, "car view: car code \"%s\" is not in the data file's name table: no model loaded",
           code_text(buffer).c_str());
  } else if (index != lw(kViewModelIndex)) {
    sw(kViewModelIndex, index);
    uint32_t name = CALL_RA(tamenu_80032e6c, kCallRa);
    CALL_RA(tamenu_80032e90, kCallRa, name, kLoadPages, kLoadCluts, kLoadModels, kLoadSlots);
    CALL_RA(tamenu_80032ec4, kCallRa, kViewFileBuffer, kViewFileBytes);
    CALL_RA(tamenu_80032a04, kCallRa, 0u);
    CALL_RA(tamenu_8001d96c, kCallRa, lw(kViewModelIndex));
    loaded = 1;
  }
  ret(cpu, loaded);
  f.leave();
}

// turns the car by a0; v0 = the new angle's sum
void tamenu_8001db44(CPU* cpu) {
  charge(cpu, 4);
  uint32_t sum = lhu(kViewTurn) + cpu->a0();
  sh(kViewTurn, sum);
  ret(cpu, sum);
}

// the view's rectangle from the four int16 at a0
void tamenu_8001db60(CPU* cpu) {
  charge(cpu, 9);
  for (uint32_t i = 0; i < 8; i += 2) sh(kViewRect + i, lhu(cpu->a0() + i));
}

// v0 = the colour index shown
void tamenu_8001db94(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, uint32_t(int32_t(int16_t(lhu(kViewColour)))));
}

// the colour index shown becomes a1
void tamenu_8001dba4(CPU* cpu) {
  charge(cpu, 2);
  sh(kViewColour, cpu->a1());
}

// v0 = the number of colours of the model loaded
void tamenu_8001dbb0(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  ret(cpu, loaded_colours(cpu));
  f.leave();
}

// the next colour of the model, back to the first after the last
void tamenu_8001dc6c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t colours = loaded_colours(cpu);
  int32_t next = int16_t(lhu(kViewColour)) + 1;
  sh(kViewColour, next >= int32_t(colours) ? 0 : uint32_t(next));
  f.leave();
}

// prepares the view for the car record a0 at x | y << 16 (a1, x made even)
// and width | height << 16 (a2); the racing variant's model when a3 is not 0
void tamenu_8001dcc8(CPU* cpu) {
  charge(cpu, 12);
  uint32_t passed = arg<4>(cpu);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t corner = cpu->a1();
  if (corner & 1) corner = (corner & 0xFFFF0000) | ((corner + 1) & 0xFFFF);
  sw(kViewRect, corner);
  sw(kViewRectSize, cpu->a2());
  CALL_RA(tamenu_8001da2c, kCallRa, cpu->a0(), cpu->a3(), passed);
  if (!g_code_missing) sb(kViewReady, 1);  // a car without a model leaves the view as it was
  f.leave();
}

// the tilt angle becomes a0
void tamenu_8001dd34(CPU* cpu) {
  charge(cpu, 2);
  sh(kViewTilt, cpu->a0());
}

// draws the car of the prepared view for this frame: the model turned by
// the turn angle in the view's rectangle, then the floor disc
void tamenu_8001dd40(CPU* cpu) {
  charge(cpu, 10);
  if (lbu(kViewReady) == 0) return;
  GuestFrame<{.size = 232, .ra_at = 228, .s_at = 208, .s_count = 4}> f(cpu);
  const uint32_t view = f.sp() + kViewAt, p = view + kCamPos;
  uint32_t x = lhu(kViewRect), y = lhu(kViewRect + 2);
  int32_t w = int16_t(lhu(kViewRect + 4)), h = int16_t(lhu(kViewRect + 6));
  sh(view + kCamX0, x);
  sh(view + kCamY0, y);
  sh(view + kCamX1, x + uint32_t(w));
  sh(view + kCamY1, y + uint32_t(h));
  sh(view + kCamCx, x + uint32_t(w / 2));
  sh(view + kCamCy, y + uint32_t(h / 2));
  sh(view + kCamH, lhu(kViewDistance));
  sh(view + kCamMarginX, kViewMargin);
  sh(view + kCamMarginY, kViewMargin);
  CALL_RA(tamenu_80032f04, kCallRa, view);
  CALL_RA(tamenu_80032f04, kCallRa, view);
  CALL_RA(tamenu_80032f30, kCallRa, p);
  place(cpu, p, uint32_t(int32_t(int16_t(lhu(kViewTurn) + kHalfTurn))),
        uint32_t(int32_t(int16_t(lhu(kViewTilt)))));
  CALL_RA(tamenu_80033190, kCallRa, view, kViewOrientRecord);
  CALL_RA(tamenu_800331f8, kCallRa, kPolyWork, view);
  CALL_RA(tamenu_8003326c, kCallRa, kPolyWork, kFarNear, kFarLevel, 0u);
  gte_ctc2(cpu, GTE_H, lhu(kPolyWork + kPwH));
  gte_ctc2(cpu, GTE_OFX, lw(kPolyWork + kPwCentreX));
  gte_ctc2(cpu, GTE_OFY, lw(kPolyWork + kPwCentreY));

  // the renderers' block for the colour drawn
  cpu->s(0) = drawn_colour();
  sw(kPolyWork + kPwUvOffset, lhu(cpu->s(0) + kColourPalette) << 16);
  sh(kPolyWork + kPwMirror, 0);
  sh(kPolyWork + kPwOverlayShift, kOverlayShift);
  sw(kPolyWork + kPwOverlayMask, lw(kViewMask));
  sw(kPolyWork + kPwOverlayModes, kOverlayModes);
  sh(kPolyWork + kPwOverlayCentre, kOverlayCentre);
  sh(kPolyWork + kPwOverlayCentre + 2, lhu(kViewMask));
  sh(kPolyWork + kPwOverlayDamping, lhu(kViewShade));
  sw(kPolyWork + kPwOt, lw(kViewOtCell));
  CALL_RA(tamenu_80032f30, kCallRa, kPolyWork + kPwPlacement);
  cpu->s(1) = lw(car_colour(0) + kColourModel);
  const uint32_t model = cpu->s(1);
  int32_t lift = int16_t(lhu(model + kModelFloorHigh)) - int16_t(lhu(model + kModelFloorLow));
  sw(kPolyWork + kPwPlacement + 4, uint32_t(lift) * 16);
  CALL_RA(tamenu_800332b0, kCallRa, kPolyWork, model + kModelParts, 1u);
  sh(kPolyWork + kPwWheelClut, lhu(cpu->s(0) + kColourPalette));
  sh(kPolyWork + kPwWheelPage, lhu(cpu->s(0) + kColourPage));
  CALL_RA(tamenu_80033860, kCallRa, kPolyWork, model, 0u, 0u, 0u);
  sw(kPolyWork + kPwPlacement + 4, 0);
  CALL_RA(tamenu_800339e4, kCallRa, kPolyWork, lw(model + kModelPolygons));
  floor_disc(cpu, view);
  f.leave();
}
