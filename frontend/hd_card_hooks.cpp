// The memory-card screens' capture for the HD card pages: the dialog's
// title, note, lines and two-way choice, the file list's rows and texts,
// each turned over once a frame so that the pages always draw one whole
// frame of the game's drawing. The choice drawer also serves the pre-race
// screens: outside a dialog its labels go to their capture.
#include "game/hooks/cards.h"

#include "frontend/career_text.h"
#include "frontend/hd_card_capture.h"
#include "frontend/ta_prerace.h"
#include "frontend/ta_screens_state.h"
#include "game/common/menus/gen_menu.h"
#include "runtime/guest.h"

namespace {

constexpr size_t kLabelLimit = 64;
constexpr size_t kRowsMost = 16, kTextsMost = 8;
constexpr uint32_t kFileListMenu = 0x80092f00;  // the file list's GenMenu (count, cursor)
constexpr uint32_t kRowEntryArg = 16;           // the row routine's fifth argument, on the stack
// The two-way choice drawer's code: its own labels reach the string sink too.
constexpr uint32_t kChoiceCodeFirst = 0x80046b84, kChoiceCodeLast = 0x80046dff;

// One frame's turnover of a double-buffered capture: the first capture of
// a new frame shows the last one (none before the very first) and starts
// the new frame's record empty.
template <typename Record>
void turn_over(Stamp& frame, Record& pending, Record& shown) {
  const Stamp now = ta_now();
  if (now == frame) return;
  if (frame != kNever) shown = std::move(pending);
  pending = Record{};
  frame = now;
}

}  // namespace

void card_frame() { turn_over(g_card_frame, g_card_pending, g_card_shown); }

void files_frame() { turn_over(g_files_frame, g_files_pending, g_files_shown); }

void files_text(int32_t x, int32_t y, const std::string& text) {
  if (text.empty()) return;
  files_frame();
  if (g_file_row >= 0) {
    g_files_pending.rows[size_t(g_file_row)].push_back({x, text});
  } else if (g_files_pending.texts.size() < kTextsMost) {
    g_files_pending.texts.push_back({y, text});
  }
}

void card_text(int32_t y, const std::string& text) {
  if (text.empty()) return;
  card_frame();
  if (g_card_pending.texts.size() < kTextsMost) g_card_pending.texts.push_back({y, text});
}

void hook_card_dialog(CPU* cpu, NativeFn body) {
  card_frame();
  g_card_seen = ta_now();
  g_in_card = true;
  body(cpu);
  g_in_card = false;
}

void hook_card_choices(CPU* cpu, NativeFn body) {
  card_frame();
  const uint32_t record = cpu->a1();
  std::string first = ta_guest_text(ta_guest_word(record + kChoiceLabel0), kLabelLimit);
  std::string second = ta_guest_text(ta_guest_word(record + kChoiceLabel1), kLabelLimit);
  const int32_t cursor = int8_t(lbu(record + kChoiceSide));
  if (!g_in_card) ta_prerace_choice(first, second, cursor);
  g_card_pending.choice = {std::move(first), std::move(second)};
  g_card_pending.cursor = cursor;
  body(cpu);
}

void hook_card_files(CPU* cpu, NativeFn body) {
  files_frame();
  g_files_seen = ta_now();
  g_files_pending.cursor = int8_t(lbu(kFileListMenu + kGenCursor));
  g_files_pending.entries = int8_t(lbu(kFileListMenu + kGenCount));
  g_in_files = true;
  body(cpu);
  g_in_files = false;
}

void hook_card_file_row(CPU* cpu, NativeFn body) {
  files_frame();
  const int32_t n = g_files_pending.row_count;
  if (g_in_files && n < int32_t(kRowsMost)) {
    g_files_pending.row_entry[size_t(n)] = int32_t(ta_guest_word(cpu->sp() + kRowEntryArg));
    g_file_row = n;
    g_files_pending.row_count = n + 1;
  }
  body(cpu);
  g_file_row = -1;
}

bool ta_card_drawing() { return g_in_files || g_in_card; }

void ta_card_string(uint32_t caller, int32_t x, int32_t y, const char* text) {
  const std::string s = text ? text : "";
  if (g_in_files) {
    files_text(x, y, s);
  } else if (g_in_card && !(caller >= kChoiceCodeFirst && caller <= kChoiceCodeLast)) {
    card_text(y, s);
  }
}
