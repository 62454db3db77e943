// Cue sheets: tracks, indexes, files, and sheets that are not to be trusted.
#include "disc_test_kit.h"
#include "tests/kit/guest_kit.h"
#include "runtime/disc.h"

#include <gtest/gtest.h>

#include <filesystem>

using fixture::Bytes;

namespace {

// Every byte of a file has the same value, so one byte read back tells which track file the sector
// came from.
Bytes sectors(uint32_t n, uint8_t fill) { return Bytes(size_t(n) * fixture::kRaw, fill); }

// The text goes out byte for byte as the test spells it, so a test can choose its own line ends or
// put a byte order mark in front.
void sheet(const std::string& path, const std::string& text) {
  fixture::write_file(path, Bytes(text.begin(), text.end()));
}

// Both track files are written anew before each test, because one test cuts a.bin to nothing and
// refills it with 0xC3, while the others count on 100 sectors of 0xA1. The disc is new for each
// test too, but within a test it may be opened several times.
class Cue : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("cue");
    fixture::write_file("cue/a.bin", sectors(100, 0xA1));
    fixture::write_file("cue/b.bin", sectors(50, 0xB2));
  }
  Disc d;
};

TEST_F(Cue, TwoFilesFollowOneAnother) {
  sheet("cue/two.cue",
        "REM made by hand\nFILE \"a.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n"
        "FILE \"b.bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:02:00\n");
  ASSERT_TRUE(d.open("cue/two.cue"));
  ASSERT_EQ(d.track_list().size(), 2u);
  EXPECT_EQ(d.track_list()[0].first, 0u);
  // Track 2 begins where the 100 sectors of a.bin end; its INDEX times do not move this first
  // sector.
  EXPECT_EQ(d.track_list()[1].first, 100u);
  EXPECT_EQ(d.sector_count(), 150u);
  EXPECT_EQ(d.track_start(1), 0u);
  // The time counts from the start of the track's own file and is not held to that file's length:
  // 250 lies past the 150 sectors of the disc.
  EXPECT_EQ(d.track_start(2), 250u);  // 100 + 2 s × 75
  // Numbers outside 1 to 2 give 0, which is also the true start of track 1, so 0 alone does not
  // mean that a track is missing.
  EXPECT_EQ(d.track_start(0), 0u);
  EXPECT_EQ(d.track_start(3), 0u);
  // The edges are 99, the last sector of a.bin, 100, the first of b.bin, and 150, one past the
  // end, which counts as not audio.
  EXPECT_FALSE(d.is_audio_at(99));
  EXPECT_TRUE(d.is_audio_at(100));
  EXPECT_FALSE(d.is_audio_at(150));
  uint8_t buf[2352];
  ASSERT_TRUE(d.read_sector(99, buf));
  EXPECT_EQ(buf[0], 0xA1);
  ASSERT_TRUE(d.read_sector(149, buf));
  EXPECT_EQ(buf[2351], 0xB2);
  EXPECT_FALSE(d.read_sector(150, buf));
  // The buffer still held 0xB2 from sector 149, so zeros at both ends show that the failed read
  // cleared it.
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[2351], 0);
}

// Track 2's file begins at sector 100. Without a line spelled INDEX 01 its start stays there, as
// with "INDEX 1"; otherwise the time is added, a minute being 60 × 75 = 4500 sectors. A PREGAP
// line does not shift the start.
TEST_F(Cue, IndexNumbersMustBeWrittenZeroOne) {
  struct Case {
    const char* index_lines;
    uint32_t index1;
  } cases[] = {
      {"INDEX 00 00:00:00\n", 100},
      {"INDEX 1 00:02:00\n", 100},
      {"INDEX 01 00:02:00\n", 250},
      {"INDEX 01 01:00:05\n", 100 + 4500 + 5},
      {"INDEX 01 3\n", 100 + 3 * 4500},  // the missing parts count 0
      {"PREGAP 00:02:00\nINDEX 01 00:00:00\n", 100},
  };
  for (const Case& c : cases) {
    sheet("cue/idx.cue", std::string("FILE \"a.bin\" BINARY\nTRACK 01 MODE2/2352\nINDEX 01 00:00:00\n"
                                     "FILE \"b.bin\" BINARY\nTRACK 02 MODE2/2352\n") +
                             c.index_lines);
    ASSERT_TRUE(d.open("cue/idx.cue")) << c.index_lines;
    EXPECT_EQ(d.track_start(2), c.index1) << c.index_lines;
  }
}

// Neither track is cut at the other's INDEX: both have first 0 and count 100, and the shared file
// adds its sectors to the disc only once. Track 2 differs just in its start, one second or 75
// sectors in.
TEST_F(Cue, TracksOfOneFileEachSpanTheWholeFile) {
  sheet("cue/one.cue",
        "FILE \"a.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
        "INDEX 00 00:00:50\nINDEX 01 00:01:00\n");
  ASSERT_TRUE(d.open("cue/one.cue"));
  ASSERT_EQ(d.track_list().size(), 2u);
  EXPECT_EQ(d.track_list()[1].first, 0u);
  EXPECT_EQ(d.track_list()[1].count, 100u);
  EXPECT_EQ(d.track_start(2), 75u);
  EXPECT_EQ(d.sector_count(), 100u);
  EXPECT_FALSE(d.is_audio_at(5));  // the first track holds it
}

// The sector count rounds down: three whole sectors and 100 spare bytes give 3.
TEST_F(Cue, PartialLastSectorIsIgnored) {
  fixture::write_file("cue/part.bin", Bytes(fixture::kRaw * 3 + 100, 1));
  sheet("cue/part.cue", "FILE \"part.bin\" BINARY\nTRACK 01 MODE2/2352\nINDEX 01 00:00:00\n");
  ASSERT_TRUE(d.open("cue/part.cue"));
  EXPECT_EQ(d.sector_count(), 3u);
}

TEST_F(Cue, BadSheetsFail) {
  struct Case {
    const char* what;
    // A std::string rather than a literal, since one case builds its absolute path at run time.
    std::string text;
    // Null means that only the refusal is checked, not the log.
    const char* log;
  } cases[] = {
      {"missing track file", "FILE \"gone.bin\" BINARY\nTRACK 01 MODE2/2352\n", "missing track file"},
      // The log names the sheet and its line, not the sheet's folder.
      {"no quotes", "FILE a.bin BINARY\nTRACK 01 MODE2/2352\n", "cue sheet cue/bad.cue names a track file without quotes: FILE a.bin BINARY"},
      {"no tracks", "FILE \"a.bin\" BINARY\n", nullptr},
      {"network share", "FILE \"\\\\server\\share\\a.bin\" BINARY\nTRACK 01 MODE2/2352\n", "refused track file"},
      {"device namespace", "FILE \"\\\\.\\PhysicalDrive0\" BINARY\nTRACK 01 MODE2/2352\n", "refused track file"},
      {"long path prefix", "FILE \"\\\\?\\C:\\a.bin\" BINARY\nTRACK 01 MODE2/2352\n", "refused track file"},
      {"forward slashes", "FILE \"//server/share/a.bin\" BINARY\nTRACK 01 MODE2/2352\n", "refused track file"},
      {"device name", "FILE \"NUL\" BINARY\nTRACK 01 MODE2/2352\n", "refused track file"},
      {"device name with extension", "FILE \"sub/com1.bin\" BINARY\nTRACK 01 MODE2/2352\n", "refused track file"},
      {"negative time", "FILE \"a.bin\" BINARY\nTRACK 01 MODE2/2352\nINDEX 01 -5:00:00\n", "bad INDEX time"},
      {"a folder as track file", "FILE \".\" BINARY\nTRACK 01 MODE2/2352\n", "missing track file"},
      // The track files lie beside the sheet or below it, and nowhere else.
      {"the folder above", "FILE \"../cue/a.bin\" BINARY\nTRACK 01 MODE2/2352\n", "refused track file"},
      {"climbing from below", "FILE \"sub/../../cue/a.bin\" BINARY\nTRACK 01 MODE2/2352\n", "refused track file"},
      {"a path from the root", "FILE \"" + std::filesystem::absolute("cue/a.bin").string() + "\" BINARY\nTRACK 01 MODE2/2352\n",
       "refused track file"},
      {"a drive letter", "FILE \"C:\\cue\\a.bin\" BINARY\nTRACK 01 MODE2/2352\n", "refused track file"},
      {"a device below a folder", "FILE \"nul/a.bin\" BINARY\nTRACK 01 MODE2/2352\n", "refused track file"},
  };
  for (const Case& c : cases) {
    sheet("cue/bad.cue", c.text);
    EXPECT_FALSE(d.open("cue/bad.cue")) << c.what;
    // A refusal must also drop tracks already parsed: in the negative time case the TRACK line
    // comes before the bad INDEX.
    EXPECT_EQ(d.track_list().size(), 0u) << c.what;
    if (c.log) {
      EXPECT_NE(last_log_line().find(c.log), std::string::npos) << c.what << ": " << last_log_line();
    }
  }
  EXPECT_FALSE(d.open("cue/nothing-here.cue"));
}

// A CD numbers its tracks up to 99, so 120 is well over. The files and types are fine here, which
// leaves the number of tracks as the reason to fail.
TEST_F(Cue, TooManyTracksFail) {
  std::string text = "FILE \"a.bin\" BINARY\n";
  for (int i = 1; i <= 120; ++i) text += "TRACK " + std::to_string(i) + " AUDIO\n";
  sheet("cue/many.cue", text);
  EXPECT_FALSE(d.open("cue/many.cue"));
}

TEST_F(Cue, TrackFilesBelowTheSheetAndAByteOrderMark) {
  std::filesystem::create_directories("cue/sub");
  fixture::write_file("cue/sub/c.bin", sectors(10, 0xC3));
  // The literal is split after \xBF because the F of FILE is a hex digit and would be taken into
  // the escape. The mark must be skipped, or the first keyword would not be recognised.
  sheet("cue/below.cue", "\xEF\xBB\xBF" "FILE \"./sub/c.bin\" BINARY\nTRACK 01 MODE2/2352\nFILE \"a.bin\" BINARY\n"
                         "TRACK 02 AUDIO\n");
  ASSERT_TRUE(d.open("cue/below.cue"));
  ASSERT_EQ(d.track_list().size(), 2u);
  EXPECT_EQ(d.track_list()[0].count, 10u);
  // With no INDEX line, track 2 starts right after the 10 sectors of c.bin.
  EXPECT_EQ(d.track_start(2), 10u);
}

// The carriage return after the time must not spoil it: 00:01:00 still gives 75.
TEST_F(Cue, CrLfAndLowerCaseKeywords) {
  sheet("cue/crlf.cue", "file \"a.bin\" BINARY\r\n  track 01 MODE2/2352\r\n    index 01 00:01:00\r\n");
  ASSERT_TRUE(d.open("cue/crlf.cue"));
  EXPECT_EQ(d.track_start(1), 75u);
}

TEST_F(Cue, ReopenClosesThePreviousImage) {
  sheet("cue/a.cue", "FILE \"a.bin\" BINARY\nTRACK 01 MODE2/2352\n");
  sheet("cue/b.cue", "FILE \"b.bin\" BINARY\nTRACK 01 MODE2/2352\n");
  ASSERT_TRUE(d.open("cue/a.cue"));
  ASSERT_TRUE(d.open("cue/b.cue"));
  // 50 and not 150: the second image replaces the first instead of adding to it.
  EXPECT_EQ(d.sector_count(), 50u);
  EXPECT_FALSE(d.open("cue/none.cue"));
  // A failed open closes the previous image as well, so b.bin can no longer be read through this
  // disc.
  EXPECT_EQ(d.sector_count(), 0u);
  uint8_t buf[2352];
  EXPECT_FALSE(d.read_sector(0, buf));
}

// The image's drive going away mid-game (here its track file cut to nothing
// under the open image): the read fails with a zeroed sector, the log says
// so once, and once the file is back the reads go on and the log says that.
TEST_F(Cue, ATrackFileThatStopsReadingIsSaidOnceAndReadAgainOnceBack) {
  sheet("cue/one.cue", "FILE \"a.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
  ASSERT_TRUE(d.open("cue/one.cue"));
  uint8_t buf[2352];
  ASSERT_TRUE(d.read_sector(10, buf));
  EXPECT_EQ(buf[0], 0xA1);

  // The disc is not opened again from here on; the failure and the recovery both happen on the
  // same open image.
  std::filesystem::resize_file("cue/a.bin", 0);
  EXPECT_FALSE(d.read_sector(10, buf));
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[2351], 0);
  const std::string said = last_log_line();
  EXPECT_NE(said.find("disc: cannot read sector 10 of "), std::string::npos) << said;
  EXPECT_NE(said.find("a.bin"), std::string::npos) << said;
  EXPECT_FALSE(d.read_sector(11, buf));
  // The message names sector 10, so a second one for sector 11 would differ from the kept line and
  // show up here.
  EXPECT_EQ(last_log_line(), said);  // said once, not once a sector

  // A new fill value proves that the bytes come from the restored file and not from data kept from
  // before.
  fixture::write_file("cue/a.bin", sectors(100, 0xC3));
  ASSERT_TRUE(d.read_sector(11, buf));
  EXPECT_EQ(buf[0], 0xC3);
  EXPECT_NE(last_log_line().find("a.bin can be read again"), std::string::npos) << last_log_line();
}

// The magic is the eight bytes "MComprHD". A file that ends before them and a file that does not
// exist both answer false.
TEST(DiscIsChd, LooksAtTheMagic) {
  fixture::write_file("magic.chd", Bytes{'M', 'C', 'o', 'm', 'p', 'r', 'H', 'D', 0});
  fixture::write_file("short.chd", Bytes{'M', 'C', 'o'});
  EXPECT_TRUE(disc_is_chd("magic.chd"));
  EXPECT_FALSE(disc_is_chd("short.chd"));
  EXPECT_FALSE(disc_is_chd("absent.chd"));
}

}  // namespace
