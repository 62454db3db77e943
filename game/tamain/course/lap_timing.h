// Course progress and lap timing: the race clock and the cells that say
// what a crossing of the start line, a checkpoint or a split point hands
// on; the CheckpointOrderTable of the cars' crossing order; the oval
// licence test's reference frame; and the car-object fields the timing
// keeps (object offsets; record offset = object offset + 40).
#pragma once

#include "game/tamain/car_object.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/race_cells.h"

#include <cstdint>

// The race clock: 3,000 units a second, 50 a step at 60 steps a second
// (frame period 1), 100 at 30; clock / 3 is milliseconds.
constexpr uint32_t kClockStepFast = 50;       // clock units a step with frame period 1
constexpr uint32_t kClockStep = 100;          // with any other

// Flags of the executable's data (no routine of the race writes them).
constexpr uint32_t kReportLaps = 0x80093c4f;     // byte: completed laps go to the finish bookkeeping
constexpr uint32_t kOrderCrossings = 0x80093c50; // byte: crossings enter the CheckpointOrderTable
constexpr uint32_t kTimeSplits = 0x80093c51;     // byte: split points are timed
constexpr uint32_t kSplitCount = 0x80090762;     // int16 split points
constexpr uint32_t kSplits = 0x80090764;         // uint16 each: the point's course distance >> 16

// The course's checkpoint distances: int32 at CourseData +32 + 4 j in lap
// order (the first two bound a licence's stop zone); the word past the last
// is read as one more.
constexpr uint32_t kCdCheckpoints = kCdStopFrom;

// CheckpointOrderTable: for each checkpoint (or the line) j < 8, the cars
// of the current lap group in the order they crossed it.
constexpr uint32_t kOrderTimes = 0x800b5400;  // uint32 ms at +24 j + 4 k
constexpr uint32_t kOrderGroup = 0x800b54c0;  // int32 at +4 j: completed laps of the group
constexpr uint32_t kOrderTaken = 0x800b5500;  // int32 at +4 j: entries the gap display took (W3)
constexpr uint32_t kOrderCars = 0x800b5520;   // uint32 car index at +24 j + 4 k
constexpr uint32_t kOrderIndices = 8;
constexpr uint32_t kOrderPlaces = 6;
constexpr uint32_t kOrderRowBytes = 4 * kOrderPlaces;

// The oval licence test: the oval's frame, set at the test's start, and the
// lap of its position (x 16, in course distances).
constexpr uint32_t kOvalCentre = 0x80093ec0;  // int32 x, z, y
constexpr uint32_t kOvalAcross = 0x80093ecc;  // int16 x, z, y 4.12
constexpr uint32_t kOvalAlong = 0x80093ed4;   // int16 x, z, y 4.12
constexpr int32_t kOvalLap = 0x7c0000;

// --- Car-object fields in the race code's names (for the CarRecord header) ---
constexpr uint32_t kObjLapStart = 44;                    // int32 race time (ms) the lap began
constexpr uint32_t kObjLapCounter = kObjLapCount;        // int16 0 before the line, then laps + 1
constexpr uint32_t kObjProgressFlags = kObjStatusFlags;  // uint8:
constexpr uint32_t kPfBackwards = 0x01;      //   moved backwards in the last frame
constexpr uint32_t kPfBackedOver = 0x02;     //   crossed the line backwards, not forwards since
constexpr uint32_t kPfBoxLeft = 0x04;        //   cleared when the car leaves its pit box
constexpr uint32_t kPfStopDue = 0x08;        //   a pit stop is due
constexpr uint32_t kPfStopRequested = 0x10;  //   a pit stop is asked for (no wheel term then)
constexpr uint32_t kObjCheckpoint = 59;      // uint8 checkpoints passed in the lap
constexpr uint32_t kObjSplit = 1781;         // uint8 the next split point to time
constexpr uint32_t kObjFinished = kObjOrderFixed;  // uint8 crossings counted, not timed
constexpr int32_t kMostLaps = 10000;

static_assert(kCarObject + kObjLapCounter == kCarLap);
static_assert(kPfBackedOver == kStatusLapAhead && kPfStopRequested == kStatusOffSurface);
