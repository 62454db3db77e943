// The tuning shops' pages drawn for the current view: a shop's main page of
// category tiles, a category's list of part cards and a part's page with
// its picture, version chips, figures and BUY button. The game keeps its
// page, cursor and links; the price, power figures and "Purchased" are
// read back from the game's own text of the frame.
#include "frontend/ta_dealer_shop.h"

#include <cstdint>

#include "frontend/fe_cars.h"
#include "frontend/ta_dealer_kit.h"
#include "frontend/ta_parts_catalogue.h"
#include "frontend/ta_screens_kit.h"

namespace ta_dealer {

// Turns the current View into one of three drawn pages: shop_hub places a tile per category link,
// shop_category a card per part link, and shop_part shows one part with its version chips, figures
// and buy button. On these pages v.current is an index into the page's links, so what is drawn for
// a link is compared with that index to decide its highlight. Layout numbers belong to a 1920-wide
// space that Place converts, x and y for positions and d for lengths. shop_part also leaves the
// price it read in g_part_price, so it has to draw before anything relies on that value.
uint32_t g_part_price = 0;

namespace {

// Packed with alpha in the high byte, then blue, green and red: 0xff5096ff is red ff, green 96,
// blue 50, a light orange.
constexpr uint32_t kOrangeFoot = 0xff0a40d6u, kOrangeLight = 0xff5096ffu;

// A link's name up to its first '.'.
std::string stem(const std::string& name) { return name.substr(0, name.find('.')); }

// The category a hub link leads to: its stem is the shop's name, '-' and a
// category; -1 otherwise.
int hub_category(const View& v, const std::string& link) {
  // The '-' is part of the compared head, so a shop whose name merely begins another's does not
  // match it. With shop "ABC", "ABC-TYRE.x" is cut to "ABC-TYRE" and category_of gets "TYRE". A
  // stem shorter than the head fails the comparison, which keeps the substr below within range.
  const std::string s = stem(link);
  const std::string head = v.shop + '-';
  if (s.compare(0, head.size(), head) != 0) return -1;
  return category_of(s.substr(head.size()));
}

// Every shop page's side panel: dark, an orange bar along its top.
void side_panel(FeCanvas& c, const Place& p, float X0, float X1, float Y1) {
  c.slant(p.x(X0), p.y(236), p.x(X1), p.y(Y1), 0, kDark, kDark2, p.d(1.5f));
  c.rect(p.x(X0), p.y(236), p.x(X1), p.y(242), kBlue, kBlueFoot);
}

// Wrapped lines of a description at (X, Y) every `pitch`.
void wrapped(FeCanvas& c, const Place& p, const std::string& text, float X, float Y, float size, float room,
             float pitch) {
  // Units are mixed here: X, Y, size and pitch are layout units, but room is already in output
  // pixels because fe_wrap measures in them. Callers therefore pass p.d(350), not 350.
  for (const std::string& line : fe_wrap(text, p.d(size), room)) {
    c.text(line, p.x(X), p.y(Y), p.d(size), kInk, kInk, kFeLeft, 1);
    Y += pitch;
  }
}

bool has_blank(const std::string& s) { return s.find(' ') != std::string::npos; }
std::string first_word(const std::string& s) { return s.substr(0, s.find(' ')); }
// Keeps digits only, so "1,500" becomes "1500"; a sign or a decimal point is lost too. Text
// without a digit gives an empty string, which part_values takes as nothing read yet.
std::string digits(const std::string& s) {
  std::string d;
  for (char ch : s)
    if (ch >= '0' && ch <= '9') d += ch;
  return d;
}
// The length test comes first, so the subtraction cannot wrap on a short string. It also asks for
// at least one character before the unit, so a bare "HP" is not taken for a figure.
bool ends_hp(const std::string& s) { return s.size() >= 3 && s.compare(s.size() - 2, 2, "HP") == 0; }

}  // namespace

const char* category_tile(int k) {
  // Listed in the order of kCats: the same index picks the tile here and the title, key and
  // description there, so both tables must be reordered together.
  static const char* const kTiles[kCatCount] = {"parttile_muffler", "parttile_brake",      "parttile_engine",
                                                "parttile_transmission", "parttile_turbo", "parttile_suspension",
                                                "parttile_tire",    "parttile_others"};
  return k >= 0 && k < kCatCount ? kTiles[k] : "parttile_engine";
}

// Looks v.shop up among the works tuners' pages. Whatever matches no row, a maker's own shop
// included, falls through to "TUNE UP".
const char* shop_name(const View& v) {
  for (const TunerRow& t : kTuners)
    if (v.shop == t.page) return t.name;
  return "TUNE UP";
}

std::string shop_crumb(const View& v, const char* last) {
  std::string s = "SIMULATION MODE  /  ";
  s += v.maker ? v.maker->name : "DEALER";
  // The shop's name is left out when the shop is the maker's own, since the maker is already in
  // the line. Without a maker, any non-empty shop is named after "DEALER".
  if (v.maker ? v.shop != v.maker->page : !v.shop.empty()) s += std::string("  /  ") + shop_name(v);
  if (last) s += std::string("  /  ") + last;
  return s;
}

// The rectangle comes in output pixels, so the offsets inside it are scaled with p.d and added to
// it directly; passing layout units here would misplace the panel.
void your_car(FeCanvas& c, float x0, float y0, float x1, float y1) {
  const Place p{c};
  const FeTaCar car = fe_ta_current_car();
  c.slant(x0, y0, x1, y1, 0, kDark, kDark2, p.d(1.5f));
  c.rect(x0, y0, x0 + p.d(8), y1, kOrange, kOrangeFoot);
  c.text("FOR YOUR CAR", x0 + p.d(36), y0 + p.d(34), p.d(15), kGrey, kGrey, kFeLeft, 1);
  float tx = x0 + p.d(36);
  const float mid = (y0 + y1) / 2 + p.d(14);
  // A logo takes 78 units from the names' room. On the hub's panel, 430 wide, the names start 114
  // in and have 430 - 114 - 30 = 286 units; without a logo they start 36 in and have 364. The text
  // is shrunk by fit_size to that room.
  if (car.found && car.logo) {
    c.layer();
    c.logo(car.logo, tx + p.d(30), mid, p.d(48), kWhite);
    c.layer();
    tx += p.d(78);
  }
  if (car.found) {
    const float room = x1 - tx - p.d(30);
    c.text(car.name, tx, mid - p.d(10), fit_size(c, car.name, p.d(28), room, 0), kWhite, kNameFoot, kFeLeft, 0, 0,
           p.d(2));
    c.text(car.name2, tx, mid + p.d(22), fit_size(c, car.name2, p.d(17), room, 1), kInk, kInk, kFeLeft, 1);
  } else {
    c.text("No car: buy one to fit parts.", tx, mid, p.d(22), kInk, kInk, kFeLeft, 1);
  }
}

void shop_hub(FeCanvas& c, const View& v) {
  const Place p{c};
  // With no maker in the view this is false, so the page takes the works tuner's wording and the
  // maker part of the crumb stays empty.
  const bool own = v.maker && v.shop == v.maker->page;
  const char* maker = v.maker ? v.maker->name : "";
  const char* name = shop_name(v);
  ta_frame(c, "fe_workshop", 0.25f, std::string("SIMULATION MODE  /  ") + maker, own ? "TUNE UP" : name);
  ta_rail(c, v.rail, true);
  c.text(own ? std::string("The maker's own tuning parts, fitted to the car you drive.")
             : std::string("Works tuning parts from ") + name + ", fitted to the car you drive.",
         p.x(96), p.y(176), p.d(22), kInk, kInk, kFeLeft, 1);

  // Four tiles a row between X 300 and 566 left of the right edge.
  const float gap = 22, w = (1920 - 566 - 300 - 3 * gap) / 4;
  // Becomes the highlighted tile's category. It stays -1 while the cursor is on a link that is no
  // category of this shop, and the side panel then asks for a choice instead of indexing kCats.
  int lit = -1;
  const size_t n = choice_links(v);
  for (size_t i = 0; i < n; ++i) {
    const int k = hub_category(v, v.page.links[i].name);
    if (k < 0) continue;
    const bool hot = int(i) == v.current;
    if (hot) lit = k;
    // The place follows from the category number, not from the link's position, so a shop lacking
    // a category leaves a hole in the grid. Tiles are 247 wide with gaps of 22: category 5 is
    // column 1, row 1, at X 300 + 269 = 569 and Y 236 + 334 = 570, or 562 when highlighted.
    const float X0 = 300 + float(k % 4) * (w + gap), Y0 = 236 + float(k / 4) * 334 - (hot ? 8 : 0);
    const float cx = p.x(X0 + w / 2), cy = p.y(Y0 + 118);
    panel(c, p.x(X0), p.y(Y0), p.x(X0 + w), p.y(Y0 + 312), hot, 16);
    c.disc(cx, cy, p.d(96), hot ? 0x46288cffu : 0x12ffffffu, 0x00ffffffu);
    const uint32_t face = hot ? 0xff1e222eu : 0xff231b18u;
    c.disc(cx, cy, p.d(84), face, face);
    c.image(category_tile(k), cx - p.d(74), cy - p.d(74), cx + p.d(74), cy + p.d(74), hot ? kWhite : 0xffd4c8c4u);
    c.layer();
    const char* title = kCats[k].title;
    c.text(title, cx, p.y(Y0 + 252), fit_size(c, title, p.d(26), p.d(217), 0), kWhite, kNameFoot, kFeCentre, 0, 0,
           p.d(2));
  }

  side_panel(c, p, 1394, 1824, 700);
  const float room = p.d(350);
  c.text(own ? "TUNING PARTS" : "WORKS TUNER", p.x(1434), p.y(288), p.d(17), kBlue, kBlue2, kFeLeft, 1);
  const std::string big = own ? maker : name;
  c.text(big, p.x(1434), p.y(340), fit_size(c, big, p.d(44), room, 0), kWhite, kNameFoot, kFeLeft, 0, 0, p.d(3));
  if (lit < 0) {
    wrapped(c, p, "Choose a category of parts.", 1434, 432, 21, room, 34);
  } else {
    c.text(kCats[lit].title, p.x(1434), p.y(432), p.d(28), kOrange, kOrangeLight, kFeLeft, 0);
    wrapped(c, p, kCats[lit].desc, 1434, 482, 21, room, 34);
  }
  your_car(c, p.x(1394), p.y(730), p.x(1824), p.y(880));
  c.footer({{2, "Move"}, {0, "Enter"}, {1, "Back"}});
}

void shop_category(FeCanvas& c, const View& v) {
  const Place p{c};
  // Falls back to category 0 so that kCats and category_tile are indexed within range whatever
  // v.sub holds. shop_part does the same.
  const int k = v.sub >= 0 && v.sub < kCatCount ? v.sub : 0;
  const Cat& cat = kCats[k];
  ta_frame(c, "fe_workshop", 0.4f, shop_crumb(v, nullptr), cat.title);
  ta_rail(c, v.rail, true);

  const Part* lit = nullptr;
  float Y = 236;
  const size_t n = choice_links(v);
  for (size_t i = 0; i < n; ++i) {
    // Links that lead to no known part are skipped before Y moves on, so the cards stay closely
    // stacked: the third card drawn is at 236 + 2 * 122 = 480, however many links were passed
    // over.
    const Part* part = part_of(part_target(v.shop, v.page.links[i].name));
    if (!part) continue;
    const bool hot = int(i) == v.current;
    const float shift = hot ? 18 : 0;
    if (hot) lit = part;
    c.card(p.x(300 + shift), p.y(Y), p.x(1110), p.y(Y + 104), hot, false, kBlue);
    const uint32_t ink = hot ? kDarkInk : kWhite;
    c.text(part->name, p.x(360 + shift), p.y(Y + 40), p.d(30), ink, ink, kFeLeft, 0);
    const std::string version = part->version;
    // rfind with position 0 tests only the beginning, so "Stage 1" counts as a stage while a later
    // "St" does not. An empty version means that the part comes in a single form.
    const std::string line = version.empty()              ? "One version"
                             : version.rfind("St", 0) == 0 ? "Choose from stages"
                                                           : "Choose from several versions";
    const uint32_t ink2 = hot ? 0xff4c403cu : kGrey;
    c.text(line, p.x(362 + shift), p.y(Y + 76), p.d(17), ink2, ink2, kFeLeft, 1);
    Y += 122;
  }

  side_panel(c, p, 1150, 1824, 700);
  const float room = p.d(594);
  c.disc(p.x(1731), p.y(319), p.d(58), 0xff231b18u, 0xff231b18u);
  c.image(category_tile(k), p.x(1731 - 44), p.y(319 - 44), p.x(1731 + 44), p.y(319 + 44), kWhite);
  c.layer();
  const std::string name = shop_name(v);
  c.text(name, p.x(1190), p.y(292), p.d(17), kBlue, kBlue2, kFeLeft, 1);
  // The title gets 140 units less than the other lines to stay clear of the round tile picture: it
  // ends by 1190 + 594 - 140 = 1644, and the disc begins at 1731 - 58 = 1673.
  c.text(cat.title, p.x(1190), p.y(340), fit_size(c, cat.title, p.d(40), room - p.d(140), 0), kWhite, kNameFoot,
         kFeLeft, 0, 0, p.d(2));
  if (lit)
    c.text(lit->name, p.x(1190), p.y(436), fit_size(c, lit->name, p.d(26), room, 0), kOrange, kOrangeLight, kFeLeft,
           0);
  wrapped(c, p, lit ? lit->desc : cat.desc, 1190, 486, 20, room, 32);
  your_car(c, p.x(1150), p.y(730), p.x(1824), p.y(880));
  c.footer({{3, "Choose"}, {0, "Look at the part"}, {1, "Back"}});
}

std::vector<ChipRow> part_chip_rows(const View& v) {
  // An id the catalogue does not know leaves the name empty, so no family chip with a real name is
  // marked as shown; the chips themselves are still built from the links.
  const Part* own = part_of(v.part);
  const std::string current = own ? own->name : "";
  const bool tires = v.sub >= 0 && v.sub < kCatCount && std::string(kCats[v.sub].key) == "TYRE";
  std::vector<Chip> family, versions;
  const size_t n = choice_links(v);
  for (size_t j = 0; j < n; ++j) {
    const Link& link = v.page.links[j];
    const std::string t = part_target(v.shop, link.name);
    const Part* part = t.empty() ? nullptr : part_of(t);
    if (!part) continue;
    // The two kinds of chip are marked differently. A family chip is compared by part name, so it
    // stays marked whichever version of that family is on the page; a version chip is compared by
    // id, so only the exact part is marked.
    if (tires && link.circle)
      family.push_back({int(j), part->name, current == part->name});
    else
      versions.push_back({int(j), part->version, t == v.part});
  }
  std::vector<ChipRow> rows;
  if (!family.empty()) rows.push_back({"", std::move(family)});
  // Two-word versions ("Front Soft", "Rear Hard") make a titled row per
  // first word, when there are enough of them and the words differ.
  bool blanks = versions.size() >= 4;
  for (const Chip& ch : versions) blanks = blanks && has_blank(ch.label);
  std::vector<std::string> words;
  if (blanks)
    for (const Chip& ch : versions) {
      const std::string w = first_word(ch.label);
      bool seen = false;
      for (const std::string& s : words) seen = seen || s == w;
      if (!seen) words.push_back(w);
    }
  // "Front Soft", "Front Hard", "Rear Soft", "Rear Hard" give two rows titled Front and Rear, each
  // with Soft and Hard. "Stage 1" to "Stage 4" share one first word, so they stay in a single
  // untitled row with their full labels.
  if (words.size() >= 2) {
    for (const std::string& w : words) {
      ChipRow row{w, {}};
      // The blank is compared along with the word, so a first word that only begins another one
      // does not collect its chips.
      for (const Chip& ch : versions)
        if (ch.label.compare(0, w.size() + 1, w + ' ') == 0)
          row.chips.push_back({ch.link, ch.label.substr(w.size() + 1), ch.shown});
      rows.push_back(std::move(row));
    }
  } else if (!versions.empty()) {
    rows.push_back({"", std::move(versions)});
  }
  return rows;
}

PartValues part_values() {
  PartValues pv;
  // text_rows returns rows from top to bottom, and the meaning of a row depends on that: the first
  // HP row is the power now, a later one the power with the part. Rows "1,500", "280 HP", "310 HP"
  // give price "1500", then "280" and "310".
  for (const TextRow& row : text_rows(430, 270, 530, 400)) {
    const std::string s = row_text(row, -1e9f, 1e9f);
    if (s.find("Purchased") != std::string::npos) {
      pv.purchased = true;
    } else if (ends_hp(s)) {
      (pv.power_now.empty() ? pv.power_now : pv.power_with) = digits(s);
    } else if (pv.price.empty()) {
      // A row without digits leaves the price empty, so the next row that is neither "Purchased"
      // nor a power figure gets its turn.
      pv.price = digits(s);
    }
  }
  return pv;
}

const char* part_picture(const std::string& id) {
  static const char* const kPictures[][2] = {
      {"MUFFLER", "partpic_muffler"},         {"BRAKE", "partpic_brake"},
      {"ENGINE1", "partpic_rom"},             {"ENGINE2", "partpic_ports"},
      {"ENGINE3", "partpic_balance"},         {"ENGINE4", "partpic_natune"},
      {"ENGINE5", "partpic_bore"},            {"MISSION1", "partpic_gearbox"},
      {"MISSION2", "partpic_clutch"},         {"MISSION3", "partpic_flywheel"},
      {"MISSION4", "partpic_shaft"},          {"TURBO1", "partpic_intercooler"},
      {"TURBO2", "partpic_turbo"},            {"SUSPENSION1", "partpic_suspension"},
      {"SUSPENSION2", "partpic_stabilizer"},  {"TYRE1", "partpic_tyre"},
      {"TYRE2", "partpic_slick"},             {"OTHERS2", "partpic_weight"},
  };
  // The first key that begins the id wins. No key here begins another, so their order is free now,
  // but a key such as "ENGINE10" would have to stand before "ENGINE1".
  for (const auto& [key, picture] : kPictures)
    if (id.rfind(key, 0) == 0) return picture;
  return nullptr;
}

std::string power_gain(const std::string& now, const std::string& with) {
  // Both saturate at 4,294,967,295; the gain is taken wide, so it cannot wrap.
  const int64_t gain = int64_t(digits_value(with)) - int64_t(digits_value(now));
  const uint64_t amount = uint64_t(gain < 0 ? -gain : gain);
  // A part that lowers the figure shows "(-30)", not a plus before a minus.
  return with + " HP  (" + (gain < 0 ? "-" : "+") + std::to_string(amount) + ")";
}

void shop_part(FeCanvas& c, const View& v) {
  const Place p{c};
  const int k = v.sub >= 0 && v.sub < kCatCount ? v.sub : 0;
  const Cat& cat = kCats[k];
  const Part* part = part_of(v.part);
  const std::string name = part ? part->name : "";
  const std::string version = part ? part->version : "";
  ta_frame(c, "fe_workshop", 0.4f, shop_crumb(v, cat.title), name);
  ta_rail(c, v.rail, true);
  const uint32_t money = credits();
  const PartValues pv = part_values();
  const uint32_t price = digits_value(pv.price);
  // Written on every draw, also with 0 when no price was printed, so a price from an earlier part
  // does not linger.
  g_part_price = price;

  c.rrect(p.x(300), p.y(236), p.x(1090), p.y(590), p.d(18), 0xc8100c0au, 0xdc080504u);
  // The card's own colour, opaque, where the part's picture would be.
  constexpr uint32_t kPictureCard = 0xff100c0au;
  const float px = p.x(695), py = p.y(413);
  if (v.part == "OTHERS1") {
    // This part's picture is copied out of the game's own frame. The source is 214 by 121 and the
    // target 556.4 by 314.6, 2.6 times as large both ways; change one rectangle and the other must
    // follow to keep the proportions.
    c.game(92, 27, 306, 148, px - p.d(278.2f), py - p.d(157.3f), px + p.d(278.2f), py + p.d(157.3f));
  } else if (const char* picture = part_picture(v.part)) {
    c.framed(picture, px - p.d(363), py - p.d(165), px + p.d(363), py + p.d(165), kPictureCard, kWhite);
  }
  c.layer();

  float Y = 618;
  for (const ChipRow& row : part_chip_rows(v)) {
    float X = 300;
    if (!row.title.empty()) {
      c.text(fe_upper(row.title), p.x(300), p.y(Y + 26), p.d(16), kGrey, kGrey, kFeLeft, 1);
      X = 384;
    }
    for (const Chip& ch : row.chips) {
      // text_w answers in output pixels, so dividing by p.d(1) returns to layout units before the
      // 28 of padding on either side is added. A label 100 units wide makes a chip of 156, and the
      // next chip starts 170 further right.
      const float w = c.text_w(ch.label, p.d(20), 1) / p.d(1) + 56;
      const bool hot = ch.link == v.current;
      const float x0 = p.x(X), x1 = p.x(X + w), y0 = p.y(Y), y1 = p.y(Y + 52);
      if (hot) {
        c.slant(p.x(X - 6), p.y(Y - 6), p.x(X + w + 6), p.y(Y + 58), p.d(10), 0x501c70ffu, 0x1e1c70ffu, p.d(10));
        c.slant(x0, y0, x1, y1, p.d(10), kLitFace, kLitFace2, p.d(1.2f));
      } else if (ch.shown) {
        c.slant(x0, y0, x1, y1, p.d(10), 0xf0123e96u, 0xf00a2460u, p.d(1.2f));
      } else {
        c.slant(x0, y0, x1, y1, p.d(10), kDark, kDark2, p.d(1.2f));
      }
      // Drawn apart from the face colour above, because the cursor's face takes precedence there:
      // the chip of the part on the page keeps its orange underline even while the cursor is on
      // it.
      if (ch.shown) c.rect(p.x(X + 8), p.y(Y + 46), p.x(X + w - 4), y1, kOrange, kOrangeFoot);
      const uint32_t ink = hot ? kDarkInk : kWhite;
      c.text(ch.label, p.x(X + 28), p.y(Y + 26), p.d(20), ink, ink, kFeLeft, 1);
      X += w + 14;
    }
    Y += 68;
  }

  side_panel(c, p, 1130, 1824, 900);
  const float room = p.d(614);
  c.text(std::string(shop_name(v)) + "  /  " + cat.title, p.x(1170), p.y(286), p.d(16), kBlue, kBlue2, kFeLeft, 1);
  c.text(name, p.x(1170), p.y(336), fit_size(c, name, p.d(36), room, 0), kWhite, kNameFoot, kFeLeft, 0, 0, p.d(2));
  if (!version.empty()) c.text(version, p.x(1170), p.y(380), p.d(22), kOrange, kOrangeLight, kFeLeft, 1);
  wrapped(c, p, part ? part->desc : "", 1170, 430, 19, room, 30);

  const bool has_car = fe_ta_current_car().found;
  // "Purchased" is tested before the price, so a bought part never reads as unavailable. A price
  // of 0 then means that the game printed none, and whether a car is in use decides the wording.
  const std::string shown_price = pv.purchased ? "Purchased"
                                  : price != 0 ? thousands(price) + " Cr."
                                  : has_car    ? "Not for this car"
                                               : "No car";
  c.stat(p.x(1170), p.x(1784), p.y(610), "PRICE", shown_price, p.d(26));
  if (!pv.power_now.empty()) {
    c.stat(p.x(1170), p.x(1784), p.y(660), "POWER NOW", pv.power_now + " HP", p.d(22));
    c.stat(p.x(1170), p.x(1784), p.y(704), "WITH THIS PART",
           pv.power_with.empty() ? std::string() : power_gain(pv.power_now, pv.power_with), p.d(22));
  }

  const int buy = button_link(v, "BUY");
  if (buy >= 0) {
    // The order matters: the subtraction is reached only once price is known to be no more than
    // money, so the unsigned result cannot wrap. With 5000 credits and a price of 1500 it shows
    // 3500.
    const std::string line = pv.purchased      ? "Already fitted"
                             : price == 0      ? (has_car ? "Does not fit your car" : "You have no car to fit it to")
                             : price > money   ? "Not enough credits"
                                               : "Credits after: " + thousands(money - price) + " Cr.";
    action(c, p.x(1170), p.y(780), p.x(1784), p.y(870), "BUY", line.c_str(), buy == v.current, true);
  }
  your_car(c, p.x(300), p.y(770), p.x(1090), p.y(900));
  c.footer({{2, "Move"}, {0, "Select"}, {1, "Back"}});
}

}  // namespace ta_dealer
