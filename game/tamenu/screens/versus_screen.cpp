// The two-player garage screen: each player brings the career save on their
// own memory card, picks one car of its garage and an option for it; when
// both are ready the first player starts the race (the start page) or quits.
// The card logic reads and checks the two saves one slot at a time; each
// column runs its own states on its own controller's events.
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/card_request.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/screens/race_request.h"
#include "game/tamenu/screens/versus_work.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kSoundMove = 0, kSoundBack = 3, kSoundAccept = 5, kSoundRefuse = 6;
constexpr uint32_t kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;
constexpr uint32_t kButtonsBack = 0x9000, kButtonsConfirm = 0x6000;

constexpr uint32_t kScreenPage = 46, kLeavePage = 12, kStartPage = 662;
constexpr uint32_t kScreenPageName = 0x80053dcc, kLeavePageName = 0x80053de4, kStartPageName = 0x80053dd4;
constexpr uint32_t kSaveFileName = 0x80053d48, kSaveFileBlocks = 5;
constexpr uint32_t kVisibleRows = 9;

// Message codes of state 1.
constexpr int32_t kMessageAnswer3 = 1, kMessageAnswer2 = 2, kMessageAnswer5 = 3, kMessageCard = 4;
constexpr int32_t kMessageBadCheck = 5, kMessageNoFile = 6, kMessageNoCars = 7;

// The card answers the screen tells apart.
constexpr uint32_t kAnswerReady = 1;

// A column's input, through the word at kColumnInput + 4 * state (0 to 5).
constexpr uint32_t kColumnInput = 0x80053d5c, kInputStates = 6;
enum : uint32_t {
  kInputList = 0x800194bc,
  kInputMessage = 0x800195c8,
  kInputOption = 0x80019684,
  kInputFinal = 0x80019738,
  kInputNone = 0x800197ec,
};

// The start page's link names: the words at kStartLinks + 4 * i.
constexpr uint32_t kStartLinks = 0x800584b4, kStartLinkCount = 10;
constexpr uint32_t kChosenLink = 0x800a7aec;

uint32_t work() { return lw(kVersusWorkCell); }
uint32_t buffer() { return lw(kVersusBufferCell); }
void sound(CPU* cpu, uint32_t effect) { CALL_RA(tamenu_800123bc, kCallRa, effect); }
bool in_play(int32_t state) { return state >= 0 && state <= int32_t(kColumnFinal); }

// Opens a page: the old id into the notice cell, the new id, the page named
// at `name`.
void open_page(CPU* cpu, uint32_t id, uint32_t name) {
  sh(kPagePrevious, lhu(kPageId));
  sh(kPageId, id);
  CALL_RA(tamenu_8001bd48, kCallRa, name);
}

// The move of a two-choice state: +1 right, -1 left, 0 neither.
int32_t sideways(uint32_t buttons) { return buttons & kRight ? 1 : buttons & kLeft ? -1 : 0; }

// Moves a two-choice cell by `move` when it stays 0 or 1, else the refusal.
void move_choice(CPU* cpu, uint32_t w, uint32_t field, uint32_t k, int32_t move) {
  int32_t n = versus_get(w, field, k) + move;
  if (n < 0 || n > 1) {
    sound(cpu, kSoundRefuse);
    return;
  }
  sound(cpu, kSoundMove);
  versus_set(w, field, k, n);
}

}  // namespace

// the frame part of the screen (a0 = work, a1 = ScreenInput): on the frame
// call both columns and the page
void tamenu_80019068(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a1();
  if (lw(cpu->s(0) + kInputKind) == kInputFrame) {
    CALL_RA(tamenu_80018ff8, kCallRa, cpu->a0(), lw(cpu->s(0) + kInputSlot));
    CALL_RA(tamenu_8001b93c, kCallRa, lw(cpu->s(0) + kInputSlot));
  }
  f.leave();
}

// the card step of the slot served (a0 = work): asks for its card, starts
// reading its save, checks what was read and copies it into the column;
// once the column is past its card the other slot is served
void tamenu_800190c8(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t w = cpu->s(0);
  const uint32_t k = uint32_t(versus_get(w, kVersusServed, 0)) & 1;
  cpu->s(1) = k;
  int32_t s = versus_get(w, kVersusState, k), m = versus_get(w, kVersusMessage, k);
  switch (s) {
    case int32_t(kColumnCheck):
      versus_set(w, kVersusChoice, k, 0);
      versus_set(w, kVersusTop, k, 0);
      versus_set(w, kVersusCursor, k, 0);
      CALL_RA(tamenu_8001ba1c, kCallRa, w + kVersusRequest, 4 * k);
      s = kColumnRead, m = 0;
      break;
    case int32_t(kColumnRead): {
      uint32_t started =
          CALL_RA(tamenu_8001baec, kCallRa, w + kVersusRequest, kSaveFileName, buffer(), kSaveFileBlocks);
      if (started == kStartNoFile)
        s = kColumnMessage, m = kMessageNoFile;
      else if (started == kStartNotReady)
        s = kColumnMessage, m = kMessageCard;
      else
        s = kColumnVerify, m = 0;
      break;
    }
    case int32_t(kColumnVerify): {
      const uint32_t image = buffer() + kVersusSaveHeader;
      if (CALL_RA(tamenu_8001bc6c, kCallRa, image) == 1) {
        CALL_RA(tamenu_8001274c, kCallRa, image);
        CALL_RA(tamenu_800454ec, kCallRa, versus_copy(w, k), image + kVersusCopyFrom, kVersusCopyBytes);
        const int32_t count = int16_t(lhu(versus_copy(w, k) + kCareerCarCount - kVersusCopyFrom));
        if (count < 0 || count > int32_t(kCareerMaxCars))
          rt_log(0, "two-player garage: card %u's save counts %d cars, taken as %u", k + 1, count,
                 versus_cars(w, k));
        if (versus_cars(w, k) == 0)
          s = kColumnMessage, m = kMessageNoCars;
        else
          s = kColumnList;
      } else {
        rt_log(0, "two-player garage: card %u's save fails its check value", k + 1);
        s = kColumnMessage, m = kMessageBadCheck;
      }
      break;
    }
    default: break;
  }
  versus_set(w, kVersusState, k, s);
  versus_set(w, kVersusMessage, k, m);
  if (s >= 0 && s <= int32_t(kColumnReady)) versus_set(w, kVersusServed, 0, int32_t(k ^ 1));
  f.leave();
}

// a card failure with the answer a1 for the slot served (a0 = work): a
// column past its card keeps its state, one verifying gets message 4, any
// other the answer's message; the request ends
void tamenu_8001927c(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t w = cpu->s(0), answer = cpu->a1();
  const uint32_t k = uint32_t(versus_get(w, kVersusServed, 0)) & 1;
  const int32_t s = versus_get(w, kVersusState, k);
  if (!in_play(s)) {
    int32_t m = kMessageCard;
    if (s != int32_t(kColumnVerify)) {
      m = answer == 3 ? kMessageAnswer3 : answer == 2 ? kMessageAnswer2 : answer == 5 ? kMessageAnswer5 : kMessageCard;
    }
    versus_set(w, kVersusState, k, kColumnMessage);
    versus_set(w, kVersusMessage, k, m);
  }
  CALL_RA(tamenu_8001bc40, kCallRa, w + kVersusRequest);
  f.leave();
}

// the card logic (a0 = work): polls the card and runs the card step; a
// column that quit leaves the screen once both are past their cards, and two
// ready columns both go to the final choice. v0 = 1 when the screen was left
void tamenu_80019330(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t w = cpu->s(0);
  bool step = true;
  if (versus_get(w, kVersusRequest + kRequestState, 0) != 0) {
    const uint32_t answer = CALL_RA(tamenu_8001ba2c, kCallRa, w + kVersusRequest);
    if (answer == 2 || answer == 3 || answer == 5)
      CALL_RA(tamenu_8001927c, kCallRa, w, answer);
    else if (answer != kAnswerReady)
      step = false;
  }
  if (step) CALL_RA(tamenu_800190c8, kCallRa, w);
  uint32_t left = 0;
  const int32_t s0 = versus_get(w, kVersusState, 0), s1 = versus_get(w, kVersusState, 1);
  if (in_play(s0) && in_play(s1)) {
    if (s0 == int32_t(kColumnQuit) || s1 == int32_t(kColumnQuit)) {
      CALL_RA(tamenu_80019c18, kCallRa);
      left = 1;
    } else if (s0 == int32_t(kColumnReady) && s1 == int32_t(kColumnReady)) {
      versus_set(w, kVersusState, 0, kColumnFinal);
      versus_set(w, kVersusState, 1, kColumnFinal);
      versus_set(w, kVersusChoice, 0, 0);
    }
  }
  ret(cpu, left);
  f.leave();
}

// the input of column a2 (a0 = work, a1 = ScreenInput) by its state, through
// the table of the executable's data
void tamenu_80019464(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  const uint32_t w = cpu->s(0), k = cpu->s(2);
  const uint32_t state = uint32_t(versus_get(w, kVersusState, k));
  if (state >= kInputStates) {
    f.leave();
    return;
  }
  const uint32_t buttons = lw(cpu->s(1) + kPadButtons);
  const bool pressed = lw(cpu->s(1) + kInputKind) == kInputPressed;
  const uint32_t target = lw(kColumnInput + 4 * state);
  switch (target) {
    case kInputList: {
      const int32_t move = buttons & kUp ? -1 : buttons & kDown ? 1 : 0;
      if (move != 0) {
        const int32_t n = versus_get(w, kVersusCursor, k) + move;
        if (n < 0 || n >= int32_t(versus_cars(w, k))) {
          sound(cpu, kSoundRefuse);
        } else {
          sound(cpu, kSoundMove);
          versus_set(w, kVersusCursor, k, n);
          const int32_t top = versus_get(w, kVersusTop, k);
          if (n < top)
            versus_set(w, kVersusTop, k, n);
          else if (n >= top + int32_t(kVisibleRows) - 1)
            versus_set(w, kVersusTop, k, n - int32_t(kVisibleRows) + 1);
        }
      } else if (buttons & kButtonsBack) {
        sound(cpu, kSoundBack);
        versus_set(w, kVersusState, k, kColumnQuit);
      } else if (buttons & kButtonsConfirm) {
        sound(cpu, kSoundAccept);
        versus_set(w, kVersusState, k, kColumnOption);
      }
      break;
    }
    case kInputMessage: {
      const int32_t move = sideways(buttons);
      if (move != 0) {
        move_choice(cpu, w, kVersusChoice, k, move);
      } else if (pressed && (buttons & kButtonsBack)) {
        sound(cpu, kSoundBack);
        versus_set(w, kVersusState, k, kColumnQuit);
      } else if (pressed && (buttons & kButtonsConfirm)) {
        sound(cpu, kSoundAccept);
        versus_set(w, kVersusState, k, versus_get(w, kVersusChoice, k) == 1 ? kColumnQuit : kColumnCheck);
      }
      break;
    }
    case kInputOption: {
      const int32_t move = sideways(buttons);
      if (move != 0) {
        move_choice(cpu, w, kVersusOption, k, move);
      } else if (pressed && (buttons & kButtonsBack)) {
        versus_set(w, kVersusState, k, kColumnList);
      } else if (pressed && (buttons & kButtonsConfirm)) {
        sound(cpu, kSoundAccept);
        versus_set(w, kVersusState, k, kColumnReady);
        versus_set(w, kVersusChoice, k, 0);
      }
      break;
    }
    case kInputFinal: {
      if (k != 0) break;  // the first player decides
      const int32_t move = sideways(buttons);
      if (move != 0) {
        move_choice(cpu, w, kVersusChoice, 0, move);
      } else if (pressed && (buttons & kButtonsBack)) {
        sound(cpu, kSoundBack);
        versus_set(w, kVersusState, 0, kColumnQuit);
      } else if (pressed && (buttons & kButtonsConfirm)) {
        sound(cpu, kSoundAccept);
        if (versus_get(w, kVersusChoice, 0) == 1) {
          sound(cpu, kSoundBack);
          versus_set(w, kVersusState, 0, kColumnQuit);
        } else {
          CALL_RA(tamenu_80019ac4, kCallRa);
        }
      }
      break;
    }
    case kInputNone: break;
    default:
      f.leave();
      rt_jump(cpu, target);
      return;
  }
  f.leave();
}

// the screen's button events (a0 = work, a1 = ScreenInput): a press or a
// repeat goes to the column of its controller
void tamenu_80019808(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t input = cpu->a1(), kind = lw(input + kInputKind);
  if (kind != kInputPressed && kind != kInputRepeat) return;
  const uint32_t k = lw(input + kInputSlot);
  if (k > 1) return;  // the screen has two columns
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_80019464, kCallRa, cpu->a0(), input, k);
  f.leave();
}

// the start page's chosen link: its index among the ten link names, 10 for
// none of them; without a chosen link the index stays
void tamenu_80019854(CPU* cpu) {
  charge(cpu, 12);
  const uint32_t name = lw(kChosenLink);
  if (name == 0) return;
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = name;
  cpu->s(1) = 0;
  while (cpu->s(1) < kStartLinkCount) {
    if (CALL_RA(tamenu_800457f4, kCallRa, cpu->s(0), lw(kStartLinks + 4 * cpu->s(1))) == 0) break;
    cpu->s(1) += 1;
    loop_edge(cpu, 6, 0x80019854);
  }
  versus_set(work(), kVersusLink, 0, int32_t(cpu->s(1)));
  f.leave();
}

// the two-player garage screen's handler (a0 = ScreenInput): the input, the
// card logic and, unless that left the screen, the frame part
void tamenu_800198d4(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  CALL_RA(tamenu_80019808, kCallRa, work(), cpu->s(0));
  if (CALL_RA(tamenu_80019330, kCallRa, work()) == 0) CALL_RA(tamenu_80019068, kCallRa, work(), cpu->s(0));
  f.leave();
}

// the start page's handler (a0 = ScreenInput): the page each frame; back
// leaves the two-player screen, confirm starts the race of the chosen link
void tamenu_80019924(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t kind = lw(cpu->s(0) + kInputKind);
  if (kind == kInputFrame) {
    CALL_RA(tamenu_8001b93c, kCallRa, lw(cpu->s(0) + kInputSlot));
  } else if (kind == kInputPressed) {
    const uint32_t buttons = lw(cpu->s(0) + kPadButtons);
    if (buttons & kButtonsBack) {
      sound(cpu, kSoundBack);
      CALL_RA(tamenu_80019c18, kCallRa);
    } else if (buttons & kButtonsConfirm) {
      sound(cpu, kSoundAccept);
      CALL_RA(tamenu_80019854, kCallRa);
      CALL_RA(tamenu_80019b34, kCallRa);
    }
  }
  f.leave();
}

// the screen's set-up: the work record (both columns checking their cards,
// slot 0 served, the request cleared), page 46 and the save buffer. Without
// room for both records the screen is not set up: v0 = 0, the refusal sounds
// and nothing else changes; else v0 = 1
void tamenu_800199ec(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  // As the game has it neither allocation is looked at: the record would be
  // cleared at address 0 and the card read there.
  cpu->s(0) = CALL_RA(tamenu_80045398, kCallRa, kVersusWorkBytes);
  const uint32_t save = cpu->s(0) == 0 ? 0 : CALL_RA(tamenu_80045398, kCallRa, kVersusBufferBytes);
  if (save == 0) {
    rt_log(0, "two-player garage: no room for the %u-byte work record and the %u-byte save buffer, not opened",
           kVersusWorkBytes, kVersusBufferBytes);
    if (cpu->s(0) != 0) CALL_RA(tamenu_8004530c, kCallRa, cpu->s(0));
    sound(cpu, kSoundRefuse);
    ret(cpu, 0);
    f.leave();
    return;
  }
  sw(kVersusWorkCell, cpu->s(0));
  CALL_RA(tamenu_80045448, kCallRa, cpu->s(0), 0u, kVersusWorkBytes);
  versus_set(cpu->s(0), kVersusState, 0, kColumnCheck);
  versus_set(cpu->s(0), kVersusState, 1, kColumnCheck);
  CALL_RA(tamenu_8001b9f0, kCallRa, cpu->s(0) + kVersusRequest);
  sw(kVersusBufferCell, save);
  open_page(cpu, kScreenPage, kScreenPageName);
  ret(cpu, 1);
  f.leave();
}

// ends the card request and gives back the work record and the save buffer
void tamenu_80019a7c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_8001bc40, kCallRa, work() + kVersusRequest);
  CALL_RA(tamenu_8004530c, kCallRa, work());
  CALL_RA(tamenu_8004530c, kCallRa, buffer());
  f.leave();
}

// opens the start page (662): one controller, no list, its handler
void tamenu_80019ac4(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kListActive, 0);
  sb(kSecondInput, 0);
  sw(kScreenRecord + kScreenHandler, 0x80019924);
  open_page(cpu, kStartPage, kStartPageName);
  f.leave();
}

// starts the two-player race: each chosen car takes its player's option,
// the request carries both and the chosen link, the result code 5 and the
// exit to the race; the screen's records are given back
void tamenu_80019b34(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  const uint32_t w = work();
  // The cursors stay below the clamped car counts; the garage bounds them anyway.
  cpu->s(0) = versus_car(w, 0, uint32_t(versus_get(w, kVersusCursor, 0)) % kCareerMaxCars);
  cpu->s(1) = versus_car(w, 1, uint32_t(versus_get(w, kVersusCursor, 1)) % kCareerMaxCars);
  sb(cpu->s(0) + kGarageGearboxMode, uint32_t(versus_get(w, kVersusOption, 0)));
  sb(cpu->s(1) + kGarageGearboxMode, uint32_t(versus_get(w, kVersusOption, 1)));
  CALL_RA(tamenu_800246cc, kCallRa, 2u, 0u, cpu->s(0), cpu->s(1), uint32_t(versus_get(w, kVersusLink, 0)));
  sh(kCareerResult, 5);
  sw(kExitFlags, lw(kExitFlags) | kExitNow | kExitToB);
  CALL_RA(tamenu_80019a7c, kCallRa);
  f.leave();
}

// leaves the two-player screen for page 12: the records given back, one
// controller, the handler it replaced
void tamenu_80019c18(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_80019a7c, kCallRa);
  sb(kListActive, 0);
  sb(kSecondInput, 0);
  sw(kScreenRecord + kScreenHandler, lw(kVersusSavedHandler));
  open_page(cpu, kLeavePage, kLeavePageName);
  f.leave();
}

// opens the two-player garage screen from a page action: both controllers,
// the list on, its handler over the one it keeps to restore. Without room
// for its records the screen is not opened and nothing of this changes
void tamenu_80019c84(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t second = lbu(kSecondInput), list = lbu(kListActive);
  cpu->s(0) = lw(kScreenRecord + kScreenHandler);
  sb(kSecondInput, 1);
  sw(kVersusSavedHandler, cpu->s(0));
  sb(kListActive, 1);
  sw(kScreenRecord + kScreenHandler, 0x800198d4);
  if (CALL_RA(tamenu_800199ec, kCallRa) == 0) {
    sb(kSecondInput, second);
    sb(kListActive, list);
    sw(kScreenRecord + kScreenHandler, cpu->s(0));
  }
  f.leave();
}
