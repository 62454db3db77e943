// Packed pictures: the run-level stream builder on hand-made bit streams and
// a synthetic code table, and the picture decode through the run time's
// motion decoder, DMA and interrupt manager, column by column.
#include "game/common/movies/movie_lib.h"
#include "movie_picture_test.routines.h"
#include "tests/game/common/movies/movie_kit.h"

#include <string>
#include <vector>

namespace {

using MoviePictureTest = MovieTest;

constexpr uint32_t kCodeTable = 0x80052784;  // taos's, synthetic entries below
constexpr uint32_t kPic = 0x80150000, kOut = 0x80160000;

// A table entry: halfword v, taking `bits` bits from where it was looked up.
void plant_code(uint32_t z, uint32_t s, uint16_t v, uint32_t bits) {
  sw(kCodeTable + z * 256 + 4 * s, v | bits << 26);
}

std::vector<uint16_t> halfwords(uint32_t at, size_t n) {
  std::vector<uint16_t> h(n);
  for (size_t i = 0; i < n; ++i) h[i] = uint16_t(lhu(at + 2 * uint32_t(i)));
  return h;
}

// Six blocks of a 16 x 16 picture: block 0 coded by `first`, the others
// empty; DC of block k = 0x1020 + 0x0101 k.
std::vector<uint8_t> six_blocks(const std::string& first, uint16_t length) {
  std::vector<uint8_t> dc(12);
  for (int k = 0; k < 6; ++k) dc[k] = uint8_t(0x10 + k), dc[6 + k] = uint8_t(0x20 + k);
  BitString b;
  b.add(first);
  for (int k = 1; k < 6; ++k) b.add("10");
  return packed_picture(length, 0x3000, 16, 16, dc, b);
}

TEST_F(MoviePictureTest, EachCodeOfTheFirstBlockGivesItsHalfword) {
  // z = 1-4 and 6-8: the six bits after the 1 pick the entry; z = 9 and
  // more: the entry is looked up after 9 bits are taken, its count from there.
  for (uint32_t z : {1u, 2u, 3u, 4u, 6u, 7u, 8u}) plant_code(z, 0x2B, uint16_t(0x0400 * z + 0x2B), z + 7);
  for (uint32_t z : {9u, 13u}) plant_code(z, 0x15, uint16_t(0x0400 * z + 0x15), z - 9 + 7);
  plant_code(2, 0x16, 0x7777, 6);  // takes 00 1 010 only: 110 is the next code
  const std::string s2b = "101011", s15 = "010101";
  const struct {
    std::string bits;
    std::vector<uint16_t> block0;  // after the DC halfword
  } cases[] = {
      {"10", {0xFE00}},
      {"110 111 10", {0x0001, 0x03FF, 0xFE00}},
      {"000001 1010101111001101 10", {0xABCD, 0xFE00}},
      {"01" + s2b + "10", {0x0400 + 0x2B, 0xFE00}},
      {"001" + s2b + "10", {0x0800 + 0x2B, 0xFE00}},
      {"0001" + s2b + "10", {0x0C00 + 0x2B, 0xFE00}},
      {"00001" + s2b + "10", {0x1000 + 0x2B, 0xFE00}},
      {"0000001" + s2b + "10", {0x1800 + 0x2B, 0xFE00}},
      {"00000001" + s2b + "10", {0x1C00 + 0x2B, 0xFE00}},
      {"000000001" + s2b + "10", {0x2000 + 0x2B, 0xFE00}},
      {"0000000001" + s15 + "10", {0x2400 + 0x15, 0xFE00}},
      {"00000000000001" + s15 + "110 10", {0x3400 + 0x15, 0x0001, 0xFE00}},
      {"001 010110 10", {0x7777, 0x0001, 0xFE00}},
      {"111 0001" + s2b + "000001 0000000000000011 110 10", {0x03FF, 0x0C2B, 0x0003, 0x0001, 0xFE00}},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> pic = six_blocks(c.bits, 16);
    put_bytes(kPic, pic.data(), pic.size());
    for (uint32_t i = 0; i < 40; ++i) sh(kOut + 2 * i, 0x5555);
    guest_call(taos_8002afc0, {kPic, kOut});
    std::vector<uint16_t> want = {16, 0x3000, 0x1020};
    want.insert(want.end(), c.block0.begin(), c.block0.end());
    for (int k = 1; k < 6; ++k) want.push_back(uint16_t(0x1020 + 0x0101 * k)), want.push_back(0xFE00);
    want.resize(2 + 32, 0xFE00);  // padded to 16 words
    want.push_back(0x5555);       // and not past them
    EXPECT_EQ(halfwords(kOut, want.size()), want) << c.bits;
  }
}

TEST_F(MoviePictureTest, TheDcTableHoldsAllHighBytesThenAllLowBytes) {
  // 40 x 20: 3 x 2 macroblocks, 36 blocks of DC only.
  std::vector<uint8_t> dc(72);
  BitString b;
  for (int k = 0; k < 36; ++k) dc[k] = uint8_t(k), dc[36 + k] = uint8_t(0xF0 - k), b.add("10");
  std::vector<uint8_t> pic = packed_picture(36, 0x3800, 40, 20, dc, b);
  put_bytes(kPic, pic.data(), pic.size());
  guest_call(taos_8002afc0, {kPic, kOut});
  std::vector<uint16_t> want = {36, 0x3800};
  for (int k = 0; k < 36; ++k) want.push_back(uint16_t(k << 8 | (0xF0 - k))), want.push_back(0xFE00);
  EXPECT_EQ(halfwords(kOut, want.size()), want);
}

TEST_F(MoviePictureTest, AStreamAtOrPastTheHeadersLengthIsNotPaddedNorOverrun) {
  // Six empty blocks make 12 halfwords, 6 words.
  for (uint16_t length : {6, 4}) {
    std::vector<uint8_t> pic = six_blocks("110 110 10", length);  // 14 halfwords coded
    put_bytes(kPic, pic.data(), pic.size());
    for (uint32_t i = 0; i < 40; ++i) sh(kOut + 2 * i, 0x5555);
    guest_call(taos_8002afc0, {kPic, kOut});
    std::vector<uint16_t> h = halfwords(kOut + 4, 2 * length + 2);
    EXPECT_EQ(h[0], 0x1020);
    EXPECT_EQ(h[2 * length - 2], length == 6 ? 0x1424 : 0x1222) << length;  // last DC in the length
    EXPECT_EQ(h[2 * length - 1], 0xFE00) << length;
    EXPECT_EQ(h[2 * length], 0x5555) << length;
    EXPECT_EQ(h[2 * length + 1], 0x5555) << length;
  }
}

TEST_F(MoviePictureTest, ABlockThatNeverEndsStopsAtTheHeadersLength) {
  plant_code(1, 0, 0x0042, 0);  // a code that takes no bits: the same code for ever
  std::vector<uint8_t> pic = six_blocks("01 000000", 8);
  put_bytes(kPic, pic.data(), pic.size());
  sh(kOut + 4 + 32, 0x5555);
  guest_call(taos_8002afc0, {kPic, kOut});
  std::vector<uint16_t> h = halfwords(kOut + 4, 17);
  EXPECT_EQ(h[0], 0x1020);
  for (int i = 1; i < 16; ++i) EXPECT_EQ(h[i], 0x0042) << i;
  EXPECT_EQ(h[16], 0x5555);
}

// The picture decode on the run time's decoder: the interrupt manager
// started, its DMA callbacks live, uploads and the drawing wait recorded.
class MoviePictureDecodeTest : public MovieTest {
 protected:
  bool as_main() const override { return true; }
  void SetUp() override {
    MovieTest::SetUp();
    plant_intr_cells(false);
    guest_call(taos_80049d98);
  }
};

struct Rect {
  int16_t x, y, w, h;
  bool operator==(const Rect&) const = default;
};

TEST_F(MoviePictureDecodeTest, APictureArrivesColumnByColumn) {
  const struct {
    int16_t w, h;
    size_t slices;
    uint32_t slice_words;
  } cases[] = {
      {160, 160, 10, 12 * 160},
      {16, 8, 1, 12 * 16},  // 16-line macroblocks, 8 rows uploaded
      {40, 20, 3, 12 * 32},
  };
  for (const auto& c : cases) {
    std::vector<CodedBlock> blocks(size_t((c.w + 15) / 16 * ((c.h + 15) / 16) * 6), CodedBlock{0, {}});
    std::vector<uint16_t> expected;
    std::vector<uint8_t> pic = encode_picture(c.w, c.h, 0x3000, blocks, &expected);
    put_bytes(kPic, pic.data(), pic.size());
    std::vector<Rect> rects;
    std::vector<uint32_t> words;
    StandIn upload(TA_SLOT(taos_800468f0), [&](CPU* cpu) {
      uint32_t r = cpu->a0();
      rects.push_back({int16_t(lh(r)), int16_t(lh(r + 2)), int16_t(lh(r + 4)), int16_t(lh(r + 6))});
    });
    StandIn sync(TA_SLOT(taos_80046644));
    StandIn output(TA_SLOT(taos_80042798), [&](CPU* cpu) {
      words.push_back(cpu->a1());
      taos_800429f8(cpu);
    });
    const uint32_t rect = 0x80140000;
    sh(rect, 100), sh(rect + 2, 50), sh(rect + 4, c.w), sh(rect + 6, c.h);
    guest_call(taos_800110d4, {kPic, rect});
    ASSERT_EQ(rects.size(), c.slices) << c.w << "x" << c.h;
    for (size_t i = 0; i < rects.size(); ++i)
      EXPECT_EQ(rects[i], (Rect{int16_t(100 + 24 * i), 50, 24, c.h})) << i;
    EXPECT_EQ(lh(0x80076068), uint32_t(100 + 24 * c.slices));  // 10 slices: 240 units
    EXPECT_EQ(sync.calls().size(), c.slices);
    EXPECT_EQ(words, std::vector<uint32_t>(c.slices, c.slice_words));
    EXPECT_EQ(lw(0x80076060), 0u);
    EXPECT_EQ(lw(0x80075740 + 4), 0u);  // the slice callback removed from channel 1
    EXPECT_EQ(halfwords(0x8017175c, expected.size()), expected);
  }
}

}  // namespace
