// The career executable's CareerState (tamenu's at 0x8009b8f0) and the
// conversion of an image of it between the working and the saved form. The
// car count comes from the hand-over record or a card: whatever it holds,
// the conversions walk at most the 100 garage records and a negative count
// as none.
#pragma once

#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "runtime/log.h"

constexpr uint32_t kTamenuGarage = kTamenuCareer + kCareerGarage;
constexpr uint32_t kGarageCarWord = kGarageParts;  // uint16: the car number, colour on top

// The cars of the image at `image` that a conversion walks.
inline uint32_t career_cars_to_walk(uint32_t image) {
  int32_t count = int16_t(lhu(image + kCareerCarCount));
  if (count <= int32_t(kCareerMaxCars)) return count < 0 ? 0 : uint32_t(count);
  rt_log(0, "career state at %08x: car count %d, taken as %u", image, count, kCareerMaxCars);
  return kCareerMaxCars;
}

// Adds `delta` to the car number of each car of the image (+1: to the saved
// form, -1: to the working form); the colour bits above it go with the
// 16-bit word.
inline void career_shift_cars(CPU* cpu, uint32_t image, uint32_t delta, uint32_t resume_pc) {
  uint32_t cars = career_cars_to_walk(image);
  for (uint32_t i = 0; i < cars; ++i) {
    uint32_t car = image + kCareerGarage + kGarageCarSize * i + kGarageCarWord;
    sh(car, lhu(car) + delta);
    loop_edge(cpu, 9, resume_pc);
  }
}
