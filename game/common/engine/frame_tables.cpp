// The two display buffers' ordering tables, the segments screens divide them
// into (one run of entries per layer, in key order), and the prim buffers the
// frame's GPU packets are written to: set-up, the preparation of a buffer at
// frame start, the tables' drawing starts, and the switch of the prim buffer.
#include "game/common/sdk/sys/display_state.h"
#include "game/common/engine/frame_lib.h"
#include "game/common/engine/order_table.h"
#include "game/common/engine/prim_buffer.h"
#include "game/hooks/course_draw.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

namespace {

// The address of the last entry of buffer i's table, where its drawing starts.
uint32_t table_last(const FrameLib& lib, uint32_t i) {
  return lw(lib.tables + kTablesBase + 4 * i) + 4 * lw(lib.tables + kTablesLength) - 4;
}

// Switches the prim buffer to buffer i: the write pointer back to its start.
// Gives the buffer's end.
uint32_t switch_prim(const FrameLib& lib, uint32_t i) {
  uint32_t p = lib.prim_buffer;
  uint32_t start = lw(p + kPrimStarts + 4 * i), end = start + lw(p + kPrimSize);
  sw(p + kPrimIndex, i);
  sw(p + kPrimWrite, start);
  sw(p + kPrimEnd, end);
  return end;
}

}  // namespace

namespace frame {

// sets the two tables up: bases a0 and a1, a2 entries each, no segments;
// the tables are not cleared
void table_setup(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 6);
  uint32_t t = lib.tables;
  sw(t + kTablesSegments, 0);
  sw(t + kTablesBase, cpu->a0());
  sw(t + kTablesBase + 4, cpu->a1());
  sw(t + kTablesUsed, 0);
  sw(t + kTablesLength, cpu->a2());
}
TA_LIB_COPIES(frame::table_setup, tamain_80078a70, taos_8002f2fc, tamenu_80036a84, taend_800140a0, boot_80011c00);

// sets the tables up as the table set-up does, then clears both
void buffers_reset(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.table_setup, cpu->a0(), cpu->a1(), cpu->a2());
  lib_call(cpu, lib.prepare_buffers, 2);
  f.leave();
}
TA_LIB_COPIES(frame::buffers_reset, tamain_8006f058, taos_8002a114, tamenu_80032890, taend_800125f4, boot_800111dc);

// prepares the work buffer (a0 = 0), the drawn buffer (1), or buffer 0 and
// then buffer 1 (2); any other a0 prepares nothing
void prepare_buffers(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  switch (cpu->a0()) {
    case 0: lib_call(cpu, lib.prepare_buffer, lw(lib.display_state + kDisplayWorkIndex)); break;
    case 1: lib_call(cpu, lib.prepare_buffer, lw(lib.display_state + kDisplayDrawnIndex)); break;
    case 2:
      lib_call(cpu, lib.prepare_buffer, 0);
      lib_call(cpu, lib.prepare_buffer, 1);
      break;
    default: break;
  }
  f.leave();
}
TA_LIB_COPIES(frame::prepare_buffers, tamain_8006c3f0, taos_8002f31c, tamenu_800327f4, taend_800140c0, boot_80011c20);

// clears buffer a0's table and points every segment at its entries in it
void prepare_buffer(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t i = cpu->s(0) = cpu->a0();
  uint32_t t = lib.tables;
  lib_call(cpu, lib.clear_table, lw(t + kTablesBase + 4 * i), lw(t + kTablesLength));
  i = cpu->s(0);
  for (uint32_t seg = lw(t + kTablesSegments); seg != 0; seg = lw(seg + kSegNext)) {
    sw(seg + kSegCurrent, lw(seg + kSegEntries + 4 * i));
    loop_edge(cpu, 7, 0x80070220);
  }
  f.leave();
}
TA_LIB_COPIES(frame::prepare_buffer, tamain_80070220, taos_80038c48, tamenu_80036a08, taend_800156a8, boot_80012aac);

// registers the segment a0 (key and count filled) after every segment whose
// key is not greater, and lays the segments out again; v0 = 1, or 0 with
// nothing changed when the tables have no room for its entries
void add_segment(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t t = lib.tables, s = cpu->a0();
  uint32_t used = lw(t + kTablesUsed) + lw(s + kSegCount);
  if (lw(t + kTablesLength) < used) {
    ret(cpu, 0);
    f.leave();
    return;
  }
  sw(t + kTablesUsed, used);
  int32_t key = int32_t(lw(s + kSegKey));
  uint32_t prev = 0, next = lw(t + kTablesSegments);
  while (next != 0 && int32_t(lw(next + kSegKey)) <= key) {
    prev = next;
    next = lw(next + kSegNext);
    loop_edge(cpu, 6, 0x8006f818);
  }
  sw(prev != 0 ? prev + kSegNext : t + kTablesSegments, s);
  if (next != 0) sw(next + kSegPrev, s);
  sw(s + kSegPrev, prev);
  sw(s + kSegNext, next);
  lib_call(cpu, lib.layout_segments);
  ret(cpu, 1);
  f.leave();
}
TA_LIB_COPIES(frame::add_segment, tamain_8006f818, taos_8002a3d0, tamenu_800328d8, taend_80012bac, boot_80011498);

// lays the segments out from both tables' bases in list order; each
// segment's current entry goes into table 0
void layout_segments(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 6);
  uint32_t t = lib.tables;
  uint32_t c0 = lw(t + kTablesBase), c1 = lw(t + kTablesBase + 4);
  for (uint32_t seg = lw(t + kTablesSegments); seg != 0; seg = lw(seg + kSegNext)) {
    sw(seg + kSegCurrent, c0);
    sw(seg + kSegEntries, c0);
    sw(seg + kSegEntries + 4, c1);
    uint32_t bytes = 4 * lw(seg + kSegCount);
    c0 += bytes;
    c1 += bytes;
    loop_edge(cpu, 11, 0x80078b80);
  }
}
TA_LIB_COPIES(frame::layout_segments, tamain_80078b80, taos_8002f3b8, tamenu_80036aa4, taend_80014270, boot_80011cbc);

// v0 = the drawing start (last entry) of the table of the buffer selector a0
void table_start(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 10);
  ret(cpu, table_last(lib, selected_buffer(lib.display_state, cpu->a0())));
}
TA_LIB_COPIES(frame::table_start, tamain_8006f018);

// v0 = the drawing start (last entry) of buffer a0's table
void table_start_of(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 8);
  ret(cpu, table_last(lib, cpu->a0()));
}
TA_LIB_COPIES(frame::table_start_of, tamain_80078a48, taos_8003a498, tamenu_8003ec80, taend_80015724, boot_80012e70);

// starts the drawing of the table of the buffer selector a0
void draw_buffer(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.draw_table, selected_buffer(lib.display_state, cpu->a0()));
  f.leave();
}
TA_LIB_COPIES(frame::draw_buffer, tamain_80078b40, taos_8002f4e4, tamenu_80032368, taend_80012d38, boot_80011de8);

// sets the two prim buffers up: starts a0 and a1, a2 bytes each; the write
// pointer waits for the next switch
void prim_setup(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 4);
  uint32_t p = lib.prim_buffer;
  sw(p + kPrimStarts, cpu->a0());
  sw(p + kPrimStarts + 4, cpu->a1());
  sw(p + kPrimSize, cpu->a2());
}
TA_LIB_COPIES(frame::prim_setup, tamain_8006f080, taos_8002a13c, tamenu_800328b8, taend_8001261c, boot_80011204);

// switches the prim buffer to buffer a0: the write pointer back to its
// start; v0 = its end
void prim_switch(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 9);
  ret(cpu, switch_prim(lib, cpu->a0()));
}
TA_LIB_COPIES(frame::prim_switch, boot_80012e34, taos_8003a45c, tamenu_80040438, taend_800157a0);

// switches the prim buffer to the buffer selector a0 names (the switch
// written in line); v0 = its end
void page_switch(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 14);
  ret(cpu, switch_prim(lib, selected_buffer(lib.display_state, cpu->a0())));
}
TA_LIB_COPIES(frame::page_switch, taos_80038cc4, tamenu_8003e630, taend_80014430, boot_80012b50);

// queues the drawing of buffer a0's table from its last entry; v0 as the
// list draw gives it
void draw_table(CPU* cpu, const FrameLib& lib) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  lib_call(cpu, lib.draw_list, table_last(lib, cpu->a0()));
  f.leave();
}
TA_LIB_COPIES(frame::draw_table, tamain_800702d8, boot_80012c04, taos_80038d50, tamenu_8003696c, taend_800143e0);

}  // namespace frame

// The prim-buffer switch, patched: the race enhancements run around it.
void tamain_8007029c_orig(CPU* cpu) { frame::prim_switch(cpu, kTamainFrameLib); }

// the prim-buffer switch's entry: the whole-track patch, which Preservation+
// keeps, chooses the frame's projection and may move the buffers
void tamain_8007029c(CPU* cpu) {
  hook_stub(cpu, hook_prim_buffer, tamain_8007029c_orig, HookGate::kOffInPreservationOnly);
}

// switches the prim buffer to the buffer selector a0 names
void tamain_80078bd0(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8007029c, kCallRa, selected_buffer(kTamainFrameLib.display_state, cpu->a0()));
  f.leave();
}
