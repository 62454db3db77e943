/*
 * Checks an index against a signed 16-bit count from the game data; a refused index returns before
 * any guest lookup routine runs.
 */
#include "game/tamain/menus/menu_names.h"

#include "game/common/engine/game_data_file.h"
#include "game/tamain/tamain_data.h"
#include "runtime/log.h"
#include "runtime/services.h"

uint32_t listed_car_name(CPU* cpu, int32_t car, const char* who) {
  const int32_t cars = int16_t(lhu(kTamainGameData + kGdCars));
  // With 10 cars, 0 to 9 pass; -1 and 10 return 0.
  if (car < 0 || car >= cars) {
    rt_log(0, "%s: the game data lists no car %d (%d cars)", who, car, cars);
    return 0;
  }
  return CALL_RA(tamain_8006c1ac, kCallRa, uint32_t(car));
}

uint32_t listed_course_name(CPU* cpu, uint32_t course, const char* who) {
  const int32_t courses = int16_t(lhu(kTamainGameData + kGdCourses));
  // While g_original_game is 0, an index at or past the count still reaches the lookup.
  if (int32_t(course) >= courses && g_original_game != 0) {
    rt_log(0, "%s: the game data lists no course %u (%d courses)", who, course, courses);
    return 0;
  }
  return CALL_RA(tamain_80035264, kCallRa, CALL_RA(tamain_8006ea9c, kCallRa, course));
}
