// Each executable's copy of the car-performance library: its division and
// stage two's jump tables with their cases (tamenu's code lies 0x2b1ac below
// tamain's there, its tables 0x38974 below).
#include "game/common/cars/car_perf_lib.h"

const CarPerfLib kTamainCarPerfLib = {
    TA_CALL_SLOTS_OF(kTamainCarPerfLib)
    .math = &kTamainMathLib,
    .axle_cases = 0x8008dfe8,
    .radius_cases = 0x8008e000,
    .front_axle_at = 0x800583cc,
    .rear_axle_at = 0x800583d8,
    .rear_radius_at = 0x800586a8,
    .front_radius_at = 0x80058704,
};

const CarPerfLib kTamenuCarPerfLib = {
    TA_CALL_SLOTS_OF(kTamenuCarPerfLib)
    .math = &kTamenuMathLib,
    .axle_cases = 0x80055674,
    .radius_cases = 0x8005568c,
    .front_axle_at = 0x8002d220,
    .rear_axle_at = 0x8002d22c,
    .rear_radius_at = 0x8002d4fc,
    .front_radius_at = 0x8002d558,
};
