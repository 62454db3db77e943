/*
 * Checks how the guest turns a file name and the current directory into one absolute path with
 * single forward slashes, and how it copies out the current directory. Both routines return 0 on
 * failure and leave the reason in the error cell, so the tests check the result and that cell
 * together.
 */
#include "tests/game/common/lib_kit.h"
#include "filename_test.routines.h"

#include <string>


namespace {

constexpr uint32_t kFileError = 0x800b1af4, kCwd = 0x800b1b98;
constexpr uint32_t kName = 0x80140000, kOut = 0x80141000;

class FileNameTest : public LibTest {
 protected:
  void cwd(const std::string& c) { put_str(kCwd, c); }
  std::string normal(const std::string& name) {
    put_str(kName, name);
    // 99 is a marker: reading 0 after a success proves the routine cleared the cell itself.
    sw(kFileError, 99);
    uint32_t v = guest_call(tamain_8007cfcc, {kOut, kName}).v0;
    if (v == 0) return "(failed " + std::to_string(lw(kFileError)) + ")";
    EXPECT_EQ(v, kOut);
    EXPECT_EQ(lw(kFileError), 0u);
    return get_str(kOut);
  }
};

TEST_F(FileNameTest, NamesUnderTheRoot) {
  cwd("/");
  // Two dots climb a level only when a separator follows: "a/../b" gives "/b", but "a/.." stays at
  // "/a/". A part such as "..x" ends the path there, dropping "/b". Climbing stops at the root.
  const std::pair<const char*, const char*> cases[] = {
      {"data\\car.bin", "/data/car.bin"}, {"/data//car.bin", "/data/car.bin"},
      {"a/./b", "/a/b"},                  {"a/../b", "/b"},
      {"../b", "/b"},                     {"a/.", "/a/"},
      {"a/..", "/a/"},                    {"a/..x/b", "/a/"},
      {"a/.x", "/a/.x"},                  {"", "/"},
      {"./a", "/a"},                      {"a\\\\b", "/a/b"}};
  for (auto [name, want] : cases) EXPECT_EQ(normal(name), want) << "'" << name << "'";
}

TEST_F(FileNameTest, NamesUnderADirectory) {
  cwd("/dir");
  EXPECT_EQ(normal("f"), "/dir/f");
  EXPECT_EQ(normal("\\f"), "/f");
  EXPECT_EQ(normal("x/../../f"), "/f");
  cwd("");
  EXPECT_EQ(normal("f"), "/f");
}

TEST_F(FileNameTest, LengthLimit) {
  cwd("/");
  // The limit counts the leading slash: 1 + 123 = 124 characters pass, 125 fail.
  EXPECT_EQ(normal(std::string(123, 'n')), "/" + std::string(123, 'n'));
  EXPECT_EQ(normal(std::string(124, 'n')), "(failed 78)");
  cwd(std::string(124, 'c'));
  EXPECT_EQ(normal("f"), "(failed 5)");
}

TEST_F(FileNameTest, CurrentDirectoryCopy) {
  cwd("/abc");
  EXPECT_EQ(guest_call(tamain_8007d5a4, {kOut, 0}).v0, 0u);
  EXPECT_EQ(lw(kFileError), 22u);
  // "/abc" needs 5 bytes with its terminator, so 4 is one too few.
  EXPECT_EQ(guest_call(tamain_8007d5a4, {kOut, 4}).v0, 0u);
  EXPECT_EQ(lw(kFileError), 34u);
  EXPECT_EQ(guest_call(tamain_8007d5a4, {kOut, 5}).v0, kOut);
  EXPECT_EQ(lw(kFileError), 0u);
  EXPECT_EQ(get_str(kOut), "/abc");

  // allocated from the heap; none left gives 12
  guest_call(tamain_8007c108, {0x80150000, 64});
  uint32_t p = guest_call(tamain_8007d5a4, {0, 8}).v0;
  EXPECT_EQ(p, 0x80150010u);
  EXPECT_EQ(get_str(p), "/abc");
  // The first copy used 32 of the 64 bytes, header included, leaving a free block of only 16.
  EXPECT_EQ(guest_call(tamain_8007d5a4, {0, 48}).v0, 0u);
  EXPECT_EQ(lw(kFileError), 12u);
}

TEST_F(FileNameTest, SeparatorTestUsesTheLowByte) {
  EXPECT_EQ(guest_call(tamain_8007cfa4, {0x12f}).v0, 1u);
  EXPECT_EQ(g_cpu.a0(), 0x2fu);
  EXPECT_EQ(guest_call(tamain_8007cfa4, {'\\'}).v0, 1u);
  EXPECT_EQ(guest_call(tamain_8007cfa4, {0xff}).v0, 0u);
  EXPECT_EQ(g_cpu.a0(), 0xFFFFFFFFu);
}

}  // namespace
