// Each executable's copy of the car-performance library. tamenu's record
// comes with its cells; until then its copies stay pending.
#include "game/common/car_perf_lib.h"

const CarPerfLib kTamainCarPerfLib = {
    TA_CALL_SLOTS_OF(kTamainCarPerfLib).math = &kTamainMathLib,
};
