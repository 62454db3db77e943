// tamenu's card layer started against the run time's card: a fresh card
// image in a folder of the test program's own, then the card layer's data
// (synthetic, plausible: the device path's format, the status step's
// table, the event table whose first four rows take the software class and
// the last four the hardware class) and the starts main makes: the card
// BIOS and its service, the BIOS card file system and the eight events.
#pragma once

#include "tests/game/tamenu/tamenu_kit.h"

#include <cstdint>
#include <string>

// The status step's targets in tamenu's card layer.
constexpr uint32_t kCardStepHigh = 0x80040bdc, kCardStepLow = 0x80040be4,
                   kCardStepIdle = 0x80040bf8;

// The card layer's data as the executable holds it.
void plant_card_layer_data();
// A fresh card in `folder`, the card layer's data, and its starts.
void start_card_layer(const std::string& folder);

// A run of tamenu's screens on the run time's card: tamenu as main with the
// clock and its interrupt manager started, the card layer on a fresh card in
// the folder card_folder(), the heap over 256 KB from 0x80120000. Skipped
// while the card requests are not translated: a SetUp after this one's
// returns when IsSkipped().
class TamenuCardRunTest : public TamenuMainTest {
 protected:
  bool watches_taos_cells() const override { return false; }  // tamenu's tables lie there
  virtual const char* card_folder() const = 0;
  void SetUp() override;
};
