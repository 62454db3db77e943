// The dealer page model: the classification of the current career page
// step by step (parts-flow pages, the sell pages, car descriptions, tuning
// shops, the dealer's car pages, the makers' pages, then the item match),
// and its one cached answer a frame for the rest of the program.
#include "frontend/ta_dealer_model.h"

#include "frontend/ta_car_text.h"
#include "frontend/ta_dealer.h"
#include "frontend/ta_parts_catalogue.h"
#include "game/common/cars/garage_car.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/spec_page.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/sched.h"

namespace ta_dealer {

const MakerRow kMakers[kMakerCount] = {
    {"TOYOTA", "TOYOTA", "Japan"},         {"NISSAN", "NISSAN", "Japan"},
    {"HONDA", "HONDA / ACURA", "Japan"},   {"SUBARU", "SUBARU", "Japan"},
    {"MAZDA", "MAZDA", "Japan"},           {"MITSUBISHI", "MITSUBISHI", "Japan"},
    {"ASTON", "ASTON MARTIN", "England"},  {"CHEVROLET", "CHEVROLET", "U.S.A."},
    {"TVR", "TVR", "England"},             {"CHRYSLER", "DODGE", "U.S.A."},
};

const TunerRow kTuners[kTunerCount] = {
    {"NISMO", "NISMO", 1}, {"TRD", "TRD", 0},           {"MUGEN", "MUGEN", 2},
    {"STI", "STi", 3},     {"MAZDASPEED", "MAZDASPEED", 4}, {"RALLIART", "RALLIART", 5},
};

bool g_view_ok = false;
int g_view_kind = None;
uint64_t g_view_frame = ~uint64_t(0);
bool g_used_info = false;
bool g_part_flow = false;
std::string g_part_shop, g_part_id;
FeTaCar g_sell_car;
uint32_t g_sell_price = 0;

namespace {

// The cells of the car a dealer's car pages show: a new or special car's,
// and a used car's.
constexpr uint32_t kNewCarCell = kShownCar + kCarNodeCar;
constexpr uint32_t kUsedCarCell = kCarFetched + kCarNodeCar;

// The kMakers row of each car code letter from 'a' on (-1: no maker).
constexpr int kLetterMakers[] = {4,  -1, 7, 9,  -1, -1, -1, 2,  -1, -1, -1,
                                 6,  5,  1, -1, -1, -1, -1, 3,  0,  -1, 8};
static_assert(sizeof kLetterMakers / sizeof kLetterMakers[0] == 'v' - 'a' + 1);

bool starts(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }
bool ends(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

uint32_t shown_cell() { return lhu(g_used_info ? kUsedCarCell : kNewCarCell); }

const MakerRow* maker_of(const FeTaCar& car) {
  return car.found && !car.code.empty() ? maker_of_code(car.code[0]) : nullptr;
}

// A shop's maker: a tuner's, or the maker whose page prefix the shop is.
const MakerRow* shop_maker(const std::string& shop) {
  for (const TunerRow& t : kTuners)
    if (shop == t.page) return &kMakers[t.maker];
  for (const MakerRow& m : kMakers)
    if (shop == m.page) return &m;
  return nullptr;
}

// The kinds whose pages stand beside the rail (the dialogs and the car
// description have none).
bool rail_kind(int kind) {
  switch (kind) {
    case Maker: case Lineup: case CarInfo: case UsedList: case UsedBuy: case CarSpec:
    case ShopHub: case ShopCategory: case ShopPart: case SellCar: return true;
    default: return false;
  }
}

// Every classification ends here: the game's items matched to the links.
// A page beside the rail ends its list in the rail's five items: one with
// fewer is no page of the game's making, and its own picture stays (drawn,
// its rail would light a button for an item that is not the rail's). A
// dialog's list may be shorter: its rail then lies past its list.
bool match(View& v) {
  if (!match_items(v.page.links, v.order, v.current)) return false;
  if (v.order.size() < kRailItems) {
    if (rail_kind(v.kind)) return false;
    v.rail = int(v.order.size());
    return true;
  }
  v.rail = int(v.order.size() - kRailItems);
  return true;
}

bool parts_flow_page(View& v) {
  const std::string& n = v.page.name;
  if (!part_of(g_part_id)) return false;
  if (starts(n, "NEEDST")) v.kind = PartNeeds;
  else if (n == "PUTON") v.kind = PutOn;
  else if (n == "PUTON2") v.kind = PutOn2;
  else if (n == "MORE-MONEY") v.kind = PartMoreMoney;
  else if (n == "BUY-PARTS-CONF") v.kind = PartBuyConf;
  else if (n == "BUY-PARTS-CONF2") v.kind = PartBuyConf2;
  else v.kind = PartConfirm;
  v.shop = g_part_shop;
  v.part = g_part_id;
  v.sub = category_of(g_part_id);
  v.maker = shop_maker(g_part_shop);
  return match(v);
}

// A tuner's or a maker's shop page: kind 10, 11 or 12 decided, or false
// with `decided` clear to go on.
bool shop_page(View& v, bool& decided) {
  const std::string& n = v.page.name;
  decided = false;
  std::string shop;
  const MakerRow* maker = nullptr;
  bool tuner = false;
  for (const TunerRow& t : kTuners)
    if (n == t.page || starts(n, std::string(t.page) + '-')) {
      shop = t.page, maker = &kMakers[t.maker], tuner = true;
      break;
    }
  if (!tuner)
    for (const MakerRow& m : kMakers)
      if (starts(n, std::string(m.page) + '-')) {
        shop = m.page, maker = &m;
        break;
      }
  if (shop.empty()) return false;
  const std::string rest = n.size() > shop.size() ? n.substr(shop.size() + 1) : std::string();
  if ((tuner && rest.empty()) || (!tuner && rest == "TUNEUP")) {
    v.kind = ShopHub;
  } else if (const int c = category_of(rest); c >= 0) {
    v.sub = c;
    if (rest == kCats[c].key) {
      v.kind = ShopCategory;
    } else if (part_of(rest)) {
      v.kind = ShopPart;
      v.part = rest;
      g_part_flow = true;
      g_part_shop = shop;
      g_part_id = rest;
    }
  }
  if (v.kind != ShopHub && v.kind != ShopCategory && v.kind != ShopPart) return false;
  decided = true;
  v.shop = shop;
  v.maker = maker;
  return match(v);
}

// MAKER followed by one of the dealer's page suffixes.
bool maker_page(View& v) {
  const std::string& n = v.page.name;
  const MakerRow* row = nullptr;
  for (const MakerRow& m : kMakers)
    if (starts(n, m.page)) {
      row = &m;
      break;
    }
  if (!row) return false;
  v.maker = row;
  const std::string rest = n.substr(std::string(row->page).size());
  if (rest.empty()) v.kind = Maker;
  else if (rest == "-NEW") v.kind = Lineup, v.sub = 1;
  else if (rest == "-NEW2") v.kind = Lineup, v.sub = 2;
  else if (rest == "-NEW-INFO") v.kind = CarInfo, v.sub = 0, g_used_info = false;
  else if (rest == "-USED-INFO") v.kind = CarInfo, v.sub = 1, g_used_info = true;
  else if (rest == "-SPECIAL") v.kind = CarInfo, v.sub = 2, g_used_info = false;
  else if (rest == "-USED") v.kind = UsedList;
  else if (rest == "-USED-BUY") v.kind = UsedBuy;
  else return false;
  return match(v);
}

}  // namespace

bool current(View& v) {
  if (!read_page(v.page)) return false;
  const std::string& n = v.page.name;

  // Parts-flow pages: the part remembered from the last part page.
  const bool needs = starts(n, "NEEDST");  // six letters or more
  if (n == "PUTON" || n == "PUTON2" || n == "BUY-PARTS-CONF" || n == "BUY-PARTS-CONF2" ||
      (g_part_flow && (n == "MORE-MONEY" || n == "BUY-CONFIRM" || needs)))
    return parts_flow_page(v);

  // The sell pages show the car taken on the trade-in page.
  if (n == "SELL" || n == "SELL-CONFIRM") {
    if (!g_sell_car.found) return false;
    v.kind = n == "SELL" ? Sell : SellConfirm;
    v.maker = maker_of(g_sell_car);
    return match(v);
  }
  if (ends(n, "-USED-SELL")) {
    const MakerRow* row = nullptr;
    for (const MakerRow& m : kMakers)
      if (n == std::string(m.page) + "-USED-SELL") row = &m;
    if (!row) return false;
    v.maker = row;
    v.kind = SellCar;
    g_sell_car = fe_ta_current_car();
    if (!g_sell_car.found) g_sell_price = 0;
    return match(v);
  }

  // A car's description page, drawn from carinfo.txt.
  if (n.size() >= 4 && starts(n, "CI") && link_index(v.page, "INFO_BACK") >= 0) {
    if (!car_text(n)) return false;
    v.kind = InfoText;
    v.maker = maker_of(shown_car());
    return match(v);
  }

  bool decided = false;
  const bool shop = shop_page(v, decided);
  if (decided) return shop;

  // Any page but the purchase pages ends the parts flow.
  if (!starts(n, "BUY") && n != "MORE-MONEY") g_part_flow = false;

  if (n == "CAR-SPEC" || n == "CAR-SPEC2") {
    v.kind = CarSpec;
    v.sub = n == "CAR-SPEC" ? 1 : 2;
    v.maker = maker_of(shown_car());
    return match(v);
  }
  if (n == "BUY-CAR-CONF" || n == "CHANGE") {
    const FeTaCar car = n == "CHANGE" ? fe_ta_current_car() : shown_car();
    if (!car.found) return false;
    v.kind = n == "CHANGE" ? Change : BuyCarConf;
    v.maker = maker_of(car);
    return match(v);
  }
  if (n == "BUY-CONFIRM" || n == "BUY" || n == "MORE-MONEY") {
    const FeTaCar car = shown_car();
    if (!car.found) return false;
    v.kind = n == "BUY-CONFIRM" ? BuyConfirm : n == "BUY" ? Buy : MoreMoney;
    v.maker = maker_of(car);
    return match(v);
  }
  return maker_page(v);
}

FeTaCar shown_car() { return fe_ta_car(int(shown_cell() & kGarageCarNumberMask)); }

void refresh() {
  const uint64_t frame = frame_number(g_cpu.cycles);
  if (frame == g_view_frame) return;
  View v;
  g_view_ok = current(v);
  g_view_kind = v.kind;
  g_view_frame = frame;
}

int link_index(const Page& page, const std::string& name) {
  for (size_t i = 0; i < page.links.size(); ++i)
    if (page.links[i].name == name) return int(i);
  return -1;
}

const MakerRow* maker_of_code(char c) {
  if (c < 'a' || c > 'v') return nullptr;
  const int row = kLetterMakers[c - 'a'];
  return row < 0 ? nullptr : &kMakers[row];
}

void reset() {
  g_view_ok = false;
  g_view_kind = None;
  g_view_frame = ~uint64_t(0);
  g_used_info = false;
  g_part_flow = false;
  g_part_shop.clear();
  g_part_id.clear();
  g_sell_car = FeTaCar{};
  g_sell_price = 0;
}

}  // namespace ta_dealer

using namespace ta_dealer;

int ta_dealer_page() {
  refresh();
  return g_view_ok ? 1 : 0;
}

bool ta_dealer_showroom() {
  refresh();
  return g_view_ok && (g_view_kind == CarInfo || g_view_kind == ShopPart || g_view_kind == SellCar ||
                       g_view_kind == InfoText);
}

bool ta_dealer_parts_shop() {
  refresh();
  return (g_view_kind >= ShopHub && g_view_kind <= PartMoreMoney) ||
         (g_view_kind >= PartBuyConf2 && g_view_kind <= PartNeeds);
}

int ta_dealer_info_entry() {
  refresh();
  return g_view_ok && g_view_kind == CarInfo ? int(shown_cell()) : -1;
}
