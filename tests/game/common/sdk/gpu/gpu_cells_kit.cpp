/*
 * Fills in the data cells that one copy of the graphics library reads, at places taken from `lib`
 * and the arguments, so the same body serves tamenu, taend or another copy with its own slot
 * table.
 */
#include "tests/game/common/sdk/gpu/gpu_cells_kit.h"

#include "tests/kit/guest_kit.h"

const GpuDriverSlot kTamenuGpuSlots[9] = {{2, 0x8004cbec},  {3, 0x8004c3ec},  {4, 0x8004cad8},
                                          {6, 0x8004cb50},  {7, 0x8004c858},  {8, 0x8004c61c},
                                          {11, 0x8004c30c}, {13, 0x8004d0fc}, {15, 0x8004d24c}};
const GpuDriverSlot kTaendGpuSlots[9] = {{2, 0x8001c0d8},  {3, 0x8001b8d8}, {4, 0x8001bfc4},
                                         {6, 0x8001c03c},  {7, 0x8001bd44}, {8, 0x8001bb08},
                                         {11, 0x8001b7f8}, {13, 0x8001c5e8}, {15, 0x8001c738}};

// `name` goes in last, 0x40 bytes below the cells: with more than 63 characters it would run into
// them.
void plant_gpu_copy_cells(const GpuLib& lib, const GpuDriverSlot (&slots)[9], uint32_t driver_table,
                          uint32_t print_at, const char* name) {
  // Slots are word indices: slot 15 goes to driver_table + 60. Slots not listed keep what memory
  // held.
  for (const GpuDriverSlot& s : slots) sw(driver_table + 4 * s.slot, s.at);
  sw(lib.cells + kCellDriverTable, driver_table);
  sw(lib.cells + kCellPrint, print_at);
  // One entry for each type 0 to 2, all alike, so the detected type does not change the size.
  for (uint32_t t = 0; t < 3; ++t) {
    sw(lib.cells + kCellVramWidths + 4 * t, 0x0400);  // 1,024 x 512 for every type
    sw(lib.cells + kCellVramHeights + 4 * t, 0x0200);
  }
  const uint32_t cells[][2] = {{kCellDataPort, 0x1F801810},    {kCellControlPort, 0x1F801814},
                               {kCellDma2Address, 0x1F8010A0}, {kCellDma2Block, 0x1F8010A4},
                               {kCellDma2Control, 0x1F8010A8}, {kCellDma6Address, 0x1F8010E0},
                               {kCellDma6Block, 0x1F8010E4},   {kCellDma6Control, 0x1F8010E8},
                               {kCellDmaEnable, 0x1F8010F0}};
  for (const auto& c : cells) sw(lib.cells + c[0], c[1]);
  sw(lib.cells + kCellOtTail, 0x00ffffff);  // the fixed packet behind the table closer
  put_str(lib.texts + kTextReset, "gpu library %s at %x");
  put_str(lib.cells - 0x40, name);
}
