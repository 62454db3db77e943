// The career's memory-card load and save screens: opening a card page by
// its index, the pages that card answers lead to, the handler with its card
// poll, each page's behaviour through the page table of the executable's
// data, the card watch, the start and the end of a read or write, the card
// format, the choice input, entry and exit.
#include "game/tamenu/screens/card_screens.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/card_request.h"
#include "game/tamenu/screens/card_title_frame.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

// The card layer's answer the screens' request last saw.
constexpr uint32_t kCardAnswer = kCardRequestCell + kRequestResult;

constexpr uint32_t kOpenDelay = 4;
constexpr uint32_t kConfirmSound = 5, kCancelSound = 3;
constexpr uint32_t kSoundMoved = 0, kSoundRefused = 6;

// Button bits of a button message.
constexpr uint32_t kButtonLeft = 0x80, kButtonRight = 0x20;
constexpr uint32_t kButtonsCancel = 0x9000, kButtonsConfirm = 0x6000, kButtonsAny = 0xf000;

// Card answers the screens tell apart besides the ready one.
constexpr int32_t kAnswer2 = 2, kAnswer3 = 3, kAnswer5 = 5;
constexpr uint32_t kWatchedAnswers = 6;

// The actions, called by their addresses.
constexpr uint32_t kMoveSlot = 0x80027b74, kConfirmSlot = 0x80027bd4;
constexpr uint32_t kConfirmQuestion = 0x80027c84, kConfirmResult = 0x80027d6c;
constexpr uint32_t kConfirmResultSave = 0x80027da8, kMoveCursor = 0x80027e08;
constexpr uint32_t kOpenSlotPage = 0x8002775c, kLeave = 0x800281fc;

// The page behaviour table, one word a page.
constexpr uint32_t kPageBehaviour = 0x800551e4;
enum : uint32_t {
  kBehaveSlot = 0x8002803c,
  kBehaveQuestion = 0x80028054,
  kBehaveCompletion = 0x80028080,
  kBehaveMessageLeave = 0x80028090,
  kBehaveFormat = 0x800280a0,
  kBehaveWatchMessage = 0x800280b0,
  kBehaveReadyMessage = 0x800280c0,
  kBehaveMessage = 0x800280d0,
  kBehaveWatchResult = 0x800280e0,
  kBehaveResult = 0x80028104,
};

// The card watch's table, one word a card answer 0 ... 5.
constexpr uint32_t kWatchTable = 0x8005519c;
enum : uint32_t {
  kWatchPending = 0x80027900,
  kWatchUnlessPage8 = 0x80027910,
  kWatchGoOn = 0x80027924,
  kWatchRecheck = 0x8002792c,
  kWatchAnswerPage = 0x80027938,
  kWatchWait = 0x80027944,
};

int32_t cell(uint32_t at) { return int16_t(lhu(at)); }

void sound(CPU* cpu, uint32_t effect) { CALL_RA(tamenu_800123bc, kCallRa, effect); }

void open_page(CPU* cpu, uint32_t page) { CALL_RA(tamenu_800276a0, kCallRa, page); }

uint32_t card_number() { return uint32_t(cell(kCardSlot)) * kCardNumberPerSlot; }

// The choice input of a page with two boxes and the message input, as the
// page behaviour calls them.
void choices(CPU* cpu, uint32_t input, uint32_t move, uint32_t confirm, uint32_t cancel) {
  CALL_RA(tamenu_80027e68, kCallRa, input, move, confirm, cancel);
}

// An action by its address, a move with its step in a0.
void action(CPU* cpu, uint32_t address, uint32_t a0 = 0) {
  cpu->a0() = a0;
  cpu->ra() = kCallRa;
  rt_call(cpu, address);
}

bool watch(CPU* cpu) { return CALL_RA(tamenu_800278b8, kCallRa) != 0; }

// A move of a two-way choice held at `at`.
void move_choice(CPU* cpu, uint32_t at, uint32_t step) {
  uint32_t v = uint32_t(cell(at)) + step;
  if (v > 1) {
    sound(cpu, kSoundRefused);
    return;
  }
  sound(cpu, kSoundMoved);
  sh(at, v);
  sb(kCardPulse + kPulseStateLevel, kPulseTop);
}

}  // namespace

// opens card page a0 of the mode's table: its two choice boxes, the input
// delay, the first choice, the button sounds and its page file; the
// overwrite question also sounds the refusal
void tamenu_800276a0(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  int32_t mode = cell(kCardMode);
  sh(kCardPage, cpu->s(0));
  uint32_t entry = (mode == 0 ? kCardLoadPages : kCardSavePages) + kCardPageEntryBytes * cpu->s(0);
  uint32_t boxes = lw(entry + kCardPageBoxes);
  for (uint32_t i = 0; i < kScreenBoxPairBytes; i += 4) sw(kCardBoxes + i, lw(boxes + i));
  charge(cpu, 16);
  sh(kCardDelay, kOpenDelay);
  sh(kCardCursor, 0);
  sh(kCardConfirmSound, kConfirmSound);
  sh(kCardCancelSound, kCancelSound);
  CALL_RA(tamenu_8001bd48, kCallRa, lw(entry + kCardPageName));
  if (cpu->s(0) == kCardPageOverwrite) sound(cpu, kSoundRefused);
  f.leave();
}

// opens the slot choice
void tamenu_8002775c(CPU* cpu) {
  charge(cpu, 3);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  open_page(cpu, kCardPageSlot);
  f.leave();
}

// opens the page of a failed read or write
void tamenu_8002777c(CPU* cpu) {
  charge(cpu, 3);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  open_page(cpu, kCardPageFailed);
  f.leave();
}

// opens the page of card answer a0 (3, 2 and 5 have pages of their own,
// the second box chosen on 3 and 5 when saving), else page a1 with the
// choice a2
void tamenu_8002779c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  int32_t answer = int32_t(cpu->a0());
  uint32_t page = cpu->a1();
  cpu->s(0) = cpu->a2();
  bool saving = cell(kCardMode) == int32_t(kCardModeSave);
  if (answer == kAnswer3) {
    page = kCardPageAnswer3, cpu->s(0) = saving ? 1 : 0;
  } else if (answer == kAnswer2) {
    page = kCardPageAnswer2, cpu->s(0) = 0;
  } else if (answer == kAnswer5) {
    page = kCardPageAnswer5, cpu->s(0) = saving ? 1 : 0;
  }
  open_page(cpu, page);
  sh(kCardCursor, cpu->s(0));
  f.leave();
}

// the card poll of every handler call; an answer 3 marks the check as
// still pending
void tamenu_80027834(CPU* cpu) {
  charge(cpu, 3);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t answer = CALL_RA(tamenu_8001ba2c, kCallRa, kCardRequestCell);
  if (answer == uint32_t(kAnswer3)) sh(kCardPending, 1);
  f.leave();
}

// v0 = 1 when the card's last answer (1 or 5) sent the screens back to the
// slot choice, else 0
void tamenu_80027878(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  int32_t answer = cell(kCardAnswer);
  uint32_t opened = 0;
  if (answer == int32_t(kCardCodeReady) || answer == kAnswer5) {
    open_page(cpu, kCardPageSlot);
    opened = 1;
  }
  ret(cpu, opened);
  f.leave();
}

// the card watch: the card's last answer opens its page through the watch
// table; v0 = 1 when a page was opened or the page must wait, 0 when the
// page's own input may run
void tamenu_800278b8(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = uint32_t(cell(kCardAnswer));
  if (cpu->s(0) != 0) sh(kCardPending, 0);
  uint32_t result = 1;
  if (cpu->s(0) < kWatchedAnswers) {
    uint32_t target = lw(kWatchTable + 4 * cpu->s(0));
    bool recheck = false, answer_page = false;
    switch (target) {
      case kWatchPending: result = uint32_t(cell(kCardPending)); break;
      case kWatchUnlessPage8:
        if (cell(kCardPage) == int32_t(kCardPageAnswer5))
          result = 0;
        else
          recheck = true;
        break;
      case kWatchGoOn: result = 0; break;
      case kWatchRecheck: recheck = true; break;
      case kWatchAnswerPage: answer_page = true; break;
      case kWatchWait: break;
      default:
        f.leave();
        rt_jump(cpu, target);
        return;
    }
    if (recheck) {
      sh(kCardPending, 1);
      answer_page = true;
    }
    if (answer_page) CALL_RA(tamenu_8002779c, kCallRa, cpu->s(0), kCardPageQuestion, 0u);
  }
  ret(cpu, result);
  f.leave();
}

// the end of a read or write, from the card layer's answer: still running,
// saved, loaded (its check value right: installed, and the screens left)
// or failed
void tamenu_80027a9c(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t answer = lhu(kCardResultCode);
  if (answer == kCardCodeReady) {
    if (cell(kCardMode) != 0) {
      open_page(cpu, kCardPageSaved);
    } else if (CALL_RA(tamenu_8001bc6c, kCallRa, lw(kCardBuffer) + kSaveCareer) == 1) {
      CALL_RA(tamenu_80027958, kCallRa);
      CALL_RA(tamenu_800281fc, kCallRa);
    } else {
      open_page(cpu, kCardPageFailed);
    }
  } else if (answer != 0) {
    open_page(cpu, kCardPageFailed);
  }
  f.leave();
}

// formats the chosen card: the question again when it worked, else the
// format's failure page
void tamenu_80027b38(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t formatted = CALL_RA(tamenu_800413bc, kCallRa, card_number());
  open_page(cpu, formatted != 0 ? kCardPageQuestion : kCardPageUnformatted);
  f.leave();
}

// moves the slot choice by a0
void tamenu_80027b74(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  move_choice(cpu, kCardSlot, cpu->a0());
  f.leave();
}

// confirms the slot: the card of that slot is asked for (the port chosen
// by the first poll here) and the question waits for its answer
void tamenu_80027bd4(CPU* cpu) {
  charge(cpu, 3);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_8001bc40, kCallRa, kCardRequestCell);
  CALL_RA(tamenu_8001ba1c, kCallRa, kCardRequestCell, card_number());
  CALL_RA(tamenu_8001ba2c, kCallRa, kCardRequestCell);
  sh(kCardPending, 1);
  open_page(cpu, kCardPageQuestion);
  f.leave();
}

// the page for the result a0 of starting a read or write
void tamenu_80027c28(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t page = kCardPageBusy;
  switch (cpu->a0()) {
    case kStartNotReady: page = kCardPageFailed; break;
    case kStartNoFile: page = kCardPageNoFile; break;
    case kStartNoCreate: page = kCardPageNoRoom; break;
  }
  open_page(cpu, page);
  f.leave();
}

// the yes of a question: saving builds the file and asks again before it
// writes over an existing one; loading reads the file into the buffer; the
// second box goes back to the slot choice
void tamenu_80027c84(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (cell(kCardCursor) != 0) {
    open_page(cpu, kCardPageSlot);
    f.leave();
    return;
  }
  uint32_t started;
  if (cell(kCardMode) != 0) {
    CALL_RA(tamenu_800279bc, kCallRa);
    if (cell(kCardPage) == int32_t(kCardPageQuestion) &&
        CALL_RA(tamenu_8001bab0, kCallRa, kCardRequestCell, kCardFileName) == 1) {
      open_page(cpu, kCardPageOverwrite);
      sh(kCardCursor, 1);
      f.leave();
      return;
    }
    started = CALL_RA(tamenu_8001bb78, kCallRa, kCardRequestCell, kCardFileName, lw(kCardBuffer),
                      kCardFileBlocks);
  } else {
    started = CALL_RA(tamenu_8001baec, kCallRa, kCardRequestCell, kCardFileName, lw(kCardBuffer),
                      kCardFileBlocks);
  }
  CALL_RA(tamenu_80027c28, kCallRa, started);
  f.leave();
}

// the confirm of a result page: the second box leaves, the first goes back
// to the slot choice
void tamenu_80027d6c(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (cell(kCardCursor) != 0)
    CALL_RA(tamenu_800281fc, kCallRa);
  else
    open_page(cpu, kCardPageSlot);
  f.leave();
}

// the confirm of a result page that offers the format when saving: the
// first box opens the format page, the second the slot choice
void tamenu_80027da8(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (cell(kCardMode) == 0)
    CALL_RA(tamenu_80027d6c, kCallRa);
  else
    open_page(cpu, cell(kCardCursor) != 0 ? kCardPageSlot : kCardPageFormat);
  f.leave();
}

// moves the yes/no choice by a0
void tamenu_80027e08(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  move_choice(cpu, kCardCursor, cpu->a0());
  f.leave();
}

// the input of a page with two choices (a0 the message): left and right
// move (a1 with the step), cancel (a3) and confirm (a2) with their sounds;
// the first that holds acts
void tamenu_80027e68(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  uint32_t input = cpu->a0();
  cpu->s(0) = cpu->a1(), cpu->s(1) = cpu->a2(), cpu->s(2) = cpu->a3();
  if (lw(input + kInputKind) == kInputPressed) {
    uint32_t buttons = lw(input + kPadButtons);
    if (buttons & kButtonLeft) {
      action(cpu, cpu->s(0), 0xFFFFFFFF);
    } else if (buttons & kButtonRight) {
      action(cpu, cpu->s(0), 1);
    } else if (buttons & kButtonsCancel) {
      sound(cpu, uint32_t(cell(kCardCancelSound)));
      action(cpu, cpu->s(2));
    } else if (buttons & kButtonsConfirm) {
      sound(cpu, uint32_t(cell(kCardConfirmSound)));
      action(cpu, cpu->s(1));
    }
  }
  f.leave();
}

// the input of a message page (a0 the message): any of the four buttons
// runs the action a1 with the confirm sound
void tamenu_80027f48(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t input = cpu->a0();
  cpu->s(0) = cpu->a1();
  if (lw(input + kInputKind) == kInputPressed && (lw(input + kPadButtons) & kButtonsAny) != 0) {
    sound(cpu, uint32_t(cell(kCardConfirmSound)));
    action(cpu, cpu->s(0));
  }
  f.leave();
}

// a message page that any button leaves
void tamenu_80027fa0(CPU* cpu) {
  charge(cpu, 3);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_80027f48, kCallRa, cpu->a0(), kLeave);
  f.leave();
}

// a message page that any button takes back to the slot choice
void tamenu_80027fc8(CPU* cpu) {
  charge(cpu, 3);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_80027f48, kCallRa, cpu->a0(), kOpenSlotPage);
  f.leave();
}

// the open page's behaviour, chosen by the page table once the input delay
// has run out
void tamenu_80027fec(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t page = uint32_t(cell(kCardPage));
  if (cell(kCardDelay) != 0 || page >= kCardPages) {
    f.leave();
    return;
  }
  uint32_t target = lw(kPageBehaviour + 4 * page);
  uint32_t input = cpu->s(0);
  switch (target) {
    case kBehaveSlot: choices(cpu, input, kMoveSlot, kConfirmSlot, kLeave); break;
    case kBehaveQuestion:
      if (!watch(cpu)) choices(cpu, input, kMoveCursor, kConfirmQuestion, kOpenSlotPage);
      break;
    case kBehaveCompletion: CALL_RA(tamenu_80027a9c, kCallRa); break;
    case kBehaveMessageLeave: CALL_RA(tamenu_80027fa0, kCallRa, input); break;
    case kBehaveFormat: CALL_RA(tamenu_80027b38, kCallRa); break;
    case kBehaveWatchMessage:
      if (!watch(cpu)) CALL_RA(tamenu_80027fc8, kCallRa, input);
      break;
    case kBehaveReadyMessage:
      if (CALL_RA(tamenu_80027878, kCallRa) == 0) CALL_RA(tamenu_80027fc8, kCallRa, input);
      break;
    case kBehaveMessage: CALL_RA(tamenu_80027fc8, kCallRa, input); break;
    case kBehaveWatchResult:
      if (!watch(cpu)) choices(cpu, input, kMoveCursor, kConfirmResultSave, kLeave);
      break;
    case kBehaveResult: choices(cpu, input, kMoveCursor, kConfirmResult, kLeave); break;
    default:
      f.leave();
      rt_jump(cpu, target);
      return;
  }
  f.leave();
}

// the card screens' handler: the card poll, the page's behaviour, then the
// frame's part
void tamenu_80028138(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  CALL_RA(tamenu_80027834, kCallRa);
  CALL_RA(tamenu_80027fec, kCallRa, cpu->s(0));
  CALL_RA(tamenu_80027638, kCallRa, cpu->s(0));
  f.leave();
}

// the card screens' set-up in mode a0: the save buffer first (without it
// the screens are not entered: v0 = 0, the refusal sounds and nothing else
// changes), then the cells cleared, the mode, the page id 4 (load) or 5
// (save) with the previous id as the notice, the text image cleared and
// the slot choice; v0 = 1
void tamenu_8002816c(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  // As the game has it the buffer is taken last and never looked at: the
  // image would be built at address 0 and the card read into it.
  uint32_t buffer = CALL_RA(tamenu_80045398, kCallRa, kCardBufferBytes);
  if (buffer == 0) {
    rt_log(0, "card screens: no room for the %u-byte save buffer, not entered", kCardBufferBytes);
    sound(cpu, kSoundRefused);
    ret(cpu, 0);
    f.leave();
    return;
  }
  sw(kCardBuffer, buffer);
  CALL_RA(tamenu_80045448, kCallRa, kCardDelay, 0u, kCardClearedBytes);
  sh(kCardMode, cpu->s(0));
  CALL_RA(tamenu_8001b9f0, kCallRa, kCardRequestCell);
  charge(cpu, 8);
  sh(kPagePrevious, lhu(kPageId));
  sh(kPageId, int16_t(cpu->s(0)) != 0 ? kPageIdCardSave : kPageIdCardLoad);
  CALL_RA(tamenu_8001bca4, kCallRa);
  open_page(cpu, kCardPageSlot);
  ret(cpu, 1);
  f.leave();
}

// leaves the card screens: the card request ended, the save buffer freed,
// page id 3 with the previous id as the notice, the handler from before the
// entry and the page the screens leave to
void tamenu_800281fc(CPU* cpu) {
  charge(cpu, 3);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_8001bc40, kCallRa, kCardRequestCell);
  CALL_RA(tamenu_8004530c, kCallRa, lw(kCardBuffer));
  charge(cpu, 8);
  sh(kPagePrevious, lhu(kPageId));
  sh(kPageId, kPageIdCardLeft);
  sw(kScreenRecord + kScreenHandler, lw(kCardSavedHandler));
  CALL_RA(tamenu_8001bd48, kCallRa, kCardExitPageName);
  f.leave();
}

// enters the card screens in mode a0 (0 load, 1 save) over the current
// screen handler, which they keep; not entered when the set-up has no
// buffer
void tamenu_80028270(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = lw(kScreenRecord + kScreenHandler);
  if (CALL_RA(tamenu_8002816c, kCallRa, cpu->a0()) != 0) {
    sw(kCardSavedHandler, cpu->s(0));
    sw(kScreenRecord + kScreenHandler, kCardHandler);
  }
  f.leave();
}
