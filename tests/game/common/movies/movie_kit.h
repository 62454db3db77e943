// Fixture for taos's motion-decoder library and movie code: taos resident
// with its interrupt cells (tests/game/taos/taos_kit.h), the motion-decoder
// register cells naming the console's registers, and synthetic texts.
#pragma once

#include "tests/game/taos/taos_kit.h"

#include <string>

#include <cstdint>
#include <vector>

// Console registers.
constexpr uint32_t kRegDma0 = 0x1F801080, kRegDma1 = 0x1F801090, kRegDmaControl = 0x1F8010F0;
constexpr uint32_t kRegMdecCommand = 0x1F801820, kRegMdecControl = 0x1F801824;

// Plants taos's motion-decoder register cells naming the console's
// registers, and its texts.
void plant_taos_mdec_cells();

class MovieTest : public TaosLibTest {
 protected:
  void SetUp() override;
  // Plants the motion-decoder cells and texts.
  void plant_mdec_cells();
};

// A decode command's parameter halfwords packed two to a word, low first,
// padded with 0xFE00 to a whole number of `round` words.
std::vector<uint32_t> pack_halfwords(const std::vector<uint16_t>& h, size_t round = 1);

// A coefficient bit stream written most significant bit first: add("110 10")
// takes '0' and '1' and skips anything else.
struct BitString {
  std::vector<bool> bits;
  BitString& add(const std::string& s);
  BitString& value(uint32_t v, int n);
  // 16-bit words, zero bits after the last code and two spare words.
  std::vector<uint16_t> words() const;
};

// A PackedPicture: header, DC table (2n bytes: high bytes, then low bytes)
// packed with the game's LZ, then the bit stream.
std::vector<uint8_t> packed_picture(uint16_t length, uint16_t command, int16_t width,
                                    int16_t height, const std::vector<uint8_t>& dc,
                                    const BitString& bits);

// An encoder of the format for known run-level streams: per block its DC
// value and coefficients, each coefficient of run 0 and level +1 or -1 as
// 110 or 111 and any other as an escape. Returns the picture; `expected`
// gets the run-level stream the builder must produce (header included),
// padded with 0xFE00 to the header's length, which is rounded up to whole
// blocks of 32 words.
struct CodedBlock {
  uint16_t dc;
  std::vector<uint16_t> coefficients;
};
std::vector<uint8_t> encode_picture(int16_t width, int16_t height, uint16_t command,
                                    const std::vector<CodedBlock>& blocks,
                                    std::vector<uint16_t>* expected, bool with_table = false);

// A synthetic coefficient code table of the format's shape at `base` (rows
// 1-4 and 6-8; the others left as they are): in row z a code is z zeros,
// the 1, then q zeros, a 1 and the sign for run z and level +-(q + 1), q of 0
// to 3, or four zeros, a magnitude bit and the sign for level +-5 or +-6.
// encode_picture's `with_table` codes such coefficients through it.
void plant_code_table(uint32_t base);
// The bits of `coefficient` (run in the top 6 bits, level in the low 10) in
// that table, "" when it has no code there.
std::string table_code(uint16_t coefficient);
