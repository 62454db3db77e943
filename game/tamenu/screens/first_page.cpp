// The screen system's small set-up steps and its first page: the two link
// flags, the triangle wave of the pulsing items, the copy of low memory the
// set-up keeps, the cells of the car-picture loader and the pulsing box,
// and the page the career executable opens first, chosen by the code the
// last exit left through the executable's table of first pages.
#include "game/common/engine/handover.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/screens/page_table.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"

#include <iterator>

namespace {

constexpr uint32_t kWaveMask = 511, kWaveMid = 255;

// The block the set-up copies from the start of main RAM.
constexpr uint32_t kLowCopy = 0x8008ea34, kLowCopyBytes = 2176;
constexpr uint32_t kLowCopyFlag = 0x80058ba4;  // byte

// The car-picture loader's memory of the last picture, and the pulsing box's default state.
constexpr uint32_t kLastPicture = 0x8008e9a0, kLastPictureBytes = 8;
constexpr uint32_t kLastPictureCar = 0x80058970;
constexpr uint32_t kDefaultPulse = 0x80082020;

// The first pages: codes 3 to 18 through the table, any other the title.
constexpr uint32_t kFirstPageTable = 0x80054e0c;
constexpr uint32_t kFirstTableCode = 3, kFirstTableCodes = 16;
constexpr uint32_t kNoMusic = 0xFFFFFFFF;
enum class Extra { kNone, kNextDay, kFlagPage };
struct FirstPage {
  uint32_t block;
  uint32_t page, track;
  Extra extra;
  uint32_t name;
};
constexpr FirstPage kFirstPages[] = {
    {0x80023550, 9, 3, Extra::kNone, 0x80054d44},
    {0x80023580, 10, 3, Extra::kNone, 0x80054d54},
    {0x800235b0, 11, 3, Extra::kNone, 0x80054d64},
    {0x800235e0, 13, 3, Extra::kNone, 0x80054d74},
    {0x80023610, 44, 3, Extra::kNextDay, 0x80054d80},
    {0x80023648, 18, 3, Extra::kNone, 0x80054d8c},
    {0x80023678, 19, 3, Extra::kFlagPage, 0x80054d9c},
    {0x800236cc, 39, 3, Extra::kNone, 0x80054db0},
    {0x800236fc, 40, 3, Extra::kNone, 0x80054dc0},
    {0x8002372c, 33, 3, Extra::kNone, 0x80054dcc},
    {0x8002375c, 1, 1, Extra::kNone, 0x80054ddc},
    {0x8002378c, 12, 3, Extra::kNone, 0x80054de4},
    {0x800237bc, 3, 0, Extra::kNone, 0x80054dec},
    {0x800237ec, kPageTitle, kNoMusic, Extra::kNone, 0x80054dfc},
};
constexpr const FirstPage& kTitleFirstPage = kFirstPages[std::size(kFirstPages) - 1];
constexpr uint32_t kFlagPageByte = kTamenuCareer + kCareerFlags + 3;

void set_page(uint32_t id) {
  sh(kPagePrevious, lhu(kPageId));
  sh(kPageId, id);
}

}  // namespace

// the first link flag = a0
void tamenu_80018600(CPU* cpu) {
  charge(cpu, 2);
  sb(kLinkFlagA, cpu->a0());
}

// the second link flag = a0
void tamenu_8001860c(CPU* cpu) {
  charge(cpu, 2);
  sb(kLinkFlagB, cpu->a0());
}

// v0 = |(a0 & 511) - 255|: a triangle wave of period 512, lowest at 255
void tamenu_800186bc(CPU* cpu) {
  charge(cpu, 6);
  int32_t n = int32_t(cpu->a0() & kWaveMask) - int32_t(kWaveMid);
  ret(cpu, uint32_t(n < 0 ? -n : n));
}

// forgets the car picture last loaded
void tamenu_8001fa08(CPU* cpu) {
  charge(cpu, 8);
  for (uint32_t i = 0; i < kLastPictureBytes; ++i) sb(kLastPicture + i, 0);
  sw(kLastPictureCar, 0xFFFFFFFF);
}

// keeps a copy of the first 2,176 bytes of main RAM
void tamenu_80023484(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kLowCopyFlag, 0);
  CALL_RA(tamenu_800454ec, 0x800234a4, kLowCopy, 0u, kLowCopyBytes);
  f.leave();
}

// opens the first page of code a0: its page id, its music, the day counted
// on page 44, the second link flag on page 19, then the page interpreted
void tamenu_80023520(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t code = cpu->a0();
  const FirstPage* page = &kTitleFirstPage;
  if (code - kFirstTableCode < kFirstTableCodes) {
    uint32_t target = lw(kFirstPageTable + 4 * (code - kFirstTableCode));
    page = nullptr;
    for (const FirstPage& p : kFirstPages)
      if (p.block == target) page = &p;
    if (page == nullptr) {
      f.leave();
      rt_jump(cpu, target);
      return;
    }
  }
  charge(cpu, 6);
  set_page(page->page);
  if (page->track != kNoMusic) CALL_RA(tamenu_80012504, page->block + 0x18, page->track);
  if (page->extra == Extra::kNextDay) {
    uint32_t day = kTamenuCareer + kCareerDay;
    sw(day, lw(day) + 1);
  } else if (page->extra == Extra::kFlagPage) {
    sb(kLinkFlagB, 1);
    if (lbu(kFlagPageByte) == 1) sb(kLinkFlagB, 0);
  }
  CALL_RA(tamenu_8001bd48, page->block + 0x28, page->name);
  f.leave();
}
