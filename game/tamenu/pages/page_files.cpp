// The page files: the name directories built in place over a text of
// names, the lookup of a name, and the page load from the page archive into
// the page buffer.
#include "game/tamenu/pages/page_script.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <string>

namespace {

constexpr uint32_t kNewline = 10;

// The names a directory can hold before the cell that follows it (the page
// buffer, the sequence archive's cell, the page link list); a directory
// elsewhere is not bounded.
uint32_t directory_room(uint32_t dir) {
  switch (dir) {
    case kPageNames: return 1200;
    case kTamenuDataNames: return 1200;
    case kTamenuSequenceNames: return 30;
    default: return 0xFFFFFFFFu;
  }
}

std::string guest_name(uint32_t at) {
  std::string s;
  for (uint32_t i = 0; i < 64; ++i) {
    uint32_t c = lbu(at + i);
    if (c == 0) break;
    s += char(c);
  }
  return s;
}

// The records of an empty page: the terminating zero where they begin.
void empty_page() { sb(kPageBuffer + kScriptRecords, 0); }

}  // namespace

// builds the directory a0 in place over the text a1: each line ended by a
// newline is a name; an empty line or the text's end stops it
void tamenu_800230d0(CPU* cpu) {
  charge(cpu, 6);
  uint32_t dir = cpu->a0(), p = cpu->a1();
  uint32_t line = p, count = 0, room = directory_room(dir);
  for (uint32_t c; (c = lbu(p)) != 0; ++p) {
    if (c == kNewline) {
      sb(p, 0);
      if (p == line) break;
      if (count == room) {
        rt_log(0, "name directory %08x: more names than its %u, the rest left out", dir, room);
        break;
      }
      sw(dir + kDirNames + 4 * count, line);
      ++count;
      line = p + 1;
    }
    loop_edge(cpu, 8, 0x800230d0);
  }
  sw(dir + kDirCount, count);
}

// v0 = index of the first name of the directory a0 equal to a1, or -1
void tamenu_80023134(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  int32_t count = int32_t(lw(cpu->s(0) + kDirCount));
  uint32_t found = 0xFFFFFFFFu;
  for (cpu->s(2) = 0; int32_t(cpu->s(2)) < count; ++cpu->s(2)) {
    uint32_t name = lw(cpu->s(0) + kDirNames + 4 * cpu->s(2));
    if (CALL_RA(tamenu_800457f4, kCallRa, cpu->s(1), name) == 0) {
      found = cpu->s(2);
      break;
    }
    loop_edge(cpu, 9, 0x80023134);
  }
  ret(cpu, found);
  f.leave();
}

// loads the page named a0 from the page archive into the page buffer; v0 =
// the buffer. A name not in the directory, or an entry larger than the
// buffer, gives an empty page.
void tamenu_80023fc0(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t index = CALL_RA(tamenu_80023134, kCallRa, kPageNames, cpu->s(0));
  charge(cpu, 6);
  sw(kPageIndex, index);
  uint32_t archive = lw(kPageArchive);
  if (index == 0xFFFFFFFFu) {
    rt_log(0, "page \"%s\" is not in the page directory: shown empty", guest_name(cpu->s(0)).c_str());
    empty_page();
  } else {
    uint32_t size = lw(archive + kArchiveEntries + kArchiveEntryBytes * index + kEntryUnpacked);
    if (size > kPageBufferBytes) {
      rt_log(0, "page \"%s\" is %u bytes, more than the page buffer's %u: shown empty",
             guest_name(cpu->s(0)).c_str(), size, kPageBufferBytes);
      empty_page();
    } else {
      CALL_RA(tamenu_80034c68, kCallRa, archive, index, kPageBuffer);
    }
  }
  ret(cpu, kPageBuffer);
  f.leave();
}
