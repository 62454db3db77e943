// A maker's dealer page, its line-up of new cars and a car's information
// page, drawn for the current view. The game keeps its page, cursor and
// links underneath; these only draw what it shows, reading the car table,
// the credits and the game's own printed figures of the last frame.
#include "frontend/ta_dealer_pages.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "frontend/fe_cars.h"
#include "frontend/ta_dealer_kit.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_screens_kit.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"

namespace ta_dealer {

// Indexed by a car-information view's sub: 0 new, 1 used, 2 special, the same order as the
// suffixes maker_page tests.
const char* const kTitle[3] = {"NEW CAR", "USED CAR", "SPECIAL MODEL"};
// The price car_info last drew. It is rewritten on every draw of that page, so it holds 0 when
// neither the game's text nor the car table gave a figure, and it keeps its value after the page
// is left.
uint32_t g_info_price = 0;

namespace {

bool starts(const std::string& s, const char* head) { return s.rfind(head, 0) == 0; }
// The size test must come first: size() - n is unsigned and would wrap for a string shorter than
// the tail.
bool ends(const std::string& s, const char* tail) {
  const size_t n = std::char_traits<char>::length(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}
// Drops everything but the digits, so thousands separators and units vanish: "12,340 Cr." gives
// "12340". Text without digits gives an empty string, which car_info takes as "not printed".
std::string digits_of(const std::string& s) {
  std::string d;
  for (char ch : s)
    if (ch >= '0' && ch <= '9') d += ch;
  return d;
}

// Five letters, as an HD car picture's name needs.
bool picture_code(const std::string& code) {
  // The cast to uint8_t matters: isalpha is undefined for a negative char.
  return code.size() == 5 && std::all_of(code.begin(), code.end(), [](char ch) { return std::isalpha(uint8_t(ch)); });
}

}  // namespace

// Maps a link's target to the words and icon of its tile. The tests are whole-string matches, so
// MAKER-USED-SELL is never taken for MAKER-USED and their order is free. The last value of each
// result is the icon kind choice_icon expects. A target that matches nothing gets a default
// Choice.
Choice choice_of(const View& view, const std::string& target) {
  const std::string key = view.maker ? view.maker->page : "";
  if (target == key + "-NEW") return {"NEW CAR", "SHOWROOM", "This year's line-up, straight from the factory.", 0};
  if (target == key + "-USED") return {"USED CAR", "PRE-OWNED", "Buy a used car for less, or sell one of yours.", 1};
  if (target == key + "-SPECIAL")
    return {"SPECIAL MODEL", "LIMITED", "A special machine built by the maker itself.", 2};
  if (target == key + "-TUNEUP")
    return {"TUNE UP", "PARTS", "Engine, drivetrain, suspension and tyres for your car.", 3};
  if (target == key + "-USED-SELL")
    return {"SELL CAR", "TRADE IN", "Sell a car from your garage to the dealer.", 4};
  // The works tuners by page key and shown name, the tiles' own table.
  struct Tuner {
    const char* key;
    const char* name;
  };
  // Hides the namespace's kTuners inside this function. A tuner added there needs a row here too,
  // or its tile gets the default Choice. The key is compared exactly, while the name is what the
  // player reads: STI shows as STi.
  static constexpr Tuner kTuners[] = {{"NISMO", "NISMO"}, {"TRD", "TRD"},
                                      {"MUGEN", "MUGEN"}, {"STI", "STi"},
                                      {"MAZDASPEED", "MAZDASPEED"}, {"RALLIART", "RALLIART"}};
  for (const Tuner& t : kTuners)
    if (target == t.key)
      return {t.name, "TUNING SHOP", std::string("Works tuning parts from ") + t.name + " for your car.", 3};
  return {};
}

void maker_main(FeCanvas& c, const View& view) {
  const Place p{c};
  const char* name = view.maker ? view.maker->name : "";
  ta_frame(c, "fe_dealer", 0.2f, "SIMULATION MODE  /  DEALER", name);
  ta_rail(c, view.rail, true);
  c.rrect(p.x(300), p.y(236), p.x(1824), p.y(500), p.d(18), 0xc816100eu, 0xdc0a0706u);
  c.rect(p.x(318), p.y(236), p.x(1806), p.y(241), kBlue, 0xff0060d6u);
  c.layer();
  if (const char* logo = fe_maker_logo(name)) c.logo(logo, p.x(450), p.y(368), p.d(168), kWhite);
  c.layer();
  const std::string country = view.maker ? view.maker->country : "";
  c.text("AUTHORIZED DEALER  /  " + fe_upper(country), p.x(610), p.y(310), p.d(20), kBlue, kBlue2, kFeLeft, 1);
  // The name may use 1824 - 610 - 60 = 1154 page units; a longer one is shrunk by fit_size and a
  // shorter one keeps size 76.
  const float room = p.x(1824) - p.x(610) - p.d(60);
  c.text(name, p.x(606), p.y(376), fit_size(c, name, p.d(76), room, 0), kWhite, 0xffe6d6ceu, kFeLeft, 0, 0, p.d(4));
  const size_t n = choice_links(view);
  // The wording hangs on the number of choice links alone: four get the full dealer's line, any
  // other count the shorter one.
  c.text(n == 4 ? "New cars, used cars, the maker's own special model and its works tuner."
                : "New cars, the maker's tuning parts, and a buyer for the car you no longer need.",
         p.x(610), p.y(440), p.d(22), kInk, kInk, kFeLeft, 1);
  // Without choices there is nothing to divide by, and n - 1 would wrap, so the width is worked
  // out only inside this test.
  if (n > 0) {
    // The tiles and their gaps of 32 fill the 1524 units from 300 to 1824: four tiles are (1524 -
    // 96) / 4 = 357 wide, three about 487.
    const float gap = p.d(32), w = (p.x(1824) - p.x(300) - gap * float(n - 1)) / float(n);
    for (size_t i = 0; i < n; ++i) {
      // Tile i is link i because the choice links come before the rail's, so the loop index can be
      // compared with the cursor's link directly.
      const bool hot = int(i) == view.current;
      // The chosen tile is lifted by 12 units and keeps its height: 518 to 908 against 530 to 920,
      // both 390.
      const float x = p.x(300) + float(i) * (w + gap), top = hot ? 518 : 530, t = p.y(top);
      const std::string& link = view.page.links[i].name;
      // Only the part before the first '.' names the target. Without a dot, find gives npos and
      // substr keeps the whole name.
      const Choice ch = choice_of(view, link.substr(0, link.find('.')));
      panel(c, x, t, x + w, p.y(hot ? 908 : 920), hot, 18);
      c.rrect(x, t, x + w, p.y(top + 150), p.d(18), hot ? 0x46288cffu : 0x0effffffu, 0x00ffffffu);
      choice_icon(c, ch.icon_kind, x + w / 2, p.y(top + 104), p.d(58), hot ? 0xff1c70ffu : kInk,
                  hot ? 0xff241b18u : 0xff16100eu);
      c.layer();
      c.text(ch.tag, x + p.d(32), p.y(top + 206), p.d(16), hot ? 0xff1c70ffu : kGrey, hot ? 0xff5096ffu : kGrey,
             kFeLeft, 1);
      c.text(ch.title, x + p.d(30), p.y(top + 248), fit_size(c, ch.title, p.d(36), w - p.d(60), 0), kWhite, kNameFoot,
             kFeLeft, 0, 0, p.d(2));
      const uint32_t ink = hot ? kInk : kGrey;
      // Lines are 28 units apart, at 300, 328 and 356 below the tile's top. The tile ends at 390,
      // so a description has room for about three lines.
      float ly = top + 300;
      for (const std::string& line : fe_wrap(ch.desc, p.d(18), w - p.d(60))) {
        c.text(line, x + p.d(32), p.y(ly), p.d(18), ink, ink, kFeLeft, 1);
        ly += 28;
      }
    }
  }
  c.footer({{2, "Move"}, {0, "Enter"}, {1, "Back"}});
}

namespace {

// A car link of the line-up with its car table entry. The slot exists even when the car is not
// found, so the link still gets a panel that the cursor can light.
struct Slot {
  int link = -1;
  FeTaCar car;
};

}  // namespace

void lineup(FeCanvas& c, const View& view) {
  const Place p{c};
  const uint32_t money = credits();
  ta_frame(c, "fe_dealer", 0.45f, crumb(view, nullptr), "NEW CAR");
  ta_rail(c, view.rail, true);

  std::vector<Slot> slots;
  // The link to the other line-up page, or -1 when there is none.
  int t = -1;
  const size_t n = choice_links(view);
  for (size_t i = 0; i < n; ++i) {
    const std::string& name = view.page.links[i].name;
    // A car link is CC and a five-letter code, seven characters in all. The code is lowered before
    // the lookup, as car codes begin with 'a' to 'v'.
    if (name.size() == 7 && starts(name, "CC")) {
      std::string code = name.substr(2);
      for (char& ch : code) ch = char(std::tolower(uint8_t(ch)));
      slots.push_back({int(i), fe_ta_car(fe_ta_car_id(code))});
    } else if (name.size() >= 4 && name.find("-NEW") != std::string::npos) {
      t = int(i);
    }
  }

  // Up to four cars stand in one column of 950; more use two columns of 464, which with the gap of
  // 22 fill the same 950.
  const bool two = slots.size() > 4;
  const float width = two ? 464 : 950;
  if (t >= 0) {
    // Sub 1 is the first line-up page, whose link leads forward; on the second the same link leads
    // back.
    const bool first = view.sub == 1;
    c.text(first ? "LINE-UP  1 / 2" : "LINE-UP  2 / 2", p.x(304), p.y(218), p.d(20), kGrey, kGrey, kFeLeft, 1);
    const bool hot = t == view.current;
    if (hot) c.slant(p.x(984), p.y(190), p.x(1256), p.y(246), p.d(10), 0x461c70ffu, 0x1e1c70ffu, p.d(8));
    c.slant(p.x(990), p.y(196), p.x(1250), p.y(240), p.d(10), hot ? kLitFace : kDark, hot ? kLitFace2 : kDark2,
            p.d(1.2f));
    const uint32_t ink = hot ? kDarkInk : kInk;
    c.text(first ? "NEXT PAGE  >" : "<  PREVIOUS PAGE", p.x(1120), p.y(218), p.d(18), ink, ink, kFeCentre, 1);
  }

  const Slot* described = nullptr;
  for (size_t j = 0; j < slots.size(); ++j) {
    const Slot& slot = slots[j];
    const bool hot = slot.link == view.current;
    // Slots fill downwards, four to a column. Slot 5 of a two-column page is column 1, row 1: X0 =
    // 300 + 486 = 786, Y0 = 262 + 160 = 422.
    const float X0 = 300 + float(j / 4) * (width + 22), Y0 = 262 + float(j % 4) * 160;
    const float x0 = p.x(X0), y0 = p.y(Y0), x1 = p.x(X0 + width), y1 = p.y(Y0 + 138);
    panel(c, x0, y0, x1, y1, hot, 14);
    const float PX = X0 + 12, PY = Y0 + 12, PW = 193.8f, PH = 114;
    c.rrect(p.x(PX - 2), p.y(PY - 2), p.x(PX + PW + 2), p.y(PY + PH + 2), p.d(8), 0x12ffffffu, 0x78000000u);
    const FeTaCar& car = slot.car;
    if (car.found && picture_code(car.code)) {
      c.disc(p.x(PX + 0.5f * PW), p.y(PY + 0.8f * PH), p.d(0.42f * PW), hot ? 0x22ffffffu : 0x12ffffffu, 0x00ffffffu);
      c.layer();
      // The height follows from a 560 by 264 picture at a width of 185.8, about 87.6 units,
      // standing on the box's floor.
      const float bottom = PY + PH - 2, top = bottom - 185.8f * 264 / 560;
      // Without its HD picture (none ships), a plain frame of the slot's face, opaque.
      const uint32_t face = (hot ? kLitPanel : kDark) | 0xff000000u;
      c.framed("car_" + car.code, p.x(X0 + 16), p.y(top), p.x(X0 + 16 + 185.8f), p.y(bottom), face);
    } else {
      // The game's own picture of the car, inside the car link's area.
      const FeTaLink& l = view.page.links[size_t(slot.link)];
      static const float kWhole[4] = {-10000, -10000, 10000, 10000};
      // The link's coordinates are halved to give the sprite's source area, with an inset of 5. A
      // link starting at x 95 gives a source from 50 to 79.
      c.sprite((l.x0 + 5) / 2, (l.y0 + 5) / 2, (l.x0 + 63) / 2, (l.y1 - 5) / 2, p.x(PX), p.y(PY), p.x(PX + PW),
               p.y(PY + PH), -1, true, kWhole);
    }
    c.layer();
    // An unknown car has no name or price to print, so its panel keeps the picture alone. It also
    // never becomes the described car, so the side panel shows the general hint.
    if (!car.found) continue;
    // Points into slots, which must not grow from here on, or the pointer would dangle.
    if (hot) described = &slot;
    // Leaves 702.2 units for the names in the single column but only 216.2 in the narrow ones,
    // hence the fitted sizes.
    const float tx = p.x(X0 + 227.8f), room = x1 - tx - p.d(20);
    c.text(car.name, tx, p.y(Y0 + 34), fit_size(c, car.name, p.d(27), room, 0), kWhite, kNameFoot, kFeLeft, 0, 0,
           p.d(2));
    c.text(car.name2, tx, p.y(Y0 + 70), fit_size(c, car.name2, p.d(19), room, 1), kInk, kInk, kFeLeft, 1);
    const uint32_t price = uint32_t(car.price);
    const bool short_of = money < price;
    // The price shares its line with the power: it is fitted to the room
    // left of the power and a gap of 12.
    const std::string hp = std::to_string(horsepower(car.power)) + " HP", cr = thousands(price) + " Cr.";
    const float hp_x = x1 - p.d(22), cr_room = hp_x - c.text_w(hp, p.d(18), 1) - p.d(12) - tx;
    c.text(cr, tx, p.y(Y0 + 108), fit_size(c, cr, p.d(22), cr_room, 0), short_of ? kRed : 0xff78ceffu,
           short_of ? kRed : 0xff46b0ffu, kFeLeft, 0);
    c.text(hp, hp_x, p.y(Y0 + 108), p.d(18), kGrey, kGrey, kFeRight, 1);
  }

  c.slant(p.x(1290), p.y(262), p.x(1824), p.y(900), 0, kDark, kDark2, p.d(1.5f));
  c.rect(p.x(1290), p.y(262), p.x(1824), p.y(268), kBlue, 0xff0060d6u);
  const char* maker = view.maker ? view.maker->name : "DEALER";
  if (const char* logo = fe_maker_logo(view.maker ? view.maker->name : nullptr)) {
    c.layer();
    c.logo(logo, p.x(1738), p.y(348), p.d(78), kWhite);
  }
  c.layer();
  const float lx = p.x(1330);
  if (view.maker) c.text(maker, lx, p.y(322), p.d(18), kBlue, kBlue2, kFeLeft, 1);
  c.text(std::to_string(slots.size()) + (slots.size() == 1 ? " CAR ON THIS PAGE" : " CARS ON THIS PAGE"), lx,
         p.y(354), p.d(16), kGrey, kGrey, kFeLeft, 1);
  if (described) {
    const FeTaCar& car = described->car;
    float ly = 462;
    // A wrapped name pushes the second name down by 52 a line: one line puts it at 514, two at
    // 566. The figures below start at a fixed 600.
    for (const std::string& line : fe_wrap(car.name, p.d(40), p.d(454))) {
      c.text(line, lx, p.y(ly), p.d(40), kWhite, kNameFoot, kFeLeft, 0, 0, p.d(2));
      ly += 52;
    }
    c.text(car.name2, lx, p.y(ly), fit_size(c, car.name2, p.d(24), p.d(454), 1), kInk, kInk, kFeLeft, 1);
    const uint32_t price = uint32_t(car.price);
    c.stat(lx, p.x(1784), p.y(600), "PRICE", thousands(price) + " Cr.", p.d(26));
    c.stat(lx, p.x(1784), p.y(662), "POWER", std::to_string(horsepower(car.power)) + " HP", p.d(26));
    c.stat(lx, p.x(1784), p.y(724), "WEIGHT", thousands(pounds(car.weight)) + " lb", p.d(26));
    // Strictly less: credits equal to the price still buy the car, as on the information page.
    if (money < price)
      c.text("Not enough credits for this car.", lx, p.y(796), p.d(20), kRed, kRed, kFeLeft, 1);
    else
      c.text("You can afford this car.", lx, p.y(796), p.d(20), 0xff78d250u, 0xff78d250u, kFeLeft, 1);
  } else {
    float ly = 462;
    for (const std::string& line :
         fe_wrap("Choose a car to see it in the showroom: its colours, specifications and the maker's notes.",
                 p.d(22), p.d(454))) {
      c.text(line, lx, p.y(ly), p.d(22), kInk, kInk, kFeLeft, 1);
      ly += 36;
    }
  }
  c.footer({{2, "Move"}, {0, "Look at the car"}, {1, "Back"}});
}

namespace {

// A round arrow button of the information page.
void arrow(FeCanvas& c, const Place& p, float X, float Y, bool next, bool hot) {
  const float x = p.x(X), y = p.y(Y);
  // The glow goes first so that the button's own disc covers its middle.
  if (hot) c.disc(x, y, p.d(54.4f), 0x461c70ffu, 0x001c70ffu);
  c.disc(x, y, p.d(34), hot ? kLitFace : 0xeb201816u, hot ? kLitFace2 : 0xeb0f0b0au);
  const uint32_t ink = hot ? kDarkInk : kInk;
  // The tip lies 14 units ahead of the centre and the base 8 behind it; dir mirrors both for the
  // left arrow.
  const float dir = next ? 1 : -1, tip = x + dir * p.d(14), base = x - dir * p.d(8);
  // The fourth corner repeats the tip, which makes the quad a triangle.
  c.quad(tip, y, base, y - p.d(16), base, y + p.d(16), tip, y, ink, ink, 0);
}

}  // namespace

void car_info(FeCanvas& c, const View& view) {
  const Place p{c};
  // Keeps the index inside kTitle's three entries; any other value reads as a new car.
  const int sub = view.sub >= 0 && view.sub <= 2 ? view.sub : 0;
  const char* title = kTitle[sub];
  ta_frame(c, "fe_garage", 0, crumb(view, title), title);
  ta_rail(c, view.rail, true);
  // The car cell read here depends on g_used_info, which the classification of this page has set,
  // so current() must have run for the page first.
  const FeTaCar car = shown_car();

  InfoStrings info;
  // Gathers the figures the game itself printed in the last frame. A row is told by its place or
  // its words, and a later row of the same sort replaces an earlier one. Fields with no row stay
  // empty and fall back below.
  for (const TextRow& row : text_rows(90, 80, 640, 400)) {
    const std::string s = row_text(row, -1e9f, 1e9f);
    if (s.empty()) continue;
    // Position decides first: any text above y 130 counts as the colour name, whatever it says.
    if (row.y < 130) {
      info.colour = s;
    } else if (starts(s, "PRICE:")) {
      info.price = digits_of(s.substr(6));
    } else if (starts(s, "DRIVETRAIN")) {
      // Searching starts at 10, the length of DRIVETRAIN. A row holding only that word gives npos,
      // which must not reach substr.
      const size_t from = s.find_first_not_of(' ', 10);
      info.drivetrain = from == std::string::npos ? "" : s.substr(from);
    } else if (s.size() >= 3 && ends(s, "HP")) {
      info.power = digits_of(s);
    } else if (s.size() >= 3 && ends(s, "lb")) {
      info.weight = digits_of(s);
    }
  }

  const int select = link_index(view.page, "CAR_SELECT");
  // Both indexes can be -1, so without the first test a missing link would count as chosen.
  if (select >= 0 && select == view.current) {
    // The glow's alpha swings between 40 and 80, one swing in about 94 frames, and so fits the top
    // byte it is shifted into.
    const uint32_t alpha = uint32_t(40 + 40 * (0.5 + 0.5 * std::sin(4 * double(c.frame) / 60)));
    c.disc(p.x(830), p.y(300 + 0.86f * 382.2f), p.d(0.42f * 795.6f), alpha << 24 | 0x1c70ffu, 0x001c70ffu);
  }
  // Copies the game's picture area, 204 by 98, at 3.9 times its size in both directions: 795.6 by
  // 382.2 units, centred on x 830. It follows the glow so that the car stands over it.
  c.game(96, 34, 300, 132, p.x(432.2f), p.y(300), p.x(1227.8f), p.y(682.2f));

  const int prev = link_index(view.page, "CARINFO_PREV"), next = link_index(view.page, "CARINFO_NEXT");
  if (prev >= 0) arrow(c, p, 422.2f, 510.2f, false, prev == view.current);
  if (next >= 0) arrow(c, p, 1237.8f, 510.2f, true, next == view.current);

  const int change = link_index(view.page, "CARINFO_COLOR_NEXT");
  if (change >= 0 || !info.colour.empty()) {
    const float tw = c.text_w(info.colour, p.d(22), 1);
    // The plate grows with the colour name: 120 units for the label, at least 120 for the name,
    // then 190 for the change prompt or 40 without it. The smallest is 430 or 280 wide, centred
    // under the car.
    const float bw = std::max(p.d(120), tw) + p.d(120) + p.d(change >= 0 ? 190 : 40);
    const float bx0 = p.x(830) - bw / 2, bx1 = bx0 + bw;
    const bool hot = change >= 0 && change == view.current;
    if (hot) c.slant(bx0 - p.d(6), p.y(794), bx1 + p.d(6), p.y(866), p.d(12), 0x501c70ffu, 0x1e1c70ffu, p.d(10));
    c.slant(bx0, p.y(800), bx1, p.y(860), p.d(12), hot ? kLitFace : kDark, hot ? kLitFace2 : kDark2, p.d(1.2f));
    const float y = p.y(830);
    const uint32_t label = hot ? 0xff4c403cu : kGrey, value = hot ? kDarkInk : kWhite;
    c.text("COLOR", bx0 + p.d(34), y, p.d(15), label, label, kFeLeft, 1);
    c.text(info.colour, bx0 + p.d(120), y, p.d(22), value, value, kFeLeft, 1);
    if (change >= 0) {
      const uint32_t ink = hot ? 0xff0a40d6u : 0xff1c70ffu;
      c.text("CHANGE  >", bx1 - p.d(34), y, p.d(16), ink, ink, kFeRight, 1);
    }
  }

  const bool special = sub == 2;
  c.slant(p.x(1264), p.y(236), p.x(1824), p.y(900), 0, kDark, kDark2, p.d(1.5f));
  c.rect(p.x(1264), p.y(236), p.x(1824), p.y(242), special ? 0xff2824dcu : kBlue, special ? 0xff140e82u : 0xff0060d6u);
  if (car.found && car.logo) {
    c.layer();
    c.logo(car.logo, p.x(1748), p.y(306), p.d(62), kWhite);
  }
  c.layer();
  const float lx = p.x(1304);
  c.text(title, lx, p.y(292), p.d(17), special ? kRed : kBlue, special ? kRed : kBlue2, kFeLeft, 1);
  if (car.found) {
    c.text(car.name, lx, p.y(364), fit_size(c, car.name, p.d(40), p.d(390), 0), kWhite, kNameFoot, kFeLeft, 0, 0,
           p.d(2));
    c.text(car.name2, lx, p.y(408), fit_size(c, car.name2, p.d(22), p.d(480), 1), kInk, kInk, kFeLeft, 1);
  }

  // The printed figure wins over the car table, and 0 stands for neither. The power and weight
  // below choose in the same order but end in an empty text.
  const uint32_t price = !info.price.empty() ? digits_value(info.price) : car.found ? uint32_t(car.price) : 0;
  g_info_price = price;
  const std::string power = !info.power.empty() ? info.power : car.found ? std::to_string(horsepower(car.power)) : "";
  const std::string weight = !info.weight.empty() ? thousands(digits_value(info.weight))
                             : car.found             ? thousands(pounds(car.weight))
                                                     : "";
  const float rx = p.x(1784);
  c.stat(lx, rx, p.y(476), "PRICE", thousands(price) + " Cr.", p.d(28));
  c.stat(lx, rx, p.y(530), "DRIVETRAIN", info.drivetrain, p.d(23));
  c.stat(lx, rx, p.y(576), "POWER", power.empty() ? "" : power + " HP", p.d(23));
  c.stat(lx, rx, p.y(622), "WEIGHT", weight.empty() ? "" : weight + " lb", p.d(23));

  // Unlike link_index, button_link also asks that the cursor can reach the link, so a button the
  // player cannot choose is not drawn.
  const int spec = button_link(view, "CARINFO_SPEC"), more = button_link(view, "CARINFO_MORE");
  const int buy = button_link(view, "CARINFO_BUY");
  // Without an INFO button beside it, SPEC takes the whole width to 1784.
  if (spec >= 0)
    action(c, lx, p.y(664), p.x(more >= 0 ? 1535 : 1784), p.y(740), "SPEC", "Specifications", spec == view.current,
           false);
  if (more >= 0) action(c, p.x(1553), p.y(664), rx, p.y(740), "INFO", "About this car", more == view.current, false);
  if (buy >= 0) {
    const uint32_t money = credits();
    // The comparison also guards the subtraction, which is unsigned and would wrap to a huge
    // figure when the credits fall short.
    const std::string line =
        money >= price ? "Credits after: " + thousands(money - price) + " Cr." : std::string("Not enough credits");
    action(c, lx, p.y(770), rx, p.y(866), "BUY", line.c_str(), buy == view.current, true);
  }

  // The open test drive panel is drawn last, over the finished page, and the return leaves out the
  // page's own prompts.
  if (ta_testdrive_open()) {
    ta_testdrive_draw(c);
    return;
  }
  std::vector<FeFooterEntry> prompts = {{2, "Move"}, {0, "Select"}};
  // The test drive is offered only for a car found in the table; Back is added afterwards so that
  // it stays last.
  if (car.found) prompts.push_back({5, "Test drive"});
  prompts.push_back({1, "Back"});
  c.footer(prompts);
}

}  // namespace ta_dealer
