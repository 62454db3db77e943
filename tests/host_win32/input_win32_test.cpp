#include "settings/config.h"
#include "host/input.h"
#include "host/input_devices.h"
#include "tests/kit/guest_kit.h"

#include <cstdio>

namespace {

// Under wine there are no pads, wheels or HID pads: the input chain starts,
// polls for a while and reads "no pad connected" from whichever XInput it
// found, or runs without XInput when none loads.
TEST(InputWin32, RunsWithoutDevices) {
  config_reset_for_tests();
  input_reset_for_tests();
  wheel_init(nullptr);
  const char* lib = indev_xinput_library();
  std::printf("XInput: %s\n", lib ? lib : "none loaded: running without Xbox pads");
  for (int frame = 0; frame < 30; ++frame) {
    input_poll();
    MenuInput m;
    input_menu_state(m);
    uint8_t report[8];
    int count = 0;
    input_pad_report(0, report, sizeof report, &count);
    ASSERT_EQ(count, 8);
    EXPECT_EQ(report[1], 0x73);
    input_set_rumble(0.5f, 1.0f, kTriggerOff, kTriggerOff, 0xC00000);
  }
  for (int i = 0; i < 4; ++i) {
    XPad p;
    EXPECT_FALSE(indev_xinput_get(i, p)) << "pad " << i;
  }
  std::printf("no pad connected\n");
  EXPECT_FALSE(input_hid_state().connected);
  EXPECT_FALSE(input_wheel_state().connected);
  EXPECT_EQ(input_active_pad_type(), 0);
  input_shutdown();
}

}  // namespace
