// The car-performance records: the EngineCurve and DrivetrainRecord that
// stages one and two build from a CarParameterBlock (in a race inside the
// car's CarSetupRecord, on the car screens in the full computation's frame),
// and the caller's EngineFigures and GearSpeedTable that stages three and
// four fill for the screens. Offsets are from each record's start; fields are
// little-endian. Engine speeds are rpm where a field says so, else 20.12
// revolutions a second; ratios and lengths are 4.12 (lengths in metres).
#pragma once

#include <cstdint>

// Where the two work records lie in the CarSetupRecord (CarRecord +444).
constexpr uint32_t kSetupEngineCurve = 116;  // CarRecord +560
constexpr uint32_t kSetupDrivetrain = 1056;  // CarRecord +1500

// ---------------------------------------------------------------------------
// EngineCurve (176 bytes): its first 12 bytes are a LongCurve header
// (curve.h) over its own points, so the record is passed wherever a curve is.
constexpr uint32_t kEcXs = 12;            // int32 x 16: engine speed of point i
constexpr uint32_t kEcYs = 76;            // int32 x 16: torque value of point i
constexpr uint32_t kEcMostPoints = 16;    // only the first n of each row are written
constexpr uint32_t kEcRevLimit = 140;     // uint16 rpm
constexpr uint32_t kEcLowSpeed = 142;     // uint16 rpm
constexpr uint32_t kEcTopScale = 144;     // int32 block byte +44 over the top point's speed
// Boost stage k (0, 1): its bump h - a (s - c)^2 over engine speed s in rpm.
constexpr uint32_t kEcBoostPeak = 148;       // int16 x 2: c, rpm
constexpr uint32_t kEcBoostGain = 152;       // int16 x 2: h, 4.12 (0: the stage is off)
constexpr uint32_t kEcBoostThird = 156;      // int32 x 2: third value, 4.12 (the physics' rate)
constexpr uint32_t kEcBoostCurvature = 164;  // int32 x 2: a
constexpr uint32_t kEcBoostCap = 172;        // int16 4.12 the factor's most above 1.0 (0: no boost)
constexpr uint32_t kEngineCurveSize = 176;   // +174, +175 are never written

// ---------------------------------------------------------------------------
// DrivetrainRecord (160 bytes). Entries i = 0 .. n (n the gear count, at
// most 7): entry 0 first, forward gear g is entry g.
constexpr uint32_t kDtKind = 0;           // uint8 drive kind 0 .. 4, the jump tables' index
constexpr uint32_t kDtGears = 2;          // uint8 gear count n
constexpr uint32_t kDtFlag = 3;           // uint8 drive flag
constexpr uint32_t kDtShare = 4;          // int32 4.12 drive share (drive layout 2, else 0)
constexpr uint32_t kDtFloor = 8;          // uint16 rpm: the shift-down floor
constexpr uint32_t kDtShiftUp = 10;       // uint16 rpm: the shift-up speed, copied to +10 + 2i
constexpr uint32_t kDtAfterShift = 22;    // uint16 rpm at +22 + 2i, i >= 1: speed after changing up, less 500
constexpr uint32_t kDtRatio = 36;         // int32 x 8: overall ratio of entry i (gear x final drive)
constexpr uint32_t kDtRevsPerMetre = 68;  // int32 x 8: engine revolutions per metre of road
constexpr uint32_t kDtRadius = 100;       // int16 x 2: tyre radius, front then rear
constexpr uint32_t kDtRadiusInverse = 104;  // int16 x 2: 2^24 / radius
constexpr uint32_t kDtWidth = 108;        // int16 x 2: tyre width
constexpr uint32_t kDtEngineGain = 112;   // int32 267,059,200 / (4 x block byte +43)
constexpr uint32_t kDtDriveValue = 116;   // int16 block byte +139 x 39.2
constexpr uint32_t kDtTorqueLimit = 118;  // int16 1.5 x the engine curve's peak
constexpr uint32_t kDtAxleTerm = 120;     // int16 x 2: axle terms, front then rear
constexpr uint32_t kDtEntryTerm = 124;    // int32 x 8: 2^24 / (ratio x byte +43 / 100 + 1,024 x driven term)
constexpr uint32_t kDtAxleMass = 156;     // int16 x 2: axle term x (+104 + 2k)^2
constexpr uint32_t kDtMostGears = 7;
constexpr uint32_t kDrivetrainSize = 160;

// ---------------------------------------------------------------------------
// EngineFigures (108 bytes, the caller's): power and torque for the screens.
constexpr uint32_t kEfPeakPower = 0;        // int16
constexpr uint32_t kEfPeakPowerRpm = 2;     // int16
constexpr uint32_t kEfPeakTorque = 4;       // int16
constexpr uint32_t kEfPeakTorqueRpm = 6;    // int16
constexpr uint32_t kEfPoints = 10;          // int16 n; +8, +9 are never written
constexpr uint32_t kEfPointRpm = 12;        // int16 x 16: point i's speed to the nearest 100 rpm
constexpr uint32_t kEfPointPower = 44;      // int16 x 16, where the sweep meets the point
constexpr uint32_t kEfPointTorque = 76;     // int16 x 16, likewise
constexpr uint32_t kEngineFiguresSize = 108;

// ---------------------------------------------------------------------------
// GearSpeedTable (60 bytes, the caller's): gear g = 1 .. n at +2g of each row.
constexpr uint32_t kGsGears = 0;         // int32 n
constexpr uint32_t kGsLowRpm = 2;        // uint16 at +2 + 2g: the speed gear g is entered at
constexpr uint32_t kGsHighRpm = 16;      // uint16 at +16 + 2g: the speed it is left at
constexpr uint32_t kGsLowSpeed = 30;     // int16 at +30 + 2g: road speed, mph
constexpr uint32_t kGsHighSpeed = 44;    // int16 at +44 + 2g
constexpr uint32_t kGearSpeedTableSize = 60;

// The full computation's frame (376 bytes, the short entry's 368): the two
// work records at these offsets from its sp.
constexpr uint32_t kPerfFrameDrivetrain = 16;
constexpr uint32_t kPerfFrameCurve = 176;
