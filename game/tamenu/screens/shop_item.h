// ShopItem: what a shop page offers (the part or the car shown), and the
// item the current-car view of a page link fills; the cells of the offered
// item's panel.
#pragma once

#include <cstdint>

constexpr uint32_t kShopItemKind = 9;     // uint8: 2 a car
constexpr uint32_t kShopItemCar = 10;     // int16: the car's catalogue index
constexpr uint32_t kShopItemRecord = 12;  // the car's catalogue record
constexpr uint32_t kShopItemIsCar = 2;

constexpr uint32_t kViewItem = 0x800824b4;         // the ShopItem of the current-car view
constexpr uint32_t kCurrentShopItem = 0x80082440;  // the shop page's ShopItem, 0 none

// The offered item's panel: owned and unavailable flags, the car view's
// flag and turn step, the car's power without and with the part.
constexpr uint32_t kShopOwned = 0x80058500, kShopUnavailable = 0x80058501;
constexpr uint32_t kShopCarView = 0x80058504;
constexpr uint32_t kShopTurnStep = 0x80058506;                                   // int16
constexpr uint32_t kShopPowerBefore = 0x80082364, kShopPowerAfter = 0x800823d4;  // uint16

// --- The tuning shop's item records and cells.

// ShopItem (24 bytes): +0 and +16 cleared when filled; +8 valid flag; +9
// kind (2 a car, 15 to 35 a part kind); +10 the car number or the part's
// record index within its kind's section; +12 the data record.
constexpr uint32_t kShopItemValid = 8;
constexpr uint32_t kShopItemIndex = kShopItemCar;
constexpr uint32_t kShopItemBytes = 24;
constexpr uint32_t kShopCarItem = 0x80082024;    // the shop car page's car
constexpr uint32_t kShopPartOffer = 0x8008203c;  // the part the shop page offers

// Part kinds and their slots in a GarageCarRecord: kind k's fitted record
// index + 1 (0 none) at 2k - 26.
constexpr uint32_t kFirstPartKind = 15, kLastPartKind = 35;
constexpr uint32_t kPartKinds = kLastPartKind - kFirstPartKind + 1;
constexpr uint32_t part_slot(uint32_t kind) { return 2 * kind - 26; }

// The shop's cells: the purchase block and wrong-maker flags, the colour
// value a kind-30 fitting writes (the car view's colour toggle: 0 or 1).
constexpr uint32_t kShopBlocked = 0x80058502, kShopWrongMaker = 0x80058503;
constexpr uint32_t kShopColour = 0x80058508;  // int8

// The figures' work records: the car without and with the offered part,
// each a CarParameterBlock, and each car's results (uint16 power first).
constexpr uint32_t kShopParamsBefore = 0x80082054, kShopParamsAfter = 0x800821dc;
constexpr uint32_t kShopResultsBefore = kShopPowerBefore, kShopResultsAfter = kShopPowerAfter;
constexpr uint32_t kShopParamsBytes = 386;
constexpr uint32_t kShopWorkAreaBytes = 64;

// The part's display name and the result text built from it.
constexpr uint32_t kPartNameText = 0x80080708, kPartResultText = 0x80080688;
constexpr uint32_t kPartTextRoom = 128;

// The owned-parts bit arrays in the CareerState.
constexpr uint32_t kOwnedPartsArea = 0x8009e01c;
