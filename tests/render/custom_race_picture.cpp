/*
 * Tests the custom race pages by comparing a drawn frame with a reference picture painted here
 * from plain coordinates and texts. custom_race_picture_ops puts the front end's globals into a
 * fixed state, runs the real page builder and returns the draw operations it recorded.
 * custom_race_picture_check takes a frame of the same sheet, paints the reference through one
 * function per page and compares the two. The halves are joined only by matching values: the car,
 * course, laps, highlighted row and frame number set in the first are written out again as shapes
 * and strings in the second, so a change to one needs the same change in the other.
 */
#include "tests/render/custom_race_picture.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/custom_race.h"
#include "frontend/custom_race_cars.h"
#include "frontend/custom_race_panel.h"
#include "frontend/fe_canvas.h"
#include "frontend/fe_loading.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "runtime/sched.h"
#include "tests/fakes/fakes.h"
#include "tests/render/fe_loading_picture.h"
#include "tests/render/fe_picture.h"

namespace {

using Text = FePictureText;
using Pt = RefPicture::Pt;

constexpr uint32_t kAccent = 0xff1c70ffu, kAccentDark = 0xff0a40d6u;
constexpr uint32_t kWhite = 0xffffffffu, kLight = 0xffe8dcd6u, kGrey = 0xffae9e96u, kInk = 0xff181210u;
constexpr uint32_t kPanelTop = 0xd616100eu, kPanelBottom = 0xe40a0706u;
// The frame number at which the four pages are drawn. The builder sees it through g_cpu.cycles and
// arrows() through its sine, so both must use this constant or the arrows land in different
// places.
constexpr uint64_t kFrame = 1000;
// The frame at which the start card begins. The reference is told the same start, since the card
// is compared at a set time after it.
constexpr uint64_t kCardStart = 700;

// The synthetic table: three HONDA cars (numbers 66 to 116) and one MAZDA.
constexpr int32_t kAccord = 70, kCivic = 75, kNsx = 90, kRoadster = 5;
// One row of the planted table: the car's number, which is its index in g_cars, and its figures.
struct PlantedCar {
  int32_t car;
  CarInfo info;
};
// The reference reads its names and figures from these rows, and plant_table gives the same rows
// to the builder, so a figure can be changed here alone.
const PlantedCar kTable[] = {
    {kRoadster, {"Roadster", 130, 940, 7000, false, true, true}},
    {kAccord, {"Accord", 190, 1380, 7200, false, true, true}},
    {kCivic, {"Civic", 185, 1090, 8400, true, true, true}},  // a race car
    {kNsx, {"NSX", 280, 1350, 8000, false, true, true}},
};
// Looks a planted car up by number. An unknown number quietly gets the first row, so a wrong
// constant shows up as that car's figures and not as a failure here.
const CarInfo& planted(int32_t car) {
  for (const PlantedCar& c : kTable)
    if (c.car == car) return c.info;
  return kTable[0].info;
}

// The tabs in maker order: a position here is the number g_list_maker holds, so the highlighted
// tab 3 matches the 3 set for the car list.
constexpr const char* kMakers[10] = {"MAZDA",      "CHEVROLET", "DODGE",  "HONDA",  "ASTON MARTIN",
                                     "MITSUBISHI", "NISSAN",    "SUBARU", "TOYOTA", "TVR"};
// Courses 4 to 13, the course page's window onto course 13.
constexpr const char* kCourseNames[10] = {
    "Grand Valley East Section", "Grand Valley East Section II", "Autumn Ring", "Autumn Ring II",
    "Autumn Ring Mini",          "Autumn Ring Mini II",          "Deep Forest Raceway", "Deep Forest Raceway II",
    "Trial Mountain Circuit",    "Trial Mountain Circuit II"};

float width(const std::string& s, float size, int font) { return ui_text_width_font(s, size, font); }

// Texts too thin for the ink check ("..."): their boxes are left unjudged,
// and they must leave some ink in their colour.
struct Dots {
  // The left end and the middle height of the dots; the check at the end builds its box around
  // this point.
  float x, y;
};

// The backdrop (its art missing) under its veil, the left shade, the header.
void common(RefPicture& p, std::vector<Text>& texts, int page, const char* title, const std::string& note) {
  // Painted in the builder's order, back to front, because the later layers are translucent and
  // blend with what lies below.
  p.rect(0, 0, 1920, 1080, 0xFF221814u, 0xFF080504u);
  if (page == 0) p.rect(0, 0, 1920, 1080, 63u << 24, 63u << 24);  // a quarter, 63 of 255
  // The shade's right edge for each page, at the top and at the bottom of the frame, so it leans
  // left going down. Page 0 runs from 1100 to 820. The page number indexes both arrays and must
  // stay within 0 to 3.
  const float a[4] = {1100, 1300, 1100, 1100}, b[4] = {820, 1060, 860, 860};
  fe_ref_quad(p, {0, 0}, {a[page], 0}, {b[page], 1080}, {0, 1080}, 0x96000000u, 0xaa000000u, 160);
  p.rect(0, 0, 1920, 200, 0xBE000000u, 0);
  p.shape({{78, 52}, {90, 52}, {74, 140}, {62, 140}}, kAccent, kAccentDark, 0);
  texts.push_back({"ARCADE  /  CUSTOM RACE", 96, 66, 22, kAccent, -1, 1, 0});
  texts.push_back({title, 92, 116, 52, kWhite, -1, 0, 3});
  // Aligned right, so the note ends at 1824, the same 96 margin from the edge that the texts on
  // the left keep.
  texts.push_back({note, 1824, 70, 24, kLight, 1, 1, 0});
}

void footer(RefPicture& p, std::vector<Text>& texts, const std::vector<std::pair<int, std::string>>& entries) {
  fe_ref_footer(p, texts, entries, "TORVI ANCALA  ARCADE");
}

// A slanted panel with its top stripe.
void panel(RefPicture& p, float x0, float y0, float x1, float y1) {
  fe_ref_quad(p, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, kPanelTop, kPanelBottom, 1.5f);
  fe_ref_rect(p, x0, y0, x1, y0 + 6, kAccent, kAccentDark);
}

// The two animated arrows around (x, y), `gap` from it, at frame kFrame.
void arrows(RefPicture& p, float x, float y, float gap, float size) {
  // The swing is up to 4 pixels either way. At frame 1000 it is sin(120) * 4, with the angle in
  // radians, about 2.3 pixels outwards.
  const float off = float(std::sin(double(kFrame) * 0.12) * 4.0);
  const float l = x - gap - off, r = x + gap + off;
  // Each arrow is a triangle given as a quad with its last corner repeated. The right one lists
  // its base from the bottom up, so that both go round in the same direction.
  fe_ref_quad(p, {l - size, y}, {l, y - size}, {l, y + size}, {l, y + size}, kWhite, kWhite, 1.2f);
  fe_ref_quad(p, {r + size, y}, {r, y + size}, {r, y - size}, {r, y - size}, kWhite, kWhite, 1.2f);
}

// A stat row: label at 0.78 of the size, value at the right, the rule below.
void stat(RefPicture& p, std::vector<Text>& texts, float x0, float x1, float y, const char* label,
          const std::string& value) {
  texts.push_back({label, x0, y, 0.78f * 24, kGrey, -1, 1, 0});
  // The value's size depends on the label and the row's width, so a long value can be drawn
  // smaller than 24 to fit beside its label.
  texts.push_back({value, x1, y, fe_stat_value_size(label, value, x0, x1, 24), kWhite, 1, 1, 0});
  fe_ref_rect(p, x0, y + 1.05f * 24, x1, y + 1.05f * 24 + 1.5f, 0x1CFFFFFFu, 0x1CFFFFFFu);
}

// The car's card under the showroom's view, (1184, 536) to (1824, 786).
void car_card(RefPicture& p, std::vector<Text>& texts, int32_t car, const char* maker) {
  // m splits the card into two columns: with x0 at 1184 and x1 at 1824 it is 1504, so the rows run
  // from 1224 to 1484 and from 1524 to 1784.
  const float x0 = 1920 - 736, y0 = 536, x1 = 1920 - 96, m = (x0 + x1) / 2;
  panel(p, x0, y0, x1, y0 + 250);
  const CarInfo& c = planted(car);
  texts.push_back({maker, x0 + 98, y0 + 44, 20, kAccent, -1, 1, 0});  // beside the (missing) logo
  if (c.race) texts.push_back({"RACE CAR", x1 - 40, y0 + 44, 20, 0xff00baffu, 1, 1, 0});
  texts.push_back({c.name, x0 + 38, y0 + 90, 36, kWhite, -1, 0, 0});
  char v[48];
  std::snprintf(v, sizeof v, "%d PS", c.power);
  stat(p, texts, x0 + 40, m - 20, y0 + 160, "POWER", v);
  std::snprintf(v, sizeof v, "%d kg", c.weight);
  stat(p, texts, m + 20, x1 - 40, y0 + 160, "WEIGHT", v);
  // Divided as doubles to keep the fraction: 1090 kg over 185 PS prints as 5.9 kg/PS.
  std::snprintf(v, sizeof v, "%.1f kg/PS", double(c.weight) / double(c.power));
  stat(p, texts, x0 + 40, m - 20, y0 + 214, "RATIO", v);
  std::snprintf(v, sizeof v, "%d rpm", c.redline);
  stat(p, texts, m + 20, x1 - 40, y0 + 214, "REDLINE", v);
}

void difficulty(RefPicture& p, std::vector<Text>& texts) {
  common(p, texts, 0, "DIFFICULTY", "Records are not kept");
  struct Row {
    const char* name;
    uint32_t colour;
    const char* description;
  };
  const Row rows[3] = {{"EASY", 0xffff6e28u, "Rivals a step slower than your car, by power to weight."},
                       {"MATCHED", 0xff00baffu, "Rivals as quick as your car, by power to weight."},
                       {"HARD", 0xff1c1ce2u, "Rivals a step quicker. Race cars meet race cars."}};
  for (int k = 0; k < 3; ++k) {
    // Row 1 is the current one because the planted g_set.difficulty is 1. It is shifted 26 to the
    // right and takes dark text on its card.
    const bool cur = k == 1;
    const float y = 300 + 174.f * float(k), x0 = 96 + (cur ? 26.f : 0.f), x1 = x0 + 760;
    fe_ref_card(p, x0, y, x1, y + 150, cur, false, rows[k].colour);
    texts.push_back({rows[k].name, x0 + 64, y + 52, 44, cur ? kInk : kWhite, -1, 0, 0});
    const float w = width(rows[k].description, 21, 1);
    // A description wider than 654 at size 21 is scaled down to just fit: a width of 700 would
    // give a size of about 19.6.
    texts.push_back({rows[k].description, x0 + 66, y + 108, w > 654 ? 21 * 654 / w : 21.f,
                     cur ? 0xff4c403cu : kGrey, -1, 1, 0});
    for (int i = 0; i < 3; ++i) {  // the level's pips: one, two or three lit
      const float x = x1 - 138 + 34.f * float(i);
      // Row k lights the pips 0 to k. Lit pips take the level's colour on the current row and a
      // pale white on the others.
      const uint32_t c = i > k ? 0x5a8c8080u : cur ? rows[k].colour : 0xaaffffffu;
      p.shape({{x + 6, y + 36}, {x + 26, y + 36}, {x + 20, y + 64}, {x, y + 64}}, c, c, 0);
    }
  }
  footer(p, texts, {{3, "Choose"}, {0, "Select"}, {1, "Back"}});
}

void car_list(RefPicture& p, std::vector<Text>& texts) {
  common(p, texts, 1, "CAR", "Rivals Matched");
  float x = 96;
  for (int j = 0; j < 10; ++j) {
    const bool cur = j == 3;
    // A tab is as wide as its name plus 56, and the next begins 8 after it, so each tab's place
    // depends on the measured width of all those before it.
    const float w = width(kMakers[j], 18, 1) + 56;
    if (cur) p.shape({{x + 8, 192}, {x + w + 8, 192}, {x + w, 236}, {x, 236}}, kAccent, kAccentDark, 0);
    // The headless face is wide: the last tabs may lie past the frame's edge,
    // where there is no ink to look for.
    texts.push_back({kMakers[j], x + w / 2 + 19, 214, 18, cur ? kWhite : kGrey, 0, 1, 0, x + w < 1920});
    x += w + 8;
  }
  // HONDA's cars by name, the second highlighted, the third the chosen car.
  const int32_t list[3] = {kAccord, kCivic, kNsx};
  for (int i = 0; i < 3; ++i) {
    const bool hl = i == 1;
    const float y = 270 + 70.f * float(i), x0 = 96 + (hl ? 22.f : 0.f), x1 = x0 + 900;
    // The highlight and the choice are separate: the second row is under the cursor, while the
    // third has the accent colour because g_set.car is kNsx on this sheet.
    fe_ref_card(p, x0, y, x1, y + 62, hl, false, list[i] == kNsx ? kAccent : 0x32ffffffu);
    const CarInfo& c = planted(list[i]);
    texts.push_back({c.name, x0 + 56, y + 31, 24, hl ? kInk : kWhite, -1, 0, 0});
    char figures[48];
    std::snprintf(figures, sizeof figures, "%d PS   %d kg", c.power, c.weight);
    texts.push_back({figures, x1 - 60, y + 31, 20, hl ? 0xff382c28u : kGrey, 1, 1, 0});
  }
  texts.push_back({"2 / 3", 996, 270 + 70 * 3 + 24, 20, kGrey, 1, 1, 0});
  // The card follows the highlighted car, not the chosen one.
  car_card(p, texts, kCivic, "HONDA");
  footer(p, texts, {{2, "Maker"}, {3, "Car"}, {0, "Select"}, {1, "Back"}});
}

void set_up(RefPicture& p, std::vector<Text>& texts) {
  common(p, texts, 2, "CAR SET-UP", "Rivals Matched");
  texts.push_back({"Civic", 96, 236, 34, kWhite, -1, 0, 0});
  const char* labels[3] = {"TRANSMISSION", "COLOUR", "CHOOSE COURSE"};
  const char* values[2] = {"Manual", "Only one"};  // no CAR.DAT: one colour
  const float ys[3] = {300, 386, 490};
  for (int r = 0; r < 3; ++r) {
    const bool hl = r == 1;
    const float y = ys[r], x0 = 96 + (hl ? 22.f : 0.f), x1 = x0 + 920;
    fe_ref_card(p, x0, y, x1, y + 76, hl, false, r == 2 ? kAccent : 0x46ffffffu);
    texts.push_back({labels[r], x0 + 56, y + 38, 26, hl ? kInk : kWhite, -1, 0, 0});
    // The last row leads on to the next page and has no value, so it must leave the loop before
    // values[r], which holds only two entries.
    if (r == 2) continue;
    texts.push_back({values[r], x1 - 70, y + 38, 26, hl ? 0xff2c221eu : kLight, 1, 1, 0});
    if (hl) {
      const float w = width(values[r], 26, 1);
      // The value ends at x1 - 70, so its middle lies half its width to the left. The arrows stand
      // 20 clear of the text on either side, before the swing is added.
      arrows(p, x1 - 70 - w / 2, y + 38, w / 2 + 20, 12);
    }
  }
  car_card(p, texts, kCivic, "HONDA");
  texts.push_back({"The car's paint, from the colours it was sold in.", 96, 1080 - 120, 22, kLight, -1, 1, 0});
  footer(p, texts, {{2, "Change"}, {3, "Choose"}, {0, "Change"}, {1, "Back"}});
}

void course(RefPicture& p, std::vector<Text>& texts, std::vector<Dots>& dots) {
  common(p, texts, 3, "COURSE", "Rivals Matched");
  // Course 13 chosen: the window's top at 13 - 9 = 4; odd courses are the reversed ones.
  for (int i = 0; i < 10; ++i) {
    // The chosen course is the last row, since row i shows course 4 + i and 4 + 9 is 13.
    const bool chosen = i == 9;
    const float y = 236 + 68.f * float(i), x0 = 96 + (chosen ? 22.f : 0.f), x1 = x0 + 860;
    fe_ref_card(p, x0, y, x1, y + 60, chosen, false, (4 + i) % 2 ? 0xffd67070u : 0xffa8a800u);
    texts.push_back({kCourseNames[i], x0 + 56, y + 30, 24, chosen ? kInk : kWhite, -1, 0, 0});
  }
  dots.push_back({152, 218});                // courses above the window
  dots.push_back({152, 236 + 68 * 10 + 10});  // and below it
  // The final false tells the comparison not to look for ink in these texts;
  // custom_race_picture_check looks for it separately.
  for (const Dots& d : dots) texts.push_back({"...", d.x, d.y, 20, kGrey, -1, 1, 0, false});
  const float x0 = 1920 - 736, x1 = 1920 - 96, J = x0 + 40;
  panel(p, x0, 236, x1, 896);
  texts.push_back({"COURSE", J, 280, 18, kGrey, -1, 1, 0});
  texts.push_back({"Trial Mountain Circuit II", J, 322, 32, kWhite, -1, 0, 0});
  fe_ref_rect(p, x0 + 30, 352, x1 - 30, 632, 0x5a000000u, 0x78000000u);
  // The backing is painted above, but nothing inside this box is compared.
  p.skip_box(x0 + 30, 352, x1 - 30, 632);  // the map: its own test's
  texts.push_back({"LAPS", J, 670, 18, kGrey, -1, 1, 0});
  texts.push_back({"7 laps", x0 + 160, 718, 34, kWhite, 0, 0, 0});
  // The arrows stand at a fixed 120 from the middle of the lap count, not at a distance measured
  // from its text as on the set-up page.
  arrows(p, x0 + 160, 718, 120, 14);
  texts.push_back({"CAR", J, 776, 18, kGrey, -1, 1, 0});
  texts.push_back({"Civic", J, 814, 26, kWhite, -1, 0, 0});
  texts.push_back({"Manual", J, 858, 20, kLight, -1, 1, 0});  // one colour: no colour number
  footer(p, texts, {{2, "Laps"}, {3, "Course"}, {0, "Race"}, {1, "Back"}});
}

void plant_table() {
  // Rows not planted keep their default values. The car numbers index the vector unchecked, so
  // each one in kTable must be below kCarRows.
  std::vector<CarInfo> table(kCarRows);
  for (const PlantedCar& c : kTable) table[size_t(c.car)] = c.info;
  g_cars = table;
  g_table_old = false;
}

}  // namespace

std::vector<FeOp> custom_race_picture_ops(CustomRaceSheet sheet) {
  // The globals outlive a call, so both resets come first, before any state is planted, and a
  // sheet does not inherit the page or cursor of the one drawn before.
  custom_race_kit_reset();
  custom_race_panel_reset();
  plant_table();
  g_phase = Phase::PanelOpen;
  g_nav = Nav::NavToShowroom;
  // The defaults for every sheet. The set-up, course and start sheets replace the car with kCivic
  // below, which their reference texts name.
  g_set.car = kNsx;
  g_set.difficulty = 1;
  g_set.transmission = 1;
  g_set.course = 13;
  g_set.laps = 7;
  // The clock is kept in cycles, so a frame number is multiplied by the cycles in one frame.
  g_cpu.cycles = kFrame * kFrameCycles;
  std::vector<FeOp> ops;
  switch (sheet) {
    case CustomRaceSheet::kDifficulty: g_panel_page = 0; break;
    case CustomRaceSheet::kCarList:
      g_panel_page = 1;
      g_list_maker = 3;
      g_list_cur = 1;
      break;
    case CustomRaceSheet::kSetUp:
      g_set.car = kCivic;
      g_panel_page = 2;
      g_opt_row = 1;
      break;
    case CustomRaceSheet::kCourse:
      g_set.car = kCivic;
      g_panel_page = 3;
      break;
    case CustomRaceSheet::kStart:
      // Drawn every frame from kCardStart, the last one a second on.
      g_set.car = kCivic;
      g_phase = Phase::StartPressing;
      fe_loading_reset();
      // The card is built for 61 frames, 700 to 760, as the screen would run it, instead of
      // jumping straight to the last. The operations are cleared before each build, so only frame
      // 760 is returned.
      for (uint64_t f = kCardStart; f <= kCardStart + 60; ++f) {
        g_cpu.cycles = f * kFrameCycles;
        ops.clear();
        FeCanvas c(ops, kFePictureW, kFePictureH);
        EXPECT_TRUE(custom_race_fe_build(c));
      }
      custom_race_kit_reset();
      return ops;
  }
  FeCanvas c(ops, kFePictureW, kFePictureH);
  // A failed expectation is reported but does not stop the function, so the operations recorded so
  // far are still returned.
  EXPECT_TRUE(custom_race_fe_build(c));
  custom_race_kit_reset();
  custom_race_panel_reset();
  return ops;
}

void custom_race_picture_check(CustomRaceSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem) {
  std::vector<Text> texts;
  std::vector<Dots> dots;
  RefPicture want(kFePictureW, kFePictureH);
  // The left shade's edge feathered over 160 and the texts' boxes are left
  // unjudged: two fifths of the frame are judged at the least, a third on
  // the course page with its ten rows and its map.
  size_t judged = size_t(kFePictureW) * kFePictureH * 2 / 5;
  if (sheet == CustomRaceSheet::kCourse) judged = size_t(kFePictureW) * kFePictureH / 3;
  switch (sheet) {
    case CustomRaceSheet::kDifficulty: difficulty(want, texts); break;
    case CustomRaceSheet::kCarList: car_list(want, texts); break;
    case CustomRaceSheet::kSetUp: set_up(want, texts); break;
    case CustomRaceSheet::kCourse: course(want, texts, dots); break;
    case CustomRaceSheet::kStart:
      // The 1.0 stands for the 60 frames the builder ran past kCardStart. Few texts cover this
      // card, so 85 parts in 100 of the frame must be judged.
      fe_loading_paint(want, texts, 1.0, kCardStart, "CUSTOM RACE", "Trial Mountain Circuit II", "Civic   /   7 laps");
      judged = size_t(kFePictureW) * kFePictureH * 85 / 100;
      break;
  }
  // Must come before the comparison, which would otherwise judge the dots' pixels. Only the course
  // page fills dots, so both loops do nothing on the other sheets.
  for (const Dots& d : dots) want.skip_box(d.x - 8, d.y - 22, d.x + width("...", 20, 1) + 8, d.y + 22);
  fe_picture_compare(got, want, texts, tolerance, stem, judged);
  for (const Dots& d : dots) {
    // The same box that was skipped above, measured with the size and font the dots are drawn in.
    // It needs at least 7 inked pixels, 3 of them in the grey, so dots that were not drawn, or
    // were drawn in another colour, still fail.
    const FeInk ink = fe_ink(got, want, int(d.x) - 8, int(d.y) - 22, int(d.x + width("...", 20, 1)) + 8,
                             int(d.y) + 22, kGrey);
    EXPECT_GT(ink.inked, 6) << "the dots at " << d.x << ", " << d.y;
    EXPECT_GT(ink.in_colour, 2) << "the dots at " << d.x << ", " << d.y;
  }
}
