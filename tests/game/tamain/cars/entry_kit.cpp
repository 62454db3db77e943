/*
 * Writes synthetic car tables straight into guest memory, at the fixed addresses where the
 * routines under test look for them. plant_cars and plant_classes fill tables by hand, while
 * put_car_data builds a whole block at kBlock. Its layout is kept in `last`, which setup_record
 * reads, so put_car_data has to run before any record address is asked for.
 */
#include "tests/game/tamain/cars/entry_kit.h"

namespace entry_kit {

namespace {

constexpr uint32_t kGameData = 0x800c0c20;
constexpr uint32_t kCodes = kGameData + 0x100, kColours = kGameData + 0x800, kNames = kGameData + 0xc00;
constexpr uint32_t kClassTable = 0x8008f34c;

car_data_test::Layout last;

}  // namespace

void plant_cars(const std::vector<std::string>& codes, const std::vector<std::string>& colours) {
  sh(kGameData + 14, uint32_t(codes.size()));
  sw(kGameData + 36, kCodes);
  sw(kGameData + 40, kColours);
  sw(kGameData + 44, kNames);
  uint32_t c = kColours, n = kNames;
  for (size_t i = 0; i < codes.size(); ++i) {
    put_str(kCodes + 32 + 6 * uint32_t(i), codes[i]);
    // at() throws when there are fewer colour lists than codes. A list is stored as a count and
    // then key and colour pairs: "AB" becomes 2, 0, 'A', 1, 'B'.
    const std::string& list = colours.at(i);
    sb(c++, uint32_t(list.size()));
    for (size_t k = 0; k < list.size(); ++k) {
      sb(c++, uint32_t(k));
      sb(c++, uint8_t(list[k]));
    }
    const std::string name = car_name(codes[i]);
    sb(n++, uint32_t(name.size()));
    put_str(n, name);
    // n moves by the text's length alone, so the next car's length byte directly follows this
    // name's last character.
    n += uint32_t(name.size());
  }
}

void plant_classes(const std::vector<std::pair<char, int8_t>>& classes) {
  for (uint32_t ch = 0; ch < 128; ++ch) sb(kClassTable + ch, 0);
  // The cast keeps a signed char from becoming a negative offset.
  for (const auto& [ch, cls] : classes) sb(kClassTable + uint8_t(ch), uint8_t(cls));
}

car_data_test::Layout put_car_data(const std::vector<std::string>& catalogue,
                                   const std::vector<SetupSection>& setups) {
  std::array<car_data_test::Section, car_data_test::kSections> s;
  s[13].records_of(uint32_t(catalogue.size()), 424);
  for (uint32_t i = 0; i < catalogue.size(); ++i) {
    s[13].put_text(i, 0, catalogue[i]);
    s[13].put32(i, 388, 1000 * (i + 1));
  }
  // setups[k] becomes section k, so an index of 13 would land on the catalogue filled above.
  for (uint32_t k = 0; k < setups.size(); ++k) {
    const SetupSection& setup = setups[k];
    s[k].records_of(uint32_t(setup.records.size()), 108);
    for (uint32_t i = 0; i < setup.records.size(); ++i) {
      s[k].put16(i, 0, setup.records[i].first);
      s[k].put8(i, kMarker, setup.records[i].second);
    }
    for (uint32_t i : setup.variants) s[k].put16(i, 34, 1);
  }
  car_data_test::put_block(kBlock, car_data_test::build(s, &last));
  return last;
}

uint32_t setup_record(uint32_t k, uint32_t i) { return kBlock + last.section[k] + 24 + 108 * i; }

}  // namespace entry_kit
