// tamenu's devices through the real run time, tamenu resident and the
// console as main hands it over: the controller start with its serial
// driver against the run time's pad; the card layer checking, loading,
// writing and reading back the card image; a file read from a synthetic
// ISO 9660 disc through tamenu's CD-ROM library and read machine; a picture
// decoded by the run time's decoder through tamenu's decoder pieces. tamenu's
// data is synthetic (plausible, not the disc's): the register cells naming
// the console's registers, the transfer steps, the button-repeat default,
// the card layer's data (card_layer_kit.h), the CD-ROM library's
// per-command tables, the read machine's cases. tamain's and taos's cells
// hold a pattern that each run leaves unchanged.
#include "game/common/sdk/cd/cd_lib.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/common/sdk/pad/pad_port.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/mdec.h"
#include "runtime/memcard.h"
#include "tamenu_devices_e2e_test.routines.h"
#include "tests/game/common/sdk/cd/cd_lib_kit.h"
#include "tests/game/common/sdk/pad/pad_run.h"
#include "tests/game/tamenu/card_layer_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "tests/kit/cdrom_test_kit.h"
#include "tests/kit/disc_fixture.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// tamenu's controller cells.
constexpr uint32_t kRec0 = 0x8009b4b0, kBuf0 = 0x800a8750, kCopy = 0x800a87d0;
constexpr uint32_t kCtlState = 0x800a8860, kActive = 0x8007b654;
constexpr uint32_t kInput = 0x80110000;  // a screen's pad record

// tamenu's card cells and data.
constexpr uint32_t kCardState = 0x8007b5ee, kCardLoaded = 0x8007b5f2;

class TamenuDevicesE2eTest : public TamenuMainTest {
 protected:
  void SetUp() override {
    TamenuMainTest::SetUp();
    start_clock();
    start_manager();
  }
  void TearDown() override {
    g_disc.close();
    cdrom_init();
    TamenuMainTest::TearDown();
  }
};

// --- The controller.

TEST_F(TamenuDevicesE2eTest, APadOnThePortReachesTheReceiveBufferWithinAFewBlanks) {
  plant_tamenu_pad_cells();
  pad_run_begin();
  guest_call(tamenu_8004068c);  // the controller start
  EXPECT_EQ(lw(kActive), 1u);
  guest_call(tamenu_80041198, {kInput});
  pad_report({0x00, 0x41, 0xF7, 0xFF});  // Start held
  auto frame = [] { pad_frame(tamenu_80041074, tamenu_8004124c, tamenu_8004128c, kInput); };
  int blanks = 0;
  while (get_bytes(kBuf0, 4) != std::vector<uint8_t>{0x00, 0x41, 0xF7, 0xFF} && blanks < 5) {
    frame();
    ++blanks;
  }
  EXPECT_LE(blanks, 3);
  frame();
  EXPECT_EQ(get_bytes(kCopy, 4), (std::vector<uint8_t>{0x00, 0x41, 0xF7, 0xFF}));
  EXPECT_EQ(get_bytes(kCopy + 64, 2), (std::vector<uint8_t>{0xFF, 0x00}));  // nothing in port 2
  EXPECT_EQ(lhu(kInput + kPadHeld), 0x0008u);                                 // Start
  EXPECT_EQ(lw(kCtlState), (1u << 8) | 1u);
  ASSERT_GT(frames_until_identified(kRec0, 30, frame), 0);
  EXPECT_EQ(lhu(kRec0 + kPortModeWord), 0x0004u);  // digital
  pad_report({0x00, 0x41, 0xFF, 0xBF});              // the cross instead
  frame();
  frame();
  EXPECT_EQ(lhu(kInput + kPadHeld), 0x4000u);
  pad_run_end();
}

// --- The memory card.

constexpr uint32_t kName = 0x80110100, kOut = 0x80110200, kIn = 0x80110400;

TEST_F(TamenuDevicesE2eTest, CheckLoadWriteAndReadBackTheCardImage) {
  start_card_layer("tamenu_e2e");
  put_str(kName, "BASLUS-00000TAMN");
  for (uint32_t k = 0; k < 8; ++k) EXPECT_EQ(lw(0x800a8720 + 4 * k) >> 24, 0xF1u) << k;

  guest_call(tamenu_80040aa8, {0});
  EXPECT_EQ(guest_call(tamenu_80040d64).v0, 1u);  // the check, then the load
  EXPECT_EQ(lhu(kCardLoaded), 1u);
  EXPECT_EQ(guest_call(tamenu_8004115c, {kName, 1}).v0, 1u);  // one block

  std::vector<uint8_t> data(256);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 13 + 5);
  put_bytes(kOut, data.data(), data.size());
  EXPECT_EQ(guest_call(tamenu_80040f98, {kName, kOut, 0, 2}).v0, 8u);
  EXPECT_EQ(guest_call(tamenu_80040d64).v0, 1u);
  EXPECT_EQ(lhu(kCardState), 0u);
  const uint8_t* image = mc_image();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(image + kCardBlock, image + kCardBlock + 256), data);

  EXPECT_EQ(guest_call(tamenu_80040ebc, {kName, kIn, 0, 2}).v0, 6u);
  EXPECT_EQ(guest_call(tamenu_80040d64).v0, 1u);
  EXPECT_EQ(get_bytes(kIn, 256), data);
  EXPECT_EQ(lhu(kCardState), 0u);
}

// --- A file from the disc.

constexpr uint32_t kPath = 0x80160000, kDest = 0x80150000, kNames = 0x80130000;
constexpr uint32_t kFileSize = 5001;

std::vector<uint8_t> file_bytes(size_t n, uint32_t seed) {
  std::vector<uint8_t> b(n);
  uint32_t x = seed * 2654435761u + 1;
  for (auto& v : b) {
    x = x * 1103515245u + 12345u;
    v = uint8_t(x >> 16);
  }
  return b;
}

TEST_F(TamenuDevicesE2eTest, AFileOf5001BytesDelivers5004AndLeavesTheNextByte) {
  std::vector<uint8_t> file = file_bytes(kFileSize, 9);
  std::vector<uint8_t> image = fixture::iso_image({{"ROOT.BIN;1", file_bytes(700, 3)},
                                                   {"MENU/PAGE.BIN;1", file}});
  std::string dir = "tamenu_cd_disc";
  g_disc.close();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  cdrom_init();
  ASSERT_TRUE(g_disc.open(cdtest::write_disc(dir, cdtest::image_disc(image))));

  plant_cd_library(kTamenuCdLib, kNames);
  // the read machine's completion cases, as tamenu's data pairs them with
  // the states 1-8, where tamain's lie in its copy of the callback
  const uint32_t cases[8] = {0xBC, 0xCC, 0xDC, 0xFC, 0x120, 0x144, 0x128, 0x138};
  for (uint32_t i = 0; i < 8; ++i) sw(0x80055d04 + 4 * i, 0x800359f8 + cases[i]);
  put_str(0x8007b774, "/");  // the current directory
  // the drive as the disc's identification leaves it: idle, identified, no
  // directory held
  sb(0x80073ecb, 0);
  sb(0x80073ecc, 2);
  sb(0x80073eca, 0);
  sb(0x80073ec7, 0);
  guest_call(tamenu_80030680);
  sw(0x80070f30, 0);
  ASSERT_EQ(guest_call(tamenu_80047440).v0, 1u);  // the CD-ROM library's start
  sw(0x8007ba0c, 0x8003e890);  // the idle completion callback
  sw(0x8007ba10, 0);

  std::vector<uint8_t> canary(16, 0xA5);
  put_bytes(kDest + 5004, canary.data(), canary.size());
  put_str(kPath, "/MENU/PAGE.BIN");
  EXPECT_EQ(guest_call(tamenu_80030aec, {kPath, kDest, kFileSize, 0}).v0, kDest);
  EXPECT_EQ(get_bytes(kDest, kFileSize), file);
  EXPECT_EQ(get_bytes(kDest + kFileSize, 3), std::vector<uint8_t>(3, 0));  // the sector's padding
  EXPECT_EQ(get_bytes(kDest + 5004, 16), canary);
  EXPECT_EQ(lw(0x8007b6d0), 0u);      // no file error
  EXPECT_EQ(lbu(0x80073eca), 0u);     // the drive idle again
  EXPECT_EQ(lw(0x8007ba0c), 0x8003e890u);
}

// --- A picture through the decoder.

constexpr uint32_t kTableA = 0x8007b7f4, kTableB = 0x8007b878;
constexpr uint32_t kPicture = 0x80140000, kPixels = 0x80148000;

// The two table blocks of the reset (synthetic): a flat quantisation for
// both kinds of block, and a scaled cosine table.
std::vector<uint32_t> quant_block() {
  std::vector<uint32_t> b = {0x40000001};
  for (int i = 0; i < 32; ++i) b.push_back(0x02020202);
  return b;
}
std::vector<uint32_t> idct_block() {
  const double pi = std::acos(-1.0);
  std::vector<uint16_t> h;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j) {
      double c = (i == 0 ? std::sqrt(0.125) : 0.5) * std::cos((2 * j + 1) * i * pi / 16);
      h.push_back(uint16_t(int16_t(std::lround(c * 0x4000))));
    }
  std::vector<uint32_t> b = {0x60000000};
  for (size_t k = 0; k < h.size(); k += 2) b.push_back(h[k] | uint32_t(h[k + 1]) << 16);
  return b;
}
// Sixteen 24-bit macroblocks, each block a DC value and two coefficients:
// 96 blocks of four half-words, 192 words, whole blocks of 32.
constexpr uint32_t kMacroblocks = 16;
std::vector<uint32_t> picture_block() {
  std::vector<uint16_t> h;
  for (uint32_t mb = 0; mb < kMacroblocks; ++mb)
    for (uint32_t b = 0; b < 6; ++b) {
      h.push_back(uint16_t((2 << 10) | ((40 * b + 30 * mb - 200) & 0x3FF)));
      h.push_back(uint16_t((1 << 10) | ((b * 7 + mb + 3) & 0x3FF)));   // run 1
      h.push_back(uint16_t((2 << 10) | ((0x3FF - mb * 5) & 0x3FF)));   // run 2, negative
      h.push_back(0xFE00);
    }
  std::vector<uint32_t> b = {(1u << 29) | (2u << 27) | uint32_t(h.size() / 2)};
  for (size_t k = 0; k < h.size(); k += 2) b.push_back(h[k] | uint32_t(h[k + 1]) << 16);
  return b;
}

void put_words(uint32_t at, const std::vector<uint32_t>& w) {
  for (size_t i = 0; i < w.size(); ++i) sw(at + 4 * uint32_t(i), w[i]);
}

TEST_F(TamenuDevicesE2eTest, APictureDecodedIntoRamEqualsTheDecodersOwnOutput) {
  constexpr uint32_t kWords = kMacroblocks * 192;  // 16 x 16 pixels of 3 bytes each
  // the decoder's own output for the same words
  mdec_init();
  mdec_write(1, 0x80000000);
  for (const auto& block : {quant_block(), idct_block(), picture_block()})
    for (uint32_t w : block) mdec_write(0, w);
  std::vector<uint32_t> want;
  while (mdec_out_words() != 0 && want.size() < kWords + 64) want.push_back(mdec_dma_out());
  ASSERT_EQ(want.size(), kWords);
  mdec_init();

  // tamenu's register cells naming the decoder's and both channels' registers
  for (uint32_t i = 0; i < 3; ++i) {
    sw(0x8007b904 + 4 * i, 0x1F801080 + 4 * i);
    sw(0x8007b910 + 4 * i, 0x1F801090 + 4 * i);
  }
  sw(0x8007b934, 0x1F801820);
  sw(0x8007b938, 0x1F801824);
  sw(0x8007b93c, 0x1F8010F0);
  put_words(kTableA, quant_block());
  put_words(kTableB, idct_block());
  put_words(kPicture, picture_block());
  for (uint32_t i = 0; i < kWords + 16; ++i) sw(kPixels + 4 * i, 0xDEADBEEF);

  guest_call(tamenu_80046db0, {0});  // the outer reset with both tables
  EXPECT_EQ(guest_call(tamenu_80046f08, {kPicture + 2}).v0, lw(kPicture) >> 16);
  guest_call(tamenu_80046f14, {kPicture, 1});  // 24-bit, the top bit clear
  guest_call(tamenu_80046f90, {kPixels, kWords});
  EXPECT_EQ(guest_call(tamenu_80046fec, {0}).v0, 0u);
  EXPECT_EQ(guest_words(kPixels, kWords), want);
  EXPECT_EQ(lw(kPixels + 4 * kWords), 0xDEADBEEFu);
  EXPECT_EQ(guest_call(tamenu_80046fec, {1}).v0 & ~(1u << 24), 0u);
}

}  // namespace
