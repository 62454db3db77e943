// tamenu's card layer started against the run time's card: a fresh card
// image in a folder of the test program's own, then the card layer's data
// (synthetic, plausible: the device path's format, the status step's
// table, the event table whose first four rows take the software class and
// the last four the hardware class) and the starts main makes: the card
// BIOS and its service, the BIOS card file system and the eight events.
#pragma once

#include <cstdint>
#include <string>

// The status step's targets in tamenu's card layer.
constexpr uint32_t kCardStepHigh = 0x80040bdc, kCardStepLow = 0x80040be4,
                   kCardStepIdle = 0x80040bf8;

void start_card_layer(const std::string& folder);
