// The custom race's car table: one row per car number of the race
// executable, built from the game's own car data at a race set-up and kept
// in the save folder's car_table.txt, with the rules that decide which cars
// the mode offers.
#pragma once

#include "runtime/file_replace.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CarInfo {
  std::string name;    // as the game stores it, trailing blanks and race marker removed
  int32_t power = 0;   // maximum, metric horsepower
  int32_t weight = 0;  // kg
  int32_t redline = 0; // rpm
  bool race = false;   // a race car
  bool rival = false;  // has a record in the section the arcade opponents come from
  bool offered = false;
};

constexpr int32_t kCarRows = 344;  // row 0 unused; cars 1 to 343
constexpr int32_t kLastCar = kCarRows - 1;
// A custom race's opponents at most; with the player's car, what a race needs.
constexpr size_t kMostOpponents = 5;

// Indexed by car number; empty while there is no table. Replaced whole.
extern std::vector<CarInfo> g_cars;
// The table (or the file last read) is of a format older than version 2.
extern bool g_table_old;

struct MakerId {
  int32_t first, last;
  const char* name;
};
extern const std::array<MakerId, 10> kMakerIds;
// The row of kMakerIds whose range holds the car, -1 for none.
int32_t maker_of(int32_t car);

// Reads car_table.txt when there is no table yet; true when one is present.
bool load_table();
// The rows of a table's file text, read as load_table reads the file (lines
// of up to 255 characters); false when it yields no table (fewer than 100
// rows). For the fuzzer and tests.
bool car_table_parse(std::string_view text, std::vector<CarInfo>* table, bool* old);
// The file's text for a table of kCarRows rows (version 2).
std::string car_table_text(const std::vector<CarInfo>& table);
// Where the table is kept: the save folder's car_table.txt.
std::string car_table_path();
// No table, and the file not yet read: as at the start of a run. A write
// of the file still under way lands first.
void car_table_reset();
// The file is written on a thread of its own, as the table is built at a
// race's set-up, where the disk's flush (tens of milliseconds, far more on
// a busy disk) would stall the frame: until the last write handed over has
// landed. Tests: how the file is replaced (nullptr: file_replace).
void car_table_wait_written();
void car_table_replace_for_tests(ReplaceResult (*replace)(const std::string& path, const void* data, size_t size));

// Decides each row's offered flag (and narrows rival to offered cars); `old`
// drops the placeholder rows of a version-1 table.
void mark_offered(std::vector<CarInfo>& table, bool old);
// The offered cars by name; of one maker (kMakerIds row m).
std::vector<int32_t> offered_cars();
std::vector<int32_t> maker_cars(int32_t m);
// A car that is valid and offered in g_cars.
bool car_offered(int32_t car);

// Power and weight of a car of the table (offered or not) with a weight.
bool custom_race_car_info(int32_t car, int32_t* power, int32_t* weight);
