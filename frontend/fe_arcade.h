// The redrawn arcade menu, difficulty, manufacturer and car screens, and what
// the five arcade screens share: the reader of taos's list menus, the
// header's trail text, the mode and difficulty names, the manufacturer and
// car tables and the common background.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/fe_canvas.h"

void arcade_menu(FeCanvas& c);
void difficulty(FeCanvas& c);
void maker_screen(FeCanvas& c);
void car_screen(FeCanvas& c);

// One entry of a game list menu.
struct MenuItem {
  std::string text;  // at most 48 characters
  bool dim = false;  // flag 0x40: the game shows the entry as unavailable
};

// The entries of the list menu record at `record` (count byte at +0, the
// entry array's address at +4 for 8-byte entries, else at +8), each entry's
// text address at `text_offset`; empty for a count outside 1..16 or an array
// outside main or extension RAM.
std::vector<MenuItem> menu_items(uint32_t record, int entry_size, int text_offset);

// The header's trail: "ARCADE  /  " and the mode's name, then "  /  " and
// `last` unless it is null.
std::string crumb(const char* last);
// The names of the game mode byte (0 to 2, else "ARCADE") and of the
// difficulty byte (0 to 2, else "").
const char* arcade_mode_name(uint32_t mode);
const char* difficulty_name(uint32_t level);
// The name of the difficulty the player chose.
const char* chosen_difficulty_name();

// The arcade screens' background: the backdrop picture under `veil`, then
// the dark wedge over the left side, `top` reference units wide at the top and
// `bottom` at the bottom.
void arcade_background(FeCanvas& c, const char* image, float veil, float top, float bottom);

// The game's manufacturers, in the order of its manufacturer menu.
struct FeMaker {
  const char* name;
  const char* country;
};
constexpr int kMakerCount = 10;
extern const FeMaker kMakers[kMakerCount];
// The cars each manufacturer offers.
extern const int kCarCount[kMakerCount];

// A car of the arcade showroom: row 4 x manufacturer + car. A manufacturer
// with fewer than four cars repeats rows to fill its four.
struct FeCar {
  const char* name;
  const char* drive;
  char class_letter;
  int id;              // its row of the custom race car table
  const char* maker;   // the maker line and logo when not the manufacturer's; or null
};
extern const FeCar kCars[4 * kMakerCount];
