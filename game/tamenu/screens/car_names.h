// A garage car's catalogue record and the texts its name selectors pick
// from the catalogue section's name lists.
#pragma once

#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "runtime/guest.h"

#include <cstdint>

// Catalogue record n of the car data block: car number n of a garage record
// as the screens keep the garage (the working form).
inline uint32_t catalogue_record_of(uint32_t n) {
  uint32_t block = lw(kTamenuCarDataBlock);
  uint32_t section = block + lw(block + kCarDataDirectory + kCarDataDirEntrySize * kCarSectionCatalogue);
  return section + kCarSectionRecords + kCatalogueSize * n;
}

// The catalogue record of the garage car at `car` (CareerState +428 on): its
// car number is the record's index.
inline uint32_t catalogue_of_garage(uint32_t car) {
  return catalogue_record_of(lhu(car + kGarageParts) & kGarageCarNumberMask);
}

// The catalogue record of the shown car's GarageCarRecord at `car` (the
// specification record 0x80080c38 and the records the car pages are opened
// with): its car number is one above the record's index, as in a save.
inline uint32_t catalogue_of_spec(uint32_t car) {
  return catalogue_record_of((lhu(car + kGarageParts) & kGarageCarNumberMask) - 1);
}

// The text the selector word at `catalogue + at` picks: list number in its
// upper half, item in its lower half; the text follows the item's length byte.
inline uint32_t catalogue_text(CPU* cpu, uint32_t catalogue, uint32_t at) {
  uint32_t block = lw(kTamenuCarDataBlock);
  uint32_t section = block + lw(block + kCarDataDirectory + kCarDataDirEntrySize * kCarSectionCatalogue);
  uint32_t ref = lw(catalogue + at);
  uint32_t list = lw(lw(section + kCarSectionEnd) + kCarTrailerGroupAt + 4 * (ref >> kCarTextRefGroupShift));
  return CALL_RA(tamenu_80031fd4, kCallRa, list, ref & kCarTextRefTextMask) + 1;
}
