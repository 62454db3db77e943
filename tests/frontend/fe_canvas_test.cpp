// The canvas: band fitting, the frame stamp and title, the layer slots, and
// the fields every item and picture operation sets.
#include <cmath>

#include "runtime/sched.h"
#include "tests/frontend/fe_kit.h"

namespace {

using namespace fe_kit;

// The band is the largest 16:9 area that fits: h is the smaller of H and 9 x W / 16, scale is h /
// 1080, and what is left over is split evenly between the two sides. 2560 x 720 gives h = 720 and
// a band 1280 wide, so left is (2560 - 1280) / 2 = 640.
TEST_F(CanvasTest, FitsTheBandToTheOutput) {
  struct Case {
    int W, H;
    // w has no column because it stays the full output width even when left and right bound a
    // narrower band.
    float h, top, scale, left, right;
  } cases[] = {
      {1920, 1080, 1080, 0, 1, 0, 1920},
      {1920, 1440, 1080, 180, 1, 0, 1920},    // 4:3: 9 x 1920 / 16 high, 180 above and below
      {2560, 1080, 1080, 0, 1, 320, 2240},    // 21:9: a 1920-wide band in the middle
      {1280, 1024, 720, 152, 2.0f / 3, 0, 1280},  // 5:4: (1024 - 720) / 2 above
      {1280, 720, 720, 0, 2.0f / 3, 0, 1280},
      {2560, 720, 720, 0, 2.0f / 3, 640, 1920},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
    std::vector<FeOp> list;
    FeCanvas fc(list, c.W, c.H);
    // The canvas keeps the address of the caller's list, so the list has to outlive it, and the
    // caller can still change the list between calls.
    EXPECT_EQ(fc.ops, &list);
    EXPECT_FLOAT_EQ(fc.w, float(c.W));
    EXPECT_FLOAT_EQ(fc.h, c.h);
    EXPECT_FLOAT_EQ(fc.top, c.top);
    EXPECT_FLOAT_EQ(fc.scale, c.scale);
    EXPECT_FLOAT_EQ(fc.left, c.left);
    EXPECT_FLOAT_EQ(fc.right, c.right);
  }
}

TEST_F(CanvasTest, StampsTheFrameAndOpensTheFirstLayer) {
  // 8 x kFrameCycles - 1 divided by kFrameCycles rounds down to 7; one cycle more would be frame
  // 8.
  g_cpu.cycles = 7 * kFrameCycles + kFrameCycles - 1;  // the last cycle of frame 7
  FeCanvas fc(ops, 1920, 1080);
  EXPECT_EQ(fc.frame, 7u);
  EXPECT_STREQ(fc.title, "TORVI ANCALA  ARCADE");
  // The constructor has already added these three operations, before anything is drawn.
  ASSERT_EQ(ops.size(), 3u);
  // The slots of a layer in order: shapes, text of font 0, text of the second face. The shape slot
  // carries font 0 as well, so only its position tells it from the first text slot.
  const uint32_t fonts[3] = {0, 0, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ops[size_t(i)].kind, FeOp::kItems);
    EXPECT_EQ(ops[size_t(i)].font, fonts[i]);
    EXPECT_TRUE(ops[size_t(i)].items.empty());
  }
}

TEST_F(CanvasTest, ShapesStayBelowTheTextOfTheirLayer) {
  FeCanvas fc(ops, 1920, 1080);
  fc.rect(0, 0, 10, 10, 1, 1);
  fc.text("first", 0, 0, 10, 2, 2, kFeLeft, 0);
  fc.text("second", 0, 0, 10, 3, 3, kFeLeft, 1);
  fc.text("other", 0, 0, 10, 4, 4, kFeLeft, 7);  // any font but 0 is the second face
  fc.rect(0, 0, 20, 20, 5, 5);                  // added after the text, still below it
  ASSERT_EQ(ops.size(), 3u);
  ASSERT_EQ(slot(0, 0).size(), 2u);
  // Within one slot the order of the calls is kept, so of two shapes the later one comes second.
  EXPECT_EQ(slot(0, 0)[0].colour, 1u);
  EXPECT_EQ(slot(0, 0)[1].colour, 5u);
  ASSERT_EQ(slot(0, 1).size(), 1u);
  EXPECT_EQ(slot(0, 1)[0].text, "first");
  ASSERT_EQ(slot(0, 2).size(), 2u);
  EXPECT_EQ(slot(0, 2)[0].text, "second");
  EXPECT_EQ(slot(0, 2)[1].text, "other");
}

TEST_F(CanvasTest, EveryPictureOperationIsFollowedByANewLayer) {
  FeCanvas fc(ops, 1920, 1080);
  fc.image("fe_menu", 0, 0, 1, 1);
  fc.text("over the picture", 0, 0, 10, 1, 1, kFeLeft, 1);
  fc.game(0, 0, 320, 240, 0, 0, 1, 1);
  fc.rect(0, 0, 1, 1, 2, 2);
  fc.video("clip", 0, 0, 1, 1);
  fc.sprite(0, 0, 320, 240, 0, 0, 1, 1);
  // Three slots of the opening layer, then one picture operation and three new slots for each of
  // the four calls: 3 + 4 x 4 = 19. The kinds follow the calls, which is why the video's 4 stands
  // before the sprites' 3.
  const uint8_t kinds[] = {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0};
  ASSERT_EQ(ops.size(), std::size(kinds));
  for (size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(ops[i].kind, kinds[i]) << i;
  // The text after the image is in the layer above it, the rect after the game picture likewise.
  ASSERT_EQ(slot(4, 2).size(), 1u);
  EXPECT_EQ(slot(4, 2)[0].text, "over the picture");
  ASSERT_EQ(slot(8, 0).size(), 1u);
  EXPECT_EQ(slot(8, 0)[0].colour, 2u);
  // The layer opened before the image gets nothing that was added after it.
  EXPECT_TRUE(slot(0, 0).empty() && slot(0, 2).empty());
}

TEST_F(CanvasTest, AnItemOpensALayerWhenTheListDoesNotEndInOne) {
  FeCanvas fc(ops, 1920, 1080);
  // Fewer than three operations (the caller emptied the list).
  ops.clear();
  fc.rect(0, 0, 1, 1, 1, 1);
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(slot(0, 0).size(), 1u);
  // The caller appended an operation of its own.
  FeOp pic;
  // Pushed directly, this operation has no layer behind it, unlike one added by fc.game.
  pic.kind = FeOp::kPicture;
  ops.push_back(pic);
  fc.text("t", 0, 0, 10, 1, 1, kFeLeft, 0);
  // 3 for the old layer, 1 for the picture, 3 for the layer the text had to open, which starts at
  // index 4.
  ASSERT_EQ(ops.size(), 7u);
  EXPECT_EQ(slot(4, 1).size(), 1u);
  // A layer whose first slot was replaced by another kind is no layer either.
  ops[4].kind = FeOp::kImage;
  // The list still ends in three operations, but the first of them is no longer an item list, so a
  // shape put there would land in an image.
  fc.rect(0, 0, 1, 1, 1, 1);
  ASSERT_EQ(ops.size(), 10u);
  EXPECT_EQ(slot(7, 0).size(), 1u);
}

TEST_F(CanvasTest, EmptyTextAddsNothing) {
  FeCanvas fc(ops, 1920, 1080);
  // The last two arguments are not zero here, and still no item appears for an empty text.
  EXPECT_EQ(fc.text("", 100, 100, 40, 1, 1, kFeLeft, 0, 2, 3), 0.0f);
  EXPECT_EQ(fc.text("", 100, 100, 40, 1, 1, kFeLeft, 1), 0.0f);
  EXPECT_EQ(fc.text_w("", 40, 0), 0.0f);
  ASSERT_EQ(ops.size(), 3u);
  for (const FeOp& o : ops) EXPECT_TRUE(o.items.empty());
}

TEST_F(CanvasTest, TextGivesItsWidthInItsFace) {
  FeCanvas fc(ops, 1920, 1080);
  // In these tests a character is 0.6 of the text size wide in both faces.
  EXPECT_FLOAT_EQ(fc.text("ABCD", 0, 0, 20, 1, 1, kFeLeft, 0), 48.0f);  // 4 x 0.6 x 20
  // The width is returned as a positive length whatever the alignment: 5 x 0.6 x 10 = 30.
  EXPECT_FLOAT_EQ(fc.text("ABCDE", 0, 0, 10, 1, 1, kFeRight, 1), 30.0f);
  EXPECT_FLOAT_EQ(fc.text_w("ABCDE", 10, 1), 30.0f);
  EXPECT_FLOAT_EQ(fc.text_w("AB", 50, 0), 60.0f);
}

TEST_F(CanvasTest, ItemOperationsSetTheDocumentedFields) {
  FeCanvas fc(ops, 1920, 1080);
  fc.rect(1, 2, 3, 4, 0xFF0000FFu, 0xFF00FF00u);
  fc.rrect(5, 6, 7, 8, 9, 0x11u, 0x22u);
  fc.quad(1, 2, 3, 4, 5, 6, 7, 8, 0x33u, 0x44u, 1.5f);
  // The offset of 12 moves only the top edge: it runs from 112 to 212, the bottom edge from 100 to
  // 200.
  fc.slant(100, 10, 200, 50, 12, 0x55u, 0x66u, 2.5f);
  fc.line(10, 20, 30, 40, 3, 0x77u);
  fc.disc(50, 60, 7, 0x88u, 0x99u);
  UiItem own;
  own.kind = UiItem::kStroke;
  own.points = {0, 0, 10, 10};
  own.size = 2;
  own.mode = 1;
  own.colour = 0xAAu;
  // An item built by the caller goes in as it is, so the expected list below simply reuses it.
  fc.shape(own);
  fc.text("left", 10, 20, 30, 0xBBu, 0xCCu, kFeLeft, 0, 1.5f, 3);
  fc.text("right", 40, 50, 60, 0xDDu, 0xEEu, kFeRight, 1, 0, 2);
  fc.text("centre", 70, 80, 90, 0xFFu, 0x10u, kFeCentre, 2);

  expect_items(slot(0, 0),
               {rect(1, 2, 3, 4, 0xFF0000FFu, 0xFF00FF00u),
                rrect(5, 6, 7, 8, 9, 0x11u, 0x22u),
                quad({1, 2, 3, 4, 5, 6, 7, 8}, 0x33u, 0x44u, 1.5f),
                // (x0 + offset, y0), (x1 + offset, y0), (x1, y1), (x0, y1)
                quad({112, 10, 212, 10, 200, 50, 100, 50}, 0x55u, 0x66u, 2.5f),
                line(10, 20, 30, 40, 3, 0x77u),
                disc(50, 60, 7, 0x88u, 0x99u),
                own},
               "shapes");
  // Alignment is stored as -1 for left, 0 for centre and 1 for right, and x stays the anchor that
  // was passed in, not shifted by the text's width.
  expect_items(slot(0, 1), {text("left", 10, 20, 30, 0xBBu, 0xCCu, -1, 1.5f, 3)}, "first face");
  expect_items(slot(0, 2),
               {text("right", 40, 50, 60, 0xDDu, 0xEEu, 1, 0, 2), text("centre", 70, 80, 90, 0xFFu, 0x10u, 0)},
               "second face");
}

TEST_F(CanvasTest, PictureOperationsSetTheDocumentedFields) {
  FeCanvas fc(ops, 1920, 1080);
  fc.image("fe_course", 10, 20, 30, 40, 0x80FFFFFFu, 0.1f, 0.2f, 0.3f, 0.4f);
  fc.image("news:feed", 1, 2, 3, 4);
  // game and sprite take the source rectangle first and the destination second; image takes the
  // destination first and the source last.
  fc.game(8, 16, 312, 224, 100, 200, 300, 400);
  fc.video("preview_a", 5, 6, 7, 8);
  const float ex[4] = {10, 20, 30, 40};
  fc.sprite(0, 8, 160, 120, 50, 60, 70, 80, 3, true, ex);
  fc.sprite(1, 2, 3, 4, 5, 6, 7, 8);
  ASSERT_EQ(ops.size(), 3u + 6 * 4);
  // Picture k sits behind the opening layer and k groups of four: k = 2 is at index 3 + 8 = 11.
  auto at = [&](int k) -> const FeOp& { return ops[size_t(3 + 4 * k)]; };
  auto dst = [](const FeOp& o, float a, float b, float c, float d) {
    EXPECT_FLOAT_EQ(o.x0, a);
    EXPECT_FLOAT_EQ(o.y0, b);
    EXPECT_FLOAT_EQ(o.x1, c);
    EXPECT_FLOAT_EQ(o.y1, d);
  };
  // The units depend on the kind: an image's source is in fractions of the picture, 0 to 1, while
  // the game's picture and sprites use coordinates such as 312 and 224.
  auto src = [](const FeOp& o, float a, float b, float c, float d) {
    EXPECT_FLOAT_EQ(o.su0, a);
    EXPECT_FLOAT_EQ(o.sv0, b);
    EXPECT_FLOAT_EQ(o.su1, c);
    EXPECT_FLOAT_EQ(o.sv1, d);
  };
  EXPECT_EQ(at(0).kind, FeOp::kImage);
  EXPECT_EQ(at(0).name, "fe_course");
  EXPECT_EQ(at(0).tint, 0x80FFFFFFu);
  src(at(0), 0.1f, 0.2f, 0.3f, 0.4f);
  dst(at(0), 10, 20, 30, 40);
  // The defaults: unchanged colours, the whole picture.
  EXPECT_EQ(at(1).name, "news:feed");
  EXPECT_EQ(at(1).tint, 0xFFFFFFFFu);
  src(at(1), 0, 0, 1, 1);
  EXPECT_EQ(at(2).kind, FeOp::kPicture);
  src(at(2), 8, 16, 312, 224);
  dst(at(2), 100, 200, 300, 400);
  EXPECT_EQ(at(3).kind, FeOp::kVideo);
  EXPECT_EQ(at(3).name, "preview_a");
  dst(at(3), 5, 6, 7, 8);
  EXPECT_EQ(at(4).kind, FeOp::kSprites);
  src(at(4), 0, 8, 160, 120);
  dst(at(4), 50, 60, 70, 80);
  EXPECT_EQ(at(4).sprite_page, 3);
  EXPECT_EQ(at(4).sprite_flag, 1);
  // The four values of the exclusion array arrive in the order given.
  EXPECT_FLOAT_EQ(at(4).e0, 10);
  EXPECT_FLOAT_EQ(at(4).e1, 20);
  EXPECT_FLOAT_EQ(at(4).e2, 30);
  EXPECT_FLOAT_EQ(at(4).e3, 40);
  // Every page, centres inside, no exclusion.
  EXPECT_EQ(at(5).sprite_page, -1);
  EXPECT_EQ(at(5).sprite_flag, 0);
  EXPECT_EQ(at(5).e0, 0.0f);
  EXPECT_EQ(at(5).e1, 0.0f);
  EXPECT_EQ(at(5).e2, 0.0f);
  EXPECT_EQ(at(5).e3, 0.0f);
  // Picture operations hold no items themselves; anything drawn later goes to the layer that
  // follows.
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(at(k).items.empty());
}

}  // namespace
