/*
 * Tests the pre-race pages by planting what the game would have printed and comparing the drawn
 * page with a second picture painted here by hand. ta_prerace_picture_ops resets the ta_prerace
 * globals, sets the clock to kFrame, fills g_shown or one of the page captures, and has
 * ta_prerace_build turn them into drawing operations. After the caller has rasterised these,
 * ta_prerace_picture_check paints the same sheet into a RefPicture, gathers its texts in a
 * separate list and compares both with the frame. The painters never read the planted globals, so
 * a change to a capture needs the matching change in its painter. The check ends by resetting the
 * globals, so each sheet has to be planted again before another build.
 */
#include "tests/render/ta_prerace_picture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/ta_prerace.h"
#include "frontend/ta_screens.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "runtime/sched.h"
#include "tests/render/fe_picture.h"

namespace {

using Text = FePictureText;

float width(const std::string& s, float size, int font) { return ui_text_width_font(s, size, font); }
// A name longer than its room is drawn smaller, its width then the room's.
float fitted(const std::string& s, float size, float room, int font) {
  // Relies on the width growing in step with the size: a text 500 wide at size 34 in a room of 400
  // comes back as 34 x 400 / 500 = 27.2. A text that fits keeps its size and is never enlarged.
  const float w = width(s, size, font);
  return w > room ? size * room / w : size;
}
using ta_prerace::Item;
using ta_prerace::PRow;
using ta_prerace::PSlider;

// Colours are packed as alpha, blue, green, red from the top byte down, so this orange is red ff,
// green 70, blue 1c.
constexpr uint32_t kOrange = 0xff1c70ffu, kOrangeDark = 0xff0a40d6u;
constexpr uint32_t kWhite = 0xffffffffu, kLight = 0xffe8dcd6u, kGrey = 0xffae9e96u, kInk = 0xff181210u;
constexpr uint32_t kLocked = 0xff766660u;
constexpr uint32_t kPanelTop = 0xd616100eu, kPanelBottom = 0xe40a0706u;
// Used both as the clock's frame and as the frame at which the captures were last seen, so that
// the page takes them as current.
constexpr uint64_t kFrame = 1000;
// Planted in menu_caller, which tells the menu pages apart.
constexpr uint32_t kBeforeRace = 0x800443a8, kSettings = 0x80044ca4, kTimeTrial = 0x80036658;

Item item(const char* text, int kind = 0, int value = 0, bool locked = false) {
  Item it;
  it.text = text;
  it.kind = kind, it.value = value, it.locked = locked ? 1 : 0;
  return it;
}

// --- The pictures, from the page's rules

// Backdrop (its art missing) under a veil of `veil` / 255, the dark side
// panel, the header band and its texts, the heading (null: none).
void chrome(RefPicture& p, std::vector<Text>& texts, uint32_t veil, const char* crumb, const char* title,
            const char* heading) {
  // Painted from back to front: the layers after the gradient are translucent, so a different
  // order would give different colours.
  p.rect(0, 0, 1920, 1080, 0xFF221814u, 0xFF080504u);
  // Shifting leaves the colour bytes at zero, so the veil is pure black: 114 becomes 0x72000000.
  // The value must stay within 255.
  p.rect(0, 0, 1920, 1080, veil << 24, veil << 24);
  p.shape({{0, 0}, {980, 0}, {860, 1080}, {0, 1080}}, 0x6e000000u, 0x8c000000u, 120);
  p.rect(0, 0, 1920, 200, 0xBE000000u, 0);
  p.shape({{78, 52}, {90, 52}, {74, 140}, {62, 140}}, kOrange, kOrangeDark, 0);
  // In a Text the colour is followed by the alignment (-1 starts at x, 0 centres on it, 1 ends at
  // it) and then the face, numbered as in width().
  texts.push_back({crumb, 96, 66, 22, kOrange, -1, 1, 0});
  texts.push_back({title, 92, 116, 52, kWhite, -1, 0, 3});
  if (heading) texts.push_back({heading, 96, 214, 17, kOrange, -1, 1, 0});
}

// The menu pages' chrome: the veil of 0.45 (114 of 255); under the dialog's
// veil the texts' boxes are left unjudged.
void under(RefPicture& p, std::vector<Text>& texts, const char* title, const char* heading, bool veiled = false) {
  if (!veiled) {
    chrome(p, texts, 114, "SIMULATION MODE  /  GO RACE", title, heading);
    return;
  }
  // The chrome is still painted in full, as it shows through the dialog's veil. Its texts go to a
  // list of their own first, so that only they lose their ink flag and not those already in the
  // caller's list.
  std::vector<Text> veiled_texts;
  chrome(p, veiled_texts, 114, "SIMULATION MODE  /  GO RACE", title, heading);
  // Covers the crumb at y 66 and the title at 116; the next box covers the heading at 214.
  p.skip_box(90, 50, 1000, 150);
  p.skip_box(90, 200, 600, 228);
  // Still drawn, read in the list only.
  for (Text& t : veiled_texts) t.ink = false, texts.push_back(t);
}

// One expected menu row. A gap puts 22 of extra space before the row, and the text is given as the
// page shows it, in capitals, not as it is planted.
struct Row {
  const char* text;  // as drawn
  bool gap, lit, locked;
  uint32_t accent;
};

// The rows from y 250; gives the y after the last.
float rows(RefPicture& p, std::vector<Text>& texts, const std::vector<Row>& list, bool veiled) {
  // With kBeforeRows the rows start at 250, 328 and 406, the gap moves the fourth from 484 to 506,
  // and 584 is returned. The help bar is placed from that result, so a new row or gap moves it
  // too.
  float y = 250;
  for (const Row& r : list) {
    if (r.gap) y += 22;
    // The lit row steps out by 22 on its left edge only; the right edge stays at 900.
    const float a = 96 + (r.lit ? 22.f : 0.f);
    // Lighting wins over locking for the card, while the ink below does the opposite: a locked row
    // keeps the locked ink even when lit.
    fe_ref_card(p, a, y, 900, y + 66, r.lit, r.locked && !r.lit, r.accent);
    const uint32_t ink = r.locked ? kLocked : r.lit ? kInk : kWhite;
    // Under the dialog's veil its box is left unjudged, the text read in the list only.
    if (veiled) p.skip_box(a + 56, y + 10, 900, y + 56);
    texts.push_back({r.text, a + 60, y + 33, 28, ink, -1, 0, 0, !veiled});
    y += 78;
  }
  return y;
}

void help(RefPicture& p, std::vector<Text>& texts, const char* text, float y) {
  fe_ref_rect(p, 96, y, 102, y + 44, kOrange, kOrangeDark);
  texts.push_back({text, 122, y + 22, 24, kLight, -1, 1, 0});
}

// The course and car panel over (x0, 236)-(1824, 900); the map's box is
// left unjudged.
void info(RefPicture& p, std::vector<Text>& texts, bool trial, bool game_picture, bool veiled, float x0 = 1064) {
  // Only the left edge varies: 1064 on the menu pages, 1364 beside the parts table and 1304 beside
  // the sliders. The course name's room follows it, 680, 380 and 440 wide, so the same name may be
  // drawn smaller on the narrower panels.
  p.shape({{x0, 236}, {1824, 236}, {1824, 900}, {x0, 900}}, kPanelTop, kPanelBottom, 1.5f);
  fe_ref_rect(p, x0, 236, 1824, 242, 0xff2824e2u, 0xff14108cu);
  // On the time trial page the map ends higher, leaving 556 to 760 for the game's own picture.
  const float mb = trial ? 546 : 730;
  p.skip_box(x0 + 26, 372, 1798, mb + 4);
  if (trial) {
    // k = min((750 - 546) / 138, 720 / 190) = 1.478; centred on 1444, from 556.
    const float k = 204.f / 138.f;
    // The half width is 95 x 1.478 = 140.4, so the window runs from about 1303.6 to 1584.4 and
    // ends at 760, where the rule below begins. It is centred for the default x0 only, which is
    // what the time trial page uses.
    if (game_picture) {
      p.rect(1444 - 95 * k, 556, 1444 + 95 * k, 556 + 138 * k, 0xff000000u, 0xff000000u);
      p.edge_band({{1444 - 95 * k, 556}, {1444 + 95 * k, 556}, {1444 + 95 * k, 556 + 138 * k}, {1444 - 95 * k, 556 + 138 * k}},
                  1.5f);
    }
  }
  fe_ref_rect(p, x0 + 40, 760, 1784, 761, 0x1cffffffu, 0x1cffffffu);
  // The first box covers the lines at 286 and 336, the second those at 796 and 842. They must
  // follow if the texts move.
  if (veiled) {
    p.skip_box(x0 + 36, 270, 1800, 360);
    p.skip_box(x0 + 36, 780, 1800, 870);
  }
  texts.push_back({"COURSE", x0 + 40, 286, 17, kOrange, -1, 1, 0, !veiled});
  // The name's room: the panel's width less 40 each side.
  texts.push_back({"TRIAL MOUNTAIN", x0 + 40, 336, fitted("TRIAL MOUNTAIN", 34, 1824 - x0 - 80, 0), kWhite, -1, 0, 2.5f,
                   !veiled});
  texts.push_back({"YOUR CAR", x0 + 40, 796, 16, kGrey, -1, 1, 0, !veiled});
  texts.push_back({"Skyline '97", x0 + 40, 842, 30, kWhite, -1, 0, 2, !veiled});
}

void footer(RefPicture& p, std::vector<Text>& texts, int choose) {
  // The first prompt's glyph depends on the direction of the choice: 3 for the rows, which lie one
  // above the other, and 2 for the dialog's YES and NO, which lie side by side.
  fe_ref_footer(p, texts, {{choose, "Choose"}, {0, "OK"}, {1, "Cancel"}}, "TORVI ANCALA  SIMULATION");
}

// Shared by the plain page and the dialog over it, which are planted with the same items. The
// planted "Race..." is expected without its dots, and the cursor at 1 makes it the lit row.
const std::vector<Row> kBeforeRows = {{"CAR SETTINGS", false, false, false, kOrange},
                                      {"RACE", false, true, false, kOrange},
                                      {"ENTRY LIST", false, false, true, kOrange},
                                      {"EXIT", true, false, false, kOrange}};

void before_race(RefPicture& p, std::vector<Text>& texts) {
  under(p, texts, "SUNDAY CUP / ROUND 2", "BEFORE THE RACE");
  const float y = rows(p, texts, kBeforeRows, false);
  // The rows end at 584, so the bar stands from 614 to 658.
  help(p, texts, "Start the race.", y + 30);
  info(p, texts, false, false, false);
  footer(p, texts, 3);
}

void dialog(RefPicture& p, std::vector<Text>& texts) {
  under(p, texts, "SUNDAY CUP / ROUND 2", "BEFORE THE RACE", true);
  rows(p, texts, kBeforeRows, true);  // no help bar under a question
  info(p, texts, false, false, true);
  // Has to come after the whole page and before the box: it darkens what is already painted, while
  // the dialog and the footer are drawn on top at full strength.
  p.rect(0, 0, 1920, 1080, 0x78000000u, 0x96000000u);
  p.shape({{520, 380}, {1400, 380}, {1400, 700}, {520, 700}}, 0xf416100eu, 0xfa0a0706u, 1.5f);
  fe_ref_rect(p, 520, 380, 1400, 386, kOrange, kOrangeDark);
  texts.push_back({"RACE NOW?", 960, 470, 40, kWhite, 0, 0, 3});
  fe_ref_card(p, 640, 560, 940, 640, false, false, kOrange);
  // NO is the lit answer because the planted choice is 1, counted from zero.
  fe_ref_card(p, 980, 560, 1280, 640, true, false, kOrange);
  // Both answers sit 8 right of their card's middle: 790 and 1130 become 798 and 1138.
  texts.push_back({"YES", 798, 600, 30, kWhite, 0, 0, 0});
  texts.push_back({"NO", 1138, 600, 30, kInk, 0, 0, 0});
  footer(p, texts, 2);
}

void settings(RefPicture& p, std::vector<Text>& texts) {
  under(p, texts, "CAR SETTINGS", "CAR SETTINGS");
  const float y = rows(p, texts,
                       {{"CHANGE PARTS", false, true, false, kOrange},
                        {"PARTS SETTINGS", false, false, false, kOrange},
                        {"BODY COLOUR", false, false, false, 0xffff6e32u},  // kind 12, value 5
                        {"SAVE SETTINGS", true, false, false, kOrange},
                        {"LOAD SETTINGS", false, false, false, kOrange}},
                       false);
  help(p, texts, "Change the parts on your car.", y + 30);
  info(p, texts, false, false, false);
  footer(p, texts, 3);
}

void time_trial(RefPicture& p, std::vector<Text>& texts, bool game_picture) {
  under(p, texts, "TIME TRIAL", "BEAT THE RECORD");
  const float y = rows(p, texts,
                       {{"START", false, true, false, kOrange},
                        {"LOAD GHOST", false, false, false, kOrange},
                        {"EXIT", false, false, false, kOrange}},
                       false);
  // This is not the planted help text: the sheet proves that the page replaces the captured line
  // with its own for this menu.
  help(p, texts, "Set out on the course and set the best time you can.", y + 30);
  info(p, texts, true, game_picture, false);
  footer(p, texts, 3);
}

// --- The parts, entry and result pages

constexpr uint32_t kBlue = 0xffff783cu, kBlueDark = 0xffbe461eu, kSlate = 0xff5c4c46u;
constexpr uint32_t kRed = 0xff2824e2u, kRedDark = 0xff14108cu, kInkSoft = 0xff4c403cu, kRecord = 0xffff6e28u;

// A slanted panel as the canvas draws it: the top edge `offset` to the right.
void slant(RefPicture& p, float x0, float y0, float x1, float y1, float offset, uint32_t top, uint32_t bottom,
           float feather) {
  p.shape({{x0 + offset, y0}, {x1 + offset, y0}, {x1, y1}, {x0, y1}}, top, bottom, feather);
}
void panel(RefPicture& p, float x0, float y0, float x1, float y1) {
  slant(p, x0, y0, x1, y1, 0, kPanelTop, kPanelBottom, 1.5f);
}

// A number right-aligned at x with its unit at half its size before x.
void value_unit(std::vector<Text>& texts, const char* value, const char* unit, float x, float y, float size,
                uint32_t colour) {
  // Stays 0 for an empty unit, so that the value itself ends at x. With a unit the value ends 8
  // before it; at size 32 the unit is 16 high and sits 5.76 lower. The unit is read at once, so it
  // may be empty but not null.
  float e = 0;
  if (*unit) {
    texts.push_back({unit, x, y + 0.18f * size, 0.5f * size, kGrey, 1, 1, 0});
    e = width(unit, 0.5f * size, 1) + 8;
  }
  texts.push_back({value, x - e, y, size, colour, 1, 0, 0});
}

void help_at(RefPicture& p, std::vector<Text>& texts, const char* text, float x, float y) {
  fe_ref_rect(p, x, y, x + 6, y + 44, kOrange, kOrangeDark);
  texts.push_back({text, x + 26, y + 22, 24, kLight, -1, 1, 0});
}

void table(RefPicture& p, std::vector<Text>& texts) {
  chrome(p, texts, 127, "SIMULATION MODE  /  GO RACE  /  CAR SETTINGS", "PARTS SETTINGS", "CATEGORY");
  // The categories: the second chosen while the rows have the focus, so
  // unlit, moved right by 18 with the blue bar; the tiles' art is missing.
  const char* const names[3] = {"ENGINE", "SUSPENSION", "TIRES"};
  for (int i = 0; i < 3; ++i) {
    const bool sel = i == 1;
    // The chosen tile starts at 114, which puts its disc at (192, 427) and leaves its name 470 -
    // 192 - 84 = 194; the others have 212. Names start 64 right of the disc's centre and so end at
    // least 20 inside the tile.
    const float y0 = 236 + 132 * float(i), x0 = sel ? 114 : 96, cx = x0 + 78, cy = y0 + 59;
    fe_ref_card(p, x0, y0, 470, y0 + 118, false, false, sel ? kBlue : kSlate);
    if (sel) fe_ref_rect(p, x0, y0, x0 + 8, y0 + 118, kBlue, kBlueDark);
    fe_ref_disc(p, cx, cy, 46, 0xff231b18u, 0xff231b18u);
    // The room: to 84 short of the tile's right edge from the disc's centre.
    texts.push_back({names[i], cx + 64, cy, fitted(names[i], 24, 470 - cx - 84, 0), sel ? kWhite : kGrey, -1, 0, 0});
  }
  panel(p, 510, 236, 1324, 820);
  fe_ref_rect(p, 510, 236, 1324, 242, kBlue, kBlueDark);
  texts.push_back({"SUSPENSION", 550, 290, 30, kWhite, -1, 0, 2});
  texts.push_back({"FRONT", 1054, 290, 16, kGrey, 1, 1, 0});
  texts.push_back({"REAR", 1274, 290, 16, kGrey, 1, 1, 0});
  // Row 1 at 332, lit: a pair of values in kg/mm.
  fe_ref_card(p, 534, 332, 1300, 394, true, false, kBlue);
  texts.push_back({"SPRING RATE", 580, 363, 24, kInk, -1, 1, 0});
  // Planted as the whole numbers 55 and 60 with one decimal. The capture sets no unit, so the page
  // has to supply it.
  value_unit(texts, "5.5", "kg/mm", 1054, 363, 32, kInk);
  value_unit(texts, "6.0", "kg/mm", 1274, 363, 32, kInk);
  // Row 2 at 404: two options, 44 x 2 + 28 = 116 high.
  fe_ref_rect(p, 534, 404, 1300, 510, 0x0effffffu, 0x0effffffu);
  fe_ref_rect(p, 534, 404, 542, 510, kBlue, kBlue);
  texts.push_back({"FINAL GEAR", 580, 435, 24, kWhite, -1, 1, 0});
  texts.push_back({"LOW", 934, 438, 20, kGrey, -1, 1, 0});
  texts.push_back({"3.250", 1274, 438, 28, kWhite, 1, 0, 0});
  texts.push_back({"HIGH", 934, 482, 20, kGrey, -1, 1, 0});
  // The planted -1250 with three decimals: the sign must survive the placing of the point.
  texts.push_back({"-1.250", 1274, 482, 28, kWhite, 1, 0, 0});
  // Row 3 at 520, dim: one value in its level.
  fe_ref_card(p, 534, 520, 1300, 582, false, false, kSlate);
  texts.push_back({"STABILIZER", 580, 551, 24, kGrey, -1, 1, 0});
  // A single value goes in the right-hand column, under REAR.
  value_unit(texts, "3", "level", 1274, 551, 32, kLight);
  help_at(p, texts, "Choose a setting to adjust.", 510, 860);
  info(p, texts, false, false, false, 1364);
  fe_ref_footer(p, texts, {{3, "Choose"}, {0, "Adjust"}, {1, "Back"}}, "TORVI ANCALA  SIMULATION");
}

struct SliderCase {
  const char *label, *value, *min, *max;
  // (value - min) / (max - min) of the planted slider: 10 of 0 to 20 gives 0.5, 2 of 2 to 12 gives
  // 0, and 25 of 0 to 100 gives 0.25.
  float f;    // the knob's fraction of the track
  // One tick for each step: 20 and 10 for the first two ranges. The range of 100 is expected to
  // have none.
  int ticks;  // 0: none
  bool sel;
};

void sliders(RefPicture& p, std::vector<Text>& texts) {
  chrome(p, texts, 127, "SIMULATION MODE  /  GO RACE  /  PARTS SETTINGS  /  SUSPENSION", "SPRING RATE", "ADJUST");
  const SliderCase kSliders[3] = {{"FRONT", "1.0", "MIN  0.0", "2.0  MAX", 0.5f, 20, true},
                                  {"REAR", "2", "MIN  2", "12  MAX", 0, 10, false},
                                  {"BALANCE", "25", "MIN  0", "100  MAX", 0.25f, 0, false}};
  // Panels are 132 high and 150 apart, at 236, 386 and 536. The loop leaves y at 686, and the band
  // below starts 10 further down.
  float y = 236;
  const float W = 1204 - 626;
  for (const SliderCase& k : kSliders) {
    const float x0 = k.sel ? 96 : 114;
    slant(p, x0, y, 1264, y + 132, 0, k.sel ? 0xec12161eu : kPanelTop, k.sel ? 0xf0080a0eu : kPanelBottom, 1.5f);
    fe_ref_rect(p, x0, y, x0 + 8, y + 132, k.sel ? kOrange : kSlate, k.sel ? kOrangeDark : kSlate);
    // The label shrunk, when need be, to keep 24 clear of the value before its unit.
    const float room = 566 - (width("kg/mm", 23, 1) + 8) - width(k.value, 46, 0) - 24 - 146;
    texts.push_back({k.label, 146, y + 50, fitted(k.label, 30, room, 0), k.sel ? kOrange : kWhite, -1, 0, 0});
    value_unit(texts, k.value, "kg/mm", 566, y + 50, 46, kWhite);
    fe_ref_rrect(p, 626, y + 44, 1204, y + 56, 6, 0x1effffffu, 0x1effffffu);
    // A slider at its minimum has no filled part, only the knob at the track's start; REAR covers
    // this case.
    if (k.f > 0)
      fe_ref_rrect(p, 626, y + 44, 626 + k.f * W, y + 56, 6, k.sel ? kOrange : kBlue, k.sel ? kOrangeDark : kBlueDark);
    // Both ends are marked, so 20 steps give 21 ticks, 28.9 apart. Testing k.ticks first keeps a
    // slider without ticks from drawing one at t = 0, where the position would be 0 / 0.
    for (int t = 0; k.ticks && t <= k.ticks; ++t) {
      const float x = 626 + float(t) * W / float(k.ticks);
      fe_ref_rect(p, x - 1, y + 64, x + 1, y + 74, 0x3cffffffu, 0x3cffffffu);
    }
    // Painted after the track and its fill, so that it covers the fill's end: at x 915 for FRONT
    // and 770.5 for BALANCE.
    fe_ref_disc(p, 626 + k.f * W, y + 50, 15, k.sel ? kWhite : kLight, k.sel ? kWhite : kLight);
    texts.push_back({k.min, 626, y + 96, 16, kGrey, -1, 1, 0});
    texts.push_back({k.max, 1204, y + 96, 16, kGrey, 1, 1, 0});
    y += 150;
  }
  // The band of the game's drawing from yb 696: k = min(94 / 80, 1128 / 320).
  fe_ref_rrect(p, 96, 696, 1264, 820, 18, 0xc80e0a08u, 0xdc080504u);
  const float k = 94.f / 80;
  // The smaller scale, 94 / 80 = 1.175, decides. The game's drawing is thus 376 x 94 about the
  // band's middle, and the box adds 2 on every side.
  p.skip_box(680 - 160 * k - 2, 758 - 40 * k - 2, 680 + 160 * k + 2, 758 + 40 * k + 2);
  help_at(p, texts, "Adjust the spring rate.", 96, 850);
  info(p, texts, false, false, false, 1304);
  fe_ref_footer(p, texts, {{2, "Adjust"}, {3, "Front / Rear"}, {0, "OK"}, {1, "Cancel"}},
                "TORVI ANCALA  SIMULATION");
}

void chooser(RefPicture& p, std::vector<Text>& texts) {
  chrome(p, texts, 127, "SIMULATION MODE  /  GO RACE  /  CHANGE PARTS  /  CHANGE PARTS", "TIRES",
         "FIT A PART YOU OWN");
  // Three rows: pitch min(660 / 3, 78) = 78, labels at min(0.38 x 78, 28) = 28.
  const struct {
    // Both strings come from one planted item: "Super Soft : S M" must give the name SUPER SOFT
    // and the detail FRONT SOFT / REAR MEDIUM, the letters S, M and H standing for soft, medium
    // and hard, front first.
    const char *label, *detail;
    bool sel, owned;
  } kRows[3] = {{"SPORTS", "FRONT SOFT  /  REAR SOFT", false, true},
                {"RACING", "FRONT HARD  /  REAR HARD", true, true},
                {"SUPER SOFT", "FRONT SOFT  /  REAR MEDIUM", false, false}};
  float y = 236;
  for (const auto& r : kRows) {
    const float x0 = r.sel ? 118 : 96, ty = y + 34;
    fe_ref_card(p, x0, y, 960, y + 68, r.sel, !r.owned, r.owned ? kBlue : kSlate);
    const uint32_t ink = !r.owned ? kLocked : r.sel ? kInk : kWhite;
    texts.push_back({r.label, x0 + 50, ty, 28, ink, -1, 0, 0});
    // The detail follows the measured end of the name, so its place depends on the font and not on
    // a fixed column.
    const float x = x0 + 50 + width(r.label, 28, 0) + 24;
    // The detail's room: to the card's right edge less 30, or less 50 and
    // the "NOT OWNED" beside it.
    const float margin = r.owned ? 30 : 50 + width("NOT OWNED", 15, 1);
    texts.push_back({r.detail, x, ty, fitted(r.detail, 19.6f, 960 - margin - x, 1),
                     !r.owned ? kLocked : r.sel ? kInkSoft : kLight, -1, 1, 0});
    if (!r.owned) texts.push_back({"NOT OWNED", 930, ty, 15, kLocked, 1, 1, 0});
    y += 78;
  }
  // Repeats the row under the cursor, so these texts must change together with the chosen row.
  panel(p, 1010, 236, 1824, 700);
  fe_ref_rect(p, 1010, 236, 1824, 242, kBlue, kBlueDark);
  texts.push_back({"TIRES", 1050, 286, 17, kOrange, -1, 1, 0});
  texts.push_back({"RACING", 1050, 336, 40, kWhite, -1, 0, 2});
  texts.push_back({"FRONT HARD  /  REAR HARD", 1050, 382, 20, kLight, -1, 1, 0});
  help_at(p, texts, "Fit the tyres you own.", 1010, 740);
  texts.push_back({"YOUR CAR", 1050, 860, 16, kGrey, -1, 1, 0});
  texts.push_back({"Skyline '97", 1050, 900, 26, kWhite, -1, 0, 0});
  fe_ref_footer(p, texts, {{3, "Choose"}, {0, "Fit"}, {1, "Back"}}, "TORVI ANCALA  SIMULATION");
}

// The six entrants: name as the game writes it, as the page shows it, and
// the figures under it.
const struct {
  // The painter uses the shown name and the figures as they stand, while capture_entries plants
  // the raw name and strips the blank from power and weight. The page therefore has to put back
  // the space in "Supra '97" and in "280 HP" itself.
  const char *name, *shown, *drive, *power, *weight;
} kEntrants[6] = {{"Supra'97", "Supra '97", "FR", "280 HP", "3416 lb"}, {"Skyline'97", "Skyline '97", "4WD", "276 HP", "3439 lb"},
                  {"NSX", "NSX", "MR", "270 HP", "3010 lb"},            {"RX-7", "RX-7", "FR", "255 HP", "2800 lb"},
                  {"GTO", "GTO", "4WD", "300 HP", "3803 lb"},           {"Lancer", "Lancer", "4WD", "276 HP", "2998 lb"}};

void entries(RefPicture& p, std::vector<Text>& texts) {
  chrome(p, texts, 127, "SIMULATION MODE  /  GO RACE  /  TRIAL MOUNTAIN", "ENTRY LIST", nullptr);
  panel(p, 300, 236, 1824, 900);
  fe_ref_rect(p, 300, 236, 1824, 242, kRed, kRedDark);
  texts.push_back({"DRIVETRAIN", 1200, 276, 15, kGrey, 0, 1, 0});
  texts.push_back({"POWER", 1400, 276, 15, kGrey, 1, 1, 0});
  texts.push_back({"WEIGHT", 1764, 276, 15, kGrey, 1, 1, 0});
  // Pitch min(660 / 6, 100) = 100 from 300; the texts 100 / 2 - 6 below a row's top.
  for (int i = 0; i < 6; ++i) {
    const float y = 300 + 100 * float(i), yt = y + 44;
    // The capture marks no entrant as the player. The second one has the same name as the planted
    // car, and its row is expected to be highlighted.
    const bool player = i == 1;
    fe_ref_card(p, 324, y + 4, 1800, y + 92, player, false, player ? kOrange : kRed);
    const uint32_t c1 = player ? kInk : kWhite, c2 = player ? kInkSoft : kLight;
    // The numbers the game printed under the names (two figures, wide
    // enough for the ink check), not the rows' own.
    static const char* const kNumbers[6] = {"21", "22", "23", "24", "25", "26"};
    texts.push_back({kNumbers[i], 396, yt, 34, c1, 0, 0, 0});
    texts.push_back({kEntrants[i].shown, 450, yt, 28, c1, -1, 0, 0});
    texts.push_back({kEntrants[i].drive, 1200, yt, 22, c2, 0, 1, 0});
    texts.push_back({kEntrants[i].power, 1400, yt, 22, c2, 1, 1, 0});
    texts.push_back({kEntrants[i].weight, 1764, yt, 22, c2, 1, 1, 0});
  }
  fe_ref_footer(p, texts, {{1, "Back"}}, "TORVI ANCALA  SIMULATION");
}

void result(RefPicture& p, std::vector<Text>& texts, bool game_picture) {
  chrome(p, texts, 114, "SIMULATION MODE  /  GO RACE  /  TRIAL MOUNTAIN", "SUNDAY CUP", nullptr);
  panel(p, 96, 236, 900, 900);
  fe_ref_rect(p, 96, 236, 900, 242, kRed, kRedDark);
  texts.push_back({"RANKING", 140, 296, 17, kOrange, -1, 1, 0});
  texts.push_back({"2nd", 136, 376, 92, kWhite, -1, 0, 4});
  texts.push_back({"TOTAL TIME", 140, 456, 17, kOrange, -1, 1, 0});
  texts.push_back({"3'12.345", 140, 512, 56, kWhite, -1, 0, 3});
  // The plate is as wide as its text plus 30 and ends at 856 at the bottom. Its top edge is moved
  // 6 right, so the text is centred 3 right of the bottom edge's middle.
  const float w = width("NEW RECORD", 18, 1) + 30;
  slant(p, 856 - w, 496, 856, 528, 6, kRecord, 0xffaa3c14u, 0);
  texts.push_back({"NEW RECORD", 856 - w / 2 + 3, 512, 18, kWhite, 0, 1, 0});
  texts.push_back({"LAP TIMES", 140, 576, 17, kOrange, -1, 1, 0});
  // Four laps: pitch min(264 / 4, 56) = 56 from 606; the second a record.
  static const char* const kLaps[4][2] = {{"LAP 1", "0'48.120"}, {"LAP 2", "0'47.905"}, {"LAP 3", "0'48.010"},
                                          {"LAP 4", "0'48.310"}};
  for (int i = 0; i < 4; ++i) {
    // The cards start at 606, 662, 718 and 774, each 48 high with 8 between them.
    const float yr = 606 + 56 * float(i), yt = yr + 24;
    fe_ref_card(p, 140, yr, 856, yr + 48, false, false, i == 1 ? kRecord : kRed);
    texts.push_back({kLaps[i][0], 190, yt, 22, kLight, -1, 1, 0});
    texts.push_back({kLaps[i][1], 400, yt, 26, kWhite, -1, 0, 0});
    if (i == 1) texts.push_back({"NEW RECORD", 826, yt, 17, 0xffffaa78u, 1, 1, 0});
  }
  // The game's picture: k = min(414 / 185, 864 / 270) about 1392.
  const float k = 414.f / 185, hw = 135 * k;
  // The height limits the scale: 414 / 185 = 2.238 is below 864 / 270 = 3.2. The window is then
  // about 604 wide and fills 236 to 650.
  if (game_picture) {
    p.rect(1392 - hw, 236, 1392 + hw, 650, 0xff000000u, 0xff000000u);
    p.edge_band({{1392 - hw, 236}, {1392 + hw, 236}, {1392 + hw, 650}, {1392 - hw, 650}}, 1.5f);
  }
  panel(p, 960, 700, 1824, 900);
  texts.push_back({"YOUR CAR", 1000, 744, 16, kGrey, -1, 1, 0});
  texts.push_back({"Skyline '97", 1000, 796, 32, kWhite, -1, 0, 2});
  texts.push_back({"TRIAL MOUNTAIN", 1000, 850, 20, kLight, -1, 1, 0});
  fe_ref_footer(p, texts, {{0, "Continue"}}, "TORVI ANCALA  SIMULATION");
}

// --- The captures of those pages

PRow table_row(int mode, const char* label) {
  // The mode decides which fields count: 0 a front and rear pair in value_a and value_b, 1 a
  // single value in value_a, 2 a list of options.
  PRow r;
  r.mode = mode;
  r.label = label;
  return r;
}

void capture_table() {
  using namespace ta_prerace;
  PTable& t = g_table;
  t.which = 0;
  t.title = "Parts Settings";
  t.title_y = 1;
  t.heading = "Suspension";
  t.column_a = "Front", t.column_b = "Rear";
  t.categories = {"Engine", "Suspension", "Tires"};
  t.category = 1;
  // The focus is on the rows, which is why the lit card is the first row and the chosen category
  // is only marked in blue.
  t.focus = true;
  t.cursor = 0;
  PRow pair = table_row(0, "Spring Rate");
  pair.value_a = 55, pair.value_b = 60, pair.decimals = 1;
  PRow gear = table_row(2, "Final Gear");
  gear.decimals = 3;
  gear.options = {{"Low", 3250}, {"High", -1250}};
  PRow stab = table_row(1, "Stabilizer");
  stab.value_a = 3;
  stab.dim = 1;
  t.rows = {pair, gear, stab};
  // The help is looked up by page title, so the key must equal t.title letter for letter.
  g_help["Parts Settings"] = "Choose a setting to adjust.";
  g_table_seen = kFrame;
}

void capture_sliders() {
  using namespace ta_prerace;
  // The part before the colon is expected at the end of the crumb line and the part after it as
  // the page's title. The help's key is the whole string, colon included.
  g_sliders.title = "Suspension:Spring Rate";
  g_sliders.title_y = 1;
  auto slider = [](const char* label, int32_t min, int32_t max, int32_t value, int32_t decimals, bool sel) {
    PSlider s;
    s.label = label;
    s.min = min, s.max = max, s.value = value, s.decimals = decimals;
    s.selected = sel;
    return s;
  };
  g_sliders.sliders = {slider("Front", 0, 20, 10, 1, true), slider("Rear", 2, 12, 2, 0, false),
                       slider("Balance", 0, 100, 25, 0, false)};
  g_help["Suspension:Spring Rate"] = "Adjust the spring rate.";
  g_slider_seen = kFrame;
}

void capture_chooser() {
  using namespace ta_prerace;
  g_chooser.title = "Change Parts:Tires";
  g_chooser.title_y = 1;
  g_chooser.cursor = 1;
  // The third argument after the text locks the item, which on this page means a part that is not
  // owned.
  g_chooser.items = {item("Sports : S S"), item("Racing : H H"), item("Super Soft : S M", 0, 0, true)};
  g_help["Change Parts:Tires"] = "Fit the tyres you own.";
  g_parts_car = "Skyline'97";
  g_chooser_seen = kFrame;
}

// The single letters of a text from x, 6 apart, a blank leaving 20.
void letters(ta_prerace::Pre& p, int32_t x, int32_t y, const std::string& text) {
  // The page gets single characters with positions, so words can be told apart only by distance.
  // From x 120, "FR 280HP" puts F at 120, R at 126 and the 2 at 152: 26 after its neighbour
  // instead of 6. The blank itself is never stored.
  for (char ch : text) {
    if (ch != ' ') p.letters.push_back({x, y, ch});
    x += ch == ' ' ? 20 : 6;
  }
}

void capture_entries() {
  using namespace ta_prerace;
  Pre& p = g_shown;
  // Drops the title planted for every sheet; the entry list's header is expected to show the
  // course instead.
  p.title.clear();
  for (int i = 0; i < 6; ++i) {
    const int32_t y = 40 + 24 * i;
    p.entries.push_back({y, kEntrants[i].name});
    // The dot is planted as the game prints it, and the picture expects the bare number. Starting
    // at 21 shows that the printed numbers are used and not the row's index.
    letters(p, 16, y + 5, std::to_string(21 + i) + ".");
    std::string power = kEntrants[i].power, weight = kEntrants[i].weight;
    // Removes the first blank only, giving "280HP". A figure without a blank would make erase
    // throw, so every entrant needs one.
    power.erase(power.find(' '), 1);
    weight.erase(weight.find(' '), 1);
    letters(p, 120, y + 16, std::string(kEntrants[i].drive) + " " + power + " " + weight);
  }
  g_entry_seen = kFrame;
}

void capture_result() {
  using namespace ta_prerace;
  Pre& p = g_shown;
  p.menu_caller = 0x800329f4;  // the result screen's menu
  p.event = "Sunday Cup";
  p.rows_a = {{40, "2nd"}, {100, "Total Time"}};
  auto time = [&](int32_t y, const char* text) {
    // Moved on before use, so the first character lands at 188 and the rest follow 8 apart. The
    // colons are planted too, and the page turns "3:12:345" into 3'12.345.
    int32_t x = 180;
    for (const char* c = text; *c; ++c) p.times.push_back({x += 8, y, *c});
  };
  time(112, "3:12:345");
  static const char* const kTimes[4] = {"0:48:120", "0:47:905", "0:48:010", "0:48:310"};
  for (int i = 0; i < 4; ++i) {
    // The lap number and its time share one y, 140, 152, 164 and 176, by which the page can join
    // them into a row.
    p.rows_c.push_back({140 + 12 * i, std::to_string(i + 1)});
    time(140 + 12 * i, kTimes[i]);
  }
  // 113 lies beside the total time's characters at 112 and 151 beside the second lap's at 152, so
  // exactly these two are expected to carry NEW RECORD.
  p.rows_b = {{113, "New"}, {151, "New"}};  // the total's 1 away, the second lap's 3
  p.items = {item("Continue")};
  p.cursor = 0;
  g_menu_seen = kFrame;
}

}  // namespace

std::vector<FeOp> ta_prerace_picture_ops(PreraceSheet sheet) {
  using namespace ta_prerace;
  // Must come first: the captures append to lists such as p.letters and p.times, and leftovers
  // from an earlier sheet would be drawn as well.
  reset();
  g_cpu.cycles = kFrame * kFrameCycles;
  Pre& p = g_shown;
  p.course = "Trial Mountain";
  p.car = "Skyline'97";
  p.title = "Sunday Cup/Round 2";
  switch (sheet) {
    case PreraceSheet::kBeforeRace:
    case PreraceSheet::kDialog:
      p.menu_caller = kBeforeRace;
      // The kind given to Exit goes with the gap before its row. On the time trial page Exit is
      // planted with kind 0 and no gap is expected.
      p.items = {item("Car Settings"), item("Race..."), item("Entry List", 0, 0, true), item("Exit", 5)};
      p.cursor = 1;
      p.help = "Start the race.";
      if (sheet == PreraceSheet::kDialog) {
        p.question = "Race now?";
        p.choice_a = "Yes";
        p.choice_b = "No";
        p.choice = 1;
        // One frame older than the clock: a question seen in the frame before must still be shown.
        g_choice_seen = kFrame - 1;
      }
      break;
    case PreraceSheet::kSettings:
      p.menu_caller = kSettings;
      p.title = "Car Settings";
      // Kind 12 with value 5 is what gives the row its blue accent in place of orange, and kind 13
      // goes with the gap before SAVE SETTINGS.
      p.items = {item("Change Parts"), item("Parts Settings"), item("Body Colour", 12, 5), item("Save Settings", 13),
                 item("Load Settings")};
      p.cursor = 0;
      p.help = "Change the parts on your car.";
      break;
    case PreraceSheet::kTimeTrial:
      p.menu_caller = kTimeTrial;
      p.items = {item("Start."), item("Load Ghost"), item("Exit")};
      p.cursor = 0;
      p.help = "captured, replaced by the menu's own";
      break;
    case PreraceSheet::kTable: capture_table(); break;
    case PreraceSheet::kSliders: capture_sliders(); break;
    case PreraceSheet::kChooser: capture_chooser(); break;
    case PreraceSheet::kEntries: capture_entries(); break;
    case PreraceSheet::kResult: capture_result(); break;
  }
  // The sheets before kTable are the menu pages and share this stamp, while each later capture
  // sets its own. The test depends on the enum's order, so a new menu sheet belongs before kTable.
  if (int(sheet) < int(PreraceSheet::kTable)) g_menu_seen = kFrame;
  std::vector<FeOp> ops;
  FeCanvas c(ops, kFePictureW, kFePictureH);
  ta_prerace_build(c);
  return ops;
}

void ta_prerace_picture_check(PreraceSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem,
                              bool game_picture) {
  std::vector<Text> texts;
  // Starts afresh for each check, with the painters adding to it and to the list of texts. Only
  // the time trial and the result page contain a window of the game's picture, so only they take
  // game_picture.
  RefPicture want(kFePictureW, kFePictureH);
  switch (sheet) {
    case PreraceSheet::kBeforeRace: before_race(want, texts); break;
    case PreraceSheet::kDialog: dialog(want, texts); break;
    case PreraceSheet::kSettings: settings(want, texts); break;
    case PreraceSheet::kTimeTrial: time_trial(want, texts, game_picture); break;
    case PreraceSheet::kTable: table(want, texts); break;
    case PreraceSheet::kSliders: sliders(want, texts); break;
    case PreraceSheet::kChooser: chooser(want, texts); break;
    case PreraceSheet::kEntries: entries(want, texts); break;
    case PreraceSheet::kResult: result(want, texts, game_picture); break;
  }
  // The side panel's edges feathered over 120 are left unjudged: two fifths
  // of the frame are judged at the least.
  fe_picture_compare(got, want, texts, tolerance, stem, size_t(kFePictureW) * kFePictureH * 2 / 5);
  // Clears the planted captures once the comparison is done, so that they cannot show up in a
  // later test that builds these pages.
  ta_prerace::reset();
}
