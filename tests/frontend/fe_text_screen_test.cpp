// The text screen: the captured strings, boxes and sprites of taos's list
// screens laid out as an HD page, the colour classes, the panel, the
// battle layout and the screens by descriptor. Captures are synthetic.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/fe_notes.h"
#include "frontend/fe_screen.h"
#include "frontend/fe_text_screen.h"
#include "host/runtime_links.h"
#include "launcher/options_state.h"
#include "runtime/guest.h"
#include "settings/config.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"

namespace {

using namespace fe_kit;
using Ops = std::vector<FeOp>;

FeString str(const std::string& text, int x0, int y0, int x1, int y1, int height = 10, uint32_t colour = 0x808080) {
  FeString s;
  s.text = text, s.x0 = x0, s.y0 = y0, s.x1 = x1, s.y1 = y1, s.height = height, s.colour = colour;
  return s;
}
FeBox box(float x0, float y0, float x1, float y1, uint32_t colour, bool semi = false) {
  FeBox b;
  b.x0 = x0, b.y0 = y0, b.x1 = x1, b.y1 = y1, b.colour = colour, b.semi = semi;
  return b;
}

std::vector<const UiItem*> all(const Ops& ops, UiItem::Kind kind) {
  std::vector<const UiItem*> out;
  for (const FeOp& o : ops)
    for (const UiItem& it : o.items)
      if (it.kind == kind) out.push_back(&it);
  return out;
}
const UiItem* find_text(const Ops& ops, const std::string& s) {
  for (const UiItem* it : all(ops, UiItem::kText))
    if (it->text == s) return it;
  return nullptr;
}
int count_text(const Ops& ops, const std::string& s) {
  int n = 0;
  for (const UiItem* it : all(ops, UiItem::kText)) n += it->text == s;
  return n;
}
bool has_image(const Ops& ops, const std::string& name) {
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kImage && o.name == name) return true;
  return false;
}
// The panel: the quad of colours 0xd616100e over 0xe40a0706, feather 1.5.
const UiItem* panel(const Ops& ops) {
  for (const UiItem* it : all(ops, UiItem::kQuad))
    if (it->colour == 0xd616100eu && it->colour2 == 0xe40a0706u && it->outline == 1.5f) return it;
  return nullptr;
}

class TextPanelTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    config_reset_for_tests();
    forget_screens();
  }
  void TearDown() override {
    forget_screens();
    config_reset_for_tests();
  }
  TextPanelLayout panel_of(const std::vector<FeString>& s, const std::vector<FeBox>& b = {}, int w = 1920,
                           int h = 1080) {
    ops.clear();
    FeCanvas c(ops, w, h);
    return text_panel(c, s, b, "TORVI ANCALA", "fe_menu", "OPTIONS");
  }
  Ops ops;
};

// The header's title: size 52 at (92, 116).
std::string title_of(const Ops& ops) {
  for (const UiItem* it : all(ops, UiItem::kText))
    if (it->size == 52) return it->text;
  return "";
}

TEST_F(TextPanelTest, TheTitleIsTheTallestStringOfTheTopRowsInCapitals) {
  panel_of({str("Sound test", 100, 20, 220, 36, 16), str("small", 10, 10, 40, 18, 8), str("row", 40, 60, 80, 70)});
  EXPECT_EQ(title_of(ops), "SOUND TEST");
  EXPECT_EQ(find_text(ops, "Sound test"), nullptr);  // not drawn again as a row
  EXPECT_NE(find_text(ops, "small"), nullptr);
  // A tie goes to the first; a string starting at row 44 is no title.
  panel_of({str("first", 100, 43, 140, 50, 12), str("second", 100, 2, 140, 10, 12)});
  EXPECT_EQ(title_of(ops), "FIRST");
  panel_of({str("row", 100, 44, 140, 50, 30)});
  EXPECT_EQ(title_of(ops), "OPTIONS");
  EXPECT_NE(find_text(ops, "row"), nullptr);
}

TEST_F(TextPanelTest, RowsCentredOnTheGameScreenStayCentred) {
  struct Case {
    int x0, x1;
    bool centred;
    float x;
  } cases[] = {
      {120, 196, true, 960 + (158 - 160) * 3.4f},  // middle 158
      {154, 178, true, 960 + 6 * 3.4f},            // middle 166: 6 from 160
      {150, 183, false, 960 - 10 * 3.4f},          // middle 166.5
      {40, 100, false, 960 - 120 * 3.4f},
  };
  for (const Case& c : cases) {
    panel_of({str("row", c.x0, 60, c.x1, 72)});
    const UiItem* t = find_text(ops, "row");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->mode, c.centred ? kFeCentre : kFeLeft) << c.x0;
    EXPECT_NEAR(t->x0, c.x, 1e-3) << c.x0;
    EXPECT_NEAR(t->y0, (66 - 44) * 3.4f + 230, 1e-3);
    EXPECT_NEAR(t->shadow, 2, 1e-4);
  }
}

TEST_F(TextPanelTest, TextSizeFollowsTheGlyphHeightAndIsNeverBelow14) {
  struct Case {
    int height;
    float size;
  } cases[] = {{2, 14}, {4, 14}, {5, 16.15f}, {10, 32.3f}};
  for (const Case& c : cases) {
    panel_of({str("row", 40, 60, 80, 70, c.height)});
    EXPECT_NEAR(find_text(ops, "row")->size, c.size, 1e-3) << c.height;
  }
  // Scaled with the canvas: 3840 x 2160, twice the size.
  panel_of({str("row", 40, 60, 80, 70, 10)}, {}, 3840, 2160);
  EXPECT_NEAR(find_text(ops, "row")->size, 2 * 32.3f, 1e-3);
}

TEST_F(TextPanelTest, StringColoursSortOntoThePalette) {
  struct Case {
    uint32_t colour;  // 0x00BBGGRR
    uint32_t want;
  } cases[] = {
      {0x131313, 0xff766660},  // console scale, every channel at most 19: 38
      {0x001310, 0xff766660},
      {0x141414, 0xffe8dcd6},  // 40: grey
      {0x808080, 0xffffffff},  // 128 is 255: bright grey
      {0x404040, 0xffe8dcd6},
      {0x800000, 0xffffaa78},  // blue
      {0x000080, 0xff1c70ff},  // red
      {0x004080, 0xff00baff},  // orange: G 128 not under half of R 255
      {0x008000, 0xff8cd246},  // green
      {0x800080, 0xffe8dcd6},  // purple: none of the above
      {0x0000ff, 0xff1c70ff},  // above the console scale: raw channels
      {0x969696, 0xffe8dcd6},  // raw 150: below 151
      {0x979797, 0xffffffff},
  };
  for (const Case& c : cases) {
    panel_of({str("row", 40, 60, 80, 70, 10, c.colour)});
    EXPECT_EQ(find_text(ops, "row")->colour, c.want) << std::hex << c.colour;
  }
}

TEST_F(TextPanelTest, BoxColoursAndTheSmallGreyBoxRule) {
  struct Case {
    FeBox b;
    uint32_t want;
  } cases[] = {
      {box(10, 50, 60, 70, 0x202020), 0xe6100c0a},       // dark
      {box(10, 50, 60, 70, 0x606060), 0x28ffffff},       // grey
      {box(10, 50, 60, 70, 0xc00000), 0xff1c70ff},       // blue
      {box(10, 50, 60, 70, 0x0000c0), 0xff2222d6},       // red
      {box(10, 50, 60, 70, 0x0078c8), 0xff00baff},       // orange
      {box(10, 50, 60, 70, 0x00c000), 0xff6eaa28},       // green
      {box(10, 50, 60, 70, 0xc800c8), 0x28ffffff},       // none of the above
      {box(10, 50, 60, 70, 0xc00000, true), 0x901c70ff}, // semi-transparent
      {box(10, 50, 14, 60, 0x505050), 0x28ffffff},       // small and dim
      {box(10, 50, 16, 64, 0xa0a0a0), 0xe1ffffff},       // small and lit: 6 x 14
      {box(10, 50, 17, 64, 0xa0a0a0), 0x28ffffff},       // 7 wide: the grey class
  };
  for (const Case& c : cases) {
    panel_of({}, {c.b});
    const std::vector<const UiItem*> q = all(ops, UiItem::kQuad);
    const UiItem* drawn = nullptr;
    for (const UiItem* it : q)
      if (it->outline == 1.2f) drawn = it;
    ASSERT_NE(drawn, nullptr) << std::hex << c.b.colour;
    EXPECT_EQ(drawn->colour, c.want) << std::hex << c.b.colour;
    // Leaning right by 0.22 of its height.
    const float x0 = 960 + (c.b.x0 - 160) * 3.4f, h = (c.b.y1 - c.b.y0) * 3.4f;
    EXPECT_NEAR(drawn->points[0], x0 + 0.22f * h, 1e-3);
    EXPECT_NEAR(drawn->points[1], (c.b.y0 - 44) * 3.4f + 230, 1e-3);
  }
  // Under 3 units tall: a 2-unit line in the class colour.
  panel_of({}, {box(10, 50, 60, 50.5f, 0xc00000)});
  bool line = false;
  for (const UiItem* it : all(ops, UiItem::kGradientRect))
    line |= it->colour == 0x801c70ffu && it->colour2 == 0x301c70ffu && std::fabs(it->y1 - it->y0 - 2) < 1e-3;
  EXPECT_TRUE(line);
  // Above row 44, wider than 300 or empty: not drawn.
  for (const FeBox& b : {box(10, 10, 60, 43, 0xc00000), box(0, 50, 301, 70, 0xc00000), box(5, 50, 5.5f, 70, 0xc00000)}) {
    panel_of({}, {b});
    for (const UiItem* it : all(ops, UiItem::kQuad)) EXPECT_NE(it->outline, 1.2f) << b.x0 << " " << b.x1;
  }
}

TEST_F(TextPanelTest, ThePanelCoversTheContentAndTheMiddleOfTheBand) {
  // Narrow content: the panel keeps 400..1520.
  TextPanelLayout l = panel_of({str("title", 100, 10, 200, 30, 16), str("row", 150, 60, 170, 70)});
  EXPECT_FLOAT_EQ(l.k, 3.4f);
  EXPECT_FLOAT_EQ(l.cx, 960);
  EXPECT_FLOAT_EQ(l.s, 1);
  EXPECT_FLOAT_EQ(l.x0, 400);
  EXPECT_FLOAT_EQ(l.x1, 1520);
  EXPECT_NEAR(l.y0, (60 - 44) * 3.4f + 230 - 40, 1e-3);
  EXPECT_NEAR(l.y1, (70 - 44) * 3.4f + 230 + 40, 1e-3);
  ASSERT_NE(panel(ops), nullptr);
  EXPECT_FLOAT_EQ(panel(ops)->points[0], 400);
  // Content across the whole game screen, a box below it: 60 units beyond.
  l = panel_of({str("row", 0, 60, 320, 70)}, {box(20, 180, 40, 200, 0xc00000)});
  EXPECT_NEAR(l.x0, 960 - 160 * 3.4f - 60, 1e-3);
  EXPECT_NEAR(l.x1, 960 + 160 * 3.4f + 60, 1e-3);
  EXPECT_NEAR(l.y1, (200 - 44) * 3.4f + 230 + 40, 1e-3);
  // A 21:9 output: the layout moves with the band.
  l = panel_of({str("row", 150, 60, 170, 70)}, {}, 2520);
  EXPECT_FLOAT_EQ(l.cx, 300 + 960);
  EXPECT_FLOAT_EQ(l.x0, 300 + 400);
  // Only the title: no panel, the rectangle 0.
  l = panel_of({str("title", 100, 10, 200, 30, 16)});
  EXPECT_EQ(panel(ops), nullptr);
  EXPECT_EQ(l.x0 + l.y0 + l.x1 + l.y1, 0);
  EXPECT_FLOAT_EQ(l.k, 3.4f);
}

// The shown capture: what the game drew in the last finished frame.
void capture(const std::vector<FeString>& s, const std::vector<FeBox>& b = {},
             const std::vector<FeSprite>& p = {}) {
  for (const FeString& t : s) fe_note_string(t.text.c_str(), t.x0, t.y0, t.x1, t.y1, t.height, t.colour);
  for (const FeBox& x : b) fe_note_box(x.x0, x.y0, x.x1, x.y1, x.colour, x.semi);
  for (const FeSprite& x : p) fe_note_sprite(x.key.c_str(), x.x0, x.y0, x.x1, x.y1, x.u, x.v, x.tw, x.th, x.colour);
  fe_frame_done();
}

class TextScreenTest : public TextPanelTest {
 protected:
  // The settings pages reach the text screen, as in the program.
  void SetUp() override {
    TextPanelTest::SetUp();
    g_fe_host = host_frontend_services();
  }
  void TearDown() override {
    g_fe_host = fe_default_host_services();
    TextPanelTest::TearDown();
  }
  Ops screen(uint32_t descriptor) {
    show_screen(11);
    plant_top(descriptor);
    ops.clear();
    FeCanvas c(ops, 1920, 1080);
    text_screen(c);
    return ops;
  }
};

TEST_F(TextScreenTest, EachScreenHasItsPictureAndTitles) {
  struct Case {
    uint32_t descriptor;
    const char *image, *small, *title;
  } cases[] = {{0x8004e82c, "fe_menu", "TORVI ANCALA", "OPTIONS"},
               {0x8004e894, "fe_course", "TORVI ANCALA", "REPLAY THEATER"},
               {0x8004dd3c, "fe_menu", "MEMORY CARD", "REPLAY THEATER"}};
  for (const Case& c : cases) {
    show_screen(11);
    capture({str("row", 40, 60, 80, 70)});
    const Ops o = screen(c.descriptor);
    EXPECT_TRUE(has_image(o, c.image)) << c.image;
    EXPECT_NE(find_text(o, c.small), nullptr) << c.small;
    EXPECT_EQ(title_of(o), c.title);
    EXPECT_NE(find_text(o, "row"), nullptr);
    for (const char* f : {"Choose", "Select", "Back"}) EXPECT_NE(find_text(o, f), nullptr) << f;
  }
  // No valid menu work record: the card screen.
  show_screen(11);
  sw(kCurrentMenuWork, 0x1f800000);
  ops.clear();
  FeCanvas c(ops, 1920, 1080);
  text_screen(c);
  EXPECT_NE(find_text(ops, "MEMORY CARD"), nullptr);
}

TEST_F(TextScreenTest, TheOptionsScreenHandsOverToTheSettingsPages) {
  show_screen(11);
  capture({str("game row", 40, 60, 80, 70)});
  // The game's own page while no settings page is up.
  Ops o = screen(0x8004e82c);
  EXPECT_NE(find_text(o, "game row"), nullptr);
  EXPECT_EQ(find_text(o, "Game Mode"), nullptr);
  // A settings page shown: its drawing alone.
  options::show_page(0, +1);
  next_frame();
  for (int i = 0; i < 12; ++i) next_frame();  // past the slide
  o = screen(0x8004e82c);
  EXPECT_EQ(find_text(o, "game row"), nullptr);
  EXPECT_NE(find_text(o, "Game Mode"), nullptr);
  EXPECT_EQ(title_of(o), "OPTIONS");
  // Leaving it: the page slides out over the game's own, on the options screen only.
  options::leave(-1);
  o = screen(0x8004e82c);
  EXPECT_NE(find_text(o, "game row"), nullptr);
  EXPECT_NE(find_text(o, "Game Mode"), nullptr);
  o = screen(0x8004e894);
  EXPECT_EQ(find_text(o, "Game Mode"), nullptr);
}

TEST_F(TextScreenTest, TheBattleLayoutFramesTheGamesSplitPicture) {
  constexpr uint32_t kGlyphTable = 0x8005b704;
  show_screen(11);
  // taos's font: 'A' has the texture rectangle (8, 16) 7 x 9.
  sw(kGlyphTable + 8 * 'A', 8 | 16 << 8 | 7 << 16 | 9u << 24);
  auto sprite = [](float x0, float y0, float x1, float y1, int u, int v, int tw, int th) {
    FeSprite s;
    s.key = "k", s.x0 = x0, s.y0 = y0, s.x1 = x1, s.y1 = y1, s.u = u, s.v = v, s.tw = tw, s.th = th;
    s.colour = 0x808080;
    return s;
  };
  capture({str("PLAYER 1", 20, 20, 80, 30), str("PLAYER 2", 20, 140, 80, 150), str("Car select", 40, 100, 100, 110)},
          {box(10, 50, 60, 70, 0xc00000, true), box(0, 0, 320, 240, 0x202020)},
          {sprite(200, 40, 240, 70, 0, 0, 40, 30),    // a car badge: redrawn
           sprite(0, 40, 201, 70, 0, 0, 64, 30),      // too wide
           sprite(0, 40, 20, 161, 0, 0, 20, 64),      // too tall
           sprite(250, 200, 257, 209, 8, 16, 7, 9),   // a glyph of the font
           sprite(41, 100, 60, 110, 64, 64, 19, 10)}); // inside a string
  const Ops o = screen(0x8004e480);
  EXPECT_NE(find_text(o, "ARCADE  /  2 PLAYER BATTLE"), nullptr);
  EXPECT_EQ(title_of(o), "CARS");
  EXPECT_TRUE(has_image(o, "fe_garage"));
  // Our labels only, at (470, 231) and (470, 599).
  EXPECT_EQ(count_text(o, "PLAYER 1"), 1);
  EXPECT_EQ(count_text(o, "PLAYER 2"), 1);
  EXPECT_FLOAT_EQ(find_text(o, "PLAYER 1")->x0, 470);
  EXPECT_FLOAT_EQ(find_text(o, "PLAYER 2")->y0, 599);
  // The game's text at 3 units a pixel, x 480 at the game's 0, y 205.
  const UiItem* t = find_text(o, "Car select");
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->x0, 960 + (40 - 160) * 3);
  EXPECT_FLOAT_EQ(t->y0, 205 + 3 * 105);
  EXPECT_FLOAT_EQ(t->size, 28.5f);
  // The game's picture, then the one sprite kept, mapped.
  std::vector<const FeOp*> pictures, sprites;
  for (const FeOp& op : o) {
    if (op.kind == FeOp::kPicture) pictures.push_back(&op);
    if (op.kind == FeOp::kSprites) sprites.push_back(&op);
  }
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(std::vector<float>({pictures[0]->su0, pictures[0]->sv0, pictures[0]->su1, pictures[0]->sv1,
                                pictures[0]->x0, pictures[0]->y0, pictures[0]->x1, pictures[0]->y1}),
            std::vector<float>({0, 0, 320, 240, 480, 205, 1440, 925}));
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(std::vector<float>({sprites[0]->su0, sprites[0]->sv0, sprites[0]->su1, sprites[0]->sv1,
                                sprites[0]->x0, sprites[0]->y0, sprites[0]->x1, sprites[0]->y1}),
            std::vector<float>({200, 40, 240, 70, 1080, 325, 1200, 415}));
  EXPECT_EQ(sprites[0]->sprite_page, -1);
  // The box in its class colour without the flag's alpha; the full-screen box is too wide.
  int boxes = 0;
  for (const UiItem* q : all(o, UiItem::kQuad))
    if (q->outline == 1.2f) {
      ++boxes;
      EXPECT_EQ(q->colour, 0xff1c70ffu);
    }
  EXPECT_EQ(boxes, 1);
}

TEST_F(TextScreenTest, AFullCaptureOfLongStringsIsBounded) {
  show_screen(11);
  std::vector<FeString> many;
  for (int i = 0; i < 300; ++i) many.push_back(str(std::string(48, char('a' + i % 26)), i % 320, i % 240, i % 320 + 200, i % 240 + 8));
  capture(many);
  ASSERT_EQ(fe_strings().size(), 256u);
  for (uint32_t d : {0x8004e82cu, 0x8004e480u}) {
    const Ops o = screen(d);
    EXPECT_GE(all(o, UiItem::kText).size(), 250u);
  }
}

}  // namespace
