// The input devices as the portable input code sees them: the few reads and
// writes of the keyboard, XInput, HID pads and DirectInput wheels, with every
// decision left to the callers. On Windows these are the system calls
// (input_devices_win32.cpp); elsewhere a scriptable stand-in
// (input_devices_headless.cpp, driven through input_devices_headless.h).
// Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Milliseconds of a steady clock.
uint64_t indev_ms();

// Keyboard: the virtual key is down now (asynchronous state).
bool indev_key_down(int vk);

// XInput, loaded when first asked for (xinput1_4, then xinput1_3, then
// xinput9_1_0); without any of them there are no pads.
struct XPad {
  uint16_t buttons = 0;
  uint8_t lt = 0, rt = 0;
  int16_t lx = 0, ly = 0, rx = 0, ry = 0;
};
// False when no pad answers at this user index.
bool indev_xinput_get(int index, XPad& out);
void indev_xinput_set(int index, uint16_t left, uint16_t right);
// The library in use, or null when none could be loaded.
const char* indev_xinput_library();

// HID: one device open at a time. Reads and writes are overlapped: they are
// started, then asked about without waiting.
struct HidInfo {
  uint16_t vendor = 0, product = 0;
  uint16_t usage_page = 0, usage = 0;
  int in_len = 0, out_len = 0;  // report lengths from the capabilities
  int feature_len = 0;          // the longest feature report
};
enum class HidIo { done, pending, failed };
// Device paths of the present HID interfaces.
std::vector<std::string> hidio_paths();
// Opens `path` for overlapped reading and writing and reads its attributes and
// capabilities; false (nothing open) when any of that fails.
bool hidio_open(const std::string& path, HidInfo& info);
// Cancels any I/O and closes the device.
void hidio_close();
// Asks for feature report `id` of `len` bytes (at least the device's feature
// report length); false when the device did not answer. The answer itself is
// not needed.
bool hidio_get_feature(uint8_t id, int len);
// Starts a read of up to `len` bytes into the device's own buffer (at most 128).
HidIo hidio_read_start(int len, int* got);
// The pending read's result without waiting: pending while it has not finished.
HidIo hidio_read_result(int* got);
// The buffer that reads fill (128 bytes).
const uint8_t* hidio_read_buffer();
// A write started earlier has not finished yet.
bool hidio_write_busy();
// Copies `data` and starts writing it. Windows' HID class driver takes only
// writes of the device's output report length (its longest output report),
// so the caller pads shorter reports.
HidIo hidio_write_start(const uint8_t* data, int len);
// Waits up to `ms` for a write still in progress.
void hidio_write_wait(int ms);

// DirectInput 8: one device open at a time.
struct WheelDevice {
  std::string name;  // product name, UTF-8
  uint8_t type = 0;  // device type byte (0x16 driving)
  bool ffb = false;  // the device reports force feedback
};
struct WheelRaw {
  int32_t axes[8] = {};  // X, Y, Z, RX, RY, RZ, slider 0, slider 1
  uint32_t pov = 0xFFFFFFFF;
  uint8_t buttons[128] = {};
};
enum WheelEffect { kEffConstant, kEffSpring, kEffDamper, kEffFriction, kEffPeriodic, kEffCount };
constexpr int32_t kDiNotInitialized = int32_t(0x80070015), kDiUnplugged = int32_t(0x80040209);

bool wheelio_create(void* window);  // the DirectInput interface
void wheelio_release();
std::vector<WheelDevice> wheelio_devices();  // attached game controllers
// Creates device `index` of the last enumeration with the extended joystick format.
bool wheelio_open(int index);
bool wheelio_cooperate(bool exclusive);
void wheelio_ranges();  // every axis -10,000 .. 10,000, no dead zone
bool wheelio_acquire();
void wheelio_unacquire();
void wheelio_autocenter_off();
bool wheelio_poll();
int32_t wheelio_state(WheelRaw& raw);  // 0 or the failure code
void wheelio_close();                  // unacquires and releases the device
bool wheelio_effect_create(WheelEffect e);
void wheelio_effect_start(WheelEffect e);
void wheelio_effect_release(WheelEffect e);  // stops and releases it
void wheelio_set_constant(int32_t magnitude);
void wheelio_set_condition(WheelEffect e, int32_t coefficient);
void wheelio_set_periodic(int32_t magnitude, int32_t period_us);
