// CarParameterBlock: the race's numeric description of one car (386 bytes),
// assembled from its GarageCarRecord and the part records of the car data
// block. Six of them, one per race car, the player's first. Offsets are from
// the block's start; bytes are unsigned, lengths in millimetres, engine
// speeds in hundreds of rpm unless a field says otherwise. The assembly never
// clears a block: a field no entry writes keeps what it held.
#pragma once

#include <cstdint>

constexpr uint32_t kCarParamBlocks = 0x800bb880;  // block i at + 386 i for race car i
constexpr uint32_t kCarParamSize = 386;

// Body geometry.
constexpr uint32_t kCarParamFrontLength = 8;   // int16: middle of the wheelbase to the footprint's front
constexpr uint32_t kCarParamRearLength = 10;   // int16: ... and to its rear
constexpr uint32_t kCarParamWidth = 12;        // int16: footprint width
constexpr uint32_t kCarParamHeight = 14;       // int16: footprint height
constexpr uint32_t kCarParamWheelbase = 16;    // int16
constexpr uint32_t kCarParamFrontWeight = 18;  // percent of the weight on the front axle
constexpr uint32_t kCarParamLowEngineSpeed = 19;  // tens of rpm
constexpr uint32_t kCarParamFrontTrack = 20;   // int16
constexpr uint32_t kCarParamRearTrack = 22;    // int16

// Gearing.
constexpr uint32_t kCarParamGearRatios = 24;   // 8 x int16 ratio x 1,000, entry 0 first
constexpr uint32_t kCarParamGearOne = 26;      // entries 1 to 7, from the garage record
constexpr uint32_t kCarParamFinalDrive = 40;   // int16 ratio x 1,000
constexpr uint32_t kCarParamGearCount = 42;    // forward gears, at most 7
constexpr uint32_t kCarParamRatioPercent = 43; // applied to the overall ratios

// Engine.
constexpr uint32_t kCarParamEngineFigure = 44;  // scaled by the top curve point's speed
constexpr uint32_t kCarParamMaxBoost = 45;      // tenths, 0 no boost
constexpr uint32_t kCarParamTorqueScale = 48;
constexpr uint32_t kCarParamShiftUp = 49;       // raised by the rev shift
constexpr uint32_t kCarParamRevLimit = 50;      // raised by the rev shift; 0: the last curve point's
constexpr uint32_t kCarParamCurveSpeeds = 52;   // 16 bytes, point i at +52 + i; raised by the rev shift
constexpr uint32_t kCarParamCurvePoints = 16;
constexpr uint32_t kCarParamAngleLimitCurve = 68;  // a count, six x and six y bytes (see below)
constexpr uint32_t kCarParamFourWheelKind = 81; // read for drive layout 2
constexpr uint32_t kCarParamCurveCount = 86;    // torque-curve points, 1 to 16
constexpr uint32_t kCarParamWeight = 90;        // int16 a quarter of the mass in kg
constexpr uint32_t kCarParamShiftDown = 93;     // tens of rpm

// Axles and tyres, front then rear.
constexpr uint32_t kCarParamAxles = 100;
constexpr uint32_t kCarParamRims = 102;          // inches
constexpr uint32_t kCarParamTyreWidths = 104;    // width = code x 10 + 5 mm
constexpr uint32_t kCarParamTyreAspects = 106;   // ratio = code x 5 percent

// The player's settings (GarageCarRecord settings 0 to 9, each a pair of a
// first and a second value): pairs side by side, and two groups of 12 bytes,
// the first values in one and the second values in the other.
constexpr uint32_t kCarParamSetting0 = 46;         // +46, +47
constexpr uint32_t kCarParamSetting3 = 108;        // +108, +109
constexpr uint32_t kCarParamSetting1 = 136;        // +136, +137
constexpr uint32_t kCarParamSetting4 = 278;        // +278, +279
constexpr uint32_t kCarParamSettingsFirst = 110;   // settings 5, 2, 6, 8, 7, 9 at +0, +1, +5, +7, +9, +11
constexpr uint32_t kCarParamSettingsSecond = 122;  // laid out as the first
constexpr uint32_t kCarParamGroupSetting5 = 0;
constexpr uint32_t kCarParamGroupSetting2 = 1;
constexpr uint32_t kCarParamGroupSetting6 = 5;
constexpr uint32_t kCarParamGroupSetting8 = 7;
constexpr uint32_t kCarParamGroupSetting7 = 9;
constexpr uint32_t kCarParamGroupSetting9 = 11;

constexpr uint32_t kCarParamDriveLayout = 138;   // 0 front engine rear drive, 1 front drive, 2 four-wheel, 3 as 0
constexpr uint32_t kCarParamDriveValue = 139;    // scaled into the drivetrain record
constexpr uint32_t kCarParamCurveGroups = 142;   // 2 x 17: a count, eight x and eight y bytes
constexpr uint32_t kCarParamCurveGroupSize = 17;
constexpr uint32_t kCarParamRunGroups = 176;     // 4 x 19: a count and three runs of six bytes
constexpr uint32_t kCarParamRunGroupSize = 19;
constexpr uint32_t kCarParamPairGroups = 252;    // 2 x 13: a count and two runs of six bytes
constexpr uint32_t kCarParamPairGroupSize = 13;
constexpr uint32_t kCarParamDriveShare = 281;    // percent, for drive layout 2
constexpr uint32_t kCarParamNineGroups = 282;    // 4 x 9
constexpr uint32_t kCarParamNineGroupSize = 9;
constexpr uint32_t kCarParamCurveTorques = 318;  // 16 x uint16, hundredths of kgf m
constexpr uint32_t kCarParamRuns = 350;          // 4 x 6, taken with the 19-byte groups
constexpr uint32_t kCarParamEngineBank1 = 374;   // int16 the first engine-sound bank
constexpr uint32_t kCarParamBoostStages = 376;   // 2 x 3: peak speed, peak gain, third value (tenths)
constexpr uint32_t kCarParamBoostStageSize = 3;
constexpr uint32_t kCarParamEngineBank2 = 384;   // int16 the second engine-sound bank

// ---------------------------------------------------------------------------
// What the car set-up reads of the block besides the fields above (the
// player's setting pairs among them: +46 the set-up terms, +108 the camber,
// +136 the aerodynamic loads, +278 the heights, front then rear).
constexpr uint32_t kCarParamYawInertia = 87;    // x 400: the yaw inertia
constexpr uint32_t kCarParamPitchInertia = 88;  // x 400
constexpr uint32_t kCarParamRollInertia = 89;   // x 400
constexpr uint32_t kCarParamHeightOffset = 92;  // 5 mm steps, 30 the neutral height
constexpr uint32_t kCarParamAngleA = 94;        // degrees
constexpr uint32_t kCarParamAngleB = 95;        // degrees
constexpr uint32_t kCarParamBrakes = 96;        // front, rear brake bytes
constexpr uint32_t kCarParamDrag = 98;          // percent: the drag factor
constexpr uint32_t kCarParamExtraBrake = 99;    // the second brake input's byte
constexpr uint32_t kCarParamGrip = 134;         // front, rear percent: the axle factors
constexpr uint32_t kCarParamSideSlipScale = 140;  // front, rear: scale of the side-slip curves
constexpr uint32_t kCarParamAngleC = 280;       // angle term C: x 40,960 / 360
constexpr uint32_t kCarParamGripPercent = 382;  // front, rear percent applied to the axle factors, 0 = 100

// The suspension bytes of axle j at kCarParamSettingsFirst + 12 j (the
// player's settings land among them as listed above).
constexpr uint32_t kCarParamSuspSize = 12;
constexpr uint32_t kCarParamSuspSpring = 0;
constexpr uint32_t kCarParamSuspAntiRoll = 1;
constexpr uint32_t kCarParamSuspProgressive = 2;
constexpr uint32_t kCarParamSuspWheelMass = 3;
constexpr uint32_t kCarParamSuspCompressKneeSpeed = 4;  // hundredths
constexpr uint32_t kCarParamSuspCompressKneeForce = 5;
constexpr uint32_t kCarParamSuspCompressLimitSpeed = 6;
constexpr uint32_t kCarParamSuspCompressLimitForce = 7;
constexpr uint32_t kCarParamSuspExtendKneeSpeed = 8;
constexpr uint32_t kCarParamSuspExtendKneeForce = 9;
constexpr uint32_t kCarParamSuspExtendLimitSpeed = 10;
constexpr uint32_t kCarParamSuspExtendLimitForce = 11;
static_assert(kCarParamSettingsSecond == kCarParamSettingsFirst + kCarParamSuspSize);

// Tuning curves: a count byte, then the x bytes and the y bytes of a row of
// `points` (the count may be smaller), front then rear.
constexpr uint32_t kCarParamCornering = kCarParamCurveGroups;  // 8 points, 17 bytes a side
constexpr uint32_t kCarParamSideSlip = kCarParamPairGroups;    // 6 points, 13 bytes a side
constexpr uint32_t kCarParamGripLoad = kCarParamNineGroups;    // 4 points, 9 bytes a side
constexpr uint32_t kCarParamCamber = kCarParamNineGroups + 2 * kCarParamNineGroupSize;  // 4 points
// The axle grip curves: per axle a negative then a positive side of up to
// six points, each a count, an x row and the rows of curves A and B; curve
// C's rows lie apart, 6 bytes a side in the same order.
constexpr uint32_t kCarParamAxleGrip = kCarParamRunGroups;  // side s of axle j at + 19 (2 j + s)
constexpr uint32_t kCarParamGripSideX = 1, kCarParamGripSideA = 7, kCarParamGripSideB = 13;
constexpr uint32_t kCarParamGripSideC = kCarParamRuns;      // side s of axle j at + 6 (2 j + s)
constexpr uint32_t kCarParamGripSidePoints = 6;
