// The memory-card pages end to end: tamain's card manager run frame by frame
// through the real card library on the run time's card image, its dialog,
// pages, keyboard, file list and texts drawn by the translated routines
// through the real hooks (a synthetic font, glyphs and boxes into an
// ordering table of the test's), the GPU renderer on a recording device
// composing each frame with the HD front end on. The generic menu is the
// game's too, its entry with the HD hook around its body, its item kinds
// drawn through a kind table of the test's. Each presented frame's screen
// and the page built for it are checked against the manager's state, its
// file list's cursor and its keyboard's key. In both preservation modes no
// frame is redrawn. Tables, texts, icons, recordings and the car are
// synthetic.
#include "card_pages_e2e_test.routines.h"
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_screens_state.h"
#include "game/common/cards/card_index.h"
#include "game/common/cards/settings_file.h"
#include "game/common/menus/gen_menu.h"
#include "runtime/gpu.h"
#include "runtime/hooks.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "tests/game/frontend/gpu_run_kit.h"
#include "tests/game/tamain/menus/menu_font_kit.h"
#include "tests/game/tamain/cards/card_manager_run.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace cardrun;
using namespace tmcard;
namespace mf = menu_font;

constexpr uint32_t kUp = 0x0010;
constexpr uint32_t kFileMenu = 0x80092f00;  // the file list's menu: count, cursor
constexpr uint32_t kSlotKeyboard = 0x80092ef0, kEntryKeyboard = 0x80092f88;
constexpr uint32_t kKeyColumn = 12, kKeyRow = 13;
constexpr uint32_t kSlotQuestion = 0x800922d0, kLabels = 0x80110000;
// The frame's glyphs and boxes, behind the font's rows and before the
// manager's data buffer.
constexpr uint32_t kPackets = 0x80170000;

// The generic menu's kind table (synthetic): the labels, pictures and
// headings of kinds 0 to 7 as tamain's drawer has them, and kind 8, the
// card lists' rows, which the lists draw themselves, drawing nothing.
constexpr uint32_t kGenKinds = 0x8008ce10;
constexpr uint32_t kFileRowHeight = 16, kFileRowGap = 6;
constexpr uint32_t kGenLabel2 = 0x8003c020, kGenLabel3 = 0x8003c090, kGenScaled = 0x8003be24,
                   kGenImage = 0x8003bebc, kGenHeadingOwn = 0x8003bf1c, kGenHeading = 0x8003bf40,
                   kGenEmpty = 0x8003be10, kGenGapLabel2 = 0x8003c014;
constexpr uint32_t kGenKindTable[15] = {kGenLabel2,  kGenLabel3, kGenScaled, kGenImage,  kGenHeadingOwn,
                                        kGenHeading, kGenEmpty,  kGenGapLabel2, kGenEmpty, kGenLabel2,
                                        kGenLabel2,  kGenLabel2, kGenLabel2, kGenLabel2, kGenLabel2};

// What one presented frame showed.
struct Shown {
  uint64_t frame;
  int state;   // the manager's, -1 while its screen is not on top
  int screen;  // fe_screen()
  bool built;  // the front end's list for the frame holds items, and the overlay drew
  bool game_picture = false;  // the game's picture drawn over the 4:3 area
  int lit_row = -1;                   // the files page's lit row
  int lit_column = -1, lit_key_row = -1;  // the keyboard page's lit key; row 6 END
  int cursor = -1;                    // the file list's cursor as the game has it
  int column = -1, key_row = -1;      // the keyboard's key as the game has it
  std::string heading;                // the keyboard page's heading
  std::vector<std::string> texts;     // every text of the frame's page
};

class CardPagesE2e : public CardManagerRun {
 protected:
  void SetUp() override {
    CardManagerRun::SetUp();
    config_reset_for_tests();
    fe_screen_reset();
    fe_build_reset();
    ta_screens_reset();
    mf::plant();
    for (uint32_t k = 0; k < 15; ++k) sw(kGenKinds + 4 * k, kGenKindTable[k]);
    // The file list menu's rows as the executable's data has them
    // (synthetic): 16 high, 6 apart.
    sb(kFileMenu + kGenRowHeight, kFileRowHeight);
    sb(kFileMenu + kGenRowGap, kFileRowGap);
    // Each file row the list draws where the generic menu laid it out:
    // its frame, place and item.
    rows_.emplace(TA_SLOT(tamain_80048b5c), [this](CPU* cpu) {
      rows_drawn_.push_back({g_cpu.cycles / kFrameCycles, int16_t(cpu->a1()), int16_t(cpu->a2()), arg<4>(cpu)});
      tamain_80048b5c(cpu);
    });
    run_.start(1920, 1080);
    gpu_gp1(0x08000001);  // 320 wide, as the manager's screens are
    gpu_gp1(0x03000000);  // display on
    run_.dev->on_begin = [this] { run_.forget_frame(); };
    run_.dev->on_present = [this] { shown_.push_back(present()); };
  }
  void TearDown() override {
    run_.stop();
    g_original_game = 0;
    config_reset_for_tests();
    fe_screen_reset();
    fe_build_reset();
    ta_screens_reset();
    CardManagerRun::TearDown();
  }
  // Each frame draws into a fresh ordering table from the packets' start.
  void frame_begins() override {
    sw(mf::kPrimWrite, kPackets);
    for (uint32_t k = 0; k < mf::kOtEntries; ++k) sw(mf::kOt + 4 * k, mf::kEmptyEntry);
  }
  uint32_t draw_entry() const override { return mf::kOt; }

  Shown present() {
    Shown s{};
    s.frame = g_cpu.cycles / kFrameCycles, s.state = card_on_top() ? state() : -1, s.screen = fe_screen(), s.built = false;
    s.cursor = int8_t(lbu(kFileMenu + kGenCursor));
    const uint32_t kb = keyboard_;
    s.column = int8_t(lbu(kb + kKeyColumn)), s.key_row = int8_t(lbu(kb + kKeyRow));
    for (const RecordingDevice::Picture& p : run_.dev->pictures)
      s.game_picture |= p.blend == 0 && p.vp.x == 240 && p.vp.w == 1440 && p.vp.h == 1080;
    bool items = false;
    for (const FeOp& o : run_.gpu->fe->ops) {
      items |= !o.items.empty();
      for (const UiItem& it : o.items) {
        // A lit card's glow, 6 above its top; a lit key's, 4 above and left.
        if (it.kind == UiItem::kQuad && it.colour == 0x3C1C70FFu) {
          const float top = it.points[1] + 6;
          if (s.screen == 22 && top >= 326 && top < 326 + 78 * 6) s.lit_row = int(top - 326) / 78;
          if (s.screen == 23 && top == 856) s.lit_key_row = 6;
        }
        if (it.kind == UiItem::kRoundRect && it.colour == 0x5a1c70ffu) {
          s.lit_column = int(std::lround((it.x0 + 4 - 230) / 91.875f));
          s.lit_key_row = int(std::lround((it.y0 + 4 - 410) / 72));
        }
        if (it.kind == UiItem::kText && it.x0 == 230 && it.y0 == 250) s.heading = it.text;
        if (it.kind == UiItem::kText) s.texts.push_back(it.text);
      }
    }
    s.built = items && !run_.dev->overlay_draws.empty();
    return s;
  }

  // The screens shown while the manager's screen was up, repeats dropped.
  std::vector<int> screens() const {
    std::vector<int> out;
    for (const Shown& s : shown_)
      if (s.state >= 0 && (out.empty() || out.back() != s.screen)) out.push_back(s.screen);
    return out;
  }

  uint32_t keyboard_ = kSlotKeyboard;
  struct Row {
    uint64_t frame;
    int32_t x, y;
    uint32_t item;
  };
  std::optional<StandIn> rows_;
  std::vector<Row> rows_drawn_;
  GpuRun run_;
  std::vector<Shown> shown_;
};

// A replay saved from the post-test menu, as a licence test's replay is: the
// slot question, the block count, the file list (the pad moving down to the
// way out and back up to the new file), the entry's name and the message.
TEST_F(CardPagesE2e, AReplaySavedToANewIndexShowsTheDialogFilesAndKeyboardPages) {
  for (uint32_t i = 0; i < kRecBytes; ++i) sb(kRec1 + i, uint8_t(i * 13 + 5 + (i >> 7)));
  sh(kRec1 + 844, 3000);
  sb(kRec1 + 817, 1);
  sb(kRec1 + 822, 1);
  keyboard_ = kEntryKeyboard;
  // The dialog's texts in the executable's data: the titles, the slot
  // question's line and its two labels.
  put_str(0x800bc3dc, "Card 1");
  put_str(0x800bc3f1, "Card 2");
  put_str(0x800bc406, "Which card?");
  put_str(kLabels, "Slot 1");
  put_str(kLabels + 16, "Slot 2");
  sw(kSlotQuestion + kChoiceLabel0, kLabels);
  sw(kSlotQuestion + kChoiceLabel1, kLabels + 16);
  run_vblanks(3);
  g_post_menu_seen = ta_now();  // the post-test menu the replay is saved from
  const int frames = run([](CPU* cpu) { ta_call(cpu, tamain_8004086c, kCallRa, kKeepAlive, kRequesterDrawing); },
                         {{0, {kCross}}, {37, {kCross}}, {38, {kDown, kUp, kCross}}, {39, {kFinish}},
                          {48, {kRight, kCross}}});
  ASSERT_LT(frames, 2000) << "state " << state();
  EXPECT_EQ(listed_bytes("BASLUS-01REC"), 2u * 8192);

  const std::vector<int> seen = screens();
  ASSERT_FALSE(seen.empty());
  std::vector<int> want = {21, 22, 23, 21};
  EXPECT_TRUE(std::search(seen.begin(), seen.end(), want.begin(), want.end()) != seen.end())
      << testing::PrintToString(seen);
  // The pages draw the last whole frame the hooks captured: a frame's page
  // shows the game's cursor of the frame before.
  bool lit_below = false;
  for (size_t i = 1; i < shown_.size(); ++i) {
    const Shown &s = shown_[i], &before = shown_[i - 1];
    SCOPED_TRACE(testing::Message() << "frame " << s.frame << " state " << s.state);
    if (s.state == 38) {
      EXPECT_EQ(s.screen, 22);
    }
    if (s.state == 39) {
      EXPECT_EQ(s.screen, 23);
    }
    if (s.state == 0 || s.state == 48) {
      EXPECT_EQ(s.screen, 21);
    }
    if (s.screen != 0) {
      EXPECT_TRUE(s.built);
    }
    if (s.screen == 22 && before.screen == 22) {
      EXPECT_EQ(s.lit_row, before.cursor);
      lit_below |= s.lit_row == 1;
    }
    if (s.screen == 23) {
      EXPECT_EQ(s.heading, "NAME THE REPLAY");
    }
  }
  EXPECT_TRUE(lit_below) << "the pad's move down lights the second row";
  // The file rows as the generic menu lays them out: within a frame, the
  // items from the first in turn, one under the other 16 + 6 = 22 apart
  // at one x.
  ASSERT_FALSE(rows_drawn_.empty());
  int pairs = 0;
  for (size_t i = 1; i < rows_drawn_.size(); ++i) {
    const Row &a = rows_drawn_[i - 1], &b = rows_drawn_[i];
    if (a.frame != b.frame || b.item != a.item + 1) continue;
    EXPECT_EQ(b.y - a.y, int32_t(kFileRowHeight + kFileRowGap)) << "frame " << b.frame;
    EXPECT_EQ(b.x, a.x) << "frame " << b.frame;
    ++pairs;
  }
  EXPECT_GT(pairs, 0);
  // The slot question's line and its labels as the game drew them; the
  // block count's dialog under the first card's title.
  auto holds = [](const Shown& s, const char* t) { return std::find(s.texts.begin(), s.texts.end(), t) != s.texts.end(); };
  bool question = false, titled = false;
  for (size_t i = 1; i < shown_.size(); ++i) {
    const Shown& s = shown_[i];
    if (s.state == 0 && shown_[i - 1].state == 0) {
      EXPECT_TRUE(holds(s, "Which card?") && holds(s, "SLOT 1") && holds(s, "SLOT 2")) << "frame " << s.frame;
      question = true;
    }
    if (s.state == 37 && shown_[i - 1].state == 37) {
      EXPECT_TRUE(holds(s, "CARD 1")) << "frame " << s.frame;
      titled = true;
    }
  }
  EXPECT_TRUE(question && titled);
}

// A car setting saved into a new file in the car settings: the slot
// question, the slot's name typed (down, down, right: 'A'; then END) and the
// message.
TEST_F(CardPagesE2e, ACarSettingSavedToANewFileShowsTheDialogAndKeyboardPages) {
  run_vblanks(3);
  g_settings_menu_seen = g_other_menu_seen = ta_now();  // the car settings' menu the save comes from
  const int frames = run([](CPU* cpu) { ta_call(cpu, tamain_800404a8, kCallRa, kKeepAlive, 0u); },
                         {{0, {kCross}}, {28, {kDown, kDown, kRight, kCross, kFinish}}, {31, {kRight, kCross}}});
  ASSERT_LT(frames, 2000) << "state " << state();
  EXPECT_EQ(listed_bytes("BASLUS-01SET"), 2u * 8192);

  const std::vector<int> seen = screens();
  std::vector<int> want = {21, 23, 21};
  EXPECT_TRUE(std::search(seen.begin(), seen.end(), want.begin(), want.end()) != seen.end())
      << testing::PrintToString(seen);
  // The keyboard's record is the hook's of the frame's own drawing.
  bool typed_at_a = false;
  for (const Shown& s : shown_) {
    SCOPED_TRACE(testing::Message() << "frame " << s.frame << " state " << s.state);
    if (s.state == 28) {
      EXPECT_EQ(s.screen, 23);
    }
    if (s.state == 0 || s.state == 31) {
      EXPECT_EQ(s.screen, 21);
    }
    if (s.screen != 0) {
      EXPECT_TRUE(s.built);
    }
    if (s.state != 28) continue;
    EXPECT_EQ(s.heading, "NAME THE SETTINGS");
    if (s.key_row >= 6) {
      EXPECT_EQ(s.lit_key_row, 6);
      EXPECT_EQ(s.lit_column, -1);
    } else {
      EXPECT_EQ(s.lit_column, s.column);
      EXPECT_EQ(s.lit_key_row, s.key_row);
    }
    typed_at_a |= s.lit_column == 1 && s.lit_key_row == 2;
  }
  EXPECT_TRUE(typed_at_a) << "the pad's moves light 'A'";
}

// Preservation (1) and Preservation+ (2): the hooks run the game's routines
// alone, nothing is stamped, and every frame is the game's own picture.
class CardPagesPreserved : public CardPagesE2e, public testing::WithParamInterface<int> {};

TEST_P(CardPagesPreserved, EveryFrameIsTheGamesOwn) {
  config_original_game(GetParam());
  g_settings_menu_seen = g_other_menu_seen = ta_now();
  const int frames = run([](CPU* cpu) { ta_call(cpu, tamain_800404a8, kCallRa, kKeepAlive, 0u); },
                         {{0, {kCross}}, {28, {kDown, kDown, kRight, kCross, kFinish}}, {31, {kRight, kCross}}});
  ASSERT_LT(frames, 2000) << "state " << state();
  EXPECT_EQ(listed_bytes("BASLUS-01SET"), 2u * 8192);
  ASSERT_FALSE(shown_.empty());
  for (const Shown& s : shown_) {
    SCOPED_TRACE(testing::Message() << "frame " << s.frame);
    EXPECT_EQ(s.screen, 0);
    EXPECT_TRUE(s.game_picture);
    EXPECT_TRUE(run_.gpu->fe->ops.empty());
  }
  EXPECT_EQ(g_card_seen, kNever);
  EXPECT_EQ(g_kb_seen, kNever);
}

INSTANTIATE_TEST_SUITE_P(Modes, CardPagesPreserved, testing::Values(1, 2));

}  // namespace
