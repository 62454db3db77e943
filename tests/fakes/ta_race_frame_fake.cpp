/*
 * Logs race frames and answers race page questions with planted values, which hold until the next
 * plant.
 */
#include "frontend/ta_race_frame.h"
#include "tests/fakes/fakes.h"

namespace {
bool race_page = false;
int licence_needed = -1;
// At -1, no item numbered from 0 up is the save button.
int save_button = -1;
}  // namespace

void ta_race_frame() { career_frame_fake_log().push_back("race"); }
bool ta_race_page() { return race_page; }
int ta_race_licence_needed(uint32_t) { return licence_needed; }
bool ta_save_button(int item) { return item == save_button; }

void ta_race_frame_fake_answer(bool page, int licence, int save) {
  race_page = page;
  licence_needed = licence;
  save_button = save;
}
