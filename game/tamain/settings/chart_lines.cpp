// The settings pages' chart lines, chart curves and figure lines: a line
// between two points in chart units, a chain of them through two arrays of
// values, and a caption over a right-aligned line of a large text, a small
// text, a number and a fixed text.
#include "game/common/cars/fixed.h"
#include "game/tamain/settings/chart_scale.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kSemiTransparent = 0x02000000;
constexpr uint32_t kGrey = 0x010101;
constexpr uint32_t kNumberFormat = 0x8008dec0;  // the figure line's format of its number
constexpr uint32_t kFixedText = 0x800bcf5c;     // the text at the figure line's right end
constexpr uint32_t kNumberPalette = 6;
constexpr int32_t kSmallCell = 7, kLargeCell = 8;
constexpr uint32_t kSmallSize = 1, kLargeSize = 2;
constexpr int32_t kCaptionIndent = 112;

// A chart value to a screen coordinate: a 32-bit product and a signed
// quotient, as the console divides (a zero divisor traps and is logged).
int32_t to_screen(CPU* cpu, uint32_t v, uint32_t scale, uint32_t mul_at, uint32_t div_at) {
  const int32_t product = int32_t(v * uint32_t(lh(scale + mul_at)));
  return physics::div_unguarded(cpu, product, int32_t(lh(scale + div_at)), 0x8004c39c);
}

uint32_t point(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }

}  // namespace

// a chart line into the entry a0 from the chart point (a3, stack +16) to
// (stack +20, +24) with the ChartScale stack +28 about the origin (a1, a2),
// y upwards, in palette entry stack +32 at level stack +36, semi-transparent
void tamain_8004c39c(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t entry = cpu->a0();
  const int32_t ox = int32_t(cpu->a1()), oy = int32_t(cpu->a2());
  const uint32_t x1 = cpu->a3(), y1 = arg<4>(cpu), x2 = arg<5>(cpu), y2 = arg<6>(cpu);
  const uint32_t scale = arg<7>(cpu), palette = arg<8>(cpu), level = arg<9>(cpu);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 24, .s_count = 1}> f(cpu);
  const uint32_t points = f.sp() + 16;
  // Coordinates are kept as 16 bits each.
  const int32_t sx1 = ox + to_screen(cpu, x1, scale, kChartXMul, kChartXDiv);
  const int32_t sy1 = oy - to_screen(cpu, y1, scale, kChartYMul, kChartYDiv);
  const int32_t sx2 = ox + to_screen(cpu, x2, scale, kChartXMul, kChartXDiv);
  const int32_t sy2 = oy - to_screen(cpu, y2, scale, kChartYMul, kChartYDiv);
  sw(points, point(sx1, sy1));
  sw(points + 4, point(sx2, sy2));
  const uint32_t colour = CALL_RA(tamain_80035360, kCallRa, palette, level) | kSemiTransparent;
  CALL_RA(tamain_8006f5b4, kCallRa, entry, points, colour);
  f.leave();
}

// a chart curve into the entry a0: stack +16 segments through the points of
// the x values at stack +20 and the y values at stack +24 (uint16 each),
// with the ChartScale stack +28 about the origin (a1, a2), in palette entry
// stack +32 at level a3
void tamain_8004cd44(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t entry = cpu->a0(), ox = cpu->a1(), oy = cpu->a2(), level = cpu->a3();
  const int32_t n = int32_t(arg<4>(cpu));
  const uint32_t xs = arg<5>(cpu), ys = arg<6>(cpu), scale = arg<7>(cpu), palette = arg<8>(cpu);
  GuestFrame<{.size = 72, .ra_at = 64, .s_at = 56, .s_count = 2}> f(cpu);
  for (int32_t k = 1; k <= n; ++k) {
    const uint32_t from = 2 * uint32_t(k - 1), to = 2 * uint32_t(k);
    CALL_RA(tamain_8004c39c, kCallRa, entry, ox, oy, lhu(xs + from), lhu(ys + from), lhu(xs + to), lhu(ys + to),
            scale, palette, level);
    loop_edge(cpu, 24, 0x8004cd44);
  }
  f.leave();
}

// a figure line into the entry a0 ending at x a1, top y a2, level a3: the
// caption stack +32 in palette entry stack +28 at (x - 112, y); below it,
// right-aligned at x, the large text stack +20, the small text stack +24,
// the number stack +16 in palette entry 6 and the fixed text
void tamain_8004ce1c(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t entry = cpu->a0();
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2()), level = int32_t(cpu->a3());
  const uint32_t number = arg<4>(cpu), large = arg<5>(cpu), small = arg<6>(cpu);
  const uint32_t caption_palette = arg<7>(cpu), caption = arg<8>(cpu);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 40, .s_count = 4}> f(cpu);
  const uint32_t text = f.sp() + 24;  // 16 bytes: a 32-bit number takes at most 11 characters

  CALL_RA(tamain_8006c770, kCallRa, kSmallSize);
  CALL_RA(tamain_8006c854, kCallRa, CALL_RA(tamain_80035360, kCallRa, caption_palette, uint32_t(level >> 1)));
  CALL_RA(tamain_8003a874, kCallRa, entry, uint32_t(x - kCaptionIndent), uint32_t(y), caption, 0);
  CALL_RA(tamain_8007bf4c, kCallRa, text, kNumberFormat, number);

  CALL_RA(tamain_8006c854, kCallRa, uint32_t(level >> 2) * kGrey);
  const int32_t fixed_x = x - kSmallCell * int32_t(CALL_RA(tamain_8007c1e8, kCallRa, kFixedText));
  CALL_RA(tamain_8003a924, kCallRa, entry, uint32_t(fixed_x), uint32_t(y + 16), kFixedText, kSmallCell, kSmallSize);
  const int32_t number_x = fixed_x - kSmallCell * int32_t(CALL_RA(tamain_8007c1e8, kCallRa, text));
  const int32_t small_x = number_x - kSmallCell * int32_t(CALL_RA(tamain_8007c1e8, kCallRa, small));
  CALL_RA(tamain_8003a924, kCallRa, entry, uint32_t(small_x), uint32_t(y + 16), small, kSmallCell, kSmallSize);

  CALL_RA(tamain_8006c854, kCallRa, CALL_RA(tamain_80035360, kCallRa, kNumberPalette, uint32_t(level >> 1)));
  CALL_RA(tamain_8003a924, kCallRa, entry, uint32_t(number_x), uint32_t(y + 16), text, kSmallCell, kSmallSize);

  CALL_RA(tamain_8006c770, kCallRa, kLargeSize);
  const int32_t large_x = small_x - kLargeCell * int32_t(CALL_RA(tamain_8007c1e8, kCallRa, large));
  CALL_RA(tamain_8003a924, kCallRa, entry, uint32_t(large_x), uint32_t(y + 9), large, kLargeCell, kLargeSize);
  f.leave();
}
