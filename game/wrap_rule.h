// The build's rule for translated code, seen from outside it.
#pragma once

#include <cstdint>

namespace wrap_rule {

// The signed sum of the guest words at a and b, compiled with the game's
// flags: it wraps at 32 bits as the processor's addu does.
int32_t signed_sum(uint32_t a, uint32_t b);
// Whether the guest word at a, plus one, is below itself: true at 0x7FFFFFFF
// only under the wrapping rule; without it an optimiser may take the
// comparison to be false whatever the word (so this fails in an optimised
// build without the rule too, where the sum itself would still wrap).
bool passes_the_top(uint32_t a);

}  // namespace wrap_rule
