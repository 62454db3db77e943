// The check values that seal what the game writes to the card: the career
// state of the main save, the car-settings file, the card index of
// recordings and each recording entry's units. A record that fails its
// check changes nothing the game uses. A matching value proves only that a
// file was not damaged, not that the game made it: the index and the
// entries are also measured against their own limits before they are used.
#include "game/common/cards/card_code.h"
#include "game/common/cards/card_index.h"
#include "game/common/sdk/clib/clib.h"
#include "game/common/engine/handover.h"
#include "game/common/cards/settings_file.h"

namespace {

constexpr uint32_t kCareerBytes = kCareerSize;
constexpr uint32_t kCareerSealed = kCareerSize - 4;  // the check value's word

// Whether an index that passed its check value holds together as the
// game's routines keep it: at most 64 entries and 913 units, each entry's
// name ended within its field, each chain exactly its unit count long inside
// the capacity and no unit in two chains, and the units in use their sum.
bool index_sound(CPU* cpu, uint32_t record) {
  uint32_t body = record + kIndexBody;
  uint32_t count = lbu(body + kIndexCount), capacity = lhu(body + kIndexCapacity);
  if (count > kIndexMaxEntries || capacity > kIndexMaxUnits) return false;
  bool taken[kIndexMaxUnits] = {};
  uint32_t total = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t e = index_entry(record, i);
    bool ended = false;
    for (uint32_t c = 0; c < kEntryNameBytes && !ended; ++c) ended = lbu(e + kEntryName + c) == 0;
    if (!ended) return false;
    uint32_t n = lhu(e + kEntryUnits), u = lhu(e + kEntryFirst);
    total += n;
    for (uint32_t k = 0; k < n; ++k) {
      if (u >= capacity || taken[u]) return false;
      taken[u] = true;
      uint32_t l = lhu(index_link(record, u));
      if ((l == kLinkEnd) != (k == n - 1)) return false;
      u = l;
      loop_edge(cpu, 8, 0x8004a8b0);
    }
  }
  return total == lhu(body + kIndexInUse);
}

}  // namespace

namespace card {

// seals the career state and copies it to a0; v0 = its size
void seal_career(CPU* cpu, const CardCode& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  sw(lib.career + kCareerSealed, lib_call(cpu, lib.checksum, lib.career, kCareerSealed));
  lib_call(cpu, lib.clib->memcpy, cpu->s(0), lib.career, kCareerBytes);
  f.leave();
  ret(cpu, kCareerBytes);
}
TA_LIB_COPIES(card::seal_career, tamain_8002ca98, taos_80010d1c);

// loads the career state from the card data a0 when its check value holds:
// v0 = 1, else 0 and nothing is copied
void load_career(CPU* cpu, const CardCode& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t good = lib_call(cpu, lib.checksum, cpu->s(0), kCareerSealed) == lw(cpu->s(0) + kCareerSealed);
  if (good) lib_call(cpu, lib.clib->memcpy, lib.career, cpu->s(0), kCareerBytes);
  f.leave();
  ret(cpu, good);
}
TA_LIB_COPIES(card::load_career, tamain_8002ca48, taos_80010ccc);

// seals the car-settings file a0; v0 = the value
void seal_settings(CPU* cpu, const CardCode& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t v = lib_call(cpu, lib.checksum, cpu->s(0), kSettingsCheck);
  sw(cpu->s(0) + kSettingsCheck, v);
  f.leave();
  ret(cpu, v);
}
TA_LIB_COPIES(card::seal_settings, tamain_80047228, taos_8001f9c4);

// checks the car-settings file a0: v0 = 0 good, -1 bad
void check_settings(CPU* cpu, const CardCode& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  bool good = lib_call(cpu, lib.checksum, cpu->s(0), kSettingsCheck) == lw(cpu->s(0) + kSettingsCheck);
  f.leave();
  if (!good) cpu->v1() = 1;
  ret(cpu, good ? 0u : 0xFFFFFFFFu);
}
TA_LIB_COPIES(card::check_settings, tamain_80047254, taos_8001f9f0);

// seals the index record a0, its own word counted as 0
void seal_index(CPU* cpu, const CardCode& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  sw(cpu->s(0) + kIndexCheck, 0);
  sw(cpu->s(0) + kIndexCheck, lib_call(cpu, lib.checksum, cpu->s(0), kIndexBytes));
  f.leave();
}
TA_LIB_COPIES(card::seal_index, tamain_8004a85c, taos_80013ad0);

// checks the index record a0: v0 = 0 and the word back when good, else -1
// with the word left 0
void check_index(CPU* cpu, const CardCode& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = lw(cpu->s(0) + kIndexCheck);
  sw(cpu->s(0) + kIndexCheck, 0);
  bool good = lib_call(cpu, lib.checksum, cpu->s(0), kIndexBytes) == cpu->s(1) && index_sound(cpu, cpu->s(0));
  if (good) sw(cpu->s(0) + kIndexCheck, cpu->s(1));
  f.leave();
  ret(cpu, good ? 0u : 0xFFFFFFFFu);
}
TA_LIB_COPIES(card::check_index, tamain_8004a8b0, taos_80013b24);

// checks the units of the listed index's entry a1 and unpacks them: as the
// second car when a2 is not 0, else one or both recordings; v0 = 0, or -1
// with the recordings untouched when the value or the lengths do not hold
void check_entry(CPU* cpu, const CardCode& lib) {
  charge(cpu, 20);
  uint32_t record = lw(lib.listed_record), body = lw(lib.listed_body);
  uint32_t as_second = cpu->a2();
  uint32_t e = body + kIndexEntries + kEntryBytes * cpu->a1();
  uint32_t bytes = lhu(e + kEntryUnits) * kUnitBytes;
  uint32_t data = record + kIndexUnitData;
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = data;
  cpu->s(1) = as_second;
  bool good = lib_call(cpu, lib.checksum, data, bytes) == lw(e + kEntryCheck);
  if (good) {
    // The packed lengths must fit the buffers and the units checked.
    uint32_t first = packed_length(data), total = first;
    if (first <= kRecordingBytes && as_second == 0 && lbu(data + kRecordingCars) == kRecordingTwoCars) {
      uint32_t second = packed_length(data + first);
      total = second > kRecordingBytes ? 0xFFFFFFFFu : first + second;
    }
    good = first <= kRecordingBytes && total <= bytes;
  }
  if (good) lib_call(cpu, cpu->s(1) != 0 ? lib.unpack_second : lib.unpack_both, cpu->s(0));
  f.leave();
  ret(cpu, good ? 0u : 0xFFFFFFFFu);
}
TA_LIB_COPIES(card::check_entry, tamain_80048530, taos_80020ccc);

}  // namespace card
