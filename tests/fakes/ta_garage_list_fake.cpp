#include "frontend/ta_garage.h"
#include "tests/fakes/fakes.h"

GarageListFake& ta_garage_list_fake() {
  static GarageListFake fake;
  return fake;
}

void ta_testdrive_draw(FeCanvas&) {}
void ta_garage_build(FeCanvas&, bool focused) { ta_garage_list_fake().builds.push_back(focused); }
int ta_garage_car_index() { return ta_garage_list_fake().car; }
