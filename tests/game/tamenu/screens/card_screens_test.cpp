// The career's memory-card load and save screens on synthetic tables
// (card_screens_kit.h): entry and exit, the pages and the cursor each
// opening gives, the choice input and its order, the card watch, the start
// and the end of a read or write, the format, the choice-box drawing, and
// the trade's entry with the card-request routines around it. The card
// requests, the card layer's wait and format, the drawing primitives, the
// page interpreter, the sound and the heap stand in; the actions are the
// real ones, called by address.
#include "game/tamenu/screens/card_screens.h"
#include "card_screens_test.routines.h"
#include "game/tamenu/program/screens.h"
#include "runtime/log.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/screens/card_screens_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <array>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using Call = SlotLog::Call;
using Calls = std::vector<Call>;

// Holds the address of the handler now on screen. Entering copies it to kCardSavedHandler and
// leaving writes that copy back, so a test that enters again over open screens and then checks the
// restored handler has to put kBefore here first.
constexpr uint32_t kHandler = 0x800a7844;
constexpr uint32_t kBefore = 0x8001fda4;  // the handler the screens are entered over
constexpr uint32_t kBuffer = 0x80140000;
// The result page 3 looks at: 0 keeps it waiting, 1 means the transfer succeeded, and another
// value leads to page 9.
constexpr uint32_t kLayerAnswer = 0x8007b5f0;
// The second byte of the record at 0x80070aa8, whose address the pulse drawing receives as its
// third argument.
constexpr uint32_t kPulseLevel = 0x80070aa9;
// The request is six bytes in three halfwords: the card number, a state that is nonzero while a
// request is open, and at +4 the last answer, which kAnswer names.
constexpr uint32_t kRequest = 0x8009ace2, kAnswer = 0x8009ace6;

constexpr uint32_t kInput = 0x80108000, kSlotEntry = 0x80107000;

using card_kit::boxes_of;
using card_kit::page_name;

// Fixture that drives the real handler through guest memory: frame() and press() write a message
// at kInput and call the handler, while the routines below it are replaced by logged ones that
// return what the static members say. A test sets those members to play the card's part, then
// checks the guest cells, the call log, the page names and the sounds.
class CardScreensTest : public TamenuCareerTest {
 protected:
  bool watches_taos_cells() const override { return false; }
  void SetUp() override {
    TamenuCareerTest::SetUp();
    card_kit::plant_card_data();
    sw(kHandler, kBefore);
    sh(kPageId, 661);
    // The defaults are a card with no news, a transfer that starts, no file of that name, a right
    // check value, a format that works and a buffer from the heap. They are static, so they
    // outlive a test and have to be set again here.
    answer_ = 0, started_ = 0, exists_ = 0, check_ = 1, formatted_ = 1, buffer_ = kBuffer;
    log_.add(TA_SLOT(tamenu_8001bd48), "page", 0,
             [](CPU* cpu) { pages_.push_back(get_str(cpu->a0())); });
    log_.add(TA_SLOT(tamenu_800123bc), "sound", 0, [](CPU* cpu) { sounds_.push_back(cpu->a0()); });
    log_.add(TA_SLOT(tamenu_80045398), "alloc", 0, [](CPU* cpu) { cpu->v0() = buffer_; });
    log_.add(TA_SLOT(tamenu_8004530c), "free");
    // The rectangle is read during the call, since only its address is passed and the memory
    // behind it may be reused afterwards.
    log_.add(TA_SLOT(tamenu_80023828), "text image", 0, [](CPU* cpu) {
      rect_ = {lhu(cpu->a0()), lhu(cpu->a0() + 2), lhu(cpu->a0() + 4), lhu(cpu->a0() + 6)};
    });
    // The answer goes both into the request at +4 and back as the result, so code that reads the
    // request later sees the same value as the caller of the poll.
    log_.add(TA_SLOT(tamenu_8001ba2c), "poll", 0, [](CPU* cpu) {
      sh(cpu->a0() + 4, answer_);
      cpu->v0() = answer_;
    });
    // Leaves the state at 1, so a request counts as open until something ends it.
    log_.add(TA_SLOT(tamenu_8001ba1c), "request", 0, [](CPU* cpu) {
      sh(cpu->a0(), cpu->a1());
      sh(cpu->a0() + 2, 1);
    });
    log_.add(TA_SLOT(tamenu_8001baec), "load", 0, [](CPU* cpu) { cpu->v0() = started_; });
    log_.add(TA_SLOT(tamenu_8001bb78), "save", 0, [](CPU* cpu) { cpu->v0() = started_; });
    log_.add(TA_SLOT(tamenu_8001bab0), "exists", 0, [](CPU* cpu) { cpu->v0() = exists_; });
    log_.add(TA_SLOT(tamenu_8001bc6c), "check", 0, [](CPU* cpu) { cpu->v0() = check_; });
    // Returns 1, which ARequestIsClearedAndEnded expects back as the result of ending a request.
    log_.add(TA_SLOT(tamenu_80040d64), "card wait", 1);
    log_.add(TA_SLOT(tamenu_800413bc), "format", 0, [](CPU* cpu) { cpu->v0() = formatted_; });
    log_.add(TA_SLOT(tamenu_800279bc), "build");
    log_.add(TA_SLOT(tamenu_80027958), "install");
    log_.add(TA_SLOT(tamenu_8001b85c), "pulse");
    log_.add(TA_SLOT(tamenu_8001b810), "shade");
    log_.add(TA_SLOT(tamenu_800186dc), "notice", 0, [](CPU* cpu) {
      notice_box_ = {lhu(cpu->a1()), lhu(cpu->a1() + 2), lhu(cpu->a1() + 4), lhu(cpu->a1() + 6)};
    });
    log_.add(TA_SLOT(tamenu_8001ad54), "colour");
    log_.add(TA_SLOT(tamenu_8001ac3c), "font");
    log_.add(TA_SLOT(tamenu_8001b93c), "page frame");
    pages_.clear(), sounds_.clear();
  }
  // Forgets what the entry logged, so counts start at zero with page 0 open and its delay still at
  // 4. It leaves kHandler alone: entering twice without resetting it saves the screens' own
  // handler as the one to return to.
  void enter(uint32_t mode) {
    guest_call(tamenu_80028270, {mode});
    forget();
  }
  // The log and its argument lists are cleared together because they share an index: entry i of
  // args belongs to entry i of log.
  void forget() {
    SlotLog::log.clear(), SlotLog::a0s.clear(), SlotLog::args.clear(), SlotLog::stack.clear();
    pages_.clear(), sounds_.clear();
  }
  // One call of the handler with a frame message or a button press.
  void frame() {
    sw(kInput, kInputFrame);
    sw(kInput + kInputSlot, kSlotEntry);
    guest_call(tamenu_80028138, {kInput});
  }
  // A button message does not count the delay down, so a press made before settle() has no effect
  // on the page.
  void press(uint32_t buttons) {
    sw(kInput, kInputPressed);
    sw(kInput + kPadButtons, buttons);
    guest_call(tamenu_80028138, {kInput});
  }
  // Frames until the open page's input delay has run out.
  void settle() {
    // Opening sets the delay to 4 and a frame takes one off, so four frames bring it to 0 and the
    // next call is the first to run the page's behaviour.
    for (int i = 0; i < 4; ++i) frame();
    forget();
  }
  // Opens page n and lets its delay run out.
  void on_page(uint32_t n) {
    guest_call(tamenu_800276a0, {n});
    settle();
  }
  // Sign-extends the halfword, so a negative value in a cell would compare as negative and not as
  // 65535.
  static int32_t cell(uint32_t at) { return int16_t(lhu(at)); }
  std::vector<std::string> calls_named(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& s : SlotLog::log)
      if (s == name) out.push_back(s);
    return out;
  }
  size_t count(const std::string& name) const { return calls_named(name).size(); }

  // Static because the logged routines are lambdas without captures and cannot reach the fixture
  // object.
  static inline uint32_t answer_, started_, exists_, check_, formatted_, buffer_;
  static inline std::vector<std::string> pages_;
  static inline std::vector<uint32_t> sounds_;
  static inline std::array<uint32_t, 4> notice_box_, rect_;
  SlotLog log_;
};

// --- Entry, pages and exit

TEST_F(CardScreensTest, EnteringSavingOrLoadingGivesItsPageIdAndTheSlotChoice) {
  // Modes 1 and 2 share the page id 5 and the save table; only mode 0 uses id 4 and the load
  // table.
  struct Case {
    uint32_t mode, id;
    std::string page;
  } cases[] = {{1, 5, "SAVE0"}, {0, 4, "LOAD0"}, {2, 5, "SAVE0"}};
  for (const Case& c : cases) {
    sw(kHandler, kBefore);
    sh(kPageId, 661);
    // Fills the state with nonzero bytes, so the zeros checked below must have been written by the
    // entry and are not left over from fresh memory.
    for (uint32_t i = 0; i < 40; ++i) sb(kCardDelay + i, 0x77);
    pages_.clear(), sounds_.clear();
    guest_call(tamenu_80028270, {c.mode});
    EXPECT_EQ(lhu(kPageId), c.id) << c.mode;
    EXPECT_EQ(lhu(kPagePrevious), 661u);
    EXPECT_EQ(lw(kHandler), 0x80028138u);
    EXPECT_EQ(lw(kCardSavedHandler), kBefore);
    EXPECT_EQ(lw(kCardBuffer), kBuffer);
    EXPECT_EQ(pages_, Names{c.page});
    EXPECT_EQ(sounds_, std::vector<uint32_t>{});
    EXPECT_EQ(cell(kCardMode), int32_t(c.mode));
    EXPECT_EQ(cell(kCardPage), 0);
    EXPECT_EQ(cell(kCardSlot), 0);
    EXPECT_EQ(cell(kCardPending), 0);
    EXPECT_EQ(get_bytes(kRequest, 6), std::vector<uint8_t>(6, 0));
  }
  // This log is not cleared between the rounds, so 3 means one text image for each of the three
  // entries.
  EXPECT_EQ(count("text image"), 3u);
}

TEST_F(CardScreensTest, EveryOpeningSetsTheDelayTheFirstChoiceAndTheSoundsFromItsTable) {
  for (uint32_t mode : {0u, 1u, 2u}) {
    sh(kCardMode, mode);
    for (uint32_t n = 0; n < 13; ++n) {
      // Starts from values other than the expected 4, 0, 5 and 3, so an opening that skipped one
      // of these cells would fail.
      sh(kCardDelay, 0), sh(kCardCursor, 1), sh(kCardConfirmSound, 9), sh(kCardCancelSound, 9);
      pages_.clear(), sounds_.clear();
      guest_call(tamenu_800276a0, {n});
      uint32_t table = mode == 0 ? 0 : 1;
      EXPECT_EQ(pages_, Names{page_name(table, n)});
      std::array<uint16_t, 8> b = boxes_of(table, n);
      // The corners differ from page to page, so a wrong row shows: page 2 of the save table has
      // 100 * 1 + 10 * 2 = 120 up to 127.
      for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(lhu(kCardBoxes + 2 * i), b[i]) << n;
      EXPECT_EQ(cell(kCardPage), int32_t(n));
      EXPECT_EQ(cell(kCardDelay), 4);
      EXPECT_EQ(cell(kCardCursor), 0);
      EXPECT_EQ(cell(kCardConfirmSound), 5);
      EXPECT_EQ(cell(kCardCancelSound), 3);
      // Page 2, the overwrite question, is the one page that sounds 6 as it opens.
      EXPECT_EQ(sounds_, n == 2 ? std::vector<uint32_t>{6} : std::vector<uint32_t>{}) << n;
    }
  }
}

TEST_F(CardScreensTest, AnswersThreeAndFivePutTheCursorOnTheSecondBoxOnlyWhenSaving) {
  struct Case {
    uint32_t mode, answer, page, cursor;
    int32_t want_page, want_cursor;
  } cases[] = {
      {1, 3, 1, 0, 6, 1}, {0, 3, 1, 0, 6, 0}, {2, 3, 1, 0, 6, 0},   {1, 5, 1, 0, 8, 1},
      {0, 5, 1, 0, 8, 0}, {2, 5, 1, 0, 8, 0}, {1, 2, 1, 1, 7, 0},   {0, 2, 1, 1, 7, 0},
      {1, 4, 1, 1, 1, 1}, {0, 0, 9, 0, 9, 0}, {1, 1, 12, 1, 12, 1},
  };
  // The routine takes an answer, a page and a cursor. Answers 2, 3 and 5 replace the page with 7,
  // 6 and 8; the others open the page given and keep the cursor given, as with answer 1, page 12,
  // cursor 1. Opening resets the cursor to 0, so the wanted cursor has to be written after it.
  // Mode 2 uses the save pages but still gets cursor 0 for answers 3 and 5.
  for (const Case& c : cases) {
    sh(kCardMode, c.mode);
    guest_call(tamenu_8002779c, {c.answer, c.page, c.cursor});
    EXPECT_EQ(cell(kCardPage), c.want_page) << c.mode << " " << c.answer;
    EXPECT_EQ(cell(kCardCursor), c.want_cursor) << c.mode << " " << c.answer;
  }
}

TEST_F(CardScreensTest, ReadyOrFiveAsLastAnswerGoesBackToTheSlotChoice) {
  sh(kCardMode, 1);
  for (uint32_t a = 0; a < 7; ++a) {
    // Set again in each round, because answers 1 and 5 move the page to 0 and would hide whether
    // the next answer moved it.
    sh(kCardPage, 9);
    sh(kAnswer, a);
    uint32_t v = guest_call(tamenu_80027878).v0;
    EXPECT_EQ(v, (a == 1 || a == 5) ? 1u : 0u) << a;
    EXPECT_EQ(cell(kCardPage), (a == 1 || a == 5) ? 0 : 9) << a;
  }
}

TEST_F(CardScreensTest, LeavingEndsTheRequestFreesTheBufferAndRestoresTheHandler) {
  enter(1);
  sh(kRequest + 2, 4);  // a write was running
  guest_call(tamenu_800281fc);
  // The wait has to come before the free: a transfer still running uses the buffer, and freeing it
  // first would let the heap hand out memory the card is still reading or filling.
  EXPECT_EQ(SlotLog::log, (Names{"card wait", "free", "page"}));
  EXPECT_EQ(log_.first("free")[0], kBuffer);
  EXPECT_EQ(pages_, Names{"LEFT"});
  EXPECT_EQ(cell(kRequest + 2), 0);
  EXPECT_EQ(lw(kHandler), kBefore);
  EXPECT_EQ(lhu(kPageId), 3u);
  EXPECT_EQ(lhu(kPagePrevious), 5u);
}

TEST_F(CardScreensTest, WithoutTheSaveBufferTheScreensAreNotEntered) {
  buffer_ = 0;
  // Marks the buffer cell and the state, so the checks below prove that a refused entry writes to
  // neither.
  sw(kCardBuffer, 0x12345678);
  for (uint32_t i = 0; i < 40; ++i) sb(kCardDelay + i, 0x77);
  const std::string path = ::testing::TempDir() + "card_screens_no_buffer.log";
  // Removes a log left by an earlier run, whose text could otherwise satisfy the search at the
  // end.
  std::remove(path.c_str());
  rt_log_to(path.c_str());
  guest_call(tamenu_80028270, {1});
  // Closed before the file is read, so the message has reached it.
  rt_log_close();
  EXPECT_EQ(sounds_, std::vector<uint32_t>{6});
  EXPECT_EQ(pages_, Names{});
  EXPECT_EQ(lw(kHandler), kBefore);
  EXPECT_EQ(lhu(kPageId), 661u);
  EXPECT_EQ(get_bytes(kCardDelay, 40), std::vector<uint8_t>(40, 0x77));
  EXPECT_EQ(lw(kCardBuffer), 0x12345678u);
  EXPECT_NE(read_file(path).find("save buffer"), std::string::npos);
}

// --- The flow

TEST_F(CardScreensTest, NothingRunsWhileTheDelayCountsDownNotEvenTheWatch) {
  enter(1);
  guest_call(tamenu_800276a0, {1});
  sh(kCardPending, 1);
  answer_ = 2;  // the card answers at once: page 7 once the watch runs
  // Both presses fall inside the delay: no sound, no cursor move, and the delay still reads 4 when
  // the loop starts.
  press(0x6000);
  press(0x20);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(cell(kCardDelay), 4 - i);
    frame();
  }
  EXPECT_EQ(cell(kCardPage), 1);
  EXPECT_EQ(cell(kCardPending), 1);
  EXPECT_EQ(cell(kCardCursor), 0);
  EXPECT_EQ(sounds_, std::vector<uint32_t>{});
  // Two presses and four frames make six calls, and the poll ran in each of them although the page
  // stood still.
  EXPECT_EQ(count("poll"), 6u);  // the poll runs on every call
  // The fifth frame finds the delay at 0, so the watch takes answer 2, opens page 7 and clears the
  // pending flag.
  frame();
  EXPECT_EQ(cell(kCardPage), 7);
  EXPECT_EQ(cell(kCardPending), 0);
}

TEST_F(CardScreensTest, LeftRightCancelConfirmInThatOrder) {
  struct Case {
    uint32_t buttons;
    std::vector<uint32_t> sounds;
    int32_t slot;
    uint32_t id;
  } cases[] = {
      {0x80 | 0x20 | 0x9000 | 0x6000, {6}, 0, 5},  // left from the first slot: refused
      {0x20 | 0x9000 | 0x6000, {0}, 1, 5},         // right
      {0x9000 | 0x6000, {3}, 0, 3},                // cancel leaves
      {0x1000, {3}, 0, 3},                         // triangle alone
      {0x6000, {5}, 0, 5},                         // confirm starts the check
      {0x2000, {5}, 0, 5},
      {0x10 | 0x40, {}, 0, 5},  // up and down do nothing
  };
  // The rows hold several buttons down at once to show the priority: the first match takes the
  // press and the rest is ignored. In the first row left is refused with sound 6, and that refusal
  // still uses up the press, so neither cancel nor confirm acts.
  for (const Case& c : cases) {
    sw(kHandler, kBefore);
    enter(1);
    settle();
    press(c.buttons);
    EXPECT_EQ(sounds_, c.sounds) << std::hex << c.buttons;
    EXPECT_EQ(cell(kCardSlot), c.slot) << std::hex << c.buttons;
    EXPECT_EQ(lhu(kPageId), c.id) << std::hex << c.buttons;
    // Page 1 is expected only where confirm bits come without cancel bits. 0x9000 | 0x6000 masks
    // to 0xf000, so those rows stay on page 0.
    EXPECT_EQ(cell(kCardPage), (c.buttons & 0xf000) == 0x6000 || c.buttons == 0x2000 ? 1 : 0);
  }
}

TEST_F(CardScreensTest, AMoveSoundsAndBrightensThePulseOnePastEitherEndIsRefused) {
  enter(1);
  settle();
  // 40 differs from the 100 a successful move writes, so a refused move can be recognised by the
  // 40 staying.
  sb(kPulseLevel, 40);
  press(0x20);
  EXPECT_EQ(cell(kCardSlot), 1);
  EXPECT_EQ(lbu(kPulseLevel), 100u);
  sb(kPulseLevel, 40);
  press(0x20);  // past the second
  EXPECT_EQ(cell(kCardSlot), 1);
  EXPECT_EQ(lbu(kPulseLevel), 40u);
  press(0x80);
  EXPECT_EQ(cell(kCardSlot), 0);
  EXPECT_EQ(sounds_, (std::vector<uint32_t>{0, 6, 0}));
  // The yes/no cursor moves the same way.
  on_page(1);
  sb(kPulseLevel, 40);
  // The cursor starts on the first box, so left is refused with sound 6 and right then moves it
  // with sound 0.
  press(0x80);
  press(0x20);
  EXPECT_EQ(cell(kCardCursor), 1);
  EXPECT_EQ(lbu(kPulseLevel), 100u);
  EXPECT_EQ(sounds_, (std::vector<uint32_t>{6, 0}));
}

TEST_F(CardScreensTest, ConfirmingASlotStartsTheCardCheckOfThatSlot) {
  enter(1);
  settle();
  press(0x20);
  forget();
  press(0x4000);
  // A button call: nothing drawn after the page is opened.
  EXPECT_EQ(SlotLog::log, (Names{"poll", "sound", "card wait", "request", "poll", "page"}));
  // Index 3 is the request in the order checked above, and index 4 is the poll that follows it at
  // once.
  EXPECT_EQ(SlotLog::args[3][1], 4u);  // slot 2: card 4
  EXPECT_EQ(SlotLog::args[4][0], kRequest);
  EXPECT_EQ(cell(kCardPending), 1);
  EXPECT_EQ(cell(kCardPage), 1);
  EXPECT_EQ(pages_, Names{"SAVE1"});
}

TEST_F(CardScreensTest, SavingOverAnExistingFileAsksAgainThenWrites) {
  enter(1);
  on_page(1);
  exists_ = 1;
  answer_ = 1;
  press(0x6000);
  EXPECT_EQ(count("build"), 1u);
  EXPECT_EQ(log_.first("exists")[0], kRequest);
  EXPECT_EQ(log_.first("exists")[1], kCardFileName);
  EXPECT_EQ(cell(kCardPage), 2);
  // The question opens on its second box, so a confirm pressed again by habit does not overwrite;
  // the player first has to move left.
  EXPECT_EQ(cell(kCardCursor), 1);
  // 5 is the confirm and 6 comes from the opening of page 2.
  EXPECT_EQ(sounds_, (std::vector<uint32_t>{5, 6}));
  EXPECT_EQ(count("save"), 0u);
  settle();
  press(0x80);  // to yes
  forget();
  press(0x6000);
  EXPECT_EQ(count("exists"), 0u);  // page 2 does not ask again
  // Counted since the forget() just above, so this is a second build: the yes on page 2 prepares
  // the save data again right before the write.
  EXPECT_EQ(count("build"), 1u);
  EXPECT_EQ(log_.first("save"), (std::array<uint32_t, 4>{kRequest, kCardFileName, kBuffer, 5}));
  EXPECT_EQ(cell(kCardPage), 3);
  EXPECT_EQ(pages_, Names{"SAVE3"});
}

TEST_F(CardScreensTest, AShortExistingFileEndsOnTheFailurePageNotTheSavedOne) {
  // The card layer reports a write into an existing file of fewer than five
  // blocks as failed (an answer other than 1), planted here.
  enter(1);
  on_page(1);
  exists_ = 1, answer_ = 1;
  press(0x6000);
  settle();
  press(0x80);
  press(0x6000);  // the overwrite question's yes
  EXPECT_EQ(count("save"), 1u);
  EXPECT_EQ(cell(kCardPage), 3);
  settle();
  sh(kLayerAnswer, 2);
  frame();
  EXPECT_EQ(cell(kCardPage), 9);
  EXPECT_EQ(lhu(kPageId), 5u);  // still on the card screens
}

TEST_F(CardScreensTest, TheSecondBoxOfAQuestionGoesBackToTheSlotChoice) {
  for (uint32_t mode : {0u, 1u}) {
    enter(mode);
    on_page(1);
    answer_ = 1;
    press(0x20);
    press(0x6000);
    EXPECT_EQ(cell(kCardPage), 0) << mode;
    EXPECT_EQ(count("build") + count("save") + count("load") + count("exists"), 0u);
    // Back to no news, so the next round enters and settles without an answer from this one.
    answer_ = 0;
  }
}

TEST_F(CardScreensTest, StartResultsOpenTheirPages) {
  struct Case {
    uint32_t result;
    int32_t page;
  } cases[] = {{2, 9}, {1, 12}, {3, 10}, {0, 3}, {7, 3}};
  // Results 1, 2 and 3 have pages of their own, 12, 9 and 10; another result, 0 or 7 here, counts
  // as started and opens page 3. Loading and saving share this mapping and pass the same four
  // arguments.
  for (uint32_t mode : {0u, 1u}) {
    for (const Case& c : cases) {
      enter(mode);
      on_page(1);
      answer_ = 1;
      started_ = c.result;
      press(0x6000);
      EXPECT_EQ(cell(kCardPage), c.page) << mode << " " << c.result;
      EXPECT_EQ(count(mode == 0 ? "load" : "save"), 1u);
      EXPECT_EQ(log_.first(mode == 0 ? "load" : "save"),
                (std::array<uint32_t, 4>{kRequest, kCardFileName, kBuffer, 5}));
      answer_ = 0;
    }
  }
}

TEST_F(CardScreensTest, TheCompletionWaitsSavesOrInstallsAndLeaves) {
  // Saving: 0 waits, 1 gives page 4, anything else page 9.
  enter(1);
  on_page(3);
  sh(kLayerAnswer, 0);
  frame();
  // A confirm does not end the wait; only the layer's answer moves page 3 on.
  press(0x6000);
  EXPECT_EQ(cell(kCardPage), 3);
  sh(kLayerAnswer, 1);
  frame();
  EXPECT_EQ(cell(kCardPage), 4);
  on_page(3);
  sh(kLayerAnswer, 4);
  frame();
  EXPECT_EQ(cell(kCardPage), 9);
  // Loading: the check value right installs and leaves.
  sw(kHandler, kBefore);
  enter(0);
  on_page(3);
  sh(kLayerAnswer, 1);
  check_ = 1;
  frame();
  // The check is given the address 512 bytes into the buffer, while the load itself was given the
  // buffer's start.
  EXPECT_EQ(log_.first("check")[0], kBuffer + 512);
  EXPECT_EQ(count("install"), 1u);
  EXPECT_EQ(lhu(kPageId), 3u);
  EXPECT_EQ(lw(kHandler), kBefore);
  EXPECT_EQ(log_.first("free")[0], kBuffer);
  // The check value wrong: page 9, nothing installed.
  sw(kHandler, kBefore);
  enter(0);
  on_page(3);
  // The layer's answer is still the 1 set above, so the failed check alone sends this load to page
  // 9.
  check_ = 0;
  frame();
  EXPECT_EQ(cell(kCardPage), 9);
  EXPECT_EQ(count("install"), 0u);
  EXPECT_EQ(lw(kHandler), 0x80028138u);
}

TEST_F(CardScreensTest, TheFormatOpensTheQuestionOrItsFailure) {
  enter(1);
  sh(kCardSlot, 1);
  for (uint32_t r : {1u, 0u}) {
    formatted_ = r;
    on_page(5);
    // No button is needed: page 5 formats on the first call after its delay.
    frame();
    EXPECT_EQ(log_.first("format")[0], 4u);
    // Success returns to the question on page 1, failure goes to page 11.
    EXPECT_EQ(cell(kCardPage), r ? 1 : 11);
  }
  // The format page opens only through the yes of a result page when saving.
  on_page(6);
  press(0x6000);
  EXPECT_EQ(cell(kCardPage), 5);
}

TEST_F(CardScreensTest, TheWatchTurnsCardAnswersIntoPages) {
  struct Case {
    uint32_t mode, page, answer, pending;
    int32_t want_page, want_pending;
    bool input_runs;
  } cases[] = {
      {1, 1, 0, 1, 1, 1, false},  // still pending: the page waits
      {1, 1, 0, 0, 1, 0, true},   // no news and nothing pending
      {1, 1, 1, 1, 1, 0, true},   // ready: the question's own input
      {1, 1, 2, 1, 7, 0, false},
      {1, 1, 3, 0, 6, 1, false},  // answer 3 marks the check pending again
      {1, 1, 4, 1, 1, 0, false},
      {1, 1, 5, 1, 8, 1, false},  // and so does 5 away from page 8
      {1, 8, 5, 0, 8, 0, true},   // page 8 itself goes on
      {1, 1, 6, 1, 1, 0, false},  // past the table
  };
  for (const Case& c : cases) {
    enter(c.mode);
    on_page(c.page);
    // Set only after the page has settled, and reset at the end of the round, so the page under
    // test is not changed by an answer before the press.
    answer_ = c.answer;
    sh(kCardPending, c.pending);
    press(0x20);  // a move if the page's input runs
    EXPECT_EQ(cell(kCardPage), c.want_page) << c.answer << " on " << c.page;
    // The pending flag after answer 3 is checked in the next test.
    if (c.answer != 3) {
      EXPECT_EQ(cell(kCardPending), c.want_pending) << c.answer;
    }
    // The press to the right gives a sound only if the page's own input ran, so silence shows that
    // the watch used up the call.
    EXPECT_EQ(!sounds_.empty(), c.input_runs) << c.answer << " on " << c.page;
    answer_ = 0;
  }
}

TEST_F(CardScreensTest, AnAnswerThreeMarksTheCheckPendingOnEveryPoll) {
  enter(1);
  answer_ = 3;
  // Three frames stay inside the delay of 4 that the entry set, so the page's watch cannot have
  // run: the flag is set by the poll itself, and clearing it before each frame shows that every
  // poll does so.
  for (int i = 0; i < 3; ++i) {
    sh(kCardPending, 0);
    frame();
    EXPECT_EQ(cell(kCardPending), 1);
  }
}

TEST_F(CardScreensTest, ResultPageConfirms) {
  // The confirm of 80027d6c: second box leaves, first the slot choice; the
  // one of 80027da8 offers the format when saving.
  enter(1);
  on_page(10);
  press(0x6000);
  EXPECT_EQ(cell(kCardPage), 0);
  on_page(10);
  press(0x20);
  press(0x6000);
  EXPECT_EQ(lhu(kPageId), 3u);
  sw(kHandler, kBefore);
  enter(1);
  on_page(6);
  // With saving, the second box of page 6 returns to the slot choice, while its first box leads to
  // the format. With loading, below, the first box returns to the slot choice and the second
  // leaves the screens.
  press(0x20);
  press(0x6000);
  EXPECT_EQ(cell(kCardPage), 0);
  enter(0);
  on_page(6);
  press(0x6000);
  EXPECT_EQ(cell(kCardPage), 0);
  on_page(6);
  press(0x20);
  press(0x6000);
  EXPECT_EQ(lhu(kPageId), 3u);
  // Message pages: any of the four buttons, with the confirm sound.
  sw(kHandler, kBefore);
  enter(1);
  on_page(9);
  // 0x10 is a direction and not one of the four buttons from 0x1000 to 0x8000, so the message
  // stays.
  press(0x10);
  EXPECT_EQ(cell(kCardPage), 9);
  press(0x8000);
  EXPECT_EQ(cell(kCardPage), 0);
  EXPECT_EQ(sounds_, std::vector<uint32_t>{5});
  on_page(4);
  press(0x1000);
  EXPECT_EQ(lhu(kPageId), 3u);
}

TEST_F(CardScreensTest, AnUnknownBehaviourGoesToTheJumpDispatch) {
  static uint32_t reached;
  reached = 0;
  plant(0x80015000, [](CPU* cpu) {
    reached = 1;
    // Continues at the caller's return address; without this the planted routine would not hand
    // control back to the handler.
    cpu->pc = cpu->ra();
  });
  enter(1);
  settle();
  // Replaces the behaviour of page 0 after the entry, so the handler has to look the address up in
  // the table on each call.
  sw(0x800551e4, 0x80015000);
  frame();
  EXPECT_EQ(reached, 1u);
}

// --- The choice boxes

class CardBoxesTest : public CardScreensTest {
 protected:
  // The drawing calls of one frame: pulse and shade with their boxes.
  struct Mark {
    std::string what;
    uint32_t box, level;
    bool operator==(const Mark&) const = default;
  };
  // Keeps the order of the calls, and takes the box from the second argument and the level from
  // the third. For a pulse that third value is the address of the pulse record, not a brightness.
  std::vector<Mark> marks() const {
    std::vector<Mark> out;
    for (size_t i = 0; i < SlotLog::log.size(); ++i) {
      const std::string& n = SlotLog::log[i];
      if (n == "pulse" || n == "shade" || n == "notice")
        out.push_back({n, SlotLog::args[i][1], SlotLog::args[i][2]});
    }
    return out;
  }
};

TEST_F(CardBoxesTest, TheChosenBoxPulsesTheOtherShadesAtHalf) {
  enter(1);
  on_page(6);  // drawing entry 0x80027614: the cursor's box
  for (uint32_t cursor : {0u, 1u}) {
    sh(kCardCursor, cursor);
    forget();
    frame();
    // A box is four halfwords, 8 bytes. Cursor 1 pulses the box at kCardBoxes + 8 and shades the
    // one at 8 * (1 ^ 1) = 0.
    EXPECT_EQ(marks(), (std::vector<Mark>{{"pulse", kCardBoxes + 8 * cursor, 0x80070aa8},
                                          {"shade", kCardBoxes + 8 * (cursor ^ 1), 128}}));
    EXPECT_EQ(log_.first("colour")[0], 0x808080u);
    EXPECT_EQ(log_.first("font")[0], 0u);
    EXPECT_EQ(log_.first("page frame")[0], kSlotEntry);
  }
}

TEST_F(CardBoxesTest, APendingCheckDarkensBothWithTheNoticeLine) {
  enter(1);
  on_page(1);
  sh(kCardSlot, 1);
  sh(kCardPending, 1);
  answer_ = 0;
  forget();
  frame();
  // While the check is pending both boxes are shaded at 255 and neither pulses. The notice's box
  // address is taken from the log itself, because what counts is its contents, compared below
  // through the copy made during the call.
  EXPECT_EQ(marks(), (std::vector<Mark>{{"shade", 0x80070990, 128},
                                        {"notice", log_.first("notice")[1], 0x707070},
                                        {"shade", kCardBoxes, 255},
                                        {"shade", kCardBoxes + 8, 255}}));
  EXPECT_EQ(log_.first("notice")[3], 0x800a6d04u);
  EXPECT_EQ(notice_box_, (std::array<uint32_t, 4>{0, 350, 640, 356}));
  // Once the flag clears the cursor's box pulses again.
  sh(kCardPending, 0);
  forget();
  frame();
  EXPECT_EQ(marks(), (std::vector<Mark>{{"shade", 0x80070990, 128},
                                        {"pulse", kCardBoxes, 0x80070aa8},
                                        {"shade", kCardBoxes + 8, 128}}));
}

TEST_F(CardBoxesTest, EachDrawingEntryMarksItsBoxes) {
  struct Case {
    uint32_t mode, page;
    std::vector<Mark> marks;
  } cases[] = {
      {1, 0, {{"pulse", kCardBoxes + 8, 0x80070aa8}, {"shade", kCardBoxes, 128}}},  // slot 1
      {1,
       2,
       {{"shade", 0x800709c0, 255},
        {"pulse", kCardBoxes, 0x80070aa8},
        {"shade", kCardBoxes + 8, 128}}},
      {0,
       2,
       {{"shade", 0x800709b0, 255},
        {"pulse", kCardBoxes, 0x80070aa8},
        {"shade", kCardBoxes + 8, 128}}},
      {1, 3, {{"pulse", 0x800709d0, 0x80070aa8}}},
      {1, 4, {{"shade", 0x800709a0, 255}}},
      {1, 7, {}},
      {1, 10, {}},
      {1, 11, {}},
      {1, 12, {}},
  };
  for (const Case& c : cases) {
    enter(c.mode);
    // Opened without settling, so these frames draw while the delay is running: the delay holds
    // back input and the watch but not the drawing, and the page cannot move on before its marks
    // are checked.
    guest_call(tamenu_800276a0, {c.page});
    // On page 0 the slot, not the cursor, picks the pulsing box, so the second box is expected
    // there; the question on page 2 ignores the slot and follows the cursor at 0.
    sh(kCardSlot, 1);
    forget();
    frame();
    EXPECT_EQ(marks(), c.marks) << c.mode << " " << c.page;
    // The frame is drawn once even on pages without marks, including 10 to 12, which lie past the
    // ten entries of the drawing table.
    EXPECT_EQ(count("page frame"), 1u) << c.page;
  }
}

TEST_F(CardBoxesTest, ButtonCallsDrawNothingAndKeepTheDelay) {
  enter(1);
  press(0x10);
  sw(kInput, kInputRepeat);
  guest_call(tamenu_80028138, {kInput});
  // Neither the press nor the repeat took anything off the 4 set by the entry.
  EXPECT_EQ(cell(kCardDelay), 4);
  EXPECT_EQ(count("pulse") + count("shade") + count("page frame") + count("colour"), 0u);
}

// --- The trade's entry and the card-request routines

TEST_F(CardScreensTest, TheTradeIsEnteredOverTheCurrentHandler) {
  for (uint32_t a = 0x80080600; a < 0x80080670; ++a) sb(a, 0x5A);
  // The first two values become the rectangle's corner, and the last two are passed packed in one
  // word, 511 << 16 | 640.
  sh(0x800a768c, 832), sh(0x800a768e, 256), sh(0x800a7690, 640), sh(0x800a7692, 511);
  sb(0x800584e9, 0);
  log_.add(TA_SLOT(tamenu_80014920), "trade page");
  sh(kPageId, 661);
  guest_call(tamenu_80014acc);
  EXPECT_EQ(lw(0x80080680), kBefore);
  EXPECT_EQ(lw(kHandler), 0x8001499cu);
  EXPECT_EQ(lhu(kPageId), 7u);
  EXPECT_EQ(lhu(kPagePrevious), 661u);
  // The 112 bytes end at 0x80080670, just before the buffer's address and the saved handler, which
  // have to survive the clearing.
  EXPECT_EQ(get_bytes(0x80080600, 112), std::vector<uint8_t>(112, 0));
  EXPECT_EQ(lbu(0x800584e9), 1u);
  EXPECT_EQ(lw(0x80080670), kBuffer);
  EXPECT_EQ(rect_, (std::array<uint32_t, 4>{832, 256, 64, 256}));
  EXPECT_EQ(log_.first("text image")[1], 511u << 16 | 640u);
  EXPECT_EQ(log_.first("trade page")[0], 0u);
  EXPECT_EQ(log_.first("alloc")[0], 40960u);
  // No buffer: 0 is stored and the trade is up all the same.
  buffer_ = 0;
  guest_call(tamenu_80014acc);
  EXPECT_EQ(lw(0x80080670), 0u);
  EXPECT_EQ(lw(kHandler), 0x8001499cu);
}

TEST_F(CardScreensTest, TheTradeHandlerChecksActsAndDrawsOnEveryCall) {
  log_.add(TA_SLOT(tamenu_800143ac), "card check");
  log_.add(TA_SLOT(tamenu_80014808), "actions");
  log_.add(TA_SLOT(tamenu_80014344), "drawing");
  // Unlike the card screens' handler, which skips drawing on button calls, this one runs all three
  // steps in the same order for each of these message kinds.
  for (uint32_t kind : {3u, 24u, 25u, 26u}) {
    forget();
    sw(kInput, kind);
    guest_call(tamenu_8001499c, {kInput});
    EXPECT_EQ(SlotLog::calls(),
              (Calls{{"card check", kInput, 0}, {"actions", kInput, 0}, {"drawing", kInput, 0}}))
        << kind;
  }
}

TEST_F(CardScreensTest, ARequestIsClearedAndEnded) {
  for (uint32_t a = kInput; a < kInput + 16; ++a) sb(a, 0x5A);
  // Called 4 bytes in, with filled bytes on both sides, so clearing more or less than the six
  // bytes of a request would show.
  guest_call(tamenu_8001b9f0, {kInput + 4});
  EXPECT_EQ(get_bytes(kInput, 16), (std::vector<uint8_t>{0x5A, 0x5A, 0x5A, 0x5A, 0, 0, 0, 0, 0, 0,
                                                         0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A}));
  sh(kInput + 2, 4), sh(kInput + 4, 1);
  EXPECT_EQ(guest_call(tamenu_8001bc40, {kInput}).v0, 1u);  // the wait's answer
  // Ending a request clears its state but keeps its last answer, so the answer can still be read
  // afterwards.
  EXPECT_EQ(lhu(kInput + 2), 0u);
  EXPECT_EQ(lhu(kInput + 4), 1u);
  EXPECT_EQ(count("card wait"), 1u);
  guest_call_at(0x8001a8b8, {0x1234});
  // Only the low byte is stored: 0x1234 leaves 0x34.
  EXPECT_EQ(lbu(0x800584e9), 0x34u);
}

}  // namespace
