// The disc file layer on tamain's cells: the read machine, the directory walk
// and cache, the sector ring and the file reads, run by a drive stand-in that
// answers the machine's commands and serves planted sectors (synthetic).
#include "files_read_test.routines.h"
#include "tests/game/common/engine/files_kit.h"

#include <vector>

using namespace files_test;

namespace {

constexpr uint32_t kDest = 0x80150000;
constexpr uint32_t kPath = 0x80160000;
constexpr uint32_t kInfo = 0x80160100;
constexpr uint32_t kHeapBlock = 0x80180000;
constexpr uint32_t kAnswerAt = 0x80160200;

// Most tests make their own drive and move it by hand: step gives one answer, so a test can look
// at the machine between two answers, and pump runs it on until it rests.
class FilesTest : public FilesFixture {
 protected:
  void SetUp() override {
    FilesFixture::SetUp();
    put_str(kFmtNotFound, "[printf] %s not found (%08x)\n");
  }
  // A plain read as the sector read starts it: the copy callback, then the read.
  void start_read(uint32_t dest, uint32_t sector, uint32_t bytes) {
    guest_call(tamain_80079a60, {0});
    guest_call(tamain_80079a88, {dest, sector, bytes});
  }
  // Answers until the drive has sent its read command and reports reading.
  void until_reading(FakeDrive& d) {
    // The three answers are for commands 2, 14 and 6. Command 9 goes out only when the read ends.
    // A failed assertion here leaves only this helper, not the test that called it.
    for (int i = 0; i < 3; ++i) d.step();
    ASSERT_EQ(lbu(kDriveState), 6u);
  }
  // Answers the cached directory's sector, or -1 on a miss. The walk, tamain_80079858, takes no
  // arguments and works on the path checked here, so the check has to come first.
  uint32_t cache_check(const char* path) {
    put_str(kPath, path);
    return guest_call(tamain_800798a0, {kPath}).v0;
  }
  // One look-up, which does not wait: on a cold cache it answers -1 and the caller must pump and
  // ask again. On success kInfo holds the position in three bytes, the size at +4 and the name at
  // +8.
  uint32_t lookup(const char* name) {
    put_str(kPath, name);
    return guest_call(tamain_8007194c, {kPath, kInfo}).v0;
  }
};

TEST_F(FilesTest, ACountOfFiveCopiesTwoWordsAndTheDriveGoesIdle) {
  FakeDrive d;
  d.sectors[100] = file_bytes(kSector, 1);
  std::vector<uint8_t> fill(16, 0xEE);
  put_bytes(kDest, fill.data(), fill.size());
  start_read(kDest, 100, 5);
  EXPECT_EQ(lbu(kDriveState), 3u);
  d.pump();
  // The copy goes by whole words, so 5 bytes become 8. The 0xEE after them shows where it stopped.
  std::vector<uint8_t> want(d.sectors[100].begin(), d.sectors[100].begin() + 8);
  want.resize(16, 0xEE);
  EXPECT_EQ(get_bytes(kDest, 16), want);  // 5 raised to 8, nothing beyond
  EXPECT_EQ(d.commands, (std::vector<uint32_t>{2, 14, 6, 9}));
  EXPECT_EQ(lbu(kMode), 0xA0u);
  EXPECT_EQ(lbu(kDriveState), 0u);
  // Once idle, the machine leaves the idle callback in place to watch the lid, and no callback for
  // ready data.
  EXPECT_EQ(lw(kCdCompleteCb), kIdleCallbackAt);
  EXPECT_EQ(lw(kCdReadyCb), 0u);
  EXPECT_EQ(guest_call(tamain_80079ab8).v0, 0u);
  EXPECT_EQ(lw(kCopyLeft), 0u);
  EXPECT_EQ(lw(kCopyDest), kDest + 8);
}

TEST_F(FilesTest, ASectorOfAnotherPositionIsReadAgainAndTheReadSucceeds) {
  FakeDrive d;
  d.sectors[100] = file_bytes(kSector, 2);
  start_read(kDest, 100, kSector);
  until_reading(d);
  // The next sector claims to be 101 while 100 was asked for, as after a seek that landed wrong.
  d.sector_header_override = 101;
  d.step();
  EXPECT_EQ(lbu(kResult), 3u);
  EXPECT_EQ(lbu(kDriveState), 2u);
  d.pump();
  // The first 9 stops the read that went wrong, then the whole sequence runs once more. The caller
  // does not have to ask again.
  EXPECT_EQ(d.commands, (std::vector<uint32_t>{2, 14, 6, 9, 2, 14, 6, 9}));
  EXPECT_EQ(lbu(kResult), 0u);
  // The rejected sector is not counted as delivered, and its result of 3 is gone after the good
  // read.
  EXPECT_EQ(d.delivered, (std::vector<uint32_t>{100}));
  EXPECT_EQ(get_bytes(kDest, kSector), d.sectors[100]);
}

TEST_F(FilesTest, ARequestWhileSectorsArriveDropsTheNextAndRetargets) {
  FakeDrive d;
  for (uint32_t s : {100u, 101u, 200u, 201u}) d.sectors[s] = file_bytes(kSector, s);
  start_read(kDest, 100, 3 * kSector);
  until_reading(d);
  d.step();  // sector 100 copied
  // The request comes while the drive is reading, so it only notes the new target and raises the
  // flag. The machine acts on them when the next sector arrives.
  guest_call(tamain_80079f10, {200});
  EXPECT_EQ(lbu(kFlag), 1u);
  EXPECT_EQ(lw(kTarget), 200u);
  d.step();  // sector 101 arrives: dropped unseen
  EXPECT_EQ(d.headers, (std::vector<uint32_t>{100}));
  EXPECT_EQ(lbu(kDriveState), 2u);
  d.pump();
  // The count goes on across the change: one of three sectors was copied from 100, so two more
  // come from 200.
  EXPECT_EQ(d.delivered, (std::vector<uint32_t>{100, 200, 201}));
  EXPECT_EQ(d.commands, (std::vector<uint32_t>{2, 14, 6, 9, 2, 14, 6, 9}));
  EXPECT_EQ(lbu(kResult), 0u);
  // The destination goes on too: sector 200 lands after sector 100's bytes, not over them.
  EXPECT_EQ(get_bytes(kDest + kSector, kSector), d.sectors[200]);
}

TEST_F(FilesTest, AnErrorAnswerWithoutTheLidEndsIdleWithError2) {
  FakeDrive d;
  start_read(kDest, 100, kSector);
  until_reading(d);
  // The status byte lacks bit 0x10, which the idle callback test sets to report an open lid. The
  // error must therefore not be taken for a lost disc.
  put_answer(kAnswerAt, {0x01});
  guest_call(tamain_80079da8, {5, kAnswerAt});
  // The error does not make the machine idle at once; it still has to stop the drive, which the
  // pump lets it do.
  EXPECT_EQ(lbu(kDriveState), 1u);
  d.pump();
  EXPECT_EQ(lbu(kDriveState), 0u);
  EXPECT_EQ(guest_call(tamain_80079ab8).v0, 2u);
  EXPECT_TRUE(d.delivered.empty());
}

TEST_F(FilesTest, ARequestIsRefusedBeforeIdentificationAndInAMusicState) {
  {
    FakeDrive d;
    // A pending request shuts out new reads with result 4, but the call still moves the
    // identification on by one command.
    sb(kRequest, 1);
    guest_call(tamain_80079f10, {100});
    EXPECT_EQ(lbu(kResult), 4u);
    EXPECT_EQ(d.commands, (std::vector<uint32_t>{1}));  // the identification step goes on
    EXPECT_EQ(lbu(kDriveState), 27u);
  }
  {
    FakeDrive d;
    sb(kRequest, 0);
    // A drive state that belongs to music is left as it is: the refusal is result 1, and no
    // command goes out.
    sb(kDriveState, 9);
    guest_call(tamain_80079f10, {100});
    EXPECT_EQ(lbu(kResult), 1u);
    EXPECT_TRUE(d.commands.empty());
    EXPECT_EQ(lbu(kDriveState), 9u);
  }
}

TEST_F(FilesTest, TheIdleCallbackLosesTheDiscWhenTheLidOpens) {
  // Plants a cached directory, so that the loss of the disc has something to empty.
  sw(kDirSector, 22);
  sb(kRequest, 0);
  put_answer(kAnswerAt, {0x02, 0x33});
  guest_call(tamain_80078c10, {2, kAnswerAt});
  EXPECT_EQ(lbu(kIrqKind), 2u);
  // The answer's bytes are kept low byte first: 02 33 reads back as 0x3302.
  EXPECT_EQ(lw(kLastResult), 0x3302u);
  EXPECT_EQ(lbu(kRequest), 0u);
  // 0x12 is the earlier status 0x02 with bit 0x10 added, and that bit alone makes the difference.
  put_answer(kAnswerAt, {0x12});
  guest_call(tamain_80078c10, {2, kAnswerAt});
  EXPECT_EQ(lbu(kRequest), 1u);
  EXPECT_EQ(lbu(kResult), 4u);
  EXPECT_EQ(lw(kDirSector), 0xFFFFFFFFu);
}

TEST_F(FilesTest, AColdLookUpWalksTheDescriptorsTheRootAndEachComponentOnce) {
  FakeDrive d;
  plant_tree(d);
  EXPECT_EQ(cache_check("A/B"), 0xFFFFFFFFu);
  guest_call(tamain_80079858);
  d.pump();
  // The descriptors are at 16 and 17, the root at 20, A at 21 and B at 22; each is read once.
  EXPECT_EQ(d.delivered, (std::vector<uint32_t>{16, 17, 20, 21, 22}));
  EXPECT_EQ(lb(kDirPhase), 0u);
  EXPECT_EQ(lw(kDirSector), 22u);
  EXPECT_EQ(get_str(kDirName), "A/B");
  EXPECT_EQ(lbu(kResult), 0u);

  EXPECT_EQ(cache_check("A/B"), 22u);  // a hit reads nothing
  d.pump();
  EXPECT_EQ(d.delivered.size(), 5u);

  // The cache compares names exactly, although the record search ignores case. A path in other
  // letters costs a new walk but ends at the same sector.
  EXPECT_EQ(cache_check("a/b"), 0xFFFFFFFFu);  // another case walks again
  guest_call(tamain_80079858);
  d.pump();
  EXPECT_EQ(d.delivered, (std::vector<uint32_t>{16, 17, 20, 21, 22, 16, 17, 20, 21, 22}));
  EXPECT_EQ(lw(kDirSector), 22u);
}

TEST_F(FilesTest, AMissingComponentEmptiesTheCacheSoTheNextLookUpWalksAgain) {
  FakeDrive d;
  plant_tree(d);
  cache_check("A/C");
  guest_call(tamain_80079858);
  d.pump();
  // C is looked for in A's directory at 21 and is not there, so the walk ends without reading
  // further.
  EXPECT_EQ(d.delivered, (std::vector<uint32_t>{16, 17, 20, 21}));
  EXPECT_EQ(lw(kDirSector), 0xFFFFFFFFu);
  EXPECT_EQ(get_str(kDirName), "");
  EXPECT_EQ(cache_check("A/C"), 0xFFFFFFFFu);
}

TEST_F(FilesTest, AnEmptyPathAfterARootWalkReadsNothing) {
  FakeDrive d;
  plant_tree(d);
  // An emptied cache also holds an empty name, so the empty path matches it. The sector of -1 is
  // what keeps this from passing for a hit.
  EXPECT_EQ(cache_check(""), 0xFFFFFFFFu);  // a cold cache: -1 held
  guest_call(tamain_80079858);
  d.pump();
  EXPECT_EQ(d.delivered, (std::vector<uint32_t>{16, 17, 20}));
  EXPECT_EQ(cache_check(""), 20u);
  d.pump();
  EXPECT_EQ(d.delivered.size(), 3u);
  // The file lies in the root, so its directory part is the empty path. The cached root answers it
  // at the first call.
  EXPECT_EQ(lookup("ROOT.BIN"), 0u);
  EXPECT_EQ(lw(kInfo + 4), 100u);
}

TEST_F(FilesTest, TheRecordSearchStopsAtAZeroLengthRecordAndAddsTheSuffix) {
  Bytes s = dir_sector({dir_record("X;1", 30, 1, false), dir_record("ABCDEFGH;1", 31, 1, false),
                        dir_record("ABCDEFGH", 32, 1, false), Bytes(34, 0), dir_record("Y;1", 33, 1, false)});
  put_bytes(kDirBuffer, s.data(), s.size());
  // A record is 33 bytes plus its name, made even: 33 + 3 = 36 for X;1, and 33 + 10 = 43, raised
  // to 44, for ABCDEFGH;1.
  uint32_t x = kDirBuffer, full = x + 36, exact = full + 44;
  put_str(kPath, "abcdefgh");
  EXPECT_EQ(guest_call(tamain_8007992c, {kPath, 0, 0}).v0, full);  // 10 characters with ";1"
  // With the second argument set the name is compared without the suffix, so the search passes the
  // ;1 record and finds the plain one.
  EXPECT_EQ(guest_call(tamain_8007992c, {kPath, 1, kDirBuffer}).v0, exact);
  put_str(kPath, "x");
  EXPECT_EQ(guest_call(tamain_8007992c, {kPath, 0, 0}).v0, x);
  put_str(kPath, "y");
  EXPECT_EQ(guest_call(tamain_8007992c, {kPath, 0, 0}).v0, 0u);  // past the zero-length record
}

TEST_F(FilesTest, TheLookUpStartsTheWalkThenAnswersWithPositionSizeAndName) {
  FakeDrive d;
  plant_tree(d);
  EXPECT_EQ(lookup("/A/B/F.BIN"), 0xFFFFFFFFu);
  d.pump();
  EXPECT_EQ(lookup("/A/B/F.BIN"), 0u);
  // Disc positions count 150 frames before sector 0, so sector 40 is frame 190: 2 seconds and 40
  // frames.
  EXPECT_EQ(get_bytes(kInfo, 3), cdtest::msf(40 + 150));
  EXPECT_EQ(lw(kInfo + 4), 5000u);
  EXPECT_EQ(get_str(kInfo + 8), "F.BIN;1");
  EXPECT_EQ(lw(kFileError), 0u);
  EXPECT_EQ(lookup("/A/B/G.BIN"), 0xFFFFFFFFu);
  // A missing file and a walk just started both answer -1; error 2 marks the missing file.
  EXPECT_EQ(lw(kFileError), 2u);
  // While a request is pending the look-up refuses and empties the cache.
  sb(kRequest, 1);
  EXPECT_EQ(lookup("/A/B/F.BIN"), 0xFFFFFFFFu);
  EXPECT_EQ(get_str(kDirName), "");
  EXPECT_EQ(lw(kDirSector), 0xFFFFFFFFu);
}

TEST_F(FilesTest, AReadErrorDuringAWalkEmptiesTheCacheAtTheNextLookUp) {
  FakeDrive d;
  plant_tree(d);
  lookup("/A/B/F.BIN");
  for (int i = 0; i < 5; ++i) d.step();  // descriptors read, walking
  put_answer(kAnswerAt, {0x01});
  guest_call(tamain_80079da8, {5, kAnswerAt});
  d.pump();
  // The broken walk leaves its phase set. The next look-up takes this as a sign that the cache
  // cannot be used.
  EXPECT_NE(lb(kDirPhase), 0u);
  EXPECT_EQ(lookup("/A/B/F.BIN"), 0xFFFFFFFFu);  // walks again, not a stale hit
  d.pump();
  EXPECT_EQ(lookup("/A/B/F.BIN"), 0u);
}

TEST_F(FilesTest, TheReaderAllocatesTheFileSizeAndTheRetryLoaderReturnsTheFile) {
  FakeDrive d;
  // The loaders wait for the file inside the call, so the drive must run by itself.
  d.run_in_background();
  plant_tree(d);
  StandIn alloc(TA_SLOT(tamain_8007c268), kHeapBlock);
  put_str(kPath, "/A/B/F.BIN");
  EXPECT_EQ(guest_call(tamain_8006a1e4, {kPath, 0, 0, 0}).v0, kHeapBlock);
  ASSERT_EQ(alloc.calls().size(), 1u);
  // The size comes from the directory record, so the file has to be found before memory is asked
  // for.
  EXPECT_EQ(alloc.calls()[0][0], 5000u);
  EXPECT_EQ(get_bytes(kHeapBlock, 5000), file_bytes(5000, 7));
  // More than the file asked: only the file's size is read.
  std::vector<uint8_t> fill(8, 0xEE);
  put_bytes(kDest + 5000, fill.data(), 8);
  EXPECT_EQ(guest_call(tamain_80071824, {kPath, kDest, 9000, 0}).v0, kDest);
  EXPECT_EQ(get_bytes(kDest + 5000, 8), fill);
}

}  // namespace
