// The car collection browser: every car of the car table in country groups
// and maker order with the garage's counts, a cursor over rows of four, and
// the pad filter that opens it from MY HOME's TRADE link and owns the pad
// while it is open.
#include <algorithm>
#include <array>
#include <cstring>

#include "frontend/fe_screen.h"
#include "frontend/pad_filters.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/sched.h"

namespace ta_race {

// The cursor is an index into the sorted coll_list(), not a car number. The pad filter opens and
// closes the browser through this state, and coll_move moves the cursor.
Coll g_coll;

namespace {

constexpr int kCars = 178;
constexpr uint32_t kGarageCars = 100;
constexpr int kColumns = 4;
constexpr int kGroups = 3;
constexpr uint64_t kNever = ~uint64_t(0);
// Buttons of the active-high word.
constexpr uint16_t kDpad = 0x00f0, kL1 = 0x0400, kR1 = 0x0800, kTriangle = 0x1000, kCircle = 0x2000,
                   kCross = 0x4000;
// The order matters: an index here is passed to coll_move as its `how`, so 0 to 3 must stay up,
// right, down, left.
constexpr uint16_t kDirections[] = {0x0010, 0x0020, 0x0040, 0x0080};  // up, right, down, left
constexpr uint64_t kRepeatAfter = 20, kRepeatEvery = 4;
constexpr int kHomeKind = 1;

std::vector<CollCar> g_list;
// The frame number g_list was built in; kNever forces a rebuild at the next coll_list().
uint64_t g_list_at = kNever;
uint16_t g_pad_before = 0;

int group_of(char letter) {
  if (letter == 'l' || letter == 'v') return 1;
  if (letter == 'c' || letter == 'd') return 2;
  return 0;
}

int maker_rank(char letter) {
  if (letter == 0) return 10;
  const char* at = std::strchr("tnhmaslvcd", letter);
  return at ? int(at - "tnhmaslvcd") : 99;
}

// The run of group `g` in the list: its first index and count.
std::pair<int, int> run_of(const std::vector<CollCar>& list, int g) {
  // Relies on the list being sorted by group, so that a group's cars are contiguous; an empty
  // group gives -1 and 0.
  int first = -1, count = 0;
  for (int i = 0; i < int(list.size()); ++i)
    if (list[size_t(i)].group == g) {
      if (first < 0) first = i;
      ++count;
    }
  return {first, count};
}

}  // namespace

const std::vector<CollCar>& coll_list() {
  const uint64_t now = frame_number(g_cpu.cycles);
  // Rebuilt at most once per frame number, so a returned reference shows new contents after a
  // later frame's call.
  if (now == g_list_at) return g_list;
  g_list_at = now;
  std::array<int32_t, kCars> owned{};
  // The count comes from guest memory; the cap keeps the loop within 100 garage records.
  const uint32_t count = std::min(lhu(kTamenuCareer + kCareerCarCount), kGarageCars);
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t car = lhu(kTamenuCareer + kCareerGarage + kGarageCarSize * k) & kGarageCarNumberMask;
    if (car < uint32_t(kCars)) ++owned[car];
  }
  std::vector<CollCar> list;
  FeTaCatalogue catalogue;
  for (int n = 0; n < kCars; ++n) {
    FeTaCar info;
    catalogue.car(info, n);
    // The empty-code test also guarantees the first letter that the grouping and the sort key
    // read.
    if (!info.found || info.code.empty()) continue;
    const int group = group_of(info.code[0]);
    list.push_back({n, group, std::move(info), owned[size_t(n)]});
  }
  // Group outweighs maker rank, which outweighs car number: car 5 with an 'l' code gives 100000 +
  // 6000 + 5 = 106005. Even rank 99 with car 177 stays below the next group's 100000.
  auto key = [](const CollCar& c) { return int64_t(c.group) * 100000 + maker_rank(c.info.code[0]) * 1000 + c.car; };
  std::stable_sort(list.begin(), list.end(), [&](const CollCar& a, const CollCar& b) { return key(a) < key(b); });
  g_list = std::move(list);
  return g_list;
}

void coll_move(int how) {
  const std::vector<CollCar>& list = coll_list();
  if (list.empty()) return;
  const int size = int(list.size());
  // The list may have shrunk since the cursor was set.
  const int f = std::clamp(g_coll.cursor, 0, size - 1);
  const int g = list[size_t(f)].group;
  const auto [s, count] = run_of(list, g);
  // Rows and columns count from the group's own start, so each group begins a fresh row.
  const int h = f - s, row = h / kColumns, col = h % kColumns;
  int to = f;
  switch (how) {
    case 1: to = f + 1 < size ? f + 1 : f; break;
    case 3: to = f > 0 ? f - 1 : f; break;
    case 0:
      if (row > 0) {
        to = s + std::min(count - 1, kColumns * (row - 1) + col);
      } else {
        for (int lower = g - 1; lower >= 0; --lower)
          if (const auto [ls, lc] = run_of(list, lower); lc > 0) {
            // Going up enters the nearest non-empty group at its last row, same column if it
            // reaches that far: with 10 cars and column 3, min(9, 4 * 2 + 3) picks index 9.
            const int last_row = (lc - 1) / kColumns;
            to = ls + std::min(lc - 1, kColumns * last_row + col);
            break;
          }
      }
      break;
    case 2:
      // A shorter last row pulls the cursor left: in a group of 6, down from index 3 gives min(5,
      // 7) = 5.
      if (kColumns * (row + 1) < count) {
        to = s + std::min(count - 1, kColumns * (row + 1) + col);
      } else {
        for (int higher = g + 1; higher < kGroups; ++higher)
          if (const auto [hs, hc] = run_of(list, higher); hc > 0) {
            to = hs + std::min(hc - 1, col);
            break;
          }
      }
      break;
    case 4: {
      // With no non-empty group before this one, the cursor goes to the current group's first car.
      to = s;
      for (int lower = g - 1; lower >= 0; --lower)
        if (const auto [ls, lc] = run_of(list, lower); lc > 0) {
          to = ls;
          break;
        }
      break;
    }
    case 5:
      for (int higher = g + 1; higher < kGroups; ++higher)
        if (const auto [hs, hc] = run_of(list, higher); hc > 0) {
          to = hs;
          break;
        }
      break;
    default: break;
  }
  if (to != g_coll.cursor) ta_menu_se(0);
  g_coll.cursor = to;
}

void coll_reset() {
  g_coll = Coll{};
  g_list.clear();
  g_list_at = kNever;
  g_pad_before = 0;
}

}  // namespace ta_race

using namespace ta_race;

bool ta_collection_pad(uint8_t& first, uint8_t& second) {
  // The bytes are active low with `second` as the high byte: 0xff and 0xbf become 0x4000, Cross.
  const uint16_t b = uint16_t(~(second << 8 | first)), p = g_pad_before;
  // Stored before any return, so a button held since before the browser opened is not taken for a
  // new press.
  g_pad_before = b;
  if (std::strcmp(fe_resident(), "tamenu") != 0) {
    g_coll.open = g_coll.wait_release = false;
    return false;
  }
  auto swallow = [&] {
    first = second = 0xff;
    return true;
  };
  // The press that opened or closed the browser stays hidden from the game until every button is
  // up.
  if (g_coll.wait_release) {
    if (first != 0xff || second != 0xff) return swallow();
    g_coll.wait_release = false;
  }
  const uint16_t n = b & uint16_t(~p);
  if (!g_coll.open) {
    if (!(n & kCross) || !menus_on()) return false;
    refresh();
    const int link = g_page.current;
    if (g_kind != kHomeKind || link < 0 || size_t(link) >= g_page.links.size() ||
        g_page.links[size_t(link)].name != "TRADE.HTM")
      return false;
    g_coll.open = g_coll.wait_release = true;
    g_coll.cursor = g_coll.top = 0;
    g_coll.held = 0;
    return swallow();
  }
  if (n & (kTriangle | kCircle)) {
    g_coll.open = false;
    g_coll.wait_release = true;
    return swallow();
  }
  const uint64_t now = frame_number(g_cpu.cycles);
  const uint16_t d = b & kDpad;
  bool move = false;
  // Any change of the direction bits, a diagonal included, restarts the repeat delay and moves at
  // once unless all are released.
  if (d != g_coll.held) {
    g_coll.held = d;
    g_coll.held_since = now;
    // Held from frame 100, a direction repeats at 120, 124, 128; the last_move test stops a second
    // step when the filter runs twice in one frame.
    if (d != 0) g_coll.last_move = now, move = true;
  } else if (d != 0 && now != g_coll.last_move && now - g_coll.held_since >= kRepeatAfter &&
             (now - g_coll.held_since) % kRepeatEvery == 0) {
    g_coll.last_move = now;
    move = true;
  }
  if (move)
    for (int dir = 0; dir < 4; ++dir)
      if (d & kDirections[dir]) {
        coll_move(dir);
        break;
      }
  if (n & kL1) coll_move(4);
  if (n & kR1) coll_move(5);
  return swallow();
}
