// The pause: the layout of the box for the kit's synthetic pause list and
// texts, the pause button of either player, the cursor round the list, the
// items' actions through the synthetic action table (and a table entry that
// is no action of the routine), the pause during a replay, and the pad-loss
// check. The sound effects and the library's slot lookup are stood in.
#include "game/common/cars/race_entry.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "pause_test.routines.h"
#include "settings/config.h"
#include "tests/game/tamain/tamain_kit.h"

#include <memory>
#include <vector>

namespace {

using namespace tamain_kit;

constexpr uint32_t kAnswering = 0x80130000, kSilent = 0x80130040;
constexpr uint32_t kList = 0x80131000, kTextArea = 0x80131100;

bool g_planted_ran = false;
void planted_action(CPU*) { g_planted_ran = true; }

class TamainPauseTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    restart_ = g_pause_restart;
    g_pause_restart = false;  // the game's own lists, without the port's restart entry
    plant_pause_menu();
    sb(kAnswering, 0);
    sb(kSilent, 0xFF);
    sound_ = std::make_unique<StandIn>(TA_SLOT(tamain_8003136c));
    slot_data_ = std::make_unique<StandIn>(TA_SLOT(tamain_8007a7b4), [this](CPU* cpu) {
      cpu->v0() = (cpu->a0() == 0 ? answers0_ : answers1_) ? kAnswering : kSilent;
    });
    sb(kRaceKind, 0);
    sw(kReplay, 0);
    guest_call(tamain_8002ce14, {0});
    guest_call(tamain_8002ce30);
    g_planted_ran = false;
  }
  void TearDown() override {
    sound_.reset();
    slot_data_.reset();
    g_pause_restart = restart_;
    TamainTest::TearDown();
  }
  // One frame with these buttons newly pressed (and repeating) on the two pads.
  void frame(uint32_t pressed1, uint32_t pressed2 = 0, uint32_t repeat1 = 0) {
    sh(kControlA + kCrPressed, pressed1);
    sh(kControlB + kCrPressed, pressed2);
    sh(kControlA + kCrRepeat, repeat1);
    sh(kControlB + kCrRepeat, 0);
    guest_call(tamain_8002cf4c);
  }
  std::vector<uint32_t> sounds() const {
    std::vector<uint32_t> out;
    for (const auto& c : sound_->calls()) out.push_back(c[0]);
    return out;
  }
  // A list of its own with the given texts, codes 1, 2, ...
  void use_texts(const std::vector<std::string>& texts) {
    for (uint32_t i = 0; i < texts.size(); ++i) {
      sb(kList + i, i + 1);
      sw(0x8008fc3c + 4 * (i + 1), kTextArea + 64 * i);
      put_str(kTextArea + 64 * i, texts[i]);
    }
    sb(kList + uint32_t(texts.size()), 0);
    guest_call(tamain_8002ce14, {kList});
    guest_call(tamain_8002ce30);
  }
  static int8_t cursor() { return int8_t(lbu(kPauseCursor)); }

  std::unique_ptr<StandIn> sound_, slot_data_;
  bool restart_ = false;
  bool answers0_ = true, answers1_ = true;
};

TEST_F(TamainPauseTest, TheListIsTheOneGivenOrTheDefault) {
  EXPECT_EQ(lw(kPauseList), kPauseDefaultList);
  guest_call(tamain_8002ce14, {kList});
  EXPECT_EQ(lw(kPauseList), kList);
  guest_call(tamain_8002ce14_orig, {0});
  EXPECT_EQ(lw(kPauseList), kPauseDefaultList);
}

TEST_F(TamainPauseTest, TheBoxIsNinePixelsACharacterLessOneAndTenALine) {
  // The default list: "Continue" (8), "Quit": m = 7, width 9 x 7 + 4 =
  // 67, height 10 x 2 + 4 = 24, left (320 - 67) / 2 = 126, top (240 - 24)
  // / 2 = 108.
  EXPECT_EQ(lh(kPauseBoxWidth), 67u);
  EXPECT_EQ(lh(kPauseBoxHeight), 24u);
  EXPECT_EQ(lh(kPauseBoxLeft), 126u);
  EXPECT_EQ(lh(kPauseBoxTop), 108u);
  EXPECT_EQ(lbu(kPauseItems), 2u);
  const struct {
    std::vector<std::string> texts;
    int16_t width, height, left, top;
  } cases[] = {
      {{"A"}, 4, 14, 158, 113},                      // one character: width 4
      {{"", ""}, 4, 24, 158, 108},                   // none at all
      {{"abc", "abcde", "ab"}, 40, 34, 140, 103},    // m = 4: 9 x 4 + 4
      {{std::string(40, 'x')}, 355, 14, -18, 113},   // wider than the screen: (320 - 355) >> 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts.size());
    use_texts(c.texts);
    EXPECT_EQ(int16_t(lhu(kPauseBoxWidth)), c.width);
    EXPECT_EQ(int16_t(lhu(kPauseBoxHeight)), c.height);
    EXPECT_EQ(int16_t(lhu(kPauseBoxLeft)), c.left);
    EXPECT_EQ(int16_t(lhu(kPauseBoxTop)), c.top);
    EXPECT_EQ(lbu(kPauseItems), c.texts.size());
  }
}

TEST_F(TamainPauseTest, TheLayoutLetsTheRaceRunAndStartsTheMenuAtTheTop) {
  sb(kPauseState, 1);
  sb(kPauseSilent0, 2);
  sb(kPauseSilent1, 3);
  sb(kPauseCursor, 2);
  guest_call(tamain_8002ce30);
  EXPECT_EQ(lbu(kPauseState), 0u);
  EXPECT_EQ(lbu(kPauseSilent0), 0u);
  EXPECT_EQ(lbu(kPauseSilent1), 0u);
  EXPECT_EQ(lbu(kPauseCursor), 0u);
}

TEST_F(TamainPauseTest, EitherPlayerPausesInTheTwoPlayerRaceOnlyTheFirstOtherwise) {
  frame(kBtnPause);
  EXPECT_EQ(lbu(kPauseState), 1u);
  frame(kBtnPause);
  EXPECT_EQ(lbu(kPauseState), 0u);
  frame(0, kBtnPause);
  EXPECT_EQ(lbu(kPauseState), 0u);  // the second pad is not the race's
  sb(kRaceKind, 2);
  frame(0, kBtnPause);
  EXPECT_EQ(lbu(kPauseState), 1u);
  frame(0, kBtnDown);  // the second player moves the cursor too
  EXPECT_EQ(cursor(), 1);
  frame(kBtnPause);
  EXPECT_EQ(lbu(kPauseState), 0u);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{2, 2, 2, 0, 2}));
}

TEST_F(TamainPauseTest, TheCursorWrapsRoundTheList) {
  const uint8_t list[] = {1, 2, 3, 4, 0};
  put_bytes(kList, list, sizeof list);
  guest_call(tamain_8002ce14, {kList});
  guest_call(tamain_8002ce30);
  frame(kBtnPause);
  const struct {
    uint32_t pressed, repeat;
    int8_t cursor;
  } steps[] = {
      {kBtnUp, 0, 3},            // from the top to the last of four
      {kBtnDown, 0, 0},          // and back round
      {0, kBtnDown, 1},          // the repeat word moves it too
      {kBtnUp | kBtnDown, 0, 1}, // both: no move
      {kBtnDown, 0, 2}, {kBtnDown, 0, 3}, {kBtnDown, 0, 0},
  };
  for (const auto& s : steps) {
    frame(s.pressed, 0, s.repeat);
    EXPECT_EQ(cursor(), s.cursor);
  }
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{2, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TamainPauseTest, ItemsActThroughTheActionTable) {
  // A list of every code: 1 resume, 2 the pit, 3 left, 4 quit, 5 skip, 6
  // the option, 8 (no action: the sound alone).
  const uint8_t list[] = {1, 2, 3, 4, 5, 6, 8, 0};
  put_bytes(kList, list, sizeof list);
  guest_call(tamain_8002ce14, {kList});
  guest_call(tamain_8002ce30);
  const struct {
    int8_t cursor;
    uint32_t paused, result, option, sound;
  } cases[] = {
      {0, 0, 0, 0, 2}, {1, 1, 5, 0, 4}, {2, 1, 1, 0, 4}, {3, 1, 4, 0, 4},
      {4, 1, 7, 0, 4}, {5, 1, 0, 1, 4}, {6, 1, 0, 0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.cursor));
    sb(kPauseState, 1);
    sb(kSessionResult, 0);
    sb(kRaceOption, 0);
    sb(kPauseCursor, uint32_t(c.cursor));
    const size_t before = sound_->calls().size();
    frame(0x2000);
    EXPECT_EQ(lbu(kPauseState), c.paused);
    EXPECT_EQ(lbu(kSessionResult), c.result);
    EXPECT_EQ(lbu(kRaceOption), c.option);
    ASSERT_EQ(sound_->calls().size(), before + 1);
    EXPECT_EQ(sound_->calls().back()[0], c.sound);
  }
  // The other confirm button does the same; a confirm while running nothing.
  sb(kPauseState, 1);
  sb(kPauseCursor, 3);
  sb(kSessionResult, 0);
  frame(0x4000);
  EXPECT_EQ(lbu(kSessionResult), 4u);
  sb(kPauseState, 0);
  sb(kSessionResult, 0);
  frame(0x6000);
  EXPECT_EQ(lbu(kSessionResult), 0u);
}

TEST_F(TamainPauseTest, AnActionAddressThatIsNoActionGoesOnAsTheConsoleWould) {
  plant(0x80003000, planted_action);
  sw(0x8008c080 + 4 * 6, 0x80003000);  // code 7
  const uint8_t list[] = {7, 0};
  put_bytes(kList, list, sizeof list);
  guest_call(tamain_8002ce14, {kList});
  sb(kPauseState, 1);
  const size_t before = sound_->calls().size();
  frame(0x2000);
  EXPECT_TRUE(g_planted_ran);
  EXPECT_EQ(sound_->calls().size(), before);
}

TEST_F(TamainPauseTest, ThePauseButtonEndsAReplayAndTheOptionButtonToggles) {
  sw(kReplay, 1);
  frame(kBtnPause);
  EXPECT_EQ(lbu(kSessionResult), 4u);
  EXPECT_EQ(lbu(kPauseState), 1u);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{2}));
  sw(kReplay, 0);
  sb(kPauseState, 0);
  frame(kBtnOption);
  EXPECT_EQ(lbu(kRaceOption), 1u);
  frame(kBtnOption | 0x2000 | kBtnDown);  // not paused: only the toggle
  EXPECT_EQ(lbu(kRaceOption), 0u);
  EXPECT_EQ(cursor(), 0);
  EXPECT_EQ(sounds().size(), 1u);
}

TEST_F(TamainPauseTest, TheThirdSilentFrameInARowPausesAndAnAnswerResetsTheCount) {
  const struct {
    bool answers;
    uint32_t count, paused;
  } frames[] = {{false, 1, 0}, {false, 2, 0}, {true, 0, 0}, {false, 1, 0},
                {false, 2, 0}, {false, 3, 1}, {false, 3, 1}};
  for (const auto& f : frames) {
    answers0_ = f.answers;
    guest_call(tamain_8002cd08);
    EXPECT_EQ(lbu(kPauseSilent0), f.count);
    EXPECT_EQ(lbu(kPauseState), f.paused);
  }
  EXPECT_EQ(lbu(kPauseSilent1), 0u);  // port 1 only in the two-player race
}

TEST_F(TamainPauseTest, TheSecondPortIsCheckedInTheTwoPlayerRaceUnlessTheFirstPaused) {
  sb(kRaceKind, 2);
  answers1_ = false;
  for (int i = 0; i < 3; ++i) guest_call(tamain_8002cd08);
  EXPECT_EQ(lbu(kPauseSilent1), 3u);
  EXPECT_EQ(lbu(kPauseState), 1u);
  // Both silent: once port 0 pauses, port 1 is not counted that frame.
  guest_call(tamain_8002ce30);
  answers0_ = false;
  for (int i = 0; i < 2; ++i) guest_call(tamain_8002cd08);
  EXPECT_EQ(lbu(kPauseSilent1), 2u);
  const size_t before = slot_data_->calls().size();
  guest_call(tamain_8002cd08);
  EXPECT_EQ(lbu(kPauseSilent0), 3u);
  EXPECT_EQ(lbu(kPauseSilent1), 2u);
  ASSERT_EQ(slot_data_->calls().size(), before + 1);
  EXPECT_EQ(slot_data_->calls().back()[0], 0u);
  // In a replay the counts are cleared and nothing is asked.
  sw(kReplay, 1);
  guest_call(tamain_8002cd08);
  EXPECT_EQ(lbu(kPauseSilent0), 0u);
  EXPECT_EQ(lbu(kPauseSilent1), 0u);
  EXPECT_EQ(slot_data_->calls().size(), before + 1);
}

TEST_F(TamainPauseTest, APadAnsweredWhenItsPortsStatusByteIsZero) {
  EXPECT_EQ(guest_call(tamain_8002cce4, {1}).v0, 1u);
  EXPECT_EQ(slot_data_->calls().back()[0], 4u);  // the second socket
  answers0_ = false;
  EXPECT_EQ(guest_call(tamain_8002cce4, {0}).v0, 0u);
  EXPECT_EQ(slot_data_->calls().back()[0], 0u);
}

}  // namespace
