// Disc file names: the current directory, and a name made absolute and
// normal ('\' as '/', '.' and '..' resolved, repeated separators collapsed)
// before the disc directory is searched. Failures set file_error.
#include "game/common/sdk/clib/clib.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kMaxPath = 124;

inline bool is_sep(uint32_t c) { return (c & 0xFF) == '/' || (c & 0xFF) == '\\'; }

}  // namespace

namespace clib {

// copies the current directory into a0 (a1 bytes; allocated when a0 is 0)
void cwd_copy(CPU* cpu, const CLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t buf = cpu->a0(), size = cpu->a1();
  uint32_t result = 0;
  if (size == 0) {
    sw(lib.file_error, kErrInval);
  } else {
    cpu->a0() = lib.cwd;
    lib_call(cpu, lib.strlen);
    if (int32_t(cpu->v0()) >= int32_t(size)) {
      sw(lib.file_error, kErrRange);
    } else {
      sw(lib.file_error, 0);
      if (buf == 0) {
        cpu->a0() = size;
        lib_call(cpu, lib.heap_alloc);
        buf = cpu->v0();
      }
      if (buf == 0) {
        sw(lib.file_error, kErrNoMem);
      } else {
        cpu->a0() = buf;
        cpu->a1() = lib.cwd;
        lib_call(cpu, lib.strcpy);
        result = buf;
      }
    }
  }
  ret(cpu, result);
  f.leave();
}
TA_LIB_COPIES(clib::cwd_copy, tamain_8007d5a4, taos_8004251c, tamenu_80046d14, taend_8001ea0c, boot_80016ad0);

// copies the current directory into the 124-byte buffer a0
void cwd_copy124(CPU* cpu, const CLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  cpu->a1() = kMaxPath;
  lib_call(cpu, lib.cwd_copy);
  f.leave();
}
TA_LIB_COPIES(clib::cwd_copy124, tamain_8007d534, taos_80042468, tamenu_80045fbc, taend_8001e94c, boot_80016a30);

// makes the name a1 absolute and normal in the buffer a0: the current
// directory, then the name's parts; at most 124 characters
void normalise(CPU* cpu, const CLib& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 16, .s_count = 8}> f(cpu);
  uint32_t out = cpu->a0(), name = cpu->a1();
  lib_call(cpu, lib.cwd_copy124);
  if (cpu->v0() == 0) {
    sw(lib.file_error, kErrIo);
    ret(cpu, 0);
    f.leave();
    return;
  }
  cpu->a0() = out;
  lib_call(cpu, lib.strlen);
  uint32_t len = cpu->v0();
  if (len != 1) sb(out + len++, '/');

  uint32_t p = name;
  for (;;) {
    uint32_t c = lbu(p);
    bool copy = false;
    if (is_sep(c)) {
      if (p == name) {
        sb(out, '/');
        len = 1;
      }
      ++p;
    } else if (c == '.') {
      uint32_t d = lbu(p + 1);
      if (d == 0) {
        ++p;
      } else if (is_sep(d)) {
        p += 2;
      } else if (d == '.') {
        if (!is_sep(lbu(p + 2))) break;  // a final '..' or a part like '..x' ends the name
        while (len >= 2) {
          --len;
          if (len < 2 || is_sep(lbu(out + len - 1))) break;
          loop_edge(cpu, 8, 0x8007cfcc);
        }
        p += 3;
      } else {
        copy = true;
      }
    } else {
      copy = true;
    }
    if (copy) {
      for (uint32_t ch; (ch = lbu(p)) != 0;) {
        if (len >= kMaxPath) {
          sw(lib.file_error, kErrNameTooLong);
          ret(cpu, 0);
          f.leave();
          return;
        }
        if (ch == '\\') ch = '/';
        sb(out + len++, ch);
        ++p;
        if (ch == '/') break;
        loop_edge(cpu, 12, 0x8007cfcc);
      }
    }
    if (lbu(p) == 0) break;
    loop_edge(cpu, 14, 0x8007cfcc);
  }
  sb(out + len, 0);
  sw(lib.file_error, 0);
  ret(cpu, out);
  f.leave();
}
TA_LIB_COPIES(clib::normalise, tamain_8007cfcc, taos_80041f34, taend_8001e384, boot_800164a0, tamenu_800459f8);

}  // namespace clib

// 1 when the character a0 is '/' or '\'
void tamain_8007cfa4(CPU* cpu) {
  charge(cpu, 7);
  uint32_t c = uint32_t(int32_t(int8_t(cpu->a0())));
  cpu->a0() = c;
  ret(cpu, is_sep(c) ? 1 : 0);
}
TA_COPIES(CLib::is_sep, tamain_8007cfa4, taos_80041f0c, tamenu_800459d0, taend_8001e35c, boot_80016478);
