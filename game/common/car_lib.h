// The car-model library as each executable links it: the model data files
// (load parameters, the archive's picture and model entries, the uploads to
// VRAM), the model-file relocation and the colour blend. Copies that step by
// the primitive record sizes or read the load parameters take their own
// executable's cells from this record.
#pragma once

#include "game/calls_CarLib.h"  // generated: the call slots and the records' names
#include "game/common/clib.h"
#include "game/common/files_lib.h"
#include "game/common/frame_lib.h"
#include "game/common/gpu_lib.h"
#include "game/common/math_lib.h"
#include "game/common/render_lib.h"
#include "runtime/guest.h"

struct CarLib {
  TA_CALL_SLOTS(CarLib)

  const CLib* clib;   // the heap release of picture buffers
  const GpuLib* gpu;  // drawing sync and the RAM-to-VRAM request (0: none known yet)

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

// ModelLoadParams, from the record's load_params.
constexpr uint32_t kLoadMaxModels = 0;     // int16 most distinct models of a load
constexpr uint32_t kLoadMaxEntries = 2;    // int16 most entries of a load
constexpr uint32_t kLoadPageSlots = 4;     // address of uint16 texture-page slots by model place
constexpr uint32_t kLoadArchiveTable = 8;  // address of the archive's table in RAM
constexpr uint32_t kLoadArchiveName = 12;  // address of the archive file's name
constexpr uint32_t kLoadArchiveSector = 16;  // the archive's first sector
constexpr uint32_t kLoadClutSlots = 20;    // address of uint16 colour-table slots by entry position

constexpr uint32_t kGameDataIndexBase = 14;  // GameDataFile: int16 model index base

// ModelPictureFile.
constexpr uint32_t kPictureCarData = 32;  // 64 bytes copied into each entry of the model
constexpr uint32_t kPictureCarDataSize = 64;
constexpr uint32_t kPicturePage = 96;      // 64 x 256 VRAM words
constexpr uint32_t kPictureCluts = 32864;  // 64 x 4 VRAM words per colour variant
constexpr uint32_t kPictureClutSize = 512;

// ModelFile.
constexpr uint32_t kModelTail = 56;    // address of the ModelTail behind the last part
constexpr uint32_t kModelLevels = 60;  // the detail table (view_work.h's LodTable) from here
constexpr uint32_t kModelFirstLevel = 64;  // per level: int32 switch distance, address of its part
constexpr uint32_t kModelLevelSize = 8;
// ModelFile, as the car's model set: its wheels.
constexpr uint32_t kModelWheelOffsets = 16;  // per wheel: int16 x, y, z and a spare halfword
constexpr uint32_t kModelFrontWidth = 48;    // int16 tyre width, then int16 tyre size
constexpr uint32_t kModelRearWidth = 52;

// ModelPart: an 80-byte header, the tables behind it.
constexpr uint32_t kPartVertices = 0;   // address of the 8-byte vertices
constexpr uint32_t kPartNormals = 4;    // address of the 8-byte normals
constexpr uint32_t kPartPrims = 8;      // eight addresses: the records of each primitive kind
constexpr uint32_t kPartVertexCount = 40;  // uint16
constexpr uint32_t kPartNormalCount = 42;  // uint16
constexpr uint32_t kPartPrimCounts = 44;   // eight uint16
constexpr uint32_t kPartBoxMin = 60;    // int16 x, y, z: bounding box in model units
constexpr uint32_t kPartBoxMax = 68;    // int16 x, y, z
constexpr uint32_t kPartScale = 76;     // int16 scale exponent of the model's coordinates
constexpr uint32_t kPartHeaderSize = 80;
constexpr uint32_t kPrimPageWord = 20;  // textured kinds: uv low, texture-page word high

// ModelTail: two counts, then the addresses of its two record arrays.
constexpr uint32_t kTailCountA = 0;    // uint16: 24-byte records
constexpr uint32_t kTailCountB = 2;    // uint16: 32-byte records
constexpr uint32_t kTailRecordsA = 24;
constexpr uint32_t kTailRecordsB = 28;
constexpr uint32_t kTailHeaderSize = 32;
// ModelTail, as the second pass draws it: black triangles, then quads, of 8-byte points.
constexpr uint32_t kTailScale = 4;    // uint16 e: one model unit is 2^(e - 12) world units
constexpr uint32_t kTailBoxMin = 8;   // int16 x, y, z
constexpr uint32_t kTailBoxMax = 16;  // int16 x, y, z

// WheelModel: a count, then the textured quads of one level of detail.
constexpr uint32_t kWheelCount = 0;   // uint16
constexpr uint32_t kWheelQuads = 4;   // per quad: four 8-byte points, uv in the z word's high half
constexpr uint32_t kWheelQuadSize = 32;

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
