// Input devices on a machine without them: nothing is attached until a test
// attaches it, and everything sent is recorded.
#include "host/input_devices_headless.h"

#include <algorithm>
#include <cstring>

namespace {
// Plays the device layer from one shared FakeInput: tests set its fields, and the indev, hidio and
// wheelio calls answer from them or record what they were given. HID reads take queued reports in
// order and copy them to read_buf, which the caller then fetches. Wheels must be enumerated before
// one is opened, because the index refers to the last list. Failure flags are checked on each
// call, so a test can change them midway.
FakeInput fake;
uint8_t read_buf[128];
// The list returned by the last wheelio_devices call, kept so that wheelio_open checks its index
// against what the caller saw, even if fake.wheels has changed since.
std::vector<WheelDevice> enumerated;

bool hid_ok() { return fake.hid_open >= 0 && !fake.hid_vanished; }

// Answers the next scripted report, if any.
bool next_report(int len, int* got) {
  // An empty queue means no data yet, not an error; callers turn it into pending.
  if (fake.hid_reports.empty()) return false;
  std::vector<uint8_t> r = std::move(fake.hid_reports.front());
  fake.hid_reports.pop_front();
  // Cut to the shortest of report, request and buffer: a 200-byte report read with len 64 delivers
  // 64.
  int n = std::min({int(r.size()), len, int(sizeof read_buf)});
  // Cleared first so that a short report leaves no bytes of the previous one behind it.
  std::memset(read_buf, 0, sizeof read_buf);
  if (n > 0) std::memcpy(read_buf, r.data(), size_t(n));
  *got = n;
  return true;
}

void call(const char* what, int32_t a = 0, int32_t b = 0) { fake.wheel_calls.push_back({what, a, b}); }
const char* effect_name(WheelEffect e) {
  // Indexed by WheelEffect, so the order has to follow the enum.
  static const char* names[kEffCount] = {"constant", "spring", "damper", "friction", "periodic"};
  return names[e];
}
}  // namespace

FakeInput& fake_input() { return fake; }
// Also drops the enumeration, so a wheel index from before the reset no longer opens.
void fake_input_reset() {
  fake = FakeInput{};
  enumerated.clear();
}

uint64_t indev_ms() { return fake.ms; }

bool indev_key_down(int vk) { return vk >= 0 && vk < 256 && fake.keys[vk]; }

bool indev_xinput_get(int index, XPad& out) {
  if (!fake.xinput_loaded || index < 0 || index > 3 || !fake.xpad_present[index]) return false;
  out = fake.xpad[index];
  return true;
}
void indev_xinput_set(int index, uint16_t left, uint16_t right) {
  // Every call is recorded, repeats and absent pads included, which lets a test see whether the
  // caller held back unchanged rumble.
  if (fake.xinput_loaded) fake.xinput_sent.push_back({index, left, right});
}
const char* indev_xinput_library() { return fake.xinput_loaded ? "xinput (stand-in)" : nullptr; }

std::vector<std::string> hidio_paths() {
  // Counted so that tests can check how often the caller rescans.
  ++fake.hid_scans;
  std::vector<std::string> paths;
  for (const FakeHidDevice& d : fake.hid) paths.push_back(d.path);
  return paths;
}
bool hidio_open(const std::string& path, HidInfo& info) {
  for (size_t i = 0; i < fake.hid.size(); ++i) {
    if (fake.hid[i].path != path) continue;
    // A failed open returns before any state changes, so hid_open keeps its value.
    if (fake.hid[i].open_fails) return false;
    fake.hid_open = int(i);
    fake.hid_vanished = false;
    fake.hid_write_busy = false;
    info = fake.hid[i].info;
    return true;
  }
  return false;
}
void hidio_close() {
  // Closing with nothing open is allowed and is not counted.
  if (fake.hid_open >= 0) ++fake.hid_closes;
  fake.hid_open = -1;
  fake.hid_write_busy = false;
}
bool hidio_get_feature(uint8_t id, int len) {
  if (fake.hid_open < 0) return false;
  // The request is recorded even when the answer is then refused for a set failure flag or too
  // short a length.
  fake.hid_features.push_back(id);
  return !fake.hid_feature_fails && len >= fake.hid[size_t(fake.hid_open)].info.feature_len;
}
HidIo hidio_read_start(int len, int* got) {
  *got = 0;
  if (!hid_ok()) return HidIo::failed;
  // When pending, nothing is remembered about the request; hidio_read_result simply looks at the
  // queue again.
  return next_report(len, got) ? HidIo::done : HidIo::pending;
}
HidIo hidio_read_result(int* got) {
  *got = 0;
  if (!hid_ok()) return HidIo::failed;
  return next_report(128, got) ? HidIo::done : HidIo::pending;
}
const uint8_t* hidio_read_buffer() { return read_buf; }
bool hidio_write_busy() {
  // A write ends the first time it is asked about, unless the test holds it busy. Turning
  // hid_write_stays_busy off therefore lets a stuck write finish on the next query.
  if (fake.hid_write_busy && !fake.hid_write_stays_busy) fake.hid_write_busy = false;
  return fake.hid_write_busy;
}
HidIo hidio_write_start(const uint8_t* data, int len) {
  if (!hid_ok() || fake.hid_write_fails) return HidIo::failed;
  // The class driver's rule: a device that declares output reports takes
  // writes of its output report length only.
  const int out_len = fake.hid[size_t(fake.hid_open)].info.out_len;
  if (out_len > 0 && len != out_len) return HidIo::failed;
  // Stored before the busy check, so a write that stays pending is recorded as sent too.
  fake.hid_sent.emplace_back(data, data + len);
  if (fake.hid_write_stays_busy) {
    fake.hid_write_busy = true;
    return HidIo::pending;
  }
  return HidIo::done;
}
void hidio_write_wait(int ms) {
  if (fake.hid_write_busy && !fake.hid_write_stays_busy) fake.hid_write_busy = false;
}

bool wheelio_create(void*) {
  // Follows di_available on every call, so a test can make the interface fail and later succeed.
  fake.di_created = fake.di_available;
  return fake.di_created;
}
void wheelio_release() { fake.di_created = false; }
std::vector<WheelDevice> wheelio_devices() {
  enumerated = fake.di_created ? fake.wheels : std::vector<WheelDevice>{};
  return enumerated;
}
bool wheelio_open(int index) {
  if (index < 0 || index >= int(enumerated.size())) return false;
  fake.wheel_open = index;
  // A newly opened wheel has no cooperative level and no effects, whatever an earlier one had.
  fake.wheel_coop = -1;
  for (bool& e : fake.wheel_effects) e = false;
  return true;
}
bool wheelio_cooperate(bool exclusive) {
  if (exclusive && fake.wheel_refuses_exclusive) return false;
  fake.wheel_coop = exclusive ? 1 : 0;
  return true;
}
void wheelio_ranges() {}
bool wheelio_acquire() {
  // An acquire needs an open wheel. Only successful ones are counted, which makes reacquiring
  // visible to tests.
  if (fake.wheel_open < 0 || fake.wheel_acquire_fails) return false;
  ++fake.wheel_acquires;
  return true;
}
void wheelio_unacquire() {}
void wheelio_autocenter_off() { call("autocenter_off"); }
bool wheelio_poll() { return fake.wheel_open >= 0 && !fake.wheel_poll_fails; }
int32_t wheelio_state(WheelRaw& raw) {
  if (fake.wheel_open < 0) return kDiNotInitialized;
  // A scripted failure code is handed back as it is, and raw stays untouched, as it also does when
  // no wheel is open.
  if (fake.wheel_state_code) return fake.wheel_state_code;
  raw = fake.wheel_raw;
  return 0;
}
void wheelio_close() {
  fake.wheel_open = -1;
  fake.wheel_coop = -1;
}
bool wheelio_effect_create(WheelEffect e) {
  // A refused effect leaves no "create" entry in wheel_calls.
  if (fake.wheel_effect_fails[e]) return false;
  fake.wheel_effects[e] = true;
  call("create", e);
  return true;
}
void wheelio_effect_start(WheelEffect e) { call("start", e); }
void wheelio_effect_release(WheelEffect e) {
  fake.wheel_effects[e] = false;
  call("release", e);
}
void wheelio_set_constant(int32_t magnitude) { call("constant", magnitude); }
// Recorded under the effect's own name, so spring, damper and friction updates can be told apart;
// the effect's number is not stored.
void wheelio_set_condition(WheelEffect e, int32_t coefficient) { call(effect_name(e), coefficient); }
void wheelio_set_periodic(int32_t magnitude, int32_t period_us) { call("periodic", magnitude, period_us); }
