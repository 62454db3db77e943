// The run time's sector error codes against the test kit's, two makings of
// the same codes written apart: the kit's sectors (which every disc image of
// the tests is made of) carry the EDC and parity the run time works out.
#include "runtime/cd_sector.h"
#include "tests/kit/disc_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using fixture::Bytes;

struct Case {
  const char* what;
  bool mode1;
  int fill;  // the byte every user byte is, or -1 for random bytes
};

Bytes user_bytes(int fill, uint32_t seed) {
  Bytes b(fixture::kUser);
  std::mt19937 rng(seed);
  for (uint8_t& x : b) x = uint8_t(fill < 0 ? rng() : uint32_t(fill));
  return b;
}

TEST(CdSector, TheKitsSectorsCarryTheEdcAndParityTheRunTimeWorksOut) {
  const Case cases[] = {{"mode 2 form 1, zeros", false, 0}, {"mode 2 form 1, all ones", false, 0xFF},
                        {"mode 2 form 1, random", false, -1}, {"mode 1, zeros", true, 0},
                        {"mode 1, random", true, -1}};
  uint32_t seed = 1;
  for (const Case& c : cases)
    for (uint32_t lba : {0u, 16u, 4499u, 270000u}) {
      const Bytes user = user_bytes(c.fill, seed++);
      const Bytes kit = c.mode1 ? fixture::mode1_sector(lba, user.data(), user.size())
                                : fixture::mode2_form1_sector(lba, user.data(), user.size());
      ASSERT_EQ(kit.size(), size_t(kCdSectorBytes));
      // Mode 1's EDC covers sync, header and data; Mode 2 Form 1's the
      // subheader and data.
      const size_t edc_at = c.mode1 ? 0x810 : 0x818, edc_from = c.mode1 ? 0 : 16;
      const uint32_t edc = cd_edc(&kit[edc_from], edc_at - edc_from);
      uint32_t stored = 0;
      for (int i = 0; i < 4; ++i) stored |= uint32_t(kit[edc_at + size_t(i)]) << (8 * i);
      EXPECT_EQ(stored, edc) << c.what << ", sector " << lba;
      Bytes ours = kit;
      std::memset(&ours[2076], 0, kCdSectorBytes - 2076);
      cd_ecc_generate(ours.data());
      EXPECT_TRUE(ours == kit) << c.what << ", sector " << lba;
      EXPECT_TRUE(fixture::parity_ok(kit.data())) << c.what << ", sector " << lba;
      // A byte changed in the data fails the kit's check.
      Bytes bad = kit;
      bad[100] ^= 0x10;
      EXPECT_FALSE(fixture::parity_ok(bad.data())) << c.what << ", sector " << lba;
    }
}

}  // namespace
