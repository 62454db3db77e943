// Small routines of the career screens: the data archive opened with its
// file-name directory, a halfword cleared by a callback, the test for the
// game's save file on a card, the back page's name and the garage slot of
// a garage record.
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kOuterArchiveDir =
    0x80081f70;  // directory of the archive file holding the data archive
constexpr uint32_t kArchiveOffsets = 16, kArchiveEntryStride = 12;
constexpr uint32_t kSectorShift = 11;
constexpr uint32_t kDataNamesEntryWord =
    kArchiveOffsets + kArchiveEntryStride;  // entry 1's offset word
constexpr uint32_t kReadOnly = 0x8001;
constexpr uint32_t kNoHandle = 0xFFFFFFFF;

}  // namespace

// opens the data archive, entry a0 of its archive file, and builds the data
// files' name directory from the name list of the name-list archive
void tamenu_800174e8(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 24, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t first_sector = cpu->sp() + 16;
  uint32_t dir = CALL_RA(tamenu_80031010, 0x80017508, kTamenuDataArchiveName, first_sector, 0u, 0u);
  sw(kOuterArchiveDir, dir);
  charge(cpu, 8);
  uint32_t offset = lw(dir + kArchiveOffsets + kArchiveEntryStride * cpu->s(0));
  sw(kTamenuDataArchiveSector, lw(first_sector) + (offset >> kSectorShift));
  sw(kTamenuDataArchiveDir,
     CALL_RA(tamenu_80031010, 0x8001754c, 0u, kTamenuDataArchiveSector, 0u, 0u));
  uint32_t names = lw(kCareerDataArchive);
  CALL_RA(tamenu_800230d0, 0x80017574, kTamenuDataNames, names + lw(names + kDataNamesEntryWord));
  f.leave();
}

// clears the halfword at a0 + 2
void tamenu_8001ba14(CPU* cpu) {
  charge(cpu, 2);
  sh(cpu->a0() + 2, 0);
}

// v0 = 1 when the save file named a1 opens on the card, which is closed
// again; else 0
void tamenu_8001bab0(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t handle = CALL_RA(tamenu_80040b20, 0x8001bac4, cpu->a1(), kReadOnly);
  uint32_t found = 0;
  if (handle != kNoHandle) {
    CALL_RA(tamenu_80040b64, 0x8001bad4);
    found = 1;
  }
  ret(cpu, found);
  f.leave();
}

// v0 = the name of the page to go back to, 0 when the page has none
void tamenu_80024ab8(CPU* cpu) {
  charge(cpu, 5);
  ret(cpu, lbu(kBackPageSet) != 0 ? kBackPageName : 0);
}

// v0 = the garage slot whose record lies at a0, -1 when none; the search
// ends at the first match above slot 0
void tamenu_800265e4(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = CALL_RA(tamenu_80011b70, 0x80026600);
  int32_t found = -1;
  for (int32_t slot = 0; slot < int32_t(cpu->s(1)); ++slot) {
    if (CALL_RA(tamenu_80011b90, 0x80026620, uint32_t(slot)) == cpu->s(0)) found = slot;
    if (found > 0) break;
    loop_edge(cpu, 7, 0x800265e4);
  }
  ret(cpu, uint32_t(found));
  f.leave();
}
