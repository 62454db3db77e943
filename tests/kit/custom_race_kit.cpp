// The steering of the player's race-car flag for the tests of its readers
// (the cockpit and rear window): the real ta_player_race_car, made to answer
// by a custom race of a one-car table with the race executable resident.
// Needs no test framework, so the benchmarks steer it too.
#include "frontend/custom_race.h"
#include "frontend/custom_race_cars.h"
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
  g_phase = Phase::Racing;
  g_set.car = 1;
  if (resident_is("tamain")) return;
  // The race executable's signature, and an entry for it where no game is linked.
  for (int m = 0; m < g_module_count; ++m)
    if (std::strcmp(g_modules[m].name, "tamain") == 0)
      for (uint32_t i = 0; i < g_modules[m].sig_count; ++i) sb(g_modules[m].sig_addr + i, g_modules[m].sig[i]);
  dispatch_select();
  if (!resident_is("tamain")) dispatch_install("tamain", kKitTamain, 1);
  dispatch_select();
}
