// The career's queries on the car data block: its load at the screens'
// set-up, a car found by its code, a car's catalogue record and display
// name, the entry-rule tests of an event on a garage car, the maker test,
// the value of a garage car's fitted parts and their marking as owned when
// the trade buys the car.
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/garage_parts.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <iterator>

namespace {

// The entry-rule tests' table of code addresses, one for each test kind,
// and the code of each kind the table may name.
constexpr uint32_t kRuleTable = 0x8004fcac;
constexpr uint32_t kRuleKinds = 5;
constexpr uint32_t kRuleAt[kRuleKinds] = {0x80012d30, 0x80012dbc, 0x80012dd4, 0x80012de0, 0x80012df8};
enum RuleKind : uint32_t { kRuleRegion, kRuleDrive, kRuleModified, kRuleRaceCar, kRuleLightweight };

// The makers by number 1 to 10, and each region group's letters.
constexpr char kMakerLetters[] = "tnasmhlcvd";
constexpr const char* kRegionLetters[] = {"tnamsh", "cd", "lv"};

// The separator of a display name's two parts.
constexpr uint32_t kNameSeparator = 0x80053d1c;
constexpr uint32_t kDisplayNameRoom = 64;  // the callers' buffers (the trade's is 64 bytes)

uint32_t catalogue_section() { return car_section(lw(kTamenuCarDataBlock), kCarSectionCatalogue); }

uint32_t catalogue_record(uint32_t car) {
  return catalogue_section() + kCarSectionRecords + kCatalogueSize * (car & kGarageCarNumberMask);
}

uint32_t car_of(uint32_t record) { return lhu(record + kGarageParts) & kGarageCarNumberMask; }

// The text of the name reference `ref` of the catalogue's text lists.
uint32_t name_text(CPU* cpu, uint32_t ref) {
  uint32_t table = lw(catalogue_section() + kCarSectionEnd);
  uint32_t list = lw(table + kCarTrailerGroupAt + 4 * (ref >> kCarTextRefGroupShift));
  return CALL_RA(tamenu_80031fd4, kCallRa, list, ref & kCarTextRefTextMask) + 1;
}

// Appends the text at `from` to the name being built at `to` (`length`
// bytes so far), stopping at the buffer's room; the zero byte follows.
void append_bounded(CPU* cpu, uint32_t to, uint32_t& length, uint32_t from) {
  for (uint32_t c; length + 1 < kDisplayNameRoom && (c = lbu(from)) != 0; ++from, ++length) {
    sb(to + length, c);
    loop_edge(cpu, 5, 0x80018aa0);
  }
  if (length + 1 == kDisplayNameRoom && lbu(from) != 0)
    rt_log(0, "car name: cut to %u characters", kDisplayNameRoom - 1);
  sb(to + length, 0);
}

// Whether the car's catalogue record passes the entry-rule test of `kind`.
bool rule_passes(CPU* cpu, RuleKind kind, uint32_t record, uint32_t rec, uint32_t value) {
  switch (kind) {
    case kRuleRegion: {
      if (value >= std::size(kRegionLetters)) return false;
      uint32_t letter = lbu(rec + kCatalogueCode);
      for (const char* c = kRegionLetters[value]; *c; ++c)
        if (letter == uint8_t(*c)) return true;
      return false;
    }
    case kRuleDrive: return lbu(rec + kCatalogueDrive) == value;
    case kRuleModified: return lhu(record + kGarageVariantPart) != 0;
    case kRuleRaceCar: return lbu(rec + kCatalogueFlag) != 0;
    case kRuleLightweight:
      for (uint32_t at = kLightweightList, code; (code = lw(at)) != 0; at += 4) {
        if (CALL_RA(tamenu_80045628, kCallRa, rec + kCatalogueCode, code) == 0) return true;
        loop_edge(cpu, 6, 0x80012df8);
      }
      return false;
  }
  return false;
}

}  // namespace

// loads the car data block and keeps its address
void tamenu_800129ac(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kTamenuCarDataBlock, CALL_RA(tamenu_800315a8, kCallRa, 0u));
  f.leave();
}

// v0 = the number of the first catalogue car whose code is the text a0; 0
// when none is (as for car 0)
void tamenu_80012a58(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t code = cpu->a0(), found = 0;
  uint32_t catalogue = catalogue_section();
  for (uint32_t n = 0; n < lhu(catalogue + kCarSectionCount); ++n) {
    uint32_t rec = catalogue + kCarSectionRecords + kCatalogueSize * n;
    if (CALL_RA(tamenu_80045628, kCallRa, rec + kCatalogueCode, code) == 0) {
      found = n & 0xFFFF;
      break;
    }
    loop_edge(cpu, 10, 0x80012a58);
  }
  ret(cpu, found);
  f.leave();
}

// v0 = the catalogue record of car number a0
void tamenu_80012b18(CPU* cpu) {
  charge(cpu, 9);
  ret(cpu, catalogue_record(cpu->a0()));
}

// v0 = 1 when the garage record a0 has any part fitted
void tamenu_80012b68(CPU* cpu) {
  charge(cpu, 4);
  uint32_t record = cpu->a0(), any = 0;
  for (const GaragePartField& p : kGaragePartFields) {
    if (lhu(record + p.field) != 0) {
      any = 1;
      break;
    }
    loop_edge(cpu, 3, 0x80012b68);
  }
  ret(cpu, any);
}

// v0 = 1 when the garage record a0 passes the entry-rule test a1 (0 to 4)
// with the value a2: maker region, drivetrain, racing modification, race
// car, lightweight car; any other kind fails
void tamenu_80012cac(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t record = cpu->a0(), kind = cpu->a1(), value = cpu->a2();
  uint32_t rec = catalogue_record(car_of(record));
  uint32_t passes = 0;
  if (kind < kRuleKinds) {
    uint32_t target = lw(kRuleTable + 4 * kind);
    uint32_t k = 0;
    while (k < kRuleKinds && kRuleAt[k] != target) ++k;
    if (k == kRuleKinds) {
      f.leave();
      rt_jump(cpu, target);
      return;
    }
    passes = rule_passes(cpu, RuleKind(k), record, rec, value);
  }
  ret(cpu, passes);
  f.leave();
}

// v0 = the value of the parts fitted to the garage record a0 (credits x 100)
void tamenu_80012f78(CPU* cpu) {
  charge(cpu, 6);
  uint32_t record = cpu->a0(), sum = 0;
  uint32_t block = lw(kTamenuCarDataBlock);
  for (const GaragePartField& p : kGaragePartFields) {
    uint32_t part = lhu(record + p.field);
    if (part != 0) sum += lw(car_section(block, p.section) + p.size * part + p.value);
    loop_edge(cpu, 12, 0x80012f78);
  }
  ret(cpu, sum);
}

// marks the parts fitted to the garage record a0 as owned (a car the trade
// bought), all but section 17's
void tamenu_8001341c(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  uint32_t record = cpu->a0();
  for (const GaragePartField& p : kGaragePartFields) {
    if (p.field != kUnmarkedPartField) career_cars::mark_owned_part(cpu, p.section, lhu(record + p.field));
    loop_edge(cpu, 12, 0x8001341c);
  }
  f.leave();
}

// v0 = 1 when the car of the garage record a0 is of the maker number a1
// (1 to 10), else 0
void tamenu_80013954(CPU* cpu) {
  charge(cpu, 10);
  uint32_t maker = cpu->a1();
  uint32_t letter = lbu(catalogue_record(car_of(cpu->a0())) + kCatalogueCode);
  ret(cpu, maker - 1 < std::size(kMakerLetters) - 1 && letter == uint8_t(kMakerLetters[maker - 1]));
}

// writes the display name of the garage record a0's car to a1 (its first
// part, then the separator and the second part unless that begins with '-',
// at most 63 characters); v0 = a1
void tamenu_80018aa0(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t to = cpu->a1();
  uint32_t rec = catalogue_record(car_of(cpu->a0()));
  uint32_t first = name_text(cpu, lw(rec + kCatalogueName));
  uint32_t second = name_text(cpu, lw(rec + kCatalogueSubtitle));
  uint32_t length = 0;
  append_bounded(cpu, to, length, first);
  if (lbu(second) != '-') {
    append_bounded(cpu, to, length, kNameSeparator);
    append_bounded(cpu, to, length, second);
  }
  ret(cpu, to);
  f.leave();
}
