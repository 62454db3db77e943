// CourseData: the course data file as the course load leaves it in the load
// area, every index turned into an address, and the blocks it holds in file
// order: the header, the object placement groups, the SectionTable with its
// CourseSections (each with two SectionMeshes, a SectionEdgeList, a
// SurfaceGrid and a VisibleSectionList), the ObjectLodBlock, the
// ObjectModelBlock, the CameraZoneBlock and the racing-line block
// (racing_line.h). The cells that point into it are the race's.
#pragma once

#include "game/tamain/tamain_data.h"

#include <cstdint>

// Cells.
constexpr uint32_t kLoadedCourse = 0x8008f76c;     // number of the course loaded, -1 none
constexpr uint32_t kCarLoadMark = 0x8008f434;      // 16 bits cleared by every course load
constexpr uint32_t kCourseDataCell = 0x800bc1e0;   // the CourseData
constexpr uint32_t kSectionTableCell = 0x800bc1d8; // its SectionTable
constexpr uint32_t kLineBlockCell = 0x800bc1dc;    // its racing-line block
constexpr uint32_t kCourseLoadArea = kLoadArea;  // where a course is loaded, for the race
constexpr uint32_t kArchiveDirectory = 0x801bb73c; // an archive's 4,096-byte directory while loading
constexpr uint32_t kArchiveDirectoryBytes = 4096;
// The depth-cue table, int16 per depth step, 4,192 entries; the section
// renderers read it through the view record's +940 by depth 0..4,095. The
// section drawers count its entries from 0x801a900c, so this address is their
// entry 24; 0x801a900c..+47 holds the HUD's time texts, so this is the one name.
constexpr uint32_t kFogTable = 0x801a903c;
constexpr uint32_t kFogEntries = 4192;

// Executable data the parser and the load read.
constexpr uint32_t kMeshKindSizes = 0x8008f764;   // 8 bytes: element size of a mesh's primitive kind
constexpr uint32_t kModelKindSizes = 0x800911b4;  // 8 words: element size of a model's primitive kind
constexpr uint32_t kCourseLoadText = 0x8008bba0;  // the load's debug line: number, name, long name

// CourseData header (272 bytes).
constexpr uint32_t kCdSectionTable = 16;  // addresses written by the parser
constexpr uint32_t kCdLodBlock = 20;
constexpr uint32_t kCdZoneBlock = 24;
constexpr uint32_t kCdLastSplit = 28;     // int32 the highest split-point number
constexpr uint32_t kCdStopFrom = 32;      // int32 course distances bounding a licence stop zone
constexpr uint32_t kCdStopTo = 36;
constexpr uint32_t kCdStartPoint = 64;    // int32 x, y, z
constexpr uint32_t kCdStartHeading = 76;  // int16
constexpr uint32_t kCdStartSlots = 80;    // int32 x, y, z per slot
constexpr uint32_t kCdStartSlotBytes = 12;
constexpr uint32_t kCdGroups = 272;       // 33 addresses of the placement groups
constexpr uint32_t kCdGroupData = 404;    // the groups: int32 count, then 28-byte placements
constexpr uint32_t kGroupCount = 33;
constexpr uint32_t kPlacementBytes = 28;

// SectionTable.
constexpr uint32_t kStLength = 0;    // int32 course length: distances wrap at it
constexpr uint32_t kStCount = 4;     // uint16 section count S
constexpr uint32_t kStExtras = 6;    // uint16 count of the 32-byte records after the sections
constexpr uint32_t kStExtrasAt = 8;  // their address
constexpr uint32_t kStSections = 12; // S section addresses
constexpr uint32_t kExtraBytes = 32;
constexpr uint32_t kTailBytes = 16;  // the records of the counted list after them

// CourseSection (164 bytes, then its first mesh).
constexpr uint32_t kSecPrevIndex = 0;  // int16, -1 none
constexpr uint32_t kSecNextIndex = 2;
constexpr uint32_t kSecPrev = 4;       // the sections' records, 0 none
constexpr uint32_t kSecNext = 8;
constexpr uint32_t kSecGroupMask = 12;
constexpr uint32_t kSecStartDistance = 16;  // int32
constexpr uint32_t kSecNextWeight = 20;     // int16 4.12: the next start plane's in the distance
constexpr uint32_t kSecWeight = 22;         // int16 4.12: this start plane's
constexpr uint32_t kSecPlanePoint = 24;     // int32 x, y, z on the start plane
constexpr uint32_t kSecDirection = 36;      // int16 x, y, z 4.12, normal to the start plane
constexpr uint32_t kSecCentre = 48;         // int32 x, y, z; the top 12 bits the mesh origin
constexpr uint32_t kSecBoxA = 68;
constexpr uint32_t kSecBoxB = 108;
constexpr uint32_t kSecMesh2 = 148;
constexpr uint32_t kSecEdges = 152;
constexpr uint32_t kSecGrid = 156;
constexpr uint32_t kSecVisible = 160;
constexpr uint32_t kSecMesh = 164;          // the first SectionMesh, inline
constexpr uint32_t kMeshOrigin = 0xfff00000;  // mask of a centre coordinate: the mesh origin
constexpr uint32_t kMeshUnitShift = 8;        // a mesh unit is 256 course units

// SectionMesh (68-byte header, then the vertices, the primitives of kinds 0
// to 7, the 16-byte and the 20-byte records).
constexpr uint32_t kMeshVertices = 0;  // addresses written by the parser
constexpr uint32_t kMeshPrims = 4;     // of kind k at +4 + 4k
constexpr uint32_t kMeshRecords16 = 36;
constexpr uint32_t kMeshRecords20 = 40;
constexpr uint32_t kMeshVertexCount = 44;  // int32
constexpr uint32_t kMeshPrimCounts = 48;   // uint16 per kind
constexpr uint32_t kMeshCount16 = 64;      // uint16
constexpr uint32_t kMeshCount20 = 66;      // uint16
constexpr uint32_t kMeshHeaderBytes = 68;
constexpr uint32_t kMeshKinds = 8;
constexpr uint32_t kVertexBytes = 8;  // int16 x, z, y, then a value of the drawers
constexpr uint32_t kVertexX = 0;
constexpr uint32_t kVertexZ = 2;
constexpr uint32_t kVertexY = 4;

// SectionEdgeList: int32 count, then 8-byte entries (vertices P, Q of the
// first mesh in 16 bits each; the edge's normal, two int16).
constexpr uint32_t kEdgeEntries = 4;
constexpr uint32_t kEdgeBytes = 8;
constexpr uint32_t kEdgeVertices = 0;
constexpr uint32_t kEdgeNormal = 4;

// SurfaceGrid (104-byte header, then the 16 cells' lists of primitive
// addresses, one word each).
constexpr uint32_t kGridOriginX = 0;  // int16 mesh units
constexpr uint32_t kGridOriginZ = 2;
constexpr uint32_t kGridColumnShift = 4;
constexpr uint32_t kGridRowShift = 6;
constexpr uint32_t kGridCounts = 8;   // uint16 per cell, c = row * 4 + column
constexpr uint32_t kGridLists = 40;   // addresses written by the parser
constexpr uint32_t kGridHeaderBytes = 104;
constexpr uint32_t kGridCells = 16;
constexpr uint32_t kGridSide = 4;

// VisibleSectionList: uint16 count, then uint16 entries, padded to 4 bytes.

// ObjectLodBlock: int32 count N, N table addresses, then the tables: uint16
// entry count, a halfword, then 8-byte entries (distance, model index -1 or
// the model's address).
constexpr uint32_t kLodTables = 4;
constexpr uint32_t kLodTableEntries = 4;
constexpr uint32_t kLodEntryBytes = 8;
constexpr uint32_t kLodEntryModel = 4;
constexpr uint32_t kNoModel = 0xFFFFFFFF;

// ObjectModelBlock: int32 count, the model addresses, then the models. A
// model is an 88-byte header with its arrays, then a counted list of 16-byte
// records.
constexpr uint32_t kObjModels = 4;
constexpr uint32_t kObjVertices = 0;
constexpr uint32_t kObjPrims = 4;
constexpr uint32_t kObjRecords28 = 36;
constexpr uint32_t kObjRecords20 = 40;
constexpr uint32_t kObjVertexCount = 44;  // uint16
constexpr uint32_t kObjPrimCounts = 48;
constexpr uint32_t kObjCount28 = 64;
constexpr uint32_t kObjCount20 = 66;
constexpr uint32_t kObjHeaderBytes = 88;

// CameraZoneBlock: uint16 count n, uint16 lap period, n record addresses,
// then the records, each beginning with its int16 kind.
constexpr uint32_t kZoneCount = 0;
constexpr uint32_t kZoneLapPeriod = 2;
constexpr uint32_t kZoneRecords = 4;
constexpr uint32_t kZoneKind = 0;
// A point list: int16 kind, uint16 item count, then the items.
constexpr uint32_t kPointListKind = 0;
constexpr uint32_t kPointListCount = 2;
constexpr uint32_t kPointListItems = 4;

// The cameras' names for the same block: the CameraZoneBlock is the
// course's TrackCameraTable, each record a TrackCamera, each point list a
// CameraPath. A camera serves a stretch of the course over a range of laps.
constexpr uint32_t kTcKind = kZoneKind;  // uint16 0 path, 1 fixed, 2 on the car, 3 path with zoom by distance
constexpr uint32_t kTcFirstLap = 2;      // uint16
constexpr uint32_t kTcLastLap = 4;       // uint16
constexpr uint32_t kTcSection = 6;       // uint16 where the section walk starts
constexpr uint32_t kTcStart = 8;         // int32 course distance where the stretch starts
constexpr uint32_t kTcEnd = 12;          // int32 ... and ends: below the start across the line
constexpr uint32_t kTcData = 16;         // uint16 projection distance: kind 0 first, 1 fixed, 3 largest; kind 2 mount
constexpr uint32_t kTcData2 = 18;        // uint16 projection distance: kind 0 last, 2 fixed, 3 smallest
constexpr uint32_t kTcPosition = 20;     // kind 1: three int32
constexpr uint32_t kTcPitch = 32;        // kind 1: int16 angles
constexpr uint32_t kTcYaw = 34;
constexpr uint32_t kTcRoll = 36;
constexpr uint32_t kTcZoom = 20;         // kind 3: uint16 zoom factor, 4.12
constexpr uint32_t kTcPath0 = 24;        // kind 0's CameraPath
constexpr uint32_t kTcPath3 = 28;        // kind 3's
constexpr uint32_t kCdTrackCameras = kCdZoneBlock;  // the TrackCameraTable
// CameraPath: the point list of a TrackCamera.
constexpr uint32_t kPathKind = kPointListKind;    // uint16 0 straight segments, 1 cubic segments
constexpr uint32_t kPathCount = kPointListCount;  // uint16 element count
constexpr uint32_t kPathElements = kPointListItems;
// An element of a kind-0 path (16 bytes) is the int32 length of the segment
// that ends at it, then its point x, y, z; one of a kind-1 path (56 bytes)
// the int32 length of the segment that starts at it, its point, the uint32
// scale (1 << 24 = 1.0), then per axis the int32 coefficients c3, c2, c1.
constexpr uint32_t kLineElementBytes = 16;
constexpr uint32_t kCubicElementBytes = 56;
constexpr uint32_t kElemLength = 0;
constexpr uint32_t kElemPoint = 4;
constexpr uint32_t kCubicScale = 16;
constexpr uint32_t kCubicCoefficients = 20;
constexpr uint32_t kCubicAxisBytes = 12;

// ---------------------------------------------------------------------------
// What the course renderers read.

// PolygonModel: a SectionMesh or an object model's header as the renderers
// walk it. The records of the eight polygon kinds lie back to back from the
// first kind's address, in kind order, then the sections' billboards and
// lamps (an object's two further lists).
constexpr uint32_t kPmVertices = kMeshVertices;    // vertex pool
constexpr uint32_t kPmPolygons = kMeshPrims;       // first polygon record
constexpr uint32_t kPmLamps = kMeshRecords20;      // sections: lamp records
constexpr uint32_t kPmCounts = kMeshPrimCounts;    // uint16 per kind
constexpr uint32_t kPmBillboards = kMeshCount16;   // uint16: sections' billboard count
constexpr uint32_t kPmLampCount = kMeshCount20;    // uint16: sections' lamp count
constexpr uint32_t kLampBytes = 20;

// Polygon record sizes by kind, as the renderers step over them.
constexpr uint8_t kSecPolyBytes[8] = {12, 12, 20, 24, 12, 12, 20, 24};
constexpr uint8_t kObjPolyBytes[8] = {12, 12, 20, 24, 24, 24, 32, 36};

// Polygon record words, both families: word 0 the corners a, b, c and the
// flags, word 1 corner d and more flags, word 2 the first colour (GPU
// command byte on top).
constexpr uint32_t kPolyWord0 = 0, kPolyWord1 = 4, kPolyColour = 8;
constexpr uint32_t kPolyOneSided = 0x80000000;    // word 0: dropped when it faces away
// Section records: 9-bit corner indices; later colours follow word 2.
constexpr uint32_t kSecIndexMask = 0x1FF;
constexpr uint32_t kSecBiasShift = 27;            // word 0 bits 27-28: index + 16 x bias
constexpr uint32_t kSecBiasMask = 3;
constexpr uint32_t kSecDescriptorShift = 9;       // word 1 bits 9-22: TextureDescriptor
constexpr uint32_t kSecDescriptorMask = 0x3FFF;
constexpr uint32_t kSecNoCue = 0x08000000;        // word 1: depth-cue factor 0
// Object records: 10-bit corner indices, then the texture words w3..w5 of
// the textured kinds, and the further colours after them.
constexpr uint32_t kObjIndexMask = 0x3FF;
constexpr uint32_t kObjFarSort = 0x40000000;      // word 0: farthest corner, index + 96
constexpr uint32_t kObjNoFog = 0x00000400;        // word 1: depth-cue factor 0
constexpr uint32_t kObjTexture = 12;              // w3, w4, w5
constexpr uint32_t kObjTexColours = 24;           // Gouraud textured: b's colour, then c's, d's
constexpr uint32_t kObjFarSortBias = 96;

// The SectionTable's 32-byte records after the sections are the course's
// TextureDescriptors: an area threshold, then the near and the far set of
// three words (u,v of a with the palette; of b with the page; of c, and of d
// in the high half).
constexpr uint32_t kStTextures = kStExtrasAt;
constexpr uint32_t kTdBytes = kExtraBytes;
constexpr uint32_t kTdThreshold = 0;  // uint16: the near set above it
constexpr uint32_t kTdNear = 4;
constexpr uint32_t kTdFar = 16;

// BillboardRecord (16 bytes): a sprite standing on its foot point, turned
// to the camera's heading.
constexpr uint32_t kBbBytes = 16;
constexpr uint32_t kBbX = 0, kBbZ = 2, kBbY = 4;  // int16 foot point
constexpr uint32_t kBbTexture = 6;                // int16 TextureDescriptor (near set)
constexpr uint32_t kBbWidth = 8;                  // int16
constexpr uint32_t kBbHeight = 10;                // int16
constexpr uint32_t kBbColour = 12;                // colour word with command byte

// ---------------------------------------------------------------------------
// What the course-object driver reads, by the names of its drawing.

// CourseData: ObjectModel n's address is the word at +4 + 4 n of the
// ObjectLodBlock; ObjectGroup i (0..31) is drawn when bit i of the sections'
// group mask is set, the last one every frame.
constexpr uint32_t kCdModels = kCdLodBlock;
constexpr uint32_t kCdModelAt = kLodTables;
constexpr uint32_t kMaskedGroups = 32;
constexpr uint32_t kCdEveryFrameGroup = kCdGroups + 4 * kMaskedGroups;  // +400

// ObjectGroup: int32 count (0 or less: none), then ObjectPlacements.
constexpr uint32_t kOgCount = 0;
constexpr uint32_t kOgPlacements = 4;

// ObjectPlacement (kPlacementBytes).
constexpr uint32_t kOpPitch = 0;     // int16: the rotation builder's second angle
constexpr uint32_t kOpYaw = 2;       // int16: its first
constexpr uint32_t kOpRoll = 4;      // int16: its third
constexpr uint32_t kOpModel = 6;     // int16 model number
constexpr uint32_t kOpScale = 8;     // three int16 4.12: the matrix's rows
constexpr uint32_t kOpSize = 14;     // int16: level of detail and model scale
constexpr uint32_t kOpPosition = 16; // three int32

// ObjectModel: an ObjectLodBlock table (LodTable, view_work.h): uint16
// level count, then per level an int32 distance limit and the ObjectMesh.
// ObjectMesh: an ObjectModelBlock model, the renderers' PolygonModel.
constexpr uint32_t kOmBillboards = kObjCount28;  // uint16 count of 28-byte billboards
constexpr uint32_t kOmGlows = kObjCount20;       // uint16 count of 20-byte glows
constexpr uint32_t kOmBoxMin = 68;               // three int16, model units
constexpr uint32_t kOmBoxMax = 76;               // three int16
constexpr uint32_t kOmScale = 84;                // int16 size exponent b of the coordinates

// CourseSection: what the section transform reads besides the centre.
constexpr uint32_t kSecExtent = 44;  // int32: its square is added to the squared distance
