// Binding capture on the Button Mapping page: after Cross on a column, the
// next new input of that column's devices becomes the action's binding there.
// Inputs already down when the capture starts count only once released and
// pressed again, since the press that started it is usually still held. And
// the short texts that show a binding to the player.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "frontend/custom_race_showroom.h"
#include "launcher/launcher_services.h"
#include "launcher/options_rows.h"
#include "launcher/options_state.h"
#include "settings/bindings.h"
#include "settings/config.h"

namespace options {

// Turns one fresh input into a stored binding, and bindings back into text. start_capture copies
// the state of the devices into cap; options_pages_frame then compares live input with that copy
// once a frame, through the scan for the chosen column, and hands the first new input to store.
// Bindings are alternatives such as "pad.a" or "wheel.b3", whose prefix tells the column: 0 pad, 1
// keyboard, 2 wheel. A cap.action of -1 means that no capture is running, and the queries, the
// prompt and the frame step all depend on it.
const char* const kColName[3] = {"Controller", "Keyboard", "Wheel"};

namespace {

// Key codes run from 1 to 255, so loops over them start at 1 and stop before kKeys.
constexpr int kEsc = 27, kKeys = 256;
constexpr uint64_t kTimeoutMs = 6000;
// These two are counted in frames, unlike the timeout above, which is in milliseconds.
constexpr int kCancelFrames = 180, kStoredFrames = 240;
constexpr int32_t kCancelSound = 3, kStoredSound = 5;
// kActs' analogue actions (Act::axis): their wheel axis lives in its own setting.
constexpr const char* kAxisKey[4] = {nullptr, "steer_axis", "gas_axis", "brake_axis"};
// Indexed by Act::axis like kAxisKey: 1 steering, 2 gas, 3 brake. Entry 0 belongs to actions
// without an axis and stays null, so test axis_key before using either table's text.
constexpr const char* kAxisDefault[4] = {nullptr, "x", "y", "rz"};
// Actions from kFirstButtonAct on give up an input when another of them takes it; actions 0 to 2
// may share theirs.
constexpr int kSteerAxis = 1, kFirstButtonAct = 3;

// Tables of these are searched from the front, so their order decides between two buttons pressed
// in the same frame. Two bits may carry one name.
struct Name {
  uint32_t bit;
  const char* name;
};
// XInput's buttons, in the order a capture tests them.
constexpr Name kXb[14] = {{0x1000, "a"},     {0x2000, "b"},    {0x4000, "x"},      {0x8000, "y"},
                          {0x0100, "lb"},    {0x0200, "rb"},   {0x0020, "back"},   {0x0010, "start"},
                          {0x0040, "ls"},    {0x0080, "rs"},   {0x0001, "dpup"},   {0x0002, "dpdown"},
                          {0x0004, "dpleft"}, {0x0008, "dpright"}};
// The HID pad's buttons by bit, the console pad's shapes bound as XInput's
// letters; its home button is not bindable.
constexpr Name kHb[15] = {{1u << 0, "a"},      {1u << 1, "b"},       {1u << 2, "x"},       {1u << 3, "y"},
                          {1u << 4, "lb"},     {1u << 5, "rb"},      {1u << 8, "back"},    {1u << 11, "back"},
                          {1u << 9, "start"},  {1u << 6, "ls"},      {1u << 7, "rs"},      {1u << 12, "dpup"},
                          {1u << 13, "dpdown"}, {1u << 14, "dpleft"}, {1u << 15, "dpright"}};
struct Shown {
  const char* name;
  const char* text;
};
// The size must equal the number of entries: a spare one would hold a null name, which
// source_label compares as a string. A name that is not listed is shown as it is stored.
constexpr Shown kPadNames[28] = {
    {"a", "A"},           {"b", "B"},          {"x", "X"},         {"y", "Y"},
    {"lb", "LB"},         {"rb", "RB"},        {"lt", "LT"},       {"rt", "RT"},
    {"back", "View"},     {"start", "Menu"},   {"ls", "LS Click"}, {"rs", "RS Click"},
    {"dpup", "D-pad Up"}, {"dpdown", "D-pad Down"}, {"dpleft", "D-pad Left"}, {"dpright", "D-pad Right"},
    {"lx", "L Stick"},    {"ly", "L Stick Y"}, {"rx", "R Stick"},  {"ry", "R Stick Y"},
    {"lx-", "LS Left"},   {"lx+", "LS Right"}, {"ly+", "LS Up"},   {"ly-", "LS Down"},
    {"rx-", "RS Left"},   {"rx+", "RS Right"}, {"ry+", "RS Up"},   {"ry-", "RS Down"},
};

// What each device looked like when last scanned. "New" means down now but not down here.
struct Capture {
  int action = -1;
  int column = 0;
  uint64_t start = 0;
  bool answered[4] = {};
  uint16_t pad_buttons[4] = {};
  uint8_t pad_lt[4] = {}, pad_rt[4] = {};
  uint32_t hid_buttons = 0;
  float hid_l2 = 0, hid_r2 = 0;
  uint64_t wheel_buttons = 0;
  // Negative while the hat is centred, otherwise its angle in degrees.
  int wheel_hat = -1;
  // The position at the start of the capture. Unlike buttons and hat it is not refreshed by
  // wheel_scan, so a slow turn still adds up to the distance needed.
  float wheel_axes[8] = {};
  bool keys[kKeys] = {};  // 1 .. 255 used
};
Capture cap;

// A string shorter than the prefix compares unequal, so no length check is needed.
bool starts(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

std::string action_key(int action) { return std::string("input.") + kActs[action].key; }

// The analogue action's wheel axis setting, else null.
const char* axis_key(int action) { return kAxisKey[kActs[action].axis]; }

// A stick of a pad, -1 .. 1: the alternative it gives, empty when under 0.75.
std::string stick(const char* axis, float v, bool steering) {
  // At -0.8 on "lx" the result is "pad.lx-", or "pad.lx" for Steering, which takes the whole axis
  // instead of one half.
  if (std::fabs(v) < 0.75f) return {};
  return std::string("pad.") + axis + (steering ? "" : v > 0 ? "+" : "-");
}

// A pad's new input: a button newly down (the first of `table`), else a
// trigger that rose, else a stick half (a whole horizontal stick for
// Steering) at 0.75 or more.
template <size_t N>
std::string pad_input(uint32_t went, const Name (&table)[N], bool lt_rose, bool rt_rose, const float (&sticks)[4],
                      bool steering) {
  // Steering needs an axis, so buttons and triggers are passed over and the capture goes on
  // waiting.
  if (!steering) {
    // With 0x1001 newly down in kXb the answer is "pad.a", because "a" is listed before "dpup".
    for (const Name& b : table)
      if (went & b.bit) return std::string("pad.") + b.name;
    if (lt_rose) return "pad.lt";
    if (rt_rose) return "pad.rt";
  }
  // Same order as the arrays built by xinput_scan and hid_scan; the odd places must stay the
  // vertical axes.
  static const char* const kSticks[4] = {"lx", "ly", "rx", "ry"};
  for (int a = 0; a < 4; ++a) {
    const bool vertical = a % 2 == 1;
    if (steering && vertical) continue;
    std::string found = stick(kSticks[a], sticks[a], steering);
    if (!found.empty()) return found;
  }
  return {};
}

// Looks at the four pad slots in turn; the lowest one with a new input wins.
std::string xinput_scan(bool steering) {
  for (int i = 0; i < 4; ++i) {
    HostPad p;
    if (!g_launcher_host.pad(i, p)) continue;
    // Scaled to about -1 .. 1, so 24576 is the first reading to reach the 0.75 that stick asks
    // for.
    const float sticks[4] = {float(p.lx) / 32767.0f, float(p.ly) / 32767.0f, float(p.rx) / 32767.0f,
                             float(p.ry) / 32767.0f};
    // Masking with the old state leaves the bits that went down since the last scan: 0x1100 now
    // against 0x0100 before gives 0x1000, "a".
    const std::string found = pad_input(p.buttons & ~uint32_t(cap.pad_buttons[i]), kXb,
                                        p.lt >= 181 && cap.pad_lt[i] <= 119, p.rt >= 181 && cap.pad_rt[i] <= 119,
                                        sticks, steering);
    // Refreshed whether or not something was found, so a released button loses its bit and its
    // next press counts as new.
    cap.pad_buttons[i] = p.buttons;
    cap.pad_lt[i] = p.lt, cap.pad_rt[i] = p.rt;
    if (!found.empty()) return found;
  }
  return {};
}

// The same test for the single HID pad, whose readings are already floats. It runs only when
// xinput_scan found nothing.
std::string hid_scan(bool steering) {
  HostHidPad p;
  g_launcher_host.hid_pad(p);
  if (!p.connected) return {};
  const float sticks[4] = {p.lx, p.ly, p.rx, p.ry};
  const std::string found = pad_input(p.buttons & ~cap.hid_buttons, kHb, p.l2 > 0.7f && cap.hid_l2 < 0.45f,
                                      p.r2 > 0.7f && cap.hid_r2 < 0.45f, sticks, steering);
  cap.hid_buttons = p.buttons;
  cap.hid_l2 = p.l2, cap.hid_r2 = p.r2;
  return found;
}

// Walks the whole keyboard and keeps cap.keys in step with it. With `taking` false it does just
// that, and returns an empty string.
std::string key_scan(bool taking) {
  std::string found;
  for (int vk = 1; vk < kKeys; ++vk) {
    if (!g_launcher_host.key_down(vk)) {
      cap.keys[vk] = false;
      continue;
    }
    if (cap.keys[vk]) continue;
    // Marked before the tests below, so a key pressed while not taking, or one without a name,
    // must be let go before it can count.
    cap.keys[vk] = true;
    // Esc cannot be bound here; options_pages_frame uses it to cancel.
    if (vk == kEsc || !taking) continue;
    const std::string name = g_launcher_host.key_name(vk);
    if (!name.empty()) return "key." + name;
  }
  return found;
}

// Quarter turns centred on the four directions, the lower edge belonging to each: 44 is up, 45
// right, 135 down, 225 left and 315 up again. The caller has already ruled out a negative angle.
const char* hat_name(int deg) {
  if (deg < 45 || deg >= 315) return "hat_up";
  if (deg < 135) return "hat_right";
  if (deg < 225) return "hat_down";
  return "hat_left";
}

// Gathers the furthest moved axis, the new buttons and the hat first, then picks by the kind of
// action. The button and hat memory is updated before any return for the same reason as in the pad
// scans.
std::string wheel_scan(int action) {
  HostWheel w;
  g_launcher_host.wheel_input(w);
  if (!w.connected) return {};
  int moved = -1;
  float most = 0;
  for (int i = 0; i < 8; ++i) {
    const float d = std::fabs(w.axes[i] - cap.wheel_axes[i]);
    // Strictly greater, so the lower index wins a tie and `moved` stays -1 when nothing has moved.
    if (d > most) most = d, moved = i;
  }
  const uint64_t went = w.buttons & ~cap.wheel_buttons;
  cap.wheel_buttons = w.buttons;
  // Only leaving the centre counts; rolling from one direction to another does not.
  const bool hat_went = w.hat >= 0 && cap.wheel_hat < 0;
  cap.wheel_hat = w.hat;
  const int axis = kActs[action].axis;
  if (axis != 0) {
    // Analogue actions take an axis and ignore buttons. An axis that started at -1 and reads -0.45
    // has moved 0.55: enough for a pedal, but short of the 0.6 a button action needs below.
    const float needed = axis == kSteerAxis ? 0.25f : 0.5f;
    return moved >= 0 && most > needed ? std::string("wheel.") + kWheelAxisNames[moved] : std::string();
  }
  if (went) {
    // Finds the lowest set bit, so 12 (binary 1100) gives "wheel.b2". The loop ends because `went`
    // is not zero.
    int b = 0;
    while (!(went >> b & 1)) ++b;
    return "wheel.b" + std::to_string(b);
  }
  if (hat_went) return std::string("wheel.") + hat_name(w.hat);
  // The sign is that of the movement, not of the reading: going from 1.0 to 0.2 gives "-".
  if (moved >= 0 && most > 0.6f)
    return std::string("wheel.") + kWheelAxisNames[moved] + (w.axes[moved] > cap.wheel_axes[moved] ? "+" : "-");
  return {};
}

// The action's alternatives without those of `column`.
std::vector<std::string> without_column(int action, int column) {
  // An alternative with no known prefix has column -1 and therefore survives, whichever column is
  // replaced.
  std::vector<std::string> alts = split_alts(bind_spec(action));
  alts.erase(std::remove_if(alts.begin(), alts.end(), [&](const std::string& a) { return alt_column(a) == column; }),
             alts.end());
  return alts;
}

bool write_binding(int action, const std::vector<std::string>& alts) {
  return put("input", kActs[action].key, join_alts(alts.begin(), alts.end()));
}

// Writes the captured input, ends the capture and reports the result. An analogue action in the
// wheel column has its own axis setting; everything else goes into the action's list of
// alternatives.
void store(const std::string& alt) {
  const int action = cap.action;
  bool written = true;
  std::string taken_from;
  if (cap.column == 2 && axis_key(action)) {
    // The setting holds the bare axis name, so "wheel.rz" is stored as "rz"; column_text puts the
    // prefix back.
    const std::string axis = alt.substr(std::strlen("wheel."));
    written = put("wheel", axis_key(action), axis);
    // A pedal named by its axis now, not by the older per-pedal setting.
    if (kActs[action].axis != kSteerAxis) config_set_mem(std::string("wheel.") + (kActs[action].axis == 2 ? "gas_pedal" : "brake_pedal"), "");
  } else {
    // Replaces this column's bindings and keeps the others: pad.a and key.SPACE with a new pad.b
    // become key.SPACE and pad.b.
    std::vector<std::string> alts = without_column(action, cap.column);
    alts.push_back(alt);
    written = write_binding(action, alts);
    // An input serves one button action at a time, so it is taken away from any other that lists
    // it.
    if (action >= kFirstButtonAct) {
      for (int other = kFirstButtonAct; other < 19; ++other) {
        if (other == action) continue;
        std::vector<std::string> theirs = split_alts(bind_spec(other));
        const auto it = std::find(theirs.begin(), theirs.end(), alt);
        if (it == theirs.end()) continue;
        theirs.erase(it);
        // &= still runs the write after an earlier failure, and keeps that failure for the
        // message.
        written &= write_binding(other, theirs);
        taken_from = kActs[other].label;
      }
    }
  }
  cap.action = -1;
  std::string text = std::string(kActs[action].label) + ": " + source_label(alt);
  if (!taken_from.empty()) text += "  (no longer on " + taken_from + ")";
  note(written ? text : kWriteFailed, kStoredFrames);
  fe_play_se(kStoredSound);
}

// Shared by Esc and the timeout. The binding is untouched because store is the one place where a
// capture writes.
void end_unchanged(const char* text) {
  note(text, kCancelFrames);
  cap.action = -1;
  fe_play_se(kCancelSound);
}

// The cast matters: toupper is undefined for a negative char.
std::string capitalised(std::string s) {
  if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

}  // namespace

bool capturing() { return cap.action >= 0; }
// Ends the capture silently, without the note and sound of end_unchanged.
void capture_cancel() { cap.action = -1; }
// -1 when idle, so the drawing code can use >= 0 as its test for a running capture.
int capture_column() { return capturing() ? cap.column : -1; }

// Records every device whatever the column.
void start_capture(int action, int column) {
  // Full reset first, so a pad slot that does not answer is left with nothing held instead of
  // values from an earlier capture.
  cap = Capture{};
  cap.action = action;
  cap.column = column;
  cap.start = g_launcher_host.ms();
  for (int i = 0; i < 4; ++i) {
    HostPad p;
    if (!g_launcher_host.pad(i, p)) continue;
    cap.pad_buttons[i] = p.buttons;
    cap.pad_lt[i] = p.lt, cap.pad_rt[i] = p.rt;
  }
  HostHidPad h;
  g_launcher_host.hid_pad(h);
  cap.hid_buttons = h.buttons;
  cap.hid_l2 = h.l2, cap.hid_r2 = h.r2;
  HostWheel w;
  g_launcher_host.wheel_input(w);
  cap.wheel_buttons = w.buttons;
  cap.wheel_hat = w.hat;
  std::copy(std::begin(w.axes), std::end(w.axes), cap.wheel_axes);
  // Includes Esc, so an Esc still held from before does not cancel at once.
  for (int vk = 1; vk < kKeys; ++vk) cap.keys[vk] = g_launcher_host.key_down(vk);
  g_note.clear();
}

// An analogue wheel axis is set to "none" because a missing setting would show its default axis
// again. Elsewhere this column's alternatives are removed and the rest written back.
void clear_bind(int action, int column) {
  const bool written = column == 2 && axis_key(action) ? put("wheel", axis_key(action), "none")
                                                       : write_binding(action, without_column(action, column));
  if (!written) note(kWriteFailed, kStoredFrames);
}

std::string bind_spec(int action) { return config_str(action_key(action).c_str(), ""); }

int alt_column(const std::string& alt) {
  if (starts(alt, "pad.")) return 0;
  if (starts(alt, "key.")) return 1;
  if (starts(alt, "wheel.")) return 2;
  return -1;
}

// For example "pad.back" gives "View", "key.SPACE" gives "Space", "wheel.hat_up" gives "Hat Up"
// and "wheel.rz+" gives "RZ Axis +". Text without a known prefix comes back unchanged.
std::string source_label(const std::string& alt) {
  if (starts(alt, "pad.")) {
    const std::string name = alt.substr(4);
    for (const Shown& p : kPadNames)
      if (name == p.name) return p.text;
    return name;
  }
  if (starts(alt, "key.")) {
    std::string name = alt.substr(4);
    // "NUM5" becomes "Num 5"; a bare "NUM" falls through to the lowercasing.
    if (name.size() > 3 && starts(name, "NUM")) return "Num " + name.substr(3);
    for (size_t i = 1; i < name.size(); ++i) name[i] = char(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
  }
  if (starts(alt, "wheel.")) {
    std::string rest = alt.substr(6);
    // The digit test keeps other names that begin with b from being read as buttons.
    if (rest.size() >= 2 && rest[0] == 'b' && std::isdigit(static_cast<unsigned char>(rest[1]))) {
      // A wheel has 64 buttons: a longer digit run is read as its first nine digits, not overflowed.
      unsigned long n = 0;
      for (size_t i = 1; i < rest.size() && i <= 9 && std::isdigit(static_cast<unsigned char>(rest[i])); ++i)
        n = n * 10 + unsigned(rest[i] - '0');
      // Stored from 0, shown from 1: "b0" is "Button 1".
      return "Button " + std::to_string(n + 1);
    }
    if (starts(rest, "hat_")) return "Hat " + capitalised(rest.substr(4));
    char sign = 0;
    // The direction is taken off before the name is matched, so "s0+" is still recognised and
    // reads "Slider 1 +".
    if (!rest.empty() && (rest.back() == '+' || rest.back() == '-')) {
      sign = rest.back();
      rest.pop_back();
    }
    std::string shown;
    if (rest == "s0" || rest == "s1") {
      shown = std::string("Slider ") + char('1' + (rest[1] - '0'));
    } else {
      for (char& ch : rest) ch = char(std::toupper(static_cast<unsigned char>(ch)));
      shown = rest + " Axis";
    }
    if (sign) shown += std::string(" ") + sign;
    return shown;
  }
  return alt;
}

// An empty result means nothing is bound. With several alternatives in the column the first is
// shown with " +" after it: pad.a and pad.rt give "A +".
std::string column_text(int action, int column) {
  if (column == 2 && axis_key(action)) {
    const std::string v =
        config_str((std::string("wheel.") + axis_key(action)).c_str(), kAxisDefault[kActs[action].axis]);
    return v.empty() || v == "none" ? std::string() : source_label("wheel." + v);
  }
  int n = 0;
  std::string first;
  for (const std::string& a : split_alts(bind_spec(action)))
    if (alt_column(a) == column && n++ == 0) first = a;
  if (n == 0) return {};
  return source_label(first) + (n > 1 ? " +" : "");
}

// Call this only while a capture runs, since action -1 would index before the start of kActs.
std::string capture_prompt() {
  static const char* const kWhat[3] = {"controller input", "key", "wheel input"};
  return std::string("Press the ") + kWhat[cap.column] + " for " + kActs[cap.action].label +
         ".   Esc: keep it as it is.";
}

std::string binding_help(int action, int column) {
  return std::string(kColName[column]) + " for " + kActs[action].label +
         ".   Set: press a new input.   Clear: none.";
}

}  // namespace options

using namespace options;

// One step of a capture per frame. Leaving the pages ends it without a message.
void options_pages_frame() {
  if (g_page < 0) cap.action = -1;
  if (!capturing()) return;
  const bool focused = g_launcher_host.focused();
  // Esc is seen again once let go, whichever column is being captured.
  const bool esc = g_launcher_host.key_down(kEsc);
  // Tested before the scans, so Esc cancels in the controller and wheel columns too. It must be
  // newly pressed and the window in front.
  if (esc && !cap.keys[kEsc] && focused) return end_unchanged("Unchanged.");
  cap.keys[kEsc] = esc;
  // The time also runs while another window is in front, and input arriving in the frame that
  // passes the limit is not taken.
  if (g_launcher_host.ms() - cap.start > kTimeoutMs) return end_unchanged("Nothing was pressed: unchanged.");
  // Keys typed in another program are not the game's: while the window is
  // not in front the scans only refresh what they last saw.
  std::string found;
  switch (cap.column) {
    case 0: {
      const bool steering = kActs[cap.action].axis == kSteerAxis;
      found = xinput_scan(steering);
      if (found.empty()) found = hid_scan(steering);
      break;
    }
    case 1: found = key_scan(focused); break;
    default: found = wheel_scan(cap.action); break;
  }
  // Pad and wheel scans do not know about focus, so what they find in the background is dropped
  // here.
  if (focused && !found.empty()) store(found);
}
