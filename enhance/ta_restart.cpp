// The pause menu's "Restart": an item 8 placed before each item 3 of the
// game's pause list, in a copy of the list in extension RAM. Choosing it runs
// item 2's action (the pit visit); the restart then skips the settings screen
// once and lets the race loop see a time trial after its re-setup, so that
// the loop tears the race down and sets it up anew; the teardown puts the
// race's own kind back.
#include "enhance/ta_restart.h"
#include "game/hooks/hud.h"
#include "game/hooks/pause.h"

#include "enhance/exec_state.h"
#include "enhance/hook_frame.h"
#include "game/common/cars/race_entry.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace ta_restart {
bool restart_pending = false;
int32_t restart_full = kIdle;
}  // namespace ta_restart

namespace {

using ta_restart::restart_full;
using ta_restart::restart_pending;

constexpr uint32_t kRestartItem = 8, kBeforeItem = 3, kPitItem = 2;
constexpr uint32_t kMostRead = 15;   // items read of a list
constexpr uint32_t kMostCursor = 16;
constexpr char kRestartText[] = "Restart";
// Item 8's name word: the first word of the race presets, lent only while
// the menu is laid out or drawn.
constexpr uint32_t kRestartName = kPauseTexts + 4 * kRestartItem;
// The race loop's call of the race pictures after the pit settings.
constexpr uint32_t kRaPitResetup = 0x8002be14;
constexpr uint32_t kTimeTrial = 1;
constexpr uint32_t kGameListFirst = 0x80010000, kGameListLast = 0x801fffff;
constexpr uint32_t kRamEnd = 0x80200000;

uint32_t lent_word = 0;
bool names_lent = false;

// A list of item codes as read, at most 15 items, 8s left out.
struct Items {
  uint8_t code[kMostRead];
  uint32_t n = 0;
  bool has(uint32_t c) const {
    for (uint32_t i = 0; i < n; ++i)
      if (code[i] == c) return true;
    return false;
  }
};

bool game_list(uint32_t p) { return p >= kGameListFirst && p <= kGameListLast; }

// The bytes of the list at p up to its 0; a game list ends with main RAM.
uint32_t list_bytes(uint32_t p, uint32_t most) {
  return game_list(p) && kRamEnd - p < most ? kRamEnd - p : most;
}

Items read_items(uint32_t p) {
  Items l;
  const uint32_t most = list_bytes(p, kMostRead);
  for (uint32_t i = 0; i < most; ++i) {
    const uint32_t c = lbu(p + i);
    if (c == 0) break;
    if (c != kRestartItem) l.code[l.n++] = uint8_t(c);
  }
  return l;
}

// The game's own list already offers item 8 (up to its end).
bool offers_restart(uint32_t p) {
  const uint32_t most = list_bytes(p, kMostCursor);
  for (uint32_t i = 0; i < most; ++i) {
    const uint32_t c = lbu(p + i);
    if (c == 0) return false;
    if (c == kRestartItem) return true;
  }
  return false;
}

// The list into extension RAM, with item 8 before each 3 when asked; at
// most 31 bytes, below the text.
void write_items(const Items& l, bool with_restart) {
  uint32_t at = kPauseRestartList;
  for (uint32_t i = 0; i < l.n; ++i) {
    if (with_restart && l.code[i] == kBeforeItem) sb(at++, kRestartItem);
    sb(at++, l.code[i]);
  }
  sb(at, 0);
}

}  // namespace

void add_restart() {
  const uint32_t p = lw(kPauseList);
  const bool rebuilt = p == kPauseRestartList;
  if (!rebuilt && !game_list(p)) return;
  for (uint32_t i = 0; i < sizeof kRestartText; ++i) sb(kPauseRestartText + i, uint8_t(kRestartText[i]));
  const Items l = read_items(p);
  if (g_pause_restart) {
    if (!rebuilt && (!l.has(kBeforeItem) || offers_restart(p))) return;
    write_items(l, true);
  } else {
    if (!rebuilt) return;
    write_items(l, false);
  }
  sw(kPauseList, kPauseRestartList);
}

void pause_draw_names(bool on) {
  if (on == names_lent) return;
  if (on) {
    lent_word = lw(kRestartName);
    sw(kRestartName, kPauseRestartText);
  } else {
    sw(kRestartName, lent_word);
  }
  names_lent = on;
}

void hook_pause_list(CPU* cpu, NativeFn body) {
  body(cpu);
  restart_pending = false;
  add_restart();
}

void hook_pause_layout(CPU* cpu, NativeFn body) {
  add_restart();
  pause_draw_names(true);
  body(cpu);
  pause_draw_names(false);
}

void hook_pause_input(CPU* cpu, NativeFn body) {
  const uint32_t list = lw(kPauseList), cursor = lbu(kPauseCursor);
  if (list != kPauseRestartList || cursor >= kMostCursor || lbu(list + cursor) != kRestartItem) {
    body(cpu);
    return;
  }
  const uint32_t was = lbu(kSessionResult);
  sb(list + cursor, kPitItem);
  body(cpu);
  sb(list + cursor, kRestartItem);
  if (was != kResultPit && lbu(kSessionResult) == kResultPit) {
    restart_pending = true;
    rt_log(0, "pause: restart");
  }
}

void hook_pit_settings(CPU* cpu, NativeFn body) {
  if (!restart_pending) {
    body(cpu);
    return;
  }
  restart_pending = false;
  restart_full = ta_restart::kSkipped;
  cpu->v0() = 0;
}

void hook_pit_resetup(CPU* cpu, NativeFn body) {
  const uint32_t ra = cpu->ra();
  body(cpu);
  if (restart_full == ta_restart::kSkipped && ra == kRaPitResetup) {
    restart_full = int32_t(lbu(kRaceKind));
    sb(kRaceKind, kTimeTrial);
  }
}

void hook_race_teardown(CPU* cpu, NativeFn body) {
  if (restart_full >= 0 && restart_full <= 0xff) sb(kRaceKind, uint32_t(restart_full));
  restart_full = ta_restart::kIdle;
  body(cpu);
}

void ta_restart_exec() {
  restart_pending = false;
  restart_full = ta_restart::kIdle;
}
