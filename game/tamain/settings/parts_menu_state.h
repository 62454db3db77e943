// The parts-settings and change-parts menus: their records and per-row
// tables in the executable's data, and PartsMenuState, the fixed cells both
// menus and their sub-screens share. A chosen row r of category c reads
// word 4 r or byte r of the category's table; a category with no column of
// its own takes the last. The level byte is game/tamain/menus/'s
// kPreraceState.
#pragma once

#include <cstdint>

// PartsMenuState.
constexpr uint32_t kPartsIcon = 0x800b5345;           // byte: the chosen row's icon
constexpr uint32_t kSettingsRowTexts = 0x800b5348;    // word: the chosen parts-settings row's descriptions
constexpr uint32_t kChangeRowTexts = 0x800b534c;      // word: the chosen change-parts row's descriptions
constexpr uint32_t kChosenSection = 0x800b53b4;       // byte: the chosen change-parts row's section
constexpr uint32_t kChosenSettingsRow = 0x800b53b5;   // byte

// The two menus' records (2,236 bytes apart).
constexpr uint32_t kSettingsBar = 0x800927c4, kChangeBar = 0x80093080;
constexpr uint32_t kSettingsCategories = 0x80092d14, kChangeCategories = 0x80092d58;  // PartsTable addresses
constexpr uint32_t kSettingsCategoryCount = 3, kChangeCategoryCount = 4;

// The parts-settings rows' tables (categories 0, 1, 2): the slider
// page's title, the row's SliderRecords, its descriptions, its icon and its
// slider count.
constexpr uint32_t kSettingsRowTitle[3] = {0x80092b58, 0x80092b70, 0x80092b78};
constexpr uint32_t kSettingsRowSliders[3] = {0x80092b28, 0x80092b40, 0x80092b48};
constexpr uint32_t kSettingsRowDescriptions[3] = {0x80092b7c, 0x80092b94, 0x80092b9c};
constexpr uint32_t kSettingsRowIcon[3] = {0x80092ba0, 0x80092ba8, 0x80092bac};
constexpr uint32_t kSettingsRowSliderCount[3] = {0x80092b18, 0x80092b20, 0x80092b24};
constexpr uint32_t kSliderTitle = 0x80092d24;  // the slider page's title word (descriptor +4)
constexpr uint32_t kSlidersShownMost = 2;

// The change-parts rows' tables (categories 0 to 3): the chooser's title,
// its choice items, their descriptions, the icon, the choice count and the
// part kind's car-data section (the sections' lists also give the
// parts-availability masks).
constexpr uint32_t kChangeRowTitle[4] = {0x80093584, 0x8009359c, 0x800935a8, 0x800935b8};
constexpr uint32_t kChangeRowItems[4] = {0x800934fc, 0x80093514, 0x80093520, 0x80093530};
constexpr uint32_t kChangeRowDescriptions[4] = {0x80093538, 0x80093550, 0x8009355c, 0x8009356c};
constexpr uint32_t kChangeRowIcon[4] = {0x800935c0, 0x800935c8, 0x800935cc, 0x800935d0};
constexpr uint32_t kChangeRowChoices[4] = {0x800934e8, 0x800934f0, 0x800934f4, 0x800934f8};
constexpr uint32_t kChangeRowSection[4] = {0x800935d4, 0x800935dc, 0x800935e0, 0x800935e4};
constexpr uint32_t kChangeRowCount[4] = {6, 3, 4, 2};  // the rows of each category's list

// The part chooser's GenMenu, its title word, its icons and section 34's
// unit-label table (8 bytes a row, the flags at +1).
constexpr uint32_t kChooserMenu = 0x80093574;
constexpr uint32_t kChooserTitle = 0x80092d6c;
constexpr uint32_t kChooserIcons = 0x80092fb4;
constexpr uint32_t kUnitLabels = 0x8009323c, kUnitLabelSize = 8, kUnitLabelFlags = 1;
