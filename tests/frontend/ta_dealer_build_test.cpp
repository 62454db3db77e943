// The dealer page build on career pages of the tests' own making (the page
// script and the game's selectable items planted as the page engine leaves
// them, tests/kit/ta_page_kit.h) over home_kit.h's synthetic car data block:
// which page draws what, and the sale, bought-car and part purchase dialogs
// it draws itself. Expected texts and figures follow the dialogs' rules.
#include <array>
#include <cstring>

#include "frontend/fe_cars.h"
#include "frontend/ta_dealer_build.h"
#include "frontend/ta_dealer_kit.h"
#include "frontend/ta_dealer_shop.h"
#include "frontend/ta_parts_catalogue.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/spec_page.h"
#include "tests/frontend/dealer_kit.h"
#include "tests/kit/ta_page_kit.h"

namespace {

using namespace ta_dealer;
using namespace dealer_kit;
using fe_kit::all_finite;
using fe_kit::find_text;
using ta_page_test::plant_page;

constexpr uint32_t kGlow = 0x501c70ffu;  // a lit action's glow

class DealerBuildTest : public DealerTest {
 protected:
  void SetUp() override {
    DealerTest::SetUp();
    reset();
    g_part_price = 0;
    sh(kShownCar + kCarNodeCar, 3);
    // A garage of car 3, in use.
    sh(kTamenuCareer + kCareerCarCount, 1);
    sh(kTamenuCareer + kCareerCar, 0);
    sh(kTamenuCareer + kCareerGarage, 3);
  }
  void TearDown() override {
    reset();
    DealerTest::TearDown();
  }
  // The page `file` with `links`, the cursor on item `cursor`, built.
  std::vector<UiItem> page(const std::string& file, const std::vector<std::string>& links, uint32_t cursor = 0) {
    plant_page(file + ".HTM", links, cursor);
    return build();
  }
  std::vector<UiItem> build() {
    ops.clear();
    FeCanvas c(ops, 1920, 1080);
    c.title = nullptr;
    claimed = ta_dealer_build(c);
    title = c.title;
    return items_of(ops);
  }
  // In the parts flow of the part `id` of TRD's shop.
  static void part_flow(const char* id) {
    g_part_flow = true;
    g_part_shop = "TRD";
    g_part_id = id;
  }
  static bool glows(const std::vector<UiItem>& got, float x0) {
    for (const UiItem& it : got)
      if (it.kind == UiItem::kQuad && it.colour == kGlow && it.points.size() == 8 &&
          std::fabs(it.points[6] - (x0 - 6)) < 1e-3f)
        return true;
    return false;
  }
  bool claimed = false;
  const char* title = nullptr;
};

const std::vector<std::string> kRail = {"EXIT", "MAP", "RACE", "HOME", "HELP"};
std::vector<std::string> and_rail(std::vector<std::string> links) {
  links.insert(links.end(), kRail.begin(), kRail.end());
  return links;
}

TEST_F(DealerBuildTest, EachDealerPageKindDrawsItsPage) {
  g_sell_car = fe_ta_current_car();
  struct Case {
    const char* file;
    const char* mark;  // a text only that page draws
  } cases[] = {
      {"NISSAN", "AUTHORIZED DEALER  /  JAPAN"},
      {"NISSAN-NEW", "LINE-UP  1 / 2"},
      {"NISSAN-NEW-INFO", "DRIVETRAIN"},
      {"NISSAN-USED", "USED CARS"},
      {"NISSAN-USED-BUY", "USED CAR LIST"},
      {"CAR-SPEC", "SIMULATION MODE  /  NISSAN  /  SPECIFICATIONS"},
      {"BUY-CONFIRM", "WILL YOU BUY?"},
      {"BUY", "WELCOME TO YOUR GARAGE"},
      {"MORE-MONEY", "YOU CANNOT AFFORD IT YET"},
      {"NISSAN-USED-SELL", "PRICE OFFERED FOR YOUR CAR"},
      {"SELL-CONFIRM", "DO YOU WANT TO SELL?"},
      {"SELL", "HAS BEEN SOLD"},
      {"BUY-CAR-CONF", "HAS BEEN PURCHASED"},
      {"CHANGE", "YOU HAVE GOTTEN INTO"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    const std::vector<UiItem> got = page(k.file, and_rail({"NISSAN-NEW.HTM", "CARSPEC_2"}));
    EXPECT_TRUE(claimed);
    EXPECT_STREQ(title, "TORVI ANCALA  SIMULATION");
    EXPECT_NE(find_text(got, k.mark), nullptr);
  }
  // The tuning shop's pages are claimed; their builders draw them.
  for (const char* file : {"TRD", "TRD-TURBO", "TRD-TURBO21"}) {
    SCOPED_TRACE(file);
    page(file, and_rail({"A"}));
    EXPECT_TRUE(claimed);
  }
}

TEST_F(DealerBuildTest, OtherPagesAndItemsOffTheLinksAreNotDrawn) {
  EXPECT_TRUE(page("NOTADEALER", and_rail({"A"})).empty());
  EXPECT_FALSE(claimed);
  // A maker's page whose second item lies on no link: its kind is known, but
  // it is left to the other pages.
  plant_page("NISSAN.HTM", and_rail({"NISSAN-NEW.HTM"}));
  ta_page_test::plant_items({{100, 60}, {300, 300}, {100, 120}, {100, 150}, {100, 180}, {100, 210}}, 0);
  EXPECT_TRUE(build().empty());
  EXPECT_FALSE(claimed);
  EXPECT_EQ(title, nullptr);
}

// --- The sale dialog

TEST_F(DealerBuildTest, TheSaleDialogLightsOnlyTheLinksItHas) {
  g_sell_car = fe_ta_car(3);
  g_sell_price = 500000;
  set_credits(1000000);
  // No SELL_OK: YES unlit wherever the cursor is; NO lit on CANCEL.
  for (uint32_t cursor : {0u, 1u}) {
    SCOPED_TRACE(cursor);
    const std::vector<UiItem> got = page("SELL-CONFIRM", and_rail({"OTHER", "CANCEL"}), cursor);
    ASSERT_TRUE(claimed);
    EXPECT_FALSE(glows(got, 1500 - 690));
    EXPECT_EQ(glows(got, 1500 - 360), cursor == 1);
    EXPECT_NE(find_text(got, "500,000 Cr."), nullptr);    // PRICE OFFERED
    EXPECT_NE(find_text(got, "1,500,000 Cr."), nullptr);  // CREDITS AFTER
    EXPECT_NE(find_text_at(got, "SKYLINE GT-R", 720), nullptr);
  }
  const std::vector<UiItem> got = page("SELL-CONFIRM", and_rail({"SELL_OK", "CANCEL"}), 0);
  EXPECT_TRUE(glows(got, 1500 - 690));
}

TEST_F(DealerBuildTest, CreditsAfterTheSaleNeverWrap) {
  g_sell_car = fe_ta_car(3);
  g_sell_price = 2000;
  set_credits(0xfffffc00u);  // 4,294,966,272
  const std::vector<UiItem> got = page("SELL-CONFIRM", and_rail({"SELL_OK", "CANCEL"}));
  EXPECT_NE(find_text(got, "4,294,967,295 Cr."), nullptr);
  EXPECT_EQ(find_text(got, "976 Cr."), nullptr);  // the 32-bit sum's wrap
}

// --- The bought-car dialog

TEST_F(DealerBuildTest, TheBoughtCarIsTheCellsLowTwelveBits) {
  sh(kShownCar + kCarNodeCar, 0xf003);
  set_credits(42000);
  const std::vector<UiItem> got = page("BUY-CAR-CONF", and_rail({"BUY_CHANGE_OK", "CANCEL"}));
  ASSERT_TRUE(claimed);
  EXPECT_NE(find_text_at(got, "SKYLINE GT-R", 720), nullptr);
  EXPECT_NE(find_text(got, "42,000 Cr."), nullptr);  // CREDITS LEFT
  EXPECT_NE(find_text_at(got, "Will you get into the car now?", 720), nullptr);
  EXPECT_TRUE(glows(got, 1500 - 690));  // YES on BUY_CHANGE_OK
}

// --- The part purchase dialog

TEST_F(DealerBuildTest, PartPriceAndCreditsByKind) {
  const char* const part = "TURBO21";
  struct Case {
    const char* file;
    uint32_t credits, price;
    const char *label, *value;
  } cases[] = {
      {"BUY-CONFIRM", 100000, 25000, "CREDITS AFTER", "75,000 Cr."},
      {"BUY-CONFIRM", 20000, 25000, "YOUR CREDITS", "20,000 Cr."},
      {"BUY-PARTS-CONF2", 25000, 25000, "CREDITS AFTER", "0 Cr."},
      {"MORE-MONEY", 100000, 25000, "YOUR CREDITS", "100,000 Cr."},  // short by its kind
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.file) + " " + k.value);
    part_flow(part);
    set_credits(k.credits);
    g_part_price = k.price;
    const std::vector<UiItem> got = page(k.file, and_rail({"BUY_OK", "CANCEL", "POOR_OK"}));
    ASSERT_TRUE(claimed);
    const UiItem* label = find_text_at(got, k.label, 480);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->y0, 330 + 318);
    EXPECT_NE(find_text(got, k.value), nullptr);
    EXPECT_NE(find_text(got, "25,000 Cr."), nullptr);  // PRICE
    // The part's name, and its version for the car in use.
    const Part* p = part_of(part);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(find_text_at(got, p->name, 480), nullptr);
    const std::string version = p->version;
    EXPECT_NE(find_text_at(got, (version.empty() ? "" : version + "  /  ") + "for SKYLINE GT-R", 480), nullptr);
  }
}

TEST_F(DealerBuildTest, TheFittedPartsFiguresBeforeAndAfter) {
  struct Case {
    const char* what;
    std::vector<const char*> rows;
    const char *before, *after;  // null: none found
  } cases[] = {
      {"power", {"POWER 280HP", "POWER 310 HP"}, "280 HP", "310 HP"},
      {"one HP, two KG weights", {"280 HP", "WEIGHT 1,250KG", "WEIGHT 1,200 KG"}, "1,250 kg", "1,200 kg"},
      {"with and without the space", {"1,250kg", "1,300 kg"}, "1,250 kg", "1,300 kg"},
      {"pounds last", {"2,755 lb", "2,645lb"}, "2,755 lb", "2,645 lb"},
      {"no figures", {"FITTED"}, nullptr, nullptr},
      {"a unit with nothing before it", {"HP", " HP"}, nullptr, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    part_flow("TURBO21");
    fe_frame_done();
    int y = 100;
    for (const char* r : k.rows) {
      run(r, 100, y, 100 + 10 * int(std::strlen(r)), y + 10);
      y += 30;
    }
    end_frame();
    const std::vector<UiItem> got = page("PUTON", and_rail({"OK"}));
    ASSERT_TRUE(claimed);
    if (!k.before) {
      EXPECT_NE(find_text_at(got, "Fitted to your car.", 480), nullptr);
      continue;
    }
    const UiItem* before = find_text_at(got, k.before, 480);
    ASSERT_NE(before, nullptr);
    EXPECT_FLOAT_EQ(before->size, 40);
    EXPECT_EQ(before->colour, 0xffae9e96u);
    // The test face: 0.6 x 40 a character.
    const float w = 0.6f * 40 * float(std::strlen(k.before));
    const UiItem* after = find_text_at(got, k.after, 480 + w + 90);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->colour, 0xff78d250u);
    bool arrow = false;
    for (const UiItem& it : got)
      arrow |= it.kind == UiItem::kQuad && it.colour == 0xff1c70ffu && it.points.size() == 8 &&
               std::fabs(it.points[0] - (480 + w + 30)) < 1e-3f && std::fabs(it.points[3] - 600) < 1e-3f;
    EXPECT_TRUE(arrow);
  }
}

TEST_F(DealerBuildTest, TheStageNoticeIsTheGamesOrMadeFromThePageName) {
  part_flow("TURBO22");
  const std::vector<UiItem> made = page("NEEDST3", and_rail({"OK"}));
  ASSERT_TRUE(claimed);
  const UiItem* notice = find_text_at(made, "Stage 3 must be fitted first.", 480);
  ASSERT_NE(notice, nullptr);
  EXPECT_FLOAT_EQ(notice->y0, 330 + 260);
  run("Stage 1 is required", 100, 100, 290, 110);
  run("Stage 2 is required", 100, 130, 290, 140);
  end_frame();
  EXPECT_NE(find_text_at(page("NEEDST3", and_rail({"OK"})), "Stage 2 is required", 480), nullptr);
}

TEST_F(DealerBuildTest, AOneButtonPageStandsItsOnlyLinkForOk) {
  part_flow("TURBO21");
  // The game's MORE-MONEY page with one link of another name: OK is that link.
  for (uint32_t cursor : {0u, 1u}) {
    SCOPED_TRACE(cursor);
    plant_page("MORE-MONEY.HTM", {"BACK"}, 0);
    ta_page_test::plant_items({{100, 60}}, cursor);
    const std::vector<UiItem> got = build();
    ASSERT_TRUE(claimed);
    EXPECT_NE(find_text(got, "OK"), nullptr);
    EXPECT_EQ(glows(got, 1500 - 360), cursor == 0);
  }
  // Two links, neither POOR_OK: OK stands for none.
  const std::vector<UiItem> got = page("MORE-MONEY", {"BACK", "ELSE"}, 0);
  ASSERT_TRUE(claimed);
  EXPECT_FALSE(glows(got, 1500 - 360));
}

// --- Bad input

TEST_F(DealerBuildTest, BadCapturesAndLinksDrawLess) {
  uint32_t seed = 99;
  const auto next = [&seed]() { return seed = seed * 1103515245u + 12345u, float((seed >> 8) % 800); };
  for (int i = 0; i < 256; ++i) fe_note_box(next() - 100, next() - 100, next(), next(), 0x808080, false);
  run("1234567890123456789012345678901234567890 HP", 100, 100, 540, 110);
  run("1234567890123456789012345678901234567890HP", 100, 130, 520, 140);
  end_frame();
  sh(kTamenuCareer + kCareerCarCount, 0);  // no car in use: none to sell
  part_flow("TURBO21");
  for (const char* file : {"PUTON", "PUTON2", "NEEDST", "BUY-CONFIRM", "NISSAN-USED-SELL", "NISSAN-USED-BUY"}) {
    SCOPED_TRACE(file);
    // 41 links of one name, the page reader's most, on the engine's most items.
    plant_page(std::string(file) + ".HTM", std::vector<std::string>(41, "OK"));
    std::vector<std::array<uint16_t, 2>> items;
    for (uint16_t i = 0; i < 32; ++i) items.push_back({100, uint16_t(60 + 30 * i)});
    ta_page_test::plant_items(items, 31);
    const std::vector<UiItem> got = build();
    EXPECT_TRUE(claimed);
    EXPECT_TRUE(all_finite(got));
  }
  EXPECT_NE(find_text(page("PUTON", {"OK"}), "4,294,967,295 HP"), nullptr);
  // Without a car to sell the sale pages are not the dealer's.
  EXPECT_TRUE(page("SELL", and_rail({"OK"})).empty());
  EXPECT_FALSE(claimed);
}

}  // namespace
