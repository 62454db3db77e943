// The release of a page's element: the node, its element and, for a table,
// every cell with the elements inside it, tables within cells to any depth.
#include "game/tamenu/pages/page_elements.h"
#include "runtime/guest.h"

// releases the node a0 with its element (a table's cells and contents first)
void tamenu_80028ac4(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t e = lw(cpu->s(0) + kNodeElement);
  if (lw(e + kElemKind) == kElemTable) {
    CALL_RA(tamenu_8002ada0, kCallRa, e);
    e = lw(cpu->s(0) + kNodeElement);
  }
  CALL_RA(tamenu_8004530c, kCallRa, e);
  CALL_RA(tamenu_8004530c, kCallRa, cpu->s(0));
  f.leave();
}

// releases the cells of the table element a0 with the elements in them; the
// table element itself stays
void tamenu_8002ada0(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  for (cpu->s(0) = lw(cpu->a0() + kTableCellFirst); cpu->s(0) != 0; cpu->s(0) = cpu->s(1)) {
    cpu->s(1) = lw(cpu->s(0) + kCellNext);
    for (uint32_t node = lw(cpu->s(0) + kCellElements); node != 0; node = cpu->s(2)) {
      cpu->s(2) = lw(node + kNodeNext);
      // A table inside a cell keeps its caption in a block of its own, as
      // the page's own tables do (the page's list clear frees theirs).
      uint32_t e = lw(node + kNodeElement);
      if (lw(e + kElemKind) == kElemTable && lw(e + kTableCaption) != 0)
        CALL_RA(tamenu_8004530c, kCallRa, lw(e + kTableCaption));
      CALL_RA(tamenu_80028ac4, kCallRa, node);
      loop_edge(cpu, 6, 0x8002ada0);
    }
    CALL_RA(tamenu_8004530c, kCallRa, cpu->s(0));
    loop_edge(cpu, 7, 0x8002ada0);
  }
  f.leave();
}
