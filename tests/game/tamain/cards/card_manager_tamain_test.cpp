// tamain's card manager, its steps, the card requests and the card dialog
// on synthetic guest memory. The executable's tables (the handlers, entry
// actions, dialog blocks and status copies by state, the list modes') are
// planted as plausible stand-ins built from what the handlers expect of
// them, not the disc's; the card library's calls stand in where a test
// names them.
#include "card_manager_tamain_test.routines.h"
#include "frontend/ta_screens_state.h"
#include "game/common/sdk/card/card_dir.h"
#include "game/common/cards/card_index.h"
#include "game/common/cards/card_title.h"
#include "game/common/cards/card_work.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/common/menus/name_keyboard.h"
#include "game/common/cards/settings_file.h"
#include "runtime/services.h"
#include "tests/fakes/fakes.h"
#include "tests/game/tamain/cards/card_manager_kit.h"
#include "tests/game/tamain/cards/card_widgets_kit.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

using cardw::Drawing;
using cardmgr::plant_tables;
using cardmgr::kUnitsInBuffer;

// The data buffer ends exactly where the work block begins: 0x801d300c + 0x1F000 = 0x801f200c.
// Anything stored past the buffer's end therefore lands in the request's own fields, which the
// cyclic chain test relies on to notice an overrun.
constexpr uint32_t kWork = 0x801f200c, kBuffer = 0x801d300c, kBufferBytes = 0x1F000;
constexpr uint32_t kMenuCell = 0x800bdd38, kMenuWork = 0x800bdd40, kPictureRequest = 0x80091b7d;
// The card library's result halfword. It is separate from the status byte in the work block, and
// tamain_8003dfa0 carries some of its values across.
constexpr uint32_t kResult = 0x800b1ad8;
constexpr uint32_t kScreen = 0x800922b4, kScreenTitleWord = 0x800922b8;
// The question records. Tests tell which question a state asks by comparing the second argument of
// the choice routine with these addresses.
constexpr uint32_t kSlotQ = 0x800922d0, kRetryQ = 0x800922e8, kYesNoQ = 0x80092300, kFormatQ = 0x80092330;
constexpr uint32_t kSlotName = 0x800b53d4, kEntryNameBuf = 0x800bea70;
constexpr uint32_t kListedBody = 0x800bea64, kChosen = 0x800b53fa;
constexpr uint32_t kRecording1 = 0x800cb910;
constexpr uint32_t kFileChanged = 0x800b53f4;

// A card directory entry the listing writes.
struct File {
  std::string name;
  // Size in bytes, not blocks. The check rounds it up to blocks of 8192, so 14436 counts as 2 and
  // 3 * 8192 - 1 as 3.
  uint32_t bytes;
};

// Base fixture for the manager's tests. They plant a request and a state, run a step, then read
// back the state byte and the calls that the StandIn members recorded. Those members are built
// before SetUp runs and last until the fixture is destroyed, so their call lists grow over a whole
// test, across several steps.
class CardManagerTest : public TamainCardTest {
 protected:
  void SetUp() override {
    TamainCardTest::SetUp();
    // The mode is a global that outlives the fixture, so TearDown puts it back to 0 for whichever
    // test runs next.
    g_original_game = 1;
    // The manager reaches the menu's work through this pointer cell, and a step does nothing while
    // the input-live byte is 0. Both must be set before a test can see a handler run.
    sw(kMenuCell, kMenuWork);
    sb(kMenuWork + kMenuInputLive, 1);
    plant_tables();
    put_str(0x8008d3b0, "SETTINGS");
    put_str(0x8008d3e0, "RECORDS");
  }
  void TearDown() override {
    g_original_game = 0;
    TamainCardTest::TearDown();
  }

  // A request in CardWork: kind, direction, list mode, blocks, the name.
  void request(int kind, int load, int mode = 0, uint32_t blocks = 2) {
    sw(kWork + kCardWorkBuffer, kBuffer);
    sb(kWork + kCardWorkKind, uint32_t(kind));
    sb(kWork + kCardWorkLoad, uint32_t(load));
    sb(kWork + kWorkListMode, uint32_t(mode));
    sw(kWork + kCardWorkBlocks, blocks);
    // The name pointer decides which listed file counts as the request's own. Kind 2 looks for
    // SETTINGS and the other kinds get RECORDS, so a test listing must use these exact names to be
    // found.
    sw(kWork + kWorkName, kind == 2 ? 0x8008d3b0 : 0x8008d3e0);
  }
  // Writes the state byte directly, so no entry action runs and no sound, delay or question reset
  // happens. The result goes to both cells because the poll copies 1, 2, 3 and 5 but leaves the
  // status byte alone for 0 and 4; without the direct store a busy card could not be set up.
  void state(uint32_t s, uint32_t card_result = 1) {
    sb(kWork + kWorkState, s);
    sh(kResult, card_result);
    sb(kWork + kWorkStatus, card_result);
  }
  // Sign-extends the byte, so a stored 0xFF would read as -1.
  int32_t now() const { return int8_t(lbu(kWork + kWorkState)); }
  uint32_t step() { return guest_call(tamain_8003e0a0).v0; }
  // The first argument of every effect call since the test began, in order. The list is not
  // cleared between steps, so expectations add up.
  std::vector<uint32_t> sounds() const {
    std::vector<uint32_t> v;
    for (const auto& c : effect_.calls()) v.push_back(c[0]);
    return v;
  }
  void files(const std::vector<File>& fs) {
    // The listing routine gets the destination in a0 and answers the number of entries in v0. The
    // vector is captured by value because callers pass temporaries that are gone when the step
    // runs. A later call to files replaces the earlier listing.
    list_.act = [fs](CPU* cpu) {
      for (size_t i = 0; i < fs.size(); ++i) {
        const uint32_t e = cpu->a0() + kCardEntrySize * uint32_t(i);
        put_str(e + kCardEntryName, fs[i].name);
        sw(e + kCardEntryBytes, fs[i].bytes);
      }
      cpu->r[R_V0] = uint32_t(fs.size());
    };
  }

  StandIn effect_{TA_SLOT(tamain_80035740)};
  StandIn card_poll_{TA_SLOT(tamain_8007ad00)};
  StandIn list_{TA_SLOT(tamain_8007b060)};
  StandIn title_frame_{TA_SLOT(tamain_8003da70)};
  StandIn note_{TA_SLOT(tamain_8008b840)};
  // Answers by default that nothing is chosen yet. In the tests below 0 and 1 are the two sides,
  // 0xFFFFFFFF is no answer and 0xFFFFFFFE is back.
  StandIn choice_{TA_SLOT(tamain_8003dbcc), 0xFFFFFFFF};
};

// ---------------------------------------------------------------------------
// The frame step.

TEST_F(CardManagerTest, AClosedInputGateChangesNothing) {
  sb(kMenuWork + kMenuInputLive, 0);
  state(0);
  // A live step stores 1 in both of these bytes, so the odd values prove that the closed gate
  // returns before those stores and not merely before the handler.
  sb(kWork + kWorkMayCancel, 0x77);
  sb(kPictureRequest, 0x55);
  EXPECT_EQ(step(), 0u);
  EXPECT_EQ(lbu(kWork + kWorkMayCancel), 0x77u);
  EXPECT_EQ(lbu(kPictureRequest), 0x55u);
  EXPECT_TRUE(choice_.calls().empty());
}

// The states in use end at 50, so 51 is the first value past the table and 0xFF the largest byte.
// The two flag bytes are set before the state is looked up, which is why they become 1 even here,
// and the return value 1 ends the request.
TEST_F(CardManagerTest, AStateOutOfTheTableLeavesWithoutAHandler) {
  for (uint32_t s : {51u, 0xFFu}) {
    state(s);
    EXPECT_EQ(step(), 1u) << s;
    EXPECT_EQ(lbu(kWork + kWorkState), s);
    EXPECT_EQ(lbu(kWork + kWorkMayCancel), 1u);
    EXPECT_EQ(lbu(kPictureRequest), 1u);
  }
  EXPECT_TRUE(choice_.calls().empty());
  EXPECT_TRUE(card_poll_.calls().empty());
}

TEST_F(CardManagerTest, EnteringAStateAboveTheTableStoresItsByteAlone) {
  sb(kWork + kWorkDelay, 0x33);
  // 200 is stored as 0xC8 with no entry action: the delay keeps its 0x33 and no effect plays. The
  // next step then leaves through the out-of-table path.
  guest_call(tamain_8003dc38, {200});
  EXPECT_EQ(lbu(kWork + kWorkState), 0xC8u);
  EXPECT_EQ(lbu(kWork + kWorkDelay), 0x33u);
  EXPECT_TRUE(effect_.calls().empty());
  EXPECT_EQ(step(), 1u);
}

TEST_F(CardManagerTest, TheDoubleRefusalEntrySoundsTwiceAndResetsTheRetryQuestion) {
  // Planted as a question left on its second side with its counter run out, so that both resets
  // are visible.
  sb(kRetryQ + kChoiceSide, 1);
  sb(kRetryQ + kChoiceCounter, 0);
  guest_call(tamain_8003dc38, {4});
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{6, 6}));
  EXPECT_EQ(lbu(kRetryQ + kChoiceSide), 0u);
  EXPECT_EQ(lbu(kRetryQ + kChoiceCounter), kChoiceSlideFrames);
  EXPECT_EQ(lw(kWork + kWorkDescriptions), 0x800922f8u);
}

TEST_F(CardManagerTest, EntryActionsOfTheFirstStates) {
  guest_call(tamain_8003dc38, {0});
  EXPECT_EQ(lw(kWork + kWorkDescriptions), 0x800922e0u);
  EXPECT_EQ(lbu(kSlotQ + kChoiceSide), 0u);
  // A status left from an earlier poll. Entering the check must clear it, or the check's first
  // frame could act on an old answer.
  sb(kWork + kWorkStatus, 3);
  guest_call(tamain_8003dc38, {1});
  EXPECT_EQ(lbu(kWork + kWorkDelay), 8u);
  EXPECT_EQ(lbu(kWork + kWorkStatus), 0u);
  guest_call(tamain_8003dc38, {5});  // the format question starts on its right side
  EXPECT_EQ(lbu(kFormatQ + kChoiceSide), 1u);
  EXPECT_EQ(lw(kWork + kWorkDescriptions), 0x80092340u);
  guest_call(tamain_8003dc38, {41});
  // -1 means that no unit has been written yet. The transfer handler uses it to tell its first
  // pass from the later ones.
  EXPECT_EQ(int16_t(lhu(kWork + kWorkProgress)), -1);
}

TEST_F(CardManagerTest, TheStatusPollCopiesWhatTheResultTableSays) {
  // The before value 9 is not a result the poll copies, so an after value of 9 shows the byte was
  // left alone. 0x1234 lies far past the small results and must be ignored too, not cut down to a
  // byte.
  struct Case {
    uint32_t result, before, after;
  } cases[] = {{1, 9, 1}, {2, 9, 2}, {3, 9, 3}, {5, 9, 5}, {0, 9, 9}, {4, 9, 9}, {6, 9, 9}, {0x1234, 9, 9}};
  for (const Case& c : cases) {
    sh(kResult, c.result);
    sb(kWork + kWorkStatus, c.before);
    guest_call(tamain_8003dfa0);
    EXPECT_EQ(lbu(kWork + kWorkStatus), c.after) << c.result;
  }
  EXPECT_EQ(card_poll_.calls().size(), 8u);
}

TEST_F(CardManagerTest, AResolutionToANegativeStateSoundsAndGivesMinusOne) {
  state(7);
  // The arguments are the answer, then a state and a sound for back, for side 0 and for side 1.
  // Here answer 1 picks state -1 with sound 4: the sound plays, the current state stays 7 and -1
  // comes back to the caller.
  EXPECT_EQ(guest_call(tamain_8003dff8, {1, 0, 3, 8, 5, 0xFFFFFFFF, 4}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{4}));
  EXPECT_EQ(now(), 7);
  EXPECT_EQ(guest_call(tamain_8003dff8, {0, 0, 3, 0xFFFFFFFF, 5, 9, 4}).v0, 0xFFFFFFFFu);
  // No answer yet: no sound, no change of state and a result of 0. The sound list at the end would
  // show an extra entry otherwise.
  EXPECT_EQ(guest_call(tamain_8003dff8, {0xFFFFFFFF, 0, 3, 8, 5, 9, 4}).v0, 0u);
  EXPECT_EQ(now(), 7);
  // Back takes the first pair, state 0 with sound 3. Since 0 is a real state it is entered, and
  // the result is 0 rather than -1.
  EXPECT_EQ(guest_call(tamain_8003dff8, {0xFFFFFFFE, 0, 3, 8, 5, 9, 4}).v0, 0u);
  EXPECT_EQ(now(), 0);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{4, 5, 3}));
}

TEST_F(CardManagerTest, TheSlotQuestionSelectsTheCardOrEndsTheRequest) {
  state(0);
  choice_.result = 0xFFFFFFFF;
  EXPECT_EQ(step(), 0u);
  EXPECT_EQ(now(), 0);
  choice_.result = 1;
  EXPECT_EQ(step(), 0u);
  EXPECT_EQ(now(), 1);
  EXPECT_EQ(lbu(kWork + kWorkCard), 4u);
  EXPECT_EQ(lhu(0x800b1ad4), 0x10u);  // the second connector's channel
  EXPECT_EQ(choice_.calls().back()[0], kMenuWork + kMenuPad1);
  EXPECT_EQ(choice_.calls().back()[1], kSlotQ);
  // The answer above moved the request on to state 1, so the question must be set up again before
  // back can be tried on it.
  state(0);
  choice_.result = 0xFFFFFFFE;
  EXPECT_EQ(step(), 1u);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{5, 2}));
}

TEST_F(CardManagerTest, WithFiveAndSixEitherWayTheFormatQuestionAndTheMessageServeStatusFive) {
  for (bool format_at_5 : {true, false}) {
    plant_tables(format_at_5);
    const uint32_t question = format_at_5 ? 5 : 6;
    // Status 5 sends a save to state 5 and a load to state 6. The direction is chosen so that the
    // check arrives at whichever of the two holds the format question in this round's tables.
    request(2, question == 6 ? 1 : 0);
    state(1, 5);
    step();
    ASSERT_EQ(now(), int32_t(question)) << format_at_5;
    choice_.result = 0;
    step();
    EXPECT_EQ(now(), 7) << format_at_5;
    EXPECT_EQ(choice_.calls().back()[1], kFormatQ);
    // The other state of the pair holds the plain message. It asks the retry question, where side
    // 1 quits and ends the request.
    state(question == 5 ? 6 : 5, 5);
    choice_.result = 1;
    EXPECT_EQ(step(), 1u);  // the message's quit
    EXPECT_EQ(choice_.calls().back()[1], kRetryQ);
  }
}

TEST_F(CardManagerTest, AfterAFormatTheRequestReturnsToTheCardCheck) {
  // Result 1 is a successful format and 0 a failed one. Success goes back to state 1 so that the
  // card is examined afresh; failure goes to state 9.
  StandIn format(TA_SLOT(tamain_8007b4f0), 1);
  state(8, 5);
  step();
  EXPECT_EQ(now(), 1);
  ASSERT_EQ(format.calls().size(), 1u);
  format.result = 0;
  state(8, 5);
  step();
  EXPECT_EQ(now(), 9);
}

// ---------------------------------------------------------------------------
// The card check.

TEST_F(CardManagerTest, ASettingsSaveNeedsTwoFreeBlocks) {
  // A card has 15 blocks here and the request asks for 2. Thirteen used leave exactly 2, which is
  // enough for state 28; fourteen leave 1 and lead to the refusal in state 4. Taking 100 bytes off
  // the size also checks the rounding up to whole blocks.
  struct Case {
    uint32_t used, state;
  } cases[] = {{13, 28}, {14, 4}};
  for (const Case& c : cases) {
    request(2, 0);
    files({{"OTHER", c.used * 8192 - 100}});
    state(1);
    step();
    EXPECT_EQ(now(), int32_t(c.state)) << c.used;
    EXPECT_EQ(int16_t(lhu(kWork + kWorkRoom)), 15 - int32_t(c.used));
  }
}

TEST_F(CardManagerTest, ANewIndexNeedsTwoFreeBlocks) {
  struct Case {
    uint32_t used, state;
  } cases[] = {{13, 37}, {14, 4}};
  for (const Case& c : cases) {
    // The request itself asks for 1 block, yet 1 free block is refused. With 6 + 7 = 13 used the
    // new index fits; with 6 + 8 = 14 it does not, so the need of 2 does not come from the
    // request's block field.
    request(1, 0, 0, 1);
    files({{"A", 8192 * 6}, {"B", 8192 * (c.used - 6)}});
    state(1);
    step();
    EXPECT_EQ(now(), int32_t(c.state)) << c.used;
  }
}

TEST_F(CardManagerTest, TheFileBeingReplacedCountsAsFree) {
  request(2, 0);
  // 14436 bytes take 2 blocks, so 13 + 2 = 15 are used and nothing is free. The room of 2 comes
  // entirely from the old SETTINGS file, which the save will overwrite.
  files({{"X", 8192 * 13}, {"SETTINGS", 14436}});
  state(1);
  step();
  EXPECT_EQ(int16_t(lhu(kWork + kWorkRoom)), 2);
  EXPECT_EQ(now(), 23);
  EXPECT_EQ(int16_t(lhu(kWork + kWorkDirCount)), 2);
  EXPECT_EQ(title_frame_.calls().size(), 1u);
}

TEST_F(CardManagerTest, ALoadTakesTheFoundFilesSize) {
  guest_call(tamain_800404a8, {0x8003a2cc, 1});
  // The set-up's own figure is 2 blocks. The check then overwrites it with the found file's size,
  // 24575 bytes rounded up to 3 blocks, so a load reads what is on the card.
  EXPECT_EQ(lw(kWork + kCardWorkBlocks), 2u);
  files({{"OTHER", 8192}, {"SETTINGS", 3 * 8192 - 1}});
  state(1);
  step();
  EXPECT_EQ(lw(kWork + kCardWorkBlocks), 3u);
  EXPECT_EQ(now(), 16);
  files({{"OTHER", 8192}});
  state(1);
  step();
  EXPECT_EQ(now(), 22);
}

TEST_F(CardManagerTest, TheCheckWaitsWhileTheCardIsBusy) {
  request(2, 0);
  // With status 0 or 4 the check stays where it is and does not list the directory.
  for (uint32_t st : {0u, 4u}) {
    state(1, st);
    step();
    EXPECT_EQ(now(), 1) << st;
  }
  EXPECT_TRUE(list_.calls().empty());
  // Status and state numbers cross over here: status 2 leads to state 3 and status 3 to state 2.
  // For status 5 the direction decides between 5 and 6.
  struct Case {
    uint32_t status, load, state;
  } cases[] = {{2, 0, 3}, {3, 0, 2}, {5, 0, 5}, {5, 1, 6}};
  for (const Case& c : cases) {
    request(2, c.load);
    state(1, c.status);
    step();
    EXPECT_EQ(now(), int32_t(c.state)) << c.status;
  }
}

TEST_F(CardManagerTest, DeletingWithoutAnIndexIsAMissingFile) {
  request(1, 0, 1, 1);
  files({{"X", 8192}});
  state(1);
  step();
  EXPECT_EQ(now(), 22);
  // Planted as set so that the clearing on the way into state 42 can be seen. The delete also
  // takes its block count from the file found, 3, in place of the 1 it was requested with.
  sb(kFileChanged, 1);
  files({{"RECORDS", 8192 * 3}});
  state(1);
  step();
  EXPECT_EQ(now(), 42);
  EXPECT_EQ(lbu(kFileChanged), 0u);
  EXPECT_EQ(lw(kWork + kCardWorkBlocks), 3u);
}

// ---------------------------------------------------------------------------
// The request set-ups and the screen's init.

TEST_F(CardManagerTest, TheRecordingsSaveTakesTheFirstRecordingsValues) {
  StandIn length(TA_SLOT(tamain_8002cb04), 4444);
  sw(kRecording1 + 0, 83456);
  sh(kRecording1 + 416, 0x123);
  sh(kRecording1 + 404, 7);
  sb(kRecording1 + 816, 9);
  sb(kRecording1 + 817, 4);
  // For race kind 4 the detail byte packs two values, the first one's low nibble above the second:
  // 0x13 and 0x05 give 0x35.
  sb(kRecording1 + 612, 0x13);
  sb(kRecording1 + 613, 0x05);
  // Thirty-two characters with no terminator. The title takes the first 29, up to 's', so the 't'
  // at index 29 must not appear.
  put_bytes(0x8008d3f0, "0123456789abcdefghijklmnopqrstuv", 32);
  guest_call(tamain_8004086c, {0x8003a2cc, 0x800362ac});
  EXPECT_EQ(lbu(kWork + kWorkDetail), 0x35u);
  EXPECT_EQ(int16_t(lhu(kWork + kWorkValue)), 4444);
  EXPECT_EQ(lhu(kWork + kWorkCar), 0x123u);
  EXPECT_EQ(lbu(kWork + kWorkCourse), 7u);
  EXPECT_EQ(lbu(kWork + kWorkMode), 9u);
  EXPECT_EQ(lbu(kWork + kWorkRaceKind), 4u);
  EXPECT_EQ(lw(kWork + kWorkTime), 83456u);
  EXPECT_EQ(lw(kWork + kWorkDrawing), 0x800362acu);
  EXPECT_EQ(lw(0x800c0ab0), 0x8003a2ccu);
  EXPECT_EQ(lw(kWork + kCardWorkBlocks), 1u);
  EXPECT_EQ(lbu(kWork + kWorkListMode), 0u);
  EXPECT_EQ(get_str(kWork + kCardWorkTitle, 29), "0123456789abcdefghijklmnopqrs");
  EXPECT_NE(lbu(kWork + kCardWorkTitle + 29), uint32_t('t'));
  // race kinds 3 and 5 take one byte, the others none
  sb(kRecording1 + 817, 3);
  guest_call(tamain_8004086c, {0x8003a2cc, 0x800362ac});
  EXPECT_EQ(lbu(kWork + kWorkDetail), 0x13u);
  sb(kRecording1 + 817, 5);
  sb(kRecording1 + 818, 0x44);
  guest_call(tamain_8004086c, {0x8003a2cc, 0x800362ac});
  EXPECT_EQ(lbu(kWork + kWorkDetail), 0x44u);
  sb(kRecording1 + 817, 1);
  guest_call(tamain_8004086c, {0x8003a2cc, 0x800362ac});
  EXPECT_EQ(lbu(kWork + kWorkDetail), 0u);
}

TEST_F(CardManagerTest, TheScreenInitSetsTheTitleByRequest) {
  struct Case {
    int kind, load, mode;
    uint32_t title, place, colour;
  } cases[] = {{1, 1, 4, 0x800bc389, 2, 15}, {1, 1, 3, 0x800bc379, 2, 15}, {2, 1, 0, 0x800be170, 0, 5},
               {0, 1, 0, 0x800bd48c, 2, 5},  {1, 0, 0, 0x800bc33a, 2, 15}, {1, 0, 1, 0x800bc34e, 2, 15},
               {1, 0, 2, 0x800bc360, 2, 15}, {2, 0, 0, 0x800be158, 0, 5},  {3, 0, 0, 0x800bd479, 2, 5}};
  for (const Case& c : cases) {
    request(c.kind, c.load, c.mode);
    // Any state but 0 would do; the init must bring it back to the slot question.
    state(33);
    guest_call(tamain_80040124);
    EXPECT_EQ(lw(kScreenTitleWord), c.title) << c.kind << c.load << c.mode;
    EXPECT_EQ(lbu(kScreen + kScreenPlace), c.place);
    EXPECT_EQ(lbu(kScreen + kScreenColour), c.colour);
    EXPECT_EQ(now(), 0);
  }
  // a save of list mode 3 leaves the title as it was
  sw(kScreenTitleWord, 0x12345678);
  // Mode 3 has a title as a load but none as a save, so the planted word must survive.
  request(1, 0, 3);
  guest_call(tamain_80040124);
  EXPECT_EQ(lw(kScreenTitleWord), 0x12345678u);
}

TEST_F(CardManagerTest, ASlotsStartNameIsBoundedByTheKeyboard) {
  const uint32_t slot3 = kBuffer + 512 + 348;
  put_str(slot3, "FAST ONE");
  guest_call(tamain_80048410, {kBuffer, 3});
  EXPECT_EQ(get_str(kSlotName), "FAST ONE");
  EXPECT_EQ(lw(0x80092ef0 + kKeyName), kSlotName);
  EXPECT_EQ(lhu(0x80092ef0 + kKeyMaxChars), 17u);
  EXPECT_EQ(lbu(0x80092ef0 + kKeyLength), 8u);
  std::string forty(40, 'Z');
  // Forty characters without a terminator, so only the keyboard's limit can stop the copy. 17
  // characters and a terminator fill 18 bytes, and the marker at offset 18 shows that nothing goes
  // past them.
  put_bytes(slot3, forty.data(), 40);
  sb(kSlotName + 18, 0xA5);  // the cell after the name buffer
  guest_call(tamain_80048410, {kBuffer, 3});
  EXPECT_EQ(get_str(kSlotName), std::string(17, 'Z'));
  EXPECT_EQ(lbu(kSlotName + 18), 0xA5u);
  // Slot -1 stands for no slot and starts with an empty name, which also clears the one left from
  // before.
  guest_call(tamain_80048410, {kBuffer, 0xFFFFFFFF});
  EXPECT_EQ(get_str(kSlotName), "");
}

TEST_F(CardManagerTest, AnEntrysStartNameIsBoundedByTheKeyboard) {
  const uint32_t record = 0x80120000;
  // The routine finds entries through this pointer to the record's body, so it must be set before
  // the call. The name buffer takes 31 characters and a terminator, 32 bytes, and the marker sits
  // just after.
  sw(kListedBody, record + kIndexBody);
  std::string forty(40, 'Q');
  put_bytes(index_entry(record, 2), forty.data(), 40);
  sb(kEntryNameBuf + 32, 0xA5);
  sh(kChosen, 2);
  guest_call(tamain_8004a110);
  EXPECT_EQ(get_str(kEntryNameBuf), std::string(31, 'Q'));
  EXPECT_EQ(lbu(kEntryNameBuf + 32), 0xA5u);
  // As a signed halfword this is -1, no entry chosen, which gives an empty name.
  sh(kChosen, 0xFFFF);
  guest_call(tamain_8004a110);
  EXPECT_EQ(get_str(kEntryNameBuf), "");
}

TEST_F(CardManagerTest, AFreshIndexHasEveryUnitFree) {
  const uint32_t record = 0x80120000;
  sb(record + 3, 0x77);
  sh(record + kIndexBody + kIndexCapacity, 0x1111);
  sb(record + kIndexBody + kIndexCount, 5);
  guest_call(tamain_80049860, {record, 9});
  EXPECT_EQ(lw(0x800bea60), record);
  EXPECT_EQ(lw(kListedBody), record + kIndexBody);
  EXPECT_EQ(lbu(0x800b53f3), 9u);
  EXPECT_EQ(lbu(0x800b53f2), 2u);
  EXPECT_EQ(lbu(record + kIndexBody + kIndexCount), 0u);
  EXPECT_EQ(lhu(record + kIndexBody + kIndexInUse), 0u);
  // A link of 1024 marks a free unit. It is one past the highest unit number, 1023, so it cannot
  // be confused with a link to a real unit.
  for (uint32_t u = 0; u < 1024; ++u) ASSERT_EQ(lhu(index_link(record, u)), 1024u) << u;
  // The capacity is not part of the reset. Whoever makes a new index must store it separately.
  EXPECT_EQ(lhu(record + kIndexBody + kIndexCapacity), 0x1111u);
  EXPECT_EQ(lbu(record + 3), 0x77u);
}

// ---------------------------------------------------------------------------
// The handlers.

TEST_F(CardManagerTest, BackFromTheSlotNameReturnsToTheSaveListOnlyForAListedSlot) {
  StandIn name_step(TA_SLOT(tamain_800484c0), 0xFFFFFFFE);
  for (uint32_t from_list : {1u, 0u}) {
    request(2, 0);
    state(28);
    // The same byte tells the name step where it was entered from: nonzero returns to the list in
    // state 27, zero to the slot question. The menu's frame style is put back either way.
    sb(kWork + kWorkNewFile, from_list);
    step();
    EXPECT_EQ(now(), from_list ? 27 : 0);
    EXPECT_EQ(lbu(kMenuWork + kMenuFrameStyle), 20u);
  }
}

TEST_F(CardManagerTest, TheListResultsOfTheDeleteList) {
  StandIn input(TA_SLOT(tamain_80049d70));
  // Results 64 and 65 are commands leading to states 36 and 40, while a small number is a row,
  // which leads to state 39 and is kept as the chosen entry. The title word is cleared each round
  // to show that every result sets it.
  struct Case {
    uint32_t r;
    int32_t state;
    uint32_t title;
  } cases[] = {{64, 36, 0x800bc34e}, {65, 40, 0x800bc34e}, {3, 39, 0x800bc34e}};
  for (const Case& c : cases) {
    request(1, 0, 1, 1);
    state(38);
    sw(kScreenTitleWord, 0);
    input.result = c.r;
    step();
    EXPECT_EQ(now(), c.state) << c.r;
    EXPECT_EQ(lw(kScreenTitleWord), c.title);
    EXPECT_EQ(input.calls().back()[1], kBuffer);
  }
  EXPECT_EQ(int16_t(lhu(kWork + kWorkEntry)), 3);
  // the rename list's busy answer shows the delete list's title and stays
  StandIn rename(TA_SLOT(tamain_80049ed4), 0xFFFFFFFD);
  request(1, 0, 2, 1);
  state(38);
  step();
  EXPECT_EQ(now(), 38);
  EXPECT_EQ(lw(kScreenTitleWord), 0x800bc34eu);
  // The busy answer left the state at 38, so the back answer can be given without setting the
  // state again. With the new-file byte set, back goes to state 37.
  rename.result = 0xFFFFFFFE;
  sb(kWork + kWorkNewFile, 1);
  step();
  EXPECT_EQ(now(), 37);
}

TEST_F(CardManagerTest, ARowOfTheWatchListIsReadNext) {
  StandIn input(TA_SLOT(tamain_80049f9c), 2);
  request(1, 1, 3, 0);
  state(38);
  step();
  EXPECT_EQ(now(), 49);
  EXPECT_EQ(lw(kScreenTitleWord), 0x800bc379u);
  // not ready: back to the check, the title set all the same
  sw(kScreenTitleWord, 0);
  // Status 3 overrides the chosen row: the handler returns to the card check and does not start
  // the read.
  state(38, 3);
  step();
  EXPECT_EQ(now(), 1);
  EXPECT_EQ(lw(kScreenTitleWord), 0x800bc379u);
}

// An index record in the data buffer whose entry 0 chains `units` from
// unit 0 (0, 1, ...), the last linking to `last`.
void chain(uint32_t units, uint16_t last) {
  // Needs at least one unit. With one, the loop does nothing and unit 0 links straight to `last`.
  // chain(3, 0xFFFF) writes 0 -> 1 -> 2 -> 0xFFFF, where 0xFFFF ends the chain; a lower unit
  // number as `last` closes a loop instead.
  sb(kBuffer + kIndexBody + kIndexCount, 1);
  sh(index_entry(kBuffer, 0) + kEntryFirst, 0);
  for (uint32_t u = 0; u + 1 < units; ++u) sh(index_link(kBuffer, u), u + 1);
  sh(index_link(kBuffer, units - 1), last);
}

// Adds the card library's file and frame calls, answering success by default, so that a test
// breaks one of them by setting its result to 0.
class UnitTransferTest : public CardManagerTest {
 protected:
  void SetUp() override {
    CardManagerTest::SetUp();
    // Answers 1000 plus the file frame asked for. The frame number seen by a write or read thus
    // shows which part of the file it was meant for: 1047 is file frame 47.
    lookup_.act = [](CPU* cpu) { cpu->r[R_V0] = 1000 + cpu->a2(); };
  }
  StandIn dir_{TA_SLOT(tamain_8007b19c), 1};
  StandIn lookup_{TA_SLOT(tamain_8007b2bc)};
  StandIn frame_write_{TA_SLOT(tamain_8007b338), 1};
  StandIn frame_read_{TA_SLOT(tamain_8007b414), 1};
  StandIn save_{TA_SLOT(tamain_8007b208), 1};
  StandIn write_{TA_SLOT(tamain_8007b398), 1};
  StandIn seal_{TA_SLOT(tamain_8004a85c)};
  StandIn check_{TA_SLOT(tamain_80048530)};
  StandIn push_{TA_SLOT(tamain_800352a4)};
};

TEST_F(UnitTransferTest, ANewIndexTakesTwoUnitWriteFrames) {
  request(1, 0, 0, 2);
  chain(3, 0xFFFF);
  state(41);
  // Progress -1 with the new-file byte set makes the first step create the whole 2-block file and
  // move progress to 0. Units are written one step later, which is why the test needs two steps.
  sh(kWork + kWorkProgress, 0xFFFF);
  sb(kWork + kWorkNewFile, 1);
  step();
  EXPECT_EQ(now(), 41);
  ASSERT_EQ(save_.calls().size(), 1u);
  EXPECT_EQ(save_.calls()[0][3], 2u);
  EXPECT_EQ(int16_t(lhu(kWork + kWorkProgress)), 0);
  EXPECT_TRUE(frame_write_.calls().empty());
  step();
  EXPECT_EQ(now(), 48);
  ASSERT_EQ(frame_write_.calls().size(), 3u);
  // The index fills the first 47 frames, 47 * 128 = 6016 bytes, so unit n sits at file frame 47 +
  // n and at buffer offset 6016 + 128 * n. The index itself then goes out as one write of 47
  // frames.
  for (uint32_t n = 0; n < 3; ++n) {
    EXPECT_EQ(frame_write_.calls()[n][0], 1000 + 47 + n);
    EXPECT_EQ(frame_write_.calls()[n][1], kBuffer + 6016 + 128 * n);
  }
  ASSERT_EQ(write_.calls().size(), 1u);
  EXPECT_EQ(write_.calls()[0][4], 47u);
  EXPECT_EQ(seal_.calls().size(), 1u);
}

TEST_F(UnitTransferTest, FailedWritesEnterTheirQuestions) {
  // A delete writes only the index, so failing this one call is enough to reach state 47. The
  // settings file and kind 0 go through save_ and have failure states of their own, 32 and 14.
  write_.result = 0;
  request(1, 0, 1, 1);
  state(41);
  step();
  EXPECT_EQ(now(), 47);
  save_.result = 0;
  request(2, 0);
  state(30);
  step();
  EXPECT_EQ(now(), 32);
  request(0, 0, 0, 5);
  state(12);
  step();
  EXPECT_EQ(now(), 14);
}

TEST_F(UnitTransferTest, AFrameLookupOfMinusOneIsAFailedFrame) {
  // File frame 48 is unit 1, so unit 0 goes through and the second lookup fails. The index must
  // then stay unwritten, or the card would list a recording whose units are incomplete.
  lookup_.act = [](CPU* cpu) { cpu->r[R_V0] = cpu->a2() == 48 ? 0xFFFFFFFF : 1000 + cpu->a2(); };
  request(1, 0, 0, 2);
  chain(3, 0xFFFF);
  state(41);
  // Starting at 0 skips the pass that creates the file, so the step goes straight to the units.
  sh(kWork + kWorkProgress, 0);
  step();
  EXPECT_EQ(now(), 47);
  EXPECT_EQ(frame_write_.calls().size(), 1u);
  EXPECT_TRUE(write_.calls().empty());
  // The same chain is still in the buffer. Reading stops after one frame and the data check is not
  // reached.
  request(1, 1, 3, 0);
  state(50);
  step();
  EXPECT_EQ(now(), 20);
  EXPECT_EQ(frame_read_.calls().size(), 1u);
  EXPECT_TRUE(check_.calls().empty());
}

TEST_F(UnitTransferTest, ACyclicChainIsADamagedEntry) {
  request(1, 1, 3, 0);
  chain(5, 2);  // 0, 1, 2, 3, 4, 2, 3, 4, ...
  // Fills every frame with 0xEE so that a read landing outside the data area changes the bytes
  // compared below.
  frame_read_.act = [](CPU* cpu) {
    for (uint32_t i = 0; i < 128; ++i) sb(cpu->a1() + i, 0xEE);
  };
  state(50);
  // A live step stores 1 here itself. Setting it beforehand keeps that store from appearing as a
  // difference in the snapshot of the work block.
  sb(kWork + kWorkMayCancel, 1);
  // the buffer ends where CardWork starts: a unit more would land on it
  const auto before_work = get_bytes(kWork, 128);
  const auto before_index = get_bytes(kBuffer, 6016);
  step();
  EXPECT_EQ(now(), 21);
  // The chain has no end, so the bound must come from the buffer: (0x1F000 - 6016) / 128 = 945
  // units. The walk stops there and reports a damaged entry instead of following the loop further.
  EXPECT_EQ(frame_read_.calls().size(), kUnitsInBuffer);
  EXPECT_EQ(frame_read_.calls().back()[1], kBuffer + 6016 + 128 * (kUnitsInBuffer - 1));
  EXPECT_EQ(kBuffer + 6016 + 128 * kUnitsInBuffer, kWork);
  EXPECT_TRUE(check_.calls().empty());
  EXPECT_EQ(get_bytes(kWork, 128), before_work);
  EXPECT_EQ(get_bytes(kBuffer, 6016), before_index);
}

TEST_F(UnitTransferTest, AReadRecordingIsWatchedOrMatched) {
  request(1, 1, 3, 0);
  chain(2, 0xFFFF);
  state(50);
  // List mode 3 watches: the step returns 3, pushes a screen and leaves the state at 50. Mode 4
  // returns 0 and moves to state 19. The third argument of the check tells it which of the two is
  // meant.
  EXPECT_EQ(step(), 3u);
  EXPECT_EQ(now(), 50);
  ASSERT_EQ(push_.calls().size(), 1u);
  EXPECT_EQ(push_.calls()[0][0], 0x80092f98u);
  EXPECT_EQ(check_.calls()[0][2], 0u);
  request(1, 1, 4, 0);
  EXPECT_EQ(step(), 0u);
  EXPECT_EQ(now(), 19);
  EXPECT_EQ(check_.calls()[1][2], 1u);
  // All frames arrive but the check rejects the data, which ends in state 21, the same as a chain
  // that never ends.
  check_.result = 0xFFFFFFFF;
  state(50);
  step();
  EXPECT_EQ(now(), 21);
}

TEST_F(CardManagerTest, AReplaceTheIndexRefusesIsAFailedWrite) {
  StandIn keys(TA_SLOT(tamain_8004a1c0), 0);
  // -1 means the index could not take the recording. That goes to the failed-write state 47, while
  // 0 goes on to the write in state 40.
  StandIn replace(TA_SLOT(tamain_8004a714), 0xFFFFFFFF);
  request(1, 0, 0, 1);
  sh(kWork + kWorkValue, 3000);
  sh(kWork + kWorkEntry, 2);
  state(39);
  step();
  EXPECT_EQ(now(), 47);
  ASSERT_EQ(replace.calls().size(), 1u);
  EXPECT_EQ(replace.calls()[0][1], kEntryNameBuf);
  EXPECT_EQ(replace.calls()[0][2], 3000u);
  EXPECT_EQ(replace.calls()[0][3], 2u);
  replace.result = 0;
  state(39);
  step();
  EXPECT_EQ(now(), 40);
}

TEST_F(CardManagerTest, ADamagedSettingsFileAsksForANewOne) {
  StandIn read(TA_SLOT(tamain_8007b474), 1);
  request(2, 0);
  // The read succeeds here, so the mismatch alone leads to state 26. A read that fails goes to
  // state 25 whatever the buffer holds.
  sw(kBuffer + kSettingsCheck, 0xDEADBEEF);  // not the bytes' check value
  state(24);
  step();
  EXPECT_EQ(now(), 26);
  read.result = 0;
  state(24);
  step();
  EXPECT_EQ(now(), 25);
}

TEST_F(CardManagerTest, QuestionsAfterAFailedWriteIgnoreBackAndWaitForTheCard) {
  // Back is held for the whole test. It must not end the question, and the sound list shows that
  // it makes no sound either.
  choice_.result = 0xFFFFFFFE;
  request(2, 0);
  for (uint32_t st : {0u, 2u}) {
    state(32, st);
    sb(kWork + kWorkStatus, st);
    step();
    EXPECT_EQ(now(), 32) << st;
  }
  state(32, 3);
  step();
  EXPECT_EQ(now(), 1);
  EXPECT_EQ(sounds(), (std::vector<uint32_t>{6}));
  state(32, 1);
  step();
  // The step sets this byte to 1 before the handler runs, so 0 means that the handler withdrew it
  // for this question.
  EXPECT_EQ(lbu(kWork + kWorkMayCancel), 0u);
}

// ---------------------------------------------------------------------------
// The dialog.

class CardDialogTest : public CardManagerTest {
 protected:
  void SetUp() override {
    CardManagerTest::SetUp();
    const std::map<uint32_t, std::string> texts = {
        {0x800bc3dc, "CARD 1"},      {0x800bc3f1, "CARD 2"},    {0x800bc406, "Which card?"},
        {0x800bc46b, "Checking"},    {0x800bc5df, "Writing"},   {0x800bc7d8, "Do not remove"},
        {0x800bc93d, "Deleting"},    {0x800bc955, "Renaming"},  {0x8008d1d4, "%d"},
        {0x800bc481, "No card"},     {0x800bc5a8, "Overwrite"}, {0x800bc5c7, "the file?"}};
    for (const auto& [at, s] : texts) put_str(at, s);
    const std::map<uint32_t, std::vector<std::string>> pairs = {
        {0x800922e0, {"Card one", "Card two"}}, {0x800922f8, {"Try again", "Give up"}},
        {0x80092320, {"Yes please", "No thanks"}}};
    // Each description pair is two pointers to strings. The strings are laid out 32 bytes apart,
    // so each must fit in 31 characters and a terminator.
    uint32_t at = 0x80102000;
    for (const auto& [pair, two] : pairs)
      for (uint32_t i = 0; i < 2; ++i, at += 32) {
        put_str(at, two[i]);
        sw(pair + 4 * i, at);
      }
    // Entering a question starts its slide counter, but these tests set states directly, so the
    // counters are put at 0 by hand.
    for (uint32_t q : {kSlotQ, kRetryQ, kYesNoQ, kFormatQ}) sb(q + kChoiceCounter, 0);
    sw(kWork + kWorkDrawing, kRequesterDrawing);
    sw(kWork + kWorkDescriptions, 0x800922e0);
    plant_format_tables();
    // The requester's own drawing is called through a pointer in the work block, so it needs a
    // routine at a guest address. The record is static so that the lambda captures nothing, and it
    // is cleared below because it outlives each test.
    plant(kRequesterDrawing, [](CPU* cpu) { requester_calls.push_back({cpu->a0(), cpu->a1(), cpu->a2(), cpu->a3()}); });
    requester_calls.clear();
  }
  void draw(uint32_t b = 200) { guest_call(tamain_8003f66c, {0x80001000, 0, 0, 7, b}); }
  static constexpr uint32_t kRequesterDrawing = 0x80001100;
  static inline std::vector<std::array<uint32_t, 4>> requester_calls;
  Drawing d;
  StandIn choice_draw_{TA_SLOT(tamain_80046b84)};
  StandIn panel_{TA_SLOT(tamain_8003b74c)};
};

TEST_F(CardDialogTest, TheCheckingTextWaitsEightFrames) {
  state(1);
  sb(kWork + kWorkDelay, 8);
  // The delay drops by one per draw: eight draws bring 8 down to 0 with no text, and the ninth
  // shows it. Further draws leave 0 alone rather than wrapping to 255.
  for (int frame = 1; frame <= 8; ++frame) {
    draw();
    EXPECT_EQ(d.find("Checking"), nullptr) << frame;
  }
  EXPECT_EQ(lbu(kWork + kWorkDelay), 0u);
  draw();
  ASSERT_NE(d.find("Checking"), nullptr);
  EXPECT_EQ(d.find("Checking")->ra, 0x8003d984u);
  EXPECT_EQ(lbu(kWork + kWorkDelay), 0u);
}

TEST_F(CardDialogTest, OnlyTheSlotQuestionHidesTheTitle) {
  state(0);
  draw();
  EXPECT_EQ(d.find("CARD 1"), nullptr);
  ASSERT_NE(d.find("Which card?"), nullptr);
  d.clear();
  state(2);
  draw();
  ASSERT_NE(d.find("CARD 1"), nullptr);
  EXPECT_EQ(d.find("CARD 1")->ra, 0x8003ffc0u);
  EXPECT_EQ(d.find("CARD 1")->y, 74);
  // Centred on 160 at 8 pixels a character: six characters are 48 wide, so the text starts 24 to
  // the left.
  EXPECT_EQ(d.find("CARD 1")->x, 160 - 24);
  d.clear();
  sb(kWork + kWorkCard, 4);
  draw();
  EXPECT_NE(d.find("CARD 2"), nullptr);
}

TEST_F(CardDialogTest, TheDescriptionFollowsTheSideAndTheBarTheQuestionsKind) {
  // state 2: ending B, the retry-or-quit question, blue
  state(2);
  sw(kWork + kWorkDescriptions, 0x800922f8);
  sb(kRetryQ + kChoiceSide, 1);
  // Only the low byte, 0xC0, reaches the bar. It goes to the top colour byte for blue, 0x02C00000,
  // and to the bottom one for red, 0x020000C0.
  d.pulse = 0x1C0;
  draw();
  const cardw::Text* t = d.find("Give up");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ra, 0x8004002cu);
  EXPECT_EQ(t->y, 171);
  EXPECT_EQ(t->x, 160 - 28);
  ASSERT_FALSE(d.rects.empty());
  const cardw::Rect& bar = d.rects.back();
  EXPECT_EQ(bar.colour, 0x02C00000u);  // the pulse's low byte in blue, semi-transparent
  EXPECT_EQ(bar.x0, 160 - 28);
  // The right edge is inclusive: seven characters are 56 pixels, so the last column is 55 past the
  // first.
  EXPECT_EQ(bar.x1, 160 - 28 + 55);
  EXPECT_EQ(bar.y0, 175);
  EXPECT_EQ(bar.y1, 187);
  EXPECT_EQ(d.modes.back(), 512u);
  EXPECT_EQ(choice_draw_.calls().back()[1], kRetryQ);
  EXPECT_EQ(choice_draw_.calls().back()[5], 1u);
  EXPECT_EQ(choice_draw_.calls().back().ra, 0x8003fea0u);
  // state 10: ending D, the yes-or-no question, red
  d.clear();
  state(10);
  sw(kWork + kWorkDescriptions, 0x80092320);
  sb(kYesNoQ + kChoiceSide, 0);
  draw();
  EXPECT_NE(d.find("Yes please"), nullptr);
  EXPECT_NE(d.find("Overwrite"), nullptr);
  EXPECT_NE(d.find("the file?"), nullptr);
  EXPECT_EQ(d.rects.back().colour, 0x020000C0u);
  EXPECT_EQ(choice_draw_.calls().back()[5], 0u);
}

TEST_F(CardDialogTest, TheProgressNumberShowsFromUnitZero) {
  state(41);
  // Progress is drawn plus one, so -1 means no number and unit 0 shows as 1. A delete shows no
  // number even when progress is 0.
  sh(kWork + kWorkProgress, 0xFFFF);
  draw();
  EXPECT_NE(d.find("Writing"), nullptr);
  EXPECT_EQ(d.find("1"), nullptr);
  d.clear();
  sh(kWork + kWorkProgress, 0);
  draw();
  const cardw::Text* n = d.find("1");
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->how, 'b');
  EXPECT_EQ(n->ra, 0x8003fe04u);
  EXPECT_EQ(n->x, 160 - 3);
  EXPECT_EQ(n->y, 194);
  d.clear();
  sb(kWork + kWorkListMode, 1);
  draw();
  EXPECT_NE(d.find("Deleting"), nullptr);
  EXPECT_EQ(d.find("1"), nullptr);
}

TEST_F(CardDialogTest, AStateOutOfTheTableDrawsOnlyTheCommonPart) {
  state(60);
  draw(128);
  ASSERT_EQ(d.texts.size(), 1u);
  EXPECT_EQ(d.texts[0].s, "CARD 1");
  EXPECT_TRUE(choice_draw_.calls().empty());
  ASSERT_EQ(requester_calls.size(), 1u);
  // The requester draws 16 bytes into the table that the dialog was given, and the panel 16000
  // bytes in. The last argument of draw reaches both unchanged.
  EXPECT_EQ(requester_calls[0], (std::array<uint32_t, 4>{0x80001010, 0, 0, 128}));
  ASSERT_EQ(panel_.calls().size(), 1u);
  const auto& p = panel_.calls()[0];
  EXPECT_EQ(p[0], 0x80001000u + 16000);
  EXPECT_EQ(p[3], 320u);
  EXPECT_EQ(p[4], 240u);
  EXPECT_EQ(p[5], 128u);
  // The panel's three colour values follow the direction: 63, 12, 0 for a save and 0, 36, 95 for a
  // load.
  EXPECT_EQ((std::vector<uint32_t>{p[9], p[10], p[11]}), (std::vector<uint32_t>{63, 12, 0}));
  sb(kWork + kCardWorkLoad, 1);
  draw();
  const auto& q = panel_.calls()[1];
  EXPECT_EQ((std::vector<uint32_t>{q[9], q[10], q[11]}), (std::vector<uint32_t>{0, 36, 95}));
}

TEST_F(CardDialogTest, TheStubsRunTheirBodiesAloneInBothPreservationModes) {
  state(60);
  StandIn keyboard(TA_SLOT(tamain_8003c958_orig));
  for (uint32_t mode : {0u, 1u, 2u}) {
    g_original_game = mode;
    // Clears the stamps of the previous round, so a stamp seen below was made in this mode.
    ta_screens_reset();
    draw();
    const Stamp dialog = g_card_seen;
    g_kb_seen = kNever;
    guest_call(tamain_80048488, {0x80001000, 10, 20, 0, 99});
    const Stamp first_keyboard = g_kb_seen;
    // Reset between the two keyboards, since they share one stamp and the first would hide a
    // missing second.
    g_kb_seen = kNever;
    guest_call(tamain_8004a188, {0x80001000, 10, 20, 0, 99});
    // The dialog's and both keyboards' stamps in the enhanced game alone.
    const Stamp want = mode == 0 ? ta_now() : kNever;
    EXPECT_EQ(dialog, want) << mode;
    EXPECT_EQ(first_keyboard, want) << mode;
    EXPECT_EQ(g_kb_seen, want) << mode;
    EXPECT_FALSE(g_in_card) << mode;
  }
  EXPECT_EQ(requester_calls.size(), 3u);
  ASSERT_EQ(keyboard.calls().size(), 6u);
  // Two keyboard calls per mode make six, so 4 and 5 belong to the last mode. The position passed
  // on is shifted by 32 and 48: 10, 20 becomes 42, 68.
  const auto& slot = keyboard.calls()[4];
  EXPECT_EQ((std::vector<uint32_t>{slot[0], slot[1], slot[2], slot[3], slot[4]}),
            (std::vector<uint32_t>{0x80001000, 0x80092ef0, 42, 68, 99}));
  EXPECT_EQ(slot.ra, 0x800484b0u);
  EXPECT_EQ(keyboard.calls()[5][1], 0x80092f88u);
  EXPECT_EQ(keyboard.calls()[5].ra, 0x8004a1b0u);
}

}  // namespace
