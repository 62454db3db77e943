#include "runtime/mdec.h"

#include "tests/kit/guest_kit.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kDecode = 1u << 29, kTables = 2u << 29, kIdct = 3u << 29;
constexpr uint32_t kDepth4 = 0, kDepth8 = 1u << 27, kDepth24 = 2u << 27, kDepth15 = 3u << 27;
constexpr uint32_t kSigned = 1u << 26, kMaskBit = 1u << 25;
constexpr uint16_t kEnd = 0xFE00;

constexpr uint32_t kStatEmpty = 1u << 31, kStatBusy = 1u << 29, kStatInReq = 1u << 28,
                   kStatOutReq = 1u << 27;

uint16_t dc(int q, int level) { return uint16_t((q << 10) | (level & 0x3FF)); }
uint16_t ac(int run, int level) { return uint16_t((run << 10) | (level & 0x3FF)); }

std::vector<uint32_t> words_of(std::vector<uint16_t> h) {
  if (h.size() & 1) h.push_back(kEnd);
  std::vector<uint32_t> w;
  for (size_t i = 0; i < h.size(); i += 2) w.push_back(h[i] | (uint32_t(h[i + 1]) << 16));
  return w;
}

std::vector<uint32_t> drain() {
  std::vector<uint32_t> out;
  while (mdec_out_words()) out.push_back(mdec_read(0));
  return out;
}

std::vector<uint32_t> decode(uint32_t flags, const std::vector<uint16_t>& halves) {
  auto w = words_of(halves);
  mdec_write(0, kDecode | flags | uint32_t(w.size()));
  for (uint32_t x : w) mdec_write(0, x);
  return drain();
}

void set_tables(const std::array<uint8_t, 64>& y, const std::array<uint8_t, 64>* c = nullptr) {
  mdec_write(0, kTables | (c ? 1 : 0));
  auto put = [](const std::array<uint8_t, 64>& t) {
    for (int i = 0; i < 64; i += 4)
      mdec_write(0, t[i] | (t[i + 1] << 8) | (t[i + 2] << 16) | (uint32_t(t[i + 3]) << 24));
  };
  put(y);
  if (c) put(*c);
}

std::array<uint8_t, 64> table_of(uint8_t first, uint8_t rest) {
  std::array<uint8_t, 64> t;
  t.fill(rest);
  t[0] = first;
  return t;
}

// A DC-only block of a flat value: q = 0 doubles the level and the inverse
// transform divides by 8, so level 4v gives v.
std::vector<uint16_t> flat(int v) { return {dc(0, 4 * v), kEnd}; }

// The pixels a block of these natural-order coefficients must give, worked
// out in double precision from the transform's definition.
// The inverse transform of a block's coefficients in double precision,
// before rounding.
std::array<double, 64> transform(const std::array<double, 64>& coef) {
  const double pi = 3.14159265358979323846;
  auto basis = [&](int x, int u) {
    return (u == 0 ? 1.0 / std::sqrt(2.0) : 1.0) * 0.5 * std::cos((2 * x + 1) * u * pi / 16);
  };
  std::array<double, 64> out;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      double s = 0;
      for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u) s += basis(y, v) * basis(x, u) * coef[v * 8 + u];
      out[y * 8 + x] = s;
    }
  return out;
}

std::array<int, 64> expected_block(const std::array<double, 64>& coef) {
  const std::array<double, 64> t = transform(coef);
  std::array<int, 64> out;
  for (int i = 0; i < 64; ++i) out[i] = std::clamp(int(std::round(t[i])), -128, 127);
  return out;
}

// A busy block's codes appended to h: a DC and five AC terms of random
// levels, at q 8 (the tests' tables are all 1); its coefficients as the
// decoder takes them: DC level x 1, AC (8 x level x 1 + 4) / 8 toward zero.
std::array<double, 64> busy_block(std::mt19937& rng, std::vector<uint16_t>& h) {
  const int natural[6] = {0, 1, 8, 16, 9, 2};  // scan positions 0 to 5
  std::array<double, 64> coef{};
  int level = int(rng() % 401) - 200;
  h.push_back(dc(8, level));
  coef[0] = level;
  for (int k = 1; k <= 5; ++k) {
    int l = int(rng() % 121) - 60;
    h.push_back(ac(0, l));
    coef[size_t(natural[k])] = double((8 * l + 4) / 8);
  }
  h.push_back(kEnd);
  return coef;
}

// 8-bit signed output back to pixel values.
std::array<int, 64> pixels8(const std::vector<uint32_t>& w) {
  std::array<int, 64> p{};
  for (int i = 0; i < 64; ++i) p[i] = int8_t(w[i / 4] >> (8 * (i % 4)));
  return p;
}

class MdecTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    mdec_init();
    set_tables(table_of(1, 1), nullptr);
  }
  void TearDown() override { mdec_init(); }
};

TEST_F(MdecTest, IdleStatus) {
  EXPECT_EQ(mdec_read(4), kStatEmpty | 0xFFFF);
  EXPECT_EQ(mdec_read(0), 0u);  // empty queue reads 0
  mdec_write(4, 0x60000000);
  EXPECT_EQ(mdec_read(4), kStatEmpty | kStatInReq | 0xFFFF);
  EXPECT_EQ(lw(0x1F801824), kStatEmpty | kStatInReq | 0xFFFF);

  // A decode of no words leaves it idle with nothing queued.
  mdec_write(0, kDecode | kDepth24);
  EXPECT_EQ(mdec_read(4), kStatEmpty | kStatInReq | 0xFFFF);
  EXPECT_EQ(mdec_out_words(), 0u);
}

TEST_F(MdecTest, StatusWhileReceivingAndWithOutput) {
  mdec_write(0, kDecode | kDepth15 | kMaskBit | 3);
  mdec_write(0, 0xFE00FE00);
  // Bits 23-26 carry command bits 25-28: 15 bits (3) and the mask bit.
  EXPECT_EQ(mdec_read(4), kStatEmpty | kStatBusy | (0xDu << 23) | 1);
  mdec_write(0, 0xFE00FE00);
  mdec_write(0, 0xFE00FE00);  // only fillers: nothing
  EXPECT_EQ(mdec_read(4), kStatEmpty | 0xFFFF);

  decode(kDepth8, flat(10));  // drains; queue some more
  auto w = words_of(flat(10));
  mdec_write(0, kDecode | kDepth8 | uint32_t(w.size()));
  for (uint32_t x : w) mdec_write(0, x);
  EXPECT_EQ(mdec_read(4), 0xFFFFu);  // output waits, no request enabled
  mdec_write(4, 0x20000000);
  EXPECT_EQ(mdec_read(4), kStatOutReq | 0xFFFF);
  drain();
  EXPECT_EQ(mdec_read(4), kStatEmpty | 0xFFFF);
}

TEST_F(MdecTest, ControlResetEmptiesEverything) {
  auto w = words_of(flat(10));
  mdec_write(0, kDecode | kDepth8 | uint32_t(w.size()));
  for (uint32_t x : w) mdec_write(0, x);
  mdec_write(0, kDecode | 5);
  mdec_write(4, 0x80000000);
  EXPECT_EQ(mdec_out_words(), 0u);
  EXPECT_EQ(mdec_read(4), kStatEmpty | 0xFFFF);
}

TEST_F(MdecTest, FlatBlocksAndLevelClamps) {
  struct Case {
    std::vector<uint16_t> block;
    int value;
  } cases[] = {
      {flat(25), 25},
      {flat(-100), -100},
      {{dc(0, 511), kEnd}, 127},    // 1022 / 8 rounds to 128, clamped
      {{dc(0, -512), kEnd}, -128},
      {{dc(63, 511), kEnd}, 64},    // with q the DC level takes the table's 1
      {{dc(5, 40), kEnd}, 40 / 8},
  };
  for (const Case& c : cases) {
    auto out = decode(kDepth8 | kSigned, c.block);
    ASSERT_EQ(out.size(), 16u);
    uint32_t b = uint8_t(c.value);
    for (uint32_t x : out) EXPECT_EQ(x, b * 0x01010101u) << c.value;
  }
}

TEST_F(MdecTest, DcUsesTheTableWhenScaled) {
  set_tables(table_of(10, 1));
  auto out = decode(kDepth8 | kSigned, {dc(1, 40), kEnd});  // 400 / 8
  EXPECT_EQ(out[0], 50u * 0x01010101u);
  out = decode(kDepth8 | kSigned, {dc(0, 40), kEnd});  // scale 0 ignores it: 80 / 8
  EXPECT_EQ(out[0], 10u * 0x01010101u);
  set_tables(table_of(255, 1));
  EXPECT_EQ(decode(kDepth8 | kSigned, {dc(1, 100), kEnd})[0], 0x7F7F7F7Fu);  // clamped
  EXPECT_EQ(decode(kDepth8 | kSigned, {dc(1, -100), kEnd})[0], 0x80808080u);
}

struct AcCase {
  const char* name;
  std::vector<uint16_t> block;
  std::vector<std::pair<int, double>> coef;  // natural index, value
};

TEST_F(MdecTest, RunLengthCoefficients) {
  const AcCase cases[] = {
      // q = 0: levels doubled; run 0 is scan position 1 (natural 1).
      {"doubled", {dc(0, 8), ac(0, 30), kEnd}, {{0, 16}, {1, 60}}},
      // run 2 from 0: scan position 3, natural 16.
      {"run", {dc(0, 0), ac(2, 50), kEnd}, {{16, 100}}},
      {"two runs", {dc(0, 0), ac(0, 20), ac(1, -30), kEnd}, {{1, 40}, {16, -60}}},
      // (q * level * table + 4) / 8 truncates toward zero.
      {"-1 gives 0", {dc(1, 0), ac(0, -1), kEnd}, {}},
      {"-13 gives -1", {dc(1, 0), ac(0, -13), kEnd}, {{1, -1}}},
      {"truncated, not floored", {dc(63, 0), ac(0, -13), kEnd}, {{1, -101}}},
      {"positive", {dc(63, 0), ac(0, 13), kEnd}, {{1, 102}}},
      // Filler halfwords before the DC word are skipped.
      {"fillers", {kEnd, kEnd, kEnd, dc(0, 40), kEnd}, {{0, 80}}},
      // The last scan position is 63 (natural 63).
      {"last position", {dc(0, 0), ac(62, 100), kEnd}, {{63, 200}}},
  };
  for (const AcCase& c : cases) {
    std::array<double, 64> coef{};
    for (auto [i, v] : c.coef) coef[i] = v;
    auto out = decode(kDepth8 | kSigned, c.block);
    ASSERT_EQ(out.size(), 16u) << c.name;
    EXPECT_EQ(pixels8(out), expected_block(coef)) << c.name;
  }
}

TEST_F(MdecTest, PositionPast63EndsTheBlock) {
  // The run-63 halfword ends the first block; the next block follows at once.
  auto out = decode(kDepth8 | kSigned, {dc(0, 40), ac(63, 100), dc(0, 80), kEnd});
  ASSERT_EQ(out.size(), 32u);
  EXPECT_EQ(out[0], 10u * 0x01010101u);
  EXPECT_EQ(out[16], 20u * 0x01010101u);
}

TEST_F(MdecTest, MonochromeDepths) {
  // 8 bits: unsigned flips each byte's top bit.
  auto out = decode(kDepth8, flat(25));
  ASSERT_EQ(out.size(), 16u);
  EXPECT_EQ(out[0], 0x99999999u);  // 25 + 128
  // 4 bits: value >> 4, eight to a word.
  out = decode(kDepth4 | kSigned, flat(25));
  ASSERT_EQ(out.size(), 8u);
  EXPECT_EQ(out[0], 0x11111111u);
  out = decode(kDepth4, flat(25));
  EXPECT_EQ(out[0], 0x99999999u);
  out = decode(kDepth4 | kSigned, flat(-100));  // -100 >> 4 = -7: nibble 9
  EXPECT_EQ(out[7], 0x99999999u);
  out = decode(kDepth4, flat(-100));
  EXPECT_EQ(out[7], 0x11111111u);
  // First pixel in the lowest bits: a vertical gradient from one coefficient
  // at (u 0, v 1) makes each row flat, so compare rows.
  out = decode(kDepth8 | kSigned, {dc(0, 0), ac(1, 200), kEnd});
  std::array<double, 64> coef{};
  coef[8] = 400;
  EXPECT_EQ(pixels8(out), expected_block(coef));
}

// Colour macroblock: Cr, Cb, Y1 (top left), Y2 (top right), Y3, Y4.
std::vector<uint16_t> macroblock(int cr, int cb, int y1, int y2, int y3, int y4) {
  std::vector<uint16_t> h;
  for (int v : {cr, cb, y1, y2, y3, y4}) {
    auto b = flat(v);
    h.insert(h.end(), b.begin(), b.end());
  }
  return h;
}

uint8_t byte_at(const std::vector<uint32_t>& w, size_t i) { return uint8_t(w[i / 4] >> (8 * (i % 4))); }

TEST_F(MdecTest, Colour24BitsPlacesTheLuminanceBlocks) {
  auto out = decode(kDepth24, macroblock(0, 0, 20, 40, 60, 80));
  ASSERT_EQ(out.size(), 192u);
  auto px = [&](int x, int y, int k) { return byte_at(out, size_t(3 * (y * 16 + x) + k)); };
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(px(0, 0, k), 20 + 128);
    EXPECT_EQ(px(7, 7, k), 20 + 128);
    EXPECT_EQ(px(8, 0, k), 40 + 128);
    EXPECT_EQ(px(15, 7, k), 40 + 128);
    EXPECT_EQ(px(0, 8, k), 60 + 128);
    EXPECT_EQ(px(15, 15, k), 80 + 128);
  }
  EXPECT_EQ(out[0], 0x94949494u);
}

TEST_F(MdecTest, ColourConversion) {
  // Y 0, Cr 10, Cb 10: R = round(14.02) = 14, G = round(-10.58) = -11,
  // B = round(17.72) = 18.
  auto out = decode(kDepth24 | kSigned, macroblock(10, 10, 0, 0, 0, 0));
  ASSERT_EQ(out.size(), 192u);
  EXPECT_EQ(out[0], 0x0E12F50Eu);  // R G B R, low byte first
  // Y 100, Cr 40, Cb -50: red clamps at 127.
  out = decode(kDepth24 | kSigned, macroblock(40, -50, 100, 100, 100, 100));
  // R = round(100 + 56.08) -> 127; G = round(100 + 17.185 - 28.572) = 89;
  // B = round(100 - 88.6) = 11.
  EXPECT_EQ(byte_at(out, 0), 127);
  EXPECT_EQ(byte_at(out, 1), 89);
  EXPECT_EQ(byte_at(out, 2), 11);
}

TEST_F(MdecTest, ChromaTableIsSeparate) {
  auto y = table_of(1, 1), c = table_of(5, 1);
  set_tables(y, &c);
  std::vector<uint16_t> h = {dc(1, 8), kEnd, dc(0, 0), kEnd};  // Cr 40 / 8 = 5, Cb 0
  for (int i = 0; i < 4; ++i) h.insert(h.end(), {dc(1, 8), kEnd});  // Y 8 / 8 = 1
  auto out = decode(kDepth24 | kSigned, h);
  ASSERT_EQ(out.size(), 192u);
  EXPECT_EQ(int8_t(byte_at(out, 0)), 1 + 7);  // round(1 + 7.01)
  EXPECT_EQ(int8_t(byte_at(out, 1)), 1 - 4);  // round(1 - 3.5715) = -3
}

TEST_F(MdecTest, Colour15Bits) {
  struct Case {
    uint32_t flags;
    int y;
    uint32_t word;
  } cases[] = {
      {kDepth15, -128, 0x00000000},  // unsigned black
      {kDepth15 | kMaskBit, -128, 0x80008000},
      {kDepth15 | kSigned, -128, 0x42104210},
      {kDepth15, 127, 0x7FFF7FFF},
      {kDepth15 | kSigned | kMaskBit, 127, 0xBDEFBDEF},
  };
  for (const Case& c : cases) {
    auto out = decode(c.flags, macroblock(0, 0, c.y, c.y, c.y, c.y));
    ASSERT_EQ(out.size(), 128u);
    EXPECT_EQ(out[0], c.word) << std::hex << c.flags << " " << c.y;
    EXPECT_EQ(out[127], c.word);
  }
  // Components in their fields: red in bits 0-4, blue in 10-14.
  auto out = decode(kDepth15 | kSigned, macroblock(40, 0, 0, 0, 0, 0));
  // R = round(56.08) = 56 -> 7; G = round(-28.572) = -29 -> 28; B = 0.
  EXPECT_EQ(out[0] & 0xFFFF, 7u | (28u << 5));
}

// Macroblocks of busy blocks (a DC and five AC terms each, random levels),
// decoded at 24 and at 15 bits. Every 24-bit component lies within one of
// the conversion worked out in double precision from the transform (the
// decoder computes in single precision, so a value near a half may round the
// other way), and every 15-bit pixel is its 24-bit components' top five bits:
// both depths, every pixel of the four luminance blocks and both chroma ones.
TEST_F(MdecTest, BusyMacroblocksAgreeAcrossDepthsAndWithTheTransform) {
  const auto ones = table_of(1, 1);
  set_tables(ones, &ones);
  std::mt19937 rng(11);
  for (int round = 0; round < 8; ++round) {
    std::vector<uint16_t> h;
    std::array<double, 64> value[6];  // Cr, Cb, Y1 ... Y4 before rounding
    for (int b = 0; b < 6; ++b) value[b] = transform(busy_block(rng, h));
    auto out24 = decode(kDepth24 | kSigned, h);
    auto out15 = decode(kDepth15 | kSigned, h);
    ASSERT_EQ(out24.size(), 192u);
    ASSERT_EQ(out15.size(), 128u);
    auto conv = [](double f) { return std::clamp(int(std::round(f)), -128, 127); };
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const double Y = value[2 + (y >= 8) * 2 + (x >= 8)][(y & 7) * 8 + (x & 7)];
        const double cr = value[0][(y / 2) * 8 + x / 2], cb = value[1][(y / 2) * 8 + x / 2];
        const int want[3] = {conv(Y + 1.402 * cr), conv(Y - 0.3437 * cb - 0.7143 * cr),
                             conv(Y + 1.772 * cb)};
        const size_t i = size_t(y * 16 + x);
        int got[3];
        for (int k = 0; k < 3; ++k) {
          got[k] = int8_t(byte_at(out24, 3 * i + size_t(k)));
          EXPECT_LE(std::abs(got[k] - want[k]), 1) << "pixel " << x << "," << y << " component " << k;
        }
        const uint32_t p15 = (out15[i / 2] >> (16 * (i % 2))) & 0xFFFF;
        const uint32_t from24 = uint32_t((got[0] >> 3) & 31) | uint32_t((got[1] >> 3) & 31) << 5 |
                                uint32_t((got[2] >> 3) & 31) << 10;
        EXPECT_EQ(p15, from24) << "pixel " << x << "," << y;
      }
  }
}

// Busy monochrome blocks (the depths whose bit 28 is clear) at 8 and 4
// bits, signed and unsigned: every 8-bit pixel within one of the transform
// worked out in double precision, every 4-bit one its top four bits;
// unsigned output flips each value's top bit.
TEST_F(MdecTest, BusyMonochromeBlocksAgreeAcrossDepths) {
  std::mt19937 rng(17);
  for (int round = 0; round < 16; ++round) {
    std::vector<uint16_t> h;
    const std::array<int, 64> want = expected_block(busy_block(rng, h));
    for (uint32_t sign : {kSigned, 0u}) {
      auto out8 = decode(kDepth8 | sign, h);
      auto out4 = decode(kDepth4 | sign, h);
      ASSERT_EQ(out8.size(), 16u);
      ASSERT_EQ(out4.size(), 8u);
      const uint32_t flip8 = sign ? 0 : 0x80, flip4 = sign ? 0 : 0x8;
      for (int i = 0; i < 64; ++i) {
        const int v = int8_t(uint8_t(out8[size_t(i / 4)] >> (8 * (i % 4))) ^ flip8);
        EXPECT_LE(std::abs(v - want[size_t(i)]), 1) << "pixel " << i;
        const uint32_t nib = (out4[size_t(i / 8)] >> (4 * (i % 8))) & 15;
        EXPECT_EQ(nib ^ flip4, uint32_t(v >> 4) & 15) << "pixel " << i;
      }
    }
  }
}

TEST_F(MdecTest, TruncatedStreamDropsItsMacroblock) {
  auto h = macroblock(0, 0, 20, 20, 20, 20);
  auto second = macroblock(0, 0, 40, 40, 40, 40);
  h.insert(h.end(), second.begin(), second.begin() + 6);  // Cr, Cb, Y1 of the next
  auto out = decode(kDepth24, h);
  EXPECT_EQ(out.size(), 192u);
  EXPECT_EQ(mdec_read(4), kStatEmpty | 0xFFFF);
}

TEST_F(MdecTest, IdctCommandIsReadAndIgnored) {
  mdec_write(0, kIdct);
  for (int i = 0; i < 31; ++i) mdec_write(0, 0x12345678);
  EXPECT_EQ(mdec_read(4) & (kStatBusy | 0xFFFF), kStatBusy | 0u);
  mdec_write(0, 0x12345678);
  EXPECT_EQ(mdec_read(4), kStatEmpty | 0xFFFF);
  auto out = decode(kDepth8 | kSigned, flat(25));  // the fixed transform is unchanged
  EXPECT_EQ(out[0], 25u * 0x01010101u);
  // Commands 0 and 4-7 take no parameters.
  mdec_write(0, 0x80000005);
  EXPECT_EQ(mdec_read(4), kStatEmpty | 0xFFFF);
}

// DMA channel 0 feeds the decoder; channel 1 waits until enough output is
// there and goes on by itself once a later decode makes it.
TEST_F(MdecTest, DmaOutputWaitsForTheDecoder) {
  constexpr uint32_t kDma = 0x1F801080;
  auto chan = [&](int c, uint32_t madr, uint32_t bcr, uint32_t chcr) {
    sw(kDma + 16 * c, madr);
    sw(kDma + 16 * c + 4, bcr);
    sw(kDma + 16 * c + 8, chcr);
  };
  auto feed = [&](uint32_t at, int v) {
    auto w = words_of(flat(v));
    sw(at, kDecode | kDepth8 | kSigned | uint32_t(w.size()));
    for (size_t i = 0; i < w.size(); ++i) sw(at + 4 + 4 * uint32_t(i), w[i]);
    chan(0, at & 0xFFFFFF, 1u << 16 | uint32_t(w.size() + 1), 0x01000201);
  };
  for (uint32_t i = 0; i < 32; ++i) sw(0x80050000 + 4 * i, 0xEEEEEEEE);

  feed(0x80060000, 10);  // 16 words
  EXPECT_EQ(mdec_out_words(), 16u);
  chan(1, 0x00050000, 0x00010020, 0x01000200);  // wants 32
  EXPECT_EQ(lw(kDma + 16 + 8), 0x01000200u);  // waiting
  EXPECT_EQ(lw(0x80050000), 0xEEEEEEEEu);

  feed(0x80061000, 20);  // 16 more: the waiting transfer completes
  EXPECT_EQ(lw(kDma + 16 + 8), 0x00000200u);
  EXPECT_EQ(mdec_out_words(), 0u);
  EXPECT_EQ(lw(0x80050000), 10u * 0x01010101u);
  EXPECT_EQ(lw(0x8005003C), 10u * 0x01010101u);
  EXPECT_EQ(lw(0x80050040), 20u * 0x01010101u);
  EXPECT_EQ(lw(0x8005007C), 20u * 0x01010101u);
  EXPECT_EQ(lw(kDma + 16), 0x00050080u);
}

}  // namespace
