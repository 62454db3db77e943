// Movie clips on a synthetic disc for taos's end-to-end runs: frames made
// with the test encoder (tests/game/common/movies/movie_kit.h), the movie sectors that
// carry them in chunks, the decoder's reset blocks and clip table as taos's
// data holds them, and the pictures expected: the run time's motion decoder
// fed the same run-level streams directly. The quantiser tables are
// synthetic: luminance 2-17, colour 3-18.
#pragma once

#include "tests/kit/cdrom_test_kit.h"
#include "tests/kit/guest_kit.h"

#include <cstdint>
#include <vector>

namespace movie_clip {

using Bytes = std::vector<uint8_t>;

struct Frame {
  std::vector<uint8_t> picture;  // as the disc holds it
  std::vector<uint16_t> stream;  // its run-level stream, header first
};

// Chunk `chunk` of `chunks` of frame `frame`'s picture at sector `lba`: the
// movie sector header (its end frame `last`), then its share of the picture.
Bytes chunk_sector(uint32_t lba, uint32_t frame, uint32_t chunk, uint32_t chunks, uint32_t last,
                   const std::vector<uint8_t>& picture);
// The chunks a frame's picture takes, and the same sector's 2,048 user
// bytes, as a file of the disc holds them.
uint32_t chunks_of(const std::vector<uint8_t>& picture);
Bytes chunk_user(uint32_t frame, uint32_t chunk, uint32_t chunks, uint32_t last,
                 const std::vector<uint8_t>& picture);
// A channel-7 XA sound sector of file 1 at `lba`, from the clip's encoder.
Bytes sound_sector(cdtest::XaEncoder& xa, uint32_t lba);

// The quantiser tables the decoder's reset sends, four to a word.
std::vector<uint32_t> quant_words();
// taos's motion-decoder register cells, and its reset's blocks: the
// quantiser tables, then the cosine table (which the run time's decoder
// keeps fixed) left zero.
void plant_decoder_reset();
// Clip `clip` of the movie clip table at `table` (the game data's cell
// pointing at it): `sectors` sectors from `offset` into the movie file.
void plant_clip(uint32_t table, uint32_t clip, uint32_t offset, uint32_t sectors);

// The output depth the decode command asks for.
enum class Depth { k15, k24 };
// The run time's decoder fed frame `f` directly: the tables, then the
// frame's decode command as the library sends it for `depth` (top bit
// clear); the words it gives.
std::vector<uint32_t> reference_decode(const Frame& f, Depth depth);
// The decodes the movie library's output start is asked for, each then
// started: which of `frames` it is, and the place it is decoded to.
struct DecodeLog {
  struct Decode {
    int frame;
    uint32_t x, y;
  };
  explicit DecodeLog(const std::vector<Frame>& frames);
  std::vector<Decode> decodes;
  StandIn output;
};
// The units of the picture at (x0, y0) of `vram` that differ from the
// reference decode `words`, which comes column by column, 16 pixels wide
// and `height` lines (15-bit units compared without their top bit).
int wrong_units(const uint16_t* vram, uint32_t x0, uint32_t y0, const std::vector<uint32_t>& words,
                uint32_t height, Depth depth);

}  // namespace movie_clip
