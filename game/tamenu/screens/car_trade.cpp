// The car trade screen: a car bought out of the garage of the save on the
// card in slot 2. Its pages, one per action kind, are opened here; the
// action dispatcher hands each message to the reaction of the page's kind
// (two-button questions, the card's progress, the car list), and the
// purchase copies the chosen car into the player's garage for its price.
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/hooks/career.h"
#include "game/tamenu/cars/list_window.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/card_request.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/screens/pulse_state.h"
#include "game/tamenu/screens/trade_record.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "runtime/log.h"

// The HD redraw reads the choice cell where the game keeps it.
static_assert(kTradeRecord + kTradeCursor == 0x80080602);
static_assert(kTradeRecord + kTradeRequest == 0x80080606);
static_assert(kTradeRecord + kTradeCarName == 0x80080620);
static_assert(kTradeRecord + kTradePurchase == 0x80080668);
static_assert(kTradeRecord + kTradeBytes == kTradeBufferCell);
static_assert(kTradeSaveGarage == 940 && kTradeSavePurchases == 540 && kTradeSaveCount == 538);

namespace {

constexpr uint32_t kTr = kTradeRecord;

// Buttons of the pad messages and the menu sound effects.
constexpr uint32_t kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;
constexpr uint32_t kCancelButtons = 0x1000 | 0x8000, kConfirmButtons = 0x2000 | 0x4000;
constexpr uint32_t kEffectMove = 0, kEffectCancel = 3, kEffectConfirm = 5, kEffectBuzz = 6;

// The routines the reactions hand to the two-button input.
constexpr uint32_t kChoiceMove = 0x80014658, kNoMove = 0x80014650;
constexpr uint32_t kAskCard = 0x800146b8, kRetry = 0x80014708, kBuyAnswer = 0x80014744;
constexpr uint32_t kBackToList = 0x80014784, kListOrLeave = 0x800147a4, kLeave = 0x80014a50;

// The dispatcher's reactions: the case addresses its table may hold.
enum : uint32_t {
  kCaseOpening = 0x80014854,
  kCaseCardBefore = 0x80014868,
  kCaseCardAfter = 0x80014878,
  kCaseList = 0x80014888,
  kCaseBuy = 0x80014898,
  kCaseAfterBuy = 0x800148b4,
  kCaseAnyLeave = 0x800148c8,
  kCaseMessage = 0x800148d8,
  kCaseRetry = 0x800148f0,
};
// The card reactions' cases.
enum : uint32_t {
  kCaseLoad = 0x80014408,
  kCaseKind8 = 0x80014450,
  kCaseKind9 = 0x80014458,
  kCaseKind10 = 0x80014460,
  kCaseWaitBefore = 0x8001446c,
  kCaseExamine = 0x800144b0,
  kCaseKind11 = 0x80014514,
  kCaseWaitAfter = 0x80014520,
};

constexpr int64_t kHundredths = 100;

uint32_t cursor() { return uint32_t(int32_t(int16_t(lhu(kTr + kTradeCursor)))); }
uint32_t buffer() { return lw(kTradeBufferCell); }
uint32_t card_code() { return lhu(kCardResultCode); }

void effect(CPU* cpu, uint32_t e) { CALL_RA(tamenu_800123bc, kCallRa, e); }
void open_kind(CPU* cpu, uint32_t kind) { CALL_RA(tamenu_80014920, kCallRa, kind); }

// A routine handed over by its address, with a0.
void call_at(CPU* cpu, uint32_t routine, uint32_t a0) {
  cpu->a0() = a0;
  cpu->ra() = kCallRa;
  rt_call(cpu, routine);
}

// The two-button input with the three routines of a reaction.
void two_buttons(CPU* cpu, uint32_t message, uint32_t move, uint32_t confirm, uint32_t cancel) {
  CALL_RA(tamenu_80014530, kCallRa, message, move, confirm, cancel);
}

// The examination of a loaded save: a wrong check value, no career or no
// car get their pages; a sound one is put in the working form and listed.
void examine_save(CPU* cpu) {
  const uint32_t image = buffer() + kTradeCareer;
  if (CALL_RA(tamenu_8001bc6c, kCallRa, image) == 0) {
    rt_log(0, "car trade: the other card's save fails its check value");
    open_kind(cpu, kTradeBadCheck);
    return;
  }
  const uint32_t day = lw(buffer() + kTradeSaveDay);
  const int32_t count = int16_t(lhu(buffer() + kTradeSaveCount));
  if (day == 0 || count == 0) {
    rt_log(0, "car trade: the other card's save has %s", day == 0 ? "no career" : "no car");
    open_kind(cpu, kTradeNoCareer);
    return;
  }
  CALL_RA(tamenu_8001274c, kCallRa, buffer() + kTradeCareer);
  CALL_RA(tamenu_80011c54, kCallRa);
  open_kind(cpu, kTradeList);
}

}  // namespace

// prices the car of the cursor's row of the other save: its record, its
// display name, its fitted parts' value and the seller's purchase value,
// each value as two words
void tamenu_80013ad4(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t n = cursor();
  cpu->s(0) = buffer() + kTradeSaveGarage + kGarageCarSize * n;
  sw(kTr + kTradeCarRecord, cpu->s(0));
  CALL_RA(tamenu_80018aa0, kCallRa, cpu->s(0), kTr + kTradeCarName);
  const uint32_t parts = CALL_RA(tamenu_80012f78, kCallRa, cpu->s(0));
  sw(kTr + kTradePartsValue, parts);
  sw(kTr + kTradePartsValue + 4, int32_t(parts) < 0 ? 0xFFFFFFFFu : 0u);
  sw(kTr + kTradePurchase, lw(buffer() + kTradeSavePurchases + 4 * cursor()));
  sw(kTr + kTradePurchase + 4, 0);
  f.leave();
}

// buys the priced car: v0 = 7 with a full garage, 6 when the credits fall
// short of the price, else 5 with the price paid (the fraction of a credit
// left over dropped), the car copied into the next garage slot with the
// seller's purchase value and its fitted parts owned
void tamenu_80013b68(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t career = kTamenuCareer;
  uint32_t result = kTradeGarageFull;
  const int32_t count = int16_t(lhu(career + kCareerCarCount));
  if (count < int32_t(kCareerMaxCars)) {
    const int64_t credits = int64_t(int32_t(lw(career + kCareerMoney))) * kHundredths;
    const uint64_t parts =
        uint64_t(lw(kTr + kTradePartsValue + 4)) << 32 | lw(kTr + kTradePartsValue);
    const uint64_t purchase =
        uint64_t(lw(kTr + kTradePurchase + 4)) << 32 | lw(kTr + kTradePurchase);
    const int64_t price = int64_t(parts + purchase);
    result = kTradeNoCredits;
    if (credits >= price) {
      const uint64_t left = uint64_t(credits) - uint64_t(price);
      CALL_RA(tamenu_800104a4, kCallRa, uint32_t(left), uint32_t(left >> 32), uint32_t(kHundredths),
              0u);
      sw(career + kCareerMoney, cpu->v0());
      cpu->s(0) = uint32_t(count);
      sw(career + kCareerPurchases + 4 * cpu->s(0), lw(kTr + kTradePurchase));
      CALL_RA(tamenu_800454ec, kCallRa, career + kCareerGarage + kGarageCarSize * cpu->s(0),
              lw(kTr + kTradeCarRecord), kGarageCarSize);
      CALL_RA(tamenu_8001341c, kCallRa, lw(kTr + kTradeCarRecord));
      sh(career + kCareerCarCount, lhu(career + kCareerCarCount) + 1);
      result = kTradeBought;
    }
  }
  f.leave();
  ret(cpu, result);
}

// the car list's input, message a0: up and down move the row within the
// list (a buzz at either end), a cancel leaves the trade, a confirm prices
// the row's car and asks whether to buy it
void tamenu_80013e84(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t message = cpu->a0(), kind = lw(message + kInputKind);
  if (kind == kInputPressed || kind == kInputRepeat) {
    const uint32_t buttons = lw(message + kPadButtons);
    const int32_t step = (buttons & kDown) ? 1 : (buttons & kUp) ? -1 : 0;
    if (step != 0) {
      const uint32_t window = lw(kListSlot0);
      const int32_t row = int16_t(lhu(window + kWindowRow)) + step;
      const int32_t cars = int32_t(lw(lw(window + kWindowList) + kCarListCount));
      if (row < 0 || row >= cars) {
        effect(cpu, kEffectBuzz);
      } else {
        effect(cpu, kEffectMove);
        sh(window + kWindowRow, uint32_t(row));
        sh(kTr + kTradeCursor, uint32_t(row));
      }
    } else if (buttons & kCancelButtons) {
      effect(cpu, kEffectCancel);
      CALL_RA(tamenu_80014a50, kCallRa);
    } else if (buttons & kConfirmButtons) {
      effect(cpu, kEffectConfirm);
      CALL_RA(tamenu_80013ad4, kCallRa);
      open_kind(cpu, kTradeBuyQuestion);
    }
  }
  f.leave();
}

// v0 = the purchase value of car a0 of the other save
void tamenu_8001406c(CPU* cpu) {
  charge(cpu, 6);
  ret(cpu, lw(buffer() + kTradeSavePurchases + 4 * cpu->a0()));
}

// the trade's frame step for a frame message a0: the page's input delay
// counted down, the overlay of the kind and the page frame step drawn into
// the frame's entry
void tamenu_80014344(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t message = cpu->a0();
  if (lw(message + kInputKind) != kInputFrame) return;
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = message;
  const int32_t delay = int16_t(lhu(kTr + kTradeDelay));
  if (delay != 0) sh(kTr + kTradeDelay, uint32_t(delay - 1));
  CALL_RA(tamenu_800142a0, kCallRa, lw(cpu->s(0) + kInputSlot));
  cpu->a0() = lw(cpu->s(0) + kInputSlot);
  cpu->ra() = kCallRa;
  hook_stub(cpu, hook_ta_page, TA_FN(tamenu_8001b93c_orig), HookGate::kOffInBothModes);
  f.leave();
}

// one poll of the trade's card request
void tamenu_800143ac(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_8001ba2c, kCallRa, kTr + kTradeRequest);
  f.leave();
}

// while the card in slot 2 is polled: a ready card starts the load of the
// save file, other results open their pages or wait
void tamenu_800143d4(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t code = card_code();
  if (code >= kTradeCardCodes) return;  // nothing for the codes no table entry has
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t target = lw(kTradeCardTableBefore + 4 * code);
  switch (target) {
    case kCaseLoad: {
      const uint32_t started = CALL_RA(tamenu_8001baec, kCallRa, kTr + kTradeRequest,
                                       kTradeFileName, buffer(), kTradeBufferBlocks);
      if (started == kStartOk)
        open_kind(cpu, kTradeLoading);
      else if (started == kStartNoFile)
        open_kind(cpu, kTradeNoFile);
      else if (started == kStartNotReady)
        open_kind(cpu, kTradeNotReady);
      break;
    }
    case kCaseKind8: open_kind(cpu, kTradeCard8); break;
    case kCaseKind9: open_kind(cpu, kTradeCard9); break;
    case kCaseKind10: open_kind(cpu, kTradeCard10); break;
    case kCaseWaitBefore: break;
    default:
      f.leave();
      rt_jump(cpu, target);
      return;
  }
  f.leave();
}

// while the save loads: the end of the load examines it, another result
// opens the not-ready page or waits
void tamenu_8001447c(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t code = card_code();
  if (code >= kTradeCardCodes) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t target = lw(kTradeCardTableAfter + 4 * code);
  switch (target) {
    case kCaseExamine: examine_save(cpu); break;
    case kCaseKind11: open_kind(cpu, kTradeNotReady); break;
    case kCaseWaitAfter: break;
    default:
      f.leave();
      rt_jump(cpu, target);
      return;
  }
  f.leave();
}

// a two-button page's input, message a0: left and right go to the move
// routine a1 (-1, +1), a cancel to the routine a3, a confirm to a2
void tamenu_80014530(CPU* cpu) {
  charge(cpu, 12);
  const uint32_t message = cpu->a0();
  if (lw(message + kInputKind) != kInputPressed) return;
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a1();
  cpu->s(1) = cpu->a2();
  cpu->s(2) = cpu->a3();
  const uint32_t buttons = lw(message + kPadButtons);
  if (buttons & kLeft) {
    call_at(cpu, cpu->s(0), uint32_t(-1));
  } else if (buttons & kRight) {
    call_at(cpu, cpu->s(0), 1);
  } else if (buttons & kCancelButtons) {
    effect(cpu, kEffectCancel);
    call_at(cpu, cpu->s(2), 0);
  } else if (buttons & kConfirmButtons) {
    effect(cpu, kEffectConfirm);
    call_at(cpu, cpu->s(1), 0);
  }
  f.leave();
}

// a page's any-button input, message a0: any of the four face buttons
// confirms and goes to the routine a1
void tamenu_80014600(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t message = cpu->a0();
  if (lw(message + kInputKind) != kInputPressed) return;
  if ((lw(message + kPadButtons) & (kCancelButtons | kConfirmButtons)) == 0) return;
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a1();
  effect(cpu, kEffectConfirm);
  call_at(cpu, cpu->s(0), 0);
  f.leave();
}

// the move routine of a page whose buttons do not move
void tamenu_80014650(CPU* cpu) { charge(cpu, 2); }

// moves the two-button choice by a0: past either button a buzz, else the
// choice taken and its highlight started again at full strength
void tamenu_80014658(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cursor() + cpu->a0();
  if (cpu->s(0) > 1) {
    effect(cpu, kEffectBuzz);
  } else {
    effect(cpu, kEffectMove);
    sh(kTr + kTradeCursor, cpu->s(0));
    sb(kTradePulseLevel, kPulseTop);
  }
  f.leave();
}

// the opening page's answer: the first button asks for the card in slot 2
// (polled from now on, no page opened), the second leaves
void tamenu_800146b8(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (cursor() == 0) {
    CALL_RA(tamenu_8001ba1c, kCallRa, kTr + kTradeRequest, kTradeCardSlot2);
    sh(kTr + kTradeKind, kTradePolling);
  } else {
    CALL_RA(tamenu_80014a50, kCallRa);
  }
  f.leave();
}

// a card page's answer: the first button tries again from the start, the
// second leaves
void tamenu_80014708(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (cursor() == 0)
    open_kind(cpu, kTradeOpening);
  else
    CALL_RA(tamenu_80014a50, kCallRa);
  f.leave();
}

// the buy question's answer: the first button buys and shows how it went,
// the second goes back to the list
void tamenu_80014744(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (cursor() == 0)
    open_kind(cpu, CALL_RA(tamenu_80013b68, kCallRa));
  else
    open_kind(cpu, kTradeList);
  f.leave();
}

// the buy question's cancel: back to the list
void tamenu_80014784(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  open_kind(cpu, kTradeList);
  f.leave();
}

// a result page's answer: the first button goes back to the list, the
// second leaves
void tamenu_800147a4(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  if (cursor() == 0)
    open_kind(cpu, kTradeList);
  else
    CALL_RA(tamenu_80014a50, kCallRa);
  f.leave();
}

// a page that any face button leaves, message a0
void tamenu_800147e0(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_80014600, kCallRa, cpu->a0(), kLeave);
  f.leave();
}

// the trade's action dispatcher, message a0: once the page's input delay is
// over, the reaction the executable's table gives the action kind
void tamenu_80014808(CPU* cpu) {
  charge(cpu, 10);
  const uint32_t message = cpu->a0();
  const uint32_t kind = lhu(kTr + kTradeKind);
  if (lhu(kTr + kTradeDelay) != 0 || kind >= kTradeKinds) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t target = lw(kTradeActionTable + 4 * kind);
  switch (target) {
    case kCaseOpening: two_buttons(cpu, message, kChoiceMove, kAskCard, kLeave); break;
    case kCaseCardBefore: CALL_RA(tamenu_800143d4, kCallRa); break;
    case kCaseCardAfter: CALL_RA(tamenu_8001447c, kCallRa); break;
    case kCaseList: CALL_RA(tamenu_80013e84, kCallRa, message); break;
    case kCaseBuy: two_buttons(cpu, message, kChoiceMove, kBuyAnswer, kBackToList); break;
    case kCaseAfterBuy: two_buttons(cpu, message, kChoiceMove, kListOrLeave, kLeave); break;
    case kCaseAnyLeave: CALL_RA(tamenu_800147e0, kCallRa, message); break;
    case kCaseMessage: two_buttons(cpu, message, kNoMove, kLeave, kLeave); break;
    case kCaseRetry: two_buttons(cpu, message, kChoiceMove, kRetry, kLeave); break;
    default:
      f.leave();
      cpu->a0() = message;
      rt_jump(cpu, target);
      return;
  }
  f.leave();
}

// opens the trade page of the action kind a0: its buttons' rectangles from
// the page table, the cursor on the first, input held off for 4 frames
void tamenu_80014920(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  const uint32_t kind = cpu->a0();
  sh(kTr + kTradeKind, kind);
  cpu->s(0) = kTradePages + kTradePageEntryBytes * uint32_t(int32_t(int16_t(kind)));
  const uint32_t rects = lw(cpu->s(0) + kTradePageButtons);
  for (uint32_t i = 0; i < 2 * kTradeButtonBytes; i += 4)
    sw(kTr + kTradeButtons + i, lw(rects + i));
  sh(kTr + kTradeCursor, 0);
  sh(kTr + kTradeDelay, kTradeInputDelay);
  CALL_RA(tamenu_8001bd48, kCallRa, lw(cpu->s(0) + kTradePageName));
  f.leave();
}

// leaves the trade: the card request finished, the trade buffer freed, the
// screen before it back with its handler
void tamenu_80014a50(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_8001bc40, kCallRa, kTr + kTradeRequest);
  sb(kListActive, 0);
  CALL_RA(tamenu_8004530c, kCallRa, buffer());
  sh(kPagePrevious, lhu(kPageId));
  sh(kPageId, kTradeLeavePageId);
  sw(kScreenRecord + kScreenHandler, lw(kTradeSavedHandler));
  CALL_RA(tamenu_8001bd48, kCallRa, kTradeLeavePage);
  f.leave();
}
