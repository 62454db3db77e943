// The steering calibration pages' drawing: while both ends of the steering
// channel are captured, one gauge with the live value; afterwards a gauge
// per analog function of the type-2 controller with its calibration as
// numbers, a help line for the cursor row, and a model that turns with the
// steering input.
#include "game/taos/controller_setup.h"
#include "game/taos/options_draw.h"
#include "game/taos/showroom.h"
#include "runtime/guest.h"

namespace {

using namespace options_draw;

// Texts of the executable's data.
constexpr uint32_t kCaptureLine0 = 0x8007905d, kCaptureLine1 = 0x80079081;
constexpr uint32_t kPageTitle = 0x8007901d, kCloseText = 0x800777b5;
constexpr uint32_t kHelpLines = 0x8004ee2c;  // word per cursor row
constexpr uint32_t kSteerCaption = 0x80078f82;
constexpr uint32_t kPedalCaptionA = 0x80078b69, kPedalCaptionB = 0x80077dc9;
constexpr uint32_t kNoValue = 0x8007904e;
constexpr uint32_t kCentreCaption = 0x80078f62, kLowCaption = 0x80078f6a, kHighCaption = 0x80078f7d;
constexpr uint32_t kMarker = 0x8004ede8;  // sprite descriptor

// Palette entries.
constexpr uint32_t kPalActive = 4, kPalDead = 5, kPalNumbers = 6, kPalCaption = 7, kPalMarks = 19;

constexpr uint32_t kSemiTransparent = 0x02000000;
constexpr uint32_t kGaugeMode = 0x200;
constexpr uint32_t kTextOpaque = 0, kTextSemi = 2;
constexpr int32_t kGaugeWidth = 256;
constexpr uint32_t kLiveChannel = 4;   // the steering channel's receive-buffer byte
constexpr int32_t kQuarterTurn = 1024;

// The model view's fixed view: its tilt and the drawing parameters of the
// showroom's first car slot, whose model it shows.
constexpr uint32_t kModelTilt = 3584, kModelDepth = 0x8000;
constexpr uint32_t kModelParams[6] = {kPalette0, 29, 0x7c38, 450, 64, 64};

void glyphs(CPU* cpu, uint32_t kind) { CALL_RA(taos_8002b554, kCallRa, kind); }
void centred(CPU* cpu, uint32_t e, uint32_t size, int32_t x, int32_t y, uint32_t t) {
  text(cpu, e, x - width(cpu, size, t) / 2, y, t);
}
void marker(CPU* cpu, uint32_t e, int32_t x, int32_t y, uint32_t g) { sprite(cpu, kMarker, e, x, y, g); }

// A filled rectangle or an outline between two corners, the corners in the
// two words at `at`.
void fill(CPU* cpu, uint32_t e, uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c) {
  corners(at, x0, y0, x1, y1);
  CALL_RA(taos_8002a074, kCallRa, e, at, c);
}
void outline(CPU* cpu, uint32_t e, uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c) {
  corners(at, x0, y0, x1, y1);
  CALL_RA(taos_8002cb24, kCallRa, e, at, c);
}

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Where a value lies on a gauge: 0 .. 256 pixels from its left end.
int32_t place(CPU* cpu, int32_t v, int32_t lo, int32_t hi) {
  return int32_t(CALL_RA(taos_80026b28, kCallRa, uint32_t(clamp(v, lo, hi) - lo), uint32_t(hi - lo)));
}

// A gauge's caption, and when its channel has no live value the no-value
// text in its place: true then.
bool caption(CPU* cpu, uint32_t e, int32_t x0, int32_t y, uint32_t t, int32_t value, uint32_t b) {
  font(cpu, 2);
  glyphs(cpu, kTextOpaque);
  colour(cpu, palette(cpu, kPalCaption, b / 2));
  text(cpu, e, x0, y, t);
  if (value >= 0) return false;
  colour(cpu, grey(b / 2));
  text(cpu, e, x0 + 128, y, kNoValue);
  return true;
}

// The gauge's frame: its outline and the draw mode after it.
void frame(CPU* cpu, uint32_t e, uint32_t at, int32_t x0, int32_t y, uint32_t b) {
  outline(cpu, e, at, x0 - 1, y, x0 + kGaugeWidth + 1, y + 7, grey(b));
  CALL_RA(taos_8002a030, kCallRa, e, kGaugeMode);
}

void strip(CPU* cpu, uint32_t e, int32_t from, int32_t to, int32_t lo, int32_t hi, int32_t x0, int32_t y,
           uint32_t pal, uint32_t b) {
  CALL_RA(taos_80026d20, kCallRa, e, uint32_t(from), uint32_t(to), uint32_t(lo), uint32_t(hi), uint32_t(x0),
          uint32_t(hi - lo), uint32_t(y), pal, b);
}

void number(CPU* cpu, uint32_t e, uint32_t t, int32_t x, int32_t y, int32_t n, uint32_t b, bool highlight) {
  CALL_RA(taos_80026c20, kCallRa, e, t, uint32_t(x), uint32_t(y), uint32_t(n), b, highlight ? 1u : 0u);
}

}  // namespace

// a0 scaled to a gauge of 256 pixels over the range a1: a0 x 256 / a1
void taos_80026b28(CPU* cpu) {
  charge(cpu, 6);
  ret(cpu, quot_s(sll(cpu->a0(), 8), cpu->a1()));
}

// the number a0 (-999..999) as decimal text into the buffer a1: a minus
// sign, then the digits without leading zeros
void taos_80026b60(CPU* cpu) {
  charge(cpu, 40);
  int32_t n = int32_t(cpu->a0());
  uint32_t out = cpu->a1();
  if (n < 0) {
    sb(out++, '-');
    n = int32_t(0u - uint32_t(n));
  }
  bool hundreds = n >= 100;
  if (hundreds) sb(out++, uint32_t('0' + n / 100));
  if (n >= 10 || hundreds) sb(out++, uint32_t('0' + n % 100 / 10));
  sb(out++, uint32_t('0' + n % 10));
  sb(out, 0);
}

// a number stack +16 with its caption a1 centred 12 pixels left of a2, the
// number ending at a2 + 54; the caption pulses when stack +24 is set
void taos_80026c20(CPU* cpu) {
  charge(cpu, 30);
  uint32_t e = cpu->a0(), t = cpu->a1();
  int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  uint32_t n = arg<4>(cpu), b = arg<5>(cpu), highlight = arg<6>(cpu);
  GuestFrame<{.size = 56, .ra_at = 52, .s_at = 32, .s_count = 5}> f(cpu);
  const uint32_t digits = f.sp() + 24;  // 8 bytes
  colour(cpu, palette(cpu, kPalNumbers, highlight ? pulse(cpu, b / 2) : b / 2));
  int32_t w = width(cpu, 1, t);
  text(cpu, e, x - w / 2 - 12, y, t);
  colour(cpu, grey(b / 2));
  CALL_RA(taos_80026b60, kCallRa, n, digits);
  int32_t wn = int32_t(CALL_RA(taos_800148e4, kCallRa, 1u, digits));
  CALL_RA(taos_8001498c, kCallRa, e, uint32_t(x + 54 - wn), uint32_t(y), digits, 1u);
  f.leave();
}

// a strip of a gauge between the values a1 and a2 (clamped to a3 .. stack
// +16, placed over stack +24) in palette colour stack +32; nothing when it
// would run backwards
void taos_80026d20(CPU* cpu) {
  charge(cpu, 30);
  uint32_t e = cpu->a0();
  int32_t from = int32_t(cpu->a1()), to = int32_t(cpu->a2()), lo = int32_t(cpu->a3());
  int32_t hi = int32_t(arg<4>(cpu)), x0 = int32_t(arg<5>(cpu)), range = int32_t(arg<6>(cpu));
  int32_t y = int32_t(arg<7>(cpu));
  uint32_t pal = arg<8>(cpu), b = arg<9>(cpu);
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 24, .s_count = 5}> f(cpu);
  const uint32_t corners = f.sp() + 16;
  auto at = [&](int32_t v) {
    return x0 + int32_t(CALL_RA(taos_80026b28, kCallRa, uint32_t(clamp(v, lo, hi) - lo), uint32_t(range)));
  };
  int32_t xa = at(from), xb = at(to);
  if (xb - xa >= 0) {
    fill(cpu, e, corners, xa, y + 1, xb, y + 6, palette(cpu, pal, b));
    CALL_RA(taos_8002a030, kCallRa, e, kGaugeMode);
  }
  f.leave();
}

// the capture gauge: the live value a0 as the marker and, when stack +28
// is not negative, a one-pixel mark at that value
void taos_80026e3c(CPU* cpu) {
  charge(cpu, 40);
  int32_t value = int32_t(cpu->a0()), lo = int32_t(cpu->a1()), hi = int32_t(cpu->a2());
  uint32_t e = cpu->a3();
  int32_t x0 = int32_t(arg<4>(cpu)), y = int32_t(arg<5>(cpu));
  uint32_t b = arg<6>(cpu);
  int32_t second = int32_t(arg<7>(cpu));
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 24, .s_count = 6}> f(cpu);
  const uint32_t corners = f.sp() + 16;
  if (caption(cpu, e, x0, y + 14, kSteerCaption, value, b)) {
    f.leave();
    return;
  }
  marker(cpu, e, x0 + place(cpu, value, lo, hi) - 3, y + 1, b / 2);
  if (second >= 0) {
    int32_t q = x0 + place(cpu, second, lo, hi);
    fill(cpu, e, corners, q, y + 1, q, y + 6, palette(cpu, kPalMarks, b));
  }
  frame(cpu, e, corners, x0, y, b);
  f.leave();
}

// the steering gauge: the live value a0, the captures' marks (stack +44,
// +48, not positive: none), the centre a3 with its connector and number,
// the dead range within the inner distance stack +16 and the active ranges
// out to the outer distance stack +20; cursor rows 0..2 (stack +40) pulse
void taos_800270b8(CPU* cpu) {
  charge(cpu, 90);
  int32_t value = int32_t(cpu->a0()), lo = int32_t(cpu->a1()), hi = int32_t(cpu->a2());
  int32_t centre = int32_t(cpu->a3()), inner = int32_t(arg<4>(cpu)), outer = int32_t(arg<5>(cpu));
  uint32_t e = arg<6>(cpu);
  int32_t x0 = int32_t(arg<7>(cpu)), y = int32_t(arg<8>(cpu));
  uint32_t b = arg<9>(cpu);
  int32_t row = int32_t(arg<10>(cpu)), low = int32_t(arg<11>(cpu)), high = int32_t(arg<12>(cpu));
  GuestFrame<{.size = 104, .ra_at = 96, .s_at = 64, .s_count = 8}> f(cpu);
  const uint32_t corners = f.sp() + 56;
  if (caption(cpu, e, x0, y + 14, kSteerCaption, value, b)) {
    f.leave();
    return;
  }
  const int32_t range = hi - lo;
  marker(cpu, e, x0 + place(cpu, value, lo, hi) - 3, y + 1, uint32_t(row) <= 2 ? pulse(cpu, b / 2) : b / 2);
  if (low > 0)
    fill(cpu, e, corners, x0, y + 1, x0 + place(cpu, low, lo, hi) - 1, y + 6, palette(cpu, kPalMarks, b));
  if (high > 0) {
    int32_t s = place(cpu, high, lo, hi);
    if (s < kGaugeWidth) fill(cpu, e, corners, x0 + s + 1, y + 1, x0 + kGaugeWidth, y + 6, palette(cpu, kPalMarks, b));
  }
  font(cpu, 1);
  glyphs(cpu, kTextOpaque);
  // The centre is placed unclamped: a stored byte lies on the gauge anyway.
  int32_t xc = x0 + int32_t(CALL_RA(taos_80026b28, kCallRa, uint32_t(centre - lo), uint32_t(range)));
  uint32_t c = palette(cpu, kPalNumbers, b / 2);
  line(cpu, e, corners, x0 + 180, y + 14, x0 + 180, y + 12, c);
  line(cpu, e, corners, x0 + 180, y + 12, xc, y + 12, c);
  line(cpu, e, corners, xc, y + 12, xc, y + 8, c);
  fill(cpu, e, corners, xc, y + 1, xc, y + 2, palette(cpu, kPalNumbers, b));
  number(cpu, e, kCentreCaption, x0 + 192, y + 14, centre - 128, b, row == 0);
  strip(cpu, e, centre - inner, centre + inner, lo, hi, x0, y, kPalDead, b);
  number(cpu, e, kLowCaption, x0 + 192, y + 30, inner, b, row == 2);
  strip(cpu, e, centre + inner, centre + outer, lo, hi, x0, y, kPalActive, b);
  strip(cpu, e, centre - outer, centre - inner, lo, hi, x0, y, kPalActive, b);
  number(cpu, e, kHighCaption, x0 + 192, y + 22, outer, b, row == 1);
  frame(cpu, e, corners, x0, y, b);
  f.leave();
}

// a pedal gauge: the live value a0 between the lower bound a3 and the
// upper bound stack +16, with both as numbers; cursor row 0 (stack +36)
// pulses the upper bound, row 1 the lower
void taos_80027710(CPU* cpu) {
  charge(cpu, 70);
  int32_t value = int32_t(cpu->a0()), lo = int32_t(cpu->a1()), hi = int32_t(cpu->a2());
  int32_t lower = int32_t(cpu->a3()), upper = int32_t(arg<4>(cpu));
  uint32_t e = arg<5>(cpu);
  int32_t x0 = int32_t(arg<6>(cpu)), y = int32_t(arg<7>(cpu));
  uint32_t b = arg<8>(cpu), row = arg<9>(cpu), t = arg<10>(cpu);
  GuestFrame<{.size = 104, .ra_at = 96, .s_at = 64, .s_count = 8}> f(cpu);
  const uint32_t corners = f.sp() + 56;
  if (caption(cpu, e, x0, y + 9, t, value, b)) {
    f.leave();
    return;
  }
  // Rows below 0 (the cursor on another gauge) are large taken unsigned.
  marker(cpu, e, x0 + place(cpu, value, lo, hi) - 3, y + 1, row <= 1 ? pulse(cpu, b / 2) : b / 2);
  font(cpu, 1);
  glyphs(cpu, kTextOpaque);
  strip(cpu, e, 0, lower, lo, hi, x0, y, kPalDead, b);
  number(cpu, e, kLowCaption, x0 + 192, y + 17, lower, b, row == 1);
  strip(cpu, e, lower, upper, lo, hi, x0, y, kPalActive, b);
  number(cpu, e, kHighCaption, x0 + 192, y + 9, upper, b, row == 0);
  outline(cpu, e, corners, x0, y + 1, x0 + kGaugeWidth - 1, y + 6, kSemiTransparent);
  frame(cpu, e, corners, x0, y, b);
  f.leave();
}

// the calibration page of port stack +24 from its ControllerSetup stack
// +20, around the centre line a1: the capture gauge while the steering
// ends are captured, else the three gauges, with the closing row, help
// line, title and turning model while the page is open (stack +28)
void taos_80027a48(CPU* cpu) {
  charge(cpu, 90);
  uint32_t e = cpu->a0(), b = cpu->a3();
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  int32_t cursor = int32_t(arg<4>(cpu));
  uint32_t setup = arg<5>(cpu), port = arg<6>(cpu), flag = arg<7>(cpu);
  GuestFrame<{.size = 128, .ra_at = 120, .s_at = 88, .s_count = 8}> f(cpu);
  sb(kColumnOpen, flag);
  const uint32_t buffer = lw(kPortBuffers + 4 * port);
  const uint32_t cls = lbu(kPortClasses + port);
  const int32_t state = int8_t(lbu(kCalibrationState));

  if (state == kCalibFirst || state == kCalibSecond) {
    int32_t first = state == kCalibSecond ? int32_t(lbu(kCaptureLow)) : -1;
    CALL_RA(taos_80026e3c, kCallRa, lbu(buffer + kLiveChannel), 0u, 255u, e, uint32_t(x - 128), uint32_t(y + 35),
            b, uint32_t(first));
    colour(cpu, grey(b / 2));
    font(cpu, 2);
    glyphs(cpu, kTextSemi);
    centred(cpu, e, 2, x, y + 140, state == kCalibFirst ? kCaptureLine0 : kCaptureLine1);
    f.leave();
    return;
  }

  int32_t low = -1, high = -1;
  if (state == kCalibRows) low = int32_t(lbu(kCaptureLow)), high = int32_t(lbu(kCaptureHigh));
  const int32_t row = flag != 0 ? cursor : -1;
  int32_t steer = -1, pedal_a = -1, pedal_b = -1, inner = 0, outer = 1;
  if (cls == kClassWheel) {
    const uint32_t slots = setup + kSetupWheel;
    if (lbu(slots + kSlotSteer) >= kAnalogCode) {
      steer = int32_t(lbu(buffer + kLiveChannel));
      inner = int32_t(lbu(setup + kSetupInner));
      outer = int32_t(lbu(setup + kSetupOuter));
    }
    // An analog code 16 + n reads channel n, byte 4 + n of the buffer.
    uint32_t code = lbu(slots + kSlotAnalogA);
    if (code >= kAnalogCode) pedal_a = int32_t(lbu(buffer + code - kChannelBias));
    code = lbu(slots + kSlotAnalogB);
    if (code >= kAnalogCode) pedal_b = int32_t(lbu(buffer + code - kChannelBias));
  }
  const int32_t centre = int32_t(lbu(setup + kSetupCentre));
  CALL_RA(taos_800270b8, kCallRa, uint32_t(steer), 0u, 255u, uint32_t(centre), lbu(setup + kSetupInner),
          lbu(setup + kSetupOuter), e, uint32_t(x - 128), uint32_t(y + 35), b, uint32_t(row), uint32_t(low),
          uint32_t(high));
  CALL_RA(taos_80027710, kCallRa, uint32_t(pedal_a), 0u, 255u, lbu(setup + kSetupALow), lbu(setup + kSetupAHigh),
          e, uint32_t(x - 128), uint32_t(y + 78), b, uint32_t(row - 3), kPedalCaptionA);
  CALL_RA(taos_80027710, kCallRa, uint32_t(pedal_b), 0u, 255u, lbu(setup + kSetupBLow), lbu(setup + kSetupBHigh),
          e, uint32_t(x - 128), uint32_t(y + 108), b, uint32_t(row - 5), kPedalCaptionB);

  if (flag != 0) {
    font(cpu, 1);
    glyphs(cpu, kTextOpaque);
    colour(cpu, palette(cpu, kPalNumbers, cursor == int32_t(kCalibCloseRow) ? pulse(cpu, b / 2) : b / 2));
    centred(cpu, e, 1, x + 64, y + 24, kCloseText);
  }
  if (row >= 0) {
    font(cpu, 1);
    colour(cpu, grey(b / 2));
    centred(cpu, e, 1, x, y + 146, lw(kHelpLines + 4 * uint32_t(row)));
  }
  if (flag != 0) {
    if (row != int32_t(kCalibCloseRow)) {
      colour(cpu, palette(cpu, kPalCaption, b / 2));
      font(cpu, 1);
      glyphs(cpu, kTextOpaque);
      centred(cpu, e, 1, x, y + 8, kPageTitle);
    }
    if (steer >= 0) {
      // The turn: none within the inner distance, a quarter turn from the
      // outer distance on, toward the side of the centre the value lies.
      int32_t turn = 0;
      if (outer != inner) {
        int32_t d = steer - centre;
        int32_t m = d < 0 ? -d : d;
        int32_t c = m < inner ? inner : (m < outer ? m : outer);
        int32_t q = int32_t(quot_s(uint32_t((c - inner) * kQuarterTurn), uint32_t(outer - inner)));
        turn = d >= 0 ? q : -q;
      }
      const uint32_t words[17] = {0,       0,           0,          uint32_t(turn), 0, 0, 0, kModelDepth,
                                  kModelDepth, kModelFile0, kTexturePage0, kModelParams[0], kModelParams[1],
                                  kModelParams[2], kModelParams[3], kModelParams[4], kModelParams[5]};
      for (uint32_t i = 0; i < 17; ++i) sw(f.sp() + 16 + 4 * i, words[i]);
      CALL_RA(taos_8002950c, kCallRa, e, uint32_t(x), uint32_t(y + 32), kModelTilt);
    }
  }
  f.leave();
}
