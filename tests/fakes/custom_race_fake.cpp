#include "frontend/custom_race.h"
#include "tests/fakes/fakes.h"

namespace {
bool starting = false, active = false;
int vblanks = 0;
}  // namespace

bool custom_race_starting() { return starting; }
bool custom_race_active() { return active; }
void custom_race_vblank() { vblanks += 1; }

void custom_race_fake_state(bool is_starting, bool is_active) { starting = is_starting, active = is_active; }
int custom_race_fake_vblanks() { return vblanks; }
