// The tuning shops' pages and the dealer cursor on career pages of the
// tests' own making (tests/kit/ta_page_kit.h: link i at (100, 60 + 30 i),
// one selectable item per link) over home_kit.h's synthetic car data block,
// with synthetic captured text runs. Expected texts, places and list
// positions follow the pages' and the navigation's rules.
#include <algorithm>
#include <string>
#include <vector>

#include "frontend/ta_dealer_frame.h"
#include "frontend/ta_dealer_kit.h"
#include "frontend/ta_dealer_shop.h"
#include "frontend/ta_parts_catalogue.h"
#include "frontend/ta_screens.h"
#include "game/tamenu/pages/page_pointer.h"
#include "settings/config.h"
#include "tests/frontend/dealer_kit.h"
#include "tests/kit/ta_page_kit.h"

namespace {

using namespace ta_dealer;
using namespace dealer_kit;
using fe_kit::find_text;
using ta_page_test::plant_page;

class ShopTest : public DealerTest {
 protected:
  void SetUp() override {
    DealerTest::SetUp();
    reset();
    nav_reset();
    g_part_price = 0;
  }
  void TearDown() override {
    reset();
    nav_reset();
    DealerTest::TearDown();
  }
  // The page `file` with `links` and the rail, classified.
  static View view(const std::string& file, const std::vector<std::string>& links, uint32_t cursor = 0) {
    plant_page(file + ".HTM", with_rail(links), cursor);
    View v;
    EXPECT_TRUE(current(v)) << file;
    return v;
  }
  std::vector<UiItem> hub(const View& v) { return draw([&](FeCanvas& c) { shop_hub(c, v); }); }
  std::vector<UiItem> category(const View& v) { return draw([&](FeCanvas& c) { shop_category(c, v); }); }
  std::vector<UiItem> part(const View& v) { return draw([&](FeCanvas& c) { shop_part(c, v); }); }
  // An image operation of the last drawing by name, null for none.
  const FeOp* image(const std::string& name) const {
    for (const FeOp& o : ops)
      if (o.kind == FeOp::kImage && o.name == name) return &o;
    return nullptr;
  }
  // The value of the stat row labelled `label`: the text right of it on its line.
  static std::string stat_value(const std::vector<UiItem>& got, const std::string& label) {
    const UiItem* l = find_text(got, label);
    if (!l) return "<none>";
    for (const UiItem& it : got)
      if (it.kind == UiItem::kText && &it != l && std::fabs(it.y0 - l->y0) < 8 && it.x0 > l->x0 + 100) return it.text;
    return "";
  }
  // Rows of the game's text in the part page's figure box, one run each.
  static void figures(const std::vector<std::string>& rows) {
    int y = 280;
    for (const std::string& r : rows) {
      run(r.c_str(), 440, y, 440 + std::min(88, 8 * int(r.size())), y + 10);
      y += 20;
    }
    end_frame();
  }
  static int cursor() { return int(int32_t(lw(kPointerCurrent))); }
};

// --- Shop names and crumbs

TEST_F(ShopTest, ShopNamesAndCrumbs) {
  View v = view("NISSAN-TUNEUP", {});
  EXPECT_STREQ(shop_name(v), "TUNE UP");
  EXPECT_EQ(shop_crumb(v, nullptr), "SIMULATION MODE  /  NISSAN");
  v = view("NISMO", {});
  EXPECT_EQ(shop_crumb(v, "TURBO"), "SIMULATION MODE  /  NISSAN  /  NISMO  /  TURBO");
  v = view("STI", {});
  EXPECT_STREQ(shop_name(v), "STi");
  View none;
  none.shop = "TRD";
  EXPECT_EQ(shop_crumb(none, nullptr), "SIMULATION MODE  /  DEALER  /  TRD");
  EXPECT_STREQ(category_tile(6), "parttile_tire");
  EXPECT_STREQ(category_tile(8), "parttile_engine");
  EXPECT_STREQ(category_tile(-1), "parttile_engine");
}

// --- The hub

TEST_F(ShopTest, TheMakersOwnHubAndATunersHub) {
  std::vector<UiItem> got = hub(view("NISSAN-TUNEUP", {"NISSAN-MUFFLER.HTM"}, 5));
  EXPECT_NE(find_text(got, "TUNE UP"), nullptr);
  EXPECT_NE(find_text_at(got, "TUNING PARTS", 1434), nullptr);
  EXPECT_NE(find_text_at(got, "NISSAN", 1434), nullptr);
  EXPECT_NE(find_text(got, "SIMULATION MODE  /  NISSAN"), nullptr);
  EXPECT_NE(find_text_at(got, "The maker's own tuning parts, fitted to the car you drive.", 96), nullptr);
  got = hub(view("NISMO", {"NISMO-MUFFLER.HTM"}, 5));
  EXPECT_NE(find_text_at(got, "WORKS TUNER", 1434), nullptr);
  EXPECT_NE(find_text_at(got, "NISMO", 1434), nullptr);
  EXPECT_NE(find_text_at(got, "Works tuning parts from NISMO, fitted to the car you drive.", 96), nullptr);
}

TEST_F(ShopTest, TilesStandByCategoryWhateverTheLinkOrder) {
  // The tires' link first on the page: column 2, row 1 (X 838, Y 570); the
  // 148 square image centred 123.5 in and 118 down. The cursor on the rail.
  View v = view("NISMO", {"NISMO-TYRE.HTM", "NISMO-MUFFLER.HTM", "TRD-BRAKE.HTM", "NISMO-NOTHING.HTM"}, 4);
  std::vector<UiItem> got = hub(v);
  const FeOp* tire = image("parttile_tire");
  ASSERT_NE(tire, nullptr);
  EXPECT_FLOAT_EQ(tire->x0, 838 + 123.5f - 74);
  EXPECT_FLOAT_EQ(tire->y0, 570 + 118 - 74);
  const FeOp* muffler = image("parttile_muffler");
  ASSERT_NE(muffler, nullptr);
  EXPECT_FLOAT_EQ(muffler->x0, 300 + 123.5f - 74);
  EXPECT_FLOAT_EQ(muffler->y0, 236 + 118 - 74);
  EXPECT_EQ(image("parttile_brake"), nullptr);  // another shop's link
  EXPECT_NE(find_text_at(got, "Choose a category of parts.", 1434), nullptr);
  // Selected, the tile rises 8 and the side panel tells of it.
  got = hub(view("NISMO", {"NISMO-TYRE.HTM", "NISMO-MUFFLER.HTM"}, 0));
  tire = image("parttile_tire");
  ASSERT_NE(tire, nullptr);
  EXPECT_FLOAT_EQ(tire->y0, 570 - 8 + 118 - 74);
  EXPECT_EQ(tire->tint, 0xffffffffu);
  EXPECT_EQ(image("parttile_muffler")->tint, 0xffd4c8c4u);
  EXPECT_NE(find_text_at(got, "TIRES", 1434), nullptr);
  EXPECT_EQ(find_text_at(got, "Choose a category of parts.", 1434), nullptr);
}

TEST_F(ShopTest, WithoutARailEveryLinkIsContent) {
  View v = view("NISMO", {"NISMO-TURBO.HTM"});
  v.rail = -1;
  v.page.links.push_back({false, 0, 0, 1, 1, "NISMO-BRAKE.HTM"});
  hub(v);
  EXPECT_NE(image("parttile_brake"), nullptr);
  v.rail = int(v.order.size());
  hub(v);
  EXPECT_NE(image("parttile_brake"), nullptr);
}

// --- A category

TEST_F(ShopTest, CategoryCardsAndTheirVersionLines) {
  const std::vector<UiItem> got =
      category(view("NISMO-ENGINE", {"NISMO-ENGINE41.HTM", "NISMO-ENGINE1.HTM", "NISMO-HOME.HTM"}, 1));
  // One card per part link, 122 apart; the selected one shifted 18.
  const UiItem* stages = find_text_at(got, "Choose from stages", 362);
  ASSERT_NE(stages, nullptr);
  EXPECT_FLOAT_EQ(stages->y0, 236 + 76);
  const UiItem* one = find_text_at(got, "One version", 362 + 18);
  ASSERT_NE(one, nullptr);
  EXPECT_FLOAT_EQ(one->y0, 236 + 122 + 76);
  EXPECT_NE(find_text_at(got, "Sports ROM", 1190), nullptr);  // the selected part in the side panel
  const std::vector<UiItem> several = category(view("NISMO-MUFFLER", {"NISMO-MUFFLER1.HTM"}, 5));
  EXPECT_NE(find_text_at(several, "Choose from several versions", 362), nullptr);
  EXPECT_TRUE(has_text_starting(several, "Air filter"));
}

// --- The part page

TEST_F(ShopTest, ThePriceAgainstTheCredits) {
  const View v = view("NISMO-TURBO21", {"BUY"}, 0);
  struct Case {
    uint32_t money;
    const char* line;
  } cases[] = {{11999, "Not enough credits"}, {12000, "Credits after: 0 Cr."}, {15500, "Credits after: 3,500 Cr."}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.money);
    set_credits(k.money);
    figures({"12,000 Cr."});
    const std::vector<UiItem> got = part(v);
    EXPECT_EQ(g_part_price, 12000u);
    EXPECT_EQ(stat_value(got, "PRICE"), "12,000 Cr.");
    EXPECT_NE(find_text(got, k.line), nullptr);
  }
}

TEST_F(ShopTest, PurchasedAboveThePrice) {
  set_credits(100);
  figures({"Purchased", "12,000 Cr."});
  const std::vector<UiItem> got = part(view("NISMO-TURBO21", {"BUY"}, 0));
  EXPECT_EQ(stat_value(got, "PRICE"), "Purchased");
  EXPECT_NE(find_text(got, "Already fitted"), nullptr);
  EXPECT_EQ(g_part_price, 12000u);
}

TEST_F(ShopTest, PowerRows) {
  struct Case {
    std::vector<std::string> rows;
    const char* now;   // null: no power rows
    const char* with;
  } cases[] = {
      {{"280HP", "310 HP"}, "280 HP", "310 HP  (+30)"},
      {{"310HP", "280HP"}, "310 HP", "280 HP  (-30)"},
      {{"280HP"}, "280 HP", ""},
      {{"280HP", "300HP", "310HP"}, "280 HP", "310 HP  (+30)"},
      {{"HP"}, nullptr, nullptr},
      {{"0HP", "4294967295HP"}, "0 HP", "4294967295 HP  (+4294967295)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rows.size());
    figures(k.rows);
    const std::vector<UiItem> got = part(view("NISMO-TURBO21", {"BUY"}, 0));
    if (!k.now) {
      EXPECT_EQ(find_text(got, "POWER NOW"), nullptr);
      EXPECT_EQ(g_part_price, 0u);  // "HP" alone is no price either
      continue;
    }
    EXPECT_EQ(stat_value(got, "POWER NOW"), k.now);
    EXPECT_EQ(stat_value(got, "WITH THIS PART"), k.with);
  }
}

TEST_F(ShopTest, NoPriceAndNoBuyLink) {
  figures({});
  std::vector<UiItem> got = part(view("NISMO-TURBO21", {"BUY"}, 0));
  EXPECT_EQ(stat_value(got, "PRICE"), "No car");
  EXPECT_NE(find_text(got, "You have no car to fit it to"), nullptr);
  g_part_price = 5;
  got = part(view("NISMO-TURBO21", {"NISMO-TURBO22.HTM"}, 0));
  EXPECT_EQ(g_part_price, 0u);
  EXPECT_EQ(find_text(got, "BUY"), nullptr);
  EXPECT_EQ(find_text(got, "You have no car to fit it to"), nullptr);
}

TEST_F(ShopTest, ChipRows) {
  // Stabilizers: front and rear rows of three, the page's own chip shown.
  View v = view("NISMO-SUSPENSION22", {"NISMO-SUSPENSION21.HTM", "NISMO-SUSPENSION22.HTM", "NISMO-SUSPENSION23.HTM",
                                       "NISMO-SUSPENSION24.HTM", "NISMO-SUSPENSION25.HTM", "NISMO-SUSPENSION26.HTM",
                                       "BUY"});
  std::vector<ChipRow> rows = part_chip_rows(v);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].title, "Front");
  EXPECT_EQ(rows[1].title, "Rear");
  ASSERT_EQ(rows[0].chips.size(), 3u);
  EXPECT_EQ(rows[0].chips[1].label, "Medium");
  EXPECT_EQ(rows[0].chips[1].link, 1);
  EXPECT_TRUE(rows[0].chips[1].shown);
  EXPECT_FALSE(rows[1].chips[1].shown);
  EXPECT_EQ(rows[1].chips[2].link, 5);
  const std::vector<UiItem> got = part(v);
  EXPECT_NE(find_text_at(got, "FRONT", 300), nullptr);
  EXPECT_NE(find_text_at(got, "REAR", 300), nullptr);
  // Four stages share their first word: one untitled row.
  rows = part_chip_rows(view("NISMO-TURBO21", {"NISMO-TURBO21.HTM", "NISMO-TURBO22.HTM", "NISMO-TURBO23.HTM",
                                               "NISMO-TURBO24.HTM"}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].title, "");
  EXPECT_EQ(rows[0].chips.size(), 4u);
  EXPECT_EQ(rows[0].chips[3].label, "Stage 4");
  // One label without a blank: no grouping.
  rows = part_chip_rows(view("NISMO-SUSPENSION21", {"NISMO-SUSPENSION21.HTM", "NISMO-SUSPENSION22.HTM",
                                                    "NISMO-SUSPENSION24.HTM", "NISMO-SUSPENSION11.HTM"}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].chips[3].label, "Sports");
}

TEST_F(ShopTest, TireFamiliesAndCompounds) {
  using ta_page_test::KitLink;
  std::vector<KitLink> links = {{2, {100, 60, 20}, "NISMO-TYRE11.HTM"}, {2, {200, 60, 20}, "NISMO-TYRE21.HTM"}};
  const char* compounds[] = {"NISMO-TYRE11.HTM", "NISMO-TYRE12.HTM", "NISMO-TYRE13.HTM", "NISMO-TYRE14.HTM"};
  for (int i = 0; i < 4; ++i) links.push_back({1, {uint16_t(100 + 60 * i), 200, uint16_t(140 + 60 * i), 220}, compounds[i]});
  for (int i = 0; i < 5; ++i) links.push_back({1, {10, uint16_t(300 + 30 * i), 30, uint16_t(320 + 30 * i)}, "R"});
  ta_page_test::plant_links("NISMO-TYRE12.HTM", links);
  View v;
  ASSERT_TRUE(current(v));
  const std::vector<ChipRow> rows = part_chip_rows(v);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].title, "");
  EXPECT_EQ(rows[0].chips[0].label, "Semi-Racing Tires");
  EXPECT_TRUE(rows[0].chips[0].shown);
  EXPECT_FALSE(rows[0].chips[1].shown);
  EXPECT_EQ(rows[1].title, "Hard");
  EXPECT_EQ(rows[1].chips[1].label, "/ Soft");
  EXPECT_TRUE(rows[1].chips[1].shown);
  EXPECT_EQ(rows[2].title, "Soft");
}

TEST_F(ShopTest, ThePartsPicture) {
  part(view("NISMO-OTHERS1", {"BUY"}));
  bool game = false;
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kPicture) {
      game = true;
      EXPECT_NEAR(o.x1 - o.x0, 556.4f, 1e-3f);
      EXPECT_NEAR(o.y1 - o.y0, 314.6f, 1e-3f);
      EXPECT_NEAR((o.x0 + o.x1) / 2, 695, 1e-3f);
    }
  EXPECT_TRUE(game);
  part(view("NISMO-OTHERS21", {"BUY"}));
  const FeOp* weight = image("partpic_weight");
  ASSERT_NE(weight, nullptr);
  EXPECT_FLOAT_EQ(weight->x1 - weight->x0, 726);
  EXPECT_FLOAT_EQ(weight->y1 - weight->y0, 330);
  EXPECT_EQ(part_picture("OTHERS1"), nullptr);
  EXPECT_STREQ(part_picture("MISSION22"), "partpic_clutch");
}

TEST_F(ShopTest, BadInputDrawsLess) {
  // 41 links, names of 200 bytes, a price of 40 digits, the cursor far off.
  std::vector<std::string> names(36, "NISMO-TURBO2" + std::string(188, '9') + ".HTM");
  plant_page("NISMO-TURBO21.HTM", with_rail(names), 0x7fffffff);
  figures({std::string(40, '9')});
  View v;
  current(v);
  const std::vector<UiItem> got = part(v);
  EXPECT_EQ(g_part_price, 4294967295u);
  EXPECT_TRUE(fe_kit::all_finite(got));
  EXPECT_EQ(ta_dealer_nav(1), -1);
  ta_dealer_frame();
}

// --- The cursor on arrival

TEST_F(ShopTest, BackOnTheHubTheCursorLandsOnTheCategoryJustLeftOnce) {
  plant_page("NISMO-TURBO.HTM", with_rail({"NISMO-TURBO21.HTM"}));
  ta_dealer_frame();
  plant_page("NISMO.HTM", with_rail({"NISMO-MUFFLER.HTM", "NISMO-TURBO.HTM", "NISMO-TURBO.HTM"}), 0);
  ta_dealer_frame();
  EXPECT_EQ(cursor(), 1);
  sw(kPointerCurrent, 0);  // the player moves on: not overridden
  ta_dealer_frame();
  EXPECT_EQ(cursor(), 0);
  // From another shop's category the game's cursor stays.
  plant_page("TRD-TURBO.HTM", with_rail({"TRD-TURBO21.HTM"}));
  ta_dealer_frame();
  plant_page("NISMO.HTM", with_rail({"NISMO-MUFFLER.HTM", "NISMO-TURBO.HTM"}), 0);
  ta_dealer_frame();
  EXPECT_EQ(cursor(), 0);
}

TEST_F(ShopTest, OnAPartPageTheCursorLandsOnItsChipOrOnBuy) {
  const std::vector<std::string> links = {"NISMO-MISSION21.HTM", "NISMO-MISSION22.HTM", "BUY"};
  plant_page("NISMO-MISSION21.HTM", with_rail(links), 2);
  ta_dealer_frame();
  plant_page("NISMO-MISSION22.HTM", with_rail(links), 0);
  ta_dealer_frame();
  EXPECT_EQ(cursor(), 1);
  EXPECT_EQ(g_nav_last_own, 1);
  // From the category page: on BUY.
  plant_page("NISMO-MISSION.HTM", with_rail({"NISMO-MISSION21.HTM", "NISMO-MISSION22.HTM"}), 0);
  ta_dealer_frame();
  plant_page("NISMO-MISSION22.HTM", with_rail(links), 0);
  ta_dealer_frame();
  EXPECT_EQ(cursor(), 2);
  // Without BUY and chips nothing is placed.
  plant_page("NISMO-MISSION4.HTM", with_rail({"A"}), 3);
  ta_dealer_frame();
  EXPECT_EQ(cursor(), 3);
  // Back on the category: the card of the part last looked at.
  plant_page("NISMO-MISSION.HTM", with_rail({"NISMO-MISSION11.HTM", "NISMO-MISSION4.HTM"}), 0);
  ta_dealer_frame();
  EXPECT_EQ(cursor(), 1);
}

TEST_F(ShopTest, WithTheRedrawnMenusOffNothingIsPlacedOrMoved) {
  config_set_mem("video.menu_art", "0");
  plant_page("NISMO-TURBO.HTM", with_rail({"A", "NISMO-TURBO21.HTM"}), 0);
  ta_dealer_frame();
  EXPECT_EQ(cursor(), 0);
  EXPECT_EQ(ta_dealer_nav(2), -1);
  config_reset_for_tests();
  ta_dealer_frame();  // on: placed on the arrival
  EXPECT_EQ(cursor(), 1);
}

// --- The d-pad

TEST_F(ShopTest, CategoryNavigation) {
  // Items 0 and 2 lead to parts; the rail at 3.
  const std::vector<std::string> links = {"NISMO-TURBO21.HTM", "X", "NISMO-TURBO22.HTM"};
  struct Case {
    uint32_t cursor;
    int d;
    int want;
  } cases[] = {
      {0, 0, 0}, {0, 2, 2}, {2, 2, 2}, {2, 0, 0}, {0, 3, 3}, {2, 1, 2}, {1, 1, 0},   // content
      {3, 0, 3}, {6, 2, 6}, {4, 0, 3}, {5, 2, 6}, {3, 1, 0}, {3, 3, 3},              // the rail
      {0x7fffffff, 0, 3}, {0xffffffff, 2, 4},                                       // off the list: the rail
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.cursor << " " << k.d);
    plant_page("NISMO-TURBO.HTM", with_rail(links), k.cursor);
    EXPECT_EQ(ta_dealer_nav(k.d), k.want);
  }
  // Right from the rail: back to the item last stood on.
  plant_page("NISMO-TURBO.HTM", with_rail(links), 2);
  ta_dealer_frame();  // arrival: placed on the first part item
  sw(kPointerCurrent, 2);
  ta_dealer_frame();  // stood on item 2
  sw(kPointerCurrent, 4);
  EXPECT_EQ(ta_dealer_nav(1), 2);
}

TEST_F(ShopTest, PartNavigation) {
  // Rows "Front" (items 0 1 2) and "Rear" (3 4), BUY at 5, the rail at 6.
  const std::vector<std::string> links = {"NISMO-SUSPENSION21.HTM", "NISMO-SUSPENSION22.HTM", "NISMO-SUSPENSION23.HTM",
                                          "NISMO-SUSPENSION24.HTM", "NISMO-SUSPENSION25.HTM", "BUY"};
  struct Case {
    uint32_t cursor;
    int d;
    int want;
  } cases[] = {
      {0, 1, 1}, {2, 1, 5}, {0, 3, 6}, {1, 3, 0}, {2, 2, 4}, {1, 2, 4}, {4, 0, 1}, {0, 0, 0}, {3, 2, 3},
      {5, 3, 4}, {5, 0, 5}, {5, 1, 5}, {6, 1, 3}, {6, 3, 6}, {9, 2, 9}, {7, 0, 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.cursor << " " << k.d);
    plant_page("NISMO-SUSPENSION21.HTM", with_rail(links), k.cursor);
    EXPECT_EQ(ta_dealer_nav(k.d), k.want);
  }
}

TEST_F(ShopTest, PagesThatDoNotNavigate) {
  plant_page("NISMO.HTM", with_rail({"NISMO-TURBO.HTM"}));
  EXPECT_EQ(ta_dealer_nav(1), -1);  // a hub
  plant_page("NOTADEALER.HTM", with_rail({"A"}));
  EXPECT_EQ(ta_dealer_nav(1), -1);
  plant_page("NISMO-TURBO.HTM", with_rail({"NISMO-TURBO21.HTM"}));
  ta_page_test::plant_items({{100, 60}, {300, 300}, {100, 120}, {100, 150}, {100, 180}, {100, 210}}, 0);
  EXPECT_EQ(ta_dealer_nav(1), -1);  // an item on no link
  plant_page("NISMO-TURBO.HTM", {"NISMO-TURBO21.HTM", "A", "B"});
  EXPECT_EQ(ta_dealer_nav(1), -1);  // too few items for the rail
}

TEST_F(ShopTest, ItemsOfCategoriesAndRowsOfParts) {
  // Part links none of whose items are selectable: only the rail's are.
  plant_page("NISMO-TURBO.HTM", with_rail({"NISMO-TURBO21.HTM", "NISMO-TURBO22.HTM"}));
  ta_page_test::plant_items({{100, 120}, {100, 150}, {100, 180}, {100, 210}, {100, 240}}, 0);
  View v;
  ASSERT_TRUE(current(v));
  EXPECT_TRUE(cat_items(v).empty());
  // A part page whose front row has no selectable chip: only the rear row.
  plant_page("NISMO-SUSPENSION21.HTM",
             with_rail({"NISMO-SUSPENSION21.HTM", "NISMO-SUSPENSION22.HTM", "NISMO-SUSPENSION24.HTM",
                        "NISMO-SUSPENSION25.HTM"}));
  ta_page_test::plant_items({{100, 120}, {100, 150}, {100, 180}, {100, 210}, {100, 240}, {100, 270}, {100, 300}}, 0);
  View p;
  ASSERT_TRUE(current(p));
  EXPECT_EQ(part_rows(p), (std::vector<std::vector<int>>{{0, 1}}));
}

TEST_F(ShopTest, CarInformationNavigation) {
  // SPEC 0, MORE 1, BUY 2, COLOUR 3, SELECT 4, PREV 5, NEXT 6, the rail at 7;
  // without COLOUR and NEXT their items lie on other links.
  struct Case {
    bool all;
    uint32_t cursor;
    int up, right, down, left;
  } cases[] = {
      {true, 0, 0, 1, 2, 3},  {true, 1, 1, 1, 2, 0},  {true, 2, 0, 2, 2, 3},  {true, 3, 4, 0, 3, 7},
      {true, 4, 4, 6, 3, 5},  {true, 5, 5, 4, 3, 7},  {true, 6, 6, 0, 3, 4},  {true, 7, 7, 3, 8, 7},
      {false, 0, 0, 1, 2, 7}, {false, 1, 1, 1, 2, 0}, {false, 2, 0, 2, 2, 7}, {false, 3, -1, -1, -1, -1},
      {false, 4, 4, 0, 4, 5}, {false, 5, 5, 4, 5, 7}, {false, 6, -1, -1, -1, -1}, {false, 7, 7, 5, 8, 7},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.all << " " << k.cursor);
    nav_reset();
    plant_page("NISSAN-NEW-INFO.HTM",
               with_rail({"CARINFO_SPEC", "CARINFO_MORE", "CARINFO_BUY", k.all ? "CARINFO_COLOR_NEXT" : "X",
                          "CAR_SELECT", "CARINFO_PREV", k.all ? "CARINFO_NEXT" : "Y"}),
               k.cursor);
    const int got[4] = {ta_dealer_nav(0), ta_dealer_nav(1), ta_dealer_nav(2), ta_dealer_nav(3)};
    EXPECT_EQ(got[0], k.up);
    EXPECT_EQ(got[1], k.right);
    EXPECT_EQ(got[2], k.down);
    EXPECT_EQ(got[3], k.left);
  }
  // Up from BUY goes back to the upper button last stood on.
  nav_reset();
  const std::vector<std::string> all = {"CARINFO_SPEC", "CARINFO_MORE", "CARINFO_BUY", "CARINFO_COLOR_NEXT",
                                        "CAR_SELECT",   "CARINFO_PREV", "CARINFO_NEXT"};
  plant_page("NISSAN-NEW-INFO.HTM", with_rail(all), 1);
  EXPECT_EQ(ta_dealer_nav(2), 2);
  plant_page("NISSAN-NEW-INFO.HTM", with_rail(all), 2);
  EXPECT_EQ(ta_dealer_nav(0), 1);
}

}  // namespace
