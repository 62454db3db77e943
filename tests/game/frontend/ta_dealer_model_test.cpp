// The dealer page model on pages and item lists of the tests' own making
// (tests/kit/ta_page_kit.h) over a synthetic catalogue of four cars
// (car_data_kit.h) and a garage of one: each page kind and the model's
// remembered state (the parts flow, the used-car cell, the car to sell), the
// cached answers of one frame, and the answers of a page whose items do not
// line up. Names, cars and cells are plausible, not the disc's.
#include "frontend/ta_car_text.h"
#include "frontend/ta_dealer.h"
#include "frontend/ta_dealer_model.h"
#include "game/common/cars/car_data.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/tamenu_data.h"
#include "render/draw_device.h"
#include "runtime/sched.h"
#include "tests/game/common/cars/car_data_kit.h"
#include "tests/kit/ta_page_kit.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace car_data_test;
using namespace ta_dealer;
using ta_page_test::plant_page;

constexpr uint32_t kBlock = 0x80100000;
constexpr uint32_t kNewCell = kShownCar + kCarNodeCar, kUsedCell = kCarFetched + kCarNodeCar;
// Cars: 3 a NISSAN, 5 a TOYOTA, 7 a DODGE, 9 of no maker's letter.
constexpr int kNissan = 3, kToyota = 5, kDodge = 7, kNoMaker = 9;

// Five content links and the rail's five: item count 10, rail 5.
const std::vector<std::string> kLinks = {"A.HTM", "B.HTM", "C.HTM", "D.HTM", "E.HTM",
                                         "EXIT",  "MAP",   "RACE",  "HOME",  "SPARE"};

class DealerModelTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    reset();
    Section& cat = sections[kCarSectionCatalogue].records_of(10, kCatalogueSize);
    for (const auto& [n, code] : {std::pair{kNissan, "nskyn"}, {kToyota, "tsupr"}, {kDodge, "dvipr"},
                                  {kNoMaker, "bxxxx"}}) {
      cat.put_text(uint32_t(n), kCatalogueCode, code);
      cat.put32(uint32_t(n), kCatalogueName, uint32_t(n));
    }
    std::vector<std::string> names(10, "");
    for (int n : {kNissan, kToyota, kDodge, kNoMaker}) names[size_t(n)] = "CAR" + std::to_string(n);
    cat.texts({names});
    load_catalogue_block(kBlock, sections, layout);
    // The cells: a NISSAN on the new-car pages, a TOYOTA used; a garage of
    // the DODGE alone, which is the current car.
    sh(kNewCell, kNissan);
    sh(kUsedCell, kToyota);
    garage(kDodge);
    frame = 100;
  }
  void TearDown() override { reset(); }

  static void garage(int car) {
    sh(kTamenuCareer + kCareerCarCount, car < 0 ? 0 : 1);
    sh(kTamenuCareer + kCareerCar, 0);
    sh(kTamenuCareer + kCareerGarage, uint32_t(car < 0 ? 0 : car));
  }

  // Classifies the page `name` (links kLinks, cursor on item 2).
  static View view(const std::string& name, bool* ok = nullptr) {
    plant_page(name + ".HTM", kLinks, 2);
    View v;
    const bool r = current(v);
    if (ok) *ok = r;
    return v;
  }
  // The next frame's answers of the cache.
  void next_frame() { g_cpu.cycles = ++frame * kFrameCycles; }

  std::array<Section, kSections> sections{};
  Layout layout;
  uint64_t frame = 0;
};

const char* page_of(const MakerRow* m) { return m ? m->page : "none"; }

struct Want {
  const char* page;
  bool ok;
  int kind;
  const char* maker;
  int sub;
  const char* shop;
  const char* part;
};

void expect(const View& v, bool ok, const Want& w) {
  SCOPED_TRACE(w.page);
  EXPECT_EQ(ok, w.ok);
  EXPECT_EQ(v.kind, w.kind);
  EXPECT_STREQ(page_of(v.maker), w.maker);
  EXPECT_EQ(v.sub, w.sub);
  EXPECT_EQ(v.shop, w.shop);
  EXPECT_EQ(v.part, w.part);
}

TEST_F(DealerModelTest, EachPageNameFromAFreshState) {
  const Want cases[] = {
      {"NISSAN", true, Maker, "NISSAN", 0, "", ""},
      {"TVR", true, Maker, "TVR", 0, "", ""},
      {"NISSAN-NEW", true, Lineup, "NISSAN", 1, "", ""},
      {"TOYOTA-NEW2", true, Lineup, "TOYOTA", 2, "", ""},
      {"CHRYSLER-NEW", true, Lineup, "CHRYSLER", 1, "", ""},
      {"HONDA-NEW-INFO", true, CarInfo, "HONDA", 0, "", ""},
      {"SUBARU-USED-INFO", true, CarInfo, "SUBARU", 1, "", ""},
      {"MAZDA-SPECIAL", true, CarInfo, "MAZDA", 2, "", ""},
      {"MITSUBISHI-USED", true, UsedList, "MITSUBISHI", 0, "", ""},
      {"ASTON-USED-BUY", true, UsedBuy, "ASTON", 0, "", ""},
      {"CAR-SPEC", true, CarSpec, "NISSAN", 1, "", ""},
      {"CAR-SPEC2", true, CarSpec, "NISSAN", 2, "", ""},
      {"BUY-CONFIRM", true, BuyConfirm, "NISSAN", 0, "", ""},
      {"BUY", true, Buy, "NISSAN", 0, "", ""},
      {"MORE-MONEY", true, MoreMoney, "NISSAN", 0, "", ""},
      {"MAZDASPEED", true, ShopHub, "MAZDA", 0, "MAZDASPEED", ""},
      {"MAZDA-TUNEUP", true, ShopHub, "MAZDA", 0, "MAZDA", ""},
      {"NISMO", true, ShopHub, "NISSAN", 0, "NISMO", ""},
      {"TRD-MISSION", true, ShopCategory, "TOYOTA", 3, "TRD", ""},
      {"TOYOTA-TYRE", true, ShopCategory, "TOYOTA", 6, "TOYOTA", ""},
      {"TRD-MISSION11", true, ShopPart, "TOYOTA", 3, "TRD", "MISSION11"},
      {"STI-OTHERS23", true, ShopPart, "SUBARU", 7, "STI", "OTHERS23"},
      {"NISSAN-USED-SELL", true, SellCar, "NISSAN", 0, "", ""},
      {"BUY-CAR-CONF", true, BuyCarConf, "NISSAN", 0, "", ""},
      {"CHANGE", true, Change, "CHRYSLER", 0, "", ""},
      // No dealer page.
      {"NISSAN-USED-SELLX", false, None, "NISSAN", 0, "", ""},
      {"NISMO-TUNEUP", false, None, "none", 0, "", ""},
      {"TRD-MISSION9", false, None, "none", 3, "", ""},
      {"TRD-BRAKES", false, None, "none", 0, "", ""},
      {"NISSAN-", false, None, "NISSAN", 0, "", ""},
      {"FORD-USED-SELL", false, None, "none", 0, "", ""},
      {"SELL", false, None, "none", 0, "", ""},
      {"SELL-CONFIRM", false, None, "none", 0, "", ""},
      {"PUTON", false, None, "none", 0, "", ""},
      {"BUY-PARTS-CONF2", false, None, "none", 0, "", ""},
      {"NEEDSTURBO", false, None, "none", 0, "", ""},
      {"CINSKYN", false, None, "none", 0, "", ""},  // no INFO_BACK: tested as shop, car and maker page
      {"HOME", false, None, "none", 0, "", ""},
  };
  for (const Want& w : cases) {
    reset();
    sh(kNewCell, kNissan);
    bool ok = false;
    const View v = view(w.page, &ok);
    expect(v, ok, w);
  }
}

TEST_F(DealerModelTest, AClassifiedPageMapsItsItemsToItsLinks) {
  bool ok = false;
  const View v = view("NISSAN", &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(v.page.name, "NISSAN");
  EXPECT_EQ(v.page.links.size(), 10u);
  EXPECT_EQ(v.order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(v.current, 2);
  EXPECT_EQ(v.rail, 5);  // 10 items - 5
  sw(kPointerCurrent, 10);
  View w;
  EXPECT_TRUE(current(w));
  EXPECT_EQ(w.current, -1);
}

TEST_F(DealerModelTest, ThePartsFlowFromAPartPageToTheNextMakerPage) {
  const Want walk[] = {
      {"NISMO-TURBO21", true, ShopPart, "NISSAN", 4, "NISMO", "TURBO21"},
      {"BUY-PARTS-CONF", true, PartBuyConf, "NISSAN", 4, "NISMO", "TURBO21"},
      {"MORE-MONEY", true, PartMoreMoney, "NISSAN", 4, "NISMO", "TURBO21"},
      {"BUY-CONFIRM", true, PartConfirm, "NISSAN", 4, "NISMO", "TURBO21"},
      {"NEEDSTURBO", true, PartNeeds, "NISSAN", 4, "NISMO", "TURBO21"},
      {"BUYX", false, None, "none", 0, "", ""},  // begins "BUY": the flow goes on
      {"BUY-CONFIRM", true, PartConfirm, "NISSAN", 4, "NISMO", "TURBO21"},
      {"NISSAN", true, Maker, "NISSAN", 0, "", ""},  // ends the flow
      {"MORE-MONEY", true, MoreMoney, "NISSAN", 0, "", ""},
      {"BUY-CONFIRM", true, BuyConfirm, "NISSAN", 0, "", ""},
      {"NEEDSTURBO", false, None, "none", 0, "", ""},
      // The part is still remembered: these are parts-flow pages without the flow.
      {"PUTON", true, PutOn, "NISSAN", 4, "NISMO", "TURBO21"},
      {"PUTON2", true, PutOn2, "NISSAN", 4, "NISMO", "TURBO21"},
      {"BUY-PARTS-CONF2", true, PartBuyConf2, "NISSAN", 4, "NISMO", "TURBO21"},
      {"BUY-CONFIRM", true, BuyConfirm, "NISSAN", 0, "", ""},
      {"TRD-MISSION", true, ShopCategory, "TOYOTA", 3, "TRD", ""},  // a category page starts nothing
      {"BUY-CONFIRM", true, BuyConfirm, "NISSAN", 0, "", ""},
      {"TOYOTA-MUFFLER3", true, ShopPart, "TOYOTA", 0, "TOYOTA", "MUFFLER3"},
      {"BUY-CONFIRM", true, PartConfirm, "TOYOTA", 0, "TOYOTA", "MUFFLER3"},
  };
  for (const Want& w : walk) {
    bool ok = false;
    const View v = view(w.page, &ok);
    expect(v, ok, w);
  }
  EXPECT_TRUE(g_part_flow);
  EXPECT_EQ(g_part_shop, "TOYOTA");
  EXPECT_EQ(g_part_id, "MUFFLER3");
}

TEST_F(DealerModelTest, APartsFlowPageTakesItsMakerFromTheShopName) {
  const struct {
    const char *shop, *maker;
  } cases[] = {{"TRD", "TOYOTA"},       {"TOYOTA", "TOYOTA"},         {"NISMO", "NISSAN"},
               {"NISSAN", "NISSAN"},    {"MUGEN", "HONDA"},           {"HONDA", "HONDA"},
               {"STI", "SUBARU"},       {"SUBARU", "SUBARU"},         {"MAZDASPEED", "MAZDA"},
               {"MAZDA", "MAZDA"},      {"RALLIART", "MITSUBISHI"},   {"MITSUBISHI", "MITSUBISHI"},
               {"ASTON", "ASTON"},      {"CHEVROLET", "CHEVROLET"},   {"TVR", "TVR"},
               {"CHRYSLER", "CHRYSLER"}, {"DODGE", "none"},            {"", "none"}};
  for (const auto& c : cases) {
    g_part_shop = c.shop;
    g_part_id = "ENGINE42";
    bool ok = false;
    const View v = view("PUTON", &ok);
    EXPECT_TRUE(ok) << c.shop;
    EXPECT_STREQ(page_of(v.maker), c.maker) << c.shop;
    EXPECT_EQ(v.sub, 2);
  }
  g_part_id = "ENGINE4";  // no part
  View none;
  EXPECT_FALSE(current(none));
}

TEST_F(DealerModelTest, TheUsedCarCellServesThePagesAfterAUsedCarsInformation) {
  const Want walk[] = {
      {"CAR-SPEC", true, CarSpec, "NISSAN", 1, "", ""},
      {"HONDA-USED-INFO", true, CarInfo, "HONDA", 1, "", ""},
      {"CAR-SPEC", true, CarSpec, "TOYOTA", 1, "", ""},
      {"HONDA", true, Maker, "HONDA", 0, "", ""},  // changes nothing
      {"BUY", true, Buy, "TOYOTA", 0, "", ""},
      {"BUY-CAR-CONF", true, BuyCarConf, "TOYOTA", 0, "", ""},
      {"HONDA-SPECIAL", true, CarInfo, "HONDA", 2, "", ""},
      {"CAR-SPEC2", true, CarSpec, "NISSAN", 2, "", ""},
  };
  for (const Want& w : walk) {
    bool ok = false;
    const View v = view(w.page, &ok);
    expect(v, ok, w);
  }
}

TEST_F(DealerModelTest, CarPagesWithoutTheirCar) {
  sh(kNewCell, 150);  // past the catalogue's ten records: no car
  garage(-1);
  const Want cases[] = {
      {"CAR-SPEC", true, CarSpec, "none", 1, "", ""},
      {"BUY-CONFIRM", false, None, "none", 0, "", ""},
      {"BUY", false, None, "none", 0, "", ""},
      {"MORE-MONEY", false, None, "none", 0, "", ""},
      {"BUY-CAR-CONF", false, None, "none", 0, "", ""},
      {"CHANGE", false, None, "none", 0, "", ""},
  };
  for (const Want& w : cases) {
    bool ok = false;
    const View v = view(w.page, &ok);
    expect(v, ok, w);
  }
  sh(kNewCell, kNoMaker);  // a car whose letter has no maker
  bool ok = false;
  EXPECT_STREQ(page_of(view("BUY", &ok).maker), "none");
  EXPECT_TRUE(ok);
}

TEST_F(DealerModelTest, TheSellPagesShowTheCarTakenOnTheTradeInPage) {
  g_sell_price = 1234;
  bool ok = false;
  View v;
  EXPECT_EQ(view("SELL", &ok).kind, None);
  EXPECT_FALSE(ok);
  v = view("TOYOTA-USED-SELL", &ok);
  expect(v, ok, {"TOYOTA-USED-SELL", true, SellCar, "TOYOTA", 0, "", ""});
  EXPECT_TRUE(g_sell_car.found);
  EXPECT_EQ(g_sell_car.code, "dvipr");
  EXPECT_EQ(g_sell_price, 1234u);  // kept with a car to sell
  garage(kNissan);                 // the player changes car: the sell pages keep the one taken
  v = view("SELL", &ok);
  expect(v, ok, {"SELL", true, Sell, "CHRYSLER", 0, "", ""});
  v = view("SELL-CONFIRM", &ok);
  expect(v, ok, {"SELL-CONFIRM", true, SellConfirm, "CHRYSLER", 0, "", ""});
  garage(-1);
  v = view("NISSAN-USED-SELL", &ok);
  expect(v, ok, {"NISSAN-USED-SELL", true, SellCar, "NISSAN", 0, "", ""});
  EXPECT_FALSE(g_sell_car.found);
  EXPECT_EQ(g_sell_price, 0u);
  view("SELL", &ok);
  EXPECT_FALSE(ok);
}

TEST_F(DealerModelTest, MakerOfCode) {
  const struct {
    char c;
    const char *page, *name;
  } cases[] = {{'n', "NISSAN", "NISSAN"},         {'d', "CHRYSLER", "DODGE"},
               {'a', "MAZDA", "MAZDA"},           {'c', "CHEVROLET", "CHEVROLET"},
               {'h', "HONDA", "HONDA / ACURA"},   {'l', "ASTON", "ASTON MARTIN"},
               {'m', "MITSUBISHI", "MITSUBISHI"}, {'s', "SUBARU", "SUBARU"},
               {'t', "TOYOTA", "TOYOTA"},         {'v', "TVR", "TVR"}};
  for (const auto& c : cases) {
    ASSERT_NE(maker_of_code(c.c), nullptr) << c.c;
    EXPECT_STREQ(maker_of_code(c.c)->page, c.page);
    EXPECT_STREQ(maker_of_code(c.c)->name, c.name);
  }
  for (char c : std::string("befgijkopqruwzNDA`{") + char(0) + char(0xee))
    EXPECT_EQ(maker_of_code(c), nullptr) << int(c);
}

TEST_F(DealerModelTest, LinkIndexIsTheFirstExactName) {
  Page p{"P", {{false, 0, 0, 0, 0, "INFO"}, {false, 0, 0, 0, 0, "INFO_BACK"}, {false, 0, 0, 0, 0, "INFO_BACK"}}};
  EXPECT_EQ(link_index(p, "INFO_BACK"), 1);
  EXPECT_EQ(link_index(p, "INFO"), 0);
  EXPECT_EQ(link_index(p, "info_back"), -1);
  EXPECT_EQ(link_index(p, "INFO_BAC"), -1);
}

// The questions of the rest of the program, by kind.
TEST_F(DealerModelTest, TheFourQuestionsByKind) {
  const struct {
    const char* page;
    int dealer;
    bool showroom, shop;
  } cases[] = {
      {"NISSAN", 1, false, false},           {"NISSAN-NEW", 1, false, false},
      {"NISSAN-NEW-INFO", 1, true, false},   {"NISSAN-USED", 1, false, false},
      {"NISSAN-USED-BUY", 1, false, false},  {"CAR-SPEC", 1, false, false},
      {"BUY-CONFIRM", 1, false, false},      {"BUY", 1, false, false},
      {"MORE-MONEY", 1, false, false},       {"NISMO", 1, false, true},
      {"NISMO-TURBO", 1, false, true},       {"NISMO-TURBO21", 1, true, true},
      {"BUY-CONFIRM", 1, false, true},       {"BUY-PARTS-CONF", 1, false, true},
      {"PUTON", 1, false, true},             {"MORE-MONEY", 1, false, true},
      {"NEEDSTX", 1, false, true},           {"BUY-PARTS-CONF2", 1, false, true},
      {"PUTON2", 1, false, true},            {"NISSAN-USED-SELL", 1, true, false},
      {"SELL-CONFIRM", 1, false, false},     {"SELL", 1, false, false},
      {"BUY-CAR-CONF", 1, false, false},     {"CHANGE", 1, false, false},
      {"HOME", 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    next_frame();
    plant_page(std::string(c.page) + ".HTM", kLinks, 0);
    EXPECT_EQ(ta_dealer_page(), c.dealer);
    EXPECT_EQ(ta_dealer_showroom(), c.showroom);
    EXPECT_EQ(ta_dealer_parts_shop(), c.shop);
    // On a new car's information page, the new-car cell: car 3.
    EXPECT_EQ(ta_dealer_info_entry(), std::string(c.page) == "NISSAN-NEW-INFO" ? kNissan : -1);
  }
}

TEST_F(DealerModelTest, TheInfoEntryIsTheWholeCellTheUsedFlagSelects) {
  sh(kUsedCell, 0xf000 | kToyota);
  sh(kNewCell, 0x3000 | kNissan);
  next_frame();
  plant_page("TOYOTA-USED-INFO.HTM", kLinks);
  EXPECT_EQ(ta_dealer_info_entry(), 0xf005);  // all 16 bits
  View v;
  plant_page("CAR-SPEC.HTM", kLinks);
  ASSERT_TRUE(current(v));
  EXPECT_STREQ(page_of(v.maker), "TOYOTA");  // the low 12 bits: car 5
  next_frame();
  plant_page("TOYOTA-NEW-INFO.HTM", kLinks);
  EXPECT_EQ(ta_dealer_info_entry(), 0x3003);
  next_frame();
  plant_page("TOYOTA-NEW.HTM", kLinks);
  EXPECT_EQ(ta_dealer_info_entry(), -1);
}

TEST_F(DealerModelTest, APageWhoseItemsDoNotLineUpKeepsItsKind) {
  const struct {
    const char* page;
    int kind;
    bool shop;
  } cases[] = {{"NISMO", ShopHub, true},
               {"NISMO-TURBO21", ShopPart, true},
               {"NISSAN-NEW-INFO", CarInfo, false},
               {"NISSAN-USED-SELL", SellCar, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    next_frame();
    plant_page(std::string(c.page) + ".HTM", kLinks);
    sh(ta_page_test::kItemList + 8 * 3, 7);  // item 3 off its link
    View v;
    EXPECT_FALSE(current(v));
    EXPECT_EQ(v.kind, c.kind);
    EXPECT_EQ(v.order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ta_dealer_parts_shop(), c.shop);
    EXPECT_EQ(ta_dealer_page(), 0);
    EXPECT_FALSE(ta_dealer_showroom());
    EXPECT_EQ(ta_dealer_info_entry(), -1);
    EXPECT_EQ(g_view_kind, c.kind);
  }
}

// A page beside the rail ends its list in the rail's five items. One with
// fewer (a page the game does not make) is left to the game's own picture
// rather than lighting a rail button that is not there; five items are the
// rail alone, its EXIT the first item. A dialog (no rail beside it) may
// have fewer: its rail lies past its list, every link its own.
TEST_F(DealerModelTest, AListTooShortForTheRailIsNoPageBesideTheRail) {
  const struct {
    const char* page;
    std::vector<std::string> links;
    bool ok;
    int kind, rail;
  } cases[] = {{"TOYOTA", {"NEWCAR"}, false, Maker, 0},
               {"TOYOTA", {"NEWCAR", "SAVE"}, false, Maker, 0},
               {"TOYOTA-NEW-INFO", {"A.HTM", "EXIT", "MAP", "RACE"}, false, CarInfo, 0},
               {"NISMO", {"EXIT", "MAP", "RACE", "HOME"}, false, ShopHub, 0},
               {"TOYOTA", {"EXIT", "MAP", "RACE", "HOME", "SPARE"}, true, Maker, 0},
               {"TOYOTA", {"A.HTM", "EXIT", "MAP", "RACE", "HOME", "SPARE"}, true, Maker, 1},
               {"BUY-CONFIRM", {"BUY_OK", "CANCEL"}, true, BuyConfirm, 2},
               {"BUY", {"OK"}, true, Buy, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " of " + std::to_string(c.links.size()));
    next_frame();
    plant_page(std::string(c.page) + ".HTM", c.links, 0);
    View v;
    EXPECT_EQ(current(v), c.ok);
    EXPECT_EQ(v.kind, c.kind);
    EXPECT_EQ(v.rail, c.rail);
    EXPECT_GE(v.rail, 0);
    EXPECT_EQ(ta_dealer_page(), c.ok ? 1 : 0);
  }
}

TEST_F(DealerModelTest, OneClassificationAFrame) {
  next_frame();
  plant_page("NISMO.HTM", kLinks);
  EXPECT_TRUE(ta_dealer_parts_shop());
  EXPECT_EQ(g_view_frame, frame);
  plant_page("NISSAN-NEW-INFO.HTM", kLinks);  // the same frame: the page read before answers
  EXPECT_TRUE(ta_dealer_parts_shop());
  EXPECT_FALSE(ta_dealer_showroom());
  EXPECT_EQ(ta_dealer_info_entry(), -1);
  g_cpu.cycles += kFrameCycles - 1;  // still the frame
  EXPECT_TRUE(ta_dealer_parts_shop());
  g_cpu.cycles += 1;
  EXPECT_FALSE(ta_dealer_parts_shop());
  EXPECT_TRUE(ta_dealer_showroom());
  EXPECT_EQ(g_view_frame, frame + 1);
  // Frames nobody asks in leave the answer as it was.
  plant_page("HOME.HTM", kLinks);
  g_cpu.cycles += 10 * kFrameCycles;
  EXPECT_EQ(g_view_kind, CarInfo);
  EXPECT_EQ(ta_dealer_page(), 0);
}

// Bad input: random page names out of the model's own words and random
// item cells never crash and never classify without a match.
TEST_F(DealerModelTest, RandomNamesAndItemCells) {
  const char* words[] = {"NISSAN", "-", "USED", "SELL", "NISMO", "TURBO", "21", "BUY", "CI", "NEEDST",
                         "PUTON", "2",  "MORE-MONEY", "INFO", "TUNEUP", "X", "CONF", "MAZDA", "SPEED"};
  uint32_t seed = 161;
  auto rnd = [&seed] { return seed = seed * 1103515245 + 12345, seed >> 8; };
  for (int round = 0; round < 300; ++round) {
    std::string name;
    for (uint32_t k = rnd() % 5; k-- > 0;) name += words[rnd() % std::size(words)];
    plant_page(name + ".HTM", kLinks, rnd() % 12);
    if (rnd() % 4 == 0) sw(kPointerItemCount, rnd());
    if (rnd() % 4 == 0) sw(kPointerItems, rnd() | 0x80000000);
    View v;
    if (current(v)) {
      EXPECT_NE(v.kind, None) << name;
      EXPECT_FALSE(v.order.empty());
    }
  }
}

// A car's description page needs its entry in carinfo.txt, read once a
// run: in a child process of its own, with the file where the program looks.
TEST_F(DealerModelTest, ADescriptionPageWithItsEntryInCarinfo) {
  const std::string path = car_text_path(render_module_dir());
  EXPECT_EXIT(
      {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs("[CINSKYN]\ntitle=SKYLINE\np=A car.\n[CITSUPR]\ntitle=SUPRA\n", f);
        std::fclose(f);
        std::vector<std::string> links = kLinks;
        links[1] = "INFO_BACK";
        bool ok = true;
        for (const auto& [page, kind, maker] :
             {std::tuple{"CINSKYN", int(InfoText), "NISSAN"}, {"CITSUPR", int(None), "none"},
              {"CIXX", int(None), "none"}}) {
          plant_page(std::string(page) + ".HTM", links);
          View v;
          ok = ok && current(v) == (kind != None) && v.kind == kind && page_of(v.maker) == std::string(maker);
        }
        g_cpu.cycles += kFrameCycles;
        plant_page("CINSKYN.HTM", links);
        ok = ok && ta_dealer_page() == 1 && ta_dealer_showroom() && !ta_dealer_parts_shop();
        std::filesystem::remove(path);
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace
