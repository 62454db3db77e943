// The progress stage: every car's progress update in race order, and the
// split crossings turned into gap texts once each, the first crossing of a
// split without one; a course whose split count the tables cannot hold is
// bounded to their eight rows, one log line per course, and a count of
// 0x7fffffff or more ends the stage. The course data is synthetic.
#include "game/tamain/race_cells.h"
#include "progress_driver_test.routines.h"
#include "tests/game/tamain/physics/physics_kit.h"

#include <utility>
#include <vector>

namespace {

constexpr uint32_t kCourse = 0x80120000;

struct Text {
  uint32_t car;
  int32_t gap;
  bool operator==(const Text&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Text& t) { return os << "car " << t.car << " gap " << t.gap; }

uint32_t crossings(uint32_t j) { return kSplitCrossings + 4 * j; }
uint32_t handled(uint32_t j) { return kSplitHandled + 4 * j; }
uint32_t car_of(uint32_t j, uint32_t k) { return kSplitCars + kSplitRowBytes * j + 4 * k; }
uint32_t time_of(uint32_t j, uint32_t k) { return kSplitTimes + kSplitRowBytes * j + 4 * k; }

class ProgressDriver : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    sw(kCourseDataCell, kCourse);
    last_split(3);
    sh(kCarCount, 0);
  }
  static void last_split(uint32_t n) { sw(kCourse + kCdLastSplit, n); }
  // Split j's crossings: (car, time) each; `done` of them already handled.
  static void split(uint32_t j, std::vector<std::pair<uint32_t, int32_t>> cs, int32_t done) {
    for (uint32_t k = 0; k < cs.size(); ++k) {
      sw(car_of(j, k), cs[k].first);
      sw(time_of(j, k), uint32_t(cs[k].second));
    }
    sw(crossings(j), uint32_t(cs.size()));
    sw(handled(j), uint32_t(done));
  }
  std::vector<Text> run() {
    texts_.clear();
    guest_call(tamain_80057d80, {kCars, uint32_t(int32_t(lh(kCarCount)))});
    return texts_;
  }
  std::vector<Text> texts_;
  StandIn progress_{TA_SLOT(tamain_80057bc0)};
  StandIn gap_text_{TA_SLOT(tamain_8002e080),
                    [this](CPU* cpu) { texts_.push_back({cpu->a0(), int32_t(cpu->a1())}); }};
};

TEST_F(ProgressDriver, EveryCarsProgressInRaceOrderWithItsIndex) {
  const uint8_t order[6] = {4, 2, 0, 5, 1, 3};
  for (uint32_t p = 0; p < 6; ++p) sb(kRaceOrder + p, order[p]);
  sh(kCarCount, 6);
  progress_.act = [](CPU* cpu) {
    if (cpu->a1() == 0) sh(kCarCount, 4);  // read anew: the fourth place is the last
  };
  run();
  ASSERT_EQ(progress_.calls().size(), 4u);
  for (uint32_t p = 0; p < 4; ++p) {
    EXPECT_EQ(progress_.calls()[p][0], car_object(order[p]));
    EXPECT_EQ(progress_.calls()[p][1], order[p]);
  }
}

TEST_F(ProgressDriver, ASplitCrossedByOneCarGivesNoText) {
  split(0, {{3, 4000}}, 0);
  EXPECT_TRUE(run().empty());
  EXPECT_EQ(lw(handled(0)), 1u);
}

TEST_F(ProgressDriver, EachLaterCrossingGetsItsGapToTheFirstOnce) {
  split(1, {{4, 1000}, {2, 1300}, {5, 1750}}, 0);
  EXPECT_EQ(run(), (std::vector<Text>{{2, 300}, {5, 750}}));
  EXPECT_EQ(lw(handled(1)), 3u);
  EXPECT_TRUE(run().empty());
  split(1, {{4, 1000}, {2, 1300}, {5, 1750}, {1, 2000}}, 3);  // one more car through
  EXPECT_EQ(run(), (std::vector<Text>{{1, 1000}}));
  EXPECT_EQ(lw(handled(1)), 4u);
}

TEST_F(ProgressDriver, EverySplitUpToTheCoursesHighestIsHandled) {
  for (uint32_t j = 0; j < 5; ++j) split(j, {{0, 100}, {1, 100 + 10 * int32_t(j)}}, 1);
  last_split(3);
  EXPECT_EQ(run(), (std::vector<Text>{{1, 0}, {1, 10}, {1, 20}, {1, 30}}));
  EXPECT_EQ(lw(handled(3)), 2u);
  EXPECT_EQ(lw(handled(4)), 1u);  // above the course's splits
}

TEST_F(ProgressDriver, AHandledCountAboveTheCrossingsIsSetBackWithoutText) {
  split(2, {{3, 500}}, 4);
  EXPECT_TRUE(run().empty());
  EXPECT_EQ(lw(handled(2)), 1u);
}

TEST_F(ProgressDriver, TooManySplitsAreBoundedToTheTablesRowsOnceLoggedPerCourse) {
  sw(kLoadedCourse, 7);
  for (uint32_t j = 0; j < 8; ++j) split(j, {{0, 0}, {j, int32_t(j)}}, 1);
  // The words after the handled counts, which a ninth split's count would overwrite.
  for (uint32_t k = 0; k < 6; ++k) sw(car_of(0, k), 0xA0 + k);
  sw(time_of(0, 1), 0);
  last_split(12);
  const int before = log_lines_with("the split tables hold 8");
  std::vector<Text> want;
  for (uint32_t j = 0; j < 8; ++j) want.push_back({j == 0 ? 0xA1u : j, int32_t(j)});
  EXPECT_EQ(run(), want);
  EXPECT_TRUE(run().empty());
  for (uint32_t k = 0; k < 6; ++k) EXPECT_EQ(lw(car_of(0, k)), 0xA0 + k) << k;
  for (uint32_t j = 0; j < 8; ++j) EXPECT_EQ(lw(handled(j)), 2u) << j;
  EXPECT_EQ(log_lines_with("course 7: split points up to 12, the split tables hold 8"), 1);
  EXPECT_EQ(log_lines_with("the split tables hold 8"), before + 1);
  sw(kLoadedCourse, 8);  // another course with the same fault
  run();
  EXPECT_EQ(log_lines_with("the split tables hold 8"), before + 2);
}

TEST_F(ProgressDriver, ASplitCountOf0x7fffffffOrMoreEndsTheStageAfterTheProgress) {
  sh(kCarCount, 1);
  sb(kRaceOrder, 0);
  for (uint32_t n : {0x7fffffffu, 0x80000000u, 0xffffffffu}) {
    SCOPED_TRACE(n);
    split(0, {{0, 0}, {1, 50}}, 1);
    last_split(n);
    EXPECT_TRUE(run().empty());
    EXPECT_EQ(lw(handled(0)), 1u);
  }
  EXPECT_EQ(progress_.calls().size(), 3u);
}

}  // namespace
