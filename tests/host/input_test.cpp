#include "tests/host/input_fixture.h"

#include "runtime/host.h"
#include "host/host_headless.h"

#include <cmath>

namespace {

// --- bindings ---

struct BindCase {
  const char* what;
  const char* binding;
  int16_t lx, ry;
  uint8_t rt;
  int key;  // virtual key held, 0 none
  // Stick counts are divided by 32767 and trigger counts by 255; a held key is worth 1.
  float want;
};

// Alternatives compete by magnitude and the winner keeps its sign: the key's 1 beats a stick at
// -0.3, and between -12000 and 12000 the first one stays. A trailing + or - reads one half of an
// axis as a positive amount, so ry at -20000 is 0 for pad.ry+ and the trigger's 128 / 255 is
// taken.
TEST_F(InputTest, BindingsTakeTheLargestAlternative) {
  const BindCase cases[] = {
      {"trigger beats a stick half that reads 0", "pad.rt|pad.ry+", 0, -20000, 128, 0, 128.0f / 255},
      {"stick half beats the trigger", "pad.rt|pad.ry+", 0, 30000, 128, 0, 30000.0f / 32767},
      {"the key's 1 beats the stick", "pad.lx|key.LEFT", -9830, 0, 0, 0x25, 1.0f},
      {"the stick alone, sign kept", "pad.lx|key.LEFT", -9830, 0, 0, 0, -9830.0f / 32767},
      {"on a tie the earlier stays", "pad.lx|pad.ry", -12000, 12000, 0, 0, -12000.0f / 32767},
      {"the lower half of an axis", "pad.lx-", -32768, 0, 0, 0, 1.0f},
      {"the upper half of a negative axis", "pad.lx+", -32768, 0, 0, 0, 0.0f},
      {"a full axis is limited at -1", "pad.lx", -32768, 0, 0, 0, -1.0f},
      {"a sign on a trigger is ignored", "pad.rt-", 0, 0, 255, 0, 1.0f},
      {"empty alternatives are skipped", "||pad.rt|", 0, 0, 51, 0, 0.2f},
      {"F13 names no key", "key.F13", 0, 0, 0, 0x7C, 0.0f},
      {"lower-case letters name no key", "key.a", 0, 0, 0, 'A', 0.0f},
      {"a digit names its key", "key.7", 0, 0, 0, '7', 1.0f},
      {"a letter names its key", "key.Q", 0, 0, 0, 'Q', 1.0f},
      {"an unknown pad name", "pad.lz|pad.c", 30000, 0, 0, 0, 0.0f},
      {"an unknown source", "mouse.x|x", 30000, 0, 0, 0, 0.0f},
  };
  for (const BindCase& c : cases) {
    SCOPED_TRACE(c.what);
    fake_input_reset();
    XPad& p = xpad();
    p.lx = c.lx;
    p.ry = c.ry;
    p.rt = c.rt;
    if (c.key) key(c.key);
    set("input.test", c.binding);
    input_poll();
    EXPECT_NEAR(binding("test"), c.want, 1e-6);
  }
}

TEST_F(InputTest, AnAbsentBindingIsZero) {
  // With the pad's buttons all down, the 0 can only come from the unknown name and not from an
  // idle pad.
  xpad().buttons = 0xFFFF;
  input_poll();
  EXPECT_EQ(binding("no_such_binding"), 0.0f);
}

TEST_F(InputTest, PadAlternativesNeedAPresentPad) {
  set("input.test", "pad.lx|pad.a");
  xpad().lx = 20000;
  xpad().buttons = 0x1000;
  input_poll();
  EXPECT_GT(binding("test"), 0.5f);
  dev().xpad_present[0] = false;  // the pad is unplugged; its last state stays in the stand-in
  input_poll();
  EXPECT_EQ(binding("test"), 0.0f);
}

// Indices 0 and 1 are absent, so 2 is the first to answer; the circle held on pad 3 must not be
// mixed in.
TEST_F(InputTest, TheFirstAnsweringXInputPadIsRead) {
  xpad(2).buttons = 0x1000;
  xpad(3).buttons = 0x2000;
  input_poll();
  EXPECT_EQ(binding("d_cross"), 1.0f);
  EXPECT_EQ(binding("d_circle"), 0.0f);
}

TEST_F(InputTest, KeysCountOnlyWithTheFocus) {
  set("input.test", "key.SPACE|pad.b");
  key(0x20);
  input_poll();
  EXPECT_EQ(binding("test"), 1.0f);
  input_set_focus(false);
  // No poll since the focus changed: it is looked at when the binding is read.
  EXPECT_EQ(binding("test"), 0.0f);
  xpad().buttons = 0x2000;
  input_poll();
  EXPECT_EQ(binding("test"), 1.0f);  // pad alternatives still work
  input_set_focus(true);
}

TEST_F(InputTest, KeyNames) {
  // A code without a name gives an empty string, -1 included. The function keys end at F12, so
  // 0x7C has none, which matches key.F13 reading 0 in the bindings.
  const std::pair<int, const char*> cases[] = {
      {'A', "A"},        {'Z', "Z"},      {'0', "0"},       {'9', "9"},         {0x0D, "ENTER"},
      {0x26, "UP"},      {0x70, "F1"},    {0x7B, "F12"},    {0x61, "NUM1"},     {0x6F, "NUMDIV"},
      {0xDE, "QUOTE"},   {0xC0, "GRAVE"}, {0x14, "CAPSLOCK"}, {0x07, ""},        {0x7C, ""},
      {0x5B, ""},        {-1, ""},
  };
  for (auto [vk, name] : cases) EXPECT_EQ(input_key_name(vk), name) << vk;
}

// --- wheel controls through the bindings ---

TEST_F(InputTest, WheelHatCountsForBothNeighboursOnADiagonal) {
  attach_wheel(false);
  // The hat angle is in hundredths of a degree clockwise from up, so 4500 lies midway between up
  // and right.
  dev().wheel_raw.pov = 4500;
  input_poll();
  EXPECT_EQ(wheel_source("hat_right"), 1.0f);
  EXPECT_EQ(wheel_source("hat_up"), 1.0f);
  EXPECT_EQ(wheel_source("hat_down"), 0.0f);
  EXPECT_EQ(wheel_source("hat_left"), 0.0f);
  EXPECT_EQ(wheel_source("hat_middle"), 0.0f);
  // DirectInput reports a centred hat with all bits set, which must not be taken for an angle.
  dev().wheel_raw.pov = 0xFFFFFFFF;
  input_poll();
  EXPECT_EQ(wheel_source("hat_up"), 0.0f);
}

TEST_F(InputTest, WheelButtonsAndAxes) {
  attach_wheel(false);
  dev().wheel_raw.buttons[5] = 0x80;
  dev().wheel_raw.buttons[63] = 0x80;
  dev().wheel_raw.buttons[64] = 0x80;
  // Axis 3 is RX in the fixture's order; the raw value is -2500 of 10000.
  wheel_axis(3, -0.25f);
  input_poll();
  EXPECT_EQ(wheel_source("b5"), 1.0f);
  EXPECT_EQ(wheel_source("b4"), 0.0f);
  EXPECT_EQ(wheel_source("b63"), 1.0f);
  // The raw state has a button 64 and it is down, yet the names reach only to b63.
  EXPECT_EQ(wheel_source("b64"), 0.0f);
  // Too large for 32 bits; it has to end as no button.
  EXPECT_EQ(wheel_source("b99999999999"), 0.0f);
  EXPECT_FLOAT_EQ(wheel_source("rx"), -0.25f);
  EXPECT_FLOAT_EQ(wheel_source("rx-"), 0.25f);
  EXPECT_EQ(wheel_source("rx+"), 0.0f);
  EXPECT_EQ(wheel_source("q"), 0.0f);
  set("input.test", "wheel.b5");
  EXPECT_EQ(binding("test"), 1.0f);
}

TEST_F(InputTest, WheelControlsAreZeroWithoutAWheel) {
  input_poll();
  EXPECT_EQ(wheel_source("b0"), 0.0f);
  EXPECT_EQ(wheel_source("x"), 0.0f);
}

// wheel.button_N gives wheel button N the role of a pad button. The name must match exactly, so
// the trailing space leaves button 7 without effect. The press then shows through pad.back even
// though no XInput pad is present.
TEST_F(InputTest, AWheelButtonCanPressAPadButton) {
  set("wheel.button_6", "back");
  set("wheel.button_7", "back ");  // not exactly a name
  attach_wheel(false);
  dev().wheel_raw.buttons[7] = 0x80;
  input_poll();
  EXPECT_EQ(binding("d_select"), 0.0f);
  dev().wheel_raw.buttons[6] = 0x80;
  input_poll();
  EXPECT_EQ(binding("d_select"), 1.0f);
  set("input.test", "pad.back");
  EXPECT_EQ(binding("test"), 1.0f);
}

// --- which kind of pad was used ---

TEST_F(InputTest, ActivePadTypeFollowsActivity) {
  attach_hapticor_usb();
  // sticks resting at small offsets (46 / 127 of full travel is 11,868)
  dev().hid_reports.push_back(hapticor_usb(128 + 46, 128 - 46, 128, 128, 40, 0));
  // 12000 of 32767 still counts as rest, as does the HID pad's trigger at 40, so the type stays 0
  // with both pads connected.
  xpad().lx = 12000;
  input_poll();
  EXPECT_EQ(input_active_pad_type(), 0);
  EXPECT_TRUE(input_hid_state().connected);

  // 47 / 127 of full travel is about 12,126, enough to count as use where 46 was not.
  dev().hid_reports.push_back(hapticor_usb(128 + 47, 128, 128, 128));
  input_poll();
  EXPECT_EQ(input_active_pad_type(), 2);
  input_poll();  // nothing new: the kind stays
  EXPECT_EQ(input_active_pad_type(), 2);

  // The HID pad goes back to its centre, so the XInput trigger at 41 is the only activity left and
  // takes the type over.
  dev().hid_reports.push_back(hapticor_usb(128, 128, 128, 128));
  xpad().rt = 41;
  input_poll();
  EXPECT_EQ(input_active_pad_type(), 1);
}

// 0.2 of the travel is still rest and 0.25 is use; the wheel then shares type 1 with the XInput
// pad.
TEST_F(InputTest, AWheelInUseIsXboxStyle) {
  attach_wheel(false);
  wheel_axis(0, 0.2f);
  input_poll();
  EXPECT_EQ(input_active_pad_type(), 0);
  wheel_axis(0, 0.25f);
  input_poll();
  EXPECT_EQ(input_active_pad_type(), 1);
}

// Both pads feed one state: their buttons are joined, and for the stick and the trigger the larger
// magnitude wins whichever pad it comes from.
TEST_F(InputTest, HidPadMergesWithXInput) {
  attach_hapticor_usb();
  // cross (b0 bit 5), d-pad right (2), left stick fully left, R2 half
  dev().hid_reports.push_back(hapticor_usb(0, 128, 128, 128, 0, 128, 0x20 | 2));
  XPad& p = xpad();
  p.lx = 20000;  // smaller than the HID pad's -32767
  p.rt = 200;    // larger than 128
  p.buttons = 0x2000;
  input_poll();
  EXPECT_EQ(binding("d_cross"), 1.0f);
  EXPECT_EQ(binding("d_circle"), 1.0f);
  EXPECT_EQ(binding("d_right"), 1.0f);
  EXPECT_FLOAT_EQ(binding("steer"), -1.0f);
  set("input.test", "pad.rt");
  EXPECT_FLOAT_EQ(binding("test"), 200.0f / 255);
}

TEST_F(InputTest, HidButtonsInXInputTerms) {
  // HID bit -> the pad name it answers to
  struct Case {
    int byte;  // 0, 1, 2 of the button bytes
    uint8_t bit;
    const char* name;  // empty: no pad button
  };
  const Case cases[] = {
      {0, 0x10, "x"},  {0, 0x20, "a"},     {0, 0x40, "b"},  {0, 0x80, "y"},  {1, 0x01, "lb"},
      {1, 0x02, "rb"}, {1, 0x10, "back"},  {1, 0x20, "start"}, {1, 0x40, "ls"}, {1, 0x80, "rs"},
      {2, 0x02, "back"}, {2, 0x01, ""},
  };
  const char* names[] = {"a", "b", "x", "y", "lb", "rb", "back", "start", "ls", "rs", "dpup", "dpdown", "dpleft", "dpright"};
  attach_hapticor_usb();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("byte ") + std::to_string(c.byte) + " bit " + std::to_string(c.bit));
    // 8 in the low nibble is the released d-pad; the bit under test is or-ed in so that it stays.
    uint8_t b[3] = {0x08, 0, 0};
    b[c.byte] |= c.bit;
    dev().hid_reports.push_back(hapticor_usb(128, 128, 128, 128, 0, 0, b[0], b[1], b[2]));
    input_poll();
    // Goes through the whole list, so a HID bit that also presses a second pad button is caught.
    // The case with the empty name matches none of them and expects 0 throughout.
    for (const char* n : names) {
      set("input.test", std::string("pad.") + n);
      EXPECT_EQ(binding("test"), std::string(n) == c.name ? 1.0f : 0.0f) << n;
    }
  }
}

// --- the pad report ---

TEST_F(InputTest, NoPadAnswersOneByte) {
  input_poll();
  // A lone 0xFF answers for ports 1 and -1, and for a buffer of 7 bytes, one short of the analogue
  // report.
  EXPECT_EQ(report(1), std::vector<uint8_t>{0xFF});
  EXPECT_EQ(report(0, 7), std::vector<uint8_t>{0xFF});
  EXPECT_EQ(report(-1), std::vector<uint8_t>{0xFF});
}

TEST_F(InputTest, AnalogReportAtRest) {
  input_poll();
  // After 0x00 and the mode byte 0x73 come two button bytes with a set bit for each released
  // button, then right x, right y, left x and left y, where 0x80 is the centre. Port 0 answers
  // like this even with no device attached.
  EXPECT_EQ(report(), (std::vector<uint8_t>{0x00, 0x73, 0xFF, 0xFF, 0x80, 0x80, 0x80, 0x80}));
  EXPECT_TRUE(g_pad_steer_active);
  EXPECT_EQ(g_pad_steer, 0.0f);
}

TEST_F(InputTest, DigitalReport) {
  set("input.controller", "digital");
  XPad& p = xpad();
  p.lx = -32768;
  p.buttons = 0x1000;  // Cross
  input_poll();
  // The digital report has no stick bytes, so the left stick presses the d-pad instead: left
  // clears 0x80 in byte 2, which leaves 0x7F, and cross clears 0x40 in byte 3, which leaves 0xBF.
  EXPECT_EQ(report(), (std::vector<uint8_t>{0x00, 0x41, 0x7F, 0xBF}));
  EXPECT_FALSE(g_pad_steer_active);
  p = XPad{};
  p.ly = 32767;  // up
  p.lx = 32767;  // right
  input_poll();
  // Up clears 0x10 and right 0x20, and 0xFF - 0x30 = 0xCF.
  EXPECT_EQ(report(), (std::vector<uint8_t>{0x00, 0x41, 0xCF, 0xFF}));
  p = XPad{};
  // 16500 / 32767 = 0.5036.
  p.ly = -16500;  // just past half: down
  input_poll();
  EXPECT_EQ(report(), (std::vector<uint8_t>{0x00, 0x41, 0xBF, 0xFF}));
}

TEST_F(InputTest, EveryButtonBindingHasItsBit) {
  // Each of the sixteen bindings on its own key, pressed one at a time.
  const char* names[16] = {"d_select", "d_l3", "d_r3", "d_start", "d_up", "d_right", "d_down", "d_left",
                           "d_l2", "d_r2", "d_l1", "d_r1", "d_triangle", "d_circle", "d_cross", "d_square"};
  // The order of the names is the order of the bits in the report, so a name must not be moved.
  for (int bit = 0; bit < 16; ++bit) {
    SCOPED_TRACE(names[bit]);
    // The other fifteen are emptied, so a default alternative cannot add a press of its own.
    for (int i = 0; i < 16; ++i) set(std::string("input.") + names[i], i == bit ? "key.F5" : "");
    key(0x74);
    input_poll();
    std::vector<uint8_t> r = report();
    ASSERT_EQ(r.size(), 8u);
    // The low byte comes first: bits 0 to 7 are in byte 2 and 8 to 15 in byte 3. d_cross is bit
    // 14, so its press reads 0xBFFF.
    uint16_t word = uint16_t(r[2] | r[3] << 8);
    EXPECT_EQ(word, uint16_t(~(1u << bit)));
  }
}

TEST_F(InputTest, AButtonPressesFromHalfWay) {
  set("input.d_cross", "wheel.x");
  attach_wheel(false);
  wheel_axis(0, 0.5f);
  input_poll();
  EXPECT_EQ(report()[3], 0xBF);
  wheel_axis(0, 0.49f);
  input_poll();
  EXPECT_EQ(report()[3], 0xFF);
  wheel_axis(0, -0.5f);  // magnitude counts
  input_poll();
  EXPECT_EQ(report()[3], 0xBF);
}

// The dead zone is cut off and the rest stretched back to 0 .. 1, then raised to the power of the
// curve, with the sign put back. For 0.5 with 0.08 and 2 that is 0.2084, and 0.2084 * 127.5 + 128
// = 154.6, so the byte is 155.
TEST_F(InputTest, StickBytes) {
  struct Case {
    int16_t lx;
    const char* deadzone;
    const char* curve;
    // Left stick x as lround(v * 127.5 + 128), limited to 255: full right would otherwise give
    // 255.5 and round to 256.
    uint8_t byte6;
  };
  // The junk row gives the same 186 as the row with 0.08 and 1 written out, so those are the
  // fallbacks.
  const Case cases[] = {
      {-32768, "", "", 1},  // lround(0.5) rounds away from zero
      {32767, "", "", 255},
      {0, "", "", 128},
      {16384, "0.08", "1", 186},    // (0.5 - 0.08) / 0.92 = 0.4565
      {16384, "0.08", "2", 155},    // 0.4565^2 = 0.2084
      {-16384, "0.08", "2", 101},   // sign kept
      {2600, "0.08", "1", 128},     // inside the dead zone
      {16384, "0", "0", 247},       // the curve is used as at least 0.1: 0.5^0.1 = 0.933
      {16384, "junk", "", 186},     // not a number: the fallback
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lx << " dz=" << c.deadzone << " curve=" << c.curve);
    set("input.steer_deadzone", c.deadzone);
    set("input.steer_curve", c.curve);
    xpad().lx = c.lx;
    input_poll();
    EXPECT_EQ(report()[6], c.byte6);
  }
}

TEST_F(InputTest, PublishedSteering) {
  set("input.steer_deadzone", "0.08");
  xpad().lx = 16384;
  input_poll();
  report();
  EXPECT_TRUE(g_pad_steer_active);
  EXPECT_NEAR(g_pad_steer, (16384.0 / 32767 - 0.08) / 0.92, 1e-5);
  EXPECT_FALSE(g_wheel_active);
  EXPECT_EQ(g_wheel_steer, 0.0f);
}

TEST_F(InputTest, AWheelSteersWhenItTurnsFurther) {
  attach_wheel(false);
  wheel_axis(0, -0.75f);
  xpad().lx = 16384;
  input_poll();
  // The wheel's 0.75 is further than the stick's 0.4565, so byte 6 follows the wheel: -0.75 *
  // 127.5 + 128 = 32.375, rounded to 32. Each device still publishes its own value.
  std::vector<uint8_t> r = report();
  EXPECT_TRUE(g_wheel_active);
  EXPECT_FLOAT_EQ(g_wheel_steer, -0.75f);
  EXPECT_NEAR(g_pad_steer, (16384.0 / 32767 - 0.08) / 0.92, 1e-5);  // the stick's own value
  EXPECT_EQ(r[6], uint8_t(std::lround(-0.75 * 127.5 + 128)));
  wheel_axis(0, 0.1f);
  input_poll();
  EXPECT_EQ(report()[6], 186);  // the stick turns further
}

// XInput counts up as positive but the report has up at the low end, so y is negated: -1 * 127.5 +
// 128 = 0.5, rounded to 1. The right stick's x in byte 4 is not negated, and full left gives 1 as
// well.
TEST_F(InputTest, StickYIsUpwardsNegative) {
  set("input.steer_deadzone", "0");
  xpad().ly = 32767;  // up
  xpad().rx = -32768;
  input_poll();
  std::vector<uint8_t> r = report();
  EXPECT_EQ(r[7], 1);
  EXPECT_EQ(r[4], 1);
}

TEST_F(InputTest, TriggersAfterTheDeadZone) {
  XPad& p = xpad();
  p.rt = 128;
  p.lt = 5;  // 0.0196, inside 0.02
  input_poll();
  report();
  // 128 / 255 is 0.502; less 0.02 and stretched by 0.98 it becomes 0.4918.
  EXPECT_NEAR(g_trig_gas, (128.0 / 255 - 0.02) / 0.98, 1e-6);
  EXPECT_EQ(g_trig_brake, 0.0f);
  p.rt = 255;
  p.lt = 255;
  input_poll();
  report();
  EXPECT_FLOAT_EQ(g_trig_gas, 1.0f);
  EXPECT_FLOAT_EQ(g_trig_brake, 1.0f);
  set("input.trigger_deadzone", "");  // empty: 0.02
  p.rt = 5;
  input_poll();
  report();
  EXPECT_EQ(g_trig_gas, 0.0f);
  set("input.trigger_deadzone", "0");
  // No poll is needed: the setting is read while the report is built, and the same trigger count
  // of 5 now gets through as 0.0196.
  report();
  EXPECT_NEAR(g_trig_gas, 5.0 / 255, 1e-6);
}

// Stretching divides by 1 minus the dead zone, which is 0 for a setting of 1 and negative for 1.5.
// Neither may come out as infinity or NaN.
TEST_F(InputTest, AnUnusableDeadZoneStillGivesANumber) {
  set("input.trigger_deadzone", "1");
  set("input.steer_deadzone", "1.5");
  xpad().rt = 255;
  xpad().lx = 32767;
  input_poll();
  std::vector<uint8_t> r = report();
  EXPECT_TRUE(std::isfinite(g_trig_gas));
  EXPECT_TRUE(std::isfinite(g_pad_steer));
  EXPECT_GE(g_trig_gas, 0.0f);
  EXPECT_LE(g_trig_gas, 1.0f);
  EXPECT_EQ(r.size(), 8u);
}

TEST_F(InputTest, WheelPedalsCombineWithThePad) {
  attach_wheel(false);
  set("wheel.pedals", "normal");
  // A pedal axis runs from -1 to 1 and becomes (v + 1) / 2, so 0.5 gives 0.75. The result below is
  // exactly 0.75, so the trigger dead zone is not taken off it.
  wheel_axis(1, 0.5f);   // gas (Y) 0.75
  wheel_axis(5, -1.0f);  // brake (RZ) 0
  xpad().lt = 255;
  input_poll();
  report();
  // Gas and brake each take the larger of pedal and trigger: here the wheel gives the gas and the
  // pad the brake.
  EXPECT_FLOAT_EQ(g_trig_gas, 0.75f);
  EXPECT_FLOAT_EQ(g_trig_brake, 1.0f);
}

TEST_F(InputTest, WithoutAnalogTriggersGasAndBrakeMoveTheRightStick) {
  // In this mode byte 5 carries brake minus gas: gas alone gives 1, both together cancel out at
  // 128, and brake alone gives 255. The trigger globals stay at 0.
  g_cfg.analog_triggers = 0;
  xpad().rt = 255;
  input_poll();
  EXPECT_EQ(report()[5], 1);
  EXPECT_EQ(g_trig_gas, 0.0f);
  xpad().lt = 255;
  input_poll();
  EXPECT_EQ(report()[5], 128);
  EXPECT_EQ(g_trig_brake, 0.0f);
  xpad().rt = 0;
  input_poll();
  EXPECT_EQ(report()[5], 255);
}

TEST_F(InputTest, WithAnalogTriggersTheRightStickIsItsOwn) {
  xpad().rt = 255;
  input_poll();
  EXPECT_EQ(report()[5], 128);  // right_y = pad.ry at rest
  xpad().ry = 32767;
  input_poll();
  EXPECT_EQ(report()[5], 1);
}

// Suppression reaches less far for pad buttons than for keys: a suppressed pad button disappears
// from the report but still reads 1 through a binding, while a suppressed key reads 0 there too.
TEST_F(InputTest, SuppressedButtonsReadReleasedToTheGameOnly) {
  xpad().buttons = 0x1000;  // Cross through d_cross=pad.a
  key(0x0D);                // Enter through d_start=key.ENTER
  input_poll();
  MenuInput m;
  // This read uses up the press, so the later one with the buttons still down finds nothing new.
  input_menu_state(m);
  EXPECT_TRUE(m.accept);
  EXPECT_EQ(report()[3], 0xBF);
  input_suppress_until_release();
  input_poll();
  std::vector<uint8_t> r = report();
  EXPECT_EQ(r[3], 0xFF);  // Cross released for the game
  EXPECT_EQ(r[2], 0xFF);  // Start (Enter) released too
  input_menu_state(m);
  EXPECT_FALSE(m.accept);  // the menus still see it held: no new press
  set("input.test", "pad.a");
  EXPECT_EQ(binding("test"), 1.0f);  // only the report hides it
  // let go, press again
  xpad().buttons = 0;
  key(0x0D, false);
  input_poll();
  // The menus get to see the released state too, so that the second press counts as new.
  input_menu_state(m);
  xpad().buttons = 0x1000;
  key(0x0D);
  input_poll();
  r = report();
  EXPECT_EQ(r[3], 0xBF);
  // Start is bit 3, and 0xFF - 0x08 = 0xF7.
  EXPECT_EQ(r[2], 0xF7);
  input_menu_state(m);
  EXPECT_TRUE(m.accept);
}

TEST_F(InputTest, TheHeadlessHostAnswersFromTheInputChain) {
  xpad().buttons = 0x1000;
  input_poll();
  uint8_t buf[16];
  int n = -1;
  host_pad_read(0, buf, sizeof buf, &n);
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + n), (std::vector<uint8_t>{0x00, 0x73, 0xFF, 0xBF, 0x80, 0x80, 0x80, 0x80}));
  host_pad_read(1, buf, sizeof buf, &n);
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + n), std::vector<uint8_t>{0xFF});
  const uint8_t script[4] = {0x00, 0x41, 0x12, 0x34};
  // The length selects the source: above 0 the given bytes are played back, 0 answers with no
  // bytes, and -1 hands the port back to the input chain.
  headless_set_pad(0, script, 4);
  host_pad_read(0, buf, sizeof buf, &n);
  EXPECT_EQ(std::vector<uint8_t>(buf, buf + n), std::vector<uint8_t>(script, script + 4));
  headless_set_pad(0, nullptr, 0);  // scripted: no pad
  host_pad_read(0, buf, sizeof buf, &n);
  EXPECT_EQ(n, 0);
  headless_set_pad(0, nullptr, -1);  // the input chain again
  host_pad_read(0, buf, sizeof buf, &n);
  EXPECT_EQ(n, 8);
}

// --- rumble ---

TEST_F(InputTest, PadMotors) {
  // The first argument turns the weak motor fully on or off, the second sets the strong one in
  // steps of 1 / 255, so 51 gives 0.2.
  input_pad_motors(1, 255);
  EXPECT_FLOAT_EQ(g_motor_strong, 1.0f);
  EXPECT_FLOAT_EQ(g_motor_weak, 1.0f);
  input_pad_motors(0, 51);
  EXPECT_FLOAT_EQ(g_motor_strong, 0.2f);
  EXPECT_FLOAT_EQ(g_motor_weak, 0.0f);
}

TEST_F(InputTest, XInputRumbleIsSentOnChange) {
  xpad(1);
  // The poll finds the pad that the rumble then goes to, here index 1.
  input_poll();
  input_set_rumble(1.0f, 0.25f, kTriggerOff, kTriggerOff, 0);
  ASSERT_EQ(dev().xinput_sent.size(), 1u);
  EXPECT_EQ(dev().xinput_sent[0].index, 1);
  EXPECT_EQ(dev().xinput_sent[0].left, 65535);
  EXPECT_EQ(dev().xinput_sent[0].right, 16384);  // lround(16383.75)
  input_set_rumble(1.0f, 0.25f, kTriggerOff, kTriggerOff, 0);
  EXPECT_EQ(dev().xinput_sent.size(), 1u);  // unchanged: not sent again
  dev().xpad_present[1] = false;
  xpad(0);
  input_poll();
  // The same strengths as before, but the pad in use is now index 0, which has not been sent them
  // yet.
  input_set_rumble(1.0f, 0.25f, kTriggerOff, kTriggerOff, 0);
  ASSERT_EQ(dev().xinput_sent.size(), 2u);  // another pad
  EXPECT_EQ(dev().xinput_sent[1].index, 0);
}

TEST_F(InputTest, APadThatComesBackGetsTheRumbleAgain) {
  xpad();
  input_poll();
  input_set_rumble(1.0f, 0.0f, kTriggerOff, kTriggerOff, 0);
  // While the pad is away, what was last sent must be forgotten; otherwise the same request after
  // its return would pass for unchanged and the motors would stay still.
  dev().xpad_present[0] = false;
  input_poll();
  input_set_rumble(1.0f, 0.0f, kTriggerOff, kTriggerOff, 0);
  EXPECT_EQ(dev().xinput_sent.size(), 1u);  // no pad: nothing to send to
  dev().xpad_present[0] = true;
  input_poll();
  input_set_rumble(1.0f, 0.0f, kTriggerOff, kTriggerOff, 0);
  ASSERT_EQ(dev().xinput_sent.size(), 2u);  // the same request, for the pad just back
  EXPECT_EQ(dev().xinput_sent[1].left, 65535);
}

TEST_F(InputTest, VibrationScalesAndTheBackgroundSilences) {
  // A percentage applied to the request before it is turned into motor counts: 1.0 * 0.5 * 65535 =
  // 32767.5.
  g_cfg.vibration = 50;
  xpad();
  input_poll();
  input_set_rumble(1.0f, 1.0f, kTriggerOff, kTriggerOff, 0);
  ASSERT_EQ(dev().xinput_sent.size(), 1u);
  EXPECT_EQ(dev().xinput_sent[0].left, 32768);  // lround(32767.5)
  EXPECT_EQ(dev().xinput_sent[0].right, 32768);
  g_cfg.vibration = 100;
  input_set_rumble(3.0f, -1.0f, kTriggerOff, kTriggerOff, 0);  // limited to 0 .. 1
  EXPECT_EQ(dev().xinput_sent.back().left, 65535);
  EXPECT_EQ(dev().xinput_sent.back().right, 0);
  input_set_focus(false);
  // Without the focus a request is sent as zeros and not just dropped, so motors that are already
  // running stop.
  input_set_rumble(1.0f, 1.0f, kTriggerOff, kTriggerOff, 0);
  EXPECT_EQ(dev().xinput_sent.back().left, 0);
  EXPECT_EQ(dev().xinput_sent.back().right, 0);
  input_set_focus(true);
}

TEST_F(InputTest, HidPadGetsMotorsTriggerEffectsAndLight) {
  attach_hapticor_usb();
  dev().hid_reports.push_back(hapticor_usb(128, 128, 128, 128));
  input_poll();
  ASSERT_TRUE(input_hid_state().connected);
  g_cfg.vibration = 50;
  TriggerFx resist{1, 2, 4, 0};
  input_set_rumble(1.0f, 0.0f, resist, resist, 0x0060FF);
  ASSERT_EQ(dev().hid_sent.size(), 1u);
  const std::vector<uint8_t>& r = dev().hid_sent[0];
  ASSERT_EQ(r.size(), 48u);
  EXPECT_EQ(r[0], 0x02);
  EXPECT_EQ(r[1], 0x0F);  // trigger blocks written
  EXPECT_EQ(r[3], 0);     // weak motor
  EXPECT_EQ(r[4], 128);   // strong motor: 0.5 -> int(127.5 + 0.5)
  EXPECT_EQ(r[11], 0x21); // R2 block
  EXPECT_EQ(r[22], 0x21); // L2 block
  // The colour has red in its lowest byte: 0x0060FF is red 0xFF, green 0x60 and blue 0x00.
  EXPECT_EQ(r[45], 0xFF); // red
  EXPECT_EQ(r[46], 0x60); // green
  EXPECT_EQ(r[47], 0x00); // blue

  input_set_focus(false);
  input_set_rumble(1.0f, 1.0f, resist, resist, 0x0060FF);
  ASSERT_EQ(dev().hid_sent.size(), 2u);
  EXPECT_EQ(dev().hid_sent[1][4], 0);
  EXPECT_EQ(dev().hid_sent[1][11], 0x05);  // "off"
  EXPECT_EQ(dev().hid_sent[1][22], 0x05);
  input_set_focus(true);

  // With the effects off and both motors at 0 the report is equal to the one sent without focus,
  // light included, so nothing goes out although the settings differ.
  g_cfg.trigger_effects = 0;
  input_set_rumble(0.0f, 0.0f, resist, resist, 0x0060FF);
  EXPECT_EQ(dev().hid_sent.size(), 2u);  // the same report as the last: not sent again
}

TEST_F(InputTest, ShutdownStopsTheRumble) {
  xpad(2);
  input_poll();
  input_set_rumble(1.0f, 1.0f, kTriggerOff, kTriggerOff, 0);
  // Shutdown sends one packet of its own, with zeros, to the pad that was rumbling and not simply
  // to index 0.
  input_shutdown();
  ASSERT_EQ(dev().xinput_sent.size(), 2u);
  EXPECT_EQ(dev().xinput_sent[1].index, 2);
  EXPECT_EQ(dev().xinput_sent[1].left, 0);
  EXPECT_EQ(dev().xinput_sent[1].right, 0);
}

}  // namespace
