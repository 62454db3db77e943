// The garage car screen over a dealer's pages (page ids 100 to 109): the
// current car turning above the page with its names and the amount the
// dealer pays, its sale link to the notice page, and the sale itself.
#include "game/common/engine/handover.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/car_names.h"
#include "game/tamenu/screens/garage_car_screen.h"
#include "game/tamenu/screens/notice_state.h"
#include "game/tamenu/screens/text_room.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kSoundBack = 3, kSoundAccept = 5, kSoundRefuse = 6;
constexpr uint32_t kButtonsBack = 0x9000, kButtonsConfirm = 0x6000;

constexpr uint32_t kNoCarText = 0x80054fdc, kAmountFormat = 0x80054fe0;
constexpr uint32_t kSaleLink = 0x80054fe4, kNamesFormat = 0x80054ff0;
constexpr uint32_t kAmountGrey = 0x808080, kAmountFont = 1;
constexpr uint32_t kAmountX = 420, kAmountY = 346;
constexpr int16_t kDealerView[4] = {150, 65, 458, 252};
constexpr uint32_t kStampX = 192, kStampY = 64;
constexpr uint32_t kAmountRoom = 32, kNameRoom = 64;

// The sale: the money's cap, in hundredths.
constexpr int64_t kHundredths = 100;
constexpr int64_t kMoneyCap = 200000000000;

int32_t current_car() { return int16_t(lhu(kTamenuCareer + kCareerCar)); }

// What the dealer pays for the car at garage index `car`, in hundredths:
// half its value, and a tenth more at a dealer of its own make.
uint64_t sale_price(CPU* cpu, uint32_t record, uint32_t value) {
  uint64_t p = value / 2;
  if (CALL_RA(tamenu_80013954, kCallRa, record, uint32_t(int32_t(int16_t(lhu(kDealerMake))))) != 0)
    p += value / 10;
  return p;
}

int64_t divide(CPU* cpu, int64_t n, int64_t d) {
  uint64_t un = uint64_t(n), ud = uint64_t(d);
  uint32_t lo = CALL_RA(tamenu_800104a4, kCallRa, uint32_t(un), uint32_t(un >> 32), uint32_t(ud),
                        uint32_t(ud >> 32));
  return int64_t(uint64_t(cpu->v1()) << 32 | lo);
}

}  // namespace

// leaves the garage car screen for the initial screen handler
void tamenu_800265c4(CPU* cpu) {
  charge(cpu, 6);
  sw(kDealerCarView, 0);
  sw(kScreenRecord + kScreenHandler, kFirstHandler);
}

// opens the garage car screen over the dealer page a0: the current car's
// names and its 3D view
void tamenu_80026a2c(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 168, .ra_at = 164, .s_at = 152, .s_count = 2}> f(cpu);
  sw(kDealerCarView, 0);
  sw(kDealerPage, cpu->a0());
  sw(kScreenRecord + kScreenHandler, kDealerHandler);
  sh(kDealerMake, lhu(kPageSecondAttribute));
  int32_t car = current_car();
  if (car >= 0) {
    uint32_t record = CALL_RA(tamenu_80011b90, kCallRa, uint32_t(car));
    cpu->s(0) = catalogue_of_garage(record);
    // The names, each cut so that the format's text and both fit the room.
    uint32_t first = f.sp() + 16, second = f.sp() + 16 + kNameRoom;
    uint32_t format_bytes = text_length(kNamesFormat, kDealerNamesRoom);
    uint32_t room = format_bytes >= kDealerNamesRoom - 2 ? 1 : (kDealerNamesRoom - 1 - format_bytes) / 2 + 1;
    if (room > kNameRoom) room = kNameRoom;
    copy_within(first, room, catalogue_text(cpu, cpu->s(0), kCatalogueName), "garage car name");
    copy_within(second, room, catalogue_text(cpu, cpu->s(0), kCatalogueSubtitle), "garage car name");
    if (format_bytes >= kDealerNamesRoom - 2) {
      rt_log(0, "garage car names' format is longer than its %u bytes: no names", kDealerNamesRoom);
      sb(kDealerNames, 0);
    } else {
      CALL_RA(tamenu_80045738, kCallRa, kDealerNames, kNamesFormat, first, second);
    }
    sw(kDealerCarView, 1);
  }
  f.leave();
}

// draws the dealer's amount for the current car at (420, 346) into the
// entry a0, or the fixed text without a current car
void tamenu_80026660(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 96, .ra_at = 92, .s_at = 84, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  int32_t car = current_car();
  CALL_RA(tamenu_8001ad54, kCallRa, kAmountGrey);
  CALL_RA(tamenu_8001ac3c, kCallRa, kAmountFont);
  if (car < 0) {
    CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), kAmountX, kAmountY, kNoCarText);
  } else {
    uint32_t record = CALL_RA(tamenu_80011b90, kCallRa, uint32_t(car));
    uint32_t value = CALL_RA(tamenu_80011bbc, kCallRa, uint32_t(car));
    int64_t shown = divide(cpu, int64_t(sale_price(cpu, record, value)), kHundredths);
    uint32_t digits = f.sp() + 16, grouped = f.sp() + 16 + kAmountRoom;
    if (text_length(kAmountFormat, kAmountRoom) + 21 > kAmountRoom) {
      rt_log(0, "dealer amount format longer than its %u bytes: not drawn", kAmountRoom);
    } else {
      CALL_RA(tamenu_80045738, kCallRa, digits, kAmountFormat, uint32_t(shown), uint32_t(uint64_t(shown) >> 32));
      CALL_RA(tamenu_8001b6b4, kCallRa, grouped, digits);
      CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), kAmountX, kAmountY, grouped);
    }
  }
  f.leave();
}

// the garage car screen's confirm: the sale link opens the sale's notice;
// others go to the hub; v0 1 when acted on
void tamenu_800267b4(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t name = lw(kPageContext + kPcPointedName);
  uint32_t result = 0;
  if (CALL_RA(tamenu_80045628, kCallRa, name, kSaleLink) != 0) {
    if (CALL_RA(tamenu_8002219c, kCallRa) != 0) {
      CALL_RA(tamenu_800265c4, kCallRa);
      result = 1;
    }
  } else {
    int32_t car = current_car();
    if (car < 0 || CALL_RA(tamenu_80011bbc, kCallRa, uint32_t(car)) == 0) {
      CALL_RA(tamenu_800123bc, kCallRa, kSoundRefuse);
    } else {
      CALL_RA(tamenu_800123bc, kCallRa, kSoundAccept);
      CALL_RA(tamenu_80020d4c, kCallRa, kNoticeSale, kDealerNames, uint32_t(lhu(kPageId)), 0u);
      result = 1;
    }
  }
  ret(cpu, result);
  f.leave();
}

// the garage car screen's handler: each frame the page, the amount and the
// turning car; back to the back page, confirm to the links; the colour
// index kept inside the model's colours
void tamenu_80026874(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 24, .s_count = 3}> f(cpu);
  uint32_t input = cpu->a0(), kind = lw(input + kInputKind);
  cpu->s(0) = input;
  cpu->s(1) = lw(kDealerCarView) != 0 ? CALL_RA(tamenu_8001dbb0, kCallRa) : 0;
  if (kind == kInputFrame) {
    cpu->s(2) = lw(cpu->s(0) + kInputSlot);
    CALL_RA(tamenu_8001b93c, kCallRa, cpu->s(2));
    CALL_RA(tamenu_80026660, kCallRa, cpu->s(2));
    if (lw(kDealerCarView) == 0) {
      f.leave();
      return;
    }
    CALL_RA(tamenu_8001db44, kCallRa, uint32_t(int32_t(int16_t(lhu(kDealerTurnStep)))));
    uint32_t view = f.sp() + 16;
    for (uint32_t i = 0; i < 4; ++i) sh(view + 2 * i, uint16_t(kDealerView[i]));
    CALL_RA(tamenu_8001db60, kCallRa, view);
    CALL_RA(tamenu_8001dd40, kCallRa, 0u);
    CALL_RA(tamenu_8001fc3c, kCallRa, cpu->s(2), kStampX, kStampY);
  } else if (kind == kInputPressed) {
    uint32_t buttons = lw(input + kPadButtons);
    if ((buttons & kButtonsBack) && CALL_RA(tamenu_80024ab8, kCallRa) != 0) {
      CALL_RA(tamenu_800123bc, kCallRa, kSoundBack);
      CALL_RA(tamenu_800265c4, kCallRa);
      sh(kPagePrevious, lhu(kPageId));
      sh(kPageId, lw(kDealerPage));
      CALL_RA(tamenu_8001bd48, kCallRa, CALL_RA(tamenu_80024ab8, kCallRa));
    } else if (buttons & kButtonsConfirm) {
      CALL_RA(tamenu_800267b4, kCallRa);
    }
  }
  if (lw(kDealerCarView) != 0) {
    int32_t n = int32_t(cpu->s(1));
    if (int32_t(CALL_RA(tamenu_8001db94, kCallRa)) >= n) CALL_RA(tamenu_8001dba4, kCallRa, 0u, uint32_t(n - 1));
  }
  f.leave();
}

// sells the current car: v0 1 when sold; half its value (a tenth more at
// its own make's dealer) credited, the money capped at 2,000,000,000
void tamenu_80026b80(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 24, .s_count = 3}> f(cpu);
  int64_t money = int64_t(int32_t(CALL_RA(tamenu_80012524, kCallRa))) * kHundredths;
  int32_t car = int32_t(CALL_RA(tamenu_80011ce8, kCallRa));
  uint32_t result = 0;
  if (car >= 0) {
    cpu->s(0) = uint32_t(car);
    cpu->s(1) = CALL_RA(tamenu_80011b90, kCallRa, cpu->s(0));
    uint32_t value = CALL_RA(tamenu_80011bbc, kCallRa, cpu->s(0));
    if (value != 0) {
      int32_t slot = int32_t(CALL_RA(tamenu_800265e4, kCallRa, cpu->s(1)));
      if (slot < 0) {
        // a current car outside the garage: nothing is credited or removed
        rt_log(0, "car sale: current car %d is in no garage slot; not sold", car);
      } else {
        cpu->s(2) = uint32_t(slot);
        money += int64_t(sale_price(cpu, cpu->s(1), value));
        if (money > kMoneyCap) money = kMoneyCap;
        CALL_RA(tamenu_80012534, kCallRa, uint32_t(divide(cpu, money, kHundredths)));
        CALL_RA(tamenu_80011aac, kCallRa, cpu->s(2));
        CALL_RA(tamenu_80011cd8, kCallRa, 0xFFFFFFFFu);
        sw(kDealerCarView, 0);
        result = 1;
      }
    }
  }
  ret(cpu, result);
  f.leave();
}
