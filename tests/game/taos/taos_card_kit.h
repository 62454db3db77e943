// The arcade executable's card through the real run time: a fresh card image
// in the test program's own folder, taos's card library data as its copy
// would plausibly hold it (synthetic, not the disc's: the device path's
// format, the status step's table, the listing's pattern, the event table
// with completion, error, time-out and new-card specs for the software and
// hardware classes), and main's steps that start the interrupt manager,
// the card BIOS and service and open the eight card events.
#pragma once

#include "settings/config.h"
#include "tests/game/taos/taos_kit.h"

#include <optional>
#include <string>

namespace taoscard {

constexpr uint32_t kState = 0x800737ca, kResult = 0x800737cc, kLoaded = 0x800737ce;
constexpr uint32_t kEvents = 0x80073764, kDescriptors = 0x8007aab0, kIdleCell = 0x8007aadc;
constexpr uint32_t kPathFormat = 0x8004cc0c, kStepTable = 0x8004cc1c, kListPattern = 0x8004cc4c;
constexpr uint32_t kHigh = 0x8003afbc, kLow = 0x8003afc4, kIdle = 0x8003afd8;
constexpr uint32_t kIdleAt = 0x80110800;  // the caller's idle routine

// taos's card library data: the format engine's tables, the device path's
// format, the status step's table, the listing's pattern, the event table.
void plant_card_data();

// The card manager's result table, as the game's would plausibly say it:
// ready, failed, no card and a new card elsewhere copied into the card
// work; none and the new card acknowledged kept.
void plant_status_copies();

}  // namespace taoscard

class TaosCardRunTest : public TaosMainTest {
 protected:
  // The game's own card work: the autosave, which the host frame of each
  // vertical blank ticks, is off.
  void SetUp() override {
    TaosMainTest::SetUp();
    saved_autosave_ = g_cfg.autosave;
    g_cfg.autosave = 0;
  }
  void TearDown() override {
    g_cfg.autosave = saved_autosave_;
    TaosMainTest::TearDown();
  }
  // The card image cards/<folder>/card1.mcd made afresh and the card
  // started; the card waits call the stand-in idle routine.
  void start_card(const std::string& folder);
  std::string card_path_;
  std::optional<StandIn> idle_;  // planted after the reset

 private:
  uint8_t saved_autosave_ = 0;
};
