// Test kit of the car physics: tamain resident with the 64-bit division's
// bit-length table and the synthetic sine (0x80094280), car objects in the
// race's records, curves and tuning tables written into guest memory. Every
// table and curve a test writes is synthetic.
#pragma once

#include "game/common/cars/curve.h"
#include "game/tamain/car_object.h"
#include "tests/game/common/maths/math_kit.h"

#include <initializer_list>
#include <string>
#include <vector>

// A curve as a test gives it. A ShortCurve keeps the low 16 bits of each
// point, a LongCurve all 32.
struct TestCurve {
  std::vector<int32_t> xs, ys;
  bool extend_low = false, extend_high = false;
};

// Writes the 12-byte header at `header`, the x values from `points` and the
// y values after them; returns the first address after the y values
// (word-aligned), where the next curve's points may go.
uint32_t put_short_curve(uint32_t header, uint32_t points, const TestCurve& c);
uint32_t put_long_curve(uint32_t header, uint32_t points, const TestCurve& c);

// A tuning table of bytes at a game address (halfword and word tables:
// put_s16 and put_s32 of the maths kit).
void put_u8(uint32_t at, std::initializer_list<int> v);

// Lines of the log file holding `text` (a trap's line, a diagnostic).
int log_lines_with(const std::string& text);

class PhysicsTest : public LibTest {
 protected:
  void SetUp() override;
};
