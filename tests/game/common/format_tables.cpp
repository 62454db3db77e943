/*
 * Writes into guest memory the jump tables, hexadecimal digits and powers of ten that a
 * printf-style engine reads. Both overloads fill a table with a fallback handler and then
 * overwrite the entries of the characters with a handler of their own, so the fill has to come
 * first. One uses fixed addresses, the other works from bases its caller gives.
 */
#include "tests/game/common/format_tables.h"
#include "tests/game/common/format_engine_tables.h"

#include "runtime/guest.h"

#include <string>

void plant_format_tables() {
  for (uint32_t k = 0; k < 17; ++k) sw(kFormatFlagTable + 4 * k, 0x8007cb4c);
  sw(kFormatFlagTable + 4 * ('-' - 0x20), 0x8007cb14);
  sw(kFormatFlagTable + 4 * ('+' - 0x20), 0x8007cb1c);
  sw(kFormatFlagTable + 4 * ('0' - 0x20), 0x8007cb24);
  sw(kFormatFlagTable + 4 * (' ' - 0x20), 0x8007cb2c);
  sw(kFormatFlagTable + 4 * ('#' - 0x20), 0x8007cb34);
  // 52 entries cover 'E' (0x45) to 'x' (0x78), indexed by the character less 0x45: 'd' (0x64) is
  // entry 31, 0x7C bytes in.
  for (uint32_t k = 0; k < 52; ++k) sw(kFormatConvTable + 4 * k, 0x8007cecc);
  for (char c : std::string("diuoxXtK")) sw(kFormatConvTable + 4 * (c - 0x45), 0x8007ccc4);
  for (char c : std::string("efgEG")) sw(kFormatConvTable + 4 * (c - 0x45), 0x8007ce64);
  sw(kFormatConvTable + 4 * ('n' - 0x45), 0x8007ce70);
  sw(kFormatConvTable + 4 * ('c' - 0x45), 0x8007ce80);
  sw(kFormatConvTable + 4 * ('s' - 0x45), 0x8007ce9c);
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
  // Nineteen 64-bit entries, 10^18 down to 1, each stored low word first.
  uint64_t p = 1000000000000000000ull;
  for (uint32_t k = 0; k < 19; ++k, p /= 10) {
    sw(kFormatPow10 + 8 * k, uint32_t(p));
    sw(kFormatPow10 + 8 * k + 4, uint32_t(p >> 32));
  }
}

// Handlers are offsets from `engine`: with 0x8007ca1c the '-' entry becomes 0x8007cb14, the value
// in the fixed tables. Here e, f, g and n stay on the fallback.
void plant_format_tables(uint32_t engine, uint32_t flags, uint32_t pow10) {
  for (uint32_t c = 0x20; c <= 0x30; ++c) {
    uint32_t h = 0x130;
    if (c == ' ') h = 0x110;
    if (c == '#') h = 0x118;
    if (c == '+') h = 0x100;
    if (c == '-') h = 0xF8;
    if (c == '0') h = 0x108;
    sw(flags + 4 * (c - 0x20), engine + h);
  }
  for (uint32_t c = 0x45; c <= 0x78; ++c) {
    uint32_t h = 0x4B0;
    if (c == 'd' || c == 'i' || c == 'u' || c == 'o' || c == 'x' || c == 'X') h = 0x2A8;
    if (c == 'c') h = 0x464;
    if (c == 's') h = 0x480;
    sw(flags + 0x48 + 4 * (c - 0x45), engine + h);
  }
  for (uint32_t c = 0x58; c <= 0x78; ++c) {
    uint32_t h = 0x434;
    if (c == 'd' || c == 'i' || c == 'u') h = 0x390;
    if (c == 'o') h = 0x3E4;
    if (c == 'x' || c == 'X') h = 0x408;
    sw(flags + 0x118 + 4 * (c - 0x58), engine + h);
  }
  const char* lower = "0123456789abcdef";
  const char* upper = "0123456789ABCDEF";
  // The seventeenth byte is a zero terminator; the two digit strings start 0x14 bytes apart, so it
  // does not run into the next one.
  for (uint32_t i = 0; i <= 16; ++i) {
    sb(flags - 0x28 + i, i < 16 ? uint8_t(lower[i]) : 0);
    sb(flags - 0x14 + i, i < 16 ? uint8_t(upper[i]) : 0);
  }
  uint64_t p = 1000000000000000000ull;
  for (uint32_t k = 0; k < 19; ++k, p /= 10) {
    sw(pow10 + 8 * k, uint32_t(p));
    sw(pow10 + 8 * k + 4, uint32_t(p >> 32));
  }
}
