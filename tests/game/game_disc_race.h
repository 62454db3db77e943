// The whole game's synthetic disc (tests/game/game_disc_kit.h) with what
// the arcade side's run needs besides: in taos's image the arcade menu's
// screen and its list (its six modes, their labels), the generic drawer's
// row kinds and the arcade menu's item bodies, all synthetic, of the
// tests' own making; the rest of the disc as the kit makes it.
#pragma once

#include "tests/game/game_disc_kit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace arcade_disc {

using Bytes = std::vector<uint8_t>;

// The arcade menu's screen descriptor and its GenMenu (in taos's image).
constexpr uint32_t kArcadeMenu = 0x8004e3f4, kArcadeList = 0x8004e1a4;
constexpr uint32_t kArcadeModes = 6;

// The game data's courses and cars: course c's name, the code of maker
// m's car c (40 cars, four a maker), the colours a maker's cars come in.
constexpr uint32_t kCourseCount = 8, kMakers = 10, kCarsAMaker = 4;
constexpr uint32_t kMaker = 2, kColours = 5;  // the maker whose cars are on the disc
std::string course_name(uint32_t c);
// The game data's index of course c, of maker m's car c: the file lists
// them in an order of its own.
uint32_t course_index(uint32_t c);
uint32_t car_index(uint32_t maker, uint32_t car);
std::string car_code(uint32_t maker, uint32_t car);
uint32_t colours_of(uint32_t maker);

// The executables: the kit's, taos's image with the arcade menu's tables.
std::vector<game_disc::Executable> executables();

// The data files: the kit's, with the game data file's courses, cars and
// the picture archive's setting, the sound archive's third bank, the
// course screens' picture archive COURSE.ARC.
std::vector<fixture::IsoFile> data_files();

// The whole disc as raw sectors.
Bytes disc_image();

}  // namespace arcade_disc
