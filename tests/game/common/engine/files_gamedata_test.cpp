// The game data file's load and the look-ups and set-ups that read it, on
// tamain's cells with synthetic files; the loader, the graphics routines and
// the text-size routine are stand-ins.
#include "files_gamedata_test.routines.h"
#include "game/common/sdk/gpu/gpu_lib.h"
#include "runtime/hooks.h"
#include "tests/game/common/engine/files_kit.h"

#include <vector>

using namespace files_test;

namespace {

constexpr uint32_t kBase = 0x80120000;
constexpr uint32_t kGd = 0x800c0c20;
constexpr uint32_t kTextState = 0x800c00a0, kFontPage = 0x800994d0;
constexpr uint32_t kName = 0x80160000;

class GameDataTest : public LibTest {};

// A sprite record with an image pending at 0x80131000 goes to the re-upload
// routine: its image is sent to the rectangle at +16, the pending words +8
// and +28 are cleared and +12 takes the word at +4.
void check_reupload(void (*reupload)(CPU*), StandIn& upload) {
  const uint32_t s = 0x80130100;
  sw(s, 0x80131000);
  sw(s + 4, 0x1234);
  sw(s + 8, 9);
  sw(s + 28, 9);
  const size_t before = upload.calls().size();
  guest_call(reupload, {s});
  ASSERT_EQ(upload.calls().size(), before + 1);
  EXPECT_EQ(upload.calls()[before][0], s + 16);
  EXPECT_EQ(upload.calls()[before][1], 0x80131000u);
  EXPECT_EQ(lw(s + 8), 0u);
  EXPECT_EQ(lw(s + 28), 0u);
  EXPECT_EQ(lw(s + 12), 0x1234u);
}

TEST_F(GameDataTest, CountsOfZeroPutEveryArrayAtTheDataStart) {
  std::vector<uint8_t> zero(128, 0);
  put_bytes(kBase, zero.data(), zero.size());
  StandIn load(TA_SLOT(tamain_8006a1e4), kBase);
  EXPECT_EQ(guest_call(tamain_80069fb8, {kName, kBase, 16384}).v0, 1u);
  EXPECT_EQ(load.calls()[0][2], 16384u);
  EXPECT_EQ(load.calls()[0][3], 0u);
  for (uint32_t at = 24; at <= 36; at += 4) EXPECT_EQ(lw(kBase + at), kBase + 72) << at;
  for (uint32_t at = 40; at <= 68; at += 4) EXPECT_EQ(lw(kBase + at), kBase + 104) << at;  // 72 + 32
}

TEST_F(GameDataTest, ArraysFollowTheirCountsRoundedToWords) {
  // One course "AB" / long "LONG", two cars, one C entry, one music clip "M".
  std::vector<uint8_t> f(256, 0);
  f[12] = 1, f[14] = 2, f[16] = 1, f[18] = 1, f[20] = 1;
  put_bytes(kBase, f.data(), f.size());
  uint32_t p = kBase + 72;
  put_bytes(p, (const uint8_t*)"\x02" "AB", 3);       // names: 3 bytes -> 76
  put_bytes(p + 4 + 16, (const uint8_t*)"\x04" "LONG", 5);  // records 76..92, long 92..97 -> 100
  // codes 100..144; wide names 144: "\x01 X\0" and "\x00" -> 148; names 148: "\x01Y" "\x01Z" -> 152
  put_bytes(kBase + 144, (const uint8_t*)"\x01X\0\0", 4);
  put_bytes(kBase + 148, (const uint8_t*)"\x01Y\x01Z", 4);
  put_bytes(kBase + 156, (const uint8_t*)"\x01M", 2);  // C 152..154 -> 156; music names -> 160
  StandIn load(TA_SLOT(tamain_8006a1e4), kBase);
  guest_call(tamain_80069fb8, {kName, kBase, 16384});
  // The second music list's one entry (length 0) is a byte: 168 -> 172; E 172..180.
  const uint32_t want[12] = {72, 76, 92, 100, 144, 148, 152, 156, 160, 168, 172, 180};
  for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(lw(kBase + 24 + 4 * i), kBase + want[i]) << i;
}

TEST_F(GameDataTest, StringListWalkers) {
  put_bytes(kName, (const uint8_t*)"\x00\x03" "abc\x02" "de", 8);
  EXPECT_EQ(guest_call(tamain_800717d8, {kName, 0}).v0, kName);
  EXPECT_EQ(guest_call(tamain_800717d8, {kName, 1}).v0, kName + 1);
  EXPECT_EQ(guest_call(tamain_800717d8, {kName, 2}).v0, kName + 5);
  EXPECT_EQ(guest_call(tamain_800717fc, {kName + 1, 1}).v0, kName + 8);  // 1 + 2 x 3
}

TEST_F(GameDataTest, CourseLookUps) {
  uint32_t names = 0x80130000, longs = 0x80130100, recs = 0x80130200;
  put_bytes(names, (const uint8_t*)"\x04ONE\0\x04TWO\0\x04TWO\0", 15);  // each text ends in its zero
  put_bytes(longs, (const uint8_t*)"\x06" "FIRST\0\x07SECOND\0", 15);
  sw(kGd + 24, names);
  sw(kGd + 28, recs);
  sw(kGd + 32, longs);
  sh(kGd + 12, 3);
  EXPECT_EQ(guest_call(tamain_8006e3b4, {2}).v0, recs + 32);
  put_str(kName, "TWO");
  EXPECT_EQ(guest_call(tamain_8006e93c, {kName}).v0, 1u);  // the lower of two
  put_str(kName, "SIX");
  EXPECT_EQ(guest_call(tamain_8006e93c, {kName}).v0, 0xFFFFFFFFu);
  sh(kGd + 12, 0);
  put_str(kName, "ONE");
  EXPECT_EQ(guest_call(tamain_8006e93c, {kName}).v0, 0xFFFFFFFFu);
  EXPECT_EQ(guest_call(tamain_800788e4).v0, 0u);
  sh(kGd + 18, 0xFFFF);
  EXPECT_EQ(guest_call(tamain_80078a14).v0, 0xFFFFFFFFu);
  int saved = g_original_game;
  for (int mode : {0, 1, 2}) {
    g_original_game = mode;
    EXPECT_EQ(get_str(guest_call(tamain_8006ea9c, {1}).v0), "SECOND") << mode;
  }
  g_original_game = saved;
}

TEST_F(GameDataTest, TheFontIsUploadedToItsSlotOnce) {
  struct Case {
    uint32_t slot, x, y, clut, page;
  } cases[] = {{5, 320, 0, 20, 0x25}, {21, 320, 256, 0x4014, 0x35}};
  for (const Case& c : cases) {
    StandIn sync(TA_SLOT(tamain_80086b5c)), upload(TA_SLOT(tamain_80086e08));
    uint32_t font = 0x80130000;
    put_bytes(font, (const uint8_t*)"\x00" "ABCDEFGH", 9);
    std::vector<uint8_t> junk(32, 0x77);
    put_bytes(kTextState, junk.data(), junk.size());
    guest_call(tamain_800788f4, {kTextState, c.slot, font});
    ASSERT_EQ(upload.calls().size(), 1u);
    uint32_t rect = upload.calls()[0][0];
    EXPECT_EQ(lhu(rect), c.x);
    EXPECT_EQ(lhu(rect + 2), c.y);
    EXPECT_EQ(lhu(rect + 4), 64u);
    EXPECT_EQ(lhu(rect + 6), 256u);
    EXPECT_EQ(get_str(upload.calls()[0][1]).substr(0, 8), "ABCDEFGH");
    EXPECT_EQ(sync.calls().size(), 2u);
    EXPECT_EQ(lhu(kTextState + 8), c.clut);
    EXPECT_EQ(lhu(kTextState + 10), c.page);
    EXPECT_EQ(lw(kTextState + 12), 0x64808080u);
    EXPECT_EQ(lw(kTextState + 0), 0u);
    EXPECT_EQ(lw(kTextState + 16), 0u);
  }
  StandIn load(TA_SLOT(tamain_8006a1e4), 0x80130000), put(TA_SLOT(tamain_800788f4)), size(TA_SLOT(tamain_8006c770));
  sb(kFontPage, 0xFF);
  guest_call(tamain_8006ecec, {5});
  guest_call(tamain_8006ecec, {5});
  EXPECT_EQ(load.calls().size(), 1u);
  EXPECT_EQ(load.calls()[0][2], 32768u);
  EXPECT_EQ(put.calls().size(), 1u);
  EXPECT_EQ(put.calls()[0][1], 5u);
  EXPECT_EQ(size.calls()[0][0], 1u);
  EXPECT_EQ(lb(kFontPage), 5u);
  guest_call(tamain_8006ecec, {6});
  EXPECT_EQ(load.calls().size(), 2u);
}

TEST_F(GameDataTest, ControllerDefaultsOnceAndTheSpriteReUpload) {
  uint32_t rec = 0x80130000;
  for (uint32_t i = 0; i < 48; ++i) sb(0x800ad97c + i, 0x10 + i);
  sb(rec, 2);
  guest_call(tamain_8006f38c, {rec});
  EXPECT_EQ(lbu(rec + 1), 0u);
  sb(rec, 0);
  guest_call(tamain_8006f38c, {rec});
  EXPECT_EQ(lbu(rec), 1u);
  EXPECT_EQ(lbu(rec + 1), 0x10u);
  EXPECT_EQ(lbu(rec + 10), 0x10u + 12);  // the second block at 0x800ad988
  EXPECT_EQ(lbu(rec + 40), 0x10u + 28 + 14);

  StandIn sync(TA_SLOT(tamain_80086b5c)), upload(TA_SLOT(tamain_80086e08));
  check_reupload(tamain_8006f778, upload);
}

// The career executable's copies on its own graphics library: the menu
// fonts' two pages (the second font one slot above the first) and the text
// image's pending upload.
TEST_F(GameDataTest, TheCareerCopiesUploadThroughItsOwnGraphicsLibrary) {
  StandIn sync(*kTamenuGpuLib.sync), upload(*kTamenuGpuLib.upload);
  uint32_t font = 0x80130000;
  put_bytes(font, (const uint8_t*)"\x00" "ABCDEFGH", 9);
  // slot 22: page x = (22 mod 16) * 64 = 384, y = (22 div 16) * 256 = 256
  guest_call(tamenu_80032690, {kTextState, 22, font});
  ASSERT_EQ(upload.calls().size(), 1u);
  uint32_t rect = upload.calls()[0][0];
  EXPECT_EQ(lhu(rect), 384u);
  EXPECT_EQ(lhu(rect + 2), 256u);
  EXPECT_EQ(lhu(rect + 4), 64u);
  EXPECT_EQ(lhu(rect + 6), 256u);
  EXPECT_EQ(get_str(upload.calls()[0][1]).substr(0, 8), "ABCDEFGH");
  EXPECT_EQ(sync.calls().size(), 2u);
  // colour-table word (384 >> 4) | (256 << 6), page word 22 | bit 5
  EXPECT_EQ(lhu(kTextState + 8), 0x4018u);
  EXPECT_EQ(lhu(kTextState + 10), 0x36u);

  check_reupload(tamenu_80032324, upload);
  EXPECT_EQ(sync.calls().size(), 3u);
}

}  // namespace
