#include "tests/game/tamain/cards/card_manager_kit.h"

#include "runtime/guest.h"

namespace cardmgr {

namespace {

// The handler of each state, as the handlers' guards and the states they
// enter pair them; states 5 and 6 either way.
constexpr uint32_t kHandlerOf[51] = {
    0x8003e124, 0x8003e19c, 0x8003e4f4, 0x8003e4e4, 0x8003e4ec, 0x8003f4b0, 0x8003e4fc, 0x8003f4f8, 0x8003f518,
    0x8003f54c, 0x8003f378, 0x8003f3c0, 0x8003f3e0, 0x8003f450, 0x8003f460, 0x8003f13c, 0x8003f184, 0x8003f1a4,
    0x8003f2d0, 0x8003f320, 0x8003f330, 0x8003f12c, 0x8003f12c, 0x8003ed28, 0x8003ed48, 0x8003edec, 0x8003eda4,
    0x8003ee90, 0x8003ef48, 0x8003efd0, 0x8003eff0, 0x8003f06c, 0x8003f07c, 0x8003ee34, 0x8003ee54, 0x8003f0cc,
    0x8003f12c, 0x8003e638, 0x8003e69c, 0x8003e8ec, 0x8003e9e8, 0x8003ea08, 0x8003e504, 0x8003e524, 0x8003e584,
    0x8003e5dc, 0x8003e5fc, 0x8003ebc0, 0x8003ebb0, 0x8003ec20, 0x8003ec40};

// A plausible entry action of each state: the lists' and keyboards' own,
// the format question's, and a reset of its question for each message or
// question (with the refusal sound where something went wrong).
constexpr uint32_t kEntryOf[51] = {
    0x8003dc78, 0x8003dc94, 0x8003dce8, 0x8003dcc4, 0x8003dca4, 0x8003dd04, 0x8003dd20, 0x8003df90, 0x8003df90,
    0x8003dd3c, 0x8003dd8c, 0x8003df90, 0x8003df90, 0x8003dd60, 0x8003ddf8, 0x8003ddb0, 0x8003df90, 0x8003df90,
    0x8003df90, 0x8003ddcc, 0x8003dec0, 0x8003de1c, 0x8003de1c, 0x8003df90, 0x8003df90, 0x8003dee4, 0x8003de9c,
    0x8003de70, 0x8003de84, 0x8003df90, 0x8003df90, 0x8003de54, 0x8003df70, 0x8003df90, 0x8003df90, 0x8003de40,
    0x8003dd60, 0x8003df08, 0x8003df24, 0x8003df54, 0x8003df90, 0x8003df64, 0x8003df90, 0x8003df90, 0x8003dd8c,
    0x8003df90, 0x8003df90, 0x8003df78, 0x8003de54, 0x8003df90, 0x8003df90};

// A plausible dialog block of each state.
constexpr uint32_t kBlockOf[51] = {
    0x8003f700, 0x8003f76c, 0x8003f804, 0x8003f7ac, 0x8003f820, 0x8003fa70, 0x8003fa18, 0x8003fad0, 0x8003faec,
    0x8003f874, 0x8003f83c, 0x8003f858, 0x8003f858, 0x8003f8ac, 0x8003f890, 0x8003f9a0, 0x8003f928, 0x8003f928,
    0x8003f928, 0x8003f968, 0x8003f984, 0x8003fb9c, 0x8003fc40, 0x8003fb08, 0x8003fb08, 0x8003f904, 0x8003fb24,
    0x8003fbb8, 0x8003fbe8, 0x8003fc78, 0x8003fc78, 0x8003fe0c, 0x8003fb40, 0x8003fc5c, 0x8003fc5c, 0x8003fc14,
    0x8003fe0c, 0x8003fc94, 0x8003fcb4, 0x8003fcf0, 0x8003fd1c, 0x8003fd1c, 0x8003f9fc, 0x8003f9fc, 0x8003fec0,
    0x8003ff2c, 0x8003ff2c, 0x8003fb40, 0x8003fe0c, 0x8003f928, 0x8003f928};

constexpr uint32_t kCopy = 0x8003dfe4, kKeep = 0x8003dfe8;

}  // namespace

void plant_tables(bool format_at_5) {
  for (uint32_t s = 0; s < 51; ++s) {
    sw(kHandlers + 4 * s, kHandlerOf[s]);
    sw(kEntries + 4 * s, kEntryOf[s]);
    sw(kDialogBlocks + 4 * s, kBlockOf[s]);
  }
  if (!format_at_5) {
    sw(kHandlers + 4 * 5, 0x8003e4fc);
    sw(kHandlers + 4 * 6, 0x8003f4b0);
  }
  // The card results the poll copies: ready, failed, no card, new card
  // elsewhere; not the none and the new card acknowledged.
  const uint32_t copies[6] = {kKeep, kCopy, kCopy, kCopy, kKeep, kCopy};
  for (uint32_t r = 0; r < 6; ++r) sw(kStatusCopies + 4 * r, copies[r]);
  const uint32_t inputs[5] = {0x80049b04, 0x80049d70, 0x80049ed4, 0x80049f9c, 0x8004a04c};
  const uint32_t titles[5] = {0x800bc33a, 0x800bc34e, 0x800bc360, 0x800bc379, 0x800bc389};
  for (uint32_t m = 0; m < 5; ++m) {
    sw(kListInputs + 4 * m, inputs[m]);
    sw(kListTitles + 4 * m, titles[m]);
  }
}

void plant_state_tables(uint32_t handlers, uint32_t entries, uint32_t code_shift) {
  for (uint32_t s = 0; s < 51; ++s) {
    sw(handlers + 4 * s, kHandlerOf[s] - code_shift);
    sw(entries + 4 * s, kEntryOf[s] - code_shift);
  }
}

void plant_dialog_blocks(uint32_t blocks, uint32_t code_shift) {
  for (uint32_t s = 0; s < 51; ++s) sw(blocks + 4 * s, kBlockOf[s] - code_shift);
}

}  // namespace cardmgr
