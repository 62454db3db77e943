// The race's timing as the HUD shows it: each completed lap into the
// lap-time table with the pop-up of its time, a player's finish with the
// total and best race time, the first car's checkpoint splits (and the end
// of a race kind 5 run at its last checkpoint), the gap text of a player's
// car at a checkpoint, and the best race and lap times with their texts.
#include "game/common/cars/race_entry.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kSplitRaceKind = 5;   // the race kind whose run ends at a checkpoint
constexpr uint32_t kStateRunOver = 6;    // the race state its end sets
constexpr uint32_t kGapNone = 0x8008c0a8;  // the executable's text of a gap of 0
constexpr uint32_t kGapTextBytes = 16;

// Three seconds of frames, as the timers take them (16 bits).
uint32_t three_seconds() { return (3 * lw(kStepRate)) & 0xFFFF; }

int32_t race_laps() {
  const int32_t laps = int16_t(lhu(kRaceLaps));
  return laps == 0 ? kUnlimitedLaps : laps;
}

// The time t into the lap-time table's next entry; a full table takes no
// more and keeps its count.
void append_lap_time(uint32_t t) {
  int32_t n = int8_t(lbu(kLapTimeCount));
  if (n <= kLapTimesMost - 1) {
    sw(kLapTimes + 4 * uint32_t(n), t);
    ++n;
  }
  sb(kLapTimeCount, uint32_t(n));
}

// The time t shown in the lap pop-up for three seconds.
void show_popup(CPU* cpu, uint32_t t) {
  CALL_RA(tamain_8006ca30, kCallRa, kPopupText, t);
  sh(kPopupValue, 0);
  sh(kPopupTimer, three_seconds());
}

// t as the best of `best` when there is none yet or it is lower: its text
// and its improved flag with it; an equal time is no improvement.
void offer_best(CPU* cpu, uint32_t best, uint32_t text, uint32_t improved) {
  const uint32_t t = cpu->a0(), was = lw(best);
  if (was != 0 && t >= was) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(best, t);
  CALL_RA(tamain_8006ca30, kCallRa, text, t);
  sb(improved, 1);
  f.leave();
}

}  // namespace

// the time a0 into the lap-time table's entry at its count, which stays as
// it is; not in a replay, nor past the table's end
void tamain_8002d9c4(CPU* cpu) {
  charge(cpu, 9);
  if (lw(kReplay) != 0) return;
  const int32_t n = int8_t(lbu(kLapTimeCount));
  if (n <= kLapTimesMost - 1) sw(kLapTimes + 4 * uint32_t(n), cpu->a0());
}

// the race time a0 as the best race time when it beats the stored one
void tamain_8002db54(CPU* cpu) {
  charge(cpu, 8);
  offer_best(cpu, kBestRaceTime, kRaceBestText, kRaceBestNew);
}

// the lap time a0 as the best lap time when it beats the stored one
void tamain_8002dc68(CPU* cpu) {
  charge(cpu, 8);
  offer_best(cpu, kBestLapTime, kLapBestText, kLapBestNew);
}

// the first car at its checkpoint a1, a2 ms into its lap: the split kept;
// in race kind 5 the split's pop-up at checkpoint 2 and on, or at the
// variant's last checkpoint (3 for variant 0, 4 for 1) the end of the run
// with its time as the race time. Only five splits are kept: the cells past
// the table hold the second player's finish time.
void tamain_8002dd64(CPU* cpu) {
  charge(cpu, 14);
  if (cpu->a0() != 0) return;
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t checkpoint = cpu->a1(), t = cpu->a2();
  if (checkpoint < kCheckpointSplitCount)
    sw(kCheckpointSplits + 4 * checkpoint, t);
  else
    rt_log(0, "split time for checkpoint %d ignored", int32_t(checkpoint));
  if (lbu(kRaceKind) == kSplitRaceKind) {
    const uint32_t variant = lbu(kRaceVariant);
    const bool end = (checkpoint == 3 && variant == 0) || (checkpoint == 4 && variant <= 1);
    if (end) {
      sw(kCars + kCarFinishTime, t);
      append_lap_time(t);
      CALL_RA(tamain_8002db54, kCallRa, t);
      sh(kRaceState, kStateRunOver);
      sh(kRaceStateTimer, three_seconds());
      CALL_RA(tamain_80054fac, kCallRa, kCars + kCarObject);
    } else if (checkpoint >= 2 && checkpoint <= 4) {
      show_popup(cpu, t);
    }
  }
  f.leave();
}

// car a0 has completed a1 laps at race time a2 with the lap a3: at its last
// lap the finish hand-over and its finish time; for a player's car the lap's
// pop-up, or at the finish its finish time, the race's end step, the total
// time and the best race time; then the lap into the lap-time table and
// offered as the best lap
void tamain_8002de80(CPU* cpu) {
  charge(cpu, 24);
  const int32_t laps = race_laps(), done = int32_t(cpu->a1());
  if (laps < done) return;
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  const uint32_t car = kCars + kCarSize * cpu->a0(), t = cpu->a2(), lap = cpu->a3();
  const bool finished = done == laps;
  if (finished) {
    CALL_RA(tamain_80054fac, kCallRa, car + kCarObject);
    sw(car + kCarFinishTime, t);
  }
  const uint32_t slot = lhu(car + kCarPlayerSlot);
  if (slot == kSlotPlayer1 || slot == kSlotPlayer2) {
    if (finished) {
      sw(slot == kSlotPlayer1 ? kFinishPlayer1 : kFinishPlayer2, lw(car + kCarFinishTime));
      CALL(tamain_8002b488);
      CALL_RA(tamain_8002d884, kCallRa, t);
      CALL_RA(tamain_8002db54, kCallRa, t);
    } else {
      show_popup(cpu, lap);
    }
    append_lap_time(lap);
    CALL_RA(tamain_8002dc68, kCallRa, lap);
  }
  f.leave();
}

// the gap a1 (ms) of car a0 at a checkpoint as the split display's text
// for three seconds, for the players' cars only: its sign as the first car
// sees it ('+' behind, '-' ahead, a blank level), then its time without
// leading blanks
void tamain_8002e080(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t index = cpu->a0(), car = kCars + kCarSize * index;
  const int32_t slot = int16_t(lhu(car + kCarPlayerSlot));
  if (slot != int32_t(kSlotPlayer1) && slot != int32_t(kSlotPlayer2) && slot != int32_t(kSlotStored)) return;
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  int32_t gap = int32_t(cpu->a1());
  uint32_t sign = '+';
  if (gap == 0) {
    sign = ' ';
  } else if (gap < 0) {
    sign = '-';
    gap = int32_t(0u - uint32_t(gap));
  }
  if (index != 0 && sign == '+') sign = '-';
  const uint32_t time = kGapText + 1;
  if (gap != 0)
    CALL_RA(tamain_8006ca30, kCallRa, time, uint32_t(gap));
  else
    CALL_RA(tamain_8007bd70, kCallRa, time, kGapNone);
  uint32_t k = 1;
  if (lbu(time) == ' ') {
    k = 2;
    while (lbu(kGapText + k) == ' ') {
      ++k;
      loop_edge(cpu, 4, 0x8002e080);
    }
  }
  CALL_RA(tamain_8007bf7c, kCallRa, time, kGapText + k, kGapTextBytes - 1 - k);
  sb(kGapText, sign);
  sh(kSplitTimer, three_seconds());
  f.leave();
}

// the lap pop-up put away
void tamain_8002e1d0(CPU* cpu) {
  charge(cpu, 3);
  sh(kPopupTimer, 0);
}
