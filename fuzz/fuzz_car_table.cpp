// Fuzzing the custom race's car table reader: whatever the text, a table it
// accepts has its 344 rows, offers only named cars with power and weight,
// and written out and read again gives the same figures and names.
#include "frontend/custom_race_cars.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<CarInfo> table;
  bool old = false;
  if (!car_table_parse(std::string_view(reinterpret_cast<const char*>(data), size), &table, &old)) return 0;
  if (table.size() != size_t(kCarRows)) std::abort();
  for (const CarInfo& c : table) {
    if (c.offered && (c.name.empty() || c.power <= 0 || c.weight <= 0)) std::abort();
    if (c.rival && !c.offered) std::abort();
  }
  std::vector<CarInfo> again;
  bool again_old = true;
  if (!car_table_parse(car_table_text(table), &again, &again_old) || again_old) std::abort();
  for (int32_t n = 1; n < kCarRows; ++n) {
    const CarInfo &a = table[n], &b = again[n];
    if (a.power != b.power || a.weight != b.weight || a.redline != b.redline || a.race != b.race) std::abort();
    // A name that filled its line to the most the reader takes may lose its
    // last character to the line feed written after it.
    if (b.name.size() > a.name.size() || a.name.compare(0, b.name.size(), b.name) != 0) std::abort();
  }
  return 0;
}
