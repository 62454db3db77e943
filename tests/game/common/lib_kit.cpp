/*
 * Registers host functions as a small guest module, so that guest code can call them by address
 * and leave its output in g_out. The set-up resets that shared state, adds the module and makes
 * tamain resident; the tear-down cuts the module list back to its old length. Each change of the
 * list or of the signature is followed by dispatch_select().
 */
#include "tests/game/common/lib_kit.h"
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

// The length of g_out serves as the call count: with g_out_fail_at = 3 and an empty start, three
// characters are recorded, and the fourth call fails without recording, as do later ones while
// g_out stays that long.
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
  // Both share one address range and differ in the signature's seventh byte; tamain's signature is
  // still in memory after this set-up.
  g_modules[g_module_count++] = {"testexe", 0x80010000, 0x80200000, 0x80011000,
                                 kTestexeSig, 16, testexe_funcs, testexe_func_count};
  g_modules[g_module_count++] = {"testexf", 0x80010000, 0x80200000, 0x80011000,
                                 kTestexfSig, 16, testexf_funcs, testexf_func_count};
  dispatch_select();
}

void plant_bit_length_table() {
  for (uint32_t i = 0; i < 256; ++i) {
    // 0 gives 0, 5 gives 3, and 128 to 255 give 8.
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
  // Taken before the first module is added, so that the tear-down also drops those a derived
  // fixture appends.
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
