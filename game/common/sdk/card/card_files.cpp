// The card's files as the card manager asks for them: each operation selects
// its card, waits until the card has answered and its directory is loaded,
// starts one request and waits for its end (1 done, 0 failed); and the
// card's directory, read frame by frame, searched by name and followed from
// block to block.
#include "game/common/sdk/card/card_dir.h"
#include "game/common/sdk/card/card_lib.h"
#include "runtime/log.h"

namespace {

// A path's device name is its leading characters from ';' up.
constexpr uint8_t kDevNameLowest = ';';

// Waits for the operation pending to end; true when the card answered (and
// its directory is loaded).
bool answered(CPU* cpu, const CardLib& lib) { return lib_call(cpu, lib.wait) == kCardResultDone; }

// Selects card `card`, waits for it, starts the transfer `start` of file s0
// with the buffer s1, and waits for its end; 1 when both waits ended with
// the card answering.
uint32_t transfer_on(CPU* cpu, const CardLib& lib, uint32_t card, NativeFn* start, uint32_t offset,
                     uint32_t count) {
  lib_call(cpu, lib.select, card);
  if (!answered(cpu, lib) || lib_call(cpu, start, cpu->s(0), cpu->s(1), offset, count) == 0) return 0;
  return answered(cpu, lib);
}

// A waited transfer of file a1: the fifth argument's frames from frame a3,
// into (or from) a2, on card a0.
template <bool kWrite>
void file_transfer(CPU* cpu, const CardLib& lib) {
  charge(cpu, 12);
  uint32_t count = arg<4>(cpu);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a1();
  cpu->s(1) = cpu->a2();
  cpu->s(2) = cpu->a3();
  cpu->s(3) = count;
  uint32_t ok = transfer_on(cpu, lib, cpu->a0(), kWrite ? lib.write_start : lib.read_start, cpu->s(2), cpu->s(3));
  f.leave();
  ret(cpu, ok);
}

// A waited transfer of frame a0 into (or from) the 128 bytes at a1, on the
// card selected before.
template <bool kWrite>
void frame_transfer(CPU* cpu, const CardLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  uint32_t ok = 0;
  if (answered(cpu, lib) && lib_call(cpu, kWrite ? lib.sector_write : lib.sector_read, cpu->s(0), cpu->s(1)) != 0)
    ok = answered(cpu, lib);
  f.leave();
  ret(cpu, ok);
}

// The kernel's device entry named as the text at the library's device-name
// buffer; 0 when there is none.
uint32_t device_entry(CPU* cpu, const CardLib& lib) {
  uint32_t entry = lw(kDevTableAddr);
  uint32_t count = lw(kDevTableSize) / kDevEntrySize;
  for (uint32_t i = 0; i < count; ++i, entry += kDevEntrySize) {
    charge(cpu, 8);
    uint32_t name = lw(entry + kDevName);
    if (name != 0 && lib_call(cpu, lib.strcmp, name, lib.dev_name) == 0) return entry;
    loop_edge(cpu, 4, 0x8008b020);
  }
  return 0;
}

}  // namespace

namespace card {

// reads frames a3 onward of file a1 of card a0 into a2, as many as the
// fifth argument says; v0 = 1 when they were read
void file_read(CPU* cpu, const CardLib& lib) { file_transfer<false>(cpu, lib); }

// deletes file a1 of card a0; v0 = 1 when the card answered the erase
void file_delete(CPU* cpu, const CardLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a1();
  lib_call(cpu, lib.select, cpu->a0());
  uint32_t ok = 0;
  if (answered(cpu, lib)) {
    lib_call(cpu, lib.erase_start, cpu->s(0));
    ok = answered(cpu, lib);
  }
  f.leave();
  ret(cpu, ok);
}

// reads the 15 directory frames of the selected card, the first 32 bytes of
// each into the array at a0; v0 = 1, or 0 at the first frame that failed
// (the frames before it kept)
void dir_frames(CPU* cpu, const CardLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 160, .ra_at = 152, .s_at = 144, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t buf = cpu->sp() + 16;
  uint32_t ok = 1;
  for (cpu->s(1) = 0; cpu->s(1) < kCardSlots; ++cpu->s(1)) {
    if (lib_call(cpu, lib.frame_read, cpu->s(1) + 1, buf) == 0) {
      ok = 0;
      break;
    }
    lib_call(cpu, lib.memcpy, cpu->s(0) + kDirFrameSize * cpu->s(1), buf, kDirFrameSize);
    loop_edge(cpu, 8, 0x8007b19c);
  }
  f.leave();
  ret(cpu, ok);
}

// saves a3 blocks from a2 as file a1 of card a0, creating the file when the
// card has none of that name; v0 = 1 when the card took the write
void file_save(CPU* cpu, const CardLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a1();
  cpu->s(1) = cpu->a2();
  cpu->s(2) = cpu->a3();
  lib_call(cpu, lib.select, cpu->a0());
  uint32_t ok = 0;
  if (answered(cpu, lib)) {
    uint32_t started = lib_call(cpu, lib.write_start, cpu->s(0), cpu->s(1), 0, cpu->s(2) * kCardBlockFrames);
    if (started == 0 && lib_call(cpu, lib.file_create, cpu->s(0), cpu->s(2)) != 0)
      started = lib_call(cpu, lib.write_start, cpu->s(0), cpu->s(1), 0, cpu->s(2) * kCardBlockFrames);
    if (started != 0) ok = answered(cpu, lib);
  }
  f.leave();
  ret(cpu, ok);
}

// v0 = the card frame that holds frame a2 of file a1, whose directory the
// array at a0 holds; -1 when the card has no such file or its blocks end
// first. A link that names no slot ends it too, so a damaged directory is
// not followed outside its 15 slots.
void frame_lookup(CPU* cpu, const CardLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a2();
  int32_t slot = int32_t(lib_call(cpu, lib.dir_search, cpu->a0(), cpu->a1()));
  int32_t offset = int32_t(cpu->s(1));
  uint32_t frame = 0xFFFFFFFF;
  if (slot != -1) {
    for (; offset >= int32_t(kCardBlockFrames); offset -= kCardBlockFrames) {
      int32_t link = int32_t(lh(cpu->s(0) + kDirFrameSize * uint32_t(slot) + kDirLink));
      if (link == kDirLastLink) {
        slot = -1;
        break;
      }
      if (link < 0 || link >= int32_t(kCardSlots)) {
        rt_log(0, "card: directory slot %d links to %d; no such slot", slot, link);
        slot = -1;
        break;
      }
      slot = link;
      loop_edge(cpu, 9, 0x8007b2bc);
    }
    if (slot != -1) frame = uint32_t(slot) * kCardBlockFrames + uint32_t(offset) + kCardBlockFrames;
  }
  charge(cpu, 5);
  f.leave();
  ret(cpu, frame);
}

// writes the 128 bytes at a1 to frame a0 of the selected card; v0 = 1 when
// the card took them
void frame_write(CPU* cpu, const CardLib& lib) { frame_transfer<true>(cpu, lib); }

// writes frames a3 onward of file a1 of card a0 from a2, as many as the
// fifth argument says; v0 = 1 when the card took them
void file_write(CPU* cpu, const CardLib& lib) { file_transfer<true>(cpu, lib); }

// reads frame a0 of the selected card into the 128 bytes at a1; v0 = 1 when
// it was read
void frame_read(CPU* cpu, const CardLib& lib) { frame_transfer<false>(cpu, lib); }

// reads the first a3 blocks of file a1 of card a0 into a2; v0 = 1 when they
// were read
void read_whole(CPU* cpu, const CardLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a1();
  cpu->s(1) = cpu->a2();
  cpu->s(2) = cpu->a3();
  uint32_t ok = transfer_on(cpu, lib, cpu->a0(), lib.read_start, 0, cpu->s(2) * kCardBlockFrames);
  f.leave();
  ret(cpu, ok);
}

// formats card a0 when it answers (a new card found on the way counts);
// v0 = 1 when the format was answered
void format_card(CPU* cpu, const CardLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.select, cpu->a0());
  uint32_t r = lib_call(cpu, lib.wait);
  uint32_t ok = 0;
  if (r == kCardResultDone || r == kCardResultNewElsewhere) {
    lib_call(cpu, lib.format_start);
    ok = answered(cpu, lib);
  }
  f.leave();
  ret(cpu, ok);
}

// creates file a0 of a1 blocks on the selected card, without waiting;
// v0 = 1 when it was created
void file_create(CPU* cpu, const CardLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t d = lib_call(cpu, lib.file_open, cpu->a0(), (cpu->a1() << 16) + kOpenCreate);
  uint32_t ok = 0;
  if (d != 0xFFFFFFFF) {
    lib_call(cpu, lib.file_close);
    ok = 1;
  }
  f.leave();
  ret(cpu, ok);
}

// v0 = the slot of the directory array at a0 that begins file a1, -1 when
// none does
void dir_search(CPU* cpu, const CardLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  uint32_t found = 0xFFFFFFFF;
  for (cpu->s(2) = 0; cpu->s(2) < kCardSlots; ++cpu->s(2)) {
    uint32_t e = cpu->s(0) + kDirFrameSize * cpu->s(2);
    if (lw(e + kDirState) == kDirFirst && lib_call(cpu, lib.strcmp, e + kDirName, cpu->s(1)) == 0) {
      found = cpu->s(2);
      break;
    }
    loop_edge(cpu, 7, 0x8007bb3c);
  }
  f.leave();
  ret(cpu, found);
}

// the first directory entry of path a0 into the 40 bytes at a1: the
// device's directory routine kept and the library's own put in its device
// entry, then the BIOS asked; v0 = a1 when a file matched, 0 when none did
// or no device has the path's name
void first_file(CPU* cpu, const CardLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  // the device's name: the path's leading letters
  uint32_t n = 0;
  for (uint8_t c; (c = uint8_t(lbu(cpu->s(0) + n))) >= kDevNameLowest; ++n) {
    sb(lib.dev_name + n, c);
    loop_edge(cpu, 6, 0x8008b020);
  }
  sb(lib.dev_name + n, 0);
  uint32_t v = 0;
  uint32_t entry = device_entry(cpu, lib);
  if (entry != 0) {
    sw(lib.dev_kept, lw(entry + kDevFunction));
    entry = device_entry(cpu, lib);
    sw(entry + kDevFunction, lib.dev_hook_at);
    v = lib_call(cpu, lib.bios_first_file, cpu->s(0), cpu->s(1));
  }
  f.leave();
  ret(cpu, v);
}

// the device function the first-file routine installs: puts the kept
// device function back into its device entry, then runs it with the same
// arguments (a0 its first word, set to 1 when 0)
void dev_hook(CPU* cpu, const CardLib& lib) {
  charge(cpu, 20);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 16, .s_count = 6}> f(cpu);
  const uint32_t a0 = cpu->a0(), a1 = cpu->a1(), a2 = cpu->a2();
  if (lw(a0) == 0) sw(a0, 1);
  uint32_t entry = lw(kDevTableAddr);
  const uint32_t count = lw(kDevTableSize) / kDevEntrySize;
  for (uint32_t i = 0; i < count; ++i, entry += kDevEntrySize) {
    const uint32_t name = lw(entry + kDevName);
    if (name != 0 && lib_call(cpu, lib.strcmp, name, lib.dev_name) == 0) {
      sw(entry + kDevFunction, lw(lib.dev_kept));
      break;
    }
    loop_edge(cpu, 10, 0x8008b1bc);
  }
  cpu->a0() = a0;
  cpu->a1() = a1;
  cpu->a2() = a2;
  cpu->ra() = kCallRa;
  rt_call(cpu, lw(lib.dev_kept));
  f.leave();
}

}  // namespace card

TA_LIB_COPIES(card::file_read, tamain_8007b0d0, taos_8003b540);
TA_LIB_COPIES(card::file_delete, tamain_8007b14c, taos_8003b5bc);
TA_LIB_COPIES(card::dir_frames, tamain_8007b19c, taos_8003b60c);
TA_LIB_COPIES(card::file_save, tamain_8007b208, taos_8003b678);
TA_LIB_COPIES(card::frame_lookup, tamain_8007b2bc, taos_8003b72c);
TA_LIB_COPIES(card::frame_write, tamain_8007b338, taos_8003b7a8);
TA_LIB_COPIES(card::file_write, tamain_8007b398, taos_8003b808);
TA_LIB_COPIES(card::frame_read, tamain_8007b414, taos_8003b884);
TA_LIB_COPIES(card::read_whole, tamain_8007b474, taos_8003b4c4);
TA_LIB_COPIES(card::format_card, tamain_8007b4f0, taos_8003b8e4, tamenu_800413bc);
TA_LIB_COPIES(card::file_create, tamain_8007bb00, taos_8003be10, tamenu_8004115c);
TA_LIB_COPIES(card::dir_search, tamain_8007bb3c, taos_8003be4c);
TA_LIB_COPIES(card::first_file, tamain_8008b020, taos_8004ab08);
TA_LIB_COPIES(card::dev_hook, tamain_8008b1bc, taos_8004aca4);
