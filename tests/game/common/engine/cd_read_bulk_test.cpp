// The wait for an idle drive takes its passes between events in bulk: the
// clock at every event and at the return as the passes one by one leave it.
#include "cd_read_bulk_test.routines.h"
#include "runtime/poll.h"
#include "runtime/sched.h"
#include "tests/game/common/engine/files_kit.h"

#include <vector>

using namespace files_test;

namespace {

std::vector<uint64_t> g_seen;
uint64_t g_period;
int g_until_idle;  // events left until the one that idles the drive

void drive_event(uint64_t due) {
  g_seen.push_back(g_cpu.cycles);
  if (--g_until_idle == 0)
    sb(kDriveState, 0);
  else
    sched_at(EV_VBLANK, due + g_period);
}

class ReadWaitBulk : public FilesFixture {
 protected:
  void SetUp() override {
    FilesFixture::SetUp();
    saved_ = g_event_handlers[EV_VBLANK];
    g_event_handlers[EV_VBLANK] = drive_event;
  }
  void TearDown() override {
    g_event_handlers[EV_VBLANK] = saved_;
    g_poll_bulk = true;
    FilesFixture::TearDown();
  }
  // The clock at each event and at the return, from the call; the drive
  // idled by the `events`-th event, the first `first` cycles on, then every
  // `period`.
  std::vector<uint64_t> wait(bool bulk, int events, uint64_t first, uint64_t period) {
    g_poll_bulk = bulk;
    g_seen.clear();
    g_period = period;
    g_until_idle = events;
    sb(kDriveState, 6);
    const uint64_t start = g_cpu.cycles;
    sched_at(EV_VBLANK, start + first);
    guest_call(tamain_80079ab8);
    sched_cancel(EV_VBLANK);
    std::vector<uint64_t> seen = g_seen;
    seen.push_back(g_cpu.cycles);
    for (uint64_t& c : seen) c -= start;
    return seen;
  }
  EventHandler saved_ = nullptr;
};

TEST_F(ReadWaitBulk, EveryEventAndTheReturnComeAtTheClockOfThePassesOneByOne) {
  struct Case {
    int events;
    uint64_t first, period;
  } cases[] = {{1, kFrameCycles, 0}, {3, 1, 24},  {4, 23, 25},          {2, 24, 48},
               {5, 47, 7},           {2, 5000, 100001}, {6, 3, kFrameCycles}};
  for (const Case& c : cases) {
    const std::vector<uint64_t> one_by_one = wait(false, c.events, c.first, c.period);
    EXPECT_EQ(wait(true, c.events, c.first, c.period), one_by_one) << c.first << " " << c.period;
    EXPECT_EQ(one_by_one.size(), size_t(c.events) + 1);
  }
}

}  // namespace
