// The used-car dealer's pages, a car's specification and description
// pages, the buy dialogs and the trade-in page, drawn for the current view.
// The game buys and sells; these only draw what it shows, reading the car
// table, the credits and the game's own text and highlight bar of the last
// frame. The one thing kept is the trade-in offer, for the sale dialogs.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "frontend/fe_cars.h"
#include "frontend/fe_notes.h"
#include "frontend/ta_car_text.h"
#include "frontend/ta_dealer_kit.h"
#include "frontend/ta_dealer_pages.h"
#include "frontend/ta_screens_kit.h"

namespace ta_dealer {

// Redraws what the game has already decided: rows of its text are split at a fixed column, its
// highlight box is matched to a row, and links are found by position or name to light the buttons.
// buy_dialog depends on g_info_price from the information page and falls back to the car's table
// price when that is 0. sell_page updates g_sell_price only when it can read an offer, so the
// value outlives the frame it came from. car_desc keeps its last text layout in desc_layout,
// because wrapping at several sizes on each draw would be costly.
const Choice kUsedChoices[2] = {
    {"BUY", "USED CARS", "Look through this week's used cars. The list changes from day to day.", 1},
    {"SELL", "TRADE IN", "Sell one of the cars in your garage to the dealer.", 4},
};

namespace {

constexpr uint32_t kPriceInk = 0xff78ceffu, kPriceFoot = 0xff46b0ffu;

// "12,500" becomes "12500". A result without digits is empty rather than "0", which lets used_list
// drop rows that have no price and sell_page keep its former offer.
std::string digits_of(const std::string& s) {
  std::string d;
  for (char ch : s)
    if (ch >= '0' && ch <= '9') d += ch;
  return d;
}

std::string credits_text(uint32_t n) { return thousands(n) + " Cr."; }

// The dark slanted panel of the dealer pages, with an orange bar on top
// when `bar` is set.
void side_panel(FeCanvas& c, const Place& p, float X0, float Y0, float X1, float Y1, bool bar) {
  c.slant(p.x(X0), p.y(Y0), p.x(X1), p.y(Y1), 0, kDark, kDark2, p.d(1.5f));
  if (bar) c.rect(p.x(X0), p.y(Y0), p.x(X1), p.y(Y0 + 6), kBlue, kBlueFoot);
}

// A maker's logo on a layer of its own; nothing without a logo.
void logo_layer(FeCanvas& c, const char* logo, float x, float y, float size) {
  // Opens the logo's layer but does not start another after it, so callers that go on drawing call
  // c.layer() themselves.
  if (!logo) return;
  c.layer();
  c.logo(logo, x, y, size, kWhite);
}

// The row of the game's highlight bar: the widest box at least 300 wide and
// at most 40 high whose middle lies within 10 of a car's row, the first car
// in list order within a box, the first box captured among equally wide ones.
int highlighted(const std::vector<Car>& cars) {
  int best = -1;
  float best_w = 0;
  if (cars.empty()) return best;
  for (const FeBox& b : fe_boxes()) {
    const float w = b.x1 - b.x0, h = b.y1 - b.y0;
    // Written as negated tests so that a width or height that is not a number is rejected too.
    if (!(w >= 300) || !(h <= 40)) continue;
    const float cy = (b.y0 + b.y1) / 2;
    // Taking a row raises best_w to this box's width, and the strict comparison then refuses any
    // further row for the same box. With rows at 100 and 112 and a bar centred on 106, both are 6
    // away and the first is kept.
    for (size_t i = 0; i < cars.size(); ++i)
      if (std::fabs(cars[i].y - cy) < 10 && w > best_w) {
        best = int(i);
        best_w = w;
      }
  }
  return best;
}

}  // namespace

void used_hub(FeCanvas& c, const View& view) {
  const Place p{c};
  ta_frame(c, "fe_dealer", 0.35f, crumb(view, nullptr), "USED CAR");
  ta_rail(c, view.rail, true);
  // Capped at 2, the size of kUsedChoices. Tiles are paired with links by position alone, so the
  // page's first link must be the buying one and the second the selling one.
  const size_t n = std::min<size_t>(choice_links(view), 2);
  for (size_t i = 0; i < n; ++i) {
    const Choice& ch = kUsedChoices[i];
    const bool hot = int(i) == view.current;
    // Two tiles of 738 with a pitch of 786 cover 300 to 1038 and 1086 to 1824. The highlighted one
    // starts 12 higher, and since its contents are placed from T they rise with it.
    const float x = p.x(300 + float(i) * 786), T = hot ? 256 : 268;
    panel(c, x, p.y(T), x + p.d(738), p.y(T + 552), hot, 18);
    choice_icon(c, ch.icon_kind, x + p.d(369), p.y(T + 170), p.d(100), hot ? kOrange : kInk,
                hot ? 0xff241b18u : 0xff16100eu);
    c.layer();
    c.text(ch.tag, x + p.d(48), p.y(T + 340), p.d(18), hot ? kOrange : kGrey, hot ? 0xff5096ffu : kGrey, kFeLeft, 1);
    c.text(ch.title, x + p.d(44), p.y(T + 400), p.d(64), kWhite, kNameFoot, kFeLeft, 0, 0, p.d(3));
    const uint32_t ink = hot ? kInk : kGrey;
    float ly = T + 470;
    for (const std::string& line : fe_wrap(ch.desc, p.d(22), p.d(642))) {
      c.text(line, x + p.d(48), p.y(ly), p.d(22), ink, ink, kFeLeft, 1);
      ly += 36;
    }
  }
  c.footer({{2, "Move"}, {0, "Enter"}, {1, "Back"}});
}

void used_list(FeCanvas& c, const View& view) {
  const Place p{c};
  ta_frame(c, "fe_dealer", 0.55f, crumb(view, "USED CAR"), "USED CAR LIST");
  ta_rail(c, view.rail, true);
  const uint32_t money = credits();

  std::vector<Car> cars;
  // Only the vertical range limits this read; the width is left open because the column split
  // below sorts names from prices.
  for (const TextRow& row : text_rows(-1e9f, 0, 1e9f, 392)) {
    // A character belongs to a side by its centre: below 440 it is part of the name, at 440 or
    // beyond part of the price. Keeping digits only strips separators and any unit from the price.
    Car car{row.y, row_text(row, -1e9f, 440), digits_of(row_text(row, 440, 1e9f))};
    // Headings fall out because they lack a name or a number. The day line can have both, "Day" on
    // the left and a number on the right, so it is excluded by name.
    if (!car.name.empty() && !car.price.empty() && car.name != "Day") cars.push_back(std::move(car));
  }
  const int hot_car = highlighted(cars);

  side_panel(c, p, 300, 236, 1250, 900, true);
  c.text("CAR", p.x(340), p.y(276), p.d(16), kGrey, kGrey, kFeLeft, 1);
  c.text("PRICE", p.x(1210), p.y(276), p.d(16), kGrey, kGrey, kFeRight, 1);
  if (!cars.empty()) {
    // The rows share 590 units, each followed by a gap of 4, up to a height of 50. Ten cars would
    // give 59 - 4 = 55 and are held at 50; sixteen give 36.875 - 4 = 32.875, and the last ends at
    // 892, just above the panel's foot at 900. The division relies on the list not being empty.
    const float h = std::min(590.0f / float(cars.size()) - 4, 50.0f);
    const size_t shown = std::min<size_t>(cars.size(), 16);
    for (size_t i = 0; i < shown; ++i) {
      const Car& car = cars[i];
      // hot follows the game's highlight bar, lit also needs the cursor to be on link 0. When the
      // cursor is elsewhere, the row stays shifted to the right but loses its lit card and dark
      // ink.
      const bool hot = int(i) == hot_car, lit = hot && view.current == 0;
      const float top = 306 + float(i) * (h + 4), mid = p.y(top + h / 2), shift = hot ? 14 : 0;
      c.card(p.x(320 + shift), p.y(top), p.x(1230), p.y(top + h), lit, false, kBlue);
      const uint32_t name_ink = lit ? kDarkInk : kWhite;
      c.text(car.name, p.x(370 + shift), mid, p.d(22), name_ink, name_ink, kFeLeft, 1);
      const uint32_t price = digits_value(car.price);
      // A price above the player's credits is red even on the lit row, so that test has to come
      // first.
      const uint32_t price_ink = price > money ? kRed : lit ? kDarkInk : kPriceInk;
      c.text(credits_text(price), p.x(1200), mid, p.d(22), price_ink, price_ink, kFeRight, 1);
    }
  } else {
    c.text("No used cars today.", p.x(340), p.y(356), p.d(24), kInk, kInk, kFeLeft, 1);
  }

  side_panel(c, p, 1290, 236, 1824, 900, false);
  logo_layer(c, fe_maker_logo(view.maker ? view.maker->name : nullptr), p.x(1557), p.y(386), p.d(150));
  c.layer();
  const float lx = p.x(1330), rx = p.x(1784);
  c.text("USED CARS", lx, p.y(536), p.d(17), kBlue, kBlue2, kFeLeft, 1);
  c.text("THIS WEEK'S CARS", lx, p.y(566), p.d(15), kGrey, kGrey, kFeLeft, 1);
  // Without a matching highlight bar the index is -1, and the panel then shows only its headings
  // and the credits.
  if (hot_car >= 0) {
    const Car& car = cars[size_t(hot_car)];
    float ly = 636;
    for (const std::string& line : fe_wrap(car.name, p.d(30), p.d(454))) {
      c.text(line, lx, p.y(ly), p.d(30), kWhite, kNameFoot, kFeLeft, 0, 0, p.d(2));
      ly += 42;
    }
    c.stat(lx, rx, p.y(760), "PRICE", credits_text(digits_value(car.price)), p.d(26));
  }
  c.stat(lx, rx, p.y(830), "YOUR CREDITS", credits_text(money), p.d(22));
  c.footer({{3, "Choose"}, {0, "Look at the car"}, {1, "Back"}});
}

void car_spec(FeCanvas& c, const View& view) {
  const Place p{c};
  const FeTaCar car = shown_car();
  ta_frame(c, "fe_garage", 0.6f, crumb(view, "SPECIFICATIONS"), car.found ? car.name : "SPECIFICATIONS");
  ta_rail(c, view.rail, true);

  std::vector<Row> rows;
  for (const TextRow& row : text_rows(80, 55, 640, 400)) {
    Row r{row_text(row, -1e9f, 262), row_text(row, 262, 1e9f)};
    // A row is kept when either side has text, so a heading without a value, or a value continued
    // under an empty label, still takes its place in the sheet.
    if (!r.label.empty() || !r.value.empty()) rows.push_back(std::move(r));
  }

  side_panel(c, p, 300, 236, 1824, 900, true);
  if (car.found) {
    logo_layer(c, car.logo, p.x(390), p.y(322), p.d(72));
    // The text needs a new layer only if a logo was drawn, as logo_layer opens none for a null
    // logo.
    if (car.logo) c.layer();
    c.text(car.name, p.x(460), p.y(306), p.d(34), kWhite, kNameFoot, kFeLeft, 0, 0, p.d(2));
    c.text(car.name2, p.x(462), p.y(348), p.d(22), kInk, kInk, kFeLeft, 1);
  }
  // Rounded up, so the left column takes the odd row: of 7 rows, 0 to 3 go left and 4 to 6 go
  // right, where subtracting half restarts them at the top line. With no rows, half is 0 and the
  // loop does not run.
  const size_t half = (rows.size() + 1) / 2;
  for (size_t i = 0; i < rows.size(); ++i) {
    const size_t col = i < half ? 0 : 1, r = i - col * half;
    const float X = col == 0 ? 340 : 1082, Y = 412 + 40 * float(r);
    c.text(rows[i].label, p.x(X), p.y(Y), p.d(18), kGrey, kGrey, kFeLeft, 1);
    c.text(rows[i].value, p.x(X + 702), p.y(Y), p.d(22), kWhite, kInk, kFeRight, 1);
    c.rect(p.x(X), p.y(Y + 20), p.x(X + 702), p.y(Y + 21.5f), 0x1affffffu, 0x1affffffu);
  }

  const bool first = view.sub == 1;
  // Looks for the link to the other page. If the first page has none, no page number is shown; the
  // second page keeps its "PAGE 2 / 2" even without a link back.
  const int t = button_link(view, first ? "CARSPEC_2" : "CARSPEC_1");
  const char* label = nullptr;
  if (t >= 0) {
    action(c, p.x(1504), p.y(804), p.x(1784), p.y(860), first ? "NEXT PAGE  >" : "<  FIRST PAGE", "",
           t == view.current, false);
    label = first ? "PAGE 1 / 2" : "PAGE 2 / 2";
  } else if (view.sub == 2) {
    label = "PAGE 2 / 2";
  }
  if (label) c.text(label, p.x(340), p.y(832), p.d(18), kGrey, kGrey, kFeLeft, 1);
  c.footer({{0, "Select"}, {1, "Back"}});
}

namespace {

// The description's lines as last laid out, with what they were laid out for.
struct DescLayout {
  // Compared by address and never read through the cache itself; null until the first description
  // is laid out.
  const CarText* entry = nullptr;
  float size22 = 0, width = 0;  // the largest size and the column's width, in pixels
  std::vector<std::pair<std::string, bool>> lines;  // each line, and whether it ends its paragraph
  float v = 14, L = 0, K = 0, H = 0;                // size, line advance, paragraph gap, height
};
// A single slot that lasts from frame to frame. Another car's entry or a changed window scale
// replaces its contents.
DescLayout desc_layout;

}  // namespace

void car_desc(FeCanvas& c, const View& view) {
  const Place p{c};
  // May be null when the page has no entry. The title then comes from the car or a fixed phrase,
  // and the lower panel is drawn without text.
  const CarText* entry = car_text(view.page.name);
  const FeTaCar car = shown_car();
  const std::string title = entry && !entry->title.empty() ? entry->title
                            : car.found                    ? car.name
                                                           : "ABOUT THIS CAR";
  ta_frame(c, "fe_garage", 0.3f, crumb(view, "ABOUT THIS CAR"), fe_upper(title));
  ta_rail(c, 0, false);

  c.disc(p.x(700), p.y(421.36f), p.d(248.4f), 0x0effffffu, 0x00ffffffu);
  // Copies 150 by 72 game pixels to 540 by 259.2 units, 3.6 times as large both ways, so the car
  // keeps its proportions.
  c.game(110, 36, 260, 108, p.x(430), p.y(214), p.x(970), p.y(473.2f));

  side_panel(c, p, 1240, 236, 1824, 560, true);
  logo_layer(c, car.found ? car.logo : nullptr, p.x(1754), p.y(302), p.d(58));
  c.layer();
  c.text(view.maker ? view.maker->name : "ABOUT THIS CAR", p.x(1276), p.y(286), p.d(17), kBlue, kBlue2, kFeLeft, 1);
  if (car.found) {
    c.text(car.name, p.x(1276), p.y(344), fit_size(c, car.name, p.d(34), p.d(432), 0), kWhite, kNameFoot, kFeLeft,
           0, 0, p.d(2));
    c.text(car.name2, p.x(1276), p.y(384), fit_size(c, car.name2, p.d(20), p.d(512), 1), kInk, kInk, kFeLeft, 1);
    const float lx = p.x(1276), rx = p.x(1788);
    c.stat(lx, rx, p.y(442), "POWER", std::to_string(horsepower(car.power)) + " HP", p.d(22));
    c.stat(lx, rx, p.y(484), "WEIGHT", thousands(pounds(car.weight)) + " lb", p.d(22));
    c.stat(lx, rx, p.y(526), "NEW PRICE", credits_text(uint32_t(car.price)), p.d(22));
  }

  side_panel(c, p, 300, 590, 1824, 960, true);
  if (entry) {
    float A = 634;
    for (const std::string& sub : entry->subs) {
      c.text(sub, p.x(344), p.y(A), p.d(22), kPriceInk, kPriceFoot, kFeLeft, 1);
      A += 36;
    }
    // The largest size from 22 down to 15 at which half the paragraphs'
    // height and a line fit the room; else 14. Wrapping is the costly part:
    // done once for the entry at the window's scale and kept.
    const float room = 930 - A;
    DescLayout& d = desc_layout;
    // The room is not part of the key because it depends only on the entry, through its number of
    // sub-headings. Size and width are compared in output pixels, so a change of scale forces a
    // new layout.
    if (d.entry != entry || d.size22 != p.d(22) || d.width != p.d(690)) {
      d.entry = entry, d.size22 = p.d(22), d.width = p.d(690);
      for (int size = 22; size >= 14; --size) {
        d.v = float(size);
        // Sizes and heights are in layout units; only the wrapping is done in pixels. Size 22
        // gives a line advance of 35.2 and a paragraph gap of 14.08.
        d.L = 1.6f * d.v, d.K = 0.4f * d.L, d.H = 0;
        d.lines.clear();
        for (const std::string& para : entry->paras) {
          const std::vector<std::string> wrapped = fe_wrap(para, p.d(d.v), p.d(690));
          for (size_t k = 0; k < wrapped.size(); ++k) {
            const bool last = k + 1 == wrapped.size();
            d.lines.emplace_back(wrapped[k], last);
            d.H += d.L + (last ? d.K : 0);
          }
        }
        // Two sub-headings leave room for 930 - 706 = 224. One paragraph of 10 lines at size 22
        // has H = 352 + 14.08 = 366.08, and 183.04 + 35.2 = 218.24 fits, so the search ends at
        // once. Size 14 is accepted whether it fits or not, which ends the loop.
        if (size == 14 || (d.lines.empty() ? d.L <= room : d.H / 2 + d.L <= room)) break;
      }
    }
    const float v = d.v, L = d.L, K = d.K, H = d.H;
    const float Y0 = A + v / 2;
    float y = Y0, used = 0, X = 344;
    for (const auto& [line, last] : d.lines) {
      // A column is full at a line that would cross the panel's foot; the
      // text then goes on in the right column, and ends with it.
      bool full = y + v / 2 > 960;
      if (X == 344 && (used >= H / 2 - L / 2 || full)) X = 1090, y = Y0, full = y + v / 2 > 960;
      if (full) break;
      c.text(line, p.x(X), p.y(y), p.d(v), kInk, kInk, kFeLeft, 1);
      const float advance = L + (last ? K : 0);
      y += advance;
      used += advance;
    }
    c.rect(p.x(1062), p.y(A - 10), p.x(1063.5f), p.y(920), 0x18ffffffu, 0x18ffffffu);
  }
  c.footer({{1, "Back"}});
}

void buy_dialog(FeCanvas& c, const View& view, bool bought, bool poor) {
  const Place p{c};
  const FeTaCar car = shown_car();
  // The price seen on the information page comes first, as it may differ from the table's price
  // for a new car. With neither a page price nor a known car it is 0.
  const uint32_t price = g_info_price ? g_info_price : car.found ? uint32_t(car.price) : 0;
  struct Variant {
    const char *title, *heading;
    uint32_t ink, ink2, bar, bar2;
  };
  static constexpr Variant kConfirm{"BUY THIS CAR?", "WILL YOU BUY?", kBlue, kBlue2, kBlue, kBlueFoot};
  static constexpr Variant kBought{"YOU HAVE BOUGHT", "WELCOME TO YOUR GARAGE", kGreen, kGreen, kGreen, kGreenFoot};
  static constexpr Variant kPoor{"NOT ENOUGH CREDITS", "YOU CANNOT AFFORD IT YET", kRed, kRed, 0xff2824dcu,
                                 0xff140e82u};
  // poor is tested before bought, and the branches below follow the same precedence, so heading,
  // figures and buttons agree if both flags are set.
  const Variant& k = poor ? kPoor : bought ? kBought : kConfirm;

  ta_frame(c, "fe_dealer", 0.6f, crumb(view, nullptr), k.title);
  const uint32_t money = credits();
  c.slant(p.x(420), p.y(330), p.x(1500), p.y(820), 0, kDark, kDark2, p.d(1.5f));
  c.rect(p.x(420), p.y(330), p.x(1500), p.y(336), k.bar, k.bar2);
  if (car.logo) {
    logo_layer(c, car.logo, p.x(570), p.y(500), p.d(150));
    c.layer();
  }
  const float tx = p.x(720), rx = p.x(1440);
  c.text(k.heading, tx, p.y(412), p.d(18), k.ink, k.ink2, kFeLeft, 1);
  c.text(car.name, tx, p.y(470), fit_size(c, car.name, p.d(44), p.d(720), 0), kWhite, kNameFoot, kFeLeft, 0, 0,
         p.d(2));
  c.text(car.name2, tx, p.y(518), fit_size(c, car.name2, p.d(24), p.d(720), 1), kInk, kInk, kFeLeft, 1);
  // A missing link gives a negative index, which is ruled out first so that it cannot match a
  // negative view.current and light a button.
  const auto lit = [&](const char* link) {
    const int i = link_index(view.page, link);
    return i >= 0 && i == view.current;
  };
  if (bought && !poor) {
    c.stat(tx, rx, p.y(600), "CREDITS LEFT", credits_text(money), p.d(26));
    c.text("It is now the car you drive. Find it under My Home  /  Garage.", tx, p.y(660), p.d(19), kInk, kInk,
           kFeLeft, 1);
    action(c, p.x(1140), p.y(690), rx, p.y(780), "OK", "", lit("OK"), true);
  } else {
    c.stat(tx, rx, p.y(592), "PRICE", credits_text(price), p.d(26));
    // Covers the confirmation as well: if the credits do not reach the price, they are shown as
    // they are, since the unsigned subtraction in the other branch would wrap. With 10000 credits
    // and a price of 8500, that branch shows 1500.
    if (poor || money < price)
      c.stat(tx, rx, p.y(648), "YOUR CREDITS", credits_text(money), p.d(22));
    else
      c.stat(tx, rx, p.y(648), "CREDITS AFTER", credits_text(money - price), p.d(22));
    if (poor) {
      c.text("Win prize money in the races, then come back for it.", tx, p.y(702), p.d(19), kInk, kInk, kFeLeft, 1);
      action(c, p.x(1140), p.y(690), rx, p.y(780), "OK", "", lit("POOR_OK"), true);
    } else {
      action(c, p.x(810), p.y(690), p.x(1110), p.y(780), "YES", "Buy it", lit("BUY_OK"), true);
      action(c, p.x(1140), p.y(690), rx, p.y(780), "NO", "Not now", lit("CANCEL"), false);
    }
  }
  c.footer({{2, "Move"}, {0, "Select"}, {1, "Back"}});
}

void sell_page(FeCanvas& c, const View& view) {
  const Place p{c};
  ta_frame(c, "fe_garage", 0, crumb(view, "USED CAR"), "SELL CAR");
  ta_rail(c, view.rail, true);
  const uint32_t money = credits();

  std::string offer;
  // Digits of every row in the rectangle are joined into one number, so the rectangle must hold
  // nothing numeric but the offer: "12,500" alone gives 12500.
  for (const TextRow& row : text_rows(380, 320, 640, 395)) offer += digits_of(row_text(row, -1e9f, 1e9f));
  // A frame in which no offer could be read leaves the earlier one standing, so the figure does
  // not drop to 0 between frames.
  if (!offer.empty()) g_sell_price = digits_value(offer);
  const int t = button_link(view, "USED_SELL");

  const FeTaCar& car = g_sell_car;
  const float lx = p.x(1304), rx = p.x(1784);
  // 198 by 120 game pixels become 673.2 by 408 units, a factor of 3.4 both ways.
  if (car.found) c.game(108, 40, 306, 160, p.x(493.4f), p.y(290), p.x(1166.6f), p.y(698));
  side_panel(c, p, 1264, 236, 1824, 900, true);
  logo_layer(c, car.found ? car.logo : nullptr, p.x(1748), p.y(306), p.d(62));
  c.layer();
  c.text("TRADE IN", lx, p.y(292), p.d(17), kBlue, kBlue2, kFeLeft, 1);
  if (car.found) {
    c.text(car.name, lx, p.y(364), fit_size(c, car.name, p.d(40), p.d(390), 0), kWhite, kNameFoot, kFeLeft, 0, 0,
           p.d(2));
    c.text(car.name2, lx, p.y(408), fit_size(c, car.name2, p.d(22), p.d(480), 1), kInk, kInk, kFeLeft, 1);
    c.text("PRICE OFFERED FOR YOUR CAR", lx, p.y(506), p.d(16), kGrey, kGrey, kFeLeft, 1);
    if (g_sell_price != 0)
      c.text(credits_text(g_sell_price), lx, p.y(566), p.d(52), kPriceInk, kPriceFoot, kFeLeft, 0, 0, p.d(3));
    // With no offer read so far g_sell_price adds nothing, so this line shows the present credits
    // while the large price above is left out.
    c.stat(lx, rx, p.y(646), "CREDITS AFTER", credits_text(add_capped(money, g_sell_price)), p.d(22));
    if (t >= 0)
      action(c, lx, p.y(780), rx, p.y(870), "SELL", "Sell this car to the dealer", t == view.current, true);
  } else {
    const std::string none = "NO CAR IN USE";
    c.text(none, lx, p.y(364), fit_size(c, none, p.d(40), p.d(480), 0), kWhite, kNameFoot, kFeLeft, 0, 0, p.d(2));
    // One size for either sentence: the one the longer sentence fits at.
    const char* const choose = "Choose a car in your garage to sell it.";
    const float size = fit_size(c, choose, p.d(20), p.d(480), 1);
    c.text(car.garage_count != 0 ? choose : "Your garage is empty.", lx, p.y(408), size, kInk, kInk, kFeLeft, 1);
    c.stat(lx, rx, p.y(506), "YOUR CREDITS", credits_text(money), p.d(22));
    if (t >= 0) action(c, lx, p.y(780), rx, p.y(870), "SELL", "No car to sell", t == view.current, false);
  }
  c.footer({{2, "Move"}, {0, "Select"}, {1, "Back"}});
}

}  // namespace ta_dealer
