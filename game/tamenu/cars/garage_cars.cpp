// The garage of the career: a bought car added from the dealer's list node
// (delivered as its default set-up, in the chosen colour, its parts marked
// as owned and the price paid kept), a sold car removed, and the marking of
// a garage car's fitted parts in the owned-parts bit sets.
//
// The car count comes from a hand-over record or a card: the add takes a
// negative count as none, and the remove refuses an index that names no car
// of the first 100.
#include "game/common/cars/car_data.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/garage_parts.h"
#include "game/tamenu/program/career_state.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kCareer = kTamenuCareer;
constexpr uint32_t kOwnedParts = kCareer + kCareerOwnedParts;

uint32_t slot(uint32_t i) { return kTamenuGarage + kGarageCarSize * i; }
uint32_t purchase(uint32_t i) { return kCareer + kCareerPurchases + 4 * i; }

}  // namespace

namespace career_cars {

void mark_owned_part(CPU* cpu, uint32_t section, uint32_t part) {
  if (part == 0) return;
  uint32_t base = CALL_RA(tamenu_80031ec4, kCallRa, kOwnedParts, section);
  uint32_t at = base + ((part - 1) >> 3);
  if (at - kOwnedParts >= kCareerOwnedPartsBytes) {
    rt_log(0, "garage: part %u of section %u has no owned-parts bit (byte %08x): not marked", part, section, at);
    return;
  }
  sb(at, lbu(at) | 1u << ((part - 1) & 7));
}

}  // namespace career_cars

// adds the car of the list node a0 in the colour a1 to the garage: its
// default set-up, its parts owned, the price paid; v0 = 0, or -1 when the
// garage holds 100 cars. The car in use stays.
void tamenu_80011928(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t node = cpu->a0(), colour = cpu->a1();
  int32_t n = int16_t(lhu(kCareer + kCareerCarCount));
  if (n >= int32_t(kCareerMaxCars)) {
    ret(cpu, 0xFFFFFFFF);
    f.leave();
    return;
  }
  if (n < 0) {
    rt_log(0, "garage: car count %d taken as 0 for the car bought", n);
    n = 0;
  }
  uint32_t to = slot(uint32_t(n));
  CALL_RA(tamenu_80045448, kCallRa, to, 0u, kGarageCarSize);
  uint32_t block = lw(kTamenuCarDataBlock);
  uint32_t car = car_section(block, kCarSectionCatalogue) + kCarSectionRecords +
                 kCatalogueSize * uint32_t(int32_t(int16_t(lhu(node + kCarNodeCar))));
  int32_t k = int32_t(CALL_RA(tamenu_80031518, kCallRa, car, block, kCarSectionDefaultSetups));
  if (k < 0) k = 0;  // a car without a default entry is delivered as entry 0
  uint32_t from = car_section(block, kCarSectionDefaultSetups) + kCarSectionRecords + kCarConfigSize * uint32_t(k);
  CALL_RA(tamenu_800454ec, kCallRa, to, from, kGarageCarSize);
  sh(to + kGarageCarWord, (colour << kGarageColourShift) | ((lhu(to + kGarageCarWord) - 1) & kGarageCarNumberMask));
  CALL_RA(tamenu_8001550c, kCallRa, to);
  uint32_t price = lw(node + kCarNodePrice);
  sw(purchase(uint32_t(n)), price != 0 ? price : lw(car + kCataloguePrice));
  sh(kCareer + kCareerCarCount, uint32_t(n + 1));
  ret(cpu, 0);
  f.leave();
}

// removes garage car a0, the cars after it moving down with their prices;
// v0 = 0, or -1 when the index names no car (nothing changes). The car in
// use stays.
void tamenu_80011aac(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t i = cpu->a0();
  uint32_t n = career_cars_to_walk(kCareer);
  if (n == 0 || i >= n) {
    if (n != 0) rt_log(0, "garage: no car %d to remove of %u", int32_t(i), n);
    ret(cpu, 0xFFFFFFFF);
    f.leave();
    return;
  }
  for (uint32_t j = i; j + 1 < n; ++j) {
    CALL_RA(tamenu_800454ec, kCallRa, slot(j), slot(j + 1), kGarageCarSize);
    sw(purchase(j), lw(purchase(j + 1)));
    loop_edge(cpu, 12, 0x80011aac);
  }
  sh(kCareer + kCareerCarCount, n - 1);
  ret(cpu, 0);
  f.leave();
}

// marks every part fitted to the garage record a0 as owned
void tamenu_8001550c(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t record = cpu->a0();
  for (const GaragePartField& p : kGaragePartFields) {
    career_cars::mark_owned_part(cpu, p.section, lhu(record + p.field));
    loop_edge(cpu, 12, 0x8001550c);
  }
  f.leave();
}
