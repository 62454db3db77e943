// The race's tuning at every race init: the race parameter block as the
// mode's initialisation saved it, the default preset replaced by the one
// the mode, race kind, class, event and course choose, the settings of a
// two-player race and the hand-over's option byte.
#include "game/tamain/cars/race_preset.h"
#include "game/tamain/race_cells.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kArcadeRace = 0, kCareerEvent = 3, kTwoPlayerKind = 2;
constexpr uint32_t kNoPreset = 0xFFFFFFFF;

// Arcade: preset 64 + 8 x event + course slot.
constexpr uint32_t kArcadePresets = 64, kArcadeEventPresets = 8;

// Career events: the class rules' jump table and the three rules it sorts
// classes into, by the labels its words hold.
constexpr uint32_t kClassRules = 0x8008b990, kClassCount = 22;
constexpr uint32_t kRuleBaseA = 0x8001f8a4;  // base table A + event
constexpr uint32_t kRuleBaseB = 0x8001f8d0;  // base table B + event
constexpr uint32_t kRuleClass = 0x8001f8c0;  // class + 28
constexpr uint32_t kBasesA = 0x8008f3d4, kBasesB = 0x8008f3d1;  // a byte a class
constexpr uint32_t kClassPresets = 28;

// The two-player race's settings in the hand-over: the parameter block's
// byte, the preset bytes' setting and the parameter block's setting.
constexpr uint32_t kTwoPlayerByte = kTamainRecording1 + kRecordingOptions + 0;
constexpr uint32_t kTwoPlayerBlockSetting = kTamainRecording1 + kRecordingOptions + 1;
constexpr uint32_t kTwoPlayerPresetSetting = kTamainRecording1 + kRecordingOptions + 8;
constexpr uint32_t kOptionByte = kTamainHandover + 27486;

}  // namespace

// the preset of this race: arcade races by event and course slot, career
// events by their class's rule; -1 for none
void tamain_8001f808(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t mode = lbu(kTamainRaceMode), kind = lbu(kRaceKind), event = lbu(kTamainRaceNumber);
  uint32_t preset = kNoPreset;
  if (mode == kModeArcade && kind == kArcadeRace) {
    preset = kArcadePresets + kArcadeEventPresets * event + lbu(kCourseSlot);
  } else if (mode == kModeCareer && kind == kCareerEvent) {
    const uint32_t c = lbu(kTamainRaceClass);
    if (c < kClassCount) {
      const uint32_t target = lw(kClassRules + 4 * c);
      switch (target) {
        case kRuleBaseA: preset = lbu(kBasesA + c) + event; break;
        case kRuleBaseB: preset = lbu(kBasesB + c) + event; break;
        case kRuleClass: preset = c + kClassPresets; break;
        default: rt_jump(cpu, target); return;  // no rule of this routine
      }
    }
  }
  ret(cpu, preset);
}

// keeps the race parameter block for the mode's races
void tamain_8001f900(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8007bd34, kCallRa, kSavedRaceParameters, kRaceParameters, kRaceParameterBytes);
  f.leave();
}

// the race parameter set-up: the kept block back, the race's preset, the
// two-player settings, the option bytes
void tamain_8001f930(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamain_8007bd34, kCallRa, kRaceParameters, kSavedRaceParameters, kRaceParameterBytes);
  CALL_RA(tamain_8007bd34, kCallRa, kRacePreset, kDefaultPreset, kRacePresetBytes);
  const uint32_t preset = CALL_RA(tamain_8001f808, kCallRa);
  if (int32_t(preset) >= 0)
    CALL_RA(tamain_8007bd34, kCallRa, kRacePreset, kPresets + kRacePresetBytes * preset, kRacePresetBytes);
  charge(cpu, 8);
  if (lbu(kRaceKind) == kTwoPlayerKind) {
    sb(kRaceParameters + kParamTwoPlayer, lbu(kTwoPlayerByte));
    CALL_RA(tamain_80051e04, kCallRa, lbu(kTwoPlayerPresetSetting));
    CALL_RA(tamain_80051ecc, kCallRa, lbu(kTwoPlayerBlockSetting));
  }
  charge(cpu, 8);
  const uint32_t v = lbu(kOptionByte) == 0 ? 1 : 0;
  sb(kRaceParameters + kParamOptionA, v);
  sb(kRaceParameters + kParamOptionB, v);
  f.leave();
}
