// The race session: every race of every mode is one call. It sets the race
// up (drawing buffers, layers, HUD pictures, cameras, the recording's
// header, the briefing's texts, sky, course and cars, the timing resets, the
// race initialisation, sound), hands the race's scene to the frame-loop
// runner, and acts on the result: a pit visit shows the pit settings and
// runs the race again, any other result tears the race down, stores the
// recording and goes back to the mode runner.
#include "game/common/engine/order_table.h"
#include "game/common/cars/race_entry.h"
#include "game/common/cards/recording.h"
#include "game/common/engine/scene_record.h"
#include "game/common/maths/view_work.h"
#include "game/tamain/car_record.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race/licence.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/scene/caption_table.h"
#include "game/tamain/tamain_data.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kReplaying = 1;
constexpr uint32_t kAgainstOpponents = 0, kTimeTrial = 1, kTwoPlayers = 2, kEvent = 3, kLicence = 4,
                   kMachineTests = 5;
constexpr uint32_t kPitFirstSubKind = 2;  // an event's practice starts at the pit
constexpr uint32_t kFrameOnePeriod = 2;   // below it no mirror in the time trial

// The scene's callbacks (race_logic.cpp, race_draw.cpp) and the flag byte
// the executable's data gives it.
constexpr uint32_t kFrameStartAt = 0x8002b56c, kLogicAt = 0x8002b2f0, kExitTestAt = 0x8002b414,
                   kDrawAt = 0x8002ba28, kFrameEndAt = 0x8002b5a0;
constexpr uint32_t kSceneNoSyncDefault = 0x8008fc27;

// The pit re-setup's call after the pit settings: the restart patch knows
// the pit path by it.
constexpr uint32_t kRaPitResetup = 0x8002be14;

// Two ordering tables of 8,392 entries and two primitive buffers.
constexpr uint32_t kTable0 = 0x801ab0fc, kTable1 = 0x801b341c, kTableEntries = 8392;
constexpr uint32_t kPrims0 = 0x801bb73c, kPrims1 = 0x801db73c, kPrimBytes = 0x20000;

// The five ordering-table layers (OrderTableSegment) that share them out.
struct Layer {
  uint32_t at, order, entries;
};
constexpr Layer kLayers[5] = {{0x800b6320, 1, 1},
                              {0x800b6380, 2, 2},
                              {0x800b63a0, 4, 4194},
                              {0x800b6350, 5, 4192},
                              {0x800b6410, 6, 2}};
constexpr uint32_t kLayerEntries = kLayers[0].entries + kLayers[1].entries + kLayers[2].entries +
                                   kLayers[3].entries + kLayers[4].entries;
static_assert(kLayerEntries <= kTableEntries,
              "the layers fit the tables (with one entry to spare)");
constexpr uint32_t kBufferBoth = 2;
constexpr uint32_t kRaceFont = 5;

// The HUD pictures: a packed image file in the executable's data, its
// pixels to (320, 231), its colour table to (320, 255).
constexpr uint32_t kHudPictureFile = 0x80091350;
constexpr uint32_t kHudPixelsAt = 0x00E70140, kHudClutAt = 0x00FF0140;
constexpr uint32_t kImageBlocks = 8;  // the image file's first block

// The briefing's three lists of eight texts of the race text file, each
// ended by a zero word.
constexpr uint32_t kBriefLists[3] = {0x800b3960, 0x800b3984, 0x800b39a8};
constexpr uint32_t kBriefListTexts = 8;
constexpr uint32_t kBriefTextBase = kLicenceData + 3;
constexpr uint32_t kBriefStartBlink = 7, kBriefStartButtons = 2;

// Sound: the remembered music by race kind, the CD-audio stream records, the
// reverb.
constexpr uint32_t kMusicRace = 10, kMusicTests = 11, kNoMusic = 255;
constexpr uint32_t kStreamRecord = 0x800cb8f0, kReplayStreamRecord = 0x800cb900;
constexpr uint32_t kReverbDepth = 0x1999;
constexpr uint32_t kDriveSpeedMusic = 0, kDriveSpeedData = 128;
constexpr uint32_t kStopSilent = 1;
constexpr uint32_t kPadPort0 = 0, kPadPort4 = 4;

// The display blanked: its two VRAM rectangles, cleared.
constexpr uint32_t kBlankRects[2] = {0x8008fb80, 0x8008fb88};

// The recording header's sources.
constexpr uint32_t kPickList = 0x800b6680;
constexpr uint32_t kRaceHalf1 = 0x800b63f4, kRaceHalf2 = 0x800b63f6;
constexpr uint32_t kGridByte = 0x800b6400;
constexpr uint32_t kArcadeOptions = 0x800cb79c, kCareerOptions = 0x800cb7a8;  // 9 bytes each
constexpr uint32_t kRecordedSettings = kTamainHandover + kHandoverRaceRecorded;
constexpr uint32_t kRaceNumberByte = kTamainRaceNumber;
constexpr uint32_t kFinalRoughDistance = 0x800b6378;  // the player car's word +2008 at the end

uint32_t replay() { return lw(kReplay); }
uint32_t kind() { return lbu(kRaceKind); }

void copy_bytes(CPU* cpu, uint32_t to, uint32_t from, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    sb(to + i, lbu(from + i));
    loop_edge(cpu, 5, 0x8002ae08);
  }
}

// A word stored at any address, as the pair of partial stores does.
void store_unaligned(uint32_t at, uint32_t v) {
  swl(at + 3, v);
  swr(at, v);
}

// The scene record at `scene` cleared and filled with the race's callbacks.
void fill_scene(CPU* cpu, uint32_t scene) {
  charge(cpu, 16);
  sw(kRaceScene, scene);
  for (uint32_t i = 0; i < kSceneSize; i += 4) sw(scene + i, 0);
  sw(scene + kSceneFrameStart, kFrameStartAt);
  sw(scene + kSceneLogic, kLogicAt);
  sw(scene + kSceneExitTest, kExitTestAt);
  sw(scene + kSceneDraw, kDrawAt);
  sw(scene + kSceneFrameEnd, kFrameEndAt);
  sb(scene + kSceneNoSync, lbu(kSceneNoSyncDefault));
}

// Steps of the session.
enum class Step { kSetUp, kRun, kPit, kEnd };

// A: the full set-up; the step that follows it.
Step set_up(CPU* cpu, uint32_t scene, bool pit_shown) {
  fill_scene(cpu, scene);
  CALL(tamain_8002a824);
  CALL(tamain_8002a87c);
  CALL(tamain_8002ae08);
  CALL(tamain_80029c6c);
  CALL(tamain_8002ada4);
  CALL(tamain_8002bb54);
  CALL(tamain_8001fe20);
  charge(cpu, 12);
  if (kind() == kLicence && replay() != kReplaying) {
    sh(kRaceState, kStateBrief);
    sb(kBriefBlink, kBriefStartBlink);
    sb(kBriefCursor, 0);
    sb(kBriefButtons, kBriefStartButtons);
  }
  CALL(tamain_8002ac54);
  CALL(tamain_80028a7c);
  CALL(tamain_8002ce30);
  CALL(tamain_8002f928);
  CALL(tamain_8002e3e4);
  charge(cpu, 10);
  const uint32_t k = kind();
  if (k == kEvent && lbu(kTamainRaceSubKind) == kPitFirstSubKind) return Step::kPit;
  if ((k == kTimeTrial || k == kMachineTests) && !pit_shown && replay() == 0 &&
      lbu(kTamainRaceMode) == kModeCareer)
    return Step::kPit;
  return Step::kRun;
}

// B: one run of the scene; its result.
uint32_t run_scene(CPU* cpu, uint32_t scene) {
  CALL(tamain_8002ad04);
  CALL(tamain_8002a824);
  CALL(tamain_8002a87c);
  CALL_RA(tamain_8006f0b0, kCallRa, 0u, 0u, 0u, 0u);
  CALL_RA(tamain_8006f0a0, kCallRa, lw(kFrameStep));
  sb(kSessionResult, 0);
  CALL(tamain_8002a7b4);
  const uint32_t result = CALL_RA(tamain_8006f154, kCallRa, scene);
  CALL(tamain_8002a7b4);
  CALL(tamain_8002ad44);
  CALL(tamain_8002ad6c);
  return result;
}

}  // namespace

// builds the briefing's three lists of eight texts of the race text file
// and resets its scroll
void tamain_80029c6c(CPU* cpu) {
  charge(cpu, 10);
  sb(kBriefScroll, 0);
  sb(kBriefScrollPx, 0);
  sb(kBriefSpeed, 0);
  for (uint32_t k = 0; k < 3; ++k) {
    for (uint32_t i = 0; i < kBriefListTexts; ++i) {
      sw(kBriefLists[k] + 4 * i, kBriefTextBase + lhu(kLicenceData + 16 * k + 2 * i));
      loop_edge(cpu, 8, 0x80029c6c);
    }
    sw(kBriefLists[k] + 4 * kBriefListTexts, 0);
  }
}

// blanks the display after a vertical blank and clears its two VRAM
// rectangles, each drawn out
void tamain_8002a7b4(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8008a970, kCallRa, 0u);
  CALL_RA(tamain_8006ef94, kCallRa, 0u);
  CALL_RA(tamain_8006f7bc, kCallRa, 0u);
  for (uint32_t rect : kBlankRects) {
    CALL_RA(tamain_80086ce0, kCallRa, rect, 0u, 0u, 0u);
    CALL_RA(tamain_80086b5c, kCallRa, 0u);
  }
  f.leave();
}

// the race's drawing buffers: two ordering tables, two primitive buffers,
// and the course's fog table
void tamain_8002a824(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8006f058, kCallRa, kTable0, kTable1, kTableEntries);
  CALL_RA(tamain_8006f080, kCallRa, kPrims0, kPrims1, kPrimBytes);
  CALL_RA(tamain_80024bac, kCallRa, lbu(kRaceCourse));
  f.leave();
}

// the race's layers, HUD font and pictures, view state and cameras: one view
// (two in the two-player race), the mirror where the race kind has room for
// it, the gearbox choice before a time trial or the machine tests, the
// cameras on the first two cars (the trackside view in a replay), and the
// briefing's view in a licence test
void tamain_8002a87c(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  for (const Layer& l : kLayers) {
    sw(l.at + kSegKey, l.order);
    sw(l.at + kSegCount, l.entries);
    CALL_RA(tamain_8006f818, kCallRa, l.at);
  }
  CALL_RA(tamain_8006f8e0, kCallRa, kBufferBoth);
  CALL_RA(tamain_80027258, kCallRa, kRaceFont);
  CALL(tamain_8002c76c);

  charge(cpu, 30);
  const uint32_t k = kind();
  sb(kViewLayout, 0);
  sb(kMirrorOn, 1);
  sb(kGearboxChoice, 0);
  if (replay() == 0) {
    if (k == kTwoPlayers) sb(kViewLayout, 1);
    if (k == kMachineTests || (k == kTimeTrial && lbu(kTamainRaceMode) != kModeArcade)) {
      sb(kGearboxChoice, 1);
      CALL(tamain_80030bd0);
    }
  }
  if (k == kTwoPlayers || k == kLicence || k == kMachineTests ||
      (k == kTimeTrial && int32_t(lw(kFrameStep)) < int32_t(kFrameOnePeriod)))
    sb(kMirrorOn, 0);
  CALL_RA(tamain_8001df84, kCallRa, kCamera0, kCars, kControlA);
  CALL_RA(tamain_8001df84, kCallRa, kCamera1, kCars + kCarSize, kControlB);
  uint32_t view = 2;
  if (replay() != 0) {
    view = 1;
    if (kind() != kTwoPlayers) {
      sh(kCamera0 + kCamFullView, 1);
      sh(kCamera1 + kCamFullView, 1);
    }
  }
  CALL_RA(tamain_8001e324, kCallRa, kCars, kCamera0, view);
  CALL_RA(tamain_8001e324, kCallRa, kCars + kCarSize, kCamera1, view);
  CALL(tamain_80029e04);
  f.leave();
}

// the race's sound: the cars' engine banks, the music to restart after a
// pause (none but in races and the machine tests), the race's CD track, the
// reverb
void tamain_8002ac54(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamain_80031ee0);
  const uint32_t k = kind();
  sb(kRememberedMusic, k <= kEvent ? kMusicRace : k == kMachineTests ? kMusicTests : kNoMusic);
  sb(kRememberMusic, 0);
  sb(kRaceMusic,
     CALL_RA(tamain_80070124, kCallRa, replay() != 0 ? kReplayStreamRecord : kStreamRecord));
  sb(kRaceMusicOn, 0);
  CALL_RA(tamain_8007ed30, kCallRa, kReverbDepth);
  f.leave();
}

// music and engine sound on for a run: the remembered track started again
void tamain_8002ad04(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_80070170, kCallRa, kDriveSpeedMusic);
  CALL_RA(tamain_8002ab88, kCallRa, lb(kRememberedMusic), lb(kRememberMusic));
  CALL(tamain_80031630);
  f.leave();
}

// engine sound and music off after a run
void tamain_8002ad44(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamain_800316d8);
  CALL_RA(tamain_800701c4, kCallRa, kStopSilent);
  f.leave();
}

// both players' pad motors off
void tamain_8002ad6c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8007a730, kCallRa, kPadPort0, 0u, 0u);
  CALL_RA(tamain_8007a730, kCallRa, kPadPort4, 0u, 0u);
  f.leave();
}

// the race's sky, course and cars: the sky the course's record names, read
// at data speed
void tamain_8002ada4(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t record = CALL_RA(tamain_8006e3b4, kCallRa, lbu(kRaceCourse));
  cpu->s(0) = lbu(record) & 0x7F;
  CALL_RA(tamain_80070170, kCallRa, kDriveSpeedData);
  CALL_RA(tamain_8001c688, kCallRa, cpu->s(0));
  CALL_RA(tamain_80024d18, kCallRa, lbu(kRaceCourse));
  CALL_RA(tamain_800221b8, kCallRa, lbu(kRaceCourse));
  CALL_RA(tamain_80022438, kCallRa, lbu(kRaceCourse));
  f.leave();
}

// the recording's header before a race that is not a replay: the course,
// the opponents, both garage cars, the race settings a playback restores,
// the mode's nine option bytes, frame period, mode and kind, grid, cars and
// laps; the time and lap times cleared until the end
void tamain_8002ae08(CPU* cpu) {
  charge(cpu, 10);
  if (replay() != 0) return;
  const uint32_t rec = kTamainRecording1;
  sw(rec + kRecordingTime, 0);
  for (uint32_t i = 0; i < kRecordingLapTimeBytes; i += 4) {
    sw(rec + kRecordingLapTimes + i, 0);
    loop_edge(cpu, 4, 0x8002ae08);
  }
  sh(rec + kRecordingCourse, lbu(kRaceCourse));
  copy_bytes(cpu, rec + kRecordingPicks, kPickList, kRecordingPickBytes);
  sh(rec + kRecordingHalf416, lhu(kRaceHalf1));
  sh(rec + kRecordingHalf418, lhu(kRaceHalf2));
  copy_bytes(cpu, rec + kRecordingGarage1, kGarageCopies, kGarageCopySize);
  copy_bytes(cpu, rec + kRecordingGarage2, kGarageCopies + kGarageCopySize, kGarageCopySize);
  copy_bytes(cpu, rec + kRecordingSettings, kRecordedSettings, kRecordingSettingsBytes);
  charge(cpu, 30);
  const uint32_t options = lbu(kTamainRaceMode) == kModeArcade ? kArcadeOptions : kCareerOptions;
  store_unaligned(rec + kRecordingOptions, lw(options));
  store_unaligned(rec + kRecordingOptions + 4, lw(options + 4));
  sb(rec + kRecordingOptionsLast, lbu(options + 8));
  sb(rec + kRecordingFramePeriod, lw(kFrameStep));
  sb(rec + kRecordingMode, lbu(kTamainRaceMode));
  sb(rec + kRecordingKind, lbu(kRaceKind));
  sb(rec + kRecordingSubKind, lbu(kTamainRaceSubKind));
  sb(rec + kRecordingRaceNumber, lbu(kRaceNumberByte));
  sb(rec + kRecordingGrid, lbu(kGridByte));
  sb(rec + kRecordingCarCount, lbu(kModeCarCount));
  sb(rec + kRecordingLaps, lhu(kRaceLaps));
}

// the recording's end, unless a replay: the player's finish time and the lap
// times; the player car's distance off the road kept
void tamain_8002b040(CPU* cpu) {
  charge(cpu, 8);
  if (replay() != 0) return;
  const uint32_t rec = kTamainRecording1;
  sw(rec + kRecordingTime, lw(kCars + kCarFinishTime));
  for (uint32_t i = 0; i < kRecordingLapTimeBytes; i += 4) {
    sw(rec + kRecordingLapTimes + i, lw(kLapTimes + i));
    loop_edge(cpu, 6, 0x8002b040);
  }
  sw(kFinalRoughDistance, lw(kCars + kCarObject + kObjRoughDistance));
}

// the HUD's resets at a race's set-up: the times shown, the lap times, the
// best times, the choice and the two display timers
void tamain_8002bb54(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamain_8002d83c);
  CALL(tamain_8002d938);
  CALL(tamain_8002db10);
  CALL(tamain_8002dc24);
  sh(kChoiceFrames, 0);
  sh(kChoiceCursor, 0);
  sh(kPopupTimer, 0);
  sh(kSplitTimer, 0);
  f.leave();
}

// runs one race: set up, the scene run until its result, the pit settings
// and the race again for a pit visit, then the teardown and the recording
// stored; v0 = the session result
void tamain_8002bb9c(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 80, .ra_at = 72, .s_at = 56, .s_count = 4}> f(cpu);
  const uint32_t scene = f.sp() + 16;
  bool pit_shown = false;
  uint32_t result = 0;
  Step step = Step::kSetUp;
  while (step != Step::kEnd) {
    switch (step) {
      case Step::kSetUp: step = set_up(cpu, scene, pit_shown); break;
      case Step::kRun:
        result = run_scene(cpu, scene);
        step = result == kResultPit ? Step::kPit : Step::kEnd;
        break;
      case Step::kPit: {
        charge(cpu, 12);
        sb(kPauseState, 0);
        pit_shown = true;
        sw(kLoadedCourse, 0xFFFFFFFF);
        CALL_RA(tamain_8006c124, kCallRa, kLoadArea);
        const int32_t r = int32_t(CALL_RA(tamain_8003a168, kCallRa, lb(kPitArgument)));
        if (r == 1 || r < -1 || r > 2) {
          result = r == 1 ? kResultOver : kResultQuit;
          step = Step::kEnd;
          break;
        }
        if (r == -1) {
          result = kResultSkip;
          step = Step::kEnd;
          break;
        }
        CALL(tamain_8001eca8);
        CALL_RA(tamain_80024d18, kCallRa, lbu(kRaceCourse));
        CALL(tamain_80031ee0);
        CALL(tamain_8001ecdc);
        CALL(tamain_8002bb54);
        CALL_RA(tamain_8002e3e4, kRaPitResetup);
        const uint32_t k = kind();
        if (k == kTimeTrial || k == kMachineTests) {
          CALL(tamain_800205d0);
          step = Step::kSetUp;
        } else {
          step = Step::kRun;
        }
        break;
      }
      case Step::kEnd: break;
    }
    loop_edge(cpu, 6, 0x8002bb9c);
  }
  if (result == kResultSkip) CALL(tamain_80022fb8);
  CALL(tamain_800205d0);
  CALL(tamain_8002b040);
  ret(cpu, result);
  f.leave();
}

// the HUD's pictures out of the executable's data into VRAM: the first
// picture's pixels and colour table, then the second picture
void tamain_8002c76c(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 8216, .ra_at = 8208}> f(cpu);
  const uint32_t buffer = f.sp() + 16;
  CALL_RA(tamain_80070578, kCallRa, buffer, kHudPictureFile);
  CALL_RA(tamain_8002c714, kCallRa, buffer, kHudPixelsAt);
  CALL_RA(tamain_800704e0, kCallRa, buffer + kImageBlocks, kHudClutAt, 0xFFFFFFFFu);
  CALL(tamain_8002c85c);
  f.leave();
}

// centres the race's captions of font sizes 2 and 3
void tamain_8002f928(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8002f894, kCallRa, 2u, kCaptions2);
  CALL_RA(tamain_8002f894, kCallRa, 3u, kCaptions3);
  f.leave();
}
