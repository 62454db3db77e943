// taos's course cards, the time text and its form test, and the mode-6
// screen. The text, sprite, line and palette routines are stand-ins that
// record what they are asked to draw; the records, layouts and progress
// marks are synthetic.
#include "game/common/engine/handover.h"
#include "course_cards_test.routines.h"
#include "game/taos/controller_setup.h"
#include "game/taos/course_choice.h"
#include "game/common/menus/menu_work.h"
#include "runtime/services.h"
#include "tests/game/common/lib_kit.h"
#include "tests/game/taos/taos_kit.h"
#include "tests/game/common/text/time_text_kit.h"

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMenuWork = 0x80078640;
constexpr uint32_t kEntry = 0x80170000;  // an ordering-table entry
constexpr uint32_t kRecords = 0x80080e8c;
constexpr uint32_t kNameOf = 0x80123000;   // course names: 0x80123000 + 16 i
constexpr uint32_t kCarText = 0x80124000;  // the car text lookup's answer

std::string text_at(uint32_t at) {
  std::string s;
  for (uint32_t c; (c = lbu(at)) != 0; ++at) s += char(c);
  return s;
}

uint32_t xy(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }

class CourseCardsTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    g_original_game = 0;
    sw(kCurrentMenuWork, kMenuWork);
    sb(kMenuWork + kMenuInputLive, 1);
    for (uint32_t i = 0; i < 8; ++i) sw(kCourses.names + 4 * i, kNameOf + 16 * i);
    put_text(kCarText, "CAR");
  }
  void TearDown() override {
    g_original_game = 0;
    LibTest::TearDown();
  }
  static void put_text(uint32_t at, const char* s) {
    for (; *s; ++s) sb(at++, uint8_t(*s));
    sb(at, 0);
  }
  // What the small-text stub drew: (entry, x, y, text).
  struct Text {
    uint32_t e;
    int32_t x, y;
    std::string s;
  };
  std::vector<Text> small_, big_;
  StandIn small_text_{TA_SLOT(taos_8001f178), [this](CPU* cpu) {
                        small_.push_back({cpu->a0(), int32_t(cpu->a1()), int32_t(cpu->a2()), text_at(cpu->a3())});
                      }};
  StandIn text_{TA_SLOT(taos_8002b704), [this](CPU* cpu) {
                  big_.push_back({cpu->a0(), int32_t(cpu->a1()), int32_t(cpu->a2()), text_at(cpu->a3())});
                }};
  // Widths: 10 pixels a character in font 1 (spacing ignored), 8 in font 2.
  StandIn width_{TA_SLOT(taos_8001f1c0), [](CPU* cpu) { cpu->r[R_V0] = 10 * uint32_t(text_at(cpu->a1()).size()); }};
  StandIn width2_{TA_SLOT(taos_8002b5f4), [](CPU* cpu) { cpu->r[R_V0] = 8 * uint32_t(text_at(cpu->a1()).size()); }};
  StandIn palette_{TA_SLOT(taos_80013cbc), [](CPU* cpu) { cpu->r[R_V0] = 0x00AA0000 | (cpu->a0() << 8) | cpu->a1(); }};
  StandIn pulse_{TA_SLOT(taos_80013e60), [](CPU* cpu) { cpu->r[R_V0] = 0x00500000 | cpu->a0(); }};
  StandIn colour_{TA_SLOT(taos_8002b568)};
  StandIn font_{TA_SLOT(taos_8002b484)};
  StandIn command_{TA_SLOT(taos_8002b554)};
  StandIn rule_{TA_SLOT(taos_8002cb24), [this](CPU* cpu) {
                  rules_.push_back({lw(cpu->a1()), lw(cpu->a1() + 4), cpu->a2()});
                }};
  struct Rule {
    uint32_t from, to, colour;
  };
  std::vector<Rule> rules_;
  StandIn sprite_{TA_SLOT(taos_8002c290)};
  StandIn mode_{TA_SLOT(taos_8002a030)};
  StandIn menu_sprite_{TA_SLOT(taos_8001e500)};
  StandIn car_text_{TA_SLOT(taos_8002bc34), kCarText};
  std::optional<StandIn> time_{std::in_place, TA_SLOT(taos_8002c9d8), [](CPU* cpu) { put_text(cpu->a0(), "1'02\"345"); }};
};

TEST_F(CourseCardsTest, ARecordLineShowsTimeNameCarAndARuleWhenThereIsRoom) {
  const uint32_t slot = kRecords + 20;
  put_text(slot, "ABC");
  sw(slot + 4, 62345);
  sh(slot + 8, 17);
  guest_call(taos_8001acec, {kEntry, 100, 50, 0x80, slot, 0x00123456});
  EXPECT_EQ(palette_.calls()[0][0], 0u);
  EXPECT_EQ(palette_.calls()[0][1], 0x80u);
  EXPECT_EQ(time_->calls()[0][1], 62345u);
  EXPECT_EQ(car_text_.calls()[0][0], 17u);
  // The time through the time text at x - 40: its glyphs one at a time.
  ASSERT_GE(big_.size(), 1u);
  EXPECT_EQ(big_[0].s, "1");
  EXPECT_EQ(big_[0].x, 100 - 40 + 2);
  ASSERT_EQ(small_.size(), 2u);
  EXPECT_EQ(small_[0].s, "CAR");
  EXPECT_EQ(small_[0].x, 100 + 128 - 30);
  EXPECT_EQ(small_[0].y, 60);
  EXPECT_EQ(small_[1].s, "ABC");
  EXPECT_EQ(small_[1].x, 100 - 120);
  EXPECT_EQ(small_text_.calls()[1][4], 1u);  // letter spacing 1
  ASSERT_EQ(rules_.size(), 1u);
  EXPECT_EQ(rules_[0].from, xy(100 - 118 + 30, 67));
  EXPECT_EQ(rules_[0].to, xy(100 + 125 - 30, 67));
  EXPECT_EQ(rules_[0].colour, 0x00123456u);

  // The rule needs 244 - w2 - w1 above 0 (10 pixels a character here).
  struct Width {
    const char *car, *name;
    size_t rules;
  } widths[] = {{"CARCARCARCAR", "ABCDEFGHIJKL", 1}, {"CARCARCARCAR", "ABCDEFGHIJKLM", 0}, {"CARCARCARCARC", "ABCDEFGHIJKL", 0}};
  for (const Width& w : widths) {
    rules_.clear();
    put_text(kCarText, w.car);
    put_text(slot, w.name);
    guest_call(taos_8001acec, {kEntry, 100, 50, 0x80, slot, 0});
    EXPECT_EQ(rules_.size(), w.rules) << w.car << " " << w.name;
  }
  rules_.clear();

  // An empty slot: the placeholder at x - 40 and nothing else.
  put_text(0x80078cf6, "---");
  sw(slot + 4, 0);
  small_.clear(), big_.clear();
  size_t cars = car_text_.calls().size();
  guest_call(taos_8001acec, {kEntry, 100, 50, 0x80, slot, 0});
  ASSERT_EQ(small_.size(), 1u);
  EXPECT_EQ(small_[0].s, "---");
  EXPECT_EQ(small_[0].x, 60);
  EXPECT_TRUE(big_.empty());
  EXPECT_EQ(car_text_.calls().size(), cars);
  EXPECT_EQ(rules_.size(), 0u);
}

// The record's time through taos's own time text, on texts found in its
// image and formatted by its sprintf (texts and tables synthetic).
TEST_F(CourseCardsTest, ARecordLineDrawsItsTimeAsTaosFormatsIt) {
  time_.reset();
  make_resident(taos_sig);  // the format engine calls its output routine by address
  // The engine's tables clear of the cells the card code reads.
  plant_taos_format_tables(kTaosFormatFlags + 0x1000, kTaosFormatFlags + 0x1000 + 0x236F0);
  time_text_kit::put_run(0x80060000);
  const uint32_t slot = kRecords + 20;
  put_text(slot, "ABC");
  sw(slot + 4, 83456);
  sh(slot + 8, 17);
  guest_call(taos_8001acec, {kEntry, 100, 50, 0x80, slot, 0});
  std::string drawn;
  for (const Text& t : big_) drawn += t.s;
  EXPECT_EQ(drawn, "1:23.456");  // 1 min 23.456 s, a glyph at a time
}

TEST_F(CourseCardsTest, CardsOfMode2HaveNoRecordsAndSitSixteenLower) {
  put_text(kNameOf + 16 * 3, "COURSE");
  put_text(0x80078cba, "BEST");
  put_text(0x80078cc8, "LAP");
  sw(kRecords + 40 * 3 + 4, 0);
  sw(kRecords + 40 * 3 + 24, 0);
  struct Case {
    uint8_t mode;
    size_t labels;
    int32_t d;
  } cases[] = {{0, 4, 0}, {2, 0, 16}};  // labels: two labels and two placeholders
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    sb(kArcadeMode, c.mode);
    small_.clear(), big_.clear();
    size_t sprites = sprite_.calls().size();
    guest_call(taos_8001ae8c, {kEntry, 200, 10, 0x40, 3, 1, uint32_t(c.d), 36});
    EXPECT_EQ(small_.size(), c.labels);
    if (c.labels) {
      EXPECT_EQ(small_[0].s, "BEST");
      EXPECT_EQ(small_[0].x, 56);
      EXPECT_EQ(small_[0].y, 186);
      EXPECT_EQ(small_[1].s, "LAP");
      EXPECT_EQ(small_[1].y, 210);
    }
    ASSERT_EQ(big_.size(), 1u);
    EXPECT_EQ(big_[0].s, "COURSE");
    EXPECT_EQ(big_[0].x, 200 - 24);  // 48 / 2
    EXPECT_EQ(big_[0].y, 78);
    ASSERT_EQ(sprite_.calls().size(), sprites + 1);
    const auto& s = sprite_.calls().back();
    EXPECT_EQ(s[0], kEntry + 8);
    EXPECT_EQ(s[1], xy(184, 10 + c.d + 88));
    EXPECT_EQ(s[2], ((503u * 64 + 912 / 16) << 16) | (80u << 8));  // (36 + 3) odd: slot 1
    EXPECT_EQ(s[3], (80u << 16) | 160);
    EXPECT_EQ(s[4], 0x01404040u);
    EXPECT_EQ(mode_.calls().back()[1], 570u);
  }
  // Without the picture flag no still picture.
  size_t sprites = sprite_.calls().size();
  guest_call(taos_8001ae8c, {kEntry, 200, 10, 0x40, 3, 0, 0, 36});
  EXPECT_EQ(sprite_.calls().size(), sprites);
}

TEST_F(CourseCardsTest, TheMovieReplacesThePictureOnceTheQueryGivesABuffer) {
  StandIn slide_{TA_SLOT(taos_8002417c), [](CPU* cpu) {
                   uint32_t l = cpu->a0();
                   sb(l + 0, 2), sb(l + 1, 0xFF), sh(l + 2, 150), sb(l + 10, 200);
                 }};
  StandIn card_{TA_SLOT(taos_8001ae8c)};
  StandIn query_{TA_SLOT(taos_80018adc), 0xFFFFFFFF};
  sb(kArcadeMode, 0);
  uint32_t v = guest_call(taos_8001b158, {kEntry, 5, 7, 0, 255}).v0;
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(slide_.calls()[0][1], kEntry);
  EXPECT_EQ(slide_.calls()[0][2], kCourses.list);
  EXPECT_EQ(slide_.calls()[0][3], 165u);
  EXPECT_EQ(slide_.calls()[0][4], 69u);
  EXPECT_EQ(slide_.calls()[0][5], 255u);
  EXPECT_EQ(slide_.calls()[0][6], 1u);
  ASSERT_EQ(card_.calls().size(), 1u);  // a still list: one card
  const auto& c = card_.calls()[0];
  EXPECT_EQ(c[0], kEntry + 4);
  EXPECT_EQ(c[1], 150u);
  EXPECT_EQ(c[2], 7u);
  EXPECT_EQ(c[3], 100u);
  EXPECT_EQ(c[4], 2u);
  EXPECT_EQ(c[5], 1u);  // the still picture
  EXPECT_EQ(c[7], 36u);
  EXPECT_EQ(menu_sprite_.calls()[0][0], 0x80078800u + 32);
  EXPECT_EQ(menu_sprite_.calls()[0][2], 6u);
  EXPECT_EQ(menu_sprite_.calls()[0][3], 91u);
  EXPECT_TRUE(sprite_.calls().empty());

  // Frames come: the card without its picture, the movie at v = 128.
  query_.result = 1;
  sb(kArcadeMode, kModeTwoPlayer);
  guest_call(taos_8001b158, {kEntry, 5, 7, 0, 255});
  EXPECT_EQ(card_.calls()[1][5], 0u);
  EXPECT_EQ(card_.calls()[1][6], 16u);
  ASSERT_EQ(sprite_.calls().size(), 1u);
  EXPECT_EQ(sprite_.calls()[0][0], kEntry + 4);
  EXPECT_EQ(sprite_.calls()[0][1], xy(134, 7 + 16 + 88));
  EXPECT_EQ(sprite_.calls()[0][2], (0x3ff0u << 16) | (128u << 8));
  EXPECT_EQ(sprite_.calls()[0][4], 0u);
  EXPECT_EQ(mode_.calls()[0][1], 0x327u);

  // A sliding list: the leaving card first, without a picture, at half its brightness.
  slide_.act = [](CPU* cpu) {
    uint32_t l = cpu->a0();
    sb(l + 0, 3), sb(l + 1, 2), sh(l + 2, 100), sh(l + 6, uint16_t(-40)), sb(l + 10, 90), sb(l + 11, 30);
  };
  sb(kArcadeMode, kModeBonus);
  card_.act = {};
  guest_call(taos_8001b158, {kEntry, 0, 0, 0, 255});
  const auto& l = card_.calls()[2];
  EXPECT_EQ(l[0], kEntry);
  EXPECT_EQ(int32_t(l[1]), -40);
  EXPECT_EQ(l[3], 15u);
  EXPECT_EQ(l[4], 2u);
  EXPECT_EQ(l[5], 0u);
  EXPECT_EQ(l[7], 44u);
  EXPECT_EQ(menu_sprite_.calls()[2][0], 0x800787a0u + 32);
  EXPECT_EQ(int32_t(menu_sprite_.calls()[2][2]), -184);
  EXPECT_EQ(card_.calls()[3][4], 3u);
}

TEST_F(CourseCardsTest, TheTimeTextLaysOutNineCharactersByItsLayout) {
  for (uint32_t k = 0; k < 9; ++k) sb(0x8004e8b0 + k, 7), sb(0x8004e8bc + k, uint8_t(-3));
  put_text(0x80125000, "1:234567890");
  guest_call(taos_8001e338, {kEntry, 10, 20, 0x80125000});
  ASSERT_EQ(big_.size(), 9u);
  EXPECT_EQ(big_[0].s, "1");
  EXPECT_EQ(big_[0].x, 12);  // a 1 two pixels right
  EXPECT_EQ(big_[1].x, 17);
  EXPECT_EQ(big_[2].x, 24);
  EXPECT_EQ(big_[8].s, "8");
  EXPECT_EQ(big_[8].x, 10 + 8 * 7);
  big_.clear();
  put_text(0x80125000, "2-3");
  guest_call(taos_8001e338, {kEntry, 10, 20, 0x80125000});
  ASSERT_EQ(big_.size(), 3u);
  EXPECT_EQ(big_[1].x, 7);
  EXPECT_EQ(big_[2].x, 4);
}

TEST_F(CourseCardsTest, TheFormTestWantsADigitThenAMinus) {
  struct Case {
    const char* s;
    uint32_t v0, v1;
  } cases[] = {{"1-", 1, 1}, {"12", 0, 1}, {"-1", 0, 0}, {"A-", 0, 0}, {"", 0, 0}, {"9-", 1, 1}, {"/-", 0, 0}};
  for (const Case& c : cases) {
    sw(0x80125000, 0x2D2D2D2D);  // the byte after the terminator is read too
    put_text(0x80125000, c.s);
    CallResult r = guest_call(taos_8001e318, {0x80125000});
    EXPECT_EQ(r.v0, c.v0) << c.s;
    EXPECT_EQ(r.v1, c.v1) << c.s;
    EXPECT_EQ(guest_call(tamain_8003ab28, {0x80125000}).v0, c.v0);
  }
}

// The mode-6 screen.
constexpr uint32_t kCursor = 0x800763e0, kLevel = 0x800763e1;

class Mode6Test : public CourseCardsTest {
 protected:
  static void all_marks(uint8_t v) {
    for (uint32_t g = 0; g < 8; ++g)
      for (uint32_t k = 0; k < 3; ++k) sb(kTaosProgress + 4 * g + k, v);
  }
  uint32_t frame(uint32_t pressed, uint32_t repeat = 0) {
    sh(kMenuWork + kMenuPad1 + kPadPressed, pressed);
    sh(kMenuWork + kMenuPad1 + kPadRepeat, repeat);
    return guest_call(taos_800235f4).v0;
  }
  std::vector<uint32_t> sounds() const {
    std::vector<uint32_t> v;
    for (const auto& c : sound_.calls()) v.push_back(c[0]);
    return v;
  }
  StandIn sound_{TA_SLOT(taos_8001409c)};
  StandIn keep_music_{TA_SLOT(taos_80019ac0)};
  StandIn push_{TA_SLOT(taos_80013c00)};
};

TEST_F(Mode6Test, LevelsAndTheirCursors) {
  struct Case {
    uint8_t marks;
    int32_t level, cursor;
  } cases[] = {{1, 0, -1}, {2, 1, 0}, {3, 1, 0}, {4, 2, 1}};
  for (const Case& c : cases) {
    all_marks(c.marks);
    sb(kCursor, 9), sb(kLevel, 9);
    EXPECT_EQ(guest_call(taos_80023b68).v0, 0u);
    EXPECT_EQ(int8_t(lb(kLevel)), c.level) << int(c.marks);
    EXPECT_EQ(int8_t(lb(kCursor)), c.cursor) << int(c.marks);
  }

  // Level 0: up and down do nothing, confirm does nothing, back leaves.
  all_marks(1);
  guest_call(taos_80023b68);
  EXPECT_EQ(frame(kBtnDown | kBtnUp), 0u);
  EXPECT_EQ(frame(kBtnCross), 0u);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(int8_t(lb(kCursor)), -1);
  EXPECT_EQ(frame(0, kBtnTriangle), 1u);  // back from the auto-repeat word too
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{kFeBack}));
  EXPECT_TRUE(push_.calls().empty());

  // Level 1: up and down keep 0, each with the step sound.
  all_marks(2);
  guest_call(taos_80023b68);
  EXPECT_EQ(frame(kBtnDown), 0u);
  EXPECT_EQ(int8_t(lb(kCursor)), 0);
  EXPECT_EQ(frame(0, kBtnUp), 0u);
  EXPECT_EQ(int8_t(lb(kCursor)), 0);
  EXPECT_EQ(frame(kBtnUp | kBtnDown), 0u);
  EXPECT_EQ(int8_t(lb(kCursor)), 0);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{kFeBack, 0, 0, 0, 0}));

  // Level 2: the cursor alternates.
  all_marks(4);
  guest_call(taos_80023b68);
  frame(kBtnDown);
  EXPECT_EQ(int8_t(lb(kCursor)), 0);
  frame(kBtnUp);
  EXPECT_EQ(int8_t(lb(kCursor)), 1);
  // Choice 1 pushes the maker screen with mode 6's colour.
  sb(0x8004e3f2, 6);
  EXPECT_EQ(frame(kBtnCircle), 3u);
  EXPECT_EQ(push_.calls().back()[0], 0x8004e42cu);
  for (uint32_t at : {0x8004e444u, 0x8004e460u, 0x8004e47cu}) EXPECT_EQ(lbu(at), 6u);

  // Input not live: only the music kept.
  sb(kMenuWork + kMenuInputLive, 0);
  size_t pushes = push_.calls().size();
  EXPECT_EQ(frame(kBtnCross), 0u);
  EXPECT_EQ(push_.calls().size(), pushes);
  EXPECT_EQ(keep_music_.calls().size(), 10u);
}

TEST_F(Mode6Test, ConfirmWithBackInOneFrameKeepsTheClosingScreen) {
  all_marks(2);
  guest_call(taos_80023b68);
  EXPECT_EQ(frame(kBtnCross | kBtnTriangle), 3u);
  EXPECT_EQ(lbu(kOutcome), 2u);
  ASSERT_EQ(push_.calls().size(), 1u);
  EXPECT_EQ(push_.calls()[0][0], kClosingScreen);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{kFeConfirm}));
}

TEST_F(Mode6Test, TilesDrawTheMarksOfOpenCourses) {
  StandIn unlocked_{TA_SLOT(taos_80023c0c), 1};
  sb(kTaosProgress + 4 * 2 + 0, 0);
  sb(kTaosProgress + 4 * 2 + 1, 7);
  sb(kTaosProgress + 4 * 2 + 2, 2);
  guest_call(taos_80023428, {kEntry, 30, 40, 0xFF, 2});
  std::vector<uint32_t> descs;
  for (const auto& c : menu_sprite_.calls()) descs.push_back(c[0]);
  // Mark 0: none; mark 7: bits 2, 1, 0; mark 2: bit 1; the decoration and the plate.
  EXPECT_EQ(descs, (std::vector<uint32_t>{0x8004eac8, 0x8004eab8, 0x8004eaa8, 0x8004eab8, 0x8004ead8,
                                          0x8004eaf8 + 32}));
  EXPECT_EQ(menu_sprite_.calls()[0][2], 30u + 8 + 16);
  EXPECT_EQ(menu_sprite_.calls()[3][2], 30u + 8 + 32);
  EXPECT_EQ(menu_sprite_.calls()[0][4], 0x7Fu);
  ASSERT_EQ(rules_.size(), 1u);
  EXPECT_EQ(rules_[0].from, xy(30, 40));
  EXPECT_EQ(rules_[0].to, xy(93, 87));
  EXPECT_EQ(rules_[0].colour, 0x00FF0000u);

  unlocked_.result = 0;
  guest_call(taos_80023428, {kEntry, 30, 40, 0xFF, 5});
  EXPECT_EQ(menu_sprite_.calls().back()[0], 0x8004eae8u);
  EXPECT_EQ(menu_sprite_.calls().back()[2], 50u);
  EXPECT_EQ(rules_.back().colour, 0x003F0000u);
}

TEST_F(Mode6Test, TheBoardDrawsChoicesByLevel) {
  StandIn tile_{TA_SLOT(taos_80023428)};
  StandIn bonus_{TA_SLOT(taos_80023c60), 2};
  put_text(0x800791e7, "X");  // two bytes before the next text
  put_text(0x800791e9, "GO");
  put_text(0x80079202, "MORE");
  all_marks(2);
  sb(kCursor, 0);
  sb(kTaosEntryMode, 1);
  guest_call(taos_80023790, {kEntry, 0, 0, 0, 200});
  EXPECT_EQ(menu_sprite_.calls()[0][0], 0x8004ea58u);
  ASSERT_EQ(tile_.calls().size(), 8u);
  EXPECT_EQ(tile_.calls()[5][1], 20u + 72);
  EXPECT_EQ(tile_.calls()[5][2], 112u);
  EXPECT_EQ(tile_.calls()[5][4], 5u);
  // Two emblems, then the bonus row's frame at full brightness.
  EXPECT_EQ(menu_sprite_.calls()[2][0], 0x8004eb88u);
  EXPECT_EQ(menu_sprite_.calls()[2][1], kEntry + 4);
  ASSERT_EQ(rules_.size(), 3u);
  EXPECT_EQ(rules_[0].colour, 200u << 16);
  // Choice 0 pulses (cursor 0), choice 1 is closed.
  ASSERT_EQ(small_.size(), 2u);
  EXPECT_EQ(small_[0].s, "GO");
  EXPECT_EQ(small_[0].x, 160 - 10);
  EXPECT_EQ(small_[0].y, 182);
  EXPECT_EQ(small_[1].s, "X");
  EXPECT_EQ(colour_.calls()[0][0], 0x00500000u | 100);
  EXPECT_EQ(colour_.calls()[1][0], 50u * 0x010101);
  EXPECT_EQ(rules_[1].colour, 0x00AA0000u | (14 << 8) | 100);
  EXPECT_EQ(rules_[2].colour, 0x00AA0000u | (4 << 8) | 50);
  EXPECT_EQ(rules_[2].from, xy(20, 202));
  EXPECT_EQ(rules_[2].to, xy(299, 219));

  // No bonus maker: the closed text in the bonus row, its frame at half.
  bonus_.result = 0;
  rules_.clear(), small_.clear();
  guest_call(taos_80023790, {kEntry, 0, 0, 0, 200});
  EXPECT_EQ(small_[0].s, "X");
  EXPECT_EQ(small_[0].y, 162);
  EXPECT_EQ(rules_[0].colour, 100u << 16);
}

}  // namespace
