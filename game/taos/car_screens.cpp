// The car screens: the single player's (after the maker screen) and the
// two-player one, where each player picks maker, car, colour, driving style
// and transmission in his own showroom slot. The choices go to the arcade
// choice bytes; the course screen follows.
#include "game/taos/arcade_choices.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/taos/showroom.h"
#include "runtime/guest.h"

namespace {


// Front-end sound effects of the car screens.
constexpr uint32_t kSoundColour = 0, kSoundLeave = 2, kSoundStepBack = 3, kSoundCourse = 4,
                   kSoundChosen = 5;

constexpr uint32_t kPadPressedWord = 4;
constexpr uint32_t kUp = 0x0010, kDown = 0x0040, kBack = 0x9000;

// Stack actions.
constexpr uint32_t kActNone = 0, kActBack = 1, kActPushed = 3;

// The two-player screen's per-phase steps.
constexpr uint32_t kStepMaker = 0x8001b620, kStepCar = 0x8001b694, kStepStyle = 0x8001b894,
                   kStepGearbox = 0x8001b90c, kStepReady = 0x8001b984, kStepReentry = 0x8001b9c0,
                   kStepAdvance = 0x8001b9e0;
constexpr uint32_t kPhaseSteps = 26;

constexpr uint32_t kMusicSequence = 1;

void sound(CPU* cpu, uint32_t effect) { CALL_RA(taos_8001409c, kCallRa, effect); }

int32_t sbyte(uint32_t at) { return int8_t(lbu(at)); }

// The colour under choice stepped by up (down the list) and down (up the
// list), each wrapping; v0 of nothing, a sound when it moved.
void colour_change(CPU* cpu, uint32_t slot, uint32_t pressed) {
  int32_t count = sbyte(kShowColourCount + slot);
  int32_t c = sbyte(kShowColour + slot), old = c;
  if (pressed & kUp) c = c <= 0 ? count - 1 : c - 1;
  if (pressed & kDown) c = c + 1 >= count ? 0 : c + 1;
  if (c != old) sound(cpu, kSoundColour);
  sb(kShowColour + slot, uint32_t(c));
}

// Another car under the cursor of slot s: its picture into the next picture
// slot, its model to be shown, its colours and a fresh turntable.
void new_car(CPU* cpu, uint32_t slot, uint32_t items, uint32_t tiles, uint32_t car) {
  uint32_t maker = lbu(kChoiceMaker + slot);
  uint32_t pic = lbu(kShowPicToggle + slot) ^ 1;
  sb(kShowPicToggle + slot, pic);
  CALL_RA(taos_80018d08, kCallRa, maker, car, pic);
  CALL_RA(taos_80018dbc, kCallRa, items, tiles, car, pic);
  CALL_RA(taos_80018240, kCallRa, car, slot);
  uint32_t count = CALL_RA(taos_800125cc, kCallRa, maker, car);
  sb(kShowColourCount + slot, count);
  sb(kShowColour + slot, CALL_RA(taos_80019720, kCallRa, count, car, slot));
  sh(kShowAngle + 2 * slot, kStartAngle);
}

// The shown car again after the course screen or a finished choice: a
// fresh load of the maker's cars.
void reload(CPU* cpu, uint32_t slot, uint32_t car) {
  CALL_RA(taos_800197e4, kCallRa, slot);
  CALL_RA(taos_80018240, kCallRa, car, slot);
}

}  // namespace

// the first colour of car a1 with a0 colours for slot a2: player 1 from the
// end of the list, player 2 from the start
void taos_80019720(CPU* cpu) {
  charge(cpu, 10);
  int32_t count = int32_t(cpu->a0()), car = int32_t(cpu->a1());
  if (cpu->a2() == 0)
    ret(cpu, uint32_t(car < count ? count - 1 - car : 0));
  else
    ret(cpu, uint32_t(car < count ? car : count - 1));
}

// gives the maker, car and course screens arcade mode a0's title colour;
// v0 = the colour
void taos_80019958(CPU* cpu) {
  charge(cpu, 8);
  ret(cpu, give_mode_title_colour(cpu->a0()));
}

// the car screen's input: the car and colour, then driving style and
// transmission, which push the course screen
void taos_8001a304(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  auto done = [&](uint32_t v) {
    f.leave();
    ret(cpu, v);
  };
  CALL_RA(taos_80012718, kCallRa);
  CALL_RA(taos_80019824, kCallRa, 0);
  CALL_RA(taos_80018274, kCallRa, lbu(kChoiceMaker), lbu(kCarList + kSelCursor), 0);
  uint32_t mw = lw(kCurrentMenuWork);
  if (lbu(mw + kMenuInputLive) == 0) return done(kActNone);
  uint32_t pad = mw + kMenuPad1;
  switch (sbyte(kShowPhase)) {
    case kPhaseCar: {
      uint32_t r = CALL_RA(taos_80023da4, kCallRa, kCarList, pad);
      if (r == kListBack) {
        sound(cpu, kSoundLeave);
        CALL_RA(taos_80019930, kCallRa);
        CALL_RA(taos_800198cc, kCallRa, 0);
        return done(kActBack);
      }
      if (r == kListMoved) {
        new_car(cpu, 0, kCarItems, kTilesSlot0, lbu(kCarList + kSelCursor));
        return done(kActNone);
      }
      if (r == kListNothing) {
        colour_change(cpu, 0, lhu(pad + kPadPressedWord));
        return done(kActNone);
      }
      sound(cpu, kSoundChosen);
      sb(kChoiceCar, r);
      sb(kChoiceCar + 1, r);
      sb(kShowPhase, kPhaseStyle);
      sb(kChoiceColour, lbu(kShowColour));
      CALL_RA(taos_8001f228, kCallRa, kStyleChoice);
      return done(kActNone);
    }
    case kPhaseStyle: {
      uint32_t r = CALL_RA(taos_8001f258, kCallRa, kStyleChoice, pad);
      if (r == kListBack) {
        sound(cpu, kSoundStepBack);
        sb(kShowPhase, kPhaseCar);
      } else if (r != kListNothing) {
        sound(cpu, kSoundChosen);
        sb(kChoiceStyle, r);
        sb(kChoiceStyle + 1, r);
        sb(kShowPhase, kPhaseGearbox);
        CALL_RA(taos_8001f228, kCallRa, kGearboxChoice);
      }
      return done(kActNone);
    }
    case kPhaseGearbox: {
      uint32_t r = CALL_RA(taos_8001f258, kCallRa, kGearboxChoice, pad);
      if (r == kListBack) {
        sound(cpu, kSoundStepBack);
        sb(kShowPhase, kPhaseStyle);
        sb(kStyleChoice + kChoiceCounter, kChoiceSlideFrames);
        return done(kActNone);
      }
      if (r == kListNothing) return done(kActNone);
      sound(cpu, kSoundCourse);
      CALL_RA(taos_80019930, kCallRa);
      reload(cpu, 0, lbu(kCarList + kSelCursor));
      sb(kChoiceGearbox, r);
      sb(kChoiceGearbox + 1, r);
      CALL_RA(taos_80013c00, kCallRa, kCourseScreen);
      return done(kActPushed);
    }
    default: return done(kActNone);
  }
}

// the car screen's init: phase 1 on car 0 of the chosen maker, its picture
// and the load of the maker's cars
void taos_8001aa38(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lbu(kTaosEntryMode) == 0) {
    sb(car_info(1, 0) + kInfoSprite, 12);
    sb(car_info(1, 2) + kInfoSprite, 12);
  }
  sb(kShowPhase, kPhaseCar);
  uint32_t maker = lbu(kChoiceMaker);
  uint32_t count = lbu(kColourCounts + 4 * maker);
  sb(kShowColourCount, count);
  sb(kShowColour, CALL_RA(taos_80019720, kCallRa, uint32_t(int32_t(int8_t(count))), 0, 0));
  sh(kShowAngle, kStartAngle);
  CALL_RA(taos_80023d50, kCallRa, kCarList);
  CALL_RA(taos_80018df0, kCallRa, kTilesSlot0, lbu(kChoiceMaker));
  sb(kShowPicToggle, 0);
  CALL_RA(taos_80018d08, kCallRa, lbu(kChoiceMaker), 0, 0);
  CALL_RA(taos_80018dbc, kCallRa, kCarItems, kTilesSlot0, 0, 0);
  CALL_RA(taos_80019930, kCallRa);
  CALL_RA(taos_800197e4, kCallRa, 0);
  CALL_RA(taos_80018240, kCallRa, 0, 0);
  f.leave();
  ret(cpu, 0);
}

// the car screen's resume from the course screen: the shown car loaded
// again, the transmission choice still open
void taos_8001ab48(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_80019930, kCallRa);
  reload(cpu, 0, lbu(kCarList + kSelCursor));
  f.leave();
  ret(cpu, 0);
}

// enters the car choice of slot a0 on the two-player screen
void taos_8001b420(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t slot = cpu->s(0) = cpu->a0();
  uint32_t list = slot == 0 ? kCarList1 : kCarList2;
  uint32_t tiles = slot == 0 ? kTilesSlot0 : kTilesSlot1;
  uint32_t items = slot == 0 ? kCarItems1 : kCarItems2;
  uint32_t pic = slot == 0 ? 0 : 2;
  uint32_t maker = lbu(kChoiceMaker + (slot == 0 ? 0 : 1));
  CALL_RA(taos_80023d50, kCallRa, list);
  CALL_RA(taos_80018df0, kCallRa, tiles, maker);
  sb(kShowPicToggle + (slot == 0 ? 0 : 1), pic);
  uint32_t car = lbu(list + kSelCursor);
  CALL_RA(taos_80018d08, kCallRa, maker, car, pic);
  CALL_RA(taos_80018dbc, kCallRa, items, tiles, car, pic);
  slot = cpu->s(0);
  CALL_RA(taos_800197e4, kCallRa, slot);
  sh(kShowAngle + 2 * slot, kStartAngle);
  uint32_t count = lbu(kColourCounts + 4 * lbu(kChoiceMaker + slot));
  sb(kShowColourCount + slot, count);
  sb(kShowColour + slot, CALL_RA(taos_80019720, kCallRa, uint32_t(int32_t(int8_t(count))), 0, slot));
  f.leave();
}

// one player's frame of the two-player screen: slot a0, controller a1,
// maker list a2, car list a3, then (stack) the car items, tile states and
// the driving-style and transmission choices; v0 = -1 backed out of the
// maker choice, 1 ready, else 0
void taos_8001b590(CPU* cpu) {
  charge(cpu, 20);
  uint32_t items = arg<4>(cpu), tiles = arg<5>(cpu), style = arg<6>(cpu), gearbox = arg<7>(cpu);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  auto done = [&](uint32_t v) {
    f.leave();
    ret(cpu, v);
  };
  uint32_t slot = cpu->a0(), pad = cpu->a1(), makers = cpu->a2(), cars = cpu->a3();
  CALL_RA(taos_80019824, kCallRa, slot);
  CALL_RA(taos_80018274, kCallRa, lbu(kChoiceMaker + slot), lbu(cars + kSelCursor), slot);
  uint32_t phase = uint32_t(sbyte(kShowPhase + slot));
  uint32_t step = phase > kPhaseReady ? kStepAdvance : lw(kPhaseTable + 4 * phase);
  switch (step) {
    case kStepMaker: {
      uint32_t r = CALL_RA(taos_80022af0, kCallRa, makers, pad);
      if (r == kListBack) return done(0xFFFFFFFFu);
      if (r == kListNothing) return done(0);
      sound(cpu, kSoundChosen);
      sb(kChoiceMaker + slot, r);
      sb(cars + kSelCount, lbu(kMakerCarCounts + r));
      sb(kShowPhase + slot, kPhaseCar);
      CALL_RA(taos_8001b420, kCallRa, slot);
      return done(0);
    }
    case kStepCar: {
      uint32_t r = CALL_RA(taos_80023da4, kCallRa, cars, pad);
      if (r == kListBack) {
        sound(cpu, kSoundStepBack);
        sb(kShowPhase + slot, kPhaseMaker);
        CALL_RA(taos_800198cc, kCallRa, slot);
      } else if (r == kListMoved) {
        new_car(cpu, slot, items, tiles, lbu(cars + kSelCursor));
      } else if (r == kListNothing) {
        colour_change(cpu, slot, lhu(pad + kPadPressedWord));
      } else {
        sound(cpu, kSoundChosen);
        sb(kChoiceCar + slot, r);
        sb(kShowPhase + slot, kPhaseStyle);
        sb(kChoiceColour + slot, lbu(kShowColour + slot));
        CALL_RA(taos_8001f228, kCallRa, style);
      }
      return done(0);
    }
    case kStepStyle: {
      uint32_t r = CALL_RA(taos_8001f258, kCallRa, style, pad);
      if (r == kListBack) {
        sound(cpu, kSoundStepBack);
        sb(kShowPhase + slot, kPhaseCar);
      } else if (r != kListNothing) {
        sound(cpu, kSoundChosen);
        sb(kChoiceStyle + slot, r);
        sb(kShowPhase + slot, kPhaseGearbox);
        CALL_RA(taos_8001f228, kCallRa, gearbox);
      }
      return done(0);
    }
    case kStepGearbox: {
      uint32_t r = CALL_RA(taos_8001f258, kCallRa, gearbox, pad);
      if (r == kListBack) {
        sound(cpu, kSoundStepBack);
        sb(kShowPhase + slot, kPhaseStyle);
        sb(style + kChoiceCounter, kChoiceSlideFrames);
        return done(0);
      }
      if (r == kListNothing) return done(0);
      sound(cpu, kSoundChosen);
      sb(kShowPhase + slot, kPhaseReady);
      sb(kChoiceGearbox + slot, r);
      return done(1);
    }
    case kStepReady:
      if (lhu(pad + kPadPressedWord) & kBack) {
        sound(cpu, kSoundStepBack);
        sb(kShowPhase + slot, kPhaseGearbox);
        sb(gearbox + kChoiceCounter, kChoiceSlideFrames);
        return done(0);
      }
      return done(1);
    case kStepReentry:
      sb(kShowPhase + slot, kPhaseGearbox);
      CALL_RA(taos_8001f228, kCallRa, gearbox);
      return done(0);
    case kStepAdvance: sb(kShowPhase + slot, phase + 1); return done(0);
    default: f.leave(); rt_jump(cpu, step); return;
  }
}

// the two-player car screen's input: both players' steps; one backing out
// of his maker choice leaves the screen, both ready push the course screen
void taos_8001ba28(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 32, .s_count = 2}> f(cpu);
  auto done = [&](uint32_t v) {
    f.leave();
    ret(cpu, v);
  };
  CALL_RA(taos_80012718, kCallRa);
  uint32_t mw = lw(kCurrentMenuWork);
  if (lbu(mw + kMenuInputLive) == 0) return done(kActNone);
  int32_t r1 = int32_t(CALL_RA(taos_8001b590, kCallRa, 0, mw + kMenuPad1, kMakers1, kCarList1, kCarItems1,
                               kTilesSlot0, kStyleChoice, kGearboxChoice));
  mw = lw(kCurrentMenuWork);
  int32_t r2 = int32_t(CALL_RA(taos_8001b590, kCallRa, 1, mw + kMenuPad2, kMakers2, kCarList2, kCarItems2,
                               kTilesSlot1, kStyleChoice2, kGearboxChoice2));
  if (r1 < 0 || r2 < 0) {
    sound(cpu, kSoundLeave);
    CALL_RA(taos_80019930, kCallRa);
    CALL_RA(taos_800198cc, kCallRa, 0);
    CALL_RA(taos_800198cc, kCallRa, 1);
    CALL_RA(taos_800125ec, kCallRa);
    return done(kActBack);
  }
  if (r1 > 0 && r2 > 0) {
    sound(cpu, kSoundCourse);
    CALL_RA(taos_80013c00, kCallRa, kCourseScreen);
    sb(kShowPhase, kPhaseClimb);
    sb(kShowPhase + 1, kPhaseClimb);
    return done(kActPushed);
  }
  done(kActNone);
}

// the two-player car screen's init: both maker lists (6 makers and one per
// unlocked bonus maker), the sequence music, both slots empty
void taos_8001c208(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (lbu(kTaosEntryMode) == 0) sb(lw(kMakers1 + 4) + 8, 8);
  uint32_t n = 6 + CALL_RA(taos_80023c60, kCallRa);
  sb(kMakers1, n);
  sb(kMakers2, n);
  CALL_RA(taos_80019a8c, kCallRa);
  CALL_RA(taos_80012654, kCallRa, kMusicSequence);
  CALL_RA(taos_80019930, kCallRa);
  CALL_RA(taos_800198cc, kCallRa, 0);
  CALL_RA(taos_800198cc, kCallRa, 1);
  CALL_RA(taos_80018240, kCallRa, 0, 0);
  CALL_RA(taos_80018240, kCallRa, 0, 1);
  sb(kShowPhase, kPhaseMaker);
  sb(kShowPhase + 1, kPhaseMaker);
  CALL_RA(taos_80022a18, kCallRa, kMakers1);
  CALL_RA(taos_80022a18, kCallRa, kMakers2);
  f.leave();
  ret(cpu, 0);
}

// the two-player car screen's resume from the course screen: both slots'
// cars loaded again; the phases climb back to the transmission choice
void taos_8001c2cc(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_80019930, kCallRa);
  CALL_RA(taos_800197e4, kCallRa, 0);
  CALL_RA(taos_800197e4, kCallRa, 1);
  CALL_RA(taos_80018240, kCallRa, lbu(kCarList1 + kSelCursor), 0);
  CALL_RA(taos_80018240, kCallRa, lbu(kCarList2 + kSelCursor), 1);
  f.leave();
  ret(cpu, 0);
}

// a0 held to a1 .. a2 - 1
void taos_8001c8ec(CPU* cpu) {
  charge(cpu, 8);
  int32_t v = int32_t(cpu->a0()), lo = int32_t(cpu->a1()), hi = int32_t(cpu->a2());
  if (v < lo) v = lo;
  if (v >= hi) v = hi - 1;
  ret(cpu, uint32_t(v));
}
