// The championship's events as the whole game's disc plants them
// (tests/game/game_disc_race.h), under the race executable's own rule for
// the places of a qualifying, which the player drives alone: the finish
// bookkeeping draws a qualifying time for every car outside the run from
// the event's race value, and the player's place, which the event then
// takes as its start slot, is among those times.
#include "game/tamain/car_record.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "game_disc_event_test.routines.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/tamain/tamain_kit.h"

#include <cstdint>

namespace {

using arcade_disc::kChampionshipEvents;
using arcade_disc::kChampionshipFieldTime;

class GameDiscChampionshipTest : public TamainTest {
 protected:
  void SetUp() override {
    TamainTest::SetUp();
    arcade_disc::plant_championship_event();
  }

  // The event's qualifying over: its first race, six loaded slots, the
  // player's car alone driven with its lap `lap` (milliseconds) as its
  // finish time, the others as the race start clears them.
  static void qualifying_finished(uint32_t event, uint32_t lap) {
    sb(kTamainRaceClass, event);
    sb(kTamainRaceNumber, 0);
    sb(kTamainRaceSubKind, 0);
    sw(kReplay, 0);
    sh(kLoadedSlots, kMaxCars);
    for (uint32_t n = 0; n < kMaxCars; ++n) {
      const uint32_t car = kCars + kCarSize * n;
      for (uint32_t at = 0; at < kCarSize; at += 4) sw(car + at, 0);
      sh(car + kCarIndex, n);
    }
    sw(kCars + kCarFlags, kCarDriven);
    sh(kCars + kCarPlayerSlot, kSlotPlayer1);
    sw(kCars + kCarFinishTime, lap);
  }
};

// A lap faster than the field's base takes pole: the place the event's
// start slot and pole prize read is 0. Slower than every drawn time, last.
// (With the event's race value 0 the field's times were all below a
// second, so a lone qualifier always read place 5.)
TEST_F(GameDiscChampionshipTest, ALoneQualifyingLapFasterThanTheFieldTakesPole) {
  struct Case {
    uint32_t lap;
    int32_t place;
  };
  // Above the base the rule's bands reach at most 500 + 3 x 1,249 ms.
  const Case cases[] = {{60000, 0}, {kChampionshipFieldTime - 1, 0}, {kChampionshipFieldTime + 600000, 5}};
  for (uint32_t e = 0; e < kChampionshipEvents; ++e)
    for (const Case& c : cases) {
      qualifying_finished(e, c.lap);
      guest_call(tamain_80022fb8);
      EXPECT_EQ(int32_t(lb(kPlayer1Saved)), c.place) << "event " << e << ", a lap of " << c.lap << " ms";
      EXPECT_EQ(int32_t(lbu(kPositions)), c.place) << "event " << e << ", a lap of " << c.lap << " ms";
      for (uint32_t n = 1; n < kMaxCars; ++n)
        EXPECT_GE(lw(kCars + kCarSize * n + kCarFinishTime), kChampionshipFieldTime) << "event " << e << ", car " << n;
    }
}

}  // namespace
