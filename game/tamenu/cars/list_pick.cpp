// The list pick: a car chosen on a dealer's list or in the garage opens its
// spec page. The pick fills the page's cells (the car, its list,
// colour and colour names, its record in the saved form, parameter block and
// performance figures), hands the screen to the page's handler with page id
// 661, opens the page and prepares the 3D car view. The catalogue car
// screen opens the same page for a car of the catalogue, in its stock form.
//
// The pick table's words name the pick's three cases, whose code addresses
// only the code gives: the garage's case is the word of the garage list page
// (110); the dealer's is the word of the pages whose dealer-page table word
// builds a maker's list; any other word picks nothing. A table in which the
// two cannot be told apart is logged, once for each such table, and then
// only the garage's page picks.
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/hooks/career.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/pages/page_script.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/program/screens.h"
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "runtime/log.h"

namespace {

enum PickCase { kPickNothing, kPickDealer, kPickGarage };

// The case of the pick table's word for list page index d (page id 53 + d).
PickCase pick_case(uint32_t d) {
  const uint32_t garage = lw(kPickTable + 4 * (kGarageListPage - kPickFirstPage));
  uint32_t dealer = 0, sum = 0;
  bool found = false, mixed = false;
  for (uint32_t p = 0; p < kPickPages; ++p) {
    uint32_t word = lw(kPickTable + 4 * p);
    sum = sum * 31 + word;
    if (!dealer_maker_build(lw(kDealerTable + 4 * p))) continue;
    if (!found) dealer = word;
    mixed |= found && word != dealer;
    found = true;
  }
  if (!found || dealer == garage || mixed) {
    static uint32_t logged_sum = 0;
    if (sum != logged_sum) {
      rt_log(0, "list pick: the pick table at %08x does not tell the dealer lists (%08x%s) from the garage (%08x)",
             kPickTable, dealer, mixed ? " and others" : found ? "" : ": none", garage);
      logged_sum = sum;
    }
    // Only the garage's own page is known then.
    return d == kGarageListPage - kPickFirstPage ? kPickGarage : kPickNothing;
  }
  const uint32_t word = lw(kPickTable + 4 * d);
  if (word == garage) return kPickGarage;
  if (word == dealer) return kPickDealer;
  return kPickNothing;
}

// The frame of the two openers: the stack argument of the 3D car view's
// preparation, the gearing figures, s0-s2 and ra.
constexpr uint32_t kGearingAt = 24;
constexpr Frame kOpenFrame = {.size = 104, .ra_at = 96, .s_at = 84, .s_count = 3};

// The names of the car's `colours` colours, at most 16 of 63 characters: the
// colour code of each index in the colour table, its name by the car number
// in the saved form. A colour without a name gets an empty text.
void colour_names(CPU* cpu, uint32_t car_saved, uint32_t colours, uint32_t table) {
  if (colours > kSpecMostColours) {
    rt_log(0, "list pick: car %u has %u colours, %u named", car_saved, colours, kSpecMostColours);
    colours = kSpecMostColours;
  }
  const uint32_t block = lw(kTamenuCarDataBlock);
  for (uint32_t c = 0; c < colours; ++c) {
    uint32_t code = CALL_RA(tamenu_80032144, kCallRa, c, table);
    uint32_t name = CALL_RA(tamenu_80032198, kCallRa, car_saved, code, block);
    uint32_t to = kSpecColourNames + kSpecColourNameRoom * c, n = 0;
    for (uint32_t ch; name != 0 && n + 1 < kSpecColourNameRoom && (ch = lbu(name + n)) != 0; ++n) {
      sb(to + n, ch);
      loop_edge(cpu, 5, 0x80016a20);
    }
    sb(to + n, 0);
  }
}

// The parameter block of the car's spec record and its performance
// figures, then the car's spec page's handler with page id 661.
void assemble_and_switch(CPU* cpu, uint32_t sp) {
  CALL_RA(tamenu_8003186c, kCallRa, kSpecParams, kSpecRecord, lw(kTamenuCarDataBlock));
  CALL_RA(tamenu_8002d9cc, kCallRa, kSpecParams, sp + kGearingAt, kSpecFigures);
  sh(kPagePrevious, lhu(kPageId));
  sw(kScreenRecord + kScreenHandler, kSpecHandler);
  sh(kPageId, kSpecPageId);
}

}  // namespace

// the car at position a0 of the list page now shown opens its spec
// page: a dealer's list car, or on the garage page garage car a0; on any
// other page nothing, without a sound
void tamenu_80011cf8_orig(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = lhu(kPageId);
  uint32_t d = cpu->s(1) - kPickFirstPage;
  PickCase pick = d < kPickPages ? pick_case(d) : kPickNothing;
  if (pick == kPickDealer) {
    CALL_RA(tamenu_800123bc, kCallRa, kPickEffect);
    uint32_t node = CALL_RA(tamenu_800116c8, kCallRa, kCarList, cpu->s(0));
    if (node == 0)
      rt_log(0, "list pick: the car list has no car %d", int32_t(cpu->s(0)));
    else
      CALL_RA(tamenu_80016a20, kCallRa, node, cpu->s(1));
  } else if (pick == kPickGarage) {
    CALL_RA(tamenu_800123bc, kCallRa, kPickEffect);
    CALL_RA(tamenu_80016eb8, kCallRa, cpu->s(0), cpu->s(1));
  }
  f.leave();
}

void tamenu_80011cf8(CPU* cpu) {
  hook_stub(cpu, hook_ta_list_pick, tamenu_80011cf8_orig, HookGate::kOffInBothModes);
}

// opens the car's spec page of the dealer's car of the list node a0 (the
// fetched copy), picked on the list page a1: in the colour of its colour code
// (colour 0 when the car has none of that code)
void tamenu_80016a20(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<kOpenFrame> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  sh(kSpecFromPage, cpu->s(1));
  sw(kSpecNode, cpu->s(0));
  CALL_RA(tamenu_80045448, kCallRa, kSpecDealerArea, 0u, kSpecDealerAreaBytes);
  CALL_RA(tamenu_80045448, kCallRa, kSpecRecord, 0u, kGarageCarSize);
  sb(kSpecOpen, 1);
  sb(kSpecSource, 1);
  sb(kSpecPageKind, CALL(tamenu_800169ac));
  uint32_t x = CALL_RA(tamenu_80031398, kCallRa, lw(cpu->s(0) + kCarNodeRecord));
  uint32_t colours = CALL_RA(tamenu_80032090, kCallRa, x);
  cpu->s(2) = CALL_RA(tamenu_800320c0, kCallRa, x);
  uint32_t colour = CALL_RA(tamenu_800320ec, kCallRa, lbu(cpu->s(0) + kCarNodeColour), cpu->s(2));
  if (int32_t(colour) < 0 || colour >= colours) colour = 0;
  sh(kSpecColour, colour);
  sh(kSpecRecord + kGarageCarWord, (colour << kGarageColourShift) | (lhu(cpu->s(0) + kCarNodeCar) + 1));
  colour_names(cpu, lhu(kSpecRecord + kGarageCarWord) & kGarageCarNumberMask, colours, cpu->s(2));
  assemble_and_switch(cpu, f.sp());
  CALL_RA(tamenu_80015e48, kCallRa, uint32_t(int32_t(int16_t(cpu->s(1)))));
  CALL_RA(tamenu_8001dcc8, kCallRa, lw(kSpecNode), lw(kSpecViewWordA), lw(kSpecViewWordB), 0u, 0u);
  sw(kSpecDirt, 0);
  CALL_RA(tamenu_8001fa40, kCallRa, lw(cpu->s(0) + kCarNodeRecord));
  f.leave();
}

// opens the catalogue car screen of the car word a0 (number and colour) for
// the screen code a1: the car's stock record, colour names, figures and
// page, the 3D view at the screen's rectangle and the car's picture
void tamenu_80016c44(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<kOpenFrame> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  const uint32_t number = cpu->s(0) & kGarageCarNumberMask;
  cpu->s(2) = CALL_RA(tamenu_80012b18, kCallRa, number);
  sb(kShownCar + kCarNodeZero, 0);
  sw(kShownCar + kCarNodeRecord, cpu->s(2));
  sb(kShownCar + kCarNodeNoPrice, lw(cpu->s(2) + kCataloguePrice) == 0);
  sh(kShownCar + kCarNodeCar, cpu->s(0));
  sw(kSpecNode, kShownCar);
  sh(kSpecFromPage, cpu->s(1));
  CALL_RA(tamenu_80045448, kCallRa, kSpecDealerArea, 0u, kSpecDealerAreaBytes);
  sb(kSpecOpen, 1);
  sb(kSpecSource, kSpecModeCatalogue);
  CALL_RA(tamenu_80045448, kCallRa, kSpecRecord, 0u, kGarageCarSize);
  sh(kSpecRecord + kGarageCarWord, number + 1);
  sb(kSpecPageKind, CALL_RA(tamenu_800169ac, kCallRa, cpu->s(2)));
  uint32_t x = CALL_RA(tamenu_80031398, kCallRa, cpu->s(2));
  if (int32_t(x) < 0) {
    rt_log(0, "catalogue car: car %u's code is not in the data file's name table: no colour names", number);
  } else {
    uint32_t colours = CALL_RA(tamenu_80032090, kCallRa, x);
    uint32_t table = CALL_RA(tamenu_800320c0, kCallRa, x);
    colour_names(cpu, number + 1, colours, table);
  }
  CALL_RA(tamenu_8001dba4, kCallRa, 0u, cpu->s(0) >> kGarageColourShift);
  assemble_and_switch(cpu, f.sp());
  CALL_RA(tamenu_80015e48, kCallRa, uint32_t(int32_t(int16_t(cpu->s(1)))));
  CALL_RA(tamenu_8001dcc8, kCallRa, kShownCar, lw(kSpecViewWordA), lw(kSpecViewWordB), 0u, 0u);
  CALL_RA(tamenu_8001e3b8, kCallRa, 0u);
  CALL_RA(tamenu_8001fa40, kCallRa, cpu->s(2));
  f.leave();
}

// opens the car's spec page of garage car a0, picked on the list page a1:
// in its own colour, with its dirt
void tamenu_80016eb8(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<kOpenFrame> f(cpu);
  uint32_t g = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(0) = kTamenuGarage + kGarageCarSize * g;
  uint32_t car = lhu(cpu->s(0) + kGarageCarWord) & kGarageCarNumberMask;
  cpu->s(2) = CALL_RA(tamenu_80012b18, kCallRa, car);
  sb(kSpecGarageNode + kCarNodeZero, 0);
  sh(kSpecGarageNode + kCarNodeCar, g);
  sw(kSpecGarageNode + kCarNodeRecord, cpu->s(2));
  sw(kSpecNode, kSpecGarageNode);
  sb(kSpecOpen, 1);
  sh(kSpecFromPage, cpu->s(1));
  sb(kSpecSource, 2);
  sb(kSpecPageKind, CALL(tamenu_800169ac));
  sh(kSpecColour, lhu(cpu->s(0) + kGarageCarWord) >> kGarageColourShift);
  uint32_t x = CALL_RA(tamenu_80031398, kCallRa, cpu->s(2));
  uint32_t colours = CALL_RA(tamenu_80032090, kCallRa, x);
  uint32_t table = CALL_RA(tamenu_800320c0, kCallRa, x);
  colour_names(cpu, car + 1, colours, table);
  CALL_RA(tamenu_800454ec, kCallRa, kSpecRecord, cpu->s(0), kGarageCarSize);
  sh(kSpecRecord + kGarageCarWord, lhu(kSpecRecord + kGarageCarWord) + 1);
  assemble_and_switch(cpu, f.sp());
  CALL_RA(tamenu_8001bd48, kCallRa, kGarageSpecPageName);
  uint32_t modified = lhu(cpu->s(0) + kGarageVariantPart) != 0;
  CALL_RA(tamenu_8001dcc8, kCallRa, lw(kSpecNode), lw(kSpecViewWordA), lw(kSpecViewWordB), modified, 0u);
  sw(kSpecDirt, lh(cpu->s(0) + kGarageDirtLevel));
  CALL_RA(tamenu_8001fa40, kCallRa, cpu->s(2));
  f.leave();
}
