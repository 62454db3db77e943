// Frame layouts the build must refuse, one per CASE; CASE 0 is a sound one.
// Compiled by ctest, not linked into any program.
#include "runtime/guest.h"

void frame_case(CPU* cpu) {
#if CASE == 0
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
#elif CASE == 1
  GuestFrame<{.size = 28, .ra_at = 24}> f(cpu);  // not a multiple of 8
#elif CASE == 2
  GuestFrame<{.size = 32, .ra_at = 32}> f(cpu);  // ra outside the frame
#elif CASE == 3
  GuestFrame<{.size = 32, .ra_at = 20, .s_at = 16, .s_count = 3}> f(cpu);  // ra over s1
#elif CASE == 4
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 4}> f(cpu);  // s3 over ra
#endif
  f.leave();
}
