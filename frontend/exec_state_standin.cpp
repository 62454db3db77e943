// The least per-executable state of the HD front end until it exists: what
// an executable switch resets.
#include "frontend/exec_state.h"

void custom_race_exec(const char*) {}
