// The card manager's tables in tamain's data, planted for its tests: the
// handler, entry action and dialog block of each state, the card results
// the status poll copies, and the list inputs and titles by list mode.
// Synthetic: built from what the handlers expect of them (the guards and
// the states each handler enters), not the disc's.
#pragma once

#include <cstdint>

namespace cardmgr {

constexpr uint32_t kHandlers = 0x8008d0d8, kEntries = 0x8008ce70, kStatusCopies = 0x8008cf40;
constexpr uint32_t kDialogBlocks = 0x8008d1e8, kListInputs = 0x8008d1a8, kListTitles = 0x8008d1c0;

// The 128-byte units the data buffer holds behind the index record.
constexpr uint32_t kUnitsInBuffer = (0x1F000 - 6016) / 128;
static_assert(kUnitsInBuffer == 945);

// The tables; format_at_5 puts the format question on state 5 and the
// message of status 5 on 6, else the other way round.
void plant_tables(bool format_at_5 = true);

// The handler and entry-action tables alone, for a copy of the manager
// whose tables lie at `handlers` and `entries` and whose code lies
// `code_shift` below the race executable's.
void plant_state_tables(uint32_t handlers, uint32_t entries, uint32_t code_shift);
// The dialog block table alone, likewise, at `blocks`.
void plant_dialog_blocks(uint32_t blocks, uint32_t code_shift);

}  // namespace cardmgr
