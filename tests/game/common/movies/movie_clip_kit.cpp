/*
 * Builds movie sectors and decoder tables for tests, and checks decoded pictures against a
 * reference. Sector builders cut a picture into chunks behind a small header, while the plant
 * functions write the tables into guest memory. The reference decode feeds the run time's MDEC the
 * same quantiser bytes that are planted, and its words can then be compared with video memory.
 */
#include "tests/game/common/movies/movie_clip_kit.h"

#include "game/common/sdk/mdec/mdec_lib.h"
#include "game/common/movies/movie_lib.h"
#include "movie_clip_kit.routines.h"
#include "runtime/mdec.h"
#include "tests/game/common/movies/movie_kit.h"
#include "tests/kit/disc_fixture.h"

#include <algorithm>

namespace movie_clip {

// Rounds up: one byte needs one chunk, an empty picture none.
uint32_t chunks_of(const std::vector<uint8_t>& picture) {
  return uint32_t((picture.size() + kChunkBytes - 1) / kChunkBytes);
}

// The header halves are little-endian. Picture bytes fill the last kChunkBytes of the user area,
// and a short final chunk leaves zeros behind it.
Bytes chunk_user(uint32_t frame, uint32_t chunk, uint32_t chunks, uint32_t last,
                 const std::vector<uint8_t>& picture) {
  Bytes user(fixture::kUser, 0);
  auto half = [&](uint32_t at, uint32_t v) { user[at] = uint8_t(v), user[at + 1] = uint8_t(v >> 8); };
  half(kSecMark0, kSecMarkA);
  half(kSecMark1, kSecMarkB);
  half(kSecChunk, chunk);
  half(kSecCount, chunks);
  half(kSecFrame, frame);
  half(kSecEndFrame, last);
  // A chunk past the picture's end carries nothing.
  size_t from = std::min(picture.size(), size_t(chunk) * kChunkBytes);
  size_t to = std::min(picture.size(), from + kChunkBytes);
  std::copy(picture.begin() + std::ptrdiff_t(from), picture.begin() + std::ptrdiff_t(to),
            user.begin() + (fixture::kUser - kChunkBytes));
  return user;
}

Bytes chunk_sector(uint32_t lba, uint32_t frame, uint32_t chunk, uint32_t chunks, uint32_t last,
                   const std::vector<uint8_t>& picture) {
  const Bytes user = chunk_user(frame, chunk, chunks, last, picture);
  return fixture::mode2_form1_sector(lba, user.data(), user.size());
}

Bytes sound_sector(cdtest::XaEncoder& xa, uint32_t lba) {
  return xa.sector(lba, 1, 7, cdtest::sine(cdtest::XaFormat{}.samples(), 90, 6000));
}

// Two 64-byte tables, running 2 to 17 and 3 to 18, packed low byte first, so word 0 is 0x05040302.
// Differing tables make a mix-up of the two visible.
std::vector<uint32_t> quant_words() {
  std::vector<uint32_t> w(32, 0);
  for (uint32_t i = 0; i < 128; ++i) {
    uint32_t v = i < 64 ? 2 + i % 16 : 3 + i % 16;
    w[i / 4] |= v << (8 * (i % 4));
  }
  return w;
}

// Each table is an MDEC command word followed by its 32 parameter words.
void plant_decoder_reset() {
  plant_taos_mdec_cells();
  const uint32_t a = kTaosMdecLib.table_a, b = kTaosMdecLib.table_b;
  sw(a, 0x40000001);
  std::vector<uint32_t> q = quant_words();
  for (uint32_t i = 0; i < 32; ++i) sw(a + 4 + 4 * i, q[i]);
  sw(b, 0x60000000);
  for (uint32_t i = 0; i < 32; ++i) sw(b + 4 + 4 * i, 0);
}

// Eight bytes per clip, offset then sector count: clip 3 sits at table + 24.
void plant_clip(uint32_t table, uint32_t clip, uint32_t offset, uint32_t sectors) {
  sw(kTaosMovieLib.clip_table_cell, table);
  sw(table + 8 * clip, offset);
  sw(table + 8 * clip + 4, sectors);
}

// Resets the MDEC before and after, so it must not run in the middle of another decode. The
// stream's first two halves form the command, whose depth bits are replaced to suit the requested
// depth.
std::vector<uint32_t> reference_decode(const Frame& f, Depth depth) {
  mdec_init();
  mdec_write(0, 0x40000001);
  for (uint32_t w : quant_words()) mdec_write(0, w);
  uint32_t command = f.stream[0] | uint32_t(f.stream[1]) << 16;
  command = depth == Depth::k15 ? (command | kMdecCmd15Bit) & ~kMdecCmdSetBit15
                                : command & ~(kMdecCmd15Bit | kMdecCmdSetBit15);
  mdec_write(0, command);
  for (size_t i = 2; i + 1 < f.stream.size(); i += 2) mdec_write(0, f.stream[i] | uint32_t(f.stream[i + 1]) << 16);
  std::vector<uint32_t> out;
  while (mdec_out_words() != 0) out.push_back(mdec_read(0));
  mdec_init();
  return out;
}

namespace {

// The frame of `frames` whose run-level stream is at `cmds`, or -1.
int frame_at(const std::vector<Frame>& frames, uint32_t cmds) {
  // The first match wins, so frames with identical streams all report the lowest index.
  for (size_t n = 0; n < frames.size(); ++n) {
    const std::vector<uint16_t>& s = frames[n].stream;
    bool same = true;
    for (size_t i = 0; i < s.size() && same; ++i) same = lhu(cmds + 2 * uint32_t(i)) == s[i];
    if (same) return int(n);
  }
  return -1;
}

}  // namespace

// Keeps a reference to the frames, which must outlive the log. The entry is recorded before the
// call is passed on to the real routine.
DecodeLog::DecodeLog(const std::vector<Frame>& frames)
    : output(TA_SLOT(taos_8002a9e0), [this, &frames](CPU* cpu) {
        uint32_t s = cpu->a0();
        decodes.push_back({frame_at(frames, cpu->a1()), lhu(s + kMsX), lhu(s + kMsY)});
        taos_8002a9e0(cpu);
      }) {}

int wrong_units(const uint16_t* vram, uint32_t x0, uint32_t y0, const std::vector<uint32_t>& words,
                uint32_t height, Depth depth) {
  // A line of a 16-pixel column: 8 words of two 15-bit pixels, or 12 words
  // of 24-bit pixels (48 bytes, 24 units).
  const uint32_t row_words = depth == Depth::k15 ? 8 : 12, slice_words = height * row_words;
  const uint16_t mask = depth == Depth::k15 ? 0x7FFF : 0xFFFF;
  int wrong = 0;
  for (uint32_t j = 0; j < words.size(); ++j) {
    // Words run down one 16-pixel column before the next. At 15 bits and height 240 a column is
    // 1920 words, so word 1929 is column 1, row 1, pair 1. Each half counts separately, and bit 15
    // is ignored at that depth.
    uint32_t slice = j / slice_words, row = j % slice_words / row_words, pair = j % row_words;
    uint32_t at = (y0 + row) * 1024 + x0 + 2 * row_words * slice + 2 * pair;
    wrong += (vram[at] & mask) != (words[j] & mask);
    wrong += (vram[at + 1] & mask) != ((words[j] >> 16) & mask);
  }
  return wrong;
}

}  // namespace movie_clip
