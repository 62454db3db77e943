/*
 * Plants bytes in guest memory, calls tamain_8007aa0c with their address and count, and compares
 * the result with fixed values, from RAM and from the scratchpad.
 */
#include "tests/game/common/lib_kit.h"
#include "checksum_test.routines.h"

#include <string>


namespace {

using CheckValueTest = LibTest;

TEST_F(CheckValueTest, KnownValues) {
  const struct {
    // A std::string carries its own length, so the cases made of zero bytes reach the routine at
    // full size.
    std::string bytes;
    uint32_t want;
  } cases[] = {{"", 0xAAAA3770},
               {std::string(1, '\0'), 0xAAAA36B4},
               {"\xff", 0x54A9367F},
               {std::string(4, '\0'), 0xAAAAA5CC},
               {"a", 0xCA0B36F5},
               {"abc", 0xCBD052CB},
               {"123456789", 0x9D87C09F}};
  for (const auto& c : cases) {
    put_bytes(0x80170000, c.bytes.data(), c.bytes.size());
    CallResult r = guest_call(tamain_8007aa0c, {0x80170000, uint32_t(c.bytes.size())});
    EXPECT_EQ(r.v0, c.want) << "'" << c.bytes << "'";
    EXPECT_EQ(r.v1, c.want & 0xFFFF);
  }
}

TEST_F(CheckValueTest, ScratchpadBytesReadLikeRam) {
  put_bytes(0x1F800100, "abc", 3);
  EXPECT_EQ(guest_call(tamain_8007aa0c, {0x1F800100, 3}).v0, 0xCBD052CBu);
}

}  // namespace
