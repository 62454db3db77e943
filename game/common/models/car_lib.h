// The car-model library as each executable links it: the model data files
// (load parameters, the archive's picture and model entries, the uploads to
// VRAM), the model-file relocation and the colour blend. Copies that step by
// the primitive record sizes or read the load parameters take their own
// executable's cells from this record.
#pragma once

#include "game/calls_CarLib.h"  // generated: the call slots and the records' names
#include "game/common/models/car_model.h"
#include "game/common/sdk/clib/clib.h"
#include "game/common/engine/files_lib.h"
#include "game/common/engine/frame_lib.h"
#include "game/common/sdk/gpu/gpu_lib.h"
#include "game/common/maths/math_lib.h"
#include "game/common/models/render_lib.h"
#include "runtime/guest.h"

struct CarLib {
  TA_CALL_SLOTS(CarLib)

  const CLib* clib;   // the heap release of picture buffers
  const GpuLib* gpu;  // drawing sync and the RAM-to-VRAM request (0: none known yet)
  const FilesLib* files;  // the archive table's load and the entry loader

  uint32_t record_sizes;  // eight uint16: bytes per record of each primitive kind
  uint32_t load_params;   // ModelLoadParams (0: the executable loads no models)
  uint32_t index_base;    // int32 ModelIndexBase
  uint32_t game_data;     // GameDataFile (0: not known yet)

  // The wheels and the second car pass.
  const MathLib* math;      // matrices, the GTE loaders and the box test
  const RenderLib* render;  // the flat clip kernel
  const FrameLib* frame;    // the primitive buffer's write pointer
  uint32_t wheel_models;    // a WheelModel address per level of detail
};

namespace cars {

// The game's distance estimate without a square root: of the three
// magnitudes ordered a >= b >= c by three compare-and-swaps, a + b/2 + c/4.
inline uint32_t rough_distance(uint32_t dx, uint32_t dy, uint32_t dz) {
  auto mag = [](uint32_t v) { return int32_t(v) < 0 ? int32_t(0 - v) : int32_t(v); };
  int32_t a = mag(dx), b = mag(dy), c = mag(dz);
  auto order = [](int32_t& hi, int32_t& lo) {
    if (hi < lo) {
      int32_t t = hi;
      hi = lo;
      lo = t;
    }
  };
  order(a, b);
  order(a, c);
  order(b, c);
  return uint32_t(a) + uint32_t(b >> 1) + uint32_t(c >> 2);
}

// Loads the GTE with the model-to-view transform of the PolyWork w, from its
// view rotation and shifted offset: the translation (kept at +84), the
// rotation view x model_rot (kept at product) scaled by scale / 4,096 and
// shifted right by shift (kept at +96), and the clip planes.
void load_model_view(CPU* cpu, const MathLib& math, uint32_t w, uint32_t model_rot, uint32_t product,
                     uint32_t scale, uint32_t shift);

// The end of the tables of a model file whose detail count and part counts
// are read from M on, laid out as the relocation lays them: nothing is written.
uint64_t model_file_end(uint32_t model, uint32_t record_sizes);

// What a model pass sets up in PolyWork r before it projects: the model's
// offset from the camera (the world position at pos) as words at +268 into
// d, giving the top bit of its largest part (-1 for none) ...
int32_t model_offset(CPU* cpu, uint32_t r, uint32_t pos, uint32_t d[3]);
// ... the offset shifted right by the depth shift into d and +280, the two
// shifts at +40 and +42 ...
void store_shifts(uint32_t r, uint32_t d[3], int32_t depth_shift, int32_t matrix_shift);
// ... and then the view, through load_model_view above.

}  // namespace cars
