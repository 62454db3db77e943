// What the arcade screens share: the list-menu reader, the trail text and
// names of the header, the background and the showroom's tables.
#include "frontend/fe_arcade.h"

#include "frontend/fe_screen.h"
#include "game/taos/course_choice.h"
#include "runtime/guest.h"
#include "runtime/guest_text.h"

// Once the count and the array address pass, the list has exactly n items. An entry that can't be
// read keeps its place as a blank, undimmed item, so an index here still matches the game's own
// entry index.
std::vector<MenuItem> menu_items(uint32_t record, int entry_size, int text_offset) {
  std::vector<MenuItem> items;
  if (!fe_guest_address_valid(record)) return items;
  const uint32_t n = lbu(record);
  const uint32_t array = lw(record + (entry_size == 8 ? 4 : 8));
  // The count is tested before the resize, so a garbage byte such as 200 gives an empty list
  // rather than 200 items.
  if (n < 1 || n > 16 || !fe_guest_address_valid(array)) return items;
  items.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t entry = array + i * uint32_t(entry_size);
    // Skipping leaves the default item in place. Dropping it would shift the entries after it.
    if (!fe_guest_span_valid(entry, 4)) continue;
    // The flag is taken before the text is looked up, so an entry with a bad text address can
    // still come out dim.
    items[i].dim = (lw(entry) & 0x40) != 0;
    const uint32_t at = entry + uint32_t(text_offset);
    if (!fe_guest_span_valid(at, 4)) continue;
    const uint32_t text = lw(at);
    if (!fe_guest_address_valid(text)) continue;
    // 49 bytes limit the text to the 48 characters MenuItem promises, with one byte to spare for
    // an end mark.
    char buf[49];
    const size_t len = guest_text(text, buf, sizeof buf);
    items[i].text.assign(buf, len);
  }
  return items;
}

// A mode outside 0 to 2 falls back to "ARCADE", which makes crumb(nullptr) read "ARCADE  /
// ARCADE".
const char* arcade_mode_name(uint32_t mode) {
  switch (mode) {
    case 0: return "SINGLE RACE";
    case 1: return "TIME TRIAL";
    case 2: return "2 PLAYER BATTLE";
    default: return "ARCADE";
  }
}

const char* difficulty_name(uint32_t level) {
  static constexpr const char* kNames[3] = {"EASY", "NORMAL", "DIFFICULT"};
  // The level is unsigned, so this one comparison keeps the index inside the table.
  return level < 3 ? kNames[level] : "";
}

const char* chosen_difficulty_name() { return difficulty_name(lbu(kDifficulty)); }

// The mode byte is read from game memory on each call, so the trail follows the current mode: with
// mode 1 and last "CAR" it gives "ARCADE  /  TIME TRIAL  /  CAR".
std::string crumb(const char* last) {
  std::string s = std::string("ARCADE  /  ") + arcade_mode_name(lbu(kArcadeMode));
  if (last) s += std::string("  /  ") + last;
  return s;
}

void arcade_background(FeCanvas& c, const char* image, float veil, float top, float bottom) {
  c.backdrop(image, veil);
  const float s = c.scale;
  // The wedge starts at x = 0, not at c.left, so on a window wider than 16:9 it also darkens the
  // left margin. Only its slanted right edge is measured from the band.
  c.quad(0, 0, c.left + top * s, 0, c.left + bottom * s, c.h, 0, c.h, 0x96000000u, 0xaa000000u, 160 * s);
}

// The position here is the manufacturer number that also indexes kCarCount and, times four, kCars.
// The three tables must be reordered together.
const FeMaker kMakers[kMakerCount] = {
    {"NISSAN", "Japan"},  {"HONDA / ACURA", "Japan"}, {"MAZDA", "Japan"},  {"MITSUBISHI", "Japan"},
    {"ASTON MARTIN", "England"}, {"CHEVROLET", "U.S.A."}, {"TOYOTA", "Japan"}, {"SUBARU", "Japan"},
    {"DODGE", "U.S.A."},  {"TVR", "England"},
};

// Counts distinct cars, not rows: the 2 at index 4 goes with rows 16 to 19 of kCars, where rows 18
// and 19 repeat 16 and 17.
const int kCarCount[kMakerCount] = {4, 4, 4, 4, 2, 4, 4, 4, 3, 3};

// Manufacturer 1, car 2 is row 4 x 1 + 2 = 6, the Integra Type R. The last field is set just for
// rows 4 to 7, whose manufacturer entry joins two makes.
const FeCar kCars[4 * kMakerCount] = {
    {"Skyline GT-R V-spec", "4WD", 'A', 213, nullptr},
    {"Fairlady Z Twin Turbo", "FR", 'A', 239, nullptr},
    {"180SX Type X", "FR", 'B', 182, nullptr},
    {"Primera 2.0Te", "FF", 'C', 197, nullptr},
    {"NSX Type S", "MR", 'A', 105, "ACURA"},
    {"Prelude VTEC", "FF", 'B', 115, "HONDA"},
    {"Integra Type R", "FF", 'B', 94, "ACURA"},
    {"Civic 3-Door Si", "FF", 'C', 82, "HONDA"},
    {"efini RX-7 Type RB", "FR", 'A', 19, nullptr},
    {"Savanna RX-7 III", "FR", 'B', 21, nullptr},
    {"Eunos Roadster", "FR", 'C', 34, nullptr},
    {"Roadster RS", "FR", 'C', 43, nullptr},
    {"GTO Twin Turbo", "4WD", 'A', 148, nullptr},
    {"Eclipse", "FF", 'B', 130, nullptr},
    {"FTO GPX", "FF", 'B', 136, nullptr},
    {"Mirage Asti RX", "FF", 'C', 167, nullptr},
    {"DB7 Coupe", "FR", 'A', 120, nullptr},
    {"DB7 Volante", "FR", 'A', 122, nullptr},
    {"DB7 Coupe", "FR", 'A', 120, nullptr},
    {"DB7 Volante", "FR", 'A', 122, nullptr},
    {"Camaro Z28", "FR", 'A', 52, nullptr},
    {"Corvette", "FR", 'A', 54, nullptr},
    {"Corvette Grand Sport", "FR", 'A', 56, nullptr},
    {"Corvette 427 Coupe", "FR", 'A', 51, nullptr},
    {"Supra RZ", "FR", 'A', 325, nullptr},
    {"Celica GT-Four", "4WD", 'A', 292, nullptr},
    {"MR2 GT-S", "MR", 'A', 310, nullptr},
    {"Soarer 2.5GT-T", "FR", 'B', 316, nullptr},
    {"Impreza WRX STi Version III", "4WD", 'A', 249, nullptr},
    {"Legacy RS Touring Sedan", "4WD", 'A', 268, nullptr},
    {"Impreza Wagon WRX STi", "4WD", 'A', 253, nullptr},
    {"Legacy GT-B Touring Wagon", "4WD", 'A', 266, nullptr},
    {"Concept Car", "FR", 'A', 60, nullptr},
    {"Viper GTS", "FR", 'A', 61, nullptr},
    {"Viper RT/10", "FR", 'A', 63, nullptr},
    {"Concept Car", "FR", 'A', 60, nullptr},
    {"Cerbera", "FR", 'A', 338, nullptr},
    {"Griffith 500", "FR", 'A', 340, nullptr},
    {"Griffith 4.0", "FR", 'A', 342, nullptr},
    {"Cerbera", "FR", 'A', 338, nullptr},
};
