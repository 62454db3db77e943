// The status line the car screens and the notice page draw at the foot of
// the screen: the day, the money and the current car's first name.
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kStatusFont = 0;
constexpr uint32_t kStatusGrey = 0x808080, kMoneyColour = 0x008080, kDebtColour = 0x000080;
constexpr int32_t kStatusY = 416, kDayX = 24, kMoneyX = 310, kCarX = 400;
constexpr uint32_t kRightAligned = 1;
constexpr int64_t kHundredths = 100;
constexpr uint32_t kDayFormat = 0x800a6d20;

}  // namespace

// draws the money (credits x 100, red below 0) right-aligned at (310, 416)
// into the ordering-table entry a0
void tamenu_80022a6c(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 24, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  CALL_RA(tamenu_8001ac3c, 0x80022a80, kStatusFont);
  int32_t money = int32_t(lw(kTamenuCareer + kCareerMoney));
  CALL_RA(tamenu_8001ad54, 0x80022a9c, money < 0 ? kDebtColour : kMoneyColour);
  uint64_t amount = uint64_t(int64_t(int32_t(lw(kTamenuCareer + kCareerMoney))) * kHundredths);
  CALL_RA(tamenu_8001b4ec, 0x80022ae8, cpu->s(0), uint32_t(kMoneyX), uint32_t(kStatusY),
          kRightAligned, uint32_t(amount), uint32_t(amount >> 32));
  f.leave();
}

// draws the current car's first name at (400, 416) into the ordering-table
// entry a0; nothing without a current car
void tamenu_80022afc(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  CALL_RA(tamenu_8001ac3c, 0x80022b10, kStatusFont);
  int32_t car = int16_t(lhu(kTamenuCareer + kCareerCar));
  if (car >= 0) {
    CALL_RA(tamenu_8001ad54, 0x80022b30, kStatusGrey);
    uint32_t record = CALL_RA(tamenu_80011b90, 0x80022b40, uint32_t(car));
    uint32_t number = lhu(record + kGarageParts) & kGarageCarNumberMask;
    uint32_t section = CALL_RA(tamenu_80012a04, 0x80022b58, kCarSectionCatalogue);
    uint32_t catalogue = section + kCarSectionRecords + kCatalogueSize * number;
    uint32_t ref = lw(catalogue + kCatalogueName);
    uint32_t lists = lw(section + kCarSectionEnd);
    uint32_t list = lw(lists + kCarTrailerGroupAt + 4 * (ref >> kCarTextRefGroupShift));
    cpu->s(1) = CALL_RA(tamenu_80031fd4, 0x80022bb0, list, ref & kCarTextRefTextMask) + 1;
    CALL_RA(tamenu_8001b280, 0x80022bc8, cpu->s(0), uint32_t(kCarX), uint32_t(kStatusY), cpu->s(1));
  }
  f.leave();
}

// draws the day counter at (24, 416) into the ordering-table entry a0
void tamenu_80022bdc(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 64, .ra_at = 60, .s_at = 56, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t text = cpu->sp() + 16;
  CALL_RA(tamenu_8001ac3c, 0x80022bf0, kStatusFont);
  CALL_RA(tamenu_8001ad54, 0x80022bfc, kStatusGrey);
  CALL_RA(tamenu_80045738, 0x80022c10, text, kDayFormat, lw(kTamenuCareer + kCareerDay));
  CALL_RA(tamenu_8001b280, 0x80022c24, cpu->s(0), uint32_t(kDayX), uint32_t(kStatusY), text);
  f.leave();
}
