// The boot executable's defaults of a fresh hand-over record: the record
// lists with their default names and values, the two shuffled orders and
// the controller settings. Boot always builds the record from zeros.
#include "game/common/engine/handover.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kRecord = 0x80048230;          // boot's HandoverRecord
constexpr uint32_t kCareer = kRecord + kHandoverCareer;
constexpr uint32_t kListNames = 0x8001eab0;       // two name addresses
constexpr uint32_t kListValues = 0x8001eab8;      // [3][8] pairs of words
constexpr uint32_t kListValueGroup = 64;
constexpr uint32_t kListValueEntry = 8;
constexpr uint32_t kOrderLength = 10;

}  // namespace

// rows 0 and 1 of the record list a0: the two default names, each with its
// value from the pair at a1 (stored after the name, so it wins where a long
// name reaches it)
void boot_80010154(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t list = cpu->a0(), values = cpu->a1();
  for (uint32_t r = 0; r < 2; ++r) {
    uint32_t row = list + kListRowBytes * r;
    CALL_RA(boot_8001625c, 0x80010178, row, lw(kListNames + 4 * r));
    sw(row + kListRowValue, lw(values + 4 * r));
    loop_edge(cpu, 9, 0x80010154);
  }
  f.leave();
}

// the defaults of the 24 record lists after the three groups at a0
void boot_800101ec(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t base = cpu->a0();
  for (uint32_t g = 0; g < kListGroups; ++g) {
    for (uint32_t e = 0; e < kListRows; ++e) {
      CALL_RA(boot_80010154, 0x80010240,
              base + (kHandoverLists - kHandoverGroups) + kListGroupBytes * g + kListBytes * e,
              kListValues + kListValueGroup * g + kListValueEntry * e);
      loop_edge(cpu, 8, 0x800101ec);
    }
    loop_edge(cpu, 4, 0x800101ec);
  }
  f.leave();
}

// the record lists and both shuffled orders of boot's record
void boot_80010298(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(boot_800101ec, 0x800102b0, kCareer + (kHandoverGroups - kHandoverCareer));
  CALL_RA(boot_80010b70, 0x800102c0, kCareer + (kHandoverOrderA - kHandoverCareer), kOrderLength);
  CALL_RA(boot_80010b70, 0x800102d0, kCareer + (kHandoverOrderB - kHandoverCareer), kOrderLength);
  f.leave();
}

// a shuffled order at a0 of a1 values: position 0, the count and a fresh
// permutation
void boot_80010b70(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t order = cpu->a0(), n = cpu->a1();
  sb(order + kOrderPosition, 0);
  sb(order + kOrderCount, n);
  CALL_RA(boot_800117f0, 0x80010b8c, order + kOrderValues, n);
  f.leave();
}

