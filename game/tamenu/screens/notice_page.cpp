// The notice page (page id 658): its screen handler, the drawing over the
// page (picture or message, the two power figures, notice 14's status
// lines), its closing back to the page it came from, the car picture notice
// 9 shows, and the confirm actions by the chosen link's name: the car sale,
// the garage car add, the shop's payment with its outcome pages, the music
// and the closers.
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/notice_state.h"
#include "game/tamenu/screens/shop_item.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kCurrentCar = kTamenuCareer + kCareerCar;  // int16, -1 none
constexpr uint32_t kCarCount = kTamenuCareer + kCareerCarCount;
constexpr uint32_t kHandlerWord = kScreenRecord + kScreenHandler;
constexpr uint32_t kChosenLink = 0x800a7aec;  // the chosen link's name address

constexpr uint32_t kConfirmButtons = 0x6000;
constexpr uint32_t kEffectConfirm = 5, kEffectBack = 3, kEffectRefused = 6;
constexpr uint32_t kEffectBought = 8, kEffectSold = 10;
constexpr uint32_t kRampSteps = 5000;

// The drawing: the picture's place, the message's line, the figures' band,
// format, unit text, places and colours.
constexpr uint32_t kModePicture = 0, kModeMessage = 1;
constexpr uint32_t kPictureX = 192, kPictureY = 160, kMessageY = 180, kScreenWidth = 640;
constexpr uint32_t kTextGrey = 0x808080;
constexpr int16_t kBand[4] = {0, 274, 639, 322};
constexpr uint32_t kBandGrey = 255;
constexpr uint32_t kFigureFormat = 0x8005466c, kFigureUnit = 0x800a75e6;
constexpr uint32_t kFigureY = 288, kBeforeX = 229, kAfterX = 352;
constexpr uint32_t kBeforeColour = 0x347500, kAfterColour = 0x008080;

// The confirm actions' link names and pages.
constexpr uint32_t kLinkSell = 0x80054674, kPageSold = 0x8005467c;
constexpr uint32_t kLinkAddOrPay = 0x80054688;
constexpr uint32_t kPageAdded = 0x800546a4, kPageAddedFirst = 0x80054690;
constexpr uint32_t kPageRefusedA = 0x800545b0, kPageGarageFull = 0x800546ac;
constexpr uint32_t kLinkPay = 0x80054714;
constexpr uint32_t kLinkKeep = 0x80054728, kLinkLeave = 0x8005472c;
constexpr uint32_t kLinkLastCar = 0x80054734, kPageLastCar = 0x80054628;
constexpr uint32_t kLinkFit = 0x80054744, kPageFitted = 0x80054754;
constexpr uint32_t kLinkBackA = 0x80054760, kLinkBackB = 0x80054768, kLinkConfirmA = 0x80054770;
constexpr uint32_t kLinksBack[] = {0x8005477c, 0x80054788, 0x80054794,
                                   0x800547a0, 0x800547ac, 0x800547bc};
constexpr uint32_t kLinkConfirmB = 0x800547cc, kLinkPrefix = 0x800547e0, kPrefixLength = 6;
constexpr uint32_t kLinkConfirmC = 0x800547e8;
constexpr uint32_t kLinkHome = 0x800547f4, kPageHome = 0x80054800, kHomePageId = 3;

// The payment's outcome tables (outcomes 0 to 8) and their cases.
constexpr uint32_t kOutcomesDealer = 0x80054810, kOutcomesShop = 0x80054838, kOutcomes = 9;
enum : uint32_t {
  kOutBoughtA = 0x80020810,
  kOutBoughtB = 0x80020834,
  kOutFitted = 0x800208a0,
  kOutRefusedA = 0x800208d0,
  kOutRefusedB = 0x800208ec,
  kOutRefusedC = 0x80020908,
  kOutRefusedD = 0x80020924,
  kOutRefusedE = 0x80020940,
  kOutRefusedF = 0x8002095c,
  kOutNothing = 0x80020cac,
};
constexpr uint32_t kPageBoughtA = 0x800546bc, kPageShopFitted = 0x8005471c;
struct Refusal {
  uint32_t at, page;
};
constexpr Refusal kRefusals[] = {
    {kOutRefusedA, 0x800545b0}, {kOutRefusedB, 0x800546d0}, {kOutRefusedC, 0x800546dc},
    {kOutRefusedD, 0x800546f0}, {kOutRefusedE, 0x800546fc}, {kOutRefusedF, 0x80054708},
};

int32_t current_car() { return int16_t(lhu(kCurrentCar)); }
uint32_t current_record() {
  const int32_t car = current_car();
  return car < 0 ? 0 : kTamenuGarage + kGarageCarSize * uint32_t(car);
}

void effect(CPU* cpu, uint32_t e) { CALL_RA(tamenu_800123bc, kCallRa, e); }
void show(CPU* cpu, uint32_t page) { CALL_RA(tamenu_8001bd48, kCallRa, page); }
void finish(CPU* cpu, uint32_t page, uint32_t e) {
  show(cpu, page);
  CALL_RA(tamenu_80012224, kCallRa);
  effect(cpu, e);
}
void ramp(CPU* cpu) { CALL_RA(tamenu_80012260, kCallRa, kRampSteps); }
void close(CPU* cpu) { CALL_RA(tamenu_8002037c, kCallRa); }

// A follow-up page in place of the notice: page id 658 again, the page left
// as the previous one.
void follow_up(CPU* cpu, uint32_t page) {
  const uint32_t before = lhu(kPageId);
  sh(kPageId, kNoticePageId);
  sh(kPagePrevious, before);
  show(cpu, page);
}

bool is(CPU* cpu, uint32_t name, uint32_t link) {
  return CALL_RA(tamenu_80045628, kCallRa, name, link) == 0;
}

// The payment and the action its outcome's table word names; false for a
// word that names none (handed to the jump dispatch by the caller).
bool pay(CPU* cpu, uint32_t table, uint32_t& unknown) {
  const uint32_t r = CALL_RA(tamenu_8001c320, kCallRa);
  if (r >= kOutcomes) return true;
  const uint32_t target = lw(table + 4 * r);
  switch (target) {
    case kOutBoughtA:
      effect(cpu, kEffectConfirm);
      finish(cpu, kPageBoughtA, kEffectBought);
      return true;
    case kOutBoughtB:
      effect(cpu, kEffectConfirm);
      finish(cpu, kPageAdded, kEffectBought);
      return true;
    case kOutFitted:
      effect(cpu, kEffectConfirm);
      sb(kNoticeStep, 1);
      finish(cpu, kPageShopFitted, kEffectBought);
      return true;
    case kOutNothing: return true;
    default:
      for (const Refusal& f : kRefusals)
        if (f.at == target) {
          effect(cpu, kEffectRefused);
          show(cpu, f.page);
          return true;
        }
      unknown = target;
      return false;
  }
}

void add_car(CPU* cpu) {
  switch (CALL_RA(tamenu_800170f8, kCallRa)) {
    case 1:
      effect(cpu, kEffectConfirm);
      finish(cpu, kPageAdded, kEffectBought);
      break;
    case 0:
      effect(cpu, kEffectConfirm);
      finish(cpu, kPageAddedFirst, kEffectBought);
      break;
    case 2:
      effect(cpu, kEffectRefused);
      show(cpu, kPageRefusedA);
      break;
    case 3:
      effect(cpu, kEffectRefused);
      show(cpu, kPageGarageFull);
      break;
    default: break;
  }
}

}  // namespace

// loads the picture of the current car's catalogue record
void tamenu_8001fbc8(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const int32_t car = current_car();
  if (car >= 0) {
    const uint32_t n =
        lhu(kTamenuGarage + kGarageCarSize * uint32_t(car) + kGarageParts) & kGarageCarNumberMask;
    CALL_RA(tamenu_8001fa40, kCallRa,
            car_section(lw(kTamenuCarDataBlock), kCarSectionCatalogue) + kCarSectionRecords +
                kCatalogueSize * n);
  }
  f.leave();
}

// closes the notice page: the handler, page id and page code it found, the
// notice's own id as the previous page, and the page it came from reopened
void tamenu_8002037c(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t saved = lw(kNoticeSaved), now = lhu(kPageId);
  const uint32_t back = lhu(kNoticeReturn), code = lhu(kNoticeCode);
  sw(kNoticeActive, 0);
  sh(kPageId, back);
  sw(kHandlerWord, saved);
  sh(kPagePrevious, now);
  sh(kPageFirstAttribute, code);
  CALL_RA(tamenu_80015e48, kCallRa, uint32_t(int32_t(int16_t(back))));
  f.leave();
}

// draws the notice's extras: its picture or message, the two power figures
// (the band shaded when they are equal) and notice 14's status lines
void tamenu_800203e8(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 112, .ra_at = 104, .s_at = 96, .s_count = 2}> f(cpu);
  const uint32_t box = f.sp() + 16, text = f.sp() + 24;  // 72 bytes of text
  const uint32_t entry = lw(kDrawSlot);
  const uint32_t mode = lbu(kNoticeByte);
  if (mode == kModePicture) {
    CALL_RA(tamenu_8001fc3c, kCallRa, entry, kPictureX, kPictureY);
  } else if (mode == kModeMessage) {
    CALL_RA(tamenu_8001ac3c, kCallRa, 0u);
    CALL_RA(tamenu_8001ad54, kCallRa, kTextGrey);
    const uint32_t message = lw(kNoticeRecord);
    if (message != 0) {
      const int32_t width = int32_t(CALL_RA(tamenu_8001b074, kCallRa, 0u, message));
      const int32_t x = int16_t((int32_t(kScreenWidth) - width) / 2);
      CALL_RA(tamenu_8001b280, kCallRa, entry, uint32_t(x), kMessageY, message);
    }
  }
  if (lbu(kNoticeStep) != 0) {
    const uint32_t u = lhu(kShopPowerBefore), v = lhu(kShopPowerAfter);
    if (u == v) {
      for (uint32_t i = 0; i < 4; ++i) sh(box + 2 * i, uint16_t(kBand[i]));
      CALL_RA(tamenu_8001b810, kCallRa, entry, box, kBandGrey);
    } else {
      const struct {
        uint32_t value, x, colour;
      } shown[2] = {{u, kBeforeX, kBeforeColour}, {v, kAfterX, kAfterColour}};
      for (const auto& s : shown) {
        CALL_RA(tamenu_80045738, kCallRa, text, kFigureFormat, s.value * 1000u / 1014u,
                kFigureUnit);
        CALL_RA(tamenu_8001ac3c, kCallRa, 1u);
        CALL_RA(tamenu_8001ad54, kCallRa, s.colour);
        CALL_RA(tamenu_8001b280, kCallRa, entry, s.x, kFigureY, text);
      }
    }
  }
  if (lbu(kNoticeKind) == kNoticeAlt) {
    CALL_RA(tamenu_80022afc, kCallRa, entry);
    CALL_RA(tamenu_80022a6c, kCallRa, entry);
    CALL_RA(tamenu_80022bdc, kCallRa, entry);
  }
  f.leave();
}

// closes the notice with the confirm sound
void tamenu_80020638(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  effect(cpu, kEffectConfirm);
  close(cpu);
  f.leave();
}

// closes the notice with the back sound
void tamenu_80020660(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  effect(cpu, kEffectBack);
  close(cpu);
  f.leave();
}

// acts on the link chosen on the notice page, by its name
void tamenu_80020688(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t name = lw(kChosenLink);
  uint32_t unknown = 0;
  bool known = true;
  if (is(cpu, name, kLinkSell)) {
    effect(cpu, kEffectConfirm);
    if (CALL_RA(tamenu_80026b80, kCallRa) != 0)
      finish(cpu, kPageSold, kEffectSold);
    else
      effect(cpu, kEffectRefused);
  } else if (is(cpu, name, kLinkAddOrPay)) {
    const uint32_t mode = lbu(kNoticeByte);
    if (mode == 0)
      add_car(cpu);
    else if (mode == 1)
      known = pay(cpu, kOutcomesDealer, unknown);
  } else if (is(cpu, name, kLinkPay)) {
    known = pay(cpu, kOutcomesShop, unknown);
  } else if (is(cpu, name, kLinkKeep)) {
    effect(cpu, kEffectConfirm);
    ramp(cpu);
    if (lbu(kNoticeStep) != 0) CALL_RA(tamenu_8001d694, kCallRa, current_record());
    close(cpu);
  } else if (is(cpu, name, kLinkLeave)) {
    effect(cpu, kEffectBack);
    ramp(cpu);
    sb(kNoticeStep, 0);
    close(cpu);
  } else if (is(cpu, name, kLinkLastCar)) {
    effect(cpu, kEffectConfirm);
    ramp(cpu);
    sb(kNoticeStep, 0);
    sh(kCurrentCar, lhu(kCarCount) - 1);
    follow_up(cpu, kPageLastCar);
  } else if (is(cpu, name, kLinkFit)) {
    effect(cpu, kEffectConfirm);
    ramp(cpu);
    sb(kNoticeStep, 1);
    CALL_RA(tamenu_8001c49c, kCallRa, current_record());
    follow_up(cpu, kPageFitted);
  } else if (is(cpu, name, kLinkBackA) || is(cpu, name, kLinkBackB)) {
    CALL_RA(tamenu_80020660, kCallRa);
  } else if (is(cpu, name, kLinkConfirmA)) {
    CALL_RA(tamenu_80020638, kCallRa);
  } else {
    bool back = false;
    for (uint32_t link : kLinksBack)
      if (!back && is(cpu, name, link)) back = true;
    if (back) {
      effect(cpu, kEffectBack);
      close(cpu);
    } else if (is(cpu, name, kLinkConfirmB) ||
               CALL_RA(tamenu_8004f880, kCallRa, name, kLinkPrefix, kPrefixLength) == 0 ||
               is(cpu, name, kLinkConfirmC)) {
      effect(cpu, kEffectConfirm);
      close(cpu);
    } else if (is(cpu, name, kLinkHome)) {
      effect(cpu, kEffectConfirm);
      const uint32_t before = lhu(kPageId);
      sw(kNoticeActive, 0);
      sh(kPageId, kHomePageId);
      sw(kHandlerWord, lw(kNoticeSaved));
      sh(kPagePrevious, before);
      show(cpu, kPageHome);
    } else if (lbu(kNoticeKind) != kNoticeAlt) {
      effect(cpu, kEffectRefused);
    }
  }
  f.leave();
  if (!known) {
    rt_jump(cpu, unknown);
    return;
  }
  ret(cpu, 0);
}

// the notice page's screen handler: the extras and the page each frame, the
// confirm actions on a confirm press (back does nothing here)
void tamenu_80020cc4(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t kind = lw(cpu->s(0) + kInputKind);
  if (kind == kInputFrame) {
    CALL_RA(tamenu_800203e8, kCallRa);
    CALL_RA(tamenu_8001b93c, kCallRa, lw(cpu->s(0) + kInputSlot));
  } else if (kind == kInputPressed && (lw(cpu->s(0) + kPadButtons) & kConfirmButtons) != 0) {
    CALL_RA(tamenu_80020688, kCallRa);
  }
  f.leave();
}
