// ShopItem: what a shop page offers (the part or the car shown), and the
// item the current-car view of a page link fills; the cells of the offered
// item's panel.
#pragma once

#include <cstdint>

constexpr uint32_t kShopItemKind = 9;      // uint8: 2 a car
constexpr uint32_t kShopItemCar = 10;      // int16: the car's catalogue index
constexpr uint32_t kShopItemRecord = 12;   // the car's catalogue record
constexpr uint32_t kShopItemIsCar = 2;

constexpr uint32_t kViewItem = 0x800824b4;     // the ShopItem of the current-car view
constexpr uint32_t kCurrentShopItem = 0x80082440;  // the shop page's ShopItem, 0 none

// The offered item's panel: owned and unavailable flags, the car view's
// flag and turn step, the car's power without and with the part.
constexpr uint32_t kShopOwned = 0x80058500, kShopUnavailable = 0x80058501;
constexpr uint32_t kShopCarView = 0x80058504;
constexpr uint32_t kShopTurnStep = 0x80058506;  // int16
constexpr uint32_t kShopPowerBefore = 0x80082364, kShopPowerAfter = 0x800823d4;  // uint16
