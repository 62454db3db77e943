// The record screens' rows: one line of a record table with its place
// number, the holder's name, a time or a count and the car's name, over a
// panel with two rules whose lower one runs from red for the first place to
// blue for the last.
#include "runtime/guest.h"

namespace {

// Texts of the executable's data: the empty record's, and a count's format.
constexpr uint32_t kEmptyRecord = 0x800bcba0, kCountFormat = 0x800bce56;

constexpr uint32_t kGrey = 0x010101;
constexpr uint32_t kSemiTransparent = 0x02000000;
constexpr uint32_t kPanelDrawMode = 0x220;
constexpr uint32_t kRulePalette = 6, kCarPalette = 6;
constexpr uint32_t kGlyphsSemi = 2;
constexpr uint32_t kFlagBigName = 0x3, kFlagCount = 0x4;
constexpr uint32_t kMostCount = 10000, kCountShownPast = 9999;
constexpr int32_t kEmptyField = 220;

uint32_t point(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }

// A filled rectangle between two corners (both included), through the two
// stack words at `at`.
void fill(CPU* cpu, uint32_t ra, uint32_t entry, uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
          uint32_t colour) {
  sw(at, point(x0, y0));
  sw(at + 4, point(x1, y1));
  CALL_RA(tamain_8006f4d0, ra, entry, at, colour);
}

}  // namespace

// A record row's panel into the entry a0 for place a1 (negative: no number,
// the panel 24 pixels shorter on the left) of a2 rows, at (a3, stack +16),
// brightness stack +20; stack +24 = 0 starts it 6 pixels lower.
void tamain_8004096c(CPU* cpu) {
  charge(cpu, 70);
  const uint32_t entry = cpu->a0();
  const int32_t place = int32_t(cpu->a1()), rows = int32_t(cpu->a2());
  const int32_t x = int32_t(cpu->a3()), y = int32_t(arg<4>(cpu)), b = int32_t(arg<5>(cpu));
  const uint32_t style = arg<6>(cpu);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 24, .s_count = 4}> f(cpu);
  const uint32_t corners = f.sp() + 16;
  const int32_t s = place < 0 ? 24 : 0;
  const int32_t index = place < 0 ? rows : place;

  uint32_t colour = CALL_RA(tamain_80035360, 0x800409cc, kRulePalette, uint32_t(b));
  fill(cpu, 0x80040a18, entry, corners, x + s, y + 30, x + 243, y + 30, colour);

  // The console divides on: a quotient of -1 or 1 for no rows, the dividend
  // for its one overflow, each after the compiler's break.
  const uint32_t dividend = uint32_t(index * 255);
  if (rows == 0) rt_break(cpu, 0x80040a2c);
  if (rows == -1 && dividend == 0x80000000u) rt_break(cpu, 0x80040a44);
  const int32_t r = int32_t(quot_s(dividend, uint32_t(rows)));
  colour = (uint32_t((b * (255 - r)) >> 7) & 0xFF) | (uint32_t(b >> 4) & 0xFF) << 8 |
           (uint32_t((b * r) >> 7) & 0xFF) << 16;
  fill(cpu, 0x80040ac0, entry, corners, x + 31, y + 28, x + 248, y + 28, colour);

  colour = kSemiTransparent | (uint32_t(b >> 1) & 0xFF) << 16 | (uint32_t(b >> 2) & 0xFF) << 8 |
           (uint32_t(b >> 3) & 0xFF);
  fill(cpu, 0x80040b48, entry, corners, x + s, style != 0 ? y : y + 6, x + 247, y + 29, colour);
  CALL_RA(tamain_8006f570, 0x80040b54, entry, kPanelDrawMode);
  f.leave();
}

// A record row into the entry two after a0: place a1 (negative: none) of a2
// rows at (a3, stack +16), brightness stack +20; the holder's name stack
// +24, the value +28 (0: an empty record), the car +32 (negative: none),
// flags +36 (bits 0-1 the name as big text, bit 2 the value a count, else a
// time in milliseconds) and the panel style +40.
void tamain_80040b84(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t entry = cpu->a0();
  const int32_t place = int32_t(cpu->a1());
  const uint32_t rows = cpu->a2();
  const int32_t x = int32_t(cpu->a3()), y = int32_t(arg<4>(cpu));
  const uint32_t b = arg<5>(cpu), name = arg<6>(cpu), value = arg<7>(cpu);
  const int32_t car = int32_t(arg<8>(cpu));
  const uint32_t flags = arg<9>(cpu), style = arg<10>(cpu);
  GuestFrame<{.size = 104, .ra_at = 96, .s_at = 64, .s_count = 8}> f(cpu);
  const uint32_t one = f.sp() + 28, text = f.sp() + 32;
  sb(one + 1, 0);
  auto letter = [&](uint32_t ra, int32_t at_x, uint32_t c) {
    sb(one, c);
    CALL_RA(tamain_8006c9f0, ra, entry, uint32_t(at_x), uint32_t(y + 12), one);
  };

  CALL_RA(tamain_8006c840, 0x80040be4, kGlyphsSemi);
  CALL_RA(tamain_8004096c, 0x80040c04, entry + 8, uint32_t(place), rows, uint32_t(x), uint32_t(y), b, style);
  if (place >= 0) {
    CALL_RA(tamain_8006c770, 0x80040c14, 2);
    CALL_RA(tamain_8006c854, 0x80040c24, (b & 0xFF) * kGrey);
    int32_t n = place + 1, ux = x + 2;
    if (n >= 10) {
      letter(0x80040c70, ux, uint32_t('0' + n / 10));
      ux += 8;
      n %= 10;
    }
    letter(0x80040ca0, ux, uint32_t('0' + n));
    letter(0x80040cbc, ux + 8, '.');
  }
  CALL_RA(tamain_8006c770, 0x80040cc4, 2);

  if (value == 0) {
    CALL_RA(tamain_8006c854, 0x80040cdc, ((b >> 1) & 0xFF) * kGrey);
    const int32_t w = int32_t(CALL_RA(tamain_8003a8bc, 0x80040cf4, 2, kEmptyRecord, 1));
    CALL_RA(tamain_8003a874, 0x80040e5c, entry, uint32_t(x + 24 + ((kEmptyField - w) >> 1)), uint32_t(y + 11),
            kEmptyRecord, 1);
    f.leave();
    return;
  }
  CALL_RA(tamain_8006c854, 0x80040d30, (b & 0xFF) * kGrey);
  if ((flags & kFlagBigName) == 0)
    CALL_RA(tamain_8006c9f0, 0x80040d58, entry, uint32_t(x + 31), uint32_t(y + 12), name);
  else
    CALL_RA(tamain_8003a874, 0x80040d7c, entry, uint32_t(x + 31), uint32_t(y + 12), name, 1);
  if ((flags & kFlagCount) == 0) {
    CALL_RA(tamain_8006ca30, 0x80040da0, text, value);
    CALL_RA(tamain_8003ac2c, 0x80040db4, entry, uint32_t(x + 170), uint32_t(y + 12), text);
  } else {
    const uint32_t count = value > kMostCount ? kCountShownPast : value;
    CALL_RA(tamain_8007bf4c, 0x80040ddc, text, kCountFormat, count);
    const int32_t w = int32_t(CALL_RA(tamain_8003a8bc, 0x80040dec, 2, text, 0));
    CALL_RA(tamain_8003a874, 0x80040e08, entry, uint32_t(x + 240 - w), uint32_t(y + 12), text, 0);
  }
  if (car >= 0) {
    CALL_RA(tamain_8006c770, 0x80040e20, 1);
    const uint32_t colour = CALL_RA(tamain_80035360, 0x80040e2c, kCarPalette, b);
    CALL_RA(tamain_8006c854, 0x80040e34, colour);
    const uint32_t car_name = CALL_RA(tamain_8006c1ac, 0x80040e40, uint32_t(car));
    CALL_RA(tamain_8003a874, 0x80040e5c, entry, uint32_t(x + 46), uint32_t(y + 2), car_name, 0);
  }
  f.leave();
}
