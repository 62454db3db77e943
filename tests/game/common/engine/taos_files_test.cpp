// taos's disc file layer on the real run time: a synthetic ISO 9660 image
// opened as the disc, identified by taos's drive step, and read through
// taos's look-up, directory walk, file reader and loaders, all on taos's
// cells; then the front end's sound bank loaded from an archive of that
// disc. The image, the archive and the bank are synthetic.
#include "taos_files_test.routines.h"
#include "game/common/sound/sound_bank.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/log.h"
#include "runtime/sched.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/taos/taos_cd_kit.h"
#include "tests/kit/disc_fixture.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// taos's file layer cells.
constexpr uint32_t kFileError = 0x80073b78;

// Where the tests put things.
constexpr uint32_t kNames = 0x80131000;
constexpr uint32_t kPath = 0x80132000;
constexpr uint32_t kInfo = 0x80132100;
constexpr uint32_t kDest = 0x80150000;
constexpr uint32_t kArena = 0x80180000, kArenaSize = 0x20000;

constexpr uint32_t kFileSize = 5000;
constexpr uint32_t kNotThere = 2;

using files_test::file_bytes;

// An ArchiveFile's header: flags, count, then (offset, stored, size) each.
Bytes archive_header(uint16_t flags, const std::vector<std::array<uint32_t, 3>>& entries) {
  Bytes h(16 + 12 * entries.size(), 0);
  h[12] = uint8_t(flags);
  h[13] = uint8_t(flags >> 8);
  h[14] = uint8_t(entries.size());
  h[15] = uint8_t(entries.size() >> 8);
  for (size_t i = 0; i < entries.size(); ++i)
    for (size_t w = 0; w < 3; ++w)
      for (size_t b = 0; b < 4; ++b) h[16 + 12 * i + 4 * w + b] = uint8_t(entries[i][w] >> (8 * b));
  return h;
}

// The first sector of the file whose first bytes are `data`, found in the
// image's raw sectors (user data at +24 of a Mode 2 Form 1 sector).
uint32_t first_sector_of(const Bytes& image, const Bytes& data) {
  size_t n = std::min<size_t>(data.size(), fixture::kUser);
  for (size_t s = 0; (s + 1) * fixture::kRaw <= image.size(); ++s)
    if (std::equal(data.begin(), data.begin() + long(n), image.begin() + long(s * fixture::kRaw + 24)))
      return uint32_t(s);
  ADD_FAILURE() << "file not in the image";
  return 0;
}

class TaosFiles : public TaosMainTest {
 protected:
  void SetUp() override {
    TaosMainTest::SetUp();
    cdrom_init();
    taos_cd::plant_drive_start(kNames);
    taos_cd::plant_bcd_table();
    taos_cd::start_file_layer();
    guest_call(taos_80040dc8, {kArena, kArenaSize});
  }

  void TearDown() override {
    g_disc.close();
    cdrom_init();
    TaosMainTest::TearDown();
  }

  // Opens the image, starts the interrupts and the drive, and identifies the disc.
  void start_on(const Bytes& image) {
    ASSERT_TRUE(taos_cd::open_disc("taos_files_disc", cdtest::image_disc(image)));
    g_cpu.sr = 0x401;
    sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
    ASSERT_EQ(guest_call(taos_80049d98).v0, kTaosRecord);
    ASSERT_EQ(guest_call(taos_80042c48).v0, 1u);
    taos_cd::identify_disc();
    ASSERT_EQ(lbu(taos_cd::kDiscState), 2u);
  }

  // The look-up of `name` once a frame until it answers (at most `frames`);
  // v0 of the last call.
  uint32_t look_up(const char* name, int frames = 120) {
    put_str(kPath, name);
    uint32_t v = 0xFFFFFFFF;
    for (int i = 0; i < frames && v != 0; ++i) {
      v = guest_call(taos_8002c2e0, {kPath, kInfo}).v0;
      if (v != 0) run_vblanks(1);
    }
    return v;
  }
};

class TaosFileReads : public TaosFiles {
 protected:
  void SetUp() override {
    TaosFiles::SetUp();
    image_ = fixture::iso_image({{"ROOT.BIN;1", file_bytes(700, 3)},
                                 {"DATA/F.BIN;1", file_bytes(kFileSize, 7)}});
    start_on(image_);
  }
  Bytes image_;
};

TEST_F(TaosFileReads, TheLookUpWalksToTheDirectoryOnceThenFillsTheRecord) {
  put_str(kPath, "/DATA/F.BIN");
  // Nothing held: the walk starts and the look-up fails. Its code 5 was
  // replaced by the name normaliser's 0 before the walk began.
  EXPECT_EQ(guest_call(taos_8002c2e0, {kPath, kInfo}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(lw(kFileError), 0u);
  EXPECT_EQ(get_str(taos_cd::kDirName), "DATA");

  for (uint32_t i = 0; i < 24; ++i) sb(kInfo + i, 0xEE);
  ASSERT_EQ(look_up("/DATA/F.BIN"), 0u);
  EXPECT_EQ(lw(kFileError), 0u);
  uint32_t first = first_sector_of(image_, file_bytes(kFileSize, 7));
  EXPECT_EQ(get_bytes(kInfo, 3), taos_cd::position_of(first));
  EXPECT_EQ(lbu(kInfo + 3), 0xEEu);  // not written
  EXPECT_EQ(lw(kInfo + 4), kFileSize);
  EXPECT_EQ(get_str(kInfo + 8), "F.BIN;1");

  // The held directory answers at once; the root needs a walk of its own.
  EXPECT_EQ(guest_call(taos_8002c2e0, {kPath, kInfo}).v0, 0u);
  ASSERT_EQ(look_up("ROOT.BIN"), 0u);
  EXPECT_EQ(lw(kInfo + 4), 700u);
  EXPECT_EQ(get_bytes(kInfo, 3), taos_cd::position_of(first_sector_of(image_, file_bytes(700, 3))));
}

TEST_F(TaosFileReads, AMissingNameFailsWithCodeTwoAndPrintsNothing) {
  ASSERT_EQ(look_up("/DATA/F.BIN"), 0u);
  for (uint32_t i = 0; i < 24; ++i) sb(kInfo + i, 0xEE);
  rt_log(0, "before the missing name");
  std::string before = last_log_line();
  put_str(kPath, "/DATA/NONE.BIN");
  EXPECT_EQ(guest_call(taos_8002c2e0, {kPath, kInfo}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(lw(kFileError), kNotThere);
  EXPECT_EQ(get_bytes(kInfo, 24), Bytes(24, 0xEE));
  // taos's message text has no known place: the diagnostic is left out.
  EXPECT_EQ(last_log_line(), before);
}


// The disc records a file as NAME.EXT;1 and the search adds the ";1" itself,
// so the game's own names carry no version: a name that does is looked for
// as NAME.EXT;1;1 and is never found, however long the loader retries.
TEST_F(TaosFileReads, ANameWrittenWithItsVersionIsNotFoundTheBareNameIs) {
  ASSERT_EQ(look_up("\\ROOT.BIN"), 0u);
  EXPECT_EQ(lw(kInfo + 4), 700u);
  EXPECT_EQ(get_str(kInfo + 8), "ROOT.BIN;1");
  EXPECT_EQ(look_up("\\DATA\\F.BIN", 120), 0u);
  EXPECT_EQ(look_up("\\ROOT.BIN;1", 30), 0xFFFFFFFFu);
  EXPECT_EQ(lw(kFileError), kNotThere);
  EXPECT_EQ(look_up("\\DATA\\F.BIN;1", 30), 0xFFFFFFFFu);
  EXPECT_EQ(lw(kFileError), kNotThere);
}
TEST_F(TaosFileReads, TheReaderTakesTheFilesSizeAtMostAndAHeapBlockWhenAskedFor) {
  // A destination given, a count beyond the file: the file's 5,000 bytes
  // arrive as whole words (5,000 is a multiple of 4), nothing after them.
  Bytes canary(16, 0xA5);
  put_bytes(kDest + kFileSize, canary.data(), canary.size());
  put_str(kPath, "/DATA/F.BIN");
  uint32_t got = 0;
  for (int i = 0; i < 120 && got == 0; ++i) {
    got = guest_call(taos_8002f1d4, {kPath, kDest, 8000, 0}).v0;
    if (got == 0) run_vblanks(1);
  }
  ASSERT_EQ(got, kDest);
  EXPECT_EQ(get_bytes(kDest, kFileSize), file_bytes(kFileSize, 7));
  EXPECT_EQ(get_bytes(kDest + kFileSize, 16), canary);

  // No destination and no count: a heap block of the file's size, from the
  // arena taos's heap was given.
  got = guest_call(taos_8002f1d4, {kPath, 0, 0, 0}).v0;
  ASSERT_NE(got, 0u);
  EXPECT_GE(got, kArena);
  EXPECT_LT(got + kFileSize, kArena + kArenaSize);
  EXPECT_EQ(get_bytes(got, kFileSize), file_bytes(kFileSize, 7));
  EXPECT_EQ(lw(kFileError), 0u);

  // No room for the block: 0 with code 12, which ends the retry loader at once.
  EXPECT_EQ(guest_call(taos_8002f1d4, {kPath, 0, kArenaSize, 0}).v0, 0u);
  EXPECT_EQ(lw(kFileError), 12u);
  EXPECT_EQ(guest_call(taos_80029de0, {kPath, 0, kArenaSize, 0}).v0, 0u);

  // The retry loader through a walk back to the root.
  put_str(kPath, "/ROOT.BIN");
  EXPECT_EQ(guest_call(taos_80029de0, {kPath, kDest, 0, 0}).v0, kDest);
  EXPECT_EQ(get_bytes(kDest, 700), file_bytes(700, 3));
}

// A packed archive entry streams through taos's ring of sector buffers: 6,000
// bytes stored as literals only (a flag byte 0 before every eight), from
// byte 100 of the archive's third sector, so the stream spans three sectors.
TEST_F(TaosFiles, APackedEntryExpandsThroughTheRingIntoPlace) {
  const Bytes payload = file_bytes(6000, 9);
  Bytes stream;
  for (size_t i = 0; i < payload.size(); ++i) {
    if (i % 8 == 0) stream.push_back(0);
    stream.push_back(payload[i]);
  }
  const uint32_t at = 2 * 2048 + 100;
  Bytes arc = archive_header(0x8000, {{0, 0, 0}, {at, uint32_t(stream.size()), uint32_t(payload.size())}});
  arc.resize(at, 0);
  arc.insert(arc.end(), stream.begin(), stream.end());
  start_on(fixture::iso_image({{"PACKED.ARC;1", arc}}));
  Bytes canary(16, 0xA5);
  put_bytes(kDest + uint32_t(payload.size()), canary.data(), canary.size());
  put_str(kPath, "/PACKED.ARC");
  EXPECT_EQ(guest_call(taos_8002b880, {kPath, 0, 0, 1, kDest, 0}).v0, kDest);
  EXPECT_EQ(get_bytes(kDest, payload.size()), payload);
  EXPECT_EQ(get_bytes(kDest + uint32_t(payload.size()), 16), canary);
  EXPECT_EQ(lw(kFileError), 0u);
  EXPECT_EQ(lbu(taos_cd::kState), 0u);
}

// A disc whose primary descriptor carries another identifier than the
// standard's five characters: the walk stops at it and empties the cache,
// so nothing is ever found and the next look-up walks again.
TEST_F(TaosFiles, ADescriptorWithoutTheStandardIdentifierEndsTheWalkAndEmptiesTheCache) {
  Bytes image = fixture::iso_image({{"ROOT.BIN;1", file_bytes(700, 3)}});
  ASSERT_EQ(std::string(image.begin() + 16 * fixture::kRaw + 25, image.begin() + 16 * fixture::kRaw + 30), "CD001");
  image[16 * fixture::kRaw + 29] = '2';  // "CD002"
  start_on(image);
  EXPECT_NE(look_up("/ROOT.BIN", 30), 0u);
  // The last look-up started a walk again; it ends at the descriptor too.
  for (int frame = 0; frame < 30 && lbu(taos_cd::kState) != 0; ++frame) run_vblanks(1);
  ASSERT_EQ(lbu(taos_cd::kState), 0u);
  EXPECT_EQ(lbu(taos_cd::kDirPhase), 0u);
  EXPECT_EQ(lw(taos_cd::kDirSector), 0xFFFFFFFFu);
  EXPECT_EQ(lbu(taos_cd::kDirName), 0u);
}

// The front end's sound bank: entry 1 of a sound archive on the disc, an
// instrument bank built for address 0 (a header part of 80 bytes: one
// region at +40, a program table at +60 naming the program at +64), then 64
// bytes of samples.
constexpr uint32_t kBankRecord = 0x80075858, kBankBuffer = 0x8017175c, kBankSampleRam = 0x1010;
constexpr uint32_t kBankHeader = 80, kBankSampleCount = 64;

Bytes instrument_bank() {
  Bytes b(kBankHeader + kBankSampleCount, 0);
  auto word = [&b](uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  word(kBankMagic, kInstrumentBankMagic);
  word(kBankSampleBytes, kBankSampleCount);
  word(kBankSamples, kBankHeader);
  word(kInstrumentRegionCount, 1);
  word(kInstrumentRegions, 40);
  word(kInstrumentProgramCount, 1);
  word(kInstrumentPrograms, 60);
  b[40] = 0x10;      // region 0 starts at sound-RAM unit 0x10
  word(60, 64);      // program 0
  b[64] = 1;         // one layer
  for (uint32_t i = 0; i < kBankSampleCount; ++i) b[kBankHeader + i] = uint8_t(0x40 + i);
  return b;
}

class TaosBankLoad : public TaosFiles {
 protected:
  void SetUp() override {
    TaosFiles::SetUp();
    Bytes bank = instrument_bank();
    // Entry 0 is another file; entry 1 the bank, its data from the second sector.
    Bytes arc = archive_header(0, {{0, 0, 0}, {2048, uint32_t(bank.size()), uint32_t(bank.size())}});
    arc.resize(2048, 0);
    arc.insert(arc.end(), bank.begin(), bank.end());
    start_on(fixture::iso_image({{"SOUND.ARC;1", arc}}));
    put_str(kPath, "/SOUND.ARC");
  }
};

TEST_F(TaosBankLoad, TheHeaderPartIsKeptSetUpForItsPlaceAndTheSamplesUploaded) {
  StandIn name(TA_SLOT(taos_8002fcd0), kPath);  // the archive's setting
  StandIn upload(TA_SLOT(taos_8003d57c));
  Bytes canary(16, 0xA5);
  put_bytes(kBankRecord + kBankHeader, canary.data(), canary.size());
  guest_call(taos_80010f68, {1});

  // The copy: pointers moved by its address (built for 0), samples at 0x1010:
  // region 0 starts at 0x10 + 0x1010 / 8 = 0x212 units.
  const uint32_t d = kBankRecord, b = kBankBuffer;
  EXPECT_EQ(lw(d + kBankMagic), kInstrumentBankMagic);
  EXPECT_EQ(lw(d + kBankBuiltFor), d);
  EXPECT_EQ(lw(d + kBankSampleBase), kBankSampleRam);
  EXPECT_EQ(lw(d + kInstrumentRegions), d + 40);  // the effect table
  EXPECT_EQ(lw(d + kInstrumentPrograms), d + 60);
  EXPECT_EQ(lw(d + 60), d + 64);
  EXPECT_EQ(lhu(d + 40), 0x212u);
  EXPECT_EQ(get_bytes(d + kBankHeader, 16), canary);  // the header part only
  // The file in the load buffer, set up where it lies.
  EXPECT_EQ(lw(b + kBankBuiltFor), b);
  EXPECT_EQ(lw(b + kBankSamples), b + kBankHeader);
  EXPECT_EQ(lhu(b + 40), 0x212u);
  // One upload: the 64 sample bytes from the file to sound RAM 0x1010.
  ASSERT_EQ(upload.calls().size(), 1u);
  EXPECT_EQ(upload.calls()[0][0], kBankSampleRam);
  EXPECT_EQ(upload.calls()[0][1], b + kBankHeader);
  EXPECT_EQ(upload.calls()[0][2], kBankSampleCount);
  EXPECT_EQ(get_bytes(b + kBankHeader, 4), (Bytes{0x40, 0x41, 0x42, 0x43}));
}

}  // namespace
