// The engine's file reads: the look-up of a name in its directory, the
// sector read that waits for its end, the disc file reader and the loaders
// that call it again until it succeeds, archive tables and entries, and the
// streamed expansion of packed data through a ring of 16 sector buffers.
// A look-up that cannot be answered yet starts what it needs and fails; the
// loaders above it simply call again.
#include "game/common/engine/files_lib.h"
#include "game/common/support/retry_limit.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kErrNoDisc = 4;
constexpr uint32_t kErrNotFound = 2;
// The reader's error code that ends the retries: 12, which taos's callers
// read as a missing file (the C library's out-of-memory code).
constexpr uint32_t kErrNotThere = kErrNoMem;
constexpr uint32_t kDiscReady = 2;
constexpr uint32_t kPathBytes = 128;
constexpr uint32_t kRingBytes = kRingBuffers * kDiscSector;

uint32_t word_at(uint32_t at) {
  return lbu(at) | lbu(at + 1) << 8 | lbu(at + 2) << 16 | lbu(at + 3) << 24;
}

void copy_words(uint32_t dst, uint32_t src, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) sb(dst + i, lbu(src + i));
}

// The streamed expansion's input: bytes of the ring, a sector released and
// waited for at each sector boundary.
struct RingInput {
  uint32_t slots;  // the first buffer (the others follow it)
  uint32_t pos;    // position in the ring, 0 to 32,767
  bool started = false;
  bool failed = false;

  bool next(CPU* cpu, const FilesLib& lib, uint32_t* byte) {
    bool boundary = !started || (pos & (kDiscSector - 1)) == 0;
    started = true;
    if (boundary && int32_t(lib_call(cpu, lib.ring_wait)) < 0) {
      failed = true;
      return false;
    }
    *byte = lbu(slots + pos);
    pos = (pos + 1) & (kRingBytes - 1);
    return true;
  }
};

}  // namespace

TA_ROLE(FilesLib::strrchr, tamain_8007d19c, taos_80042104, taend_8001e5e0, boot_80016670, tamenu_80045bc8);
TA_ROLE(FilesLib::printf, tamain_8008b840, taend_800238d8, tamenu_8004f860);

namespace files {

// the game-data file's neighbour that does nothing
void nothing(CPU* cpu, const FilesLib&) { charge(cpu, 2); }
TA_LIB_COPIES(files::nothing, tamain_80028a20, tamain_80071944, taos_8002f2f4, tamenu_80035f6c, taend_800139a4);

// the disc file reader: the file a0 into a1 (0: a new heap block), a2 bytes
// (0: a3, or the file's size), expanded to a3 bytes when a3 is not 0;
// v0 = the buffer, 0 on failure (file_error says why)
void read_file(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 40, .s_count = 4}> f(cpu);
  const CLib& c = *lib.clib;
  uint32_t name = cpu->a0(), dest = cpu->a1(), want = cpu->a2(), expanded = cpu->a3();
  uint32_t info = f.sp() + 16;
  if (int32_t(lib_call(cpu, lib.lookup, name, info)) == -1) {
    ret(cpu, 0);
    f.leave();
    return;
  }
  uint32_t n = want != 0 ? want : expanded != 0 ? expanded : lw(info + kInfoSize);
  bool allocated = false;
  if (dest == 0) {
    dest = lib_call(cpu, c.heap_alloc, n);
    if (dest == 0) {
      sw(c.file_error, kErrNoMem);
      ret(cpu, 0);
      f.leave();
      return;
    }
    allocated = true;
  }
  if (n > lw(info + kInfoSize)) n = lw(info + kInfoSize);
  uint32_t sector = lib_call(cpu, lib.cd->to_sector, info + kInfoPosition);
  uint32_t r = expanded != 0 ? lib_call(cpu, lib.stream_expand, dest, sector * kDiscSector, n, expanded)
                             : lib_call(cpu, lib.sector_read, dest, sector, n);
  if (int32_t(r) == -1 && allocated) lib_call(cpu, c.heap_free, dest);
  ret(cpu, lw(c.file_error) == 0 ? dest : 0);
  f.leave();
}
TA_LIB_COPIES(files::read_file, tamain_80071824, taos_8002f1d4, tamenu_80035e4c, taend_80013884);

// the look-up of the file a0: its position, size and name to the
// DiscFileInfo a1; v0 = 0, or -1 while it cannot be answered (the walk to its
// directory started) or when the file is not there
void lookup(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 296, .ra_at = 288, .s_at = 272, .s_count = 4}> f(cpu);
  const CdEngine& e = *lib.eng;
  const CLib& c = *lib.clib;
  uint32_t name = cpu->a0(), info = cpu->a1(), caller = cpu->ra();
  uint32_t norm = f.sp() + 16, cut = norm + kPathBytes;
  sw(c.file_error, kErrIo);
  uint32_t fail = 0xFFFFFFFFu;
  if (lib_call(cpu, e.pump) != 0) {
    lib_call(cpu, lib.clear_cache);
  } else if (lbu(e.disc_state) == kDiscReady && lbu(e.drive_state) == 0) {
    // A walk that the drive no longer runs ended by a read error: its path
    // would name a sector never read, so the cache is emptied and walked again.
    if (lbu(e.dir_phase) != 0) lib_call(cpu, lib.clear_cache);
    if (lib_call(cpu, c.normalise, norm, name) != 0) {
      lib_call(cpu, c.strcpy, cut, norm);
      uint32_t slash = lib_call(cpu, lib.strrchr, cut, '/');
      if (slash != 0) {
        sb(slash + 1, 0);
        sb(slash, 0);
        if (int32_t(lib_call(cpu, lib.cache_check, cut + 1)) == -1) {
          lib_call(cpu, lib.walk_start);
        } else {
          uint32_t dir = lbu(cut) == 0 ? lw(lib.dir_root) : lib.dir_buffer;
          uint32_t file = lib_call(cpu, lib.strrchr, norm, '/') + 1;
          uint32_t rec = lib_call(cpu, lib.search, file, 0, dir);
          if (rec != 0) {
            lib_call(cpu, lib.cd->to_position, word_at(rec + kRecExtent), info + kInfoPosition);
            sw(info + kInfoSize, word_at(rec + kRecSize));
            lib_call(cpu, c.bounded_copy, info + kInfoName, rec + kRecName, 16);
            sw(c.file_error, 0);
            fail = 0;
          } else {
            // The message is a diagnostic only; an executable whose format
            // text has no known place prints nothing.
            if (lib.fmt_not_found != 0) lib_call(cpu, lib.printf, lib.fmt_not_found, norm, caller);
            sw(c.file_error, kErrNotFound);
          }
        }
      }
    }
  }
  ret(cpu, fail);
  f.leave();
}
TA_LIB_COPIES(files::lookup, tamain_8007194c, taos_8002c2e0, tamenu_80036260, taend_800136dc, boot_80011898);

// the sector read: a2 bytes from sector a1 to a0, waited for; v0 = 0, or -1
// with file_error 5 when the read failed
void sector_read(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t dest = cpu->a0(), first = cpu->a1(), n = cpu->a2();
  sw(lib.data_callback, lib.copy_data_at);
  lib_call(cpu, lib.plain_read, dest, first, n);
  uint32_t err = lib_call(cpu, lib.read_wait);
  sw(lib.clib->file_error, err != 0 ? kErrIo : 0);
  ret(cpu, err != 0 ? 0xFFFFFFFFu : 0);
  f.leave();
}
TA_LIB_COPIES(files::sector_read, tamain_80071ac0, taos_8002fed4, tamenu_800363d4, taend_800150f0);

// the ring's data callback: the sector into the next buffer; v0 = 1 (stop)
// when the ring is full or the stream read
void ring_fill(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t r = lib.ring;
  lib_call(cpu, lib.cd->read_sector, lw(r + kRingWrite), kDiscSector / 4);
  uint32_t index = lw(r + kRingIndex) + 1;
  if (index == kRingBuffers) index = 0;
  uint32_t filled = lw(r + kRingFilled) + 1, left = lw(r + kRingLeft) - 1;
  sw(r + kRingWrite, lw(lw(r + kRingSlots) + 4 * index));
  sw(r + kRingIndex, index);
  sw(r + kRingFilled, filled);
  sw(r + kRingLeft, left);
  ret(cpu, int32_t(filled) >= int32_t(kRingBuffers) || left == 0 ? 1 : 0);
  f.leave();
}
TA_LIB_COPIES(files::ring_fill, tamain_80071b3c, taos_8002ff50, tamenu_80036450, taend_8001516c);

// releases the sector just used and waits for the next one, restarting the
// drive at the target when it has stopped with the ring empty; v0 = 0, or -1
// when the disc is gone (the ending's asks again until it is back)
void ring_wait(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const CdEngine& e = *lib.eng;
  uint32_t filled = lib.ring + kRingFilled;
  lib_call(cpu, e.enter_critical);
  if (lw(filled) != 0) sw(filled, lw(filled) - 1);
  lib_call(cpu, e.leave_critical);
  uint32_t result = 0;
  for (;;) {
    if (lw(filled) != 0) break;
    if (lbu(e.drive_state) == 0) {
      if (lbu(e.result) != kErrNoDisc) {
        sw(lib.data_callback, lib.ring_data_at);
      } else if (!lib.ring_waits_for_disc) {
        result = 0xFFFFFFFFu;
        break;
      }
      lib_call(cpu, lib.read_request, lw(lib.target));
    }
    poll_edge(cpu, 8, 0x80071be4);
  }
  ret(cpu, result);
  f.leave();
}
TA_LIB_COPIES(files::ring_wait, tamain_80071be4, taos_8002fff8, taend_80015214, tamenu_800364f8);

// the streamed expansion: a2 packed bytes from byte position a1 of the disc,
// expanded to a3 bytes at a0 as they arrive; v0 = 0, or -1 when the disc
// stopped delivering
void stream_expand(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 30);
  GuestFrame<{.size = 32896, .ra_at = 32888, .s_at = 32856, .s_count = 8}> f(cpu);
  const CdEngine& e = *lib.eng;
  uint32_t d = cpu->a0(), at = cpu->a1(), stored = cpu->a2();
  int32_t n = int32_t(cpu->a3());
  uint32_t list = f.sp() + 16, slots = f.sp() + 80, result = f.sp() + 32848;
  for (uint32_t i = 0; i < kRingBuffers; ++i) sw(list + 4 * i, slots + kDiscSector * i);
  uint32_t p = at & (kDiscSector - 1);
  uint32_t r = lib.ring;
  sw(r + kRingWrite, slots);
  sw(r + kRingSlots, list);
  sw(r + kRingIndex, 0);
  sw(r + kRingFilled, 0);
  sw(r + kRingLeft, (p + stored + kDiscSector - 1) / kDiscSector);
  sw(lib.data_callback, lib.ring_data_at);
  lib_call(cpu, lib.read_request, at / kDiscSector);
  sw(result, 0xFFFFFFFFu);
  sw(lib.clib->file_error, kErrIo);
  RingInput in{slots, p};
  uint32_t flags = 0, b = 0;
  int item = 0;
  while (n > 0) {
    if (item == 0) {
      if (!in.next(cpu, lib, &flags)) break;
    } else {
      flags >>= 1;
    }
    if ((flags & 1) == 0) {
      if (!in.next(cpu, lib, &b)) break;
      sb(d++, b);
      --n;
    } else {
      uint32_t len, d1, d2 = 0;
      if (!in.next(cpu, lib, &len) || !in.next(cpu, lib, &d1)) break;
      if ((d1 & 0x80) != 0 && !in.next(cpu, lib, &d2)) break;
      uint32_t back = ((d1 & 0x80) != 0 ? (d1 & 0x7F) << 8 | d2 : d1) + 1;
      int32_t m = int32_t(len) + 3;
      if (m > n) m = n;
      n -= m;
      for (int32_t i = 0; i < m; ++i, ++d) sb(d, lbu(d - back));
      charge(cpu, uint32_t(m) * 4);
    }
    item = (item + 1) & 7;
    loop_edge(cpu, 12, 0x80071c84);
  }
  if (!in.failed) {
    sw(result, 0);
    sw(lib.clib->file_error, 0);
  }
  sb(e.music_clip_ended, 1);
  lib_call(cpu, lib.read_wait);
  ret(cpu, lw(result));
  f.leave();
}
TA_LIB_COPIES(files::stream_expand, tamain_80071c84, taos_80030098, tamenu_80036598, taend_800152b4);

// the retry loader: the disc file reader again until it succeeds or the
// file is not there (taos, the menu and the ending pass through their empty
// routine between tries); v0 = the buffer, or 0. A disc that keeps failing
// ends the program with the file's name.
void read_retry(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t a0 = cpu->a0(), a1 = cpu->a1(), a2 = cpu->a2(), a3 = cpu->a3();
  uint32_t got;
  const RetryLimit limit;
  for (;;) {
    got = lib_call(cpu, lib.read_file, a0, a1, a2, a3);
    if (got != 0 || lw(lib.clib->file_error) == kErrNotThere) break;
    if (lib.pause_between_tries) lib_call(cpu, lib.nothing);
    limit.failed("file load", a0);
    loop_edge(cpu, 10, 0x8006a1e4);
  }
  ret(cpu, got);
  f.leave();
}
TA_LIB_COPIES(files::read_retry, tamain_8006a1e4, taos_80029de0, tamenu_80030aec, taend_80011da8);

// the file loader: the file a0 (0: the sector already in the word at a1,
// else its sector stored there), a3 bytes to a2; without a2 and a3 the
// archive table, in a new heap block; v0 = the destination or the block, 0
// when the heap is exhausted. It tries again until it succeeds; a file that
// is not on the disc ends the program with its name.
void load(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 16);
  GuestFrame<{.size = 2120, .ra_at = 2112, .s_at = 2088, .s_count = 6}> f(cpu);
  const CLib& c = *lib.clib;
  uint32_t name = cpu->a0(), at = cpu->a1(), dest = cpu->a2(), n = cpu->a3();
  bool read_mode = dest != 0 && n != 0;
  uint32_t info = f.sp() + 16, sector_buf = f.sp() + 40;
  uint32_t got = 0;
  const RetryLimit limit;
  for (bool again = false;; again = true, loop_edge(cpu, 10, 0x8006ad00)) {
    if (again) limit.failed("file load", name);
    uint32_t s = lw(at);
    if (name != 0) {
      if (int32_t(lib_call(cpu, lib.lookup, name, info)) == -1) continue;
      s = lib_call(cpu, lib.cd->to_sector, info + kInfoPosition);
      sw(at, s);
    }
    if (read_mode) {
      if (int32_t(lib_call(cpu, lib.sector_read, dest, s, n)) == -1) continue;
      got = dest;
      break;
    }
    if (int32_t(lib_call(cpu, lib.sector_read, sector_buf, s, kDiscSector)) == -1) continue;
    uint32_t size = kArcEntries + kArcEntryBytes * uint32_t(int32_t(int16_t(lhu(sector_buf + kArcCount))));
    uint32_t table = lib_call(cpu, c.heap_alloc, size);
    if (table == 0) break;
    lib_call(cpu, c.memcpy, table, sector_buf, size < kDiscSector ? size : kDiscSector);
    if (size <= kDiscSector) {
      got = table;
      break;
    }
    if (int32_t(lib_call(cpu, lib.sector_read, table + kDiscSector, s + 1, size - kDiscSector)) != -1) {
      got = table;
      break;
    }
    lib_call(cpu, c.heap_free, table);
  }
  ret(cpu, got);
  f.leave();
}
TA_LIB_COPIES(files::load, tamain_8006ad00, taos_8002b744, tamenu_80031010, taend_800139d0);

// the archive entry loader: entry a3 of the archive a0 (its table a1 with its
// first sector a2, or 0: read from the disc) to the stack argument at sp + 16
// (0: a new heap block), at most the size at sp + 20 (0: all); v0 = the
// buffer, 0 when the heap is exhausted. It tries again until it succeeds; an
// archive that is not on the disc ends the program with its name.
void load_entry(CPU* cpu, const FilesLib& lib) {
  charge(cpu, 24);
  uint32_t name = cpu->a0(), table = cpu->a1(), first = cpu->a2(), index = cpu->a3();
  uint32_t dest = lw(cpu->sp() + 16), limit = lw(cpu->sp() + 20);
  GuestFrame<{.size = 2144, .ra_at = 2136, .s_at = 2104, .s_count = 8}> f(cpu);
  const CLib& c = *lib.clib;
  uint32_t info = f.sp() + 16, entry = f.sp() + 40, buf = f.sp() + 56;
  uint32_t got = 0;
  const RetryLimit retries;
  for (bool again = false;; again = true, loop_edge(cpu, 12, 0x8006ae3c)) {
    if (again) retries.failed("archive entry load", name);
    if (int32_t(lib_call(cpu, lib.lookup, name, info)) == -1) continue;
    uint32_t s = first, flags;
    uint32_t slot = kArcEntries + kArcEntryBytes * index;
    if (table != 0) {
      copy_words(entry, table + slot, kArcEntryBytes);
      flags = lhu(table + kArcFlags);
    } else {
      s = lib_call(cpu, lib.cd->to_sector, info + kInfoPosition);
      uint32_t in = slot & (kDiscSector - 1), part = kDiscSector - in;
      if (part > kArcEntryBytes) part = kArcEntryBytes;
      if (int32_t(lib_call(cpu, lib.sector_read, buf, s + slot / kDiscSector, kDiscSector)) == -1) continue;
      copy_words(entry, buf + in, part);
      flags = lhu(buf + kArcFlags);
      // An entry that crosses the sector's end continues in the next one;
      // one beyond the first sector takes the flags from the first.
      if (part < kArcEntryBytes) {
        if (int32_t(lib_call(cpu, lib.sector_read, buf, s + slot / kDiscSector + 1, kDiscSector)) == -1) continue;
        copy_words(entry + part, buf, kArcEntryBytes - part);
      }
      if (slot / kDiscSector != 0) {
        if (int32_t(lib_call(cpu, lib.sector_read, buf, s, kDiscSector)) == -1) continue;
        flags = lhu(buf + kArcFlags);
      }
    }
    uint32_t offset = lw(entry + kArcEntryOffset), stored = lw(entry + kArcEntryStored), size = lw(entry + kArcEntrySize);
    if (limit != 0 && limit < size) size = limit;
    if (dest == 0) {
      dest = lib_call(cpu, c.heap_alloc, size);
      if (dest == 0) break;
    }
    uint32_t r = (flags & kArcPacked) != 0
                     ? lib_call(cpu, lib.stream_expand, dest, s * kDiscSector + offset, stored, size)
                     : lib_call(cpu, lib.sector_read, dest, s + offset / kDiscSector, size);
    if (int32_t(r) == -1) continue;
    got = dest;
    break;
  }
  ret(cpu, got);
  f.leave();
}
TA_LIB_COPIES(files::load_entry, tamain_8006ae3c, taos_8002b880, tamenu_8003114c, taend_80013b0c);

}  // namespace files
