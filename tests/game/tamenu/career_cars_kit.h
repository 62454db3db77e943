// Fixture data for the career's car lists, garage and queries, all
// synthetic and plausible: a car data block (the kit's builder) with the
// default set-ups (section 0), six catalogue cars of two makers with their
// names (section 13), part sections 15 to 35 whose part p of section s is
// worth 1,000 s + p, and the colour names (section 38), prepared as the load
// leaves it; tamenu's game data file with its car code table (in an order
// of its own) and colour lists; the used-car table of the career data
// archive; and the executable's tables the routines read (the owned-parts
// offsets, the letter table, the pick and dealer-page tables, the entry-rule
// table, the lightweight list and the name separator), their case words
// chosen by the tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace career_cars_test {

// Where the kit puts things (clear of the page kit's heap and archive).
constexpr uint32_t kBlock = 0x80170000;
constexpr uint32_t kArchive = 0x80178000;
constexpr uint32_t kCodes = 0x8017c000, kColourLists = 0x8017d000, kLightCodes = 0x8017e000;
constexpr uint32_t kTrade = 0x80180000;
constexpr uint32_t kHeap = 0x80190000, kHeapBytes = 0x10000;

// tamenu's data the routines read.
constexpr uint32_t kGameData = 0x800a88e0;
constexpr uint32_t kPartBitOffsets = 0x80071212;
constexpr uint32_t kLetterTable = 0x8004fc5c;
constexpr uint32_t kPickTable = 0x8004f9f8, kDealerTable = 0x8004fae0;
constexpr uint32_t kRuleTable = 0x8004fcac;
constexpr uint32_t kLightList = 0x80058314;
constexpr uint32_t kSeparator = 0x80053d1c;

// The catalogue: record i's code, listed character, race flag, price.
//   0 "snabn" new        1 "snbcn" new, no price   2 "snrar" race
//   3 "snrbr" r, flag 0  4 "snnfn" n, flag 1       5 "tnaan" the other maker's new car
constexpr uint32_t kCatalogueCars = 6;
extern const char* const kCodesOf[kCatalogueCars];
constexpr uint32_t kPriceOf[kCatalogueCars] = {250000000, 0, 900000000, 410000000, 120000000, 330000000};
// The car code table lists the cars 5, 4, 3, 2, 1, 0 (code index 5 - i);
// each car's colour list: car i has i % 3 + 2 colours, codes from 'a' on
// (car 1: 'a', 'b', 'c').
inline uint32_t code_index(uint32_t car) { return kCatalogueCars - 1 - car; }
inline uint32_t colours_of(uint32_t car) { return car % 3 + 2; }
// The name of colour c of car i (section 38), as the tests expect it.
std::string colour_name(uint32_t car, uint32_t c);

// The display names: first parts "Car0" ... "Car5"; second parts "GT" (car
// 0), "-" (car 1), "-R" (car 2), "Type S" (others); separator " ".

// The default set-ups (section 0, 108-byte entries): entry 0 car word
// 0x0012 (no catalogue car's: a car without an entry gets it), parts +4 = 8
// and +6 = 9; entry 1 car 0 (word 1), +34 = 2, +8 = 3; entry 2 car 2 (word
// 3), +44 = 1; entry 3 car 5 (word 6). Every entry's bytes 48 to 95 hold
// 0xC0 + entry.
constexpr uint32_t kDefaultEntries = 4;

// Part p of section s is worth this (the parts value's fixed layout).
inline uint32_t part_value(uint32_t s, uint32_t p) { return 1000 * s + p; }
constexpr uint32_t kPartsPerSection = 12;
// Section k's owned-parts bits start this far into the owned-parts area.
inline uint32_t owned_offset(uint32_t k) { return 40 * (k - 15) + 3; }

// The six letter-table cases (ranked by address: sub-list 0 first) and each
// letter's, 'a' to 's': 's' 2, 'r' 1, 'a' 5, the others spread over all six
// ('t', past 's', reads sub-list 0).
constexpr uint32_t kLetterCases[6] = {0x80010f70, 0x80010f84, 0x80010f98, 0x80010fac, 0x80010fc0, 0x80010fd4};
extern const uint8_t kLetterSubList[19];

// The pick table's words: every page whose dealer-page word builds a
// maker's list gets kPickDealer, page 110 kPickGarage, others kPickNone.
// Dealer pages: 60 's' used cars (kind 3), 61 't' race cars (kind 1), 110
// the garage list; every other page's word builds nothing.
constexpr uint32_t kPickDealer = 0x80011d50, kPickGarage = 0x80011d70, kPickNone = 0x80011d90;

// A used-car offer.
struct Offer {
  uint16_t thousands;
  uint16_t car;
  char colour;  // 0: none
};
// The offers of a period: up to six sub-lists.
void plant_offers(uint32_t period, const std::array<std::vector<Offer>, 6>& subs);

// Everything above; each period's sub-lists empty. With `setup`, section 14
// holds seven 400-byte records that begin with its bytes, a parameter block
// for the assembly to take whole by the car number (saved form).
constexpr uint32_t kSetupSection = 14, kSetupRecordBytes = 400;
void plant_car_world(const std::vector<uint8_t>& setup = {});

// Catalogue record i's address, a section's data, a part record's value word.
uint32_t catalogue_record(uint32_t i);
uint32_t section_at(uint32_t k);

// Bits of the owned-parts area set, as (section, part) for every section
// whose run holds them; the area's bytes outside every run listed too.
std::vector<std::pair<uint32_t, uint32_t>> owned_parts();

}  // namespace career_cars_test
