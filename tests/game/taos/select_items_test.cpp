// taos's sideways-list item drawer on items and descriptors the tests write
// (the sprite, frame and text routines stand in, but for the real sprite
// command setter), and the two code mappings beside it.
#include "game/common/menus/gen_menu.h"
#include "select_items_test.routines.h"
#include "tests/game/common/lib_kit.h"

namespace {

constexpr uint32_t kItem = 0x80120000, kDesc = 0x80120100, kLabel = 0x80120200;
constexpr uint32_t kOt = 0x80124000;
constexpr uint32_t kTextCommandByte = 0x8007a0af;  // taos's text state +15

class TaosSelectItemTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    sh(kDesc + kImageWidth, 40);
    sh(kDesc + kImageHeight, 20);
    put_str(kLabel, "LABEL");
  }
  void item(uint32_t kind, uint32_t extra) {
    sb(kItem + kSelItemKind, kind);
    sw(kItem + kSelItemSprite, kDesc);
    sw(kItem + kSelItemExtra, extra);
  }
  void draw(uint32_t x, uint32_t y, uint32_t grey) {
    guest_call(taos_80023fdc, {kOt, kItem, x, y, grey, 0xDEAD});
  }
  StandIn frame_{TA_SLOT(taos_8001e578)};
  StandIn sprite_{TA_SLOT(taos_8001e500)};
  StandIn colour_{TA_SLOT(taos_8002b568)};
  StandIn size_{TA_SLOT(taos_8002b484)};
  StandIn width_{TA_SLOT(taos_8002b5f4), 60};
  StandIn label_{TA_SLOT(taos_8002b704)};
};

TEST_F(TaosSelectItemTest, FramesStayCentredAtTheirScale) {
  struct Case {
    uint32_t scale, x, y;
  } cases[] = {
      {64, 90, 45},   // half size: 100 - 20 x 64 / 128, 50 - 10 x 64 / 128
      {128, 80, 40},  // natural size, where a sprite would go
      {256, 60, 30},
  };
  for (const Case& c : cases) {
    item(0, c.scale);
    draw(100, 50, 128);
    const auto& a = frame_.calls().back();
    EXPECT_EQ(a[0], kDesc);
    EXPECT_EQ(a[1], kOt);
    EXPECT_EQ(a[2], c.x) << c.scale;
    EXPECT_EQ(a[3], c.y) << c.scale;
    EXPECT_EQ(a[4], 128u);
    EXPECT_EQ(a[5], c.scale);
  }
  EXPECT_TRUE(sprite_.calls().empty());
}

TEST_F(TaosSelectItemTest, SpritesGoTopLeftOfTheCentreOnSignedCoordinates) {
  item(1, 0);
  draw(100, 50, 77);
  ASSERT_EQ(sprite_.calls().size(), 1u);
  EXPECT_EQ(sprite_.calls()[0][2], 80u);
  EXPECT_EQ(sprite_.calls()[0][3], 40u);
  EXPECT_EQ(sprite_.calls()[0][4], 77u);
  // Only the low 16 bits of the centre count, signed.
  draw(0xABCDFFF6, 0x00010005, 77);
  EXPECT_EQ(sprite_.calls()[1][2], uint32_t(-30));  // -10 - 20
  EXPECT_EQ(sprite_.calls()[1][3], uint32_t(-5));   // 5 - 10
}

TEST_F(TaosSelectItemTest, ALabelledSpriteSitsBesideItsLabelInSemiTransparentGlyphs) {
  item(2, kLabel);
  sb(kTextCommandByte, 0x64);
  draw(100, 50, 0x1C0);
  EXPECT_EQ(colour_.calls()[0][0], 0xC0C0C0u);  // the grey's low byte
  EXPECT_EQ(size_.calls()[0][0], 2u);
  EXPECT_EQ(width_.calls()[0][0], 2u);
  EXPECT_EQ(width_.calls()[0][1], kLabel);
  EXPECT_EQ(lbu(kTextCommandByte), 0x66u);
  // The pair 60 + 40 wide centred on 100: the sprite from 50, the label from
  // 90, both tops at 50 - 10.
  ASSERT_EQ(label_.calls().size(), 1u);
  EXPECT_EQ(label_.calls()[0][0], kOt);
  EXPECT_EQ(label_.calls()[0][1], 90u);
  EXPECT_EQ(label_.calls()[0][2], 40u);
  EXPECT_EQ(label_.calls()[0][3], kLabel);
  ASSERT_EQ(sprite_.calls().size(), 1u);
  EXPECT_EQ(sprite_.calls()[0][2], 50u);
  EXPECT_EQ(sprite_.calls()[0][3], 40u);
  EXPECT_EQ(sprite_.calls()[0][4], 0x1C0u);
}

TEST_F(TaosSelectItemTest, OtherKindsDrawNothing) {
  for (uint32_t kind : {3u, 4u, 0x3Fu}) {
    item(kind | 0x40, kLabel);
    draw(100, 50, 128);
  }
  EXPECT_TRUE(frame_.calls().empty());
  EXPECT_TRUE(sprite_.calls().empty());
  EXPECT_TRUE(label_.calls().empty());
  // Bit 6 is not part of the kind.
  item(0x41, 0);
  draw(100, 50, 128);
  EXPECT_EQ(sprite_.calls().size(), 1u);
}

TEST_F(TaosSelectItemTest,
       TheCodeMappingsPairTenFourteenAndFifteenWithNineteenSeventeenAndEighteen) {
  struct Case {
    uint32_t code, forward, back;
  } cases[] = {{10, 19, 10}, {14, 17, 14}, {15, 18, 15},
               {17, 17, 14}, {18, 18, 15}, {19, 19, 10},
               {0, 0, 0},    {16, 16, 16}, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}};
  for (const Case& c : cases) {
    EXPECT_EQ(guest_call(taos_80024618, {c.code}).v0, c.forward) << c.code;
    EXPECT_EQ(guest_call(taos_8002466c, {c.code}).v0, c.back) << c.code;
  }
}

}  // namespace
