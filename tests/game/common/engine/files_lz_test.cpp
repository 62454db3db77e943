// The sector ring, archives and the game's LZ expansion: the expander of a
// stream in RAM and the one that expands while the sectors stream in, on the
// drive stand-in over planted sectors (synthetic).
#include "files_lz_test.routines.h"
#include "tests/game/common/engine/files_kit.h"

#include <random>
#include <vector>

using namespace files_test;

namespace {

// The 16 pointers at kTable take 64 bytes, so the buffers can start 0x100 above it. The 16 buffers
// of 2,048 bytes end at 0x80108100, below kSrc.
constexpr uint32_t kDest = 0x80150000;
constexpr uint32_t kSrc = 0x80138000;
constexpr uint32_t kPath = 0x80160000;
constexpr uint32_t kHeapBlock = 0x80180000;
constexpr uint32_t kTable = 0x80100000, kBuffers = 0x80100100;
constexpr uint32_t kStreamSector = 300;  // where the tests' streams lie on the disc

class FilesLzTest : public FilesFixture {
 protected:
  void SetUp() override {
    FilesFixture::SetUp();
    // The streamed expander returns only when it is done or has failed, so the drive has to move
    // on while the guest call is still running. Without this the tests would have to pump a drive
    // they cannot reach during the call.
    drive.run_in_background();
  }
  // Both expanders on one stream: in RAM, and from the disc at byte `skew`
  // of a sector. Each must give `want`, and leave the byte after it alone.
  void both(const Bytes& stream, int32_t size, const Bytes& want, uint32_t skew = 0) {
    const std::vector<uint8_t> canary(16, 0xC5);
    put_bytes(kSrc, stream.data(), stream.size());
    // The canary is planted once for both runs. The check after the first run proves it is still
    // whole for the second.
    put_bytes(kDest + uint32_t(want.size()), canary.data(), canary.size());
    EXPECT_EQ(guest_call(tamain_80071678, {kDest, kSrc, uint32_t(size)}).v0, kDest);
    EXPECT_EQ(get_bytes(kDest, want.size()), want) << "in RAM";
    EXPECT_EQ(get_bytes(kDest + uint32_t(want.size()), 16), canary) << "in RAM";

    // The first run left the right answer at kDest. Zeroing it means the streamed run passes only
    // if it writes the bytes itself.
    std::vector<uint8_t> zero(want.size(), 0);
    put_bytes(kDest, zero.data(), zero.size());
    Bytes file(skew, 0);
    file.insert(file.end(), stream.begin(), stream.end());
    plant_file(drive, kStreamSector, file);
    // The position is counted in bytes from the start of the disc: sector 300 with a skew of 2,047
    // gives 614,400 + 2,047 = 616,447.
    uint32_t at = kStreamSector * kSector + skew;
    // The streamed expander takes the packed length before the unpacked size, and answers 0 for
    // success where the one in RAM answers the destination.
    EXPECT_EQ(guest_call(tamain_80071c84, {kDest, at, uint32_t(stream.size()), uint32_t(size)}).v0, 0u);
    EXPECT_EQ(get_bytes(kDest, want.size()), want) << "streamed";
    EXPECT_EQ(get_bytes(kDest + uint32_t(want.size()), 16), canary) << "streamed";
    EXPECT_EQ(lbu(kDriveState), 0u);
  }
  // Lays out an empty ring. The words from +8 on are the slot to fill next, the slots filled and
  // not yet released, and the sectors still to come.
  void ring_setup(uint32_t sectors) {
    for (uint32_t i = 0; i < 16; ++i) sw(kTable + 4 * i, kBuffers + kSector * i);
    sw(kRing + 0, kTable);
    sw(kRing + 4, kBuffers);
    sw(kRing + 8, 0);
    sw(kRing + 12, 0);
    sw(kRing + 16, sectors);
    // The ring test starts the read itself, so it must also install the routine that takes each
    // arriving sector.
    sw(kDataCallback, 0x80071b3c);
  }
  FakeDrive drive;
};

TEST_F(FilesLzTest, LiteralsThenAReferenceThatRepeatsItsOwnOutput) {
  // The control byte is read from its lowest bit: 0 is a literal, 1 a reference. 0x04 gives two
  // literals, then 02 01: length 2 + 3 = 5, distance 1 + 1 = 2. The source runs into bytes the
  // same copy has just written, so A B goes on as A B A B A.
  both({0x04, 0x41, 0x42, 0x02, 0x01}, 7, {0x41, 0x42, 0x41, 0x42, 0x41, 0x42, 0x41});
}

TEST_F(FilesLzTest, TheCountStopsMidGroupAndMidReference) {
  both({0x04, 0x41, 0x42, 0x02, 0x01}, 4, {0x41, 0x42, 0x41, 0x42});  // 5 cut to 2
  both({0x04, 0x41, 0x42, 0x02, 0x01}, 1, {0x41});
  // With nothing wanted the canary lies at kDest itself, so even one literal written would show.
  both({0x04, 0x41, 0x42, 0x02, 0x01}, 0, {});
}

TEST_F(FilesLzTest, LongDistancesReachBeforeTheOutput) {
  // The longest distance is 15 bits plus one, 32,768, so that much history is planted right below
  // the output. The helper writes only from kDest up, so both expanders see the same history.
  Bytes before = file_bytes(32768, 3);
  put_bytes(kDest - 32768, before.data(), before.size());
  // 00 81 00: length 3, distance (1 << 8 | 0) + 1 = 257.
  both({0x01, 0x00, 0x81, 0x00}, 3, Bytes(before.end() - 257, before.end() - 254));
  // FF FF: distance (0x7F << 8 | 0xFF) + 1 = 32,768, the first byte before.
  both({0x01, 0x00, 0xFF, 0xFF}, 3, Bytes(before.begin(), before.begin() + 3));
  // 80 00: distance 1; length byte 0: three copies of the last byte.
  both({0x02, 0x7A, 0x00, 0x80, 0x00}, 4, {0x7A, 0x7A, 0x7A, 0x7A});
}

TEST_F(FilesLzTest, FourByteCopiesGiveWhatAByteCopyGives) {
  // "ABCDE", then 12 bytes from 5 back (four at a time), then 3 more from 5 back.
  Bytes stream = {0x60, 'A', 'B', 'C', 'D', 'E', 9, 4, 0, 4};
  Bytes want;
  // 5 literals + 12 + 3 = 20 bytes. The distance of 5 is shorter than the copy of 12, but four
  // bytes read from 5 back have all been written already, so the wider copy gives the same result.
  for (int i = 0; i < 4; ++i) want.insert(want.end(), {'A', 'B', 'C', 'D', 'E'});
  both(stream, 20, want);
}

TEST_F(FilesLzTest, AStreamFromTheLastByteOfASectorGoesOnInTheNextSlot) {
  // Only the control byte lies in sector 300; the literals and the reference come from sector 301.
  // The expander must therefore change slots in the middle of a group.
  both({0x04, 0x41, 0x42, 0x02, 0x01}, 7, {0x41, 0x42, 0x41, 0x42, 0x41, 0x42, 0x41}, 2047);
  EXPECT_EQ(drive.delivered, (std::vector<uint32_t>{kStreamSector, kStreamSector + 1}));
}

TEST_F(FilesLzTest, AStreamCountsTheSectorsItSpans) {
  // Literals only: 344 groups of nine bytes give 2,752 bytes from 3,096.
  Bytes payload = file_bytes(2752, 9), stream;
  // A zero control byte stands before each eight literals, so the packed data grows by one byte in
  // eight.
  for (size_t i = 0; i < payload.size(); i += 8) {
    stream.push_back(0);
    stream.insert(stream.end(), payload.begin() + long(i), payload.begin() + long(i + 8));
  }
  // The four extra bytes decide the sector count. 1,000 + 3,096 = 4,096 would end exactly with the
  // second sector; 4,100 reaches into a third, which is read although the output is complete
  // without it.
  stream.resize(3100, 0);
  Bytes file(1000, 0);
  file.insert(file.end(), stream.begin(), stream.end());
  plant_file(drive, kStreamSector, file);
  EXPECT_EQ(guest_call(tamain_80071c84, {kDest, kStreamSector * kSector + 1000, 3100, 2752}).v0, 0u);
  EXPECT_EQ(drive.delivered, (std::vector<uint32_t>{300, 301, 302}));  // (1,000 + 3,100 + 2,047) / 2,048
  EXPECT_EQ(lw(kRing + 16), 0u);
  EXPECT_EQ(get_bytes(kDest, payload.size()), payload);
  EXPECT_EQ(lbu(kMusicEnded), 1u);
  EXPECT_EQ(lw(kFileError), 0u);
}

// Twenty sectors go through sixteen slots, so the drive has to stop once and go on after the slots
// are released.
TEST_F(FilesLzTest, TheRingStopsWhenFullAndRestartsAtTheSeventeenthInBufferZero) {
  for (uint32_t s = 0; s < 20; ++s) drive.sectors[500 + s] = file_bytes(kSector, 500 + s);
  ring_setup(20);
  guest_call(tamain_80079f10, {500});
  drive.pump();
  EXPECT_EQ(drive.delivered.size(), 16u);
  EXPECT_EQ(lw(kRing + 12), 16u);
  // A full ring leaves the drive idle with four sectors still to come; going on would overwrite
  // slot 0 before it was released.
  EXPECT_EQ(lbu(kDriveState), 0u);
  EXPECT_EQ(get_bytes(kBuffers + 15 * kSector, kSector), drive.sectors[515]);
  drive.run_in_background();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(guest_call(tamain_80071be4).v0, 0u);
  EXPECT_EQ(drive.delivered.size(), 17u);  // the 16th release restarted the drive
  drive.pump();
  EXPECT_EQ(drive.delivered.size(), 20u);
  EXPECT_EQ(drive.delivered[16], 516u);
  // Sector 516 is the seventeenth, index 16, and 16 mod 16 puts it in slot 0 over sector 500.
  EXPECT_EQ(get_bytes(kBuffers, kSector), drive.sectors[516]);
  // After 20 arrivals the next slot is 20 mod 16 = 4, and 20 arrivals less 16 releases leave 4
  // slots filled.
  EXPECT_EQ(lw(kRing + 8), 4u);
  EXPECT_EQ(lw(kRing + 12), 4u);
  EXPECT_EQ(lw(kRing + 16), 0u);
}

TEST_F(FilesLzTest, TheLidOpenedMidStreamEndsTheWaitWithMinusOne) {
  Bytes payload(40 * kSector, 0x11), stream;
  // 81,920 bytes make 10,240 groups of nine, 92,160 bytes or 45 sectors. That is far more than the
  // ring holds, so the expander still depends on the drive when the lid opens.
  for (size_t i = 0; i < payload.size(); i += 8) {
    stream.push_back(0);
    stream.insert(stream.end(), payload.begin() + long(i), payload.begin() + long(i + 8));
  }
  plant_file(drive, kStreamSector, stream);
  drive.lid_after = 20;
  // The wait has to end by itself here: no more sectors come, and a loop that watched only the
  // ring would not return.
  EXPECT_EQ(guest_call(tamain_80071c84, {kDest, kStreamSector * kSector, uint32_t(stream.size()),
                                         uint32_t(payload.size())}).v0,
            0xFFFFFFFFu);
  EXPECT_EQ(lw(kFileError), 5u);
  EXPECT_EQ(lbu(kResult), 4u);
  EXPECT_EQ(lbu(kDriveState), 0u);
}

TEST_F(FilesLzTest, ThePackedBlockAndTheArchiveEntryInRam) {
  Bytes payload = file_bytes(600, 4);
  // Repeating the first 300 bytes offers the packer a match 600 back, beyond the 128 that a
  // one-byte distance can reach.
  payload.insert(payload.end(), payload.begin(), payload.begin() + 300);
  Bytes stream = lz_pack(payload);
  Bytes block = packed_block(payload);
  put_bytes(kSrc, block.data(), block.size());
  StandIn alloc(TA_SLOT(tamain_8007c268), kHeapBlock);
  EXPECT_EQ(guest_call(tamain_80070578, {0, kSrc}).v0, kHeapBlock);
  // The block is asked for at its unpacked size, 600 + 300 = 900 bytes.
  EXPECT_EQ(alloc.calls()[0][0], payload.size());
  EXPECT_EQ(get_bytes(kHeapBlock, payload.size()), payload);
  // A failed allocation must come back as 0.
  alloc.result = 0;
  EXPECT_EQ(guest_call(tamain_80070578, {0, kSrc}).v0, 0u);

  Bytes arc = archive_header(0x8000, {{0, 0, 0}, {64, uint32_t(stream.size()), uint32_t(payload.size())}});
  // The header takes 16 + 2 * 12 = 40 bytes; the padding brings the stream to offset 64, where
  // entry 1 says it is.
  arc.resize(64, 0);
  arc.insert(arc.end(), stream.begin(), stream.end());
  put_bytes(kSrc, arc.data(), arc.size());
  EXPECT_EQ(guest_call(tamain_800711b0, {kSrc, 1, kDest}).v0, kDest);
  EXPECT_EQ(get_bytes(kDest, payload.size()), payload);
  // The front end's copy, through its stub.
  std::vector<uint8_t> zero(payload.size(), 0);
  put_bytes(kDest, zero.data(), zero.size());
  EXPECT_EQ(guest_call(taos_8002bb54, {kSrc, 1, kDest}).v0, kDest);
  EXPECT_EQ(get_bytes(kDest, payload.size()), payload);
}

TEST_F(FilesLzTest, TheArchiveTableReadsASecondSectorOnlyPastTheFirst) {
  StandIn alloc(TA_SLOT(tamain_8007c268), kHeapBlock);
  // 16 + 12 * 169 = 2,044 bytes fit in one sector, while 170 entries make 2,056 and need a second.
  for (uint32_t count : {169u, 170u}) {
    drive.delivered.clear();
    std::vector<ArcEntry> entries(count, ArcEntry{0, 0, 0});
    Bytes arc = archive_header(0, entries);
    plant_file(drive, 60, arc);
    // The argument points at a word that holds the file's sector here, not at a path string.
    sw(kPath, 60);
    EXPECT_EQ(guest_call(tamain_8006ad00, {0, kPath, 0, 0}).v0, kHeapBlock);
    uint32_t size = 16 + 12 * count;
    EXPECT_EQ(alloc.calls().back()[0], size);
    EXPECT_EQ(get_bytes(kHeapBlock, size), arc);
    EXPECT_EQ(drive.delivered, (count == 169 ? std::vector<uint32_t>{60} : std::vector<uint32_t>{60, 61}));
  }
}

TEST_F(FilesLzTest, TheEntryLoaderReadsTheSlotsSectorAndTheFlagsFromTheFirst) {
  plant_tree(drive);
  Bytes payload = file_bytes(3000, 5);
  payload.insert(payload.end(), payload.begin(), payload.begin() + 2000);
  Bytes stream = lz_pack(payload);
  std::vector<ArcEntry> entries(200, ArcEntry{0, 0, 0});
  // Slot 169 starts at 16 + 12 * 169 = 2,044, so its twelve bytes lie across sectors 60 and 61.
  // Slot 170 starts at 2,056, wholly in sector 61, yet sector 60 is still needed for the flags in
  // the header.
  entries[169] = {8 * kSector + 3, uint32_t(stream.size()), uint32_t(payload.size())};
  entries[170] = {8 * kSector + 3, uint32_t(stream.size()), uint32_t(payload.size())};
  entries[5] = {8 * kSector + 3, uint32_t(stream.size()), 100};
  Bytes arc = archive_header(0x8000, entries);
  arc.resize(8 * kSector + 3, 0);
  arc.insert(arc.end(), stream.begin(), stream.end());
  plant_file(drive, 60, arc);
  put_str(kPath, "/ARC.BIN");
  StandIn alloc(TA_SLOT(tamain_8007c268), kHeapBlock);
  struct Case {
    uint32_t index;
    std::vector<uint32_t> table_reads;
    uint32_t limit;
  } cases[] = {{170, {61, 60}, 0}, {169, {60, 61}, 0}, {5, {60}, 0}, {169, {60, 61}, 100}};
  guest_call(tamain_8007194c, {kPath, kPath + 0x100});  // the root walked once
  drive.pump();
  for (const Case& c : cases) {
    drive.delivered.clear();
    std::vector<uint8_t> zero(payload.size() + 16, 0);
    put_bytes(kDest, zero.data(), zero.size());
    EXPECT_EQ(guest_call(tamain_8006ae3c, {kPath, 0, 0, c.index, kDest, c.limit}).v0, kDest);
    // A limit other than 0 cuts the output short of the entry's own size.
    size_t want = c.limit != 0 ? c.limit : c.index == 5 ? 100 : payload.size();
    ASSERT_GE(drive.delivered.size(), c.table_reads.size()) << c.index;
    EXPECT_EQ(std::vector<uint32_t>(drive.delivered.begin(), drive.delivered.begin() + long(c.table_reads.size())),
              c.table_reads) << c.index;
    // Offset 8 * 2,048 + 3 puts the data at byte 3 of sector 60 + 8 = 68, read after the table.
    EXPECT_EQ(drive.delivered[c.table_reads.size()], 68u) << c.index;
    EXPECT_EQ(get_bytes(kDest, want), Bytes(payload.begin(), payload.begin() + long(want))) << c.index;
    EXPECT_EQ(lbu(kDest + uint32_t(want)), 0u) << c.index;
  }
  // Unpacked, from a table in RAM: the entry's bytes from its sector.
  std::vector<ArcEntry> plain(3, ArcEntry{0, 0, 0});
  plain[2] = {4 * kSector, 0, 100};
  Bytes table = archive_header(0, plain);
  put_bytes(kSrc, table.data(), table.size());
  drive.delivered.clear();
  EXPECT_EQ(guest_call(tamain_8006ae3c, {kPath, kSrc, 60, 2, kDest, 0}).v0, kDest);
  EXPECT_EQ(drive.delivered, (std::vector<uint32_t>{64}));
  // These bytes are the archive's zero padding, while the last case left payload bytes at kDest,
  // so a load that wrote nothing would fail.
  EXPECT_EQ(get_bytes(kDest, 100), Bytes(arc.begin() + 4 * kSector, arc.begin() + 4 * kSector + 100));
}

}  // namespace
