// CarRecord, one car of the race (3,380 bytes, six from kCars), beyond the
// fields the car drawing and the engine sound already name in
// game/common/cars/race_entry.h. The record's car object starts at +40: the
// physics, AI and course routines take that address; car_object.h names its
// fields in the physics' terms, at the object's offsets. Offsets here are the
// record's; each area adds its fields in a block of its own.
#pragma once

#include "game/common/cars/race_entry.h"
#include "game/tamain/car_object.h"

#include <cstdint>

// ---------------------------------------------------------------------------
// Race initialisation, race order and car loading.

// Before the car object.
constexpr uint32_t kCarOrderNext = 4;       // next CarRecord of the race order list, 0 ends it
constexpr uint32_t kCarStandingNext = 8;    // next of the second list (order snapshot or points)
constexpr uint32_t kCarDriven = 1;          // kCarFlags bit 0: the car is driven in this run
constexpr uint32_t kCarIndex = kCarEntry;   // int16 0..5: also its RaceEntry's and parameter block's
constexpr uint32_t kCarSection = kCarCourseSection;  // the course section, passed on as a word
constexpr uint32_t kCarControlSource = 24;  // int16 where its controls come from (below)
constexpr uint32_t kCarPlayerSlot = kCarKind;  // int16: 1 first player, 2 second, 3 stored stream, 0 other
constexpr uint32_t kCarStream = 28;         // address of its ControlStream, 0 none
constexpr uint32_t kCarFinishTime = 32;     // 0xFFFFFFFF until it finishes: the race order's key
constexpr uint32_t kCarPosition = 36;       // int16 race position, 0 first
constexpr uint32_t kCarPoints = 38;         // int16 event points

// Inside the car object's parameter area, set up by the race-object set-up.
constexpr uint32_t kCarHalfTrack = 468;     // int16 wheels 0-1, then wheels 2-3
constexpr uint32_t kCarWheelDivisor = 1600; // int16 wheels 0-1, then wheels 2-3
constexpr uint32_t kCarWheelDividend = 1608; // int16 wheels 0-1, then wheels 2-3
constexpr uint32_t kCarDriverKind = 1729;   // signed byte: 2 computer opponent, 4 second car of kind 4
constexpr uint32_t kCarOrderValue = 1737;   // signed byte: orders the unfinished cars, smaller first

// After the car object's work areas.
constexpr uint32_t kCarStartMarkA = kCarHandle21;  // 0xFF at race start
constexpr uint32_t kCarStartMarkB = kCarHandle24;  // 0xFF at race start
// kCarPlacement and kCarSecondPlacement: three int32 x, y, z, then the nine
// int16 of the drawing matrix from +20.
constexpr uint32_t kPlacementMatrix = 20;
constexpr uint32_t kCarHeading = 2242;      // int16 heading of the orientation angles, 4,096 a turn
constexpr uint32_t kCarPrevPosition = 2308; // three int32: the previous drawing position
constexpr uint32_t kCarNumber = 2332;       // its RaceEntry's car number, zero-extended
constexpr uint32_t kCarClutSlot = 2340;     // int16 its RaceEntry's kEntryClutSlot (kCarWheelPage
                                            //   takes its kEntryPageSlot)
constexpr uint32_t kCarTach = 2344;         // its TachDial

// Control sources (kCarControlSource).
constexpr uint32_t kSourceNone = 0;       // driven by its driver kind
constexpr uint32_t kSourcePad1 = 2;       // the first pad, recorded into its stream
constexpr uint32_t kSourcePad2 = 3;       // the second pad, recorded
constexpr uint32_t kSourceReplay = 5;     // its own recorded stream replayed
constexpr uint32_t kSourceStored = 6;     // the stored stream played back

// Player slots (kCarPlayerSlot).
constexpr uint32_t kSlotPlayer1 = 1, kSlotPlayer2 = 2, kSlotStored = 3;

// Wheel entries (kCarWheels + kCarWheelStep w), second names of the landed
// fields as the race initialisation fills them.
constexpr uint32_t kWheelLateral = kWheelOffset;           // int16 half track, negated for even w
constexpr uint32_t kWheelVertical = kWheelOffset + 2;      // int16, 0 at race start
constexpr uint32_t kWheelLongitudinal = kWheelOffset + 4;  // int16 from the car's model data
constexpr uint32_t kWheelDivisor = kWheelRadius;           // int16
constexpr uint32_t kWheelQuotient = kWheelWidth;           // int16 dividend x 4,096 / divisor
constexpr uint32_t kWheelEntries = 4;

// TachDial (at kCarTach, 1,036 bytes; the HUD's tachometer layout): its
// ticks already turned to their angles.
constexpr uint32_t kTachRedLine = 0;    // int16 red-line revolutions
constexpr uint32_t kTachMaximum = 2;    // int16 maximum revolutions
constexpr uint32_t kTachTop = 4;        // int16 the dial's top, J x 1,000
constexpr uint32_t kTachTickCount = 6;  // int16 4 J - 1
constexpr uint32_t kTachFirstRed = 8;   // int16 red-line / 250: the first red tick
constexpr uint32_t kTachTicks = 12;     // 16 bytes a tick: four points of two int16
constexpr uint32_t kTachTickSize = 16;
constexpr uint32_t kTachLabel = 0;      // (416, 0) turned
constexpr uint32_t kTachInner = 4;      // (R, 0) turned, R 512, 534 or 556 by the tick
constexpr uint32_t kTachOuter = 8;      // (624, 0) turned
constexpr uint32_t kTachMid = 12;       // (512, 0) turned
constexpr uint32_t kTachRoom = 64;      // tick entries the record has room for
constexpr uint32_t kTachBytes = kTachTicks + kTachTickSize * kTachRoom;
static_assert(kCarTach + kTachBytes == kCarSize, "the dial ends the record");

// ---------------------------------------------------------------------------
// The HUD's gauges: the car object's read-outs as the tachometer and the
// tyre display take them, by the record's offsets.
constexpr uint32_t kCarGear = kCarObject + kObjGear;             // byte: 0 reverse, n gear n
constexpr uint32_t kCarSpeed = kCarObject + kObjSpeed;           // int16, shown as its absolute value
constexpr uint32_t kCarRpm = kCarObject + kObjRpm;               // int16
constexpr uint32_t kCarGearLight = kCarObject + kObjClutchState; // byte: 1 the gear box lit full, else half
// A wheel's tyre level (signed byte), wheel w at + kWheelBlockSize w.
constexpr uint32_t kCarTyreLevel = kCarObject + kObjWheel + kWbWorkLevel;
static_assert(kCarGear == 72 && kCarSpeed == 76 && kCarRpm == kCarEngineSpeed);
static_assert(kCarGearLight == 1731 && kCarTyreLevel == 215);

// ---------------------------------------------------------------------------
// Fields the race code and the physics both name, each in its own terms.
static_assert(kCarHalfTrack == kCarObject + kObjFrontHalfTrack);
static_assert(kCarWheelDivisor == kCarObject + kObjWheelRadius);
static_assert(kCarDriverKind == kCarObject + kObjDriverKind);
static_assert(kCarOrderValue == kCarObject + kObjRacePosition);
static_assert(kCarPrevPosition == kCarObject + kObjPreviousPlacement);

// ---------------------------------------------------------------------------
// The car-performance records inside the set-up block, in the physics' names.
#include "game/common/cars/car_perf.h"

constexpr uint32_t kObjEngineCurve = kObjSetup + kSetupEngineCurve;
constexpr uint32_t kObjDrivetrain = kObjSetup + kSetupDrivetrain;
static_assert(kObjEngineCurve == kObjEngineTorqueCurve);
static_assert(kObjEngineCurve + kEcRevLimit == kObjRevLimitRpm);
static_assert(kObjEngineCurve + kEcLowSpeed == kObjIdleRpm);
static_assert(kObjEngineCurve + kEcTopScale == kObjEngineDragCoeff);
static_assert(kObjEngineCurve + kEcBoostGain == kObjBoostStageEnable);
static_assert(kObjEngineCurve + kEcBoostThird == kObjBoostStageGain);
static_assert(kObjEngineCurve + kEcBoostCap == kObjBoostMode);
static_assert(kObjDrivetrain + kDtKind == kObjDriveLayout);
static_assert(kObjDrivetrain + kDtGears == kObjGearCount);
static_assert(kObjDrivetrain + kDtFloor == kObjClutchEngageRpm);
static_assert(kObjDrivetrain + kDtShiftUp == kObjUpshiftRpm);
static_assert(kObjDrivetrain + kDtAfterShift - 2 == kObjDownshiftRpm);
static_assert(kObjDrivetrain + kDtRatio == kObjGearTorqueRatio);
static_assert(kObjDrivetrain + kDtRevsPerMetre == kObjGearRatio);
static_assert(kObjDrivetrain + kDtRadius == kObjWheelRadius);
static_assert(kObjDrivetrain + kDtRadiusInverse == kObjWheelRadiusInverse);
static_assert(kObjDrivetrain + kDtEngineGain == kObjEngineRevGain);
static_assert(kObjDrivetrain + kDtAxleTerm == kObjAxleInertia);
static_assert(kObjDrivetrain + kDtEntryTerm == kObjGearDriveGain);
static_assert(kObjDrivetrain + kDtAxleMass == kObjAxleMass);
static_assert(kObjDrivetrain + kDrivetrainSize <= kObjFollowYaw, "inside the set-up block");
