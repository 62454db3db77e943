// The dealer pages' cursor: the game moves its page cursor in the order of
// the page's selectable list, which has nothing to do with where the HD
// pages draw those links. Arriving on a tuning-shop page puts the cursor on
// what the player was at, and the d-pad on the car-information, category
// and part pages follows the HD layout. Every move goes through the game's
// own cursor cells; whatever is not understood is left to the game.
#include "frontend/ta_dealer_frame.h"

#include <algorithm>
#include <initializer_list>

#include "frontend/ta_dealer_kit.h"
#include "frontend/ta_dealer_shop.h"
#include "frontend/ta_parts_catalogue.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_kit.h"

namespace ta_dealer {

std::string g_nav_page;
int g_nav_last_own = -1;

namespace {

std::string last_shop;  // the shop of the last category page seen
int last_cat = -1;      // and its category
std::string prev_part;  // the part of the last part page arrived on
std::string upper_page;  // the car-information page `upper` belongs to
int upper = -1;          // the upper-row button last stood on there

// The first list position on link `link`, -1 for none.
int item_on(const View& v, int link) {
  if (link < 0) return -1;
  for (size_t i = 0; i < v.order.size(); ++i)
    if (v.order[i] == link) return int(i);
  return -1;
}
int item_named(const View& v, const char* name) { return item_on(v, link_index(v.page, name)); }

// The first of `positions` that is 0 or more, else `otherwise`.
int first_of(std::initializer_list<int> positions, int otherwise) {
  for (int p : positions)
    if (p >= 0) return p;
  return otherwise;
}

int index_in(const std::vector<int>& list, int c) {
  const auto it = std::find(list.begin(), list.end(), c);
  return it == list.end() ? -1 : int(it - list.begin());
}

void place(int item) {
  if (item >= 0 && item != ta_cursor()) ta_put_pointer(item);
}

// A shop's hub: back on the category just left, when it is this shop's.
void hub_arrival(const View& v) {
  if (v.shop != last_shop || last_cat < 0) return;
  const std::string head = v.shop + '-';
  const size_t n = choice_links(v);
  for (size_t i = 0; i < n; ++i) {
    const std::string& name = v.page.links[i].name;
    const std::string stem = name.substr(0, name.find('.'));
    if (stem.compare(0, head.size(), head) != 0 || category_of(stem.substr(head.size())) != last_cat) continue;
    place(item_on(v, int(i)));
    return;
  }
}

// A category or part page just arrived on: the item to stand on, -1 none.
int arrival_target(const View& v) {
  bool family = false;  // moved between versions of one part
  if (v.kind == ShopPart) {
    family = !prev_part.empty() && category_of(prev_part) == v.sub && prev_part != v.part;
    prev_part = v.part;
  } else {
    prev_part.clear();
  }
  int l = -1;
  if (family) {
    const size_t n = choice_links(v);
    for (size_t i = 0; i < n && l < 0; ++i)
      if (part_target(v.shop, v.page.links[i].name) == v.part) l = item_on(v, int(i));
  }
  if (l >= 0) return l;
  if (v.kind == ShopCategory) {
    const std::vector<int> items = cat_items(v);
    if (items.empty()) return -1;
    const Part* last = part_of(g_part_id);
    if (last && category_of(g_part_id) == v.sub)
      for (int i : items) {
        const Part* p = part_of(part_target(v.shop, v.page.links[size_t(v.order[size_t(i)])].name));
        if (p && std::string(p->name) == last->name) return i;
      }
    return items.front();
  }
  if (const int buy = item_named(v, "BUY"); buy >= 0) return buy;
  const std::vector<std::vector<int>> rows = part_rows(v);
  return rows.empty() ? -1 : rows.back().front();
}

int category_nav(const View& v, int c, bool on_rail, int d) {
  const std::vector<int> items = cat_items(v);
  if (items.empty()) return c;
  if (on_rail) return d == 1 ? (index_in(items, g_nav_last_own) >= 0 ? g_nav_last_own : items.front()) : c;
  const int p = index_in(items, c);
  if (p < 0) return items.front();
  switch (d) {
    case 0: return items[size_t(std::max(p - 1, 0))];
    case 2: return items[size_t(std::min(p + 1, int(items.size()) - 1))];
    case 3: return v.rail;
    default: return c;
  }
}

int part_nav(const View& v, int c, bool on_rail, int d) {
  const std::vector<std::vector<int>> rows = part_rows(v);
  const int buy = item_named(v, "BUY");
  if (on_rail) {
    if (d != 1) return c;
    if (g_nav_last_own >= 0 && g_nav_last_own < v.rail) return g_nav_last_own;
    if (!rows.empty()) return rows.back().front();
    return buy >= 0 ? buy : c;
  }
  if (c == buy) return d == 3 ? (rows.empty() ? v.rail : rows.back().back()) : buy;
  for (size_t r = 0; r < rows.size(); ++r) {
    const int p = index_in(rows[r], c);
    if (p < 0) continue;
    const std::vector<int>& row = rows[r];
    switch (d) {
      case 1: return size_t(p) + 1 < row.size() ? row[size_t(p) + 1] : buy >= 0 ? buy : c;
      case 3: return p > 0 ? row[size_t(p) - 1] : v.rail;
      default: {
        const size_t to = d == 0 ? r - 1 : r + 1;  // r - 1 wraps past the first row
        if (to >= rows.size()) return c;
        const std::vector<int>& next = rows[to];
        return size_t(p) < next.size() ? next[size_t(p)] : next.back();
      }
    }
  }
  return buy >= 0 ? buy : c;
}

}  // namespace

std::vector<int> cat_items(const View& v) {
  const size_t n = choice_links(v);
  std::vector<int> items;
  for (size_t b = 0; b < n; ++b) {
    if (part_target(v.shop, v.page.links[b].name).empty()) continue;
    if (const int i = item_on(v, int(b)); i >= 0) items.push_back(i);
  }
  return items;
}

std::vector<std::vector<int>> part_rows(const View& v) {
  std::vector<std::vector<int>> rows;
  for (const ChipRow& row : part_chip_rows(v)) {
    std::vector<int> items;
    for (const Chip& chip : row.chips)
      if (const int i = item_on(v, chip.link); i >= 0) items.push_back(i);
    if (!items.empty()) rows.push_back(std::move(items));
  }
  return rows;
}

int info_nav(const View& v, int c, bool on_rail, int d) {
  const int spec = item_named(v, "CARINFO_SPEC"), more = item_named(v, "CARINFO_MORE");
  const int buy = item_named(v, "CARINFO_BUY"), colour = item_named(v, "CARINFO_COLOR_NEXT");
  const int select = item_named(v, "CAR_SELECT"), prev = item_named(v, "CARINFO_PREV");
  const int next = item_named(v, "CARINFO_NEXT");
  if (v.page.name != upper_page) upper_page = v.page.name, upper = -1;
  if (c == spec || c == more) upper = c;
  const int u = upper >= 0 && (upper == spec || upper == more) ? upper : spec >= 0 ? spec : more;
  const int t = u >= 0 ? u : buy;
  const int rail = v.rail;
  if (on_rail) return d == 1 ? first_of({colour, prev, select, t}, c) : c;
  // Up, right, down, left from each button.
  struct Moves {
    int on, up, right, down, left;
  };
  const Moves table[] = {
      {spec, c, first_of({more}, c), first_of({buy}, c), first_of({colour, next}, rail)},
      {more, c, c, first_of({buy}, c), first_of({spec, colour}, rail)},
      {buy, first_of({u}, c), c, c, first_of({colour, next}, rail)},
      {colour, first_of({select, next, prev}, c), first_of({t}, c), c, rail},
      {select, c, first_of({next, t}, c), first_of({colour}, c), first_of({prev}, rail)},
      {prev, c, first_of({select, next, t}, c), first_of({colour}, c), rail},
      {next, c, first_of({t}, c), first_of({colour}, c), first_of({select, prev}, rail)},
  };
  for (const Moves& m : table)
    if (m.on >= 0 && m.on == c) return d == 0 ? m.up : d == 1 ? m.right : d == 2 ? m.down : m.left;
  return -1;
}

void nav_reset() {
  g_nav_page.clear();
  g_nav_last_own = -1;
  last_shop.clear();
  last_cat = -1;
  prev_part.clear();
  upper_page.clear();
  upper = -1;
}

}  // namespace ta_dealer

void ta_dealer_frame() {
  using namespace ta_dealer;
  // With the redrawn menus off the game's own page shows: its cursor is its own.
  if (!ta_race::menus_on()) return;
  View v;
  const bool ok = current(v);
  if (ok && v.kind == ShopCategory) last_shop = v.shop, last_cat = v.sub;
  if (ok && v.kind == ShopHub) {
    if (v.page.name == g_nav_page) return;
    g_nav_page = v.page.name;
    hub_arrival(v);
    return;
  }
  if (ok && (v.kind == ShopCategory || v.kind == ShopPart)) {
    const int c = ta_cursor();
    if (v.page.name == g_nav_page) {
      if (c >= 0 && c < v.rail) g_nav_last_own = c;
      return;
    }
    g_nav_page = v.page.name;
    g_nav_last_own = -1;
    const int l = arrival_target(v);
    if (l >= 0) {
      g_nav_last_own = l;
      place(l);
    }
    return;
  }
  if (!v.page.name.empty() && v.page.name != g_nav_page) g_nav_page.clear();
}

int ta_dealer_nav(int d) {
  using namespace ta_dealer;
  if (d < 0 || d > 3 || !ta_race::menus_on()) return -1;
  View v;
  if (!current(v) || (v.kind != CarInfo && v.kind != ShopCategory && v.kind != ShopPart)) return -1;
  if (v.rail < 0 || size_t(v.rail) + 5 > v.order.size()) return -1;
  int c = ta_cursor();
  if (c < 0 || size_t(c) >= v.order.size()) c = v.rail;
  const bool on_rail = c >= v.rail;
  if (on_rail && (d == 0 || d == 2)) return std::clamp(d == 0 ? c - 1 : c + 1, v.rail, v.rail + 3);
  switch (v.kind) {
    case ShopCategory: return category_nav(v, c, on_rail, d);
    case ShopPart: return part_nav(v, c, on_rail, d);
    default: return info_nav(v, c, on_rail, d);
  }
}
