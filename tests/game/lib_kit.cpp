#include "tests/game/lib_kit.h"
#include "testmod/routines.h"

#include <cstdio>

std::string g_out;
uint32_t g_out_fail;
int g_out_fail_at;

namespace {

void out_record(CPU* cpu) {
  g_out += char(cpu->a0() & 0xFF);
  cpu->v0() = 0;
}

void out_failing(CPU* cpu) {
  if (int(g_out.size()) >= g_out_fail_at) {
    cpu->v0() = g_out_fail;
    return;
  }
  g_out += char(cpu->a0() & 0xFF);
  cpu->v0() = 0;
}

void out_literal_fail(CPU* cpu) {
  g_out += char(cpu->a0() & 0xFF);
  cpu->v0() = 1;
}

void rec_a(CPU*) { g_out += 'A'; }
void rec_b(CPU*) { g_out += 'B'; }
void rec_c(CPU*) { g_out += 'C'; }
void rec_args(CPU* cpu) {
  char text[48];
  std::snprintf(text, sizeof text, "R%u,%u,%u", cpu->a0(), cpu->a1(), cpu->a2());
  g_out += text;
  cpu->v0() = 77;
}

const FuncEntry kOutFuncs[] = {{kOutRecord, out_record}, {kOutFailing, out_failing},
                               {kOutLiteralFail, out_literal_fail}, {kRecA, rec_a},
                               {kRecB, rec_b}, {kRecC, rec_c}, {kRecArgs, rec_args}};

}  // namespace

const uint8_t kTestexeSig[16] = {'t', 'e', 's', 't', 'e', 'x', 'e'};
const uint8_t kTestexfSig[16] = {'t', 'e', 's', 't', 'e', 'x', 'f'};

void TestExeTest::SetUp() {
  LibTest::SetUp();
  g_modules[g_module_count++] = {"testexe", 0x80010000, 0x80200000, 0x80011000,
                                 kTestexeSig, 16, testexe_funcs, testexe_func_count};
  g_modules[g_module_count++] = {"testexf", 0x80010000, 0x80200000, 0x80011000,
                                 kTestexfSig, 16, testexf_funcs, testexf_func_count};
  dispatch_select();
}

void plant_bit_length_table() {
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t bits = 0;
    while ((i >> bits) != 0) ++bits;
    sb(0x8008eae8 + i, bits);
  }
}

void make_resident(const uint8_t* sig) {
  std::memcpy(g_ram + 0x11000, sig, 16);
  dispatch_select();
}

void LibTest::SetUp() {
  GuestTest::SetUp();
  g_out.clear();
  g_out_fail = 0xFFFFFFFF;
  g_out_fail_at = 1 << 30;
  saved_count_ = g_module_count;
  g_modules[g_module_count++] = {"testout", 0x80001000, 0x80002000, 0, nullptr, 0, kOutFuncs, 7};
  make_resident(tamain_sig);
}

void LibTest::TearDown() {
  g_module_count = saved_count_;
  dispatch_select();
}

void plant_format_tables() {
  constexpr uint32_t kFlagTable = 0x8008e408, kConvTable = 0x8008e450, kFormTable = 0x8008e520;
  constexpr uint32_t kHexLower = 0x8008e3e0, kHexUpper = 0x8008e3f4, kPow10 = 0x800b1af8;
  for (uint32_t k = 0; k < 17; ++k) sw(kFlagTable + 4 * k, 0x8007cb4c);
  sw(kFlagTable + 4 * ('-' - 0x20), 0x8007cb14);
  sw(kFlagTable + 4 * ('+' - 0x20), 0x8007cb1c);
  sw(kFlagTable + 4 * ('0' - 0x20), 0x8007cb24);
  sw(kFlagTable + 4 * (' ' - 0x20), 0x8007cb2c);
  sw(kFlagTable + 4 * ('#' - 0x20), 0x8007cb34);
  for (uint32_t k = 0; k < 52; ++k) sw(kConvTable + 4 * k, 0x8007cecc);
  for (char c : std::string("diuoxXtK")) sw(kConvTable + 4 * (c - 0x45), 0x8007ccc4);
  for (char c : std::string("efgEG")) sw(kConvTable + 4 * (c - 0x45), 0x8007ce64);
  sw(kConvTable + 4 * ('n' - 0x45), 0x8007ce70);
  sw(kConvTable + 4 * ('c' - 0x45), 0x8007ce80);
  sw(kConvTable + 4 * ('s' - 0x45), 0x8007ce9c);
  for (uint32_t k = 0; k < 33; ++k) sw(kFormTable + 4 * k, 0x8007ce50);
  for (char c : std::string("diu")) sw(kFormTable + 4 * (c - 0x58), 0x8007cdac);
  sw(kFormTable + 4 * ('t' - 0x58), 0x8007cdd4);
  sw(kFormTable + 4 * ('o' - 0x58), 0x8007ce00);
  sw(kFormTable + 4 * ('x' - 0x58), 0x8007ce24);
  sw(kFormTable + 4 * ('X' - 0x58), 0x8007ce24);
  put_bytes(kHexLower, "0123456789abcdef", 16);
  put_bytes(kHexUpper, "0123456789ABCDEF", 16);
  uint64_t p = 1000000000000000000ull;
  for (uint32_t k = 0; k < 19; ++k, p /= 10) {
    sw(kPow10 + 8 * k, uint32_t(p));
    sw(kPow10 + 8 * k + 4, uint32_t(p >> 32));
  }
}

std::vector<uint32_t> guest_words(uint32_t at, uint32_t n) {
  std::vector<uint32_t> v;
  for (uint32_t i = 0; i < n; ++i) v.push_back(lw(at + 4 * i));
  return v;
}

std::vector<uint32_t> counting_words(uint32_t base, uint32_t n) {
  std::vector<uint32_t> v;
  for (uint32_t i = 0; i < n; ++i) v.push_back(base + i);
  return v;
}
