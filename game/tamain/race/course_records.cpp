// The arcade time trials' course records around a race: the record values
// the HUD shows and improves, the player's time ranked among the course's
// eight best with an improved lap record kept, and the two-player race's
// winner handed to the result screen.
#include "game/common/engine/handover.h"
#include "game/common/cars/race_entry.h"
#include "game/common/cards/recording.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kBests = kTamainHandover + kHandoverCourseRecords;
constexpr uint32_t kBests2 = kTamainHandover + kHandoverCourseRecords2;
constexpr uint32_t kPlayerTime = kTamainRecording1 + kRecordingTime;
constexpr uint32_t kFastest = kCourseBestsList + kTimeRecordTime;  // the race-time record

// The race-event screens that show the outcome, reached by address.
constexpr uint32_t kBestsScreen2 = 0x80033c0c, kBestsScreen = 0x80033d64, kWinnerScreen = 0x80033f44;

// The ranking's flags to the screen.
constexpr uint32_t kNewLap = 1, kNewRace = 2;

uint32_t table(uint32_t selector) { return selector == 0 ? kBests : kBests2; }
uint32_t table_count(uint32_t selector) { return selector == 0 ? kCourseBestsCount : kCourseBests2Count; }
uint32_t entry_car(uint32_t n) { return lhu(kRaceEntries + kRaceEntrySize * n + kEntryModel); }

}  // namespace

// the course's record values into the HUD's best race and lap times, from
// the first table (a0 = 0) or the second
void tamain_80026088(CPU* cpu) {
  charge(cpu, 16);
  const uint32_t e = table(cpu->a0()) + kCourseBestsBytes * lbu(kCourseSlot);
  sw(kBestRaceTime, lw(e + kFastest));
  sw(kBestLapTime, lw(e + kCourseBestsLap));
}

// the player's race time ranked among the course's eight best of the table
// a0 picks (a time equal to a kept one goes after it, one slower than all
// eight is dropped), an improved lap record kept, the run handed to the
// best-run keeper, then the course records' screen with the flags, the
// place or -1, the entry, its list, the lap times, the laps and the time.
// The course comes with the hand-over record, which a card restores: one
// outside the table would write into the tables after it, so it ranks
// nothing and opens no screen. v0 = 0.
void tamain_80026108(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 28, .s_count = 3}> f(cpu);
  const uint32_t selector = cpu->s(0) = cpu->a0();
  const uint32_t course = lbu(kCourseSlot), count = table_count(selector);
  const uint32_t t = cpu->s(1) = lw(kPlayerTime);
  if (course >= count) {
    rt_log(0, "course records: course %u outside table %u", course, count);
    CALL_RA(tamain_80022090, kCallRa, t);
    ret(cpu, 0);
    f.leave();
    return;
  }
  const uint32_t e = table(selector) + kCourseBestsBytes * course, list = e + kCourseBestsList;
  uint32_t i = 0;
  while (i < kCourseBestsListCount) {
    const uint32_t kept = lw(list + kTimeRecordBytes * i + kTimeRecordTime);
    if (kept == 0 || t < kept) break;
    ++i;
    loop_edge(cpu, 7, 0x80026108);
  }
  int32_t place = -1;
  if (i < kCourseBestsListCount) {
    for (uint32_t k = kCourseBestsListCount - 2; int32_t(k) >= int32_t(i); --k) {
      for (uint32_t b = 0; b < kTimeRecordBytes; b += 4)
        sw(list + kTimeRecordBytes * (k + 1) + b, lw(list + kTimeRecordBytes * k + b));
      loop_edge(cpu, 12, 0x80026108);
    }
    const uint32_t r = list + kTimeRecordBytes * i;
    sw(r + kTimeRecordTime, t);
    sh(r + kTimeRecordName, entry_car(0));
    sh(r + kTimeRecordCar, entry_car(0));
    place = int32_t(i);
  }
  uint32_t flags = lbu(kRaceBestNew) != 0 ? kNewRace : 0;
  if (lbu(kLapBestNew) != 0) {
    sw(e + kCourseBestsLap, lw(kBestLapTime));
    sh(e + kCourseBestsLapCar, entry_car(0));
    sh(e + kTimeRecordCar, entry_car(0));
    flags |= kNewLap;
  }
  cpu->s(2) = flags;
  CALL_RA(tamain_80022090, kCallRa, t);
  ta_set_args(cpu, cpu->s(2), uint32_t(place), e, list, kLapTimes,
              uint32_t(int32_t(int16_t(lhu(kRaceLaps)))), cpu->s(1));
  cpu->ra() = kCallRa;
  rt_call(cpu, cpu->s(0) != 0 ? kBestsScreen2 : kBestsScreen);
  ret(cpu, 0);
  f.leave();
}

// both players' finish times cleared before a two-player race
void tamain_80026400(CPU* cpu) {
  charge(cpu, 4);
  sw(kFinishPlayer1, 0);
  sw(kFinishPlayer2, 0);
}

// the two-player race's winner by finish time (the first player on equal
// times and when neither finished) handed to the result screen with a
// record of its time and car. v0 = 0.
void tamain_80026418(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 48, .ra_at = 40}> f(cpu);
  const uint32_t a = lw(kFinishPlayer1), b = lw(kFinishPlayer2);
  const uint32_t w = b != 0 && (a == 0 || b < a) ? 1 : 0;
  const uint32_t time = w == 1 ? b : a, record = f.sp() + 16;
  sw(record + kTimeRecordTime, time);
  sh(record + kTimeRecordCar, entry_car(w));
  ta_set_args(cpu, w, record, time);
  cpu->ra() = kCallRa;
  rt_call(cpu, kWinnerScreen);
  ret(cpu, 0);
  f.leave();
}
