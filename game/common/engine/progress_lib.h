// The course progress checks as the race and the front end link them: each
// executable keeps the progress table in its own copy of the hand-over
// record (four bytes a course, the first three its progress marks, each a
// set of flag bits).
#pragma once

#include "game/calls_ProgressLib.h"  // generated: the call slots and the records' names
#include "runtime/guest.h"

struct ProgressLib {
  TA_CALL_SLOTS(ProgressLib)
  uint32_t table;  // the progress table: course g's marks at + 4 g, + 1, + 2
};
