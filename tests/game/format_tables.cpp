#include "tests/game/format_tables.h"

#include "runtime/guest.h"

#include <string>

void plant_format_tables() {
  // Indexed by character less 0x20: entry 0 is the space, entry 16 is '0'.
  for (uint32_t k = 0; k < 17; ++k) sw(kFormatFlagTable + 4 * k, 0x8007cb4c);
  sw(kFormatFlagTable + 4 * ('-' - 0x20), 0x8007cb14);
  sw(kFormatFlagTable + 4 * ('+' - 0x20), 0x8007cb1c);
  sw(kFormatFlagTable + 4 * ('0' - 0x20), 0x8007cb24);
  sw(kFormatFlagTable + 4 * (' ' - 0x20), 0x8007cb2c);
  sw(kFormatFlagTable + 4 * ('#' - 0x20), 0x8007cb34);
  // Covers 'E' (0x45, entry 0) to 'x' (0x78, entry 51).
  for (uint32_t k = 0; k < 52; ++k) sw(kFormatConvTable + 4 * k, 0x8007cecc);
  for (char c : std::string("diuoxXtK")) sw(kFormatConvTable + 4 * (c - 0x45), 0x8007ccc4);
  for (char c : std::string("efgEG")) sw(kFormatConvTable + 4 * (c - 0x45), 0x8007ce64);
  sw(kFormatConvTable + 4 * ('n' - 0x45), 0x8007ce70);
  sw(kFormatConvTable + 4 * ('c' - 0x45), 0x8007ce80);
  sw(kFormatConvTable + 4 * ('s' - 0x45), 0x8007ce9c);
  // Starts at 'X' (0x58), so 'x' is the last entry, 32.
  for (uint32_t k = 0; k < 33; ++k) sw(kFormatFormTable + 4 * k, 0x8007ce50);
  for (char c : std::string("diu")) sw(kFormatFormTable + 4 * (c - 0x58), 0x8007cdac);
  sw(kFormatFormTable + 4 * ('t' - 0x58), 0x8007cdd4);
  sw(kFormatFormTable + 4 * ('o' - 0x58), 0x8007ce00);
  sw(kFormatFormTable + 4 * ('x' - 0x58), 0x8007ce24);
  sw(kFormatFormTable + 4 * ('X' - 0x58), 0x8007ce24);
  const char* lower = "0123456789abcdef";
  const char* upper = "0123456789ABCDEF";
  for (uint32_t i = 0; i < 16; ++i) {
    sb(kFormatHexLower + i, uint8_t(lower[i]));
    sb(kFormatHexUpper + i, uint8_t(upper[i]));
  }
  // Descending: entry 0 holds 10^18, entry 18 holds 1.
  uint64_t p = 1000000000000000000ull;
  for (uint32_t k = 0; k < 19; ++k, p /= 10) {
    // Eight bytes per entry, low word first.
    sw(kFormatPow10 + 8 * k, uint32_t(p));
    sw(kFormatPow10 + 8 * k + 4, uint32_t(p >> 32));
  }
}
