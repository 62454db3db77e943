// The progress stage of the simulation step: every car's course progress in
// race order, then the split-point crossings entered since the last frame
// turned into gap texts for the split display, each once.
#include "game/tamain/car_object.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kDriver = 0x80057d80;

// A split count the tables have no rows for is reported once per course.
struct Reported {
  uint32_t course = 0, data = 0, last = 0;
  bool operator==(const Reported&) const = default;
};
Reported reported;

// The highest split point the tables can hold for this course's word n.
uint32_t last_split(uint32_t n) {
  if (n < kSplitRows) {
    reported = {};
    return n;
  }
  const Reported now = {lw(kLoadedCourse), lw(kCourseDataCell), n};
  if (now != reported) {
    rt_log(0, "course %d: split points up to %u, the split tables hold %u; the rest are not timed",
           int32_t(now.course), n, kSplitRows);
    reported = now;
  }
  return kSplitRows - 1;
}

}  // namespace

// every car's course progress, leader first; then for each split point the
// crossings not yet reported, after the first, get their gap to the first
// crossing's time as the split display's text
void tamain_80057d80(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  for (int32_t p = 0; p < int32_t(lh(kCarCount)); ++p) {
    const uint32_t index = lb(kRaceOrder + uint32_t(p));
    CALL_RA(tamain_80057bc0, kCallRa, car_object(index), index);
    loop_edge(cpu, 12, kDriver);
  }

  charge(cpu, 6);
  const uint32_t split_count = lw(kCourseDataCell) + kCdLastSplit;
  if (lw(split_count) >= 0x7fffffffu) {
    f.leave();
    return;
  }
  for (uint32_t j = 0; j <= last_split(lw(split_count)); ++j) {
    const uint32_t crossings = kSplitCrossings + 4 * j, handled = kSplitHandled + 4 * j;
    if (lw(crossings) != lw(handled)) {
      for (int32_t k = int32_t(lw(handled)); k < int32_t(lw(crossings)); ++k) {
        if (k != 0) {
          const uint32_t row = kSplitRowBytes * j, at = row + 4 * uint32_t(k);
          CALL_RA(tamain_8002e080, kCallRa, lw(kSplitCars + at), lw(kSplitTimes + at) - lw(kSplitTimes + row));
        }
        loop_edge(cpu, 14, kDriver);
      }
      sw(handled, lw(crossings));
    }
    loop_edge(cpu, 10, kDriver);
  }
  f.leave();
}
