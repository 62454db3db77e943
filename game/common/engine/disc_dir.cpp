// The disc's ISO 9660 directory walk and its cache of one directory: a
// look-up of a directory not held starts a walk from the volume descriptors
// through one directory sector per path component, run in the background as
// the read machine's data callback; a look-up of the held one costs no disc
// access. The record search finds a name in one directory sector.
#include "game/common/engine/files_lib.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kFirstDescriptor = 16;
constexpr uint32_t kIdBytes = 5;
// The standard identifier every volume descriptor carries. An executable
// whose copy of it in its own data has no known place compares with this.
constexpr char kStandardId[kIdBytes + 1] = "CD001";
constexpr uint32_t kNameMax = 128;  // the search's name buffer, suffix included

uint32_t word_at(uint32_t at) {
  return lbu(at) | lbu(at + 1) << 8 | lbu(at + 2) << 16 | lbu(at + 3) << 24;
}

// Whether the descriptor's identifier at `at` is the standard one: through
// the executable's compare and its own copy of the text where it has one.
bool standard_id(CPU* cpu, const FilesLib& lib, uint32_t at) {
  if (lib.iso_id != 0) return lib_call(cpu, lib.strncmp, at, lib.iso_id, kIdBytes) == 0;
  charge(cpu, 4 * kIdBytes);
  for (uint32_t i = 0; i < kIdBytes; ++i)
    if (lbu(at + i) != uint8_t(kStandardId[i])) return false;
  return true;
}

}  // namespace

TA_ROLE(FilesLib::strncmp, tamain_8008b850, taos_8004b338, taend_800238e8, boot_8001e34c, tamenu_8004f880);

namespace files {

// empties the directory cache: no walk, nothing held, no path
void clear_cache(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 5);
  sb(lib.eng->dir_phase, 0);
  sw(lib.eng->dir_sector, 0xFFFFFFFFu);
  sb(lib.eng->dir_name, 0);
}
TA_LIB_COPIES(files::clear_cache, tamain_80079834, taos_80031240, tamenu_80030680, taend_80014ec4, boot_80012324);

// the walk's data callback: the sector to the walk buffer, then by the phase
// the next descriptor, the root directory or the next path component; v0 = 1
// when the walk ends
void walk(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 160, .ra_at = 152, .s_at = 144, .s_count = 2}> f(cpu);
  const CdEngine& e = *lib.eng;
  sw(e.dir_sector, lw(lib.target) - 1);
  uint32_t buf = lw(lib.walk_buf);
  lib_call(cpu, lib.cd->read_sector, buf, kDiscSector / 4);
  uint32_t stop = 0;
  int32_t phase = int8_t(lbu(e.dir_phase));
  if (phase == 1) {
    uint32_t type = lbu(buf + kVdType);
    if (type == kVdEnd || !standard_id(cpu, lib, buf + kVdId)) {
      lib_call(cpu, lib.clear_cache);
      phase = 0;
      stop = 1;
    } else if (type == kVdPrimary) {
      sw(lib.target, word_at(buf + kVdRootExtent));
      sw(lib.walk_ptr, e.dir_name);
      phase = 2;
      if (lw(lib.dir_root) != 0) sw(lib.walk_buf, lw(lib.dir_root));
    }
  } else if (phase == 2) {
    uint32_t p = lw(lib.walk_ptr);
    if (lbu(p) == 0) {
      phase = 0;
      stop = 1;
    } else {
      uint32_t name = f.sp() + 16, n = 0;
      uint32_t c = lbu(p++);
      if (c != '/') {
        sb(name + n++, c);
        for (c = lbu(p); c != '/' && c != 0; c = lbu(++p)) {
          if (n < kNameMax - 1) sb(name + n++, c);
          loop_edge(cpu, 6, 0x80079680);
        }
        if (c == '/') ++p;
      }
      sw(lib.walk_ptr, p);
      sb(name + n, 0);
      uint32_t rec = lib_call(cpu, lib.search, name, 1, buf);
      if (rec == 0) {
        // A missing component empties the cache, so that the next look-up
        // walks again instead of searching the last directory read.
        lib_call(cpu, lib.clear_cache);
        phase = 0;
        stop = 1;
      } else {
        sw(lib.target, word_at(rec + kRecExtent));
        sw(lib.walk_buf, lib.dir_buffer);
      }
    }
  } else {
    phase = 0;
    stop = 1;
  }
  sb(e.dir_phase, uint32_t(phase));
  ret(cpu, stop);
  f.leave();
}
TA_LIB_COPIES(files::walk, tamain_80079680, taos_8003108c, tamenu_800304cc, taend_80014d10);

// starts a walk from the volume descriptors
void walk_start(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(lib.eng->dir_phase, 1);
  sw(lib.walk_buf, lib.dir_buffer);
  sw(lib.data_callback, lib.walk_data_at);
  lib_call(cpu, lib.read_request, kFirstDescriptor);
  f.leave();
}
TA_LIB_COPIES(files::walk_start, tamain_80079858, taos_80031264, tamenu_800306a4, taend_80014ee8, boot_80012348);

// the cache check of the directory path a0: v0 = the held sector when a0 is
// the held directory, else the path is kept for the walk and v0 = -1. The
// root (an empty path) counts when it has its own buffer, or when the last
// walk went to the root and its sector is held.
void cache_check(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const CdEngine& e = *lib.eng;
  uint32_t path = cpu->a0();
  if (lib_call(cpu, lib.clib->strcmp, e.dir_name, path) == 0) {
    uint32_t held = lw(e.dir_sector);
    if (lbu(path) != 0 || lw(lib.dir_root) != 0 || int32_t(held) > int32_t(kFirstDescriptor)) {
      ret(cpu, held);
      f.leave();
      return;
    }
  }
  lib_call(cpu, lib.clib->strcpy, e.dir_name, path);
  ret(cpu, 0xFFFFFFFFu);
  f.leave();
}
TA_LIB_COPIES(files::cache_check, tamain_800798a0, taos_800312ac, tamenu_800306ec, taend_80014f30, boot_80012390);

// searches one directory sector (a2, 0: the directory buffer) for the name
// a0 in capitals, with the version suffix unless a1 asks for the exact name;
// v0 = the record, 0 none
void search(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 16);
  GuestFrame<{.size = 160, .ra_at = 152, .s_at = 144, .s_count = 2}> f(cpu);
  uint32_t src = cpu->a0(), exact = cpu->a1(), base = cpu->a2();
  uint32_t name = f.sp() + 16, n = 0;
  // The name is cut where the suffix would no longer fit the buffer.
  for (uint32_t c = lbu(src); c != 0 && n < kNameMax - 3; c = lbu(src + ++n)) {
    sb(name + n, c >= 'a' && c <= 'z' ? c - 32 : c);
    loop_edge(cpu, 7, 0x8007992c);
  }
  if (exact == 0) {
    sb(name + n++, ';');
    sb(name + n++, '1');
  }
  sb(name + n, 0);
  if (base == 0) base = lib.dir_buffer;
  uint32_t end = base + kDiscSector;
  uint32_t found = 0;
  for (uint32_t rec = base;;) {
    uint32_t len = lbu(rec + kRecLength);
    if (len == 0 || rec + len >= end) break;
    if (lbu(rec + kRecNameLength) == n && lib_call(cpu, lib.strncmp, rec + kRecName, name, n) == 0) {
      found = rec;
      break;
    }
    rec += len;
    loop_edge(cpu, 12, 0x8007992c);
  }
  ret(cpu, found);
  f.leave();
}
TA_LIB_COPIES(files::search, tamain_8007992c, taos_80031338, tamenu_80030778, taend_80014fbc, boot_8001241c);

}  // namespace files
