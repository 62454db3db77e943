// The least per-executable state of the race patches until they exist: what
// an executable switch resets.
#include "enhance/exec_state.h"

void ta_restart_exec() {}
