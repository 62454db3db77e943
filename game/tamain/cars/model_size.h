// The size header of a car model: the header of its first detail level's
// part (game/common/models/car_model.h), whose bounding box gives the car's front
// and rear lengths along its length axis in model units, scaled by the
// part's exponent. The start slots stand a car's nose on its slot with it.
#pragma once

#include "game/common/models/car_model.h"

#include <cstdint>

constexpr uint32_t kModelSizeHeader = kModelFirstLevel + 4;  // ModelFile: the address of the header
constexpr uint32_t kSizeRear = kPartBoxMin + 4;   // int16 the box's rear end, negative
constexpr uint32_t kSizeFront = kPartBoxMax + 4;  // int16 the box's front end
constexpr uint32_t kSizeExponent = kPartScale;    // int16 e: a model unit is 2^(e - 12) course units
