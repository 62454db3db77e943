// The front end's accessors of its GameDataFile: counts, the texts of its
// name lists, the name searches and the small tables. The file's arrays are
// read through the header words at each use.
#include "game/common/cd_engine.h"
#include "runtime/hooks.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kGameData = 0x801b1770;

// GameDataFile fields the accessors read.
constexpr uint32_t kGdCourses = 0x0c;      // signed 16 bits: entries of the course names
constexpr uint32_t kGdCars = 0x0e;         // signed 16 bits
constexpr uint32_t kGdMusic = 0x12;        // signed 16 bits: music clips
constexpr uint32_t kGdCourseNames = 0x18;  // byte-string list
constexpr uint32_t kGdLongNames = 0x20;    // byte-string list
constexpr uint32_t kGdCarCodes = 0x24;     // block: 6-byte entries from +32
constexpr uint32_t kGdWideNames = 0x28;    // 16-bit-character list
constexpr uint32_t kGdCarNames = 0x2c;     // byte-string list
constexpr uint32_t kGdMusicNames = 0x34;   // byte-string list
constexpr uint32_t kCarCodesHead = 32;
constexpr uint32_t kCarCodeBytes = 6;

// A record block: 12-byte records from +16, the first word of each the
// offset of its sub-block; a sub-block holds its item size at +20, its items
// from +24.
constexpr uint32_t kBlockRecords = 16;
constexpr uint32_t kBlockRecordBytes = 12;
constexpr uint32_t kSubItemSize = 20;
constexpr uint32_t kSubItems = 24;

constexpr uint32_t kOffsetTable = 0x80052732;  // unsigned 16-bit entries (the disc's data)
constexpr uint32_t kMusicKey = 0x8004cbc8;     // key texts of the settings strings
constexpr uint32_t kSoundKey = 0x8004cbd4;

int32_t count(uint32_t field) { return int32_t(int16_t(lhu(kGameData + field))); }

// The text of entry a0 of the byte-string list at `field`, past its length
// byte: what every name accessor of the file returns.
void list_text(CPU* cpu, uint32_t field, uint32_t ra) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  ret(cpu, CALL_RA(taos_8002f154, ra, lw(kGameData + field), cpu->a0()) + 1);
  f.leave();
}

// v0 = the value text of the settings string of the key at `key`, 0 none.
void setting(CPU* cpu, uint32_t key, uint32_t ra) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  ret(cpu, CALL_RA(taos_800410c8, ra, key));
  f.leave();
}

}  // namespace

// the text of car name a0
void taos_8002bc34(CPU* cpu) { list_text(cpu, kGdCarNames, 0x8002bc48); }

// the number of characters of wide car name a0
void taos_8002bb94(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  ret(cpu, lbu(CALL_RA(taos_8002f178, 0x8002bbac, lw(kGameData + kGdWideNames), cpu->a0())));
  f.leave();
}

// the index of the first course named a0; v0 = -1 when none is
void taos_8002bbc4(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t name = cpu->a0(), found = 0xFFFFFFFFu;
  int32_t n = count(kGdCourses);
  for (int32_t i = 0; i < n; ++i) {
    uint32_t course = CALL_RA(taos_80030470, 0x8002bbf4, uint32_t(i));
    if (CALL_RA(taos_80040fb8, 0x8002bc00, name, course) == 0) {
      found = uint32_t(i);
      break;
    }
    loop_edge(cpu, 10, 0x8002bbe8);
  }
  ret(cpu, found);
  f.leave();
}

// the text of long course name a0
void taos_8002e7f4(CPU* cpu) { list_text(cpu, kGdLongNames, 0x8002e808); }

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

// the number of music clips
void taos_8002f1a0(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, uint32_t(count(kGdMusic)));
}

// the name of the music file (its setting), 0 none
void taos_8002f1b0(CPU* cpu) { setting(cpu, kMusicKey, 0x8002f1c0); }

// the value of the sound bank's setting, 0 none
void taos_8002fcd0(CPU* cpu) { setting(cpu, kSoundKey, 0x8002fce0); }

// the number of cars
void taos_80030430(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, uint32_t(count(kGdCars)));
}

// the address of car code entry a0
void taos_80030440(CPU* cpu) {
  charge(cpu, 6);
  ret(cpu, lw(kGameData + kGdCarCodes) + kCarCodesHead + kCarCodeBytes * cpu->a0());
}

// the number of courses
void taos_80030460(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, uint32_t(count(kGdCourses)));
}

// the text of course name a0
void taos_80030470(CPU* cpu) { list_text(cpu, kGdCourseNames, 0x80030484); }

// the text of music name a0
void taos_80038dd0(CPU* cpu) { list_text(cpu, kGdMusicNames, 0x80038de4); }
