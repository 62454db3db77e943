// The career executable's run of screens: the set-up and the first page's
// resume code, the frame loop and its end, and the screen step with the
// handler protocol, the input hold-off and the page timer. The page engine,
// the screens and the controller library stand in; the handlers are the
// tests' own, planted at guest addresses.
#include "game/tamenu/program/screens.h"
#include "game/tamenu/tamenu_data.h"
#include "screen_run_test.routines.h"
#include "tests/game/tamain/physics/physics_kit.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// --- The set-up, the run and its end

class ScreenSetUpTest : public TamenuCareerTest {
 protected:
  void SetUp() override {
    TamenuCareerTest::SetUp();
    for (const auto& [slot, name] : std::vector<std::pair<NativeFn*, const char*>>{
             {&TA_SLOT(tamenu_80018618), "data"}, {&TA_SLOT(tamenu_800231ac), "graphics"},
             {&TA_SLOT(tamenu_800178ec), "page context"}, {&TA_SLOT(tamenu_8002325c), "controllers"},
             {&TA_SLOT(tamenu_80018278), "links"}, {&TA_SLOT(tamenu_80011808), "car list"},
             {&TA_SLOT(tamenu_80023484), "defaults"}})
      calls_.add(*slot, name, 0, [this, name = std::string(name)](CPU*) {
        // The capture turns name into a std::string, so this compares text and not pointers.
        // Reading the handler word during the links step shows that it was installed before that
        // step, which a check after the whole set-up could not tell.
        if (name == "links") handler_at_links_ = lw(kScreenRecord + kScreenHandler);
      });
    // The record and the marker are copied at the moment the first page is opened, so the tests
    // judge what that page would find and not what is left once the set-up has returned.
    calls_.add(TA_SLOT(tamenu_80023520), "first page", 0, [this](CPU*) {
      record_ = get_bytes(kScreenRecord, 32);
      marker_ = lw(kTamenuResumeMarker);
    });
  }
  SlotLog calls_;
  uint32_t handler_at_links_ = 0, marker_ = 0;
  std::vector<uint8_t> record_;
};

TEST_F(ScreenSetUpTest, TheSetUpClearsTheRecordInstallsTheFirstHandlerAndOpensTheFirstPage) {
  // The record and the three cells start with values other than the expected ones, so a byte that
  // the set-up leaves alone shows up as a mismatch.
  for (uint32_t i = 0; i < 32; ++i) sb(kScreenRecord + i, 0xEE);
  sw(kPageContextStarted, 9);
  sw(kPointerItemCount, 5);
  sw(kPointerItems, 0x80123000);
  guest_call(tamenu_80017704);
  EXPECT_EQ(calls_.log, (Names{"data", "graphics", "page context", "controllers", "links",
                               "car list", "defaults", "first page"}));
  EXPECT_EQ(handler_at_links_, 0x8001fda4u);
  std::vector<uint8_t> want(32, 0);
  // The handler word sits at offset 20 with its low byte first: a4 fd 01 80 reads as 0x8001fda4.
  // The other 28 bytes have to be zero.
  want[20] = 0xa4, want[21] = 0xfd, want[22] = 0x01, want[23] = 0x80;
  EXPECT_EQ(record_, want);
  EXPECT_EQ(lw(kPageContextStarted), 0u);
  EXPECT_EQ(lw(kPointerItemCount), 0u);
  EXPECT_EQ(lw(kPointerItems), 0u);
}

TEST_F(ScreenSetUpTest, TheFirstEntryMarksTheRecordAndLaterOnesTakeTheStoredCode) {
  // The stored code counts when the marker cell shares at least one bit with 0x10c40037; otherwise
  // code 4 is used and the marker is ORed in. 0xEF3BFFC8 is the exact complement, so it shares no
  // bit and becomes 0xFFFFFFFF. The last row shows that a stored 0xFFFF is passed zero-extended,
  // not as -1.
  const struct {
    uint32_t marker;
    uint16_t code;
    uint32_t code_used, marker_after;
  } cases[] = {{0, 5, 4, 0x10c40037},          // the first entry: the title page
               {0x10c40037, 5, 5, 0x10c40037},  // a later one
               {0x00000001, 5, 5, 0x00000001},  // one bit is enough, and kept as it is
               {0xEF3BFFC8, 9, 4, 0xFFFFFFFF},  // every bit but the marker's
               {0x10000000, 0xFFFF, 0xFFFF, 0x10000000}};
  for (const auto& c : cases) {
    sw(kTamenuResumeMarker, c.marker);
    sh(kTamenuResumeCode, c.code);
    // The log grows over the cases. Eight new entries mean that the set-up ran in full, so the
    // last a0 belongs to this case's first page and not to an earlier one.
    size_t before = calls_.log.size();
    guest_call(tamenu_80017704);
    ASSERT_EQ(calls_.log.size(), before + 8);
    EXPECT_EQ(calls_.a0s.back(), c.code_used) << std::hex << c.marker;
    EXPECT_EQ(marker_, c.marker_after) << std::hex << c.marker;
  }
}

TEST_F(TamenuCareerTest, TheRunOfScreensAndItsEndCallTheirStepsInOrder) {
  SlotLog calls;
  calls.add(TA_SLOT(tamenu_800452ac), "heap reset");
  calls.add(TA_SLOT(tamenu_80017704), "set-up");
  calls.add(TA_SLOT(tamenu_8001781c), "frames");
  calls.add(TA_SLOT(tamenu_80017958), "teardown");
  // The extra entry follows the step's own name in the log and records the cell as this step sees
  // it. The cell starts at 1 below, so "context 0" proves that it was cleared before the links are
  // released.
  calls.add(TA_SLOT(tamenu_80018450), "links released", 0,
            [](CPU*) { SlotLog::log.push_back("context " + std::to_string(lw(kPageContextStarted))); });
  calls.add(TA_SLOT(tamenu_80012224), "fade-out");
  sw(kPageContextStarted, 1);
  guest_call(tamenu_800124cc);
  EXPECT_EQ(calls.log, (Names{"heap reset", "set-up", "frames", "teardown", "links released",
                              "context 0", "fade-out"}));
}

// --- The frame loop

class FrameLoopTest : public TamenuCareerTest {
 protected:
  void SetUp() override {
    TamenuCareerTest::SetUp();
    calls_.add(TA_SLOT(tamenu_8002394c), "work", 0, [this](CPU*) {
      if (++frames_ == exit_at_) sw(kExitFlags, 0x80000002);
    });
    for (const auto& [slot, name] : std::vector<std::pair<NativeFn*, const char*>>{
             {&TA_SLOT(tamenu_80032368), "apply"}, {&TA_SLOT(tamenu_8004ae3c), "sync"},
             {&TA_SLOT(tamenu_8004ec50), "blank"}, {&TA_SLOT(tamenu_800177f4), "upload"},
             {&TA_SLOT(tamenu_80041074), "pads"}, {&TA_SLOT(tamenu_800323a8), "switch"},
             {&TA_SLOT(tamenu_80032430), "display"}, {&TA_SLOT(tamenu_8001bcfc), "closing"}})
      calls_.add(*slot, name);
  }
  // The log with each call's a0 where the loop passes one.
  Names log() const {
    // Arguments are added just for the calls where they are part of the expected result. The pads,
    // upload and closing entries stay bare, so whatever happens to be in a0 there cannot fail a
    // comparison.
    Names out;
    for (size_t i = 0; i < calls_.log.size(); ++i) {
      const std::string& n = calls_.log[i];
      out.push_back(n == "pads" || n == "upload" || n == "closing" ? n
                                                                    : n + " " + std::to_string(calls_.a0s[i]));
    }
    return out;
  }
  SlotLog calls_;
  int frames_ = 0, exit_at_ = 0;
};

// The first frame is drawn ahead of the loop and has its own order: work gets 1 instead of 0, and
// neither pads, switch nor display is called.
const Names kFirstFrame = {"work 1", "apply 1", "sync 0", "blank 0", "upload", "apply 1", "sync 0"};
const Names kFrame = {"pads", "work 0", "blank 0", "switch 0", "display 1", "upload", "apply 1"};
const Names kEnd = {"closing", "sync 0"};

TEST_F(FrameLoopTest, FramesRunUntilAScreenSetsBit31ThatFrameCompleted) {
  exit_at_ = 3;
  sw(kExitFlags, 1);  // bit 0 alone ends nothing
  EXPECT_EQ(guest_call(tamenu_8001781c).v0, 0u);
  Names want = kFirstFrame;
  // Work runs once in the first frame, so its third call falls in the second pass of the loop.
  // That pass still goes through to its last step, which gives two full frames before the closing
  // calls.
  for (int i = 0; i < 2; ++i) want.insert(want.end(), kFrame.begin(), kFrame.end());
  want.insert(want.end(), kEnd.begin(), kEnd.end());
  EXPECT_EQ(log(), want);
}

TEST_F(FrameLoopTest, Bit31SetByTheFirstPageLeavesOnlyTheFirstAndTheClosingFrames) {
  // The flag is set before the loop is entered, so the expected log has no entry from kFrame: the
  // exit test comes before a pass, not after it.
  sw(kExitFlags, 0x80000000);
  guest_call(tamenu_8001781c);
  Names want = kFirstFrame;
  want.insert(want.end(), kEnd.begin(), kEnd.end());
  EXPECT_EQ(log(), want);
}

// --- The screen step

constexpr uint32_t kHandlerA = 0x80004000, kHandlerB = 0x80004010;
constexpr uint32_t kSlot = 0x80123450;

// One entry per call of a planted handler, with the argument registers as they were on entry.
struct HandlerCall {
  char who;
  uint32_t a0, a1, a2, a3;
  size_t logged;  // stand-in calls made before it
};
// The planted handlers are plain functions without access to the fixture, so they report through
// globals. These outlive a test, which is why SetUp has to reset them.
std::vector<HandlerCall> g_handled;
uint32_t g_install_on_pad = 0;  // a handler address the first handler installs on a pad message

void handler(CPU* cpu, char who) {
  g_handled.push_back({who, cpu->a0(), cpu->a1(), cpu->a2(), cpu->a3(), SlotLog::log.size()});
  // Acts as a screen that moves on when it gets input: it replaces the handler and raises the exit
  // flag in the middle of the step. It stays passive while g_install_on_pad is 0.
  if (cpu->a0() == kPadMessage && g_install_on_pad != 0) {
    sw(kScreenRecord + kScreenHandler, g_install_on_pad);
    sw(kExitFlags, 0x80000002);
  }
}
void handler_a(CPU* cpu) { handler(cpu, 'A'); }
void handler_b(CPU* cpu) { handler(cpu, 'B'); }

class ScreenStepTest : public TamenuCareerTest {
 protected:
  void SetUp() override {
    TamenuCareerTest::SetUp();
    g_handled.clear();
    g_install_on_pad = 0;
    plant(kHandlerA, handler_a);
    plant(kHandlerB, handler_b);
    sw(kScreenRecord + kScreenHandler, kHandlerA);
    sw(kDrawSlot, kSlot);
    // 0 and 4 are the idle values of the two reset cells, and the step puts them back after acting
    // on a request. With them in place no reset call gets into the logs of the other tests.
    sw(kPadReset1, 0);
    sw(kPadReset2, 4);
    sw(kInputHoldOff, 0);
    sb(kSecondInput, 0);
    sb(kPageTimerOn, 0);
    // The high nibble of a port's second byte is the device type, here 4 and 7. Type 1 would keep
    // the step from decoding that port.
    sb(kPortData + 1, 0x41);
    sb(kPortData + 64 + 1, 0x73);
    calls_.add(TA_SLOT(tamenu_80041198), "pad reset");
    // The pad number is divided by four to get the port: 0 gives kPortData and 4 gives the block
    // 64 bytes further on.
    calls_.add(TA_SLOT(tamenu_8004124c), "pad data", 0,
               [](CPU* cpu) { cpu->v0() = kPortData + 64 * (cpu->a0() >> 2); });
    calls_.add(TA_SLOT(tamenu_8004128c), "pad decode");
    // With send_pad_ set, this delivers a pad message from inside the map input, through the
    // handler address found in the record at that moment. The handler can therefore change the
    // record before the step sends its own frame message.
    calls_.add(TA_SLOT(tamenu_80028b18), "map input", 0, [this](CPU* cpu) {
      if (send_pad_) {
        sw(kPadMessage + kInputKind, kInputPressed);
        cpu->a0() = kPadMessage;
        rt_call(cpu, lw(kScreenRecord + kScreenHandler));
      }
    });
    calls_.add(TA_SLOT(tamenu_80028ce0), "link lookup");
    calls_.add(TA_SLOT(tamenu_80028d40), "pointer layer");
    calls_.add(TA_SLOT(tamenu_80028f94), "position");
    calls_.add(TA_SLOT(tamenu_80026500), "timer fired");
  }
  size_t count(const std::string& name) const {
    return size_t(std::count(calls_.log.begin(), calls_.log.end(), name));
  }
  SlotLog calls_;
  bool send_pad_ = false;
};

TEST_F(ScreenStepTest, TheHandlerGetsTheFrameMessageBetweenThePointerLayerAndThePositionRecord) {
  // The high half is deliberately not zero. The sign-extended half, the zero-extended half and the
  // whole word then give three different values, 0xFFFFFFF6, 0xFFF6 and 0x0001FFF6, so a mix-up
  // between the receivers is caught.
  sw(kPointerX, 0x0001FFF6);  // low half -10
  sw(kPointerY, 0x00000123);
  // A value other than 1 shows that the pointer layer's fourth argument is the byte itself and not
  // a flag made from it.
  sb(kPageTimerOn, 5);
  guest_call(tamenu_80024488);
  // The positions in this list are the indexes used for args below: 4 is the map input, 6 the
  // pointer layer and 7 the position record.
  EXPECT_EQ(calls_.log, (Names{"pad data", "pad decode", "pad data", "pad decode", "map input",
                               "link lookup", "pointer layer", "position"}));
  EXPECT_EQ(calls_.args[1], (std::array<uint32_t, 4>{kPadRecord1, kPortData, 0, 0}));
  EXPECT_EQ(calls_.args[2][0], 4u);
  EXPECT_EQ(calls_.args[3], (std::array<uint32_t, 4>{kPadRecord2, kPortData + 64, 0, 0}));
  EXPECT_EQ(calls_.args[4][0], kPadRecord1);
  EXPECT_EQ(calls_.args[4][1], 0u);
  // Drawn at the sign-extended halves; the handler gets them zero-extended.
  EXPECT_EQ(calls_.args[6], (std::array<uint32_t, 4>{kSlot, 0xFFFFFFF6, 0x123, 5}));
  EXPECT_EQ(calls_.first_stack("pointer layer")[0], 1u);
  ASSERT_EQ(g_handled.size(), 1u);
  EXPECT_EQ(g_handled[0].logged, 7u);  // after the pointer layer
  EXPECT_EQ(g_handled[0].a0, kFrameMessage);
  EXPECT_EQ(g_handled[0].a1, 0xFFF6u);
  EXPECT_EQ(g_handled[0].a2, 0x123u);
  EXPECT_EQ(g_handled[0].a3, kHandlerA);
  EXPECT_EQ(lw(kFrameMessage), 3u);
  EXPECT_EQ(lw(kFrameMessage + 4), kSlot);
  EXPECT_EQ(lhu(kFrameMessage + 12), 0xFFF6u);
  EXPECT_EQ(lhu(kFrameMessage + 14), 0x123u);
  EXPECT_EQ(calls_.args[7][0], 0x0001FFF6u);  // the position record takes the words
  EXPECT_EQ(calls_.args[7][1], 0x123u);
  EXPECT_EQ(calls_.args[7][2], 1u);
}

TEST_F(ScreenStepTest, AHandlerInstalledDuringAPadMessageGetsThatFramesMessage) {
  send_pad_ = true;
  g_install_on_pad = kHandlerB;
  guest_call(tamenu_80024488);
  ASSERT_EQ(g_handled.size(), 2u);
  EXPECT_EQ(g_handled[0].who, 'A');
  EXPECT_EQ(g_handled[0].a0, kPadMessage);
  EXPECT_EQ(g_handled[1].who, 'B');
  EXPECT_EQ(g_handled[1].a0, kFrameMessage);
  // The fourth argument is the address of the handler being called, so it has to follow the newly
  // installed one as well.
  EXPECT_EQ(g_handled[1].a3, kHandlerB);
  EXPECT_EQ(lw(kExitFlags), 0x80000002u);  // the step still completes its frame
  EXPECT_EQ(count("position"), 1u);
}

TEST_F(ScreenStepTest, AHoldOffOfFourSkipsMapInputAndLinkLookupForFourFrames) {
  sw(kInputHoldOff, 4);
  std::vector<uint32_t> hold;
  for (int i = 0; i < 5; ++i) {
    guest_call(tamenu_80024488);
    hold.push_back(lw(kInputHoldOff));
    // The cell is tested before it is lowered: frames 0 to 3 start with 4, 3, 2 and 1 and are
    // skipped, and frame 4 starts with 0 and takes input. The cell then stays at 0 and does not
    // wrap.
    EXPECT_EQ(count("map input"), i < 4 ? 0u : 1u) << i;
    EXPECT_EQ(count("link lookup"), i < 4 ? 0u : 1u) << i;
  }
  EXPECT_EQ(hold, (std::vector<uint32_t>{3, 2, 1, 0, 0}));
  // The hold-off stops input only; the handler still gets its frame message in each of the five
  // frames.
  EXPECT_EQ(g_handled.size(), 5u);
}

TEST_F(ScreenStepTest, ThePageTimerCountsDownAndFiresOnceInTheFrameAfterZero) {
  sb(kPageTimerOn, 1);
  sh(kScreenRecord + kScreenTimer, 3);
  // Starting from 0 shows that the countdown itself raises the counting cell. That cell is what
  // separates a timer that has just run out from one that was never started.
  sw(kPageTimerCounting, 0);
  std::vector<uint32_t> timer;
  for (int i = 0; i < 6; ++i) {
    guest_call(tamenu_80024488);
    timer.push_back(lhu(kScreenRecord + kScreenTimer));
    // Frames 0 to 2 take the timer from 3 to 0, and frame 3 finds it at 0 while still counting and
    // fires. Firing ends the counting, so frames 4 and 5 stay quiet.
    EXPECT_EQ(count("timer fired"), i < 3 ? 0u : 1u) << i;
  }
  EXPECT_EQ(timer, (std::vector<uint32_t>{2, 1, 0, 0, 0, 0}));
  size_t fired = size_t(std::find(calls_.log.begin(), calls_.log.end(), "timer fired") -
                        calls_.log.begin());
  EXPECT_EQ(calls_.args[fired][0], 1u);
  EXPECT_EQ(calls_.args[fired][1], 0u);
  EXPECT_EQ(lw(kPageTimerCounting), 0u);
}

// Covers two separate reasons for silence: a timer that is on but at 0 without having counted, and
// one that is counting but switched off, whose value must also stay at 3. The log is kept across
// both halves, so the one count at the end covers all six frames.
TEST_F(ScreenStepTest, ATimerThatWasNotCountingOrIsOffNeverFires) {
  sb(kPageTimerOn, 1);
  sh(kScreenRecord + kScreenTimer, 0);
  sw(kPageTimerCounting, 0);
  for (int i = 0; i < 3; ++i) guest_call(tamenu_80024488);
  sb(kPageTimerOn, 0);
  sh(kScreenRecord + kScreenTimer, 3);
  sw(kPageTimerCounting, 1);
  for (int i = 0; i < 3; ++i) guest_call(tamenu_80024488);
  EXPECT_EQ(count("timer fired"), 0u);
  EXPECT_EQ(lhu(kScreenRecord + kScreenTimer), 3u);
}

// Two steps are run so that a request that was not cleared would show as a third or fourth reset.
// The resets are also the first two entries of the log, ahead of any read of the pads.
TEST_F(ScreenStepTest, ADeviceOfTypeOneIsNotDecodedAndTheResetRequestsActOnce) {
  sb(kPortData + 1, 0x10);
  sw(kPadReset1, 7);
  sw(kPadReset2, 0);
  guest_call(tamenu_80024488);
  guest_call(tamenu_80024488);
  EXPECT_EQ(calls_.log[0], "pad reset");
  EXPECT_EQ(calls_.a0s[0], kPadRecord1);
  EXPECT_EQ(calls_.log[1], "pad reset");
  EXPECT_EQ(calls_.a0s[1], kPadRecord2);
  EXPECT_EQ(lw(kPadReset1), 0u);
  EXPECT_EQ(lw(kPadReset2), 4u);
  EXPECT_EQ(count("pad reset"), 2u);
  EXPECT_EQ(count("pad decode"), 2u);  // the second controller's, once a frame
  for (size_t i = 0; i < calls_.log.size(); ++i) {
    if (calls_.log[i] == "pad decode") {
      EXPECT_EQ(calls_.a0s[i], kPadRecord2);
    }
  }
  EXPECT_EQ(count("map input"), 2u);  // on the record as it was
}

TEST_F(ScreenStepTest, TheSecondControllerFeedsTheMapInputWhenItsByteIsSet) {
  sb(kSecondInput, 1);
  guest_call(tamenu_80024488);
  // The second argument tells the map input which controller the record belongs to, 0 or 1, and
  // the first controller is handled first.
  std::vector<std::array<uint32_t, 2>> map;
  for (size_t i = 0; i < calls_.log.size(); ++i)
    if (calls_.log[i] == "map input") map.push_back({calls_.args[i][0], calls_.args[i][1]});
  EXPECT_EQ(map, (std::vector<std::array<uint32_t, 2>>{{kPadRecord1, 0}, {kPadRecord2, 1}}));
}

TEST_F(TamenuCareerTest, TheDeviceTestReadsTheTypeNibbleOfThePadsPort) {
  // Pads 0 and 4 read the first and second port, and 5 still lands on the second. Only the high
  // nibble counts: 0x1F is type 1, while 0x01 is type 0. The unused port often holds the opposite
  // answer, so reading the wrong one fails.
  const struct {
    uint32_t pad;
    uint8_t port1, port2;
    uint32_t want;
  } cases[] = {{0, 0x12, 0x00, 1}, {0, 0x41, 0x12, 0}, {4, 0x12, 0x41, 0},
               {4, 0x00, 0x1F, 1}, {5, 0x00, 0x10, 1}, {0, 0x01, 0x00, 0}};
  for (const auto& c : cases) {
    sb(kPortData + 1, c.port1);
    sb(kPortData + 65, c.port2);
    EXPECT_EQ(guest_call(tamenu_80024450, {c.pad}).v0, c.want) << c.pad << " " << int(c.port1);
  }
}

TEST_F(TamenuCareerTest, TheBackPageNameIsTakenAfterItsThreeLettersAndCutToItsRoom) {
  constexpr uint32_t kName = 0x80120000;
  put_str(kName, "BPxGARAGE");
  guest_call(tamenu_80024a80, {kName});
  EXPECT_EQ(get_str(kBackPageName), "GARAGE");
  EXPECT_EQ(lbu(kBackPageSet), 1u);

  // A name longer than the cell's room (64 bytes, to the garage car
  // screen's names) is cut: the names after it stay as they were.
  put_str(kDealerNames, "Car3 Type S");
  // A recognisable word in another cell, compared after the call to show that the long name did
  // not run into it.
  sw(kPadMessage, 0x600DF00D);
  put_str(kName, "BPx" + std::string(300, 'n'));
  sb(kBackPageSet, 0);
  // The log may already hold such a line, so the test compares the count before and after the
  // call.
  const int logged = log_lines_with("back page name of 300 characters cut to 63");
  guest_call(tamenu_80024a80, {kName});
  EXPECT_EQ(log_lines_with("back page name of 300 characters cut to 63"), logged + 1);
  // The read limit of 400 is above the 300 letters given, so a name that was not cut would be seen
  // at its full length. The 63 letters and the closing zero fill the 64 bytes exactly.
  EXPECT_EQ(get_str(kBackPageName, 400), std::string(63, 'n'));
  EXPECT_EQ(get_str(kDealerNames), "Car3 Type S");
  EXPECT_EQ(lw(kPadMessage), 0x600DF00Du);
  EXPECT_EQ(lbu(kBackPageSet), 1u);
}

}  // namespace
