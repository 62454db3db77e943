#include "tests/host/input_fixture.h"
#include <cstring>

namespace {

class MenuTest : public InputTest {
 protected:
  // The 0xEE fill makes a flag that input_menu_state leaves unwritten nonzero, so checks that
  // expect 0 fail on it.
  MenuInput frame() {
    input_poll();
    MenuInput m;
    std::memset(&m, 0xEE, sizeof m);
    input_menu_state(m);
    return m;
  }
  // The frames (from 1) on which `field` fired over `n` frames.
  std::vector<int> fired(int n, uint8_t MenuInput::*field) {
    std::vector<int> out;
    for (int f = 1; f <= n; ++f)
      if (frame().*field) out.push_back(f);
    return out;
  }
};

TEST_F(MenuTest, DirectionsRepeatAfterThirtyFrames) {
  xpad().buttons = 0x0002;  // d-pad down
  // Held from frame 1 it steps at once, again 30 frames later at 31, then 6 frames on at 37; 40
  // frames are enough to show the shorter gap.
  EXPECT_EQ(fired(40, &MenuInput::down), (std::vector<int>{1, 31, 37}));
  xpad().buttons = 0;
  EXPECT_FALSE(frame().down);
  xpad().buttons = 0x0002;
  EXPECT_TRUE(frame().down);  // the counter started again
}

TEST_F(MenuTest, EachDirectionFromItsDpadBitOrTheStick) {
  struct Case {
    uint16_t buttons;
    int16_t lx, ly;
    uint8_t MenuInput::*field;
  };
  const Case cases[] = {
      {0x0001, 0, 0, &MenuInput::up},      {0, 0, 16001, &MenuInput::up},
      {0x0002, 0, 0, &MenuInput::down},    {0, 0, -16001, &MenuInput::down},
      {0x0004, 0, 0, &MenuInput::left},    {0, -16001, 0, &MenuInput::left},
      {0x0008, 0, 0, &MenuInput::right},   {0, 16001, 0, &MenuInput::right},
  };
  uint8_t MenuInput::*all[4] = {&MenuInput::up, &MenuInput::down, &MenuInput::left, &MenuInput::right};
  for (const Case& c : cases) {
    XPad& p = xpad();
    p = XPad{};
    frame();  // released: counters back to 0
    p.buttons = c.buttons;
    p.lx = c.lx;
    p.ly = c.ly;
    MenuInput m = frame();
    // Looks at all four fields, so a press that also raises another direction fails.
    for (auto f : all) EXPECT_EQ(m.*f, f == c.field ? 1 : 0) << c.buttons << " " << c.lx << " " << c.ly;
  }
}

TEST_F(MenuTest, StickAtExactlyTheThresholdIsNotHeld) {
  xpad().ly = 16000;
  EXPECT_FALSE(frame().up);
  xpad().ly = -16000;
  EXPECT_FALSE(frame().down);
  xpad().ly = 16001;
  EXPECT_TRUE(frame().up);
}

TEST_F(MenuTest, ArrowKeysStepOncePerPress) {
  key(0x28);  // Down
  EXPECT_EQ(fired(40, &MenuInput::down), std::vector<int>{1});
  key(0x28, false);
  frame();
  key(0x26);  // Up
  key(0x25);  // Left
  key(0x27);  // Right
  MenuInput m = frame();
  EXPECT_TRUE(m.up);
  EXPECT_TRUE(m.left);
  EXPECT_TRUE(m.right);
}

TEST_F(MenuTest, ArrowKeysDoNothingUnfocused) {
  input_set_focus(false);
  key(0x28);
  key(0x0D);
  // This frame must take note of the keys although it ignores them, or they would look newly
  // pressed once the focus is back.
  MenuInput m = frame();
  EXPECT_FALSE(m.down);
  EXPECT_FALSE(m.accept);
  input_set_focus(true);
  m = frame();  // the keys were already down: regaining the focus is no press
  EXPECT_FALSE(m.down);
  EXPECT_FALSE(m.accept);
}

TEST_F(MenuTest, AcceptAndBackOnNewPressesOnly) {
  struct Case {
    const char* what;
    uint16_t buttons;
    int vk;
    uint8_t MenuInput::*field;
  };
  const Case cases[] = {
      {"pad A", 0x1000, 0, &MenuInput::accept},    {"Enter", 0, 0x0D, &MenuInput::accept},
      {"Space", 0, 0x20, &MenuInput::accept},      {"pad B", 0x2000, 0, &MenuInput::back},
      {"Backspace", 0, 0x08, &MenuInput::back},    {"pad Back", 0x0020, 0, &MenuInput::toggle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the previous case's devices; the frame after it shows the menus a released state, so
    // the next press is new.
    fake_input_reset();
    frame();
    xpad().buttons = c.buttons;
    if (c.vk) key(c.vk);
    EXPECT_EQ(fired(5, c.field), std::vector<int>{1});
    xpad().buttons = 0;
    if (c.vk) key(c.vk, false);
    frame();
  }
}

TEST_F(MenuTest, BackButtonHeldAndToggles) {
  xpad().buttons = 0x0020;
  MenuInput m = frame();
  EXPECT_TRUE(m.toggle);
  EXPECT_TRUE(m.select_held);
  EXPECT_FALSE(m.key_toggle);
  m = frame();
  EXPECT_FALSE(m.toggle);
  EXPECT_TRUE(m.select_held);
}

TEST_F(MenuTest, KeyboardToggleIsConsumedOnce) {
  input_keyboard_toggle();
  MenuInput m = frame();
  EXPECT_TRUE(m.toggle);
  EXPECT_TRUE(m.key_toggle);
  EXPECT_FALSE(m.select_held);
  m = frame();
  EXPECT_FALSE(m.toggle);
  EXPECT_FALSE(m.key_toggle);
}

TEST_F(MenuTest, AWheelButtonBoundToCrossAccepts) {
  set("input.d_cross", "pad.a|wheel.b3");
  set("input.d_down", "key.DOWN|wheel.hat_down|wheel.b7");
  attach_wheel(false);
  frame();
  dev().wheel_raw.buttons[3] = 0x80;
  MenuInput m = frame();
  EXPECT_TRUE(m.accept);
  EXPECT_FALSE(frame().accept);
  dev().wheel_raw.buttons[7] = 0x80;  // the later alternative of d_down
  EXPECT_TRUE(frame().down);
  set("input.test", "pad.a");
  EXPECT_EQ(binding("test"), 0.0f);  // the menus' buttons do not reach the pad state
}

TEST_F(MenuTest, WheelMenuButtonsNeedHalfTravel) {
  set("input.d_up", "wheel.y-");
  attach_wheel(false);
  // wheel.y- turns the negative half into a positive amount: -0.49 gives 0.49 and falls short,
  // -0.5 gives 0.5 and counts, as the limit itself is included.
  wheel_axis(1, -0.49f);
  EXPECT_FALSE(frame().up);
  wheel_axis(1, -0.5f);
  EXPECT_TRUE(frame().up);
}

TEST_F(MenuTest, SuppressionHidesHeldKeysFromBindingsUntilReleased) {
  set("input.test", "key.ESC|key.F1|key.ENTER|key.SPACE|key.BACKSPACE|key.Q");
  for (int vk : {0x1B, 0x70, 0x0D, 0x20, 0x08}) {
    SCOPED_TRACE(vk);
    key(vk);
    frame();
    EXPECT_EQ(binding("test"), 1.0f);
    input_suppress_until_release();
    // Hidden at once, with no poll in between.
    EXPECT_EQ(binding("test"), 0.0f);
    frame();
    EXPECT_EQ(binding("test"), 0.0f);  // still held: still hidden
    key(vk, false);
    frame();
    // The frame with the key up has lifted the hiding, and the binding sees the new press without
    // another poll.
    key(vk);
    EXPECT_EQ(binding("test"), 1.0f);  // let go and pressed again
    key(vk, false);
    frame();
  }
  key('Q');  // not a panel key: never hidden
  input_suppress_until_release();
  EXPECT_EQ(binding("test"), 1.0f);
}

TEST_F(MenuTest, SuppressedPadButtonsReturnOnRelease) {
  xpad().buttons = 0x1000 | 0x2000;
  frame();
  input_suppress_until_release();
  frame();
  // A pressed button is a cleared bit: cross is 0x40 and circle 0x20, so 0x9F would mean both are
  // visible.
  EXPECT_EQ(report()[3], 0xFF);  // cross and circle both hidden
  xpad().buttons = 0x2000;       // cross let go, circle still held
  frame();
  xpad().buttons = 0x1000 | 0x2000;
  frame();
  EXPECT_EQ(report()[3], 0xBF);  // cross again; circle still hidden
}

}  // namespace
