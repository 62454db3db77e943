// The race's car count as the car loading sets it and the race
// initialisation reads it: the six car records are all there is, so a
// larger count (a bad recording or mode runner) is taken as six, logged.
#pragma once

#include "game/tamain/race_cells.h"
#include "runtime/guest.h"
#include "runtime/log.h"

// Stores `count` as the race's car count, at most six; returns what it stored.
inline int32_t store_car_count(int32_t count, const char* who) {
  if (count > int32_t(kMaxCars)) {
    rt_log(0, "%s: %d cars asked for, the race has room for %u", who, count, kMaxCars);
    count = int32_t(kMaxCars);
  }
  sh(kCarCount, uint32_t(count));
  return count;
}
