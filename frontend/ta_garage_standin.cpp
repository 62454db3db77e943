// Least stand-in until the garage's entry rules land: no test-drive offer.
#include "frontend/ta_garage.h"

bool ta_testdrive_open() { return false; }
