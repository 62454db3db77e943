// The career HD screens' menu and memory-card captures on synthetic guest
// memory: the generic menu's post-test, car-settings and other callers, the
// list input's way out of a held brief, the big text by call site, the name
// keyboard, the card dialog's title, note, lines and choice, the file list's
// rows, and the once-a-frame turnover of the card and file records. Menus,
// texts and records are synthetic (plausible values, not the disc's).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/career_text.h"
#include "frontend/ta_screens_state.h"
#include "game/common/menus/gen_menu.h"
#include "game/hooks/cards.h"
#include "game/hooks/menus.h"
#include "runtime/mem.h"
#include "runtime/sched.h"
#include "tests/kit/guest_kit.h"

namespace {

constexpr uint32_t kMenu = 0x80120000, kItems = 0x80120100, kTexts = 0x80121000;
constexpr uint32_t kPostMenuCall = 0x800393dc, kSettingsCall = 0x80044ca4, kFilesMenuCall = 0x800496b8;
constexpr uint32_t kBriefMenu = 0x800920c0;
constexpr uint32_t kSp = 0x801ffe00;

int bodies = 0;
void body(CPU*) { ++bodies; }
// The list input's body: the player has chosen nothing (-1).
void undecided(CPU* cpu) {
  ++bodies;
  cpu->v0() = 0xffffffffu;
}
// The dialog's body draws its title, its note and ten lines through the big text.
void dialog_body(CPU* cpu);

class CaptureHooksTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    ta_screens_reset();
    bodies = 0;
    at(1000);
    g_cpu.sp() = kSp;
  }
  void TearDown() override { g_isolate_cache = 0; }
  static void at(uint64_t frame) { g_cpu.cycles = frame * kFrameCycles + 7; }

  // A GenMenu of n items (count byte n), item i labelled `labels[i]`.
  static void menu(uint32_t at_, int32_t n, int32_t cursor, const std::vector<std::string>& labels,
                   const std::vector<uint8_t>& kinds = {}) {
    sb(at_ + kGenCount, uint32_t(n));
    sb(at_ + kGenCursor, uint32_t(cursor));
    sw(at_ + kGenItems, kItems);
    for (size_t i = 0; i < labels.size(); ++i) {
      const uint32_t item = kItems + kGenItemSize * uint32_t(i), text = kTexts + 0x40 * uint32_t(i);
      sb(item + kGenItemKind, i < kinds.size() ? kinds[i] : 1);
      sb(item + kGenItemValue, uint32_t(i + 10));
      sw(item + kGenItemLabel, text);
      put_str(text, labels[i]);
    }
  }
  static void gen_menu(uint32_t ra, uint32_t m = kMenu) {
    g_cpu.ra() = ra, g_cpu.a1() = m;
    hook_gen_menu(&g_cpu, body);
  }
  static void big(uint32_t ra, int32_t x, int32_t y, const std::string& text) {
    put_str(kTexts + 0x800, text);
    g_cpu.ra() = ra, g_cpu.a1() = uint32_t(x), g_cpu.a2() = uint32_t(y), g_cpu.a3() = kTexts + 0x800;
    hook_big_text(&g_cpu, body);
  }
};

void dialog_body(CPU* cpu) {
  ++bodies;
  const uint32_t sp = cpu->sp();
  auto text = [&](uint32_t ra, int32_t y, const std::string& s) {
    put_str(kTexts + 0x900, s);
    cpu->ra() = ra, cpu->a1() = 20, cpu->a2() = uint32_t(y), cpu->a3() = kTexts + 0x900;
    hook_big_text(cpu, [](CPU*) {});
  };
  // The title through the shifted big text: its caller saved at sp + 24.
  sw(sp + 24, 0x8003ffc0);
  text(0x80035e2c, 30, "SAVE");
  text(0x8004002c, 200, "Do not remove the card.");
  for (int i = 0; i < 10; ++i) text(0x8003f800, 60 + 10 * i, "line " + std::to_string(i));
  text(0x8003f800, 170, "");  // empty: left out
  // The choice drawer's own labels through the string routine.
  ta_card_string(0x80046d44, 100, 150, "Yes");
  ta_card_string(0x80046e00, 100, 160, "after the drawer");
  cpu->sp() = sp;
}

// --- The generic menu

TEST_F(CaptureHooksTest, ThePostTestMenuIsCapturedWhole) {
  std::vector<std::string> labels;
  for (int i = 0; i < 20; ++i) labels.push_back("Item " + std::to_string(i));
  std::vector<uint8_t> kinds(20, 1);
  kinds[2] = 8;          // no label
  kinds[3] = 0x40 | 5;   // not selectable
  menu(kMenu, 20, 4, labels, kinds);
  gen_menu(kPostMenuCall);
  EXPECT_EQ(bodies, 1);
  ASSERT_EQ(g_post.items.size(), 16u);
  EXPECT_EQ(g_post.cursor, 4);
  EXPECT_EQ(g_post.items[0].text, "Item 0");
  EXPECT_EQ(g_post.items[0].value, 10);
  EXPECT_EQ(g_post.items[2].kind, 8);
  EXPECT_EQ(g_post.items[2].text, "");
  EXPECT_EQ(g_post.items[3].kind, 5);
  EXPECT_TRUE(g_post.items[3].disabled);
  EXPECT_FALSE(g_post.items[4].disabled);
  EXPECT_EQ(g_post.items[15].text, "Item 15");
  EXPECT_EQ(g_post_menu_seen, 1000u);
  EXPECT_EQ(g_other_menu_seen, kNever);
  // A count of 0x7f keeps 16; -1 an empty menu, replaced whole.
  menu(kMenu, 0x7f, 0, labels);
  gen_menu(kPostMenuCall);
  EXPECT_EQ(g_post.items.size(), 16u);
  sb(kMenu + kGenCount, 0xff);
  gen_menu(kPostMenuCall);
  EXPECT_TRUE(g_post.items.empty());
}

TEST_F(CaptureHooksTest, TheOtherCallersStampsAndTheSettingsItem) {
  menu(kMenu, 3, 1, {"Transmission", "Suspension.. ", "Tyres"});
  gen_menu(kFilesMenuCall);  // the card file list's own menu: no stamp
  EXPECT_EQ(g_other_menu_seen, kNever);
  EXPECT_EQ(g_settings_menu_seen, kNever);
  EXPECT_EQ(g_post_menu_seen, kNever);
  EXPECT_EQ(bodies, 1);
  at(1001);
  gen_menu(kSettingsCall);
  EXPECT_EQ(g_other_menu_seen, 1001u);
  EXPECT_EQ(g_settings_menu_seen, 1001u);
  EXPECT_EQ(g_settings_item, "Suspension.. ");
  // A cursor at the count, above it or negative keeps the label.
  for (int32_t cursor : {3, 5, -1}) {
    sb(kMenu + kGenCursor, uint32_t(cursor));
    gen_menu(kSettingsCall);
    EXPECT_EQ(g_settings_item, "Suspension.. ") << cursor;
  }
  at(1002);
  gen_menu(0x80040000);
  EXPECT_EQ(g_other_menu_seen, 1002u);
  EXPECT_EQ(g_settings_menu_seen, 1001u);
  EXPECT_EQ(bodies, 6);
}

// --- The list input over a held brief

TEST_F(CaptureHooksTest, ABackedOutBriefsMenuAnswersItsExit) {
  menu(kBriefMenu, 3, 0, {"Retry", "Exitx", "Exit"});
  g_cpu.a0() = kBriefMenu;
  hook_list_input(&g_cpu, undecided);  // not held: the game's answer
  EXPECT_EQ(g_cpu.v0(), 0xffffffffu);
  EXPECT_EQ(lbu(kBriefMenu + kGenCursor), 0u);
  g_brief_back = 990;
  hook_list_input(&g_cpu, undecided);
  EXPECT_EQ(g_cpu.v0(), 2u);  // the first label that is exactly "Exit"
  EXPECT_EQ(lbu(kBriefMenu + kGenCursor), 2u);
  EXPECT_EQ(bodies, 2);
  // Another menu, or none with an "Exit": left to the player.
  menu(kMenu, 2, 0, {"Exit", "Retry"});
  g_cpu.a0() = kMenu;
  hook_list_input(&g_cpu, undecided);
  EXPECT_EQ(g_cpu.v0(), 0xffffffffu);
  menu(kBriefMenu, 2, 1, {"Retry", "Quit"});
  g_cpu.a0() = kBriefMenu;
  hook_list_input(&g_cpu, undecided);
  EXPECT_EQ(g_cpu.v0(), 0xffffffffu);
  EXPECT_EQ(lbu(kBriefMenu + kGenCursor), 1u);
  // A label outside main RAM is no label; with the cache isolated the
  // choice stands but the cursor byte is not written.
  menu(kBriefMenu, 2, 0, {"Exit", "Exit"});
  sw(kItems + kGenItemLabel, 0x80800000);
  g_isolate_cache = 1;
  hook_list_input(&g_cpu, undecided);
  g_isolate_cache = 0;
  EXPECT_EQ(g_cpu.v0(), 1u);
  EXPECT_EQ(lbu(kBriefMenu + kGenCursor), 0u);
}

// --- Big texts, keyboard

TEST_F(CaptureHooksTest, BigTextsOutsideTheCardScreensLeaveTheCardRecords) {
  big(0x8003ffc0, 10, 20, "SAVE");
  big(0x80031000, 10, 40, std::string(120, 'x'));
  EXPECT_EQ(bodies, 2);
  EXPECT_TRUE(g_card_pending.title.empty());
  EXPECT_TRUE(g_card_pending.texts.empty());
  EXPECT_TRUE(g_files_pending.texts.empty());
  EXPECT_EQ(g_card_frame, kNever);
}

TEST_F(CaptureHooksTest, TheKeyboardsNameCaretAndKey) {
  constexpr uint32_t kKb = 0x80122000, kName = 0x80122100;
  put_str(kName, "ABC");
  sb(kKb + 0, 3), sw(kKb + 4, kName), sb(kKb + 12, 0xff), sb(kKb + 13, 6);
  g_cpu.a1() = kKb;
  hook_card_keyboard(&g_cpu, body);
  EXPECT_EQ(g_kb.text, "ABC");
  EXPECT_EQ(g_kb.caret, 3);
  EXPECT_EQ(g_kb.column, -1);
  EXPECT_EQ(g_kb.row, 6);
  EXPECT_EQ(g_kb_seen, 1000u);
  // A name running to the end of RAM without its zero: 40 characters; bad pointers: empty.
  for (uint32_t k = 0; k < 48; ++k) sb(0x801fffd0 + k, 'N');
  sw(kKb + 4, 0x801fffd0);
  hook_card_keyboard(&g_cpu, body);
  EXPECT_LE(g_kb.text.size(), 40u);
  for (uint32_t bad : {0u, 0xffffffffu}) {
    sw(kKb + 4, bad);
    hook_card_keyboard(&g_cpu, body);
    EXPECT_EQ(g_kb.text, "") << std::hex << bad;
  }
}

// --- The card dialog

TEST_F(CaptureHooksTest, TheDialogKeepsTitleNoteAndEightLinesNotTheChoiceLabels) {
  hook_card_dialog(&g_cpu, dialog_body);
  EXPECT_EQ(bodies, 1);
  EXPECT_FALSE(g_in_card);
  EXPECT_EQ(g_card_seen, 1000u);
  EXPECT_EQ(g_card_pending.title, "SAVE");
  EXPECT_EQ(g_card_pending.message, "Do not remove the card.");
  ASSERT_EQ(g_card_pending.texts.size(), 8u);
  EXPECT_EQ(g_card_pending.texts[0].text, "line 0");
  EXPECT_EQ(g_card_pending.texts[0].y, 60);
  EXPECT_EQ(g_card_pending.texts[7].text, "line 7");
  for (const CardText& t : g_card_pending.texts) EXPECT_NE(t.text, "Yes");
  EXPECT_EQ(g_card_pending.cursor, -1);  // no choice drawn
  EXPECT_TRUE(ta_card_drawing() == false);
}

TEST_F(CaptureHooksTest, TheChoiceGoesToThePendingCard) {
  constexpr uint32_t kChoice = 0x80123000;
  put_str(kTexts, "Yes"), put_str(kTexts + 0x40, "No");
  sw(kChoice + kChoiceLabel0, kTexts), sw(kChoice + kChoiceLabel1, kTexts + 0x40), sb(kChoice + kChoiceSide, 1);
  g_cpu.a1() = kChoice;
  hook_card_choices(&g_cpu, body);
  EXPECT_EQ(g_card_pending.choice[0], "Yes");
  EXPECT_EQ(g_card_pending.choice[1], "No");
  EXPECT_EQ(g_card_pending.cursor, 1);
  EXPECT_EQ(g_card_seen, kNever);  // no dialog
  // Bad label pointers read as empty labels.
  sw(kChoice + kChoiceLabel0, 0), sw(kChoice + kChoiceLabel1, 0xffffffffu);
  hook_card_choices(&g_cpu, body);
  EXPECT_EQ(g_card_pending.choice[0], "");
  EXPECT_EQ(g_card_pending.choice[1], "");
  EXPECT_EQ(bodies, 2);
}

TEST_F(CaptureHooksTest, CardRecordsTurnOverAtTheFirstCaptureOfANewFrame) {
  hook_card_dialog(&g_cpu, dialog_body);
  EXPECT_TRUE(g_card_shown.title.empty());  // the very first frame moves nothing
  // Frames without captures turn nothing over.
  at(1050);
  EXPECT_TRUE(g_card_shown.title.empty());
  EXPECT_EQ(g_card_pending.title, "SAVE");
  // The next capture, however much later, moves the pending record first.
  g_cpu.a1() = 0x80123000;
  hook_card_choices(&g_cpu, body);
  EXPECT_EQ(g_card_shown.title, "SAVE");
  EXPECT_EQ(g_card_shown.texts.size(), 8u);
  EXPECT_TRUE(g_card_pending.title.empty());
  // A frame's empty record replaces the shown one too.
  at(1051);
  hook_card_dialog(&g_cpu, body);
  EXPECT_TRUE(g_card_shown.title.empty());
}

// --- The file list

void files_body(CPU* cpu) {
  ++bodies;
  for (uint32_t r = 0; r < 20; ++r) {
    sw(cpu->sp() + 16, 100 + r);
    hook_card_file_row(cpu, [](CPU* c) {
      ta_card_string(0x80048c00, 30, 0, ("name " + std::to_string(lw(c->sp() + 16))).c_str());
      ta_card_string(0x80048c00, 200, 0, "");
    });
  }
  ta_card_string(0x80049700, 0, 220, "FREE 3");
}

TEST_F(CaptureHooksTest, TheFileListKeepsSixteenRowsAndItsTexts) {
  sb(0x80092f00, 20), sb(0x80092f01, 0xfe);
  hook_card_files(&g_cpu, files_body);
  EXPECT_FALSE(g_in_files);
  EXPECT_EQ(g_file_row, -1);
  EXPECT_EQ(g_files_seen, 1000u);
  const Files& f = g_files_pending;
  EXPECT_EQ(f.entries, 20);
  EXPECT_EQ(f.cursor, -2);
  ASSERT_EQ(f.row_count, 16);
  EXPECT_EQ(f.row_entry[0], 100);
  EXPECT_EQ(f.row_entry[15], 115);
  ASSERT_EQ(f.rows[15].size(), 1u);
  EXPECT_EQ(f.rows[15][0].text, "name 115");
  EXPECT_EQ(f.rows[15][0].x, 30);
  // Rows 17 to 20 drew outside any row of the list: to its texts, then "FREE 3".
  ASSERT_EQ(f.texts.size(), 5u);
  EXPECT_EQ(f.texts[0].text, "name 116");
  EXPECT_EQ(f.texts[4].text, "FREE 3");
  EXPECT_EQ(f.texts[4].y, 220);
  // A row drawn outside the list is no row of it.
  at(1001);
  hook_card_file_row(&g_cpu, body);
  EXPECT_EQ(g_files_pending.row_count, 0);
  EXPECT_EQ(g_files_shown.row_count, 16);
}

}  // namespace
