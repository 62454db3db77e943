/*
 * Records garage builds, event car boxes and picker draws in one shared object, which also holds
 * the car index and picker state given as answers.
 */
#include "frontend/ta_garage.h"
#include "tests/fakes/fakes.h"

GarageListFake& ta_garage_list_fake() {
  static GarageListFake fake;
  return fake;
}

void ta_testdrive_draw(FeCanvas&) {}
// One focus flag per call, so the vector's size is the build count.
void ta_garage_build(FeCanvas&, bool focused) { ta_garage_list_fake().builds.push_back(focused); }
int ta_garage_car_index() { return ta_garage_list_fake().car; }
void ta_event_car(FeCanvas&, const std::string& link, float x0, float y0, float x1, float y1) {
  ta_garage_list_fake().event_cars.push_back({link, x0, y0, x1, y1});
}
bool ta_event_pick_open() { return ta_garage_list_fake().pick_open; }
void ta_event_pick_draw(FeCanvas&) { ++ta_garage_list_fake().pick_draws; }
