// CarObject: the part of a CarRecord from record +40 to its end, whose
// address the physics, AI, contact and course routines receive and from
// which they address every car field. Offsets here are from the object's
// start: record offset = object offset + 40 (kCarObject). Four 68-byte wheel
// blocks (kWb*) lie in it, and two 76-byte AxleSuspension records (kSusp*).
//
// Widths in the comments: s8 .. u32 as the console stores them
// (little-endian); 4.12 fixed point unless said otherwise; angles 4,096 units
// a turn. Per-axle pairs are indexed j = 0 front (steered, wheels 0 and 1),
// 1 rear (wheels 2 and 3); wheels 0 and 2 are on the left. A pair's second
// element follows at the element's width.
//
// The names are the physics'. The race code (start-up, race logic, AI, HUD)
// reads some of these offsets as something else; its readings are listed at
// the end, for the record header's names to keep to one place.
#pragma once

#include "game/common/cars/race_entry.h"

#include <cstdint>

constexpr uint32_t kCarObject = 40;  // the object's start in its CarRecord

// The object of car i of the race (six records from kCars).
constexpr uint32_t car_object(uint32_t i) { return kCars + kCarSize * i + kCarObject; }

// --- Controls, timers, readouts, status (+0 .. +59) ---
constexpr uint32_t kObjScrape = 1;            // s8 wall or contact scrape -64..64, 0 none
constexpr uint32_t kObjHitLevel = 2;          // u16 contact_level held during a hit
constexpr uint32_t kObjStepTime = 4;          // s32 the frame's time step, 16.16
constexpr uint32_t kObjStepInverse = 8;       // s32 FrameRate << 24 / time_factor
constexpr uint32_t kObjHoldTimer = 12;        // u16 frames held with first gear forced
constexpr uint32_t kObjSteerAngle = 14;       // s16 front wheels' steer angle
constexpr uint32_t kObjThrottleRequest = 16;  // s16 asked for by controls or AI, 4096 full
constexpr uint32_t kObjThrottle = 18;         // s16 used by the dynamics
constexpr uint32_t kObjBrakeRequest = 20;     // s16 asked for, 4096 full
constexpr uint32_t kObjBrakeAxle = 22;        // 2 x s16 brake demand of axle j
constexpr uint32_t kObjSteerRate = 26;        // s16 rate of the digital steering
constexpr uint32_t kObjGear = 32;             // u8 0 reverse, 1 .. gear_count forward
constexpr uint32_t kObjWallHit = 33;          // u8 corner mask of the frame's wall test
constexpr uint32_t kObjHitTimer = 34;         // s16 raised to FrameRate by car contact
constexpr uint32_t kObjSpeed = 36;            // s16 speed readout
constexpr uint32_t kObjRpm = 38;              // s16 rpm readout, at least idle_rpm - 1
constexpr uint32_t kObjYawLag = 40;           // s16 angle difference (body_yaw, follow_yaw)
constexpr uint32_t kObjContactLevel = 42;     // s16 the frame's contact intensity, at most 4096
constexpr uint32_t kObjBoostLevel = 48;       // u16 larger of the two boost stage values
constexpr uint32_t kObjLiftOffState = 50;     // s16 0 idle; boost captured under 2048; -1 to 3072
constexpr uint32_t kObjSteerLimitLow = 52;    // s16 the frame's lower limit of steer_angle
constexpr uint32_t kObjSteerLimitHigh = 54;   // s16 its upper limit
constexpr uint32_t kObjLapCount = 56;         // s16 laps counted
constexpr uint32_t kObjStatusFlags = 58;      // u8
constexpr uint32_t kStatusLapAhead = 0x02;    //   lap count already one ahead of course_progress
constexpr uint32_t kStatusWorkLatchA = 0x04;  //   latched by the wheel work stage
constexpr uint32_t kStatusWorkLatchB = 0x08;  //   latched by the wheel work stage
constexpr uint32_t kStatusOffSurface = 0x10;  //   a wheel off the surface (wheel ground passes)

// --- Position, body axes, ground frame (+60 .. +131) ---
constexpr uint32_t kObjPosition = 60;  // 3 x s32: +60, +64 ground plane, +68 height (up positive)
constexpr uint32_t kObjAxisLong = 72;  // 3 x s16 + 2 body forward unit vector (rotation matrix row)
constexpr uint32_t kObjAxisLat = 80;   // 3 x s16 + 2 body lateral unit vector
constexpr uint32_t kObjAxisUp = 88;    // 3 x s16 + 2 body up unit vector
constexpr uint32_t kObjAxisStride = 8;        // between the rows above
constexpr uint32_t kObjGroundPoint = 96;      // 3 x s32 position x, y and the ground height (+104)
constexpr uint32_t kObjGroundAxisLong = 108;  // 3 x s16 forward row of the ground-plane matrix
constexpr uint32_t kObjGroundAxisLat = 116;   // 3 x s16 lateral row
constexpr uint32_t kObjGroundAxisUp = 124;    // 3 x s16 up row

// --- The four wheel blocks (+132 .. +403) ---
constexpr uint32_t kObjWheel = 132;  // wheel w at +132 + 68 w
constexpr uint32_t kWheelBlockSize = 68;
constexpr uint32_t kWheels = 4;
constexpr uint32_t obj_wheel(uint32_t car, uint32_t w) {
  return car + kObjWheel + kWheelBlockSize * w;
}

// Wheel block fields; a per-axle value is written to both wheels of its axle.
constexpr uint32_t kWbContact = 0;            // u8 1 in contact, 0 out
constexpr uint32_t kWbWheelEffect = 1;        // u8 visual effect level
constexpr uint32_t kWbWheelSound = 2;         // u8 sound level
constexpr uint32_t kWbSlipByte = 3;           // s8 axle slip ratio / 32, -128..127
constexpr uint32_t kWbSuspExtension = 4;      // s16 extension clamped to the axle limits
constexpr uint32_t kWbSpinAngle = 6;          // u16 wheel spin angle 0..4095
constexpr uint32_t kWbGroundOffsetA = 8;      // s16 wheel offset from position along ground axis 0
constexpr uint32_t kWbGroundOffsetB = 10;     // s16 along ground axis 1
constexpr uint32_t kWbHeightOffset = 12;      // s16 mount height above the reference point
constexpr uint32_t kWbPointHeight = 14;       // s16 the wheel point's height, extension not taken off
constexpr uint32_t kWbGroundHeight = 16;      // s32 smoothed ground height under the wheel
constexpr uint32_t kWbContactWeight = 20;     // s32 spring + damper + preload, not below 0
constexpr uint32_t kWbWheelLoad = 24;         // s32 grip weight: the grip stages' load
constexpr uint32_t kWbSideWeight = 28;        // s32 load weight (vertical load, scaled)
constexpr uint32_t kWbSlipMagnitude = 32;     // u16 absolute axle slip ratio
constexpr uint32_t kWbLatForceAbs = 34;       // s16 magnitude of the side force, at most 32767
constexpr uint32_t kWbWheelWork = 36;         // s32 running total of the tyre's work
constexpr uint32_t kWbLoadScale = 40;         // s16 4.12 scale on the vertical load
constexpr uint32_t kWbWorkStep = 42;          // u8 this frame's wheel_work increment, at most 255
constexpr uint32_t kWbWorkLevel = 43;         // s8 level of wheel_work -128..127
constexpr uint32_t kWbDragClass = 44;         // u8 surface class: indexes 0x80093e90, 0x80093ea0
constexpr uint32_t kWbSurfaceByte = 45;       // u8 second surface byte of the ground
constexpr uint32_t kWbSpeedWeight = 46;       // s16 0..4096 rate of the effect timer
constexpr uint32_t kWbWheelSlip = 48;         // s16 slip ratio of the wheel's axle, 4.12
constexpr uint32_t kWbLoadGrip = 50;          // s16 the axle's load curve at wheel_slip
constexpr uint32_t kWbSurfaceBump = 52;       // s16 subtracted from the mount-to-ground gap
constexpr uint32_t kWbWheelEffectTimer = 54;  // u16 fires at 34
constexpr uint32_t kWbExtensionSpeed = 56;    // s32 extension change x step_inverse / 4096
constexpr uint32_t kWbSpringForce = 60;       // s32 (-preload out of contact)
constexpr uint32_t kWbDamperForce = 64;       // s32

// --- Set-up block (+404 .. +1675), filled once per car and race ---
constexpr uint32_t kObjSetup = 404;              // where the set-up computation's block starts
constexpr uint32_t kObjBodyFront = 404;          // s32 reference point to the body box's front
constexpr uint32_t kObjBodyRear = 408;           // s32 to its rear (positive)
constexpr uint32_t kObjBodyWidth = 412;          // s16 full width of the body box
constexpr uint32_t kObjBodyHeight = 414;         // s16 vertical extent for the pair proximity test
constexpr uint32_t kObjFrontAxleArm = 416;       // s16 lever arm of the front axle
constexpr uint32_t kObjRearAxleArm = 418;        // s16 centre of mass to rear axle
constexpr uint32_t kObjWheelbase = 420;          // s16
constexpr uint32_t kObjTrackWidth = 422;         // s16
constexpr uint32_t kObjCgFraction = 424;         // s16 centre of mass, 0 front axle .. 4096 rear
constexpr uint32_t kObjFrontWeightShare = 426;   // s16 4096 = all on the front axle
constexpr uint32_t kObjFrontHalfTrack = 428;     // s16 lateral distance of wheels 0, 1
constexpr uint32_t kObjRearHalfTrack = 430;      // s16 of wheels 2, 3
constexpr uint32_t kObjSetupOption = 432;        // u8 set-up option (GarageCarRecord +94)
constexpr uint32_t kObjRollTransferGain = 434;   // s16
constexpr uint32_t kObjPitchTransferGain = 436;  // s16 factor of (long_force - long_force_extra)
constexpr uint32_t kObjHeightMean = 438;         // s16
constexpr uint32_t kObjHeightFront = 440;        // s16
constexpr uint32_t kObjHeightRear = 442;         // s16
constexpr uint32_t kObjBodyMass = 444;           // s32 (the drive train reads its low halfword)
constexpr uint32_t kObjSideInverseMass = 448;    // s32 4.12 side force -> acceleration
constexpr uint32_t kObjHeaveGain = 452;          // s32 summed loads -> vertical velocity
constexpr uint32_t kObjAngleTermA = 456;         // s16 byte degrees x 4096 / 360
constexpr uint32_t kObjAngleTermB = 458;         // s16 byte degrees x 4096 / 360
constexpr uint32_t kObjAngleLimitCurve = 460;    // ShortCurve; points at +472 (6 x s16) and +484
constexpr uint32_t kObjPeakGripAngle = 496;      // s16 at most 341
constexpr uint32_t kObjAngleTermC = 498;         // s16 byte x 40960 / 360
constexpr uint32_t kObjInverseYawInertia = 500;  // s32 4.12 yaw moment -> yaw acceleration
constexpr uint32_t kObjPitchGain = 504;          // 2 x s32 front, rear
constexpr uint32_t kObjRollGain = 512;           // 2 x s32 front, rear
constexpr uint32_t kObjEngineTorqueCurve = 520;  // LongCurve over engine speed
constexpr uint32_t kObjRevLimitRpm = 660;        // u16
constexpr uint32_t kObjIdleRpm = 662;            // u16
constexpr uint32_t kObjEngineDragCoeff = 664;    // s32 4.12 friction_torque = engine_speed x coeff
constexpr uint32_t kObjBoostStageEnable = 672;   // 2 x s16 nonzero: boost stage t simulated
constexpr uint32_t kObjBoostStageGain = 676;     // 2 x s32 follow rate of stage t
constexpr uint32_t kObjBoostMode = 692;          // s16 nonzero: torque through the boost model
constexpr uint32_t kObjSuspension = 696;         // 2 x AxleSuspension, front then rear
constexpr uint32_t kAxleSuspensionSize = 76;
constexpr uint32_t kObjTopSpeed = 848;             // s32 m/s 4.12 (1138 = 1 km/h)
constexpr uint32_t kObjCorneringCurveFront = 852;  // ShortCurve over slip angle
constexpr uint32_t kObjCorneringCurveRear = 896;   // ShortCurve; points at +908, +924
// 2 x ShortCurve, 64 bytes apart: grip factor of axle j over the slip ratio
constexpr uint32_t kObjGripCurve = 940;
constexpr uint32_t kObjGripCurveStride = 64;
constexpr uint32_t kObjUpshiftGripFront = 1000;    // s16 wheel_slip threshold, wheels 0, 1
constexpr uint32_t kObjGripPeakPosFront = 1002;    // s16 x of the largest positive grip
constexpr uint32_t kObjUpshiftGripRear = 1064;     // s16
constexpr uint32_t kObjGripPeakPosRear = 1066;     // s16
constexpr uint32_t kObjLoadCurveFront = 1068;      // ShortCurve side-force limit over wheel_slip
constexpr uint32_t kObjLoadCurveRear = 1104;       // ShortCurve
constexpr uint32_t kObjSideLoadCurveFront = 1140;  // load curve of the side-slip force
constexpr uint32_t kObjSideLoadCurveRear = 1176;
constexpr uint32_t kObjLoadTermA = 1212;           // s32
constexpr uint32_t kObjLoadTermB = 1216;           // s32
constexpr uint32_t kObjSideSlipCurveFront = 1220;  // ShortCurve over speed / 8; points +1232
constexpr uint32_t kObjSideSlipCurveRear = 1264;   // ShortCurve; points at +1276, +1292
constexpr uint32_t kObjGripLoadCurveFront = 1308;  // LongCurve grip weight over load
constexpr uint32_t kObjGripLoadCurveRear = 1352;   // LongCurve
constexpr uint32_t kObjCamberCurveFront = 1396;    // ShortCurve; points at +1408, +1416 (4 x s16)
constexpr uint32_t kObjCamberCurveRear = 1424;     // ShortCurve; points at +1436, +1444
constexpr uint32_t kObjPlacementOffset = 1452;    // s32 placement moved back along the forward axis
constexpr uint32_t kObjCamberFront = 1456;        // s16 static camber of the front wheels
constexpr uint32_t kObjCamberRear = 1458;         // s16
constexpr uint32_t kObjDriveLayout = 1460;        // u8 0..4
constexpr uint32_t kObjGearboxMode = 1461;        // u8 0 automatic, 1 manual
constexpr uint32_t kObjGearCount = 1462;          // u8 forward gears
constexpr uint32_t kObjHandbrakeDeclutch = 1463;  // u8 1: no clutch with extra brake 4096
constexpr uint32_t kObjCouplingGain = 1464;       // s32 4.12 torque split and viscous coupling gain
constexpr uint32_t kObjClutchEngageRpm = 1468;    // u16
constexpr uint32_t kObjUpshiftRpm = 1470;         // 5 x u16 gear g at +2g
constexpr uint32_t kObjDownshiftRpm = 1480;       // 5 x u16
constexpr uint32_t kObjGearTorqueRatio = 1496;    // s32 x gear, 4.12
constexpr uint32_t kObjGearRatio = 1528;          // 8 x s32 4.12, g = 0 reverse
constexpr uint32_t kObjWheelRadius = 1560;        // 2 x s16 4.12
constexpr uint32_t kObjWheelRadiusInverse = 1564;   // 2 x s16 wheel turn per unit of travel
constexpr uint32_t kObjEngineRevGain = 1572;        // s32 4.12 engine speed change, clutch slipping
constexpr uint32_t kObjClutchCapacityShift = 1576;  // s16 clutch torque in state 3
constexpr uint32_t kObjClutchCapacity = 1578;       // s16 clutch torque in state 2
constexpr uint32_t kObjAxleInertia = 1580;          // 2 x s16 inertia divisor, coupled or braked
constexpr uint32_t kObjGearDriveGain = 1584;        // s32 x gear
constexpr uint32_t kObjAxleMass = 1616;             // 2 x s16 mass term of a free-rolling axle
constexpr uint32_t kObjBrakeGain = 1620;            // 2 x s32 brake torque of axle j at full demand
constexpr uint32_t kObjExtraBrakeGain = 1628;       // s32 axle-1 torque of the second brake input
constexpr uint32_t kObjBrakeMassRatio = 1632;       // s32
constexpr uint32_t kObjSetupTerm = 1636;            // 2 x s32
constexpr uint32_t kObjBodyWeight = 1644;           // s32 body_mass x 9.8
constexpr uint32_t kObjSprungLoadFront = 1648;      // s32
constexpr uint32_t kObjSprungLoadRear = 1652;       // s32
constexpr uint32_t kObjAirDragCoeff = 1656;         // s32
constexpr uint32_t kObjAirLoadCoeff = 1660;         // 2 x s32 4.12 speed-squared load of axle j
constexpr uint32_t kObjWorkSideGain = 1668;         // 2 x s16
constexpr uint32_t kObjWorkSlipGain = 1672;         // 2 x s16

// --- Dynamics, attitude, contact and race-order state (+1676 .. +1983) ---
constexpr uint32_t kObjClearedSize = 1984;      // the single-car set-up clears +0 .. +1983
constexpr uint32_t kObjFollowYaw = 1676;        // s16 angle following body_yaw
constexpr uint32_t kObjFollowYawRate = 1678;    // s16
constexpr uint32_t kObjFullTorque = 1680;       // s32 full-throttle torque at engine_speed
constexpr uint32_t kObjFrictionTorque = 1684;   // s32 engine friction torque at engine_speed
constexpr uint32_t kObjCountdownActive = 1688;  // u8 1 while the start countdown runs
constexpr uint32_t kObjDriverKind = 1689;   // s8 0 player, 2 computer, 4 fixed body and ai_mode 7
constexpr uint32_t kObjAirborne = 1690;     // u8 all four wheels out of contact
constexpr uint32_t kObjClutchState = 1691;  // u8 0 open, 1 on, 2 from request, 3 after a shift
constexpr uint32_t kObjExtraBrakeInput = 1692;  // s16 second brake demand on axle 1
constexpr uint32_t kObjBottomMask = 1694;       // u8 bits 0-3 wheels bottomed, 4-7 pass 1's mask
constexpr uint32_t kObjLineSlot = 1695;         // s8 racing-line point aligning a held car
constexpr uint32_t kObjAiMode = 1696;           // u8 nonzero AI drives; 7 holds the car
constexpr uint32_t kObjRacePosition = 1697;     // u8 1-based place in the race order
constexpr uint32_t kObjStepMark = 1698;         // u8 per-frame mark
constexpr uint32_t kObjShiftLatch = 1699;       // u8 1 after a manual shift until released
constexpr uint32_t kObjTimeFactor = 1702;       // s16 4096 = 1.0: scales the time step
constexpr uint32_t kObjPaceAdjust = 1704;       // s16 pace handed to the AI corner speed
constexpr uint32_t kObjHitCorner = 1706;  // u8 footprint corner 0..3 of the latest move's first hit
constexpr uint32_t kObjVelocity = 1712;   // 3 x s32, the axes of position
constexpr uint32_t kObjForwardSpeed = 1724;     // s32 along the body's forward axis
constexpr uint32_t kObjSideSpeedCentre = 1728;  // s32 sideways speed of the car centre
constexpr uint32_t kObjAxleSpeed = 1732;        // 2 x s32 rotational speed of axle j, speed units
constexpr uint32_t kObjTravelAngle = 1740;      // 2 x s16 direction of travel of axle j
constexpr uint32_t kObjCorneringForce = 1744;   // 2 x s32
constexpr uint32_t kObjLatForce = 1752;         // 2 x s32 side-slip force
constexpr uint32_t kObjTractionForce = 1760;    // 2 x s32
constexpr uint32_t kObjBrakingForce = 1768;     // 2 x s32
constexpr uint32_t kObjCorneringLoad = 1776;    // 2 x s16 0..4096
constexpr uint32_t kObjShakeLevel = 1782;       // u8 0..255
constexpr uint32_t kObjShakePulse = 1783;       // u8
constexpr uint32_t kObjAxleDrive = 1784;        // 2 x u8 role bits of axle j:
constexpr uint32_t kAxleDriven = 0x08;
constexpr uint32_t kAxleCoupled = 0x04;
constexpr uint32_t kAxleBraked = 0x02;
constexpr uint32_t kAxleOffGround = 0x01;
constexpr uint32_t kObjBodyPitch = 1786;       // s16 -512..512
constexpr uint32_t kObjBodyRoll = 1788;        // s16 -512..512
constexpr uint32_t kObjBodyYaw = 1790;         // s16 kept in (-4096, 4096)
constexpr uint32_t kObjYawRate = 1792;         // s32
constexpr uint32_t kObjBodyPitchRate = 1796;   // s32
constexpr uint32_t kObjBodyRollRate = 1800;    // s32
constexpr uint32_t kObjCourseProgress = 1804;  // s32 distance along the course within the lap
constexpr uint32_t kObjAheadWarning = 1808;    // s32 4096, 2048, 1024 or 0
constexpr uint32_t kObjNeighbour = 1812;  // 8 x u8 neighbour map: 2 a car's body, 1 adjacent corner
constexpr uint32_t kObjSlipstream = 1820;       // s16 0..4096
constexpr uint32_t kObjSlipstreamLevel = 1822;  // s16 0..4096 build-up
// 2 banks x 4 corners x 2 s32 ground coordinates: corner c of bank b at +32 b + 8 c
constexpr uint32_t kObjBodyCorner = 1824;
constexpr uint32_t kObjCornerBankSize = 32;
constexpr uint32_t kObjEngineSpeed = 1888;     // s32 rev/s 4.12
constexpr uint32_t kObjSectionIndex = 1892;    // s32 course section
constexpr uint32_t kObjLongForceInput = 1896;  // s16 speed-squared force against the travel
constexpr uint32_t kObjGroundPitch = 1900;     // s16
constexpr uint32_t kObjGroundRoll = 1902;      // s16
constexpr uint32_t kObjAxleAirLoad = 1904;     // 2 x s32 speed-squared load on axle j
constexpr uint32_t kObjDriveMode = 1912;       // u8 AI driving mode; 4 leaves the contact passes
constexpr uint32_t kObjLongAccel = 1924;       // s32 cleared by the dynamics body
constexpr uint32_t kObjSideAccel = 1928;       // s32
constexpr uint32_t kObjSideSpeed = 1932;       // 2 x s32 sideways speed of axle j
constexpr uint32_t kObjLongForceExtra = 1940;  // s32 wall reaction; cleared by the dynamics body
constexpr uint32_t kObjLatForceExtra = 1944;   // s32 wall reaction; cleared by the dynamics body
constexpr uint32_t kObjLongForce = 1948;       // s32 the frame's sum; cleared by the dynamics body
constexpr uint32_t kObjBoostRatio = 1952;      // s16 effective throttle of the boost model
constexpr uint32_t kObjBoostTorque = 1954;     // s16
constexpr uint32_t kObjBoostStage = 1956;      // 2 x s16 lagged engine speed of stage t (rpm)
constexpr uint32_t kObjOrderFixed = 1960;      // u8 never overtaken, not moved
constexpr uint32_t kObjCornerBank = 1961;      // u8 body_corner bank of the current corners
constexpr uint32_t kObjRevLimiter = 1962;      // u8
constexpr uint32_t kObjContactOff = 1963;      // u8 no car-to-car contact
constexpr uint32_t kObjEffectTimer = 1965;     // u8 counts down to 0; 255 stays
constexpr uint32_t kObjInputLevels = 1966;    // u8 low nibble throttle side, high nibble brake side
constexpr uint32_t kObjRoughDistance = 1968;  // s32 saturates at 0x7fffffff
constexpr uint32_t kObjHitTangent = 1972;     // 2 x s16 4.12 wall tangent of the latest hit
constexpr uint32_t kObjOverlapPush = 1976;    // 2 x s32 push along the two ground axes

// --- Wheel points and placement for the scene (+1984 .. +2299) ---
// 4 x 24 bytes: +0 3 x s32 world position; s16 offsets +12 lateral, +14 vertical, +16 along
constexpr uint32_t kObjWheelPoint = 1984;
constexpr uint32_t kObjWheelSoundSum = 2182;            // s16 32 x the wheels' sound levels
constexpr uint32_t kObjPlacementPosition = 2188;        // 3 x s32 course coordinates
constexpr uint32_t kObjPlacementAngles = 2200;          // 3 x s16; heading at +2202
constexpr uint32_t kObjPlacementMatrix = 2208;          // 3 x 3 s16
constexpr uint32_t kObjGroundPlacementPosition = 2228;  // 3 x s32
constexpr uint32_t kObjGroundPlacementMatrix = 2248;    // 3 x 3 s16
constexpr uint32_t kObjPreviousPlacement = 2268;        // 3 x s32
constexpr uint32_t kObjPlacementMove = 2280;  // 3 x s32 placement_position - previous_placement
constexpr uint32_t kObjModelPtr = 2296;       // u32 the car's model record, 0 none

// --- Race start: the state reset's one field no other area names ---
constexpr uint32_t kObjResetWord = 28;  // s32 cleared with the controls at every state reset

// AxleSuspension: suspension parameters of one axle, filled by the set-up.
constexpr uint32_t kSuspMinExtension = 0;        // s16 below it the wheel bottoms out
constexpr uint32_t kSuspMaxExtension = 2;        // s16 above it the wheel leaves the ground
constexpr uint32_t kSuspExtensionOffset = 4;     // s16 added to every computed extension
constexpr uint32_t kSuspStaticDeflection = 6;    // s16 spring compression under the sprung load
constexpr uint32_t kSuspSpringRate = 8;          // s32 4.12
constexpr uint32_t kSuspCompressKneeSpeed = 12;  // s32 the damper's second segment starts
constexpr uint32_t kSuspExtendKneeSpeed = 16;
constexpr uint32_t kSuspCompressKneeForce = 20;
constexpr uint32_t kSuspExtendKneeForce = 24;
constexpr uint32_t kSuspCompressDampingLow = 28;  // s32 4.12 below the knee
constexpr uint32_t kSuspExtendDampingLow = 32;
constexpr uint32_t kSuspCompressLimitSpeed = 36;  // s32 from it the force stays constant
constexpr uint32_t kSuspExtendLimitSpeed = 40;
constexpr uint32_t kSuspCompressLimitForce = 44;
constexpr uint32_t kSuspExtendLimitForce = 48;
constexpr uint32_t kSuspCompressDampingHigh = 52;  // s32 4.12 between knee and limit
constexpr uint32_t kSuspExtendDampingHigh = 56;
constexpr uint32_t kSuspAntiRollRate = 60;     // s32 4.12
constexpr uint32_t kSuspProgressiveRate = 64;  // s32 4.12 extra spring force below zero extension
constexpr uint32_t kSuspWheelMass = 68;        // s32 the parameter byte itself
constexpr uint32_t kSuspPreload = 72;          // s32 added to the wheel's ground load

// The race code's readings of the same offsets, where they differ from the
// physics' (object offsets; the record's are 40 higher):
//   +12 pit-stop countdown           +14 steering -512..512
//   +16 throttle as applied          +18 throttle command
//   +20 brake as applied             +22, +24 front and rear brake command
//   +33 contact bits                 +58 progress flags (bits 0-4 its own)
//   wheel +0 contact count           wheel +1 skid intensity (128 up smokes)
//   +1212 AI base grip term          +1216 grip gain per radius
//   +1460 traction state             +1470 engine-speed limit
//   +1560, +1562 wheel divisors      +1632 braking capacity
//   +1690 hold the steering straight +1691 traction reduction active
//   +1695 pit-box point index        +1696 AI state (7 parked)
//   +1697 order value                +1698 no speed message
//   +1740 pursuit steering offset    +1782, +1783 the pad's two vibration motors
//   +1808 look for a neighbouring line
//   +1892 the current section's address (the physics keeps its index)
//   +1912 racing line 0..6           +1960 finish flag
//   +1965 message time               +1968 dirt counter
//   +2182 wheels in ground contact

// The race's drawing, engine sound and cameras name some of these fields by
// their record offsets; both names must keep to one place.
static_assert(kCarObject + kObjSteerAngle == kCarSteer);
static_assert(kCarObject + kObjBrakeRequest == kCarSwapPalettes);
static_assert(kCarObject + kObjHitTimer == kCarOneShot);
static_assert(kCarObject + kObjRpm == kCarEngineSpeed);
static_assert(kCarObject + kObjContactLevel == kCarOneShotScale);
static_assert(kCarObject + kObjBoostLevel == kCarNoise24);
static_assert(kCarObject + kObjWheel + kWbSpinAngle == kCarWheelSpin);
static_assert(kWheelBlockSize == kCarWheelSpinStep);
static_assert(kCarObject + kObjWheel + kWbSurfaceByte == kCarPaintSelector);
static_assert(kCarObject + kObjCamberFront == kCarWheelTilt);
static_assert(kCarObject + kObjRoughDistance == kCarDamping);
static_assert(kCarObject + kObjWheelPoint == kCarWheels);
static_assert(kCarObject + kObjWheelSoundSum == kCarNoise21);
static_assert(kCarObject + kObjPlacementPosition == kCarPlacement);
static_assert(kCarObject + kObjGroundPlacementPosition == kCarSecondPlacement);
static_assert(kCarObject + kObjPlacementMove == kCarMovement);
static_assert(kCarObject + kObjModelPtr == kCarModel);
static_assert(kObjWheel + kWheels * kWheelBlockSize == kObjSetup);
static_assert(kObjSuspension + 2 * kAxleSuspensionSize == kObjTopSpeed);
static_assert(kSuspPreload + 4 == kAxleSuspensionSize);

// ---------------------------------------------------------------------------
// The set-up block's curve point rows (object offsets; each curve's header
// is named above) and the driver kinds the set-up and the kind setters know.

// Tuning curves: x row, y row; the rows hold the parameter block's most
// points (the side-slip rows have room for eight).
constexpr uint32_t kObjAngleLimitXs = 472, kObjAngleLimitYs = 484;
constexpr uint32_t kObjCorneringFrontXs = 864, kObjCorneringFrontYs = 880;
constexpr uint32_t kObjCorneringRearXs = 908, kObjCorneringRearYs = 924;
constexpr uint32_t kObjSideSlipFrontXs = 1232, kObjSideSlipFrontYs = 1248;
constexpr uint32_t kObjSideSlipRearXs = 1276, kObjSideSlipRearYs = 1292;
constexpr uint32_t kObjGripLoadFrontXs = 1320, kObjGripLoadFrontYs = 1336;  // s32 points
constexpr uint32_t kObjGripLoadRearXs = 1364, kObjGripLoadRearYs = 1380;
constexpr uint32_t kObjCamberFrontXs = 1408, kObjCamberFrontYs = 1416;
constexpr uint32_t kObjCamberRearXs = 1436, kObjCamberRearYs = 1444;
// Axle grip curves: per axle one x row of 12 entries serves the grip, load
// and side-load curves; the rear's grip rows lie kObjGripCurveStride on.
constexpr uint32_t kObjGripXs = 952, kObjGripYs = 976;  // + kObjGripCurveStride j
constexpr uint32_t kObjGripXsSize = 12;
constexpr uint32_t kObjLoadYsFront = 1080, kObjLoadYsRear = 1116;
constexpr uint32_t kObjSideLoadYsFront = 1152, kObjSideLoadYsRear = 1188;

// driver_kind values with rules of their own.
constexpr int32_t kDriverKindPlayer = 0;    // the requested gearbox mode, ai_mode 0
constexpr int32_t kDriverKindComputer = 2;  // automatic, ai_mode 0, the preset's grip tables
constexpr int32_t kDriverKindFixed = 4;     // fixed body, automatic, ai_mode 7
constexpr uint32_t kAiModeHeld = 7;

// ---------------------------------------------------------------------------
// The car contact's pair proximity: the neighbour map's cells (from
// kObjNeighbour), where the other car of a close pair stands in this car's
// frame: ahead, beside or behind, on the minus or plus side of axis_lat.
constexpr uint32_t kObjNeighbourCells = 8;
constexpr uint32_t kCellAhead = 0;
constexpr uint32_t kCellAheadMinus = 1;
constexpr uint32_t kCellAheadPlus = 2;
constexpr uint32_t kCellBesideMinus = 3;
constexpr uint32_t kCellBesidePlus = 4;
constexpr uint32_t kCellBehindMinus = 5;
constexpr uint32_t kCellBehindPlus = 6;
constexpr uint32_t kCellBehind = 7;
// The values a cell takes: the other car's body box, or the corner beside it.
constexpr uint32_t kCellBody = 2, kCellCorner = 1;
constexpr uint32_t kDriveModeApart = 4;  // drive_mode: the car takes no part in car contact
