// The pre-race pages' values, units and chrome: how a captured setting, a
// title or a choice reads on the HD pages, the course and car panel, and
// the header, heading, help bar and footer prompts every page shares.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "frontend/course_map.h"
#include "frontend/ta_dealer_kit.h"
#include "frontend/ta_prerace_pages.h"
#include "frontend/ta_race.h"

namespace ta_prerace {

// Tries the words in table order anywhere in the upper-cased label and takes the first hit, so
// "Front spring" gives kg/mm. The result is a string literal and stays valid; an empty one makes
// value_unit draw the figure alone.
const char* unit_of(const std::string& label) {
  static const struct {
    const char* word;
    const char* unit;
  } kUnits[] = {{"SPRING", "kg/mm"}, {"HEIGHT", "mm"}, {"CAMBER", "deg"},
                {"DOWNFORCE", ""},   {"GEAR", ""},     {"FINAL", ""}};
  const std::string up = fe_upper(label);
  for (const auto& u : kUnits)
    if (up.find(u.word) != std::string::npos) return u.unit;
  // A new setting with a unit of its own needs its word in the table, or it reads as a level here.
  return "level";
}

// Works in integers, so nothing is rounded: 1234 with 2 decimals is split by p = 100 into 12 and
// 34 and reads 12.34. Zero decimals takes the lower branch, whose loop then does not run.
std::string fixed_num(int32_t value, int32_t decimals) {
  char buf[32];
  if (decimals > 0) {
    decimals = std::min(decimals, 9);  // 10^10 no longer fits 32 bits
    uint32_t p = 1;
    for (int32_t i = 0; i < decimals; ++i) p *= 10;
    // The magnitude is taken unsigned because negating the lowest int32_t as a signed value would
    // overflow. With p at least 10, m / p fits an int again.
    const uint32_t m = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    // The sign is printed apart from the digits because the whole part may be 0: -5 with 2
    // decimals has to read -0.05, and the padding keeps the zero after the point.
    std::snprintf(buf, sizeof buf, "%s%d.%0*d", value < 0 ? "-" : "", int(m / p), int(decimals), int(m % p));
  } else {
    // The game's 32-bit product; from 10^32 on the power is 0 modulo 2^32.
    uint32_t v = uint32_t(value);
    // Negating in 64 bits covers the lowest int32_t as a count. 7 with -2 reads 700, while 300000
    // with -4 wraps and reads -1294967296.
    for (int64_t i = 0; i < std::min<int64_t>(-int64_t(decimals), 32); ++i) v *= 10;
    std::snprintf(buf, sizeof buf, "%d", int32_t(v));
  }
  return buf;
}

// The unit goes first because its width, plus a gap of 8 design units, decides where the value
// must end. With a null or empty unit the value itself ends at x.
float value_unit(FeCanvas& c, const std::string& value, const char* unit, float x, float y, float size,
                 uint32_t colour) {
  float e = 0;
  if (unit && *unit) e = c.text(unit, x, y + 0.18f * size, 0.5f * size, kGrey, kGrey, kFeRight, 1) + 8 * c.scale;
  return c.text(value, x - e, y, size, colour, colour, kFeRight, 0);
}

// Later colons stay in the second half, and so does a space after the first: "Race: Setup" gives
// RACE and " SETUP". Without a colon the second half is empty.
std::pair<std::string, std::string> split_title(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return {fe_upper(text), {}};
  return {fe_upper(text.substr(0, colon)), fe_upper(text.substr(colon + 1))};
}

std::pair<std::string, std::string> choice_label(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return {fe_upper(text), {}};
  std::string head = text.substr(0, colon);
  head.erase(head.find_last_not_of(' ') + 1);  // npos + 1 clears an all-blank head
  const std::string tail = text.substr(colon + 1);
  std::string label = fe_upper(head);
  // Matches only because the blanks before the colon were cut and the head was upper-cased first.
  if (label == "SEMI-R") label = "SEMI-RACING";
  std::string letters;
  // Only capitals in the text as captured count, so this has to run before any upper-casing; small
  // letters and blanks are passed over.
  for (char ch : tail)
    if (ch == 'H' || ch == 'M' || ch == 'S') letters += ch;
  // Exactly two letters mean a front and rear pair, in that order: " M  S" becomes FRONT MEDIUM /
  // REAR SOFT. Any other count returns the tail upper-cased with its blanks kept.
  if (letters.size() != 2) return {label, fe_upper(tail)};
  auto word = [](char ch) { return ch == 'S' ? "SOFT" : ch == 'H' ? "HARD" : "MEDIUM"; };
  return {label, std::string("FRONT ") + word(letters[0]) + "  /  REAR " + word(letters[1])};
}

// Filters by row, sorts by x, then joins the characters. A row without any gives an empty string.
std::string time_at(const Pre& pre, int32_t y) {
  std::vector<Letter> near;
  // The distance is taken in 64 bits so that far-apart coordinates cannot overflow.
  for (const Letter& l : pre.times)
    if (std::llabs(int64_t(l.y) - y) <= 2) near.push_back(l);
  // Stable, so characters at one x keep their capture order and a page
  // built twice reads the same.
  std::stable_sort(near.begin(), near.end(), [](const Letter& a, const Letter& b) { return a.x < b.x; });
  std::string out;
  bool first = true;
  for (const Letter& l : near) {
    if (l.c == ' ') continue;
    if (l.c == ':') {
      // The first colon ends the minutes and becomes an apostrophe; each later one becomes a
      // point.
      out += first ? '\'' : '.';
      first = false;
    } else {
      out += l.c;
    }
  }
  return out;
}

void frame(FeCanvas& c, float veil, const std::string& crumb, const std::string& title) {
  const float s = c.scale;
  c.title = "TORVI ANCALA  SIMULATION";
  c.backdrop("fe_race", veil);
  // From the window's edge, over a pillarbox too.
  c.quad(0, 0, c.left + 980 * s, 0, c.left + 860 * s, c.h, 0, c.h, 0x6e000000u, 0x8c000000u, 120 * s);
  c.header(crumb, title, "");
}

void info_panel(FeCanvas& c, const Pre& pre, float x0, float y0, float x1, float y1) {
  // The room for both names: the panel's width less a margin of 40 design units on each side.
  const float s = c.scale, w = (x1 - x0) - 80 * s;
  const bool trial = pre.menu_caller == kTimeTrialMenu;
  c.slant(x0, y0, x1, y1, 0, kPanelTop, kPanelBottom, 1.5f * s);
  c.rect(x0, y0, x1, y0 + 6 * s, 0xff2824e2u, 0xff14108cu);
  c.text("COURSE", x0 + 40 * s, y0 + 50 * s, 17 * s, kOrange, kOrangeLight, kFeLeft, 1);
  const std::string course = fe_upper(pre.course);
  c.text(course, x0 + 40 * s, y0 + 100 * s, fit(c, course, 34 * s, w, 0), kWhite, kNameLow, kFeLeft, 0, 0, 2.5f * s);
  // The map's lower edge. The time-trial page stops it 310 units below the panel's top to leave
  // space for the picture; other pages run it down to 30 units above the rule over the car.
  const float mb = trial ? y0 + 310 * s : y1 - 170 * s;
  if (const char* stem = fe_ta_course_file(pre.course))
    fe_course_map(c, stem, x0 + 30 * s, y0 + 140 * s, x1 - 30 * s, mb, false);
  c.layer();
  if (trial) {
    // The smaller ratio keeps the 190 by 138 picture inside both limits. At scale 1, a panel 500
    // wide and 800 high gives 340 / 138 = 2.46 and 460 / 190 = 2.42, so 2.42 is used. The 150 is
    // the rule's 140 plus the 10 left under the map.
    const float k = std::min(((y1 - 150 * s) - mb) / 138, ((x1 - x0) - 40 * s) / 190);
    const float cx = (x0 + x1) / 2;
    if (k > 0) {  // a panel too small for the picture shows none
      c.game(80, 100, 270, 238, cx - 95 * k, mb + 10 * s, cx + 95 * k, mb + 10 * s + 138 * k);
      c.layer();
    }
  }
  c.rect(x0 + 40 * s, y1 - 140 * s, x1 - 40 * s, y1 - 139 * s, 0x1cffffffu, 0x1cffffffu);
  c.text("YOUR CAR", x0 + 40 * s, y1 - 104 * s, 16 * s, kGrey, kGrey, kFeLeft, 1);
  const std::string car = car_name(pre.car);
  c.text(car, x0 + 40 * s, y1 - 58 * s, fit(c, car, 30 * s, w, 0), kWhite, kNameLow, kFeLeft, 0, 0, 2 * s);
}

void heading(FeCanvas& c, const std::string& text) {
  c.text(text, c.left + 96 * c.scale, 214 * c.scale, 17 * c.scale, kOrange, kOrangeLight, kFeLeft, 1);
}

void help_bar(FeCanvas& c, const std::string& text, float x, float y) {
  if (text.empty()) return;
  // Only x is shifted by c.left; y counts from the top of the output.
  const float s = c.scale, l = c.left + x * s, t = y * s;
  c.rect(l, t, l + 6 * s, t + 44 * s, kOrange, kOrangeDark);
  c.text(text, l + 26 * s, t + 22 * s, 24 * s, kLight, kLight, kFeLeft, 1);
}

// Uses find, so asking for an unknown title adds no entry to g_help.
std::string help_of(const std::string& title) {
  const auto it = g_help.find(title);
  return it == g_help.end() ? std::string() : it->second;
}

float fit(const FeCanvas& c, const std::string& text, float size, float room, int font) {
  return ta_dealer::fit_size(c, text, size, room, font);
}

// In these lists 0 goes with the confirming action, 1 with Back or Cancel, and 2 and 3 with moving
// or adjusting.
std::vector<FeFooterEntry> prompts(Prompts p) {
  switch (p) {
    case Prompts::kMenu: return {{3, "Choose"}, {0, "OK"}, {1, "Cancel"}};
    case Prompts::kMenuDialog: return {{2, "Choose"}, {0, "OK"}, {1, "Cancel"}};
    case Prompts::kTableAdjust: return {{3, "Choose"}, {0, "Adjust"}, {1, "Back"}};
    case Prompts::kTableChange: return {{3, "Choose"}, {0, "Change"}, {1, "Back"}};
    case Prompts::kTableCategory: return {{3, "Category"}, {2, "Into the table"}, {1, "Back"}};
    case Prompts::kSliders: return {{2, "Adjust"}, {3, "Front / Rear"}, {0, "OK"}, {1, "Cancel"}};
    case Prompts::kChooser: return {{3, "Choose"}, {0, "Fit"}, {1, "Back"}};
    case Prompts::kEntries: return {{1, "Back"}};
    case Prompts::kResult: return {{0, "Continue"}};
  }
  // Reached only by a value outside the enumerators, which gets an empty footer.
  return {};
}

// Focus is tested first: while it is on the categories, the kind of table makes no difference.
Prompts table_prompts(const PTable& t) {
  if (!t.focus) return Prompts::kTableCategory;
  return t.which == 0 ? Prompts::kTableAdjust : Prompts::kTableChange;
}

}  // namespace ta_prerace
