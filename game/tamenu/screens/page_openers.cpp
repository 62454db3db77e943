// The page openers: a page id's file name, page code and maker number from
// the page table, the page id of a page name (which also makes it the
// current page), and the page of a screen code of the car and course
// screens, chosen through the executable's code table.
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/page_table.h"
#include "runtime/guest.h"

namespace {

// The names the id-of-name opener knows without the table.
constexpr uint32_t kTitleName = 0x80053454, kTitleIdleName = 0x80053460;
constexpr uint32_t kSavedName = 0x800a7794;  // in RAM, compared word-wise
constexpr uint32_t kNamedPages[] = {0x80053470, 0x80053484, 0x80053498, 0x800534ac,
                                    0x800534bc, 0x800534cc, 0x800534dc, 0x800534ec,
                                    0x80053500, 0x80053514, 0x8005352c, 0x80053540};

// The screen-code opener's table: a word for each code from 50 to 110, each
// the address of a case that names a page file (or, the last case, the page
// whose id is the code).
constexpr uint32_t kCodeTable = 0x8005371c;
constexpr uint32_t kFirstCode = 50, kCodes = 61;
struct CodeCase {
  uint32_t target, name;
};
constexpr uint32_t kByIdCase = 0x80015fec;
constexpr CodeCase kCodeCases[] = {
    {0x80015e78, 0x80053554}, {0x80015e84, 0x800530f8}, {0x80015e90, 0x80053568},
    {0x80015e9c, 0x80053580}, {0x80015ea8, 0x800530b8}, {0x80015eb4, 0x80053594},
    {0x80015ec0, 0x800535ac}, {0x80015ecc, 0x80053078}, {0x80015ed8, 0x800535c0},
    {0x80015ee4, 0x800535d4}, {0x80015ef0, 0x80053038}, {0x80015efc, 0x800535e8},
    {0x80015f08, 0x80053600}, {0x80015f14, 0x80052ff8}, {0x80015f20, 0x80053614},
    {0x80015f2c, 0x80053628}, {0x80015f38, 0x80052fa8}, {0x80015f44, 0x80053640},
    {0x80015f50, 0x8005365c}, {0x80015f5c, 0x8005366c}, {0x80015f68, 0x80052f68},
    {0x80015f74, 0x80053680}, {0x80015f80, 0x80053694}, {0x80015f8c, 0x80052f34},
    {0x80015f98, 0x800536a8}, {0x80015fa4, 0x800536bc}, {0x80015fb0, 0x80052ee4},
    {0x80015fbc, 0x800536d4}, {0x80015fc8, 0x800536ec}, {0x80015fd4, 0x80052e94},
    {0x80015fe0, 0x80053704},
};

uint32_t entry(uint32_t i) { return kPageTable + kPageEntryBytes * i; }
int32_t entry_id(uint32_t i) { return int16_t(lhu(entry(i) + kPageEntryId)); }

// The byte `field` of the first entry whose id is `id`, 0 past the end marker.
uint32_t entry_byte(CPU* cpu, int32_t id, uint32_t field, uint32_t resume_pc) {
  for (uint32_t i = 0; entry_id(i) >= 0; ++i) {
    if (entry_id(i) == id) return lbu(entry(i) + field);
    loop_edge(cpu, 7, resume_pc);
  }
  return 0;
}

bool same(uint32_t compare_ra, uint32_t a, uint32_t b, bool word_wise, CPU* cpu) {
  uint32_t d = word_wise ? CALL_RA(tamenu_80045628, compare_ra, a, b)
                         : CALL_RA(tamenu_800457f4, compare_ra, a, b);
  return d == 0;
}

}  // namespace

// v0 = the file name of page id a0 from the page table, 0 when it is not there
void tamenu_80015ac0(CPU* cpu) {
  charge(cpu, 5);
  int32_t id = int32_t(cpu->a0());
  for (uint32_t i = 0; entry_id(i) >= 0; ++i) {
    if (entry_id(i) == id) {
      ret(cpu, lw(entry(i) + kPageEntryName));
      return;
    }
    loop_edge(cpu, 8, 0x80015ac0);
  }
  ret(cpu, 0);
}

// v0 = the page code of page id a0, 0 when it is not in the table
void tamenu_80015b30(CPU* cpu) {
  charge(cpu, 4);
  ret(cpu, entry_byte(cpu, int32_t(cpu->a0()), kPageEntryCode, 0x80015b30));
}

// v0 = the page maker number of page id a0, 0 when it is not in the table
void tamenu_80015b6c(CPU* cpu) {
  charge(cpu, 4);
  ret(cpu, entry_byte(cpu, int32_t(cpu->a0()), kPageEntryMaker, 0x80015b6c));
}

// v0 = the page id of the page named a0 (664 for no name); a name makes its
// page the current one, the page it replaces the notice, and sets the page
// code and maker number
void tamenu_80015ba8(CPU* cpu) {
  charge(cpu, 6);
  uint32_t name = cpu->a0();
  if (name == 0) {
    ret(cpu, kPageNone);
    return;
  }
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = name;
  int32_t id = -1;
  if (same(0x80015bd4, name, kTitleName, false, cpu)) {
    id = kPageTitle;
  } else if (same(0x80015bf0, name, kTitleIdleName, false, cpu)) {
    id = kPageTitleIdle;
  } else if (same(0x80015c0c, name, kSavedName, true, cpu)) {
    id = kPageSaved;
  } else {
    for (uint32_t other : kNamedPages) {
      if (same(0x80015c28, name, other, false, cpu)) {
        id = kPageNamed;
        break;
      }
      charge(cpu, 3);
    }
  }
  if (id < 0) {
    id = 0;
    for (uint32_t i = 0; lw(entry(i) + kPageEntryName) != 0; ++i) {
      if (same(0x80015d90, cpu->s(0), lw(entry(i) + kPageEntryName), false, cpu)) {
        id = entry_id(i);
        break;
      }
      loop_edge(cpu, 7, 0x80015ba8);
    }
  }
  charge(cpu, 10);
  sh(kPagePrevious, lhu(kPageId));
  sh(kPageId, uint32_t(id));
  cpu->s(1) = uint32_t(id);
  sh(kPageFirstAttribute, CALL_RA(tamenu_80015b30, 0x80015dec, uint32_t(id)));
  sh(kPageSecondAttribute, CALL_RA(tamenu_80015b6c, 0x80015df8, cpu->s(1)));
  ret(cpu, cpu->s(1));
  f.leave();
}

// opens the page of screen code a0 (50 to 110 through the code table, any
// other code the page whose id it is) with the page interpreter; the page
// cells are the caller's
void tamenu_80015e48(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t code = cpu->a0(), name = 0;
  bool by_id = true;
  if (code - kFirstCode < kCodes) {
    uint32_t target = lw(kCodeTable + 4 * (code - kFirstCode));
    if (target != kByIdCase) {
      const CodeCase* hit = nullptr;
      for (const CodeCase& c : kCodeCases)
        if (c.target == target) hit = &c;
      if (hit == nullptr) {
        f.leave();
        rt_jump(cpu, target);
        return;
      }
      name = hit->name;
      by_id = false;
    }
  }
  if (by_id) name = CALL_RA(tamenu_80015ac0, 0x80015ff4, code);
  charge(cpu, 3);
  CALL_RA(tamenu_8001bd48, 0x80016004, name);
  f.leave();
}
