/*
 * Sets up the guest for library tests and supplies callable output routines, synthetic lookup
 * tables and word-list helpers. The output routines append what they receive to the shared g_out,
 * which LibTest's SetUp empties, so one string shows both the calls and their order. The resident
 * executable is told by the 16 signature bytes at 0x80011000, so those bytes or the module list
 * change first and dispatch_select runs after.
 */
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
  // The check comes before the append: with g_out_fail_at at 3, three characters are kept and the
  // fourth call returns g_out_fail without recording its own.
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

// The bytes not listed are zero, and the two signatures differ only in their seventh byte.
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
    // Zero has length 0, 5 has 3 and 255 has 8.
    uint32_t bits = 0;
    while ((i >> bits) != 0) ++bits;
    sb(0x8008eae8 + i, bits);
  }
}

// Three word tables start at flags, flags + 0x48 and flags + 0x118, indexed from ' ', 'E' and 'X'.
// For 'd' the second holds engine + 0x2A8 at flags + 0xC4 and the third engine + 0x390 at flags +
// 0x148.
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
  put_str(flags - 0x28, "0123456789abcdef");
  put_str(flags - 0x14, "0123456789ABCDEF");
  // Nineteen entries run from 10^18 down to 1, low word first.
  uint64_t p = 1000000000000000000ull;
  for (uint32_t k = 0; k < 19; ++k, p /= 10) {
    sw(pow10 + 8 * k, uint32_t(p));
    sw(pow10 + 8 * k + 4, uint32_t(p >> 32));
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
  // Taken before any module is added, so TearDown can drop testout and whatever a derived fixture
  // registered after it.
  saved_count_ = g_module_count;
  g_modules[g_module_count++] = {"testout", 0x80001000, 0x80002000, 0, nullptr, 0, kOutFuncs, 7};
  make_resident(tamain_sig);
}

void LibTest::TearDown() {
  g_module_count = saved_count_;
  dispatch_select();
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
