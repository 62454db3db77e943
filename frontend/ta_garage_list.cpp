// The garage list and the event car pick: the garage cars in seven sort
// orders, the HD list's cursor on the garage page, the pick of a car that
// may enter over an event page, and the pad filter that steers them, the
// test-drive offer and the walk back after a drive before the game reads the
// pad. The game's own list still takes cross on the garage page; the hook on
// its list pick (garage_list_hook.cpp) hands it the car under the HD cursor.
#include "frontend/ta_garage_list.h"

#include <algorithm>
#include <cstring>

#include "frontend/fe_screen.h"
#include "frontend/pad_filters.h"
#include "frontend/ta_dealer.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_screens.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/program/career_state.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/hook_calls.h"
#include "runtime/sched.h"

namespace ta_garage {

Pick g_pick;
int g_sort = 0;
List g_glist;
int g_glist_pick = -1;
uint64_t g_glist_seen = ~uint64_t(0);
bool g_swallow = false;

namespace {

constexpr uint64_t kNever = ~uint64_t(0);
constexpr int kCareerScreen = 12;
constexpr uint64_t kRepeatAfter = 20, kRepeatEvery = 4;

// Buttons of the active-high pad word.
constexpr uint16_t kUp = 0x0010, kRight = 0x0020, kDown = 0x0040, kLeft = 0x0080, kL1 = 0x0400, kR1 = 0x0800,
                   kTriangle = 0x1000, kCircle = 0x2000, kCross = 0x4000, kSquare = 0x8000;
// The game's own list is kept from seeing these on the garage list.
constexpr uint8_t kListLo = 0x50, kListHi = 0x0c;
constexpr uint8_t kCrossHeldHi = 0xbf;

constexpr uint32_t kCurrentCar = kTamenuCareer + kCareerCar;
constexpr uint32_t kCarCount = kTamenuCareer + kCareerCarCount;
// The garage slot of the car the game's garage-car page shows.
constexpr uint32_t kShownGarageCar = kSpecGarageNode + kCarNodeCar;

std::vector<GCar> g_garage;
uint64_t g_garage_at = kNever;
uint64_t g_garage_reads = 0;  // a new number for each reading that differs from the last

// A garage car's sort keys, worked out when the garage is read: the place of
// its maker's name in byte order, its country's rank and its powertrain's.
struct Keys {
  int maker = 0;
  int country = 0;
  int drive = 0;
};
std::vector<Keys> g_keys;  // one per g_garage car
std::vector<GCar> g_reading;  // the frame's reading before it is compared
std::vector<Keys> g_reading_keys;

// A sorted list kept for the reading, mode, car in use and link it was sorted
// for; with a link, for the frame too (what a car may enter is read anew).
struct Sorted {
  uint64_t reading = kNever;
  uint64_t frame = kNever;
  int mode = -1;
  int current = 0;
  std::string link;
  std::vector<GCar> cars;
};
Sorted g_sorted[2];  // the whole garage; the cars a link lets enter
FeTaPage g_page;
uint64_t g_page_at = kNever;
uint16_t g_prev = 0;

uint64_t frame_now() { return frame_number(g_cpu.cycles); }

uint32_t car_count() {
  const uint32_t n = lhu(kCarCount);
  return n > kCareerMaxCars ? 0 : n;
}

int current_car() { return int16_t(lhu(kCurrentCar)); }

bool starts(const std::string& s, const char* prefix) { return s.compare(0, std::strlen(prefix), prefix) == 0; }

int drive_rank(int drive) { return drive >= 0 && drive < 4 ? kDriveRank[drive] : 3; }

// A car code's entry in kMaker, or 22 for a letter of no maker.
int maker_slot(const std::string& code) {
  const unsigned char letter = code.empty() ? 0 : uint8_t(code[0]);
  return letter >= 'a' && letter <= 'v' ? letter - 'a' : 22;
}

// Each maker slot's place among the maker names in strcmp's order, equal
// names sharing one: the maker rule compares these, not the names.
struct MakerRanks {
  int rank[23];
  MakerRanks() {
    const auto name = [](int m) { return m < 22 ? kMaker[m] : ""; };
    for (int m = 0; m < 23; ++m) {
      rank[m] = 0;
      for (int o = 0; o < 23; ++o) rank[m] += std::strcmp(name(o), name(m)) < 0;
    }
  }
};
const MakerRanks kMakerRanks;

Keys keys_of(const FeTaCar& car) {
  return {kMakerRanks.rank[maker_slot(car.code)], kOrder[country_of(car.code)], drive_rank(car.drive)};
}

// A car being sorted: the garage's car and its keys.
struct Entry {
  const GCar* car;
  Keys keys;
};

// The maker rule: maker names, then car names (bytes, a prefix first), then
// the later slot first. Gives <0, 0 never (slots differ), >0.
int by_maker(const Entry& a, const Entry& b) {
  if (a.keys.maker != b.keys.maker) return a.keys.maker - b.keys.maker;
  if (const int k = a.car->car.name.compare(b.car->car.name)) return k;
  return b.car->index - a.car->index;
}

bool before(int mode, int current, const Entry& ea, const Entry& eb) {
  const GCar &a = *ea.car, &b = *eb.car;
  switch (mode) {
    case 0:
      if ((a.index == current) != (b.index == current)) return a.index == current;
      if (a.recent != b.recent) return a.recent < b.recent;
      return a.index > b.index;
    case 1: return a.index > b.index;
    case 2: return by_maker(ea, eb) < 0;
    case 3: return ea.keys.country != eb.keys.country ? ea.keys.country < eb.keys.country : by_maker(ea, eb) < 0;
    case 5:
      if (ea.keys.drive != eb.keys.drive) return ea.keys.drive < eb.keys.drive;
      [[fallthrough]];
    case 4: return a.car.power != b.car.power ? a.car.power > b.car.power : by_maker(ea, eb) < 0;
    case 6: return a.car.weight != b.car.weight ? a.car.weight < b.car.weight : by_maker(ea, eb) < 0;
    default: return false;
  }
}

int clamp_row(int row, size_t n) { return std::clamp(row, 0, std::max(int(n) - 1, 0)); }

// Moves a list's cursor by `step` within n rows; the cursor sound on a change.
void move(List& list, int step, size_t n) {
  if (step == 0) return;
  const int to = clamp_row(list.cur + step, n);
  if (to != list.cur) ta_menu_se(0);
  list.cur = to;
}

int next_sort(uint16_t newly) {
  int mode = g_sort;
  if (newly & kL1) mode = (mode + kSortModes - 1) % kSortModes;
  if (newly & kR1) mode = (mode + 1) % kSortModes;
  return mode;
}

bool consume(uint8_t& lo, uint8_t& hi) {
  lo = hi = 0xff;
  return true;
}

// Away from the career pages: no pick and no offer.
bool away() {
  g_pick.open = false;
  if (g_td.state == 1) g_td.state = 0;
  return false;
}

// The test-drive offer's input: true when it took the poll.
bool offer(uint16_t newly) {
  if (g_td.state == 0) {
    if (!(newly & kSquare) || ta_dealer_info_entry() < 0) return false;
    g_td.state = 1;
    g_td.course = 0;
    g_swallow = true;
    return true;
  }
  if (g_td.state != 1) return false;
  const int dealer_car = ta_dealer_info_entry();
  if (dealer_car < 0) {
    // The offer's page is gone: the press is the new page's.
    g_td.state = 0;
    return false;
  }
  if (newly & (kTriangle | kCircle)) {
    g_td.state = 0;
    g_swallow = true;
    return true;
  }
  if (newly & (kUp | kDown))
    g_td.course = newly & kUp ? 0 : 1;
  else if (newly & (kLeft | kRight))
    g_td.course = newly & kLeft ? 0 : 1;
  if ((newly & kCross) && car_count() != kCareerMaxCars) {
    g_td.car = uint16_t(dealer_car);
    g_td.state = 2;
    g_swallow = true;
  }
  return true;
}

}  // namespace

const char* maker_of(const std::string& code) {
  const int m = maker_slot(code);
  return m < 22 ? kMaker[m] : "";
}

int country_of(const std::string& code) {
  const char letter = code.empty() ? 0 : code[0];
  if (letter == 'c' || letter == 'd') return 1;
  if (letter == 'l' || letter == 'v') return 2;
  return 0;
}

const char* drive_name(int drive) { return drive >= 0 && drive < 4 ? kDrive[drive] : ""; }

const std::vector<GCar>& garage() {
  const uint64_t f = frame_now();
  if (f == g_garage_at) return g_garage;
  g_garage_at = f;
  g_reading_keys.clear();
  size_t found = 0;  // g_reading's cars read so far; its further entries are room
  const uint32_t n = lhu(kCarCount);
  if (resident_is("tamenu") && n >= 1 && n <= kCareerMaxCars) {
    recent_load();
    FeTaCatalogue catalogue;
    for (uint32_t slot = 0; slot < n; ++slot) {
      const uint16_t raw = uint16_t(lhu(kTamenuGarage + kGarageCarSize * slot + kGarageCarWord));
      if (found == g_reading.size()) g_reading.emplace_back();
      GCar& car = g_reading[found];
      catalogue.car(car.car, int(raw & kGarageCarNumberMask));
      if (!car.car.found) continue;
      const auto at = std::find(g_recent.begin(), g_recent.end(), raw);
      car.index = int(slot);
      car.raw = raw;
      car.recent = at == g_recent.end() ? kNotRecent : int(at - g_recent.begin());
      g_reading_keys.push_back(keys_of(car.car));
      ++found;
    }
  }
  g_reading.resize(found);
  // The same garage as last frame keeps its sorted lists.
  if (g_reading != g_garage) {
    g_garage.swap(g_reading);
    g_keys.swap(g_reading_keys);
    ++g_garage_reads;
  }
  return g_garage;
}

const FeTaPage& page() {
  const uint64_t f = frame_now();
  if (f == g_page_at) return g_page;
  g_page_at = f;
  g_page = FeTaPage{};
  g_page.current = -1;
  if (resident_is("tamenu") && !fe_ta_page(g_page)) {
    g_page.order.clear();
    g_page.current = -1;
  }
  return g_page;
}

const std::vector<GCar>& sorted(int mode, const std::string* link) {
  const std::vector<GCar>& all = garage();
  const int current = current_car();
  // The pad and the drawing ask for the same list each frame: it is sorted
  // once per reading of the garage, mode, car in use and link.
  Sorted& kept = g_sorted[link ? 1 : 0];
  const uint64_t f = link ? frame_now() : kNever;
  if (kept.reading == g_garage_reads && kept.frame == f && kept.mode == mode && kept.current == current &&
      (!link || kept.link == *link))
    return kept.cars;
  std::vector<Entry> v;
  v.reserve(all.size());
  for (size_t i = 0; i < all.size(); ++i)
    if (!link || ta_entry_ok(*link, all[i].index)) v.push_back({&all[i], g_keys[i]});
  std::stable_sort(v.begin(), v.end(), [&](const Entry& a, const Entry& b) { return before(mode, current, a, b); });
  kept.reading = g_garage_reads;
  kept.frame = f;
  kept.mode = mode;
  kept.current = current;
  kept.link = link ? *link : std::string();
  kept.cars.clear();
  kept.cars.reserve(v.size());
  for (const Entry& e : v) kept.cars.push_back(*e.car);
  return kept.cars;
}

const std::string* sel_link() {
  const FeTaPage& p = page();
  if (p.current < 0 || size_t(p.current) >= p.links.size()) return nullptr;
  return &p.links[size_t(p.current)].name;
}

bool event_page() {
  const std::string& name = g_page.name;
  return (starts(name, "TAF-TA-") || starts(name, "TAF-SPECIAL-") || starts(name, "TAF-SPOT-")) &&
         !entry_link().empty();
}

std::string entry_link() {
  for (const FeTaLink& link : g_page.links)
    if (starts(link.name, "CHAMP_") || starts(link.name, "SPECIAL_") || starts(link.name, "SPOT_")) return link.name;
  return {};
}

int list_step(List& list, uint16_t held) {
  const uint16_t d = held & (kUp | kDown);
  const uint64_t f = frame_now();
  if (d != list.held) {
    list.held = d;
    list.since = f;
    if (d == 0) return 0;
  } else if (d == 0 || f - list.since < kRepeatAfter || f == list.last || (f - list.since) % kRepeatEvery != 0) {
    return 0;
  }
  list.last = f;
  return d & kUp ? -1 : 1;
}

void list_reset() {
  g_pick = Pick{};
  g_sort = 0;
  g_glist = List{};
  g_glist_pick = -1;
  g_glist_seen = kNever;
  g_swallow = false;
  g_garage.clear();
  g_keys.clear();
  g_reading.clear();
  g_reading_keys.clear();
  g_garage_at = kNever;
  ++g_garage_reads;
  for (Sorted& kept : g_sorted) kept = Sorted{};
  g_page = FeTaPage{};
  g_page_at = kNever;
  g_prev = 0;
  draw_reset();
}

}  // namespace ta_garage

using namespace ta_garage;

bool ta_event_pick_open() { return g_pick.open; }

int ta_garage_car_index() {
  const uint32_t n = lhu(kCarCount);
  const uint32_t shown = lhu(kShownGarageCar);
  return n <= kCareerMaxCars && shown < n ? int(shown) : -1;
}

bool ta_garage_pad(uint8_t& lo, uint8_t& hi) {
  const uint16_t w = uint16_t(hi << 8 | lo), held = uint16_t(~w), newly = held & uint16_t(~g_prev);
  g_prev = held;
  if (!resident_is("tamenu")) return away();
  if (g_td.state >= 2 && g_td.state <= 4) {
    consume(lo, hi);
    if (g_td.state == 4) {
      // The walk back presses in the page step, which falls after this
      // frame's poll or before the next frame's as the vertical blank's
      // phase has it: the press's frames count from the first poll that
      // carries it, so that the game reads cross in all of them.
      const uint64_t f = frame_number(g_cpu.cycles);
      if (g_td.press_pending) {
        g_td.press_pending = false;
        g_td.press_until = f + kTdPressFrames;
      }
      if (f < g_td.press_until) hi = kCrossHeldHi;
    }
    return true;
  }
  if (g_swallow) {
    if (w != 0xffff) return consume(lo, hi);
    g_swallow = false;
  }
  if (fe_screen() != kCareerScreen) return away();
  const FeTaPage& p = page();
  if (offer(newly)) return consume(lo, hi);

  if (g_pick.open) {
    if (!event_page() || entry_link() != g_pick.link) {
      g_pick.open = false;
      return false;
    }
    if (newly & (kTriangle | kCircle)) {
      g_pick.open = false;
      g_swallow = true;
      return consume(lo, hi);
    }
    const std::vector<GCar>& v = sorted(g_sort, &g_pick.link);
    move(g_pick.list, list_step(g_pick.list, held), v.size());
    g_sort = next_sort(newly);
    if ((newly & kCross) && !v.empty()) {
      const GCar& car = v[size_t(clamp_row(g_pick.list.cur, v.size()))];
      sh(kCurrentCar, uint32_t(car.index));
      recent_bump(car.raw);
      g_pick.open = false;
      g_swallow = true;
    }
    return consume(lo, hi);
  }

  const uint32_t n = lhu(kCarCount);
  if (event_page() && n >= 1 && n <= kCareerMaxCars) {
    const std::string e = entry_link();
    const std::string* on_link = sel_link();
    const bool on = on_link && *on_link == e;
    const int c = current_car();
    const bool ok = ta_entry_ok(e, c);
    if (!(newly & kSquare) && !((newly & kCross) && on && !ok && c >= 0)) return false;
    g_pick = Pick{};
    g_pick.open = true;
    g_pick.link = e;
    g_pick.page = p.name;
    g_swallow = true;
    return consume(lo, hi);
  }

  const std::string* on_link = sel_link();
  if (p.name != "GARAGE" || !on_link || *on_link != "LIST_GARAGE") return false;
  const std::vector<GCar>* v = &sorted(g_sort, nullptr);
  move(g_glist, list_step(g_glist, held), v->size());
  if (newly & (kL1 | kR1)) {
    const int keep = g_glist_pick;
    g_sort = newly & kL1 ? (g_sort + kSortModes - 1) % kSortModes : (g_sort + 1) % kSortModes;
    v = &sorted(g_sort, nullptr);
    const auto at = std::find_if(v->begin(), v->end(), [&](const GCar& car) { return car.index == keep; });
    if (at != v->end()) g_glist.cur = int(at - v->begin());
  }
  g_glist_seen = frame_number(g_cpu.cycles);
  if (!v->empty()) g_glist_pick = (*v)[size_t(clamp_row(g_glist.cur, v->size()))].index;
  lo |= kListLo;
  hi |= kListHi;
  return false;
}
