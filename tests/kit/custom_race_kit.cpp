// The custom race's real state set for the tests of its readers: a race of
// a one-car table in any phase (the loading card, the extra courses' hooks),
// the player's race-car flag (the cockpit and rear window) of the race
// settings' car with the race executable resident, and the panel over a
// showroom that shows its car.
// Needs no test framework, so the benchmarks steer it too.
#include "frontend/custom_race.h"
#include "frontend/custom_race_cars.h"
#include "frontend/custom_race_showroom.h"
#include "game/common/engine/handover.h"
#include "game/tamain/tamain_data.h"
#include "game/taos/showroom.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/hook_calls.h"
#include "tests/fakes/fakes.h"

#include <cstring>

namespace {

void kit_entry(CPU*) {}
const FuncEntry kKitTamain[] = {{0x80010000, kit_entry}};

}  // namespace

void custom_race_cars_fake_race_car(bool race_car) {
  std::vector<CarInfo> table(kCarRows);
  table[1] = {"Kit Racer", 300, 1000, 8000, race_car, true, true};
  g_cars = table;
  g_table_old = false;
  // The race settings' car, not a custom race: one would put the race's
  // loading card over every frame until the track is first drawn.
  sh(kTamainHandover + kHandoverArcadeCar1, 1);
  if (resident_is("tamain")) return;
  // The race executable's signature, and an entry for it where no game is linked.
  for (int m = 0; m < g_module_count; ++m)
    if (std::strcmp(g_modules[m].name, "tamain") == 0)
      for (uint32_t i = 0; i < g_modules[m].sig_count; ++i) sb(g_modules[m].sig_addr + i, g_modules[m].sig[i]);
  dispatch_select();
  if (!resident_is("tamain")) dispatch_install("tamain", kKitTamain, 1);
  dispatch_select();
}

void custom_race_kit(Phase phase, int32_t course, int32_t laps, const char* car) {
  custom_race_reset();
  car_table_reset();
  fe_play_se(-1);  // none queued by a test before (the settings pages queue their sounds)
  if (car) {
    std::vector<CarInfo> table(kCarRows);
    table[1] = {car, 280, 1250, 7500, false, true, true};
    g_cars = table;
  }
  g_table_old = false;
  g_phase = phase;
  g_set.car = 1;
  g_set.course = course;
  g_set.laps = laps;
}

void custom_race_kit_showroom(int32_t car) {
  g_phase = Phase::PanelOpen;
  g_nav = Nav::NavInShowroom;
  g_patch[0] = {true, 0x80130000, {}, car};
  sb(kShowState, kShownState);
}

void custom_race_kit_reset() {
  custom_race_reset();
  car_table_reset();
}
