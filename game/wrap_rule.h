// The build's rule for translated code, seen from outside it.
#pragma once

#include <cstdint>

namespace wrap_rule {

// The signed sum of the guest words at a and b, compiled with the game's
// flags: it wraps at 32 bits as the processor's addu does.
int32_t signed_sum(uint32_t a, uint32_t b);

}  // namespace wrap_rule
