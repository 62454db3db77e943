// The career's trade screen, entered from the race-entry link: its entry,
// set-up and screen handler (the card check, the pending actions and the
// drawing, in that order on every call); the clear and the end of a card
// request, the text image's clear and the screen-up byte's setter.
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/card_request.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/screens/text_image.h"
#include "game/tamenu/screens/trade_record.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kTradeHandler = 0x8001499c;
constexpr uint32_t kTradePageId = 7;

// The text image's place and palette position.
constexpr uint32_t kTextImageX = 0x800a768c, kTextImageY = 0x800a768e;
constexpr uint32_t kTextPaletteX = 0x800a7690, kTextPaletteY = 0x800a7692;

}  // namespace

// the trade's screen handler: the card check, the pending action, then the
// frame's drawing, whatever the message
void tamenu_8001499c(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  CALL_RA(tamenu_800143ac, kCallRa, cpu->s(0));
  CALL_RA(tamenu_80014808, kCallRa, cpu->s(0));
  CALL_RA(tamenu_80014344, kCallRa, cpu->s(0));
  f.leave();
}

// the trade's set-up: its record and card request cleared, page id 7 with
// the previous id as the notice, the text image cleared, the first trade
// page and the buffer for the other card's save (0 when the heap has none:
// the trade's own routines look before they use it)
void tamenu_800149d0(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_80045448, kCallRa, kTradeRecord, 0u, kTradeBytes);
  CALL_RA(tamenu_8001b9f0, kCallRa, kTradeRecord + kTradeRequest);
  charge(cpu, 5);
  sh(kPagePrevious, lhu(kPageId));
  sh(kPageId, kTradePageId);
  CALL_RA(tamenu_8001bca4, kCallRa);
  sb(kListActive, 1);
  CALL_RA(tamenu_80014920, kCallRa, kTradeOpening);
  uint32_t buffer = CALL_RA(tamenu_80045398, kCallRa, kTradeBufferBytes);
  sw(kTradeBufferCell, buffer);
  f.leave();
}

// enters the trade over the current screen handler, which it keeps
void tamenu_80014acc(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kTradeSavedHandler, lw(kScreenRecord + kScreenHandler));
  sw(kScreenRecord + kScreenHandler, kTradeHandler);
  CALL_RA(tamenu_800149d0, kCallRa);
  f.leave();
}

// the trade's screen-up byte = the low byte of a0
void tamenu_8001a8b8(CPU* cpu) {
  charge(cpu, 2);
  sb(kListActive, cpu->a0());
}

// clears the card request a0: card number, state and answer
void tamenu_8001b9f0(CPU* cpu) {
  charge(cpu, 4);
  uint32_t request = cpu->a0();
  sh(request + kRequestCard, 0);
  sh(request + kRequestState, 0);
  sh(request + kRequestResult, 0);
}

// ends the card request a0: waits until the card layer is idle and makes
// the request idle; v0 = the card's final state
void tamenu_8001bc40(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t state = CALL_RA(tamenu_80040d64, kCallRa);
  sh(cpu->s(0) + kRequestState, 0);
  ret(cpu, state);
  f.leave();
}

// clears the 64 x 256 text image at its place and gives it its palette
void tamenu_8001bca4(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  uint32_t rect = f.sp() + 16;
  sh(rect + 0, lhu(kTextImageX));
  sh(rect + 2, lhu(kTextImageY));
  sh(rect + 4, kTextImageW);
  sh(rect + 6, kTextImageH);
  uint32_t palette = lhu(kTextPaletteY) << 16 | lhu(kTextPaletteX);
  CALL_RA(tamenu_80023828, kCallRa, rect, palette);
  f.leave();
}
