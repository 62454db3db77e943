// What the settings pages' navigation, binding capture and drawing share: the
// state of the shown page, the capture record and the binding texts. Main
// thread only; every frame number is the emulated one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/fe_canvas.h"
#include "frontend/fe_notes.h"

namespace options {

// taos's options screen: its root descriptor and its list of the game's pages.
constexpr uint32_t kOptionsScreen = 0x8004e82c;

struct Leave {  // the return to the game's own pages
  int page = -1;  // the page being left, -1 when idle
  int top = 0;
  int dir = 0;
  uint64_t until = 0;
  bool seen = false;  // the game's slide has been seen running
};
struct Slide {  // a page sliding in
  int from_page = -1;  // -1: the game's page
  int from_top = 0;
  int dir = 0;
  uint64_t start = 0;
  bool active = false;
};
struct Injected {  // the Back press handed to the game
  bool active = false;
  uint64_t until = 0;
};

extern int g_page;   // the shown settings page, -1 none
extern int g_top;    // the first scrolling row in view
extern int g_row;    // the selected row, -1 when the page has none
extern int g_col;    // a Binding row's column: 0 Controller, 1 Keyboard, 2 Wheel
extern bool g_edit;  // rows are being chosen (else pages are flipped)
extern Leave g_leave;
extern Slide g_slide;
extern Injected g_inj;

// The frame number now.
uint64_t frame_now();
// taos is resident and its options screen is the current one.
bool on_options_screen();
// The game's page list, read afresh.
struct GamePages {
  int count, cursor, slide_width, mode, shown, slide, slide_frame;
  uint32_t items;
  // The game rests on one of its pages, sideways, with no change pending.
  bool settled() const { return count == 5 && mode == 0 && cursor == shown; }
};
GamePages game_pages();

// Shows a settings page, sliding it in from the side of `dir` (-1 left, +1 right).
void show_page(int page, int dir);
// Back to the game's own pages: its second (dir -1) or first (dir +1).
void leave(int dir);
// Scrolls the row window so that the selected row, and a heading just above
// it, are in view.
void keep_visible();
// Selects the next selectable row up (-1) or down (+1), wrapping at the ends.
void step_row(int dir);

// The pages' notice for `frames` frames.
void note(const std::string& text, int frames);
extern const char* const kWriteFailed;

// --- Binding capture and binding texts ---
extern const char* const kColName[3];
bool capturing();
// Drops a running capture without a notice.
void capture_cancel();
void start_capture(int action, int column);
void clear_bind(int action, int column);
// The action's [input] binding as stored.
std::string bind_spec(int action);
// 0 "pad.", 1 "key.", 2 "wheel.", else -1.
int alt_column(const std::string& alt);
// The text a player reads for one alternative ("key.NUM0": "Num 0").
std::string source_label(const std::string& alt);
// What column `column` of the action's row shows; empty when unbound.
std::string column_text(int action, int column);
// The message line while capturing, and a selected Binding row's help line.
std::string capture_prompt();
std::string binding_help(int action, int column);
// The column being captured, -1 when none.
int capture_column();

// --- Drawing ---
// The selected value's place, in game pixels.
struct Arrows {
  bool show = false;
  float x = 0, w = 0, y = 0;
};
// The game's own options page as last seen settled, for a slide from it.
extern std::vector<FeString> g_game_strs;
extern std::vector<FeBox> g_game_boxes;
void page_content(FeCanvas& c, int page, int top, bool interactive, uint32_t title_colour,
                  std::vector<FeString>& out, std::vector<FeBox>& out_boxes, Arrows* arrows);
// Copies moved `dx` game pixels sideways, cut at the screen's edges.
void shifted(const std::vector<FeString>& strings, const std::vector<FeBox>& boxes, int dx,
             std::vector<FeString>& out, std::vector<FeBox>& out_boxes);

}  // namespace options

// Tests: every page state back as at start (no page, no capture, no notice).
void options_pages_reset();
