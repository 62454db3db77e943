// The ending on the whole game's synthetic disc: the movie file's clips, the
// game data's clip table that places them, and what taend's credits read
// of its own image (the credits table and its styles, the movie's two
// picture areas, the clear rectangle, the motion decoder's register cells
// and coefficient code table, a font of four sizes and its packed picture).
// All of it synthetic, of the tests' own making: the clips' frames are
// pictures of grey and tinted bands in macroblocks, coded with the tests'
// encoder (tests/game/common/movies/movie_kit.h); the font's glyphs are solid boxes.
#pragma once

#include "tests/game/common/movies/movie_clip_kit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ending_disc {

using Bytes = std::vector<uint8_t>;

// The clips of the movie file, the one behind the credits, its frames'
// size and the frames of each clip (the ending's more than 16, so its
// picture reaches full brightness).
constexpr uint32_t kClips = 11, kEndingClip = 9;
constexpr int16_t kFrameWidth = 256, kFrameHeight = 160;
uint32_t frames_of(uint32_t clip);

// Frame n (0 the first) of clip c: its picture and run-level stream.
movie_clip::Frame frame(uint32_t clip, uint32_t n);

// The movie file MOVIE.STR: the clips one after another, each frame in
// chunk sectors numbered from 1, the last frame the clip's end.
Bytes movie_file();
// Where the clip table puts clip c in the movie file, in sectors.
uint32_t clip_offset(uint32_t clip);
uint32_t clip_sectors(uint32_t clip);
// The game data file's clip table: kClips entries of 8 bytes (the first
// sector within the movie file, the sector count).
Bytes clip_table();

// The movie's two picture areas in VRAM, as taend's data gives them.
constexpr uint16_t kArea[2][2] = {{640, 0}, {640, 256}};

// The credits as taend's table lists them: kind and text.
struct Credit {
  uint32_t kind;
  const char* text;
};
extern const std::vector<Credit> kCredits;
// The lines among them (kinds 0-7).
uint32_t credit_lines();

// taend's data for its credits (above), planted in its image.
void plant_taend_credits();

}  // namespace ending_disc
