/*
 * Builds the car data the career routines read, writes it into guest memory at the kit's fixed
 * addresses, and reads owned-parts bits back for checking. plant_car_world lays down the car data
 * block first, then the game data file, the used-car archive and the executable's tables, which
 * must agree on car order, addresses and offsets. It empties the periods' offers through
 * plant_offers, so a test plants its own offers after it. owned_parts only reads, turning the bits
 * a routine left into section and part pairs.
 */
#include "tests/game/tamenu/career_cars_kit.h"

#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/pages/page_script.h"
#include "game/tamenu/tamenu_data.h"
#include "tests/game/common/cars/car_data_kit.h"
#include "tests/kit/guest_kit.h"

namespace career_cars_test {

const char* const kCodesOf[kCatalogueCars] = {"snabn", "snbcn", "snrar", "snrbr", "snnfn", "tnaan"};
//                                  a  b  c  d  e  f  g  h  i  j  k  l  m  n  o  p  q  r  s
const uint8_t kLetterSubList[19] = {5, 0, 3, 4, 1, 0, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2};

namespace {

using namespace car_data_test;

constexpr uint32_t kUsedTableAt = 0x100;  // from the archive
// The period offsets take 4 bytes each from table + 16, so 60 of them end at 0x100, below the
// first block.
constexpr uint32_t kBlocksAt = 0x200;     // from the table: period p's block 0x100 bytes each
// Six count words take 24 of these 256 bytes, leaving room for 58 offers of 4 bytes; more would
// run into the next period's block.
constexpr uint32_t kBlockRoom = 0x100;
constexpr uint32_t kPeriods = 60;

// The worth word's place is size + value - 24 within a record: a value of 12 means 12 bytes before
// the record's end, 8 means 16 before it.
struct PartSection {
  uint32_t section, size, value;
};
// The section field picks where a row goes, so the rows' order is free. Section 19 has no row and
// gets no part records.
constexpr PartSection kPartSections[] = {
    {30, 32, 8},  {15, 32, 12}, {16, 24, 8},  {17, 28, 12}, {18, 24, 12}, {20, 32, 12}, {21, 32, 12},
    {22, 20, 12}, {23, 68, 12}, {24, 32, 12}, {25, 20, 8},  {26, 36, 12}, {27, 36, 8},  {28, 32, 12},
    {29, 20, 12}, {35, 56, 12}, {31, 20, 12}, {32, 20, 12}, {33, 72, 12}, {34, 20, 12},
};

std::string second_part(uint32_t car) {
  return car == 0 ? "GT" : car == 1 ? "-" : car == 2 ? "-R" : "Type S";
}

}  // namespace

std::string colour_name(uint32_t car, uint32_t c) {
  static const char* const kBase[] = {"Red", "Blue", "Green", "Silver"};
  return std::string(kBase[c % 4]) + " " + std::to_string(car);
}

uint32_t section_at(uint32_t k) { return car_section(kBlock, k); }
uint32_t catalogue_record(uint32_t i) { return section_at(kCarSectionCatalogue) + 24 + kCatalogueSize * i; }

// Each sub-list is a count word with its offers straight after, so an empty one still needs its
// zero word for the next to be found.
void plant_offers(uint32_t period, const std::array<std::vector<Offer>, 6>& subs) {
  uint32_t table = kArchive + kUsedTableAt;
  uint32_t at = table + kBlocksAt + kBlockRoom * period;
  for (const auto& sub : subs) {
    sw(at, uint32_t(sub.size()));
    at += 4;
    for (const Offer& o : sub) {
      sh(at, o.thousands);
      // The car takes the low 9 bits and the colour the 7 above: car 5 in 'b' (0x62) gives 0xC405.
      // The cast keeps a negative char from spreading its sign bits.
      sh(at + 2, o.car | uint32_t(uint8_t(o.colour)) << 9);
      at += 4;
    }
  }
}

void plant_car_world(const std::vector<uint8_t>& setup) {
  std::array<Section, kSections> s;
  if (!setup.empty()) {
    // One record more than there are cars, because the saved car number, index + 1, picks the
    // record directly.
    Section& records = s[kSetupSection].records_of(kCatalogueCars + 1, kSetupRecordBytes);
    for (uint32_t r = 0; r <= kCatalogueCars; ++r)
      for (uint32_t i = 0; i < setup.size(); ++i) records.put8(r, i, setup[i]);
  }
  // Section 0: the default set-ups.
  Section& defaults = s[kCarSectionDefaultSetups].records_of(kDefaultEntries, kCarConfigSize);
  const uint16_t words[kDefaultEntries] = {0x0012, 1, 3, 6};
  for (uint32_t e = 0; e < kDefaultEntries; ++e) {
    defaults.put16(e, 0, words[e]);
    // The fill differs by entry, so a copied set-up shows which entry it came from.
    for (uint32_t b = 48; b < 96; ++b) defaults.put8(e, b, 0xC0 + e);
  }
  defaults.put16(0, 4, 8);
  defaults.put16(0, 6, 9);
  defaults.put16(1, 34, 2);
  defaults.put16(1, 8, 3);
  defaults.put16(2, 44, 1);
  // Section 13: the catalogue and its names.
  Section& cat = s[kCarSectionCatalogue].records_of(kCatalogueCars, kCatalogueSize);
  std::vector<std::string> firsts, seconds;
  for (uint32_t i = 0; i < kCatalogueCars; ++i) {
    cat.put_text(i, kCatalogueCode, kCodesOf[i]);
    cat.put8(i, kCatalogueDrive, i % 3);
    cat.put32(i, kCataloguePrice, kPriceOf[i]);
    cat.put8(i, kCatalogueListed, '0');
    cat.put8(i, kCatalogueFlag, i == 2 || i == 4 ? 1 : 0);
    cat.put32(i, kCatalogueName, i);                   // list 0, item i
    cat.put32(i, kCatalogueSubtitle, 0x10000 | i);     // list 1, item i
    firsts.push_back("Car" + std::to_string(i));
    seconds.push_back(second_part(i));
  }
  cat.texts({firsts, seconds});
  // The part sections: part p (from 1) of section s worth 1,000 s + p.
  for (const PartSection& p : kPartSections) {
    Section& part = s[p.section].records_of(kPartsPerSection, p.size);
    for (uint32_t n = 1; n <= kPartsPerSection; ++n) part.put32(n - 1, p.size + p.value - 24, part_value(p.section, n));
  }
  // Section 38: each car's colour names by its number (saved form) and colour code.
  Section& names = s[38].records_of(kCatalogueCars, 84);
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < kCatalogueCars; ++i) {
    names.put16(i, 0, i + 1);
    for (uint32_t c = 0; c < colours_of(i); ++c) {
      names.put8(i, 2 + c, 'a' + c);
      // The index is taken before the name is added and runs on across cars: cars 0 and 1 have 2
      // and 3 colours, so car 2 starts at text 5.
      names.put32(i, 20 + 4 * c, uint32_t(texts.size()));
      texts.push_back(colour_name(i, c));
    }
  }
  names.texts({texts});
  Layout where;
  put_block(kBlock, build(s, &where));
  // As the load leaves it: each section's end of records and its groups' addresses.
  for (uint32_t k = 0; k < kSections; ++k) {
    // These writes turn the builder's offsets into addresses inside the block, so they must follow
    // put_block, which lays down the bytes they change.
    sw(kBlock + where.section[k] + kCarSectionEnd, kBlock + where.trailer[k]);
    for (size_t g = 0; g < where.groups[k].size(); ++g)
      sw(kBlock + where.trailer[k] + 4 + 4 * uint32_t(g), kBlock + where.groups[k][g]);
  }
  sw(kTamenuCarDataBlock, kBlock);

  // The game data file: the car code table, the colour lists.
  sh(kGameData + 14, kCatalogueCars);
  sw(kGameData + 36, kCodes);
  sw(kGameData + 40, kColourLists);
  uint32_t at = kColourLists;
  for (uint32_t x = 0; x < kCatalogueCars; ++x) {
    // Codes and colour lists share this reversed order. A list is a count byte and two bytes per
    // colour, so car 5's four colours take 9 bytes and car 4's list starts at byte 9.
    uint32_t car = kCatalogueCars - 1 - x;
    put_str(kCodes + 32 + 6 * x, kCodesOf[car]);
    sb(at++, colours_of(car));
    for (uint32_t c = 0; c < colours_of(car); ++c) {
      sb(at++, c);
      sb(at++, 'a' + c);
    }
  }

  // The career data archive's entry 4: the used-car table, every period's
  // six sub-lists empty.
  sw(kArchive + 64, kUsedTableAt);
  sw(kCareerDataArchive, kArchive);
  uint32_t table = kArchive + kUsedTableAt;
  for (uint32_t p = 0; p < kPeriods; ++p) {
    // Offsets count from the table, not the archive: period 2 gets 0x400.
    sw(table + 16 + 4 * p, kBlocksAt + kBlockRoom * p);
    plant_offers(p, {});
  }

  // The executable's tables.
  for (uint32_t k = 0; k < 39; ++k) sh(kPartBitOffsets + 2 * k, k >= 15 && k <= 35 ? owned_offset(k) : 0x7777);
  for (uint32_t l = 0; l < 19; ++l) sw(kLetterTable + 4 * l, kLetterCases[kLetterSubList[l]]);
  // Both page tables start at page 53, so page 60 is word 7. The pick table's 58 words end exactly
  // where the dealer table begins.
  for (uint32_t p = 53; p <= 110; ++p) {
    uint32_t dealer = p == 60 ? kDealerKind3 + 8 * 3 : p == 61 ? kDealerKind1 : p == 110 ? kDealerUsed
                                                                                          : kDealerNone;
    sw(kDealerTable + 4 * (p - 53), dealer);
    sw(kPickTable + 4 * (p - 53), p == 60 || p == 61 ? kPickDealer : p == 110 ? kPickGarage : kPickNone);
  }
  const uint32_t rules[] = {0x80012d30, 0x80012dbc, 0x80012dd4, 0x80012de0, 0x80012df8};
  for (uint32_t k = 0; k < 5; ++k) sw(kRuleTable + 4 * k, rules[k]);
  put_str(kLightCodes, "snrbr");
  put_str(kLightCodes + 8, "tnaan");
  sw(kLightList, kLightCodes);
  sw(kLightList + 4, kLightCodes + 8);
  // The zero word ends the list of code addresses.
  sw(kLightList + 8, 0);
  put_str(kSeparator, " ");
}

std::vector<std::pair<uint32_t, uint32_t>> owned_parts() {
  std::vector<std::pair<uint32_t, uint32_t>> set;
  const uint32_t area = kTamenuCareer + kCareerOwnedParts;
  std::vector<bool> in_run(kCareerOwnedPartsBytes, false);
  for (uint32_t k = 15; k <= 35; ++k)
    for (uint32_t b = 0; b < 40; ++b) {
      in_run[owned_offset(k) + b] = true;
      // Parts count from 1, lowest bit first: byte 1, bit 3 is part 12.
      for (uint32_t bit = 0; bit < 8; ++bit)
        if (lbu(area + owned_offset(k) + b) & (1u << bit)) set.push_back({k, 8 * b + bit + 1});
    }
  // Bytes outside the runs, such as the three before section 15's, come last as section 0 with
  // their byte offset, so a stray write shows up in a comparison.
  for (uint32_t b = 0; b < kCareerOwnedPartsBytes; ++b)
    if (!in_run[b] && lbu(area + b) != 0) set.push_back({0, b});
  return set;
}

}  // namespace career_cars_test
