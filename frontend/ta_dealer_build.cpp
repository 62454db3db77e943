// The dealer pages' one entry: the current career page classified afresh
// and drawn by its kind's builder, or, for the short pages after a sale or a
// purchase, as one dialog of three (sale, bought car, part purchase) on a
// common frame. The game keeps its page, cursor and links; a dialog's
// buttons stand for the page's links and light with the game's cursor.
#include "frontend/ta_dealer_build.h"

#include <string>
#include <vector>

#include "frontend/fe_cars.h"
#include "frontend/ta_dealer_kit.h"
#include "frontend/ta_dealer_pages.h"
#include "frontend/ta_dealer_shop.h"
#include "frontend/ta_parts_catalogue.h"
#include "frontend/ta_screens_kit.h"

namespace ta_dealer {

namespace {

constexpr uint32_t kPartBlue = kBlue, kPartRed = 0xff2824dcu;

// The common dialog: chrome, panel, accent bar and button slots, in output
// pixels.
struct Dialog {
  FeCanvas& c;
  const View& view;
  // Members initialise in declaration order, and x0, y0 and y1 are computed through p, so p has to
  // stay declared above them.
  Place p;
  float x0, x1, y0, y1;

  // Constructing a Dialog already draws the frame, panel and accent bar, so it must come before
  // anything meant to sit on the panel. The right edge is measured back from the canvas's right
  // side, which keeps both side margins at 420 units when the canvas widens.
  Dialog(FeCanvas& canvas, const View& v, const char* art, const std::string& crumb, const char* title,
         uint32_t bar, uint32_t bar2)
      : c(canvas), view(v), p{canvas}, x0(p.x(420)), x1(canvas.right - 420 * canvas.scale), y0(p.y(330)),
        y1(p.y(820)) {
    ta_frame(c, art, 0.6f, crumb, title);
    c.slant(x0, y0, x1, y1, 0, kDark, kDark2, p.d(1.5f));
    c.rect(x0, y0, x1, y0 + p.d(6), bar, bar2);
  }
  // A car without a logo leaves its place empty; the text column does not move to fill it.
  void logo(const char* name) {
    if (!name) return;
    c.layer();
    c.logo(name, x0 + p.d(150), y0 + p.d(170), p.d(150), kWhite);
    c.layer();
  }
  // The name and second line of a car at the text column `tx`.
  void car(const FeTaCar& car, float tx) {
    // The room ends 60 units inside the panel's right edge. A long name is shrunk to it, not cut,
    // so the font number given to fit_size must match the one the text is drawn with.
    const float room = x1 - p.d(60) - tx;
    c.text(car.name, tx, y0 + p.d(140), fit_size(c, car.name, p.d(44), room, 0), kWhite, kNameFoot, kFeLeft, 0, 0,
           p.d(2));
    c.text(car.name2, tx, y0 + p.d(188), fit_size(c, car.name2, p.d(24), room, 1), kInk, kInk, kFeLeft, 1);
  }
  // Y and size are in design units, Y counted from the panel's top, while tx is already in output
  // pixels.
  void figure(float tx, float Y, const char* label, uint32_t n, float size) {
    c.stat(tx, x1 - p.d(60), y0 + p.d(Y), label, thousands(n) + " Cr.", p.d(size));
  }
  // The test for 0 or more keeps a button whose link was not found (-1) from lighting if the
  // page's current link is negative too.
  bool lit(int link) const { return link >= 0 && link == view.current; }
  // The right slot; with `left`, the left slot.
  void button(bool left, const char* label, const char* sub, int link, bool primary) {
    // Both slots are 300 units wide: the left one runs from 690 to 390 units short of the panel's
    // right edge, the right one from 360 to 60, leaving a gap of 30.
    const float bx1 = left ? x1 - p.d(390) : x1 - p.d(60);
    action(c, bx1 - p.d(300), y1 - p.d(130), bx1, y1 - p.d(40), label, sub, lit(link), primary);
  }
  void footer() { c.footer({{2, "Move"}, {0, "Select"}, {1, "Back"}}); }
};

// Serves the question before a sale and the notice after it, told apart by the page kind alone.
void sale_dialog(FeCanvas& c, const View& v) {
  const bool sold = v.kind == Sell;
  Dialog d(c, v, "fe_dealer", crumb(v, "USED CAR"), sold ? "SOLD" : "SELL THIS CAR?", sold ? kGreen : kBlue,
           sold ? kGreenFoot : kBlueFoot);
  const FeTaCar& car = g_sell_car;
  // Read afresh on each draw. After the sale it is shown as it stands; only the question page adds
  // the offered price to it.
  const uint32_t money = credits();
  d.logo(car.logo);
  const float tx = d.x0 + d.p.d(300);
  if (sold)
    c.text("HAS BEEN SOLD", tx, d.y0 + d.p.d(82), d.p.d(18), kGreen, kGreen, kFeLeft, 1);
  else
    c.text("DO YOU WANT TO SELL?", tx, d.y0 + d.p.d(82), d.p.d(18), kBlue, kBlue2, kFeLeft, 1);
  d.car(car, tx);
  if (sold) {
    d.figure(tx, 270, "YOUR CREDITS", money, 26);
    d.button(false, "OK", "", link_index(v.page, "OK"), true);
  } else {
    d.figure(tx, 262, "PRICE OFFERED", g_sell_price, 26);
    d.figure(tx, 318, "CREDITS AFTER", add_capped(money, g_sell_price), 22);
    d.button(true, "YES", "Sell it", link_index(v.page, "SELL_OK"), true);
    d.button(false, "NO", "Keep it", link_index(v.page, "CANCEL"), false);
  }
  d.footer();
}

void bought_dialog(FeCanvas& c, const View& v) {
  const bool change = v.kind == Change;
  // After changing cars the new car is the player's current one. On the purchase page the player
  // has yet to choose whether to drive it, so the car comes from shown_car() instead.
  const FeTaCar car = change ? fe_ta_current_car() : shown_car();
  Dialog d(c, v, "fe_dealer", crumb(v, nullptr), change ? "YOUR NEW CAR" : "YOU HAVE BOUGHT", kGreen, kGreenFoot);
  d.logo(car.logo);
  const float tx = d.x0 + d.p.d(300);
  c.text(change ? "YOU HAVE GOTTEN INTO" : "HAS BEEN PURCHASED", tx, d.y0 + d.p.d(82), d.p.d(18), kGreen, kGreen,
         kFeLeft, 1);
  d.car(car, tx);
  d.figure(tx, 270, "CREDITS LEFT", credits(), 26);
  if (change) {
    // 660 is a position on the page, not an offset from y0 like the rows above, so moving the
    // panel would leave this line where it is.
    c.text("It is now the car you drive.", tx, d.p.y(660), d.p.d(19), kInk, kInk, kFeLeft, 1);
    d.button(false, "OK", "", link_index(v.page, "OK"), true);
  } else {
    c.text("Will you get into the car now?", tx, d.p.y(660), d.p.d(19), kBlue2, kBlue2, kFeLeft, 1);
    d.button(true, "YES", "Drive it now", link_index(v.page, "BUY_CHANGE_OK"), true);
    d.button(false, "NO", "Keep my car", link_index(v.page, "CANCEL"), false);
  }
  d.footer();
}

// The figures the game printed before and after fitting a part: for the
// first of the units HP, kg, KG and lb that follows two numbers or more,
// those numbers (digits and commas before the unit and any spaces), in
// reading order; for none, lb's.
std::vector<std::string> part_figures(std::string& unit) {
  // The order decides which figures win: a page giving two values in both HP and kg shows HP. The
  // search is case-sensitive, hence both spellings of kg.
  static const char* const kUnits[4] = {"HP", "kg", "KG", "lb"};
  std::vector<std::string> texts;
  for (const TextRow& row : text_rows(0, 0, 640, 400)) texts.push_back(row_text(row, -1e9f, 1e9f));
  std::vector<std::string> found;
  for (const char* u : kUnits) {
    // Set on every pass, so when no unit has two numbers the caller gets "lb" with whatever that
    // last pass found, possibly nothing.
    unit = u;
    found.clear();
    for (const std::string& s : texts)
      for (size_t at = s.find(u); at != std::string::npos; at = s.find(u, at + 2)) {
        // Works backwards from the unit: for "1,250 kg", b steps over the space, a runs back to
        // the 1, and dropping the comma leaves "1250".
        size_t b = at;
        while (b > 0 && s[b - 1] == ' ') --b;
        size_t a = b;
        while (a > 0 && ((s[a - 1] >= '0' && s[a - 1] <= '9') || s[a - 1] == ',')) --a;
        std::string n;
        for (size_t k = a; k < b; ++k)
          if (s[k] != ',') n += s[k];
        // A unit with no digits or commas before it, such as the same letters inside a word, adds
        // nothing.
        if (a < b) found.push_back(n);
      }
    if (found.size() >= 2) break;
  }
  if (unit == "KG") unit = "kg";
  return found;
}

// The game's notice of a stage to fit first: its last row that says
// "required", else one made from the page name's stage.
std::string stage_notice(const View& v) {
  std::string notice;
  for (const TextRow& row : text_rows(0, 0, 640, 400)) {
    const std::string s = row_text(row, -1e9f, 1e9f);
    if (s.find("required") != std::string::npos) notice = s;
  }
  if (!notice.empty()) return notice;
  const std::string& n = v.page.name;
  // The stage is what follows the first six characters of the page name. The length test matters
  // because substr throws when its start lies past the end of a shorter name.
  return "Stage " + (n.size() > 6 ? n.substr(6) : std::string()) + " must be fitted first.";
}

void part_dialog(FeCanvas& c, const View& v) {
  struct Kind {
    int kind;
    const char *title, *heading;
    uint32_t accent;
    const char *yes, *no;  // the two buttons' second lines; null yes: one OK button
  };
  // One row for each page kind that ta_dealer_build sends to part_dialog. A new kind needs a row
  // here as well as a case there, or it is shown with the first row's wording.
  static constexpr Kind kKinds[7] = {
      {PartConfirm, "BUY THIS PART?", "WILL YOU BUY?", kPartBlue, "Buy it", "Not now"},
      {PartBuyConf, "FIT IT NOW?", "PURCHASED", kPartBlue, "Fit it now", "Keep it for later"},
      {PutOn, "PART FITTED", "INSTALLED SUCCESSFULLY", kGreen, nullptr, nullptr},
      {PartMoreMoney, "NOT ENOUGH CREDITS", "YOU CANNOT AFFORD IT YET", kPartRed, nullptr, nullptr},
      {PartBuyConf2, "BUY AND FIT?", "WILL YOU BUY? IT IS FITTED STRAIGHT AWAY", kPartBlue, "Buy and fit", "Not now"},
      {PutOn2, "PART FITTED", "INSTALLED SUCCESSFULLY", kGreen, nullptr, nullptr},
      {PartNeeds, "NOT YET", "ONE STAGE AT A TIME", kPartRed, nullptr, nullptr},
  };
  const Kind* k = &kKinds[0];
  for (const Kind& row : kKinds)
    if (row.kind == v.kind) k = &row;
  // v.sub is checked against both ends of kCats before it is used as an index; outside them the
  // crumb gets a null category.
  const char* cat = v.sub >= 0 && v.sub < kCatCount ? kCats[v.sub].title : nullptr;
  Dialog d(c, v, "fe_workshop", shop_crumb(v, cat), k->title, k->accent, k->accent);
  const Place& p = d.p;
  const float tx = d.x0 + p.d(60), room = d.x1 - d.x0 - p.d(120);
  c.text(k->heading, tx, d.y0 + p.d(70), p.d(18), k->accent, k->accent, kFeLeft, 1);
  // An unknown part gives null; the name and version then stay empty and the rest of the dialog is
  // still drawn.
  const Part* part = part_of(v.part);
  const std::string name = part ? part->name : "";
  c.text(name, tx, d.y0 + p.d(128), fit_size(c, name, p.d(44), room, 0), kWhite, kNameFoot, kFeLeft, 0, 0, p.d(2));
  std::string line = part ? part->version : "";
  // With both known the line reads "version  /  for car"; without a version it starts at "for", so
  // no stray slash leads it.
  if (const FeTaCar car = fe_ta_current_car(); car.found) line += (line.empty() ? "for " : "  /  for ") + car.name;
  c.text(line, tx, d.y0 + p.d(178), p.d(22), kInk, kInk, kFeLeft, 1);

  const uint32_t money = credits();
  if (v.kind == PartConfirm || v.kind == PartMoreMoney || v.kind == PartBuyConf2) {
    d.figure(tx, 262, "PRICE", g_part_price, 26);
    // The amounts are unsigned, so the subtraction may only run when the credits cover the price:
    // 500 - 800 would wrap to over four billion.
    if (money < g_part_price || v.kind == PartMoreMoney)
      d.figure(tx, 318, "YOUR CREDITS", money, 22);
    else
      d.figure(tx, 318, "CREDITS AFTER", money - g_part_price, 22);
  } else if (v.kind == PartBuyConf) {
    c.text("It is in your garage. Fit it to your car now?", tx, d.y0 + p.d(260), p.d(22), kInk, kInk, kFeLeft, 1);
  } else if (v.kind == PutOn || v.kind == PutOn2) {
    std::string unit;
    const std::vector<std::string> n = part_figures(unit);
    // The first number is taken as the value before fitting and the second as the value after;
    // further ones are ignored. With fewer than two, a plain sentence replaces the comparison.
    if (n.size() >= 2) {
      const float y = d.y0 + p.d(270);
      const std::string before = thousands(digits_value(n[0])) + " " + unit;
      const float w = c.text_w(before, p.d(40), 0);
      c.text(before, tx, y, p.d(40), kGrey, kGrey, kFeLeft, 0);
      const float ax = tx + w + p.d(30);
      // The last corner repeats the first, which makes the quad a triangle: an arrowhead pointing
      // right, centred on the 270 line of the two figures.
      c.quad(ax, d.y0 + p.d(258), ax + p.d(30), y, ax, d.y0 + p.d(282), ax, d.y0 + p.d(258), kOrange, kOrange, 0);
      c.text(thousands(digits_value(n[1])) + " " + unit, tx + w + p.d(90), y, p.d(40), kGreen, kGreen, kFeLeft, 0, 0,
             p.d(2));
    } else {
      c.text("Fitted to your car.", tx, d.y0 + p.d(270), p.d(22), kInk, kInk, kFeLeft, 1);
    }
  } else {
    float y = d.y0 + p.d(260);
    // Wrapped at the same size, 26, as the lines are drawn; change one and the other must follow,
    // or lines may overrun the room.
    for (const std::string& l : fe_wrap(stage_notice(v), p.d(26), room)) {
      c.text(l, tx, y, p.d(26), kWhite, kWhite, kFeLeft, 1);
      y += p.d(40);
    }
  }

  if (k->yes) {
    int confirm = -1;
    // The confirming link has a different name from page to page; the first of these found is
    // used, and with none the YES button stays unlit.
    for (const char* name : {"BUY_OK", "BUY_PUTON_OK", "DO_OK"})
      if (confirm < 0) confirm = link_index(v.page, name);
    d.button(true, "YES", k->yes, confirm, true);
    d.button(false, "NO", k->no, link_index(v.page, "CANCEL"), false);
  } else {
    int own = link_index(v.page, v.kind == PartMoreMoney ? "POOR_OK" : "OK");
    // If the expected name is missing, a page's only link must be the one OK stands for. With
    // several links there is no telling, so the button stays unlit.
    if (own < 0) own = v.page.links.size() == 1 ? 0 : -1;
    d.button(false, "OK", "", own, true);
  }
  d.footer();
}

}  // namespace

}  // namespace ta_dealer

bool ta_dealer_build(FeCanvas& c) {
  using namespace ta_dealer;
  View v;
  if (!current(v)) return false;
  c.title = "TORVI ANCALA  SIMULATION";
  switch (v.kind) {
    case Maker: maker_main(c, v); break;
    case Lineup: lineup(c, v); break;
    case CarInfo: car_info(c, v); break;
    case UsedList: used_hub(c, v); break;
    case UsedBuy: used_list(c, v); break;
    case CarSpec: car_spec(c, v); break;
    case BuyConfirm: buy_dialog(c, v, false, false); break;
    case Buy: buy_dialog(c, v, true, false); break;
    case MoreMoney: buy_dialog(c, v, false, true); break;
    case ShopHub: shop_hub(c, v); break;
    case ShopCategory: shop_category(c, v); break;
    case ShopPart: shop_part(c, v); break;
    case SellCar: sell_page(c, v); break;
    // Kinds that share a builder are passed on undivided; the builder reads v.kind again to choose
    // its wording and buttons.
    case SellConfirm:
    case Sell: sale_dialog(c, v); break;
    case InfoText: car_desc(c, v); break;
    case BuyCarConf:
    case Change: bought_dialog(c, v); break;
    case PartConfirm:
    case PartBuyConf:
    case PutOn:
    case PartMoreMoney:
    case PartBuyConf2:
    case PutOn2:
    case PartNeeds: part_dialog(c, v); break;
    default: return false;
  }
  return true;
}
