// The memory-card layer's operations: the device path of the selected card,
// its files opened, read, written, erased and listed, the card formatted,
// the status step that follows each operation to its end through the event
// flags, and the wait that repeats it once a blank.
#include "game/common/sdk/card/card_dir.h"
#include "game/common/sdk/card/card_lib.h"
#include "runtime/log.h"

#include <utility>

namespace {

constexpr uint32_t kLogNameMax = 32;

// A write the card did not take whole: the card image could not be saved
// (and no event comes that the wait could end on), or the file is shorter
// than the bytes asked.
void log_short_write(uint32_t bytes, uint32_t name, uint32_t placed) {
  char text[kLogNameMax + 1];
  uint32_t n = 0;
  for (; n < kLogNameMax; ++n) {
    uint8_t c = lbu(name + n);
    if (c == 0) break;
    text[n] = c >= 0x20 && c < 0x7F ? char(c) : '?';
  }
  text[n] = 0;
  rt_log(0, "card: write of %u bytes to %s placed %d", bytes, text, int32_t(placed));
}

// The status step's three case addresses: the second group's bits, the
// first group's, a card check.
struct StepCases {
  uint32_t high, low, idle;
  bool has_high;
};

// Where the record names none, the handler table gives them: its distinct
// case addresses ranked as the cases lie in the step's code, the second
// group's first, then the first group's, the card check last, which the
// format's state must hold (a format is followed by a card check). With two
// values the other is the first group's (an operation's completion reaches
// both groups alike). Ranked again only when the table's words change.
StepCases step_cases_of(const CardLib& lib) {
  if (lib.step_high_at != 0) return {lib.step_high_at, lib.step_low_at, lib.step_idle_at, true};
  static uint32_t seen_table = 0, seen[kCardLastState + 1];
  static StepCases cases;
  bool same = seen_table == lib.step_table;
  for (uint32_t s = 0; same && s <= kCardLastState; ++s) same = seen[s] == lw(lib.step_table + 4 * s);
  if (same) return cases;
  uint32_t values[kCardLastState + 1], n = 0;
  for (uint32_t s = 0; s <= kCardLastState; ++s) {
    uint32_t v = seen[s] = lw(lib.step_table + 4 * s);
    uint32_t i = 0;
    while (i < n && values[i] != v) ++i;
    if (i == n) values[n++] = v;
  }
  for (uint32_t i = 1; i < n; ++i)  // at most eleven values: an insertion sort
    for (uint32_t j = i; j > 0 && values[j - 1] > values[j]; --j) std::swap(values[j - 1], values[j]);
  if ((n != 2 && n != 3) || seen[kCardFormatting] != values[n - 1])
    rt_fatal("the card status step's handler table at %08x: %u case addresses, the format's %08x, "
             "not the three cases with the card check for the format",
             lib.step_table, n, seen[kCardFormatting]);
  cases = n == 3 ? StepCases{values[0], values[1], values[2], true} : StepCases{0, values[0], values[1], false};
  seen_table = lib.step_table;
  return cases;
}

}  // namespace

namespace card {

// formats the device path of the selected card and name a1 into the buffer
// a0; v0 = a0
void path(CPU* cpu, const CardLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 20, .s_count = 1}> f(cpu);
  uint32_t buf = cpu->s(0) = cpu->a0();
  uint32_t name = cpu->a1();
  uint32_t ch = lhu(lib.channel);
  lib_call(cpu, lib.sprintf, buf, lib.path_format, (ch >> 4) & 1, ch & 3, name);
  buf = cpu->s(0);
  f.leave();
  ret(cpu, buf);
}

// opens file a0 of the selected card with mode a1; v0 = its descriptor
// (kept for the close), negative when it did not open
void file_open(CPU* cpu, const CardLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 56, .ra_at = 52, .s_at = 48, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a1();
  uint32_t buf = cpu->sp() + 16;
  lib_call(cpu, lib.path, buf, cpu->a0());
  uint32_t d = lib_call(cpu, lib.bios_open, buf, cpu->s(0));
  sw(lib.file, d);
  f.leave();
  ret(cpu, d);
}

// one step of the pending operation: the new flags classified by the
// group the state waits on (or a card check started), the operation moved
// on or ended; v0 = the new state, 0 when it ended
void status_step(CPU* cpu, const CardLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t flags = lib_call(cpu, lib.take_flags, 0);
  uint32_t s = lhu(lib.state);
  sh(lib.last_flags, flags);
  uint32_t r = kCardResultNone;
  bool check = false;
  if (s <= kCardLastState) {
    StepCases cases = step_cases_of(lib);
    uint32_t target = lw(lib.step_table + 4 * s);
    if (cases.has_high && target == cases.high) {
      r = classify(flags & kCardGroupB);
    } else if (target == cases.low) {
      r = classify(flags & kCardGroupA);
    } else if (target == cases.idle) {
      check = true;
    } else {
      rt_jump(cpu, target);
      return;
    }
  }
  charge(cpu, 12);
  if (check) {
    lib_call(cpu, lib.bios_card_info, lhu(lib.channel));
    s = kCardChecking;
  } else {
    if (r != kCardResultNone && (s == kCardReading || s == kCardWriting)) {
      cpu->s(0) = r;
      lib_call(cpu, lib.file_close);
      r = cpu->s(0);
      s = kCardIdle;
    }
    if (r == kCardResultDone) {
      if (s == kCardLoading) {
        sh(lib.loaded, 1);
        s = kCardIdle;
      } else {
        s = kCardIdle;
        if (lhu(lib.loaded) == 0) {
          lib_call(cpu, lib.bios_card_load, lhu(lib.channel));
          s = kCardLoading;
        }
      }
    } else if (r == kCardResultError || r == kCardResultTimeOut) {
      s = kCardIdle;
    } else if (r == kCardResultNew) {
      if (s == kCardChecking) {
        sh(lib.loaded, 0);
        s = kCardNewAck;
        lib_call(cpu, lib.new_card_ack, lhu(lib.channel));
      } else {
        s = kCardIdle;
        r = kCardResultNewElsewhere;
      }
    }
  }
  sh(lib.state, s);
  sh(lib.result, r);
  f.leave();
  ret(cpu, s);
}

// one status step, and a second at once when the first has just started
// the card load after a check; v0 = the state
void status_poll(CPU* cpu, const CardLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t s = lib_call(cpu, lib.status_step);
  if (s == kCardLoading && lhu(lib.result) == kCardResultDone) s = lib_call(cpu, lib.status_step);
  f.leave();
  ret(cpu, s);
}

// waits for the pending operation to end: one status poll a blank, the
// caller's idle routine run between polls so that its music goes on;
// v0 = the result. There is no time limit: only an event or a finished
// check ends it.
void wait(CPU* cpu, const CardLib& lib) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  while (lib_call(cpu, lib.status_poll) != kCardIdle) {
    uint32_t idle = lib.idle_callback != 0 ? lw(lib.idle_callback) : 0;
    if (idle != 0) {
      cpu->ra() = kCallRa;
      rt_call(cpu, idle);
    }
    lib_call(cpu, lib.intr->wait_vblank, 0);
    loop_edge(cpu, 9, 0x8003b144);
  }
  uint32_t r = lhu(lib.result);
  f.leave();
  ret(cpu, r);
}

// starts formatting the selected card; v0 = 5
void format_start(CPU* cpu, const CardLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 56, .ra_at = 48}> f(cpu);
  lib_call(cpu, lib.take_flags, 0);
  uint32_t buf = cpu->sp() + 16;
  lib_call(cpu, lib.path, buf, lib.format_name);
  lib_call(cpu, lib.bios_format, buf);
  sh(lib.state, kCardFormatting);
  f.leave();
  ret(cpu, kCardFormatting);
}

// starts erasing file a0 of the selected card; v0 = 4
void erase_start(CPU* cpu, const CardLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 56, .ra_at = 52, .s_at = 48, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  lib_call(cpu, lib.take_flags, 0);
  uint32_t buf = cpu->sp() + 16;
  lib_call(cpu, lib.path, buf, cpu->s(0));
  lib_call(cpu, lib.bios_erase, buf);
  sh(lib.state, kCardErasing);
  f.leave();
  ret(cpu, kCardErasing);
}

// starts a transfer of file a0: a3 sectors from sector a2 into (or from)
// a1; v0 = the state, 0 when the file did not open. A write the card did
// not take whole ends at once, the file closed, with 0: the wait would never
// end on a write that raised no event, and a short one is no save.
template <bool kWrite>
void transfer_start(CPU* cpu, const CardLib& lib) {
  charge(cpu, 10);
  uint32_t name = cpu->a0();
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a1();
  cpu->s(1) = cpu->a2();
  cpu->s(2) = cpu->a3();
  cpu->s(3) = kCardIdle;
  uint32_t d = lib_call(cpu, lib.file_open, name, kWrite ? kOpenWrite : kOpenRead);
  if (d != 0xFFFFFFFF) {
    if (cpu->s(1) != 0) lib_call(cpu, lib.bios_seek, d, cpu->s(1) * kCardFrame, 0);
    lib_call(cpu, lib.take_flags, 0);
    uint32_t bytes = cpu->s(2) * kCardFrame;
    uint32_t placed = lib_call(cpu, kWrite ? lib.bios_write : lib.bios_read, lw(lib.file), cpu->s(0), bytes);
    cpu->s(3) = kWrite ? kCardWriting : kCardReading;
    if (kWrite && placed != bytes) {
      charge(cpu, 4);
      log_short_write(bytes, name, placed);
      lib_call(cpu, lib.file_close);
      cpu->s(3) = kCardIdle;
    }
  }
  uint32_t s = cpu->s(3);
  sh(lib.state, s);
  f.leave();
  ret(cpu, s);
}

void read_start(CPU* cpu, const CardLib& lib) { transfer_start<false>(cpu, lib); }
void write_start(CPU* cpu, const CardLib& lib) { transfer_start<true>(cpu, lib); }

// lists the selected card's files into 40-byte entries from a0; v0 = how many
// (the first entry through the executable's first-file routine, or the BIOS
// call itself where the executable calls it directly)
void list(CPU* cpu, const CardLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 48, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = 0;
  uint32_t buf = cpu->sp() + 16;
  lib_call(cpu, lib.path, buf, lib.list_pattern);
  uint32_t v = lib_call(cpu, lib.list_first, buf, cpu->s(0));
  while (v == cpu->s(0)) {
    cpu->s(1) += 1;
    cpu->s(0) += kCardEntrySize;
    v = lib_call(cpu, lib.bios_next_file, cpu->s(0));
    loop_edge(cpu, 8, 0x8003b454);
  }
  uint32_t n = cpu->s(1);
  f.leave();
  ret(cpu, n);
}

}  // namespace card

TA_LIB_COPIES(card::path, taos_8003aeb8, tamain_8007aac4, tamenu_80040ad8);
TA_LIB_COPIES(card::file_open, taos_8003af00, tamain_8007ab0c, tamenu_80040b20);
TA_LIB_COPIES(card::status_step, taos_8003af6c, tamain_8007ab78, tamenu_80040b8c);
TA_LIB_COPIES(card::status_poll, taos_8003b0f4, tamain_8007ad00, tamenu_80040d14);
TA_LIB_COPIES(card::wait, taos_8003b144, tamain_8007ad50, tamenu_80040d64);
TA_LIB_COPIES(card::format_start, taos_8003b1a0, tamain_8007adac, tamenu_80040dc0);
TA_LIB_COPIES(card::erase_start, taos_8003b1e4, tamain_8007adf0);
TA_LIB_COPIES(card::read_start, taos_8003b29c, tamain_8007aea8, tamenu_80040ebc);
TA_LIB_COPIES(card::write_start, taos_8003b378, tamain_8007af84, tamenu_80040f98);
TA_LIB_COPIES(card::list, taos_8003b454, tamain_8007b060);
