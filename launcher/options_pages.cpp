// The settings pages inside taos's options screen: a ring after the game's
// first two option pages (its pages 2 to 4 are hidden). The pad filter sees
// the two button bytes before the game reads them; while a settings page is
// up it takes them all, flips the pages, moves the selection, changes values
// and hands Back to the game as a held Triangle. The game's options screen
// runs on underneath, pressing nothing.
#include "game/hooks/options.h"
#include "launcher/options_pages.h"

#include <algorithm>
#include <cstring>

#include "frontend/custom_race_showroom.h"
#include "frontend/fe_screen.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/taos/options_screen.h"
#include "launcher/options_rows.h"
#include "launcher/options_state.h"
#include "runtime/guest.h"
#include "runtime/sched.h"
#include "settings/config.h"

namespace options {

// Adds the settings pages to the game's options screen by filtering its pad bytes and writing a
// few fields of its page list in guest memory. options_pages_pad drives it: it decodes the pad
// once per frame, passes new presses to handle, then decides what the game may read. g_page is -1
// while no settings page is up, and g_edit separates turning pages from editing rows. The slide,
// leave and injection records hold frame numbers, so their work carries on over later calls.
int g_page = -1, g_top = 0, g_row = -1, g_col = 0;
bool g_edit = false;
Leave g_leave;
Slide g_slide;
Injected g_inj;
const char* const kWriteFailed = "The settings file could not be written.";

namespace {

// The active-high pad word's bits.
constexpr uint16_t kUp = 0x0010, kRight = 0x0020, kDown = 0x0040, kLeft = 0x0080;
constexpr uint16_t kTriangle = 0x1000, kCircle = 0x2000, kCross = 0x4000, kSquare = 0x8000;
// The order must match the one in which edit_input unpacks fired: up, down, left, right.
constexpr uint16_t kDirs[4] = {kUp, kDown, kLeft, kRight};
// The first byte's Right and Left bits, active low.
constexpr uint8_t kRightBit = 0x20, kLeftBit = 0x80;

constexpr int kSlideFrames = 12, kInjectFrames = 8, kInjectGap = 2, kLeaveFrames = 78;
constexpr int kRepeatDelay = 25, kRepeatEvery = 5, kRowsShown = 10;
// The page number the game does not have: it then slides its target page in.
constexpr int kNoGamePage = 7;
constexpr int32_t kMoveSound = 0, kPageSound = 1, kBackSound = 3, kConfirmSound = 5;

uint16_t g_prev = 0;
// The largest value matches no real frame number, so the first call always samples the pad.
uint64_t g_last_vb = ~uint64_t(0);
int g_repeat[4] = {};

// Pointers read from the game are followed only inside this range; a null pointer fails the test.
bool guest_main_ram(uint32_t a) { return a >= 0x80010000 && a <= 0x801fffff; }

void reset_state() {
  g_page = -1;
  g_edit = false;
  g_inj = {};
  g_leave = {};
  g_slide.active = false;
  g_exit_armed = 0;
  capture_cancel();
  g_note.clear();
}

// The game rests on one of its hidden pages: back to its first.
void hide_extra_pages(const GamePages& gp) {
  // Any other number of items means this is not the expected page list, and it is left untouched.
  if (!guest_main_ram(gp.items) || gp.count != 5) return;
  for (uint32_t i = 2; i <= 4; ++i) {
    const uint32_t a = gp.items + i * kSelItemSize + kSelItemKind;
    sb(a, lbu(a) | kItemUnselectable);
  }
  // The cursor is moved only when the list is at rest, never in the middle of a slide. Both fields
  // are set so that cursor and shown page still agree.
  if (gp.mode == 0 && gp.cursor >= 2 && gp.cursor == gp.shown && gp.slide == 0) {
    sb(kRowList + kSelCursor, 0);
    sb(kRowList + kSelPrevCursor, 0);
  }
}

// Returns null when no page is up or nothing is selected. The pointer reaches into g_pages and
// holds only until the pages are rebuilt.
Row* selected_row() {
  if (g_page < 0 || g_page >= int(g_pages.size())) return nullptr;
  std::vector<Row>& rows = g_pages[size_t(g_page)].rows;
  return g_row >= 0 && g_row < int(rows.size()) ? &rows[size_t(g_row)] : nullptr;
}

bool row_enabled(const Row& r) { return !r.enabled || r.enabled(); }

// The row on the Button Mapping page without a keyboard column.
constexpr int kSteering = 0;

// Works on the selected row in edit mode. fired includes the repeats of a held direction, while
// pressed has only new presses, so holding Cross does not act again.
void edit_input(uint16_t pressed, const bool (&fired)[4]) {
  const bool up = fired[0], down = fired[1], left = fired[2], right = fired[3];
  Row* r = selected_row();
  if (g_exit_armed) {
    // This has to run before the action below: any other press disarms quitting, and only a second
    // Cross on the same row finds it still armed.
    const bool quit_again = r && r->kind == kRowAction && r->label == "Quit Game" && (pressed & kCross);
    if (!quit_again && (pressed || up || down || left || right)) g_exit_armed = 0;
  }
  if (pressed & (kTriangle | kCircle)) {
    g_edit = false;
    fe_play_se(kBackSound);
    return;
  }
  if (g_row >= 0) {
    if (up) step_row(-1);
    if (down) step_row(+1);
    // The step may have changed the selection; the old pointer would apply a simultaneous Left or
    // Right to the previous row.
    r = selected_row();
  }
  if (!r) return;
  if (r->kind == kRowBinding) {
    if (left || right) {
      // Three columns in a ring: right adds 1, left adds 2, so left from column 0 gives 2. The
      // next line makes Steering jump over column 1.
      g_col = (g_col + 1 + (left ? 1 : 0)) % 3;
      if (r->bind == kSteering && g_col == 1) g_col = left ? 0 : 2;
      fe_play_se(kMoveSound);
    }
    // Catches moving up or down onto Steering while column 1 was chosen on another row.
    if (r->bind == kSteering && g_col == 1) g_col = 0;
    if (pressed & kCross) {
      start_capture(r->bind, g_col);
      fe_play_se(kConfirmSound);
    }
    if (pressed & kSquare) {
      clear_bind(r->bind, g_col);
      fe_play_se(kConfirmSound);
    }
    return;
  }
  if (left) change(*r, -1);
  if (right) change(*r, +1);
  if (!(pressed & kCross)) return;
  if (r->kind == kRowChoice && row_enabled(*r)) {
    const int n = int(r->choices.size()), v = r->get();
    // Cross wraps round, unlike Left and Right, which stop at the ends: with three choices,
    // position 2 gives 3 % 3 = 0. A negative position counts as the first, and the inner maximum
    // prevents a division by zero on an empty list.
    r->set(v < 0 ? 1 : (std::min(v, n - 1) + 1) % std::max(n, 1));
    fe_play_se(kConfirmSound);
  } else if (r->kind == kRowAction && row_enabled(*r) && r->act) {
    r->act(0);
    fe_play_se(kConfirmSound);
  }
}

void handle(const GamePages& gp, uint16_t pressed, const bool (&fired)[4]) {
  if (g_page < 0) {
    if (!gp.settled() || g_leave.page >= 0) return;
    if (gp.cursor == 1 && (pressed & kRight)) {
      show_page(0, +1);
    } else if (gp.cursor == 0 && (pressed & kLeft)) {
      // The page count is needed for the argument of show_page, so the pages must exist before its
      // own check for an empty list.
      if (g_pages.empty()) build_pages();
      show_page(int(g_pages.size()) - 1, -1);
    }
    return;
  }
  if (g_edit) {
    edit_input(pressed, fired);
    return;
  }
  // Presses during the 12 frames of a slide are dropped, not kept for later.
  if (g_slide.active && frame_now() - g_slide.start < uint64_t(kSlideFrames)) return;
  const int last = int(g_pages.size()) - 1;
  if (pressed & kLeft) {
    if (g_page == 0)
      leave(-1);
    else
      show_page(g_page - 1, -1);
  } else if (pressed & kRight) {
    if (g_page == last)
      leave(+1);
    else
      show_page(g_page + 1, +1);
  } else if ((pressed & kCross) && g_row >= 0) {
    g_edit = true;
    fe_play_se(kConfirmSound);
    keep_visible();
  } else if (pressed & (kTriangle | kCircle)) {
    // The settings page stays up for now; reset_state takes it down once the game has left its
    // options screen.
    g_inj = {true, frame_now() + kInjectFrames};
  }
}

}  // namespace

uint64_t frame_now() { return frame_number(g_cpu.cycles); }

// Each test guards the next read: the resident program first, then the pointer to the menu work,
// then the depth, which must not exceed 15 before it indexes the stack.
bool on_options_screen() {
  if (std::strcmp(fe_resident(), "taos") != 0) return false;
  const uint32_t work = lw(kCurrentMenuWork);
  if (!guest_main_ram(work)) return false;
  const uint32_t top = lbu(work + kMenuTop);
  return top <= 15 && lw(work + kMenuStack + 4 * top) == kOptionsScreen;
}

// A copy of the list's fields at this moment, to be taken again after any write to them. The width
// and slide frame are signed: a byte of 0xFF reads as -1.
GamePages game_pages() {
  GamePages g;
  g.count = int(lbu(kRowList + kSelCount));
  g.cursor = int(lbu(kRowList + kSelCursor));
  g.slide_width = int(int16_t(lhu(kRowList + kSelWidth)));
  g.items = lw(kRowList + kSelItems);
  g.mode = int(lbu(kRowList + kSelMode));
  g.shown = int(lbu(kRowList + kSelPrevCursor));
  g.slide = int(lbu(kRowList + kSelFlash));
  g.slide_frame = int(int8_t(lbu(kRowList + kSelFlashCount)));
  return g;
}

void note(const std::string& text, int frames) {
  g_note = text;
  g_note_until = frame_now() + uint64_t(frames);
}

}  // namespace options

using namespace options;

bool options_pages_active() { return g_page >= 0 && on_options_screen(); }

// Returns true when the two bytes were replaced. Leaving is tested before the injection, and the
// injection before the plain page, because the page is still up while Triangle is being sent.
bool options_pages_pad(uint8_t& first, uint8_t& second) {
  if (g_cfg.preservation) return false;
  if (!on_options_screen()) {
    if (g_page >= 0 || g_inj.active || g_leave.page >= 0) reset_state();
    g_prev = 0;
    return false;
  }
  const GamePages gp = game_pages();
  hide_extra_pages(gp);

  const uint64_t now = frame_now();
  // Further calls within one frame must not sample again, or the repeat counters would run too
  // fast.
  if (now != g_last_vb) {
    g_last_vb = now;
    // Joins the bytes and inverts them to active high: first 0xFF and second 0xBF give 0x4000,
    // Cross.
    const uint16_t word = uint16_t(~(unsigned(second) << 8 | first));
    const uint16_t pressed = word & uint16_t(~g_prev);
    g_prev = word;
    bool fired[4];
    for (int d = 0; d < 4; ++d) {
      if (!(word & kDirs[d])) {
        g_repeat[d] = 0;
        fired[d] = false;
        continue;
      }
      // Fires on the first frame held, then at counts 25, 30, 35 and so on.
      fired[d] = g_repeat[d] == 0 || (g_repeat[d] >= kRepeatDelay && g_repeat[d] % kRepeatEvery == 0);
      ++g_repeat[d];
    }
    // The list is read again because hide_extra_pages may just have moved the cursor.
    if (!g_inj.active && !capturing()) handle(game_pages(), pressed, fired);
  }

  if (g_leave.page >= 0) {
    if (lbu(kRowList + kSelFlash) != 0) {
      // The end of the game's slide counts only after the slide was seen running; the deadline
      // ends the wait if it never was.
      g_leave.seen = true;
    } else if (g_leave.seen || now > g_leave.until) {
      g_leave = {};
    }
    first = second = 0xFF;
    return true;
  }
  if (g_inj.active) {
    // Copied because the next line may clear the record. Starting at frame 100, until is 108: the
    // game reads Triangle (0xEF) up to frame 107, then released buttons, and the record is cleared
    // at 110.
    const uint64_t until = g_inj.until;
    if (now >= until + kInjectGap) g_inj = {};
    first = 0xFF;
    second = now < until ? uint8_t(0xFF & ~(kTriangle >> 8)) : 0xFF;
    return true;
  }
  if (g_page >= 0) {
    first = second = 0xFF;
    return true;
  }
  const GamePages after = game_pages();
  if (after.settled()) {
    // Setting an active-low bit releases the button. The game would otherwise turn its own page at
    // the edges where the settings pages begin.
    if (after.cursor == 1) first |= kRightBit;
    if (after.cursor == 0) first |= kLeftBit;
  }
  return false;
}

void options::show_page(int page, int dir) {
  if (g_pages.empty()) build_pages();
  // The old page and scroll position must be saved before they are overwritten; a page of -1 means
  // the slide starts from the game's own page.
  g_slide = {g_page, g_top, dir, frame_now(), true};
  g_page = page;
  g_edit = false;
  g_exit_armed = 0;
  g_row = -1;
  const std::vector<Row>& rows = g_pages[size_t(page)].rows;
  for (size_t i = 0; i < rows.size(); ++i)
    if (row_selectable(rows[i])) {
      g_row = int(i);
      break;
    }
  g_col = 0;
  g_top = 0;
  fe_play_se(kPageSound);
}

// Hands the screen back by making the game slide in its own page: its second when leaving to the
// left, its first when leaving to the right. The record for g_leave must be filled before g_page
// is cleared.
void options::leave(int dir) {
  sb(kRowList + kSelPrevCursor, kNoGamePage);
  sb(kRowList + kSelCursor, dir < 0 ? 1 : 0);
  sb(kRowList + kSelFlash, dir < 0 ? 1 : 2);
  sb(kRowList + kSelFlashCount, 0);
  g_leave = {g_page, g_top, dir, frame_now() + kLeaveFrames, false};
  g_page = -1;
  g_slide.active = false;
  fe_play_se(kPageSound);
}

void options::keep_visible() {
  if (g_page < 0 || g_page >= int(g_pages.size())) return;
  const Page& p = g_pages[size_t(g_page)];
  const int n = int(p.rows.size());
  if (g_row >= p.pinned) {
    const int d = g_row - p.pinned;
    // When scrolling up to a row just below a heading, the heading is brought into view with it.
    const int d_heading = d > 0 && p.rows[size_t(g_row - 1)].kind == kRowHeading ? d - 1 : d;
    if (d_heading < g_top)
      g_top = d_heading;
    else if (d >= g_top + kRowsShown - p.pinned)
      g_top = g_row - (kRowsShown - 1);
  }
  // For 21 rows the scroll position never exceeds 11, so the last window stays full.
  g_top = std::clamp(g_top, 0, std::max(0, n - kRowsShown));
}

void options::step_row(int dir) {
  if (g_page < 0 || g_page >= int(g_pages.size())) return;
  const std::vector<Row>& rows = g_pages[size_t(g_page)].rows;
  const int n = int(rows.size());
  if (n >= 2) {
    for (int k = 1; k < n; ++k) {
      // The remainder of a negative number is negative in C++, hence the second step: from row 0
      // upwards with 21 rows, -1 becomes 20.
      const int c = ((g_row + k * dir) % n + n) % n;
      if (row_selectable(rows[size_t(c)])) {
        g_row = c;
        break;
      }
    }
  }
  keep_visible();
  fe_play_se(kMoveSound);
}

void hook_options_input(CPU* cpu, NativeFn body) {
  play_queued_se(cpu);
  body(cpu);
}

// Goes further than reset_state: selection, repeat counters and captured texts are dropped too,
// and the next call samples the pad afresh. The built pages are kept.
void options_pages_reset() {
  reset_state();
  g_row = -1, g_col = 0, g_top = 0;
  g_slide = {};
  g_prev = 0;
  g_last_vb = ~uint64_t(0);
  for (int& r : g_repeat) r = 0;
  g_note_until = 0;
  g_game_strs.clear();
  g_game_boxes.clear();
}
