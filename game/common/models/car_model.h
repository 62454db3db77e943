// The car-model data files as the loader, the relocation and the drawing
// read them: the load parameters, the picture file, the model file with
// its parts and tail, and the wheel models.
#pragma once

#include <cstdint>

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

// The zooming trackside camera sets its zoom by the car's first part: the
// part's scale shift and the divisor beside it.
constexpr uint32_t kModelLevelPart = 4;    // in a level of the detail table: the part's address
constexpr uint32_t kPartZoomDivisor = 78;  // int16, never 0 in the game's cars
