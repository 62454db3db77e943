// The garage's per-frame work on the career pages: the events' entry rules,
// the test drive of a dealer's car, the walk back along the recorded page
// path after it, the recent-car list with its file and the menu sounds the
// HD pages queue.
//
// The test drive borrows the career's own race start: the car goes into the
// garage as the car in use, tamenu is told to start a single-car race and to
// leave its page loop, and once the player is back on a readable career page
// the career is put back as the trip found it (the play time apart) and the
// pages that led to the dealer are walked again with presses made for the
// player. Game routines are called only from inside tamenu's map input,
// where the game itself would call them.
#include "frontend/ta_garage.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "frontend/fe_cars.h"
#include "frontend/fe_screen.h"
#include "frontend/fe_services.h"
#include "frontend/ta_dealer.h"
#include "frontend/ta_garage_list.h"
#include "frontend/ta_screens.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/list_window.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/program/screens.h"
#include "runtime/card_writer.h"
#include "runtime/file_replace.h"
#include "runtime/guest.h"
#include "runtime/hook_calls.h"
#include "runtime/log.h"
#include "runtime/sched.h"
#include "runtime/utf8_file.h"
#include "settings/config.h"

namespace ta_garage {

TestDrive g_td;
std::vector<Step> g_path;
std::string g_path_page;
std::string g_path_to;
int g_path_row = -1;
int g_menu_se = -1;
std::vector<uint16_t> g_recent;
bool g_recent_loaded = false;

}  // namespace ta_garage

using namespace ta_garage;

namespace {

// tamenu's routines the test drive calls: its menu sound, the next race's
// request and the resume code its next start reads.
constexpr uint32_t kMenuSound = 0x800123bc;
constexpr uint32_t kRaceRequestSet = 0x800246cc;
constexpr uint32_t kResumeCodeSet = 0x8001272c;
constexpr uint32_t kConfirmSound = 5;
constexpr uint32_t kRaceKindSingle = 1;

constexpr uint32_t kCareerCarCell = kTamenuCareer + kCareerCar;
constexpr uint32_t kCareerCountCell = kTamenuCareer + kCareerCarCount;
constexpr uint32_t kRestoreFrom = 4;  // the play time before it counts the trip as played

// The replay's limits, in frames: the whole walk, the settling of a page
// before its press, a page between two of the path, the press itself.
constexpr uint64_t kReplayFrames = 900, kSettleFrames = 16, kBetweenFrames = 121;
// A page read back after the drive is trusted on its tenth frame.
constexpr uint64_t kBackFrames = 9;

constexpr size_t kRecentKept = 200, kRecentRead = 400;

// The raw word of the car last moved to the front of the recent list.
int16_t g_last_bumped = -1;

uint64_t frame_now() { return frame_number(g_cpu.cycles); }

// The garage's car count; above 100 the count is taken as none.
uint32_t car_count() {
  const uint32_t n = lhu(kCareerCountCell);
  return n > kCareerMaxCars ? 0 : n;
}

uint32_t garage_record(uint32_t slot) { return kTamenuGarage + kGarageCarSize * slot; }

// Calls tamenu's routine at `address` with a0 and the fifth argument at
// sp + 16 on a stack below the caller's; every register, hi and lo come
// back as they were, the emulated time spent stays spent.
void call_tamenu(CPU* cpu, uint32_t address, uint32_t a0, uint32_t fifth = 0) {
  const GuestSaved s = guest_save(cpu);
  cpu->a0() = a0;
  cpu->a1() = cpu->a2() = cpu->a3() = 0;
  cpu->sp() = hook_stack(s, 512);
  sw(cpu->sp() + 16, fifth);
  cpu->ra() = 0;
  rt_call(cpu, address);
  guest_restore_registers(cpu, s);
}

// --- Entry rules.

struct Rule {
  const char* code;
  const char* text;
  const char* short_text;
};
constexpr Rule kRules[] = {
    {"SN", "Normal cars only: no tuning parts, no race cars", "Stock cars only"},
    {"ST", "No racing-modified road cars", "No racing-modified cars"},
    {"112", "No racing-modified road cars", "No racing-modified cars"},
    {"SL", "Lightweight cars only", "Lightweight cars only"},
    {"SFF", "Front-engine, front-wheel drive (FF) cars only", "FF cars only"},
    {"SFR", "Front-engine, rear-wheel drive (FR) cars only", "FR cars only"},
    {"S4", "Four-wheel drive (4WD) cars only", "4WD cars only"},
    {"JA", "Japanese and American cars only", "Japanese / American cars only"},
    {"JB", "Japanese and British cars only", "Japanese / British cars only"},
    {"BA", "British and American cars only", "British / American cars only"},
};

// The tuning parts of a GarageCarRecord, the racing modification first.
constexpr uint32_t kOff[] = {34, 4, 6, 8, 10, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 44, 36, 38, 40, 42};
constexpr uint32_t kRacingModification = 34;

constexpr int kFr = 0, kFf = 1, k4wd = 2;
constexpr int kJapan = 0, kUsa = 1, kUk = 2;  // country_of's

std::string rule_code(const std::string& link) {
  for (const char* prefix : {"CHAMP_", "SPECIAL_"}) {
    const std::string p = prefix;
    if (link.size() >= p.size() && link.compare(0, p.size(), p) == 0) return link.substr(p.size());
  }
  return {};
}

const Rule* rule_of(const std::string& link) {
  const std::string code = rule_code(link);
  for (const Rule& r : kRules)
    if (code == r.code) return &r;
  return nullptr;
}

bool any_part(uint32_t record) {
  for (uint32_t off : kOff)
    if (lhu(record + off) != 0) return true;
  return false;
}

// The car code is in the game's lightweight list: an entry of its five
// letters and a zero byte.
bool lightweight(const std::string& code) {
  if (code.size() < 5) return false;
  for (uint32_t i = 0; i < kLightweightListMax; ++i) {
    const uint32_t text = lw(kLightweightList + 4 * i);
    if (text == 0 || !fe_guest_address_valid(text)) return false;
    bool same = lbu(text + 5) == 0;
    for (uint32_t k = 0; same && k < 5; ++k) same = lbu(text + k) == uint8_t(code[k]);
    if (same) return true;
  }
  return false;
}

bool passes(const std::string& code, uint32_t record, const FeTaCar& car) {
  const int country = country_of(car.code);
  if (code == "SN") return !any_part(record) && !car.flag;
  if (code == "ST" || code == "112") return car.flag || lhu(record + kRacingModification) == 0;
  if (code == "SL") return lightweight(car.code);
  if (code == "SFF") return car.drive == kFf;
  if (code == "SFR") return car.drive == kFr;
  if (code == "S4") return car.drive == k4wd;
  if (code == "JA") return country == kJapan || country == kUsa;
  if (code == "JB") return country == kJapan || country == kUk;
  if (code == "BA") return country == kUk || country == kUsa;
  return true;
}

// --- The recent list's file.

// Reads one "%x" value: white space, a sign, an optional 0x, hex digits.
// False at the end, at anything else and at a token longer than 8 digits,
// whose value "%x" would leave undefined.
bool read_hex(std::FILE* f, uint32_t& value) {
  int c;
  do c = std::fgetc(f);
  while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f');
  bool negative = false;
  if (c == '+' || c == '-') negative = c == '-', c = std::fgetc(f);
  auto digit = [](int ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  };
  int digits = 0;
  uint32_t v = 0;
  if (c == '0') {
    const int x = std::fgetc(f);
    if (x == 'x' || x == 'X') {
      // "0x" without a digit after it is no number, as for "%x"; only one
      // character goes back, so the read fails here and the list ends.
      c = std::fgetc(f);
      if (digit(c) < 0) return false;
    } else {
      std::ungetc(x, f);
    }
  }
  for (int d; (d = digit(c)) >= 0; c = std::fgetc(f)) {
    if (++digits > 8) return false;
    v = v << 4 | uint32_t(d);
  }
  if (digits == 0) return false;
  if (c != EOF) std::ungetc(c, f);
  value = negative ? 0u - v : v;
  return true;
}

// The list's writer (the memory card's kind: a newer list replaces one
// still waiting), built on first use and ended at the program's exit, which
// waits for the write under way.
CardWriter& recent_writer() {
  static CardWriter w;
  return w;
}

// The writes that ended since the last look, a failure said.
void recent_take() {
  for (const CardWriter::Done& d : recent_writer().take())
    if (!d.result) rt_log(0, "recent garage cars: %s not written: %s", recent_path().c_str(), d.result.why.c_str());
}

void recent_write() {
  std::string text;
  char line[8];
  for (uint16_t v : g_recent) {
    std::snprintf(line, sizeof line, "%04x\n", v);
    text += line;
  }
  recent_take();
  recent_writer().submit(recent_path(), reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0);
}

// --- The test drive.

void td_reset() { g_td = TestDrive{}; }

// A career page that reads whole, with a page id.
bool page_readable(FeTaPage& page) { return (lw(kPageId) & 0xffff) != 0 && fe_ta_page(page); }

// The start asked for by the offer: the career kept, the car put into the
// garage as the car in use and tamenu sent off to its race start.
void start_drive(CPU* cpu) {
  if (!resident_is("tamenu")) return;
  const uint32_t n = car_count();
  if (g_fe_host.career_save_form() != 1 || n >= kCareerMaxCars) {
    rt_log(0, "test drive: not started (career form %d, %u cars)", g_fe_host.career_save_form(), n);
    td_reset();
    return;
  }
  g_td.saved.resize(kCareerSize);
  for (uint32_t i = 0; i < kCareerSize; ++i) g_td.saved[i] = uint8_t(lbu(kTamenuCareer + i));
  g_td.mode = 4;
  g_td.path = g_path;

  const uint32_t record = garage_record(n);
  for (uint32_t i = 0; i < kGarageCarSize; i += 4) sw(record + i, 0);
  sh(record + kGarageCarWord, g_td.car);
  sh(kCareerCountCell, n + 1);
  sh(kCareerCarCell, n);

  call_tamenu(cpu, kMenuSound, kConfirmSound);
  call_tamenu(cpu, kRaceRequestSet, kRaceKindSingle, uint32_t(kTdCourse[g_td.course & 1]));
  call_tamenu(cpu, kResumeCodeSet, uint32_t(g_td.mode));
  sw(kExitFlags, lw(kExitFlags) | kExitNow | kExitToB);
  g_td.state = 3;
  g_td.left = false;
}

// Back from the drive: the career as the trip found it, from its money on.
void restore_career(const FeTaPage& page) {
  for (uint32_t i = kRestoreFrom; i < kCareerSize && i < g_td.saved.size(); ++i)
    sb(kTamenuCareer + i, g_td.saved[i]);
  std::vector<Step> path = std::move(g_td.path);
  td_reset();
  if (!path.empty() && path.front().page == page.name) {
    g_td.state = 4;
    g_td.path = std::move(path);
    g_td.start = frame_now();
  }
}

// The row of the list that has the cursor, at the list record's +20.
uint32_t list_record() {
  const uint32_t at = lw(kListSlot0);
  return fe_guest_address_valid(at) ? at : 0;
}

}  // namespace

// --- Entry rules.

std::string ta_entry_rule(const std::string& link) {
  const Rule* r = rule_of(link);
  return r ? r->text : "";
}

std::string entry_rule_short(const std::string& link) {
  const Rule* r = rule_of(link);
  return r ? r->short_text : "";
}

bool ta_entry_ok(const std::string& link, int slot, std::string* why) {
  if (slot < 0 || uint32_t(slot) >= car_count()) {
    if (why) *why = "No car in use";
    return false;
  }
  const uint32_t record = garage_record(uint32_t(slot));
  const FeTaCar car = fe_ta_car(int(lhu(record + kGarageCarWord) & kGarageCarNumberMask));
  if (!car.found) return true;
  const bool ok = passes(rule_code(link), record, car);
  if (!ok && why) *why = ta_entry_rule(link);
  return ok;
}

// --- Page path.

namespace ta_garage {

void track_path(const FeTaPage& page) {
  if (page.name != g_path_page) {
    const auto back = std::find_if(g_path.begin(), g_path.end(), [&](const Step& s) { return s.page == page.name; });
    if (back != g_path.end()) {
      g_path.erase(back, g_path.end());
    } else if (!g_path_page.empty() && !g_path_to.empty()) {
      g_path.push_back({g_path_page, g_path_to, g_path_row});
    }
    if (page.name == "MAP") g_path.clear();
    g_path_page = page.name;
  }
  g_path_to.clear();
  g_path_row = -1;
  if (page.current >= 0 && size_t(page.current) < page.links.size()) g_path_to = page.links[size_t(page.current)].name;
  if (g_path_to.compare(0, 5, "LIST_") == 0)
    if (const uint32_t list = list_record()) g_path_row = int16_t(lhu(list + kWindowRow));
}

void replay(const FeTaPage& page) {
  const uint64_t f = frame_now();
  if (f - g_td.start > kReplayFrames) return td_reset();
  if (page.name != g_td.last_page) {
    if (g_td.waiting) ++g_td.pos, g_td.waiting = false;
    g_td.last_page = page.name;
    g_td.last_change = f;
  }
  if (g_td.pos >= g_td.path.size()) return td_reset();
  const Step& s = g_td.path[g_td.pos];
  if (page.name != s.page) {
    if (g_td.waiting || f - g_td.last_change < kBetweenFrames) return;
    return td_reset();
  }
  if (g_td.waiting || f - g_td.last_change < kSettleFrames) return;
  const auto item = std::find_if(page.order.begin(), page.order.end(), [&](int link) {
    return link >= 0 && size_t(link) < page.links.size() && page.links[size_t(link)].name == s.link;
  });
  if (item == page.order.end()) return td_reset();
  ta_put_pointer(int(item - page.order.begin()));
  if (s.row >= 0)
    if (const uint32_t list = list_record()) sh(list + kWindowRow, uint32_t(s.row));
  g_td.waiting = true;
  g_td.press_until = f + kTdPressFrames;
  g_td.press_pending = true;
}

// --- Recent list.

std::string recent_path() { return g_cfg.save_dir + "/garage_recent.txt"; }

void recent_load() {
  if (g_recent_loaded) return;
  g_recent_loaded = true;
  std::FILE* f = rt_fopen(recent_path(), "rb");
  if (!f) return;
  rt_skip_bom(f);
  for (uint32_t v; g_recent.size() < kRecentRead && read_hex(f, v);) g_recent.push_back(uint16_t(v));
  std::fclose(f);
}

void recent_bump(uint16_t raw) {
  recent_load();
  if (!g_recent.empty() && g_recent.front() == raw) return;
  std::erase(g_recent, raw);
  g_recent.insert(g_recent.begin(), raw);
  if (g_recent.size() > kRecentKept) g_recent.resize(kRecentKept);
  recent_write();
}

void recent_wait_written() {
  recent_writer().wait_idle();
  recent_take();
}

void recent_replace_for_tests(ReplaceResult (*replace)(const std::string&, const void*, size_t)) {
  recent_writer().set_replace(replace);
}

void reset() {
  recent_wait_written();
  g_td = TestDrive{};
  g_path.clear();
  g_path_page.clear();
  g_path_to.clear();
  g_path_row = -1;
  g_menu_se = -1;
  g_recent.clear();
  g_recent_loaded = false;
  g_last_bumped = -1;
  list_reset();
}

}  // namespace ta_garage

// --- Entry points.

bool ta_testdrive_open() { return g_td.state == 1; }

bool ta_testdrive_active() { return g_td.state == 2 || g_td.state == 3; }

void ta_menu_se(int n) { g_menu_se = n; }

void ta_garage_cpu(CPU* cpu) {
  if (g_menu_se >= 0 && resident_is("tamenu")) call_tamenu(cpu, kMenuSound, uint32_t(g_menu_se));
  g_menu_se = -1;
  if (g_td.state == 2) start_drive(cpu);
}

void ta_garage_vblank() {
  if (g_td.state != 3) return;
  if (!resident_is("tamenu")) {
    g_td.left = true;
    g_td.back_since = 0;
    return;
  }
  if (!g_td.left || g_fe_host.career_save_form() != 1) return;
  FeTaPage page;
  if (!page_readable(page)) {
    g_td.back_since = 0;
    return;
  }
  const uint64_t f = frame_now();
  if (g_td.back_since == 0) g_td.back_since = f;
  if (f - g_td.back_since > kBackFrames) restore_career(page);
}

void ta_garage_frame() {
  FeTaPage page;
  if (fe_ta_page(page)) {
    if (g_td.state == 0) track_path(page);
    else if (g_td.state == 4) replay(page);
  }
  if (g_td.state != 0 || g_fe_host.career_save_form() != 1) return;
  const int32_t c = int16_t(lhu(kCareerCarCell));
  if (c < 0 || uint32_t(c) >= car_count()) return;
  const uint16_t raw = uint16_t(lhu(garage_record(uint32_t(c)) + kGarageCarWord));
  if (int16_t(raw) == g_last_bumped) return;
  g_last_bumped = int16_t(raw);
  recent_bump(raw);
}
