// The licence briefing: the text layout against the model of
// tests/game/tamain/race/gen_brief_layout.py (a stand-in text measure of 8 pixels a
// character), the scroll range and the text window's drawing areas, the
// composer's packets in linking order with the blink wave, the return
// addresses the HD screens know the strings by, scrolling, the input's
// cursor, scroll and confirm, the confirm paths of the briefing's states,
// the drive start's targets and the result panel. The text block, the test
// records and the strings are synthetic; the text, packet, sound and camera
// routines are stood in.
#include "game/common/cars/race_entry.h"
#include "game/tamain/race/brief_text.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/course_draw/draw_sections.h"
#include "runtime/sched.h"
#include "briefing_test.routines.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/common/menus/gen_menu.h"
#include "game/tamain/menus/licence_work.h"
#include "runtime/services.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamain/tamain_kit.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

#include "tests/game/tamain/race/brief_layout_vectors.inc"

using Names = std::vector<std::string>;

constexpr uint32_t kOt = 0x80134000;
constexpr uint32_t kRecords = 0x80133000, kClass = 1, kTest = 2;
constexpr uint32_t kRecord = kRecords + 24 * kTest;
constexpr uint32_t kCourse = 0x80135000;
constexpr uint32_t kCamera = 0x800b6440, kCarObject = kCars + 40;
constexpr uint32_t kOutcome = 0x8008f8d7, kMeasured = 0x800bf55c;
constexpr uint32_t kLabel1 = 0x800bd85b, kLabel2 = 0x800bd989;

struct Drawn {
  int32_t x, y;
  std::string text;
  uint32_t ra, ot;
  bool operator==(const Drawn& o) const {
    return x == o.x && y == o.y && text == o.text && ra == o.ra && ot == o.ot;
  }
};
std::ostream& operator<<(std::ostream& os, const Drawn& d) {
  return os << "{" << d.x << ", " << d.y << ", \"" << d.text << "\", " << std::hex << d.ra << std::dec << "}";
}

class TamainBriefingTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    put_bytes(kLicenceData, kBriefBlock, sizeof kBriefBlock);
    sb(kTamainEntryMode, 0);
    sb(kTamainRaceClass, kClass);
    sb(kTamainRaceNumber, kTest);
    sw(0x8008fb1c + 4 * kClass, kRecords);
    sw(kRecord + 0, 1);    // kind: the stop zone
    sw(kRecord + 16, 0);   // the briefing text
    sw(kRecord + 20, 2);   // the second text
    sw(kHudWord, kOt);
    put_str(0x800bc310, "B-2 STOP");
    put_str(0x800bd95f, "Class B");
    put_str(kLabel1, "AT");
    put_str(kLabel2, "MT");
    tamain_kit::plant_result_texts();
    stand_in();
  }
  void TearDown() override {
    draw_.reset();
    log_.reset();
    g_original_game = 0;
    ta_screens_reset();  // no brief held past the test
    TamainTest::TearDown();
  }
  void stand_in() {
    log_ = std::make_unique<SlotLog>();
    SlotLog& s = *log_;
    s.add(TA_SLOT(tamain_8006c8e0), "width", 0, [](CPU* cpu) { cpu->v0() = 8 * uint32_t(get_str(cpu->a1()).size()); });
    s.add(TA_SLOT(tamain_8006c770), "font");
    s.add(TA_SLOT(tamain_8006c854), "colour");
    s.add(TA_SLOT(tamain_8006c840), "glyphs");
    s.add(TA_SLOT(tamain_8006f4d0), "fill");
    s.add(TA_SLOT(tamain_8006f604), "outline");
    s.add(TA_SLOT(tamain_8006f5b4), "line");
    s.add(TA_SLOT(tamain_8006f478), "area");
    s.add(TA_SLOT(tamain_8006f570), "mode");
    s.add(TA_SLOT(tamain_8003136c), "sound");
    s.add(TA_SLOT(tamain_8006ca30), "time", 0, [](CPU* cpu) {
      put_str(cpu->a0(), "1:23.456");
      cpu->v0() = cpu->a0();
    });
    s.add(TA_SLOT(tamain_8001e07c), "camera");
    s.add(TA_SLOT(tamain_8001e324), "view");
    s.add(TA_SLOT(tamain_800204ec), "gearbox");
    s.add(TA_SLOT(tamain_80056e10), "target");
    draw_ = std::make_unique<StandIn>(TA_SLOT(tamain_8006c9f0), [this](CPU* cpu) {
      drawn_.push_back({int32_t(cpu->a1()), int32_t(cpu->a2()), get_str(cpu->a3()), cpu->ra(), cpu->a0()});
      SlotLog::log.push_back("draw " + get_str(cpu->a3()));
      SlotLog::args.push_back({cpu->a0(), cpu->a1(), cpu->a2(), cpu->a3()});
      SlotLog::stack.push_back({});
      SlotLog::a0s.push_back(cpu->a0());
    });
  }
  void clear() {
    SlotLog::log.clear();
    SlotLog::args.clear();
    SlotLog::stack.clear();
    SlotLog::a0s.clear();
    drawn_.clear();
  }
  // The calls made under `name`, their a0-a3.
  static std::vector<std::array<uint32_t, 4>> calls(const std::string& name) {
    std::vector<std::array<uint32_t, 4>> out;
    for (size_t i = 0; i < SlotLog::log.size(); ++i)
      if (SlotLog::log[i] == name) out.push_back(SlotLog::args[i]);
    return out;
  }
  // The log without the text measure, colours and fonts: the packets and strings.
  static Names packets() {
    Names out;
    for (size_t i = 0; i < SlotLog::log.size(); ++i) {
      const std::string& n = SlotLog::log[i];
      if (n == "width" || n == "colour" || n == "font") continue;
      char buf[64];
      if (n == "fill" || n == "outline" || n == "line")
        std::snprintf(buf, sizeof buf, "%s %08x %x", n.c_str(), SlotLog::args[i][1], SlotLog::args[i][2]);
      else if (n == "area")
        std::snprintf(buf, sizeof buf, "area %x %x %x", SlotLog::args[i][1], SlotLog::args[i][2], SlotLog::args[i][3]);
      else if (n == "mode" || n == "glyphs")
        std::snprintf(buf, sizeof buf, "%s %x", n.c_str(), SlotLog::args[i][n == "mode" ? 1 : 0]);
      else
        std::snprintf(buf, sizeof buf, "%s", n.c_str());
      out.push_back(buf);
    }
    return out;
  }
  static uint32_t sounds_of(uint32_t n) {
    uint32_t k = 0;
    for (const auto& c : calls("sound")) k += c[0] == n;
    return k;
  }
  static void press(uint32_t pressed, uint32_t held = 0) {
    sh(kControlA + kCrPressed, pressed);
    sh(kControlA + kCrHeld, held);
  }

  std::unique_ptr<SlotLog> log_;
  std::unique_ptr<StandIn> draw_;
  std::vector<Drawn> drawn_;
};

TEST_F(TamainBriefingTest, TheLayoutSetsTheWordsAsTheModelDoes) {
  for (const auto& c : kBriefLayoutCases) {
    SCOPED_TRACE(testing::Message() << c.text << " " << c.y << " " << c.plain);
    sb(kTamainEntryMode, c.plain ? 3 : 0);
    clear();
    EXPECT_EQ(guest_call(tamain_800290f8, {c.text, 1, uint32_t(c.y), kOt}).v0, kBriefParagraphs[c.text] + 2);
    std::vector<Drawn> expected;
    for (size_t i = 0; i < c.count; ++i)
      expected.push_back({c.draws[i].x, c.draws[i].y, c.draws[i].text, i == 0 ? 0x800291a4u : 0x800292c0u, kOt});
    EXPECT_EQ(drawn_, expected);
    // The title in size 2, the words in size 1.
    ASSERT_EQ(calls("font").size(), 2u);
    EXPECT_EQ(calls("font")[0][0], 2u);
    EXPECT_EQ(calls("font")[1][0], 1u);
    // Measured only: nothing drawn, the same count.
    clear();
    EXPECT_EQ(guest_call(tamain_800290f8, {c.text, 0, 0, 0}).v0, kBriefParagraphs[c.text] + 2);
    EXPECT_TRUE(drawn_.empty());
    EXPECT_TRUE(calls("font").empty());
  }
}

TEST_F(TamainBriefingTest, TheScrollRangeCountsParagraphsLessTheWindowsElevenLines) {
  EXPECT_EQ(guest_call(tamain_8002987c, {0}).v0, 0u);  // 5 + 2 - 11 < 0
  EXPECT_EQ(guest_call(tamain_8002987c, {1}).v0, 0u);
  EXPECT_EQ(guest_call(tamain_8002987c, {2}).v0, 3u);  // 12 + 2 - 11
}

TEST_F(TamainBriefingTest, TheTextWindowScrollsTheTextAndClipsItToTheWindow) {
  const struct {
    uint32_t lower;
    uint32_t base;
  } cases[] = {{0, 0}, {1, 240}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    sw(0x800bff98, c.lower);
    sb(kBriefScroll, 2);
    sb(kBriefScrollPx, uint32_t(-5));
    clear();
    guest_call(tamain_800293f8, {kOt, 1});
    // y = 64 - 12 x 2 - -5 = 45: the title at 47.
    ASSERT_FALSE(drawn_.empty());
    EXPECT_EQ(drawn_[0], (Drawn{140, 47, "EXACT", 0x800291a4, kOt}));
    const auto areas = calls("area");
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0], (std::array<uint32_t, 4>{kOt, c.base << 11, c.base << 10, (c.base << 10) + (239u << 10 | 319)}));
    EXPECT_EQ(areas[1], (std::array<uint32_t, 4>{kOt, c.base << 11, (c.base << 10) + (64u << 10 | 8),
                                                 (c.base << 10) + (195u << 10 | 311)}));
    EXPECT_EQ(calls("colour")[0][0], 0x808080u);
  }
}

TEST_F(TamainBriefingTest, TheComposerLinksItsPiecesInOrder) {
  sb(kBriefBlink, 7);
  sb(kBriefCursor, 0);
  clear();
  guest_call(tamain_80029708, {kOt, kLabel1, kLabel2, 1});
  // Blink 7: 0x2020 x 7 = 0xe0e0 on the first button; "AT" and "MT" (16
  // pixels) centred in 96 from 64 and 160; the right line 304 - 56.
  EXPECT_EQ(packets(), (Names{"draw AT", "outline 8008fb68 404040", "fill 8008fb68 e0e0",
                             "draw MT", "outline 8008fb70 404040", "fill 8008fb70 0",
                             "area 0 0 3bd3f", "draw EXACT",
                             "draw Abcdefghijklmnopqrstuvwxyzabcdefghij", "draw ok", "area 0 10008 30d37",
                             "fill 8008fb34 2000000", "mode 200",
                             "glyphs 2", "draw B-2 STOP", "draw Class B", "glyphs 0",
                             "line 8008fb60 ff", "fill 8008fb48 aa162c", "fill 8008fb50 0",
                             "fill 8008fb58 0"}));
  const std::vector<Drawn> pieces = {drawn_[0], drawn_[1], drawn_[5], drawn_[6]};
  EXPECT_EQ(pieces, (std::vector<Drawn>{{104, 213, "AT", 0x800296c4, kOt},
                                        {200, 213, "MT", 0x800296c4, kOt},
                                        {16, 17, "B-2 STOP", 0x80029560, kOt},
                                        {248, 32, "Class B", 0x800295c8, kOt}}));
  // Sizes: the buttons' 1, the window's 1, the layout's 2 and 1, the
  // title's 3, the right line's 1.
  std::vector<uint32_t> sizes;
  for (const auto& f : calls("font")) sizes.push_back(f[0]);
  EXPECT_EQ(sizes, (std::vector<uint32_t>{1, 1, 1, 2, 1, 3, 1}));
  // On the second button the other one blinks.
  sb(kBriefCursor, 1);
  sb(kBriefBlink, 9);  // 7 - 1 = 6: 0xc0c0
  clear();
  guest_call(tamain_80029708, {kOt, kLabel1, kLabel2, 1});
  const auto fills = calls("fill");
  EXPECT_EQ(fills[0][2], 0u);
  EXPECT_EQ(fills[1][2], 0xC0C0u);
}

TEST_F(TamainBriefingTest, TheBlinkIsATriangleWaveOverSixteenFrames) {
  const uint32_t level[17] = {0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0, 0};
  for (uint32_t counter = 0; counter <= 16; ++counter) {
    SCOPED_TRACE(counter);
    sb(kBriefBlink, counter);
    EXPECT_EQ(guest_call(tamain_800298b4, {0x3A}).v0, 0x3A000000u | 0x2020u * level[counter]);
  }
  sb(kBriefBlink, 255);
  guest_call(tamain_80029860);
  EXPECT_EQ(lbu(kBriefBlink), 0u);
}

TEST_F(TamainBriefingTest, ALineScrollsInFourFrames) {
  sb(kBriefSpeed, 3);
  const int8_t offsets[4] = {3, 6, 9, 0};
  for (int f = 0; f < 4; ++f) {
    guest_call(tamain_800297f8);
    EXPECT_EQ(int8_t(lbu(kBriefScrollPx)), offsets[f]);
  }
  EXPECT_EQ(lbu(kBriefScroll), 1u);
  EXPECT_EQ(lbu(kBriefSpeed), 0u);
  sb(kBriefScroll, 3);
  sb(kBriefSpeed, uint32_t(-3));
  for (int f = 0; f < 4; ++f) guest_call(tamain_800297f8);
  EXPECT_EQ(lbu(kBriefScroll), 2u);
  EXPECT_EQ(lbu(kBriefSpeed), 0u);
  sb(kBriefScrollPx, 7);
  sb(kBriefSpeed, 3);
  guest_call(tamain_80029b44);
  EXPECT_EQ(lbu(kBriefScroll), 0u);
  EXPECT_EQ(lbu(kBriefScrollPx), 0u);
  EXPECT_EQ(lbu(kBriefSpeed), 0u);
}

TEST_F(TamainBriefingTest, TheInputMovesTheCursorScrollsAndConfirms) {
  sb(kBriefButtons, 2);
  sb(kBriefScrollMax, 3);
  const struct {
    int8_t cursor, speed, scroll;
    uint32_t pressed, held;
    int8_t cursor_after, speed_after;
    uint32_t result, move_sounds;
  } cases[] = {
      {0, 0, 0, kBtnLeft, 0, 1, 0, 0, 1},                     // wraps to the last
      {1, 0, 0, kBtnRight, 0, 0, 0, 0, 1},                    // and back to the first
      {0, 0, 0, kBtnLeft | kBtnRight, 0, 0, 0, 0, 2},         // both: where it was
      {0, 3, 1, kBtnRight, 0, 0, 3, 0, 1},                    // scrolling: no move
      {0, 0, 1, 0, kBtnUp, 0, -3, 0, 0},
      {0, 0, 0, 0, kBtnUp, 0, 0, 0, 0},                       // at the top
      {0, 0, 0, 0, kBtnUp | kBtnDown, 0, 3, 0, 0},            // up cannot, down can
      {0, 0, 2, 0, kBtnDown, 0, 3, 0, 0},
      {0, 0, 3, 0, kBtnDown, 0, 0, 0, 0},                     // at the bottom
      {1, 0, 0, 0x2000, 0, 1, 0, 1, 0}, {0, 0, 0, 0x4000, 0, 0, 0, 1, 0},
      {0, 0, 0, 0x1000, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.cursor) << " " << c.pressed << " " << c.held);
    sb(kBriefCursor, uint32_t(c.cursor));
    sb(kBriefSpeed, uint32_t(c.speed));
    sb(kBriefScroll, uint32_t(c.scroll));
    sb(kBriefScrollPx, 0);
    sb(kBriefBlink, 20);
    press(c.pressed, c.held);
    clear();
    EXPECT_EQ(guest_call(tamain_800298f0, {}).v0, c.result);
    EXPECT_EQ(int8_t(lbu(kBriefCursor)), c.cursor_after);
    EXPECT_EQ(int8_t(lbu(kBriefSpeed)), c.speed_after);
    EXPECT_EQ(sounds_of(0), c.move_sounds);
    EXPECT_EQ(sounds_of(4), c.result);
    // A move restarts the blink at 7; otherwise it counts on.
    EXPECT_EQ(lbu(kBriefBlink), c.move_sounds != 0 ? 7u : 21u);
  }
}

// Back pressed while the briefing is undecided, through the input's stub:
// in the enhanced game the session ends (result 4) and the brief is held, so
// the menu that follows the briefing answers its "Exit" item through the
// list input's stub; in both preservation modes the game's own answers.
TEST_F(TamainBriefingTest, BackWhileUndecidedLeavesTheBriefingOnlyInTheEnhancedGame) {
  constexpr uint32_t kItems = 0x80137000, kTexts = 0x80137100, kPad = 0x80137200;
  const char* const labels[3] = {"Try Again", "Records", "Exit"};
  sb(kLicencePostTestMenu + kGenCount, 3);
  sw(kLicencePostTestMenu + kGenItems, kItems);
  for (uint32_t i = 0; i < 3; ++i) {
    sb(kItems + kGenItemSize * i + kGenItemKind, 0);
    sw(kItems + kGenItemSize * i + kGenItemLabel, kTexts + 16 * i);
    put_str(kTexts + 16 * i, labels[i]);
  }
  for (uint32_t i = 0; i < 16; ++i) sb(kPad + i, 0);  // no button on the menu's pad
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    g_original_game = mode;
    ta_screens_reset();
    sb(kSessionResult, 0);
    sb(kLicencePostTestMenu + kGenCursor, 0);
    sb(kBriefCursor, 0);
    sb(kBriefSpeed, 0);
    sb(kBriefScroll, 0);
    press(0x1000);
    clear();
    EXPECT_EQ(guest_call(tamain_800298f0, {}).v0, 0u);  // undecided
    EXPECT_EQ(lbu(kSessionResult), mode == 0 ? 4u : 0u);
    EXPECT_EQ(ta_brief_holding(), mode == 0);
    const uint32_t chosen = guest_call(tamain_8003b91c, {kLicencePostTestMenu, kPad}).v0;
    if (mode == 0) {
      EXPECT_EQ(chosen, 2u);
      EXPECT_EQ(lbu(kLicencePostTestMenu + kGenCursor), 2u);
    } else {
      EXPECT_NE(chosen, 2u);
      EXPECT_EQ(lbu(kLicencePostTestMenu + kGenCursor), 0u);
    }
  }
}

// The brief end to end: the composer drawn frame by frame, a frame's time
// apart, through the real string routine and its text hook (the glyph loop
// the real one, on a glyph table of nothing but empty glyphs): the title,
// the text window's heading and the layout's words become the brief the
// career screens show from the frame after, and the brief screen comes up;
// in both preservation modes the hook hands the career screens nothing.
TEST_F(TamainBriefingTest, TheComposersFramesFillTheShownBriefThroughTheTextHook) {
  draw_.reset();  // the real string routine
  sw(kPrimWritePtr, 0x80138000);
  sb(kBriefBlink, 7);
  sb(kBriefCursor, 0);
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    g_original_game = mode;
    ta_screens_reset();
    for (int frame = 0; frame < 3; ++frame) {
      g_cpu.cycles = (1000 + uint64_t(frame)) * kFrameCycles;
      guest_call(tamain_80029708, {kOt, kLabel1, kLabel2, 1});
      if (mode == 0 && frame == 0) {
        EXPECT_TRUE(g_brief_shown.title.empty());  // the first frame's strings still pending
      }
    }
    if (mode == 0) {
      EXPECT_EQ(g_brief_shown.title, "B-2 STOP");
      EXPECT_EQ(g_brief_shown.heading, "EXACT");
      std::vector<std::string> words;
      for (const auto& w : g_brief_shown.words) words.push_back(w.text);
      EXPECT_EQ(words, (std::vector<std::string>{"Abcdefghijklmnopqrstuvwxyzabcdefghij", "ok"}));
      ASSERT_EQ(g_brief_shown.words.size(), 2u);
      EXPECT_GT(g_brief_shown.words[1].y, g_brief_shown.words[0].y);  // "ok" a line below
      EXPECT_TRUE(ta_brief_active());
    } else {
      EXPECT_TRUE(g_brief_shown.title.empty());
      EXPECT_TRUE(g_brief_pending.title.empty());
      EXPECT_FALSE(ta_brief_active());
    }
  }
}

TEST_F(TamainBriefingTest, AConfirmStoresTheGearboxAndStartsTheDriveFromEachState) {
  sw(kCourseDataCell, kCourse);
  sw(kCourse + 32, 5000);
  sw(kCourse + 36, 5600);
  const struct {
    uint32_t state;
    int8_t cursor;
    uint32_t state_after;
    bool gearbox, drive;
  } cases[] = {{1, 0, 0, true, true}, {1, 1, 0, true, true}, {2, 0, 1, false, false},
               {2, 1, 0, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << int(c.cursor));
    sh(kRaceState, c.state);
    sb(kBriefCursor, uint32_t(c.cursor));
    sb(kBriefButtons, 2);
    sb(kBriefScroll, 2);
    sb(kBriefScrollMax, 3);
    sb(kPauseState, 1);
    sb(kOutcome, 0xFF);
    press(0x2000);
    clear();
    guest_call(tamain_80029e58);
    EXPECT_EQ(lh(kRaceState), c.state_after);
    EXPECT_EQ(lbu(kBriefScroll), 0u);
    EXPECT_EQ(lbu(kBriefScrollMax), 0u);
    ASSERT_EQ(calls("camera").size(), 1u);
    EXPECT_EQ(calls("camera")[0][0], kCamera);
    ASSERT_EQ(calls("gearbox").size(), c.gearbox ? 1u : 0u);
    if (c.gearbox) {
      EXPECT_EQ(calls("gearbox")[0][0], c.cursor != 0 ? 1u : 0u);
    }
    ASSERT_EQ(calls("target").size(), c.drive ? 1u : 0u);
    EXPECT_EQ(lbu(kPauseState), c.drive ? 0u : 1u);
    if (c.drive) {
      const auto view = calls("view")[0];
      EXPECT_EQ(view[0], kCars);
      EXPECT_EQ(view[1], kCamera);
      EXPECT_EQ(view[2], 2u);
      EXPECT_EQ(calls("target")[0], (std::array<uint32_t, 4>{1, kCarObject, 5000, 5600}));
      EXPECT_EQ(lbu(kOutcome), 0u);
    }
  }
}

TEST_F(TamainBriefingTest, TheDrivesTargetFollowsTheTestsKind) {
  sw(kCourseDataCell, kCourse);
  sw(kCourse + 32, 100);
  sw(kCourse + 36, 900);
  sh(kRaceLaps, 3);
  const struct {
    uint32_t kind, a, b;
  } cases[] = {{1, 100, 900}, {3, 3, 150}, {4, 5, 0}, {0, 0, 0}, {2, 0, 0}, {7, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    sw(kRecord, c.kind);
    clear();
    guest_call(tamain_80029a70);
    ASSERT_EQ(calls("target").size(), 1u);
    EXPECT_EQ(calls("target")[0], (std::array<uint32_t, 4>{c.kind, kCarObject, c.a, c.b}));
    EXPECT_EQ(lh(kRaceState), 0u);
  }
}

TEST_F(TamainBriefingTest, TheResultPanelWaitsForAnyButtonButTheDirections) {
  sh(kRaceState, 4);
  const struct {
    uint32_t pressed, result;
  } cases[] = {{0, 0}, {kBtnUp | kBtnDown | kBtnLeft | kBtnRight, 0}, {0x0100, 3}, {0x0001, 3}, {0x8000, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pressed);
    sb(kSessionResult, 0);
    sb(kPauseState, 0);
    press(c.pressed);
    clear();
    guest_call(tamain_80029e58);
    EXPECT_EQ(lbu(kSessionResult), c.result);
    EXPECT_EQ(lbu(kPauseState), 1u);
    EXPECT_TRUE(calls("sound").empty());  // the input did not run
  }
}

TEST_F(TamainBriefingTest, TheResultPanelShowsTheTimeUnderAnHourAndTheOutcome) {
  const struct {
    uint32_t time;
    int8_t outcome;
    bool timed;
    const char* message;
    int32_t message_x;
  } cases[] = {{83456, 1, true, "Pass", 120}, {3599999, -1, true, "Fail", 124},
               {3600000, 0, false, "Fail", 124}, {359999999, 1, false, "Pass", 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    sw(kMeasured, c.time);
    sb(kOutcome, uint32_t(c.outcome));
    clear();
    guest_call(tamain_8002a124);
    std::vector<Drawn> expected = {{16, 17, "B-2 STOP", 0x80029560, kOt},
                                   {248, 32, "Class B", 0x800295c8, kOt},
                                   {40, 64, "RESULT", 0x8002a198, kOt}};
    if (c.timed) expected.push_back({128, 144, "1:23.456", 0x8002a1e4, kOt});  // (320 - 64) / 2
    expected.push_back({-8, 209, "PRESS A BUTTON", kCallRa, kOt});
    expected.push_back({c.message_x, 96, c.message, 0x8002a21c, kOt});
    EXPECT_EQ(drawn_, expected);
    EXPECT_EQ(calls("time").size(), c.timed ? 1u : 0u);
    if (c.timed) {
      EXPECT_EQ(calls("time")[0][1], c.time);
    }
    EXPECT_EQ(calls("font").back()[0], 3u);
    EXPECT_EQ(calls("line").size(), 1u);  // the frame
  }
}

TEST_F(TamainBriefingTest, ThePanelsDrawTheTestsTextsAndSetTheirScrollRange) {
  const struct {
    NativeFn panel;
    uint32_t text, range;
  } cases[] = {{tamain_8002a04c, 0, 0}, {tamain_8002a09c, 2, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    sb(kBriefScrollMax, 0x55);
    clear();
    guest_call(c.panel);
    EXPECT_EQ(lbu(kBriefScrollMax), c.range);
    ASSERT_GE(drawn_.size(), 3u);
    EXPECT_EQ(drawn_[0].text, "AT");
    EXPECT_EQ(drawn_[1].text, "MT");
    EXPECT_EQ(drawn_[2].text, c.text == 0 ? "LICENCE B-1 BRAKING" : "SCROLL");
  }
}

TEST_F(TamainBriefingTest, TheSmallRoutinesDoTheirOneStep) {
  EXPECT_EQ(guest_call(tamain_80029a3c).v0, kRecord);
  // The briefing's start and camera only for a licence test that is not a replay.
  const struct {
    uint8_t kind;
    uint32_t replay;
    bool briefed;
  } cases[] = {{4, 0, true}, {4, 2, true}, {4, 1, false}, {3, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.replay);
    sb(kRaceKind, c.kind);
    sw(kReplay, c.replay);
    sh(kRaceState, 0);
    sb(kBriefBlink, 0);
    sb(kBriefCursor, 1);
    sb(kBriefButtons, 0);
    clear();
    guest_call(tamain_80029dac);
    guest_call(tamain_80029e04);
    EXPECT_EQ(lh(kRaceState), c.briefed ? 1u : 0u);
    EXPECT_EQ(lbu(kBriefBlink), c.briefed ? 7u : 0u);
    EXPECT_EQ(lbu(kBriefCursor), c.briefed ? 0u : 1u);
    EXPECT_EQ(lbu(kBriefButtons), c.briefed ? 2u : 0u);
    ASSERT_EQ(calls("view").size(), c.briefed ? 1u : 0u);
    if (c.briefed) {
      EXPECT_EQ(calls("view")[0][0], kCars);
      EXPECT_EQ(calls("view")[0][1], kCamera);
      EXPECT_EQ(calls("view")[0][2], 3u);
    }
  }
  // Back: from the briefing the session ends, from the second text the
  // briefing returns.
  sb(kSessionResult, 0);
  sh(kRaceState, 1);
  guest_call(tamain_80029bf0);
  EXPECT_EQ(lbu(kSessionResult), 6u);
  sb(kSessionResult, 0);
  sh(kRaceState, 2);
  guest_call(tamain_80029bf0);
  EXPECT_EQ(lh(kRaceState), 1u);
  EXPECT_EQ(lbu(kSessionResult), 0u);
}

}  // namespace
