// taos made resident without the game, for tests of what asks which
// executable runs.
#pragma once
#include <cstdint>

#include "runtime/cpu.h"

// taos resident with the routines of `table` (its signature in memory, so the
// dispatcher names it), or no longer resident when `table` is null.
void taos_resident(const FuncEntry* table, uint32_t count);
