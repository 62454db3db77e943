// The simulation home on the planted career state of home_kit.h (the town
// page's sixteen places, the pointer, the career cells) with a catalogue
// of a few synthetic cars (car_data_kit.h). The canvas is 1920 x 1080, so
// reference units are output pixels; without a renderer a text of size z
// measures 0.6 z per character.
#include "frontend/fe_cars.h"
#include "frontend/fe_home.h"
#include "game/common/cars/car_data.h"
#include "game/tamenu/pages/page_pointer.h"
#include "tests/frontend/fe_kit.h"
#include "tests/frontend/home_kit.h"
#include "tests/game/common/cars/car_data_kit.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace car_data_test;
using fe_kit::expect_item;

constexpr uint32_t kBlock = home_kit::kBlock;
constexpr uint32_t kCareer = 0x8009b8f0;
constexpr float kM0 = 96, kK = (716.0f * 4 / 3) / 640;  // the map's left edge; units per page pixel
constexpr float kX0 = 96 + 716.0f * 4 / 3 + 48, kX1 = 1824;

// The centres of home_kit's places in reference units.
float place_x(int i) { return kM0 + home_kit::place_page_x(i) * kK; }
float place_y(int i) { return 200 + home_kit::place_page_y(i) * kK; }

class FeHomeTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    config_reset_for_tests();
    g_cpu.cycles = 0;
    home_kit::plant_home();  // then a catalogue of more cars over the kit's
    std::array<Section, kSections> sections{};
    Section& cat = sections[kCarSectionCatalogue].records_of(178, kCatalogueSize);
    cat.put_text(3, kCatalogueCode, "nskyn");
    cat.put32(3, kCatalogueName, 1);
    cat.put32(3, kCatalogueSubtitle, 2);
    cat.put_text(9, kCatalogueCode, "btest");
    cat.put32(9, kCatalogueName, 3);
    cat.texts({{"", "SKYLINE GT-R", "(R34)", "THE VERY LONG NAME OF A CAR WITH NO MAKER"}});
    Layout l;
    put_block(kBlock, build(sections, &l));
    const uint32_t pool = kBlock + l.trailer[kCarSectionCatalogue];
    sw(kBlock + l.section[kCarSectionCatalogue] + kCarSectionEnd, pool);
    sw(pool + kCarTrailerGroupAt, kBlock + l.groups[kCarSectionCatalogue][0]);
    sw(kTamenuCarDataBlock, kBlock);
  }
  void TearDown() override { config_reset_for_tests(); }

  static void garage(uint32_t count, uint32_t slot, uint32_t car) {
    sh(kCareer + 26, count);
    sh(kCareer + 24, slot);
    sh(kCareer + 428 + 96 * slot, car);
  }

  void build_home() {
    ops.clear();
    FeCanvas c(ops, 1920, 1080);
    ta_home(c);
  }
  // Every item of the list in drawing order: layer by layer, each layer's
  // shapes, then its first face's texts, then its second face's.
  std::vector<UiItem> drawn() const {
    std::vector<UiItem> all;
    for (const FeOp& o : ops)
      if (o.kind == FeOp::kItems) all.insert(all.end(), o.items.begin(), o.items.end());
    return all;
  }
  std::vector<UiItem> find(const std::function<bool(const UiItem&)>& pred) const {
    std::vector<UiItem> out;
    for (const UiItem& it : drawn())
      if (pred(it)) out.push_back(it);
    return out;
  }
  std::vector<UiItem> texts(const std::string& s) const {
    return find([&](const UiItem& it) { return it.kind == UiItem::kText && it.text == s; });
  }
  size_t index_of(const std::function<bool(const UiItem&)>& pred) const {
    const std::vector<UiItem> all = drawn();
    for (size_t i = 0; i < all.size(); ++i)
      if (pred(all[i])) return i;
    return all.size();
  }

  std::vector<FeOp> ops;
};

bool disc_at(const UiItem& it, float x, float y, float r) {
  return it.kind == UiItem::kDisc && std::fabs(it.x0 - x) < 1e-3f && std::fabs(it.y0 - y) < 1e-3f &&
         std::fabs(it.size - r) < 1e-3f;
}

TEST_F(FeHomeTest, TheSelectedPlaceIsDrawnLastAndLargerOnTheLightPlate) {
  build_home();
  // Place 5 (NISSAN) selected: r = 21 x 1.22; the glow 2.1 r, the ring r + 5.
  const float x = place_x(5), y = place_y(5), r = 21 * 1.22f;
  const int pulse = int(70 + 60 * (0.5 + 0.5 * std::sin(0.0)));  // frame 0: 100
  const std::vector<UiItem> glow = find([&](const UiItem& it) { return disc_at(it, x, y, 2.1f * r); });
  ASSERT_EQ(glow.size(), 1u);
  expect_item(glow[0], fe_kit::disc(x, y, 2.1f * r, uint32_t(pulse) << 24 | 0x1c70ff, 0x001c70ff), "glow");
  EXPECT_EQ(find([&](const UiItem& it) { return disc_at(it, x, y, r + 5); }).size(), 1u);
  // Every other place has its ring of r + 2.5 and nothing of the selected's.
  for (int i = 0; i < 16; ++i) {
    if (i == 5) continue;
    const float ri = (i <= 2 || i == 15) ? 25 : 21;
    SCOPED_TRACE(i);
    EXPECT_EQ(find([&](const UiItem& it) {
                return disc_at(it, place_x(i), place_y(i), ri + 2.5f) && it.colour == 0xdc0f0b0a;
              }).size(),
              1u);
    EXPECT_EQ(find([&](const UiItem& it) { return disc_at(it, place_x(i), place_y(i), 2.1f * ri * 1.22f); }).size(),
              0u);
  }
  // The selected name on its plate: W = 6 x 0.6 x 19 + 28, ly = y + r + 18.
  const float ly = y + r + 18, w = 6 * 0.6f * 19 + 28;
  const size_t plate = index_of([](const UiItem& it) { return it.kind == UiItem::kQuad && it.colour == 0xf5fffbfa; });
  const std::vector<UiItem> all = drawn();
  ASSERT_LT(plate, all.size());
  expect_item(all[plate],
              fe_kit::quad({x - w / 2 + 6, ly - 15, x + w / 2 + 6, ly - 15, x + w / 2, ly + 15, x - w / 2, ly + 15},
                           0xf5fffbfa, 0xf5e8dad4, 0),
              "plate");
  const std::vector<UiItem> name = texts("NISSAN");
  ASSERT_EQ(name.size(), 2u);  // the map's label and the place panel's name
  expect_item(name[0], fe_kit::text("NISSAN", x, ly, 19, 0xff181210, 0xff181210, kFeCentre), "label");
  // Nothing of another place is drawn after the selected one's marker: its
  // glow comes after every other label and marker.
  const size_t glow_at = index_of([&](const UiItem& it) { return disc_at(it, x, y, 2.1f * r); });
  for (const char* other : {"HOME", "LICENSE", "TOYOTA", "CHEVROLET"}) {
    const size_t at = index_of([&](const UiItem& it) { return it.kind == UiItem::kText && it.text == other; });
    EXPECT_LT(at, glow_at) << other;
  }
  // An unselected label: size 15, outlined, white over 0xffe8dcd6.
  const std::vector<UiItem> home = texts("HOME");
  ASSERT_EQ(home.size(), 1u);
  expect_item(home[0], fe_kit::text("HOME", place_x(0), place_y(0) + 25 + 18, 15, 0xffffffff, 0xffe8dcd6, kFeCentre, 2.5f),
              "HOME");
}

TEST_F(FeHomeTest, ThePointerIsDrawnOnlyInsideTheMap) {
  auto arrow_shadows = [&] {
    return find([](const UiItem& it) { return it.kind == UiItem::kQuad && it.colour == 0x78000000; }).size();
  };
  build_home();
  ASSERT_EQ(arrow_shadows(), 1u);
  // Its tip 8 units right and down of the pointer: (96 + 300 k + 8, 200 + 330 k + 8).
  const UiItem shadow = find([](const UiItem& it) { return it.kind == UiItem::kQuad && it.colour == 0x78000000; })[0];
  const float tx = kM0 + 300 * kK + 8, ty = 200 + 330 * kK + 8;
  expect_item(shadow,
              fe_kit::quad({tx, ty, tx + 28.5f, ty + 12.6f, tx + 15, ty + 15, tx + 12.6f, ty + 28.5f}, 0x78000000,
                           0x78000000, 4),
              "shadow");
  const struct {
    int32_t x, y;
    bool drawn;
  } cases[] = {{0, 0, true}, {639, 479, true}, {640, 240, false}, {320, 480, false}, {-1, 240, false},
               {320, -5, false}, {100000, 100000, false}};
  for (const auto& c : cases) {
    sw(kPointerX, uint32_t(c.x));
    sw(kPointerY, uint32_t(c.y));
    build_home();
    EXPECT_EQ(arrow_shadows(), c.drawn ? 1u : 0u) << c.x << ", " << c.y;
  }
}

TEST_F(FeHomeTest, TheCarPanelCountsTheGarageAndShrinksAWideName) {
  build_home();
  ASSERT_EQ(texts("3 CARS IN GARAGE").size(), 1u);
  expect_item(texts("3 CARS IN GARAGE")[0],
              fe_kit::text("3 CARS IN GARAGE", kX1 - 40, 390, 18, 0xffae9e96, 0xffae9e96, kFeRight), "count");
  // A car with a logo: the disc and logo at X0 + 96, the name at X0 + 178.
  ASSERT_EQ(texts("SKYLINE GT-R").size(), 1u);
  expect_item(texts("SKYLINE GT-R")[0],
              fe_kit::text("SKYLINE GT-R", kX0 + 178, 458, 40, 0xffffffff, 0xffeadad2, kFeLeft, 0, 3), "name");
  expect_item(texts("(R34)")[0], fe_kit::text("(R34)", kX0 + 180, 506, 22, 0xffe8dcd6, 0xffe8dcd6, kFeLeft), "name2");
  EXPECT_EQ(find([](const UiItem& it) { return disc_at(it, kX0 + 96, 472, 58); }).size(), 1u);
  size_t logos = 0;
  for (const FeOp& o : ops) logos += o.kind == FeOp::kImage && o.name == "logo_nissan";
  EXPECT_EQ(logos, 3u);  // the map's marker, the place panel and the car

  garage(1, 0, 9);
  build_home();
  EXPECT_EQ(texts("1 CAR IN GARAGE").size(), 1u);
  // No logo (maker letter b): the column at X0 + 40; 41 characters at 40 are
  // 984 units wide, the room X1 - 40 - (X0 + 40) is 629.33.
  const std::string wide = "THE VERY LONG NAME OF A CAR WITH NO MAKER";
  ASSERT_EQ(texts(wide).size(), 1u);
  const float room = kX1 - 40 - (kX0 + 40);
  expect_item(texts(wide)[0],
              fe_kit::text(wide, kX0 + 40, 458, 40 * room / (0.6f * 40 * 41), 0xffffffff, 0xffeadad2, kFeLeft, 0, 3),
              "wide name");
}

TEST_F(FeHomeTest, WithoutACarInUseThePanelSaysNoCarYet) {
  const struct {
    uint32_t count, slot, car;
    const char* line;
  } cases[] = {{0, 0, 3, nullptr}, {3, 0xffff, 3, "3 CARS IN GARAGE"}, {101, 0, 3, nullptr},
               {2, 100, 3, "2 CARS IN GARAGE"}, {2, 1, 4, "2 CARS IN GARAGE"}};  // car 4: no name
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " " << c.slot);
    garage(c.count, c.slot == 0xffff || c.slot == 100 ? 0 : c.slot, c.car);
    sh(kCareer + 24, c.slot);
    build_home();
    ASSERT_EQ(texts("No car yet").size(), 1u);
    expect_item(texts("No car yet")[0], fe_kit::text("No car yet", kX0 + 40, 458, 40, 0xffffffff, 0xffeadad2, kFeLeft, 0, 3),
                "no car");
    EXPECT_EQ(texts("Buy one at a dealer to enter the races.").size(), 1u);
    EXPECT_EQ(find([](const UiItem& it) { return it.kind == UiItem::kText && it.text.find("GARAGE") != std::string::npos; })
                  .size(),
              c.line ? 1u : 0u);
  }
}

TEST_F(FeHomeTest, TheStatusPanelShowsCreditsAndDay) {
  build_home();
  ASSERT_EQ(texts("1,234,567 Cr.").size(), 1u);
  expect_item(texts("1,234,567 Cr.")[0],
              fe_kit::text("1,234,567 Cr.", kX0 + 40, 288, 44, 0xffffffff, 0xffe8dcd6, kFeLeft, 0, 3), "credits");
  ASSERT_EQ(texts("42").size(), 1u);
  expect_item(texts("42")[0], fe_kit::text("42", kX1 - 40, 288, 44, 0xffffffff, 0xffe8dcd6, kFeRight, 0, 3), "day");
}

TEST_F(FeHomeTest, CreditAmountsHaveThousandsSeparators) {
  const struct {
    unsigned n;
    const char* text;
  } cases[] = {{0, "0 Cr."},          {999, "999 Cr."},         {1000, "1,000 Cr."}, {123456, "123,456 Cr."},
               {1234567, "1,234,567 Cr."}, {4294967295u, "4,294,967,295 Cr."}};
  for (const auto& c : cases) {
    EXPECT_EQ(credits_text(c.n), c.text);
    EXPECT_EQ(fe_credits_text(c.n), c.text);
  }
}

TEST_F(FeHomeTest, ADealersPanelTitlesItsNameAndWrapsTheDescription) {
  sw(kPointerCurrent, 6);  // HONDA / ACURA
  build_home();
  EXPECT_EQ(texts("DEALER  /  JAPAN").size(), 1u);
  expect_item(texts("DEALER  /  JAPAN")[0],
              fe_kit::text("DEALER  /  JAPAN", kX0 + 40, 620, 20, 0xff1c70ff, 0xff5096ff, kFeLeft), "kind");
  // The description at size 24 (14.4 units a character) in X1 - X0 - 80 =
  // 645.33 units: at most 44 characters a line, broken at blanks.
  const std::string want = "The Honda / Acura showroom: look over the line-up and buy.";
  std::string joined;
  int k = 0;
  for (const UiItem& it : drawn()) {
    if (it.kind != UiItem::kText || std::fabs(it.y0 - (748 + 42 * float(k))) > 1e-3f || it.x0 != kX0 + 40) continue;
    EXPECT_LE(it.text.size(), 44u);
    joined += (k ? " " : "") + it.text;
    ++k;
  }
  EXPECT_EQ(k, 2);
  EXPECT_EQ(joined, want);
  // The panel's accent across its top in the dealer's amber.
  EXPECT_EQ(find([](const UiItem& it) {
              return it.kind == UiItem::kGradientRect && it.x0 == kX0 && it.y0 == 570 && it.y1 == 576 &&
                     it.colour == 0xff009cff;
            }).size(),
            1u);
}

TEST_F(FeHomeTest, ASelectionPastTheLastPlaceSelectsNoneAndHasNoPanel) {
  sw(kPointerCurrent, 16);
  build_home();
  EXPECT_TRUE(find([](const UiItem& it) { return it.kind == UiItem::kQuad && it.colour == 0xf5fffbfa; }).empty());
  EXPECT_TRUE(find([](const UiItem& it) { return it.kind == UiItem::kDisc && it.colour == 0xff1c70ff; }).empty());
  EXPECT_TRUE(find([](const UiItem& it) { return it.kind == UiItem::kGradientRect && it.y0 == 570; }).empty());
  // Each place's label once, on the map.
  EXPECT_EQ(texts("NISSAN").size(), 1u);
}

TEST_F(FeHomeTest, APlaceArrayRunningPastRamGivesNoMarkers) {
  sw(kPointerItems, 0x801ffff8);
  build_home();
  for (const char* name : {"HOME", "EXIT", "TOYOTA", "LICENSE"}) EXPECT_TRUE(texts(name).empty()) << name;
  EXPECT_EQ(texts("NISSAN").size(), 1u);  // the place panel still names the selection
  sw(kPointerItems, 0xffffffff);
  build_home();
  EXPECT_TRUE(texts("HOME").empty());
}

TEST_F(FeHomeTest, APlaceIconOfNoKindIsItsShadowAndAWhiteDisc) {
  for (int alpha : {255, 128}) {
    ops.clear();
    FeCanvas c(ops, 1920, 1080);
    place_icon(c, PlaceKind(7), 500, 400, 20, alpha);
    const uint32_t a = uint32_t(alpha) << 24;
    // Shadow alpha a x 120 div 255, the rim's a x 220 div 255.
    const uint32_t shadow = alpha == 255 ? 0x78000000 : 0x3c000000, rim = alpha == 255 ? 0xdcffffff : 0x6effffff;
    fe_kit::expect_items(ops[0].items,
                         {fe_kit::disc(500, 402.4f, 22.4f, shadow, 0), fe_kit::disc(500, 400, 20, a | 0xffffff, rim)},
                         "alpha " + std::to_string(alpha));
    EXPECT_TRUE(ops[1].items.empty() && ops[2].items.empty());
  }
}

TEST_F(FeHomeTest, PlaceIconsDrawTheirSymbolsInWhiteOverTheKindsColour) {
  ops.clear();
  FeCanvas c(ops, 1920, 1080);
  // Go race, r = 40, g = 20: a 4 x 4 checker of 10-unit squares from (480, 380).
  place_icon(c, kPlaceRace, 500, 400, 40, 255);
  const std::vector<UiItem>& race = ops[0].items;
  ASSERT_EQ(race.size(), 18u);
  expect_item(race[1], fe_kit::disc(500, 400, 40, 0xff28201e, 0xdc28201e), "body");
  expect_item(race[2], fe_kit::rect(480, 380, 490, 390, 0xffffffff, 0xffffffff), "row 0, column 0");
  expect_item(race[3], fe_kit::rect(490, 380, 500, 390, 0xff0f0b0a, 0xff0f0b0a), "row 0, column 1");
  expect_item(race[6], fe_kit::rect(480, 390, 490, 400, 0xff0f0b0a, 0xff0f0b0a), "row 1, column 0");
  expect_item(race[17], fe_kit::rect(510, 410, 520, 420, 0xffffffff, 0xffffffff), "row 3, column 3");

  ops.clear();
  FeCanvas e(ops, 1920, 1080);
  fe_ta_exit_icon(e, 100, 100, 40, 255);  // w = 5.2
  const std::vector<UiItem>& exit = ops[0].items;
  ASSERT_EQ(exit.size(), 7u);
  expect_item(exit[1], fe_kit::disc(100, 100, 40, 0xff84746e, 0xdc84746e), "body");
  expect_item(exit[2], fe_kit::line(84, 82, 84, 118, 5.2f, 0xffffffff), "upright");
  expect_item(exit[5], fe_kit::line(94, 100, 115, 100, 5.2f, 0xffffffff), "shaft");
  expect_item(exit[6], fe_kit::tri(121, 100, 111, 108.4f, 111, 91.6f, 0xffffffff), "head");

  ops.clear();
  FeCanvas h(ops, 1920, 1080);
  place_icon(h, kPlaceHome, 100, 100, 40, 255);
  const std::vector<UiItem>& home = ops[0].items;
  ASSERT_EQ(home.size(), 5u);
  expect_item(home[2], fe_kit::tri(100, 79, 121, 99, 79, 99, 0xffffffff), "roof");
  expect_item(home[4], fe_kit::rect(96, 105, 104, 117, 0xffff6e28, 0xffff6e28), "door");

  ops.clear();
  FeCanvas l(ops, 1920, 1080);
  place_icon(l, kPlaceLicence, 100, 100, 40, 255);
  expect_item(ops[2].items.at(0), fe_kit::text("L", 100, 100.8f, 30, 0xffffffff, 0xffffffff, kFeCentre), "letter");
}

}  // namespace
