// The race's cells beyond those game/common/cars/race_entry.h names: its timing,
// its state, the order lists, the car loading's flags and buffers, and the
// records the race set-up reads. Each area adds its cells in a block of its
// own.
#pragma once

#include "game/common/cars/car_params.h"
#include "game/common/cars/garage_car.h"
#include "game/common/cars/race_entry.h"
#include "game/common/cards/recording.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/tamain_data.h"

#include <cstdint>

// ---------------------------------------------------------------------------
// Mode set-up, race initialisation and the order lists.

// Timing.
constexpr uint32_t kStepTime = 0x800bf544;       // int32 1,092 or 2,184: 65,536 / steps per second
constexpr uint32_t kCountdownOn = 0x8008fc2c;    // signed byte of the executable's data
constexpr uint32_t kCountdownSeconds = 9;

// The race's state.
constexpr uint32_t kRaceStateTimer = 0x800b640a;  // int16
constexpr uint32_t kPitSwitch = 0x800b6340;       // byte
constexpr uint32_t kRaceLogicByte = 0x800b63ef;   // byte read by the per-frame race logic
constexpr uint32_t kRaceCourse = 0x800b63ec;      // byte: the course number
constexpr uint32_t kRaceEnded = 0x800b63fa;       // byte: set at the race's end
constexpr uint32_t kCheckpointSplits = 0x800bdb80;  // uint32 a checkpoint: car 0's time into its lap
constexpr uint32_t kCheckpointSplitCount = 5;       //   cleared at race start
constexpr uint32_t kCheckpointSplitBytes = 4 * kCheckpointSplitCount;

// The view record the cameras read, copied from the executable's data.
constexpr uint32_t kViewRecord = 0x800bffb0, kViewDefaults = 0x800994d4, kViewRecordBytes = 20;
constexpr uint32_t kCameraDefault = 214;  // HandoverRecord kHandoverCamera when it reads 0

// Cars.
constexpr uint32_t kEntryStartSlot = 3;         // RaceEntry byte: the car's start slot
constexpr uint32_t kLoadedSlots = 0x800b6696;     // int16 loaded car slots, 6 after the model load
constexpr uint32_t kMaxCars = 6;
constexpr uint32_t kModeCarCount = 0x800b63c4;  // byte: the cars of the mode runner's race
// GarageCarRecord copies of players 1 and 2 (game/common/cars/garage_car.h).
constexpr uint32_t kGarageCopies = kRaceGarageCopies;
constexpr uint32_t kGarageCopySize = kGarageCarSize;
constexpr uint32_t kGarageStyle = kGarageDriverKind;    // byte: the driving style
constexpr uint32_t kGarageOption = kGarageGearboxMode;  // byte
constexpr uint32_t kGarageByte94 = kGarageSetupOption;  // byte
constexpr uint32_t kParamRedLine = 49;          // byte: red-line revolutions / 100
constexpr uint32_t kParamMaxRevs = 50;          // byte: maximum revolutions / 100
constexpr uint32_t kDriverKinds = 0x8008f3e8;   // int16 a driving style, executable data
constexpr uint32_t kComputerDriver = 2, kLicenceSecondDriver = 4;

// The order lists and the points.
constexpr uint32_t kOrderHead = 0x8008f424;       // race order, linked through kCarOrderNext
constexpr uint32_t kStandingHead = 0x8008f428;    // second list, through kCarStandingNext
constexpr uint32_t kPositions = 0x800b6690;       // byte: race position of car index n
constexpr uint32_t kEventPoints = 0x800b6870;     // int16 a car index, kept between an event's races
constexpr uint32_t kPositionPoints = 0x8008f410;  // signed byte a position, executable data
constexpr uint32_t kPlayer1Position = 0x800b6401, kPlayer1Saved = 0x800b6402;
constexpr uint32_t kPlayer2Position = 0x800b6404, kPlayer2Saved = 0x800b6405;
constexpr uint32_t kStandingPlace = 0x800b637e;   // byte: the first player's place by points
constexpr uint32_t kPointsFormat = 0x8008ba04;    // the points print's label

// The recorded streams the first two cars use.
constexpr uint32_t kStream1 = kTamainRecording1 + kRecordingStream;
constexpr uint32_t kStream2 = kTamainRecording2 + kRecordingStream;

// ---------------------------------------------------------------------------
// Race car loading.

constexpr uint32_t kPalettesTinted = 0x8008f436;  // int16
constexpr uint32_t kNewBest = 0x8008f430;         // word: a better run went into the ghost
constexpr uint32_t kGhostParameters = kCarParamBlocks + kCarParamSize;  // the second car's
constexpr uint32_t kModelFileBuffer = 0x801bb73c, kModelFileBytes = 0x5000;
constexpr uint32_t kModelWork = 0x801c073c;       // the model set-up's work behind the file
constexpr uint32_t kModelBuffers = 0x8018500c, kModelBufferBytes = 0x6000;  // one a car
constexpr uint32_t kLicenceModels = 0x8018b00c;   // the licence test's two buffers, 0x6000 apart
constexpr uint32_t kLicenceCarCode = 0x8008ba74;  // the licence test's own car
constexpr uint32_t kClassCarCodes = 0x8008f438;   // word a licence class: its car's code
constexpr uint32_t kLicencePageSlots = 0x8008b96a, kLicenceClutSlots = 0x8008b976;  // the model load's

// ---------------------------------------------------------------------------
// Simulation step: race clock, race order, split bookkeeping, pace settings.

constexpr uint32_t kRaceClock = 0x80093dbc;  // int32 +50 or +100 a frame (kFrameStep 1 or not) from the go
constexpr uint32_t kRaceOrder = 0x800bfe70;  // 6 bytes: the car index at each position, leader first

// Split points: per split j, the cars in the order they crossed it and their
// times, kSplitRows rows of six words each; the per-car progress update
// enters the crossings, the progress driver turns them into gap texts.
constexpr uint32_t kSplitRows = 8;
constexpr uint32_t kSplitRowBytes = 24;
constexpr uint32_t kSplitTimes = 0x800b5400;      // int32 row j, crossing k: its race-clock time
constexpr uint32_t kSplitCrossings = 0x800b54e0;  // int32 per split: crossings entered
constexpr uint32_t kSplitHandled = 0x800b5500;    // int32 per split: crossings already given a gap text
constexpr uint32_t kSplitCars = 0x800b5520;       // int32 row j, crossing k: its car index

// PaceSettings: the race set-up's gains and gap thresholds of the pace
// balancing passes (4.12 gains; gaps in course_progress units).
constexpr uint32_t kPaceSettings = 0x80093eec;
constexpr uint32_t kPaceRaceTimeFactor = 0;  // int32 race-wide time factor
constexpr uint32_t kPacePairGain = 4;        // int32 largest speed-up of the two-car pass, 0 off
constexpr uint32_t kPacePairGapLow = 8;      // int32 at and below: no speed-up
constexpr uint32_t kPacePairGapHigh = 12;    // int32 at and above: the full speed-up
constexpr uint32_t kPaceLeadGain = 16;       // int32 largest slow-down of a car leading away
constexpr uint32_t kPaceLeadGapLow = 20;
constexpr uint32_t kPaceLeadGapHigh = 24;
constexpr uint32_t kPaceTrailGain = 28;      // int32 largest speed-up of a car trailing
constexpr uint32_t kPaceTrailGapLow = 32;
constexpr uint32_t kPaceTrailGapHigh = 36;
constexpr uint32_t kPaceBaseFactor = 40;     // int32 base time factor, stored as its low 16 bits
// The race preset's pace mode: 0 the pace scales time_factor, 1 it is a
// factor and 2 an offset of the AI's corner speed (pace_adjust), 3 and up none.
constexpr uint32_t kPaceMode = 0x80093ca6;

// Per-car loop and the player drive.

// The players' driving aids, nonzero on: bytes 53 and 54 of the race
// parameter block (0x80093c4c) for the first player car, 11 bytes on for
// the second.
constexpr uint32_t kThrottleAid = 0x80093c81;
constexpr uint32_t kBrakeAid = 0x80093c82;
constexpr uint32_t kPlayerAidsSize = 11;

// Controls, pause and the licence briefing.

constexpr uint32_t kSessionResult = 0x800b63f0;  // signed byte: non-zero ends the race's frame loop
constexpr uint32_t kPauseState = 0x800b6408;     // byte: non-zero holds the race
constexpr uint32_t kControlsLocked = 0x800b63f2; // signed byte: non-zero, no steering or pedals

// Session results the pause and the briefing set: the race left normally,
// over, quit, visiting the pit screen, back from the briefing, skipped.
constexpr uint32_t kResultLeft = 1, kResultOver = 3, kResultQuit = 4, kResultPit = 5;
constexpr uint32_t kResultBriefBack = 6, kResultSkip = 7;

// The pause menu: its list of item codes (one byte each, 0 ends it), the
// text of each code, the action of codes 1-7, the box the HUD draws. The
// texts are a word a code for codes 0-7: the word code 8 would read, at
// +32, is the first of the race presets (kPresets,
// game/tamain/cars/race_preset.h), which the restart item's layout borrows
// while it runs.
constexpr uint32_t kPauseList = 0x8008fc38;        // word: the current list
constexpr uint32_t kPauseDefaultList = 0x8008fc30;
constexpr uint32_t kPauseTexts = 0x8008fc3c;       // word a code, from code 0
constexpr uint32_t kPauseActions = 0x8008c080;     // word a code, from code 1
constexpr uint32_t kPauseActionCodes = 7;
constexpr uint32_t kPauseSilent0 = 0x8008fc33;     // byte: frames port 0's pad did not answer
constexpr uint32_t kPauseSilent1 = 0x8008fc34;
constexpr uint32_t kPauseCursor = 0x8008fc35;      // signed byte
constexpr uint32_t kPauseItems = 0x8008fc36;       // signed byte
constexpr uint32_t kPauseBoxLeft = 0x800b39d4;     // int16 left, top, width, height
constexpr uint32_t kPauseBoxTop = 0x800b39d6;
constexpr uint32_t kPauseBoxWidth = 0x800b39d8;
constexpr uint32_t kPauseBoxHeight = 0x800b39da;
constexpr uint32_t kRaceOption = 0x800cb794;       // byte the pause toggles, 0 or 1
constexpr uint32_t kPauseFlash = 0x8008fc37;       // signed byte: +1 a drawn frame, bit 0 lights the cursor
constexpr uint32_t kPauseItemFormat = 0x8008c09c;  // item code 7's text: its label and the option's value
constexpr uint32_t kOptionOnText = kMenuTexts;     // the value while kRaceOption is set: the texts' first
constexpr uint32_t kOptionOffText = 0x800bc335;
constexpr uint32_t kOptionItem = 7;                // the item code that shows the option

// The briefing's state bytes.
constexpr uint32_t kBriefBlink = 0x8008f8d0;     // byte: +1 a frame, 7 on a start or a move
constexpr uint32_t kBriefCursor = 0x8008f8d1;    // signed byte: 0 automatic, 1 manual
constexpr uint32_t kBriefButtons = 0x8008f8d2;   // signed byte: 2
constexpr uint32_t kBriefScroll = 0x8008f8d3;    // signed byte: the text's scroll in lines
constexpr uint32_t kBriefScrollMax = 0x8008f8d4; // signed byte
constexpr uint32_t kBriefScrollPx = 0x8008f8d5;  // signed byte: -11 ... 11 within a line
constexpr uint32_t kBriefSpeed = 0x8008f8d6;     // signed byte: 0, 3 or -3 pixels a frame

// Race states the briefing knows.
constexpr uint32_t kStateDrive = 0, kStateBrief = 1, kStateBriefSecond = 2, kStateResultPanel = 4;

// ---------------------------------------------------------------------------
// Race entries: the player cars' models and start slots, the stored second
// car a time trial races against, the hand-over's bytes the entry code
// keeps, the course slot the race presets read.

constexpr uint32_t kPlayerModels = 0x800b63f4;      // int16 per player car: the model it races
constexpr uint32_t kPlayerStartSlots = 0x800b6400;  // signed byte per player car, 3 bytes apart
constexpr uint32_t kPlayerStartSlotStep = 3;
constexpr uint32_t kCourseSlot = 0x800b63ed;        // byte: the course's slot of its records
constexpr uint32_t kStoredSecondModel = kTamainRecording2 + 416;            // int16 its model
constexpr uint32_t kStoredSecondCar = kTamainRecording2 + kRecordingGarage1;  // its GarageCarRecord
// The first player car's gearbox mode as the next race's recording hands it on.
constexpr uint32_t kHandedGearboxMode = kTamainRecording1 + kRecordingGarage1 + kGarageGearboxMode;
constexpr uint32_t kOpponentSection = kTamainRecording1 + 821;  // byte: the last build's opponent section

// Race start: the race-wide parameters and the tables derived from them, the
// racing-line preferences, the start tables and the race order's factors.
// The RacePreset's bytes are named in game/tamain/cars/race_preset.h, the
// wheel-curve cells in game/tamain/physics/dynamics_data.h, the factor ramps
// as kPaceSettings above, the AiProfile's fields as AiDriveParams in
// game/tamain/course/racing_line.h.

// RaceParameterBlock (69 bytes), restored at every race initialisation.
constexpr uint32_t kRaceParameters = 0x80093c4c;
constexpr uint32_t kRaceParameterBytes = 69;
constexpr uint32_t kRpRamp1 = 0;              // 3 bytes: percentage, start and full distance >> 16
constexpr uint32_t kRpProfiles = 7;           // an AiProfile's nine input bytes, 10 bytes apart
constexpr uint32_t kRpProfileStride = 10;
constexpr uint32_t kRpProfileInputs = 9;
constexpr uint32_t kRpControlRamps = 47;      // a control-ramp set's six times, 11 bytes apart
constexpr uint32_t kRpControlRampStride = 11;

// AiProfile: four AiDriveParams records, one a drive kind's, filled at every
// race start; a car points at its own through kObjAiParams.
constexpr uint32_t kAiProfiles = 0x80093cb4;
constexpr uint32_t kAiProfileBytes = 24;
constexpr uint32_t kAiProfileCount = 4;

// The control-ramp steps the race-wide set-up fills are the PedalRates
// (kPedalRates, game/tamain/physics/dynamics_data.h): int16 at +4 k + 2 s for
// set s (0, 1); k 0 and 1 the accelerator's rise and fall a tick, 2 and 3
// the brake's, 4 and 5 the extra brake's. At most 4,096.
constexpr uint32_t kControlStepKinds = 6;
constexpr uint32_t kControlSets = 2;

// LinePreferenceTable: per line kind 0..6 six int32 line numbers, tried in order.
constexpr uint32_t kLinePreferences = 0x80093d14;
constexpr uint32_t kLinePreferenceBytes = 24;
constexpr uint32_t kLinePreferenceLines = 6;
constexpr uint32_t kLineKinds = 7;
constexpr uint32_t kStartLineKind = 6;  // the kind every car starts on

// The corner-speed factor of a race position 1..6: int16 at +4 position.
constexpr uint32_t kPositionFactors = 0x80093e58;

// A time list's empty mark (kOrderTimes, game/tamain/course/lap_timing.h).
constexpr uint32_t kEmptyTime = 1079999997;

// The car-contact tables the race start resets: game/tamain/physics/contact_tables.h.

// Race session, per-frame logic, frame callbacks and race progress.

// The session and its scene.
constexpr uint32_t kRaceScene = 0x800b39d0;     // address of the running race SceneRecord
constexpr uint32_t kPitArgument = 0x800b63bc;   // signed byte: a0 of the pit settings
constexpr uint32_t kResultReplay = 2;           // session result: the caller replays the race

// The race states past the drive: the end sequences'.
constexpr uint32_t kStateEndFirst = 6, kStateEndLast = 13;

// The view and the gearbox choice before the start.
constexpr uint32_t kMirrorOn = 0x800b63f8;      // byte: the scene draws the rear-view mirror
constexpr uint32_t kGearboxChoice = kControlsLocked;  // the choice is pending
constexpr uint32_t kChoiceCursor = 0x80091324;  // int16 the two-item choice's item, 0 or 1
constexpr uint32_t kChoiceFrames = 0x80091326;  // int16 frames since the cursor last moved
constexpr uint32_t kSplitTimer = 0x80090760;    // int16 frames left of the split display

// Music: the race's track, and the one to restart after a pause or a pit visit.
constexpr uint32_t kRaceMusic = kRaceLogicByte;    // signed byte: the race's CD track
constexpr uint32_t kRememberedMusic = 0x800b63f1;  // signed byte: -1 (stored 255) none
constexpr uint32_t kRememberMusic = 0x800b6344;    // byte: its remember flag
constexpr uint32_t kRaceMusicOn = 0x800b6409;      // byte: the race's music is playing
constexpr uint32_t kRaceMusicVolume = kTamainHandover + kHandoverMusicVolume;  // byte: 0 no music

// Timing the HUD shows.
constexpr uint32_t kPlayerTopSpeed = 0x800bdb70;  // cleared as a word, raised as an int16
constexpr uint32_t kTotalTime = 0x800bdd34;       // ms
constexpr uint32_t kBestRaceTime = 0x800bdb7c, kBestLapTime = 0x800bdb78;  // ms, 0 none

// Pad vibration: off while this option byte of the hand-over record is set.
constexpr uint32_t kVibrationOff = 0x800cb796;

// The HUD's gauges and map: the hand-over record's bytes that pick the
// speed's units text and turn the course map off.
constexpr uint32_t kSpeedUnits = kTamainHandover + kHandoverOption27491;  // byte: 0 the first text
constexpr uint32_t kMapOff = 0x800cb78c;  // byte of the hand-over record: non-zero, no course map
static_assert(kSpeedUnits == 0x800cb793);
