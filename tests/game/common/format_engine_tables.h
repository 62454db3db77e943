// The format engine's tables at another executable's places, for the
// benchmarks, which do not link the tests' library kit.
#pragma once

#include <cstdint>

// Plants plausible tables of a format engine at `engine` (synthetic, not
// the disc's): the flag table at `flags`, the others at the race
// executable's distances from it, the powers of ten at `pow10`.
void plant_format_tables(uint32_t engine, uint32_t flags, uint32_t pow10);
