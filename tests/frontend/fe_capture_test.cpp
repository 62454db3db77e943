// The capture of the game's 2D drawing: the pending and shown lists, their
// caps, and text read back from font sprites through the game's glyph tables.
// The glyph tables here are synthetic, planted at the executables' addresses.
#include <gtest/gtest.h>

#include <string>

#include "frontend/fe_notes.h"
#include "frontend/fe_screen.h"
#include "runtime/guest.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"

namespace {

using fe_kit::make_resident;

// A glyph entry: u, v, width, height from the lowest byte.
void plant_glyph(uint32_t table, int c, int u, int v, int w, int h) {
  sw(table + 8 * uint32_t(c), uint32_t(u) | uint32_t(v) << 8 | uint32_t(w) << 16 | uint32_t(h) << 24);
}

class CaptureTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    make_resident("", nullptr);
    end_frame(0);
    end_frame(0);  // both sides of every list empty
  }
  void TearDown() override { fe_kit::forget_screens(); }
  void end_frame(int screen) {
    fe_kit::show_screen(screen);
    fe_frame_done();
  }
  // A 10-pixel-high glyph sprite of character c at x on the line at y.
  void glyph(float x, float y, int c, float w = 6) {
    fe_note_sprite("g", x, y, x + w, y + 10, 2 * ((c - 32) % 64), 16 * ((c - 32) / 64), 6, 10, 0x808080);
  }
  std::string texts() const {
    std::string s;
    for (const FeString& r : fe_strings()) s += "[" + r.text + "]";
    return s;
  }
};

TEST_F(CaptureTest, EachListIsCappedAtItsSize) {
  for (int i = 0; i < 10000; ++i) {
    fe_note_text(0, 0, 0, "t");
    fe_note_string("run", i, 0, i + 1, 1, 1, 0);
    fe_note_box(float(i), 0, float(i + 1), 1, 0, false);
    fe_note_sprite("s", float(i), 0, float(i + 1), 1, 0, 0, 1, 1, 0);
  }
  end_frame(0);
  EXPECT_EQ(fe_text_notes().size(), 256u);
  EXPECT_EQ(fe_strings().size(), 256u);
  EXPECT_EQ(fe_boxes().size(), 256u);
  ASSERT_EQ(fe_sprites().size(), 512u);
  EXPECT_EQ(fe_sprites()[511].x0, 511.0f);  // the first 512 stay
}

TEST_F(CaptureTest, ABoxRightAfterTheSameBoxIsOneBox) {
  fe_note_box(1, 2, 3, 4, 0x112233, false);
  fe_note_box(1, 2, 3, 4, 0x112233, true);  // the flag is not compared
  fe_note_box(5, 6, 7, 8, 0x112233, false);
  fe_note_box(1, 2, 3, 4, 0x112233, false);  // after another: kept
  fe_note_box(1, 2, 3, 4, 0x112234, false);  // another colour: kept
  end_frame(0);
  ASSERT_EQ(fe_boxes().size(), 4u);
  EXPECT_EQ(fe_boxes()[0].semi, 0);
  EXPECT_EQ(fe_boxes()[1].x0, 5.0f);
  EXPECT_EQ(fe_boxes()[3].colour, 0x112234u);
}

TEST_F(CaptureTest, EmptyOrMissingRunsAreNotNoted) {
  fe_note_string(nullptr, 0, 0, 1, 1, 1, 0);
  fe_note_string("", 0, 0, 1, 1, 1, 0);
  fe_note_string("A", 1, 2, 3, 4, 5, 0x0000ff);
  end_frame(0);
  ASSERT_EQ(fe_strings().size(), 1u);
  EXPECT_EQ(fe_strings()[0].y1, 4);
  EXPECT_EQ(fe_strings()[0].height, 5);
}

TEST_F(CaptureTest, AFrameWithoutRunsKeepsTheShownListsWhileAScreenIsUp) {
  fe_note_string("MENU", 0, 0, 40, 10, 8, 0);
  fe_note_sprite("a", 0, 0, 8, 8, 0, 0, 8, 8, 0);
  fe_note_box(0, 0, 9, 9, 0, false);
  fe_note_text(1, 3, 4, "3.2 km");
  end_frame(5);
  // The next frame has sprites and boxes but no runs or notes: all stays.
  fe_note_sprite("b", 0, 0, 8, 8, 0, 0, 8, 8, 0);
  fe_note_box(1, 1, 9, 9, 0, false);
  end_frame(5);
  ASSERT_EQ(fe_sprites().size(), 1u);
  EXPECT_EQ(fe_sprites()[0].key, "a");
  ASSERT_EQ(fe_boxes().size(), 1u);
  EXPECT_EQ(fe_boxes()[0].x0, 0.0f);
  ASSERT_EQ(fe_text_notes().size(), 1u);
  EXPECT_EQ(fe_text_notes()[0].text, "3.2 km");
  EXPECT_EQ(fe_text_notes()[0].x, 3);
  // That frame's sprites were lost: an empty frame with no screen empties all.
  end_frame(0);
  EXPECT_TRUE(fe_sprites().empty());
  EXPECT_TRUE(fe_strings().empty());
  EXPECT_TRUE(fe_text_notes().empty());
  // The career pages exchange every frame, runs or not.
  fe_note_sprite("c", 0, 0, 8, 8, 0, 0, 8, 8, 0);
  end_frame(12);
  ASSERT_EQ(fe_sprites().size(), 1u);
  EXPECT_EQ(fe_sprites()[0].key, "c");
}

TEST_F(CaptureTest, TheTitleItemsUploadIsStamped) {
  g_cpu.cycles = 565976ull * 42 + 100;
  fe_note_upload(336, 41);
  fe_note_upload(320, 40);
  EXPECT_EQ(g_title_items_vblank, -1);
  fe_note_upload(336, 40);
  EXPECT_EQ(g_title_items_vblank, 42);
  g_title_items_vblank = -1;
}

// Glyph lookup: tables by the resident executable, first match within 1.
TEST_F(CaptureTest, GlyphsAreLookedUpInTheResidentExecutablesTables) {
  // taos: 'A' in its second table; tamenu: 'B' in its fourth, 'C' in the first.
  plant_glyph(0x80061004, 'A', 16, 32, 8, 12);
  plant_glyph(0x8006ad7c, 'B', 40, 50, 9, 11);
  plant_glyph(0x80058d30, 'C', 40, 50, 9, 11);  // searched before the fourth
  plant_glyph(0x8005b704, 32, 1, 1, 1, 1);      // a blank is never searched
  struct Case {
    const char* name;
    const uint8_t* sig;
    int u, v, w, h;
    char want;
  } cases[] = {
      {"taos", taos_sig, 16, 32, 8, 12, 'A'},  {"taos", taos_sig, 17, 31, 9, 11, 'A'},
      {"taos", taos_sig, 18, 32, 8, 12, 0},    {"taos", taos_sig, 16, 32, 8, 14, 0},
      {"taos", taos_sig, 1, 1, 1, 1, 0},       {"taos", taos_sig, 40, 50, 9, 11, 0},
      {"tamenu", tamenu_sig, 40, 50, 9, 11, 'C'}, {"tamenu", tamenu_sig, 16, 32, 8, 12, 0},
      {"tamain", tamain_sig, 16, 32, 8, 12, 0},   {"", nullptr, 16, 32, 8, 12, 0},
  };
  for (const Case& c : cases) {
    make_resident(c.name, c.sig);
    EXPECT_EQ(fe_glyph_char(c.u, c.v, c.w, c.h), c.want) << c.name << " " << c.u << "," << c.v;
  }
  // An empty entry (height byte 0) is skipped for the next one.
  make_resident("tamenu", tamenu_sig);
  sw(0x80058d30 + 8 * 'C', 0);
  EXPECT_EQ(fe_glyph_char(40, 50, 9, 11), 'B');
}

class GlyphReadingTest : public CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    // The same font in taos's first table and tamenu's, 2 texels apart (no
    // neighbour within 1) on two rows.
    for (uint32_t table : {0x8005b704u, 0x80058d30u})
      for (int c = 33; c <= 126; ++c) plant_glyph(table, c, 2 * ((c - 32) % 64), 16 * ((c - 32) / 64), 6, 10);
  }
};

TEST_F(GlyphReadingTest, GapsGiveNoBlankOneBlankOrTwoRuns) {
  struct Case {
    float gap;
    const char* want;
  } cases[] = {{2, "[AB]"}, {5, "[A B]"}, {15.9f, "[A B]"}, {16, "[A][B]"}, {30, "[A][B]"}};
  for (const Case& c : cases) {
    glyph(100, 50, 'A');
    glyph(106 + c.gap, 50, 'B');
    end_frame(12);
    EXPECT_EQ(texts(), c.want) << "gap " << c.gap;
  }
}

TEST_F(GlyphReadingTest, LinesReadTopToBottomAndLeftToRight) {
  // Reported out of order: a glyph 2 px low stays in its line, 12 px lower is
  // the next line.
  glyph(112, 50, 'C');
  glyph(100, 62, 'Z');
  glyph(106, 52, 'B');
  glyph(100, 50, 'A');
  glyph(106, 62, 'Y');
  plant_glyph(0x8005b704, '!', 3, 0, 33, 10);  // the text screen is taos's
  fe_note_sprite("big", 200, 0, 240, 40, 3, 0, 33, 10, 0x808080);  // a glyph, but above 32 texels
  fe_note_sprite("none", 0, 0, 6, 10, 200, 200, 6, 10, 0x808080);  // no such glyph
  fe_note_string("OK", 0, 200, 10, 210, 8, 0);  // the text screen exchanges on a frame with runs
  end_frame(11);
  ASSERT_EQ(texts(), "[OK][ABC][ZY]");
  const FeString& r = fe_strings()[1];
  EXPECT_EQ(r.x0, 100);
  EXPECT_EQ(r.y0, 50);
  EXPECT_EQ(r.x1, 118);
  EXPECT_EQ(r.y1, 62);  // the low B's bottom
  EXPECT_EQ(r.height, 7);  // (int)(10 x 0.72)
  EXPECT_EQ(r.colour, 0x808080u);
}

// A page drawn twice into one frame (each glyph sprite twice, in place)
// reads once; the same glyph a pixel apart is a second character.
TEST_F(GlyphReadingTest, AGlyphDrawnTwiceInPlaceIsOneCharacter) {
  for (int k = 0; k < 2; ++k) {
    glyph(100, 50, 'A');
    glyph(106, 50, 'B');
  }
  glyph(112, 50, 'B');
  glyph(113, 50, 'B');
  end_frame(12);
  EXPECT_EQ(texts(), "[ABBB]");
}

// The same for a reported run: told twice in place it is one run; the same
// text elsewhere is another.
TEST_F(GlyphReadingTest, ARunToldTwiceInPlaceIsOneRun) {
  fe_note_string("AB", 10, 20, 30, 30, 8, 0);
  fe_note_string("AB", 10, 20, 30, 30, 8, 0);
  fe_note_string("AB", 10, 40, 30, 50, 8, 0);
  fe_note_string("AC", 10, 20, 30, 30, 8, 0);
  end_frame(11);
  EXPECT_EQ(texts(), "[AB][AB][AC]");
}

TEST_F(GlyphReadingTest, ASpriteUnderAReportedRunIsNotReadAgain) {
  fe_note_string("AB", 99, 49, 112, 60, 8, 0);
  glyph(100, 50, 'A');  // inside the run widened by 1
  glyph(106, 50, 'B');
  glyph(140, 50, 'C');  // outside
  end_frame(12);
  EXPECT_EQ(texts(), "[AB][C]");
  // Only the text screen and the career pages read glyphs.
  fe_note_string("X", 0, 0, 1, 1, 1, 0);
  glyph(140, 50, 'C');
  end_frame(5);
  EXPECT_EQ(texts(), "[X]");
}

TEST_F(GlyphReadingTest, GarbageTablesAndSpritesDoNotCrash) {
  for (uint32_t a = 0x80058d30; a < 0x80058d30 + 8 * 127; a += 4) sw(a, a * 2654435761u);
  for (int i = 0; i < 10000; ++i)
    fe_note_sprite("g", float(i % 300), float(i % 7), float(i % 300 + 6), float(i % 7 + 10), i & 0xFF,
                   (i >> 8) & 0xFF, i % 40, i % 37, 0x808080);
  end_frame(12);
  EXPECT_LE(fe_strings().size(), 512u);
  EXPECT_EQ(fe_sprites().size(), 512u);
}

}  // namespace
