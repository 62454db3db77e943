/*
 * Checks each guest address before loading its byte, so an unreadable one ends the copy.
 */
#include "runtime/guest_text.h"

#include "runtime/guest.h"

namespace {
constexpr uint32_t kMainFirst = 0x80000000;
constexpr uint32_t kExtFirst = 0x80000000 | kExtRamBase;
}  // namespace

bool guest_text_readable(uint32_t addr) {
  // An address below the base wraps round: 0x7fffffff - 0x80000000 gives 0xffffffff, which fails
  // the compare.
  return addr - kMainFirst < kRamSize || addr - kExtFirst < kExtRamSize;
}

size_t guest_text(uint32_t addr, char* buf, size_t cap) {
  if (cap == 0) return 0;
  size_t n = 0;
  while (n + 1 < cap && guest_text_readable(addr + uint32_t(n))) {
    const char c = char(lbu(addr + uint32_t(n)));
    if (c == 0) break;
    buf[n++] = c;
  }
  buf[n] = 0;
  return n;
}
