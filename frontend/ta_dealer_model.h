// The dealer page model: the current career page classified by its name,
// its links, the car cells and what earlier pages left, into a View the
// dealer pages' builders, cursor placement and navigation share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/fe_cars.h"
#include "frontend/ta_page.h"

namespace ta_dealer {

enum ViewKind : int {
  None = 0,
  Maker = 1,          // MAKER
  Lineup = 2,         // MAKER-NEW (sub 1), MAKER-NEW2 (sub 2)
  CarInfo = 3,        // MAKER-NEW-INFO (sub 0), -USED-INFO (1), -SPECIAL (2)
  UsedList = 4,       // MAKER-USED
  UsedBuy = 5,        // MAKER-USED-BUY
  CarSpec = 6,        // CAR-SPEC (sub 1), CAR-SPEC2 (sub 2)
  BuyConfirm = 7,     // BUY-CONFIRM outside the parts flow
  Buy = 8,            // BUY
  MoreMoney = 9,      // MORE-MONEY outside the parts flow
  ShopHub = 10,       // TUNER, MAKER-TUNEUP
  ShopCategory = 11,  // SHOP-CAT
  ShopPart = 12,      // SHOP-PART: starts the parts flow
  PartConfirm = 13,   // BUY-CONFIRM in the parts flow
  PartBuyConf = 14,   // BUY-PARTS-CONF
  PutOn = 15,         // PUTON
  PartMoreMoney = 16, // MORE-MONEY in the parts flow
  SellCar = 17,       // MAKER-USED-SELL
  SellConfirm = 18,   // SELL-CONFIRM with a car to sell
  Sell = 19,          // SELL with a car to sell
  InfoText = 20,      // CI... with an INFO_BACK link and a carinfo.txt entry
  BuyCarConf = 21,    // BUY-CAR-CONF
  Change = 22,        // CHANGE
  PartBuyConf2 = 23,  // BUY-PARTS-CONF2
  PutOn2 = 24,        // PUTON2
  PartNeeds = 25,     // NEEDST... in the parts flow
};

// The makers with a dealer, and the works tuners with a shop of their own.
struct MakerRow {
  const char* page;  // the page names' prefix
  const char* name;
  const char* country;
};
constexpr int kMakerCount = 10;
extern const MakerRow kMakers[kMakerCount];
struct TunerRow {
  const char* page;
  const char* name;
  int maker;  // row of kMakers
};
constexpr int kTunerCount = 6;
extern const TunerRow kTuners[kTunerCount];

// The last items of every dealer page's selectable list: the rail's four
// buttons (EXIT, MAP, GO RACE, MY HOME) and one the navigation never takes.
constexpr size_t kRailItems = 5;

// One classification of the current page; a fresh one for each use.
struct View {
  Page page;
  int kind = None;
  const MakerRow* maker = nullptr;
  int sub = 0;               // page number, car-info kind or category (kCats)
  std::string shop;          // tuning-shop kinds: the tuner's or maker's page prefix
  std::string part;          // part kinds: the part id
  std::vector<int> order;    // each selectable item's link
  int current = -1;          // the link under the game's cursor
  int rail = 0;              // the list position of the rail's first button (count - 5; the count when fewer)
};

// What the dealer pages remember between frames and pages.
extern bool g_view_ok;         // the last cached classification's result
extern int g_view_kind;        // its kind, also when it failed
extern uint64_t g_view_frame;  // its frame, all ones before the first
extern bool g_used_info;       // the last car-information page was a used car's
extern bool g_part_flow;       // a part page was seen and its purchase pages not left
extern std::string g_part_shop, g_part_id;  // that part page's shop and part
extern FeTaCar g_sell_car;     // the player's car, taken on each -USED-SELL page
extern uint32_t g_sell_price;  // the sell pages' price; 0 without a car to sell

// Classifies the current page into `v`: true when the page was read, has a
// kind and every selectable item lies on a link. On false the fields set
// before the failing step stay (a page whose items do not line up keeps its
// kind). Its side effects on the remembered state are the same for the same
// page, so calling it several times a frame is harmless.
bool current(View& v);
// The car of the last car-information page, new, special or used: the low
// 12 bits of its car cell.
FeTaCar shown_car();
// Caches one classification a frame for the questions of ta_dealer.h.
void refresh();
// The first link named `name` exactly, or -1.
int link_index(const Page& page, const std::string& name);
// The maker of a car whose code begins with `c` ('a' to 'v'), or null.
const MakerRow* maker_of_code(char c);

// Forgets the remembered pages and the cached classification, as at start.
void reset();

}  // namespace ta_dealer
