// The disc file layer from a cold start on the real run time: a synthetic
// ISO 9660 image opened as the disc, read through the CD-ROM device, tamain's
// CD library and the drive layer, with every answer delivered by the
// scheduler as an interrupt through the manager, and the heap the game's own.
#include "files_e2e_test.routines.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/kit/disc_fixture.h"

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

}  // namespace
