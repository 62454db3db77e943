// Test kit of the race entries: the race executable's GameDataFile with a
// field of cars (codes, colour lists, names), the colour class table, and
// car data blocks of a few car records put in the load area. All synthetic.
#pragma once

#include "tests/game/common/cars/car_data_kit.h"
#include "tests/game/tamain/tamain_kit.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace entry_kit {

constexpr uint32_t kBlock = 0x800d700c;  // the car data block's load area

// The GameDataFile's car code table (car i has code codes[i]), each car's
// colour list (key k paired with colours[i][k]) and names ("Car " + code).
void plant_cars(const std::vector<std::string>& codes, const std::vector<std::string>& colours);
// The car name list's text of car i, as planted.
inline std::string car_name(const std::string& code) { return "Car " + code; }

// The colour class table: `classes` pairs of a character and its class
// (capital letters; the table has no entry for lower case), 0 elsewhere.
void plant_classes(const std::vector<std::pair<char, int8_t>>& classes);

// A car data block in the load area: the catalogue (section 13) of the
// codes given, car n the code n - 1, with value word 1,000 x n; sections 0,
// 1 and 2 of the 108-byte set-up records given as (car number, marker)
// pairs (the record's part word 0 and its byte 95, which tells records
// apart), record i's variant part word `variant` when it is in `variants`.
struct SetupSection {
  std::vector<std::pair<uint16_t, uint8_t>> records;
  std::vector<uint32_t> variants = {};  // records with a variant part
};
constexpr uint32_t kMarker = 95;
car_data_test::Layout put_car_data(const std::vector<std::string>& catalogue,
                                   const std::vector<SetupSection>& setups);
// Record i's address of section k of the block the last put_car_data made.
uint32_t setup_record(uint32_t k, uint32_t i);

}  // namespace entry_kit
