// Cells of the race executable's menu framework that its screen runs and
// loaders share beyond the framework's record (kTamainMenuLib).
#pragma once

#include <cstdint>

// The launcher screen's ScreenDescriptor: every loader roots its run on it,
// and it pushes the screen named in the current-screen word.
constexpr uint32_t kLauncherScreen = 0x80092198;

// The pad records' repeat defaults: frames before a held button first
// repeats, and between repeats.
constexpr uint32_t kPadRepeatDelay = 0x800b1ad0, kPadRepeatPeriod = 0x800b1ad1;
