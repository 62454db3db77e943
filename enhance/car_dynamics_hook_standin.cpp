// Least stand-in until the race enhancements land: the body as it is.
#include "enhance/car_dynamics_hook.h"

void hook_car_dynamics(CPU* cpu, NativeFn body) { body(cpu); }
