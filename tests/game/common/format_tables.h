// The race executable's tables of the C library's format engine, planted as
// the usual C meanings of the characters would have them (synthetic: the
// flag, conversion and integer-form handlers, the hexadecimal digits and the
// powers of ten), for tests and benchmarks that print through the engine.
#pragma once

#include <cstdint>

constexpr uint32_t kFormatFlagTable = 0x8008e408, kFormatConvTable = 0x8008e450;
constexpr uint32_t kFormatFormTable = 0x8008e520;
constexpr uint32_t kFormatHexLower = 0x8008e3e0, kFormatHexUpper = 0x8008e3f4;
constexpr uint32_t kFormatPow10 = 0x800b1af8;

void plant_format_tables();
