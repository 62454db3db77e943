// The card screens' frame part: the input delay counted down, the choice
// boxes of the page now open marked (the chosen one pulsing, the others
// shaded) through the box table of the executable's data, the notice line
// while a card check is pending, then the page itself.
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/card_screens.h"
#include "game/tamenu/screens/trade_record.h"
#include "runtime/guest.h"

namespace {

// The slot pages' box pairs and single box, the pulse's state, the notice.
constexpr uint32_t kSlotPairA = 0x80070990, kSlotPairB = 0x800709a0;
constexpr uint32_t kLoadPair = 0x800709b0, kSavePair = 0x800709c0;
constexpr uint32_t kSingleBox = 0x800709d0;
constexpr int16_t kNoticeBox[] = {0, 350, 640, 356};
constexpr uint32_t kNoticeColour = 0x707070;

constexpr uint32_t kTextColour = 0x808080, kTextFont = 0;
constexpr uint32_t kShadeHalf = 128, kShadeFull = 255;

// The drawing table, one word a page 0 ... 9.
constexpr uint32_t kBoxTable = 0x80055174;
constexpr uint32_t kBoxPages = 10;
enum : uint32_t {
  kMarkSlot = 0x80027550,
  kMarkSlotQuestion = 0x80027560,
  kMarkSingle = 0x800275a8,
  kMarkSlotShaded = 0x800275c8,
  kMarkModeChoice = 0x800275e8,
  kMarkChoice = 0x80027614,
  kMarkNothing = 0x80027624,
};

int32_t cell(uint32_t at) { return int16_t(lhu(at)); }

uint32_t page_box(uint32_t i) { return kCardBoxes + kScreenBoxBytes * i; }

void shade(CPU* cpu, uint32_t ot, uint32_t box, uint32_t level) {
  CALL_RA(tamenu_8001b810, kCallRa, ot, box, level);
}

}  // namespace

// pulses the page's box a1 and shades the other at half
void tamenu_80027398(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t ot = cpu->a0(), choice = cpu->a1();
  cpu->s(0) = ot;
  uint32_t other = page_box(choice ^ 1);
  CALL_RA(tamenu_8001b85c, kCallRa, ot, page_box(choice), kCardPulse);
  shade(cpu, cpu->s(0), other, kShadeHalf);
  f.leave();
}

// shades both of the page's boxes fully
void tamenu_80027400(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  shade(cpu, cpu->s(0), page_box(0), kShadeFull);
  shade(cpu, cpu->s(0), page_box(1), kShadeFull);
  f.leave();
}

// shades at half the box of the pair a1 that is not choice a2
void tamenu_80027444(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  shade(cpu, cpu->a0(), cpu->a1() + kScreenBoxBytes * (cpu->a2() ^ 1), kShadeHalf);
  f.leave();
}

// shades fully the box of the pair a1 that is not choice a2
void tamenu_80027470(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  shade(cpu, cpu->a0(), cpu->a1() + kScreenBoxBytes * (cpu->a2() ^ 1), kShadeFull);
  f.leave();
}

// the notice line of a pending card check, both choices dark under it
void tamenu_8002749c(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 24, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t box = f.sp() + 16;
  for (uint32_t i = 0; i < 4; ++i) sh(box + 2 * i, uint16_t(kNoticeBox[i]));
  CALL_RA(tamenu_800186dc, kCallRa, cpu->s(0), box, kNoticeColour, kTradeMessageText);
  CALL_RA(tamenu_80027400, kCallRa, cpu->s(0));
  f.leave();
}

// the marks of the page now open: through the box table by page, the
// slot or the choice pulsing and the others shaded
void tamenu_800274f8(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  CALL_RA(tamenu_8001ad54, kCallRa, kTextColour);
  CALL_RA(tamenu_8001ac3c, kCallRa, kTextFont);
  uint32_t page = uint32_t(cell(kCardPage));
  if (page >= kBoxPages) {
    f.leave();
    return;
  }
  uint32_t ot = cpu->s(0);
  uint32_t slot = uint32_t(cell(kCardSlot)), cursor = uint32_t(cell(kCardCursor));
  uint32_t target = lw(kBoxTable + 4 * page);
  switch (target) {
    case kMarkSlot: CALL_RA(tamenu_80027398, kCallRa, ot, slot); break;
    case kMarkSlotQuestion:
      CALL_RA(tamenu_80027444, kCallRa, ot, kSlotPairA, slot);
      if (cell(kCardPending) != 0)
        CALL_RA(tamenu_8002749c, kCallRa, ot);
      else
        CALL_RA(tamenu_80027398, kCallRa, ot, uint32_t(cell(kCardCursor)));
      break;
    case kMarkSingle: CALL_RA(tamenu_8001b85c, kCallRa, ot, kSingleBox, kCardPulse); break;
    case kMarkSlotShaded: CALL_RA(tamenu_80027470, kCallRa, ot, kSlotPairB, slot); break;
    case kMarkModeChoice:
      CALL_RA(tamenu_80027470, kCallRa, ot, cell(kCardMode) != 0 ? kSavePair : kLoadPair, slot);
      CALL_RA(tamenu_80027398, kCallRa, ot, uint32_t(cell(kCardCursor)));
      break;
    case kMarkChoice: CALL_RA(tamenu_80027398, kCallRa, ot, cursor); break;
    case kMarkNothing: break;
    default:
      f.leave();
      rt_jump(cpu, target);
      return;
  }
  f.leave();
}

// the card screens' frame part, on frame messages only: the input delay
// lowered, the page's marks, then the page frame step
void tamenu_80027638(CPU* cpu) {
  charge(cpu, 5);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  if (lw(cpu->s(0) + kInputKind) == kInputFrame) {
    if (cell(kCardDelay) != 0) sh(kCardDelay, uint32_t(cell(kCardDelay) - 1));
    CALL_RA(tamenu_800274f8, kCallRa, lw(cpu->s(0) + kInputSlot));
    CALL_RA(tamenu_8001b93c, kCallRa, lw(cpu->s(0) + kInputSlot));
  }
  f.leave();
}
