// The file name a give-up message quotes comes from the game's memory: it is
// bounded, and whatever it holds cannot break the log's lines.
#include "game/common/support/retry_limit.h"
#include "tests/game/common/lib_kit.h"

#include <string>

namespace {

constexpr uint32_t kName = 0x80140000;

using RetryLimitTest = LibTest;

TEST_F(RetryLimitTest, TheQuotedNameShowsUnprintableBytesAsHex) {
  const struct {
    const char* bytes;
    const char* shown;
  } cases[] = {
      {"\\TAOS.EXE;1", "\\TAOS.EXE;1"},
      {"A\nB", "A\\x0aB"},
      {"\r\x1b[2J", "\\x0d\\x1b[2J"},
      {"\x7f\x80\xff", "\\x7f\\x80\\xff"},
      {"", ""},
  };
  for (const auto& c : cases) {
    put_str(kName, c.bytes);
    EXPECT_EQ(guest_file_name(kName), c.shown) << c.shown;
  }
}

TEST_F(RetryLimitTest, TheQuotedNameStopsAtSixtyFourCharactersAndAtTheMemorysEnd) {
  put_str(kName, std::string(80, 'N'));
  EXPECT_EQ(guest_file_name(kName), std::string(64, 'N'));
  // The last bytes of main RAM, unterminated: the name ends with the memory.
  for (uint32_t a = 0x801ffffc; a < 0x80200000; ++a) sb(a, 'Z');
  EXPECT_EQ(guest_file_name(0x801ffffc), "ZZZZ");
  // A pointer outside the game's memory names nothing.
  EXPECT_EQ(guest_file_name(0x1f801000), "");
  EXPECT_EQ(guest_file_name(0), "");
}

}  // namespace
