// The choice of the HD screen that replaces the game's picture. The game has
// no value naming its screen, so each frame the choice is put together from
// the resident executable, the arcade executable's menu stack, the career
// executable's page cells, the hooks' stamps and two settings; around it the
// hold over executable switches and the arcade menu's fade to black.
#include "frontend/fe_screen.h"

#include <cstring>
#include <string>

#include "frontend/custom_race.h"
#include "frontend/custom_race_panel.h"
#include "frontend/fe_build.h"
#include "frontend/fe_services.h"
#include "render/fe_ops.h"
#include "frontend/ta_screens.h"
#include "game/common/menus/menu_work.h"
#include "game/taos/course_choice.h"
#include "game/tamenu/pages/page_pointer.h"
#include "settings/config.h"
#include "runtime/guest.h"
#include "runtime/renderer.h"

int64_t g_load_vblank = -1;
bool g_load_hold = false;
int g_hold = 0;
int64_t g_ta_map_vblank = -1;
int g_fade_t = 0;

namespace {

// Arcade screen descriptors on top of taos's menu stack.
constexpr uint32_t kArcadeMenu = 0x8004e3f4, kDifficultyMenu = 0x8004e410, kMakerMenu = 0x8004e42c,
                   kCarMenu = 0x8004e448, kCourseMenu = 0x8004e464;
constexpr uint32_t kTextMenus[] = {0x8004dd3c, 0x8004e480, 0x8004e82c, 0x8004e894};
constexpr uint32_t kTitleCursor = 0x8004dacc;  // byte, low two bits
constexpr uint32_t kMakerCount = 0x8004e204;   // byte: entries of the manufacturer list

uint64_t g_cached_at = 0;
int g_cached_screen = 0;
bool g_read_settings = false;
bool g_on = false;
int64_t g_exec_vblank = 0;
int64_t g_tamenu_shown = -1;
int g_last_base = 0;
int g_last_cursor = -1;
int64_t g_hold_from = 0;
int64_t g_os_out = -1;
std::string g_detect_mod;
int64_t g_detect_mod_since = 0;
std::string g_vblank_last;

uint64_t frame_now() { return g_cpu.cycles / kFrameCycles; }

// Frames from `stamp` to `now`, unsigned, so a stamp ahead of now is far off.
uint64_t since(int64_t stamp, uint64_t now) { return now - uint64_t(stamp); }

// taos's menu work is valid and its stack is empty.
bool menu_stack_empty() {
  const uint32_t work = lw(kCurrentMenuWork);
  return fe_guest_address_valid(work) && lbu(work + kMenuTop) == 0;
}

int arcade_screen(uint32_t d, uint32_t mode) {
  if (d == kArcadeMenu) return 1;
  for (uint32_t t : kTextMenus)
    if (d == t) return 11;
  if (mode == 2) return d == kCourseMenu ? 5 : 0;
  if (mode > 1) return 0;
  switch (d) {
    case kDifficultyMenu: return 2;
    case kMakerMenu: return 3;
    case kCarMenu: return 4;
    case kCourseMenu: return 5;
    default: return 0;
  }
}

// The screen the game's own state names, or 0.
int detect_base(uint64_t now, const char* exe, int& cursor) {
  cursor = -1;
  if (custom_race_panel_open() || custom_race_starting()) return 6;
  const bool tamain = std::strcmp(exe, "tamain") == 0;
  const bool taos = std::strcmp(exe, "taos") == 0;
  const bool tamenu = std::strcmp(exe, "tamenu") == 0;
  if (tamain) {
    const bool loading_text = g_load_vblank != -1 && now >= uint64_t(g_load_vblank) && since(g_load_vblank, now) < 7;
    const bool race_loading = custom_race_active() && g_fe_host.track_last_vblank() == -1 && since(g_exec_vblank, now) <= 3599;
    if ((loading_text || race_loading) && (g_on || custom_race_active())) return 7;
  }
  if (!g_on) return 0;
  if (tamain) {
    static bool (*const kCareer[])() = {ta_prize_active,  ta_new_car_active, ta_champion_active,
                                        ta_race_prize_active, ta_result_active, ta_brief_active,
                                        ta_keyboard_active, ta_files_active,  ta_card_active,
                                        ta_records_active, ta_post_active,   ta_prerace_active};
    static const int kIds[] = {15, 18, 17, 16, 14, 13, 23, 22, 21, 20, 19, 24};
    for (size_t i = 0; i < std::size(kIds); ++i) {
      if (kCareer[i]()) {
        g_load_hold = false;
        return kIds[i];
      }
    }
    return loading_held() ? 7 : 0;
  }
  if (taos && g_title_items_vblank != -1 && since(g_title_items_vblank, now) <= 8) {
    cursor = int(lbu(kTitleCursor) & 3);
    return 8;
  }
  if (tamenu) {
    const uint32_t page = lw(kPageId);
    if (g_ta_map_vblank != -1 && since(g_ta_map_vblank, now) < 5 && lw(kPointerItemCount) == 16 &&
        (page & 0xFFFF) == 1 && fe_guest_address_valid(lw(kPointerItems))) {
      g_tamenu_shown = int64_t(now);
      cursor = int32_t(lw(kPointerCurrent));
      return 9;
    }
    // The page code in the high half is not the page's: the choice reads the low 16 bits.
    if (ta_screen_redrawn(page & 0xFFFF)) {
      g_tamenu_shown = int64_t(now);
      return 12;
    }
    return 0;
  }
  if (taos) {
    if (const uint32_t d = fe_top_descriptor()) return arcade_screen(d, lbu(kArcadeMode));
  }
  return 0;
}

// With no screen of the game's own: the hold over an executable switch, the
// arcade menu's fade, and the keep of the career pages' last picture.
int detect(uint64_t now, const char* exe) {
  const bool taos = std::strcmp(exe, "taos") == 0;
  const bool tamenu = std::strcmp(exe, "tamenu") == 0;
  if (g_hold == 0 && g_last_base != 0) {
    if (g_last_base == 8 && g_last_cursor == 2) g_hold = 1, g_hold_from = int64_t(now);
    if (g_last_base == 9 && g_last_cursor == 1) g_hold = 2, g_hold_from = int64_t(now);
  }
  if ((g_last_base == 1 || g_last_base == 11) && taos && menu_stack_empty()) g_os_out = int64_t(now);
  g_last_base = 0;
  if (g_os_out != -1) {
    if (taos && menu_stack_empty() && since(g_os_out, now) <= 179) {
      g_fade_t = int(since(g_os_out, now));
      return 26;
    }
    g_os_out = -1;
  }
  if (g_hold == 0 && g_tamenu_shown != -1 && since(g_tamenu_shown, now) < 31 && tamenu) return 25;
  if (g_hold == 0) return 0;
  if (g_detect_mod != exe) g_detect_mod = exe, g_detect_mod_since = int64_t(now);
  const uint64_t a = since(g_hold_from, now), b = since(g_detect_mod_since, now);
  if (g_hold == 1) {
    if (taos && a < 1200 && (a < 30 || g_last_display.is_24bit)) return 10;
    if (tamenu && a < 1200 && b < 400) return 10;
  } else if (g_hold == 2) {
    if (taos && a < 1200 && b < 300) return 10;
    if (tamenu && a < 1200) return 10;
  }
  g_hold = 0;
  return 0;
}

int decide(uint64_t now) {
  const char* exe = fe_resident();
  if (!g_cfg.preservation) {
    int cursor = -1;
    if (const int id = detect_base(now, exe, cursor)) {
      g_hold = 0;
      g_os_out = -1;
      g_last_base = id;
      g_last_cursor = cursor;
      return id;
    }
  }
  return detect(now, exe);
}

}  // namespace

int fe_screen() {
  const uint64_t now = frame_now();
  if (now == g_cached_at) return g_cached_screen;
  g_cached_at = now;
  if (!g_read_settings) {
    g_read_settings = true;
    g_on = config_int("video.front_end", 1) != 0 && config_int("video.menu_art", 1) != 0;
  }
  g_cached_screen = decide(now);
  return g_cached_screen;
}

bool fe_circle_is_back() {
  switch (fe_screen()) {
    case 1: case 2: case 3: case 4: case 5: case 11: case 12: case 13: return true;
    default: return false;
  }
}

bool loading_held() {
  if (std::strcmp(fe_resident(), "tamain") != 0) return false;
  const uint64_t now = frame_now();
  const int64_t t = g_fe_host.track_last_vblank();
  if (g_load_vblank == -1) return t == -1 && since(g_exec_vblank, now) < 90;
  if (!g_load_hold) return false;
  if ((t == -1 || t < g_load_vblank) && since(g_load_vblank, now) < 1801) return true;
  g_load_hold = false;
  return false;
}

void fe_vblank() {
  const char* exe = fe_resident();
  if (g_cfg.unlock_all == 1 && std::strcmp(exe, "taos") == 0) {
    // All ten manufacturers are offered.
    const uint32_t n = lbu(kMakerCount);
    if (n >= 6 && n <= 9 && !g_isolate_cache) sb(kMakerCount, 10);
  }
  if (std::strcmp(exe, "tamenu") == 0 && !g_cfg.preservation) ta_screens_vblank();
  if (g_vblank_last != exe) {
    g_vblank_last = exe;
    g_exec_vblank = int64_t(frame_now());
    g_load_vblank = -1;
    g_load_hold = false;
  }
}

const char* fe_resident() {
  const char* name = "";
  dispatch_lookup(0x80010000, &name);
  return name;
}

uint32_t fe_top_descriptor() {
  const uint32_t work = lw(kCurrentMenuWork);
  if (!fe_guest_address_valid(work)) return 0;
  const int top = int8_t(lbu(work + kMenuTop));
  if (top < 1 || top > 15) return 0;
  return lw(work + kMenuStack + 4 * uint32_t(top));
}

void fe_screen_reset() {
  g_cached_at = 0, g_cached_screen = 0;
  g_read_settings = false, g_on = false;
  g_load_vblank = -1, g_load_hold = false;
  g_exec_vblank = 0;
  g_title_items_vblank = -1;
  g_ta_map_vblank = -1;
  g_tamenu_shown = -1;
  g_last_base = 0, g_last_cursor = -1;
  g_hold = 0, g_hold_from = 0;
  g_os_out = -1, g_fade_t = 0;
  g_detect_mod.clear(), g_detect_mod_since = 0;
  g_vblank_last.clear();
}
