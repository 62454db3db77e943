// The AI drivers: the race code's names of the car-object fields the AI,
// its line choice and its pit-lane progress read and write (object offsets;
// record offset = object offset + 40), the AI and segment states, the
// car-pair tables, the case tables of the executable's data the AI's
// switches read, and the race-wide cells they share. The AI's own record,
// AiDriveParams, is in racing_line.h.
#pragma once

#include "game/tamain/car_object.h"
#include "game/tamain/course/lap_timing.h"
#include "game/tamain/physics/contact_tables.h"

#include <cstdint>

// --- Car-object fields in the race code's names (for the CarRecord header) ---
// An offset the physics names already keeps that name's value.
constexpr uint32_t kObjPairRow = 0;                           // uint8 the car's row in the pair tables
constexpr uint32_t kObjStopCountdown = kObjHoldTimer;         // uint16 steps left of a pit stop
constexpr uint32_t kObjSteering = kObjSteerAngle;             // int16 -512 .. 512
constexpr uint32_t kObjThrottleApplied = kObjThrottleRequest; // int16 the command after the corrections
constexpr uint32_t kObjThrottleCommand = kObjThrottle;        // int16 0 .. 4,096
constexpr uint32_t kObjBrakeApplied = kObjBrakeRequest;       // int16 a copy of the front command
constexpr uint32_t kObjBrakeFront = kObjBrakeAxle;            // int16 0 .. 4,096
constexpr uint32_t kObjBrakeRear = kObjBrakeAxle + 2;         // int16 0 .. 4,096
constexpr uint32_t kObjContactBits = kObjWallHit;             // uint8 bits 0-1 and 2-3 end a recovery
constexpr uint32_t kContactAhead = 0x03, kContactBehind = 0x0c;
constexpr uint32_t kObjSteerLimit = kObjPeakGripAngle;        // int16 (P + 92) largest pursuit steering
constexpr uint32_t kObjSteerSpeed = kObjAngleTermC;           // int16 (P + 94) steering change a frame
constexpr uint32_t kObjPrestartSpan = kObjRevLimitRpm;        // uint16 (P + 256) pre-start engine span
constexpr uint32_t kObjTractionFront = kObjUpshiftGripFront;  // int16 (P + 596) wheel-value thresholds
constexpr uint32_t kObjAntiLockFront = kObjGripPeakPosFront;  // int16 (P + 598)
constexpr uint32_t kObjTractionRear = kObjUpshiftGripRear;    // int16 (P + 660)
constexpr uint32_t kObjAntiLockRear = kObjGripPeakPosRear;    // int16 (P + 662)
constexpr uint32_t kObjAntiLockGain = kObjSetupTerm;          // 2 x int32 (P + 1232) front, rear
constexpr uint32_t kObjBaseGrip = kObjLoadTermA;              // int32 the corner speed's grip term
constexpr uint32_t kObjGripGain = kObjLoadTermB;              // int32 its gain per radius
constexpr uint32_t kObjBrakingCapacity = kObjBrakeMassRatio;  // int32
constexpr uint32_t kObjTractionState = kObjDriveLayout;       // uint8
constexpr uint32_t kObjEngineLimit = kObjUpshiftRpm;          // uint16 (also P + 1066, the pre-start hold)
constexpr uint32_t kObjHoldStraight = kObjAirborne;           // uint8 non-zero: steer straight
constexpr uint32_t kObjTractionAid = kObjClutchState;         // uint8 1: the traction reduction acts
constexpr uint32_t kObjPitBox = kObjLineSlot;                 // int8 the pit-box point of line 4
constexpr uint32_t kObjAiState = kObjAiMode;                  // uint8 AiState below
constexpr uint32_t kObjQuietSpeed = kObjStepMark;             // uint8 non-zero: no speed message
constexpr uint32_t kObjMidThrottle = kObjShiftLatch;          // uint8 1: throttle strictly between
constexpr uint32_t kObjCornerFactor = 1700;                   // int16 4.12, halved at each hand-over
constexpr uint32_t kObjCornerAdjust = kObjPaceAdjust;         // int16 factor or offset by kAiPaceMode
constexpr uint32_t kObjLaunch = 1707;                         // uint8 the pre-start throttle's launch
constexpr uint32_t kObjAiParams = 1708;                       // address of the car's AiDriveParams
constexpr uint32_t kObjSteerOffset = kObjTravelAngle;         // int16 added to the pursuit steering
constexpr uint32_t kObjRecovery = 1780;                       // uint8 0 normal, 1 turning back, 2 out
constexpr uint32_t kObjHeading = kObjBodyYaw;                 // int16 angle
constexpr uint32_t kObjLookAside = kObjAheadWarning;          // int32 non-zero: try a neighbouring line
constexpr uint32_t kObjProximity = kObjNeighbour;             // 5 x int8: 2 another car close that way
constexpr uint32_t kObjBrakeStrength = 1898;                  // uint16 0 .. 4,096
constexpr uint32_t kObjRacingLine = kObjDriveMode;            // uint8 line 0 .. 6
constexpr uint32_t kObjPointAhead = 1913;                     // uint8 first point beyond the position
constexpr uint32_t kObjSegment = 1914;                        // uint8 Segment below
constexpr uint32_t kObjKindAhead = 1915;                      // uint8 kind of the segment ahead
constexpr uint32_t kObjCornerSpeedNow = 1916;                 // int32 corner speed of the segment on
constexpr uint32_t kObjCornerSpeed = 1920;                    // int32 target speed of the segment ahead
constexpr uint32_t kObjMessage = 1964;                        // uint8 message code the HUD shows
constexpr uint32_t kObjMessageTime = kObjEffectTimer;         // uint8 steps the message stays
constexpr uint32_t kObjPitSpeed = 1967;                       // uint8 held to a pit-lane speed

static_assert(kCarObject + kObjMessage == kCarMessage && kCarObject + kObjMessageTime == kCarMessageHold);

// AI states (+1696) and segment states (+1914).
constexpr uint32_t kAiRacing = 0, kAiFinished = 1, kAiPitApproach = 2, kAiPitBox = 3, kAiPitLane = 4;
constexpr uint32_t kAiStopping = 5, kAiStoppingStraight = 6, kAiParked = 7;
constexpr uint32_t kSegStraight = 0, kSegArc = 1, kSegBrakeOnStraight = 3, kSegBrakeOnArc = 4;

// Lines by role: 3 the line beside the pit lane, 4 the pit lane (its
// distances run on past the start); the line kind the cars return to.
constexpr uint32_t kLinePitSide = 3, kLinePitLane = 4, kReturnLineKind = 6;

// Speeds of the pit area (and the floor of every corner speed).
constexpr int32_t kPitLaneSpeed = 22760;
constexpr int32_t kPitEntrySpeed = 138836, kPitSideSpeed = 116076;

// Race-wide cells.
constexpr uint32_t kPitStops = 0x80093e74;       // word: stops happen, wheel terms count
constexpr uint32_t kAiPaceMode = 0x80093ca6;     // byte 1: +1704 a factor, 2: an offset
constexpr uint32_t kFreshWheel = 0x80093e80;     // word of a fresh wheel block's +36
constexpr uint32_t kShortStop = kPitSwitch;     // byte: a stop lasts one step
constexpr uint32_t kTractionBase = 0x80093e0c;   // int32 words of the pedal corrections
constexpr uint32_t kTractionGain = 0x80093e10;
constexpr uint32_t kAntiLockBase = 0x80093e14;   // front, then rear at +4

// Car-pair tables: two of six 20-byte rows, a 4-byte cell per other car
// (the contact's corner flags, a bank each).
constexpr uint32_t kPairTables[2] = {kPairCornerFlags, kPairCornerFlags + kPairFlagBankBytes};
constexpr uint32_t kPairRowBytes = 20, kPairCellBytes = 4;

// The state setter's case table (by state, 8 words) and its cases. Its
// place is not known: the address once given for it lies inside the AI
// profiles, which every race start rewrites, so it is found in the
// executable's data as the one run of eight words each naming one of these
// cases.
constexpr uint32_t kSetterCaseCount = 8;
uint32_t setter_cases();
constexpr uint32_t kCaseStopDue = 0x80054e24;   // a stop is due, then the pit-side line
constexpr uint32_t kCasePitSide = 0x80054e34;
constexpr uint32_t kCasePitLane = 0x80054e6c;
constexpr uint32_t kCaseRecover = 0x80054eac;   // the recovery reset, then the common tail
constexpr uint32_t kCaseCommon = 0x80054eb0;
constexpr uint32_t kCaseReturn = 0x80054ed8;    // back to the racing line
constexpr uint32_t kCaseSet = 0x80054f1c;

// The neighbouring lines' case tables (by line, 7 words) and their cases.
constexpr uint32_t kFirstAltCases = 0x8008df88;
constexpr uint32_t kAltFirstZeroOrOne = 0x80053b50, kAltFirstOne = 0x80053b6c, kAltFirstNone = 0x80053b88;
constexpr uint32_t kSecondAltCases = 0x8008dfa8;
constexpr uint32_t kAltSecondZeroOrTwo = 0x80053bb8, kAltSecondTwo = 0x80053bd4, kAltSecondNone = 0x80053bf0;

// Whether car `car` drives its last lap without having backed over the line
// (the pit lane's stops and the pit-side speeds are then off): laps + 1
// counted in the first half of the lap, laps in the second; never in a race
// without a lap count.
bool ai_last_lap(uint32_t car);
