// tamenu's page pictures and glyphs (tamain's and taos's cells poisoned):
// the coded picture decoder against the model's goldens
// (gen_picture_vectors.py) and hand-worked streams, the strip of flat
// polygons, the glyph cache and the 1-bit glyph expander.
#include "tamenu_pictures_test.routines.h"
#include "game/tamenu/library/glyph_cache.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "tests/game/tamenu/page_picture_kit.h"

#include <vector>

namespace {

#include "tests/game/tamenu/library/picture_vectors.inc"

constexpr uint32_t kStream = 0x80140000, kOut = 0x80150000;
constexpr uint32_t kFence = 0x5A5A5A5A;

class TamenuPictures : public TamenuLibTest {
 protected:
  bool watches_taos_cells() const override { return false; }  // the decoding table lies over them
};

// Plants a coded picture: header words, then the bit stream's 16-bit words.
void put_stream(const std::vector<uint16_t>& words) {
  for (size_t i = 0; i < words.size(); ++i) sh(kStream + 2 * uint32_t(i), words[i]);
}

std::vector<uint16_t> output(uint32_t halves) {
  std::vector<uint16_t> v;
  for (uint32_t i = 0; i < halves; ++i) v.push_back(uint16_t(lhu(kOut + 2 * i)));
  return v;
}

void fence_output(uint32_t bytes) {
  for (uint32_t i = 0; i < bytes + 64; i += 4) sw(kOut + i, kFence);
}

TEST_F(TamenuPictures, AFirstDcOfTheEndCodeGivesOnlyEndOfBlockWords) {
  // length 3 words, header 0x1234, scale 5; DC field 0x1FF = 0111111111
  put_stream({3, 0x1234, 5, 2, 0x7FC0, 0x0000, 0xFFFF, 0xFFFF});
  fence_output(16);
  guest_call(tamenu_80035170, {kStream, kOut});
  EXPECT_EQ(output(8), (std::vector<uint16_t>{3, 0x1234, 0xFE00, 0xFE00, 0xFE00, 0xFE00, 0xFE00, 0xFE00}));
  EXPECT_EQ(lw(kOut + 16), kFence);  // nothing past 4 + 4 x length
}

TEST_F(TamenuPictures, TheEscapeCopiesSixteenBitsAndTheShortCodesGiveOne) {
  // DC 0x005 (0000000101), escape 000001 and the word 0xBEEF, 110, 111,
  // end of block 10, then the end code 0111111111:
  // 0000000101 000001 1011111011101111 110 111 10 0111111111 (pad with 0)
  // = 0000 0001 0100 0001 | 1011 1110 1110 1111 | 1101 1110 0111 1111 | 11..
  put_stream({4, 0, 3, 2, 0x0141, 0xBEEF, 0xDE7F, 0xC000, 0, 0});
  fence_output(20);
  guest_call(tamenu_80035170, {kStream, kOut});
  EXPECT_EQ(output(10), (std::vector<uint16_t>{4, 0, 3 << 10 | 5, 0xBEEF, 0x0001, 0x03FF, 0xFE00, 0xFE00,
                                               0xFE00, 0xFE00}));
  EXPECT_EQ(lw(kOut + 20), kFence);
}

TEST_F(TamenuPictures, AStreamWithoutItsEndCodeStopsAtTheHeadersLength) {
  // every word all ones: each code is 111 (-1) and no block ever ends
  std::vector<uint16_t> s = {2, 0, 1, 2};
  s.resize(4 + 64, 0xFFFF);
  put_stream(s);
  fence_output(12);
  guest_call(tamenu_80035170, {kStream, kOut});
  // DC 0x3FF with scale 1, then three codes of 111
  EXPECT_EQ(output(6), (std::vector<uint16_t>{2, 0, 1 << 10 | 0x3FF, 0x03FF, 0x03FF, 0x03FF}));
  for (uint32_t i = 12; i < 12 + 64; i += 4) EXPECT_EQ(lw(kOut + i), kFence) << i;
}

TEST_F(TamenuPictures, SeededStreamsEqualTheModel) {
  plant_decode_table();
  for (uint32_t i = 0; i < std::size(kPictureVectors); ++i) {
    std::vector<uint16_t> s = make_coded_stream(i);
    ASSERT_EQ(s[0], kPictureVectors[i].length) << "stream " << i;
    put_stream(s);
    const uint32_t bytes = 4 + 4 * uint32_t(s[0]);
    fence_output(bytes);
    guest_call(tamenu_80035170, {kStream, kOut});
    ASSERT_EQ(fnv1a(get_bytes(kOut, bytes)), kPictureVectors[i].hash) << "stream " << i;
    for (uint32_t at = bytes; at < bytes + 64; at += 4) ASSERT_EQ(lw(kOut + at), kFence) << "stream " << i;
  }
}

// --- the strip

constexpr uint32_t kPoints = 0x80160000, kPrims = 0x80161000, kEntry = 0x80162000;
constexpr uint32_t kMenuPrimWrite = 0x800a84c4;

uint32_t pt(int x, int y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }

TEST_F(TamenuPictures, AStripOfFivePointsIsTwoQuadsAndATriangle) {
  const uint32_t p[5] = {pt(0, 0), pt(10, 0), pt(20, 5), pt(10, 10), pt(-3, 10)};
  for (uint32_t k = 0; k < 5; ++k) sw(kPoints + 4 * k, p[k]);
  sw(kMenuPrimWrite, kPrims);
  sw(kEntry, 0x00123456);  // the entry's former link
  guest_call(tamenu_80035340, {kEntry, kPoints, 5, 0x01806040});
  const uint32_t q = kPrims, r = kPrims + 24, t = kPrims + 48;
  const uint32_t command = 0x28806040;  // top byte 0x01 ^ 0x29
  const std::vector<uint32_t> want = {
      0x05000000 | (r & 0xFFFFFF), command, p[0], p[4], p[1], p[3],          // i 0, j 4
      0x05000000 | (t & 0xFFFFFF), command, p[1], p[3], p[2], p[2],          // i 1, j 3
      0x04123456, command & 0xF7FFFFFF, p[2], p[2], p[3],                    // i = j = 2
  };
  for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(lw(q + 4 * uint32_t(k)), want[k]) << k;
  EXPECT_EQ(lw(kEntry), q & 0xFFFFFF);
  EXPECT_EQ(lw(kMenuPrimWrite), kPrims + 68);
}

TEST_F(TamenuPictures, AStripOfSixPointsIsThreeQuads) {
  for (uint32_t k = 0; k < 6; ++k) sw(kPoints + 4 * k, pt(int(k), int(100 + k)));
  auto p = [](uint32_t k) { return pt(int(k), int(100 + k)); };
  sw(kMenuPrimWrite, kPrims);
  sw(kEntry, 0xFF000000 | 0x00ABCDEF);  // the entry keeps its top byte
  guest_call(tamenu_80035340, {kEntry, kPoints, 6, 0x00FFFFFF});
  const uint32_t command = 0x29FFFFFF;
  const std::vector<uint32_t> want = {
      0x05000000 | ((kPrims + 24) & 0xFFFFFF), command, p(0), p(5), p(1), p(4),
      0x05000000 | ((kPrims + 48) & 0xFFFFFF), command, p(1), p(4), p(2), p(3),
      0x05ABCDEF,                              command, p(2), p(3), p(3), p(2),
  };
  for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(lw(kPrims + 4 * uint32_t(k)), want[k]) << k;
  EXPECT_EQ(lw(kEntry), 0xFF000000 | (kPrims & 0xFFFFFF));
  EXPECT_EQ(lw(kMenuPrimWrite), kPrims + 72);
}

// --- the glyph cache

constexpr uint32_t kCache = 0x80170000, kImage = 0x80171000, kNodes = 0x80178000;
constexpr uint32_t kCol = 0x80179000, kRow = 0x80179004;

// An area of 48 x 32 pixels from texture column 5 x 4 and row 0x80,
// image rows 64 words apart.
void put_cache() {
  for (uint32_t i = 0; i < 48; i += 4) sw(kCache + i, 0);
  sw(kCache + kCacheImage, kImage);
  sw(kCache + kCacheNodeStore, kNodes);
  sh(kCache + kCacheArea, 0xFFC5);  // only the low 6 bits count: 5
  sb(kCache + kCacheFirstRow, 0x80);
  sh(kCache + kCacheWidth, 48);
  sh(kCache + kCacheHeight, 32);
  sh(kCache + kCachePitch, 64);
}

struct Placed {
  uint32_t v0, col, row;
};
Placed ask(uint32_t code) {
  sw(kCol, 0xEEEEEEEE);
  sw(kRow, 0xEEEEEEEE);
  uint32_t v0 = guest_call(tamenu_80035448, {kCache, code, kCol, kRow}).v0;
  return {v0, lw(kCol), lw(kRow)};
}

TEST_F(TamenuPictures, AGlyphAskedTwiceGivesZeroAndTheSameCell) {
  put_cache();
  Placed first = ask(0x8140);
  EXPECT_EQ(first.v0, kImage);
  EXPECT_EQ(first.col, 20u);
  EXPECT_EQ(first.row, 0x80u);
  Placed again = ask(0x8140);
  EXPECT_EQ(again.v0, 0u);
  EXPECT_EQ(again.col, 20u);
  EXPECT_EQ(again.row, 0x80u);
  EXPECT_EQ(lw(kCache + kCacheNodeStore), kNodes + kNodeSize);  // one node taken
  EXPECT_EQ(lhu(kCache + kCacheNextX), 16u);
}

TEST_F(TamenuPictures, ARowsLastCellMovesOnToTheNextRow) {
  put_cache();
  EXPECT_EQ(ask(0x0002).v0, kImage);            // (0, 0): the root
  Placed b = ask(0x0003);                      // (16, 0): bit 0 is 1, under the root's 1 side
  EXPECT_EQ(b.v0, kImage + 8);                 // x / 2 bytes
  EXPECT_EQ(b.col, 36u);
  EXPECT_EQ(lw(kNodes + kNodeChild1), kNodes + 16);
  Placed c = ask(0x0001);                      // (32, 0), the row's last cell: bit 0 1, then bit 1 0
  EXPECT_EQ(c.v0, kImage + 16);
  EXPECT_EQ(lw(kNodes + 16 + kNodeChild0), kNodes + 32);
  EXPECT_EQ(lhu(kCache + kCacheNextX), 0u);
  EXPECT_EQ(lhu(kCache + kCacheNextY), 16u);
  Placed d = ask(0x0004);                      // (0, 16)
  EXPECT_EQ(d.v0, kImage + 4 * 64 * 16);
  EXPECT_EQ(d.col, 20u);
  EXPECT_EQ(d.row, 0x90u);
  EXPECT_EQ(ask(0x0003).v0, 0u);               // still found
  ask(0x0005);
  ask(0x0006);                                 // (32, 16): the next row would start at y 32
  EXPECT_EQ(lhu(kCache + kCacheNextY), 32u);
  const uint32_t store = lw(kCache + kCacheNodeStore);
  Placed full = ask(0x0007);                   // y + 16 > 32: the area is full
  EXPECT_EQ(full.v0, 0u);
  EXPECT_EQ(full.col, 20u);
  EXPECT_EQ(full.row, 0x80u);
  EXPECT_EQ(lw(kCache + kCacheNodeStore), store);  // no node taken
}

// --- the expander

constexpr uint32_t kGlyph = 0x80180000, kCell = 0x80181000;
constexpr uint32_t kCellPitch = 8;  // words

uint32_t nibble_mask(uint32_t pattern) {
  uint32_t m = 0;
  for (uint32_t b = 0; b < 4; ++b)
    if (pattern & (1u << b)) m |= 0xFu << (4 * b);
  return m;
}

// A row of the cell from the rules: two words, the nibbles' masks
// (4 .. 7, 0 .. 3) and (12 .. 15, 8 .. 11) in ink 0x3 on background 0xC.
std::pair<uint32_t, uint32_t> cell_row(uint32_t v) {
  auto word = [](uint32_t m) { return (0x33333333u & m) | (0xCCCCCCCCu & ~m); };
  return {word(nibble_mask(v & 0xF) << 16 | nibble_mask((v >> 4) & 0xF)),
          word(nibble_mask((v >> 8) & 0xF) << 16 | nibble_mask(v >> 12))};
}

TEST_F(TamenuPictures, ThePitchSignPutsTheBlankRowFirstOrLast) {
  plant_nibble_masks();
  std::vector<uint16_t> rows;
  for (uint32_t r = 0; r < 15; ++r) rows.push_back(uint16_t(0x1234 * (r + 1) ^ (r << 12)));
  for (uint32_t src : {kGlyph, kGlyph + 2}) {  // word-aligned, and a lone first row
    for (uint32_t r = 0; r < 15; ++r) sh(src + 2 * r, rows[r]);
    for (int32_t pitch : {int32_t(kCellPitch), -int32_t(kCellPitch)}) {
      for (uint32_t i = 0; i < 4 * kCellPitch * 17; i += 4) sw(kCell + i, kFence);
      guest_call(tamenu_800355ac, {kCell, src, 0x000C0003, uint32_t(pitch)});
      const bool blank_first = pitch < 0;
      for (uint32_t r = 0; r < 16; ++r) {
        uint32_t at = kCell + 4 * kCellPitch * r;
        std::pair<uint32_t, uint32_t> want = {0xCCCCCCCC, 0xCCCCCCCC};
        int32_t g = int32_t(r) - (blank_first ? 1 : 0);
        if (g >= 0 && g < 15) want = cell_row(rows[uint32_t(g)]);
        EXPECT_EQ(lw(at), want.first) << "row " << r << " pitch " << pitch << " src " << std::hex << src;
        EXPECT_EQ(lw(at + 4), want.second) << "row " << r << " pitch " << pitch;
        EXPECT_EQ(lw(at + 8), kFence) << "row " << r;  // the cell is two words wide
      }
      EXPECT_EQ(lw(kCell + 4 * kCellPitch * 16), kFence);  // 16 rows, no more
    }
  }
}

}  // namespace
