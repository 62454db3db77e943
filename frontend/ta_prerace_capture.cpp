// The pre-race screens' capture from the sinks the race executable's menu,
// big-text, text and choice hooks call, and the parts pages' choice of what
// is in front. Calls are told apart by their call sites in the race
// executable; every other call site is ignored.
#include <algorithm>
#include <cstring>

#include "frontend/career_text.h"
#include "frontend/ta_prerace.h"
#include "frontend/ta_screens.h"
#include "game/common/menus/gen_menu.h"
#include "runtime/guest.h"
#include "runtime/hook_calls.h"

namespace ta_prerace {

Pre g_pending, g_shown;
PChooser g_chooser;
std::string g_title;
int32_t g_title_y = 0;
int32_t g_menu_title_y = 0;
std::map<std::string, std::string> g_help;
std::string g_parts_car;
Stamp g_menu_seen = kNever, g_entry_seen = kNever, g_choice_seen = kNever, g_chooser_seen = kNever;
Stamp g_frame = kNever;

PTable g_table_pending, g_table;
PSliders g_sliders_pending, g_sliders;
Stamp g_table_seen = kNever, g_slider_seen = kNever;
Stamp g_parts_frame = kNever;

namespace {

constexpr size_t kTextMost = 64;
constexpr size_t kItemsMost = 16, kEntriesMost = 16, kColumnMost = 32, kLettersMost = 600, kTimesMost = 400;

// Generic menus: the race result screen's, BEAT THE RECORD, BEFORE THE RACE
// and CAR SETTINGS fill the page's menu; the parts screens' chooser its own.
constexpr uint32_t kResultMenu = 0x800329f4, kRecordMenu = 0x80036658, kBeforeRaceMenu = 0x800443a8,
                   kSettingsMenu = 0x80044ca4, kChooserMenu = 0x80045d74;

// Big texts.
constexpr uint32_t kTitle = 0x8003b0fc, kHelp = 0x80043f8c;
constexpr uint32_t kCarRecord = 0x80036238, kCarBefore = 0x8004403c;
constexpr uint32_t kCourseRecord = 0x8003628c, kCourseBefore = 0x800440a0;
constexpr uint32_t kEntryLine = 0x8004487c;
constexpr uint32_t kColumnA = 0x8003240c, kColumnB = 0x80032234, kColumnC = 0x80032328;
constexpr uint32_t kPartsCarSettings = 0x80045180, kPartsCarChange = 0x80045770;

// Texts: the result screen's information lines, the event name, the
// two-way choice's question, and the two character-by-character writers.
constexpr uint32_t kCarLine = 0x80032548, kCourseLine = 0x80032574, kEventName = 0x8003b1a0;
constexpr uint32_t kQuestion = 0x80046cf4, kLetters = 0x8003a9a8, kTimes = 0x8003accc;

constexpr char kEntryListTitle[] = "ENTRY LIST";

bool tamain() { return resident_is("tamain"); }

bool memory(uint32_t addr) {
  const uint32_t p = addr & 0x1fffffffu;
  return p <= 0x00ffffffu || (p & 0x1ffffc00u) == 0x1f800000u;
}

// The menu items of a GenMenu record, at most 16.
std::vector<Item> items_of(uint32_t menu) {
  std::vector<Item> items;
  const int32_t n = s8_at(menu + kGenCount);
  const uint32_t list = ta_guest_word(menu + kGenItems);
  for (int32_t i = 0; i < n && size_t(i) < kItemsMost; ++i) {
    const uint32_t at = list + kGenItemSize * uint32_t(i), type = byte_at(at + kGenItemKind);
    Item it;
    it.kind = int32_t(type & kItemKindBits);
    it.value = int32_t(byte_at(at + kGenItemValue));
    it.locked = (type & kItemUnselectable) != 0;
    it.text = text_at(ta_guest_word(at + kGenItemLabel));
    items.push_back(std::move(it));
  }
  return items;
}

// The first capture of a frame shows the last frame's record, keeping what
// the game only draws now and then: the menu while it was drawn in the
// last five frames, the page's names always, the question while a choice
// is up, and the results while the result screen's menu is.
void next_frame() {
  const Stamp f = ta_now();
  if (f == g_frame) return;
  if (g_frame != kNever) {
    Pre p = std::move(g_pending);
    if (p.items.empty() && ta_recent(g_menu_seen)) {
      p.items = g_shown.items;
      p.cursor = g_shown.cursor;
      p.menu_caller = g_shown.menu_caller;
    }
    for (auto field : {&Pre::title, &Pre::car, &Pre::course, &Pre::event, &Pre::help})
      if ((p.*field).empty()) p.*field = g_shown.*field;
    if (p.question.empty() && ta_recent(g_choice_seen)) p.question = g_shown.question;
    if (p.menu_caller == kResultMenu && p.rows_a.empty()) {
      p.rows_a = g_shown.rows_a;
      p.rows_b = g_shown.rows_b;
      p.rows_c = g_shown.rows_c;
      p.times = g_shown.times;
    }
    g_shown = std::move(p);
  }
  g_pending = Pre{};
  g_frame = f;
}

// A results line, once per y and text.
void add_ystr(std::vector<YStr>& column, int32_t y, const std::string& text) {
  for (const YStr& s : column)
    if (s.y == y && s.text == text) return;
  if (column.size() < kColumnMost) column.push_back({y, text});
}

bool letter_of(const char* text) { return text[0] != 0 && text[1] == 0; }

// The letters of the frame being drawn found by place. A frame draws up to
// 600 letters, and each looked for among the ones before it took 180,000
// comparisons a frame; this open-addressed table of positions in the list
// finds one in about one probe. It follows its list by length: a list of
// another length (a new frame's, after the roll-over) is indexed afresh.
class LetterIndex {
 public:
  // with_char: a letter is the same only with the same character too.
  explicit LetterIndex(bool with_char) : with_char_(with_char) {}

  // Adds l to list unless a letter already there is the same, or the list
  // holds `most` already.
  void add(std::vector<Letter>& list, const Letter& l, size_t most) {
    if (indexed_ != list.size()) rebuild(list);
    uint32_t at = probe(l);
    for (; slot_[at] != 0; at = (at + 1) & (kSlots - 1))
      if (same(list[slot_[at] - 1], l)) return;
    if (list.size() >= most) return;
    if (list.empty()) list.reserve(most);
    list.push_back(l);
    slot_[at] = uint16_t(list.size());
    indexed_ = list.size();
  }

 private:
  static constexpr uint32_t kSlots = 2048;  // a power of two, over three times the most letters
  static_assert(kSlots > 3 * kLettersMost && kSlots > 3 * kTimesMost, "the table stays sparse");

  bool same(const Letter& a, const Letter& b) const {
    return a.x == b.x && a.y == b.y && (!with_char_ || a.c == b.c);
  }
  uint32_t probe(const Letter& l) const {
    uint32_t h = uint32_t(l.x) * 0x9E3779B1u ^ uint32_t(l.y) * 0x85EBCA77u;
    if (with_char_) h ^= uint32_t(uint8_t(l.c)) * 0xC2B2AE3Du;
    return (h ^ (h >> 15)) & (kSlots - 1);
  }
  void rebuild(const std::vector<Letter>& list) {
    std::fill(std::begin(slot_), std::end(slot_), uint16_t(0));
    for (size_t k = 0; k < list.size(); ++k) {
      uint32_t at = probe(list[k]);
      while (slot_[at] != 0 && !same(list[slot_[at] - 1], list[k])) at = (at + 1) & (kSlots - 1);
      if (slot_[at] == 0) slot_[at] = uint16_t(k + 1);
    }
    indexed_ = list.size();
  }

  bool with_char_;
  size_t indexed_ = 0;
  uint16_t slot_[kSlots] = {};  // 0 free, else the letter's place in the list plus one
};

LetterIndex g_letter_index(true), g_time_index(false);

bool digit(char c) { return c >= '0' && c <= '9'; }
bool upper(char c) { return c >= 'A' && c <= 'Z'; }
bool letter(char c) { return upper(c) || (c >= 'a' && c <= 'z'); }

}  // namespace

bool text_pointer(uint32_t pointer) { return int32_t(pointer) < -0x7F000000; }

int64_t from_top(int32_t y) { return y > 1 ? int64_t(y) - 1 : 1 - int64_t(y); }

std::string text_at(uint32_t pointer) { return text_pointer(pointer) ? ta_guest_text(pointer, kTextMost) : std::string(); }

uint32_t byte_at(uint32_t addr) { return memory(addr) ? lbu(addr) : 0; }
int32_t s8_at(uint32_t addr) { return int8_t(byte_at(addr)); }
int32_t s16_at(uint32_t addr) { return memory(addr) ? int16_t(lhu(addr)) : 0; }

std::string car_name(const std::string& text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (k >= 1) {
      const char before = text[k - 1];
      const bool year = c == '\'' && (letter(before) || digit(before)) && k + 1 < text.size() && digit(text[k + 1]);
      const bool model = k >= 3 && upper(c) && digit(before) && letter(text[k - 3]);
      if (year || model) out += ' ';
    }
    out += c;
  }
  return out;
}

int parts_screen() {
  const int64_t kFar = int64_t(1) << 30;
  int64_t best = kFar;
  int result = 0;
  if (ta_recent(g_table_seen) && from_top(g_table.title_y) <= kFar) result = 1, best = from_top(g_table.title_y);
  if (ta_recent(g_slider_seen) && from_top(g_sliders.title_y) <= best) result = 2, best = from_top(g_sliders.title_y);
  if (ta_recent(g_chooser_seen) && from_top(g_chooser.title_y) <= best) result = 3, best = from_top(g_chooser.title_y);
  if (result == 0) return 0;
  if (ta_recent(g_menu_seen) && !g_shown.items.empty() && from_top(g_menu_title_y) < best) return 0;
  return result;
}

void parts_frame() {
  const Stamp f = ta_now();
  if (f == g_parts_frame) return;
  if (g_parts_frame != kNever) {
    if (!g_table_pending.heading.empty()) g_table = std::move(g_table_pending);
    if (!g_sliders_pending.sliders.empty()) g_sliders = std::move(g_sliders_pending);
  }
  g_table_pending = PTable{};
  g_sliders_pending = PSliders{};
  g_parts_frame = f;
}

void reset() {
  g_pending = g_shown = Pre{};
  g_chooser = PChooser{};
  g_title.clear();
  g_title_y = g_menu_title_y = 0;
  g_help.clear();
  g_parts_car.clear();
  g_menu_seen = g_entry_seen = g_choice_seen = g_chooser_seen = g_frame = kNever;
  g_table_pending = g_table = PTable{};
  g_sliders_pending = g_sliders = PSliders{};
  g_table_seen = g_slider_seen = g_parts_frame = kNever;
}

}  // namespace ta_prerace

using namespace ta_prerace;

void ta_prerace_menu(uint32_t caller, uint32_t menu) {
  switch (caller) {
    case kResultMenu:
    case kRecordMenu:
    case kBeforeRaceMenu:
    case kSettingsMenu:
      next_frame();
      g_menu_title_y = g_title_y;
      g_pending.menu_caller = caller;
      g_pending.cursor = s8_at(menu + kGenCursor);
      g_pending.items = items_of(menu);
      g_menu_seen = ta_now();
      return;
    case kChooserMenu:
      if (!tamain()) return;
      g_chooser = PChooser{g_title, g_title_y, s8_at(menu + kGenCursor), items_of(menu)};
      g_chooser_seen = ta_now();
      return;
    default: return;
  }
}

void ta_prerace_big(uint32_t caller, int32_t, int32_t y, const std::string& text) {
  if (!tamain()) return;
  next_frame();
  switch (caller) {
    case kTitle:
      g_title = text;
      g_title_y = y;
      g_pending.title = text;
      if (text == kEntryListTitle) g_entry_seen = ta_now();
      break;
    case kHelp:
      g_pending.help = text;
      g_help[g_title] = text;
      break;
    case kCarRecord:
    case kCarBefore: g_pending.car = text; break;
    case kCourseRecord:
    case kCourseBefore: g_pending.course = text; break;
    case kEntryLine:
      // Two of the game's frames fall in one frame number every second
      // blank: the runner waits one blank a frame, and every second buffer
      // swap waits for one more, which the next frame then counts, so it
      // runs at once. Both draw the whole list; a line at the same y with
      // the same text is that line again, kept once.
      if (g_pending.entries.size() < kEntriesMost &&
          std::none_of(g_pending.entries.begin(), g_pending.entries.end(),
                       [&](const Entry& e) { return e.y == y && e.text == text; }))
        g_pending.entries.push_back({y, text});
      g_entry_seen = ta_now();
      break;
    case kColumnA: add_ystr(g_pending.rows_a, y, text); break;
    case kColumnB: add_ystr(g_pending.rows_b, y, text); break;
    case kColumnC: add_ystr(g_pending.rows_c, y, text); break;
    case kPartsCarSettings:
    case kPartsCarChange: g_parts_car = text; break;
    default: break;
  }
}

void ta_prerace_text(uint32_t caller, int32_t x, int32_t y, const char* text) {
  switch (caller) {
    case kCarLine:
    case kCourseLine:
    case kEventName:
    case kQuestion:
    case kLetters:
    case kTimes: break;
    default: return;
  }
  if (!tamain()) return;
  next_frame();
  switch (caller) {
    case kCarLine: g_pending.car = text; break;
    case kCourseLine: g_pending.course = text; break;
    case kEventName: g_pending.event = text; break;
    case kQuestion:
      g_pending.question = text;
      g_choice_seen = ta_now();
      break;
    case kLetters: {
      // As the list's lines (two frames' drawings in one frame number): a
      // letter drawn again at its place is kept once.
      if (letter_of(text)) g_letter_index.add(g_pending.letters, {x, y, text[0]}, kLettersMost);
      break;
    }
    case kTimes: {
      // One character a place: the first drawn there.
      if (letter_of(text)) g_time_index.add(g_pending.times, {x, y, text[0]}, kTimesMost);
      break;
    }
    default: break;
  }
}

void ta_prerace_choice(const std::string& first, const std::string& second, int32_t cursor) {
  if (!tamain()) return;
  next_frame();
  for (Pre* p : {&g_pending, &g_shown}) {
    p->choice_a = first;
    p->choice_b = second;
    p->choice = cursor;
  }
  g_choice_seen = ta_now();
}

std::string ta_prerace_car() { return car_name(!g_parts_car.empty() ? g_parts_car : g_shown.car); }

bool ta_prerace_active() {
  if (!tamain()) return false;
  return parts_screen() != 0 || (!g_shown.items.empty() && ta_recent(g_menu_seen)) ||
         (!g_shown.entries.empty() && ta_recent(g_entry_seen));
}
