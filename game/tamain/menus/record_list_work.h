// RecordListWork: the screen work area at 0x801d300c as the event menu's
// record screens lay it out (best times, course bests, rankings), with the
// row menu and course list of the executable's data they fill. Offsets are
// from the record's start.
#pragma once

#include <cstdint>

constexpr uint32_t kRecordListWork = 0x801d300c;

constexpr uint32_t kRlRows = 0x00;         // byte: the ranking's row count
constexpr uint32_t kRlTable = 0x04;        // word: the course bests' or ranking's table
constexpr uint32_t kRlRowItems = 0x08;     // GenMenuItems of the row menu
constexpr uint32_t kRlCourseItems = 0x208; // SelectList items of the course list

// The row menu (GenMenu) and the course list (SelectList); the licence
// records screen works on the same two.
constexpr uint32_t kRecordRowMenu = 0x80092358;
constexpr uint32_t kRecordCourseList = 0x80092368;
constexpr uint32_t kRecordRowLabel = 0x80092218;  // every row item's label
