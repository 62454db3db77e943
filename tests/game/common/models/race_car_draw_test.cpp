// The race scene's cars: distances and the nearest-first list, the
// engine-sound factor, which cars the first pass draws and how, the mirror
// pass, and the car-draw body around the model driver (paint palette,
// overlay damping, palette exchange, wheel levels and angles, second pass).
// Cars, entries and cameras are synthetic; the routines below the body are
// stand-ins, the 64-bit division is the game's.
#include "game/common/models/car_lib.h"
#include "game/common/cars/race_entry.h"
#include "game/common/maths/view_work.h"
#include "race_car_draw_test.routines.h"
#include "runtime/services.h"
#include "tests/game/common/lib_kit.h"

#include <vector>

namespace {

// This work area goes to both passes and to the body as their first argument, and the tests read
// results back from its fields.
constexpr uint32_t kW = kPolyWork;
constexpr uint32_t kCam = 0x80130000;
// Head of the linked car list: it holds a car's address, each car's kCarNext holds the following
// one, and 0 ends the list.
constexpr uint32_t kList = 0x8008f3b0;
constexpr uint32_t kKind3Checks = 0x8008f42c;
// Either cell, when non-zero, keeps kind 3 cars from being drawn; the halfword is tested before
// the check counter moves and the byte after it.
constexpr uint32_t kNoKind3 = 0x800b640e, kNoKind3Byte = 0x800cb794;
constexpr uint32_t kFrameOt = 0x800b6368;
constexpr uint32_t kModel = 0x80140000;

// There is no range check; the fixture sets up cars 0 to 5.
uint32_t car(int i) { return kCars + kCarSize * uint32_t(i); }

std::vector<uint32_t> listed() {
  std::vector<uint32_t> out;
  // The limit of 10 is above the six cars in use, so a list linked into a ring ends the loop and
  // fails the comparison instead of hanging the test.
  for (uint32_t c = lw(kList); c != 0 && out.size() < 10; c = lw(c + kCarNext)) out.push_back(c);
  return out;
}

class RaceCarDrawTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    plant_bit_length_table();
    sw(kActiveCamera, kCam);
    // With the camera at the origin, a car's placement is also its offset from the camera.
    for (uint32_t i = 0; i < 3; ++i) sw(kCam + kCamPos + 4 * i, 0);
    sw(kW + kPwCamera, kCam);
    sw(kCam + kCamRatio, 12);  // wheel distance V = 12 D / 12 = D
    sh(kCarCount, 6);
    for (int i = 0; i < 6; ++i) {
      sw(car(i) + kCarFlags, 0);
      sh(car(i) + kCarKind, 0);
      // All cars share one model address; tests that reach the car-draw body fill in the fields
      // they need there.
      sw(car(i) + kCarModel, kModel);
    }
    sw(kReplay, 0);
    sh(kNoKind3, 0);
    sb(kNoKind3Byte, 0);
  }
  // Only x is set, so with the camera at the origin the middle and smallest parts are 0 and the
  // measured distance is x itself, for x of 0 or more.
  void put_distance(int i, int32_t x) {
    sw(car(i) + kCarPlacement, uint32_t(x));
    sw(car(i) + kCarPlacement + 4, 0);
    sw(car(i) + kCarPlacement + 8, 0);
  }
};

TEST_F(RaceCarDrawTest, DistanceIsMaxPlusHalfMidPlusQuarterMin) {
  for (uint32_t i = 0; i < 3; ++i) sw(kCam + kCamPos + 4 * i, 10 * (i + 1));  // (10, 20, 30)
  // A camera away from the origin shows that its position is subtracted; from the origin every
  // expected offset would be wrong.
  const struct {
    int32_t dx, dy, dz;
    // The fractions are dropped: (1, 2, 8) gives 8 + 1 + 0 = 9, not 9.25, and (-8, 2, -1) gives
    // the same 9 because the sizes are taken without sign.
    uint32_t d;
  } cases[] = {{3, 4, 0, 5}, {4, 3, 0, 5}, {1, 2, 8, 9}, {-8, 2, -1, 9}, {0, 0, -400, 400}, {0, 0, 0, 0}};
  for (const auto& c : cases) {
    // The routine inserts into whatever list it finds, so the head is cleared to leave car 0 alone
    // in it for each case.
    sw(kList, 0);
    sw(car(0) + kCarPlacement, uint32_t(10 + c.dx));
    sw(car(0) + kCarPlacement + 4, uint32_t(20 + c.dy));
    sw(car(0) + kCarPlacement + 8, uint32_t(30 + c.dz));
    guest_call(tamain_8002180c, {car(0)});
    EXPECT_EQ(lw(car(0) + kCarDistance), c.d) << c.dx << "," << c.dy << "," << c.dz;
    EXPECT_EQ(lw(car(0) + kCarFromCamera), uint32_t(c.dx));
    EXPECT_EQ(lw(car(0) + kCarFromCamera + 4), uint32_t(c.dy));
    EXPECT_EQ(lw(car(0) + kCarFromCamera + 8), uint32_t(c.dz));
    EXPECT_EQ(listed(), std::vector<uint32_t>{car(0)});
  }
}

// The factor is a numerator over (D / 65,536 + 1), limited to 16,384 and set to 0 below 1,024.
// Kinds 1 and 2, and kind 0 in a replay, use 0x80000; outside replays kinds 0 and 3 use 0x18000.
// At D = 0x100000 the divisor is 16 + 1 = 17.
TEST_F(RaceCarDrawTest, EngineSoundFactorFromDistance) {
  const struct {
    uint32_t replay;
    int kind;
    int32_t d;
    uint32_t factor;
  } cases[] = {
      {0, 1, 0, 16384},          {0, 1, 0x100000, 16384},  // 0x80000 / 17 = 30,840
      {0, 2, 0x1000000, 2040},   // 0x80000 / 257
      {0, 0, 0, 16384},          // 98,304, limited
      {0, 0, 0x100000, 5782},    // 0x18000 / 17
      {0, 3, 0x1000000, 0},      // 382, cut off below 1,024
      {1, 0, 0x1000000, 2040},   // replays take the players' numerator
  };
  for (const auto& c : cases) {
    sw(kList, 0);
    sw(kReplay, c.replay);
    sh(car(0) + kCarKind, uint32_t(c.kind));
    put_distance(0, c.d);
    guest_call(tamain_8002180c, {car(0)});
    EXPECT_EQ(lw(car(0) + kCarDistanceLevel), c.factor) << "kind " << c.kind << " D " << c.d;
  }
}

TEST_F(RaceCarDrawTest, ListIsNearestFirstAndEqualDistancesKeepTheirOrder) {
  sw(kList, 0);
  // Cars 0 and 2 tie at 50: car 2 is inserted later and must land behind car 0. Car 3 tests
  // insertion at the head and car 4 at the tail.
  const int32_t d[5] = {50, 20, 50, 10, 70};
  for (int i = 0; i < 5; ++i) {
    put_distance(i, d[i]);
    guest_call(tamain_8002180c, {car(i)});
  }
  EXPECT_EQ(listed(), (std::vector<uint32_t>{car(3), car(1), car(0), car(2), car(4)}));
  // The fixture never clears the links, so the insertion itself has to write the closing 0.
  EXPECT_EQ(lw(car(4) + kCarNext), 0u);
}

// The first and mirror passes with the car-draw entry as a stand-in.
class RacePassTest : public RaceCarDrawTest {
 protected:
  struct Drawn {
    uint32_t car, mode;
  };
  // Calls pile up over the whole test, so the result covers all passes run so far, in call order,
  // and not just the latest.
  std::vector<Drawn> drawn() const {
    std::vector<Drawn> out;
    for (const auto& c : body_.calls()) {
      EXPECT_EQ(c[0], kW);
      out.push_back({c[1], c[2]});
    }
    return out;
  }
  std::vector<uint32_t> drawn_cars() const {
    std::vector<uint32_t> out;
    for (const auto& d : drawn()) out.push_back(d.car);
    return out;
  }
  uint32_t camera_car = 0, close_car = 0;
  StandIn body_{TA_SLOT(tamain_800219ac)};
  // The constant 2 is a marker: the first pass has to store this result in the car's kCarView.
  StandIn view_{TA_SLOT(tamain_8001e39c), 2};
  StandIn rides_{TA_SLOT(tamain_8001e410), [this](CPU* cpu) { cpu->v0() = cpu->a0() == camera_car; }};
  StandIn follows_{TA_SLOT(tamain_8001e468), [this](CPU* cpu) { cpu->v0() = cpu->a0() == close_car; }};
};

TEST_F(RacePassTest, FirstPassListsTakingPartCarsAndDrawsAllButTheRiddenOne) {
  sw(kFrameOt, 0x80100000);
  // Car 1 does not take part this time, so it would show up in the list if the pass failed to
  // start from an empty one.
  sw(kList, car(1));  // last frame's list
  const struct {
    bool takes_part;
    int32_t d;
  } cars[6] = {{true, 300}, {false, 5}, {true, 100}, {true, 200}, {false, 1}, {true, 400}};
  for (int i = 0; i < 6; ++i) {
    // Bit 0 decides whether a car takes part; 0x80 is set on all six to show that another bit does
    // not count.
    sw(car(i) + kCarFlags, cars[i].takes_part ? 0x81 : 0x80);
    put_distance(i, cars[i].d);
  }
  camera_car = car(3);
  close_car = car(2);
  guest_call(tamain_80021da8, {kW});
  // The ridden car 3 is listed although it is not drawn, since the mirror pass later works from
  // this list.
  EXPECT_EQ(listed(), (std::vector<uint32_t>{car(2), car(3), car(0), car(5)}));
  const auto d = drawn();
  ASSERT_EQ(d.size(), 3u);
  // Drawing follows the car numbers 0, 2, 5, while the list follows the distances 100, 200, 300,
  // 400.
  EXPECT_EQ(d[0].car, car(0));
  EXPECT_EQ(d[0].mode, 0u);
  EXPECT_EQ(d[1].car, car(2));
  EXPECT_EQ(d[1].mode, 1u);  // the camera follows it in mode 0 or 1
  EXPECT_EQ(d[2].car, car(5));
  EXPECT_EQ(int16_t(lhu(car(0) + kCarView)), 2);
  // The view result is stored for the ridden car too, so that step comes before the decision not
  // to draw it.
  EXPECT_EQ(int16_t(lhu(car(3) + kCarView)), 2);
  EXPECT_EQ(lhu(kW + kPwMirror), 0u);
  EXPECT_EQ(lw(kW + kPwOverlayMask), 0x10000000u);
  EXPECT_EQ(lw(kW + kPwOt), 0x80100000u);
  EXPECT_EQ(lhu(kW + kPwOverlayShift), 6u);
  EXPECT_EQ(lw(kW + kPwOverlayModes), 0x00267FD3u);
  EXPECT_EQ(lhu(kW + kPwOverlayCentre), 64u);
  EXPECT_EQ(lhu(kW + kPwOverlayCentre + 2), 64u);
}

TEST_F(RacePassTest, KindThreeCarsAreDrawnOnEveryOtherCheck) {
  for (int i = 0; i < 2; ++i) {
    sw(car(i) + kCarFlags, 1);
    sh(car(i) + kCarKind, 3);
  }
  sh(kKind3Checks, 0);
  for (int frame = 0; frame < 4; ++frame) guest_call(tamain_80021da8, {kW});
  // two checks a frame: the first car always meets an even count, the second an odd one
  EXPECT_EQ(drawn_cars(), (std::vector<uint32_t>{car(1), car(1), car(1), car(1)}));
  EXPECT_EQ(lhu(kKind3Checks), 8u);

  sb(kNoKind3Byte, 1);  // checked after the count
  guest_call(tamain_80021da8, {kW});
  EXPECT_EQ(body_.calls().size(), 4u);
  EXPECT_EQ(lhu(kKind3Checks), 10u);
  // Cars turned away by the kind 3 checks stay out of the list as well as off the screen.
  EXPECT_TRUE(listed().empty());
  sb(kNoKind3Byte, 0);
  sh(kNoKind3, 1);  // checked before
  guest_call(tamain_80021da8, {kW});
  EXPECT_EQ(body_.calls().size(), 4u);
  EXPECT_EQ(lhu(kKind3Checks), 10u);
}

TEST_F(RacePassTest, MirrorSkipsTheNearestAndStopsBeyondItsRange) {
  // Nothing takes part: an empty list, nothing in either pass.
  guest_call(tamain_80021da8, {kW});
  guest_call(tamain_80021ee4, {kW, 0x80104000});
  EXPECT_TRUE(listed().empty());
  EXPECT_TRUE(body_.calls().empty());

  const int32_t d[5] = {10, 20, 9830399, 9830400, 30};
  sw(kList, 0);
  // The list is built by hand and the cars' flags are still 0, so the mirror pass must take the
  // listed cars without asking whether they take part.
  for (int i = 0; i < 5; ++i) {  // car 4 lands before 2: 10, 20, 30, 9,830,399, 9,830,400
    put_distance(i, d[i]);
    guest_call(tamain_8002180c, {car(i)});
  }
  guest_call(tamain_80021ee4, {kW, 0x80104000});
  const auto drawn_now = drawn();
  // Car 0 is left out as the nearest, and car 3 because 9,830,400 is already out of range;
  // 9,830,399 is the last distance drawn.
  ASSERT_EQ(drawn_now.size(), 3u);
  EXPECT_EQ(drawn_now[0].car, car(1));
  EXPECT_EQ(drawn_now[1].car, car(4));
  EXPECT_EQ(drawn_now[2].car, car(2));
  for (const auto& x : drawn_now) EXPECT_EQ(x.mode, 2u);
  // The mirror pass stores the table address it was given plus 16 bytes, where the first pass
  // stores the frame's address unchanged.
  EXPECT_EQ(lw(kW + kPwOt), 0x80104010u);
  EXPECT_EQ(lhu(kW + kPwMirror), 0xFFFFu);
  EXPECT_EQ(lw(kW + kPwOverlayMask), 0u);
}

// The car-draw body with stand-ins below it.
class CarDrawBodyTest : public RaceCarDrawTest {
 protected:
  void SetUp() override {
    RaceCarDrawTest::SetUp();
    c = car(1);
    // Car 1 with entry 3: the two numbers differ, so using the car's number to find the race entry
    // would pick up the wrong colour slot.
    sh(c + kCarEntry, 3);
    sh(kRaceEntries + 3 * kRaceEntrySize + kEntryClutSlot, 0x0100);
    sb(c + kCarPaintSelector, 1);
    sw(c + kCarDamping, 0);
    sh(c + kCarSwapPalettes, 0);
    sh(c + kCarWheelPage, 0x0025);
    sw(kModel + kModelTail, 0x80148000);
    // Ten words per placement, each with its own value; the word at offset 36 later tells which of
    // the two was copied to the work area.
    for (uint32_t i = 0; i < 40; i += 4) {
      sw(c + kCarPlacement + i, 0x1000 + i);
      sw(c + kCarSecondPlacement + i, 0x2000 + i);
    }
    for (uint32_t i = 0; i < 3; ++i) sw(kW + kPwEye + 4 * i, 0x1000 + 4 * i);  // at the car
  }
  // The body's placement distance is (x, 0, 0) from the eye.
  void put_wheel_distance(int32_t x) { sw(c + kCarPlacement, uint32_t(0x1000 + x)); }
  // This calls the body directly, past the entry's slot, and reads the result as signed because
  // negative values mean nothing was drawn.
  int32_t body(uint32_t mode = 0) { return int32_t(guest_call(tamain_800219ac_orig, {kW, c, mode}).v0); }

  uint32_t c = 0;
  uint32_t seen_palette = 0, seen_damping = 0, seen_x = 0, second_x = 0;
  int wheel_steps = 0;
  StandIn driver_{TA_SLOT(tamain_8006cb7c), 0, [this](CPU*) {
                    seen_palette = lw(kW + kPwUvOffset);
                    seen_damping = lhu(kW + kPwOverlayDamping);
                    seen_x = lw(kW + kPwPlacement + 36);
                  }};
  StandIn exchange_{TA_SLOT(tamain_8006d12c)};
  StandIn angles_{TA_SLOT(tamain_8006b114)};
  StandIn width_{TA_SLOT(tamain_8006d1c0)};
  // Each call leaves different numbers, 100 to 102 for the first wheel and 200 to 202 for the
  // second, so a copy to the wrong wheel is noticed. The count runs on over repeated body calls.
  StandIn position_{TA_SLOT(tamain_8006d22c), [this](CPU*) {
                      ++wheel_steps;
                      for (uint32_t j = 0; j < 3; ++j) sw(kW + kPwWheel + 4 * j, 100 * wheel_steps + j);
                    }};
  StandIn wheel_{TA_SLOT(tamain_8006d2a4)};
  StandIn second_{TA_SLOT(tamain_8006d668), [this](CPU*) { second_x = lw(kW + kPwPlacement + 36); }};
};

TEST_F(CarDrawBodyTest, PaintPaletteAndOverlayDamping) {
  const struct {
    uint32_t selector, clut;
    int32_t damping;
    uint32_t palette_word, g;
  } cases[] = {
      {0, 0x0100, 300000, 0x03000000, 2048},  // 300,000 x 4,096 / 600,000
      {2, 0x0100, 0x7FFFFFFF, 0x02000000, 4096},  // the product is 64-bit
      {1, 0x0100, 0, 0x01000000, 0},
      {3, 0x0040, 600000, 0x00400000, 4096},
      {255, 0x0040, -300000, 0x00400000, 0xF800},  // -2,048
  };
  for (const auto& k : cases) {
    sb(c + kCarPaintSelector, k.selector);
    sh(kRaceEntries + 3 * kRaceEntrySize + kEntryClutSlot, k.clut);
    sw(c + kCarDamping, uint32_t(k.damping));
    body();
    EXPECT_EQ(seen_palette, k.palette_word) << k.selector;
    EXPECT_EQ(seen_damping, k.g) << k.damping;
    EXPECT_EQ(lhu(kW + kPwWheelClut), k.palette_word >> 16);
  }
  // the driver draws the body placement with the model's detail table
  EXPECT_EQ(seen_x, 0x1000u + 36);
  const auto& call = driver_.calls().back();
  EXPECT_EQ(call[0], kW);
  EXPECT_EQ(call[1], kModel + kModelLevels);
}

TEST_F(CarDrawBodyTest, WheelLevelFromDistanceOverProjectionRatio) {
  const struct {
    int32_t v, level;
  } cases[] = {{0x40000, 0}, {0x40001, 1}, {0x80001, 2}, {0x100001, 3}, {0x200001, 4}, {0x3FFFFF, 4},
               {0x400000, -1}};
  // A level of 0 or more is needed for the wheels to be reached at all, and 2 also leaves out the
  // second pass.
  driver_.result = 2;
  for (const auto& k : cases) {
    size_t before = wheel_.calls().size();
    put_wheel_distance(k.v);
    // The body returns the driver's level, even when the car is too far away for its wheels.
    EXPECT_EQ(body(), 2);
    const auto& calls = wheel_.calls();
    ASSERT_EQ(calls.size() - before, k.level < 0 ? 0u : 4u) << k.v;
    for (size_t i = before; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i][2], uint32_t(k.level)) << k.v;
      EXPECT_EQ(calls[i].ra, 0x80021d14u);  // the call site the wheel hook knows
    }
  }
  EXPECT_TRUE(second_.calls().empty());  // level 2 has no second pass
}

TEST_F(CarDrawBodyTest, WheelAnglesMatricesAndPositions) {
  sh(c + kCarSteer, 100);
  sh(c + kCarWheelTilt, 7);
  sh(c + kCarWheelTilt + 2, 9);
  for (uint32_t i = 0; i < 4; ++i) {
    uint32_t wheel = c + kCarWheels + kCarWheelStep * i;
    sh(c + kCarWheelSpin + kCarWheelSpinStep * i, 10 + i);
    for (uint32_t a = 0; a < 3; ++a) sh(wheel + kWheelOffset + 2 * a, 20 * i + a);
    sh(wheel + kWheelRadius, 30 + i);
    sh(wheel + kWheelWidth, 4096 - i);
  }
  EXPECT_EQ(body(), 0);
  // Only the first two wheels take the steering, negated: -100 + 1,024 = 924 and -100 - 1,024 =
  // -1,124. Wheels 0 and 1 share the first tilt, 2 and 3 the second, and the odd wheels have their
  // spin negated.
  const int32_t expected[4][3] = {{-100 + 1024, 7, 10}, {-100 - 1024, 7, -11}, {1024, 9, 12}, {-1024, 9, -13}};
  ASSERT_EQ(angles_.calls().size(), 4u);
  ASSERT_EQ(wheel_.calls().size(), 4u);
  for (uint32_t i = 0; i < 4; ++i) {
    const auto& a = angles_.calls()[i];
    EXPECT_EQ(a[0], kW + kPwWheelRot);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(int16_t(a[1 + j]), expected[i][j]) << "wheel " << i;
    EXPECT_EQ(width_.calls()[i][0], kW);
    EXPECT_EQ(int32_t(width_.calls()[i][1]), int32_t(4096 - i));
    for (uint32_t j = 0; j < 3; ++j) EXPECT_EQ(position_.calls()[i][1 + j], 20 * i + j);
    for (uint32_t j = 0; j < 3; ++j)
      EXPECT_EQ(lw(c + kCarWheels + kCarWheelStep * i + kWheelWorld + 4 * j), 100 * (i + 1) + j);
    EXPECT_EQ(wheel_.calls()[i][0], kW);
    // The radius is passed on times 16: 30 becomes 480.
    EXPECT_EQ(wheel_.calls()[i][1], (30 + i) * 16);
  }
  EXPECT_EQ(lhu(kW + kPwWheelPage), 0x0025u);
  EXPECT_EQ(lhu(kW + kPwWheelClut), 0x0100u);
}

TEST_F(CarDrawBodyTest, DriverResultDecidesExchangeWheelsAndSecondPass) {
  sh(c + kCarSwapPalettes, 1);
  sw(0x800b6428, 0x80100040);
  sw(0x800b6338, 0x80100080);
  const struct {
    uint32_t level;
    size_t exchanges, wheels, second;
  } cases[] = {{0, 2, 4, 1}, {1, 2, 4, 1}, {2, 2, 4, 0}, {0xFFFFFFFF, 0, 0, 0}, {0xFFFFFFFE, 0, 0, 0}};
  // The eye is at the car, so distance never drops the wheels and the driver's result alone
  // decides. Any negative level ends the body early; levels 0 and 1 add the second pass.
  for (const auto& k : cases) {
    size_t e = exchange_.calls().size(), w = wheel_.calls().size(), s = second_.calls().size();
    driver_.result = k.level;
    EXPECT_EQ(uint32_t(body()), k.level);
    EXPECT_EQ(exchange_.calls().size() - e, k.exchanges) << int32_t(k.level);
    EXPECT_EQ(wheel_.calls().size() - w, k.wheels) << int32_t(k.level);
    EXPECT_EQ(second_.calls().size() - s, k.second) << int32_t(k.level);
  }
  const auto& x = exchange_.calls();
  // The two cells are read as addresses, one for each exchange, and this order of the calls is
  // part of the check.
  EXPECT_EQ(x[0][0], 0x80100040u);
  EXPECT_EQ(x[1][0], 0x80100080u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(x[i][1], 0x0100u);  // selector 1 adds nothing
    EXPECT_EQ(x[i][2], 0x01FF0120u);
  }
  EXPECT_EQ(second_.calls()[0][0], kW);
  EXPECT_EQ(second_.calls()[0][1], 0x80148000u);
  EXPECT_EQ(second_x, 0x2000u + 36);  // the second placement

  // Level 0 would allow the exchanges, so their absence now comes from the car's flag alone.
  sh(c + kCarSwapPalettes, 0);
  driver_.result = 0;
  size_t e = exchange_.calls().size();
  body();
  EXPECT_EQ(exchange_.calls().size(), e);
}

// The other body tests go past the entry; here it is called itself, and for each setting of
// g_original_game it must reach the driver once and hand back its result.
TEST_F(CarDrawBodyTest, EntryRunsTheBodyInEveryMode) {
  const int saved = g_original_game;
  driver_.result = 1;
  for (int mode : {0, 1, 2}) {
    g_original_game = mode;
    size_t before = driver_.calls().size();
    EXPECT_EQ(guest_call(tamain_800219ac, {kW, c, 2}).v0, 1u) << mode;
    ASSERT_EQ(driver_.calls().size(), before + 1);
    EXPECT_EQ(driver_.calls().back()[2], 2u);  // the detail mode handed on
  }
  g_original_game = saved;
}

}  // namespace
