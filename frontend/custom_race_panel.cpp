// The custom race panel: the HD screen in which the player sets up a custom
// race (difficulty, car by maker, transmission and colour, course and laps),
// driven by the host's menu input while the game is held on its car screen,
// whose showroom view is cut into the car pages.
#include "frontend/custom_race_panel.h"

#include "frontend/course_map.h"
#include "frontend/custom_race.h"
#include "frontend/custom_race_cars.h"
#include "frontend/custom_race_showroom.h"
#include "frontend/fe_cars.h"
#include "frontend/fe_loading.h"
#include "game/taos/showroom.h"
#include "runtime/guest.h"
#include "runtime/hook_calls.h"
#include "runtime/log.h"
#include "runtime/mem.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// Runs four pages, numbered 0 to 3 in g_panel_page: difficulty, car, car set-up, course.
// custom_race_panel_update turns one menu input into changes of g_set and of the cursors below,
// plays at most one sound, and ends in after_page, which names the car and colour the showroom
// should show. custom_race_fe_build draws the current page from the same state, with Ref turning
// reference units into pixels. Drawing also writes state: it clamps the page, the list cursor and
// the scroll positions, so the update may move a cursor without working out the scrolling.
int32_t g_panel_page = 0;
// A row of kMakerIds. The list cursor and top that follow are positions in that maker's maker_cars
// list, not car numbers, so they mean nothing once the maker changes and are set again with it.
int32_t g_list_maker = 0;
int32_t g_list_cur = 0;
int32_t g_list_top = 0;
int32_t g_opt_row = 0;
int32_t g_course_top = 0;

namespace {

struct Difficulty {
  const char* name;
  uint32_t colour;
  const char* description;
  // How many of the three pips are lit, 1 to 3; not the value kept in g_set.difficulty, which is
  // the row's index, 0 to 2.
  int32_t level;
};
// Indexed by g_set.difficulty, so the order must match the factors the opponents' pick uses for
// the same index: 0.9, 1.0, 1.1.
constexpr Difficulty kD[3] = {
    {"EASY", 0xffff6e28u, "Rivals a step slower than your car, by power to weight.", 1},
    {"MATCHED", 0xff00baffu, "Rivals as quick as your car, by power to weight.", 2},
    {"HARD", 0xff1c1ce2u, "Rivals a step quicker. Race cars meet race cars.", 3},
};
constexpr const char* kDiffName[3] = {"Easy", "Matched", "Hard"};
constexpr const char* kOptLabel[3] = {"TRANSMISSION", "COLOUR", "CHOOSE COURSE"};
constexpr const char* kOptHelp[3] = {"Shift for yourself, or let the car do it.",
                                     "The car's paint, from the colours it was sold in.", "On to the course."};
constexpr const char* kTrans[2] = {"Automatic", "Manual"};
constexpr const char* kPageTitle[4] = {"DIFFICULTY", "CAR", "CAR SET-UP", "COURSE"};

// kMakers must equal the size of kMakerIds, which is indexed with it. The two row counts are how
// many lines fit a page before it scrolls.
constexpr int32_t kMakers = 10, kListRows = 9, kCourseRows = 10;
constexpr int32_t kMostLaps = 50;
constexpr int kSeMove = 0, kSeAccept = 4, kSeBack = 2;

// Colours of the pages.
constexpr uint32_t kWhite = 0xffffffffu, kPale = 0xffe8dcd6u, kGrey = 0xffae9e96u, kInk = 0xff181210u;
constexpr uint32_t kAccent = 0xff1c70ffu, kAccentDark = 0xff0a40d6u;
constexpr uint32_t kPanelTop = 0xd616100eu, kPanelBottom = 0xe40a0706u;

// At least 1 even when no colours are reported, since callers take a remainder by it and clamp to
// one less than it.
int32_t colours_of(int32_t car) { return std::max(custom_race_colours(car), 1); }
// The stored colour may lie outside this car's range, so it is clamped on reading and g_set is
// left as it is. With 4 colours, a stored 6 reads as 3.
int32_t colour_index(int32_t car) { return std::clamp(g_set.colour, 0, colours_of(car) - 1); }
// car_offered also vouches for the index, so g_cars is not touched for a car without a row, or
// while there is no table.
std::string car_name(int32_t car) { return car_offered(car) ? g_cars[size_t(car)].name : "-"; }
std::string laps_text(int32_t laps) { return std::to_string(laps) + (laps == 1 ? " lap" : " laps"); }

// Reference units to output pixels: x from the band's left edge, y from the top.
struct Ref {
  // A reference, so a Ref must not outlive the canvas it was made from; it is built anew for each
  // draw.
  FeCanvas& c;
  float s, R, H;  // scale; the band's right edge and the canvas height in reference units
  explicit Ref(FeCanvas& canvas)
      : c(canvas), s(canvas.scale), R((canvas.right - canvas.left) / canvas.scale), H(canvas.h / canvas.scale) {}
  // Only x carries the band's offset. At scale 2 with the band starting at pixel 100, x = 96 gives
  // 100 + 192 = 292.
  float X(float x) const { return c.left + x * s; }
  float Y(float y) const { return y * s; }
  // Position and size go in as reference units, but the result is the canvas's own, in output
  // pixels; setup_page relies on that to place its arrows.
  float text(const std::string& t, float x, float y, float size, uint32_t colour, uint32_t colour2, int align,
             int font) const {
    return c.text(t, X(x), Y(y), size * s, colour, colour2, align, font);
  }
  void rect(float x0, float y0, float x1, float y1, uint32_t colour, uint32_t colour2) const {
    c.rect(X(x0), Y(y0), X(x1), Y(y1), colour, colour2);
  }
  void card(float x0, float y0, float x1, float y1, bool selected, uint32_t colour) const {
    c.card(X(x0), Y(y0), X(x1), Y(y1), selected, false, colour);
  }
  void panel(float x0, float y0, float x1, float y1) const {
    c.slant(X(x0), Y(y0), X(x1), Y(y1), 0, kPanelTop, kPanelBottom, 1.5f * s);
    rect(x0, y0, x1, y0 + 6, kAccent, kAccentDark);
  }
};

// Page 1: the list maker steps to the next maker with an offered car.
void step_maker(int32_t dir) {
  int32_t m = g_list_maker;
  // At most one full round. If no other maker has an offered car, the tenth step comes back to the
  // maker it began with.
  for (int32_t k = 0; k < kMakers; ++k) {
    // The second remainder keeps the index positive when stepping left: from 0, -1 % 10 is -1,
    // plus 10 is 9, the last maker.
    m = ((m + dir) % kMakers + kMakers) % kMakers;
    if (!maker_cars(m).empty()) break;
  }
  g_list_maker = m;
  g_list_top = 0;
  g_list_cur = 0;
}

// The log line is written after the start call and reads g_set as it then stands.
void start_race() {
  custom_race_start();
  const int32_t car = g_set.car;
  rt_log(0, "custom race: car %d (%s), %s, %d laps, difficulty %d, %s", car,
         car_offered(car) ? g_cars[size_t(car)].name.c_str() : "?", custom_course(g_set.course).file, g_set.laps,
         g_set.difficulty, g_set.transmission ? "MT" : "AT");
}

// The car the showroom should show, and its colour while on the set-up pages.
void after_page() {
  // The input just handled may have left the panel or started the race; the showroom then goes by
  // the chosen car, not the list cursor.
  if (g_phase != Phase::PanelOpen) {
    g_show_want = g_set.car;
    return;
  }
  const std::vector<int32_t> list = g_panel_page == 1 ? maker_cars(g_list_maker) : std::vector<int32_t>{};
  // On the car page the highlighted car is shown before it is accepted. A maker without offered
  // cars falls back to the chosen one, which also keeps the clamp's upper bound from being -1.
  g_show_want = list.empty() ? g_set.car : list[size_t(std::clamp(g_list_cur, 0, int32_t(list.size()) - 1))];
  // The colour is written into the game's memory, so this waits until the showroom is up and taos
  // is resident. Pages 0 and 1 show colour 0, as the stored colour belongs to the chosen car, not
  // the one being browsed.
  if (g_nav == Nav::NavInShowroom && resident_is("taos") && !g_isolate_cache)
    sb(kShowColour, g_panel_page >= 2 ? uint32_t(colour_index(g_set.car)) : 0);
}

// --- Drawing ---

void header(FeCanvas& c) {
  const std::string note =
      g_panel_page == 0 ? "Records are not kept"
                        : std::string("Rivals ") + kDiffName[std::clamp(g_set.difficulty, 0, 2)];
  // g_panel_page indexes the titles unchecked; custom_race_fe_build clamps it before calling here.
  c.header("ARCADE  /  CUSTOM RACE", kPageTitle[g_panel_page], note);
}

// The game's showroom cut out of its picture once it shows the car, with the car's card below.
void car_view(const Ref& r, int32_t car) {
  // The cut is 280 by 118 and is drawn 640 wide, so its height is 640 * 118 / 280, about 270, to
  // keep its shape. It ends near y = 526, just above the card at 536.
  if (custom_race_showroom_ready(car))
    r.c.game(20, 104, 300, 222, r.X(r.R - 736), r.Y(256), r.X(r.R - 96), r.Y(256 + 640.0f * 118 / 280));
  car_panel(r.c, car, r.R - 736, 536, r.R - 96);
}

void difficulty_page(const Ref& r) {
  for (int32_t k = 0; k < 3; ++k) {
    const bool cur = k == g_set.difficulty;
    const float y = 300 + 174.0f * float(k), shift = cur ? 26 : 0;
    const float x0 = 96 + shift, x1 = 856 + shift;
    const Difficulty& d = kD[k];
    r.card(x0, y, x1, y + 150, cur, d.colour);
    const uint32_t name_ink = cur ? kInk : kWhite;
    r.text(d.name, x0 + 64, y + 52, 44, name_ink, name_ink, kFeLeft, 0);
    // Measured in pixels at the real size, then divided back to reference units to compare with
    // the room on the card.
    const float width = r.c.text_w(d.description, 21 * r.s, 1) / r.s;
    // Shrinks a line that is too long to exactly 654 units: one measuring 700 is drawn at 21 * 654
    // / 700, about 19.6.
    const float size = width > 654 ? 21 * 654 / width : 21;
    const uint32_t ink = cur ? 0xff4c403cu : kGrey;
    r.text(d.description, x0 + 66, y + 108, size, ink, ink, kFeLeft, 1);
    const float pips[3] = {x1 - 138, x1 - 104, x1 - 70};
    for (int32_t p = 0; p < 3; ++p) {
      const bool lit = p < d.level;
      const uint32_t colour = !lit ? 0x5a8c8080u : cur ? d.colour : 0xaaffffffu;
      r.c.slant(r.X(pips[p]), r.Y(y + 36), r.X(pips[p] + 20), r.Y(y + 64), 6 * r.s, colour, colour, 0);
    }
  }
  r.c.footer({{3, "Choose"}, {0, "Select"}, {1, "Back"}});
}

void car_list_page(const Ref& r) {
  float x = 96;
  for (int32_t j = 0; j < kMakers; ++j) {
    const char* name = kMakerIds[size_t(j)].name;
    const bool cur = j == g_list_maker;
    // The 56 extra units hold the logo and the margins, so each tab is as wide as its name needs
    // and the next one starts 8 units after it.
    const float w = r.c.text_w(name, 18 * r.s, 1) / r.s + 56;
    if (cur) r.c.slant(r.X(x), r.Y(192), r.X(x + w), r.Y(236), 8 * r.s, kAccent, kAccentDark, 0);
    r.c.logo(fe_maker_logo(name), r.X(x + 29), r.Y(214), 30 * r.s, cur ? kWhite : 0xb4ffffffu);
    const uint32_t ink = cur ? kWhite : kGrey;
    r.text(name, x + w / 2 + 19, 214, 18, ink, ink, kFeCentre, 1);
    x += w + 8;
  }

  const std::vector<int32_t> list = maker_cars(g_list_maker);
  const int32_t n = int32_t(list.size());
  // An empty or one-car list pins the cursor to 0, which also avoids a clamp with an upper bound
  // of -1.
  g_list_cur = n < 2 ? 0 : std::clamp(g_list_cur, 0, n - 1);
  // Scrolls just far enough to keep the cursor in view. With the cursor at 12 and the top at 0,
  // the lower bound is 12 - 8 = 4, so rows 4 to 12 are drawn.
  g_list_top = std::clamp(g_list_top, std::max(g_list_cur - (kListRows - 1), 0), g_list_cur);
  int32_t rows = 0;
  for (; rows < kListRows && g_list_top + rows < n; ++rows) {
    const int32_t at = g_list_top + rows, car = list[size_t(at)];
    const bool hl = at == g_list_cur;
    const float y = 270 + 70.0f * float(rows), shift = hl ? 22 : 0;
    const float x0 = 96 + shift, x1 = 996 + shift;
    // The accent colour marks the car already chosen in g_set, which need not be the highlighted
    // one.
    r.card(x0, y, x1, y + 62, hl, car == g_set.car ? kAccent : 0x32ffffffu);
    const CarInfo& info = g_cars[size_t(car)];
    const uint32_t ink = hl ? kInk : kWhite;
    r.text(info.name, x0 + 56, y + 31, 24, ink, ink, kFeLeft, 0);
    char figures[48];
    std::snprintf(figures, sizeof figures, "%d PS   %d kg", info.power, info.weight);
    const uint32_t grey = hl ? 0xff382c28u : kGrey;
    r.text(figures, x1 - 60, y + 31, 20, grey, grey, kFeRight, 1);
  }
  char count[32];
  std::snprintf(count, sizeof count, "%d / %d", n > 0 ? g_list_cur + 1 : 0, n);
  r.text(count, 996, 270 + 70.0f * float(rows) + 24, 20, kGrey, kGrey, kFeRight, 1);
  if (g_list_top > 0) r.text("...", 152, 252, 20, kGrey, kGrey, kFeLeft, 1);
  // With an empty list this passes car 0, the table's unused row, and the card shows its notice in
  // place of figures.
  car_view(r, n > 0 ? list[size_t(g_list_cur)] : 0);
  r.c.footer({{2, "Maker"}, {3, "Car"}, {0, "Select"}, {1, "Back"}});
}

void setup_page(const Ref& r) {
  const int32_t car = g_set.car;
  r.text(car_name(car), 96, 236, 34, kWhite, kPale, kFeLeft, 0);
  const float ys[3] = {300, 386, 490};
  const int32_t c = colours_of(car), k = colour_index(car);
  for (int32_t row = 0; row < 3; ++row) {
    const bool hl = row == g_opt_row;
    const float y = ys[row], shift = hl ? 22 : 0;
    const float x0 = 96 + shift, x1 = 1016 + shift;
    r.card(x0, y, x1, y + 76, hl, row == 2 ? kAccent : 0x46ffffffu);
    const uint32_t ink = hl ? kInk : kWhite;
    r.text(kOptLabel[row], x0 + 56, y + 38, 26, ink, ink, kFeLeft, 0);
    // The last row is a button leading to the course page and has no value to show.
    if (row == 2) continue;
    const std::string value = row == 0 ? kTrans[g_set.transmission ? 1 : 0]
                              : c < 2  ? "Only one"
                                       : std::to_string(k + 1) + " of " + std::to_string(c);
    const uint32_t vink = hl ? 0xff2c221eu : kPale;
    // The returned pixel width centres the arrows on the right-aligned value: its middle is half
    // the width left of the right edge.
    const float w = r.text(value, x1 - 70, y + 38, 26, vink, vink, kFeRight, 1);
    if (hl) r.c.arrows(r.X(x1 - 70) - w / 2, r.Y(y + 38), w / 2 + 20 * r.s, 12 * r.s, true);
  }
  car_view(r, car);
  r.text(kOptHelp[std::clamp(g_opt_row, 0, 2)], 96, r.H - 120, 22, kPale, kPale, kFeLeft, 1);
  if (g_opt_row == 2)
    r.c.footer({{3, "Choose"}, {0, "Select"}, {1, "Back"}});
  else
    r.c.footer({{2, "Change"}, {3, "Choose"}, {0, "Change"}, {1, "Back"}});
}

void course_page(const Ref& r) {
  const int32_t course = std::clamp(g_set.course, 0, kCourseCount - 1);
  // The same scrolling rule as the car list, with 10 rows: the top stays between course - 9 and
  // course.
  g_course_top = std::clamp(g_course_top, std::max(course - (kCourseRows - 1), 0), course);
  int32_t rows = 0;
  for (; rows < kCourseRows && g_course_top + rows < kCourseCount; ++rows) {
    const int32_t at = g_course_top + rows;
    const CustomCourse& row = custom_course(at);
    const bool chosen = at == course;
    const float y = 236 + 68.0f * float(rows), shift = chosen ? 22 : 0;
    const float x0 = 96 + shift, x1 = 956 + shift;
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    const bool reversed = std::string(row.file).rfind("rev_", 0) == 0;
    r.card(x0, y, x1, y + 60, chosen, reversed ? 0xffd67070u : 0xffa8a800u);
    const uint32_t ink = chosen ? kInk : kWhite;
    r.text(row.name, x0 + 56, y + 30, 24, ink, ink, kFeLeft, 0);
  }
  if (g_course_top >= 1) r.text("...", 152, 218, 20, kGrey, kGrey, kFeLeft, 1);
  // True while at least one course lies below the last drawn row; rows then gives the y just under
  // the list.
  if (g_course_top <= kCourseCount - kCourseRows - 1)
    r.text("...", 152, 236 + 68.0f * float(rows) + 10, 20, kGrey, kGrey, kFeLeft, 1);

  const float x0 = r.R - 736, x1 = r.R - 96, J = x0 + 40;
  r.panel(x0, 236, x1, 896);
  const CustomCourse& chosen = custom_course(course);
  r.text("COURSE", J, 280, 18, kGrey, kGrey, kFeLeft, 1);
  r.text(chosen.name, J, 322, 32, kWhite, kPale, kFeLeft, 0);
  r.rect(x0 + 30, 352, x1 - 30, 632, 0x5a000000u, 0x78000000u);
  fe_course_map(r.c, chosen.file, r.X(x0 + 30), r.Y(352), r.X(x1 - 30), r.Y(632), false);
  r.text("LAPS", J, 670, 18, kGrey, kGrey, kFeLeft, 1);
  r.text(laps_text(g_set.laps), x0 + 160, 718, 34, kWhite, kPale, kFeCentre, 0);
  r.c.arrows(r.X(x0 + 160), r.Y(718), 120 * r.s, 14 * r.s, true);
  r.text("CAR", J, 776, 18, kGrey, kGrey, kFeLeft, 1);
  const int32_t car = g_set.car;
  r.text(car_name(car), J, 814, 26, kWhite, kPale, kFeLeft, 0);
  std::string set = kTrans[g_set.transmission ? 1 : 0];
  if (colours_of(car) > 1) set += "  /  colour " + std::to_string(colour_index(car) + 1);
  r.text(set, J, 858, 20, kPale, kPale, kFeLeft, 1);
  r.c.footer({{2, "Laps"}, {3, "Course"}, {0, "Race"}, {1, "Back"}});
}

}  // namespace

void open_list() {
  // A car outside the makers' ranges gives -1, and the list then opens at the first maker.
  g_list_maker = std::max(maker_of(g_set.car), 0);
  const std::vector<int32_t> list = maker_cars(g_list_maker);
  const auto at = std::find(list.begin(), list.end(), g_set.car);
  g_list_cur = at == list.end() ? 0 : int32_t(at - list.begin());
  // The top may leave the cursor out of view here; car_list_page scrolls to it when it next draws.
  g_list_top = 0;
}

void custom_race_panel_update(const MenuInput& in) {
  if (g_phase != Phase::PanelOpen || g_nav == Nav::NavLeaving) return;
  // A newly opened panel starts at the first page, before this same input is handled.
  if (g_panel_fresh) g_panel_fresh = false, g_panel_page = 0;
  const bool back = in.back || in.toggle;
  const bool move = in.up || in.down || in.left || in.right;
  int se = -1;
  switch (g_panel_page) {
    case 0:
      if (back) {
        se = kSeBack;
        custom_race_leave();
        break;
      }
      // Adding 2 modulo 3 steps back one without going negative: 0 becomes 2.
      if (in.up) g_set.difficulty = (g_set.difficulty + 2) % 3;
      if (in.down) g_set.difficulty = (g_set.difficulty + 1) % 3;
      if (in.up || in.down) se = kSeMove;
      if (in.accept) se = kSeAccept, g_panel_page = 1, open_list();
      break;
    case 1: {
      const std::vector<int32_t> list = maker_cars(g_list_maker);
      const int32_t n = int32_t(list.size());
      if (in.left || in.right) step_maker(in.left ? -1 : 1);
      if (n > 0) {
        if (in.up) g_list_cur = (g_list_cur + n - 1) % n;
        if (in.down) g_list_cur = (g_list_cur + 1) % n;
      }
      if (move) se = kSeMove;
      if (in.accept && n > 0) {
        se = kSeAccept;
        const int32_t car = list[size_t(std::clamp(g_list_cur, 0, n - 1))];
        // A colour index has meaning for one car only, so another car starts at its first colour;
        // accepting the same car again keeps the paint.
        if (car != g_set.car) g_set.colour = 0;
        g_set.car = car;
        g_panel_page = 2;
        g_opt_row = 0;
      }
      // Tested last on this page, so back decides the page even if accept came in the same input.
      // The other pages handle back first and ignore the rest.
      if (back) se = kSeBack, g_panel_page = 0;
      break;
    }
    case 2: {
      if (back) {
        se = kSeBack;
        g_panel_page = 1;
        open_list();
        break;
      }
      if (in.up) g_opt_row = (g_opt_row + 2) % 3;
      if (in.down) g_opt_row = (g_opt_row + 1) % 3;
      // Read after the row has moved and before any change, so left, right and accept all step
      // from a valid index. With 4 colours, left from 0 gives (0 - 1 + 4) % 4 = 3.
      const int32_t c = colours_of(g_set.car), k = colour_index(g_set.car);
      if (g_opt_row == 1 && in.left) g_set.colour = (k - 1 + c) % c;
      if (g_opt_row == 1 && in.right) g_set.colour = (k + 1) % c;
      if (g_opt_row == 0 && (in.left || in.right)) g_set.transmission ^= 1;
      if (move) se = kSeMove;
      if (in.accept) {
        se = kSeAccept;
        if (g_opt_row == 0) g_set.transmission ^= 1;
        else if (g_opt_row == 1) g_set.colour = (k + 1) % c;
        else g_panel_page = 3;
      }
      break;
    }
    default:
      if (back) {
        se = kSeBack;
        g_panel_page = 2;
        // Returns to the row that led here, so accept goes straight forward again.
        g_opt_row = 2;
        break;
      }
      if (in.up) g_set.course = (g_set.course + kCourseCount - 1) % kCourseCount;
      if (in.down) g_set.course = (g_set.course + 1) % kCourseCount;
      // Laps stop at 1 and at kMostLaps, while the course wraps round at both ends.
      if (in.left) g_set.laps = std::max(g_set.laps - 1, 1);
      if (in.right) g_set.laps = std::min(g_set.laps + 1, kMostLaps);
      if (move) se = kSeMove;
      // Without an offered car, as when no table has been built yet, accept neither starts the
      // race nor plays its sound.
      if (in.accept && car_offered(g_set.car)) se = kSeAccept, start_race();
      break;
  }
  if (se >= 0) fe_play_se(se);
  // Must follow the switch, as it reads the page, cursor, car and phase that the input has just
  // set.
  after_page();
}

void custom_race_panel_build() {}

// Returns true when it has drawn a screen. The starting check comes before the phase check, so the
// loading screen is drawn whether or not the panel still counts as open.
bool custom_race_fe_build(FeCanvas& c) {
  if (custom_race_starting()) {
    fe_loading_screen(c, "CUSTOM RACE", custom_course(g_set.course).name, custom_race_subtitle());
    return true;
  }
  if (g_phase != Phase::PanelOpen) return false;
  const Ref r(c);
  const int32_t page = std::clamp(g_panel_page, 0, 3);
  g_panel_page = page;
  c.backdrop(page == 0 ? "fe_menu" : page == 3 ? "fe_course" : "fe_garage", page == 0 ? 0.25f : 0);
  // Right edge of the shade behind the controls, at the top (a) and bottom (b) of each page; the
  // car list, having the widest rows, gets the widest shade.
  const float a[4] = {1100, 1300, 1100, 1100}, b[4] = {820, 1060, 860, 860};
  c.quad(0, 0, r.X(a[page]), 0, r.X(b[page]), c.h, 0, c.h, 0x96000000u, 0xaa000000u, 160 * r.s);
  header(c);
  if (page == 0) difficulty_page(r);
  else if (page == 1) car_list_page(r);
  else if (page == 2) setup_page(r);
  else course_page(r);
  return true;
}

void car_panel(FeCanvas& c, int32_t car, float x0, float y0, float x1) {
  const Ref r(c);
  r.panel(x0, y0, x1, y0 + 250);
  // Also guards the g_cars lookup below, for car 0 and for a table that is still empty.
  if (!car_offered(car)) {
    r.text("The car list is read from the game", x0 + 40, y0 + 70, 24, kPale, kPale, kFeLeft, 1);
    r.text("the first time any race loads.", x0 + 40, y0 + 110, 24, kPale, kPale, kFeLeft, 1);
    r.text("Race once (or let the title demo run).", x0 + 40, y0 + 150, 24, kGrey, kGrey, kFeLeft, 1);
    return;
  }
  const CarInfo& info = g_cars[size_t(car)];
  const int32_t m = maker_of(car);
  if (m >= 0) {
    const char* maker = kMakerIds[size_t(m)].name;
    c.logo(fe_maker_logo(maker), r.X(x0 + 62), r.Y(y0 + 44), 50 * r.s, kWhite);
    r.text(maker, x0 + 98, y0 + 44, 20, kAccent, kAccent, kFeLeft, 1);
  }
  if (info.race) r.text("RACE CAR", x1 - 40, y0 + 44, 20, 0xff00baffu, 0xff00baffu, kFeRight, 1);
  r.text(info.name, x0 + 38, y0 + 90, 36, kWhite, kPale, kFeLeft, 0);
  const float mid = (x0 + x1) / 2;
  // One buffer shared by the four figures: stat reads it by reference, so each snprintf must come
  // right before its own stat call.
  char text[48];
  auto stat = [&](float l, float rr, float y, const char* label) {
    c.stat(r.X(l), r.X(rr), r.Y(y), label, text, 24 * r.s);
  };
  std::snprintf(text, sizeof text, "%d PS", info.power);
  stat(x0 + 40, mid - 20, y0 + 160, "POWER");
  std::snprintf(text, sizeof text, "%d kg", info.weight);
  stat(mid + 20, x1 - 40, y0 + 160, "WEIGHT");
  // Power below 2 counts as 1, so a row with no power cannot divide by zero. 1500 kg with 280 PS
  // prints 5.4.
  std::snprintf(text, sizeof text, "%.1f kg/PS", double(info.weight) / double(info.power < 2 ? 1 : info.power));
  stat(x0 + 40, mid - 20, y0 + 214, "RATIO");
  std::snprintf(text, sizeof text, "%d rpm", info.redline);
  stat(mid + 20, x1 - 40, y0 + 214, "REDLINE");
}

void custom_race_panel_reset() {
  // Clears the page and cursors alone; the player's choices in g_set stay.
  g_panel_page = g_list_maker = g_list_cur = g_list_top = g_opt_row = g_course_top = 0;
}
