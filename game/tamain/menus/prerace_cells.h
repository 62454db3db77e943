// Cells of the race executable's pre-race screens (the before-race menu,
// the car-settings menu, the entry list and the parts screens they open):
// the outcome the settings run hands back to the race flow, the menus'
// records and descriptors in the executable's data, and the texts those
// screens draw. The parts screens' own records are game/tamain/settings/'s.
#pragma once

#include <cstdint>

// The pre-race outcome (signed byte): the settings run's mode, then what
// the before-race menu leaves (1, 0, or 255 read as -1).
constexpr uint32_t kPreraceOutcome = 0x800bea54;
constexpr uint32_t kOutcomeSettingsFirst = 2;  // the run started in the car-settings menu

// The shared state byte: the before-race menu's question state and the
// parts menus' level (each screen's init sets it to 0).
constexpr uint32_t kPreraceState = 0x800b5344;
// Before-race states: the list, question A, question B (from A, or
// directly), question C.
constexpr uint32_t kStateList = 0, kStateA = 1, kStateBFromA = 2, kStateB = 3, kStateC = 4;

// Byte: a settings load was asked for and the car is not recomputed yet.
constexpr uint32_t kSettingsRecompute = 0x800b53b6;

// The screens' descriptors.
constexpr uint32_t kBeforeRaceScreen = 0x80092c90;
constexpr uint32_t kCarSettingsScreen = 0x80092cdc;
constexpr uint32_t kPartsSettingsScreen = 0x80092cf8;
constexpr uint32_t kSliderScreen = 0x80092d20;
constexpr uint32_t kChangePartsScreen = 0x80092d3c;
constexpr uint32_t kChooserScreen = 0x80092d68;
constexpr uint32_t kEntryListScreen = 0x80092d84;
constexpr uint32_t kAfterQuestionsScreen = 0x800921b4;  // pushed after the last question
constexpr uint32_t kCardScreen = 0x800922b4;

// The race cells the header and the entry list read.
constexpr uint32_t kRaceCarName = 0x800b63f4;      // int16: the race car's name number
constexpr uint32_t kAltCourseLabel = 0x800bd50a;   // shown for the course in race kind 5
constexpr uint32_t kRaceKindOwnLabel = 5;
constexpr uint32_t kUnitsFlag = 0x800c4c6d;        // byte: 0 weights in pounds, else kilograms

// The menus' buttons: directions, confirm and back.
constexpr uint32_t kPadUp = 0x0010, kPadRight = 0x0020, kPadDown = 0x0040, kPadLeft = 0x0080;
constexpr uint32_t kPadDirections = 0x00F0;
constexpr uint32_t kPadConfirm = 0x6000, kPadBack = 0x9000;

// The menu sounds the pre-race screens play.
constexpr uint32_t kFxMove = 0, kFxSwitch = 1, kFxLeave = 2, kFxCancel = 3, kFxOpen = 4, kFxEnter = 5,
                   kFxBuzz = 6;

// The menu music of the pre-race screens.
constexpr uint32_t kPreraceMusic = 16;
