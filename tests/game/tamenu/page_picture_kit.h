// Synthetic data for tamenu's page pictures, made the same way as the
// model's (gen_picture_vectors.py): the decoding table from a formula, the
// coded streams from xorshift32 words, the nibble masks of the glyph
// expander, and the hash the goldens hold.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t kMenuDecodeTables = 0x800748e0;  // 256 bytes per count of leading zeros
constexpr uint32_t kMenuDecodeRows = 33;             // 0 .. 32 leading zeros
constexpr uint32_t kMenuNibbleMasks = 0x80073ea0;
constexpr uint32_t kCodedStreamWords = 256;           // the bit stream's words after the header

// Entry k (0 .. 63) of row z: the code's length (1 .. 12) in the top 6
// bits and a decoder word in the low 16.
uint32_t decode_table_entry(uint32_t z, uint32_t k);
void plant_decode_table();

// Stream i: its length (1 .. 64 words), a second header word, a scale
// (0 .. 63), version 2, then kCodedStreamWords stream words.
std::vector<uint16_t> make_coded_stream(uint32_t i);

// The masks with nibble b set for each bit b of the pattern.
void plant_nibble_masks();

uint32_t fnv1a(const std::vector<uint8_t>& bytes);
