// The input devices on Windows: GetAsyncKeyState, XInput loaded at run time,
// HID pads through SetupAPI with overlapped reads and writes, and DirectInput 8
// for wheels. Only the calls live here; every decision is the callers'.
#define DIRECTINPUT_VERSION 0x0800
#include "host/input_devices.h"

#include "runtime/log.h"

#include <windows.h>
#include <dinput.h>
#include <setupapi.h>
#include <xinput.h>
extern "C" {
#include <hidsdi.h>
#include <hidpi.h>
}

#include <cstring>

namespace {

// Carries each device call to Windows and keeps the handles it needs between calls in namespace
// globals. XInput is loaded on first use. The HID part holds one open device with at most one read
// and one write in flight, each started by one call and asked about by another. The DirectInput
// part needs its interface first, then an enumeration, then an open by index, after which effects
// can be created and updated. Closing a device releases what hangs on it, and opening one closes
// the previous first.
std::string utf8(const wchar_t* w) {
  int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return "";
  // The length n includes the terminator because -1 was passed, so the string is one shorter and
  // the second call writes its null onto the string's own. A length of 0 (failure) or 1 (empty)
  // was already returned above.
  std::string s(size_t(n - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
  return s;
}

std::wstring wide(const std::string& s) {
  int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0);
  if (n <= 1) return L"";
  std::wstring w(size_t(n - 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, w.data(), n);
  return w;
}

// XInput: a clean Windows 10 or 11 lacks xinput1_3.dll, so the library is
// looked for at run time rather than linked.
typedef DWORD(WINAPI* GetStateFn)(DWORD, XINPUT_STATE*);
typedef DWORD(WINAPI* SetStateFn)(DWORD, XINPUT_VIBRATION*);
bool xi_tried = false;
const char* xi_name = nullptr;
GetStateFn xi_get = nullptr;
SetStateFn xi_set = nullptr;

void xinput_load() {
  if (xi_tried) return;
  // Set before the search, so a machine without the library is searched once, not on every poll.
  xi_tried = true;
  static const char* names[] = {"xinput1_4.dll", "xinput1_3.dll", "xinput9_1_0.dll"};
  for (const char* name : names) {
    HMODULE m = LoadLibraryA(name);
    if (!m) continue;
    auto get = reinterpret_cast<GetStateFn>(reinterpret_cast<void*>(GetProcAddress(m, "XInputGetState")));
    auto set = reinterpret_cast<SetStateFn>(reinterpret_cast<void*>(GetProcAddress(m, "XInputSetState")));
    // Both functions must be found before any global is set, so xi_get and xi_set are either both
    // valid or both null.
    if (!get || !set) {
      FreeLibrary(m);
      continue;
    }
    // The module is never freed after this point, because these pointers lead into it.
    xi_get = get;
    xi_set = set;
    xi_name = name;
    rt_log(0, "input: XInput from %s", name);
    return;
  }
  rt_log(0, "input: no XInput library; running without Xbox pads");
}

// HID
// The HID class driver refuses a read into a buffer shorter than the
// device's input report length (a Rumblor 4 over Bluetooth declares far
// longer reports than the 128 bytes the pad code looks at), so reads go into
// a buffer of the full length and only its start is handed on.
constexpr int kReadMax = 4096;
// Windows writes to the OVERLAPPED records and read_buf while an operation is pending, so they
// live in this global and must not move or be reset before the operation is over.
struct Hid {
  HANDLE h = INVALID_HANDLE_VALUE;
  HANDLE read_event = nullptr, write_event = nullptr;
  OVERLAPPED read_ov{}, write_ov{};
  // Set only when an operation went pending; one that completed at once leaves its flag false.
  bool reading = false, writing = false;
  int in_len = 0, feature_len = 0;
  uint8_t read_buf[kReadMax] = {};
  std::vector<uint8_t> write_buf;  // sized to the write, which is the device's output report length
};
Hid hid;

// Waits a little for an overlapped operation cancelled or under way.
void settle(HANDLE event, bool& pending) {
  // Waits at most 100 ms, so closing a device that does not respond cannot hang the program.
  if (pending && event) WaitForSingleObject(event, 100);
  pending = false;
}

// DirectInput
IDirectInput8W* di = nullptr;
HWND di_window = nullptr;
IDirectInputDevice8W* wdev = nullptr;
// Instance GUIDs in the order of the list last returned by wheelio_devices; wheelio_open turns its
// index into a device with them.
std::vector<GUID> wguids;
// One slot per WheelEffect, null when not created. The setters and start do nothing on a null
// slot, so callers may use effects the wheel refused.
IDirectInputEffect* effects[kEffCount] = {};

BOOL CALLBACK enum_device(LPCDIDEVICEINSTANCEW inst, LPVOID ctx) {
  auto* list = static_cast<std::vector<std::pair<WheelDevice, GUID>>*>(ctx);
  WheelDevice d;
  d.name = utf8(inst->tszProductName);
  // The low byte holds the main device type; the subtype in the higher bits is dropped.
  d.type = uint8_t(inst->dwDevType & 0xFF);
  list->push_back({d, inst->guidInstance});
  return DIENUM_CONTINUE;
}
BOOL CALLBACK enum_ffb(LPCDIDEVICEINSTANCEW inst, LPVOID ctx) {
  static_cast<std::vector<GUID>*>(ctx)->push_back(inst->guidInstance);
  return DIENUM_CONTINUE;
}

// The same order as WheelRaw::axes and the copies in wheelio_state.
DWORD kAxisOffsets[8] = {DIJOFS_X, DIJOFS_Y, DIJOFS_Z, DIJOFS_RX, DIJOFS_RY, DIJOFS_RZ, DIJOFS_SLIDER(0),
                         DIJOFS_SLIDER(1)};

// The common part of every effect: the X axis, Cartesian, infinite, full gain.
struct EffectRecord {
  DWORD axes[1] = {DIJOFS_X};
  LONG direction[1] = {1};
  // Holds pointers to the two arrays above and to the caller's parameters, so a copied record
  // would still point into the first one, and the parameters must outlive the call that uses it.
  DIEFFECT eff{};
  EffectRecord(void* params, DWORD size) {
    eff.dwSize = sizeof eff;
    eff.dwFlags = DIEFF_CARTESIAN | DIEFF_OBJECTOFFSETS;
    eff.dwDuration = INFINITE;
    eff.dwGain = 10000;
    eff.dwTriggerButton = DIEB_NOTRIGGER;
    eff.cAxes = 1;
    eff.rgdwAxes = axes;
    eff.rglDirection = direction;
    eff.cbTypeSpecificParams = size;
    eff.lpvTypeSpecificParams = params;
  }
};

// Updates one effect in place. The flag limits the change to the type-specific part, so duration,
// gain and direction stay as created.
void set_params(WheelEffect e, void* params, DWORD size) {
  if (!effects[e]) return;
  EffectRecord s(params, size);
  effects[e]->SetParameters(&s.eff, DIEP_TYPESPECIFICPARAMS);
}

}  // namespace

uint64_t indev_ms() { return GetTickCount64(); }

// The top bit means down now. The low bit, pressed since an earlier query, is ignored because it
// depends on who else has asked.
bool indev_key_down(int vk) { return vk > 0 && vk < 256 && (GetAsyncKeyState(vk) & 0x8000) != 0; }

bool indev_xinput_get(int index, XPad& out) {
  xinput_load();
  if (!xi_get) return false;
  XINPUT_STATE s{};
  // An empty slot ends here, and out keeps its previous contents.
  if (xi_get(DWORD(index), &s) != ERROR_SUCCESS) return false;
  out.buttons = s.Gamepad.wButtons;
  out.lt = s.Gamepad.bLeftTrigger;
  out.rt = s.Gamepad.bRightTrigger;
  out.lx = s.Gamepad.sThumbLX;
  out.ly = s.Gamepad.sThumbLY;
  out.rx = s.Gamepad.sThumbRX;
  out.ry = s.Gamepad.sThumbRY;
  return true;
}

void indev_xinput_set(int index, uint16_t left, uint16_t right) {
  xinput_load();
  if (!xi_set) return;
  XINPUT_VIBRATION v{left, right};
  xi_set(DWORD(index), &v);
}

const char* indev_xinput_library() {
  xinput_load();
  return xi_name;
}

std::vector<std::string> hidio_paths() {
  std::vector<std::string> paths;
  GUID guid;
  HidD_GetHidGuid(&guid);
  HDEVINFO set = SetupDiGetClassDevsW(&guid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
  if (set == INVALID_HANDLE_VALUE) return paths;
  SP_DEVICE_INTERFACE_DATA iface{};
  iface.cbSize = sizeof iface;
  for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &guid, i, &iface); ++i) {
    DWORD size = 0;
    // This first call is expected to fail; it is made for the size it reports. An entry without a
    // usable size is skipped, and the rest are still listed.
    SetupDiGetDeviceInterfaceDetailW(set, &iface, nullptr, 0, &size, nullptr);
    if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
    std::vector<uint8_t> mem(size);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(mem.data());
    // Must be the size of the fixed structure, not of the allocated block, or Windows rejects the
    // call.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    if (!SetupDiGetDeviceInterfaceDetailW(set, &iface, detail, size, nullptr, nullptr)) continue;
    paths.push_back(utf8(detail->DevicePath));
  }
  SetupDiDestroyDeviceInfoList(set);
  return paths;
}

bool hidio_open(const std::string& path, HidInfo& info) {
  hidio_close();
  // Shared access lets the open succeed while other programs use the pad, and the overlapped flag
  // is what allows the reads and writes to be started without waiting.
  HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  HIDD_ATTRIBUTES attr{};
  attr.Size = sizeof attr;
  PHIDP_PREPARSED_DATA pre = nullptr;
  HIDP_CAPS caps{};
  // The preparsed data is fetched last, so it exists only when ok is true and is freed in that
  // branch alone.
  bool ok = HidD_GetAttributes(h, &attr) && HidD_GetPreparsedData(h, &pre);
  if (ok) {
    ok = HidP_GetCaps(pre, &caps) == HIDP_STATUS_SUCCESS;
    HidD_FreePreparsedData(pre);
  }
  if (!ok) {
    CloseHandle(h);
    return false;
  }
  info.vendor = attr.VendorID;
  info.product = attr.ProductID;
  info.usage_page = caps.UsagePage;
  info.usage = caps.Usage;
  info.in_len = caps.InputReportByteLength;
  info.out_len = caps.OutputReportByteLength;
  info.feature_len = caps.FeatureReportByteLength;
  // Stored before the events are created, so that hidio_close can clean up everything if one of
  // them fails.
  hid.h = h;
  hid.in_len = caps.InputReportByteLength;
  hid.feature_len = caps.FeatureReportByteLength;
  // Manual-reset events, starting unsignalled: they stay signalled once an operation completes,
  // and each new read or write resets its own.
  hid.read_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  hid.write_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!hid.read_event || !hid.write_event) {
    hidio_close();
    return false;
  }
  return true;
}

// The order matters: cancel, wait for the operations to end, then close the handles they use. It
// also handles a half-opened device, and a second call finds nothing to close because the state is
// reset at the end.
void hidio_close() {
  if (hid.h != INVALID_HANDLE_VALUE) {
    // Cancels the I/O this thread started, which fits the rule that all calls come from the main
    // thread.
    CancelIo(hid.h);
    settle(hid.read_event, hid.reading);
    settle(hid.write_event, hid.writing);
    CloseHandle(hid.h);
  }
  if (hid.read_event) CloseHandle(hid.read_event);
  if (hid.write_event) CloseHandle(hid.write_event);
  hid = Hid{};
}

bool hidio_get_feature(uint8_t id, int len) {
  if (hid.h == INVALID_HANDLE_VALUE || len < 1 || len > kReadMax) return false;
  // The buffer must hold the device's longest feature report.
  if (len < hid.feature_len && hid.feature_len <= kReadMax) len = hid.feature_len;
  std::vector<uint8_t> buf(size_t(len), 0);
  // HidD_GetFeature takes the report ID from the first byte and overwrites the rest with the
  // answer.
  buf[0] = id;
  return HidD_GetFeature(hid.h, buf.data(), ULONG(len)) != FALSE;
}

HidIo hidio_read_start(int len, int* got) {
  *got = 0;
  if (hid.h == INVALID_HANDLE_VALUE) return HidIo::failed;
  // Raised to the device's report length: a request for 128 with an in_len of 500 reads 500 bytes.
  // The count handed back is still capped at 128.
  if (len < hid.in_len) len = hid.in_len;
  if (len < 1 || len > kReadMax) len = kReadMax;
  ResetEvent(hid.read_event);
  hid.read_ov = OVERLAPPED{};
  hid.read_ov.hEvent = hid.read_event;
  DWORD n = 0;
  // A read that completes at once leaves hid.reading false, so hidio_read_result must not be asked
  // about it; it would answer failed.
  if (ReadFile(hid.h, hid.read_buf, DWORD(len), &n, &hid.read_ov)) {
    *got = int(n > 128 ? 128 : n);
    return HidIo::done;
  }
  // ERROR_IO_PENDING is the normal answer when no report is waiting; any other error means the
  // read did not start.
  if (GetLastError() != ERROR_IO_PENDING) return HidIo::failed;
  hid.reading = true;
  return HidIo::pending;
}

HidIo hidio_read_result(int* got) {
  *got = 0;
  if (hid.h == INVALID_HANDLE_VALUE || !hid.reading) return HidIo::failed;
  DWORD n = 0;
  // FALSE asks without waiting. Until the read finishes the error is ERROR_IO_INCOMPLETE; anything
  // else ends the read as failed, and a new one has to be started.
  if (GetOverlappedResult(hid.h, &hid.read_ov, &n, FALSE)) {
    hid.reading = false;
    *got = int(n > 128 ? 128 : n);
    return HidIo::done;
  }
  if (GetLastError() == ERROR_IO_INCOMPLETE) return HidIo::pending;
  hid.reading = false;
  return HidIo::failed;
}

const uint8_t* hidio_read_buffer() { return hid.read_buf; }

bool hidio_write_busy() {
  if (!hid.writing) return false;
  DWORD n = 0;
  // A write that failed also counts as finished, so an error cannot leave the device busy for
  // good.
  if (GetOverlappedResult(hid.h, &hid.write_ov, &n, FALSE) || GetLastError() != ERROR_IO_INCOMPLETE)
    hid.writing = false;
  return hid.writing;
}

HidIo hidio_write_start(const uint8_t* data, int len) {
  // The buffer stays untouched while a write from it is under way.
  if (hid.h == INVALID_HANDLE_VALUE || hid.writing || len < 1 || len > kReadMax) return HidIo::failed;
  ResetEvent(hid.write_event);
  // Copied so that the caller's data may go away at once. The hid.writing check above keeps this
  // from reallocating the buffer under a pending write.
  hid.write_buf.assign(data, data + len);
  hid.write_ov = OVERLAPPED{};
  hid.write_ov.hEvent = hid.write_event;
  if (WriteFile(hid.h, hid.write_buf.data(), DWORD(len), nullptr, &hid.write_ov)) return HidIo::done;
  if (GetLastError() != ERROR_IO_PENDING) return HidIo::failed;
  hid.writing = true;
  return HidIo::pending;
}

void hidio_write_wait(int ms) {
  if (!hid.writing) return;
  WaitForSingleObject(hid.write_event, DWORD(ms));
  // Updates hid.writing after the wait; if the time ran out, the write stays marked as pending.
  hidio_write_busy();
}

bool wheelio_create(void* window) {
  // Stored even when the interface already exists, so a later call can change the window that
  // wheelio_cooperate uses.
  di_window = static_cast<HWND>(window);
  if (di) return true;
  HRESULT hr = DirectInput8Create(GetModuleHandleW(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8W,
                                  reinterpret_cast<void**>(&di), nullptr);
  if (FAILED(hr)) di = nullptr;
  return di != nullptr;
}

void wheelio_release() {
  // The device and its effects go before the interface that created them.
  wheelio_close();
  if (di) di->Release();
  di = nullptr;
}

std::vector<WheelDevice> wheelio_devices() {
  std::vector<WheelDevice> out;
  wguids.clear();
  if (!di) return out;
  std::vector<std::pair<WheelDevice, GUID>> list;
  di->EnumDevices(DI8DEVCLASS_GAMECTRL, enum_device, &list, DIEDFL_ATTACHEDONLY);
  std::vector<GUID> ffb;
  // Force feedback is learnt from a second enumeration limited to such devices; entries are
  // matched to the first list by instance GUID.
  di->EnumDevices(DI8DEVCLASS_GAMECTRL, enum_ffb, &ffb, DIEDFL_ATTACHEDONLY | DIEDFL_FORCEFEEDBACK);
  for (auto& [d, g] : list) {
    for (const GUID& f : ffb)
      if (IsEqualGUID(f, g)) d.ffb = true;
    out.push_back(d);
    wguids.push_back(g);
  }
  return out;
}

bool wheelio_open(int index) {
  wheelio_close();
  if (!di || index < 0 || index >= int(wguids.size())) return false;
  if (FAILED(di->CreateDevice(wguids[size_t(index)], &wdev, nullptr))) {
    wdev = nullptr;
    return false;
  }
  // The format decides the layout GetDeviceState fills, here DIJOYSTATE2, and DirectInput wants it
  // set before the device is acquired.
  if (FAILED(wdev->SetDataFormat(&c_dfDIJoystick2))) {
    wdev->Release();
    wdev = nullptr;
    return false;
  }
  return true;
}

bool wheelio_cooperate(bool exclusive) {
  if (!wdev) return false;
  // Force feedback requires exclusive access. The exclusive level works only while the window is
  // in the foreground; the other keeps reading in the background.
  DWORD level = exclusive ? (DISCL_EXCLUSIVE | DISCL_FOREGROUND) : (DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
  return SUCCEEDED(wdev->SetCooperativeLevel(di_window, level));
}

void wheelio_ranges() {
  if (!wdev) return;
  for (DWORD off : kAxisOffsets) {
    DIPROPRANGE r{};
    r.diph.dwSize = sizeof r;
    r.diph.dwHeaderSize = sizeof r.diph;
    r.diph.dwObj = off;
    r.diph.dwHow = DIPH_BYOFFSET;
    r.lMin = -10000;
    r.lMax = 10000;
    // The result is ignored, because a wheel need not have all eight axes and a missing one should
    // not stop the rest.
    wdev->SetProperty(DIPROP_RANGE, &r.diph);
    DIPROPDWORD dz{};
    dz.diph.dwSize = sizeof dz;
    dz.diph.dwHeaderSize = sizeof dz.diph;
    dz.diph.dwObj = off;
    dz.diph.dwHow = DIPH_BYOFFSET;
    dz.dwData = 0;
    wdev->SetProperty(DIPROP_DEADZONE, &dz.diph);
  }
}

bool wheelio_acquire() { return wdev && SUCCEEDED(wdev->Acquire()); }
void wheelio_unacquire() {
  if (wdev) wdev->Unacquire();
}

void wheelio_autocenter_off() {
  if (!wdev) return;
  DIPROPDWORD p{};
  p.diph.dwSize = sizeof p;
  p.diph.dwHeaderSize = sizeof p.diph;
  // Zero goes with DIPH_DEVICE: the property applies to the whole device, not to one axis.
  p.diph.dwObj = 0;
  p.diph.dwHow = DIPH_DEVICE;
  p.dwData = DIPROPAUTOCENTER_OFF;
  wdev->SetProperty(DIPROP_AUTOCENTER, &p.diph);
}

bool wheelio_poll() { return wdev && SUCCEEDED(wdev->Poll()); }

int32_t wheelio_state(WheelRaw& raw) {
  if (!wdev) return kDiNotInitialized;
  DIJOYSTATE2 js{};
  HRESULT hr = wdev->GetDeviceState(sizeof js, &js);
  // Returned as the raw code, so callers can compare it with constants such as kDiUnplugged; raw
  // is not changed.
  if (FAILED(hr)) return int32_t(hr);
  raw.axes[0] = js.lX;
  raw.axes[1] = js.lY;
  raw.axes[2] = js.lZ;
  raw.axes[3] = js.lRx;
  raw.axes[4] = js.lRy;
  raw.axes[5] = js.lRz;
  raw.axes[6] = js.rglSlider[0];
  raw.axes[7] = js.rglSlider[1];
  // Only the first hat is passed on.
  raw.pov = js.rgdwPOV[0];
  std::memcpy(raw.buttons, js.rgbButtons, sizeof raw.buttons);
  return 0;
}

void wheelio_close() {
  // Effects belong to the device, so they are stopped and released while it still exists. Empty
  // slots are skipped, which makes this fine to call with nothing open.
  for (int e = 0; e < kEffCount; ++e) wheelio_effect_release(WheelEffect(e));
  if (wdev) {
    wdev->Unacquire();
    wdev->Release();
  }
  wdev = nullptr;
}

bool wheelio_effect_create(WheelEffect e) {
  // Asking again for an existing effect reports success without creating a second one.
  if (!wdev || effects[e]) return effects[e] != nullptr;
  // Zeroed parameters mean the effect starts without force until a setter gives it a magnitude or
  // coefficient.
  DICONDITION cond{};
  DICONSTANTFORCE constant{};
  DIPERIODIC periodic{};
  // In microseconds: 40 ms, or 25 cycles a second, until wheelio_set_periodic changes it.
  periodic.dwPeriod = 40000;
  const GUID* guid;
  void* params;
  DWORD size;
  switch (e) {
    case kEffConstant: guid = &GUID_ConstantForce; params = &constant; size = sizeof constant; break;
    case kEffSpring: guid = &GUID_Spring; params = &cond; size = sizeof cond; break;
    case kEffDamper: guid = &GUID_Damper; params = &cond; size = sizeof cond; break;
    case kEffFriction: guid = &GUID_Friction; params = &cond; size = sizeof cond; break;
    default: guid = &GUID_Sine; params = &periodic; size = sizeof periodic; break;
  }
  EffectRecord s(params, size);
  if (FAILED(wdev->CreateEffect(*guid, &s.eff, &effects[e], nullptr))) effects[e] = nullptr;
  return effects[e] != nullptr;
}

void wheelio_effect_start(WheelEffect e) {
  // One iteration is enough, because the effect's duration is infinite; it runs until it is
  // stopped.
  if (effects[e]) effects[e]->Start(1, 0);
}

void wheelio_effect_release(WheelEffect e) {
  if (!effects[e]) return;
  effects[e]->Stop();
  effects[e]->Release();
  effects[e] = nullptr;
}

void wheelio_set_constant(int32_t magnitude) {
  DICONSTANTFORCE c{magnitude};
  set_params(kEffConstant, &c, sizeof c);
}

void wheelio_set_condition(WheelEffect e, int32_t coefficient) {
  DICONDITION c{};
  c.lOffset = 0;
  // The same coefficient on both sides of a zero offset makes the effect symmetrical around the
  // centre, and the saturation of 10000 is DirectInput's maximum, so it adds no lower limit.
  c.lPositiveCoefficient = c.lNegativeCoefficient = coefficient;
  c.dwPositiveSaturation = c.dwNegativeSaturation = 10000;
  c.lDeadBand = 0;
  set_params(e, &c, sizeof c);
}

void wheelio_set_periodic(int32_t magnitude, int32_t period_us) {
  DIPERIODIC p{};
  p.dwMagnitude = DWORD(magnitude);
  p.dwPeriod = DWORD(period_us);
  set_params(kEffPeriodic, &p, sizeof p);
}
