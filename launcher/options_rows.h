// The settings pages' rows and pages: each row reads its value live through
// its getter from where the program keeps it and writes it back through its
// setter, so a page always shows what is in force; the one step of a row's
// value, and the one writer of a setting into the settings file.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum RowKind : int {
  kRowHeading = 0,  // a section heading in `colour`
  kRowColumns = 1,  // the binding columns' titles
  kRowChoice = 2,   // one of `choices`
  kRowSlider = 3,   // 0 to `max`, drawn as a 16-segment bar and a percentage
  kRowAction = 4,   // a command, with a value text
  kRowInfo = 5,     // a value text only
  kRowBinding = 6,  // an action's inputs in three columns
};

struct Row {
  int kind = kRowHeading;
  std::string label;
  std::string help;             // shown in place of the subtitle while selected
  uint32_t colour = 0x00497F;   // a heading's, in the game's text colours (0x80 full): amber
  std::vector<std::string> choices;
  std::function<int()> get;
  std::function<void(int)> set;
  int max = 200;
  std::function<std::string()> text;
  std::function<void(int)> act;     // 0 confirm, -1 left, +1 right
  std::function<bool()> enabled;    // empty: always
  int bind = -1;                    // Binding rows: the action's index
  int value_x = 200;                // the value column, page units
};

// Choice, Slider, Action and Binding rows that are enabled.
bool row_selectable(const Row& row);

struct Page {
  std::string title;
  std::string subtitle;
  std::vector<Row> rows;
  int pinned = 0;  // leading rows that stay at the top while the rest scroll
  std::function<std::string()> subtitle_fn;  // shown in place of `subtitle` when set
};

// The five pages, empty until first needed.
extern std::vector<Page> g_pages;
// The pages' notice, shown in place of the help line until frame `g_note_until`.
extern std::string g_note;
extern uint64_t g_note_until;

// Quit Game has been pressed once: the next confirm quits.
extern int g_exit_armed;

// The heading colours, in the game's text colours: amber, red and blue.
constexpr uint32_t kHeadingAmber = 0x00497F, kHeadingRed = 0x00007F, kHeadingBlue = 0x6D2513;
// A section heading.
Row heading(const char* label, uint32_t colour);
// A Choice row of the given texts.
Row choice(std::string label, std::string help, std::vector<std::string> choices, std::function<int()> get,
           std::function<void(int)> set);
// A Choice of off and on for the settings record's flag `cell`, kept in
// [section] key as "0" or "1".
Row flag(std::string label, std::string help, std::string off_text, std::string on_text, uint8_t* cell,
         std::string section, std::string key);
// The row, greyed while a preservation mode runs.
Row enh(Row row);
// Steps the row left (-1) or right (+1), with the refusal sound at an end or
// on a greyed row.
void change(Row& row, int dir);
// Writes [section] key = value into the settings file and the settings map;
// false when the file could not be written.
bool put(const std::string& section, const std::string& key, const std::string& value);

// The first page: the game mode and its restart, the arcade and racing
// enhancements, the controller and quitting.
Page game_settings_page();
// The mode the settings file holds for the next start (0 enhanced, 1
// Preservation, 2 Preservation+), and the mode the game runs in.
int saved_mode();
int running_mode();

// The resolutions the Display page offers, in choice order.
struct Resolution {
  const char* name;
  int w, h;
};
extern const Resolution kRes[6];
// The second and third pages: the picture's size and shape with the race
// HUD, and the drawing of scenery and cars.
Page display_page();
Page quality_page();

// The bindable actions of the emulated pad, in row order: the key in
// [input], the label, and the wheel axis shown for the analogue ones (1
// wheel.steer_axis, 2 wheel.gas_axis, 3 wheel.brake_axis, 0 none).
struct Act {
  const char* key;
  const char* label;
  int axis;
};
extern const Act kActs[19];
// The fourth and fifth pages: the actions' bindings with their reset, and the
// racing wheel with its force feedback.
Page mapping_page();
Page wheel_page();
// Fills g_pages with the five pages, in order.
void build_pages();
