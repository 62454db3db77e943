// Keyboard, XInput and the bindings; the emulated pad report and rumble; menu
// input.
#include "host/input.h"

#include "settings/config.h"
#include "host/input_devices.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

// Merges the XInput pads, the HID pad and the wheel into one XPad, then reads the bindings over
// it. input_poll refreshes the shared state `st`; the report, rumble and menu functions work from
// that snapshot and do not read the pads again, so it has to run before them. Keyboard keys are
// the exception and are asked for directly at the time of use. binding splits a setting into
// alternatives, and each prefix picks a key, pad or wheel source. The globals here carry the motor
// request and race controls to other code.
float g_motor_strong = 0, g_motor_weak = 0;
float g_trig_gas = 0, g_trig_brake = 0;
bool g_wheel_active = false;
float g_wheel_steer = 0;
bool g_pad_steer_active = false;
float g_pad_steer = 0;

namespace {

constexpr uint16_t kDpUp = 0x0001, kDpDown = 0x0002, kDpLeft = 0x0004, kDpRight = 0x0008,
                   kStart = 0x0010, kBack = 0x0020, kA = 0x1000, kB = 0x2000;

// Ties a name used in settings to a bit of the XPad button word. The masks are XInput's own bits,
// so an XInput button word needs no conversion.
struct PadName {
  const char* name;
  uint16_t mask;
};
constexpr PadName kPadButtons[] = {
    {"a", 0x1000},      {"b", 0x2000},     {"x", 0x4000},      {"y", 0x8000},     {"lb", 0x0100},
    {"rb", 0x0200},     {"back", 0x0020},  {"start", 0x0010},  {"ls", 0x0040},    {"rs", 0x0080},
    {"dpup", 0x0001},   {"dpdown", 0x0002}, {"dpleft", 0x0004}, {"dpright", 0x0008},
};

struct KeyName {
  const char* name;
  int vk;
};
// Windows virtual-key codes by binding name. Letters and digits are absent because their codes
// equal their characters, which key_vk and input_key_name handle before searching here.
constexpr KeyName kKeys[] = {
    {"UP", 0x26},       {"DOWN", 0x28},      {"LEFT", 0x25},     {"RIGHT", 0x27},    {"SPACE", 0x20},
    {"ENTER", 0x0D},    {"SHIFT", 0x10},     {"CTRL", 0x11},     {"ALT", 0x12},      {"TAB", 0x09},
    {"BACKSPACE", 0x08}, {"ESC", 0x1B},      {"INSERT", 0x2D},   {"DELETE", 0x2E},   {"HOME", 0x24},
    {"END", 0x23},      {"PGUP", 0x21},      {"PGDN", 0x22},     {"CAPSLOCK", 0x14}, {"F1", 0x70},
    {"F2", 0x71},       {"F3", 0x72},        {"F4", 0x73},       {"F5", 0x74},       {"F6", 0x75},
    {"F7", 0x76},       {"F8", 0x77},        {"F9", 0x78},       {"F10", 0x79},      {"F11", 0x7A},
    {"F12", 0x7B},      {"NUM0", 0x60},      {"NUM1", 0x61},     {"NUM2", 0x62},     {"NUM3", 0x63},
    {"NUM4", 0x64},     {"NUM5", 0x65},      {"NUM6", 0x66},     {"NUM7", 0x67},     {"NUM8", 0x68},
    {"NUM9", 0x69},     {"NUMPLUS", 0x6B},   {"NUMMINUS", 0x6D}, {"NUMMULT", 0x6A},  {"NUMDIV", 0x6F},
    {"NUMDOT", 0x6E},   {"COMMA", 0xBC},     {"PERIOD", 0xBE},   {"MINUS", 0xBD},    {"EQUALS", 0xBB},
    {"SEMICOLON", 0xBA}, {"SLASH", 0xBF},    {"GRAVE", 0xC0},    {"LBRACKET", 0xDB}, {"BACKSLASH", 0xDC},
    {"RBRACKET", 0xDD}, {"QUOTE", 0xDE},
};
static_assert(sizeof kKeys / sizeof kKeys[0] == 57);

// The sixteen button bindings, by bit of the pad's button word.
constexpr const char* kButtonBindings[16] = {
    "d_select", "d_l3", "d_r3", "d_start", "d_up",  "d_right", "d_down",     "d_left",
    "d_l2",     "d_r2", "d_l1", "d_r1",    "d_triangle", "d_circle", "d_cross", "d_square",
};

// Bindings that also steer menus, each with the pad button it stands for there. input_poll uses
// them to turn a wheel control bound to, say, d_cross into the A bit.
constexpr PadName kMenuBindings[] = {
    {"d_cross", kA},      {"d_circle", kB}, {"d_select", kBack}, {"d_start", kStart},
    {"d_up", kDpUp},      {"d_down", kDpDown}, {"d_left", kDpLeft}, {"d_right", kDpRight},
};

constexpr int kMenuKeys[7] = {0x26, 0x28, 0x25, 0x27, 0x0D, 0x20, 0x08};  // up down left right enter space backspace
// Indices into kMenuKeys, so both must keep the same order. The first four also line up with the
// up, down, left, right arrays in input_menu_state.
enum { kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyEnter, kKeySpace, kKeyBackspace };

struct State {
  XPad xs;
  // True while at least one XInput pad, HID pad or wheel is connected; pad_source reads 0
  // otherwise.
  bool xs_ok = false;
  // User index of the first answering XInput pad, or -1.
  int xi_index = -1;
  int active_type = 0;
  HidPadState hid;
  WheelState wheel;
  // Menu buttons pressed through wheel bindings, kept apart from xs.buttons so that they reach the
  // menus without showing up as pad buttons in the game's bindings.
  uint16_t wheel_menu = 0;
  // Buttons hidden from the game until let go. input_poll can only clear bits here;
  // input_suppress_until_release sets them.
  uint16_t held_mask = 0;
  std::vector<int> held_keys;
  bool focused = true;
  // rumble last sent through XInput
  int sent_left = -1, sent_right = -1, sent_index = -1;
  // menu
  int repeat[4] = {};
  // Last call's menu buttons and keys, which input_menu_state compares with the current ones to
  // find new presses.
  uint16_t prev_buttons = 0;
  bool prev_keys[7] = {};
  // Latched by input_keyboard_toggle and consumed by the next input_menu_state.
  bool key_toggle = false;
};
State st;

int key_vk(const std::string& name) {
  if (name.size() == 1) {
    char c = name[0];
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    return -1;
  }
  for (const KeyName& k : kKeys)
    if (name == k.name) return k.vk;
  return -1;
}

bool is_held_key(int vk) { return std::find(st.held_keys.begin(), st.held_keys.end(), vk) != st.held_keys.end(); }

// Picks one direction of an axis and returns it as a positive amount: -0.7 gives 0.7 with '-', 0
// with '+', and stays -0.7 with no suffix.
float half(float v, char suffix) {
  if (suffix == '+') return std::max(v, 0.0f);
  if (suffix == '-') return std::max(-v, 0.0f);
  return v;
}

// Takes the name by value because the direction suffix is cut off before the lookup. The suffix
// affects sticks only; triggers and buttons return 0 .. 1 whatever it is, and unknown names read
// 0.
float pad_source(std::string name) {
  if (!st.xs_ok) return 0;
  char suffix = 0;
  if (!name.empty() && (name.back() == '+' || name.back() == '-')) {
    suffix = name.back();
    name.pop_back();
  }
  int16_t axis;
  if (name == "lx") axis = st.xs.lx;
  else if (name == "ly") axis = st.xs.ly;
  else if (name == "rx") axis = st.xs.rx;
  else if (name == "ry") axis = st.xs.ry;
  else if (name == "lt") return st.xs.lt / 255.0f;
  else if (name == "rt") return st.xs.rt / 255.0f;
  else {
    for (const PadName& b : kPadButtons)
      if (name == b.name) return (st.xs.buttons & b.mask) ? 1.0f : 0.0f;
    return 0;
  }
  // The negative end reaches -32768, which would divide to slightly below -1, hence the clamp
  // before the direction is applied.
  return half(std::max(float(axis) / 32767.0f, -1.0f), suffix);
}

float alternative(const std::string& a) {
  if (a.compare(0, 4, "key.") == 0) {
    int vk = key_vk(a.substr(4));
    // Key state is read whichever window has the focus, so the focus check keeps typing elsewhere
    // out of the game. Keys suppressed by input_suppress_until_release read as up until released.
    return (vk >= 0 && st.focused && indev_key_down(vk) && !is_held_key(vk)) ? 1.0f : 0.0f;
  }
  if (a.compare(0, 4, "pad.") == 0) return pad_source(a.substr(4));
  if (a.compare(0, 6, "wheel.") == 0) return wheel_source(a.substr(6));
  return 0;
}

std::string setting(const std::string& name) { return config_str(("input." + name).c_str(), ""); }

// A number setting; `fallback` when it is empty or not a number.
double number(const char* key, double fallback) {
  std::string v = config_str(key, "");
  if (v.empty()) return fallback;
  // from_chars reads the C locale's form whatever the process locale is.
  const char* p = v.data();
  const char* end = p + v.size();
  while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
  // from_chars does not accept a leading plus, so it is skipped by hand.
  if (p < end && *p == '+') ++p;
  double d = 0;
  auto r = std::from_chars(p, end, d);
  // from_chars also parses "inf" and "nan"; the finite check sends those to the fallback, so
  // callers can clamp the result.
  if (r.ec != std::errc() || !std::isfinite(d)) return fallback;
  return d;
}

// Rounds and clamps, so 1 gives 32767, -1 gives -32767 and anything beyond the range saturates
// instead of wrapping.
int16_t to_axis(float v) {
  long r = std::lround(double(v) * 32767.0);
  return int16_t(std::clamp(r, -32768L, 32767L));
}
uint8_t to_trigger(float v) { return uint8_t(std::clamp(std::lround(double(v) * 255.0), 0L, 255L)); }
// The value pushed further from centre wins, and a tie keeps the first argument. An idle device
// therefore doesn't cancel the stick of another.
int16_t larger(int16_t xi, int16_t other) { return std::abs(int(other)) > std::abs(int(xi)) ? other : xi; }

// Shapes one stick value: dead zone, then the curve, sign kept.
float shape(float s, float d, float c) {
  float m = std::fabs(s);
  // Rescales what lies past the dead zone to 0 .. 1, so motion starts at zero instead of jumping.
  // With d 0.08 and s 0.54, k is 0.46 / 0.92 = 0.5, and a curve of 2 makes it 0.25. Callers must
  // keep d below 1 to avoid dividing by zero, and c above 0, since pow(0, 0) is 1 and would turn a
  // centred stick into full deflection.
  float k = m > d ? std::min((m - d) / (1 - d), 1.0f) : 0.0f;
  float v = std::pow(k, c);
  return s < 0 ? -v : v;
}

// Maps -1 .. 1 to a byte centred on 128: 0 gives 128, -1 gives 1, and 1 rounds to 256 and is
// clamped to 255.
uint8_t stick_byte(float v) { return uint8_t(std::clamp(std::lround(double(v) * 127.5 + 128.0), 0L, 255L)); }

}  // namespace

// Understands "b" plus a number, "hat_" plus a direction, and the axis names with an optional + or
// -. Buttons and hat give 0 or 1. Without a wheel, or for an unknown name, the value is 0.
float wheel_source(const std::string& name) {
  const WheelState& w = st.wheel;
  if (!w.connected) return 0;
  if (name.size() >= 2 && name[0] == 'b' && name[1] >= '0' && name[1] <= '9') {
    unsigned n = 0;
    for (size_t i = 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
      n = n * 10 + unsigned(name[i] - '0');
      // Stops inside the loop, so a long number cannot overflow n and the shift below stays within
      // the 64-bit button word.
      if (n > 63) return 0;
    }
    return (w.buttons >> n) & 1 ? 1.0f : 0.0f;
  }
  if (name.compare(0, 4, "hat_") == 0) {
    if (w.hat < 0) return 0;
    int h = w.hat;
    std::string d = name.substr(4);
    // The sectors include both ends, so a diagonal presses two directions: 45 is up and right, 135
    // is right and down.
    if (d == "up") return (h <= 45 || h >= 315) ? 1.0f : 0.0f;
    if (d == "right") return (h >= 45 && h <= 135) ? 1.0f : 0.0f;
    if (d == "down") return (h >= 135 && h <= 225) ? 1.0f : 0.0f;
    if (d == "left") return (h >= 225 && h <= 315) ? 1.0f : 0.0f;
    return 0;
  }
  std::string axis = name;
  char suffix = 0;
  if (!axis.empty() && (axis.back() == '+' || axis.back() == '-')) {
    suffix = axis.back();
    axis.pop_back();
  }
  for (int i = 0; i < 8; ++i)
    if (axis == kWheelAxisNames[i]) return half(w.axes[i], suffix);
  return 0;
}

// The alternative furthest from zero wins with its sign kept: 0.4 and -0.9 give -0.9. On a tie the
// earlier one stays. An unset binding gives 0. Settings are looked up on every call, with nothing
// cached here.
float binding(const std::string& name) {
  float best = 0;
  for (const std::string& a : split_alts(setting(name))) {
    float v = alternative(a);
    if (std::fabs(v) > std::fabs(best)) best = v;
  }
  return best;
}

// The reverse of key_vk: a name returned here leads back to the same key.
std::string input_key_name(int vk) {
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, char(vk));
  for (const KeyName& k : kKeys)
    if (k.vk == vk) return k.name;
  return "";
}

void input_poll() {
  XPad xi;
  st.xi_index = -1;
  for (int i = 0; i < 4; ++i) {
    XPad p;
    if (indev_xinput_get(i, p)) {
      xi = p;
      st.xi_index = i;
      break;
    }
  }
  // A pad that comes back gets the current rumble even when it is unchanged.
  if (st.xi_index < 0) st.sent_left = st.sent_right = st.sent_index = -1;
  hidpad_poll(st.hid);

  if (st.xi_index >= 0) {
    // Only a clear push counts as use, so that stick drift doesn't switch the active type. 12000
    // is about 37 % of full travel.
    auto busy = [](int16_t v) { return std::abs(int(v)) > 12000; };
    if (xi.buttons || xi.lt > 40 || xi.rt > 40 || busy(xi.lx) || busy(xi.ly) || busy(xi.rx) || busy(xi.ry))
      st.active_type = 1;
  }

  XPad m = xi;
  if (st.hid.connected) {
    XPad h;
    h.lx = to_axis(st.hid.lx);
    h.ly = to_axis(st.hid.ly);
    h.rx = to_axis(st.hid.rx);
    h.ry = to_axis(st.hid.ry);
    h.lt = to_trigger(st.hid.l2);
    h.rt = to_trigger(st.hid.r2);
    // Indexed by HID button bit. Bits 8 and 11 both become back, and bit 10 maps to nothing, so on
    // its own it does not count as activity below.
    static constexpr uint16_t kHidToX[16] = {0x1000, 0x2000, 0x4000, 0x8000, 0x0100, 0x0200, 0x0040, 0x0080,
                                             0x0020, 0x0010, 0,      0x0020, 0x0001, 0x0002, 0x0004, 0x0008};
    for (int b = 0; b < 16; ++b)
      if (st.hid.buttons & (1u << b)) h.buttons |= kHidToX[b];
    auto busy = [](int16_t v) { return std::abs(int(v)) > 12000; };
    // Runs after the XInput check, so the HID pad wins when both are in use in the same poll.
    if (busy(h.lx) || busy(h.ly) || busy(h.rx) || busy(h.ry) || h.lt > 40 || h.rt > 40 || h.buttons)
      st.active_type = 2;
    // Buttons add up, triggers take the greater value and each stick axis takes the stronger
    // deflection, so several pads can be used together.
    m.buttons |= h.buttons;
    m.lt = std::max(m.lt, h.lt);
    m.rt = std::max(m.rt, h.rt);
    m.lx = larger(m.lx, h.lx);
    m.ly = larger(m.ly, h.ly);
    m.rx = larger(m.rx, h.rx);
    m.ry = larger(m.ry, h.ry);
  }

  wheel_poll(st.wheel);
  const WheelState& w = st.wheel;
  if (w.connected) {
    for (int b = 0; b < 64; ++b) {
      if (!((w.buttons >> b) & 1)) continue;
      // Each pressed wheel button can act as a pad button through its wheel.button_<n> setting.
      // This happens before st.xs is stored, so the "pad." bindings see it too.
      std::string v = config_str(("wheel.button_" + std::to_string(b)).c_str(), "");
      for (const PadName& p : kPadButtons)
        if (v == p.name) m.buttons |= p.mask;
    }
    if (w.buttons || w.gas > 0.2f || w.brake > 0.2f || std::fabs(w.steer) > 0.2f) st.active_type = 1;
  }

  st.xs_ok = st.xi_index >= 0 || st.hid.connected || w.connected;
  st.xs = m;

  st.wheel_menu = 0;
  if (w.connected) {
    for (const PadName& mb : kMenuBindings) {
      for (const std::string& a : split_alts(setting(mb.name))) {
        // Pad alternatives already reach the menu through xs.buttons, and menu keys are fixed, so
        // only the wheel ones are evaluated.
        if (a.compare(0, 6, "wheel.") != 0) continue;
        if (std::fabs(wheel_source(a.substr(6))) >= 0.5f) {
          st.wheel_menu |= mb.mask;
          break;
        }
      }
    }
  }

  // Must follow the assignment of st.xs: a button missing from this poll loses its suppression,
  // and its next press counts again.
  st.held_mask &= st.xs.buttons;
  st.held_keys.erase(std::remove_if(st.held_keys.begin(), st.held_keys.end(),
                                    [](int vk) { return !indev_key_down(vk); }),
                     st.held_keys.end());
}

void input_set_focus(bool focused) {
  st.focused = focused;
  wheel_set_focus(focused);
}

bool input_focused() { return st.focused; }

int input_active_pad_type() { return st.active_type; }
const HidPadState& input_hid_state() { return st.hid; }
const WheelState& input_wheel_state() { return st.wheel; }

// Builds the report from the bindings and refreshes the race control globals on the way. A port
// other than 0, or a buffer under 8 bytes, gets the no-pad answer and leaves the globals alone.
void input_pad_report(int port, uint8_t* out, int capacity, int* count) {
  if (port != 0 || capacity < 8) {
    if (capacity >= 1) out[0] = 0xFF;
    *count = capacity >= 1 ? 1 : 0;
    return;
  }
  uint16_t saved = st.xs.buttons;
  // Suppressed buttons are hidden only while the bindings are evaluated. Both return paths below
  // put the saved word back, because the menus need the real buttons.
  st.xs.buttons &= uint16_t(~st.held_mask);

  // The button word is active low: it starts with all bits set, and a pressed button clears its
  // bit.
  uint16_t buttons = 0xFFFF;
  for (int bit = 0; bit < 16; ++bit)
    if (std::fabs(binding(kButtonBindings[bit])) >= 0.5f) buttons &= uint16_t(~(1u << bit));
  bool digital = config_str("input.controller", "rumblor") == "digital";

  float t = float(std::clamp(number("input.trigger_deadzone", 0.02), 0.0, 0.99));
  auto dead = [t](float v) {
    v = std::fabs(v);
    // Same rescaling as the sticks: with t 0.02, an input of 0.51 gives 0.49 / 0.98 = 0.5. The
    // 0.99 limit on t keeps the divisor above zero.
    return v > t ? (v - t) / (1 - t) : 0.0f;
  };
  float pad_gas = dead(binding("gas")), pad_brake = dead(binding("brake"));
  const WheelState& w = st.wheel;
  float wheel_gas = w.connected ? w.gas : 0, wheel_brake = w.connected ? w.brake : 0;
  float gas = std::max(pad_gas, wheel_gas), brake = std::max(pad_brake, wheel_brake);
  bool analog_triggers = g_cfg.analog_triggers != 0;
  // With analogue triggers off the globals stay 0, and gas and brake travel through the right
  // stick's vertical byte instead.
  g_trig_gas = analog_triggers ? gas : 0;
  g_trig_brake = analog_triggers ? brake : 0;
  g_wheel_active = w.connected != 0;
  g_wheel_steer = w.connected ? w.steer : 0;
  // Cleared before the mode split, so a digital report leaves pad steering marked inactive.
  g_pad_steer_active = false;
  g_pad_steer = 0;

  out[0] = 0x00;
  out[1] = digital ? 0x41 : 0x73;
  if (digital) {
    float s = binding("steer"), y = binding("steer_y");
    // Digital mode has no stick bytes, so past half travel the steering presses the d-pad. Bits 4
    // to 7 are up, right, down and left, as in kButtonBindings.
    if (s < -0.5f) buttons &= uint16_t(~(1u << 7));
    if (s > 0.5f) buttons &= uint16_t(~(1u << 5));
    if (y > 0.5f) buttons &= uint16_t(~(1u << 4));
    if (y < -0.5f) buttons &= uint16_t(~(1u << 6));
    out[2] = uint8_t(buttons);
    out[3] = uint8_t(buttons >> 8);
    *count = 4;
    st.xs.buttons = saved;
    return;
  }
  out[2] = uint8_t(buttons);
  out[3] = uint8_t(buttons >> 8);

  float d = float(std::clamp(number("input.steer_deadzone", 0.08), 0.0, 0.99));
  float c = float(std::max(number("input.steer_curve", 1.0), 0.1));
  float S = shape(binding("steer"), d, c), Y = shape(binding("steer_y"), d, c);
  g_pad_steer_active = true;
  // Published before the wheel is merged in, so this holds the stick's share alone; the wheel's
  // own is in g_wheel_steer.
  g_pad_steer = S;
  if (w.connected && std::fabs(w.steer) > std::fabs(S)) S = w.steer;
  // Gas and brake share one axis here: full gas gives -1, full brake 1, and both together cancel
  // to the centre.
  float V = analog_triggers ? -binding("right_y") : brake - gas;
  out[4] = stick_byte(binding("right_x"));
  out[5] = stick_byte(std::clamp(V, -1.0f, 1.0f));
  out[6] = stick_byte(S);
  // Negated because up is positive in the bindings but a low byte in the report.
  out[7] = stick_byte(-Y);
  *count = 8;
  st.xs.buttons = saved;
}

// The large motor is proportional, the small one just on or off: any nonzero byte gives 1.
void input_pad_motors(uint8_t small, uint8_t large) {
  g_motor_strong = float(large) / 255.0f;
  g_motor_weak = small ? 1.0f : 0.0f;
}

void input_set_rumble(float low, float high, const TriggerFx& left, const TriggerFx& right, uint32_t light) {
  float scale = float(g_cfg.vibration) / 100.0f;
  auto limit = [](float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; };  // NaN gives 0
  // Losing the focus silences the motors at the next call, without the caller having to stop them.
  low = st.focused ? limit(low * scale) : 0;
  high = st.focused ? limit(high * scale) : 0;
  if (st.xi_index >= 0) {
    int l = int(std::lround(low * 65535.0f)), r = int(std::lround(high * 65535.0f));
    // XInput is written only when a level or the pad index changes. The HID pad below gets its
    // output on every call.
    if (l != st.sent_left || r != st.sent_right || st.xi_index != st.sent_index) {
      indev_xinput_set(st.xi_index, uint16_t(l), uint16_t(r));
      st.sent_left = l;
      st.sent_right = r;
      st.sent_index = st.xi_index;
    }
  }
  if (st.hid.connected) {
    HidPadOutput o;
    o.low = low;
    o.high = high;
    o.triggers = 1;
    bool fx = st.focused && g_cfg.trigger_effects;
    o.left = fx ? left : kTriggerOff;
    o.right = fx ? right : kTriggerOff;
    o.light = light;
    hidpad_output(o);
  }
}

void input_shutdown() {
  int index = st.xi_index >= 0 ? st.xi_index : st.sent_index;
  if (index >= 0) indev_xinput_set(index, 0, 0);
  st.sent_left = st.sent_right = 0;
  hidpad_shutdown();
  wheel_shutdown();
}

// Turns held controls into one-call events for the panels. It advances the repeat counters and
// stores the previous state, so it should run once per frame. It reads xs.buttons directly, so
// suppression towards the game doesn't hide presses from the menus.
void input_menu_state(MenuInput& out) {
  out = MenuInput{};
  uint16_t B = uint16_t(st.wheel_menu | st.xs.buttons);
  int16_t x = st.xs.lx, y = st.xs.ly;
  bool held[4] = {
      y > 16000 || (B & kDpUp),
      y < -16000 || (B & kDpDown),
      (B & kDpLeft) || x < -16000,
      (B & kDpRight) || x > 16000,
  };
  uint8_t* dirs[4] = {&out.up, &out.down, &out.left, &out.right};
  for (int i = 0; i < 4; ++i) {
    if (!held[i]) {
      st.repeat[i] = 0;
      continue;
    }
    int c = st.repeat[i];
    // Fires on the first call, then once the counter reaches 30 and every 6 calls after that,
    // which gives a held direction a delay before it repeats.
    if (c == 0 || (c > 24 && c % 6 == 0)) *dirs[i] = 1;
    ++st.repeat[i];
  }
  bool now[7], went[7];
  for (int k = 0; k < 7; ++k) {
    now[k] = indev_key_down(kMenuKeys[k]);
    went[k] = st.focused && now[k] && !st.prev_keys[k];
    // Updated without the focus too, so a key already down when the window regains the focus is
    // not taken for a new press.
    st.prev_keys[k] = now[k];
  }
  // Arrow keys step once per press; the repeat above belongs to the pad and wheel directions.
  for (int i = 0; i < 4; ++i)
    if (went[i]) *dirs[i] = 1;
  // Bits down now but not in the previous call, so holding a button does not accept or go back
  // twice.
  uint16_t fresh = uint16_t(B & ~st.prev_buttons);
  out.accept = (fresh & kA) || went[kKeyEnter] || went[kKeySpace];
  out.back = went[kKeyBackspace] || (fresh & kB);
  out.toggle = (fresh & kBack) || st.key_toggle;
  out.key_toggle = st.key_toggle;
  out.select_held = (B & kBack) != 0;
  st.key_toggle = false;
  st.prev_buttons = B;
}

void input_keyboard_toggle() { st.key_toggle = true; }

void input_suppress_until_release() {
  // Takes the merged buttons of the last poll, so it covers what was down then; a button pressed
  // afterwards works at once.
  st.held_mask = st.xs.buttons;
  st.held_keys.clear();
  // Enter, Space, Esc, Backspace and F1. The list is rebuilt on each call, and other keys are not
  // suppressed.
  for (int vk : {0x0D, 0x20, 0x1B, 0x08, 0x70})
    if (indev_key_down(vk)) st.held_keys.push_back(vk);
}

void input_reset_for_tests() {
  // The defaults restore the focus and set the sent rumble levels to -1, so the next rumble is
  // written again.
  st = State{};
  g_motor_strong = g_motor_weak = 0;
  g_trig_gas = g_trig_brake = 0;
  g_wheel_active = g_pad_steer_active = false;
  g_wheel_steer = g_pad_steer = 0;
  hidpad_reset_for_tests();
  wheel_reset_for_tests();
}
