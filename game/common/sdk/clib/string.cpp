// The C library's memory and string routines. Every access goes through the
// guest accessors, word at a time where the console code reads words, so
// the 2 MB wrap, the scratchpad, the slow path and the isolated cache apply
// exactly as they do to the console code.
#include "game/common/sdk/clib/clib.h"
#include "runtime/guest.h"

namespace {

inline uint32_t byte_of(uint32_t word, uint32_t i) { return (word >> (8 * i)) & 0xFF; }

// The bytes of a first word below a string's start read as 0xff.
inline uint32_t mask_below(uint32_t word, uint32_t k) { return word | ~(0xFFFFFFFFu << (8 * k)); }

}  // namespace

namespace clib {

// copies at most a2 bytes of a string, with its terminator only when it fits:
// min(limit, length + 1) bytes, no padding
void bounded_copy(CPU* cpu, const CLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t dst = cpu->a0(), src = cpu->a1(), limit = cpu->a2();
  cpu->a0() = src;
  lib_call(cpu, lib.strlen);
  uint32_t n = cpu->v0() + 1;
  if (limit < n) n = limit;
  cpu->a0() = dst;
  cpu->a1() = src;
  cpu->a2() = n;
  lib_call(cpu, lib.memcpy);
  ret(cpu, dst);
  f.leave();
}
TA_LIB_COPIES(clib::bounded_copy, tamain_8007bc34, taos_800421c0, tamenu_80045974, taend_8001e69c, boot_8001672c);

// appends the string a1 to the string a0, terminator included
void append_string(CPU* cpu, const CLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t dst = cpu->a0(), src = cpu->a1();
  lib_call(cpu, lib.strlen);
  cpu->a0() = dst + cpu->v0();
  cpu->a1() = src;
  lib_call(cpu, lib.strcpy);
  ret(cpu, dst);
  f.leave();
}
TA_LIB_COPIES(clib::append_string, tamain_8007bdfc, taos_8004121c, tamenu_8004586c);

}  // namespace clib

// fills a2 bytes with the byte a1; returns a0 as it ends up after an
// unaligned start has been brought to a word boundary
void tamain_8007bc90(CPU* cpu) {
  charge(cpu, 8);
  uint32_t a0 = cpu->a0(), count = cpu->a2(), byte = cpu->a1() & 0xFF;
  if (count == 0) {
    ret(cpu, a0);
    return;
  }
  if (count < 4) {
    for (uint32_t i = 0; i < count; ++i) {
      sb(a0 + i, byte);
      loop_edge(cpu, 4, 0x8007bc90);
    }
    ret(cpu, a0);
    return;
  }
  uint32_t word = byte * 0x01010101u;
  if (uint32_t k = a0 & 3) {
    swr(a0, word);
    a0 += 4 - k;
    count -= 4 - k;
  }
  uint32_t p = a0;
  for (uint32_t i = count / 4; i != 0; --i, p += 4) {
    sw(p, word);
    loop_edge(cpu, 3, 0x8007bc90);
  }
  if (uint32_t rest = count & 3) swl(p + rest - 1, word);
  cpu->a0() = a0;
  ret(cpu, a0);
}
TA_COPIES(CLib::memset, tamain_8007bc90, taos_80040ed8, tamenu_80045448, taend_8001d5fc, boot_800162e8);

// copies a2 bytes upward, one at a time; nothing when both addresses are equal
void tamain_8007bd34(CPU* cpu) {
  charge(cpu, 5);
  uint32_t dst = cpu->a0(), src = cpu->a1(), count = cpu->a2();
  if (dst != src) {
    for (uint32_t i = 0; i < count; ++i) {
      sb(dst + i, lbu(src + i));
      loop_edge(cpu, 6, 0x8007bd34);
    }
  }
  ret(cpu, dst);
}
TA_COPIES(CLib::memcpy, tamain_8007bd34, taos_80040f7c, tamenu_800454ec, taend_8001d6a0, boot_8001638c);

// copies a string with its terminator, reading the source a word at a time
void tamain_8007bd70(CPU* cpu) {
  charge(cpu, 6);
  uint32_t dst = cpu->a0(), src = cpu->a1();
  uint32_t at = src & ~3u, i = src & 3;
  for (;;) {
    uint32_t w = lw(at);
    for (; i < 4; ++i) {
      uint32_t c = byte_of(w, i);
      sb(dst++, c);
      if (c == 0) {
        ret(cpu, cpu->a0());
        return;
      }
    }
    i = 0;
    at += 4;
    loop_edge(cpu, 20, 0x8007bd70);
  }
}
TA_COPIES(CLib::strcpy, tamain_8007bd70, taos_80041110, tamenu_80045768, taend_8001e554, boot_8001625c);

// compares two strings a word at a time; a difference gives 1 when it is
// below 128 modulo 256, else -1
void tamain_8007be3c(CPU* cpu) {
  charge(cpu, 10);
  uint32_t a0 = cpu->a0(), a1 = cpu->a1();
  uint32_t k = a0 & 3;
  uint32_t p1 = a0 - k, p2 = a1 - k;
  bool unaligned = ((a0 - a1) & 3) != 0;
  for (bool first = true;; first = false, p1 += 4, p2 += 4) {
    uint32_t w1 = lw(p1);
    uint32_t w2 = unaligned ? lwr(p2, lwl(p2 + 3, 0)) : lw(p2);
    if (first) {
      w1 = mask_below(w1, k);
      w2 = mask_below(w2, k);
    }
    for (uint32_t i = 0; i < 4; ++i) {
      uint32_t c1 = byte_of(w1, i), c2 = byte_of(w2, i);
      if (c1 != c2) {
        ret(cpu, ((c1 - c2) & 0xFF) < 128 ? 1u : 0xFFFFFFFFu);
        return;
      }
      if (c1 == 0) {
        ret(cpu, 0);
        return;
      }
    }
    loop_edge(cpu, 24, 0x8007be3c);
  }
}
TA_COPIES(CLib::strcmp, tamain_8007be3c, taos_80040fb8, tamenu_80045628, taend_8001e740, boot_80016788);

// moves a2 bytes as through a separate buffer: downward when the source lies below
void tamain_8007bf7c(CPU* cpu) {
  charge(cpu, 6);
  uint32_t dst = cpu->a0(), src = cpu->a1(), count = cpu->a2();
  if (dst != src) {
    if (src < dst) {
      for (uint32_t i = count; i != 0; --i) {
        sb(dst + i - 1, lbu(src + i - 1));
        loop_edge(cpu, 6, 0x8007bf7c);
      }
    } else {
      for (uint32_t i = 0; i < count; ++i) {
        sb(dst + i, lbu(src + i));
        loop_edge(cpu, 6, 0x8007bf7c);
      }
    }
  }
  ret(cpu, dst);
}

// reads a decimal number after spaces and tabs, with one optional sign;
// wraps around without an overflow test
void tamain_8007bfd4(CPU* cpu) {
  charge(cpu, 8);
  uint32_t p = cpu->a0();
  while (lbu(p) == 0x20 || lbu(p) == 0x09) {
    ++p;
    loop_edge(cpu, 5, 0x8007bfd4);
  }
  uint32_t c = lbu(p);
  bool negative = c == '-';
  if (c == '+' || c == '-') ++p;
  uint32_t value = 0;
  for (c = lbu(p); c >= '0' && c <= '9'; c = lbu(++p)) {
    value = value * 10 + (c - '0');
    loop_edge(cpu, 7, 0x8007bfd4);
  }
  ret(cpu, negative ? 0 - value : value);
}
TA_COPIES(CLib::atoi, tamain_8007bfd4, tamenu_80045d18);

// length of a string, reading whole words from the one that holds a0
void tamain_8007c1e8(CPU* cpu) {
  charge(cpu, 8);
  uint32_t a0 = cpu->a0();
  uint32_t at = a0 & ~3u;
  uint32_t w = mask_below(lw(at), a0 & 3);
  for (;;) {
    for (uint32_t i = 0; i < 4; ++i)
      if (byte_of(w, i) == 0) {
        ret(cpu, at + i - a0);
        return;
      }
    at += 4;
    w = lw(at);
    loop_edge(cpu, 12, 0x8007c1e8);
  }
}
TA_COPIES(CLib::strlen, tamain_8007c1e8, taos_8004119c, tamenu_800458ac, taend_8001e2dc, boot_80016a50);

// address of the last byte a1 in a string (the terminator for 0), or 0
void tamain_8007d19c(CPU* cpu) {
  charge(cpu, 8);
  uint32_t a0 = cpu->a0(), want = cpu->a1() & 0xFF;
  uint32_t at = a0 & ~3u, i = a0 & 3, found = 0;
  for (;;) {
    uint32_t w = lw(at);
    for (; i < 4; ++i) {
      uint32_t c = byte_of(w, i);
      if (c == want) found = at + i;
      if (c == 0) {
        ret(cpu, found);
        return;
      }
    }
    i = 0;
    at += 4;
    loop_edge(cpu, 24, 0x8007d19c);
  }
}
TA_COPIES(tamain_8007d19c, taos_80042104, tamenu_80045bc8, taend_8001e5e0, boot_80016670);

// compares a2 bytes as unsigned values: -1, 0 or 1
void tamain_8007d554(CPU* cpu) {
  charge(cpu, 5);
  uint32_t p = cpu->a0(), q = cpu->a1(), count = cpu->a2();
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t c1 = lbu(p + i), c2 = lbu(q + i);
    if (c1 != c2) {
      ret(cpu, c1 < c2 ? 0xFFFFFFFFu : 1u);
      return;
    }
    loop_edge(cpu, 8, 0x8007d554);
  }
  ret(cpu, 0);
}
TA_COPIES(CLib::memcmp, tamain_8007d554, taos_800424cc, tamenu_80046cc4, taend_8001eaa8);
