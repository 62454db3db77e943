// The whole game's synthetic disc: the boot file, taos, tamain, tamenu and
// taend, each a KV-X EXE whose text is the image its kits plant, and the
// data files they read. Everything is synthetic and plausible, made here:
// register cells naming the console's registers, manager and graphics
// driver tables naming each executable's own routines (below the
// executables, where no entry's clear reaches), file names, keys, the
// title's tables, small pictures, an empty instrument bank, a movie file of
// filler. Nothing of it is the game's data.
#pragma once

#include "tests/kit/game_disc.h"

#include <cstdint>
#include <string>
#include <vector>

namespace whole_game {

using Bytes = std::vector<uint8_t>;

// Where every executable's image starts: below 0x80010000 the kits' tables
// (the manager table at 0x8000c000, the graphics driver table at 0x8000c400,
// the CD library's command names at 0x8000d000, file names at 0x8000e000);
// the run time's private RAM (0x8000f000) is zero in the image.
constexpr uint32_t kImageFirst = 0x8000c000;
constexpr uint32_t kLowTable = 0x8000c000, kLowDriverTable = 0x8000c400;
constexpr uint32_t kLowCdNames = 0x8000d000, kLowNames = 0x8000e000;

// The stack top each executable hands on (its stack-top word).
constexpr uint32_t kStackTop = 0x801FFF00;

// Each executable's image as its kits plant it; taos's and tamain's with
// what `more` plants after the kits (a run's own screens and tables).
Bytes boot_image();
Bytes taos_image(void (*more)() = nullptr);
Bytes tamain_image(void (*more)() = nullptr);
Bytes tamenu_image();
Bytes taend_image();

// The executables of the disc: the boot file KVUS_708.13 (packed) and the
// four executables the game loads by name.
std::vector<game_disc::Executable> executables();
// The data files: GAME.DAT, MOVIE.STR, MUSIC.XA, SOUND.ARC, TITLE.ARC,
// MENU.ARC, RES.ARC, FONT.BIN and the career's (game_disc_career.h).
std::vector<fixture::IsoFile> data_files();

// The whole disc as raw sectors.
Bytes disc_image();

// The career's status line's day format, in the text block of MENU.ARC
// the career loads by its mode, at this offset.
inline constexpr char kCareerDayFormat[] = "DAY %d";
constexpr uint32_t kCareerDayFormatAt = 0x90;

// The title's picture archive (TITLE.ARC): twelve 160 x 160 tiles (entries
// 0-11), then eight 224 x 40 item pictures. Every macroblock of a picture is
// one grey: its colour blocks 0, its four luminance blocks this DC word
// (quantiser 0) and no coefficients; macroblocks in the stream's order.
uint16_t title_picture_dc(uint32_t entry, uint32_t macroblock);

}  // namespace whole_game
