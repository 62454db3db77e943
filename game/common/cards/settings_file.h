// SettingsFile (14,436 bytes, two card blocks): up to 120 named car
// settings, each a SettingsSlot with a whole GarageCarRecord, behind a title
// frame and before the check value. The used slots are slots 0 to n - 1.
// The lists of them keep their rows behind the file in the same buffer.
#pragma once

#include <cstdint>

constexpr uint32_t kSettingsFileBytes = 14436;
constexpr uint32_t kSettingsSlots = 512;      // 120 slots of 116 bytes
constexpr uint32_t kSettingsCheck = 14432;    // check value of the bytes before it
constexpr uint32_t kSettingsSlotCount = 120;
constexpr uint32_t kSettingsListItems = 16384;   // from the file: the list's GenMenuItems
constexpr uint32_t kSettingsListStatus = 17376;  // from the file: a signed byte a row

// SettingsSlot (116 bytes).
constexpr uint32_t kSlotBytes = 116;
constexpr uint32_t kSlotName = 0;     // 18 bytes, zero-terminated
constexpr uint32_t kSlotCar = 18;     // 96-byte GarageCarRecord
constexpr uint32_t kSlotUsed = 114;   // signed 16 bits: 0 free, written 1
constexpr uint32_t kSlotNameChars = 17;

inline uint32_t settings_slot(uint32_t file, uint32_t i) { return file + kSettingsSlots + kSlotBytes * i; }

// The lists' rows: item kind 8 (no label) with the slot index at +4, the
// closing row's -2; their statuses.
constexpr uint32_t kSlotItemKind = 8;
constexpr uint32_t kSlotItemSlot = 4;
constexpr int32_t kClosingRowSlot = -2;
constexpr int32_t kRowLoadable = 0, kRowOtherCar = -1, kRowMisfit = -2;
constexpr int32_t kRowUsed = 1, kRowClosing = 2, kRowNewSlot = 3;
constexpr uint32_t kListVisibleRows = 4;
constexpr uint32_t kListPage = 10;           // rows the page buttons move
constexpr uint32_t kDeleteCountdown = 16;    // save-input calls from the confirmation to the delete

// Results of the list inputs beside the list input's own (gen_menu.h): the
// closing row, and a save list busy deleting or refusing.
constexpr uint32_t kListClosingRow = 120;
constexpr uint32_t kListBusy = 0xFFFFFFFD;
