// The race executable's start-up on the run time, as its end-to-end runs
// drive it: the disc files it reads, its data and the console libraries'
// cells it starts on, and the pieces the runs keep out. All synthetic and
// plausible: the kits' library cells (the register cells naming the
// console's registers, the manager and graphics driver tables naming
// tamain's own routines, kept below the executable where its entry's clear
// does not reach), the file names, the screen mode table's entry 1 (320 x
// 240, the second buffer below the first) and the loader routine's first
// words.
#pragma once

#include "tests/game/common/lib_kit.h"
#include "tests/kit/disc_fixture.h"

#include <cstdint>
#include <vector>

namespace race_start_kit {

// tamain's data the start-up reads beyond the kits'.
constexpr uint32_t kStackReserve = 0x800b1b90;
constexpr uint32_t kLoader = 0x8006a278, kNextStack = 0x800999c0;

constexpr const char kLoadingWords[] = "NOW LOADING";

// The resident archive holds a variant for each start mode v (0 to 5, the
// hand-over record's +61): the message texts as entry v ('a' + v first, the
// loading message at +0x154), the pause and card texts as entry v + 6 (0x100
// bytes of menu_text_byte(v)), small entries 12 to 23 (the licence data of
// v at v + 18).
constexpr uint32_t kStartModes = 6;
constexpr uint8_t menu_text_byte(uint32_t v) { return uint8_t(0x66 + v); }
std::vector<uint8_t> resident_archive();
// The font: a packed block of the 64 x 256 picture of the glyphs.
std::vector<uint8_t> font_file();

// The files the start-up reads: the game data (no courses, cars or clips;
// its settings name the sound archive), the resident archive, the font and
// the sound archive.
std::vector<fixture::IsoFile> start_files();

// The libraries' cells, the file layer and CD engine as the executable's
// data starts them (no directory held, the root current, the
// identification asked for: the test read at 00:02:16 in the data mode),
// the executable's own data, a stack reserve of `reserve` and the loader
// routine's first words; the graphics library's print routine at `print_at`
// (the kit's stand-in's place unless given). The CD-ROM device and sound RAM
// are left as they are.
constexpr uint32_t kPrintAt = 0x80003000;
void plant_start(uint32_t reserve, uint32_t print_at = kPrintAt);

// The card library's start-up and shut-down (800825b0, 8008261c, 80082680,
// 8007a564, 8007a674, 80082654), the opponent list's clear (8001efac), the
// race parameters' save (8001f900) and the graphics print routine, stood in
// while the object lives; the card start leaves the critical section as the
// real one does (an executable entered from a switch starts inside it) (made after the guest's reset, which clears what is
// planted at an address).
struct StartStandIns {
  StartStandIns();
  StandIn print, card_start, card_service, card_fs, card_events, card_events_off, card_stop;
  StandIn opponents_clear, parameters_save;
};

}  // namespace race_start_kit
