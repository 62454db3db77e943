#pragma once
// The extra arcade courses: four courses of the game's data that its course
// menu does not offer, listed behind its own eight with badges, names and
// pictures, raced in one of the game's record slots with their own records
// swapped in and kept in files of the save folder; and the course names the
// race side shows. Their hooks are in game/hooks/arcade.h.
#include <cstdint>
#include <string>

// The file stem of the course under course-menu position `entry`, extra
// courses included; empty when there is none.
std::string arcade_course_file(int entry);
// The extra arcade course being raced has no course map.
bool arcade_course_without_map();
// The game's short name of the current race course; empty when none.
std::string ta_course_name();
// The long name of the current race's course as the race last gave it (at
// most 40 characters); empty before that.
extern std::string g_race_course_name;

// Short course name `n` of the race executable's game data; empty when there
// is none (n above 255, past the list's count, or an empty entry).
std::string main_course_name(unsigned n);

// Copies the 16-byte sprite record at guest `src` to `dst`.
void copy_sprite(uint32_t dst, uint32_t src);

// One extra course's records: the four parts of a record slot, whole.
constexpr int kExtraRecordBytes = 280;
struct ExtraRecord {
  uint8_t bytes[kExtraRecordBytes];
};
// The record of kExtras row `row` (0 to 3), loaded from its file on first use.
ExtraRecord& rec(int row);
// The record file of row `row` in the save folder.
std::string rec_path(int row);

// Tests and benchmarks: forget every loaded record, the borrowed slot and
// the made map art, as at start.
void arcade_courses_reset();
