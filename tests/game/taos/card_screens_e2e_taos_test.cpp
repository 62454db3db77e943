// taos's start-up card check through the real run time and its card: a save
// on the card image (a title frame, the career record and its check value)
// found, read, verified and taken into the hand-over record with its
// volumes, the card file untouched; a save with one byte changed refused.
// And a save made through taos's card library with the card's temporary
// blocked part-way: the failure reaches the game, the file keeps the old
// save byte for byte, and the next save goes through and is what the next
// start loads. taos's card library data is synthetic (taos_card_kit.h), as
// is the card manager's result table.
#include "card_screens_e2e_taos_test.routines.h"
#include "game/common/engine/handover.h"
#include "game/common/menus/menu_work.h"
#include "runtime/memcard.h"
#include "runtime/card_writer.h"
#include "tests/game/taos/taos_card_kit.h"

#include <algorithm>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

constexpr uint32_t kSaveName = 0x8004b62c;
constexpr uint32_t kCareer = 0x8007ac90;  // HandoverRecord +64
constexpr uint32_t kRecordBytes = 27560, kCheckedBytes = 27556;
constexpr uint32_t kEffects = kHandoverEffectsVolume - 64, kMusic = kHandoverMusicVolume - 64;  // in the record
constexpr uint32_t kEffectLevel = 0x8004f754, kCdVolume = 0x8004f758;
constexpr uint32_t kScratch = 0x80150000;  // where the test builds a save
constexpr uint32_t kShown = 0x80076093;

class CardScreensRunTest : public TaosCardRunTest {
 protected:
  void SetUp() override {
    TaosCardRunTest::SetUp();
    start_card("screens_taos");
    taoscard::plant_status_copies();
    put_str(kSaveName, kTaSaveName);
    sw(kCurrentMenuWork, kTaosMenuWork);
    sb(0x8004dad9, 1);  // the start path's argument: close when done
  }
  // A save: a title frame, then the record with its check value; the
  // record's bytes follow `seed`, with the two volumes.
  std::vector<uint8_t> save(uint32_t seed, uint8_t effects, uint8_t music) {
    std::vector<uint8_t> bytes(512 + kRecordBytes);
    bytes[0] = 'S';
    bytes[1] = 'C';
    for (uint32_t i = 0; i < kRecordBytes; ++i) bytes[512 + i] = uint8_t(i * 13 + seed);
    bytes[512 + kEffects] = effects;
    bytes[512 + kMusic] = music;
    put_bytes(kScratch, bytes.data(), bytes.size());
    const uint32_t check = guest_call(taos_8003ae00, {kScratch + 512, kCheckedBytes}).v0;
    for (int k = 0; k < 4; ++k) bytes[512 + kCheckedBytes + k] = uint8_t(check >> (8 * k));
    return bytes;
  }
  // The check screen from its init until it pushes the closing screen:
  // the codes it showed, one a frame.
  std::vector<uint32_t> run_check() {
    std::vector<uint32_t> codes;
    sb(kTaosMenuWork + kMenuTop, 0);
    guest_call(taos_80012164);
    for (int frame = 0; frame < 400; ++frame) {
      sb(kTaosMenuWork + kMenuInputLive, 1);
      const uint32_t action = guest_call(taos_80011f4c).v0;
      codes.push_back(lbu(kShown));
      if (action == 3) break;
      run_vblanks(1);
    }
    return codes;
  }
  std::vector<uint8_t> on_disk() {
    const std::string s = read_file(card_path_);
    return std::vector<uint8_t>(s.begin(), s.end());
  }
  StandIn music_{TA_SLOT(taos_8003cb0c)};  // the sequencer's music volume
};

TEST_F(CardScreensRunTest, TheStartPathRestoresASavedCareer) {
  const std::vector<uint8_t> bytes = save(5, 0x80, 0xFF);
  ASSERT_TRUE(mc_host_write(kTaSaveName, bytes.data(), bytes.size()));
  mc_wait_writer_for_tests();  // its file is written by the card's writer
  const std::vector<uint8_t> card = on_disk();
  for (uint32_t i = 0; i < kRecordBytes; i += 4) sw(kCareer + i, 0xDEADBEEF);

  const std::vector<uint32_t> codes = run_check();
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.back(), 4u);
  EXPECT_NE(std::find(codes.begin(), codes.end(), 3u), codes.end());  // "loaded" was shown
  EXPECT_EQ(lw(0x801a8030), 4u);  // the 28,072 bytes' four blocks
  EXPECT_EQ(get_bytes(kCareer, kRecordBytes), std::vector<uint8_t>(bytes.begin() + 512, bytes.end()));
  // the volumes at once: 128 x 16,384 / 255 = 8,224; 255 x 32,767 / 255
  EXPECT_EQ(lw(kEffectLevel), 8224u);
  EXPECT_EQ(lhu(kCdVolume), 32767u);
  ASSERT_FALSE(music_.calls().empty());
  EXPECT_EQ(music_.calls().back()[0], 16384u);
  // the check only read the card
  run_vblanks(70);
  EXPECT_FALSE(mc_pending());
  EXPECT_EQ(on_disk(), card);
}

TEST_F(CardScreensRunTest, OneChangedByteLeavesTheRecordAsItWas) {
  std::vector<uint8_t> bytes = save(9, 0x10, 0x20);
  bytes[512 + 1000] ^= 0x01;
  ASSERT_TRUE(mc_host_write(kTaSaveName, bytes.data(), bytes.size()));
  for (uint32_t i = 0; i < kRecordBytes; i += 4) sw(kCareer + i, 0xDEADBEEF);
  sw(kEffectLevel, 77);
  const std::vector<uint32_t> codes = run_check();
  EXPECT_EQ(codes.back(), 4u);
  EXPECT_NE(std::find(codes.begin(), codes.end(), 5u), codes.end());  // "failed" was shown
  for (uint32_t i = 0; i < kRecordBytes; i += 4) ASSERT_EQ(lw(kCareer + i), 0xDEADBEEFu) << i;
  EXPECT_EQ(lw(kEffectLevel), 77u);
  EXPECT_TRUE(music_.calls().empty());
}

TEST_F(CardScreensRunTest, ACardWithoutTheSaveEndsTheCheckAtOnce) {
  std::vector<uint8_t> other(100, 0x33);
  ASSERT_TRUE(mc_host_write("BASLUS-00001GAME", other.data(), other.size()));
  for (uint32_t i = 0; i < kRecordBytes; i += 4) sw(kCareer + i, 0xDEADBEEF);
  const std::vector<uint32_t> codes = run_check();
  EXPECT_EQ(codes.back(), 4u);
  EXPECT_EQ(std::find(codes.begin(), codes.end(), 5u), codes.end());
  EXPECT_EQ(lw(kCareer), 0xDEADBEEFu);
}

#ifndef _WIN32
TEST_F(CardScreensRunTest, ASaveBlockedPartWayKeepsTheOldAndTheNextOneLoads) {
  constexpr uint32_t kName = 0x80110000, kData = 0x80160000;
  put_str(kName, kTaSaveName);
  const std::vector<uint8_t> old = save(1, 0x40, 0x40);
  ASSERT_TRUE(mc_host_write(kTaSaveName, old.data(), old.size()));
  mc_wait_writer_for_tests();  // its file is written by the card's writer
  const std::vector<uint8_t> old_card = on_disk();
  // a new save as the card manager makes one: the old file erased, then
  // the new one saved (created and written); the temporary cannot be made
  // once the erase is done
  const std::vector<uint8_t> fresh = save(2, 0x60, 0x60);
  std::vector<uint8_t> padded(fresh);
  padded.resize(4 * 8192);
  put_bytes(kData, padded.data(), padded.size());
  EXPECT_EQ(guest_call(taos_8003b5bc, {0, kName}).v0, 1u);
  EXPECT_TRUE(mc_pending());
  EXPECT_EQ(on_disk(), old_card);
  rlimit was{};
  getrlimit(RLIMIT_NOFILE, &was);
  rlimit none = was;
  none.rlim_cur = 0;
  setrlimit(RLIMIT_NOFILE, &none);
  const uint32_t saved = guest_call(taos_8003b678, {0, kName, kData, 4}).v0;
  setrlimit(RLIMIT_NOFILE, &was);
  EXPECT_EQ(saved, 0u);  // the game hears of the failure
  run_vblanks(70);
  EXPECT_EQ(on_disk(), old_card);
  std::vector<uint8_t> got;
  ASSERT_TRUE(mc_host_read(kTaSaveName, got));  // the card holds the old save again
  EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + long(old.size())), old);

  // the next save goes through, and the next start loads it
  EXPECT_EQ(guest_call(taos_8003b5bc, {0, kName}).v0, 1u);
  EXPECT_EQ(guest_call(taos_8003b678, {0, kName, kData, 4}).v0, 1u);
  EXPECT_EQ(on_disk(), old_card);  // until the card is left alone
  run_vblanks(70);
  mc_wait_writer_for_tests();  // the second's write ends on the card's writer
  EXPECT_FALSE(mc_pending());
  EXPECT_EQ(on_disk(), std::vector<uint8_t>(mc_image(), mc_image() + kCardSize));
  mc_init(card_path_);
  const std::vector<uint32_t> codes = run_check();
  EXPECT_EQ(codes.back(), 4u);
  EXPECT_EQ(get_bytes(kCareer, kRecordBytes), std::vector<uint8_t>(fresh.begin() + 512, fresh.end()));
}
#endif

}  // namespace
