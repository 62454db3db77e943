// The ISO 9660 root-directory reader and the disc identity test.
#include "disc_test_kit.h"
#include "tests/kit/guest_kit.h"
#include "runtime/disc.h"
#include "runtime/iso9660.h"

#include <gtest/gtest.h>

#include <cstring>

using fixture::Bytes;

namespace {

// An image with the given files, opened as g_disc.
class Iso : public ::testing::Test {
 protected:
  void TearDown() override { g_disc.close(); }
  void open(const std::vector<fixture::IsoFile>& files, const fixture::IsoOptions& opt = {}) {
    fixture::write_file("iso.bin", fixture::iso_image(files, opt));
    std::string cue = "FILE \"iso.bin\" BINARY\n TRACK 01 MODE2/2352\n  INDEX 01 00:00:00\n";
    fixture::write_file("iso.cue", Bytes(cue.begin(), cue.end()));
    ASSERT_TRUE(g_disc.open("iso.cue"));
  }
};

Bytes pattern(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 13 + i / 256);
  return b;
}

TEST_F(Iso, FindsNamesWhateverTheirCaseAndVersion) {
  open({{"kvus_708.13;1", pattern(100)}, {"DATA.BIN", pattern(10)}});
  uint32_t first = 0, size = 0;
  EXPECT_TRUE(iso_find("KVUS_708.13", &first, &size));
  EXPECT_EQ(size, 100u);
  EXPECT_TRUE(iso_find("data.bin", &first, &size));
  EXPECT_EQ(size, 10u);
  EXPECT_FALSE(iso_find("KVUS_708", &first, &size));
  // Only the root is searched: a folder part never matches.
  EXPECT_FALSE(iso_find("\\KVUS_708.13", &first, &size));
  EXPECT_FALSE(iso_find("SUB/DATA.BIN", &first, &size));
}

TEST_F(Iso, ReadsAFileOfExactlyItsSize) {
  Bytes five = pattern(5000);
  open({{"FIVE.DAT;1", five}, {"NEXT.DAT;1", Bytes(3000, 0xEE)}});
  Bytes got;
  ASSERT_TRUE(iso_read_file("FIVE.DAT", got));
  EXPECT_EQ(got, five);
  ASSERT_TRUE(iso_read_file("NEXT.DAT", got));
  EXPECT_EQ(got, Bytes(3000, 0xEE));
  EXPECT_FALSE(iso_read_file("NONE.DAT", got));
}

TEST_F(Iso, DirectorySpanningTwoSectorsSkipsTheTail) {
  // 3,000 bytes of directory; the record after the first file starts the
  // second sector, the rest of the first is zeros.
  open({{"FIRST.DAT;1", pattern(10)}, {"KVUS_708.13;1", pattern(20)}},
       {.root_size = 3000, .break_after = 0});
  uint32_t first = 0, size = 0;
  EXPECT_TRUE(iso_find("FIRST.DAT", &first, &size));
  ASSERT_TRUE(iso_find("KVUS_708.13", &first, &size));
  EXPECT_EQ(size, 20u);
}

TEST_F(Iso, DamagedRecordsEndTheWalk) {
  open({{"A.DAT;1", pattern(10)}, {"KVUS_708.13;1", pattern(20)}});
  Bytes bin = fixture::slurp("iso.bin");
  g_disc.close();
  uint8_t* dir = &bin[18 * fixture::kRaw + 24];
  // The third record (A.DAT) gets a name length past its record.
  size_t a = dir[0] + dir[dir[0]];
  ASSERT_EQ(dir[a + 33], 'A');
  Bytes damaged = bin;
  damaged[18 * fixture::kRaw + 24 + a + 32] = 200;
  fixture::write_file("iso.bin", damaged);
  ASSERT_TRUE(g_disc.open("iso.cue"));
  uint32_t first, size;
  EXPECT_FALSE(iso_find("KVUS_708.13", &first, &size));
  g_disc.close();
  // A record length past the directory's end.
  damaged = bin;
  damaged[18 * fixture::kRaw + 24 + a] = 255;
  fixture::write_file("iso.bin", damaged);
  ASSERT_TRUE(g_disc.open("iso.cue"));
  EXPECT_FALSE(iso_find("KVUS_708.13", &first, &size));
}

TEST_F(Iso, FileBeyondTheDiscFailsWithoutReading) {
  open({{"KVUS_708.13;1", pattern(20)}});
  Bytes bin = fixture::slurp("iso.bin");
  g_disc.close();
  uint8_t* dir = &bin[18 * fixture::kRaw + 24];
  size_t k = dir[0] + dir[dir[0]];
  uint32_t huge = 0xFFFFFFF0;
  std::memcpy(dir + k + 10, &huge, 4);
  fixture::write_file("iso.bin", bin);
  ASSERT_TRUE(g_disc.open("iso.cue"));
  Bytes got;
  EXPECT_FALSE(iso_read_file("KVUS_708.13", got));
}

TEST_F(Iso, DirectorySizeNearTwoToThe32IsRefused) {
  // The volume descriptor's root size doctored: 0xFFFFF801 bytes round up to
  // 2^21 sectors, 0 in 32 bits; either way far more than the disc holds, so
  // the walk is refused before anything is read. Then 2 GiB, likewise.
  open({{"KVUS_708.13;1", pattern(20)}});
  Bytes bin = fixture::slurp("iso.bin");
  g_disc.close();
  for (uint32_t root_size : {0xFFFFF801u, 0x7FFFF000u}) {
    uint8_t* size = &bin[16 * fixture::kRaw + 24 + 166];
    for (int i = 0; i < 4; ++i) size[i] = uint8_t(root_size >> (8 * i)), size[7 - i] = size[i];
    fixture::write_file("iso.bin", bin);
    ASSERT_TRUE(g_disc.open("iso.cue"));
    uint32_t first, n;
    EXPECT_FALSE(iso_find("KVUS_708.13", &first, &n)) << root_size;
    Bytes got;
    EXPECT_FALSE(iso_read_file("KVUS_708.13", got)) << root_size;
    g_disc.close();
    EXPECT_FALSE(disc_is_torvi_ancala("iso.cue")) << root_size;
  }
}

TEST_F(Iso, NoVolumeDescriptorNoFiles) {
  open({{"KVUS_708.13;1", pattern(20)}});
  Bytes bin = fixture::slurp("iso.bin");
  g_disc.close();
  bin[16 * fixture::kRaw + 24 + 1] = 'X';
  fixture::write_file("iso.bin", bin);
  ASSERT_TRUE(g_disc.open("iso.cue"));
  uint32_t first, size;
  EXPECT_FALSE(iso_find("KVUS_708.13", &first, &size));
}

TEST(DiscIdentity, AcceptsOnlyImagesWithTheBootFile) {
  Bytes boot = boot_exe();
  std::string good = write_cue_image("ident", "good", &boot);
  std::string other = write_cue_image("ident", "other", nullptr);
  // g_disc holds another image all along: the test must leave it in place.
  fixture::write_file("ident/plain.bin", fixture::iso_image({{"G.DAT;1", Bytes(10, 'g')}}));
  std::string cue = "FILE \"plain.bin\" BINARY\n TRACK 01 MODE2/2352\n INDEX 01 00:00:00\n";
  fixture::write_file("ident/plain.cue", Bytes(cue.begin(), cue.end()));
  ASSERT_TRUE(g_disc.open("ident/plain.cue"));
  EXPECT_TRUE(disc_is_torvi_ancala(good));
  EXPECT_EQ(g_iso_disc, &g_disc);
  EXPECT_FALSE(disc_is_torvi_ancala(other));
  EXPECT_EQ(g_iso_disc, &g_disc);
  EXPECT_FALSE(disc_is_torvi_ancala("ident/missing.cue"));
  EXPECT_EQ(g_iso_disc, &g_disc);
  uint32_t first, size;
  EXPECT_TRUE(iso_find("G.DAT", &first, &size));
  g_disc.close();
}

}  // namespace
