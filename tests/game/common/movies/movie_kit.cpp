/*
 * Builds the inputs of the movie tests: guest memory cells and code tables, and packed pictures
 * paired with the run-level stream that decoding them must give. encode_picture drives the picture
 * side: it walks the blocks once, writing each coefficient both as code bits and as a plain
 * halfword, then hands the DC table and bits to packed_picture. plant_code_table and table_code
 * describe the same codes from opposite ends, so a change to one needs the same change in the
 * other.
 */
#include "tests/game/common/movies/movie_kit.h"

#include "tests/game/common/engine/files_kit.h"

void MovieTest::SetUp() {
  TaosLibTest::SetUp();
  plant_mdec_cells();
}

void MovieTest::plant_mdec_cells() { plant_taos_mdec_cells(); }

void plant_taos_mdec_cells() {
  const uint32_t cells[][2] = {
      {0x80073dac, kRegDma0},     {0x80073db0, kRegDma0 + 4},    {0x80073db4, kRegDma0 + 8},
      {0x80073db8, kRegDma1},     {0x80073dbc, kRegDma1 + 4},    {0x80073dc0, kRegDma1 + 8},
      {0x80073ddc, kRegMdecCommand}, {0x80073de0, kRegMdecControl}, {0x80073de4, kRegDmaControl},
  };
  for (const auto& c : cells) sw(c[0], c[1]);
  put_str(0x8004d35c, "bad mode %d");
  put_str(0x8004d378, "in-wait");
  put_str(0x8004d388, "out-wait");
  put_str(0x8004d398, "timeout %s");
}

std::vector<uint32_t> pack_halfwords(const std::vector<uint16_t>& h, size_t round) {
  // The unit is 2 * round halfwords: with round 32, 65 halfwords grow to 128. An empty input stays
  // empty.
  std::vector<uint16_t> all = h;
  while (all.size() % (2 * round)) all.push_back(0xFE00);
  std::vector<uint32_t> w(all.size() / 2);
  for (size_t i = 0; i < w.size(); ++i) w[i] = all[2 * i] | uint32_t(all[2 * i + 1]) << 16;
  return w;
}

BitString& BitString::add(const std::string& s) {
  for (char c : s)
    if (c == '0' || c == '1') bits.push_back(c == '1');
  return *this;
}

BitString& BitString::value(uint32_t v, int n) {
  // Only the low n bits go in, highest first: value(5, 4) appends 0101.
  for (int i = n - 1; i >= 0; --i) bits.push_back((v >> i) & 1);
  return *this;
}

std::vector<uint16_t> BitString::words() const {
  std::vector<uint16_t> w((bits.size() + 15) / 16 + 2, 0);
  for (size_t i = 0; i < bits.size(); ++i)
    if (bits[i]) w[i / 16] |= uint16_t(0x8000u >> (i % 16));
  return w;
}

std::vector<uint8_t> packed_picture(uint16_t length, uint16_t command, int16_t width,
                                    int16_t height, const std::vector<uint8_t>& dc,
                                    const BitString& bits) {
  std::vector<uint8_t> packed = files_test::lz_pack(dc);
  if (packed.size() & 1) packed.push_back(0);  // the bit stream is read in aligned halfwords
  std::vector<uint8_t> p;
  auto half = [&](uint16_t v) {
    p.push_back(uint8_t(v));
    p.push_back(uint8_t(v >> 8));
  };
  half(length);
  half(command);
  half(uint16_t(width));
  half(uint16_t(height));
  // The size counts the padding byte too, so it leads exactly to the start of the bit stream.
  half(uint16_t(packed.size()));
  p.insert(p.end(), packed.begin(), packed.end());
  // Halfwords are stored low byte first, so the first code bit is the top bit of the second byte.
  for (uint16_t w : bits.words()) half(w);
  return p;
}

namespace {

// Run 5 is left out because five zeros and a 1 are the escape prefix, and run 0 because its codes
// begin with 1, as 10, 110 and 111 do.
bool table_run(uint32_t run) { return (run >= 1 && run <= 4) || (run >= 6 && run <= 8); }

}  // namespace

// Row z's six bits after the 1: q zero bits (0-3), a 1 and the sign give
// magnitude q + 1 in q + 2 bits; four zero bits, a magnitude bit and the
// sign give 5 or 6 in all six.
void plant_code_table(uint32_t base) {
  for (uint32_t z = 1; z <= 8; ++z) {
    if (!table_run(z)) continue;
    for (uint32_t s = 0; s < 64; ++s) {
      uint32_t q = 0;
      while (q < 4 && !((s >> (5 - q)) & 1)) ++q;
      uint32_t magnitude = q < 4 ? q + 1 : 5 + ((s >> 1) & 1);
      uint32_t negative = q < 4 ? (s >> (4 - q)) & 1 : s & 1;
      // For z = 2 and s = 010110, q is 1, the magnitude 2 and the sign positive, so 6 bits are
      // taken and the entry is 0x18000802.
      uint32_t bits = z + 1 + (q < 4 ? q + 2 : 6);
      uint32_t level = negative ? (0x400 - magnitude) & 0x3FF : magnitude;
      sw(base + z * 256 + 4 * s, (z << 10 | level) | bits << 26);
    }
  }
}

std::string table_code(uint16_t coefficient) {
  uint32_t run = coefficient >> 10, level = coefficient & 0x3FF;
  // Levels are 10-bit two's complement: 0x07FE is run 1, level -2, coded 01011.
  bool negative = level >= 0x200;
  uint32_t magnitude = negative ? 0x400 - level : level;
  if (!table_run(run) || magnitude < 1 || magnitude > 6) return "";
  std::string bits(run, '0');
  bits += '1';
  if (magnitude <= 4) {
    bits += std::string(magnitude - 1, '0') + '1';
  } else {
    bits += magnitude == 5 ? "00000" : "00001";
  }
  bits += negative ? '1' : '0';
  return bits;
}

std::vector<uint8_t> encode_picture(int16_t width, int16_t height, uint16_t command,
                                    const std::vector<CodedBlock>& blocks,
                                    std::vector<uint16_t>* expected, bool with_table) {
  size_t n = blocks.size();
  std::vector<uint8_t> dc(2 * n);
  BitString bits;
  std::vector<uint16_t> stream;
  for (size_t k = 0; k < n; ++k) {
    dc[k] = uint8_t(blocks[k].dc >> 8);
    dc[n + k] = uint8_t(blocks[k].dc);
    stream.push_back(blocks[k].dc);
    for (uint16_t c : blocks[k].coefficients) {
      if (with_table && !table_code(c).empty()) {
        bits.add(table_code(c));
      } else if (c == 0x0001) {
        bits.add("110");
      } else if (c == 0x03FF) {
        bits.add("111");
      } else {
        bits.add("000001").value(c, 16);
      }
      stream.push_back(c);
    }
    bits.add("10");
    stream.push_back(0xFE00);
  }
  size_t words = (stream.size() + 1) / 2;
  // Six empty blocks give 12 halfwords, 6 words, rounded up to 32; the two header halfwords are
  // not counted.
  words = (words + 31) / 32 * 32;
  stream.resize(2 * words, 0xFE00);
  expected->assign({uint16_t(words), command});
  expected->insert(expected->end(), stream.begin(), stream.end());
  return packed_picture(uint16_t(words), command, width, height, dc, bits);
}
