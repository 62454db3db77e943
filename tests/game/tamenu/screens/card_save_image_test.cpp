// The career save file's image as the card screens build it in their save
// buffer (the title frame with the title in Shift-JIS, the icon unpacked by
// the real LZ body, the career in its saved form with the real check value)
// and the install of a loaded career. The title texts, the packed icon and
// the careers are synthetic; the Shift-JIS expected comes from Python's own
// codecs (save_title_vectors.inc).
#include "card_save_image_test.routines.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/hooks.h"
#include "runtime/log.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

#include "save_title_vectors.inc"

constexpr uint32_t kBufferCell = 0x8009acd0;
constexpr uint32_t kBuffer = 0x80140000;  // the save buffer the set-up would take from the heap
constexpr uint32_t kBufferBytes = 40960;
constexpr uint32_t kTitle = 0x800551b4, kPackedIcon = 0x80073a94;
constexpr uint32_t kCareer = kTamenuCareer;
constexpr uint32_t kMarker = 0x800a2498;

class CardImageTest : public TamenuCareerTest {
 protected:
  bool watches_taos_cells() const override { return false; }
  void SetUp() override {
    TamenuCareerTest::SetUp();
    g_original_game = 0;
    sw(kBufferCell, kBuffer);
    // Guest memory around the buffer holds a pattern the build must not touch.
    for (uint32_t a = kBuffer - 256; a < kBuffer; ++a) sb(a, uint8_t(a * 7));
    for (uint32_t a = kBuffer + kBufferBytes; a < kBuffer + kBufferBytes + 256; ++a)
      sb(a, uint8_t(a * 7));
    for (uint32_t i = 0; i < kBufferBytes; ++i) sb(kBuffer + i, 0xEE);  // last frame's leftovers
    icon_ = icon();
    Bytes packed = files_test::lz_pack(icon_);
    put_bytes(kPackedIcon, packed.data(), packed.size());
    put_title({0xa5, 0xc8, 0xa5, 0xeb});
    // A career: a pattern, three cars, day 40.
    for (uint32_t i = 0; i < kCareerSize; ++i) sb(kCareer + i, uint8_t(i * 13 + 5));
    put_cars({0x1005, 0x2011, 0x0000}, kCareer);
    sw(kCareer + kCareerDay, 40);
  }
  void TearDown() override {
    for (uint32_t a = kBuffer - 256; a < kBuffer; ++a)
      if (lbu(a) != uint8_t(a * 7))
        ADD_FAILURE() << std::hex << "written below the buffer at " << a;
    for (uint32_t a = kBuffer + kBufferBytes; a < kBuffer + kBufferBytes + 256; ++a)
      if (lbu(a) != uint8_t(a * 7)) ADD_FAILURE() << std::hex << "written past the buffer at " << a;
    TamenuCareerTest::TearDown();
  }
  // A synthetic icon: a 32-byte palette and three 128-byte frames with runs
  // for the packer to find.
  static Bytes icon() {
    Bytes b(416);
    for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i < 32 ? i * 9 : ((i / 16) % 5) * 0x11);
    return b;
  }
  void put_title(const Bytes& text) {
    put_bytes(kTitle, text.data(), text.size());
    sb(kTitle + uint32_t(text.size()), 0);
  }
  Bytes build() {
    guest_call(tamenu_800279bc, {0x12345678});  // a0 is not looked at
    return get_bytes(kBuffer, kBufferBytes);
  }
  Bytes icon_;
};

TEST_F(CardImageTest, TheTitleFrameHoldsMagicIconFlagBlocksAndTheUnpackedIcon) {
  Bytes career_before = get_bytes(kCareer, kCareerSize);
  Bytes image = build();
  EXPECT_EQ(image[0] | image[1] << 8, 0x5156);  // "VQ"
  EXPECT_EQ(image[0], 'V');
  EXPECT_EQ(image[2], 19);  // three icon frames
  EXPECT_EQ(image[3], 5);   // five blocks
  EXPECT_EQ(Bytes(image.begin() + 4, image.begin() + 8), (Bytes{0x83, 0x67, 0x83, 0x8b}));
  EXPECT_EQ(Bytes(image.begin() + 8, image.begin() + 96), Bytes(88, 0));  // after the title
  EXPECT_EQ(Bytes(image.begin() + 96, image.begin() + 512), icon_);
  // The career at +512: the cars one higher, the check value of the first
  // 27,556 bytes last, and the career state itself as it was.
  Bytes career(image.begin() + 512, image.begin() + 512 + kCareerSize);
  Bytes expected = career_before;
  expected[428] = 0x06, expected[429] = 0x10;            // 0x1005 + 1
  expected[428 + 96] = 0x12, expected[429 + 96] = 0x20;  // 0x2011 + 1
  expected[428 + 192] = 0x01, expected[429 + 192] = 0x00;
  uint32_t check = save_check_value(expected.data(), kCareerCheck);
  for (int i = 0; i < 4; ++i) expected[kCareerCheck + i] = uint8_t(check >> (8 * i));
  EXPECT_EQ(career, expected);
  EXPECT_EQ(Bytes(image.begin() + 28072, image.end()), Bytes(12888, 0));
  EXPECT_EQ(get_bytes(kCareer, kCareerSize), career_before);
  // A second build gives the same bytes and leaves the career as it is.
  EXPECT_EQ(build(), image);
  EXPECT_EQ(get_bytes(kCareer, kCareerSize), career_before);
}

TEST_F(CardImageTest, TheTitleIsPythonsShiftJisOfTheSameText) {
  for (const SaveTitleVector& v : kSaveTitleVectors) {
    put_title(v.euc);
    Bytes image = build();
    Bytes field(image.begin() + 4, image.begin() + 68);
    Bytes expected = v.sjis;
    expected.resize(64, 0);
    EXPECT_EQ(field, expected) << v.name;
  }
}

TEST_F(CardImageTest, TheRowPastItsEndAndAnOddLastByte) {
  // 0x2d7f, with or without the high bits, is 0x87 0x7f; the general rule
  // would give ((0x2d x 128 + 0x1080) ^ 0xa000) + 0x20 + 0x7f = 0x879f.
  put_title({0xad, 0xff, 0x2d, 0x7f});
  Bytes image = build();
  EXPECT_EQ(Bytes(image.begin() + 4, image.begin() + 8), (Bytes{0x87, 0x7f, 0x87, 0x7f}));
  // An odd length pairs the last byte with the terminator: 0xb0 0x00 is the
  // JIS pair 0x3000, row 0x30 even: ((0x30 x 128 + 0x1080) ^ 0xa000) - 2 =
  // 0x887e, plus column 0; and row 0x25 odd with 0x00: 0x8300 + 0x1f.
  put_title({0xb0, 0xa1, 0xb0});
  image = build();
  EXPECT_EQ(Bytes(image.begin() + 4, image.begin() + 10),
            (Bytes{0x88, 0x9f, 0x88, 0x7e, 0x00, 0x00}));
  put_title({0xa5});
  image = build();
  EXPECT_EQ(Bytes(image.begin() + 4, image.begin() + 8), (Bytes{0x83, 0x1f, 0x00, 0x00}));
}

TEST_F(CardImageTest, ATitleLongerThanTheFieldIsCutAtItsSixtyFourBytes) {
  // 40 characters: the field takes the first 32, the palette stays the icon's.
  Bytes text;
  for (int i = 0; i < 40; ++i) text.push_back(0xa3), text.push_back(uint8_t(0xc1 + i % 26));
  put_title(text);
  const std::string path = ::testing::TempDir() + "card_save_long_title.log";
  std::remove(path.c_str());
  rt_log_to(path.c_str());
  Bytes image = build();
  rt_log_close();
  EXPECT_NE(read_file(path).find("save title: 80 bytes"), std::string::npos) << read_file(path);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(image[4 + 2 * i], 0x82) << i;  // row 3 odd: 0x8200 + 0x1f + column
    EXPECT_EQ(image[5 + 2 * i], uint8_t(0x1f + 0x41 + i % 26)) << i;
  }
  EXPECT_EQ(Bytes(image.begin() + 68, image.begin() + 96), Bytes(28, 0));
  EXPECT_EQ(Bytes(image.begin() + 96, image.begin() + 512), icon_);
}

class CardInstallTest : public CardImageTest {
 protected:
  void SetUp() override {
    CardImageTest::SetUp();
    calls_.add(TA_SLOT(tamenu_80011ec0), "volumes", 0, [](CPU*) {
      volumes_seen_ = {lbu(kCareer + kCareerMusicVolume), lbu(kCareerEffects)};
    });
  }
  // A save of the career built by the real build, then the career changed.
  void save_then_change(uint32_t day) {
    sw(kCareer + kCareerDay, day);
    sw(kCareer + kCareerMoney, 765432);
    sb(kCareer + kCareerMusicVolume, 200);
    sb(kCareer + kCareerEffectsVolume, 17);
    build();
    sw(kCareer + kCareerMoney, 1);
    sb(kCareer + kCareerMusicVolume, 1);
    sb(kCareer + kCareerEffectsVolume, 1);
    put_cars({0x0009}, kCareer);
  }
  static constexpr uint32_t kCareerEffects = kCareer + kCareerEffectsVolume;
  static inline std::array<uint32_t, 2> volumes_seen_;
  SlotLog calls_;
};

TEST_F(CardInstallTest, ASaveWithACareerComesBackWhole) {
  sw(kMarker, 0x00000100);
  save_then_change(40);
  Bytes saved = get_bytes(kBuffer + 512, kCareerSize);
  guest_call(tamenu_80027958);
  EXPECT_EQ(lw(kCareer + kCareerMoney), 765432u);
  EXPECT_EQ(lw(kCareer + kCareerDay), 40u);
  EXPECT_EQ(car_words(3, kCareer), (std::vector<uint16_t>{0x1005, 0x2011, 0x0000}));
  EXPECT_EQ(lhu(kCareer + kCareerCarCount), 3u);
  EXPECT_EQ(volumes_seen_, (std::array<uint32_t, 2>{200, 17}));  // applied as loaded
  EXPECT_EQ(calls_.log, std::vector<std::string>{"volumes"});
  EXPECT_EQ(lw(kMarker), 0x100u);
  // The working form differs from the saved one only in the car numbers
  // and the check value, which the working form keeps as it was loaded.
  Bytes now = get_bytes(kCareer, kCareerSize);
  for (uint32_t i = 0; i < kCareerSize; ++i)
    if (i != 428 && i != 428 + 96 && i != 428 + 192) { EXPECT_EQ(now[i], saved[i]) << i; }
}

TEST_F(CardInstallTest, ASaveWithoutACareerStartsANewOneAndMarksTheResumeCell) {
  sw(kMarker, 0x00000100);
  save_then_change(0);
  guest_call(tamenu_80027958);
  EXPECT_EQ(lw(kCareer + kCareerDay), 1u);  // the new career's first day
  EXPECT_EQ(lw(kCareer + kCareerMoney), 10000u);
  EXPECT_EQ(lhu(kCareer + kCareerCarCount), 0u);
  EXPECT_EQ(lbu(kCareer + kCareerMusicVolume), 200u);  // volumes come with the save
  EXPECT_EQ(lw(kMarker), 0x10c40137u);                 // 0x100 | 0x10c40037
}

}  // namespace
