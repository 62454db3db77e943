// The records the course queries fill for their callers. A CoursePosition is
// one query point and what lies under it; the car physics keeps one per
// wheel in the scratchpad and calls it its WheelQuery. Four WheelContacts
// back to back are the movements the wheel contact tests against the
// section's edges; the physics fills them with its body corners and calls
// them its CornerSweeps.
#pragma once

#include <cstdint>

// CoursePosition (WheelQuery), 24 bytes.
constexpr uint32_t kCoursePositionBytes = 24;
constexpr uint32_t kWheelQueryBytes = kCoursePositionBytes;
constexpr uint32_t kPosSurfaceKind = 0;  // byte: the surface polygon's kind, 7 none
constexpr uint32_t kPosSurfaceA = 1;     // byte: its value A, 4 none
constexpr uint32_t kPosSurfaceB = 2;     // byte: its value B, 0 none (bit 1: off the road)
constexpr uint32_t kPosSection = 4;      // uint16: the hint, then the section found
constexpr uint32_t kPosPoint = 8;        // int32 x, y, z
constexpr uint32_t kPosHeight = 20;      // int32 surface height, kNoSurface none
constexpr uint32_t kNoSurface = 0x7fffffff;
constexpr uint32_t kNoSurfaceKind = 7;
constexpr uint32_t kNoSurfaceA = 4;

// WheelContact (CornerSweep), 44 bytes, four back to back.
constexpr uint32_t kWheelContactBytes = 44;
constexpr uint32_t kCornerSweepBytes = kWheelContactBytes;
constexpr uint32_t kWheelContacts = 4;
constexpr uint32_t kWcStart = 0;       // int32 x, then z at +4 (course units)
constexpr uint32_t kWcEnd = 12;        // int32 x, then z at +16
constexpr uint32_t kWcFraction = 24;   // int32 4.12 of the movement to the first crossing, 4,096 none
constexpr uint32_t kWcTangent = 28;    // int16 pair: the crossed edge's direction
constexpr uint32_t kWcStartMesh = 32;  // int16 x, z in mesh units
constexpr uint32_t kWcEndMesh = 36;    // int16 z, x in mesh units
constexpr uint32_t kWcNormal = 40;     // int16 pair: the movement's normal in mesh units
constexpr uint32_t kNoCrossing = 4096;

// Surface polygon words the queries read.
constexpr uint32_t kPolyQuad = 1u << 30;  // word 0: four vertices, else three
constexpr uint32_t kPolyVertexBits = 9;
constexpr uint32_t kPolyVertexMask = 0x1ff;

// The surface height's pair of quadrilateral vertices by the sign mask of the
// point, as a jump table of the executable's data: 14 case addresses for the
// masks 1 to 14.
constexpr uint32_t kHeightPairCases = 0x8008bbfc;
constexpr uint32_t kHeightPairCaseCount = 14;
constexpr uint32_t kPairDA = 0x800258ec;
constexpr uint32_t kPairBC = 0x800258f8;
constexpr uint32_t kPairCD = 0x80025904;
constexpr uint32_t kPairAB = 0x80025910;
