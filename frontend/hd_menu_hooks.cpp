// The race executable's menus as the career HD screens capture them: the
// post-test menu and the car-settings menu's item among the generic menus,
// the back button's way out of a held licence brief through the list input,
// the big texts of the card screens and the pre-race screens, and the name
// keyboard. Each hook runs the game's body once.
#include "game/hooks/menus.h"

#include <algorithm>

#include "frontend/hd_card_capture.h"
#include "frontend/ta_prerace.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/name_keyboard.h"
#include "game/tamain/menus/licence_work.h"
#include "runtime/guest.h"
#include "runtime/mem.h"

namespace {

constexpr size_t kLabelLimit = 64, kBigTextLimit = 96, kNameLimit = 40;
constexpr int32_t kPostItemsMost = 16, kExitSearchMost = 16;

// Generic menu callers.
constexpr uint32_t kFileListMenuCall = 0x800496b8;  // the card file list's own menu
constexpr uint32_t kPostTestMenuCall = 0x800393dc;
constexpr uint32_t kSettingsMenuCall = 0x80044ca4;
// The shifted big text's call of the big text; its caller's ra at sp + 24.
constexpr uint32_t kShiftedBigTextCall = 0x80035e2c, kShiftedCallerAt = 24;
// The card dialog's title and note.
constexpr uint32_t kCardTitleCall = 0x8003ffc0, kCardNoteCall = 0x8004002c;

uint32_t item_at(uint32_t menu, int32_t i) { return ta_guest_word(menu + kGenItems) + kGenItemSize * uint32_t(i); }

std::string label(uint32_t item) { return ta_guest_text(ta_guest_word(item + kGenItemLabel), kLabelLimit); }

// The post-test menu, replaced whole.
void capture_post(uint32_t menu) {
  const int32_t n = std::min(int32_t(int8_t(lbu(menu + kGenCount))), kPostItemsMost);
  PostMenu post;
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t item = item_at(menu, i), kind_byte = lbu(item + kGenItemKind);
    PostItem p;
    p.kind = int32_t(kind_byte & kItemKindBits);
    p.disabled = (kind_byte & kItemUnselectable) != 0;
    p.value = int32_t(lbu(item + kGenItemValue));
    if (p.kind != 8) p.text = label(item);  // kind 8 has no label
    post.items.push_back(std::move(p));
  }
  post.cursor = int8_t(lbu(menu + kGenCursor));
  g_post = std::move(post);
  g_post_menu_seen = ta_now();
}

// "Exit" exactly, its label in main RAM only.
bool is_exit(uint32_t item) {
  const uint32_t at = ta_guest_word(item + kGenItemLabel);
  if (at < 0x80000000u || at > 0x801fffffu - 4) return false;
  static const char kExit[] = "Exit";
  for (uint32_t k = 0; k < sizeof kExit; ++k)
    if (lbu(at + k) != uint8_t(kExit[k])) return false;
  return true;
}

}  // namespace

void hook_gen_menu(CPU* cpu, NativeFn body) {
  const uint32_t ra = cpu->ra(), menu = cpu->a1();
  ta_prerace_menu(ra, menu);
  if (ra == kPostTestMenuCall) {
    capture_post(menu);
  } else if (ra != kFileListMenuCall) {
    g_other_menu_seen = ta_now();
    if (ra == kSettingsMenuCall) {
      g_settings_menu_seen = g_other_menu_seen;
      const int32_t count = int8_t(lbu(menu + kGenCount)), cursor = int8_t(lbu(menu + kGenCursor));
      if (cursor >= 0 && cursor < count) g_settings_item = label(item_at(menu, cursor));
    }
  }
  body(cpu);
}

void hook_list_input(CPU* cpu, NativeFn body) {
  const uint32_t menu = cpu->a0();
  body(cpu);
  if (!ta_brief_holding() || menu != kLicencePostTestMenu) return;
  const int32_t n = std::min(int32_t(int8_t(lbu(menu + kGenCount))), kExitSearchMost);
  for (int32_t i = 0; i < n; ++i) {
    if (!is_exit(item_at(menu, i))) continue;
    if (!g_isolate_cache) sb(menu + kGenCursor, uint32_t(i));
    cpu->v0() = uint32_t(i);
    return;
  }
}

void hook_big_text(CPU* cpu, NativeFn body) {
  uint32_t caller = cpu->ra();
  if (caller == kShiftedBigTextCall) caller = ta_guest_word(cpu->sp() + kShiftedCallerAt);
  const int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  const std::string text = ta_guest_text(cpu->a3(), kBigTextLimit);
  if (g_in_files) {
    files_text(x, y, text);
  } else if (g_in_card) {
    card_frame();
    if (caller == kCardNoteCall)
      g_card_pending.message = text;
    else if (caller == kCardTitleCall)
      g_card_pending.title = text;
    else
      card_text(y, text);
  } else {
    ta_prerace_big(caller, x, y, text);
  }
  body(cpu);
}

void hook_card_keyboard(CPU* cpu, NativeFn body) {
  const uint32_t kb = cpu->a1();
  g_kb.caret = int8_t(lbu(kb + kKeyCaret));
  g_kb.text = ta_guest_text(ta_guest_word(kb + kKeyName), kNameLimit);
  g_kb.column = int8_t(lbu(kb + kKeyColumn));
  g_kb.row = int8_t(lbu(kb + kKeyRow));
  g_kb_seen = ta_now();
  body(cpu);
}
