// The race HUD's words, lap counter, race position, countdown and titles on
// synthetic caption tables, texts, car records and the race's cells; the
// text routines under them stand in and log what they are asked to draw,
// but the lap counter's sprintf, which is the C library's.
#include "tests/game/common/lib_kit.h"

#include "hud_words_test.routines.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/scene/caption_table.h"
#include "game/tamain/scene/hud_words.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "tests/game/common/format_tables.h"
#include "tests/game/tamain/scene/hud_spans.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kEntry = 0x80120000, kHudEntry = 0x80120010;
constexpr uint32_t kCar = kCars + kCarSize;  // the second car
constexpr uint32_t kTexts = 0x80130000;      // the captions' texts, 16 bytes apart
constexpr uint32_t kForeign = 0x80003100;    // a case the race message does not know

std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%x", v);
  return b;
}

// A caption's text: its letter and number ("W3").
std::string numbered(char letter, uint32_t e) {
  char b[16];
  std::snprintf(b, sizeof b, "%c%u", letter, e);
  return b;
}

// What the element asked of the text routines, one line a call.
class TextLog {
 public:
  TextLog()
      : size_(TA_SLOT(tamain_8006c770), [this](CPU* c) { add("size " + std::to_string(c->a0())); }),
        colour_(TA_SLOT(tamain_8006c854), [this](CPU* c) { add("colour " + hex(c->a0())); }),
        draw_(TA_SLOT(tamain_8006c9f0),
              [this](CPU* c) {
                add("text " + hex(c->a0()) + " " + std::to_string(int32_t(c->a1())) + "," +
                    std::to_string(int32_t(c->a2())) + " " + get_str(c->a3()));
              }),
        print_(TA_SLOT(tamain_8006c6a8),
               [this](CPU* c) {
                 add("print " + hex(c->a0()) + " " + std::to_string(int32_t(c->a1())) + "," +
                     std::to_string(int32_t(c->a2())) + " " + get_str(c->a3()) + " " +
                     std::to_string(int32_t(arg<4>(c))));
               }),
        rect_(TA_SLOT(tamain_8006f4d0), [this](CPU* c) {
          add("box " + hex(c->a0()) + " " + hex(c->a1()) + " colour " + hex(c->a2()));
        }) {}
  void add(const std::string& line) { lines.push_back(line); }
  std::vector<std::string> lines;

 private:
  StandIn size_, colour_, draw_, print_, rect_;
};

// "text <entry> x,y <string>" of the size-3 caption e: x = 100 + e, text "W<e>".
std::string word(uint32_t entry, uint32_t e, int y) {
  return "text " + hex(entry) + " " + std::to_string(100 + e) + "," + std::to_string(y) + " " + numbered('W', e);
}
// ... and of the size-2 caption e: x = 40 + e, text "M<e>".
std::string message(uint32_t entry, uint32_t e, int y) {
  return "text " + hex(entry) + " " + std::to_string(40 + e) + "," + std::to_string(y) + " " + numbered('M', e);
}

class HudWordsTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    saved_ = g_original_game;
    g_original_game = 1;
    for (uint32_t e = 0; e < 13; ++e) caption_at(kCaptions3, e, 100 + e, numbered('W', e), 0);
    sw(caption(kCaptions3, 13) + kCaptionText, 0);
    for (uint32_t e = 0; e < 9; ++e) caption_at(kCaptions2, e, 40 + e, numbered('M', e), 16);
    sw(caption(kCaptions2, 9) + kCaptionText, 0);
    sw(kHudWord, kHudEntry);
    ta_hud_reset();
  }
  void TearDown() override {
    g_original_game = saved_;
    LibTest::TearDown();
  }
  static void caption_at(uint32_t table, uint32_t e, uint32_t x, const std::string& text, uint32_t slot) {
    uint32_t at = caption(table, e), t = kTexts + 256 * slot + 16 * e;
    put_str(t, text);
    sh(at + kCaptionX, x);
    sh(at + kCaptionWidth, 0xEEEE);
    sw(at + kCaptionText, t);
  }
  static void start(int timer, int count) {
    sh(kStartTimer, uint32_t(timer));
    sh(kStartCount, uint32_t(count));
  }
  int saved_ = 0;
};

using Lines = std::vector<std::string>;

// Each width to its centred edge, (320 - width) / 2 truncated toward 0;
// the walk ends at the first entry without a text.
TEST_F(HudWordsTest, CaptionsAreCentredByTheirWidthInTheTablesSize) {
  constexpr uint32_t kTable = 0x80140000;
  const struct {
    const char* text;
    uint32_t width;
    int16_t x;
  } cases[] = {{"odd", 101, 109}, {"wide", 322, -1}, {"full", 320, 0}, {"none", 0, 160}, {"one", 1, 159}};
  uint32_t e = 0;
  for (const auto& c : cases) {
    caption_at(kTable, e, 0x7777, c.text, 5 + e);
    ++e;
  }
  sw(caption(kTable, e) + kCaptionText, 0);
  caption_at(kTable, e + 1, 0x7777, "after the end", 15);
  StandIn width(TA_SLOT(tamain_8006c8e0), [&](CPU* cpu) {
    for (const auto& c : cases)
      if (get_str(cpu->a1()) == c.text) cpu->v0() = c.width;
  });
  guest_call(tamain_8002f894, {3, kTable});
  ASSERT_EQ(width.calls().size(), 5u);
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(width.calls()[i][0], 3u);
    EXPECT_EQ(int16_t(lhu(caption(kTable, i) + kCaptionX)), cases[i].x) << cases[i].text;
    EXPECT_EQ(lhu(caption(kTable, i) + kCaptionWidth), cases[i].width) << cases[i].text;
  }
  EXPECT_EQ(lhu(caption(kTable, e + 1) + kCaptionX), 0x7777u);
  // A table that ends at once is left as it is.
  sw(kTable + kCaptionText, 0);
  sh(kTable + kCaptionX, 0x5555);
  guest_call(tamain_8002f894, {2, kTable});
  EXPECT_EQ(width.calls().size(), 5u);
  EXPECT_EQ(lhu(kTable + kCaptionX), 0x5555u);
}

// The message code's case picks the size-2 caption and colour; a drawn
// message ends the lap pop-up. The case table is synthetic: codes 1-6 to the
// six known cases in their order, 7 to a case of no known block.
TEST_F(HudWordsTest, RaceMessageByTheCaseOfItsCode) {
  const uint32_t cases[] = {0x8002fad0, 0x8002fadc, 0x8002faec, 0x8002faf8, 0x8002fb04, 0x8002fb0c, kForeign};
  for (uint32_t i = 0; i < 11; ++i) sw(kMessageCases + 4 * i, cases[std::min(i, 6u)]);
  int foreign_runs = 0;
  StandIn foreign(kForeign, [&](CPU*) { ++foreign_runs; });
  const struct {
    uint32_t code;
    int16_t state;
    Lines drawn;  // empty: nothing, and the pop-up timer runs on
  } rows[] = {
      {1, 0, {"size 2", "colour 80", message(kEntry, 4, 20)}},
      {2, 0, {"size 2", "colour 808080", message(kEntry, 5, 20)}},
      {3, 0, {"size 2", "colour 8080", message(kEntry, 6, 20)}},
      {4, 0, {"size 2", "colour 8000", message(kEntry, 7, 20)}},
      {5, 0, {"size 2", "colour 8000", message(kEntry, 8, 20)}},
      {6, 0, {}},   // the case that shows no message
      {0, 0, {}},   // no message
      {12, 0, {}},  // past the table
      {255, 0, {}},
      {1, 6, {}},   // the race has ended
      {1, -1, {}},
  };
  for (const auto& r : rows) {
    TextLog log;
    sb(kCar + kCarMessage, r.code);
    sh(kRaceState, uint32_t(r.state));
    sh(kPopupTimer, 77);
    guest_call(tamain_8002fa68, {kEntry, 20, kCar});
    EXPECT_EQ(log.lines, r.drawn) << "code " << r.code << " state " << r.state;
    EXPECT_EQ(lhu(kPopupTimer), r.drawn.empty() ? 77u : 0u) << "code " << r.code;
  }
  EXPECT_EQ(foreign_runs, 0);
  TextLog log;
  sh(kRaceState, 0);
  sb(kCar + kCarMessage, 7);
  guest_call(tamain_8002fa68, {kEntry, 20, kCar});
  EXPECT_EQ(foreign_runs, 1);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(lhu(kPopupTimer), 77u);
}

TEST_F(HudWordsTest, BigWordIsASize3CaptionInItsColour) {
  TextLog log;
  guest_call(tamain_800300e4, {kEntry, 68, 0x808080, 1});
  guest_call(tamain_800300e4, {kEntry, 12, 0x102030, 11});
  EXPECT_EQ(log.lines, (Lines{"size 3", "colour 808080", word(kEntry, 1, 68), "size 3", "colour 102030",
                              word(kEntry, 11, 12)}));
}

// The lap being driven of the race's laps, from the car's lap counter.
TEST_F(HudWordsTest, LapCounterShowsTheLapOfTheLapsAtMost99) {
  plant_format_tables();
  put_str(kLapFormat, "%d/%d");
  put_str(kLapCaption, "LAP");
  const struct {
    int16_t counter, laps;
    const char* shown;
  } cases[] = {
      {0, 3, "1/3"},      // not over the line yet
      {-4, 3, "1/3"},
      {2, 3, "2/3"},
      {4, 3, "3/3"},      // finished: the last lap
      {2, 0, "2/2"},      // no limit: the lap is the laps
      {150, 0, "99/99"},
      {150, 120, "99/99"},
      {7, -2, "7/7"},     // a negative count is no limit
  };
  for (const auto& c : cases) {
    TextLog log;
    sh(kCar + kCarLap, uint32_t(c.counter));
    sh(kRaceLaps, uint32_t(c.laps));
    guest_call(tamain_8002fc9c, {kEntry, 16, 4, kCar});
    EXPECT_EQ(log.lines, (Lines{"colour 4080", "size 1", "text " + hex(kEntry) + " 16,4 LAP", "size 2",
                                "text " + hex(kEntry) + " 16,13 " + c.shown}))
        << c.counter << " of " << c.laps;
  }
}

// The place figure and the rest of the place text, then the black box.
TEST_F(HudWordsTest, RacePositionFigureTextAndBox) {
  const char* places[] = {"1ST", "2ND", "3RD", "4TH", "5TH", "6TH"};
  for (uint32_t i = 0; i < 6; ++i) {
    put_str(kTexts + 0x800 + 16 * i, places[i]);
    sw(kPlaceTexts + 4 * i, kTexts + 0x800 + 16 * i);
  }
  const struct {
    int8_t place;
    const char *figure, *rest;
  } cases[] = {{0, "1", "ST"}, {1, "1", "ST"}, {3, "3", "RD"}, {6, "6", "TH"}};
  for (const auto& c : cases) {
    TextLog log;
    sb(kCar + kCarPlace, uint32_t(c.place));
    guest_call(tamain_8002fb70, {kEntry, 64, 4, kPlaceBoxLower, kCar});
    EXPECT_EQ(log.lines, (Lines{"colour 4080", "size 3", "text " + hex(kEntry) + " 67,4 " + c.figure, "size 2",
                                "text " + hex(kEntry) + " 80,11 " + c.rest,
                                "box " + hex(kEntry) + " " + hex(kPlaceBoxLower) + " colour 0"}))
        << int(c.place);
  }
}

// The usual place (64, 16) with its box, but in race kind 1 and in race
// kind 3's variant 2.
TEST_F(HudWordsTest, RacePositionAtItsUsualPlaceButInTwoRaceKinds) {
  const struct {
    uint8_t kind, variant;
    bool shown;
  } cases[] = {{1, 0, false}, {1, 2, false}, {3, 2, false}, {3, 1, true}, {0, 2, true}, {2, 2, true}, {5, 0, true}};
  for (const auto& c : cases) {
    StandIn position(TA_SLOT(tamain_8002fb70));
    sb(kRaceKind, c.kind);
    sb(kRaceVariant, c.variant);
    guest_call(tamain_8002fc3c, {kEntry, kCar});
    ASSERT_EQ(position.calls().size(), c.shown ? 1u : 0u) << int(c.kind) << "/" << int(c.variant);
    if (!c.shown) continue;
    const StandIn::Call& call = position.calls()[0];
    EXPECT_EQ(call[0], kEntry);
    EXPECT_EQ(call[1], 64u);
    EXPECT_EQ(call[2], 16u);
    EXPECT_EQ(call[3], kPlaceBox);
    EXPECT_EQ(call[4], kCar);
  }
}

// The countdown: nothing without a start or above 3; the figure at x 151,
// the start word at its own place at 0; the colour alternates per call.
TEST_F(HudWordsTest, CountdownFigureOrStartWordInAlternatingColours) {
  put_str(kCountFormat, "%d");
  sw(kCountColours, 0x0000F0);
  sw(kCountColours + 4, 0x00F000);
  const struct {
    int timer, count;
    Lines drawn;
  } cases[] = {
      {0, 2, {}},
      {0, 0, {}},
      {90, 4, {}},
      {300, 5, {}},
      {100, 3, {"size 3", "colour f0", "print " + hex(kEntry) + " 151,40 %d 3"}},
      {30, 0, {"size 3", "colour f0", word(kEntry, 0, 40)}},
      {-1, 1, {"size 3", "colour f0", "print " + hex(kEntry) + " 151,40 %d 1"}},
  };
  for (const auto& c : cases) {
    TextLog log;
    sw(kCountCalls, 6);
    start(c.timer, c.count);
    guest_call(tamain_800305e4, {kEntry, 40});
    EXPECT_EQ(log.lines, c.drawn) << c.timer << "/" << c.count;
    EXPECT_EQ(lw(kCountCalls), c.drawn.empty() ? 6u : 7u);  // only a drawing call counts
  }
  // Two calls in a frame take both colours; the counter wraps.
  TextLog log;
  start(50, 2);
  sw(kCountCalls, 0xFFFFFFFF);
  guest_call(tamain_800305e4, {kEntry, 40});
  guest_call(tamain_800305e4, {kEntry, 40});
  EXPECT_EQ(log.lines[1], "colour f000");
  EXPECT_EQ(log.lines[4], "colour f0");
  EXPECT_EQ(lw(kCountCalls), 1u);
}

// A caption over the countdown until the go; the countdown 44 below it, or
// 28 below y without one.
TEST_F(HudWordsTest, CaptionAndCountdown) {
  const struct {
    int32_t e;
    int count;
    Lines drawn;
    uint32_t count_y;
  } cases[] = {
      {9, 2, {"size 3", "colour 808080", word(kEntry, 9, 50)}, 94},
      {0, 4, {"size 3", "colour 808080", word(kEntry, 0, 50)}, 94},
      {-1, 2, {}, 78},
      {9, 0, {}, 78},
  };
  for (const auto& c : cases) {
    TextLog log;
    StandIn count(TA_SLOT(tamain_800305e4));
    start(100, c.count);
    guest_call(tamain_800307f0, {kEntry, 50, uint32_t(c.e)});
    EXPECT_EQ(log.lines, c.drawn) << c.e;
    ASSERT_EQ(count.calls().size(), 1u);
    EXPECT_EQ(count.calls()[0][0], kEntry);
    EXPECT_EQ(count.calls()[0][1], c.count_y) << c.e << "/" << c.count;
  }
}

// The title of the race variant until the go, its second line when asked,
// the countdown 72 below y; after the go only the countdown, 56 below y for
// a variant, else 28.
TEST_F(HudWordsTest, TitleLinesByVariantAndTheCountdownBelow) {
  const struct {
    int count;
    uint32_t variant, second;
    Lines drawn;
    uint32_t count_y;
  } cases[] = {
      {3, 0, 1, {"size 3", "colour 808080", word(kEntry, 4, 30), word(kEntry, 5, 58)}, 102},
      {3, 1, 1, {"size 3", "colour 808080", word(kEntry, 6, 30), word(kEntry, 7, 58)}, 102},
      {3, 2, 1, {"size 3", "colour 808080", word(kEntry, 3, 30), word(kEntry, 5, 58)}, 102},
      {5, 1, 0, {"size 3", "colour 808080", word(kEntry, 6, 30)}, 102},
      {3, 9, 0, {"size 3", "colour 808080", word(kEntry, 3, 30)}, 102},
      {0, 2, 1, {}, 86},
      {0, 0, 1, {}, 58},
  };
  for (const auto& c : cases) {
    TextLog log;
    StandIn count(TA_SLOT(tamain_800305e4));
    start(100, c.count);
    guest_call(tamain_800306b0, {kEntry, 30, c.variant, c.second});
    EXPECT_EQ(log.lines, c.drawn) << c.count << " " << c.variant << " " << c.second;
    ASSERT_EQ(count.calls().size(), 1u);
    EXPECT_EQ(count.calls()[0][1], c.count_y) << c.count << " " << c.variant;
  }
}

// The replay title into the HUD word's entry while a replay starts; its
// second line while the blink phase is not negative.
TEST_F(HudWordsTest, ReplayTitleBlinksItsSecondLine) {
  const struct {
    int timer;
    uint32_t replay;
    int8_t blink;
    Lines drawn;
  } cases[] = {
      {50, 1, 0, {"size 3", "colour 808080", word(kHudEntry, 6, 68), word(kHudEntry, 2, 96)}},
      {50, 1, 6, {"size 3", "colour 808080", word(kHudEntry, 6, 68), word(kHudEntry, 2, 96)}},
      {50, 1, -1, {"size 3", "colour 808080", word(kHudEntry, 6, 68)}},
      {50, 1, -3, {"size 3", "colour 808080", word(kHudEntry, 6, 68)}},
      {0, 1, 0, {}},
      {50, 0, 0, {}},
      {50, 2, 0, {}},
  };
  for (const auto& c : cases) {
    TextLog log;
    start(c.timer, 2);
    sw(kReplay, c.replay);
    sb(kBlinkPhase, uint32_t(c.blink));
    guest_call(tamain_80030470);
    EXPECT_EQ(log.lines, c.drawn) << c.timer << " " << c.replay << " " << int(c.blink);
  }
}

// Each element's entry runs its body once in every mode and its hook, which
// records the call's span, in all but Preservation.
TEST_F(HudWordsTest, ElementEntriesCallTheirHooksButAtPreservation) {
  sb(kCar + kCarMessage, 1);
  sw(kMessageCases, 0x8002fad0);
  sh(kRaceState, 0);
  sw(kReplay, 1);
  sb(kBlinkPhase, 0);
  start(100, 2);
  plant_format_tables();
  put_str(kLapFormat, "%d/%d");
  struct Entry {
    NativeFn stub;
    std::initializer_list<uint32_t> args;
    const char* hook;
  } entries[] = {
      {tamain_8002fa68, {kEntry, 20, kCar}, "hook_hud_message"},
      {tamain_800300e4, {kEntry, 68, 0x808080, 1}, "hook_hud_big_word"},
      {tamain_8002fc9c, {kEntry, 16, 16, kCar}, "hook_hud_lap"},
      {tamain_8002fb70, {kEntry, 64, 16, kPlaceBox, kCar}, "hook_hud_position"},
      {tamain_800305e4, {kEntry, 40}, "hook_hud_count"},
      {tamain_800306b0, {kEntry, 30, 0, 0}, "hook_hud_title"},
      {tamain_80030470, {}, "hook_hud_replay_title"},
  };
  for (int mode : {0, 1, 2})
    for (const Entry& e : entries) {
      g_original_game = mode;
      SCOPED_TRACE(std::string(e.hook) + " mode " + std::to_string(mode));
      TextLog log;
      HudSpanCheck spans;
      guest_call(e.stub, e.args);
      spans.expect(mode != 1);
      // the body once: its colour set once (the title's countdown sets its own)
      EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                              [](const std::string& l) { return l.rfind("colour", 0) == 0; }),
                e.stub == tamain_800306b0 ? 2 : 1)
          << e.hook << " mode " << mode;
    }
}

}  // namespace
