// The card index of recordings: the entries and the chains of 128-byte
// units they own. Allocation takes the lowest free units; a deleted entry's
// chain is freed and the later entries move down. Card files are outside
// input, so the walks along a chain stop at a link outside the table, and a
// replace that would not fit changes nothing.
#include "game/common/cards/card_code.h"
#include "game/common/cards/card_index.h"
#include "game/common/sdk/clib/clib.h"

namespace {

// The units n takes: whole 128-byte units for n bytes, as a signed division.
int32_t units_for(uint32_t bytes) { return int32_t(bytes + kUnitBytes - 1) / int32_t(kUnitBytes); }

// Writes entry `to` with the fields of entry `from` through the record's
// entry writer, from a frame whose stack words the call may use.
void move_entry(CPU* cpu, const CardCode& lib, uint32_t record, uint32_t from, uint32_t to) {
  uint32_t e = index_entry(record, from);
  lib_call(cpu, lib.write_entry, record, to, uint32_t(lhu(e + kEntryFirst)), uint32_t(lhu(e + kEntryUnits)),
           e + kEntryName, uint32_t(lhu(e + kEntryCar)), uint32_t(lbu(e + kEntryKind)),
           uint32_t(lbu(e + kEntryCourse)), lw(e + kEntryTime), uint32_t(lbu(e + kEntryMode)),
           uint32_t(lbu(e + kEntryDetail)), lw(e + kEntryCheck));
}

}  // namespace

namespace card {

// writes entry a1: first unit a2, unit count a3, then the name (fifth
// argument), car, race kind, course, time, mode, the kind's detail and the
// units' check value
void write_entry(CPU* cpu, const CardCode& lib) {
  charge(cpu, 24);
  uint32_t e = index_entry(cpu->a0(), cpu->a1());
  uint32_t name = arg<4>(cpu);
  sh(e + kEntryFirst, cpu->a2());
  sh(e + kEntryUnits, cpu->a3());
  sh(e + kEntryCar, arg<5>(cpu));
  sb(e + kEntryKind, arg<6>(cpu));
  sb(e + kEntryCourse, arg<7>(cpu));
  sw(e + kEntryTime, arg<8>(cpu));
  sb(e + kEntryMode, arg<9>(cpu));
  sb(e + kEntryDetail, arg<10>(cpu));
  sw(e + kEntryCheck, arg<11>(cpu));
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.clib->strcpy, e + kEntryName, name);
  f.leave();
}
TA_LIB_COPIES(card::write_entry, tamain_8004a26c, taos_800134e0);

// gives entry a1 the name a2; v0 = the name's place. The name field holds
// 31 characters and the NUL: a longer name is cut there, so the entry's
// units and the rest of the record stay as they were.
void set_name(CPU* cpu, const CardCode& lib) {
  charge(cpu, 6);
  (void)lib;
  const uint32_t to = index_entry(cpu->a0(), cpu->a1()) + kEntryName, from = cpu->a2();
  uint32_t i = 0;
  for (; i + 1 < kEntryNameBytes; ++i) {
    const uint32_t c = lbu(from + i);
    if (c == 0) break;
    sb(to + i, c);
  }
  sb(to + i, 0);
  charge(cpu, 4 * i);
  ret(cpu, to);
}
TA_LIB_COPIES(card::set_name, tamain_8004a2f0, taos_80013564);

// deletes entry a1: its chain freed, the later entries moved down (the last
// place keeps its old bytes)
void delete_entry(CPU* cpu, const CardCode& lib) {
  charge(cpu, 16);
  uint32_t record = cpu->a0(), k = cpu->a1();
  uint32_t body = record + kIndexBody;
  uint32_t count = lbu(body + kIndexCount);
  if (k >= count) return;
  uint32_t e = index_entry(record, k);
  uint32_t units = lhu(e + kEntryUnits);
  // Free the chain; a link outside the table ends it, and no chain is
  // longer than the table.
  uint32_t u = lhu(e + kEntryFirst);
  for (uint32_t step = 0; step < kIndexLinkCount && u < kIndexLinkCount; ++step) {
    uint32_t l = lhu(index_link(record, u));
    sh(index_link(record, u), kLinkFree);
    if (l == kLinkEnd) break;
    u = l;
    loop_edge(cpu, 8, 0x8004a584);
  }
  GuestFrame<{.size = 72, .ra_at = 64, .s_at = 48, .s_count = 4}> f(cpu);
  cpu->s(0) = record;
  cpu->s(1) = k + 1;
  cpu->s(2) = count;
  cpu->s(3) = units;
  for (; cpu->s(1) < cpu->s(2); ++cpu->s(1)) {
    move_entry(cpu, lib, cpu->s(0), cpu->s(1), cpu->s(1) - 1);
    loop_edge(cpu, 30, 0x8004a584);
  }
  body = cpu->s(0) + kIndexBody;
  sb(body + kIndexCount, cpu->s(2) - 1);
  sh(body + kIndexInUse, lhu(body + kIndexInUse) - cpu->s(3));
  f.leave();
}
TA_LIB_COPIES(card::delete_entry, tamain_8004a584, taos_800137f8);

// inserts at a3 an entry of a1 data bytes named a2 (car, course, race kind,
// time, mode and the kind's detail from the fifth argument on): the later
// entries move up, the lowest free units are chained, and the recordings are
// packed behind the record with their check value in the entry
void insert_entry(CPU* cpu, const CardCode& lib) {
  charge(cpu, 30);
  uint32_t record = cpu->a0(), name = cpu->a2(), k = cpu->a3();
  int32_t n = units_for(cpu->a1());
  uint32_t car = arg<4>(cpu), course = arg<5>(cpu), kind = arg<6>(cpu), time = arg<7>(cpu);
  uint32_t mode = arg<8>(cpu), detail = arg<9>(cpu);
  GuestFrame<{.size = 88, .ra_at = 80, .s_at = 48, .s_count = 8}> f(cpu);
  cpu->s(0) = record;
  cpu->s(1) = k;
  cpu->s(2) = uint32_t(n);
  // The later entries, last first, one place up.
  for (int32_t j = int32_t(lbu(record + kIndexBody + kIndexCount)) - 1; j >= int32_t(k); --j) {
    move_entry(cpu, lib, cpu->s(0), uint32_t(j), uint32_t(j) + 1);
    loop_edge(cpu, 30, 0x8004a32c);
  }
  // The chain: the n lowest free units, in rising order.
  cpu->s(3) = lib_call(cpu, lib.find_free, cpu->s(0), 0u);
  cpu->s(4) = cpu->s(3);
  for (int32_t i = 1; i <= n; ++i) {
    uint32_t g = lib_call(cpu, lib.find_free, cpu->s(0), cpu->s(4) + 1);
    sh(index_link(cpu->s(0), cpu->s(4)), i == n ? kLinkEnd : g);
    cpu->s(4) = g;
    loop_edge(cpu, 14, 0x8004a32c);
  }
  lib_call(cpu, lib.write_entry, cpu->s(0), cpu->s(1), cpu->s(3), cpu->s(2), name, car, kind, course, time, mode,
           detail, 0u);
  uint32_t body = cpu->s(0) + kIndexBody;
  sb(body + kIndexCount, lbu(body + kIndexCount) + 1);
  sh(body + kIndexInUse, lhu(body + kIndexInUse) + cpu->s(2));
  lib_call(cpu, lib.pack, cpu->s(0) + kIndexUnitData);
  uint32_t v = lib_call(cpu, lib.checksum, cpu->s(0) + kIndexUnitData, cpu->s(2) * kUnitBytes);
  sw(index_entry(cpu->s(0), cpu->s(1)) + kEntryCheck, v);
  f.leave();
}
TA_LIB_COPIES(card::insert_entry, tamain_8004a32c, taos_800135a0);

// replaces entry a3 with a2 data bytes named a1 (the values as for the
// insert); a3 equal to the count adds an entry. v0 = 0, or -1 with the
// record unchanged when the units needed exceed the free ones (the replaced
// entry's counted free) or a new entry finds the table full.
void replace_entry(CPU* cpu, const CardCode& lib) {
  charge(cpu, 20);
  uint32_t record = cpu->a0(), name = cpu->a1(), bytes = cpu->a2(), k = cpu->a3();
  uint32_t values[6];
  for (uint32_t i = 0; i < 6; ++i) values[i] = lw(cpu->sp() + 16 + 4 * i);
  uint32_t body = record + kIndexBody;
  uint32_t count = lbu(body + kIndexCount);
  int32_t free_units = int32_t(lhu(body + kIndexCapacity)) - int32_t(lhu(body + kIndexInUse));
  if (k < count) free_units += lhu(index_entry(record, k) + kEntryUnits);
  if (units_for(bytes) > free_units || (k >= count && count >= kIndexMaxEntries)) {
    ret(cpu, 0xFFFFFFFFu);
    return;
  }
  GuestFrame<{.size = 48, .ra_at = 40}> f(cpu);
  lib_call(cpu, lib.delete_entry, record, k);
  lib_call(cpu, lib.insert_entry, record, bytes, name, k, values[0], values[1], values[2], values[3], values[4],
           values[5]);
  f.leave();
  ret(cpu, 0);
}
TA_LIB_COPIES(card::replace_entry, tamain_8004a714, taos_80013988);


// gives entry a2 the name a1
void rename(CPU* cpu, const CardCode& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.set_name, cpu->a0(), cpu->a2(), cpu->a1());
  f.leave();
}
TA_LIB_COPIES(card::rename, tamain_8004a834, taos_80013aa8);

}  // namespace card

// the lowest free unit from a1 on; -1 when there is none
void tamain_8004a228(CPU* cpu) {
  charge(cpu, 6);
  uint32_t record = cpu->a0();
  for (int32_t u = int32_t(cpu->a1()); u < int32_t(kIndexLinkCount); ++u) {
    if (lhu(index_link(record, uint32_t(u))) == kLinkFree) {
      ret(cpu, uint32_t(u));
      return;
    }
    loop_edge(cpu, 6, 0x8004a228);
  }
  ret(cpu, 0xFFFFFFFFu);
}
TA_COPIES(CardCode::find_free, tamain_8004a228, taos_8001349c);

// the unit n links along entry a1's chain (n <= 0: its first unit); -1
// once the chain ends
void tamain_8004a7cc(CPU* cpu) {
  charge(cpu, 8);
  uint32_t record = cpu->a0();
  uint32_t u = lhu(index_entry(record, cpu->a1()) + kEntryFirst);
  for (int32_t n = int32_t(cpu->a2()); n > 0; --n) {
    uint32_t next = lh(index_link(record, u));
    if (next == 0xFFFFFFFF) {
      ret(cpu, next);
      return;
    }
    u = next;
    loop_edge(cpu, 7, 0x8004a7cc);
  }
  ret(cpu, u);
}
TA_COPIES(tamain_8004a7cc, taos_80013a40);
