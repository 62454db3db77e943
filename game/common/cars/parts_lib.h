// The parts data as each executable links the stored-part check: the cells
// of its parts module, the table of where a section's part number lies in a
// GarageCarRecord, its car data block and the formats of the check's debug
// lines. The part check and the offsets of the owned-parts bits are the
// car data library's.
#pragma once

#include "game/calls_PartsLib.h"  // generated: the call slots and the records' names
#include "runtime/guest.h"

struct CarDataLib;

struct PartsLib {
  // This executable's copy of each routine, of the BIOS print stub and of
  // the car data's record count (generated).
  TA_CALL_SLOTS(PartsLib)

  const CarDataLib* cars;  // the part check; per section the offset of its owned-parts bits

  uint32_t current_car;   // word: the GarageCarRecord of the car the parts are for
  uint32_t owned_parts;   // word: the owned-parts bits, a run per section
  uint32_t part_offsets;  // byte per section: its part number's offset in a GarageCarRecord
  uint32_t car_data;      // the CarDataBlock

  // The debug lines: the check (section, part, bit), not owned, owned and
  // made for the car, owned but not made for it.
  uint32_t check_format;
  uint32_t not_owned_format;
  uint32_t fits_format;
  uint32_t misfit_format;
};

// The stored-part check's results.
constexpr uint32_t kPartValid = 0;
constexpr uint32_t kPartNotOwned = 0xFFFFFFFE;  // -2
constexpr uint32_t kPartOtherCar = 0xFFFFFFFD;  // -3: owned, made for another car
constexpr uint32_t kPartsAlwaysChecked = 34;   // the one section an exempt car is checked in

namespace parts {

// The records of car-data section s that a part number may name: the
// section's record count, or none for a section the car data does not have
// (a log line then).
uint32_t section_records(CPU* cpu, const PartsLib& lib, uint32_t s);

}  // namespace parts
