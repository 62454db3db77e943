// taos's CD-ROM library through the real run time's controller: the start
// with its resets and commands, the interrupt callback turning the answers
// into taos's state bytes and callbacks, the drive step identifying the disc
// with taos's request parameters, and, end to end, the read engine reading a
// file and the music player playing a clip of a four-channel XA file, all on
// taos's cells (the fixture watches tamain's). The disc and the executable's
// data (per-command tables, names, texts, case tables) are synthetic.
#include "game/common/engine/cd_engine.h"
#include "taos_cd_device_test.routines.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/sched.h"
#include "runtime/spu.h"
#include "tests/game/common/sdk/cd/cd_lib_kit.h"
#include "tests/game/taos/taos_cd_kit.h"
#include "tests/kit/cdrom_test_kit.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using cdtest::Bytes;

// taos's CD-ROM library cells: the data block, then the answers.
constexpr uint32_t kLastSetloc = 0x80073ed0, kLastMode = 0x80073ed4, kLastCommand = 0x80073ed5;
constexpr uint32_t kSync = 0x80074194, kReadyState = 0x80074195;
constexpr uint32_t kVersion = 0x80074198;
constexpr uint32_t kResponse = 0x80076d84;
constexpr uint32_t kBannerFormat = 0x8004d664;
// taos's manager: the callback of interrupt source 2.
constexpr uint32_t kSource2Callback = kTaosRecord + 4 + 4 * 2;

// Where the tests put things.
constexpr uint32_t kNames = 0x80131000;
constexpr uint32_t kRecorder = 0x80002100;
constexpr uint32_t kBuf = 0x80150000;
constexpr uint32_t kClips = 0x80140000;


void fill(uint32_t at, size_t n, uint8_t v) {
  for (size_t i = 0; i < n; ++i) sb(at + uint32_t(i), v);
}

Bytes user_of(uint32_t lba) {
  Bytes b = cdtest::data_user(lba);
  b.resize(taos_cd::kSector);
  return b;
}

class TaosCdDevice : public TaosMainTest {
 protected:
  void SetUp() override {
    TaosMainTest::SetUp();
    cdrom_init();
    use_disc(cdtest::standard_disc());
    taos_cd::plant_drive_start(kNames);
    taos_cd::plant_bcd_table();
  }

  void TearDown() override {
    g_disc.close();
    cdrom_init();
    TaosMainTest::TearDown();
  }

  void use_disc(const cdtest::DiscLayout& layout) {
    ASSERT_TRUE(taos_cd::open_disc("taos_cd_disc", layout));
  }

  // Interrupts on, vertical blanks as interrupts, taos's manager started.
  void start_interrupts() {
    g_cpu.sr = 0x401;
    sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
    ASSERT_EQ(guest_call(taos_80049d98).v0, kTaosRecord);
  }

  // Calls the drive step once a frame until the disc is identified.
  void identify() {
    if (taos_cd::identify_disc()) return;
    FAIL() << "the requests did not end: request " << lbu(taos_cd::kDriveRequest) << ", state "
           << lbu(taos_cd::kState);
  }
};

TEST_F(TaosCdDevice, TheStartResetsTheDriveThroughTaosCells) {
  start_interrupts();
  StandIn print(TA_SLOT(taos_8004b328));
  ASSERT_EQ(guest_call(taos_80042c48).v0, 1u);
  // The reset's commands went through taos's state: status, initialise,
  // unmute, the last one complete.
  EXPECT_EQ(lbu(kLastCommand), 12u);
  EXPECT_EQ(lbu(kSync), 2u);
  EXPECT_NE(lbu(kResponse) & 0x02, 0u);  // the drive's status: the motor on
  EXPECT_NE(lw(taos_cd::kStatus) & 0x02, 0u);
  // The audio set-up reached the sound processor through taos's register cell.
  EXPECT_EQ(spu_read16(0x1B0), 0x3FFFu);
  EXPECT_EQ(spu_read16(0x1B2), 0x3FFFu);
  // The interrupt callback is the library's handler; the defaults are in place.
  EXPECT_EQ(lw(kSource2Callback), 0x80045310u);
  EXPECT_EQ(lw(taos_cd::kCompleteCb), 0x80042cccu);
  EXPECT_EQ(lw(taos_cd::kReadyCb), 0x80042cf4u);
  EXPECT_EQ(lw(taos_cd::kSpareCb), 0x80042d1cu);
  // The banner names taos's version text.
  bool banner = false;
  for (const auto& c : print.calls()) banner |= c[0] == kBannerFormat && c[1] == kVersion;
  EXPECT_TRUE(banner);
}

TEST_F(TaosCdDevice, TheInterruptCallbackHandsTaosAnswerToTheCallbacks) {
  start_interrupts();
  ASSERT_EQ(guest_call(taos_80042c48).v0, 1u);
  std::vector<uint8_t> seen;
  StandIn recorder(kRecorder, [&](CPU* cpu) { seen = get_bytes(cpu->a1(), 8); });
  sw(taos_cd::kCompleteCb, kRecorder);
  // A status request sent without waiting: its answer comes by interrupt.
  ASSERT_EQ(guest_call(taos_80043030, {1, 0}).v0, 1u);
  run_vblanks(2);
  ASSERT_EQ(recorder.calls().size(), 1u);
  EXPECT_EQ(recorder.calls()[0][0], 2u);  // complete
  EXPECT_EQ(recorder.calls()[0][1], kResponse);
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_NE(seen[0] & 0x02, 0u);  // the status byte: the motor on

  // With its acknowledge wait, the answer also goes to the caller's buffer.
  fill(kBuf, 8, 0xEE);
  ASSERT_EQ(guest_call(taos_80042ef4, {1, 0, kBuf}).v0, 1u);
  EXPECT_EQ(get_bytes(kBuf, 8), get_bytes(kResponse, 8));
  EXPECT_NE(lbu(kBuf) & 0x02, 0u);
}

TEST_F(TaosCdDevice, ACommandWithoutItsParametersIsRefusedAndNamed) {
  start_interrupts();
  ASSERT_EQ(guest_call(taos_80042c48).v0, 1u);
  sw(0x80073ec0, 1);  // taos's debug level: errors printed
  StandIn print(TA_SLOT(taos_8004b328));
  uint32_t last = lbu(kLastCommand);
  EXPECT_EQ(guest_call(taos_8004472c, {2, 0, 0, 0}).v0, 0xFFFFFFFEu);  // set-location takes three
  EXPECT_EQ(lbu(kLastCommand), last);
  ASSERT_EQ(print.calls().size(), 1u);
  EXPECT_EQ(print.calls()[0][0], 0x8004d60cu);
  EXPECT_EQ(print.calls()[0][1], kNames + 16 * 2);
}

TEST_F(TaosCdDevice, TheDriveStepIdentifiesTheDiscWithTaosRequestParameters) {
  start_interrupts();
  ASSERT_EQ(guest_call(taos_80042c48).v0, 1u);
  identify();
  EXPECT_EQ(lbu(taos_cd::kDriveRequest), 0u);
  EXPECT_EQ(lbu(taos_cd::kDiscState), 2u);
  // One data track and two audio tracks: their numbers, starts and the end.
  EXPECT_EQ(get_bytes(0x80079fd0, 2), (std::vector<uint8_t>{0x01, 0x03}));
  // The test read was located and set up from the two words after the track byte.
  EXPECT_EQ(get_bytes(kLastSetloc, 3), (std::vector<uint8_t>{0x00, 0x02, 0x16}));
  EXPECT_EQ(lbu(kLastMode), 0xA0u);
  EXPECT_EQ(lw(taos_cd::kCompleteCb), 0x8002ab5cu);  // the identification's answers
}

TEST_F(TaosCdDevice, TheReadEngineReadsAFileIntoPlace) {
  start_interrupts();
  ASSERT_EQ(guest_call(taos_80042c48).v0, 1u);
  identify();
  // 5,001 bytes from sector 30: whole words, so 5,004 land.
  fill(kBuf, 3 * taos_cd::kSector, 0xEE);
  ASSERT_EQ(guest_call(taos_8002fed4, {kBuf, 30, 5001}).v0, 0u);
  Bytes want;
  for (uint32_t s = 30; s < 33; ++s) {
    Bytes u = user_of(s);
    want.insert(want.end(), u.begin(), u.end());
  }
  want.resize(5004);
  EXPECT_EQ(get_bytes(kBuf, 5004), want);
  EXPECT_EQ(get_bytes(kBuf + 5004, 4), (std::vector<uint8_t>(4, 0xEE)));
  EXPECT_EQ(lbu(taos_cd::kResult), 0u);
  EXPECT_EQ(lbu(taos_cd::kState), 0u);
}

// ---------------------------------------------------------------------------
// End to end: music, a stop, a file read, the music resumed.

constexpr uint32_t kFileFirst = 20;    // the music file's first sector
constexpr uint32_t kFileSectors = 26;  // four channels interleaved, sector by sector
constexpr uint32_t kClip = 2;          // on channel 2
constexpr uint32_t kClipFirst = 2, kClipSectors = 24;
constexpr uint32_t kDataFile = 60;     // a 3-sector file behind the music

class TaosCdEndToEnd : public TaosCdDevice {
 protected:
  void SetUp() override {
    TaosCdDevice::SetUp();
    std::vector<Bytes> file = cdtest::four_channel_music(encoders_, kFileFirst, kFileSectors);
    use_disc(cdtest::xa_disc(file, kFileFirst, 80));
    // The GameDataFile's clip table; the music file's first sector as the
    // music set-up's look-up leaves it.
    sh(taos_cd::kGameData + 0x12, 4);
    sw(taos_cd::kGameData + 0x38, kClips);
    for (uint32_t c = 0; c < 4; ++c) {
      sw(kClips + 8 * c, kClipFirst);
      sw(kClips + 8 * c + 4, kClipSectors);
    }
    sw(taos_cd::kMusicBase, kFileFirst);
    sh(taos_cd::kVolume, 0x3FFF);
    sw(taos_cd::kClipStart, 0);
    sw(taos_cd::kSectorRoutine, 0);
    // The test takes the CD audio out itself.
    spu_set_cd_source([](int16_t*, int) {});
    start_interrupts();
    guest_call(taos_800462c8, {3});  // the display, for the frame wait
    ASSERT_EQ(guest_call(taos_80042c48).v0, 1u);
    identify();
  }

  void TearDown() override {
    spu_set_cd_source(nullptr);
    TaosCdDevice::TearDown();
  }

  // Runs frames, taking the CD audio out each frame, with a poll of the
  // player after each; records the drive states and the loudest sample.
  void play(int frames) {
    note_state();
    for (int frame = 0; frame < frames; ++frame) {
      run_vblanks(1);
      std::vector<int16_t> out(cdrom_audio_queued());
      if (out.size() >= 2) cdrom_audio_mix(out.data(), int(out.size() / 2));
      for (int16_t s : out) loudest_ = std::max(loudest_, std::abs(int32_t(s)));
      note_state();
      guest_call(taos_8002c1f4);
      note_state();
    }
  }
  void note_state() {
    uint32_t s = lbu(taos_cd::kState);
    if (states_.empty() || states_.back() != s) states_.push_back(s);
  }

  cdtest::XaEncoder encoders_[4] = {cdtest::XaEncoder(cdtest::XaFormat{true}),
                                    cdtest::XaEncoder(cdtest::XaFormat{true}),
                                    cdtest::XaEncoder(cdtest::XaFormat{true}),
                                    cdtest::XaEncoder(cdtest::XaFormat{true})};
  std::vector<uint32_t> states_;
  int32_t loudest_ = 0;
};

TEST_F(TaosCdEndToEnd, AClipPlaysStopsLetsAFileBeReadAndResumes) {
  ASSERT_EQ(guest_call(taos_8002c130, {kClip, 1}).v0, 1u);
  EXPECT_EQ(lw(taos_cd::kClipStart), kFileFirst + kClipFirst);
  guest_call(taos_8002c214);
  play(120);
  std::vector<uint32_t> chain = {11, 12, 13, 14, 15, 16};
  ASSERT_GE(states_.size(), chain.size());
  EXPECT_EQ(std::vector<uint32_t>(states_.begin(), states_.begin() + 6), chain);
  EXPECT_GT(loudest_, 1000);  // channel 2's sine reached the CD audio
  EXPECT_EQ(lbu(taos_cd::kFilterChannel), 2u);

  // The stop pauses the drive; the clip stays recorded.
  guest_call(taos_8002baa8);
  for (int frame = 0; frame < 60 && lbu(taos_cd::kState) != 0; ++frame) run_vblanks(1);
  ASSERT_EQ(lbu(taos_cd::kState), 0u);
  EXPECT_EQ(lw(taos_cd::kCompleteCb), taos_cd::kIdleAt);

  // A 3-sector file read delivers its bytes.
  fill(kBuf, 3 * taos_cd::kSector + 4, 0xEE);
  ASSERT_EQ(guest_call(taos_8002fed4, {kBuf, kDataFile, 3 * taos_cd::kSector}).v0, 0u);
  Bytes want;
  for (uint32_t s = kDataFile; s < kDataFile + 3; ++s) {
    Bytes u = user_of(s);
    want.insert(want.end(), u.begin(), u.end());
  }
  EXPECT_EQ(get_bytes(kBuf, 3 * taos_cd::kSector), want);
  EXPECT_EQ(get_bytes(kBuf + 3 * taos_cd::kSector, 4), (std::vector<uint8_t>(4, 0xEE)));

  // The clip resumes: the chain again, and sound again.
  states_.clear();
  loudest_ = 0;
  guest_call(taos_8002c214);
  play(60);
  ASSERT_GE(states_.size(), chain.size());
  EXPECT_EQ(std::vector<uint32_t>(states_.begin(), states_.begin() + 6), chain);
  EXPECT_GT(loudest_, 1000);
}

}  // namespace
