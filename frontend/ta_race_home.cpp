// MY HOME's pages: the home page with its GARAGE and COLLECTION tiles, the
// garage's page of one car with the figures the game prints for it, and the
// collection view of every car of the game by country. All positions are
// design units: (X, Y) lies at (L + X s, Y s), R - X at R - X s.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/ta_garage.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens_kit.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"

namespace ta_race {

namespace {

// Fills the windows, grilles and lamps of collection_icon(), so they look cut out of the car
// shapes.
constexpr uint32_t kDark = 0xff1e1614u;
constexpr uint32_t kUsed = 0xffffaa78u;   // the garage car's "CAR IN USE"
constexpr uint32_t kOwned = 0xff78d250u;  // a collected car's marks
// garage_car() forms no record address for an index at or beyond this.
constexpr int kGarageSlots = 100;

// MY HOME's tiles, in the page's order.
struct Item {
  // Compared whole with the page's link names, extension included; it is the tie between a tile
  // and the page's own item.
  const char* link;
  const char* title;
  const char* text;
  int icon;  // 0 the garage, 2 the collection
};
// The position in this array fixes the tile's slot on the screen, so swapping the entries swaps
// the tiles.
constexpr Item kItems[2] = {
    {"GARAGE.HTM", "GARAGE", "The cars you own: choose the one you drive, look over its specifications.", 0},
    {"TRADE.HTM", "COLLECTION", "Every car in the game by country: see how many you own on the way to all of them.", 2},
};

// The garage car page's choices.
struct Choice {
  const char* link;
  const char* label;
};
// garage_car() picks the accent colour from the ninth letter of the link, the first after
// "CARINFO_", so links added here must keep that prefix.
constexpr Choice kCh[3] = {
    {"CARINFO_CHANGE", "DRIVE THIS CAR"}, {"CARINFO_SPEC", "SPECIFICATIONS"}, {"CARINFO_MORE", "ABOUT THE CAR"}};

// The collection's country groups.
constexpr char kFlag[] = "JKU";
// Shares its index with kFlag and with a car's group: group 1 is flag 'K' and UNITED KINGDOM. The
// three must be changed together.
constexpr const char* kCountry[3] = {"JAPAN", "UNITED KINGDOM", "UNITED STATES"};
constexpr int kGroups = 3, kColumns = 4;

// One line of the collection grid: a group's header (row -1) or a row of its cars.
struct Line {
  int32_t group;
  int32_t row;
  // In design units, with the gap below the line included, so heights can simply be added up to
  // place or scroll the lines.
  float height;
};

bool present(const FeTaPage& page, const char* link) { return link_button(page, link) >= 0; }

// Removes plain spaces only, so figures printed with gaps close up: "1 2 5 0 " becomes "1250".
std::string without_spaces(const std::string& text) {
  std::string out;
  for (char ch : text)
    if (ch != ' ') out += ch;
  return out;
}

bool ends_with(const std::string& text, const char* tail) {
  const size_t n = std::char_traits<char>::length(tail);
  // The length test comes first because text.size() - n would wrap around for a text shorter than
  // the tail.
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// Rounds down, not to nearest: 1000 kg is 2204.62 and gives 2204.
int pounds(int kg) { return int(std::floor(double(kg) * 2.20462)); }
// Rounds down as well: 280 gives 276.17 and so 276.
int horsepower(int ps) { return int(std::floor(double(ps) * 0.98632)); }

// Four little car fronts in two rows.
void collection_icon(FeCanvas& c, float cx, float cy, float size, uint32_t colour) {
  const float hw = 0.5f * size, hh = 0.42f * size;
  // A car takes 0.96 of a half and the second one starts at 1.04, so the pair ends at exactly 2.00
  // halves with a gap of 0.08 between them.
  const float cw = 0.96f * hw, ch = 0.96f * hh, half = 0.36f * hw;
  for (float ox : {0.0f, 1.04f * hw})
    for (float oy : {0.0f, 1.04f * hh}) {
      const float x = cx - hw + ox, y = cy - hh + oy, mx = x + cw / 2;
      // The height of the bonnet line; window, grille and lamps are all placed from it, so moving
      // it moves the whole face.
      const float line = y + ch / 2 + 0.08f * hh;
      c.rrect(x, y, x + cw, y + ch, 0.04f * size, colour, colour);
      c.rrect(mx - half, line - 0.1f * hh, mx + half, line + 0.12f * hh, 0.06f * hh, kDark, kDark);
      c.rrect(mx - 0.5f * half, line - 0.26f * hh, mx + 0.4f * half, line - 0.06f * hh, 0.08f * hh, kDark, kDark);
      c.disc(mx - 0.6f * half, line + 0.13f * hh, 0.08f * hh, kDark, kDark);
      c.disc(mx + 0.6f * half, line + 0.13f * hh, 0.08f * hh, kDark, kDark);
    }
}

// The garage car's figures as the game prints them.
struct Figures {
  std::string colour, drive, power, weight;
};

// Sorts the rows printed on the game's page by their wording. A figure whose row is absent stays
// empty, and garage_car() then leaves its line out.
Figures figures() {
  Figures f;
  bool have_colour = false;
  for (const Row& row : rows()) {
    const std::string& t = row.text;
    if (t.compare(0, 10, "DRIVETRAIN") == 0) {
      // 10 is the length of "DRIVETRAIN"; what follows it is the value.
      f.drive = without_spaces(t.substr(10));
    } else if (t.size() >= 3 && ends_with(t, "HP")) {
      // The unit is cut off, the rest closed up and the unit put back with one space: "2 7 6 HP"
      // becomes "276 HP". The size test asks for at least one character before the unit.
      f.power = without_spaces(t.substr(0, t.size() - 2)) + " HP";
    } else if (t.size() >= 3 && ends_with(t, "lb")) {
      f.weight = without_spaces(t.substr(0, t.size() - 2)) + " lb";
    } else if (row.y < 150 && !have_colour) {
      // The colour has no mark of its own, so it is the first row above 150 that none of the tests
      // before it took. Moving this test up would let a power or weight row pass for the colour.
      f.colour = t;
      have_colour = true;
    }
  }
  return f;
}

}  // namespace

void home(FeCanvas& c, const FeTaPage& page) {
  const float s = c.scale, L = c.left, R = c.right;
  ta_frame(c, "fe_home", 0.35f, "SIMULATION MODE  /  MY HOME", "MY HOME");
  page_rail(c, page);
  car_banner(c, L + 300 * s, 236 * s, R - 96 * s, 410 * s);
  // The room from 300 to the right margin of 96, less a gap of 40, halved. On a screen 1920 units
  // wide each tile is 742, and the second runs from 1082 to 1824.
  const float w = (R - 96 * s - (L + 300 * s) - 40 * s) / 2;
  for (int k = 0; k < 2; ++k) {
    const Item& item = kItems[k];
    if (!present(page, item.link)) continue;  // its slot stays empty
    const bool lit = selected_link(page, item.link);
    // x and w are already scaled while top is still in design units and is multiplied by s at each
    // use. The lit tile rises by 12, and its icon and texts follow because they are placed from
    // top.
    const float x = L + 300 * s + float(k) * (w + 40 * s), top = 450 - (lit ? 12.0f : 0.0f);
    const float y0 = top * s;
    tile(c, x, y0, x + w, (top + 450) * s, lit, kBlue, kBlue2);
    const float hx = x + w / 2, hy = (top + 150) * s;
    c.disc(hx, hy, 96 * s, lit ? 0x46ff6e28u : 0x10ffffffu, 0x00ffffffu);
    const uint32_t ink = lit ? kWhite : kLight;
    if (item.icon == 0)
      garage_icon(c, hx, hy, 150 * s, ink);
    else
      collection_icon(c, hx, hy, 150 * s, ink);
    c.layer();
    c.text(item.title, x + 36 * s, (top + 300) * s, 34 * s, kWhite, kTitleEnd, kFeLeft, 0, 0, 2 * s);
    // The text room leaves 36 units free on both sides of the tile.
    para(c, item.text, x + 36 * s, (top + 352) * s, 20 * s, w - 72 * s, lit ? kLight : kGrey, 1.62f);
  }
  c.footer({{2, "Move"}, {0, "Enter"}, {1, "Back"}});
}

void garage_car(FeCanvas& c, const FeTaPage& page) {
  const float s = c.scale, L = c.left, R = c.right;
  ta_frame(c, "fe_home", 0.15f, "SIMULATION MODE  /  MY HOME  /  GARAGE", "GARAGE");
  page_rail(c, page);
  // The game's turntable, enlarged as far as its 211 x 122 fits 1060 x 560.
  const float k = std::min(1060.0f / 211, 560.0f / 122), w = 211 * k, h = 122 * k, mid = L + 830 * s;
  // Drawn before the turntable picture, so this soft glow lies behind it.
  c.disc(mid, (250 + 0.78f * h) * s, 0.42f * w * s, 0x1effffffu, 0x00ffffffu);
  // The source rectangle is the 211 x 122 one. The height sets the limit: 560 / 122 is 4.59
  // against 1060 / 211 at 5.02, so the picture is about 968 wide and 560 high.
  c.game(93, 27, 304, 149, mid - w / 2 * s, 250 * s, mid + w / 2 * s, (250 + h) * s);

  const int i = ta_garage_car_index();
  FeTaCar car;
  bool in_use = false;
  // Checked before the address is formed, so an index of -1 or one past the garage reads no memory
  // and leaves the car not found.
  if (i >= 0 && i < kGarageSlots) {
    const uint32_t record = kTamenuCareer + kCareerGarage + kGarageCarSize * uint32_t(i);
    // The record's first halfword holds more than the car number, so it is masked before the
    // lookup.
    car = fe_ta_car(int(lhu(record) & kGarageCarNumberMask));
    // The career keeps the driven car as a signed garage index, not as a car number, so of two
    // cars of the same model only one shows as in use.
    in_use = i == int(int16_t(lhu(kTamenuCareer + kCareerCar)));
  }
  const bool found = car.found;
  // Comes from the rows on the page, not from the record, so the figures can show even when the
  // car was not found.
  const Figures f = figures();

  side_panel(c, R - 616 * s, 236 * s, R - 96 * s, 900 * s, kBlue, kBlue2);
  if (found && car.logo) {
    c.layer();
    c.logo(car.logo, R - 176 * s, 312 * s, 72 * s, kWhite);
  }
  const bool used = found && in_use;
  c.text(used ? "CAR IN USE" : "IN YOUR GARAGE", R - 576 * s, 296 * s, 17 * s, used ? kUsed : kGrey,
         used ? kUsed : kGrey, kFeLeft, 1);
  float y = 350;
  // Long names wrap at 330 units, and each line moves the second name and perhaps the figures down
  // by 44.
  if (found)
    for (const std::string& line : fe_wrap(car.name, 32 * s, 330 * s)) {
      c.text(line, R - 576 * s, y * s, 32 * s, kWhite, kTitleEnd, kFeLeft, 0, 0, 2 * s);
      y += 44;
    }
  if (found) c.text(car.name2, R - 576 * s, y * s, 21 * s, kLight, kLight, kFeLeft, 1);
  // A name of one line ends at y = 394, which gives 440 and so the minimum of 450. With two lines
  // y is 438 and the figures start at 484.
  float fy = std::max(y + 46, 450.0f);
  const struct {
    const char* label;
    std::string value;
    float size;
  } stats[4] = {{"COLOR", fe_upper(f.colour), 20}, {"DRIVETRAIN", f.drive, 22}, {"POWER", f.power, 22},
                {"WEIGHT", f.weight, 22}};
  for (const auto& st : stats) {
    // A missing figure takes no room; the ones after it move up.
    if (st.value.empty()) continue;
    c.stat(R - 576 * s, R - 136 * s, fy * s, st.label, st.value, st.size * s);
    fy += 52;
  }
  // The choices start at a fixed height whatever the name and figures took. Three of them stand at
  // 660, 730 and 800 and end at 858, inside the panel.
  float cy = 660;
  for (const Choice& ch : kCh) {
    if (!present(page, ch.link)) continue;  // takes no room
    const bool lit = selected_link(page, ch.link);
    const float lift = lit ? 12 : 0;
    const uint32_t accent = ch.link[8] == 'C' ? kBlue : kOrange;  // CARINFO_CHANGE
    // The lit card's left edge and label move right by 12 while its right edge stays in place.
    c.card(R - (576 - lift) * s, cy * s, R - 136 * s, (cy + 58) * s, lit, false, accent);
    c.text(ch.label, R - (520 - lift) * s, (cy + 29) * s, 22 * s, lit ? kInk : kWhite, lit ? kInk : kWhite, kFeLeft,
           1);
    cy += 70;
  }
  c.footer({{3, "Choose"}, {0, "Select"}, {1, "Back"}});
}

// Draws from the cursor and scroll position in g_coll. It writes back only the scroll position,
// which it adjusts to keep the cursor's row in view.
void collection(FeCanvas& c) {
  const float s = c.scale, L = c.left, R = c.right;
  const std::vector<CollCar>& list = coll_list();
  ta_frame(c, "fe_home", 0.6f, "SIMULATION MODE  /  MY HOME", "COLLECTION");
  // Must come before the clamp and the percentage: with no cars the clamp's upper bound would be
  // -1 and the percentage would divide by zero.
  if (list.empty()) return;
  const int n = int(list.size());
  const int cur = std::clamp(g_coll.cursor, 0, n - 1);
  const CollCar& car = list[size_t(cur)];
  const int group = car.group;

  // first holds each group's starting index in the list, or -1 for a group without cars. The grid
  // counts on from it, so the cars of a group must stand together in the list.
  int listed[kGroups] = {}, owned[kGroups] = {}, first[kGroups] = {-1, -1, -1};
  int total = 0;
  for (int j = 0; j < n; ++j) {
    const int g = std::clamp(list[size_t(j)].group, 0, kGroups - 1);
    if (first[g] < 0) first[g] = j;
    ++listed[g];
    // Counts models, not cars: owning three of one model adds 1.
    if (list[size_t(j)].owned > 0) ++owned[g], ++total;
  }

  // The summary panel.
  auto X = [&](float x) { return L + x * s; };
  side_panel(c, X(96), 236 * s, X(540), 900 * s, kBlue, kBlue2);
  c.text("CARS COLLECTED", X(130), 276 * s, 16 * s, kGrey, kGrey, kFeLeft, 1);
  // Drawing returns the width of the number, and the "/ n" part is placed after it.
  const float t = c.text(std::to_string(total), X(130), 328 * s, 54 * s, kWhite, kTitleEnd, kFeLeft, 0, 0, 2.5f * s);
  c.text("/ " + std::to_string(n), X(130) + t + 14 * s, 336 * s, 26 * s, kLight, kLight, kFeLeft, 1);
  // Whole-number division rounds down, so 149 of 150 shows 99% and 100% appears only with the
  // collection complete.
  c.text(std::to_string(total * 100 / n) + "%", X(506), 328 * s, 40 * s, total == n ? 0xff5aceffu : kOrange,
         kOrange2, kFeRight, 0);
  c.rrect(X(130), 366 * s, X(506), 378 * s, 6 * s, 0x22ffffffu, 0x18ffffffu);
  // The bar is 376 wide and its filled part at least 12, twice the corner radius. With 1 of 150
  // the true end would be 132.5, and 142 is used.
  if (total > 0)
    c.rrect(X(130), 366 * s, X(std::max(130 + float(total) * 376 / float(n), 142.0f)), 378 * s, 6 * s, kBlue, kBlue2);
  for (int g = 0; g < kGroups; ++g) {
    if (listed[g] == 0) continue;
    // The height follows the group number, so a group without cars leaves its place empty.
    const float y = float(432 + 52 * g);
    const bool here = g == group;
    if (here) c.rrect(X(110), (y - 24) * s, X(526), (y + 24) * s, 8 * s, 0x3cff6e28u, 0x1eff6e28u);
    flag(c, kFlag[g], X(130), (y - 13) * s, X(170), (y + 13) * s);
    c.layer();
    c.text(kCountry[g], X(186), y * s, 18 * s, here ? kWhite : kLight, here ? kWhite : kLight, kFeLeft, 1);
    c.text(std::to_string(owned[g]) + " / " + std::to_string(listed[g]), X(506), y * s, 18 * s, here ? kWhite : kGrey,
           here ? kWhite : kGrey, kFeRight, 1);
  }
  c.rect(X(130), 594 * s, X(506), 596 * s, 0x1effffffu, 0x1effffffu);
  car_picture(c, car, X(130), 608 * s, X(506), 794 * s);
  if (car.info.logo) c.logo(car.info.logo, X(482), 838 * s, 40 * s, kWhite);
  c.text(car.info.name, X(130), 828 * s, fit(c, car.info.name, 30 * s, 306 * s, 0), kWhite, kTitleEnd, kFeLeft, 0, 0,
         2 * s);
  c.text(car.info.name2, X(130), 864 * s, fit(c, car.info.name2, 18 * s, 306 * s, 1), kLight, kLight, kFeLeft, 1);
  // The figures keep their size; the ownership line beside them is fitted
  // to the room left of them and a gap of 12.
  const std::string figures =
      std::to_string(horsepower(car.info.power)) + " HP   " + std::to_string(pounds(car.info.weight)) + " lb";
  const float owned_room = X(506) - c.text_w(figures, 17 * s, 1) - 12 * s - X(130);
  if (car.owned > 0) {
    const std::string line = car.owned >= 2 ? "IN YOUR GARAGE  x" + std::to_string(car.owned) : "IN YOUR GARAGE";
    c.text(line, X(130), 904 * s, fit(c, line, 17 * s, owned_room, 1), kOwned, kOwned, kFeLeft, 1);
  } else {
    c.text("NOT YET OWNED", X(130), 904 * s, fit(c, "NOT YET OWNED", 17 * s, owned_room, 1), kGrey, kGrey, kFeLeft, 1);
  }
  c.text(figures, X(506), 904 * s, 17 * s, kLight, kLight, kFeRight, 1);

  // The grid's lines, and the first shown kept so that the cursor's row is in the window.
  const float gx0 = 580, gx1 = (R - L) / s - 96, w = (gx1 - gx0 - 60) / 4, row_h = 20 + 0.6f * w;
  // The cursor's row within its own group: cursor 14 in a group starting at 5 gives 9 / 4, row 2,
  // the third one.
  const int f = first[std::clamp(group, 0, kGroups - 1)], r = (cur - f) / kColumns;
  std::vector<Line> lines;
  int at = 0;
  for (int g = 0; g < kGroups; ++g) {
    if (listed[g] == 0) continue;
    lines.push_back({g, -1, 62});
    // Rounds up so that a partly filled last row gets a line: 9 cars need 3 rows.
    for (int k = 0; k < (listed[g] + kColumns - 1) / kColumns; ++k) {
      // Taken just before the push, when the size equals the index the cursor's line is about to
      // get.
      if (g == group && k == r) at = int(lines.size());
      lines.push_back({g, k, row_h});
    }
  }
  const int count = int(lines.size());
  // The kept position may come from a list with more lines. A list with cars gives at least a
  // header and one row, so the bounds are valid.
  int top = std::clamp(g_coll.top, 0, count - 1);
  const int target = at > 0 && lines[size_t(at - 1)].row < 0 ? at - 1 : at;  // a group's first row shows its header
  // Going up, the window jumps straight to the target; going down, the loop below moves it only as
  // far as needed.
  if (target < top) top = target;
  // The height from line `from` through the cursor's line, held against the window of 664, from
  // 236 to 900. On a screen 1920 units wide a row is 197.6. With the cursor in a first group's
  // fourth row, the spans are 852.4, then 790.4, then 592.8, so top moves from 0 to 2.
  auto span = [&](int from) {
    float sum = 0;
    for (int j = from; j <= at; ++j) sum += lines[size_t(j)].height;
    return sum;
  };
  while (top < target && span(top) > 664) ++top;
  // Kept for the next drawing, so the window stands still while the cursor moves inside it.
  g_coll.top = top;

  float y = 236;
  int shown = top;
  for (; shown < count; ++shown) {
    const Line& ln = lines[size_t(shown)];
    // A row's height includes the gap of 20 below it, which may hang over the edge, so it is left
    // out. A line that does not fit whole is not drawn.
    if (y + ln.height - (ln.row < 0 ? 0 : 20) > 900) break;
    const int g = ln.group;
    if (ln.row < 0) {
      flag(c, kFlag[g], X(gx0 + 4), (y + 14) * s, X(gx0 + 52), (y + 46) * s);
      c.layer();
      c.text(kCountry[g], X(gx0 + 70), (y + 30) * s, 24 * s, kWhite, kTitleEnd, kFeLeft, 0, 0, 1.5f * s);
      c.text(std::to_string(owned[g]) + " / " + std::to_string(listed[g]), X(gx1), (y + 30) * s, 18 * s, kGrey, kGrey,
             kFeRight, 1);
      c.rect(X(gx0), (y + 54) * s, X(gx1), (y + 56) * s, 0x28ffffffu, 0x28ffffffu);
    } else {
      for (int j = 0; j < kColumns; ++j) {
        const int idx = first[g] + kColumns * ln.row + j;
        // Ends a partly filled last row where the next group or the end of the list begins.
        if (idx >= n || list[size_t(idx)].group != g) break;
        const CollCar& one = list[size_t(idx)];
        const bool have = one.owned > 0;
        const float x = gx0 + float(j) * (w + 20), bottom = y + 0.6f * w;
        tile(c, X(x), y * s, X(x + w), bottom * s, idx == cur, have ? kBlue : 0xff5c4c46u,
             have ? kBlue2 : 0xff382c28u);
        // Inset by 30 on both sides, with the height following from a 560 x 264 picture: a tile
        // 296 wide gives 236 x 111.
        car_picture(c, one, X(x + 30), (y + 10) * s, X(x + w - 30), (y + 10 + (w - 60) * 264 / 560) * s);
        c.text(one.info.name, X(x + 18), (bottom - 48) * s, fit(c, one.info.name, 20 * s, (w - 36) * s, 0),
               have ? kWhite : kGrey, have ? kWhite : kGrey, kFeLeft, 0);
        const uint32_t sub = have ? kLight : 0xff766660u;
        // Has less room than the name above it, 80 units held back instead of 36, so it does not
        // run into the ownership mark at the right.
        c.text(one.info.name2, X(x + 18), (bottom - 21) * s, fit(c, one.info.name2, 14 * s, (w - 80) * s, 1), sub,
               sub, kFeLeft, 1);
        // The tick and the count below belong to owned cars only.
        if (!have) continue;
        const float bx = X(x + w - 30), by = (bottom - 28) * s;
        c.disc(bx, by, 13 * s, kOwned, 0xff509628u);
        // Two strokes that meet at (bx - 1, by + 5) make the tick inside the disc.
        c.line(bx - 6 * s, by, bx - 1 * s, by + 5 * s, 3 * s, kWhite);
        c.line(bx - 1 * s, by + 5 * s, bx + 7 * s, by - 5 * s, 3 * s, kWhite);
        if (one.owned >= 2) {
          c.layer();
          std::string count = "x";
          count += std::to_string(one.owned);  // not "x" + a temporary: GCC 12's false -Wrestrict
          c.text(count, bx - 20 * s, by, 14 * s, kOwned, kOwned, kFeRight, 1);
        }
      }
    }
    y += ln.height;
  }
  const float m = X((gx0 + gx1) / 2);
  // An arrow above the grid when lines are scrolled off the top. The one below appears when the
  // drawing loop stopped before the last line.
  if (top > 0)
    c.quad(m - 16 * s, 222 * s, m, 210 * s, m + 16 * s, 222 * s, m, 216 * s, kLight, kLight, 0);
  if (shown < count)
    c.quad(m - 16 * s, 910 * s, m, 922 * s, m + 16 * s, 910 * s, m, 916 * s, kLight, kLight, 0);
  c.footer({{2, "Move"}, {1, "Back"}});
}

}  // namespace ta_race
