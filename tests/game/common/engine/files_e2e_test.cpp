// The disc file layer from a cold start on the real run time: a synthetic
// ISO 9660 image opened as the disc, read through the CD-ROM device, tamain's
// CD library and the drive layer, with every answer delivered by the
// scheduler as an interrupt through the manager, and the heap the game's own.
#include "files_e2e_test.routines.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/kit/disc_fixture.h"
#include "tests/kit/game_disc.h"
#include "tests/kit/guest_kit.h"

#include <string>
#include <vector>

using namespace files_test;

namespace {

constexpr uint32_t kPath = 0x80160000;
constexpr uint32_t kDest = 0x80150000;
constexpr uint32_t kArena = 0x80180000, kArenaSize = 0x40000;

constexpr uint32_t kFileSize = 5000;
constexpr uint32_t kEntry = 3;           // the archive's packed entry
constexpr uint32_t kEntryAt = 2 * kSector + 5;  // its bytes' offset in the archive

class FilesEndToEnd : public CdLibTest {
 protected:
  void SetUp() override {
    CdLibTest::SetUp();
    payload_ = file_bytes(3000, 11);
    payload_.insert(payload_.end(), payload_.begin() + 100, payload_.begin() + 1900);
    Bytes stream = lz_pack(payload_);
    std::vector<ArcEntry> entries(8, ArcEntry{0, 0, 0});
    entries[kEntry] = {kEntryAt, uint32_t(stream.size()), uint32_t(payload_.size())};
    Bytes arc = archive_header(0x8000, entries);
    arc.resize(kEntryAt, 0);
    arc.insert(arc.end(), stream.begin(), stream.end());

    Bytes image = fixture::iso_image({{"ROOT.BIN;1", file_bytes(700, 3)},
                                      {"A/B/F.BIN;1", file_bytes(kFileSize, 7)},
                                      {"A/OTHER.BIN;1", file_bytes(2100, 5)},
                                      {"ARC.BIN;1", arc}});
    use_image(image);
    start_file_layer(kArena, kArenaSize);
    cold_start();
  }
  Bytes payload_;
};

TEST_F(FilesEndToEnd, FromAColdStartTheLoadersReturnAFileInASubdirectoryAndAPackedEntry) {
  identify();
  ASSERT_EQ(lbu(kDiscState), 2u);

  std::vector<uint8_t> canary(16, 0xA5);
  put_bytes(kDest + kFileSize, canary.data(), canary.size());
  put_str(kPath, "/A/B/F.BIN");
  EXPECT_EQ(guest_call(tamain_8006a1e4, {kPath, kDest, kFileSize, 0}).v0, kDest);
  EXPECT_EQ(get_bytes(kDest, kFileSize), file_bytes(kFileSize, 7));
  EXPECT_EQ(get_bytes(kDest + kFileSize, 16), canary);

  // A file of the root after the walk into A/B, then the packed entry: its
  // table read from the disc into a heap block that is released again.
  put_str(kPath, "/ROOT.BIN");
  EXPECT_EQ(guest_call(tamain_8006a1e4, {kPath, kDest, 700, 0}).v0, kDest);
  EXPECT_EQ(get_bytes(kDest, 700), file_bytes(700, 3));

  std::vector<uint8_t> zero(payload_.size() + 16, 0);
  put_bytes(kDest, zero.data(), zero.size());
  put_str(kPath, "/ARC.BIN");
  EXPECT_EQ(guest_call(tamain_8006ae3c, {kPath, 0, 0, kEntry, kDest, 0}).v0, kDest);
  EXPECT_EQ(get_bytes(kDest, payload_.size()), payload_);
  EXPECT_EQ(get_bytes(kDest + uint32_t(payload_.size()), 16), Bytes(16, 0));
  uint32_t whole = guest_call(tamain_8007c268, {kArenaSize - 64}).v0;
  EXPECT_NE(whole, 0u) << "the table's heap block was not released";

  // The drive is idle again, with the idle completion callback back.
  EXPECT_EQ(lbu(kDriveState), 0u);
  EXPECT_EQ(lw(kCdCompleteCb), kIdleCallbackAt);
}

// A loader asked for a file the disc does not hold tries again for half a
// minute of vertical blanks, then ends the program naming it, instead of
// hanging on a black screen.
struct MissingFile {
  const char* what;
  bool entry;  // the archive entry loader, else the file loader
};
class FilesMissingDeathTest : public FilesEndToEnd, public ::testing::WithParamInterface<MissingFile> {};

TEST_P(FilesMissingDeathTest, ALoaderOfAFileNotOnTheDiscEndsTheProgramNamingIt) {
  identify();
  put_str(kPath, "/NONE.ARC");
  const MissingFile& c = GetParam();
  const std::string line = std::string(c.what) + ": \"/NONE\\.ARC\" not found on the disc after 1800 vertical blanks";
  if (c.entry) {
    EXPECT_EXIT(guest_call(tamain_8006ae3c, {kPath, 0, 0, 0, kDest, 0}), ::testing::ExitedWithCode(1), line);
  } else {
    EXPECT_EXIT(guest_call(tamain_8006ad00, {kPath, kDest - 4, kDest, 16}), ::testing::ExitedWithCode(1), line);
  }
}

INSTANTIATE_TEST_SUITE_P(Loaders, FilesMissingDeathTest,
                         ::testing::Values(MissingFile{"file load", false}, MissingFile{"archive entry load", true}));

// The music file's set-up from a cold start: the game data names one clip
// and the music file, whose directory record the set-up looks up into the
// record on its stack (24 bytes from sp + 16, the file's name the last 16
// of them) to take its first sector. The routine's caller keeps its s
// registers: the record's name never reaches the words the routine keeps
// them in (guest_call fails a test whose routine did not keep them).
class MusicFileSetUp : public CdLibTest {
 protected:
  static constexpr uint32_t kGameDataName = 0x80160000, kMusicKey = 0x8008e324;
  void SetUp() override {
    CdLibTest::SetUp();
    // The game data: no courses or cars, one clip "M01" (two sectors from
    // the music file's start), the settings naming the music file.
    Bytes data(72 + 32, 0);  // the header, the car code table's head
    data[18] = 1;
    const Bytes clip = {3, 'M', '0', '1', 0, 0, 0, 0, 2, 0, 0, 0, 3, 'M', '0', '1'};
    data.insert(data.end(), clip.begin(), clip.end());
    const std::string settings = std::string("MUSIC=\\MUSIC.XA") + '\0' + '\0';
    data.insert(data.end(), settings.begin(), settings.end());
    music_ = file_bytes(2 * kSector, 9);
    image_ = fixture::iso_image({{"GAME.DAT;1", data}, {"MUSIC.XA;1", music_}});
    use_image(image_);
    start_file_layer(kArena, kArenaSize);
    cold_start();
  }
  Bytes image_, music_;
};

TEST_F(MusicFileSetUp, TakesTheMusicFilesFirstSectorAndKeepsTheCallersRegisters) {
  identify();
  put_str(kGameDataName, "\\GAME.DAT");
  put_str(kMusicKey, "MUSIC");
  ASSERT_EQ(guest_call(tamain_80069fb8, {kGameDataName, kGameData, 0}).v0, 1u);
  guest_call(tamain_8006efbc);
  const uint32_t sp = kKitSp;  // the caller's
  const Bytes lead(music_.begin(), music_.begin() + 16);
  EXPECT_EQ(lw(kMusicFileSector), game_disc::first_sector_of(image_, lead));
  // The record as the look-up left it in the routine's frame: the name at
  // its sp + 24.
  const std::string name = "MUSIC.XA;1";
  EXPECT_EQ(get_bytes(sp - 48 + 24, uint32_t(name.size())), Bytes(name.begin(), name.end()));
}

}  // namespace
