// The Button Mapping and Racing Wheel pages: the nineteen actions of the
// emulated pad with their inputs and the reset to the built-in defaults;
// the wheel, its lock, pedals, force direction and test push, and the eight
// force-feedback strengths. None of them is greyed in the preservation
// modes. And the five pages built together.
#include <algorithm>
#include <string>

#include "launcher/launcher_services.h"
#include "launcher/options_rows.h"
#include "runtime/cpu.h"
#include "runtime/sched.h"
#include "settings/config.h"

namespace {

// Builds the Button Mapping and Racing Wheel pages from small tables and gathers all five pages
// into g_pages. The wheel rows keep no value of their own: they read the settings each time they
// are asked and write through put. The mapping rows carry only an action number, which the input
// code uses to capture or clear a binding.
constexpr int kNoteFrames = 240;

// The deadline is an absolute frame number, so a new note replaces both the text and the remaining
// time of the one before.
void note(const char* text) {
  g_note = text;
  g_note_until = frame_number(g_cpu.cycles) + kNoteFrames;
}

// Every binding and wheel axis back to the built-in defaults; the wheel
// buttons of the older per-button form removed.
void reset_bindings() {
  // The &= form does not short-circuit: after one failed write the remaining ones are still tried,
  // and written stays false to the end.
  bool written = true;
  for (const Act& a : kActs) written &= put("input", a.key, config_default(std::string("input.") + a.key));
  for (const char* axis : {"steer_axis", "gas_axis", "brake_axis"})
    written &= put("wheel", axis, config_default(std::string("wheel.") + axis));
  for (int n = 0; n < 64; ++n) {
    const std::string key = "button_" + std::to_string(n);
    // Only keys that hold some text are written, which spares up to 64 needless writes.
    if (!config_str(("wheel." + key).c_str(), "").empty()) written &= put("wheel", key, "");
  }
  // A notice of success would hide that nothing was kept.
  note(written ? "Every binding is back to its default." : "The settings file could not be written.");
}

// One strength slider. The pointers refer to string literals, so a copy of the struct held in a
// row's functions stays valid.
struct Slider {
  const char* key;  // in [wheel]
  const char* label;
  const char* help;
  int fallback, max;
};
constexpr Slider kSliders[8] = {
    {"ffb", "Overall", "The strength of every force.", 100, 200},
    {"self_align", "Tyre Pull", "The front tyres pulling the wheel straight, lighter as they slide.", 100, 200},
    {"collisions", "Collisions", "Knocks from hitting walls and cars.", 100, 200},
    {"road_feel", "Road Feel", "Kerbs, gravel and the road surface.", 100, 200},
    {"spring", "Centring", "A spring back to the centre.", 100, 200},
    {"damper", "Damping", "Weight that slows the rim down.", 100, 200},
    {"friction", "Friction", "Resistance to turning the rim at all.", 100, 200},
    {"min_force", "Minimum Force", "Lifts small forces over a wheel's dead zone.", 0, 50},
};

// Positions match the Steering Lock choices one for one; 0 stands for Whole Wheel.
constexpr int kLocks[7] = {0, 180, 270, 360, 450, 540, 720};

}  // namespace

// The position in this table is the action's number, kept in Row::bind. Steering must stay first,
// since edit_input treats number 0 as the row without a keyboard column.
const Act kActs[19] = {
    {"steer", "Steering", 1}, {"gas", "Gas", 2},         {"brake", "Brake", 3},       {"d_cross", "Cross", 0},
    {"d_square", "Square", 0}, {"d_circle", "Circle", 0}, {"d_triangle", "Triangle", 0}, {"d_l1", "L1", 0},
    {"d_r1", "R1", 0},         {"d_l2", "L2", 0},         {"d_r2", "R2", 0},           {"d_l3", "L3", 0},
    {"d_r3", "R3", 0},         {"d_up", "Up", 0},         {"d_down", "Down", 0},       {"d_left", "Left", 0},
    {"d_right", "Right", 0},   {"d_start", "Start", 0},   {"d_select", "Select", 0},
};

Page mapping_page() {
  Page p;
  p.title = "Button Mapping";
  p.subtitle = "Controller, keyboard and racing wheel.";
  // The column titles stay in place while the rest scrolls; keep_visible subtracts this count from
  // row positions.
  p.pinned = 1;
  Row columns;
  columns.kind = kRowColumns;
  p.rows.push_back(columns);
  for (int i = 0; i < 19; ++i) {
    Row r;
    r.kind = kRowBinding;
    r.label = kActs[i].label;
    r.bind = i;
    p.rows.push_back(r);
  }
  Row reset;
  reset.kind = kRowAction;
  reset.label = "Reset to Defaults";
  reset.help = "Every action back to its default buttons, keys and wheel inputs.";
  reset.act = [](int dir) {
    // Left and Right also reach act, with a nonzero dir, and must not wipe the bindings.
    if (dir == 0) reset_bindings();
  };
  p.rows.push_back(reset);
  return p;
}

Page wheel_page() {
  Page p;
  p.title = "Racing Wheel";
  p.subtitle = "Steering, pedals and force feedback.";
  std::vector<Row>& rows = p.rows;
  rows.push_back(heading("Racing Wheel", kHeadingAmber));
  Row wheel;
  wheel.kind = kRowInfo;
  wheel.label = "Wheel";
  wheel.text = [] {
    std::string name;
    if (!g_launcher_host.wheel(name)) return std::string("Not Connected");
    // Names of up to 18 bytes are shown whole. A longer one is cut to 17 plus a period, so the
    // width stays at 18.
    return name.size() <= 18 ? name : name.substr(0, 17) + ".";
  };
  rows.push_back(wheel);
  rows.push_back(choice("Steering Lock", "How far the rim turns for full lock. The wheel stops there.",
                        {"Whole Wheel", "180 Degrees", "270 Degrees", "360 Degrees", "450 Degrees", "540 Degrees",
                         "720 Degrees"},
                        [] {
                          const int v = config_int("wheel.steer_lock", 0);
                          // A stored lock outside the table, say 300, shows as Whole Wheel, and
                          // the setting stays as it is until a choice is made.
                          for (int i = 1; i < 7; ++i)
                            if (kLocks[i] == v) return i;
                          return 0;
                        },
                        [](int i) { put("wheel", "steer_lock", std::to_string(kLocks[i])); }));
  rows.push_back(choice("Pedals", "Auto finds each pedal's rest end. Inverted: released is the axis maximum.",
                        {"Auto", "Inverted", "Normal"},
                        [] {
                          const std::string v = config_str("wheel.pedals", "auto");
                          // Any word other than the two tested here shows as Auto.
                          return v == "normal" ? 2 : v == "inverted" ? 1 : 0;
                        },
                        [](int i) { put("wheel", "pedals", i == 1 ? "inverted" : i == 2 ? "normal" : "auto"); }));
  rows.push_back(choice("Force Direction", "Inverted: for a wheel that pushes the wrong way in the test.",
                        {"Normal", "Inverted"}, [] { return int(config_int("wheel.ffb_invert", 0) != 0); },
                        [](int v) { put("wheel", "ffb_invert", v != 0 ? "1" : "0"); }));
  Row test;
  test.kind = kRowAction;
  test.label = "Test Force";
  test.help = "Left / Right: a short push that way. The rim should turn the same way.";
  test.text = [] { return std::string("Left  /  Right"); };
  // The name is asked for only because the call needs somewhere to put it; the result decides.
  // Without a wheel the selection passes over this row.
  test.enabled = [] {
    std::string name;
    return g_launcher_host.wheel(name);
  };
  test.act = [](int dir) {
    // The reverse of the other action rows: the direction is the push, so Cross, which passes 0,
    // does nothing.
    if (dir != 0) g_launcher_host.wheel_pulse(dir);
  };
  rows.push_back(test);
  rows.push_back(heading("Force Feedback", kHeadingRed));
  for (const Slider& s : kSliders) {
    Row r;
    r.kind = kRowSlider;
    r.label = s.label;
    r.help = s.help;
    r.max = s.max;
    // Clamping covers values typed into the file by hand: 250 for a slider with a maximum of 200
    // reads as 200.
    r.get = [s] { return std::clamp(config_int((std::string("wheel.") + s.key).c_str(), s.fallback), 0, s.max); };
    r.set = [s](int v) { put("wheel", s.key, std::to_string(v)); };
    rows.push_back(r);
  }
  return p;
}

// The order here is the order of the ring: page 0 follows the game's second page, and the last one
// lies to the left of its first. Clearing the list invalidates every pointer to a row, such as the
// one selected_row returns.
void build_pages() {
  g_pages.clear();
  g_pages.push_back(game_settings_page());
  g_pages.push_back(display_page());
  g_pages.push_back(quality_page());
  g_pages.push_back(mapping_page());
  g_pages.push_back(wheel_page());
}
