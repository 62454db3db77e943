// tamenu's drawing end to end through the real run time: the console as
// main hands it over (status register 0x401), tamenu's graphics library
// reset on a driver table of its own routines, then a strip of flat
// polygons through its primitive buffer and ordering table, a glyph placed
// in the cache, expanded and uploaded, and a coded picture decoded and run
// through the run time's MDEC and uploaded, all reaching the software
// renderer's VRAM as the test's own picture of them. Tables are synthetic,
// as the executable's data would hold them; tamain's and taos's cells hold
// a pattern that the run leaves unchanged.
#include "tamenu_draw_e2e_test.routines.h"
#include "game/common/sdk/gpu/gpu_lib.h"
#include "game/tamenu/library/glyph_cache.h"
#include "runtime/mdec.h"
#include "runtime/renderer.h"
#include "tests/game/tamenu/page_picture_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <vector>

namespace {

constexpr uint32_t kCells = 0x8007be8c;
constexpr uint32_t kDriverTable = 0x801e0000;
constexpr uint32_t kPrintAt = 0x80002300;
constexpr uint32_t kDrawSetup = 0x801e0100;
constexpr uint32_t kPrim0 = 0x801e1000, kPrim1 = 0x801e5000, kPrimBytes = 0x4000;
constexpr uint32_t kTable = 0x801ea000, kEntries = 8;
constexpr uint32_t kPoints = 0x801eb000, kRect = 0x801eb100;
constexpr uint32_t kCache = 0x801ec000, kImage = 0x801ec100, kNodes = 0x801ed000;
constexpr uint32_t kGlyph = 0x801ee000, kCol = 0x801ee100, kRow = 0x801ee104;
constexpr uint32_t kStream = 0x801f0000, kDecoded = 0x801f1000, kPixels = 0x801f2000;

void print_nothing(CPU*) {}

class TamenuDrawE2e : public TamenuMainTest {
 protected:
  void SetUp() override {
    TamenuMainTest::SetUp();
    g_cpu.sr = 0x401;
    plant(kPrintAt, print_nothing);
    // the driver table: tamenu's own executors and driver routines by slot
    const uint32_t slots[][2] = {{2, 0x8004cbec}, {3, 0x8004c3ec}, {4, 0x8004cad8}, {6, 0x8004cb50},
                                 {7, 0x8004c858}, {8, 0x8004c61c}, {11, 0x8004c30c}, {13, 0x8004d0fc},
                                 {15, 0x8004d24c}};
    for (const auto& s : slots) sw(kDriverTable + 4 * s[0], s[1]);
    sw(kCells + kCellDriverTable, kDriverTable);
    sw(kCells + kCellPrint, kPrintAt);
    for (uint32_t t = 0; t < 3; ++t) {
      sw(kCells + kCellVramWidths + 4 * t, 1024);
      sw(kCells + kCellVramHeights + 4 * t, 512);
    }
    const uint32_t regs[][2] = {{kCellDataPort, 0x1F801810},    {kCellControlPort, 0x1F801814},
                                {kCellDma2Address, 0x1F8010A0}, {kCellDma2Block, 0x1F8010A4},
                                {kCellDma2Control, 0x1F8010A8}, {kCellDma6Address, 0x1F8010E0},
                                {kCellDma6Block, 0x1F8010E4},   {kCellDma6Control, 0x1F8010E8},
                                {kCellDmaEnable, 0x1F8010F0}};
    for (const auto& r : regs) sw(kCells + r[0], r[1]);
    sw(kCells + kCellOtTail, 0x00FFFFFF);  // the fixed packet every table ends in closes the list
  }
  static uint16_t vram(uint32_t x, uint32_t y) { return g_renderer->vram()[y * 1024 + x]; }
  static void upload(uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t from) {
    sh(kRect, x);
    sh(kRect + 2, y);
    sh(kRect + 4, w);
    sh(kRect + 6, h);
    guest_call(tamenu_8004b0e8, {kRect, from});
    EXPECT_EQ(guest_call(tamenu_8004ae3c, {0}).v0, 0u);  // drawing sync
  }
};

// The MDEC's 15-bit output of the decoder words `words` (its command first).
std::vector<uint32_t> mdec_pixels(const std::vector<uint32_t>& words) {
  mdec_write(4, 0x80000000);
  mdec_write(4, 0);
  mdec_write(0, 0x40000001);  // both quantiser tables: every step 2
  for (int i = 0; i < 32; ++i) mdec_write(0, 0x02020202);
  for (uint32_t w : words) mdec_write(0, w);
  std::vector<uint32_t> out;
  while (mdec_out_words() != 0) out.push_back(mdec_read(0));
  return out;
}

TEST_F(TamenuDrawE2e, AStripAGlyphAndAPictureReachTheVram) {
  EXPECT_EQ(guest_call(tamenu_8004aac0, {0}).v0, 1u);  // reset: the GPU of type 1
  for (uint32_t y = 0; y < 512; y += 7)
    for (uint32_t x = 0; x < 1024; x += 13) ASSERT_EQ(vram(x, y), 0u);  // VRAM starts clear

  // The drawing settings of a 320 x 240 screen at the VRAM's origin.
  guest_call(tamenu_8004e2d0, {kDrawSetup, 0, 0, 320, 240});
  guest_call(tamenu_8004b4a0, {kDrawSetup});

  // A strip of four points, a rectangle from (10, 10) to (50, 30), red,
  // written at tamenu's primitive buffer and linked into its table.
  guest_call(tamenu_800328b8, {kPrim0, kPrim1, kPrimBytes});
  guest_call(tamenu_80040438, {0});
  guest_call(tamenu_8004b328, {kTable, kEntries});
  const uint32_t pts[] = {10 | 10 << 16, 50 | 10 << 16, 50 | 30 << 16, 10 | 30 << 16};
  for (uint32_t k = 0; k < 4; ++k) sw(kPoints + 4 * k, pts[k]);
  guest_call(tamenu_80035340, {kTable + 4 * 3, kPoints, 4, 0x000000FF});
  EXPECT_EQ(lw(0x800a84c4), kPrim0 + 48);  // two quads, the second without area
  guest_call(tamenu_8004b430, {kTable + 4 * (kEntries - 1)});
  EXPECT_EQ(guest_call(tamenu_8004ae3c, {0}).v0, 0u);
  for (uint32_t y = 0; y < 40; ++y)
    for (uint32_t x = 0; x < 64; ++x) {
      const bool inside = x >= 10 && x < 50 && y >= 10 && y < 30;
      ASSERT_EQ(vram(x, y) & 0x7FFF, inside ? 0x001Fu : 0u) << x << "," << y;
    }

  // A glyph: its cell in the cache, its bits expanded into the 4-bit image
  // (rows two words apart, one cell wide) and the image uploaded.
  plant_nibble_masks();
  for (uint32_t i = 0; i < 48; i += 4) sw(kCache + i, 0);
  sw(kCache + kCacheImage, kImage);
  sw(kCache + kCacheNodeStore, kNodes);
  sh(kCache + kCacheWidth, 16);
  sh(kCache + kCacheHeight, 16);
  sh(kCache + kCachePitch, 2);
  const uint32_t at = guest_call(tamenu_80035448, {kCache, 0x8250, kCol, kRow}).v0;
  ASSERT_EQ(at, kImage);
  std::vector<uint16_t> bits;
  for (uint32_t r = 0; r < 15; ++r) bits.push_back(uint16_t(0x8001 | (1u << r) | (0x0100u >> (r & 7))));
  for (uint32_t r = 0; r < 15; ++r) sh(kGlyph + 2 * r, bits[r]);
  guest_call(tamenu_800355ac, {at, kGlyph, 0x00020009, 2});
  upload(640, 0, 4, 16, kImage);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t px = 0; px < 16; ++px) {
      // pixel px of a row is nibble px of its 64 bits: the masks put glyph
      // bits 4-7 in pixels 0-3, 0-3 in 4-7, 12-15 in 8-11, 8-11 in 12-15
      uint32_t ink = 9, paper = 2;
      uint32_t want = paper;
      if (y < 15) {
        const uint32_t v = bits[y], group = px / 4, b = px % 4;
        const uint32_t source_nibble = group == 0 ? 1 : group == 1 ? 0 : group == 2 ? 3 : 2;
        if ((v >> (4 * source_nibble + b)) & 1) want = ink;
      }
      const uint32_t got = (vram(640 + px / 4, y) >> (4 * (px % 4))) & 0xF;
      ASSERT_EQ(got, want) << "glyph pixel " << px << "," << y;
    }

  // A coded picture: one colour macroblock, its six blocks each a DC value
  // and an end of block, then the end code; the header's second word the
  // MDEC's command (decode, 15-bit), the length six words.
  const uint32_t dc[6] = {0x010, 0x3F0, 0x020, 0x100, 0x180, 0x200};
  std::vector<bool> stream_bits;
  auto put_bits = [&](uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) stream_bits.push_back((v >> i) & 1);
  };
  for (uint32_t d : dc) {
    put_bits(d, 10);
    put_bits(2, 2);
  }
  put_bits(0x1FF, 10);
  while (stream_bits.size() % 16 != 0 || stream_bits.size() < 32 * 4) stream_bits.push_back(false);
  const uint32_t scale = 2;
  sh(kStream, 6);
  sh(kStream + 2, 0x3800);
  sh(kStream + 4, scale);
  sh(kStream + 6, 2);
  for (size_t w = 0; w < stream_bits.size() / 16; ++w) {
    uint32_t v = 0;
    for (int i = 0; i < 16; ++i) v = v << 1 | uint32_t(stream_bits[16 * w + size_t(i)]);
    sh(kStream + 8 + 2 * uint32_t(w), v);
  }
  guest_call(tamenu_80035170, {kStream, kDecoded});
  // the test's own decoder words: (scale << 10 | DC, end of block) per block
  std::vector<uint32_t> want_words = {0x38000006};
  for (uint32_t k = 0; k < 6; k += 2)
    want_words.push_back((scale << 10 | dc[k]) | 0xFE00u << 16),
        want_words.push_back((scale << 10 | dc[k + 1]) | 0xFE00u << 16);
  // the decoded buffer as the MDEC takes it: its header word is the command
  std::vector<uint32_t> got_words;
  for (uint32_t i = 0; i < 7; ++i) got_words.push_back(lw(kDecoded + 4 * i));
  ASSERT_EQ(got_words, want_words);
  const std::vector<uint32_t> picture = mdec_pixels(want_words);
  ASSERT_EQ(picture.size(), 128u);  // 16 x 16 pixels of 15 bits
  const std::vector<uint32_t> decoded = mdec_pixels(got_words);
  for (uint32_t i = 0; i < decoded.size(); ++i) sw(kPixels + 4 * i, decoded[i]);
  upload(512, 256, 16, 16, kPixels);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 16; ++x) {
      const uint32_t i = y * 16 + x;
      ASSERT_EQ(vram(512 + x, 256 + y), uint16_t(picture[i / 2] >> (16 * (i % 2)))) << x << "," << y;
    }
}

}  // namespace
