// The car view screen (page 661): the handler that turns the car and draws
// it with its panel and the status line every frame, and answers back and
// confirm; its back and leave actions; the confirm's car links (colour
// change, the car's sub-pages, the notice pages); making the shown car the
// one in use, with its figures recomputed for the listed cars.
#include "game/common/cars/garage_car.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/program/screens.h"
#include "runtime/guest.h"

#include <iterator>

namespace {

constexpr uint32_t kSoundBack = 3, kSoundAccept = 5, kSoundRefuse = 6;
constexpr uint32_t kButtonsBack = 0x9000, kButtonsConfirm = 0x6000;

// The cars whose figures are recomputed when they become the car in use:
// code addresses ended by a zero word.
constexpr uint32_t kRecomputedCars = 0x80058618;

// The confirm's link names, in the order they are tried.
enum LinkRule { kColourLink, kRuleTwo, kRuleThree, kBackLink, kCarPageLink, kSpecLink, kNoticeLink, kUseLink };
constexpr uint32_t kLinkNames[] = {0x80053848, 0x8005385c, 0x8005386c, 0x8005387c,
                                   0x8005388c, 0x8005389c, 0x800538ac, 0x800538b8};
constexpr uint32_t kNoticeCar = 0, kNoticeUse = 3;

uint32_t screen_code() { return uint32_t(int32_t(int16_t(lhu(kSpecFromPage)))); }

// The mode the car's spec sheet is opened in: 0 for the catalogue's and the
// dealer's cars, else 2.
uint32_t sheet_mode() { return lbu(kSpecSource) <= kSpecModeDealer ? 0 : 2; }

}  // namespace

// v0 = 1 when the car of the garage record a0 is one of the listed cars and
// its figures were recomputed
void tamenu_80015a88(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t listed = CALL_RA(tamenu_8001d704, kCallRa, cpu->s(0)) != 0;
  if (listed) CALL_RA(tamenu_8001550c, kCallRa, cpu->s(0));
  ret(cpu, listed);
  f.leave();
}

// back: the page of the screen code, with the initial handler
void tamenu_80016480(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kScreenRecord + kScreenHandler, kFirstHandler);
  sb(kSpecOpen, 0);
  sh(kPagePrevious, lhu(kPageId));
  sh(kPageId, lhu(kSpecFromPage));
  uint32_t name = CALL_RA(tamenu_80015ac0, kCallRa, screen_code());
  CALL_RA(tamenu_8001bd48, kCallRa, name);
  f.leave();
}

// leaves the car view for the initial handler, opening no page
void tamenu_800164f0(CPU* cpu) {
  charge(cpu, 5);
  sw(kScreenRecord + kScreenHandler, kFirstHandler);
  sb(kSpecOpen, 0);
}

// confirm: the action of the chosen link; v0 = 1 when one was taken
void tamenu_80016510(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  cpu->s(0) = lw(kPageContext + kPcPointedName);
  cpu->s(1) = uint32_t(int32_t(int16_t(lhu(kViewColour))));  // before any step
  uint32_t result = 0;
  if (cpu->s(0) != 0) {
    uint32_t rule = 0;
    while (rule < std::size(kLinkNames) && CALL_RA(tamenu_80045628, kCallRa, cpu->s(0), kLinkNames[rule]) != 0) {
      ++rule;
      loop_edge(cpu, 6, 0x80016510);
    }
    switch (rule) {
      case kColourLink:
        if (int32_t(CALL_RA(tamenu_8001dbb0, kCallRa)) < 2) {
          CALL_RA(tamenu_800123bc, kCallRa, kSoundRefuse);
        } else {
          CALL_RA(tamenu_800123bc, kCallRa, kSoundAccept);
          CALL_RA(tamenu_8001dc6c, kCallRa);
          uint32_t word = lhu(kSpecRecord + kGarageCarWord);
          sh(kSpecRecord + kGarageCarWord, (word & kGarageCarNumberMask) | cpu->s(1) << kGarageColourShift);
          result = 1;
        }
        break;
      case kRuleTwo:
      case kRuleThree:
        break;
      case kBackLink:
        CALL_RA(tamenu_800123bc, kCallRa, kSoundAccept);
        CALL_RA(tamenu_80016480, kCallRa);
        result = 1;
        break;
      case kCarPageLink:
        CALL_RA(tamenu_800123bc, kCallRa, kSoundAccept);
        CALL_RA(tamenu_800201c0, kCallRa, kSpecRecord, screen_code(), 0u);
        result = 1;
        break;
      case kSpecLink:
        CALL_RA(tamenu_800123bc, kCallRa, kSoundAccept);
        CALL_RA(tamenu_8001f7b0, kCallRa, kSpecRecord, kSpecParams, kSpecFigures, screen_code(), sheet_mode());
        result = 1;
        break;
      case kNoticeLink:
        if (lbu(lw(kSpecNode) + kCarNodeNoPrice) != 0) {
          CALL_RA(tamenu_800123bc, kCallRa, kSoundRefuse);
        } else {
          CALL_RA(tamenu_800123bc, kCallRa, kSoundAccept);
          CALL_RA(tamenu_80020d4c, kCallRa, kNoticeCar, kSpecDealerArea, screen_code(), 0u);
        }
        result = 1;
        break;
      case kUseLink:
        CALL_RA(tamenu_800123bc, kCallRa, kSoundAccept);
        CALL_RA(tamenu_80017244, kCallRa);
        CALL_RA(tamenu_80020d4c, kCallRa, kNoticeUse, kSpecDealerArea, screen_code(), 0u);
        result = 1;
        break;
      default:
        CALL_RA(tamenu_800164f0, kCallRa);
        result = CALL_RA(tamenu_8002219c, kCallRa) != 0;
        break;
    }
  }
  ret(cpu, result);
  f.leave();
}

// the car view's screen handler (a0 = ScreenInput): each frame the car
// turned and drawn with its panel, the status line and the page; back and
// confirm on a press, back first
void tamenu_800167dc(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t kind = lw(cpu->s(0) + kInputKind);
  if (kind == kInputFrame) {
    sh(kViewTurn, lhu(kViewTurn) + lhu(kSpecTurnStep));
    cpu->s(1) = lw(cpu->s(0) + kInputSlot);
    CALL_RA(tamenu_800168e8, kCallRa, cpu->s(1));
    CALL_RA(tamenu_80022afc, kCallRa, cpu->s(1));
    CALL_RA(tamenu_80022a6c, kCallRa, cpu->s(1));
    CALL_RA(tamenu_80022bdc, kCallRa, cpu->s(1));
    CALL_RA(tamenu_8001b93c, kCallRa, cpu->s(1));
  } else if (kind == kInputPressed) {
    uint32_t buttons = lw(cpu->s(0) + kPadButtons);
    if (buttons & kButtonsBack) {
      CALL_RA(tamenu_800123bc, kCallRa, kSoundBack);
      CALL_RA(tamenu_80016480, kCallRa);
    } else if (buttons & kButtonsConfirm) {
      CALL_RA(tamenu_80016510, kCallRa);
    }
  }
  f.leave();
}

// the shown car's garage slot becomes the car in use, its figures
// recomputed when it is one of the listed cars
void tamenu_80017244(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sh(kTamenuCareer + kCareerCar, lhu(lw(kSpecNode) + kCarNodeCar));
  int32_t slot = int16_t(lhu(kTamenuCareer + kCareerCar));
  uint32_t record = slot < 0 ? 0 : kTamenuGarage + kGarageCarSize * uint32_t(slot);
  CALL_RA(tamenu_80015a88, kCallRa, record);
  f.leave();
}

// v0 = 1 when the car of the garage record a0 is one of the listed cars
void tamenu_8001d704(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = CALL_RA(tamenu_80012b18, kCallRa, lhu(cpu->a0() + kGarageCarWord) & kGarageCarNumberMask);
  uint32_t listed = 0;
  for (cpu->s(1) = kRecomputedCars; lw(cpu->s(1)) != 0 && listed == 0; cpu->s(1) += 4) {
    if (CALL_RA(tamenu_80045628, kCallRa, cpu->s(0), lw(cpu->s(1))) == 0) listed = 1;
    loop_edge(cpu, 8, 0x8001d704);
  }
  ret(cpu, listed);
  f.leave();
}
