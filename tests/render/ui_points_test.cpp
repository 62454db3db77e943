// An item's points: held in the item up to eight values, on the heap
// beyond, and after share() one counted block for all copies that is never
// written through any of them. Run under the address sanitizer, a block
// freed while a copy holds it, or written past its end, fails here.
#include "render/ui_item.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<float> values(size_t n, float from) {
  std::vector<float> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = from + float(i);
  return v;
}

std::vector<float> of(const UiPoints& p) { return {p.begin(), p.end()}; }

TEST(UiPoints, CopiesOfASharedOutlineHoldOneBlockThatOutlivesTheFirst) {
  std::vector<UiPoints> copies;
  {
    UiPoints p(values(1000, 0));
    p.share();
    ASSERT_TRUE(p.shared());
    for (int k = 0; k < 3; ++k) copies.push_back(p);
    UiPoints assigned(values(20, 500));  // values of its own, given up for the block
    assigned = p;
    copies.push_back(std::move(assigned));
    for (const UiPoints& c : copies) EXPECT_EQ(c.data(), std::as_const(p).data());
  }
  for (const UiPoints& c : copies) {
    EXPECT_TRUE(c.shared());
    EXPECT_EQ(of(c), values(1000, 0));
  }
  EXPECT_TRUE(copies[0] == copies[3]);
}

// Each way of writing gives the written copy values of its own, the others
// keep the block's.
TEST(UiPoints, WritingThroughACopyLeavesTheOthersAsTheyWere) {
  struct Case {
    const char* name;
    void (*write)(UiPoints&);
    std::vector<float> want;
  };
  std::vector<float> pushed = values(12, 0);
  pushed.push_back(-1);
  std::vector<float> grown = values(12, 0);
  grown.resize(30, 0.0f);
  std::vector<float> first = values(12, 0);
  first[0] = -1;
  const Case cases[] = {
      {"an element", [](UiPoints& p) { p[0] = -1; }, first},
      {"through data()", [](UiPoints& p) { p.data()[0] = -1; }, first},
      {"one more value", [](UiPoints& p) { p.push_back(-1); }, pushed},
      {"grown", [](UiPoints& p) { p.resize(30); }, grown},
      {"cleared and refilled", [](UiPoints& p) { p.clear(), p.push_back(7), p.push_back(8); }, {7, 8}},
      {"assigned a list", [](UiPoints& p) { p = {1, 2, 3}; }, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiPoints p(values(12, 0));
    p.share();
    UiPoints a = p, b = p;
    c.write(a);
    EXPECT_FALSE(a.shared());
    EXPECT_EQ(of(a), c.want);
    EXPECT_EQ(of(p), values(12, 0));
    EXPECT_EQ(of(b), values(12, 0));
    EXPECT_EQ(std::as_const(b).data(), std::as_const(p).data());
  }
}

TEST(UiPoints, AFewValuesStayInTheItemAndAreCopied) {
  UiPoints p = {1, 2, 3, 4, 5, 6, 7, 8};
  p.share();
  EXPECT_FALSE(p.shared());
  UiPoints c = p;
  c[0] = 9;
  EXPECT_EQ(p[0], 1);
  // A moved shared block moves its hold: the source is empty, the block kept once.
  UiPoints big(values(40, 0));
  big.share();
  UiPoints kept = big;
  UiPoints moved = std::move(big);
  EXPECT_TRUE(big.empty());
  EXPECT_FALSE(big.shared());
  EXPECT_EQ(std::as_const(moved).data(), std::as_const(kept).data());
  kept = UiPoints();
  EXPECT_EQ(of(moved), values(40, 0));
}

}  // namespace
