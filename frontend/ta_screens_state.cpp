// The capture model of the career HD screens: the stamps and what they say
// about which screen is up, the career pages the HD side redraws, the
// licence lists' remembered cursors and the page pointer's placement.
#include "frontend/ta_screens_state.h"

#include "frontend/fe_canvas.h"
#include "frontend/ta_dealer.h"
#include "frontend/ta_race.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_pages.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/guest_text.h"
#include "runtime/sched.h"

#include <algorithm>

// Holds frame-stamped copies of what the game last showed and answers from them which career
// screen is up. A screen mostly counts as up while its stamp is recent; where the memory card
// pages can belong to two flows, the order of the menu stamps decides between the after-race menu
// and the car settings. ta_screens_vblank copies the licence cursors out of guest memory, and
// ta_put_pointer writes the page pointer into it. ta_screens_reset returns all this state to its
// start values.
Stamp g_page_frame = kNever;
// Page ids are read as halfwords, so no page can equal this start value.
uint32_t g_page_id = 0xffffffffu;
int32_t map_last = -1;
int32_t g_lic_class = -1;
// Indexed by the page's distance from kFirstTestList; -1 means no cursor has been taken from that
// list yet.
std::array<int32_t, 3> g_lic_test = {-1, -1, -1};
int32_t g_lic_last = 0;
uint32_t g_days = 0;
bool g_wash_on = false, g_wash_skip = false, g_wash_washed = false, g_wash_clean_in = false;

Stamp g_brief_back = kNever, g_brief_frame = kNever, g_brief_seen = kNever;
BriefShot g_brief_pending, g_brief_shown;
Stamp g_result_seen = kNever;
std::string g_result_time;
bool g_result_pass = false;
Stamp g_post_seen = kNever, g_post_menu_seen = kNever, g_other_menu_seen = kNever,
      g_settings_menu_seen = kNever;
PostMenu g_post;
std::string g_settings_item;
Stamp g_card_seen = kNever, g_card_frame = kNever;
Card g_card_pending, g_card_shown;
Stamp g_files_seen = kNever, g_files_frame = kNever;
Files g_files_pending, g_files_shown;
int32_t g_file_row = -1;
bool g_in_files = false, g_in_card = false;
Stamp g_kb_seen = kNever;
Keyboard g_kb;
Stamp g_records_seen = kNever;
std::array<RecordRow, 8> g_records;
int32_t g_records_session = 0;
Stamp g_prize_seen = kNever;
std::string g_prize_text;
int32_t g_prize_award = 0, g_prize_timer = 0;
Stamp g_rprize_seen = kNever;
RacePrize g_rprize;
Stamp g_rcar_seen = kNever;
int32_t g_champ_timer = 0;
Stamp g_newcar_seen = kNever;
int32_t g_newcar_timer = 0, g_newcar_kind = 0;
std::string g_prize_car;

namespace {


// The notice page and the notice codes of the licence notices.
constexpr uint32_t kNoticePage = 658;
constexpr uint32_t kNoticeLicenceA = 10, kNoticeLicenceB = 11;

// A never stamp as the oldest of all, for taking the newest of several.
Stamp or_zero(Stamp s) { return s == kNever ? 0 : s; }

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool begins(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The file list and keyboard belong to an after-race screen when one of
// those came after the last other generic menu, else to the car settings.
bool card_screen_up(Stamp own) {
  if (!ta_recent(own)) return false;
  // The stamps are compared with each other here, not with the present: the after-race menu may
  // have been gone for long and still own the list, as long as no other menu came later.
  Stamp newest = std::max({or_zero(g_post_menu_seen), or_zero(g_prize_seen), or_zero(g_result_seen),
                           or_zero(g_records_seen)});
  // A tie goes to the other menu, and 0 means that no after-race screen has been stamped.
  if (newest != 0 && newest > or_zero(g_other_menu_seen)) return true;
  return ta_settings_flow();
}

}  // namespace

// Counted from the emulated CPU's cycles, so stamps age with the game and not with the host's
// clock.
Stamp ta_now() { return frame_number(g_cpu.cycles); }

// The never test comes first because kNever is a marker and no frame to subtract. A stamp exactly
// kRecentFrames old is no longer recent.
bool ta_recent(Stamp s) { return s != kNever && ta_now() - s < kRecentFrames; }

// State added above needs its line here too, or a value from before the reset outlives it.
void ta_screens_reset() {
  ta_wash_page_reset();
  g_page_frame = kNever;
  g_page_id = 0xffffffffu;
  map_last = -1;
  g_lic_class = -1;
  g_lic_test = {-1, -1, -1};
  g_lic_last = 0;
  g_days = 0;
  g_wash_on = g_wash_skip = g_wash_washed = g_wash_clean_in = false;
  g_brief_back = g_brief_frame = g_brief_seen = kNever;
  g_brief_pending = {};
  g_brief_shown = {};
  g_result_seen = kNever;
  g_result_time.clear();
  g_result_pass = false;
  g_post_seen = g_post_menu_seen = g_other_menu_seen = g_settings_menu_seen = kNever;
  g_post = {};
  g_settings_item.clear();
  g_card_seen = g_card_frame = kNever;
  g_card_pending = {};
  g_card_shown = {};
  g_files_seen = g_files_frame = kNever;
  g_files_pending = {};
  g_files_shown = {};
  g_file_row = -1;
  g_in_files = g_in_card = false;
  g_kb_seen = kNever;
  g_kb = {};
  g_records_seen = kNever;
  g_records = {};
  g_records_session = 0;
  g_prize_seen = kNever;
  g_prize_text.clear();
  g_prize_award = g_prize_timer = 0;
  g_rprize_seen = kNever;
  g_rprize = {};
  g_rcar_seen = kNever;
  g_champ_timer = 0;
  g_newcar_seen = kNever;
  g_newcar_timer = g_newcar_kind = 0;
  g_prize_car.clear();
}

bool ta_brief_holding() { return g_brief_back != kNever; }

bool ta_brief_active() {
  // While the hold runs, a heading is enough and the briefing need not have been seen lately; once
  // it is over, the test below wants a title as well.
  if (ta_brief_holding() && ta_now() - g_brief_back <= kBriefHoldFrames - 1 && !g_brief_shown.heading.empty())
    return true;
  return ta_recent(g_brief_seen) && !g_brief_shown.title.empty() && !g_brief_shown.heading.empty();
}

bool ta_result_active() { return ta_recent(g_result_seen); }

bool ta_post_active() { return ta_recent(g_post_seen) && ta_recent(g_post_menu_seen) && !g_post.items.empty(); }

bool ta_settings_flow() {
  // Equal stamps mean the last other menu was the settings menu itself. With settings 500, other
  // 500 and post 300 the flow is on; another menu at 501 moves the other stamp ahead and ends it.
  return g_settings_menu_seen != kNever && g_settings_menu_seen == g_other_menu_seen &&
         (g_post_menu_seen == kNever || g_post_menu_seen < g_settings_menu_seen);
}

bool ta_card_active() {
  if (g_card_seen == kNever) return false;
  // The card page stays up a little after its last capture, which bridges gaps between its
  // messages. Both flows below cut this short once a menu is drawn again.
  bool lingering = ta_now() - g_card_seen <= kCardLingerFrames;
  if (ta_settings_flow())
    return ta_recent(g_card_seen) || (lingering && g_settings_menu_seen < g_card_seen);
  if (g_post_menu_seen == kNever) return false;
  if (g_other_menu_seen != kNever && g_other_menu_seen > g_post_menu_seen) return false;
  if (ta_recent(g_card_seen)) return true;
  // A post menu or records page stamped in the card's own frame or later ends the lingering.
  return lingering && std::max(or_zero(g_post_seen), or_zero(g_records_seen)) < g_card_seen;
}

bool ta_files_active() { return card_screen_up(g_files_seen); }
bool ta_keyboard_active() { return card_screen_up(g_kb_seen); }
bool ta_records_active() { return ta_recent(g_records_seen); }
bool ta_prize_active() { return ta_recent(g_prize_seen); }
bool ta_race_prize_active() { return ta_recent(g_rprize_seen); }
bool ta_champion_active() { return ta_recent(g_rcar_seen); }
bool ta_new_car_active() { return ta_recent(g_newcar_seen); }

bool ta_screen_redrawn(uint32_t page) {
  if (ta_dealer_page() || ta_race_page()) return true;
  // The licence centre and test lists, the machine test, the car wash.
  if ((page >= kLicenceCentre && page <= kLastTestList) || (page >= 40 && page <= 43) || page == kCarWash) return true;
  if (page == kNoticePage) {
    // On the notice page this halfword holds the notice's code, which tells licence notices from
    // the ones left to the game.
    uint32_t notice = lhu(kPagePrevious);
    return notice == kNoticeLicenceA || notice == kNoticeLicenceB || ta_race_licence_needed(notice) >= 0;
  }
  return false;
}

void ta_screens_vblank() {
  uint32_t page = lhu(kPageId);
  if (page < kFirstTestList || page > kLastTestList) return;
  uint32_t cursor = lw(kPointerCurrent);
  // The cursor is unsigned, so a negative one is huge and fails too. The item count keeps out a
  // list that is not yet, or no longer, the test list; the remembered cursor then stays as it was.
  if (cursor >= kTestsPerClass || lw(kPointerItemCount) != kTestListItems) return;
  g_lic_test[page - kFirstTestList] = int32_t(cursor);
  g_days = lw(kTamenuCareer + kCareerDay);
}

void ta_put_pointer(int i) {
  uint32_t list = lw(kPointerItems);
  // The sign is tested before the cast, and an empty list refuses every index.
  if (i < 0 || uint32_t(i) >= lw(kPointerItemCount)) return;
  uint32_t item = list + kItemBytes * uint32_t(i);
  // The whole item in main RAM: a stale list address moves nothing.
  if (!ta_in_main_ram(list) || !ta_in_main_ram(item + kItemBytes - 1)) return;
  // The pointer goes to the item's centre, halves rounded down: x 100 and width 51 give 125.
  uint32_t cx = lhu(item + kItemX) + (lhu(item + kItemW) >> 1);
  uint32_t cy = lhu(item + kItemY) + (lhu(item + kItemH) >> 1);
  // The stores are dropped while the cache is isolated, as the game's are.
  sw(kPointerCurrent, uint32_t(i));
  // Position and target are set alike and the glide cleared, so the pointer is there at once and
  // has no movement left to finish.
  sw(kPointerX, cx);
  sw(kPointerTargetX, cx);
  sw(kPointerY, cy);
  sw(kPointerTargetY, cy);
  sw(kPointerGlide, 0);
}

bool ta_wash_screen() { return g_wash_on; }

// Reading the skip uses it up: a second call gives false until it is set again.
bool ta_wash_take_skip() {
  bool skip = g_wash_skip;
  g_wash_skip = false;
  return skip;
}

std::string card_title() {
  if (ta_settings_flow()) {
    std::string item = g_settings_item;
    while (!item.empty() && (item.back() == '.' || item.back() == ' ')) item.pop_back();
    return item.empty() ? "MEMORY CARD" : fe_upper(item);
  }
  int32_t cursor = g_post.cursor;
  if (cursor >= 0 && size_t(cursor) < g_post.items.size()) {
    std::string text = g_post.items[size_t(cursor)].text;
    if (begins(text, "Save")) {
      // Cuts exactly one blank and three dots: "Save Replay ..." has 15 characters and keeps 11.
      // Items that do not begin with "Save" get the general title.
      if (text.size() > 4 && text.compare(text.size() - 4, 4, " ...") == 0) text.resize(text.size() - 4);
      return fe_upper(text);
    }
  }
  return "MEMORY CARD";
}

uint32_t post_colour(const std::string& text) {
  // Alpha is the top byte, then blue, green and red: 0xff1e8cff is opaque with red 255, green 140,
  // blue 30. The match is case-sensitive and on the start alone, so text after the word does not
  // matter.
  static const struct {
    const char* start;
    uint32_t colour;
  } kColours[] = {
      {"Replay", 0xff1e8cff}, {"Save", 0xffff6e28},      {"Records", 0xff68b218},
      {"Exit", 0xff84746e},   {"Try Again", 0xff1c1ce2},
  };
  for (const auto& c : kColours)
    if (begins(text, c.start)) return c.colour;
  return 0xff28201e;
}

std::string sentence_value(const std::string& sentence, const char* prefix) {
  // The prefix counts by its length and is not compared. The minimum keeps substr within a
  // sentence shorter than the prefix, which gives an empty value.
  size_t skip = std::min(sentence.size(), std::char_traits<char>::length(prefix));
  std::string rest = sentence.substr(skip);
  if (!rest.empty() && rest.back() == '.') rest.pop_back();
  return rest;
}

// Words share a line only when their y is exactly equal; words at the same spot keep their
// captured order.
void brief_reading_order(std::vector<BriefWord>& words) {
  std::stable_sort(words.begin(), words.end(),
                   [](const BriefWord& a, const BriefWord& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
}

void card_line_order(std::vector<CardText>& lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const CardText& a, const CardText& b) { return a.y < b.y; });
}

void file_row_order(std::vector<FileRow>& row) {
  std::stable_sort(row.begin(), row.end(), [](const FileRow& a, const FileRow& b) { return a.x < b.x; });
}

// Longer than any text the career's screens show.
constexpr size_t kGuestTextMost = 255;

std::string ta_guest_text(uint32_t addr, size_t limit) {
  char buf[kGuestTextMost + 1];
  // The limit is capped before the 1 for the terminator is added, so even the largest limit cannot
  // wrap or pass the buffer's 256 bytes.
  return std::string(buf, guest_text(addr, buf, std::min(limit, kGuestTextMost) + 1));
}

// Takes only cached addresses above the first 64 KB; the uncached mirror of the same memory is
// refused.
bool ta_in_main_ram(uint32_t addr) { return addr >= 0x80010000u && addr <= 0x801fffffu; }

uint32_t ta_guest_word(uint32_t addr) {
  // Dropping the top three bits makes the cached and uncached mirrors one address: 0x80012340 and
  // 0xa0012340 both become 0x00012340.
  uint32_t p = addr & 0x1fffffffu;
  // The second test covers the 1 KB scratchpad. A hardware register such as 0x1f801070 matches
  // neither and is not read; the caller gets 0, which looks the same as a stored zero.
  bool memory = p <= 0x00ffffffu || (p & 0x1ffffc00u) == 0x1f800000u;
  return memory ? lw(addr) : 0;
}
