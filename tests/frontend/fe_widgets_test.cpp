// The widgets, on a 2560 x 720 output: scale s = 720 / 1080 = 2/3, band
// from L = 640 to R = 1920, so that a missing scale or band offset shows.
// Reference numbers are written as the widgets' rules give them.
#include <cmath>

#include "host/prompt_style.h"
#include "host/runtime_links.h"
#include "runtime/sched.h"
#include "tests/frontend/fe_kit.h"

namespace {

using namespace fe_kit;

// Expected positions are written in units of a 1080-line screen and multiplied by S; x values then
// add or subtract from a band edge, while y values need no offset. A point 96 units inside the
// left edge lands at 640 + 96 * 2/3 = 704. Positions passed into a widget are output pixels
// already, and the tests use them without S.
constexpr float S = 2.0f / 3.0f, L = 640, R = 1920, W = 2560, H = 720;
// The top byte of a colour is its alpha, so 0xFF is opaque and a veil of one half reads 0x7F.
constexpr uint32_t kAccent = 0xFF1C70FFu, kAccentDark = 0xFF0A40D6u;
constexpr uint32_t kLight = 0xFFE8DCD6u, kGrey = 0xFFAE9E96u, kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBase = 0xF028201Eu;

// A canvas appends its operations to the shared ops list, and slot(i, n) reads the items collected
// under operation i. A new canvas opens three operations: n = 0 holds shapes, 1 the header's title
// and 2 the other texts. A picture adds one operation of its own and three more behind it, so
// later shapes are found from slot 4 on.
class WidgetTest : public CanvasTest {
 protected:
  // The prompts in the host's style, as in the program.
  void SetUp() override {
    CanvasTest::SetUp();
    // Set after the base fixture's own set-up, so this choice of services is the one in force when
    // the test body runs.
    g_fe_host = host_frontend_services();
  }
  void TearDown() override {
    // g_fe_host is global and outlives the fixture; without this line later tests in the same
    // process would keep the host's services.
    g_fe_host = fe_default_host_services();
    CanvasTest::TearDown();
  }
  FeCanvas make() { return FeCanvas(ops, 2560, 720); }
};

TEST_F(WidgetTest, HeaderBandBarAndTexts) {
  FeCanvas fc = make();
  // The left edge of the header's texts, 640 + 64 = 704.
  const float b = L + 96 * S;
  const float got = fc.header("CAREER", "LICENCE CENTRE", "3 / 8");
  // The test font is 0.6 of its size wide per character, so the five characters of "3 / 8" at 24
  // units come to 0.6 * 16 * 5 = 48 pixels.
  EXPECT_FLOAT_EQ(got, 0.6f * 24 * S * 5);  // the note's width
  // The band spans the whole output from 0 to W, while the bar and texts stay inside the 16:9
  // band. The bar's corners run top left, top right, bottom right, bottom left; its foot lies 16
  // units left of its top.
  expect_items(slot(0, 0),
               {rect(0, 0, W, 200 * S, 0xBE000000u, 0),
                quad({b - 18 * S, 52 * S, b - 6 * S, 52 * S, b - 22 * S, 140 * S, b - 34 * S, 140 * S}, kAccent,
                     kAccentDark, 0)},
               "band and bar");
  expect_items(slot(0, 1), {text("LICENCE CENTRE", b - 4 * S, 116 * S, 52 * S, kWhite, 0xFFE6D6CEu, -1, 0, 3 * S)},
               "title");
  expect_items(slot(0, 2),
               {text("CAREER", b, 66 * S, 22 * S, kAccent, 0xFF5096FFu, -1),
                text("3 / 8", R - 96 * S, 70 * S, 24 * S, kLight, kGrey, 1)},
               "label and note");

  // Operations accumulate across canvases, so without clearing, slot(0, ...) would still show the
  // first header.
  ops.clear();
  FeCanvas plain = make();
  // "MAP" is three characters at 52 units: 0.6 * 34.67 * 3 = 62.4 pixels.
  EXPECT_FLOAT_EQ(plain.header("CAREER", "MAP", ""), 0.6f * 52 * S * 3);  // no note: the title's
  // An empty note adds no item at all, not an empty text.
  EXPECT_EQ(slot(0, 2).size(), 1u);
}

TEST_F(WidgetTest, FooterWithoutEntriesHasBandBarsAndTitle) {
  FeCanvas fc = make();
  fc.footer({});
  const float d = L + 96 * S, y0 = H - 74 * S, y1 = H - 50 * S;
  auto bar = [&](float x, uint32_t c, uint32_t c2) {
    // 14 wide at the bottom, the top shifted 10 to the right.
    return quad({x + 10 * S, y0, x + 24 * S, y0, x + 14 * S, y1, x, y1}, c, c2, 0);
  };
  expect_items(slot(0, 0),
               {rect(0, H - 150 * S, W, H, 0, 0xC8000000u), bar(d, kAccent, kAccentDark),
                bar(d + 26 * S, 0x46FFFFFFu, 0x46FFFFFFu), bar(d + 52 * S, 0x1EFFFFFFu, 0x1EFFFFFFu)},
               "band and bars");
  EXPECT_TRUE(slot(0, 1).empty());
  expect_items(slot(0, 2), {text("TORVI ANCALA  ARCADE", L + 192 * S, H - 62 * S, 18 * S, kGrey, kGrey, -1)},
               "title");
}

TEST_F(WidgetTest, FooterLaysEntriesOutFromTheRightWithRoomForThePill) {
  // Style 2 draws id 0 as a cross and names the pill "L1 R1"; the shape count and texts below
  // depend on it.
  g_cfg.prompts = 2;
  FeCanvas fc = make();
  fc.footer({{0, "OK"}, {6, "PAGE"}});
  const float y = H - 62 * S, r = 19 * S;
  // The last entry first: its label right-aligned at R - 96, then the pill
  // 12 + label width + 1.9 r further left, then 44 + 1.9 r more.
  const float x0 = R - 96 * S;
  // With r = 12.67 and "PAGE" 35.2 wide, the pill's centre is 1856 - (8 + 35.2 + 24.07) = 1788.73.
  const float pill = x0 - (12 * S + 0.6f * 22 * S * 4 + 1.9f * r);
  // The right edge of the next label: the pill's half width and a gap of 44 units further left,
  // 1788.73 - 53.4 = 1735.33.
  const float x1 = pill - (44 * S + 1.9f * r);
  // A round glyph reaches r to either side of its centre, not 1.9 r as the pill does, so the last
  // term differs from the pill's.
  const float cross = x1 - (12 * S + 0.6f * 22 * S * 2 + r);
  const std::vector<UiItem>& shapes = slot(0, 0);
  // The indices below rely on this drawing order. The count is asserted first because a shorter
  // list would be read past its end.
  ASSERT_EQ(shapes.size(), 1u + 1 + 3 + 3);  // band, pill, disc and two lines, three bars
  expect_item(shapes[1], rrect(pill - 1.9f * r, y - 0.8f * r, pill + 1.9f * r, y + 0.8f * r, 0.5f * r, kBase, kBase),
              "pill");
  expect_item(shapes[2], disc(cross, y, r, kBase, kBase), "cross glyph");
  const std::vector<UiItem>& texts = slot(0, 2);
  // Three texts belong to the entries; the fourth is the footer's title, checked in the test
  // without entries.
  ASSERT_EQ(texts.size(), 4u);
  expect_item(texts[0], text("PAGE", x0, y, 22 * S, kLight, kLight, 1), "last label");
  expect_item(texts[1], text("L1 R1", pill, y, 0.62f * r, kLight, kLight, 0), "pill text");
  expect_item(texts[2], text("OK", x1, y, 22 * S, kLight, kLight, 1), "first label");
}

TEST_F(WidgetTest, CardsSelectedDimAndPlain) {
  // The card leans by 0.22 of its height: 100 pixels high, its top edge is shifted 22 to the
  // right.
  const float x0 = 700, y0 = 300, x1 = 1000, y1 = 400, f = 0.22f * 100;
  // The stripe is 10 units shorter than the card at top and bottom. Its shift comes from its own
  // height, 86.67 * 0.22 = 19.07, which keeps it parallel to the card's side.
  const float k = (100 - 20 * S) * 0.22f;
  const UiItem stripe = quad({x0 + 10 * S + k, y0 + 10 * S, x0 + 24 * S + k, y0 + 10 * S, x0 + 24 * S, y1 - 10 * S,
                              x0 + 10 * S, y1 - 10 * S},
                             0xFF3050E0u, 0xFF3050E0u, 0);
  auto face = [&](uint32_t c, uint32_t c2) {
    return quad({x0 + f, y0, x1 + f, y0, x1, y1, x0, y1}, c, c2, 1.2f * S);
  };
  // The selected card has a glow reaching 6 units beyond it and an accent strip 6 units high along
  // its bottom edge. The strip follows the same slope, hence the shift of 0.22 * 6 = 1.32 units at
  // its top.
  const float g = 6 * S;
  struct Case {
    const char* name;
    bool selected, dim;
    std::vector<UiItem> want;
  } cases[] = {
      {"selected",
       true,
       false,
       {quad({x0 - g + f, y0 - g, x1 + g + f, y0 - g, x1 + g, y1 + g, x0 - g, y1 + g}, 0x3C1C70FFu, 0x1E1C70FFu,
             10 * S),
        face(0xFAFFFBFAu, 0xFAE8DAD4u),
        quad({x0 + 1.32f * S, y1 - g, x1 + 1.32f * S, y1 - g, x1, y1, x0, y1}, kAccent, kAccentDark, 0), stripe}},
      {"selected wins over dim", true, true, {}},
      {"dim", false, true, {face(0xAA100C0Au, 0xAA0A0706u), stripe}},
      {"plain", false, false, {face(0xD616100Eu, 0xE40A0706u), stripe}},
  };
  // Copied rather than written twice, so a selected card must come out identical whether or not it
  // is also dim.
  cases[1].want = cases[0].want;
  for (const Case& c : cases) {
    ops.clear();
    FeCanvas fc = make();
    fc.card(x0, y0, x1, y1, c.selected, c.dim, 0xFF3050E0u);
    expect_items(slot(0, 0), c.want, c.name);
  }
}

TEST_F(WidgetTest, MeterFillsWholeAndPartSegments) {
  const float x0 = 100, y0 = 500, x1 = 400, y1 = 520, k = 0.3f * 20, gap = 6 * S;
  auto seg = [&](float x, float width, uint32_t c, uint32_t c2) {
    return quad({x + k, y0, x + k + width, y0, x + width, y1, x, y1}, c, c2, 0);
  };
  const uint32_t on = 0xFF00FF00u;
  {
    FeCanvas fc = make();
    fc.meter(x0, y0, x1, y1, 0.5f, 4, on);
    // Three gaps of 4 pixels leave 288 for four segments: 72 wide, one every 76. A fill of 0.5 * 4
    // = 2 lights exactly two.
    const float c = (300 - 3 * gap) / 4, step = c + gap;
    // A segment's background comes directly before its fill, and an unlit segment has no fill
    // item.
    expect_items(slot(0, 0),
                 {seg(x0, c, 0x22FFFFFFu, 0x18FFFFFFu), seg(x0, c, on, on),
                  seg(x0 + step, c, 0x22FFFFFFu, 0x18FFFFFFu), seg(x0 + step, c, on, on),
                  seg(x0 + 2 * step, c, 0x22FFFFFFu, 0x18FFFFFFu), seg(x0 + 3 * step, c, 0x22FFFFFFu, 0x18FFFFFFu)},
                 "half of four: two full");
  }
  {
    ops.clear();
    FeCanvas fc = make();
    fc.meter(x0, y0, x1, y1, 0.5f, 3, on);
    // Here 0.5 * 3 = 1.5, so the second segment is filled to half its width of 97.33. The part
    // fill keeps the full slant, since its height is unchanged.
    const float c = (300 - 2 * gap) / 3, step = c + gap;
    expect_items(slot(0, 0),
                 {seg(x0, c, 0x22FFFFFFu, 0x18FFFFFFu), seg(x0, c, on, on),
                  seg(x0 + step, c, 0x22FFFFFFu, 0x18FFFFFFu), seg(x0 + step, 0.5f * c, on, on),
                  seg(x0 + 2 * step, c, 0x22FFFFFFu, 0x18FFFFFFu)},
                 "half of three: one and a half");
  }
  // The segment width divides by the count, so zero and negative counts have to draw nothing.
  for (int n : {0, -3}) {
    ops.clear();
    FeCanvas fc = make();
    fc.meter(x0, y0, x1, y1, 1, n, on);
    EXPECT_TRUE(slot(0, 0).empty()) << n;
  }
  // Fills beyond 0..1 clamp per segment.
  ops.clear();
  FeCanvas fc = make();
  fc.meter(x0, y0, x1, y1, 7, 2, on);
  fc.meter(x0, y0, x1, y1, -1, 2, on);
  // Both meters share one canvas: the overfull one gives two backgrounds and two fills, the
  // negative one two backgrounds alone.
  EXPECT_EQ(slot(0, 0).size(), 4u + 2u);
}

TEST_F(WidgetTest, ArrowsPulseWithTheFrameWhileActive) {
  const float x = 1200, y = 400, gap = 100, size = 16, e = 1.2f * S;
  // The tips point away from x, and the pulse moves both arrows outwards by the same amount.
  auto pair = [&](float off, uint32_t c) {
    const float l = x - gap - off, r = x + gap + off;
    return std::vector<UiItem>{tri(l - size, y, l, y - size, l, y + size, c, e),
                               tri(r + size, y, r, y + size, r, y - size, c, e)};
  };
  // The pulse takes its phase from the guest's cycle counter, so setting it fixes the frame. The
  // phase at frame 10 is 1.2, an offset of sin(1.2) * 4 * 2/3, about 2.49 pixels.
  g_cpu.cycles = 10 * kFrameCycles;  // frame 10
  {
    FeCanvas fc = make();
    fc.arrows(x, y, gap, size, false);
    // Frame 10 would give a visible offset, so this also shows that an inactive pair stands still.
    expect_items(slot(0, 0), pair(0, 0x5AFFFFFFu), "inactive");
  }
  {
    ops.clear();
    FeCanvas fc = make();
    fc.arrows(x, y, gap, size, true);
    expect_items(slot(0, 0), pair(std::sin(1.2f) * 4 * S, kWhite), "active at frame 10");
  }
}

TEST_F(WidgetTest, LogoIsTheMakersPictureOrNothing) {
  FeCanvas fc = make();
  fc.logo(nullptr, 500, 300, 100, kWhite);
  // The three operations are the new canvas's own; a null maker adds none.
  EXPECT_EQ(ops.size(), 3u);
  fc.logo("HONDA", 500, 300, 100, 0x80FFFFFFu);
  // The picture is operation 3, followed by three fresh ones for whatever is drawn on top.
  ASSERT_EQ(ops.size(), 7u);
  const FeOp& o = ops[3];
  EXPECT_EQ(o.kind, FeOp::kImage);
  EXPECT_EQ(o.name, "logo_HONDA");
  EXPECT_EQ(o.tint, 0x80FFFFFFu);
  // The position is the centre and 100 the full side, so the square reaches 50 to either side.
  EXPECT_FLOAT_EQ(o.x0, 450);
  EXPECT_FLOAT_EQ(o.y0, 250);
  EXPECT_FLOAT_EQ(o.x1, 550);
  EXPECT_FLOAT_EQ(o.y1, 350);
  EXPECT_FLOAT_EQ(o.su1, 1);
  EXPECT_FLOAT_EQ(o.sv1, 1);
}

TEST_F(WidgetTest, StatRowLabelValueAndUnderline) {
  FeCanvas fc = make();
  fc.stat(1000, 1400, 600, "POWER", "280 HP", 26);
  // The size of 26 is in output pixels and is not scaled again, but the line's thickness is: 1.5 *
  // 2/3 = 1 pixel, at y = 600 + 27.3.
  expect_items(slot(0, 0), {rect(1000, 600 + 1.05f * 26, 1400, 600 + 1.05f * 26 + 1.5f * S, 0x1CFFFFFFu, 0x1CFFFFFFu)},
               "underline");
  expect_items(slot(0, 2),
               {text("POWER", 1000, 600, 0.78f * 26, kGrey, kGrey, -1), text("280 HP", 1400, 600, 26, kWhite, kLight, 1)},
               "texts");
}

TEST_F(WidgetTest, BackdropCoversTheWholeOutput) {
  struct Case {
    int W, H;
    // The x values are output positions, while y counts from the band's top: at 2560 x 1080 the
    // picture starts at x = 0, and at 1920 x 1440 y = -180 is the output's top row.
    float x0, y0, x1, y1;  // the picture's rectangle before placement in the band
  } cases[] = {
      // 4:3: full height 1440 = 2 x 180 + 1080, the picture 2560 wide, centred on the band.
      {1920, 1440, -320, -180, 2240, 1260},
      // 21:9: wider than 16:9 of the height, so 2560 wide and 1440 high.
      {2560, 1080, 0, -180, 2560, 1260},
      {1920, 1080, 0, 0, 1920, 1080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
    ops.clear();
    FeCanvas fc(ops, c.W, c.H);
    fc.backdrop("fe_menu", 0.5f);
    ASSERT_EQ(ops.size(), 3u + 1 + 3);
    // The gradient sits in the operations ahead of the picture, so it lies beneath it.
    expect_items(slot(0, 0), {rect(0, 0, float(c.W), fc.h, 0xFF221814u, 0xFF080504u)}, "gradient");
    const FeOp& pic = ops[3];
    EXPECT_EQ(pic.name, "fe_menu");
    EXPECT_EQ(pic.tint, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(pic.x0, c.x0);
    EXPECT_FLOAT_EQ(pic.y0, c.y0);
    EXPECT_FLOAT_EQ(pic.x1, c.x1);
    EXPECT_FLOAT_EQ(pic.y1, c.y1);
    // The veil goes behind the picture in the list and so covers it. Its alpha is 0.5 * 255 =
    // 127.5, cut down to 127.
    expect_items(slot(4, 0), {rect(0, 0, float(c.W), fc.h, 0x7F000000u, 0x7F000000u)}, "veil of 0.5: alpha 127");
  }
  ops.clear();
  FeCanvas fc = make();
  fc.backdrop("fe_menu", 0);
  // A veil of zero adds no item, not a transparent one.
  EXPECT_TRUE(slot(4, 0).empty());
  // 1e30 also tests that the clamp comes before the conversion to an integer, which is undefined
  // in C++ for a float out of range.
  for (float veil : {3.0f, 1e30f}) {  // past 1 the veil stays opaque
    fc.backdrop("fe_menu", veil);
    // The loop keeps drawing on one canvas, so the newest veil is in the last three operations and
    // not at a fixed index.
    EXPECT_EQ(slot(ops.size() - 3, 0).at(0).colour, 0xFF000000u) << veil;
  }
}

// One glyph for every id in both prompt styles, at (500, 300) with r = 20.
TEST_F(WidgetTest, ButtonGlyphsInBothPromptStyles) {
  // With r = 20 an arrowhead starts g = 4 from the centre and its tip is at k + g = 12.4, inside
  // the disc.
  const float x = 500, y = 300, r = 20, d = 0.42f * r, k = 0.42f * r, g = 0.2f * r;
  const UiItem base = disc(x, y, r, kBase, kBase);
  const std::vector<UiItem> up_down = {base, tri(x, y - k - g, x + k, y - g, x - k, y - g, kLight),
                                       tri(x, y + k + g, x - k, y + g, x + k, y + g, kLight)};
  const std::vector<UiItem> left_right = {base, tri(x - k - g, y, x - g, y - k, x - g, y + k, kLight),
                                          tri(x + k + g, y, x + g, y + k, x + g, y - k, kLight)};
  const std::vector<UiItem> cross = {base, line(x - d, y - d, x + d, y + d, 0.22f * r, 0xFFFFA87Cu),
                                     line(x - d, y + d, x + d, y - d, 0.22f * r, 0xFFFFA87Cu)};
  // The ring is a coloured disc of radius 10.4 with a disc of the base colour, radius 6.2, over
  // its middle; in the other order the hole would be painted over.
  const std::vector<UiItem> circle = {base, disc(x, y, 0.52f * r, 0xFF7066FFu, 0xFF7066FFu),
                                      disc(x, y, 0.31f * r, kBase, kBase)};
  const uint32_t sq = 0xFFDC82F0u;
  // The square's outline is 3.2 thick and reaches 8 from the centre. Its upright bars run between
  // the level ones, so the four do not overlap at the corners.
  const float o = 0.4f * r, t = 0.16f * r;
  const std::vector<UiItem> square = {base, rect(x - o, y - o, x + o, y - o + t, sq, sq),
                                      rect(x - o, y + o - t, x + o, y + o, sq, sq),
                                      rect(x - o, y - o + t, x - o + t, y + o - t, sq, sq),
                                      rect(x + o - t, y - o + t, x + o, y + o - t, sq, sq)};
  const UiItem pill = rrect(x - 1.9f * r, y - 0.8f * r, x + 1.9f * r, y + 0.8f * r, 0.5f * r, kBase, kBase);
  auto coloured = [&](uint32_t c) { return std::vector<UiItem>{disc(x, y, r, c, c)}; };
  auto letter = [&](const char* s, float size, uint32_t c) {
    return std::vector<UiItem>{text(s, x, y, size, c, c, 0)};
  };
  struct Case {
    // Style 2 draws shapes and style 1 letters on coloured discs. Ids 2 and 3 look alike in both,
    // and 9, an id without a glyph of its own, gets that of id 4.
    int id, style;
    std::vector<UiItem> shapes, texts;
  } cases[] = {
      {0, 2, cross, {}},
      {0, 1, coloured(0xFF3EB654u), letter("A", r, kWhite)},
      {1, 2, circle, {}},
      {1, 1, coloured(0xFF343AD6u), letter("B", r, kWhite)},
      {-1, 2, circle, {}},  // every id below 2 but 0 is the back button
      {-1, 1, coloured(0xFF343AD6u), letter("B", r, kWhite)},
      {2, 2, left_right, {}},
      {2, 1, left_right, {}},
      {3, 2, up_down, {}},
      {3, 1, up_down, {}},
      {4, 2, {base}, letter("S", 0.9f * r, kLight)},
      {4, 1, {base}, letter("=", 0.9f * r, kLight)},
      {5, 2, square, {}},
      {5, 1, coloured(0xFFE67834u), letter("X", r, kWhite)},
      {6, 2, {pill}, letter("L1 R1", 0.62f * r, kLight)},
      {6, 1, {pill}, letter("LB RB", 0.62f * r, kLight)},
      {9, 2, {base}, letter("S", 0.9f * r, kLight)},
      {9, 1, {base}, letter("=", 0.9f * r, kLight)},
  };
  for (const Case& c : cases) {
    const std::string where = "id " + std::to_string(c.id) + " style " + std::to_string(c.style);
    g_cfg.prompts = c.style;
    // Confirms that the setting reaches the host's style query unchanged; otherwise the glyphs
    // would be compared with the wrong style's list.
    ASSERT_EQ(prompt_style(), c.style);
    ops.clear();
    FeCanvas fc = make();
    fc.button(c.id, x, y, r);
    expect_items(slot(0, 0), c.shapes, where);
    EXPECT_TRUE(slot(0, 1).empty()) << where;
    expect_items(slot(0, 2), c.texts, where);
  }
}

TEST(FeText, WrapBreaksAtBlanksInTheSecondFace) {
  // Size 10: 6 pixels a character.
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 100, {}},
      {"    ", 100, {}},
      {"alpha beta gamma", 61, {"alpha beta", "gamma"}},      // "alpha beta" is 60 wide
      {"alpha beta gamma", 59, {"alpha", "beta", "gamma"}},
      {"a extraordinarily b", 30, {"a", "extraordinarily", "b"}},  // the long word alone, unsplit
      {"extraordinarily", 30, {"extraordinarily"}},
      {"one  two   three", 1000, {"one two three"}},          // runs of blanks give nothing
      {"  lead and trail  ", 1000, {"lead and trail"}},
      {"tab\tis no blank", 1000, {"tab\tis no blank"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fe_wrap(c.text, 10, c.width), c.lines) << '"' << c.text << "\" in " << c.width;
    // The same table is put to a second wrapping function, so the two have to agree on every case.
    EXPECT_EQ(wrap(c.text, 10, c.width), c.lines) << '"' << c.text << '"';
  }
}

TEST(FeText, WrapKeepsLongLinesExact) {
  // 1,000 words "abc": 100 a line when a line of 100 (399 characters, 2,394
  // pixels) fits and one of 101 (403 characters, 2,418) does not.
  std::string s;
  // The blank goes before every word but the first, so neither the text nor the expected row has
  // one at its ends.
  for (int i = 0; i < 1000; ++i) s += i ? " abc" : "abc";
  std::string row;
  for (int i = 0; i < 100; ++i) row += i ? " abc" : "abc";
  // The limit of 2,400 is one character's width above the fitting line, so an error in the summed
  // width has little room. 1,000 words divide evenly, and the last line is as full as the rest.
  const std::vector<std::string> lines = fe_wrap(s, 10, 2400);
  ASSERT_EQ(lines.size(), 10u);
  for (const std::string& l : lines) EXPECT_EQ(l, row);
}

TEST(FeText, UpperCasesEveryByte) {
  EXPECT_EQ(fe_upper("Honda / Acura 2.0 l"), "HONDA / ACURA 2.0 L");
  EXPECT_EQ(fe_upper(""), "");
  // The byte 0xe9 is negative where char is signed, and toupper accepts only unsigned char values
  // or EOF, so this input covers that conversion too. The blank after it ends the hex escape,
  // which would otherwise take in a following hex digit.
  EXPECT_EQ(fe_upper(std::string("caf\xe9 1", 6)), std::string("CAF\xe9 1", 6));  // C locale: bytes past 127 kept
}

}  // namespace
