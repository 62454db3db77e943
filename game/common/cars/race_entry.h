// RaceEntry: one car of a race's list (76 bytes), as the model loader and the
// car drawing read and fill it; CarRecord, the race's car as its drawing and
// engine sound see it.
#pragma once

#include <cstdint>

constexpr uint32_t kRaceEntries = 0x800b66a0;  // six of the race executable
constexpr uint32_t kRaceEntrySize = 76;
constexpr uint32_t kEntryModel = 0;      // int16 model (car) number
constexpr uint32_t kEntryVariant = 2;    // byte colour variant
constexpr uint32_t kEntryClutSlot = 4;   // uint16 position in the list, then its colour-table slot
constexpr uint32_t kEntryPageSlot = 6;   // uint16 model place, then its texture-page slot
constexpr uint32_t kEntryModelFile = 8;  // address of the model's relocated ModelFile
constexpr uint32_t kEntryCarData = 12;   // 64 bytes from the model's picture file

// CarRecord: one car of the race (3,380 bytes, six from kCars), the fields the
// race scene's car drawing and the engine sound read and write.
constexpr uint32_t kCars = 0x800b6880;
constexpr uint32_t kCarSize = 3380;
constexpr uint32_t kCarCount = 0x800bc1d6;  // int16
// The race's cells that its car drawing, cameras and engine sound share.
constexpr uint32_t kNearestCars = 0x8008f3b0;  // head of the frame's nearest-first car list
constexpr uint32_t kActiveCamera = 0x800b6668;  // address of the active CameraRecord
constexpr uint32_t kRaceKind = 0x800cb825;      // byte: 2 is the two-player split-screen race
constexpr uint32_t kStartCount = 0x800b640e;    // int16 the start's countdown, 0 from the go
constexpr uint32_t kViewLayout = 0x800b636c;    // signed byte: 0 one view, 1 split screen, 2 full-view replay
constexpr uint32_t kReplay = 0x800b633c;        // word: the replay flag
constexpr uint32_t kEngineSlots = 0x800b4a1c;   // the engine banks' sound slots, two per bank
constexpr uint32_t kCarNext = 0;            // next car of the frame's nearest-first list, 0 at its end
constexpr uint32_t kCarFlags = 12;          // bit 0: the car takes part
constexpr uint32_t kCarEntry = 16;          // int16 index of its RaceEntry
constexpr uint32_t kCarKind = 26;           // int16
constexpr uint32_t kCarSteer = 54;          // int16 steering: turns wheels 0 and 1
constexpr uint32_t kCarSwapPalettes = 60;   // int16 non-zero: palettes p + 194 and p + 195 trade places
constexpr uint32_t kCarOneShot = 74;        // the engine sound's fields
constexpr uint32_t kCarEngineSpeed = 78;
constexpr uint32_t kCarOneShotScale = 82;
constexpr uint32_t kCarNoise24 = 88;
constexpr uint32_t kCarWheelSpin = 178;     // int16 per wheel, 68 bytes apart
constexpr uint32_t kCarWheelSpinStep = 68;
constexpr uint32_t kCarPaintSelector = 217; // byte: 0 adds 512 to the paint palette, 2 adds 256
constexpr uint32_t kCarWheelTilt = 1496;    // int16 wheels 0-1, then wheels 2-3
constexpr uint32_t kCarDamping = 2008;      // int32: 0 full reflection .. 600,000 none
constexpr uint32_t kCarWheels = 2024;       // 24 bytes per wheel:
constexpr uint32_t kCarWheelStep = 24;
constexpr uint32_t kWheelWorld = 0;         //   three int32 world position (written)
constexpr uint32_t kWheelOffset = 12;       //   int16 x, y, z in the car's axes, 16 world units
constexpr uint32_t kWheelRadius = 20;       //   int16, 16 world units
constexpr uint32_t kWheelWidth = 22;        //   int16 width scale, 4.12
constexpr uint32_t kCarGroup1 = 2120;       // the engine sound's two voice groups
constexpr uint32_t kCarGroup2 = 2160;
constexpr uint32_t kCarDistance = 2200;     // uint32 rough distance from the active camera
constexpr uint32_t kCarDistanceLevel = 2204;  // uint32 engine-sound factor 0..16,384
constexpr uint32_t kCarFromCamera = 2208;   // three int32: car minus camera position
constexpr uint32_t kCarHandle21 = 2220;     // the engine sound's noise handles and state
constexpr uint32_t kCarHandle24 = 2221;
constexpr uint32_t kCarNoise21 = 2222;
constexpr uint32_t kCarView = 2224;         // int16 view-test result
constexpr uint32_t kCarPlacement = 2228;    // 40-byte placement of the body
constexpr uint32_t kCarSecondPlacement = 2268;  // 40-byte placement of the second pass
constexpr uint32_t kCarMovement = 2320;     // the engine sound's movement value
constexpr uint32_t kCarModel = 2336;        // address of its ModelFile
constexpr uint32_t kCarWheelPage = 2342;    // uint16 texture-page field of the wheel packets

// The race's cells and CarRecord fields that the HUD's words, lap counter,
// race position and start countdown read.
constexpr uint32_t kRaceState = 0x800b6406;    // int16: 0 while the race runs
constexpr uint32_t kRaceLaps = 0x800b637c;     // int16: laps of the race, 0 no limit
constexpr uint32_t kRaceVariant = 0x800cb826;  // byte of the hand-over record
constexpr uint32_t kStartTimer = 0x800b6342;   // int16: frames left of the start sequence, 0 none
constexpr uint32_t kHudWord = 0x800b6398;      // address of HUD ordering-table entry 0
constexpr uint32_t kPopupTimer = 0x8009075e;   // int16: frames left of the lap pop-up
constexpr uint32_t kCarLap = 96;           // int16: 0 before the line, then laps completed + 1
constexpr uint32_t kCarPlace = 1737;       // signed byte: place in the race order, 1 leading
constexpr uint32_t kCarMessage = 2004;     // byte: message code, 0 none
constexpr uint32_t kCarMessageHold = 2005; // byte: the code is held

// The race's step rate (FrameRate): simulation steps a second, 60 or 30;
// the engine sound, the cars' wall force and the racing lines read it.
constexpr uint32_t kStepRate = 0x800bf548;  // int32

// The race's cells, CarRecord and ControlRecord fields that the cameras
// read (the race start-up and the controls own them).
constexpr uint32_t kCamera0 = 0x800b6440;     // CameraRecord of the first player
constexpr uint32_t kCamera1 = 0x800b6554;     // ... of the second car, drawn in the split screen
constexpr uint32_t kFrameStep = 0x800b6348;   // int32 vertical blanks per game frame, 1 or 2
constexpr uint32_t kViewBefore = 0x800cb78d;  // byte of the hand-over record: view chosen before the race, 0..2
constexpr uint32_t kCarCourseSection = 20;    // int16 the course section the car is in
constexpr uint32_t kCarCourseDistance = 1844; // int32 distance along the course
constexpr uint32_t kCarAngles = 2240;         // three int16 pitch, heading, roll, 4,096 a turn
constexpr uint32_t kCarAngleHeading = kCarAngles + 2;
// The live position is the first three words of kCarPlacement.
constexpr uint32_t kControlButtons = 8;       // ControlRecord: uint16 button word

// ---------------------------------------------------------------------------
// Race timing the HUD draws from: the lap-time table and its count, the
// best times' texts and improved flags, the players' finish times, and the
// lap pop-up's and the split display's texts. The CarRecord fields are
// game/tamain/car_record.h's; the checkpoint splits, best times and split
// timer game/tamain/race_cells.h's. Times are ms; 0 and 0xFFFFFFFF are none.
constexpr uint32_t kLapTimes = 0x800bdba0;       // uint32 a lap, in the order the laps end
constexpr uint32_t kLapTimeCount = 0x800b39dc;   // int8, at most kLapTimesMost
constexpr int32_t kLapTimesMost = 100;
constexpr int32_t kUnlimitedLaps = 100;          // the laps of a race without a limit
constexpr uint32_t kRaceBestNew = 0x800bdd31;    // byte: 1 once this race improved it
constexpr uint32_t kLapBestNew = 0x800bdd30;     // byte
constexpr uint32_t kTotalTimeText = 0x801a900c;  // 16 bytes each: the time texts shown
constexpr uint32_t kRaceBestText = 0x801a901c;
constexpr uint32_t kLapBestText = 0x801a902c;
constexpr uint32_t kFinishPlayer1 = 0x800bdb74;  // uint32 the players' cars' finish times
constexpr uint32_t kFinishPlayer2 = 0x800bdb94;
constexpr uint32_t kPopupText = 0x800b39e4;      // 16 bytes: a lap's or a split's time
constexpr uint32_t kPopupValue = 0x8009075c;     // int16 handed to the pop-up, always 0
constexpr uint32_t kGapText = 0x800b39f4;        // 16 bytes: a sign, then the gap's time
