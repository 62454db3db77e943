// The count wait's passes taken in bulk between events, against the same
// waits polled one pass at a time: the clock at every blank, the budget word
// the wait keeps in its frame, the time-out and the clock at the end.
#include "vsync_bulk_test.routines.h"
#include "runtime/poll.h"
#include "runtime/sched.h"
#include "tests/game/common/sdk/intr/intr_kit.h"

#include <vector>

namespace {

// The count wait's budget word: 16 bytes into its 32-byte frame below the kit's stack top.
constexpr uint32_t kBudgetWord = kKitSp - 32 + 16;

struct Seen {
  uint64_t cycles;
  uint32_t budget;
  bool operator==(const Seen&) const = default;
};
std::vector<Seen> g_seen;
uint64_t g_period;

void recording_blank(uint64_t due) {
  g_seen.push_back({g_cpu.cycles, lw(kBudgetWord)});
  sched_at(EV_VBLANK, due + g_period);
  sw(kVblankCount, lw(kVblankCount) + 1);
}

struct WaitRun {
  std::vector<Seen> seen;
  uint64_t cycles;  // from the call to the return
  uint32_t budget, puts_calls;
  bool operator==(const WaitRun&) const = default;
};

class CountWaitBulk : public IntrTest {
 protected:
  void SetUp() override {
    IntrTest::SetUp();
    saved_ = g_event_handlers[EV_VBLANK];
    g_event_handlers[EV_VBLANK] = recording_blank;
  }
  void TearDown() override {
    g_event_handlers[EV_VBLANK] = saved_;
    g_poll_bulk = true;
    IntrTest::TearDown();
  }
  // Waits from count `from` for `target` with budget factor `factor`, the
  // first blank `first` cycles after the call and then every `period`
  // (none when first is 0).
  WaitRun wait(bool bulk, uint32_t from, uint32_t target, uint32_t factor, uint64_t first,
           uint64_t period) {
    StandIn puts(TA_SLOT(tamain_8008b878)), ack(TA_SLOT(tamain_8008b320)),
        counter(TA_SLOT(tamain_8008b310));
    g_poll_bulk = bulk;
    g_seen.clear();
    g_period = period;
    sw(kVblankCount, from);
    const uint64_t start = g_cpu.cycles;
    if (first != 0)
      sched_at(EV_VBLANK, start + first);
    else
      sched_cancel(EV_VBLANK);
    guest_call(tamain_8008aae8, {target, factor});
    sched_cancel(EV_VBLANK);
    std::vector<Seen> seen = g_seen;
    for (Seen& s : seen) s.cycles -= start;
    return {seen, g_cpu.cycles - start, lw(kBudgetWord), uint32_t(puts.calls().size())};
  }
  EventHandler saved_ = nullptr;
};

TEST_F(CountWaitBulk, EveryBlankFindsTheClockAndTheBudgetAsThePassesOneByOneLeaveThem) {
  struct Case {
    uint32_t from, target, factor;
    uint64_t first, period;
  } cases[] = {
      {0, 1, 1, kFrameCycles, kFrameCycles},  // an idle frame
      {5, 9, 4, 1000, kFrameCycles},          // four blanks, the first soon
      {0, 3, 1, 1, 24},                       // a blank every pass
      {0, 4, 1, 23, 25},                      // just inside and just past a pass
      {0, 6, 1, 48, 47},
      {0, 2, 1, 7, 100001},
      {7, 7, 1, 10, 10},                      // reached already: no pass
      {0xFFFFFFFE, 1, 1, 500, 777},           // the count's sign: -2 < 1
  };
  for (const Case& c : cases) {
    const WaitRun one_by_one = wait(false, c.from, c.target, c.factor, c.first, c.period);
    const WaitRun bulk = wait(true, c.from, c.target, c.factor, c.first, c.period);
    EXPECT_EQ(bulk, one_by_one) << c.target << " " << c.first << " " << c.period;
    EXPECT_EQ(bulk.puts_calls, 0u);
  }
}

TEST_F(CountWaitBulk, TheTimeOutIsReachedInBulkAtItsOwnPass) {
  struct Case {
    uint32_t factor;
    uint64_t first, period;
  } cases[] = {
      {1, 0, 0},                         // no blank at all
      {1, 32768 * 24 - 5, kFrameCycles},  // a blank just before the time-out pass
      {1, 32769 * 24, kFrameCycles},      // the time-out first
      {2, 30000, 30000},                 // blanks meanwhile, none reaching the count
  };
  for (const Case& c : cases) {
    const WaitRun one_by_one = wait(false, 0, 1000, c.factor, c.first, c.period);
    const WaitRun bulk = wait(true, 0, 1000, c.factor, c.first, c.period);
    EXPECT_EQ(bulk, one_by_one) << c.factor << " " << c.first;
    EXPECT_EQ(bulk.puts_calls, 1u);
    EXPECT_EQ(bulk.budget, 0xFFFFFFFFu);
  }
  // 32,768 polls of 24 cycles a unit of the factor, whichever way they are taken.
  EXPECT_EQ(wait(true, 0, 1, 2, 0, 0).cycles - wait(true, 0, 1, 1, 0, 0).cycles, 32768u * 24);
}

}  // namespace
