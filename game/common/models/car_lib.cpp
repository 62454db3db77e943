// Each executable's copy of the car-model library: its record-size table,
// its load parameters and the libraries it calls.
#include "game/common/models/car_lib.h"

// The initializers must keep the order in which CarLib declares its fields, as C++ requires, and a
// field left out silently becomes zero. Each library pointer must name the same executable's
// record: flat_pass, for one, advances the packet write pointer through frame->prim_buffer.
const CarLib kTamainCarLib = {
    TA_CALL_SLOTS_OF(kTamainCarLib)
    .clib = &kTamainCLib,
    .gpu = &kTamainGpuLib,
    .files = &kTamainFilesLib,
    .record_sizes = 0x8008e294,
    .load_params = 0x800c00f8,
    .index_base = 0x800974c8,
    .game_data = 0x800c0c20,
    .math = &kTamainMathLib,
    .render = &kTamainRenderLib,
    .frame = &kTamainFrameLib,
    .wheel_models = 0x800974b4,
};

// The zero addresses mark data this copy has no cell for, so code reading them must not run with
// this record; flat_pass needs just math, render and frame.
const CarLib kTaosCarLib = {
    TA_CALL_SLOTS_OF(kTaosCarLib)
    .clib = &kTaosCLib,
    .gpu = &kTaosGpuLib,
    .files = &kTaosFilesLib,
    .record_sizes = 0x8004ca70,
    .load_params = 0,
    .index_base = 0,
    .game_data = 0,
    .math = &kTaosMathLib,
    .render = &kTaosRenderLib,
    .frame = &kTaosFrameLib,
    .wheel_models = 0x8006d720,
};

// These cells lie at other addresses than kTamainCarLib's, so neither record can stand in for the
// other.
const CarLib kTamenuCarLib = {
    TA_CALL_SLOTS_OF(kTamenuCarLib)
    .clib = &kTamenuCLib,
    .gpu = &kTamenuGpuLib,
    .files = &kTamenuFilesLib,
    .record_sizes = 0x80055d50,
    .load_params = 0x800a8634,
    .index_base = 0x8007125c,
    .game_data = 0x800a88e0,
    .math = &kTamenuMathLib,
    .render = &kTamenuRenderLib,
    .frame = &kTamenuFrameLib,
    .wheel_models = 0x8007490c,
};
