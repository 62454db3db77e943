/*
 * Runs the steering wheel code against a fake DirectInput device and checks what it reads and
 * which forces it sends. A test sets options and raw device state, attaches a wheel, calls poll()
 * for the input side and wheel_ffb() once per frame for the force side, then looks at the calls
 * the fake recorded. Time is the fake's millisecond counter, so delays are exact. The force model
 * remembers earlier frames and the values last sent, which is why many tests send a first frame or
 * clear the recorded calls before the step they check.
 */
#include "tests/host/input_fixture.h"

#include <cmath>

namespace {

// Indices into the fake's raw axis array, so the order matters: X is 0 and S1 is 7.
enum { X, Y, Z, RX, RY, RZ, S0, S1 };

class WheelTest : public InputTest {
 protected:
  WheelState poll() {
    WheelState s;
    s.hat = 7;  // every field is reset
    s.buttons = 1;
    wheel_poll(s);
    return s;
  }
  // The values sent to one effect, in order.
  std::vector<int32_t> sent(const std::string& what) {
    std::vector<int32_t> out;
    for (const FakeWheelCall& c : dev().wheel_calls)
      if (c.what == what) out.push_back(c.a);
    return out;
  }
  // The fallback lies far outside the device range of -10000 to 10000, so an effect that was never
  // sent cannot match an expected value.
  int32_t last(const std::string& what) {
    std::vector<int32_t> v = sent(what);
    return v.empty() ? -999999 : v.back();
  }
  void clear_calls() { dev().wheel_calls.clear(); }
  // Active telemetry with everything else at its default: a standing car with no load, impact or
  // rumble. Tests change one field at a time from here.
  WheelFfb still() {
    WheelFfb f;
    f.active = 1;
    return f;
  }
};

// --- finding and opening ---

TEST_F(WheelTest, OpensTheFirstDrivingController) {
  // The first device has another type and is passed over. Of the two with type 0x16 the earlier
  // one wins, hence index 1.
  dev().wheels.push_back({"Flight Stick", 0x14, true});
  dev().wheels.push_back({"Racing Wheel", 0x16, true});
  dev().wheels.push_back({"Another Wheel", 0x16, true});
  wheel_init(nullptr);
  WheelState s = poll();
  EXPECT_TRUE(s.connected);
  EXPECT_EQ(s.name, "Racing Wheel");
  EXPECT_TRUE(s.ffb);
  EXPECT_EQ(dev().wheel_open, 1);
  EXPECT_EQ(dev().wheel_coop, 1);  // exclusive for force feedback
}

TEST_F(WheelTest, ADeviceNamePatternChoosesAnyController) {
  set("wheel.device", "G29");
  dev().wheels.push_back({"Racing Wheel", 0x16, true});
  // The pattern matches part of the name and overrides the type, so this device is taken although
  // a driving controller comes before it. It has no force feedback and is therefore opened shared,
  // level 0.
  dev().wheels.push_back({"Logitech G29 Driving Force", 0x14, false});
  wheel_init(nullptr);
  WheelState s = poll();
  EXPECT_EQ(s.name, "Logitech G29 Driving Force");
  EXPECT_FALSE(s.ffb);
  EXPECT_EQ(dev().wheel_coop, 0);
  EXPECT_EQ(last_log_line(), "wheel: Logitech G29 Driving Force");
}

TEST_F(WheelTest, NoDrivingControllerNoWheel) {
  dev().wheels.push_back({"Game Pad", 0x15, true});
  wheel_init(nullptr);
  EXPECT_FALSE(poll().connected);
  EXPECT_EQ(dev().wheel_open, -1);
}

TEST_F(WheelTest, DisabledWheelsAreNeverLookedFor) {
  set("wheel.enabled", "0");
  attach_wheel();
  // The setting is checked before DirectInput is even created, not just before a device is opened.
  EXPECT_FALSE(dev().di_created);
  EXPECT_FALSE(poll().connected);
}

TEST_F(WheelTest, WithoutDirectInputNothingHappens) {
  dev().di_available = false;
  attach_wheel();
  EXPECT_FALSE(poll().connected);
  // Each of these calls must do nothing when no device was ever opened.
  wheel_ffb(still());
  wheel_test_pulse(1);
  wheel_shutdown();
  EXPECT_TRUE(dev().wheel_calls.empty());
}

TEST_F(WheelTest, ForceFeedbackOffOpensSharedWithoutEffects) {
  set("wheel.ffb", "0");
  attach_wheel(true);
  WheelState s = poll();
  EXPECT_TRUE(s.connected);
  EXPECT_FALSE(s.ffb);
  EXPECT_EQ(dev().wheel_coop, 0);
  wheel_ffb(still());
  wheel_test_pulse(1);
  wheel_ffb(still());
  EXPECT_TRUE(dev().wheel_calls.empty());  // no effects created, nothing sent
  EXPECT_EQ(last_log_line(), "wheel: Test Wheel");
}

TEST_F(WheelTest, ARefusedExclusiveLevelGivesUpForceFeedback) {
  // When the exclusive level is refused the wheel is still opened, shared and for input only,
  // rather than given up.
  dev().wheel_refuses_exclusive = true;
  attach_wheel(true);
  WheelState s = poll();
  EXPECT_TRUE(s.connected);
  EXPECT_FALSE(s.ffb);
  EXPECT_EQ(dev().wheel_coop, 0);
  EXPECT_TRUE(dev().wheel_calls.empty());
}

TEST_F(WheelTest, EffectsAreMadeOnceAndStarted) {
  attach_wheel(true);
  poll();
  std::vector<std::string> what;
  for (const FakeWheelCall& c : dev().wheel_calls) what.push_back(c.what + std::to_string(c.a));
  // Each entry is the call's name and its first number. Autocentering goes off first, the effects
  // are made in the order 1, 2, 3, 0, 4, and none is started until all five exist.
  EXPECT_EQ(what, (std::vector<std::string>{"autocenter_off0", "create1", "create2", "create3", "create0", "create4",
                                            "start0", "start1", "start2", "start3", "start4"}));
  EXPECT_EQ(last_log_line(), "wheel: effects constant spring damper friction periodic");
  EXPECT_NE(read_file("tarecomp.log").find("wheel: Test Wheel (force feedback)"), std::string::npos);
  clear_calls();
  input_set_focus(false);
  input_set_focus(true);  // acquired again: started again, not made again
  what.clear();
  for (const FakeWheelCall& c : dev().wheel_calls) what.push_back(c.what);
  EXPECT_EQ(what, (std::vector<std::string>{"start", "start", "start", "start", "start"}));
}

TEST_F(WheelTest, AnEffectThatCannotBeMadeIsLeftOut) {
  dev().wheel_effect_fails[kEffDamper] = true;
  dev().wheel_effect_fails[kEffPeriodic] = true;
  attach_wheel(true);
  poll();
  EXPECT_EQ(last_log_line(), "wheel: effects constant spring friction");
  clear_calls();
  // A missing effect is skipped when forces are sent, while the others still get their values.
  wheel_ffb(still());
  EXPECT_TRUE(sent("damper").empty());
  EXPECT_TRUE(sent("periodic").empty());
  EXPECT_EQ(sent("spring").size(), 1u);
}

// --- reading ---

TEST_F(WheelTest, AxesButtonsAndHat) {
  attach_wheel(false);
  // Raw axes run from -10000 to 10000 and are divided by 10000: axis 1 holds -7500 and reads
  // -0.75, axis 6 holds 5000 and reads 0.5.
  for (int a = 0; a < 8; ++a) dev().wheel_raw.axes[a] = -10000 + a * 2500;
  dev().wheel_raw.axes[S1] = 12000;  // beyond the range: limited
  dev().wheel_raw.buttons[0] = 0x80;
  dev().wheel_raw.buttons[9] = 0xFF;
  dev().wheel_raw.buttons[10] = 0x7F;  // high bit clear: up
  dev().wheel_raw.buttons[63] = 0x80;
  dev().wheel_raw.buttons[64] = 0x80;  // past the 64 that count
  // The hat comes in hundredths of a degree and is reported in whole degrees, so 4500 gives 45; -1
  // means centred.
  dev().wheel_raw.pov = 4500;
  WheelState s = poll();
  for (int a = 0; a < 7; ++a) EXPECT_FLOAT_EQ(s.axes[a], -1.0f + a * 0.25f) << a;
  EXPECT_FLOAT_EQ(s.axes[S1], 1.0f);
  EXPECT_EQ(s.buttons, (uint64_t(1) << 0) | (uint64_t(1) << 9) | (uint64_t(1) << 63));
  EXPECT_EQ(s.hat, 45);
  dev().wheel_raw.pov = 0xFFFFFFFF;
  EXPECT_EQ(poll().hat, -1);
  dev().wheel_raw.pov = 0x0000FFFF;  // centred as some drivers report it
  EXPECT_EQ(poll().hat, -1);
  dev().wheel_raw.pov = 27000;
  EXPECT_EQ(poll().hat, 270);
}

TEST_F(WheelTest, SteeringAtTheRotationAndLock) {
  struct Case {
    const char* rotation;
    const char* lock;
    const char* invert;
    const char* axis;
    float raw, steer_raw, steer;
  };
  // steer_raw is the axis after inversion, steer is scaled by rotation / lock and limited to the
  // range -1 to 1. At 900 and 540, 0.5 becomes 0.833, while 0.7 would become 1.167 and stops at 1.
  // A 0 for either setting turns the scaling off.
  const Case cases[] = {
      {"900", "540", "0", "x", 0.5f, 0.5f, 0.5f * 900 / 540},
      {"900", "540", "0", "x", 0.7f, 0.7f, 1.0f},
      {"900", "540", "0", "x", -0.7f, -0.7f, -1.0f},
      {"900", "0", "0", "x", 0.7f, 0.7f, 0.7f},  // no lock: the whole wheel
      {"0", "540", "0", "x", 0.7f, 0.7f, 0.7f},
      {"900", "540", "1", "x", 0.5f, -0.5f, -0.5f * 900 / 540},
      {"900", "540", "0", "none", 0.5f, 0.0f, 0.0f},
      {"900", "0", "0", "rz", 0.25f, 0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rotation << " " << c.lock << " " << c.invert << " " << c.axis << " " << c.raw);
    // The wheel and the fake start afresh for each case, and the options are set before the wheel
    // is attached, so nothing carries over from the case before.
    wheel_reset_for_tests();
    fake_input_reset();
    set("wheel.rotation", c.rotation);
    set("wheel.steer_lock", c.lock);
    set("wheel.invert_steering", c.invert);
    set("wheel.steer_axis", c.axis);
    attach_wheel(false);
    // With the axis set to "none" the value still goes on X, to show that it is not read.
    int a = std::string(c.axis) == "rz" ? RZ : X;
    wheel_axis(a, c.raw);
    WheelState s = poll();
    EXPECT_NEAR(s.steer_raw, c.steer_raw, 1e-6);
    EXPECT_NEAR(s.steer, c.steer, 1e-6);
  }
}

TEST_F(WheelTest, PedalPolarityIsFoundAtTheFirstEnd) {
  attach_wheel(false);
  // With no polarity set, a pedal's first reading at an end, 0.9 or more either way, is taken as
  // its rest position. Until then the pedal reads 0, as the clutch does at 0.3.
  wheel_axis(Y, 1.0f);    // gas resting at the top: inverted
  wheel_axis(RZ, -1.0f);  // brake resting at the bottom: normal
  wheel_axis(S0, 0.3f);   // clutch somewhere between
  WheelState s = poll();
  EXPECT_EQ(s.gas, 0.0f);
  EXPECT_EQ(s.brake, 0.0f);
  EXPECT_EQ(s.clutch, 0.0f);
  // Reaching the opposite end does not turn the polarity round: it stays as first found, so both
  // pedals now read 1.
  wheel_axis(Y, -1.0f);
  wheel_axis(RZ, 1.0f);
  wheel_axis(S0, -0.89f);  // not yet an end
  s = poll();
  EXPECT_FLOAT_EQ(s.gas, 1.0f);
  EXPECT_FLOAT_EQ(s.brake, 1.0f);
  EXPECT_EQ(s.clutch, 0.0f);
  wheel_axis(S0, -0.9f);  // an end: normal
  s = poll();
  // A normal pedal reads (raw + 1) / 2, so -0.9 gives 0.05; an inverted one reads (1 - raw) / 2.
  EXPECT_NEAR(s.clutch, 0.05f, 1e-6);
  wheel_axis(S0, 0.5f);
  wheel_axis(Y, 0.0f);
  s = poll();
  EXPECT_FLOAT_EQ(s.clutch, 0.75f);
  EXPECT_FLOAT_EQ(s.gas, 0.5f);
}

TEST_F(WheelTest, PerPedalPolarityOverridesTheCommonOne) {
  set("wheel.pedals", "inverted");
  set("wheel.gas_pedal", "normal");
  set("wheel.clutch_pedal", "sideways");  // not a polarity: left to be found
  attach_wheel(false);
  wheel_axis(Y, 0.5f);
  wheel_axis(RZ, 0.5f);
  wheel_axis(S0, 0.5f);
  WheelState s = poll();
  EXPECT_FLOAT_EQ(s.gas, 0.75f);
  EXPECT_FLOAT_EQ(s.brake, 0.25f);
  // An unknown word does not fall back to the common "inverted", which would give 0.25 here. The
  // clutch waits for an end and reads 0.
  EXPECT_EQ(s.clutch, 0.0f);
}

TEST_F(WheelTest, PedalsOnOtherAxesOrNone) {
  set("wheel.pedals", "normal");
  set("wheel.gas_axis", "s1");
  set("wheel.brake_axis", "none");
  attach_wheel(false);
  wheel_axis(S1, 0.0f);
  wheel_axis(RZ, 1.0f);
  WheelState s = poll();
  // A set polarity needs no end position first: 0 is half way at once.
  EXPECT_FLOAT_EQ(s.gas, 0.5f);
  EXPECT_EQ(s.brake, 0.0f);
}

TEST_F(WheelTest, UnpluggedClosesUntilTheNextDeviceChange) {
  attach_wheel(true);
  ASSERT_TRUE(poll().connected);
  clear_calls();
  dev().wheel_state_code = kDiUnplugged;
  EXPECT_FALSE(poll().connected);
  EXPECT_EQ(dev().wheel_open, -1);
  // Closing releases all five effects, not just the device.
  EXPECT_EQ(sent("release").size(), 5u);
  dev().wheel_state_code = 0;
  dev().ms += 10000;
  EXPECT_FALSE(poll().connected);  // no scan without a device change
  // A device change starts a wait of 500 ms before the scan: at 499 the wheel is still missing, at
  // 500 it is found.
  wheel_devices_changed();
  dev().ms += 499;
  EXPECT_FALSE(poll().connected);
  dev().ms += 1;
  EXPECT_TRUE(poll().connected);
}

TEST_F(WheelTest, NotReadyClosesToo) {
  attach_wheel(false);
  poll();
  dev().wheel_state_code = kDiNotInitialized;
  EXPECT_FALSE(poll().connected);
  EXPECT_EQ(dev().wheel_open, -1);
}

TEST_F(WheelTest, OtherReadFailuresAcquireAgain) {
  attach_wheel(false);
  poll();
  int acquires = dev().wheel_acquires;
  // Unlike the unplugged and not-initialized codes, this one keeps the device open. The poll
  // reports no wheel for this frame and acquires once, so the next good read works without a scan.
  dev().wheel_state_code = int32_t(0x8007001E);  // input lost
  EXPECT_FALSE(poll().connected);
  EXPECT_EQ(dev().wheel_acquires, acquires + 1);
  EXPECT_EQ(dev().wheel_open, 0);
  dev().wheel_state_code = 0;
  EXPECT_TRUE(poll().connected);
}

TEST_F(WheelTest, AFailedPollAcquiresAgainAndReads) {
  attach_wheel(true);
  poll();
  clear_calls();
  // A failed device poll is repaired within the same call: the wheel is acquired, its effects are
  // started again and the axes are still read.
  dev().wheel_poll_fails = true;
  wheel_axis(X, 0.5f);
  WheelState s = poll();
  EXPECT_TRUE(s.connected);
  EXPECT_FLOAT_EQ(s.steer_raw, 0.5f);
  EXPECT_EQ(sent("start").size(), 5u);  // the effects run again
  EXPECT_TRUE(sent("create").empty());
}

TEST_F(WheelTest, ALostDeviceStillShowsItsName) {
  attach_wheel(false);
  wheel_axis(X, 0.5f);
  poll();
  dev().wheel_poll_fails = true;
  dev().wheel_acquire_fails = true;
  WheelState s = poll();
  EXPECT_TRUE(s.connected);
  EXPECT_EQ(s.name, "Test Wheel");
  // The axis still holds 0.5, but without a successful acquire the input has to be neutral, so
  // that an old position does not keep steering the car.
  EXPECT_EQ(s.steer_raw, 0.0f);  // no input
  EXPECT_EQ(s.hat, -1);
}

// --- the force model ---

TEST_F(WheelTest, SendThresholds) {
  // A constant force is sent again once it differs by 30 or more from the last one sent: 1029
  // against 1000 is held back, 1030 goes out. This limits the traffic to the device.
  EXPECT_FALSE(wheel_constant_due(1029, 1000));
  EXPECT_TRUE(wheel_constant_due(1030, 1000));
  EXPECT_TRUE(wheel_constant_due(970, 1000));
  EXPECT_FALSE(wheel_constant_due(971, 1000));
  // The change of 10 is below the step of 30, yet zero must go out or a small force would stay on
  // the rim.
  EXPECT_TRUE(wheel_constant_due(0, 10));     // back to zero is always sent
  EXPECT_FALSE(wheel_constant_due(0, 0));
  EXPECT_TRUE(wheel_constant_due(-10000, INT32_MIN));
  EXPECT_FALSE(wheel_condition_due(0.1039f, 0.1f));
  EXPECT_TRUE(wheel_condition_due(0.1041f, 0.1f));
  EXPECT_FALSE(wheel_periodic_due(1059, 1000, 50000, 50000));
  EXPECT_TRUE(wheel_periodic_due(1060, 1000, 50000, 50000));
  EXPECT_TRUE(wheel_periodic_due(1000, 1000, 33000, 50000));  // the period changed
  EXPECT_TRUE(wheel_periodic_due(0, 40, 50000, 50000));
}

TEST_F(WheelTest, MinimumForceLift) {
  // The force is squeezed into the range above the minimum: 0.08 + 0.05 x (1 - 0.08) = 0.126, with
  // the sign kept. Full force stays 1, and a force as tiny as 0.002 is not lifted, so the rim does
  // not buzz around the centre.
  EXPECT_NEAR(wheel_lift(0.05f, 0.08f), 0.126f, 1e-6);
  EXPECT_NEAR(wheel_lift(-0.05f, 0.08f), -0.126f, 1e-6);
  EXPECT_EQ(wheel_lift(0.002f, 0.08f), 0.002f);
  EXPECT_EQ(wheel_lift(0.05f, 0.0f), 0.05f);
  EXPECT_NEAR(wheel_lift(1.0f, 0.5f), 1.0f, 1e-6);
}

TEST_F(WheelTest, MinimumForceSettingIsLimitedToFifty) {
  set("wheel.min_force", "80");
  attach_wheel(true);
  poll();
  wheel_test_pulse(1);
  set("wheel.ffb", "20");  // pulse at gain 0.5: 0.3, lifted with 0.5 to 0.65, then negated
  wheel_ffb(still());
  // Without the limit, 80 would lift 0.3 to 0.86 and the result would be -8600.
  EXPECT_EQ(last("constant"), -6500);
}

TEST_F(WheelTest, InactiveTelemetryHoldsTheWheelLightly) {
  attach_wheel(true);
  poll();
  clear_calls();
  // Inactive telemetry gives fixed values, spring 0.1 and damper 0.12 of 10000, and no other
  // force. The zeros are sent too, because this is the first frame and nothing has been sent yet.
  wheel_ffb(WheelFfb{});
  EXPECT_EQ(sent("constant"), std::vector<int32_t>{0});
  EXPECT_EQ(sent("spring"), std::vector<int32_t>{1000});
  EXPECT_EQ(sent("damper"), std::vector<int32_t>{1200});
  EXPECT_EQ(sent("friction"), std::vector<int32_t>{0});
  ASSERT_EQ(sent("periodic"), std::vector<int32_t>{0});
  EXPECT_EQ(dev().wheel_calls.back().b, 40000);
  clear_calls();
  wheel_ffb(WheelFfb{});
  EXPECT_TRUE(dev().wheel_calls.empty());  // nothing changed: nothing sent
}

TEST_F(WheelTest, SettingsScaleTheConditions) {
  set("wheel.spring", "200");
  set("wheel.damper", "50");
  set("wheel.ffb", "150");
  attach_wheel(true);
  poll();
  clear_calls();
  wheel_ffb(WheelFfb{});
  EXPECT_EQ(sent("spring"), std::vector<int32_t>{3000});  // 0.1 x 2 x 1.5
  ASSERT_EQ(sent("damper").size(), 1u);
  // The float product can fall just below 900 and be cut to 899, hence the tolerance of 1.
  EXPECT_NEAR(sent("damper")[0], 900, 1);  // 0.12 x 0.5 x 1.5, truncated
  set("wheel.spring", "900");                             // limited to 200
  set("wheel.ffb", "200");
  wheel_ffb(WheelFfb{});
  // 0.1 x 2 x 2 = 0.4; the new settings count from the next frame, without opening the wheel
  // again.
  EXPECT_EQ(last("spring"), 4000);
}

TEST_F(WheelTest, TheBackgroundTakesEveryForceAway) {
  attach_wheel(true);
  poll();
  wheel_ffb(WheelFfb{});
  clear_calls();
  input_set_focus(false);
  // The same telemetry gave a spring of 1000 while in focus; in the background it is sent as 0.
  wheel_ffb(WheelFfb{});
  EXPECT_EQ(sent("spring"), std::vector<int32_t>{0});
  EXPECT_EQ(sent("damper"), std::vector<int32_t>{0});
  input_set_focus(true);
}

TEST_F(WheelTest, ImpactsJoltTheRim) {
  set("wheel.collisions", "100");
  attach_wheel(true);
  poll();
  WheelFfb f = still();
  f.impact_count = 5;
  f.impact = 7;
  f.impact_side = -0.5f;
  // An impact is noticed by a change of the counter, so a count of 5 left from before the wheel
  // was active must not jolt.
  wheel_ffb(f);  // the first frame only records the counter
  EXPECT_EQ(last("constant"), 0);
  f.impact_count = 6;
  wheel_ffb(f);
  // The strength is (7 - 2) / 10 = 0.5 and the sign comes from the side of the impact.
  EXPECT_EQ(last("constant"), 5000);  // jolt -0.5, negated for the device
  wheel_ffb(f);
  EXPECT_EQ(last("constant"), 4000);  // decays by 0.8 a frame
  // a weak side: the opposite of the jolt now under way (negative): positive
  f.impact_count = 7;
  f.impact = 12;
  f.impact_side = 0.1f;
  wheel_ffb(f);
  // The new jolt replaces what is left of the old one; adding the two, which have opposite signs,
  // would stay below 10000.
  EXPECT_EQ(last("constant"), -10000);  // clamp((12 - 2) / 10, 0.3, 1) = 1
}

TEST_F(WheelTest, JoltsScaleWithTheCollisionsSetting) {
  set("wheel.collisions", "50");
  attach_wheel(true);
  poll();
  WheelFfb f = still();
  wheel_ffb(f);
  f.impact_count = 1;
  f.impact = 3;  // the smallest jolt: clamp(0.1, 0.3, 1) = 0.3
  f.impact_side = 0.9f;
  wheel_ffb(f);
  // 0.3 x 0.5 = 0.15, positive for this side and negated for the device.
  EXPECT_EQ(last("constant"), -1500);
}

TEST_F(WheelTest, SmallImpactsBumpThroughTheVibration) {
  attach_wheel(true);
  poll();
  WheelFfb f = still();
  wheel_ffb(f);
  clear_calls();
  f.impact_count = 1;
  f.impact = 1.5f;  // bump 0.5
  wheel_ffb(f);
  EXPECT_EQ(last("periodic"), 3000);  // 0.5 x 0.6
  // The last call is the periodic one, and its second number is the period, which differs between
  // a bump, each motor and the resting state.
  EXPECT_EQ(dev().wheel_calls.back().b, 33000);
  EXPECT_TRUE(sent("constant").empty());  // no jolt: the force stays 0
}

TEST_F(WheelTest, GameRumbleThroughTheVibration) {
  attach_wheel(true);
  poll();
  WheelFfb f = still();
  f.motor_strong = 1.0f;
  wheel_ffb(f);
  EXPECT_EQ(last("periodic"), 4200);  // 0.7 x 0.6
  EXPECT_EQ(dev().wheel_calls.back().b, 50000);
  f.motor_strong = 0;
  f.motor_weak = 1;
  wheel_ffb(f);
  EXPECT_EQ(last("periodic"), 1200);  // 0.2 x 0.6
  EXPECT_EQ(dev().wheel_calls.back().b, 25000);
  f.motor_weak = 0;
  f.roughness = -26;  // (26 - 6) / 40 = 0.5
  set("wheel.road_feel", "50");
  wheel_ffb(f);
  // 0.5 x 0.5 x 0.6 = 0.15: the size of the roughness counts although the value is negative, and
  // road_feel scales it on top of the 0.6.
  EXPECT_EQ(last("periodic"), 1500);
}

TEST_F(WheelTest, SpeedShapesTheConditions) {
  attach_wheel(true);
  poll();
  WheelFfb f = still();
  f.speed = 45;
  wheel_ffb(f);
  // The spring grows with speed, from 0.04 at rest to 0.18 here, while damper and friction fall
  // from 0.22 and 0.34 to 0.1 and 0.04.
  EXPECT_EQ(last("spring"), 1800);  // 0.04 + 0.14
  EXPECT_EQ(last("damper"), 1000);  // 0.1
  EXPECT_EQ(last("friction"), 400); // 0.04
  f.speed = 0;
  wheel_ffb(f);
  EXPECT_EQ(last("spring"), 400);
  EXPECT_EQ(last("damper"), 2200);
  EXPECT_EQ(last("friction"), 3400);
}

TEST_F(WheelTest, CorneringLoadPullsTheRim) {
  attach_wheel(true);
  poll();
  WheelFfb f = still();
  f.lat_load = 11;
  // A single frame takes in only a quarter of the load, 11 x 0.25 = 2.75, so a sudden load does
  // not snap the rim round. The force sent is about 419.
  wheel_ffb(f);
  // standing: the load smoothed to 2.75, the aligning force 0.45 of its target
  float target = std::tanh(2.75f / 11) * -0.38f;
  EXPECT_EQ(last("constant"), int32_t(std::lround(-target * 0.45f * 10000)));
}

TEST_F(WheelTest, SoftLockAtTheEndOfTheSteering) {
  set("wheel.steer_lock", "540");
  attach_wheel(true);
  // The push reaches full strength 0.02 beyond the lock, so at 0.1 beyond it is limited to 1 and
  // only the factor 0.9 remains.
  wheel_axis(X, 0.7f);  // 0.1 beyond 540 / 900
  poll();
  wheel_ffb(WheelFfb{});
  EXPECT_EQ(last("constant"), 9000);  // pushed back in: K = 0.9, negated for the device
  wheel_axis(X, -0.61f);              // 0.01 beyond on the other side
  // The velocity is worked out from the time between two polls, so the clock has to move before
  // the second one.
  dev().ms += 1000;
  poll();
  wheel_ffb(WheelFfb{});
  // the rim moved outwards by 1.31 in a second: velocity 0.3 x 1.31 x 0.5
  float u = (0.3f * -1.31f * 0.5f) * -0.5f + 0.01f / 0.02f;
  // u is 0.5 for the depth plus 0.098 for the outward movement, which strengthens the push, and
  // gives -5384.
  EXPECT_EQ(last("constant"), int32_t(std::lround(-0.9f * std::min(u, 1.0f) * 10000)));
  set("wheel.soft_lock", "0");
  wheel_ffb(WheelFfb{});
  EXPECT_EQ(last("constant"), 0);
}

TEST_F(WheelTest, NoSoftLockWithoutASteeringAxis) {
  set("wheel.steer_lock", "540");
  set("wheel.steer_axis", "none");
  attach_wheel(true);
  wheel_axis(X, 1.0f);
  poll();
  wheel_ffb(WheelFfb{});
  // The raw X axis is past the lock at 0.6, but with no steering axis there is no rim position to
  // push back from.
  EXPECT_EQ(last("constant"), 0);
}

TEST_F(WheelTest, TestPulse) {
  attach_wheel(true);
  poll();
  wheel_test_pulse(-1);
  wheel_ffb(WheelFfb{});  // even with the telemetry inactive
  // A pulse is 0.6 of full force in the direction asked for, negated for the device. It lasts 350
  // ms: still there at 349, gone at 350.
  EXPECT_EQ(last("constant"), 6000);
  dev().ms += 349;
  wheel_ffb(WheelFfb{});
  EXPECT_EQ(last("constant"), 6000);
  dev().ms += 1;
  wheel_ffb(WheelFfb{});
  EXPECT_EQ(last("constant"), 0);
}

TEST_F(WheelTest, TestPulseHasAtLeastHalfGain) {
  set("wheel.ffb", "10");
  set("wheel.invert_steering", "1");  // the device's direction is the wheel's
  attach_wheel(true);
  poll();
  wheel_test_pulse(1);
  wheel_ffb(WheelFfb{});
  // The gain of 0.1 is raised to 0.5 so the pulse can be felt: 0.6 x 0.5 = 0.3. With inverted
  // steering the usual negation drops out, and ffb_invert then turns the sign round again.
  EXPECT_EQ(last("constant"), 3000);
  set("wheel.ffb_invert", "1");
  dev().ms += 10;
  wheel_test_pulse(1);
  wheel_ffb(WheelFfb{});
  EXPECT_EQ(last("constant"), -3000);
}

TEST_F(WheelTest, ClosingForgetsTheModel) {
  attach_wheel(true);
  poll();
  wheel_test_pulse(1);
  wheel_ffb(WheelFfb{});
  wheel_shutdown();
  EXPECT_EQ(sent("release").size(), 5u);
  EXPECT_FALSE(dev().di_created);
  clear_calls();
  // No time has passed since the pulse began, so it would still be running if closing had not
  // ended it; nothing may reach the released effects.
  wheel_ffb(WheelFfb{});
  EXPECT_TRUE(dev().wheel_calls.empty());
}

}  // namespace
