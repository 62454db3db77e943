/*
 * Writes synthetic tables into guest memory, runs the library's start-up routines over a fresh
 * card folder, and watches a second set of card cells for change. start_card_service plants first
 * and calls second, because the start-up routines run on what the tables hold. SetUp fills the
 * watched cells with poison_of, and TearDown works the same bytes out again from the addresses, so
 * no copy of them is kept.
 */
#include "tests/game/tamain/cards/card_tamain_kit.h"

#include "card_tamain_kit.routines.h"
#include "runtime/memcard.h"
#include "tests/game/common/sdk/intr/intr_kit.h"

#include <gtest/gtest.h>

namespace {

// taos's card cells: the flags and event table, CardStatus, the open file,
// the event descriptors, the idle routine and the start-up's return cells.
struct Range {
  uint32_t at, bytes;
};
constexpr Range kTaosCardCells[] = {{0x80073760, 100}, {0x800737c8, 10}, {0x80076408, 4}, {0x8007aab0, 32},
                                    {0x8007aadc, 4},   {0x80076d5c, 4},  {0x80076d6c, 4}};

// Address 0x80073760 gives 0x5A ^ 0xB0 = 0xEA; the shift makes an even address and the odd one
// after it share a byte.
uint8_t poison_of(uint32_t a) { return uint8_t(0x5A ^ (a >> 1)); }

}  // namespace

namespace tmcard {

void plant_step_table(const uint32_t (&handlers)[11]) {
  for (uint32_t s = 0; s < 11; ++s) sw(kStepTable + 4 * s, handlers[s]);
}

void plant_step_table() {
  plant_step_table({kStepIdle, kStepLow, kStepLow, kStepLow, kStepIdle, kStepIdle, kStepHigh, kStepIdle, kStepHigh, kStepLow, kStepLow});
}

void plant_event_table() {
  const uint32_t specs[4] = {0x0004, 0x8000, 0x0100, 0x2000};
  for (uint32_t k = 0; k < 8; ++k) {
    sw(kEvents + 12 * k, k < 4 ? 0xF4000001 : 0xF0000011);
    // Row 5 takes spec 5 & 3 = 1, 0x8000, and the handler 0xA0 bytes past the first.
    sw(kEvents + 12 * k + 4, specs[k & 3]);
    sw(kEvents + 12 * k + 8, kHandler0 + 0x20 * k);
  }
}

std::filesystem::path start_card_service(const std::string& folder, bool card_is_a_folder) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::current_path() / "cards" / folder;
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  if (card_is_a_folder) fs::create_directories(dir / "card1.mcd", ec);
  mc_init((dir / "card1.mcd").string());
  plant_tamain_intr_cells(kTable, false);
  plant_format_tables();
  put_str(kPathFormat, "bu%d%d:%s");
  put_str(kFormatName, "");
  put_str(kListPattern, "*");
  plant_step_table();
  plant_event_table();
  EXPECT_EQ(guest_call(tamain_8008a2b0).v0, 0x800b27f0u);  // interrupt manager
  guest_call(tamain_800825b0, {0});                        // card service, its second step
  guest_call(tamain_8008261c);
  guest_call(tamain_80082680);  // the card file system
  guest_call(tamain_8007a564);  // the eight card events
  return dir;
}

}  // namespace tmcard

void TamainCardTest::SetUp() {
  LibTest::SetUp();
  if (as_main()) {
    guest_reset(KitReset::kAsMain);
    make_resident(tamain_sig);
  }
  for (const Range& r : kTaosCardCells)
    for (uint32_t a = r.at; a < r.at + r.bytes; ++a) sb(a, poison_of(a));
}

void TamainCardTest::TearDown() {
  for (const Range& r : kTaosCardCells)
    for (uint32_t a = r.at; a < r.at + r.bytes; ++a)
      if (lbu(a) != poison_of(a)) {
        ADD_FAILURE() << std::hex << "a cell of taos's card library changed at 0x" << a;
        // Leaves the inner loop only, so a range reports its first changed cell and the next range
        // is still checked.
        break;
      }
  LibTest::TearDown();
}
