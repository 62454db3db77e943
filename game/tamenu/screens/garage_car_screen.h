// The garage car screen's cells: the current car over a dealer's page
// (page ids 100 to 109), its 3D view and the names its sale hands on.
#pragma once

#include <cstdint>

constexpr uint32_t kDealerCarView = 0x80070938;  // word: 1 while the current car is shown
constexpr uint32_t kDealerPage = 0x8007093c;     // word: the page id opened for (low half)
constexpr uint32_t kDealerMake = 0x80070940;     // int16: the dealer's make code
constexpr uint32_t kDealerTurnStep = 0x80070942;  // int16: the car's turn per frame (data)
constexpr uint32_t kDealerNames = 0x8009ac4c;    // text: the car's two names
// The names' room: 128 bytes, short of the card screens' cells.
constexpr uint32_t kDealerNamesRoom = 128;
constexpr uint32_t kDealerHandler = 0x80026874;
