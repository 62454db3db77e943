/*
 * Prepares the memory card layer for a test: a fresh card file on the host, the card tables in
 * guest memory, then the guest's own start-up routines in order. The fixture starts the clock and
 * interrupt manager before any of this.
 */
#include "tests/game/tamenu/card_layer_kit.h"

#include "card_layer_kit.routines.h"
#include "runtime/guest.h"
#include "runtime/memcard.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr uint32_t kEvents = 0x8007b58c, kPathFormat = 0x80055da0, kStepTable = 0x80055db0;
constexpr uint32_t kCardRunHeap = 0x80120000, kCardRunHeapBytes = 0x40000;
constexpr uint32_t kCardRequestEntry = 0x8001ba2c;  // the card requests' first routine

}  // namespace

void plant_card_layer_data() {
  put_str(kPathFormat, "bu%d%d:%s");
  const uint32_t table[11] = {kCardStepIdle, kCardStepLow,  kCardStepLow,  kCardStepLow,
                              kCardStepIdle, kCardStepIdle, kCardStepHigh, kCardStepIdle,
                              kCardStepHigh, kCardStepLow,  kCardStepLow};
  for (uint32_t s = 0; s < 11; ++s) sw(kStepTable + 4 * s, table[s]);
  const uint32_t specs[4] = {0x0004, 0x8000, 0x0100, 0x2000};
  for (uint32_t k = 0; k < 8; ++k) {
    // Entries are 12 bytes: class, spec, handler. Both classes share the four specs, so entry 5
    // gets 0xF0000011, 0x8000 and handler 0x800407f4.
    sw(kEvents + 12 * k, k < 4 ? 0xF4000001 : 0xF0000011);
    sw(kEvents + 12 * k + 4, specs[k & 3]);
    sw(kEvents + 12 * k + 8, 0x80040754 + 0x20 * k);  // handler k
  }
}

void start_card_layer(const std::string& folder) {
  namespace fs = std::filesystem;
  fs::path dir = fs::current_path() / "cards" / folder;
  std::error_code ec;
  // Whatever an earlier run left in the folder is deleted, so tests must not share a folder name.
  // A missing folder is no error here.
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  mc_init((dir / "card1.mcd").string());
  plant_card_layer_data();
  guest_call(tamenu_8004465c, {0});  // the card BIOS start-up, then the service
  guest_call(tamenu_800446c8);
  guest_call(tamenu_8004472c);  // the BIOS card file system
  guest_call(tamenu_80040854);  // the eight card events
}

void TamenuCardRunTest::SetUp() {
  TamenuMainTest::SetUp();
  start_clock();
  start_manager();
  // GTEST_SKIP returns from SetUp, so neither the card files nor the guest calls below are
  // reached.
  if (dispatch_lookup(kCardRequestEntry, nullptr) == nullptr) GTEST_SKIP() << "no card requests yet";
  start_card_layer(card_folder());
  guest_call(tamenu_8004522c, {kCardRunHeap, kCardRunHeapBytes});
}
