// The career executable's redrawn pages on a 1920 x 1080 canvas (scale 1,
// no renderer: a text of size z measures 0.6 z a character): which builder
// draws which page, the licence centre's lit column and its notices, the
// passthrough of the game's drawing, the licence lists' captured times and
// awards, the machine test's dials and ENTRY button, the car wash's watch
// and its bubbles. Career state, page items, captured strings and sprites
// are synthetic (home_kit.h plants a career with one garage car).
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/ta_dealer_frame.h"
#include "frontend/fe_canvas.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_kit.h"
#include "frontend/ta_screens_pages.h"
#include "frontend/ta_screens_state.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/screens.h"
#include "runtime/cpu.h"
#include "runtime/sched.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/home_kit.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/guest_kit.h"
#include "tests/kit/ta_page_kit.h"

namespace {

constexpr uint64_t kNow = 1000;  // the frame the tests draw in
constexpr uint32_t kList = 0x80120000;  // a test list's nine items
constexpr uint32_t kCar = home_kit::kCareer + 24, kCount = home_kit::kCareer + 26;
constexpr uint32_t kGarage = home_kit::kCareer + 428, kAwards = 0x8009e444;
constexpr uint32_t kWhite = 0xffffffffu, kInk = 0xff181210u, kGrey = 0xffae9e96u, kLight = 0xffe8dcd6u;
constexpr float kW = (1824 - 300 - 80) / 3.0f;  // a column of the licence centre and the machine test

std::vector<UiItem> items_of(const std::vector<FeOp>& ops) {
  std::vector<UiItem> out;
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kItems) out.insert(out.end(), o.items.begin(), o.items.end());
  return out;
}
const UiItem* find_text(const std::vector<UiItem>& items, const std::string& s) {
  for (const UiItem& it : items)
    if (it.kind == UiItem::kText && it.text == s) return &it;
  return nullptr;
}
int count_text(const std::vector<UiItem>& items, const std::string& s) {
  int n = 0;
  for (const UiItem& it : items) n += it.kind == UiItem::kText && it.text == s;
  return n;
}
std::vector<const UiItem*> round_rects(const std::vector<UiItem>& items, float radius) {
  std::vector<const UiItem*> out;
  for (const UiItem& it : items)
    if (it.kind == UiItem::kRoundRect && std::fabs(it.size - radius) < 1e-3f) out.push_back(&it);
  return out;
}
std::vector<const UiItem*> discs(const std::vector<UiItem>& items, uint32_t colour) {
  std::vector<const UiItem*> out;
  for (const UiItem& it : items)
    if (it.kind == UiItem::kDisc && it.colour == colour) out.push_back(&it);
  return out;
}
bool all_finite(const std::vector<UiItem>& items) {
  for (const UiItem& it : items)
    for (float v : {it.x0, it.y0, it.x1, it.y1, it.size})
      if (!std::isfinite(v)) return false;
  return true;
}

class PagesTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    fe_kit::make_resident("tamenu", tamenu_sig);
    home_kit::plant_home();
    ta_screens_reset();
    ta_dealer::nav_reset();
    ta_race::reset();  // no race event looked at: a notice's code alone names its licence
    g_rail_tag = {};
    clear_capture();
    at(kNow);
  }
  void TearDown() override {
    g_rail_tag = {};
    clear_capture();
    fe_kit::forget_screens();
  }
  static void at(uint64_t frame) { g_cpu.cycles = frame * kFrameCycles; }
  static void clear_capture() {
    fe_frame_done();
    fe_frame_done();
  }
  // Page `id` with the game's cursor; the page step last ran `age` frames ago.
  static void page(uint32_t id, int32_t cursor, uint64_t age = 0) {
    sw(kPageId, id);
    sw(kPointerCurrent, uint32_t(cursor));
    g_page_id = id & 0xffff;
    g_page_frame = g_cpu.cycles / kFrameCycles - age;
  }
  // The items stay until the next build.
  const std::vector<UiItem>& build() {
    ops.clear();
    FeCanvas c(ops, 1920, 1080);
    ta_screen_build(c);
    drawn = items_of(ops);
    return drawn;
  }
  std::vector<FeOp> ops;
  std::vector<UiItem> drawn;
};

// --- The dispatcher

TEST_F(PagesTest, EachPageGoesToItsBuilder) {
  struct Case {
    uint32_t id;
    const char* mark;  // a text only that page draws; null: the passthrough
  } cases[] = {
      {8, "Get your licenses for race participation"},
      {9, "B-8"},
      {10, "A-8"},
      {11, "IA-8"},
      {40, "Test the performance of your car.  No fee required."},
      {41, "0-400 m"},
      {42, "0-1000 m"},
      {43, "MAXIMUM SPEED"},
      {49, "ONE WASH"},
      {658, "LICENSE REQUIRED"},
      {1, nullptr},
      {7, nullptr},
      {12, nullptr},
      {39, nullptr},
      {44, nullptr},
      {48, nullptr},
      {50, nullptr},
      {657, nullptr},
      // A page code in the high half: the page is still the low 16 bits'.
      {0x10008, "Get your licenses for race participation"},
      {0x3000a, "A-8"},
      {0x20028, "Test the performance of your car.  No fee required."},
      {0x5002b, "MAXIMUM SPEED"},
      {0x40031, "ONE WASH"},
      {0x10001, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    page(k.id, 0);
    const std::vector<UiItem> items = build();
    ASSERT_FALSE(items.empty());
    if (k.mark) {
      EXPECT_NE(find_text(items, k.mark), nullptr);
      EXPECT_GT(items.size(), 1u);
    } else {
      // The background alone: nothing was captured.
      ASSERT_EQ(items.size(), 1u);
      EXPECT_EQ(int(items[0].kind), int(UiItem::kGradientRect));
      EXPECT_EQ(items[0].colour, 0xff221814u);
      EXPECT_EQ(items[0].colour2, 0xff080504u);
      EXPECT_FLOAT_EQ(items[0].x1, 1920);
      EXPECT_FLOAT_EQ(items[0].y1, 1080);
    }
  }
}

TEST_F(PagesTest, TheDealerAndRaceBuildersAreAskedFirst) {
  // A maker's dealer page under the licence centre's page word: the dealer
  // pages draw it.
  page(8, 0);
  ta_page_test::plant_page("NISSAN.HTM", {"NISSAN-NEW.HTM", "NISSAN-USED.HTM", "EXIT", "MAP", "RACE", "HOME", "HELP"});
  std::vector<UiItem> items = build();
  EXPECT_NE(find_text(items, "AUTHORIZED DEALER  /  JAPAN"), nullptr);
  EXPECT_EQ(find_text(items, "Get your licenses for race participation"), nullptr);
  // MY HOME's script: the race pages claim it before the licence centre is drawn.
  ta_page_test::plant_home();
  page(8, 0);
  items = build();
  EXPECT_NE(find_text(items, "MY HOME"), nullptr);
  EXPECT_NE(find_text(items, "COLLECTION"), nullptr);
  EXPECT_EQ(find_text(items, "Get your licenses for race participation"), nullptr);
}

// --- Licence centre

// The left edge of the licence centre's lifted column, or -1 when none is.
int lifted_column(const std::vector<UiItem>& items) {
  const std::vector<const UiItem*> glow = round_rects(items, 26);
  if (glow.empty()) return -1;
  EXPECT_EQ(glow.size(), 1u);
  for (int j = 0; j < 3; ++j)
    if (std::fabs(glow[0]->x0 - (300 + float(j) * (kW + 40) - 10)) < 1e-2f) {
      EXPECT_NEAR(glow[0]->y0, 244, 1e-3);
      EXPECT_NEAR(glow[0]->y1, 804, 1e-3);
      return j;
    }
  ADD_FAILURE() << "a glow off every column at " << glow[0]->x0;
  return -2;
}

TEST_F(PagesTest, TheLicenceCentreLightsTheCursorOrTheListLeft) {
  struct Case {
    int32_t cursor;
    uint64_t age;       // since the page step
    uint32_t step_page; // the page the step saw
    int32_t last, cls;  // the list last entered and its class
    int lit;
  } cases[] = {
      {0, 0, 8, -1, -1, 0},  {1, 2, 8, -1, -1, 1}, {2, 0, 8, 10, 1, 2},
      {3, 0, 8, -1, -1, -1}, {6, 0, 8, 10, 1, -1}, {7, 1, 8, -1, -1, -1},  // the rail and beyond
      {2, 3, 8, 10, 1, 1},   // right after the A list: its column until the step runs
      {2, 0, 10, 10, 1, 1},  // the step still on the list
      {2, 3, 8, 11, 2, 2},   {2, 3, 8, 1, 2, 0},  // the map last entered: 0
      {2, 3, 8, 10, -1, 0},  // no class remembered
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "cursor " << k.cursor << " age " << k.age << " last " << k.last);
    page(8, k.cursor, k.age);
    g_page_id = k.step_page;
    g_lic_last = k.last, g_lic_class = k.cls;
    const std::vector<UiItem> items = build();
    EXPECT_EQ(lifted_column(items), k.lit);
    // Every unlit body at 268 to 808, the lit one 14 higher.
    int bodies = 0;
    for (const UiItem* r : round_rects(items, 18))
      if (r->colour == 0xd616100eu || r->colour == 0xf6241b18u) {
        ++bodies;
        EXPECT_NEAR(r->y0, r->colour == 0xf6241b18u ? 254 : 268, 1e-3);
      }
    EXPECT_EQ(bodies, 3);
  }
}

TEST_F(PagesTest, TheLicenceCentresGlowPulsesAndLongNamesShrink) {
  struct Case {
    uint64_t frame;
    uint32_t alpha;
  } cases[] = {{0, 70}, {24, 50 + int((std::sin(1.6) * 0.5 + 0.5) * 40)}, {71, 50 + int((std::sin(71 / 15.0) * 0.5 + 0.5) * 40)}};
  for (const Case& k : cases) {
    at(k.frame + 10);
    page(8, 0, 0);
    at(k.frame);
    g_page_frame = k.frame;
    const std::vector<const UiItem*> glow = round_rects(build(), 26);
    ASSERT_EQ(glow.size(), 1u);
    EXPECT_EQ(glow[0]->colour, k.alpha << 24 | 0x1c70ffu) << k.frame;
    EXPECT_EQ(glow[0]->colour2, 0x141c70ffu);
  }
  at(kNow);
  page(8, 2);
  const std::vector<UiItem> items = build();
  // 29 characters at 0.6 x 30 = 522 > 401.33: one line at 401.33 / 522 of 30.
  EXPECT_EQ(count_text(items, "INTERNATIONAL A-CLASS LICENSE"), 1);
  const UiItem* ia = find_text(items, "INTERNATIONAL A-CLASS LICENSE");
  ASSERT_NE(ia, nullptr);
  EXPECT_NEAR(ia->size, 30 * (kW - 80) / (0.6f * 29 * 30), 1e-3);
  EXPECT_NEAR(ia->x0, 300 + 2 * (kW + 40) + 40, 1e-3);
  EXPECT_NEAR(ia->y0, 254 + 330, 1e-3);  // the lit column
  // "B-CLASS LICENSE" fits: size 30 in the unlit column 0.
  const UiItem* b = find_text(items, "B-CLASS LICENSE");
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(b->size, 30, 1e-4);
  EXPECT_NEAR(b->y0, 268 + 330, 1e-3);
  EXPECT_EQ(count_text(items, "8 TESTS"), 3);
}

TEST_F(PagesTest, TheNoticeShowsTheLicenceAsked) {
  struct Case {
    uint32_t code;
    int needed;  // what the race pages answer for the code
    const char* chrome;
    const char* name;
    float size;
    const char* message;  // its first line
  } cases[] = {
      {10, -1, "LICENSE", "B-CLASS LICENSE", 50, "A B-grade license is required to compete at"},
      {11, -1, "LICENSE", "A-CLASS LICENSE", 50, "An A-grade license is required to compete at"},
      {0xffff, -1, "LICENSE", "B-CLASS LICENSE", 50, "A B-grade license is required to compete at"},
      {21, 2, "GO RACE", "INTERNATIONAL A-CLASS LICENSE", 40, "An International A-grade license is required"},
      {14, 0, "GO RACE", "B-CLASS LICENSE", 50, "A B-grade license is required to compete at"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    ASSERT_EQ(ta_race_licence_needed(k.code), k.needed);
    page(658, 0);
    sh(kPagePrevious, k.code);
    const std::vector<UiItem> items = build();
    const UiItem* name = find_text(items, k.name);
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(name->x0, 778, 1e-3);
    EXPECT_NEAR(name->y0, 476, 1e-3);
    EXPECT_NEAR(name->size, k.size, 1e-3);
    EXPECT_NE(find_text(items, k.chrome), nullptr);
    const UiItem* first = nullptr;
    for (const UiItem& it : items)
      if (it.kind == UiItem::kText && it.text.rfind(k.message, 0) == 0) first = &it;
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->y0, 550, 1e-3);
    // Lines of 24 at 0.6 a character into 680: at most 47 characters.
    EXPECT_LE(first->text.size(), 47u);
  }
  // The OK card lit while the cursor is on it.
  sh(kPagePrevious, 10);
  for (int32_t cursor : {0, 1}) {
    page(658, cursor);
    const UiItem* ok = find_text(build(), "OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_NEAR(ok->x0, 1348, 1e-3);
    EXPECT_EQ(ok->colour, cursor == 0 ? kInk : kWhite);
  }
}

// --- Passthrough

TEST_F(PagesTest, ThePassthroughEnlargesTheGamesDrawing) {
  // The tamenu font's 'A' glyph at (12, 40), 6 x 10 (synthetic table).
  sw(0x80058d30 + 8 * 'A', 12u | 40u << 8 | 6u << 16 | 10u << 24);
  page(2, 0);
  fe_note_sprite("p", 100, 50, 164, 114, 0, 0, 64, 64, 0x808080);   // a picture
  fe_note_sprite("g", 300, 300, 306, 310, 12, 40, 6, 10, 0x808080); // a glyph: its text comes back
  fe_note_sprite("s", 10, 20, 26, 36, 100, 100, 16, 16, 0x808080);  // small but no glyph
  fe_note_sprite("w", 0, 0, 40, 10, 12, 40, 40, 10, 0x808080);      // glyph-like but wider than 32
  fe_note_string("HELLO", 100, 200, 130, 210, 3, 0);
  fe_note_string("BIG", 640, 470, 660, 480, 12, 0);
  fe_frame_done();
  const std::vector<UiItem> items = build();
  std::vector<const FeOp*> sprites;
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kSprites) sprites.push_back(&o);
  ASSERT_EQ(sprites.size(), 3u);
  struct Want {
    float su0, sv0, su1, sv1, x0, y0, x1, y1;
  } want[3] = {{50, 25, 82, 57, 520, 160, 648, 288},
               {5, 10, 13, 18, 340, 100, 372, 132},
               {0, 0, 20, 5, 320, 60, 400, 80}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const FeOp& o = *sprites[size_t(i)];
    EXPECT_FLOAT_EQ(o.su0, want[i].su0);
    EXPECT_FLOAT_EQ(o.sv0, want[i].sv0);
    EXPECT_FLOAT_EQ(o.su1, want[i].su1);
    EXPECT_FLOAT_EQ(o.sv1, want[i].sv1);
    EXPECT_FLOAT_EQ(o.x0, want[i].x0);
    EXPECT_FLOAT_EQ(o.y0, want[i].y0);
    EXPECT_FLOAT_EQ(o.x1, want[i].x1);
    EXPECT_FLOAT_EQ(o.y1, want[i].y1);
    EXPECT_EQ(o.sprite_page, -1);
    EXPECT_EQ(o.sprite_flag, 0);
  }
  const UiItem* hello = find_text(items, "HELLO");
  ASSERT_NE(hello, nullptr);
  EXPECT_FLOAT_EQ(hello->x0, 520);
  EXPECT_FLOAT_EQ(hello->y0, 470);
  EXPECT_FLOAT_EQ(hello->size, 10);  // 2 x 3 is under 10
  EXPECT_EQ(hello->colour, kWhite);
  const UiItem* big = find_text(items, "BIG");
  ASSERT_NE(big, nullptr);
  EXPECT_FLOAT_EQ(big->x0, 1600);
  EXPECT_FLOAT_EQ(big->y0, 1010);
  EXPECT_FLOAT_EQ(big->size, 24);
}

// --- Licence test lists

// The nine items of a test list: test k from y 40 + 40 k, 30 high; EXIT.
void plant_list(uint32_t count = 9) {
  for (uint32_t k = 0; k < 9; ++k) {
    const uint32_t e = kList + kItemBytes * k;
    sh(e + kItemX, k < 8 ? 60 : 20);
    sh(e + kItemY, k < 8 ? 40 + 40 * k : 420);
    sh(e + kItemW, 500);
    sh(e + kItemH, 30);
  }
  sw(kPointerItems, kList);
  sw(kPointerItemCount, count);
}

TEST_F(PagesTest, TimesAreShownAsTheHdPagesWriteThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"1:02:345", "1'02.345"}, {"  0:59:000", "0'59.000"}, {"-:--:---", "-'--.---"}, {"", ""}, {"12", "12"},
      {"1 : 2 : 3 : 4", "1'2.3.4"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(ta_time_text(in), out) << in;
}

TEST_F(PagesTest, TimesAreMatchedToTheRowsByTheirCentre) {
  plant_list();
  fe_note_string("0:10:000", 450, 42, 520, 52, 10, 0);   // row 0 (centre 47)
  fe_note_string("9:99:999", 300, 82, 380, 92, 10, 0);   // row 1, but left of 420: a name
  fe_note_string("0:20:000", 450, 80, 520, 90, 10, 0);   // row 1 (centre 85)
  fe_note_string("0:21:000", 450, 100, 520, 110, 10, 0); // row 1 again, at its bottom (105 of 80-110): the later
  fe_note_string("5:55:555", 450, 112, 520, 116, 10, 0); // between rows 1 and 2 (centre 114): ignored
  fe_note_string("-:--:---", 420, 320, 490, 330, 10, 0); // row 7, at x 420
  fe_note_string("  4:00:000", 450, 400, 520, 410, 10, 0);  // below row 7 (bottom 350): the total
  fe_note_string("7:77:777", 450, 430, 520, 440, 10, 0);    // ... and a later one replaces it
  fe_frame_done();
  const LicenceTimes t = ta_licence_times();
  EXPECT_EQ(t.test[0], "0:10:000");
  EXPECT_EQ(t.test[1], "0:21:000");
  for (int k = 2; k < 7; ++k) EXPECT_EQ(t.test[size_t(k)], "") << k;
  EXPECT_EQ(t.test[7], "-:--:---");
  EXPECT_EQ(t.total, "7:77:777");
  // On the page: times right-aligned at 1784; the '-' time in the code's grey.
  page(9, 0);
  const std::vector<UiItem> items = build();
  const UiItem* first = nullptr;  // the row's, not YOUR TIME's
  for (const UiItem& it : items)
    if (it.kind == UiItem::kText && it.text == "0'10.000" && it.x0 > 1000) first = &it;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->mode, 1);
  EXPECT_FLOAT_EQ(first->x0, 1784);
  EXPECT_FLOAT_EQ(first->y0, 236 + 33);
  EXPECT_EQ(first->colour, kInk);  // row 0 is lit
  EXPECT_EQ(count_text(items, "0'10.000"), 2);  // and YOUR TIME
  const UiItem* dash = find_text(items, "-'--.---");
  ASSERT_NE(dash, nullptr);
  EXPECT_FLOAT_EQ(dash->y0, 236 + 78 * 7 + 33);
  EXPECT_EQ(dash->colour, kGrey);
  EXPECT_EQ(find_text(items, "0'21.000")->colour, kWhite);
  EXPECT_NE(find_text(items, "7'77.777"), nullptr);  // TOTAL TIME
  EXPECT_EQ(find_text(items, "5'55.555"), nullptr);
}

TEST_F(PagesTest, TimesNeedTheListsNineItemsInMemory) {
  struct Case {
    uint32_t count, list;
  } cases[] = {{8, kList}, {10, kList}, {0, kList}, {9, 0xffffffffu}, {9, 0x1f800000u}, {9, 0x801ffff8u}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.count << " " << std::hex << k.list);
    plant_list(k.count);
    sw(kPointerItems, k.list);
    fe_note_string("0:10:000", 450, 42, 520, 52, 10, 0);
    fe_note_string("4:00:000", 450, 400, 520, 410, 10, 0);
    fe_frame_done();
    const LicenceTimes t = ta_licence_times();
    for (const std::string& s : t.test) EXPECT_EQ(s, "");
    EXPECT_EQ(t.total, "");
    page(10, 2);
    const std::vector<UiItem> items = build();
    EXPECT_NE(find_text(items, "YOUR TIME"), nullptr);
    EXPECT_NE(find_text(items, "TOTAL TIME"), nullptr);
    EXPECT_EQ(count_text(items, "A-1") + count_text(items, "A-3"), 3);  // the rows, A-3 also in the panel
  }
}

TEST_F(PagesTest, TheListsLitRowAndItsPanel) {
  plant_list();
  struct Case {
    int32_t cursor;
    uint64_t age;
    int32_t last, remembered;
    int lit;  // -1 none (EXIT)
  } cases[] = {
      {3, 0, -1, -1, 3}, {3, 3, 10, 5, 5}, {3, 3, 9, 5, 0},  // another list remembered
      {3, 3, 10, 8, 0},  {3, 3, 10, -1, 0},                // nothing remembered: 0
      {8, 0, -1, -1, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "cursor " << k.cursor << " age " << k.age << " remembered " << k.remembered);
    page(10, k.cursor, k.age);
    g_lic_last = k.last;
    g_lic_test = {-1, k.remembered, -1};
    const std::vector<UiItem> items = build();
    int pushed = -1;
    for (int r = 0; r < 8; ++r) {
      const UiItem* code = find_text(items, "A-" + std::to_string(r + 1));
      ASSERT_NE(code, nullptr);
      // The code in the row; the panel's copy, if any, is at 340.
      for (const UiItem& it : items)
        if (it.kind == UiItem::kText && it.text == code->text && it.x0 > 800) code = &it;
      if (code->x0 > 810 + 52 + 1) {
        EXPECT_FLOAT_EQ(code->x0, 828 + 52);
        EXPECT_EQ(code->colour, 0xff4c403cu);
        pushed = r;
      }
    }
    EXPECT_EQ(pushed, k.lit);
    EXPECT_NE(find_text(items, "TOTAL TIME"), nullptr);
    if (k.lit >= 0) {
      const UiItem* code = nullptr;
      for (const UiItem& it : items)
        if (it.kind == UiItem::kText && it.text == "A-" + std::to_string(k.lit + 1) && it.x0 < 400) code = &it;
      ASSERT_NE(code, nullptr);
      EXPECT_FLOAT_EQ(code->size, 48);
      EXPECT_NE(find_text(items, "YOUR TIME"), nullptr);
    } else {
      EXPECT_EQ(find_text(items, "YOUR TIME"), nullptr);
      // The description from 596, every 38.
      const UiItem* line = nullptr;
      for (const UiItem& it : items)
        if (it.kind == UiItem::kText && it.text.rfind("Practical cornering,", 0) == 0) line = &it;
      ASSERT_NE(line, nullptr);
      EXPECT_FLOAT_EQ(line->x0, 340);
      EXPECT_FLOAT_EQ(line->y0, 596);
    }
  }
}

TEST_F(PagesTest, AwardsOutsideTheFourDrawTheEmptyTrophy) {
  plant_list();
  page(11, 0);
  const auto trophies = [&](int award) {
    sb(kAwards + 16 + 4, uint32_t(award));  // IA-5
    std::vector<FeOp> cups;
    FeCanvas c(cups, 1920, 1080);
    ta_screen_build(c);
    std::vector<UiItem> all = items_of(cups);
    // Only the fifth row's cup: from y 236 + 78 x 4 + 33 - 40 to + 40, right of 1500.
    std::vector<UiItem> out;
    for (const UiItem& it : all)
      if (it.kind == UiItem::kQuad && it.points.size() == 8 && it.points[0] > 1500 && it.points[0] < 1650 &&
          std::fabs(it.points[1] - (236 + 78 * 4 + 33)) < 40)
        out.push_back(it);
    return out;
  };
  const std::vector<UiItem> none = trophies(0), four = trophies(4), big = trophies(255), gold = trophies(3);
  ASSERT_FALSE(none.empty());
  ASSERT_EQ(four.size(), none.size());
  ASSERT_EQ(big.size(), none.size());
  for (size_t i = 0; i < none.size(); ++i) {
    EXPECT_EQ(four[i].colour, none[i].colour);
    EXPECT_EQ(big[i].colour, none[i].colour);
  }
  bool differs = gold.size() != none.size();
  for (size_t i = 0; !differs && i < none.size(); ++i) differs = gold[i].colour != none[i].colour;
  EXPECT_TRUE(differs);
}

// --- Machine test

// The needle's value of the dial centred at x: its angle along the scale.
float needle(const std::vector<UiItem>& items, float x, float y) {
  for (const UiItem& it : items)
    if (it.kind == UiItem::kLine && std::fabs(it.size - 5) < 1e-3f) {
      // The needle runs from 0.12 r behind the hub to 0.78 r ahead: (x, y) on it, 0.12 / 0.9 along.
      const float cx = it.x0 + (it.x1 - it.x0) * 0.12f / 0.9f, cy = it.y0 + (it.y1 - it.y0) * 0.12f / 0.9f;
      if (std::fabs(cx - x) > 0.5f || std::fabs(cy - y) > 0.5f) continue;
      float a = std::atan2(it.y1 - it.y0, it.x1 - it.x0);
      if (a < 2.0f) a += 6.2831853f;
      return (a - 2.3561945f) / 4.712389f;
    }
  return NAN;
}

TEST_F(PagesTest, TheOverviewLiftsAndWobblesTheLitTest) {
  const float value[3] = {0.55f, 0.75f, 0.97f};
  struct Case {
    int32_t cursor;
    uint64_t frame;
  } cases[] = {{0, 1000}, {1, 1003}, {2, 77}, {3, 1000}, {6, 1001}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "cursor " << k.cursor << " frame " << k.frame);
    at(k.frame);
    page(40, k.cursor);
    const std::vector<UiItem> items = build();
    EXPECT_EQ(round_rects(items, 20).size(), k.cursor < 3 ? 1u : 0u);  // the lit test's frame
    for (int j = 0; j < 3; ++j) {
      const bool lit = j == k.cursor;
      const float x = 300 + float(j) * (kW + 40) + kW / 2, y = (lit ? 254 : 268) + 150;
      const float wobble = lit ? 0.02f * float(std::sin(double(k.frame) * 0.5)) : 0;
      EXPECT_NEAR(needle(items, x, y), value[j] + wobble, 1e-4) << j;
    }
  }
}

TEST_F(PagesTest, TheEntryButtonIsLitOnTheCursor) {
  for (int32_t cursor : {0, 1}) {
    SCOPED_TRACE(cursor);
    page(42, cursor);
    const std::vector<UiItem> items = build();
    const UiItem* entry = find_text(items, "ENTRY");
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->x0, 1516);
    EXPECT_FLOAT_EQ(entry->y0, 708);
    EXPECT_EQ(entry->colour, cursor == 0 ? kWhite : kLight);
    EXPECT_EQ(round_rects(items, 28).size(), cursor == 0 ? 1u : 0u);  // the glow
    EXPECT_EQ(find_text(items, "Drive the test")->colour, cursor == 0 ? 0xffdcecffu : kGrey);
    EXPECT_NE(find_text(items, "0-1000 m TIME TRIAL"), nullptr);  // the title
    EXPECT_NEAR(needle(items, 990, 406), 0.75f, 1e-4);
  }
}

// --- Car wash

class WashTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    page(49, 0);
    g_wash_on = true;
  }
  static void dirt(uint32_t index, int16_t v) { sh(kGarage + 96 * index + 90, uint32_t(uint16_t(v))); }
  // The page at `frame`, its cursor kept.
  const std::vector<UiItem>& wash_at(uint64_t frame) {
    at(frame);
    return build();
  }
  static int bubbles(const std::vector<UiItem>& items) {
    int n = 0;
    for (const UiItem& it : items) n += it.kind == UiItem::kDisc && (it.colour & 0xffffffu) == 0xfff0dcu;
    return n;
  }
};

TEST_F(WashTest, ACleanCarOnEntry) {
  dirt(0, 0);
  g_wash_clean_in = true;
  const std::vector<UiItem> items = wash_at(kNow);
  EXPECT_NE(find_text(items, "YOUR CAR IS ALREADY CLEAN"), nullptr);
  EXPECT_EQ(find_text(items, "SPARKLING CLEAN"), nullptr);
  EXPECT_EQ(bubbles(items), 0);
  EXPECT_EQ(find_text(items, "WASH")->colour, 0xff766660u);
  EXPECT_EQ(discs(items, 0xff6e605au).size(), 1u);  // the grey ring
  const UiItem* status = find_text(items, "Clean: nothing to wash.");
  ASSERT_NE(status, nullptr);
  EXPECT_FLOAT_EQ(status->x0, 1394);
  EXPECT_FLOAT_EQ(status->y0, 416 + 46);  // under the car's name
  EXPECT_EQ(status->colour, kGrey);
  EXPECT_NE(find_text(items, "SKYLINE GT-R"), nullptr);
}

TEST_F(WashTest, AWashSeenWhileShownBubblesFor180Frames) {
  dirt(0, 1200);
  g_wash_clean_in = false;
  std::vector<UiItem> items = wash_at(kNow);
  EXPECT_EQ(bubbles(items), 0);
  EXPECT_EQ(discs(items, 0xffffc850u).size(), 1u);  // dirty and lit
  const UiItem* line = find_text(items, "Dirty:");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->colour, 0xff00baffu);
  EXPECT_FLOAT_EQ(find_text(items, "a wash brings back its shine.")->y0, 416 + 46 + 32);
  dirt(0, 0);  // the game's wash
  items = wash_at(kNow + 1);
  EXPECT_EQ(bubbles(items), 46);  // t 0: every bubble low in the picture
  const UiItem* banner = find_text(items, "SPARKLING CLEAN");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->colour >> 24, 0u);  // fading in
  EXPECT_EQ(find_text(items, "YOUR CAR IS ALREADY CLEAN"), nullptr);
  // Bubble 1 at t 0, from its two hashes.
  const double h1 = std::fabs(std::sin(12.9898) * 43758.547), h2 = std::fabs(std::sin(78.233) * 12345.678);
  const float f1 = float(h1 - std::floor(h1)), f2 = float(h2 - std::floor(h2));
  const std::vector<const UiItem*> rims = discs(items, 150u << 24 | 0xfff0dcu);
  ASSERT_EQ(rims.size(), 46u);
  EXPECT_NEAR(rims[1]->x0, 428 + 864 * f1 + 12 * std::sin(1.0f), 1e-2);
  EXPECT_NEAR(rims[1]->y0, 300 + 560 * (0.95f - 0.3f * f2), 1e-2);
  EXPECT_NEAR(rims[1]->size, 12 + 26 * f2, 1e-3);
  // t 6: half the banner; t 100 after a visit elsewhere: the rest of the show.
  EXPECT_EQ(find_text(wash_at(kNow + 7), "SPARKLING CLEAN")->colour >> 24, 120u);
  page(8, 0);
  build();
  page(49, 0);
  items = wash_at(kNow + 101);
  ASSERT_NE(find_text(items, "SPARKLING CLEAN"), nullptr);
  EXPECT_EQ(find_text(items, "SPARKLING CLEAN")->colour >> 24, 240u);
  // t 150: fading, (1 - 150/180) x 4 of full.
  items = wash_at(kNow + 151);
  EXPECT_EQ(find_text(items, "SPARKLING CLEAN")->colour >> 24, uint32_t(int(240 * (1 - 150 / 180.0f) * 4)));
  EXPECT_NE(find_text(wash_at(kNow + 180), "SPARKLING CLEAN"), nullptr);  // t 179, the last
  items = wash_at(kNow + 181);
  EXPECT_EQ(find_text(items, "SPARKLING CLEAN"), nullptr);
  EXPECT_EQ(bubbles(items), 0);
}

TEST_F(WashTest, NoCarNoWash) {
  struct Case {
    int16_t index;
    uint16_t count;
  } cases[] = {{0, 0}, {100, 3}, {-1, 3}, {0, 101}, {0, 0x7fff}, {int16_t(0x8000), 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.index << " of " << k.count);
    ta_screens_reset();
    g_wash_on = true, g_wash_clean_in = true;
    sh(kCar, uint16_t(k.index));
    sh(kCount, k.count);
    dirt(0, 0);
    const std::vector<UiItem> items = wash_at(kNow);
    EXPECT_NE(find_text(items, "No car to wash."), nullptr);
    EXPECT_EQ(find_text(items, "YOUR CAR IS ALREADY CLEAN"), nullptr);
    EXPECT_EQ(find_text(items, "WASH")->colour, 0xff766660u);
    EXPECT_TRUE(all_finite(items));
  }
}

TEST_F(WashTest, OnlyTheSameCarCleanedCountsAsAWash) {
  sh(kCount, 3);
  dirt(0, 500);
  dirt(1, 0);
  wash_at(kNow);
  sh(kCar, 1);  // another car, clean
  EXPECT_EQ(find_text(wash_at(kNow + 1), "SPARKLING CLEAN"), nullptr);
  // No car between the dirty and the clean frame: no wash either.
  sh(kCar, 0);
  wash_at(kNow + 2);
  sh(kCount, 0);
  wash_at(kNow + 3);
  sh(kCount, 3);
  dirt(0, 0);
  EXPECT_EQ(find_text(wash_at(kNow + 4), "SPARKLING CLEAN"), nullptr);
  // Never washed: whatever the frame, no show.
  ta_screens_reset();
  g_wash_on = true;
  for (uint64_t f : {0ull, 179ull, 0xfffffffffffull})
    EXPECT_EQ(find_text(wash_at(f), "SPARKLING CLEAN"), nullptr) << f;
}

TEST_F(WashTest, OutsideAVisitTheButtonFollowsTheDirt) {
  g_wash_on = false;
  g_wash_clean_in = false;
  sw(kPointerCurrent, 1);
  dirt(0, 7);
  std::vector<UiItem> items = wash_at(kNow);
  EXPECT_EQ(discs(items, 0xffffc850u).size(), 1u);  // lit by the dirt alone
  EXPECT_EQ(find_text(items, "YOUR CAR IS ALREADY CLEAN"), nullptr);
  dirt(0, 0);
  ta_screens_reset();
  items = wash_at(kNow);
  EXPECT_NE(find_text(items, "YOUR CAR IS ALREADY CLEAN"), nullptr);  // not dirty: already clean
  // In a visit with the cursor off the button, a dirty car's ring is the unlit one.
  g_wash_on = true;
  dirt(0, 7);
  items = wash_at(kNow);
  EXPECT_EQ(discs(items, 0xffdc8c28u).size(), 1u);
}

// --- Bad input

TEST_F(PagesTest, BadInputStaysOnThePage) {
  plant_list();
  for (int i = 0; i < 300; ++i) fe_note_string("9:99:999", 430 + i, i * 2, 500 + i, i * 2 + 10, 40, 0);
  fe_frame_done();
  ASSERT_EQ(fe_strings().size(), 256u);
  for (uint32_t id : {9u, 2u}) {
    page(id, 0x7fffffff);
    const std::vector<UiItem> items = build();
    EXPECT_TRUE(all_finite(items));
    for (const UiItem& it : items) {
      if (it.kind == UiItem::kText) {
        EXPECT_LE(it.size, 140.0f) << it.text;  // the licence badge's letter the largest
      }
    }
  }
}

}  // namespace
