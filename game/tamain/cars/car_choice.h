// CarChoice: a player's car as the arcade side hands it over (6 bytes, two
// in the hand-over record, the first player's first). The same bytes hold
// two GarageCarRecords, 96 bytes apart, when a race is handed full cars: the
// caller of the race entry build says which form they are. Offsets are from
// the choice's start.
#pragma once

#include "game/common/cars/garage_car.h"
#include "game/tamain/tamain_data.h"

#include <cstdint>

constexpr uint32_t kCarChoices = kTamainHandover + kHandoverArcadeCar1;  // choice i at + 6 i
constexpr uint32_t kCarChoiceSize = 6;
constexpr uint32_t kHandedCars = kCarChoices;  // GarageCarRecord i at + 96 i
static_assert(kHandoverArcadeCar2 == kHandoverArcadeCar1 + kCarChoiceSize, "the second choice follows the first");

constexpr uint32_t kChoiceCar = 0;          // int16 car code table index
constexpr uint32_t kChoiceColour = 2;       // byte 0-15
constexpr uint32_t kChoiceDriverKind = 3;   // byte: the copy's kGarageDriverKind
constexpr uint32_t kChoiceGearboxMode = 4;  // byte: the copy's kGarageGearboxMode
constexpr uint32_t kChoiceSetupOption = 5;  // byte: the copy's kGarageSetupOption; non-zero takes
                                            //   the car's record from section 2, not section 1
