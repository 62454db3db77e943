// Least stand-in for the car telemetry until the race enhancements land: no car.
#include "enhance/telemetry.h"

CarTelemetry ta_car_telemetry() { return CarTelemetry{}; }
