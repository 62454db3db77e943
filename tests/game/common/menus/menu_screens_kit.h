// What the menu framework's tests of every executable share: a screen
// descriptor written in place, the screens each slide state draws, and the
// generic menu drawer's GenMenu written in place and its row layout read.
#pragma once

#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace menu_kit {

inline void descriptor(uint32_t d, uint32_t input, uint32_t draw, uint32_t init, uint32_t resume,
                       uint32_t title = 0, uint32_t flags = 0) {
  sb(d + kScreenFlags, flags);
  sw(d + kScreenTitle, title);
  sw(d + kScreenInput, input);
  sw(d + kScreenDraw, draw);
  sw(d + kScreenInit, init);
  sw(d + kScreenResume, resume);
}

// The draw step `draw` on MenuWork `mw` (a 320 x 240 menu, its slide
// positions set to 100 here) in each slide state, under a draw-case table
// of 1 from the left, 2 from the right, 3 from below and 4 from above: the
// screen drawer's calls `drawer` records, as (x, y, which).
inline void expect_slide_draws(uint32_t mw, NativeFn draw, const StandIn& drawer) {
  sh(mw + kMenuSlideX, 100);
  sh(mw + kMenuSlideY, 100);
  struct Case {
    int state;
    std::vector<std::array<int32_t, 3>> calls;
  };
  const Case cases[] = {
      {0, {{0, 0, 0}}},
      {1, {{-100, 0, 0}, {220, 0, 1}}},
      {2, {{-220, 0, 1}, {100, 0, 0}}},
      {3, {{0, -140, 1}, {0, 100, 0}}},
      {4, {{0, -100, 0}, {0, 140, 1}}},
      {5, {}},
      {-1, {}},
  };
  for (const Case& c : cases) {
    sb(mw + kMenuSlide, uint32_t(c.state));
    size_t before = drawer.calls().size();
    guest_call(draw);
    ASSERT_EQ(drawer.calls().size() - before, c.calls.size()) << c.state;
    for (size_t i = 0; i < c.calls.size(); ++i) {
      const StandIn::Call& call = drawer.calls()[before + i];
      EXPECT_EQ(call[0], mw);
      EXPECT_EQ(int32_t(call[1]), c.calls[i][0]) << c.state;
      EXPECT_EQ(int32_t(call[2]), c.calls[i][1]) << c.state;
      EXPECT_EQ(call[3], uint32_t(c.calls[i][2])) << c.state;
    }
  }
}

// A GenMenu written in place: its items at `items`, each label it is not
// given the text "R<i>" at labels + 16 i.
struct GenMenuAt {
  uint32_t menu, items, labels;

  uint32_t label_of(uint32_t i) const { return labels + 16 * i; }
  void item(uint32_t i, uint32_t kind, uint32_t value = 0, uint32_t label = 0) const {
    uint32_t at = items + kGenItemSize * i;
    sb(at + kGenItemKind, kind);
    sb(at + kGenItemValue, value);
    if (label == 0) {
      label = label_of(i);
      put_str(label, "R" + std::to_string(i));
    }
    sw(at + kGenItemLabel, label);
  }
  // `count` rows of `kind`, `rows` of them visible, not sliding.
  void write(int count, int cursor, int prev, int rows, uint32_t style, int extra_gap,
             uint32_t row_height, uint32_t row_gap, uint32_t kind) const {
    sb(menu + kGenCount, uint32_t(count));
    sb(menu + kGenCursor, uint32_t(cursor));
    sb(menu + kGenPrevCursor, uint32_t(prev));
    sb(menu + kGenRows, uint32_t(rows));
    sb(menu + kGenExtraGap, uint32_t(extra_gap));
    sw(menu + kGenItems, items);
    sb(menu + kGenStyle, style);
    sb(menu + kGenRowHeight, row_height);
    sb(menu + kGenRowGap, row_gap);
    sb(menu + kGenSlideDir, 0);
    sb(menu + kGenSlideStep, 0);
    for (int i = 0; i < count; ++i) item(uint32_t(i), kind);
  }
};

// The drawer's row layout at `layout`: the rows it lists (up to the end
// mark), and each listed row's grey level and place.
struct RowLayoutAt {
  uint32_t layout;

  std::vector<uint32_t> listed_rows() const {
    std::vector<uint32_t> v;
    for (uint32_t i = 0; i < 24; ++i) {
      uint32_t r = lbu(layout + kRowsIndex + i);
      v.push_back(r);
      if (r == kRowsEnd) break;
    }
    return v;
  }
  uint32_t grey(uint32_t n) const { return lbu(layout + kRowsGrey + n); }
  int32_t x(uint32_t n) const { return int16_t(lhu(layout + kRowsX + 2 * n)); }
  int32_t y(uint32_t n) const { return int16_t(lhu(layout + kRowsY + 2 * n)); }
  int32_t shift() const { return int16_t(lhu(layout + kRowsShift)); }
};

// A sideways SelectList of `count` items at `items`, 120 x 88 each, its
// cursor on the first.
inline void select_list(uint32_t list, uint32_t count, uint32_t items) {
  sb(list + kSelCount, count);
  sb(list + kSelCursor, 0);
  sh(list + kSelWidth, 120);
  sh(list + kSelHeight, 88);
  sw(list + kSelItems, items);
  sb(list + kSelMode, kSelModeSideways);
}

}  // namespace menu_kit
