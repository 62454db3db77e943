// Test kit for the translated libraries: tamain resident, output routines
// that record what they are given, and the game's call slots by name.
#pragma once

#include "tests/game/common/format_tables.h"
#include "tests/kit/guest_kit.h"

#include <cstring>
#include <string>
#include <vector>

// The call slot of a game routine, for stand-ins.
// Output routines the format engine can be handed (a small module of their own).
constexpr uint32_t kOutRecord = 0x80001000;  // records a0's low byte, returns 0
constexpr uint32_t kOutFailing = 0x80001010;  // records, then returns g_out_fail from call g_out_fail_at on
constexpr uint32_t kOutLiteralFail = 0x80001020;  // returns 1 (not negative) for every character

// Routines that append their letter to g_out (constructors, exit functions).
constexpr uint32_t kRecA = 0x80001030, kRecB = 0x80001040, kRecC = 0x80001050;
// Appends 'R' and its a0-a2 as text to g_out, returns 77.
constexpr uint32_t kRecArgs = 0x80001060;

extern std::string g_out;
extern uint32_t g_out_fail;
extern int g_out_fail_at;

class LibTest : public GuestTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  int saved_count_ = 0;
};

// Plants tamain's bit-length table for the 64-bit division (synthetic: the
// number of significant bits of each byte value).
void plant_bit_length_table();

// n words of guest memory from `at`; n words counting up from `base`.
std::vector<uint32_t> guest_words(uint32_t at, uint32_t n);
std::vector<uint32_t> counting_words(uint32_t base, uint32_t n);

// Plants plausible tables of a format engine at `engine` (synthetic, not
// the disc's): the flag table at `flags`, the others at the race
// executable's distances from it, the powers of ten at `pow10`.
void plant_format_tables(uint32_t engine, uint32_t flags, uint32_t pow10);

// Puts the executable's signature at 0x80011000 so that it is resident.
void make_resident(const uint8_t* sig);

// The tests' own executables testexe and testexf (text 0x80010000-0x80200000,
// distinct signatures), registered with their generated tables.
extern const uint8_t kTestexeSig[16], kTestexfSig[16];
class TestExeTest : public LibTest {
 protected:
  void SetUp() override;
};
