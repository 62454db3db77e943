// taos's options pages for the controllers: the classes of both ports, the
// button assignment page and the steering calibration page, on receive
// buffers, controller records and ControllerSetup blocks the tests write.
// The jump tables, default tables and analog-mode tables are synthetic: the
// row bodies in a plausible order, made-up defaults and modes.
#include "options_controls_test.routines.h"
#include "game/taos/controller_setup.h"
#include "tests/game/common/lib_kit.h"

#include <array>
#include <vector>

namespace {

constexpr uint32_t kBuffer1 = 0x80120000, kBuffer2 = 0x80120040;
constexpr uint32_t kOwn = 0x80120100, kOther = 0x80120120;
constexpr uint32_t kSetup = kSetupPort1;
constexpr uint32_t kWords = 0x80120200;

// The row tables of the assignment page, in row order (rows 3..10).
constexpr uint32_t kDigitalTargets[8] = {0x800248b0, 0x800248c8, 0x800248e0, 0x800248f8,
                                         0x80024910, 0x80024928, 0x80024940, 0x80024958};
constexpr uint32_t kAnalogTargets[8] = {0x80024d8c, 0x80024dd0, 0x80024e14, 0x80024e28,
                                        0x80024e3c, 0x80024e50, 0x80024e64, 0x80024e78};
constexpr uint32_t kWheelTargets[8] = {0x8002506c, 0x80025098, 0x800250c4, 0x800250dc,
                                       0x800250f4, 0x8002510c, 0x80025124, 0x8002513c};
// The calibration page's tables: the row bodies by cursor.
constexpr uint32_t kRowTargets[8] = {0x80026804, 0x80026870, 0x800268cc, 0x8002692c,
                                     0x80026978, 0x800269c4, 0x80026a10, 0x80026a5c};
constexpr uint32_t kFieldTargets[7] = {0x80026780, 0x80026780, 0x80026780, 0x8002678c,
                                       0x8002678c, 0x80026798, 0x80026798};

using Slots = std::array<uint8_t, 9>;

class OptionsControlsTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    for (uint32_t i = 0; i < 8; ++i) {
      sw(0x8004c66c + 4 * i, kDigitalTargets[i]);
      sw(0x8004c68c + 4 * i, kAnalogTargets[i]);
      sw(0x8004c6ac + 4 * i, kWheelTargets[i]);
      sw(0x8004c7d4 + 4 * i, kRowTargets[i]);
    }
    for (uint32_t i = 0; i < 7; ++i) sw(0x8004c7b4 + 4 * i, kFieldTargets[i]);
    const Slots digital = {13, 14, 6, 12, 15, 10, 8, 11, 9};
    const Slots analog = {13, 14, 16, 12, 15, 10, 8, 11, 9};
    const Slots wheel = {13, 14, 16, 17, 18, 10, 8, 11, 9};
    put(kDefaultsDigital, digital);
    put(kDefaultsAnalog, analog);
    put(kDefaultsWheel, wheel);
    // Analog mode m: both slots get 0x20 + m, the pairs (m, -m) and (2m, -2m).
    for (uint32_t m = 1; m <= 8; ++m) {
      sb(kModeCodes + m, 0x20 + m);
      sb(kModePairsA + 2 * m, m);
      sb(kModePairsA + 2 * m + 1, uint32_t(-int32_t(m)));
      sb(kModePairsB + 2 * m, 2 * m);
      sb(kModePairsB + 2 * m + 1, uint32_t(-2 * int32_t(m)));
    }
    for (uint32_t i = 0; i < kSetupSize; ++i) sb(kSetup + i, 0);
  }

  static void put(uint32_t at, const Slots& s) { put_bytes(at, s.data(), s.size()); }
  static Slots slots(uint32_t at) {
    Slots s;
    for (uint32_t i = 0; i < 9; ++i) s[i] = uint8_t(lbu(at + i));
    return s;
  }
  static void pad(uint32_t rec, uint32_t held, uint32_t pressed, uint32_t repeat = 0) {
    sh(rec + kPadDown, held);
    sh(rec + kPadPressed, pressed);
    sh(rec + kPadRepeat, repeat);
  }
  // Classifies port 0 as a controller of type `type` (status 0).
  static void plug(uint32_t type, uint32_t buffer = kBuffer1, uint32_t port = 0) {
    sb(buffer, 0);
    sb(buffer + 1, type << 4 | 3);
    guest_call(taos_800253b0, {buffer, port});
  }
  // The effects played, from call `from` on.
  std::vector<uint32_t> sounds(size_t from = 0) const {
    std::vector<uint32_t> v;
    for (size_t i = from; i < sound_.calls().size(); ++i) v.push_back(sound_.calls()[i][0]);
    return v;
  }
  StandIn sound_{TA_SLOT(taos_8001409c)};
};

TEST_F(OptionsControlsTest, ClassesComeFromTheStatusAndTheTypeNibble) {
  const uint32_t want[16] = {3, 3, 2, 3, 0, 1, 3, 1, 3, 3, 3, 3, 3, 3, 3, 3};
  for (uint32_t t = 0; t < 16; ++t) {
    plug(t, kBuffer2, 1);
    EXPECT_EQ(lbu(kPortClasses + 1), want[t]) << "type " << t;
    EXPECT_EQ(lw(kPortBuffers + 4), kBuffer2);
  }
  sb(kBuffer1, 0xFF);  // no answer
  sb(kBuffer1 + 1, 0x43);
  guest_call(taos_800253b0, {kBuffer1, 0});
  EXPECT_EQ(lbu(kPortClasses), 3u);
  EXPECT_EQ(lbu(kPortClasses + 1), 3u);  // the other port's byte untouched
}

TEST_F(OptionsControlsTest, TheButtonCodeTakesTheLastMatchOfItsOrder) {
  struct Case {
    uint32_t held, pressed, code;
  } cases[] = {
      {kBtnStart, kBtnUp | kBtnRight, 5},
      {kBtnStart, kBtnUp | kBtnDown, 6},
      {kBtnStart, kBtnLeft, 7},
      {kBtnStart, kBtnCross, 0},  // with start held only directions count
      {0, kBtnR2 | kBtnTriangle, 9},
      {0, kBtnR1 | kBtnL2, 11},
      {0, kBtnCircle | kBtnCross | kBtnSquare, 13},
      {0, kBtnLeft, 0xFFFFFFFF},
      {0, kBtnRight | kBtnLeft, 0xFFFFFFFE},
      {0, kBtnRight | kBtnTriangle, 12},
      {kBtnCross, 0, 0},  // held, not newly pressed
      {0, kBtnStart, 0},
  };
  for (const Case& c : cases) {
    pad(kOwn, c.held, c.pressed);
    EXPECT_EQ(guest_call(taos_8002518c, {kOwn}).v0, c.code) << std::hex << c.held << " " << c.pressed;
  }
}

TEST_F(OptionsControlsTest, AnAssignedButtonsOldHolderIsTheFirstInTheSearchOrder) {
  uint32_t block = kSetup + kSetupDigital;
  // Square (15) is on slots 0 and 8; row 5 (slot 5) holds L1 (10).
  put(block, {15, 1, 2, 3, 4, 10, 6, 7, 15});
  EXPECT_EQ(guest_call(taos_80024860, {5, 15, block}).v0, 1u);
  EXPECT_EQ(slots(block), (Slots{15, 1, 2, 3, 4, 15, 6, 7, 10}));  // 8 comes before 0
  // Row 6 is slot 8; the button the row already holds comes back to it.
  EXPECT_EQ(guest_call(taos_80024860, {6, 10, block}).v0, 1u);
  EXPECT_EQ(slots(block), (Slots{15, 1, 2, 3, 4, 15, 6, 7, 10}));
  // Rows outside 3..10 take nothing; the steering slot is never searched.
  for (uint32_t row : {0u, 1u, 2u, 11u, 0xFFFFFFFFu}) EXPECT_EQ(guest_call(taos_80024860, {row, 2, block}).v0, 0u);
  EXPECT_EQ(guest_call(taos_80024860, {9, 2, block}).v0, 1u);  // row 9 is slot 0
  EXPECT_EQ(slots(block), (Slots{2, 1, 2, 3, 4, 15, 6, 7, 10}));
}

TEST_F(OptionsControlsTest, ClassTwoKeepsItsAnalogButtonsAsChannelCodes) {
  uint32_t block = kSetup + kSetupWheel;
  put(block, {13, 12, 16, 9, 19, 15, 8, 11, 4});
  EXPECT_EQ(guest_call(taos_8002501c, {3, 14, block}).v0, 1u);  // cross on row 3
  EXPECT_EQ(slots(block), (Slots{13, 12, 16, 17, 19, 15, 8, 11, 4}));
  // Cross moves on to row 5, whose square goes to slot 3 as its channel code.
  EXPECT_EQ(guest_call(taos_8002501c, {5, 14, block}).v0, 1u);
  EXPECT_EQ(slots(block), (Slots{13, 12, 16, 18, 19, 14, 8, 11, 4}));
  // L1 held by slot 4 as 19: slot 4 gets row 10's triangle (12).
  EXPECT_EQ(guest_call(taos_8002501c, {10, 10, block}).v0, 1u);
  EXPECT_EQ(slots(block), (Slots{13, 10, 16, 18, 12, 14, 8, 11, 4}));
}

TEST_F(OptionsControlsTest, ClassOnesAnalogModeKeepsAndRestoresItsTwoButtons) {
  uint32_t block = kSetup + kSetupAnalog;
  put(block, {13, 14, 16, 12, 15, 10, 8, 11, 9});
  EXPECT_EQ(guest_call(taos_800249a8, {3, 0xFFFFFFFE, block}).v0, 1u);  // right from off
  EXPECT_EQ(lbu(kSetup + 39), 1u);
  EXPECT_EQ(lbu(kSetup + 40), 12u * 16 + 15);
  EXPECT_EQ(lbu(kSetup + 29), 0x21u);
  EXPECT_EQ(lbu(kSetup + 30), 0x21u);
  EXPECT_EQ(get_bytes(kSetup + 35, 4), (std::vector<uint8_t>{1, 0xFF, 2, 0xFE}));
  EXPECT_EQ(guest_call(taos_800249a8, {4, 0xFFFFFFFF, block}).v0, 1u);  // left from mode 1
  EXPECT_EQ(lbu(kSetup + 39), 0u);
  EXPECT_EQ(slots(block), (Slots{13, 14, 16, 12, 15, 10, 8, 11, 9}));

  guest_call(taos_800249a8, {3, 0xFFFFFFFF, block});  // left from off: mode 8
  EXPECT_EQ(lbu(kSetup + 39), 8u);
  EXPECT_EQ(lbu(kSetup + 29), 0x28u);
  EXPECT_EQ(get_bytes(kSetup + 35, 4), (std::vector<uint8_t>{8, 0xF8, 16, 0xF0}));
  // Square on row 7 (slot 6) while the mode is on: slot 4's kept nibble
  // held square, and takes slot 6's L2 (8).
  EXPECT_EQ(guest_call(taos_80024d3c, {7, 15, block}).v0, 1u);
  EXPECT_EQ(lbu(kSetup + 40), 12u * 16 + 8);
  EXPECT_EQ(lbu(block + 6), 15u);
  guest_call(taos_800249a8, {3, 0xFFFFFFFE, block});  // right from mode 8: off
  EXPECT_EQ(lbu(kSetup + 39), 0u);
  EXPECT_EQ(slots(block), (Slots{13, 14, 16, 12, 8, 10, 15, 11, 9}));

  // Assigning on row 4 while the mode is on restores the kept pair first.
  guest_call(taos_800249a8, {3, 0xFFFFFFFE, block});
  EXPECT_EQ(guest_call(taos_80024d3c, {4, 13, block}).v0, 1u);  // circle on slot 4
  EXPECT_EQ(lbu(kSetup + 39), 0u);
  EXPECT_EQ(slots(block), (Slots{8, 14, 16, 12, 13, 10, 15, 11, 9}));

  // The steering cycle and its other rows.
  struct Step {
    uint32_t from, dir, to;
  } steps[] = {{16, 0xFFFFFFFE, 7}, {7, 0xFFFFFFFE, 18}, {18, 0xFFFFFFFE, 16},
               {16, 0xFFFFFFFF, 18}, {18, 0xFFFFFFFF, 7}, {7, 0xFFFFFFFF, 16}, {3, 0xFFFFFFFE, 18}};
  for (const Step& s : steps) {
    sb(block + 2, s.from);
    EXPECT_EQ(guest_call(taos_800249a8, {2, s.dir, block}).v0, 1u);
    EXPECT_EQ(lbu(block + 2), s.to) << s.from;
  }
  EXPECT_EQ(guest_call(taos_800249a8, {5, 0xFFFFFFFE, block}).v0, 0u);
}

TEST_F(OptionsControlsTest, ClassTwoSteersBetweenChannelZeroAndLeft) {
  uint32_t block = kSetup + kSetupWheel;
  for (auto [from, to] : {std::pair{7u, 16u}, {16u, 7u}, {3u, 16u}}) {
    sb(block + 2, from);
    EXPECT_EQ(guest_call(taos_80024ec4, {2, 0xFFFFFFFF, block}).v0, 1u);
    EXPECT_EQ(lbu(block + 2), to);
  }
  EXPECT_EQ(guest_call(taos_80024ec4, {3, 0xFFFFFFFE, block}).v0, 0u);
  EXPECT_EQ(lbu(block + 2), 16u);
}

TEST_F(OptionsControlsTest, DefaultsRestoreOnlyTheClassesSlots) {
  for (uint32_t i = 0; i < kSetupSize; ++i) sb(kSetup + i, 0x60 + i);
  std::vector<uint8_t> before = get_bytes(kSetup, kSetupSize);
  guest_call(taos_800246c0, {kSetup, 1});
  std::vector<uint8_t> want = before;
  const Slots analog = {13, 14, 16, 12, 15, 10, 8, 11, 9};
  std::copy(analog.begin(), analog.end(), want.begin() + 26);
  EXPECT_EQ(get_bytes(kSetup, kSetupSize), want);  // +39, +40 and the calibration kept
  guest_call(taos_800246c0, {kSetup, 3});
  EXPECT_EQ(get_bytes(kSetup, kSetupSize), want);
  guest_call(taos_800246c0, {kSetup, 2});
  EXPECT_EQ(slots(kSetup + kSetupWheel), (Slots{13, 14, 16, 17, 18, 10, 8, 11, 9}));
  EXPECT_EQ(get_bytes(kSetup + 19, 7), std::vector<uint8_t>(before.begin() + 19, before.begin() + 26));
}

TEST_F(OptionsControlsTest, OnePlayersFramePlaysTheSoundOfWhatTheButtonDid) {
  uint32_t digital = kSetup + kSetupDigital;
  struct Case {
    uint32_t type, row, held, pressed;
    std::vector<uint32_t> sounds;
  } cases[] = {
      {4, 0, 0, kBtnCross, {}},                    // row 0: the options menu's
      {4, 1, 0, kBtnCircle, {kSoundTaken}},        // defaults
      {4, 1, 0, kBtnSquare, {}},
      {4, 2, 0, kBtnSquare, {kSoundRefused}},      // steering takes no button
      {4, 11, 0, kBtnSquare, {kSoundRefused}},
      {4, 5, 0, kBtnSquare, {kSoundTaken}},
      {4, 5, 0, kBtnLeft, {}},                     // class 0 has no left and right
      {4, 5, kBtnStart, kBtnLeft, {kSoundTaken}},  // a direction with start held
      {5, 2, 0, kBtnRight, {kSoundTaken}},
      {5, 6, 0, kBtnRight, {}},                    // no left-right meaning
      {2, 2, 0, kBtnLeft, {kSoundTaken}},
      {2, 3, 0, kBtnLeft, {}},
      {1, 5, 0, kBtnSquare, {}},                   // class 3 ignores the buttons
      {1, 1, 0, kBtnCross, {kSoundTaken}},         // ... but still sounds the defaults
  };
  for (const Case& c : cases) {
    plug(c.type);
    put(digital, {13, 14, 6, 12, 15, 10, 8, 11, 9});
    pad(kOwn, c.held, c.pressed);
    StandIn sound(TA_SLOT(taos_8001409c));
    guest_call(taos_80025258, {c.row, kOwn, 0, kSetup});
    std::vector<uint32_t> got;
    for (const auto& call : sound.calls()) got.push_back(call[0]);
    EXPECT_EQ(got, c.sounds) << "type " << c.type << " row " << c.row << " pressed " << std::hex << c.pressed;
  }
  // Start with left on row 5 of the digital pad puts direction 7 on slot 5.
  EXPECT_EQ(lbu(digital + 5), 10u);
  plug(4);
  pad(kOwn, kBtnStart, kBtnLeft);
  guest_call(taos_80025258, {5, kOwn, 0, kSetup});
  EXPECT_EQ(lbu(digital + 5), 7u);
}

TEST_F(OptionsControlsTest, TheCalibrationPageOpensForAnAnalogAssignmentOfTheWheel) {
  uint32_t wheel = kSetup + kSetupWheel;
  plug(2);
  put(wheel, {13, 14, 7, 9, 10, 15, 8, 11, 4});
  sb(kCalibrationState, 9);
  EXPECT_EQ(guest_call(taos_80026424, {0, kSetup}).v0, 0u);  // three buttons
  EXPECT_EQ(lbu(kCalibrationState), 9u);
  sb(wheel + 4, 18);
  EXPECT_EQ(guest_call(taos_80026424, {0, kSetup}).v0, 1u);
  EXPECT_EQ(lbu(kCalibrationState), 2u);  // steering on a button: the rows at once
  sb(wheel + 2, 16);
  EXPECT_EQ(guest_call(taos_80026424, {0, kSetup}).v0, 1u);
  EXPECT_EQ(lbu(kCalibrationState), 0u);
  plug(5);
  sb(kCalibrationState, 9);
  EXPECT_EQ(guest_call(taos_80026424, {0, kSetup}).v0, 0u);
  EXPECT_EQ(lbu(kCalibrationState), 9u);
}

TEST_F(OptionsControlsTest, TheHelpersClampStepAndFit) {
  EXPECT_EQ(guest_call(taos_8002629c, {5, 10, 20}).v0, 10u);
  EXPECT_EQ(guest_call(taos_8002629c, {25, 10, 20}).v0, 20u);
  EXPECT_EQ(guest_call(taos_8002629c, {0xFFFFFFFF, 0, 20}).v0, 0u);  // signed
  EXPECT_EQ(guest_call(taos_800262c4, {0xFFFFFFFE, 3}).v0, 0xFFFFFFFEu);
  EXPECT_EQ(guest_call(taos_800262e0, {0xFFFFFFFE, 3}).v0, 3u);
  // Steps: one unit a press, down before up, each with the cursor sound.
  EXPECT_EQ(guest_call(taos_80026398, {255, 1, 255, 0, 1}).v0, 255u);
  EXPECT_EQ(guest_call(taos_80026398, {1, 1, 255, 1, 0}).v0, 1u);
  EXPECT_EQ(guest_call(taos_80026398, {100, 1, 255, 1, 1}).v0, 100u);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{0, 0, 0, 0}));
  EXPECT_EQ(guest_call(taos_80026398, {300, 1, 255, 0, 0}).v0, 300u);  // no press, no bound
  // The fit: centre 128 in 40..200, inner 100 and outer 110 both to 72.
  sw(kWords, 128);
  sw(kWords + 4, 100);
  sw(kWords + 8, 110);
  guest_call(taos_800262fc, {kWords, kWords + 4, kWords + 8, 40, 200});
  EXPECT_EQ(lw(kWords), 128u);
  EXPECT_EQ(lw(kWords + 4), 72u);
  EXPECT_EQ(lw(kWords + 8), 72u);
  sw(kWords, 30);  // below the capture: raised to it, both distances 0
  guest_call(taos_800262fc, {kWords, kWords + 4, kWords + 8, 40, 200});
  EXPECT_EQ(lw(kWords), 40u);
  EXPECT_EQ(lw(kWords + 4), 0u);
  EXPECT_EQ(lw(kWords + 8), 0u);
}

class CalibrationPageTest : public OptionsControlsTest {
 protected:
  void SetUp() override {
    OptionsControlsTest::SetUp();
    plug(2);
    put(kSetup + kSetupWheel, {13, 14, 16, 17, 18, 15, 8, 11, 4});  // steering on channel 0
    const uint8_t calib[7] = {128, 100, 110, 20, 230, 30, 220};
    put_bytes(kSetup + kSetupCentre, calib, 7);
    sb(kCalibrationState, 0);
    pad(kOwn, 0, 0);
    pad(kOther, 0, 0);
  }
  uint32_t frame(uint32_t cursor) {
    uint32_t r = guest_call(taos_800265d8, {cursor, kOwn, kOther, 0, kSetup}).v0;
    pad(kOwn, 0, 0);
    pad(kOther, 0, 0);
    return r;
  }
  void steer(uint32_t value) { sb(kBuffer1 + 4, value); }
  uint32_t at(uint32_t offset) { return lbu(kSetup + offset); }
};

TEST_F(CalibrationPageTest, TwoCapturesInEitherOrderGiveTheRangeAndFitTheCentre) {
  for (auto [first, second] : {std::pair{200u, 40u}, {40u, 200u}}) {
    sb(kCalibrationState, 0);
    const uint8_t calib[3] = {128, 100, 110};
    put_bytes(kSetup + kSetupCentre, calib, 3);
    size_t mark = sound_.calls().size();
    steer(first);
    frame(7);
    EXPECT_EQ(lb(kCalibrationState), 0);  // no R1 yet
    pad(kOwn, 0, kBtnR1);
    EXPECT_EQ(frame(7), 0u);
    EXPECT_EQ(lbu(kCaptureLow), first);
    EXPECT_EQ(lb(kCalibrationState), 1);
    steer(second);
    pad(kOther, 0, kBtnR1);  // the other port's R1 does not capture
    frame(7);
    EXPECT_EQ(lb(kCalibrationState), 1);
    pad(kOwn, 0, kBtnR1);
    EXPECT_EQ(frame(7), 0u);
    EXPECT_EQ(lbu(kCaptureLow), 40u);
    EXPECT_EQ(lbu(kCaptureHigh), 200u);
    EXPECT_EQ(lb(kCalibrationState), 2);
    // The fit: 128 lies 88 and 72 from the ends, so both distances become 72.
    EXPECT_EQ(at(kSetupCentre), 128u);
    EXPECT_EQ(at(kSetupInner), 72u);
    EXPECT_EQ(at(kSetupOuter), 72u);
    EXPECT_EQ(sounds(mark), (std::vector<uint32_t>{kSoundTaken, kSoundTaken}));
  }
}

TEST_F(CalibrationPageTest, TheRowsStepAndCaptureWithinTheirBounds) {
  sb(kCalibrationState, 2);
  sb(kCaptureLow, 40);
  sb(kCaptureHigh, 200);
  // Row 0: the centre within max(64, 40) .. min(192, 200); a capture of 250
  // is cut to 192, and the fit lowers both distances to 200 - 192.
  pad(kOwn, 0, kBtnR1);
  steer(250);
  frame(0);
  EXPECT_EQ(at(kSetupCentre), 192u);
  EXPECT_EQ(at(kSetupInner), 8u);
  EXPECT_EQ(at(kSetupOuter), 8u);
  // Left and right together: two steps, the value back where it was.
  sb(kSetup + kSetupCentre, 100);
  sb(kSetup + kSetupOuter, 60);
  sb(kSetup + kSetupInner, 50);
  size_t mark = sound_.calls().size();
  pad(kOwn, 0, kBtnLeft);
  pad(kOther, 0, 0, kBtnRight);
  frame(0);
  EXPECT_EQ(at(kSetupCentre), 100u);
  EXPECT_EQ(sounds(mark), (std::vector<uint32_t>{kSoundStep, kSoundStep}));
  // Row 1, the outer distance: a capture gives |value - centre| within
  // inner .. 127, then the fit (centre 100: 60 to the low end).
  pad(kOwn, 0, kBtnR1);
  steer(190);
  frame(1);
  EXPECT_EQ(at(kSetupOuter), 60u);
  pad(kOwn, 0, kBtnR1);
  steer(70);
  sb(kSetup + kSetupInner, 20);
  frame(1);
  EXPECT_EQ(at(kSetupOuter), 30u);
  // Row 2, the inner distance, up to the outer one.
  pad(kOwn, 0, kBtnR1);
  steer(150);
  frame(2);
  EXPECT_EQ(at(kSetupInner), 30u);
  // Rows 3 and 4: the bounds of +13's channel (17: channel 1).
  sb(kBuffer1 + 5, 250);
  pad(kOwn, 0, kBtnR1);
  frame(3);
  EXPECT_EQ(at(kSetupALow), 229u);  // up to the upper bound less one
  pad(kOwn, 0, kBtnR1);
  sb(kBuffer1 + 5, 0);
  frame(4);
  EXPECT_EQ(at(kSetupAHigh), 230u);  // down to the lower bound plus one
  // Row 5 steps +24 down, within 1.
  sb(kSetup + kSetupBLow, 1);
  pad(kOwn, 0, kBtnLeft);
  frame(5);
  EXPECT_EQ(at(kSetupBLow), 1u);
}

TEST_F(CalibrationPageTest, BackClosesOnlyWhileCapturingAndAClassChangeAlways) {
  struct Case {
    int32_t state;
    uint32_t type, cursor, own, other, result, sound, state_after;
  } cases[] = {
      {0, 2, 7, kBtnTriangle, 0, 0xFFFFFFFF, kSoundBack, 3},
      {1, 2, 7, 0, kBtnSquare, 0xFFFFFFFF, kSoundBack, 3},
      {2, 2, 0, kBtnTriangle, 0, 0, 0xFF, 2},
      {2, 2, 7, kBtnTriangle, 0, 0, 0xFF, 2},
      {2, 2, 7, 0, kBtnCross, 0xFFFFFFFF, kSoundTaken, 3},  // confirm on row 7
      {2, 2, 6, kBtnCross, 0, 0, 0xFF, 2},
      {2, 5, 3, 0, 0, 0xFFFFFFFF, kSoundRefused, 3},
      {0, 4, 7, 0, 0, 0xFFFFFFFF, kSoundRefused, 3},
  };
  for (const Case& c : cases) {
    plug(c.type);
    sb(kCalibrationState, uint32_t(c.state));
    pad(kOwn, 0, c.own);
    pad(kOther, 0, c.other);
    StandIn sound(TA_SLOT(taos_8001409c));
    EXPECT_EQ(frame(c.cursor), c.result) << "state " << c.state << " type " << c.type;
    EXPECT_EQ(lbu(kCalibrationState), c.state_after);
    if (c.sound != 0xFF) {
      ASSERT_FALSE(sound.calls().empty());
      EXPECT_EQ(sound.calls().back()[0], c.sound);
    } else {
      EXPECT_TRUE(sound.calls().empty());
    }
  }
}

TEST_F(CalibrationPageTest, TheCursorSkipsTheRowsOfButtonAssignments) {
  // Synthetic up and down tables, one entry per cursor: up from row k goes
  // to k - 1 past the groups whose assignment is a button; down likewise.
  const uint32_t up[9] = {0x800265b4, 0x80026544, 0x80026544, 0x80026544, 0x80026534,
                          0x80026534, 0x80026524, 0x80026520, 0x800265b4};
  const uint32_t down[9] = {0x80026584, 0x80026588, 0x80026588, 0x80026598, 0x80026598,
                            0x800265a8, 0x800265a8, 0x800265b8, 0x80026584};
  for (uint32_t k = 0; k < 9; ++k) {
    sw(0x8004c764 + 4 * k, up[k]);
    sw(0x8004c78c + 4 * k, down[k]);
  }
  sb(kCalibrationState, 2);
  uint32_t wheel = kSetup + kSetupWheel;
  auto move = [&](uint32_t cursor, uint32_t button, uint32_t steer, uint32_t a, uint32_t b) {
    sb(wheel + 2, steer);
    sb(wheel + 3, a);
    sb(wheel + 4, b);
    pad(kOwn, 0, button);
    return guest_call(taos_80026490, {cursor, kOwn, 0, kSetup}).v0;
  };
  // Up from row 7 (entry 0x80026520): row 5, else 4, else 1, else 7.
  EXPECT_EQ(move(7, kBtnUp, 16, 17, 18), 5u);
  EXPECT_EQ(move(7, kBtnUp, 16, 17, 9), 4u);
  EXPECT_EQ(move(7, kBtnUp, 16, 9, 9), 1u);
  EXPECT_EQ(move(7, kBtnUp, 9, 9, 9), 7u);
  EXPECT_EQ(move(4, kBtnUp, 16, 17, 18), 3u);
  EXPECT_EQ(move(0, kBtnUp, 16, 17, 18), 7u);
  // Down from row 7 to entry 8 (0x80026584): row 0, else 3, else 5, else 7.
  EXPECT_EQ(move(7, kBtnDown, 16, 17, 18), 0u);
  EXPECT_EQ(move(7, kBtnDown, 9, 17, 18), 3u);
  EXPECT_EQ(move(7, kBtnDown, 9, 9, 18), 5u);
  EXPECT_EQ(move(7, kBtnDown, 9, 9, 9), 7u);
  EXPECT_EQ(move(6, kBtnDown, 9, 9, 9), 7u);   // entry 7: the next row itself
  EXPECT_EQ(move(8, kBtnDown, 9, 9, 9), 9u);   // past the table: as computed
  EXPECT_EQ(move(3, 0, 9, 9, 9), 3u);
  sb(kCalibrationState, 1);
  EXPECT_EQ(move(3, kBtnDown, 16, 17, 18), 3u);  // capturing: the cursor stays
  EXPECT_EQ(sounds().size(), 12u);  // one per move in the rows state
}

}  // namespace
