// What the HD pre-race pages share: the values and units of the captured
// settings, the page chrome (header, heading, help bar, footer prompts), the
// course and car panel, and the page builders the page choice calls. The
// pages only read the pre-race capture (ta_prerace.h) and draw; they keep
// nothing between frames.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frontend/fe_canvas.h"
#include "frontend/ta_prerace.h"

namespace ta_prerace {

// The menu call sites the pages tell apart.
constexpr uint32_t kTimeTrialMenu = 0x80036658u;  // start, load a ghost, exit
constexpr uint32_t kSettingsMenu = 0x80044ca4u;   // the car settings
constexpr uint32_t kResultMenu = 0x800329f4u;     // the result screen's menu

constexpr uint32_t kOrange = 0xff1c70ffu, kOrangeDark = 0xff0a40d6u, kOrangeLight = 0xff5096ffu;
constexpr uint32_t kWhite = 0xffffffffu, kNameLow = 0xffeadad2u, kLight = 0xffe8dcd6u;
constexpr uint32_t kGrey = 0xffae9e96u, kInk = 0xff181210u, kLocked = 0xff766660u;
constexpr uint32_t kPanelTop = 0xd616100eu, kPanelBottom = 0xe40a0706u;

// --- Values and units

// The unit of a setting by its label: kg/mm, mm, deg, empty, or "level".
const char* unit_of(const std::string& label);
// A fixed-point figure: `decimals` places after the point, or for a
// negative count that many zeros after the value (32-bit, as the game
// multiplies). More than 9 places count as 9.
std::string fixed_num(int32_t value, int32_t decimals);
// The value right-aligned at x with its unit after it (smaller, grey);
// gives the value's width.
float value_unit(FeCanvas& c, const std::string& value, const char* unit, float x, float y, float size,
                 uint32_t colour);
// A title split at its first colon, both halves upper-cased, nothing trimmed.
std::pair<std::string, std::string> split_title(const std::string& text);
// A choice text as label and value: "Semi-r   :  S  H" gives SEMI-RACING
// and "FRONT SOFT  /  REAR HARD".
std::pair<std::string, std::string> choice_label(const std::string& text);
// The time whose characters the game drew one by one within 2 lines of y,
// left to right: 1:23:456 reads 1'23.456.
std::string time_at(const Pre& pre, int32_t y);

// --- Chrome (x, y in design units unless said)

// The backdrop under `veil`, the dark side panel and the header.
void frame(FeCanvas& c, float veil, const std::string& crumb, const std::string& title);
// The course with its map (and, on the time-trial page, its picture) and
// the car, over the rectangle in output pixels.
void info_panel(FeCanvas& c, const Pre& pre, float x0, float y0, float x1, float y1);
// The small orange heading above a page's left column.
void heading(FeCanvas& c, const std::string& text);
// The orange bar at (x, y) with one line of help beside it; nothing for an
// empty text.
void help_bar(FeCanvas& c, const std::string& text, float x, float y);
// The help line captured for a page title; empty when there is none.
std::string help_of(const std::string& title);
// The size at which a text fits `room` pixels: S x W / w, never larger.
float fit(const FeCanvas& c, const std::string& text, float size, float room, int font);

// The footer prompts of each page and state.
enum class Prompts {
  kMenu,
  kMenuDialog,
  kTableAdjust,    // focus on the rows, the settings table
  kTableChange,    // focus on the rows, the change-parts table
  kTableCategory,  // focus on the categories
  kSliders,
  kChooser,
  kEntries,
  kResult,
};
std::vector<FeFooterEntry> prompts(Prompts p);
Prompts table_prompts(const PTable& t);

// --- Pages

void menu_screen(FeCanvas& c, const Pre& pre);
void table_screen(FeCanvas& c);
void slider_screen(FeCanvas& c);
void chooser_screen(FeCanvas& c);
void entry_list(FeCanvas& c, const Pre& pre);
void result_screen(FeCanvas& c, const Pre& pre);

}  // namespace ta_prerace
