// The race HUD's composers: which elements a frame shows and where. The
// race's (end-of-race words and results by race state, else the title, the
// times, the lap pop-up, the player car's panel and the tyres), the
// centred-text layouts of the race variants, the licence test's (its panels
// by state, else its running HUD), each split-screen player's own elements
// in their half, and the car panel of the single view.
#include "game/common/cars/race_entry.h"
#include "game/common/engine/text_state.h"
#include "game/tamain/scene/hud_words.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kPlayerCar = kCars;
constexpr uint32_t kRaceEvent = 0x800cb828;  // byte of the hand-over record: the event (the licence class in a test)
constexpr uint32_t kTyreEventFirst = 19, kTyreEventLast = 21;

// The race composer's table of its actions by race state - 6, and the actions.
constexpr uint32_t kResultActions = 0x8008bb60;
constexpr uint32_t kFirstResultState = 6, kResultStates = 8;
constexpr uint32_t kBigWordThenHud = 0x80023348;
constexpr uint32_t kResults0Choice = 0x80023368, kResults0 = 0x80023374, kResults1 = 0x80023384;
constexpr uint32_t kResults2 = 0x80023394, kResults2Choice = 0x800233a4;

// The centred-text composer's texts and cells.
constexpr uint32_t kLineTimeFormat = 0x8008bb80;   // a string and a time text
constexpr uint32_t kLineNumberFormat = 0x8008bb88; // a number and a string
constexpr uint32_t kLineTimeLabel = 0x800bd934;
constexpr uint32_t kNumberTexts = 0x8008bb94, kNumberTextsSet = 0x8008bb9c;  // by the byte below
constexpr uint32_t kNumberTextChoice = kSpeedUnits;
constexpr uint32_t kLineStateTime = 6, kLineStateNumber = 7;
constexpr uint32_t kLineSize = 3, kLineColour = 0x004080;
constexpr uint32_t kBottomSize = 2, kBottomColour = 0x000080;
constexpr uint32_t kScreenWidth = 320;

// Licence states with panels of their own.
constexpr int32_t kLicenceFirstPanel = 1, kLicenceSecondPanel = 2, kLicenceResult = 4;

// The centred line of the race state over the centred-text layouts, into
// the entry; its buffers lie in the composer's frame at `line` (64 bytes)
// and `time`.
void centred_line(CPU* cpu, uint32_t entry, uint32_t line, uint32_t time) {
  CALL_RA(tamain_8006c770, kCallRa, kLineSize);
  CALL_RA(tamain_8006c854, kCallRa, kLineColour);
  const int32_t state = int16_t(lhu(kRaceState));
  if (state == int32_t(kLineStateTime)) {
    CALL_RA(tamain_8006ca30, kCallRa, time, lw(kLapTimes));
    CALL_RA(tamain_8007bf4c, kCallRa, line, kLineTimeFormat, kLineTimeLabel, time);
  } else if (state == int32_t(kLineStateNumber)) {
    const uint32_t text = lbu(kNumberTextChoice) != 0 ? kNumberTextsSet : kNumberTexts;
    CALL_RA(tamain_8007bf4c, kCallRa, line, kLineNumberFormat, lh(kPlayerTopSpeed), text);
  } else {
    return;
  }
  const uint32_t w = CALL_RA(tamain_8006c8e0, kCallRa, kLineSize, line);
  CALL_RA(tamain_8006c9f0, kCallRa, entry, uint32_t(int32_t(kScreenWidth - w) >> 1), 68, line);
}

}  // namespace

// the race's HUD: in the race states 6..13 the action the executable's
// table gives (the results, or the big word over the running HUD), else
// the running HUD: the title, the times, the lap pop-up, the player car's
// panel and, for events 19-21, its tyres
void tamain_800232fc(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t entry = lw(kHudWord), step = lhu(kRaceState) - kFirstResultState;
  if (step < kResultStates) {
    const uint32_t target = lw(kResultActions + 4 * step);
    switch (target) {
      case kBigWordThenHud: CALL_RA(tamain_800300e4, kCallRa, entry, 68, kNeutral, 1); break;
      case kResults0Choice: CALL_RA(tamain_80023250, kCallRa, entry, 0, 1); f.leave(); return;
      case kResults0: CALL_RA(tamain_80023250, kCallRa, entry, 0, 0); f.leave(); return;
      case kResults1: CALL_RA(tamain_80023250, kCallRa, entry, 1, 0); f.leave(); return;
      case kResults2: CALL_RA(tamain_80023250, kCallRa, entry, 2, 0); f.leave(); return;
      case kResults2Choice: CALL_RA(tamain_80023250, kCallRa, entry, 2, 1); f.leave(); return;
      default: f.leave(); rt_jump(cpu, target); return;
    }
  }
  const uint32_t variant = lbu(kRaceVariant);
  CALL_RA(tamain_800306b0, kCallRa, entry, 68, variant, variant == 2 ? 1 : 0);
  CALL_RA(tamain_80030160, kCallRa, entry);
  CALL(tamain_8002e2f4);
  CALL_RA(tamain_800303ec, kCallRa, entry);
  const uint32_t event = lbu(kRaceEvent);
  if (event >= kTyreEventFirst && event <= kTyreEventLast)
    CALL_RA(tamain_8002c95c, kCallRa, entry, 216, 192, kPlayerCar);
  f.leave();
}

// the centred-text layouts of race variants 0-2 (none for the others): the
// centred line of states 6 and 7 over the caption and countdown, the
// tachometer and the message; variants 0 and 1 add the lap pop-up, the time
// of the first lap at the bottom and the best race time, variant 2 the
// number and its text at the bottom
void tamain_80023524(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t variant = lbu(kRaceVariant);
  if (variant > 2) return;
  GuestFrame<{.size = 104, .ra_at = 100, .s_at = 96, .s_count = 1}> f(cpu);
  const uint32_t entry = lw(kHudWord), line = f.sp() + 16, time = f.sp() + 80;
  centred_line(cpu, entry, line, time);
  if (variant != 2) {
    CALL_RA(tamain_800307f0, kCallRa, entry, 68, variant != 0 ? 11 : 10);
    CALL_RA(tamain_8002c2e0, kCallRa, entry, 238, 150, kPlayerCar);
    CALL(tamain_8002e2f4);
    CALL_RA(tamain_8002fa68, kCallRa, entry, 68, kPlayerCar);
    CALL_RA(tamain_8006ca30, kCallRa, time, lw(kLapTimes));
    CALL_RA(tamain_8006c770, kCallRa, kBottomSize);
    CALL_RA(tamain_8006c854, kCallRa, kBottomColour);
    CALL_RA(tamain_8006c700, kCallRa, entry, 16, 200, time);
    CALL_RA(tamain_8002dbac, kCallRa, entry, 224, 16);
  } else {
    CALL_RA(tamain_800307f0, kCallRa, entry, 68, 12);
    CALL_RA(tamain_8002c2e0, kCallRa, entry, 238, 150, kPlayerCar);
    CALL_RA(tamain_8002fa68, kCallRa, entry, 68, kPlayerCar);
    CALL_RA(tamain_8006c770, kCallRa, kBottomSize);
    CALL_RA(tamain_8006c854, kCallRa, kBottomColour);
    const uint32_t text = lbu(kNumberTextChoice) != 0 ? kNumberTextsSet : kNumberTexts;
    CALL_RA(tamain_8006c6a8, kCallRa, entry, 16, 200, kLineNumberFormat, lh(kPlayerTopSpeed), text);
  }
  f.leave();
}

// the licence test's running HUD: caption and countdown without a caption,
// the total and lap times, the lap pop-up, the tachometer and the message
void tamain_8002a238(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t entry = lw(kHudWord);
  CALL_RA(tamain_800307f0, kCallRa, entry, 68, 0xFFFFFFFFu);
  CALL_RA(tamain_8002d8c0, kCallRa, entry, 16, 16);
  CALL_RA(tamain_8002d9f8, kCallRa, entry, 16, 38);
  CALL(tamain_8002e2f4);
  CALL_RA(tamain_8002c2e0, kCallRa, entry, 238, 150, kPlayerCar);
  CALL_RA(tamain_8002fa68, kCallRa, entry, 68, kPlayerCar);
  f.leave();
}

// the licence test's HUD: its panels in states 1, 2 and 4, else its
// running HUD
void tamain_8002a2c8(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  switch (int16_t(lhu(kRaceState))) {
    case kLicenceFirstPanel: CALL(tamain_8002a04c); break;
    case kLicenceSecondPanel: CALL(tamain_8002a09c); break;
    case kLicenceResult: CALL(tamain_8002a124); break;
    default: CALL(tamain_8002a238); break;
  }
  f.leave();
}

// the split screen's own HUD of the car a1 in view a0's half (1 the upper,
// 12 lines lower, 0 the lower), in the entry after the HUD word's: message,
// lap, position on the half's box, tachometer and tyres
void tamain_8002ff7c(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  const bool upper = cpu->a0() != 0;
  const uint32_t car = cpu->a1(), entry = lw(kHudWord) + 4, d = upper ? 12 : 0;
  const uint32_t box = upper ? kPlaceBoxUpper : kPlaceBoxLower;
  CALL_RA(tamain_8002fa68, kCallRa, entry, 8 + d, car);
  CALL_RA(tamain_8002fc9c, kCallRa, entry, 16, 4 + d, car);
  CALL_RA(tamain_8002fb70, kCallRa, entry, 64, 4 + d, box, car);
  CALL_RA(tamain_8002c2e0, kCallRa, entry, 238, 30 + d, car);
  CALL_RA(tamain_8002c95c, kCallRa, entry, 16, 72 + d, car);
  f.leave();
}

// the player car's panel into the entry a0: tachometer, message, lap
// counter, race position and course map
void tamain_800303ec(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t entry = cpu->a0();
  CALL_RA(tamain_8002c2e0, kCallRa, entry, 238, 150, kPlayerCar);
  CALL_RA(tamain_8002fa68, kCallRa, entry, 68, kPlayerCar);
  CALL_RA(tamain_8002fc9c, kCallRa, entry, 16, 16, kPlayerCar);
  CALL_RA(tamain_8002fc3c, kCallRa, entry, kPlayerCar);
  CALL_RA(tamain_800301bc, kCallRa, entry, 16, 144);
  f.leave();
}
