// The options menu's input: a row list of five pages, two of value
// settings, the button assignment page of both players and the steering
// calibration page of each port. Every value lives in OptionSettings, so it
// goes with the hand-over record to the race and into the card save.
#include "game/taos/controller_setup.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/taos/option_settings.h"
#include "game/taos/options_screen.h"
#include "game/hooks/options.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"

#include <initializer_list>

namespace {

constexpr uint32_t kFrameMark = 0x8004dd29;   // set in every frame with live input
constexpr uint32_t kPageTable = 0x8004c290;
constexpr uint32_t kPage1Limits = 0x8004e6a8;
constexpr uint32_t kThreeValues = 0x8004e6a0;
constexpr uint32_t kPage0Table = 0x8004c278, kPage0LastRow = 5;

// Front-end sound effects.
constexpr uint32_t kSoundLeave = 2;

void sound(CPU* cpu, uint32_t effect) { CALL_RA(taos_8001409c, kCallRa, effect); }

// -1 for left, +1 for right, 0 for both or neither, with a cursor sound
// for each of them.
int32_t value_step(CPU* cpu, uint32_t rec) {
  uint32_t d = lhu(rec + kPadPressed) | lhu(rec + kPadRepeat);
  int32_t step = 0;
  if (d & kBtnLeft) {
    sound(cpu, kSoundStep);
    step = -1;
  }
  if (d & kBtnRight) {
    sound(cpu, kSoundStep);
    step += 1;
  }
  return step;
}

// old + step held to 0 .. limit - 1.
int32_t stepped(int32_t old, int32_t step, uint32_t limit) {
  int32_t v = old + step;
  if (v < 0) v = 0;
  if (v >= int32_t(limit)) v = int32_t(limit) - 1;
  return v;
}

// The three-value setting's index: 2 for 154, 0 for 244, else 1.
uint32_t three_value_index(int32_t value) { return value == 154 ? 2 : value == 244 ? 0 : 1; }

void close_page() {
  sb(kPageOpen, 0);
  sb(kRowList + kSelMode, lbu(kRowList + kSelMode) & kSelModeBits);
}

// Opens a steering calibration page on its row 7, or refuses it.
uint32_t open_calibration(CPU* cpu, uint32_t port, uint32_t setup, uint32_t menu) {
  if (CALL_RA(taos_80026424, kCallRa, port, setup) == 0) {
    sound(cpu, kSoundRefused);
    return 0;
  }
  sb(kRowList + kSelMode, lbu(kRowList + kSelMode) | kSelModePageOpen);
  sound(cpu, kSoundTaken);
  CALL_RA(taos_80022a18, kCallRa, menu);
  sb(menu + kGenCursor, kCalibCloseRow);
  if (port == 0)
    sb(menu + kGenPrevCursor, lbu(menu + kGenCursor));
  else
    CALL_RA(taos_80022ab8, kCallRa, menu);
  sb(kPageOpen, 1);
  return 0;
}

// One player's list of the button assignment page; on row 0 confirm and
// back close the page. Start held keeps the list still, so that the
// directions can be assigned.
bool button_list(CPU* cpu, uint32_t menu, uint32_t rec) {
  if (!(lhu(rec + kPadDown) & kBtnStart)) CALL_RA(taos_80022af0, kCallRa, menu, rec);
  if (lb(menu + kGenCursor) != 0) return false;
  uint32_t pressed = lhu(rec + kPadPressed);
  if (pressed & kBtnConfirm) {
    sound(cpu, kSoundTaken);
    close_page();
    return true;
  }
  if (pressed & kBtnBack) {
    sound(cpu, kSoundBack);
    close_page();
    return true;
  }
  return false;
}

// A steering calibration page's frame: both controllers move its cursor,
// then the page of the port being set up.
void calibration(CPU* cpu, uint32_t menu, uint32_t port, uint32_t setup, uint32_t own, uint32_t other,
                 uint32_t pad1, uint32_t pad2) {
  uint32_t c = CALL_RA(taos_80026490, kCallRa, uint32_t(lb(menu + kGenCursor)), pad1, port, setup);
  sb(menu + kGenCursor, c);
  c = CALL_RA(taos_80026490, kCallRa, c, pad2, port, setup);
  sb(menu + kGenCursor, c);
  sb(menu + kGenPrevCursor, c);
  uint32_t r = CALL_RA(taos_800265d8, kCallRa, uint32_t(lb(menu + kGenCursor)), own, other, port, setup);
  if (int32_t(r) < 0) close_page();
}

}  // namespace

// page 0's value change for the controller record a0: the row under the
// cursor stepped within its limit and written back every frame
void taos_8001c914(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  int32_t step = value_step(cpu, cpu->a0());
  int32_t row = int8_t(lb(kPage0 + kGenCursor));
  uint32_t limit = lhu(kPage0Limits + 2 * uint32_t(row));
  if (uint32_t(row) > kPage0LastRow) {
    f.leave();
    return;
  }
  struct Row {
    uint32_t target, field, increment, copy;  // copy 0: none
    bool volume;
  };
  static constexpr Row kRows[] = {
      {0x8001c9a0, kOptPage0Row0, 1, kOptPage0Row0Copy, false},
      {0x8001c9d8, kOptPage0Row1, 1, kOptPage0Row1Copy, false},
      {0x8001ca10, kOptPage0Row2, 1, kOptPage0Row2Copy, false},
      {0x8001ca48, kOptVolumeA, 16, 0, true},
      {0x8001ca7c, kOptVolumeB, 16, 0, true},
      {0x8001cab0, kOptPage0Row5, 1, 0, false},
  };
  uint32_t target = lw(kPage0Table + 4 * uint32_t(row));
  const Row* r = nullptr;
  for (const Row& c : kRows)
    if (c.target == target) r = &c;
  if (!r) {
    rt_jump(cpu, target);
    return;
  }
  uint32_t opts = lw(kOptionSettingsCell);
  uint32_t v = uint32_t(stepped(int32_t(lbu(opts + r->field)), step * int32_t(r->increment), limit));
  sb(opts + r->field, v);
  if (r->copy) sb(opts + r->copy, v);
  if (r->volume) CALL(taos_8001017c);
  f.leave();
}

// the three-value setting's index of the value a0: 2 for 154, 0 for 244,
// else 1
void taos_8001caf4(CPU* cpu) {
  charge(cpu, 8);
  ret(cpu, three_value_index(int16_t(cpu->a0())));
}

// page 1's value change for the controller record a0; row 3 steps the
// three-value setting by its index
void taos_8001cb14(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  int32_t step = value_step(cpu, cpu->a0());
  int32_t row = int8_t(lb(kPage1 + kGenCursor));
  uint32_t limit = lhu(kPage1Limits + 2 * uint32_t(row));
  uint32_t opts = lw(kOptionSettingsCell);
  static constexpr uint32_t kFields[3] = {kOptPage1Row0, kOptPage1Row1, kOptPage1Row2};
  if (row >= 0 && row <= 2) {
    uint32_t at = opts + kFields[row];
    sb(at, uint32_t(stepped(int32_t(lbu(at)), step, limit)));
  } else if (row == 3) {
    uint32_t index = three_value_index(int16_t(lh(opts + kOptThreeValue)));
    index = uint32_t(stepped(int32_t(index), step, limit));
    sh(opts + kOptThreeValue, lh(kThreeValues + 2 * index));
  }
  f.leave();
}

// the options menu's input handler: the music kept going, both ports
// classified, then the row list or the open page; v0 = 1 (pop the menu)
// when back leaves the row list
void taos_8001cca0_orig(CPU* cpu) {
  charge(cpu, 24);
  // sp + 16 is the page input's fifth argument.
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 24, .s_count = 4}> f(cpu);
  auto done = [&](uint32_t v) {
    f.leave();
    ret(cpu, v);
  };
  CALL(taos_80017c1c);
  uint32_t mw = lw(kCurrentMenuWork);
  CALL_RA(taos_800253b0, kCallRa, lw(mw + kMenuBuffer1), 0);
  CALL_RA(taos_800253b0, kCallRa, lw(mw + kMenuBuffer2), 1);
  if (lbu(mw + kMenuInputLive) == 0) return done(0);
  sb(kFrameMark, 1);
  uint32_t pad1 = mw + kMenuPad1, pad2 = mw + kMenuPad2;

  if (lbu(kPageOpen) == 0) {
    for (uint32_t m : {kPage0, kPage1}) sb(m + kGenStyle, lbu(m + kGenStyle) | kGenStyleNoHighlight);
    uint32_t r = CALL_RA(taos_80023da4, kCallRa, kRowList, pad1);
    int32_t cursor = int8_t(lb(kRowList + kSelCursor));
    // Port 2 may open the pages of both players and of its own port.
    if (r == kListNothing && lbu(kRowList + kSelFlash) == 0 && (lhu(pad2 + kPadPressed) & kBtnConfirm) &&
        cursor >= 2 && cursor <= 4)
      r = 0;
    if (r == kListBack) {
      sound(cpu, kSoundLeave);
      return done(1);
    }
    if (r == kListNothing || r == kListMoved) return done(0);
    switch (cursor) {
      case 3: return done(open_calibration(cpu, 0, kSetupPort1, kCalib1));
      case 4: return done(open_calibration(cpu, 1, kSetupPort2, kCalib2));
      default:
        for (uint32_t m : {kPage0, kPage1, kButtons1, kButtons2}) CALL_RA(taos_80022a18, kCallRa, m);
        sb(kRowList + kSelMode, lbu(kRowList + kSelMode) | kSelModePageOpen);
        sound(cpu, kSoundTaken);
        sb(kPageOpen, 1);
        return done(0);
    }
  }

  for (uint32_t m : {kPage0, kPage1}) sb(m + kGenStyle, lbu(m + kGenStyle) & kSelModeBits);
  uint32_t row = uint32_t(int32_t(int8_t(lb(kRowList + kSelCursor))));
  if (row > kLastRow) return done(0);
  uint32_t target = lw(kPageTable + 4 * row);
  switch (target) {
    case 0x8001d0bc: {  // the value pages
      uint32_t r = CALL_RA(taos_80022af0, kCallRa, lw(kPageMenus + 4 * row), pad1);
      if (r == kListBack) {
        sound(cpu, kSoundBack);
        close_page();
      } else if (r == kListNothing) {
        if (row == 0)
          CALL_RA(taos_8001c914, kCallRa, pad1);
        else
          CALL_RA(taos_8001cb14, kCallRa, pad1);
      } else {
        sound(cpu, kSoundTaken);
        close_page();
      }
      return done(0);
    }
    case 0x8001cfa0: {  // the button assignment page
      bool closed = button_list(cpu, kButtons1, pad1);
      closed = button_list(cpu, kButtons2, pad2) || closed;
      if (!closed) {
        CALL_RA(taos_80025258, kCallRa, uint32_t(lb(kButtons1 + kGenCursor)), pad1, 0, kSetupPort1);
        CALL_RA(taos_80025258, kCallRa, uint32_t(lb(kButtons2 + kGenCursor)), pad2, 1, kSetupPort2);
      }
      return done(0);
    }
    case 0x8001d140:
      calibration(cpu, kCalib1, 0, kSetupPort1, pad1, pad2, pad1, pad2);
      return done(0);
    case 0x8001d1a8:
      calibration(cpu, kCalib2, 1, kSetupPort2, pad2, pad1, pad1, pad2);
      return done(0);
    default: rt_jump(cpu, target); return;
  }
}

// the options input's entry: the settings pages' hook around it unless a
// preservation mode runs the game's own
void taos_8001cca0(CPU* cpu) {
  hook_stub(cpu, hook_options_input, taos_8001cca0_orig, HookGate::kOffInBothModes);
}
