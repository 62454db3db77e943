// The redrawn course screen on planted course menus and captured texts: the
// name and length picked and remembered, the record pairs, the layout panel's
// map or the game's, the preview, the lock, the marks; and the two text hooks.
#include <cmath>

#include "frontend/fe_course.h"
#include "frontend/fe_notes.h"
#include "game/hooks/courses.h"
#include "game/taos/course_choice.h"
#include "runtime/guest.h"
#include "runtime/mem.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "tests/fakes/fakes.h"
#include "tests/frontend/fe_kit.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/course_names_kit.h"

namespace {

using namespace fe_kit;

// Synthetic menu data: the course record's 12-byte entries and their texts.
constexpr uint32_t kRecord = 0x8004e2c4;
constexpr uint32_t kEntries = 0x80102000, kTexts = 0x80103000;
const char* const kMenuTexts[8] = {"Testline", "Circuit", "Short", "Autumn Ring", "Mini", "Mountain", "Highway", "End"};

void plant_menu(int count, int cursor, uint32_t locked_mask = 0) {
  sb(kRecord, uint32_t(count));
  sb(kRecord + 1, uint32_t(cursor));
  sw(kRecord + 8, kEntries);
  for (uint32_t i = 0; i < 8; ++i) {
    sw(kEntries + 12 * i, (locked_mask >> i & 1) ? 0x40 : 0);
    sw(kEntries + 12 * i + 8, kTexts + 32 * i);
    for (uint32_t k = 0; k <= std::strlen(kMenuTexts[i]); ++k) sb(kTexts + 32 * i + k, uint8_t(kMenuTexts[i][k]));
  }
}

// One frame of the game's drawing: its notes become the ones the screen reads.
void game_frame(const std::vector<Str>& notes) {
  for (const Str& n : notes) fe_note_text(n.kind, n.x, n.y, n.text.c_str());
  fe_frame_done();
}

class CourseScreenTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    forget_screens();
    plant_course_stems("");
    sb(kChoiceMaker, 0), sb(kChoiceCar, 1), sb(kDifficulty, 1), sb(kArcadeMode, 0);
    g_cpu.cycles = 1000 * kFrameCycles;
  }
  void TearDown() override {
    plant_course_stems("");
    game_frame({});
    CanvasTest::TearDown();
  }
  // Builds the screen at frame f (the notes already published).
  void build(uint64_t f) {
    g_cpu.cycles = f * kFrameCycles;
    ops.clear();
    FeCanvas c(ops, 1920, 1080);
    course_screen(c);
  }
  const UiItem* text_at(float x, float y, float size) const {
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items)
        if (it.kind == UiItem::kText && std::fabs(it.x0 - x) < 0.01f && std::fabs(it.y0 - y) < 0.01f &&
            std::fabs(it.size - size) < 0.01f)
          return &it;
    return nullptr;
  }
  const UiItem* text(const std::string& s) const {
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items)
        if (it.kind == UiItem::kText && it.text == s) return &it;
    return nullptr;
  }
  // The title's name: the text of size 60 on y 262.
  std::string name() const {
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items)
        if (it.kind == UiItem::kText && it.size == 60 && it.y0 == 262) return it.text;
    return "?";
  }
  std::string length() const {
    const UiItem* it = text_at(960, 334, 26);
    return it ? it->text : "";
  }
  // The records row's values: right-aligned size-28 texts at y 852.
  std::string record(float right) const {
    const UiItem* it = text_at(right, 852, 28);
    return it ? it->text : "?";
  }
  std::vector<const UiItem*> quads() const {
    std::vector<const UiItem*> q;
    for (const FeOp& o : ops)
      for (const UiItem& it : o.items)
        if (it.kind == UiItem::kQuad) q.push_back(&it);
    return q;
  }
};

TEST_F(CourseScreenTest, ANewCourseShowsItsMenuTextUntilTheCardSettles) {
  plant_menu(8, 5);
  game_frame({{0, 0, 0, "Course"}, {0, 0, 0, "Mountain Pass"}, {0, 0, 0, "6.4mi"}});
  build(2000);  // the cursor moved here: nothing remembered of course 5 yet
  EXPECT_EQ(name(), "MOUNTAIN");
  EXPECT_EQ(length(), "");
  build(2015);
  EXPECT_EQ(name(), "MOUNTAIN");
  build(2016);  // 16 frames on: the captured texts, remembered from now
  EXPECT_EQ(name(), "Mountain Pass");
  EXPECT_EQ(length(), "6.4mi");
  // Away and back: the remembered name and length at once, though the card is not drawn yet.
  plant_menu(8, 6);
  game_frame({});
  build(2100);
  EXPECT_EQ(name(), "HIGHWAY");
  plant_menu(8, 5);
  build(2101);
  EXPECT_EQ(name(), "Mountain Pass");
  EXPECT_EQ(length(), "6.4mi");
  // The badge's number is the cursor + 1, centred 66 left of the name.
  const float w = 0.6f * 60 * 13, xn = 960 - w / 2 + 40;
  const UiItem* num = text_at(xn - 66, 262, 44);
  ASSERT_NE(num, nullptr);
  EXPECT_EQ(num->text, "6");
}

TEST_F(CourseScreenTest, NameAndLengthRules) {
  // Cursor 17: past the list and the memory, so the capture alone names it.
  struct Case {
    std::vector<std::string> notes;
    const char* name;  // "?": no name drawn
    const char* length;
  } cases[] = {
      {{"Course", "Ab", "Seaside"}, "Seaside", ""},         // "Course" and 2 characters are no names
      {{"2.1mi", "Seaside", "3.4mi"}, "Seaside", "3.4mi"},  // the last length wins
      {{"Alpha", "Beta"}, "Alpha", ""},                     // the first name wins
      {{"8.8mi long"}, "8.8mi long", ""},                   // ten characters: a name
      {{"mi25", "Lake"}, "mi25", ""},                       // a letter first: a name
      {{"1k", "7m"}, "?", ""},                              // no "mi", and too short for names
      {{"9mi"}, "?", "9mi"},
      {{"123456789"}, "123456789", ""},                     // a digit first but no "mi"
  };
  uint64_t frame = 10000;
  plant_menu(8, 17);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notes[0]);
    std::vector<Str> notes;
    for (const std::string& t : c.notes) notes.push_back({0, 0, 0, t});
    game_frame(notes);
    build(frame += 100);
    EXPECT_EQ(name(), c.name);
    EXPECT_EQ(length(), c.length);
  }
}

TEST_F(CourseScreenTest, RecordPairsFromTheTimeAndMenuTexts) {
  struct Case {
    const char* what;
    std::vector<Str> notes;
    const char* total;
    const char* lap;
  } cases[] = {
      {"time and holder", {{2, 100, 180, "1'23\"456"}, {1, 200, 180, "ACE"}, {2, 100, 200, "0'41\"002"}, {1, 200, 200, "BOB"}},
       "1'23\"456   ACE", "0'41\"002   BOB"},
      {"first time wins", {{2, 0, 170, "1'00\"000"}, {2, 0, 195, "1'11\"111"}}, "1'00\"000", "-"},
      {"no records", {{1, 0, 190, "No Records"}, {1, 0, 221, "No Records"}, {1, 0, 221, "EVE"}}, "No record", "No record"},
      {"headings and y 169, 222 ignored",
       {{1, 0, 180, "TOTAL RECORD"}, {1, 0, 205, "FASTEST LAP"}, {2, 0, 169, "9'99\"999"}, {2, 0, 222, "8'88\"888"},
        {1, 0, 169, "ZED"}},
       "-", "-"},
      {"front texts are not records", {{0, 0, 180, "1'00\"000"}}, "-", "-"},
      {"an empty holder", {{2, 0, 196, "0'30\"000"}, {1, 0, 196, ""}, {1, 0, 197, "LATE"}}, "-", "0'30\"000"},
  };
  uint64_t f = 20000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plant_menu(8, 20);
    game_frame(c.notes);
    build(f += 50);
    EXPECT_EQ(record(930), c.total);
    EXPECT_EQ(record(1720), c.lap);
  }
  EXPECT_NE(text("TOTAL RECORD"), nullptr);
  EXPECT_NE(text("FASTEST LAP"), nullptr);
}

TEST_F(CourseScreenTest, ACursorPastTheMemoryRemembersNothing) {
  plant_menu(8, 16);
  game_frame({{0, 0, 0, "Far Away"}});
  build(30000);
  EXPECT_EQ(name(), "Far Away");  // at once: no remembered name stands in
  game_frame({});
  build(30001);
  EXPECT_EQ(name(), "?");  // nor one kept: cursor 16 is past the list, no menu text
}

TEST_F(CourseScreenTest, MarksArrowsAndTheLock) {
  plant_menu(8, 3, 0b10001000);  // courses 3 and 7 locked, the cursor on 3
  game_frame({});
  build(40000);
  // Eight marks from 960 - (480 - 10) / 2 = 725, 60 apart.
  std::vector<const UiItem*> q = quads();
  std::vector<const UiItem*> marks;
  for (const UiItem* it : q)
    if (it->points[1] == 940) marks.push_back(it);
  ASSERT_EQ(marks.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const float xi = 725 + 60 * float(i);
    EXPECT_EQ(marks[size_t(i)]->points, (std::vector<float>{xi + 8, 940, xi + 58, 940, xi + 50, 976, xi, 976}));
    const uint32_t want = i == 3 ? 0xff1c70ffu : i == 7 ? 0xc81c1614u : 0xdc382c28u;
    EXPECT_EQ(marks[size_t(i)]->colour, want);
    EXPECT_EQ(marks[size_t(i)]->colour2, i == 3 ? 0xff0a40d6u : want);
    const UiItem* n = text_at(xi + 29, 958, 18);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->text, std::to_string(i + 1));
    EXPECT_EQ(n->colour, i == 3 ? 0xffffffffu : i == 7 ? 0xff766660u : 0xffe8dcd6u);
  }
  // Locked: the veil over the preview and its texts at its centre (1300, 590).
  EXPECT_NE(text_at(1300, 570, 40), nullptr);
  ASSERT_NE(text("Clear the course four places before at every difficulty"), nullptr);
  EXPECT_FLOAT_EQ(text("Clear the course four places before at every difficulty")->y0, 624);
  // The arrows pulse while there are several courses: b = 4 sin(0.12 x 40000).
  // The name is the menu's "AUTUMN RING", 11 characters of 0.6 x 60.
  const float a = std::max(0.6f * 60 * 11 / 2 + 150, 600.0f), b = 4 * std::sin(0.12f * 40000);
  bool left = false;
  for (const UiItem* it : q)
    if (std::fabs(it->points[0] - (960 - a - b - 26)) < 0.01f && it->points[1] == 262) {
      left = true;
      EXPECT_EQ(it->colour, 0xffffffffu);
      EXPECT_EQ(it->points[6], it->points[0]);  // the first point repeated
      EXPECT_FLOAT_EQ(it->outline, 1.2f);
    }
  EXPECT_TRUE(left);
}

TEST_F(CourseScreenTest, ACountOfNoneDrawsOneMarkAndStillGreyArrows) {
  plant_menu(0, 0);
  game_frame({});
  build(50000);
  int marks = 0;
  for (const UiItem* it : quads()) {
    if (it->points[1] == 940) {
      ++marks;
      EXPECT_FLOAT_EQ(it->points[0], 960 - 25 + 8);
    }
    if (it->points[1] == 262) {
      EXPECT_EQ(it->colour, 0x5affffffu);
      const float k = 960 - 600;  // no name: a = 600, b = 0
      EXPECT_TRUE(std::fabs(it->points[0] - (k - 26)) < 0.01f || std::fabs(it->points[0] - (1920 - k + 26)) < 0.01f);
    }
  }
  EXPECT_EQ(marks, 1);
}

TEST_F(CourseScreenTest, TheLayoutIsTheMapOrTheGamesOwn) {
  plant_menu(8, 4);
  game_frame({});
  build(60000);
  // No outline for "": the game's map fitted 110 : 70 into 580 x 330, centred in the panel.
  const FeOp* map = nullptr;
  const FeOp* preview = nullptr;
  const FeOp* video = nullptr;
  for (const FeOp& o : ops) {
    if (o.kind == FeOp::kSprites && o.sprite_page == -1) map = &o;
    if (o.kind == FeOp::kSprites && o.sprite_page == 7) preview = &o;
    if (o.kind == FeOp::kVideo) video = &o;
  }
  ASSERT_NE(map, nullptr);
  const float mw = 330.0f * 110 / 70;
  EXPECT_NEAR(map->x0, 200 + (640 - mw) / 2, 1e-3);
  EXPECT_NEAR(map->x1, 200 + (640 + mw) / 2, 1e-3);
  EXPECT_FLOAT_EQ(map->y0, 455);
  EXPECT_FLOAT_EQ(map->y1, 785);
  EXPECT_EQ(std::vector<float>({map->su0, map->sv0, map->su1, map->sv1}), (std::vector<float>{20, 78, 130, 148}));
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(std::vector<float>({preview->x0, preview->y0, preview->x1, preview->y1}),
            (std::vector<float>{880, 380, 1720, 800}));
  EXPECT_EQ(std::vector<float>({preview->su0, preview->sv0, preview->su1, preview->sv1}),
            (std::vector<float>{144, 86, 306, 170}));
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->name, "");
  // With a stem that has an outline, the map and no game map; the video named after it.
  plant_course_stems("arcade_mini");
  build(60001);
  map = video = nullptr;
  int strokes = 0;
  for (const FeOp& o : ops) {
    if (o.kind == FeOp::kSprites && o.sprite_page == -1) map = &o;
    if (o.kind == FeOp::kVideo) video = &o;
    for (const UiItem& it : o.items) strokes += it.kind == UiItem::kStroke;
  }
  EXPECT_EQ(map, nullptr);
  EXPECT_EQ(strokes, 5);  // four track strokes and the runner's trail
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->name, "arcade_mini");
  EXPECT_EQ(std::vector<float>({video->x0, video->y0, video->x1, video->y1}), (std::vector<float>{880, 380, 1720, 800}));
}

class CourseHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset_for_tests();
    forget_screens();
    g_cpu.cycles = 100 * kFrameCycles;
  }
  void TearDown() override {
    forget_screens();
    fe_frame_done();
  }
  static void body(CPU* cpu) { cpu->r[2] = 0x1234; }
};

TEST_F(CourseHooksTest, TextsAreNotedOnlyOnTheCourseScreen) {
  const char* long_text = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (uint32_t k = 0; k <= std::strlen(long_text); ++k) sb(0x80104000 + k, uint8_t(long_text[k]));
  for (uint32_t k = 0; k < 4; ++k) sb(0x80104100 + k, uint8_t("ACE"[k]));
  show_screen(5);
  struct Call {
    void (*hook)(CPU*, NativeFn);
    uint32_t x, y, text;
    int kind, want_x, want_y;
    std::string want;
  } calls[] = {
      {hook_fe_small_text, 0x0000ffecu, 180, 0x80104100, 1, -20, 180, "ACE"},
      {hook_fe_time_text, 0x12340040u, 0xffff00c8u, 0x80104000, 2, 64, 200, std::string(long_text, 48)},
      {hook_fe_small_text, 10, 20, 0x1f800010u, 1, 10, 20, ""},  // the scratchpad: empty
      {hook_fe_time_text, 10, 20, 0x80000100u, 2, 10, 20, ""},   // below the game's data
  };
  for (const Call& c : calls) {
    g_cpu.a1() = c.x, g_cpu.a2() = c.y, g_cpu.a3() = c.text, g_cpu.r[2] = 0;
    const uint64_t cycles = g_cpu.cycles;
    c.hook(&g_cpu, body);
    EXPECT_EQ(g_cpu.r[2], 0x1234u);      // the routine ran
    EXPECT_EQ(g_cpu.cycles, cycles);     // no cycles charged
  }
  fe_frame_done();
  const std::vector<Str>& got = fe_text_notes();
  ASSERT_EQ(got.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].kind, calls[i].kind);
    EXPECT_EQ(got[i].x, calls[i].want_x);
    EXPECT_EQ(got[i].y, calls[i].want_y);
    EXPECT_EQ(got[i].text, calls[i].want);
  }
  // Another screen: the routine runs, nothing is noted (what a frame noted
  // is published whole once no screen is up).
  forget_screens();
  show_screen(4);
  g_cpu.a3() = 0x80104100, g_cpu.r[2] = 0;
  hook_fe_small_text(&g_cpu, body);
  hook_fe_time_text(&g_cpu, body);
  EXPECT_EQ(g_cpu.r[2], 0x1234u);
  forget_screens();
  fe_frame_done();
  EXPECT_TRUE(fe_text_notes().empty());
}

}  // namespace
