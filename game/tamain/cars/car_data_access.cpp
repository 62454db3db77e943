// The settings, parts and card screens' way into the car data block at its
// load area: a section's first record and record count, a catalogue car's
// name; and the mark that the course in the shared load area is gone.
#include "game/common/cars/car_data.h"
#include "game/tamain/course/course_data.h"
#include "runtime/guest.h"

// the address of the car name of catalogue car a0 (from 1)
void tamain_8001eb3c(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t entry = car_section(kCarDataLoadArea, kCarSectionCatalogue) + kCarSectionRecords +
                         kCatalogueSize * (cpu->a0() - 1);
  const uint32_t car = CALL_RA(tamain_8006b808, kCallRa, entry + kCatalogueCode);
  ret(cpu, CALL_RA(tamain_8006c1ac, kCallRa, car));
  f.leave();
}

// the address of section a0's first record
void tamain_8001eb94(CPU* cpu) {
  charge(cpu, 7);
  ret(cpu, car_section(kCarDataLoadArea, cpu->a0()) + kCarSectionRecords);
}

// section a0's record count
void tamain_8001ebc4(CPU* cpu) {
  charge(cpu, 7);
  ret(cpu, lhu(car_section(kCarDataLoadArea, cpu->a0()) + kCarSectionCount));
}

// the next course load reads its file again: the car data took the area
void tamain_80024d08(CPU* cpu) {
  charge(cpu, 3);
  sw(kLoadedCourse, 0xFFFFFFFF);
}
