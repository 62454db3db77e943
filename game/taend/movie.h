// taend's layer around the movie stream: the cells of the clip that plays
// behind the credits, and the choice of the picture a frame shows.
#pragma once

#include <cstdint>

#include "runtime/guest.h"

constexpr uint32_t kTaendStream = 0x80069e60;         // MovieStream
constexpr uint32_t kTaendStreamBuffers = 0x80069e50;  // four ring-buffer addresses
constexpr uint32_t kTaendDecodeBuffer = 0x80069eb0;   // word: the 0x40000-byte decode buffer
constexpr uint32_t kTaendOutputBuffer = 0x80069eac;   // word: the 0x14000-byte decoder output
constexpr uint32_t kTaendMovieActive = 0x80069ebc;    // byte
constexpr uint32_t kTaendMovieStartDelay = 0x80069ebd;    // signed byte: frames
constexpr uint32_t kTaendMovieShowDelay = 0x80069e40;     // signed byte: frames
constexpr uint32_t kTaendMovieReady = 0x80069eb4;     // byte: a decoded picture waits
constexpr uint32_t kTaendMovieShown = 0x80043430;     // word: the VRAM area shown
constexpr uint32_t kTaendMovieNext = 0x80043434;      // word: the area decoded into next
constexpr uint32_t kTaendMovieAreas = 0x80025d34;     // two x, y pairs of 16 bits
constexpr uint32_t kTaendMovieFrames = 0x80025d3c;    // T: 1 at the start, +1 a picture
constexpr uint32_t kTaendMovieBlank = 0x80069eb8;     // vertical-blank count at the last step

// The area a frame shows: -1 unless the clip plays and a picture is ready;
// the first pictures wait out the display delay.
inline int32_t movie_frame_to_show() {
  if (lbu(kTaendMovieActive) == 0 || lbu(kTaendMovieReady) == 0) return -1;
  int32_t delay = int8_t(lbu(kTaendMovieShowDelay));
  if (delay > 0) {
    sb(kTaendMovieShowDelay, uint32_t(delay - 1));
    return -1;
  }
  return int32_t(lw(kTaendMovieShown));
}
