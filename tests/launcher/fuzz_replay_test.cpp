// The JSON fuzz target's seeds, replayed through its body on every test run.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "fixtures.inc"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

TEST(FuzzSeeds, JsonSeedsRunClean) {
  ASSERT_GT(sizeof kJsonSeeds / sizeof kJsonSeeds[0], 10u);
  for (const auto& seed : kJsonSeeds)
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(seed.bytes), seed.size), 0);
}

}  // namespace
