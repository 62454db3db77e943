// The race executable's cells and tables that the car dynamics read every
// frame: the tuning bytes of the image, the parameters converted from them
// once per race, the rolling-drag curve and the drive-layout jump tables.
// All are game data in guest memory, read there at every use.
#pragma once

#include <cstdint>

// TuningBytes: 50 unsigned bytes of the image, converted once per race.
constexpr uint32_t kTuneScale = 0x80093e28;        // n0: scale and divisor of the first two cells
constexpr uint32_t kTuneRatio = 0x80093e29;        // b1: numerator of the second cell
constexpr uint32_t kTuneDragPoints = 0x80093e2a;   // rolling-drag curve points (8 at most)
constexpr uint32_t kTuneDragXs = 0x80093e2b;       // 8 x u8 in steps of kDragSpeedStep
constexpr uint32_t kTuneDragYs = 0x80093e33;       // 8 x u8 thousandths
constexpr uint32_t kTuneTableA = 0x80093e3b;       // 8 x u8 hundredths
constexpr uint32_t kTuneTableB = 0x80093e43;       // 8 x u8 hundredths
constexpr uint32_t kTuneDragFactors = 0x80093e4b;  // 8 x u8 tenths
constexpr uint32_t kTuneCells = 0x80093e53;        // 7 x u8, one per single cell below
constexpr uint32_t kDragSpeedStep = 2276;          // 2 km/h as a speed

// DynamicsParameters: the tuning bytes in 4.12.
constexpr uint32_t kParamScale = 0x80093dc0;        // s32 n0 / 10
constexpr uint32_t kParamRatio = 0x80093dc4;        // s32 b1 / n0 (0 for n0 0): slipstream drag
constexpr uint32_t kParamDragXs = 0x80093dc8;       // 8 x s32 drag-curve speeds
constexpr uint32_t kParamDragYs = 0x80093de8;       // 8 x s32 drag-curve values
constexpr uint32_t kParamDragPoints = 0x80093e08;   // s32 the point count, widened
constexpr uint32_t kParamCellA = 0x80093e0c;        // s32 hundredths
constexpr uint32_t kParamCellB = 0x80093e10;        // s32 tenths
constexpr uint32_t kParamCellC = 0x80093e14;        // s32 hundredths (the AI's brake aid)
constexpr uint32_t kParamCellD = 0x80093e18;        // s32 hundredths
constexpr uint32_t kParamWhole = 0x80093e1c;        // 3 x s32 whole units
constexpr uint32_t kParamTableB = 0x80093e90;       // 8 x s16 hundredths, by drag_class
constexpr uint32_t kParamDragFactors = 0x80093ea0;  // 8 x s32 tenths, by drag_class
constexpr uint32_t kParamTableA = 0x80093edc;       // 8 x s16 hundredths

// WorkLimit: nonzero runs the wheel work stage, the dynamics' last.
constexpr uint32_t kWorkLimit = 0x80093e74;

// The rolling-drag curve over speed, a LongCurve on the parameter cells.
constexpr uint32_t kRollingDragCurve = 0x800bf560;

// The drive train's jump tables, one word per drive layout 0..4.
constexpr uint32_t kDriveLayouts = 5;
constexpr uint32_t kLayoutRoles = 0x8008e018;        // which axles the engine drives
constexpr uint32_t kLayoutEngagedSplit = 0x8008e030;  // torque split, clutch engaged
constexpr uint32_t kLayoutClutchAxle = 0x8008e048;   // the axle an engaging clutch meets
constexpr uint32_t kLayoutEngagingSplit = 0x8008e060;  // torque split, clutch engaging

// Their case labels.
constexpr uint32_t kRolesRear = 0x80059f8c;          // axle_drive (0, 8)
constexpr uint32_t kRolesFront = 0x80059f98;         // (8, 0)
constexpr uint32_t kRolesFrontCoupled = 0x80059fa8;  // (8, 4)
constexpr uint32_t kRolesRearCoupled = 0x80059fb8;   // (4, 8)
constexpr uint32_t kSplitSensing = 0x8005a04c;       // by the axles' speed difference
constexpr uint32_t kClutchAxleRear = 0x8005a1f0;
constexpr uint32_t kClutchAxleFront = 0x8005a210;
constexpr uint32_t kSplitFront = 0x8005a480;    // all to axle 0
constexpr uint32_t kSplitViscous = 0x8005a4b4;  // the viscous coupling's share to axle 1
constexpr uint32_t kSplitRear = 0x8005a4ec;     // all to axle 1
constexpr uint32_t kSplitGain = 0x8005a520;     // coupling_gain to axle 0, the rest to axle 1

// ---------------------------------------------------------------------------
// Engine speed, gear selection and wheel work.

// The axle that drives the engine with the clutch in, one word per drive
// layout 0..4, and its case labels.
constexpr uint32_t kLayoutEngineAxle = 0x8008e078;
constexpr uint32_t kEngineAxleRear = 0x8005b558;   // axle_speed[1]
constexpr uint32_t kEngineAxleFront = 0x8005b578;  // axle_speed[0]

// The wheels whose slip allows an upshift by rpm, one word per drive layout
// 0..4, and its case labels.
constexpr uint32_t kLayoutUpshiftWheels = 0x8008e090;
constexpr uint32_t kUpshiftRear = 0x80067b2c;   // wheel 2, else 3
constexpr uint32_t kUpshiftAll = 0x80067b6c;    // wheels 2, 3, then 0, 1
constexpr uint32_t kUpshiftFront = 0x80067bb4;  // wheel 0, else 1

// The wheel work's range (s32 cells of the image after kWorkLimit): its
// knee, its lower end and the loss of load scale at each, and the scale
// under which the work latches the car's status bits.
constexpr uint32_t kWorkLossAtLimit = 0x80093e78;
constexpr uint32_t kWorkWarnScale = 0x80093e7c;
constexpr uint32_t kWorkLowLimit = 0x80093e80;
constexpr uint32_t kWorkLossAtLow = 0x80093e84;
constexpr uint32_t kWorkKnee = 0x80093e88;
constexpr uint32_t kWorkLossAtKnee = 0x80093e8c;

// ---------------------------------------------------------------------------
// Lateral dynamics.

// The surface grip factors by drag_class (s16 4.12) that the wheels' grip
// weights and the side-slip force take: the parameter cells of table B.
constexpr uint32_t kSurfaceGrip = kParamTableB;

// ---------------------------------------------------------------------------
// Per-car loop and player control shaping.

// The share of the air drag left at full slipstream (s32 4.12).
constexpr uint32_t kSlipstreamDrag = kParamRatio;

// Digital steering's spring, damper and extra centring (while no steering
// is asked for): the three whole-unit parameter cells, s32 4.12 gains.
constexpr uint32_t kSteerSpringGain = kParamWhole;
constexpr uint32_t kSteerDampingGain = kParamWhole + 4;
constexpr uint32_t kSteerCentringGain = kParamWhole + 8;

// Analogue steering over the input's magnitude (a ShortCurve of the image),
// for pads whose analogue flags ask for it.
constexpr uint32_t kSteerResponseCurve = 0x80093f40;

// PedalRates: per-frame ramp steps of the digital pedals, u16, a row of two
// entries (car indices 0 and 1) per step; the rows' offsets follow.
constexpr uint32_t kPedalRates = 0x80093f4c;
constexpr uint32_t kThrottleRise = 0, kThrottleFall = 4;
constexpr uint32_t kBrakeRise = 8, kBrakeFall = 12;
constexpr uint32_t kExtraBrakeRise = 16, kExtraBrakeFall = 20;

// Wheel ground, body attitude and suspension passes.

// The surface bump's strength by surface kind (drag_class), s16: the
// parameter set-up's table A, read with the kind as it comes, unbounded.
constexpr uint32_t kBumpStrength = kParamTableA;

// The follow yaw's spring and damper, a pair of s32 each in the image,
// chosen by the index byte the race set-up writes (0 or 1).
constexpr uint32_t kFollowYawIndex = 0x80093c83;
constexpr uint32_t kFollowYawStiffness = 0x8008df54;
constexpr uint32_t kFollowYawDamping = 0x8008df60;
