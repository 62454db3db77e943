// The entry rules of events and licence tests, and the entry by link name:
// a confirmed link whose name is in one of the nine name tables enters its
// licence test or event when the player's licences, results and current car
// qualify; a refusal plays the refusal sound and opens the notice page with
// the reason's code, returning to the page the player is on.
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/race_request.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kSoundAccept = 5, kSoundRefuse = 6;
constexpr uint32_t kNoticeMode = 2;  // the notice draws no picture or message of its own

constexpr uint32_t kCurrentCar = kTamenuCareer + kCareerCar;  // int16, -1 none
constexpr uint32_t kEventResults = kTamenuCareer + kCareerFlags;  // bytes 0, 1, 2

// Notice codes.
constexpr uint32_t kNoticeNoCar = 4, kNoticeGroupIncomplete = 8, kNoticeResults = 16;
constexpr uint32_t kNoticeNoLicence[4] = {0, 5, 6, 7};  // by licence class

// The rules' code-address tables and their cases.
constexpr uint32_t kEventClassRules = 0x80054c78, kEventClasses = 6;
constexpr uint32_t kCarClassRules = 0x80054c90, kCarClassFirst = 3, kCarClassLast = 9;
enum : uint32_t {
  kEventRuleClean = 0x800211e8,
  kEventRuleLicence3 = 0x80021274,
  kEventRuleKind3 = 0x800212e8,
  kEventRuleKind1Value1 = 0x80021344,
  kEventRuleKind1Value0 = 0x800213a0,
  kEventRuleKind1Value2 = 0x800213fc,
};
enum : uint32_t {
  kCarRuleLicence2 = 0x8002151c,
  kCarRuleValues01 = 0x80021540,
  kCarRuleValues02 = 0x800215b8,
  kCarRuleValues12 = 0x80021630,
  kCarRuleLicence3 = 0x800216a8,
  kCarRuleLicence3Plain = 0x800216cc,
};

int32_t current_car() { return int16_t(lhu(kCurrentCar)); }
uint32_t car_record() { return kTamenuGarage + kGarageCarSize * uint32_t(current_car()); }
bool licence_held(uint32_t cls) {
  return lbu(kTamenuCareer + kCareerLicences + kCareerLicenceBytes * (cls - 1) + kCareerLicenceFinal) != 0;
}
uint32_t page_id() { return uint32_t(int32_t(int16_t(lhu(kPageId)))); }

// The refusal sound and the notice of `code`, back to `page`.
void refuse(CPU* cpu, uint32_t code, uint32_t page) {
  CALL_RA(tamenu_800123bc, kCallRa, kSoundRefuse);
  CALL_RA(tamenu_80020d4c, kCallRa, code, 0u, page, kNoticeMode);
}

// The licence of class `cls` is held, else its refusal; true when held.
bool need_licence(CPU* cpu, uint32_t cls) {
  if (licence_held(cls)) return true;
  refuse(cpu, kNoticeNoLicence[cls], page_id());
  return false;
}

bool car_passes(CPU* cpu, uint32_t kind, uint32_t value) {
  return CALL_RA(tamenu_80012cac, kCallRa, car_record(), kind, value) == 1;
}

// A rule's car condition: allowed, or the refusal of `code`.
uint32_t car_condition(CPU* cpu, bool allowed, uint32_t code) {
  if (allowed) return 1;
  refuse(cpu, code, page_id());
  return 0;
}

}  // namespace

// the first three event results are all 1: v0 = 1, else 0
void tamenu_80020fd4(CPU* cpu) {
  charge(cpu, 12);
  uint32_t first = lbu(kEventResults);
  ret(cpu, first == 1 && lbu(kEventResults + 1) == first && lbu(kEventResults + 2) == 1 ? 1 : 0);
}

// the licence-level rule of level a0 (0 to 3): v0 = 1 allowed; 0 refused
// with its notice, or without one when there is no current car or the level
// is none of them. Levels 1 and 2 both ask for licence 2
void tamenu_80021038(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t level = cpu->a0();
  uint32_t result = 0;
  if (current_car() >= 0) {
    switch (level) {
      case 0: result = need_licence(cpu, 1); break;
      case 1:
      case 2: result = need_licence(cpu, 2); break;
      case 3:
        if (CALL_RA(tamenu_80020fd4, kCallRa) != 1)
          refuse(cpu, kNoticeResults, page_id());
        else
          result = need_licence(cpu, 3);
        break;
      default: break;
    }
  }
  ret(cpu, result);
  f.leave();
}

// the event-class rule of class a0 (0 to 5, through the rule table): v0 = 1
// allowed, 0 refused (no notice without a current car or for another class)
void tamenu_80021188(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t cls = cpu->a0();
  if (current_car() < 0 || cls >= kEventClasses) {
    ret(cpu, 0);
    return;
  }
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t rule = lw(kEventClassRules + 4 * cls);
  uint32_t result = 0;
  switch (rule) {
    case kEventRuleClean:
      if (need_licence(cpu, 2)) {
        bool dirty = CALL_RA(tamenu_80012b68, kCallRa, car_record()) == 1 || car_passes(cpu, 2, 0);
        result = car_condition(cpu, !dirty, 20);
      }
      break;
    case kEventRuleLicence3:
      if (need_licence(cpu, 3)) result = car_condition(cpu, !(car_passes(cpu, 2, 0) || car_passes(cpu, 4, 0)), 25);
      break;
    case kEventRuleKind3:
      if (need_licence(cpu, 1)) result = car_condition(cpu, car_passes(cpu, 3, 0), 24);
      break;
    case kEventRuleKind1Value1:
      if (need_licence(cpu, 1)) result = car_condition(cpu, car_passes(cpu, 1, 1), 21);
      break;
    case kEventRuleKind1Value0:
      if (need_licence(cpu, 1)) result = car_condition(cpu, car_passes(cpu, 1, 0), 22);
      break;
    case kEventRuleKind1Value2:
      if (need_licence(cpu, 1)) result = car_condition(cpu, car_passes(cpu, 1, 2), 23);
      break;
    default:
      f.leave();
      rt_jump(cpu, rule);
      return;
  }
  ret(cpu, result);
  f.leave();
}

// the no-car refusal: the refusal sound and notice 4
void tamenu_80021484(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  refuse(cpu, kNoticeNoCar, page_id());
  f.leave();
}

// the car-class rule of class a0 (3 to 9 through the rule table; any other
// class has no restriction): v0 = 1 allowed, 0 refused or no current car
void tamenu_800214bc(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t cls = cpu->a0();
  if (current_car() < 0) {
    ret(cpu, 0);
    return;
  }
  if (int32_t(cls) < int32_t(kCarClassFirst) || int32_t(cls) > int32_t(kCarClassLast)) {
    ret(cpu, 1);
    return;
  }
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t rule = lw(kCarClassRules + 4 * (cls - kCarClassFirst));
  uint32_t result = 0;
  switch (rule) {
    case kCarRuleLicence2: result = need_licence(cpu, 2); break;
    case kCarRuleValues01:
      if (need_licence(cpu, 2)) result = car_condition(cpu, car_passes(cpu, 0, 0) || car_passes(cpu, 0, 1), 17);
      break;
    case kCarRuleValues02:
      if (need_licence(cpu, 2)) result = car_condition(cpu, car_passes(cpu, 0, 0) || car_passes(cpu, 0, 2), 18);
      break;
    case kCarRuleValues12:
      if (need_licence(cpu, 2)) result = car_condition(cpu, car_passes(cpu, 0, 1) || car_passes(cpu, 0, 2), 19);
      break;
    case kCarRuleLicence3: result = need_licence(cpu, 3); break;
    case kCarRuleLicence3Plain:
      if (need_licence(cpu, 3)) result = car_condition(cpu, !(car_passes(cpu, 2, 0) || car_passes(cpu, 4, 0)), 25);
      break;
    default:
      f.leave();
      rt_jump(cpu, rule);
      return;
  }
  ret(cpu, result);
  f.leave();
}

namespace {

// The nine name tables, tried in this order.
struct NameSection {
  uint32_t table, entries, stride;
};
constexpr NameSection kSections[9] = {
    {0x80058a50, 8, 4},  {0x80058a70, 8, 4}, {0x80058a90, 8, 4},
    {0x80058ab0, 4, 4},  {0x80058ac0, 6, 8}, {0x80058af0, 12, 8},
    {0x800589fc, 21, 4}, {0x80058b50, 5, 4}, {0x80058b64, 3, 4},
};
constexpr uint32_t kLastTest = 7;  // a class's final test
constexpr uint32_t kTestPages[4] = {0, 9, 10, 11};
constexpr uint32_t kTestKinds[4] = {0, 8, 9, 10};
constexpr uint32_t kSelectorWord = 4;  // section 6: int32 race-kind selector

// The race kind of a car-class entry from its selector word.
uint32_t car_class_kind(int32_t selector) {
  switch (selector) {
    case 1: return 17;
    case 2: return 18;
    case 3: return 16;
    default: return 13;
  }
}

// The entry of `index` in section `section` (1 to 9) matched: v0 of the entry.
uint32_t enter(CPU* cpu, uint32_t section, uint32_t index, uint32_t entry) {
  uint32_t mode = 0, value = 0, fifth = index, kind = 0;
  if (section <= 3) {
    const uint32_t cls = section;
    bool allowed = index == kLastTest ? CALL_RA(tamenu_8001260c, kCallRa, cls) == 1
                                      : cls == 1 || licence_held(cls - 1);
    if (!allowed) {
      refuse(cpu, index == kLastTest ? kNoticeGroupIncomplete : kNoticeNoLicence[cls - 1], kTestPages[cls]);
      return 0xFFFFFFFFu;
    }
    mode = 4, value = cls - 1, kind = kTestKinds[cls];
  } else {
    if (current_car() < 0) {
      CALL_RA(tamenu_80021484, kCallRa);
      return 0xFFFFFFFFu;
    }
    uint32_t allowed = 1;
    switch (section) {
      case 4:
        allowed = CALL_RA(tamenu_80021038, kCallRa, index);
        mode = 3, value = index, kind = 7;
        break;
      case 5:
        allowed = CALL_RA(tamenu_80021188, kCallRa, index);
        mode = 3, value = index + 4, kind = 13;
        break;
      case 6:
        allowed = CALL_RA(tamenu_800214bc, kCallRa, index);
        mode = 5, kind = car_class_kind(int32_t(lw(entry + kSelectorWord)));
        break;
      case 7: mode = 1, kind = 12; break;
      case 8: mode = 3, value = index + 10, fifth = 0, kind = 14; break;
      default: mode = 6, kind = 13; break;
    }
    if (allowed == 0) return 0xFFFFFFFFu;
  }
  CALL_RA(tamenu_800123bc, kCallRa, kSoundAccept);
  CALL_RA(tamenu_800246cc, kCallRa, mode, value, 0u, 0u, fifth);
  sh(kCareerResult, kind);
  sw(kExitFlags, lw(kExitFlags) | kExitNow | kExitToB);
  return 1;
}

}  // namespace

// enters the licence test or event whose link name is a0: v0 = 1 entered,
// -1 matched and refused (the notice is up), 0 in none of the name tables.
// The first table holding the name decides
void tamenu_80021778(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 56, .ra_at = 48, .s_at = 24, .s_count = 6}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t result = 0;
  bool found = false;
  for (uint32_t s = 0; s < 9 && !found; ++s) {
    const NameSection& section = kSections[s];
    for (uint32_t i = 0; i < section.entries; ++i) {
      const uint32_t entry = section.table + section.stride * i;
      const uint32_t name = lw(entry);
      const uint32_t differs = s == 8 ? CALL_RA(tamenu_800457f4, kCallRa, cpu->s(0), name)
                                      : CALL_RA(tamenu_80045628, kCallRa, cpu->s(0), name);
      loop_edge(cpu, 8, 0x80021778);
      if (differs != 0) continue;
      result = enter(cpu, s + 1, i, entry);
      found = true;
      break;
    }
  }
  ret(cpu, result);
  f.leave();
}

// the pad record of controller a0: the first for 0, the second for any other
void tamenu_80024410(CPU* cpu) {
  charge(cpu, 4);
  ret(cpu, cpu->a0() == 0 ? kPadRecord1 : kPadRecord2);
}
