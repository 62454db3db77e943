/*
 * Writes curves and byte tables into guest memory, counts matches in the log file and prepares the
 * memory each physics test starts from. The two public curve writers share one body and differ
 * only in the width of a point, 2 or 4 bytes.
 */
#include "tests/game/tamain/physics/physics_kit.h"

namespace {

uint32_t put_curve(uint32_t header, uint32_t points, const TestCurve& c, uint32_t width) {
  uint32_t n = uint32_t(c.xs.size());
  EXPECT_EQ(c.ys.size(), c.xs.size()) << "a curve's x and y rows have one value per point";
  // Rounds up to a word: three short points at 0x80100100 end at 0x80100106, so the y values start
  // at 0x80100108.
  uint32_t ys = (points + width * n + 3) & ~3u;
  sh(header + kCurveCount, n);
  sb(header + kCurveExtendLow, c.extend_low ? 1 : 0);
  sb(header + kCurveExtendHigh, c.extend_high ? 1 : 0);
  sw(header + kCurveXs, points);
  sw(header + kCurveYs, ys);
  for (uint32_t i = 0; i < n; ++i) {
    // A missing y becomes 0, so uneven rows fail the expectation above without a read past the
    // vector.
    uint32_t x = uint32_t(c.xs[i]), y = i < c.ys.size() ? uint32_t(c.ys[i]) : 0;
    if (width == 2) {
      sh(points + 2 * i, x);
      sh(ys + 2 * i, y);
    } else {
      sw(points + 4 * i, x);
      sw(ys + 4 * i, y);
    }
  }
  return (ys + width * n + 3) & ~3u;
}

}  // namespace

uint32_t put_short_curve(uint32_t header, uint32_t points, const TestCurve& c) {
  return put_curve(header, points, c, 2);
}

uint32_t put_long_curve(uint32_t header, uint32_t points, const TestCurve& c) {
  return put_curve(header, points, c, 4);
}

void put_u8(uint32_t at, std::initializer_list<int> v) {
  for (int x : v) sb(at++, uint32_t(x));
}

int log_lines_with(const std::string& text) {
  std::string log = read_file("tarecomp.log");
  int n = 0;
  for (size_t at = 0; (at = log.find(text, at)) != std::string::npos; at += text.size()) ++n;
  return n;
}

void PhysicsTest::SetUp() {
  LibTest::SetUp();
  plant_bit_length_table();
  plant_sine();
}
