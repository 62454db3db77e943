// CarWashState: the car wash screen's cells (page 49): the spin step, the
// wash show's countdown, the dirt shown on the model and its step a frame,
// whether a car is shown, and the handler the car wash replaced.
#pragma once

#include <cstdint>

constexpr uint32_t kWashSpin = 0x80070944;       // int16: added to the turn angle each frame
constexpr uint32_t kWashCountdown = 0x80070946;  // int16: frames of the show left
constexpr uint32_t kWashDirtShown = 0x80070948;  // uint16
constexpr uint32_t kWashDirtStep = 0x8007094a;   // int16: the car's dirt / 225
constexpr uint32_t kWashCarShown = 0x8007094c;   // uint8: 1 when there is a car in use
constexpr uint32_t kWashSavedHandler = 0x8009accc;

constexpr uint32_t kWashHandler = 0x80026fb0;
constexpr uint32_t kWashSpinIdle = 5, kWashSpinShow = 400;
constexpr uint32_t kWashShowFrames = 225;
constexpr uint32_t kWashSoundEvery = 22;
constexpr int64_t kWashPrice = 5000;  // hundredths: 50 credits
