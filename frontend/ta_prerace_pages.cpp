// The pre-race pages of the car settings and the race around them: the parts
// tables, the setting sliders, the part chooser, the entry list and the race
// result. Each page is drawn from what the capture holds of the last whole
// frame of the game; the game keeps its cursors and input, so a page only
// lights what the game's own cursors point at.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "frontend/ta_prerace_pages.h"

namespace ta_prerace {
namespace {

// Colours are packed with alpha in the top byte, then blue, green and red downwards: kBlue has ff
// in its blue byte, kRed e2 in its lowest one. A constant written as ordinary ARGB would swap red
// and blue on screen.
constexpr uint32_t kBlue = 0xffff783cu, kBlueDark = 0xffbe461eu, kSlate = 0xff5c4c46u;
constexpr uint32_t kRed = 0xff2824e2u, kRedDark = 0xff14108cu;
constexpr uint32_t kInkSoft = 0xff4c403cu;  // a second line on a lit card
constexpr uint32_t kRecord = 0xffff6e28u;

// Design units of the 1920 x 1080 page to output pixels: x from the band's
// left edge, x from its right edge, a y or a length.
struct Place {
  const FeCanvas& c;
  float x(float v) const { return c.left + v * c.scale; }
  // Counts inwards from the right edge, so a larger v lies further left. On a band 1920 units wide
  // r(620) is design x 1300. Panels anchored with r stretch with the band while those anchored
  // with x keep their width.
  float r(float v) const { return c.right - v * c.scale; }
  float y(float v) const { return v * c.scale; }
  // The band's right edge in design units (1920 on a 16:9 output).
  float right() const { return (c.right - c.left) / c.scale; }
};

bool starts_with(const std::string& s, const char* prefix) {
  // A string shorter than the prefix compares unequal, so it gives false, and position 0 is valid
  // even for an empty string.
  return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}
bool ends_with(const std::string& s, const char* suffix) {
  const size_t n = std::char_traits<char>::length(suffix);
  // The size test must come first: without it a short string would wrap the unsigned subtraction
  // and compare would throw.
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}
bool holds(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }
// The cast matters because isdigit is undefined for negative values, which a signed char of 128
// and above would become.
bool digit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }

// The section labels of the result page, in the heading's style.
void label(FeCanvas& c, const char* text, float x, float y) {
  const Place P{c};
  c.text(text, P.x(x), P.y(y), P.y(17), kOrange, kOrangeLight, kFeLeft, 1);
}

// --- Parts table

void category_cards(FeCanvas& c, const PTable& t) {
  const Place P{c};
  for (size_t i = 0; i < t.categories.size(); ++i) {
    // The game's category cursor can be -1, and the 64-bit comparison then matches no card. The
    // chosen card is fully lit only while the categories have the input; once the rows have it,
    // the card keeps its inset and blue edge but goes dark, so the page shows one lit place at a
    // time.
    const bool sel = int64_t(i) == t.category, lit = sel && !t.focus;
    const float y0 = 236 + 132 * float(i), x0 = 96 + (sel ? 18.f : 0.f);
    c.card(P.x(x0), P.y(y0), P.x(470), P.y(y0 + 118), lit, false, sel ? kBlue : kSlate);
    if (sel && t.focus) c.rect(P.x(x0), P.y(y0), P.x(x0 + 8), P.y(y0 + 118), kBlue, kBlueDark);
    const float cx = x0 + 78, cy = y0 + 59;
    const uint32_t disc = lit ? 0xff1a1e28u : 0xff231b18u;
    c.disc(P.x(cx), P.y(cy), P.y(46), disc, disc);
    const std::string name = fe_upper(t.categories[i]);
    c.image(prerace_tile(name), P.x(cx - 40), P.y(cy - 40), P.x(cx + 40), P.y(cy + 40), sel ? kWhite : 0xffaa9c96u);
    c.layer();
    const uint32_t ink = !sel ? kGrey : t.focus ? kWhite : kInk;
    // The room left for the name makes it end 20 units inside the card in both states. A chosen
    // card has cx 192, so the name starts at 256 and gets 194 units; another has cx 174, starts at
    // 238 and gets 212. Both end at 450.
    c.text(name, P.x(cx + 64), P.y(cy), fit(c, name, P.y(24), P.y(470 - cx - 84), 0), ink, ink, kFeLeft, 0);
  }
}

// An option's value in thousandths: -1250 reads -1.250.
std::string thousandths(int32_t v) {
  // The magnitude is taken in unsigned arithmetic because negating the lowest 32-bit value would
  // overflow. The sign is printed apart, since the whole part of a value such as -5 is 0 and would
  // lose it: -5 reads -0.005.
  const uint32_t m = v < 0 ? 0u - uint32_t(v) : uint32_t(v);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%d.%0*d", v < 0 ? "-" : "", int(m / 1000), 3, int(m % 1000));
  return buf;
}

// One row of the table from its top y; gives its height.
float table_row(FeCanvas& c, const PRow& row, float y, bool lit) {
  const Place P{c};
  // The height returned includes a gap of 10 below the row's face, so the caller can add it
  // straight to y. An options row grows by 44 an option: three give 160, while none or one give
  // the plain row's 72.
  const float h = row.mode == 2 ? std::max(44 * float(row.options.size()) + 28, 72.f) : 72;
  const uint32_t accent = row.dim ? kSlate : kBlue;
  if (row.mode == 2) {
    const uint32_t face = lit ? 0xebffffffu : 0x0effffffu;
    c.rect(P.x(534), P.y(y), P.r(620), P.y(y + h - 10), face, face);
    c.rect(P.x(534), P.y(y), P.x(542), P.y(y + h - 10), accent, accent);
    c.layer();
  } else {
    c.card(P.x(534), P.y(y), P.r(620), P.y(y + 62), lit, false, accent);
  }
  const uint32_t name_ink = lit ? kInk : row.dim ? kGrey : kWhite;
  const uint32_t value_ink = lit ? kInk : row.dim ? kLight : kWhite;
  // Where the room for the row's name ends, set to clear what its mode draws on the right. Mode 0
  // has two value columns, so on a 1920 band its name gets 1920 - 1066 - 580 = 274 units; mode 1,
  // with one column, gets 434. Mode 2 stops 30 units before its option names, which start at
  // r(986).
  static const float kNameEdge[4] = {1066, 906, 1016, 906};  // by mode, from the right
  // The mode comes from captured game data, so it is checked at both ends before it indexes the
  // array; other modes draw just a label and take the same edge as one value.
  const float edge = row.mode >= 0 && row.mode < 4 ? kNameEdge[row.mode] : 906;
  const std::string name = fe_upper(row.label);
  c.text(name, P.x(580), P.y(y + 31), fit(c, name, P.y(24), P.r(edge) - P.x(580), 1), name_ink, name_ink, kFeLeft, 1);
  const char* unit = unit_of(row.label);
  switch (row.mode) {
    case 0:
      value_unit(c, fixed_num(row.value_a, row.decimals), unit, P.r(866), P.y(y + 31), P.y(32), value_ink);
      value_unit(c, fixed_num(row.value_b, row.decimals), unit, P.r(646), P.y(y + 31), P.y(32), value_ink);
      break;
    case 1: value_unit(c, fixed_num(row.value_a, row.decimals), unit, P.r(646), P.y(y + 31), P.y(32), value_ink); break;
    case 2:
      for (size_t j = 0; j < row.options.size(); ++j) {
        // The first option shares the height of the row's name, and the others follow 44 units
        // apart: offsets 34, 78 and 122 for three options, inside a face 150 high.
        const float yo = y + 34 + 44 * float(j);
        const uint32_t ink = lit ? kInkSoft : kGrey;
        c.text(fe_upper(row.options[j].first), P.r(986), P.y(yo), P.y(20), ink, ink, kFeLeft, 1);
        c.text(thousandths(row.options[j].second), P.r(646), P.y(yo), P.y(28), value_ink, value_ink, kFeRight, 0);
      }
      break;
    case 3: {
      // An empty text is drawn as dashes in a weaker ink, so an empty slot can be told from a row
      // that has only a label.
      const std::string text = row.text.empty() ? "----" : fe_upper(row.text);
      const uint32_t ink = !row.text.empty() ? value_ink : lit ? kInkSoft : kLocked;
      c.text(text, P.r(646), P.y(y + 31), fit(c, text, P.y(28), P.y(340), 0), ink, ink, kFeRight, 0);
      break;
    }
    default: break;  // a label only
  }
  return h;
}

// --- Entry list

struct Line {
  // Later letters are measured against this y and not against the latest letter, so a line can't
  // drift downwards as it grows.
  int32_t y;  // of the letter that opened it
  std::vector<Letter> letters;
};

// The lines of letters: a letter joins the last line drawn within 2 of it.
std::vector<Line> lines_of(const std::vector<Letter>& letters) {
  std::vector<Line> lines;
  for (const Letter& l : letters) {
    // The search runs from the newest line back, so where two lines are near enough the later one
    // wins. With letters at y 50, 52 and 54, the second joins the line opened at 50, but 54 is 4
    // away from 50 and opens its own. The difference is taken in 64 bits so that extreme
    // coordinates can't overflow it.
    auto it = std::find_if(lines.rbegin(), lines.rend(),
                           [&](const Line& line) { return std::llabs(int64_t(line.y) - l.y) < 3; });
    if (it == lines.rend()) {
      lines.push_back({l.y, {}});
      lines.back().letters.push_back(l);
    } else {
      it->letters.push_back(l);
    }
  }
  return lines;
}

// What the small figures under an entrant say.
struct Figures {
  std::string number, drivetrain, power, weight;
};

// Finds an entrant's figures by their distance below its name line. For a name at y 40, a line at
// 42 to 48 may hold the number and one at 53 to 61 the drivetrain, power and weight; other lines
// are passed over. The place in the list, counted from 1, stands in when no number is found, and
// the other figures stay empty.
Figures figures(const std::vector<Line>& lines, const Entry& e, size_t i) {
  Figures f;
  f.number = std::to_string(i + 1);
  for (const Line& line : lines) {
    const int64_t d = int64_t(line.y) - e.y;
    if (d >= 2 && d <= 8) {
      for (const Word& w : words(line.letters))
        if (w.x < 50 && !w.text.empty() && digit(w.text[0])) f.number = w.text.substr(0, w.text.find('.'));
    } else if (d >= 13 && d <= 21) {
      for (const Word& w : words(line.letters)) {
        // At least three characters are required so that something stands before the unit: "280HP"
        // becomes "280 HP". A word that is neither power nor weight is taken as the drivetrain,
        // and just the first such word counts.
        if (w.text.size() >= 3 && ends_with(w.text, "HP")) f.power = w.text.substr(0, w.text.size() - 2) + " HP";
        else if (w.text.size() >= 3 && ends_with(w.text, "lb")) f.weight = w.text.substr(0, w.text.size() - 2) + " lb";
        else if (f.drivetrain.empty()) f.drivetrain = w.text;
      }
    }
  }
  return f;
}

}  // namespace

// The first word found in the name decides, so the order of the table matters for a name holding
// two of them. The search is case-sensitive and needs a name already in upper case. The result is
// never null: an unknown category gets the general tile.
const char* prerace_tile(const std::string& upper_name) {
  static const struct {
    const char* word;
    const char* tile;
  } kTiles[] = {{"SUSPENSION", "parttile_suspension"},     {"ENGINE", "parttile_engine"},
                {"DRIVETRAIN", "parttile_transmission"},   {"TRANSMISSION", "parttile_transmission"},
                {"ASPIRATION", "parttile_turbo"},          {"TURBO", "parttile_turbo"},
                {"BRAKE", "parttile_brake"},               {"TIRE", "parttile_tire"}};
  for (const auto& t : kTiles)
    if (holds(upper_name, t.word)) return t.tile;
  return "parttile_others";
}

void table_screen(FeCanvas& c) {
  const PTable& t = g_table;
  const Place P{c};
  frame(c, 0.5f, "SIMULATION MODE  /  GO RACE  /  CAR SETTINGS", t.which == 0 ? "PARTS SETTINGS" : "CHANGE PARTS");
  heading(c, "CATEGORY");
  category_cards(c, t);
  c.slant(P.x(510), P.y(236), P.r(596), P.y(820), 0, kPanelTop, kPanelBottom, P.y(1.5f));
  c.rect(P.x(510), P.y(236), P.r(596), P.y(242), kBlue, kBlueDark);
  c.text(fe_upper(t.heading), P.x(550), P.y(290), P.y(30), kWhite, kNameLow, kFeLeft, 0, 0, P.y(2));
  if (t.which == 1) {
    c.text("FITTED", P.r(646), P.y(290), P.y(16), kGrey, kGrey, kFeRight, 1);
  } else if (t.which == 0 && (!t.column_a.empty() || !t.column_b.empty())) {
    // The column headings end at the same right edges, 866 and 646, where table_row ends value_a
    // and value_b; moving one without the other would break the alignment.
    if (!t.column_a.empty()) c.text(fe_upper(t.column_a), P.r(866), P.y(290), P.y(16), kGrey, kGrey, kFeRight, 1);
    if (!t.column_b.empty()) c.text(fe_upper(t.column_b), P.r(646), P.y(290), P.y(16), kGrey, kGrey, kFeRight, 1);
  }
  float y = 332;
  // Rows differ in height, so the cut goes by where a row starts and not by a count. From 332,
  // plain rows of 72 start at 404, 476 and so on to 764, which makes seven; the next would start
  // at 836 and is left out. The first row is drawn whatever its height. A row is lit only while
  // the rows have the input.
  for (size_t i = 0; i < t.rows.size() && (i == 0 || y < 780); ++i)
    y += table_row(c, t.rows[i], y, t.focus && int64_t(i) == t.cursor);
  help_bar(c, help_of(t.title), 510, 860);
  info_panel(c, g_shown, P.r(556), P.y(236), P.r(96), P.y(900));
  c.footer(prompts(table_prompts(t)));
}

void slider_screen(FeCanvas& c) {
  const PSliders& list = g_sliders;
  const Place P{c};
  const auto [first, second] = split_title(list.title);
  // A title that doesn't split leaves second empty, and first then serves as the page's heading
  // too.
  frame(c, 0.5f, "SIMULATION MODE  /  GO RACE  /  PARTS SETTINGS  /  " + first, second.empty() ? first : second);
  heading(c, "ADJUST");
  const char* unit = unit_of(second);
  // These three are output pixels, unlike y and x0, which are design units; the slider code below
  // must not pass them through Place again.
  const float x_a = P.x(626), x_b = P.r(716), W = x_b - x_a;
  float y = 236;
  for (const PSlider& sl : list.sliders) {
    const bool sel = sl.selected;
    const float x0 = sel ? 96 : 114;
    // The shown figures less the offset, in the processor's 32 bits.
    auto shown = [&](int32_t v) { return fixed_num(int32_t(uint32_t(v) - uint32_t(sl.bias)), sl.decimals); };
    c.slant(P.x(x0), P.y(y), P.r(656), P.y(y + 132), 0, sel ? 0xec12161eu : kPanelTop, sel ? 0xf0080a0eu : kPanelBottom,
            P.y(1.5f));
    c.rect(P.x(x0), P.y(y), P.x(x0 + 8), P.y(y + 132), sel ? kOrange : kSlate, sel ? kOrangeDark : kSlate);
    // The label keeps 24 clear of its value, which ends at 566 before the
    // unit: a long label, or a wide face, is shrunk into that room.
    const std::string label = fe_upper(sl.label), value = shown(sl.value);
    // The unit may be null or empty, and then neither its width nor the gap of 8 before it is
    // taken from the label's room.
    const float unit_w = unit && *unit ? c.text_w(unit, P.y(23), 1) + P.y(8) : 0;
    const float room = P.x(566) - unit_w - c.text_w(value, P.y(46), 0) - P.y(24) - P.x(146);
    c.text(label, P.x(146), P.y(y + 50), fit(c, label, P.y(30), room, 0), sel ? kOrange : kWhite,
           sel ? kOrangeLight : kNameLow, kFeLeft, 0);
    value_unit(c, value, unit, P.x(566), P.y(y + 50), P.y(46), kWhite);
    // The raw figures are enough here because taking the bias from all three leaves the fraction
    // unchanged. With min -10, max 10 and value 5, the range is 20 and f is 0.75. An empty or
    // reversed range puts the knob at the left end instead of dividing by zero, and a value
    // outside the range is held at the nearer end.
    const int64_t range = int64_t(sl.max) - sl.min;
    const float f =
        range <= 0 ? 0.f : float(std::clamp(double(int64_t(sl.value) - sl.min) / double(range), 0.0, 1.0));
    c.rrect(x_a, P.y(y + 44), x_b, P.y(y + 56), P.y(6), 0x1effffffu, 0x1effffffu);
    if (f > 0)
      c.rrect(x_a, P.y(y + 44), x_a + f * W, P.y(y + 56), P.y(6), sel ? kOrange : kBlue, sel ? kOrangeDark : kBlueDark);
    // One mark for each raw step, both ends included, so a range of 20 draws 21. Above 30 steps
    // the marks are dropped, as they would crowd together.
    if (range >= 1 && range <= 30)
      for (int64_t k = 0; k <= range; ++k) {
        const float xk = x_a + float(k) * W / float(range);
        c.rect(xk - P.y(1), P.y(y + 64), xk + P.y(1), P.y(y + 74), 0x3cffffffu, 0x3cffffffu);
      }
    const uint32_t knob = sel ? kWhite : kLight;
    c.disc(x_a + f * W, P.y(y + 50), P.y(15), knob, knob);
    c.layer();
    c.text("MIN  " + shown(sl.min), x_a, P.y(y + 96), P.y(16), kGrey, kGrey, kFeLeft, 1);
    c.text(shown(sl.max) + "  MAX", x_b, P.y(y + 96), P.y(16), kGrey, kGrey, kFeRight, 1);
    y += 150;
  }
  // The game's own screen, enlarged, where the cards leave room.
  const float yb = y + 10;
  // Three sliders end at y 686, so yb is 696 and the 124 units left are enough; a fourth takes the
  // room and the picture is dropped. The test also keeps the scale below positive.
  if (820 - yb > 120) {
    c.rrect(P.x(96), P.y(yb), P.r(656), P.y(820), P.y(18), 0xc80e0a08u, 0xdc080504u);
    const float right = P.right();
    // One scale for both directions keeps the 320 by 80 strip in proportion, with 30 units spare
    // in height and 40 in width. After three sliders on a 1920 band the height decides: 94 / 80 =
    // 1.175.
    const float k = std::min((820 - yb - 30) / 80, ((right - 656) - 96 - 40) / 320);
    const float cx = (96 + right - 656) / 2, cy = (yb + 820) / 2;
    c.sprite(0, 100, 320, 180, P.x(cx - 160 * k), P.y(cy - 40 * k), P.x(cx + 160 * k), P.y(cy + 40 * k), -1, false,
             nullptr);
  }
  help_bar(c, help_of(list.title), 96, 850);
  info_panel(c, g_shown, P.r(616), P.y(236), P.r(96), P.y(900));
  c.footer(prompts(Prompts::kSliders));
}

// Both arguments must be in upper case. The first match wins, so order matters: "SPORTS MUFFLER"
// also holds PORT but meets MUFFLER earlier. NA must lead the key, since many words hold those two
// letters. Null means there is no picture, and an empty key gives null.
const char* prerace_picture(const std::string& upper_key, const std::string& upper_item) {
  if (holds(upper_key, "TIRE")) return starts_with(upper_item, "RACING") ? "partpic_slick" : "partpic_tyre";
  static const struct {
    const char* word;
    bool leading;  // the key must begin with the word, not merely hold it
    const char* picture;
  } kPictures[] = {{"BRAKE", false, "partpic_brake"},        {"STABILIZER", false, "partpic_stabilizer"},
                   {"SUSPENSION", false, "partpic_suspension"}, {"COMPUTER", false, "partpic_rom"},
                   {"ROM", false, "partpic_rom"},            {"TURBINE", false, "partpic_turbo"},
                   {"TURBO", false, "partpic_turbo"},        {"NA", true, "partpic_natune"},
                   {"TUNING", false, "partpic_natune"},      {"GEAR", false, "partpic_gearbox"},
                   {"FLYWHEEL", false, "partpic_flywheel"},  {"CLUTCH", false, "partpic_clutch"},
                   {"SHAFT", false, "partpic_shaft"},        {"MUFFLER", false, "partpic_muffler"},
                   {"INTERCOOLER", false, "partpic_intercooler"}, {"WEIGHT", false, "partpic_weight"},
                   {"PORT", false, "partpic_ports"},         {"BALANC", false, "partpic_balance"},
                   {"DISPLACEMENT", false, "partpic_bore"},  {"BORE", false, "partpic_bore"}};
  for (const auto& p : kPictures)
    if (p.leading ? starts_with(upper_key, p.word) : holds(upper_key, p.word)) return p.picture;
  return nullptr;
}

void chooser_screen(FeCanvas& c) {
  const PChooser& ch = g_chooser;
  const Place P{c};
  const auto [first, second] = split_title(ch.title);
  const std::string& name = second.empty() ? first : second;
  frame(c, 0.5f, "SIMULATION MODE  /  GO RACE  /  CHANGE PARTS  /  " + first, name);
  heading(c, "FIT A PART YOU OWN");
  // The list shares 660 units, at most 78 an item: eight items keep 78, sixteen get 41.25, and the
  // text shrinks with them. Taking at least one item avoids dividing by zero on an empty list.
  const float p = std::min(660.f / float(std::max<size_t>(ch.items.size(), 1)), 78.f);
  const float size = std::min(0.38f * p, 28.f);
  std::string kept;  // the text of the item under the cursor
  float y = 236;
  for (size_t i = 0; i < ch.items.size(); ++i) {
    const Item& item = ch.items[i];
    const bool sel = int64_t(i) == ch.cursor, owned = !item.locked;
    const auto [label, detail] = choice_label(item.text);
    // Kept raw, since the panel on the right splits it again for its own layout and picture. It
    // stays empty when the cursor is on no item.
    if (sel) kept = item.text;
    const float x0 = sel ? 118 : 96, ty = y + (p - 10) / 2;
    c.card(P.x(x0), P.y(y), P.x(960), P.y(y + p - 10), sel, !owned, owned ? kBlue : kSlate);
    const uint32_t ink = !owned ? kLocked : sel ? kInk : kWhite;
    // Where the detail must stop short of the card's right edge. An item not owned also carries a
    // label ending 30 units inside that edge, so its measured width and 20 more are kept free.
    // Measured widths are output pixels and are divided by the scale to become design units.
    const float margin = owned ? 30 : 50 + c.text_w("NOT OWNED", P.y(15), 1) / c.scale;
    const float wl = c.text(label, P.x(x0 + 50), P.y(ty), P.y(size), ink, ink, kFeLeft, 0);
    if (!detail.empty()) {
      const float x = x0 + 50 + wl / c.scale + 24;
      const uint32_t soft = !owned ? kLocked : sel ? kInkSoft : kLight;
      c.text(detail, P.x(x), P.y(ty), fit(c, detail, P.y(0.7f * size), P.y((960 - margin) - x), 1), soft, soft,
             kFeLeft, 1);
    }
    if (!owned) c.text("NOT OWNED", P.x(930), P.y(ty), P.y(15), kLocked, kLocked, kFeRight, 1);
    y += p;
  }
  c.slant(P.x(1010), P.y(236), P.r(96), P.y(700), 0, kPanelTop, kPanelBottom, P.y(1.5f));
  c.rect(P.x(1010), P.y(236), P.r(96), P.y(242), kBlue, kBlueDark);
  c.text(name, P.x(1050), P.y(286), P.y(17), kOrange, kOrangeLight, kFeLeft, 1);
  const auto [part, part_detail] = choice_label(kept);
  c.text(part, P.x(1050), P.y(336), fit(c, part, P.y(40), (P.r(96) - P.x(1010)) - P.y(80), 0), kWhite, kNameLow,
         kFeLeft, 0, 0, P.y(2));
  if (!part_detail.empty()) c.text(part_detail, P.x(1050), P.y(382), P.y(20), kLight, kLight, kFeLeft, 1);
  if (const char* pic = prerace_picture(second, fe_upper(kept))) {
    const float room = P.right() - 136;
    // The picture keeps a 2.2 to 1 shape and is at most 254 high. On a 1920 band there are 734
    // units of room, so it takes the full 558.8; a band under about 1745 units shrinks it.
    const float w = std::min(2.2f * 254, room - 1050), h = w / 2.2f, cx = (1050 + room) / 2;
    c.image(pic, P.x(cx - w / 2), P.y(543 - h / 2), P.x(cx + w / 2), P.y(543 + h / 2), kWhite);
    c.layer();
  }
  help_bar(c, help_of(ch.title), 1010, 740);
  // The same preference as ta_prerace_car: the name captured on the parts screens first, then the
  // one from the pre-race screens.
  const std::string car = car_name(g_parts_car.empty() ? g_shown.car : g_parts_car);
  if (!car.empty()) {
    c.text("YOUR CAR", P.x(1050), P.y(860), P.y(16), kGrey, kGrey, kFeLeft, 1);
    c.text(car, P.x(1050), P.y(900), P.y(26), kWhite, kWhite, kFeLeft, 0);
  }
  c.footer(prompts(Prompts::kChooser));
}

// Joins single characters into words by the gaps between them. The list is taken by value because
// it is sorted here, while the caller's keeps its order.
std::vector<Word> words(std::vector<Letter> letters) {
  // Stable, so letters at one x keep their capture order and two builds on
  // one capture read the same.
  std::stable_sort(letters.begin(), letters.end(), [](const Letter& a, const Letter& b) { return a.x < b.x; });
  std::vector<Word> out;
  int64_t previous = -100;
  for (const Letter& l : letters) {
    // The gap runs from one letter's x to the next one's, so it includes the letter's own width.
    // For x 10, 18, 26 and 45, the first three are 8 apart and form one word; 45 is 19 further on
    // and opens another, whose x is 45.
    if (out.empty() || int64_t(l.x) - previous >= 15) out.push_back({l.x, {}});
    out.back().text += l.c;
    previous = l.x;
  }
  return out;
}

void entry_list(FeCanvas& c, const Pre& pre) {
  const Place P{c};
  frame(c, 0.5f, "SIMULATION MODE  /  GO RACE  /  " + fe_upper(pre.course),
        pre.title.empty() ? "ENTRY LIST" : fe_upper(pre.title));
  c.slant(P.x(300), P.y(236), P.r(96), P.y(900), 0, kPanelTop, kPanelBottom, P.y(1.5f));
  c.rect(P.x(300), P.y(236), P.r(96), P.y(242), kRed, kRedDark);
  c.text("DRIVETRAIN", P.x(1200), P.y(276), P.y(15), kGrey, kGrey, kFeCentre, 1);
  c.text("POWER", P.x(1400), P.y(276), P.y(15), kGrey, kGrey, kFeRight, 1);
  c.text("WEIGHT", P.r(156), P.y(276), P.y(15), kGrey, kGrey, kFeRight, 1);
  // Besides skipping needless work, this keeps the row height below from dividing by zero.
  if (!pre.entries.empty()) {
    const std::vector<Line> lines = lines_of(pre.letters);
    std::vector<Entry> entries = pre.entries;
    // The order on the page comes from y, not from the order of capture, and figures relies on it
    // when it numbers an entrant by its place.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.y < b.y; });
    const float p = std::min(660.f / float(entries.size()), 100.f);
    float y = 300;
    for (size_t i = 0; i < entries.size() && i < 8; ++i) {
      const Entry& e = entries[i];
      const Figures f = figures(lines, e, i);
      // Compared as the game writes both names; car_name may add spaces, so it is applied only
      // when the name is drawn.
      const bool player = e.text == pre.car;
      c.card(P.x(324), P.y(y + 4), P.r(120), P.y(y + p - 8), player, false, player ? kOrange : kRed);
      const float yt = P.y(y + p / 2 - 6);
      const uint32_t c1 = player ? kInk : kWhite, c2 = player ? kInkSoft : kLight;
      c.text(f.number, P.x(396), yt, P.y(34), c1, c1, kFeCentre, 0);
      c.text(car_name(e.text), P.x(450), yt, P.y(28), c1, c1, kFeLeft, 0);
      c.text(f.drivetrain, P.x(1200), yt, P.y(22), c2, c2, kFeCentre, 1);
      c.text(f.power, P.x(1400), yt, P.y(22), c2, c2, kFeRight, 1);
      c.text(f.weight, P.r(156), yt, P.y(22), c2, c2, kFeRight, 1);
      y += p;
    }
  }
  c.footer(prompts(Prompts::kEntries));
}

void result_screen(FeCanvas& c, const Pre& pre) {
  const Place P{c};
  frame(c, 0.45f, "SIMULATION MODE  /  GO RACE  /  " + fe_upper(pre.course),
        pre.event.empty() ? "RESULT" : fe_upper(pre.event));
  std::string position;
  // Far above the screen, so that without a "Total Time" line the window searched below lies out
  // of reach and no total is shown.
  int64_t total_y = -1000;
  for (const YStr& row : pre.rows_a) {
    if (!row.text.empty() && digit(row.text[0])) position = row.text;
    if (row.text == "Total Time") total_y = row.y;
  }
  // A flag of its own is needed because 0 is a possible y. The search takes the topmost time
  // character 1 to 24 below the "Total Time" line: with that line at 60 and times at 70 and 82, it
  // settles on 70.
  bool timed = false;
  int64_t time_y = 0;
  for (const Letter& l : pre.times)
    if (l.y > total_y && l.y < total_y + 25 && (!timed || l.y < time_y)) time_y = l.y, timed = true;
  const std::string total = timed ? time_at(pre, int32_t(time_y)) : std::string();
  std::vector<YStr> laps = pre.rows_c;
  std::stable_sort(laps.begin(), laps.end(), [](const YStr& a, const YStr& b) { return a.y < b.y; });
  // Lines of rows_b act as record marks, tied to a time only by height, so the y given must be the
  // game's and not the page's.
  auto marked = [&](int64_t y, int64_t within) {
    return std::any_of(pre.rows_b.begin(), pre.rows_b.end(),
                       [&](const YStr& b) { return std::llabs(int64_t(b.y) - y) <= within; });
  };

  c.slant(P.x(96), P.y(236), P.x(900), P.y(900), 0, kPanelTop, kPanelBottom, P.y(1.5f));
  c.rect(P.x(96), P.y(236), P.x(900), P.y(242), kRed, kRedDark);
  // Each section moves y on only if it is drawn, so a missing one leaves no hole and gives its
  // room to the laps. With ranking and total both shown the laps start from 576, and eight of them
  // get 264 / 8 = 33 units each; with few laps the height stops at 56.
  float y = 296;
  if (!position.empty()) {
    label(c, "RANKING", 140, y);
    c.text(position, P.x(136), P.y(y + 80), P.y(92), kWhite, kNameLow, kFeLeft, 0, 0, P.y(4));
    y += 160;
  }
  if (!total.empty()) {
    label(c, "TOTAL TIME", 140, y);
    c.text(total, P.x(140), P.y(y + 56), P.y(56), kWhite, kNameLow, kFeLeft, 0, 0, P.y(3));
    if (marked(time_y, 4)) {
      const float w = c.text_w("NEW RECORD", P.y(18), 1) / c.scale + 30;
      c.slant(P.x(856 - w), P.y(y + 40), P.x(856), P.y(y + 72), P.y(6), kRecord, 0xffaa3c14u, 0);
      c.text("NEW RECORD", P.x(856 - w / 2 + 3), P.y(y + 56), P.y(18), kWhite, kWhite, kFeCentre, 1);
    }
    y += 120;
  }
  if (!laps.empty()) {
    label(c, "LAP TIMES", 140, y);
    const float p = std::min((840 - y) / float(laps.size()), 56.f);
    float yr = y + 30;
    for (const YStr& lap : laps) {
      const bool record = marked(lap.y, 4);  // less than 5 away
      c.card(P.x(140), P.y(yr), P.x(856), P.y(yr + p - 8), false, false, record ? kRecord : kRed);
      const float yt = P.y(yr + (p - 8) / 2);
      c.text("LAP " + lap.text, P.x(190), yt, P.y(22), kLight, kLight, kFeLeft, 1);
      // The lap line's own y finds its time among the loose characters, which is why the sorted
      // copy keeps y beside the text.
      c.text(time_at(pre, lap.y), P.x(400), yt, P.y(26), kWhite, kWhite, kFeLeft, 0);
      if (record) c.text("NEW RECORD", P.x(826), yt, P.y(17), 0xffffaa78u, 0xffffaa78u, kFeRight, 1);
      yr += p;
    }
  }
  // The game's own picture of the finish beside the panel.
  const float right = P.right();
  // The source area is 270 by 185 and one scale keeps its shape. On a 1920 band the height
  // decides, about 2.24, which gives a picture some 604 wide, centred between 960 and the right
  // margin; the width decides on bands under about 1660.
  const float k = std::min((650.f - 236) / 185, ((right - 96) - 960) / 270), cx = (960 + right - 96) / 2;
  c.game(30, 50, 300, 235, P.x(cx - 135 * k), P.y(236), P.x(cx + 135 * k), P.y(236 + 185 * k));
  c.layer();
  c.slant(P.x(960), P.y(700), P.r(96), P.y(900), 0, kPanelTop, kPanelBottom, P.y(1.5f));
  c.text("YOUR CAR", P.x(1000), P.y(744), P.y(16), kGrey, kGrey, kFeLeft, 1);
  const std::string car = car_name(pre.car);
  if (!car.empty()) c.text(car, P.x(1000), P.y(796), P.y(32), kWhite, kNameLow, kFeLeft, 0, 0, P.y(2));
  c.text(fe_upper(pre.course), P.x(1000), P.y(850), P.y(20), kLight, kLight, kFeLeft, 1);
  c.footer(prompts(Prompts::kResult));
}

}  // namespace ta_prerace
