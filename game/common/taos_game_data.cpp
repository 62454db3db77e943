// The front end's GameDataFile accessors whose race twins are not known:
// the car count, the record lookup in a block, the offset table and the
// sound bank's setting. The others are the shared bodies of game_data.cpp.
#include "runtime/guest.h"

namespace {

constexpr uint32_t kGameData = 0x801b1770;
constexpr uint32_t kGdCars = 0x0e;  // signed 16 bits

// A record block: 12-byte records from +16, the first word of each the
// offset of its sub-block; a sub-block holds its item size at +20, its items
// from +24.
constexpr uint32_t kBlockRecords = 16;
constexpr uint32_t kBlockRecordBytes = 12;
constexpr uint32_t kSubItemSize = 20;
constexpr uint32_t kSubItems = 24;

constexpr uint32_t kOffsetTable = 0x80052732;  // unsigned 16-bit entries (the disc's data)
constexpr uint32_t kSoundKey = 0x8004cbd4;     // key text of the sound bank's setting

}  // namespace

// the address of item a1 (from 1) of record a0 of the block a2
void taos_8002eff8(CPU* cpu) {
  charge(cpu, 12);
  uint32_t block = cpu->a2();
  uint32_t sub = block + lw(block + kBlockRecords + kBlockRecordBytes * cpu->a0());
  ret(cpu, sub + kSubItems + lw(sub + kSubItemSize) * (cpu->a1() - 1));
}

// a0 plus entry a1 of the offset table
void taos_8002f104(CPU* cpu) {
  charge(cpu, 6);
  ret(cpu, cpu->a0() + lhu(kOffsetTable + 2 * cpu->a1()));
}

// the value of the sound bank's setting, 0 none
void taos_8002fcd0(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  ret(cpu, CALL_RA(taos_800410c8, 0x8002fce0, kSoundKey));
  f.leave();
}

// the number of cars
void taos_80030430(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, uint32_t(int32_t(int16_t(lhu(kGameData + kGdCars)))));
}
