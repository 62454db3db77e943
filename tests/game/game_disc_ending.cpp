#include "tests/game/game_disc_ending.h"

#include "game/common/sdk/sys/display_state.h"
#include "game/common/text/glyph.h"
#include "game/taend/credit_line.h"
#include "game/taend/movie.h"
#include "runtime/guest.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/common/movies/movie_kit.h"
#include "tests/kit/disc_fixture.h"

#include <algorithm>
#include <map>

namespace ending_disc {

namespace {

// Where the kit puts in taend's image what no cell of the credits names
// but a search of its data finds by shape: the coefficient code table, the
// decoder's register cells, the credits' texts, the font's four sizes.
constexpr uint32_t kCodeTable = 0x80036000;
constexpr uint32_t kDecoderCells = 0x80038000;
constexpr uint32_t kTexts = 0x80039000;
constexpr uint32_t kFonts = 0x8003a000;

// The font: per size its 256 glyph records, one kerning row every code
// shares (no pairs) and the table naming it; a 64 x 256 picture of 4-bit
// texels whose first four rows start with the sizes' colour tables.
constexpr uint32_t kFontGlyphBytes = 256 * kGlyphBytes, kFontRowBytes = 128;
constexpr uint32_t kFontBytes = kFontGlyphBytes + kFontRowBytes + 4 * 256;
constexpr uint32_t kPackedFont = 0x80026954;
constexpr uint32_t kFontUnits = 64, kFontRows = 256;

struct GlyphSize {
  uint8_t w, h, advance;
};
constexpr GlyphSize kGlyphSizes[4] = {{4, 5, 5}, {5, 7, 7}, {8, 10, 10}, {14, 20, 17}};
constexpr uint8_t kGlyphV = 8;  // below the colour tables' rows

// The credits' style tables by kind (taend's own blocks), their colour
// choices and the black filler text.
constexpr uint32_t kBefores[8] = {0x800112b4, 0x800112cc, 0x800112e4, 0x800112fc,
                                  0x80011314, 0x80011348, 0x800112b4, 0x800112fc};
constexpr uint32_t kAfters[8] = {0x80011474, 0x80011490, 0x800114ac, 0x800114d4,
                                 0x800114f0, 0x80011474, 0x800114ac, 0x800114f0};
constexpr uint32_t kBeforeTable = 0x80024f68, kAfterTable = 0x80024f88, kColourTable = 0x80024fa8;
constexpr uint32_t kColourBlocks = 0x8001177c, kColourBlockBytes = 16, kColourChoices = 6;
constexpr uint32_t kFiller = 0x80024fd0;
constexpr uint32_t kClearRect = 0x80025d44;

// taend's screen-mode table: the credits' mode 14 is entry 6 interlaced,
// 640 x 480 with both buffers at the top left, as the boot program's.
constexpr uint32_t kModeTable = 0x80026850, kCreditsModeEntry = 6;

// The font's glyph of code c in `size`: a solid box (the space and the
// control codes none, the space's pen still moving).
void put_glyph(uint32_t at, uint32_t size, uint32_t c) {
  const GlyphSize g = kGlyphSizes[size];
  const bool drawn = c > 0x20;
  const uint8_t rec[8] = {0, kGlyphV, drawn ? g.w : uint8_t(0), drawn ? g.h : uint8_t(0),
                          0, 4, c >= 0x20 ? g.advance : uint8_t(0), 0};
  put_bytes(at, rec, 8);
}

void plant_font() {
  for (uint32_t size = 0; size < 4; ++size) {
    const uint32_t glyphs = kFonts + kFontBytes * size, row = glyphs + kFontGlyphBytes;
    const uint32_t table = row + kFontRowBytes;
    for (uint32_t c = 0; c < 256; ++c) {
      put_glyph(glyphs + kGlyphBytes * c, size, c);
      sw(table + 4 * c, row);
    }
  }
  // Every texel colour 1, white; colour 0 is the transparent one.
  Bytes picture(2 * kFontUnits * kFontRows, 0);
  for (uint32_t i = 0; i < kFontUnits * kFontRows; ++i) files_test::put16(picture, 2 * i, 0x1111);
  for (uint32_t size = 0; size < 4; ++size)
    for (uint32_t k = 0; k < 16; ++k) files_test::put16(picture, 2 * (kFontUnits * size + k), k == 0 ? 0 : 0x7FFF);
  const Bytes packed = files_test::lz_pack(picture);
  put_bytes(kPackedFont, packed.data(), uint32_t(packed.size()));
}

}  // namespace

uint32_t frames_of(uint32_t clip) { return clip == kEndingClip ? 20 : 4; }

// Macroblock m of frame n of clip c: its luminance one of 21 levels stepping
// with the frame (so no two of a clip's frames are alike), its colour one of
// three tints.
movie_clip::Frame frame(uint32_t clip, uint32_t n) {
  std::vector<CodedBlock> blocks;
  const uint32_t macroblocks = uint32_t(kFrameWidth / 16 * (kFrameHeight / 16));
  for (uint32_t m = 0; m < macroblocks; ++m)
    for (uint32_t b = 0; b < 6; ++b) {
      const uint32_t level = b < 2 ? ((m / 3 + clip + b) % 3) * 60u - 60u : ((m + n + clip) % 21) * 28u - 280u;
      blocks.push_back(CodedBlock{uint16_t(level & 0x3FF), {}});
    }
  movie_clip::Frame f;
  f.picture = encode_picture(kFrameWidth, kFrameHeight, 0x3000, blocks, &f.stream);
  return f;
}

namespace {

// A frame's sectors: as many as the drive reads at double speed in a
// fifteenth of a second, the rate the movies are made for; its chunks past
// the picture's end carry nothing.
constexpr uint32_t kFrameSectors = 10;
uint32_t sectors_of(const movie_clip::Frame& f) { return std::max(movie_clip::chunks_of(f.picture), kFrameSectors); }

}  // namespace

uint32_t clip_sectors(uint32_t clip) {
  // Each clip's frames encoded once a program: every clip's place on the
  // disc asks for the lengths of all the clips before it.
  static std::map<uint32_t, uint32_t> known;
  if (const auto it = known.find(clip); it != known.end()) return it->second;
  uint32_t n = 0;
  for (uint32_t k = 0; k < frames_of(clip); ++k) n += sectors_of(frame(clip, k));
  known[clip] = n;
  return n;
}

uint32_t clip_offset(uint32_t clip) {
  uint32_t at = 0;
  for (uint32_t c = 0; c < clip; ++c) at += clip_sectors(c);
  return at;
}

Bytes movie_file() {
  Bytes file;
  for (uint32_t c = 0; c < kClips; ++c)
    for (uint32_t k = 0; k < frames_of(c); ++k) {
      const movie_clip::Frame f = frame(c, k);
      const uint32_t chunks = sectors_of(f);
      for (uint32_t i = 0; i < chunks; ++i) {
        const Bytes user = movie_clip::chunk_user(k + 1, i, chunks, frames_of(c), f.picture);
        file.insert(file.end(), user.begin(), user.end());
      }
    }
  return file;
}

Bytes clip_table() {
  Bytes t(8 * kClips, 0);
  for (uint32_t c = 0; c < kClips; ++c) {
    files_test::put32(t, 8 * c, clip_offset(c));
    files_test::put32(t, 8 * c + 4, clip_sectors(c));
  }
  return t;
}

const std::vector<Credit> kCredits = {{0, "TORVI ANCALA"}, {8, ""},          {2, "PROGRAMME"},
                                      {3, "A. N. OTHER"},  {1, "WITH THANKS"}, {3, "TO YOU"},
                                      {9, ""}};

uint32_t credit_lines() {
  uint32_t n = 0;
  for (const Credit& c : kCredits) n += c.kind < kCreditKindGap;
  return n;
}

void plant_taend_credits() {
  uint32_t text = kTexts, i = 0;
  for (const Credit& c : kCredits) {
    put_str(text, c.text);
    sw(kCreditEntries + kCreditEntryBytes * i + kCreditEntryKind, c.kind);
    sw(kCreditEntries + kCreditEntryBytes * i + kCreditEntryText, text);
    text += 32;
    ++i;
  }
  sw(kCreditEntryCount, i);
  for (uint32_t k = 0; k < 8; ++k) {
    sw(kBeforeTable + 4 * k, kBefores[k]);
    sw(kAfterTable + 4 * k, kAfters[k]);
  }
  for (uint32_t k = 0; k < 10; ++k) sw(kColourTable + 4 * k, kColourBlocks + kColourBlockBytes * (k % kColourChoices));
  put_str(kFiller, "..........");
  for (uint32_t a = 0; a < 2; ++a) {
    sh(kTaendMovieAreas + 4 * a, kArea[a][0]);
    sh(kTaendMovieAreas + 4 * a + 2, kArea[a][1]);
  }
  const uint32_t mode = kModeTable + kModeEntrySize * kCreditsModeEntry;
  sh(mode + kModeWord, 0x0003);
  sh(mode + kModeWidth, 640);
  sh(mode + kModeHeight, 480);
  const uint16_t clear[4] = {0, 0, 1024, 512};
  for (uint32_t k = 0; k < 4; ++k) sh(kClearRect + 2 * k, clear[k]);
  // The decoder's register cells: its two DMA channels' address, block and
  // control registers, then its command and control registers and the DMA
  // control register. The decoder is reset without loading tables: the
  // frames' blocks are coded with quantiser scale 0, which needs none.
  const uint32_t cells[15] = {0x1F801080, 0x1F801084, 0x1F801088, 0x1F801090, 0x1F801094,
                              0x1F801098, 0,          0,          0,          0,
                              0,          0,          0x1F801820, 0x1F801824, 0x1F8010F0};
  for (uint32_t k = 0; k < 15; ++k) sw(kDecoderCells + 4 * k, cells[k]);
  plant_code_table(kCodeTable);
  plant_font();
}

}  // namespace ending_disc
