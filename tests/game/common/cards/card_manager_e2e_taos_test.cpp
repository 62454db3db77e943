// taos's card manager through the real card library on the run time's card
// image: the arcade menu's save item fills the main-save request and pushes
// the card screen; the card screen's init builds the title frame and the
// sealed career behind it, and the manager runs once a frame, the
// controller record written from a script that presses a button once a
// state has stood long enough for its question to settle, vertical blanks
// between the frames and inside the card waits. Each frame the real card
// dialog draws the manager's state (its questions sliding in as they are
// drawn) and the GPU draws it on the software renderer, on the menu tests'
// font of solid glyphs. The start path's card check then loads what was
// saved. And a save whose card temporary cannot be made: the manager reaches
// the write-failed question, whose lines the frame shows, the card file
// stays the old save byte for byte, and the retry the question offers saves.
// The manager's state tables, the dialog's block table and texts, the card
// library's data and the career are synthetic.
#include "card_manager_e2e_taos_test.routines.h"
#include "game/common/cards/card_work.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "runtime/memcard.h"
#include "runtime/card_writer.h"
#include "runtime/services.h"
#include "tests/game/tamain/cards/card_manager_kit.h"
#include "tests/game/tamain/menus/menu_picture_kit.h"
#include "tests/game/taos/taos_card_dialog_kit.h"
#include "tests/game/taos/taos_card_kit.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

constexpr uint32_t kWork = 0x801a802c;
constexpr uint32_t kCardScreen = 0x8004dd3c;
constexpr uint32_t kHandlers = 0x8004bccc, kEntries = 0x8004ba64, kCodeShift = 0x28dfc;
constexpr uint32_t kSaveName = 0x8004bf78, kCheckName = 0x8004b62c;
constexpr uint32_t kCareer = 0x8007ac90;  // HandoverRecord +64
constexpr uint32_t kRecordBytes = 27560, kCheckedBytes = 27556;  // the last word is the check value
constexpr uint32_t kShown = 0x80076093;
constexpr uint32_t kMW = kTaosMenuWork;
// The card questions' block and its ChoiceRecords.
constexpr uint32_t kQuestions = 0x8004dd58;
constexpr uint32_t kQuestionAt[4] = {0x00, 0x18, 0x30, 0x60};
constexpr uint32_t kFailedTexts = 0x78;  // the write-failed question's description pair
constexpr uint32_t kFailedQuestion = 2;  // its ChoiceRecord, kQuestionAt[2]
constexpr uint32_t kRefusal = 6;
// The dialog: its block table, where it is drawn, and the texts it shows
// for the main save's written message and its write-failed question.
constexpr uint32_t kDialogBlocks = 0x8004bddc;
constexpr int kDialogX = 0, kDialogY = 8;
constexpr uint32_t kWrittenText = 0x80077303;
constexpr uint32_t kFailedFirst = 0x800771b7, kFailedSecond = 0x800771db;
constexpr uint32_t kTexts = 0x80120000;  // the questions' labels and descriptions
const uint16_t kBackground = menu_picture::rgb15(160, 96, 48);

constexpr uint32_t kCross = 0x4000, kRight = 0x0020;
constexpr uint32_t kSaveItem = 4;

// The states of a main save: the slot question, the card check, the
// overwrite question, the write, its written message and its failed
// question.
constexpr int kSlotState = 0, kOverwriteState = 10, kWriteState = 12, kWrittenState = 13, kFailedState = 14;

class CardManagerTaosRunTest : public TaosCardRunTest {
 protected:
  void SetUp() override {
    TaosCardRunTest::SetUp();
    start_card("taos_manager");
    taoscard::plant_status_copies();
    cardmgr::plant_state_tables(kHandlers, kEntries, kCodeShift);
    cardmgr::plant_dialog_blocks(kDialogBlocks, kCodeShift);
    saved_mode_ = g_original_game;
    g_original_game = 1;  // the big text without the HD front end's hook
    taos_dialog::plant_font();
    put_str(kWrittenText, "SAVED");
    put_str(kFailedFirst, "WRITE FAILED");
    put_str(kFailedSecond, "TRY AGAIN?");
    for (uint32_t i = 0; i < 4; ++i) {
      const uint32_t q = kQuestions + kQuestionAt[i], t = kTexts + 0x40 * i;
      put_str(t, "Q");
      put_str(t + 0x10, "YES");
      put_str(t + 0x20, "NO");
      sw(q + kChoiceTitle, t);
      sw(q + kChoiceLabel0, t + 0x10);
      sw(q + kChoiceLabel1, t + 0x20);
    }
    put_str(kTexts + 0x100, "RETRY");
    put_str(kTexts + 0x110, "QUIT");
    sw(kQuestions + kFailedTexts, kTexts + 0x100);
    sw(kQuestions + kFailedTexts + 4, kTexts + 0x110);
    put_str(kSaveName, kTaSaveName);
    put_str(kCheckName, kTaSaveName);
    sw(kCurrentMenuWork, kMW);
    // The arcade menu's item bodies, by item + 2.
    const uint32_t bodies[8] = {0x80019c1c, 0x80019d68, 0x80019c34, 0x80019c64,
                                0x80019c98, 0x80019ccc, 0x80019ce4, 0x80019d2c};
    for (uint32_t i = 0; i < 8; ++i) sw(0x8004c1d0 + 4 * i, bodies[i]);
    sb(0x8004dad9, 1);  // the start path's argument: close when done
  }
  void TearDown() override {
    g_original_game = saved_mode_;
    TaosCardRunTest::TearDown();
  }

  // The career's bytes follow `seed`; v the record as a save holds it,
  // its check value last.
  std::vector<uint8_t> career(uint32_t seed) {
    for (uint32_t i = 0; i < kRecordBytes; ++i) sb(kCareer + i, uint8_t(i * 11 + seed + (i >> 9)));
    std::vector<uint8_t> v = get_bytes(kCareer, kRecordBytes);
    const uint32_t check = guest_call(taos_8003ae00, {kCareer, kCheckedBytes}).v0;
    for (int k = 0; k < 4; ++k) v[kCheckedBytes + k] = uint8_t(check >> (8 * k));
    return v;
  }
  void pad(uint32_t buttons) {
    sh(kMW + kMenuPad1 + kPadHeld, buttons);
    sh(kMW + kMenuPad1 + kPadPressed, buttons);
    sh(kMW + kMenuPad1 + kPadRepeat, buttons);
  }
  int state() const { return int8_t(lbu(kWork + kWorkState)); }

  // The arcade menu's save item chosen, then the card screen's init and
  // the manager once a frame until it says the request is over. The script
  // answers a state with its next button once the state has stood 14
  // frames, with a frame without a button between two presses; `at_state`
  // runs before each frame, `drawn_` after each frame's dialog is drawn.
  int save(std::map<int, std::deque<uint32_t>> script, const std::function<void()>& at_state = nullptr) {
    sb(kMW + kMenuInputLive, 1);
    StandIn list(TA_SLOT(taos_80022af0), kSaveItem);
    StandIn push(TA_SLOT(taos_80013c00));
    EXPECT_EQ(guest_call(taos_80019bb4).v0, 3u);  // a screen pushed
    EXPECT_EQ(push.calls().size(), 1u);
    if (push.calls().empty() || push.calls()[0][0] != kCardScreen) return -1;
    EXPECT_EQ(lbu(kWork + kCardWorkKind), 0u);  // the main save
    EXPECT_EQ(lbu(kWork + kCardWorkLoad), 0u);
    guest_call(taos_80017328);
    int last = -1, stood = 0, frame = 0;
    bool rest = false;
    for (; frame < 3000; ++frame) {
      stood = state() == last ? stood + 1 : 0;
      last = state();
      uint32_t next = 0;
      auto it = script.find(state());
      if (!rest && stood >= 14 && it != script.end() && !it->second.empty()) {
        next = it->second.front();
        it->second.pop_front();
      }
      rest = next != 0;
      pad(next);
      sb(kMW + kMenuInputLive, 1);
      if (at_state) at_state();
      const uint32_t r = guest_call(taos_800152a4).v0;
      if (unblock_) unblock_();
      if (r == 1) break;
      EXPECT_EQ(r, 0u) << "state " << state();
      const uint32_t e = taos_dialog::begin_frame();
      guest_call(taos_80016870, {e, uint32_t(kDialogX), uint32_t(kDialogY), 0, 255});
      taos_dialog::show(kBackground);
      if (drawn_) drawn_();
      run_vblanks(1);
    }
    return frame;
  }

  // The start path's check screen from its init until it pushes the
  // closing screen; the last code it showed.
  uint32_t start_check() {
    sb(kMW + kMenuTop, 0);
    guest_call(taos_80012164);
    uint32_t shown = 0;
    for (int frame = 0; frame < 400; ++frame) {
      sb(kMW + kMenuInputLive, 1);
      const uint32_t action = guest_call(taos_80011f4c).v0;
      shown = lbu(kShown);
      if (action == 3) break;
      run_vblanks(1);
    }
    return shown;
  }
  std::vector<uint8_t> on_disk() {
    const std::string s = read_file(card_path_);
    return std::vector<uint8_t>(s.begin(), s.end());
  }
  // The card file once the card is left alone (and the card's writer has
  // ended the second's write).
  std::vector<uint8_t> settled() {
    run_vblanks(70);
    mc_wait_writer_for_tests();
    EXPECT_FALSE(mc_pending());
    return on_disk();
  }

  // The pixels of the dialog's message line `line` (0 or 1) that are not
  // what the line `text` would make: its solid glyphs in the lines' grey,
  // 255 >> 1 = 127 (31 x 127 >> 7 = 30 on the white font), centred on the
  // dialog at its line's place (114 and 130 below the top, two lower
  // through the big text), and no such grey around them within a box two
  // pixels wider than the text.
  int line_misses(const std::string& text, int line) const {
    namespace mp = menu_picture;
    const int w = mp::big_width(text), x0 = kDialogX + 160 - (w >> 1);
    const int y0 = kDialogY + (line == 0 ? 114 : 130) + 2;
    mp::Picture want;
    want.big(x0, y0, text, 1);
    const uint16_t grey = mp::glyph_colour(127, 127, 127);
    int misses = 0;
    for (int y = y0 - 4; y < y0 + 10; ++y)
      for (int x = x0 - 2; x < x0 + w + 2; ++x) {
        const bool ink = want.px[size_t(y * 320 + x)] != 0;
        if (ink != (taos_dialog::pixel(x, y) == grey)) ++misses;
      }
    return misses;
  }

  std::function<void()> unblock_;
  std::function<void()> drawn_;
  int saved_mode_ = 0;
  StandIn sound_{TA_SLOT(taos_8001409c)};
  StandIn keep_{TA_SLOT(taos_80019ac0)};
  StandIn music_{TA_SLOT(taos_8003cb0c)};  // the sequencer's music volume
};

TEST_F(CardManagerTaosRunTest, TheArcadeMenuSavesAndTheStartPathLoadsIt) {
  const std::vector<uint8_t> saved = career(3);
  // The written message on the screen once it has stood.
  bool written_shown = false;
  drawn_ = [&] {
    if (state() == kWrittenState && !written_shown &&
        lbu(kQuestions + kQuestionAt[1] + kChoiceCounter) == 0) {
      written_shown = true;
      EXPECT_EQ(line_misses("SAVED", 0), 0);
    }
  };
  // The slot question: the first card; the written message: quit.
  const int frames = save({{kSlotState, {kCross}}, {kWrittenState, {kRight, kCross}}});
  EXPECT_TRUE(written_shown);
  ASSERT_GE(frames, 0);
  ASSERT_LT(frames, 3000) << "state " << state();
  EXPECT_EQ(state(), kWrittenState);
  const std::vector<uint8_t> card = settled();
  EXPECT_EQ(card, std::vector<uint8_t>(mc_image(), mc_image() + kCardSize));
  std::vector<uint8_t> file;
  ASSERT_TRUE(mc_host_read(kTaSaveName, file));
  // the request's five blocks: the title frame, then the career
  ASSERT_EQ(file.size(), 5u * 8192);
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 512, file.begin() + 512 + kRecordBytes), saved);

  // A new start: the card image opened afresh, the career cleared, the
  // start path's check loads the save.
  mc_init(card_path_);
  for (uint32_t i = 0; i < kRecordBytes; i += 4) sw(kCareer + i, 0xDEADBEEF);
  EXPECT_EQ(start_check(), 4u);
  EXPECT_EQ(get_bytes(kCareer, kRecordBytes), saved);
}

#ifndef _WIN32
TEST_F(CardManagerTaosRunTest, ABlockedSaveKeepsTheOldFileAndTheRetrySaves) {
  const std::vector<uint8_t> old = career(1);
  ASSERT_LT(save({{kSlotState, {kCross}}, {kWrittenState, {kRight, kCross}}}), 3000) << "state " << state();
  const std::vector<uint8_t> old_card = settled();

  // The second save: the card temporary cannot be made during the write's
  // frame. The failed question's yes retries: the check, the overwrite
  // question again, the write, which goes through.
  const std::vector<uint8_t> fresh = career(2);
  bool blocked = false, failed_seen = false, failed_shown = false;
  // The dialog reports the failure: once the write-failed question has
  // slid in, the frame shows its two lines.
  drawn_ = [&] {
    if (state() == kFailedState && !failed_shown &&
        lbu(kQuestions + kQuestionAt[kFailedQuestion] + kChoiceCounter) == 0) {
      failed_shown = true;
      EXPECT_EQ(line_misses("WRITE FAILED", 0), 0);
      EXPECT_EQ(line_misses("TRY AGAIN?", 1), 0);
      EXPECT_GT(line_misses("SAVED", 0), 0);
    }
  };
  rlimit was{};
  getrlimit(RLIMIT_NOFILE, &was);
  auto at_state = [&] {
    if (state() == kWriteState && !blocked) {
      blocked = true;
      rlimit none = was;
      none.rlim_cur = 0;
      setrlimit(RLIMIT_NOFILE, &none);
      unblock_ = [&] {
        setrlimit(RLIMIT_NOFILE, &was);
        unblock_ = nullptr;
      };
    }
    if (state() == kFailedState && !failed_seen) {
      failed_seen = true;
      // the failure reported: the refusal sound and the write-failed
      // question's texts,
      ASSERT_FALSE(sound_.calls().empty());
      EXPECT_EQ(sound_.calls().back()[0], kRefusal);
      EXPECT_EQ(lw(kWork + kWorkDescriptions), kQuestions + kFailedTexts);
      // and the card file the old save byte for byte
      EXPECT_EQ(settled(), old_card);
      std::vector<uint8_t> file;
      ASSERT_TRUE(mc_host_read(kTaSaveName, file));
      EXPECT_EQ(std::vector<uint8_t>(file.begin() + 512, file.begin() + 512 + kRecordBytes), old);
    }
  };
  const int frames = save({{kSlotState, {kCross}},
                           {kOverwriteState, {kCross, kCross}},
                           {kFailedState, {kCross}},
                           {kWrittenState, {kRight, kCross}}},
                          at_state);
  ASSERT_LT(frames, 3000) << "state " << state();
  EXPECT_TRUE(blocked);
  EXPECT_TRUE(failed_seen);
  EXPECT_TRUE(failed_shown);
  EXPECT_EQ(state(), kWrittenState);
  const std::vector<uint8_t> card = settled();
  EXPECT_NE(card, old_card);
  mc_init(card_path_);
  for (uint32_t i = 0; i < kRecordBytes; i += 4) sw(kCareer + i, 0xDEADBEEF);
  EXPECT_EQ(start_check(), 4u);
  EXPECT_EQ(get_bytes(kCareer, kRecordBytes), fresh);
}
#endif

}  // namespace
