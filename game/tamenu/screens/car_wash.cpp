// The car wash (page 49): the car in use turns in the 3D view; a wash costs
// 50 credits, cleans the car and plays a show of 225 frames in which the car
// spins fast, the dirt shown on the model runs down and a sound plays every
// 22 frames. The exit link and the cancel buttons go back to page 1 with the
// music started again.
//
// Without a car in use the opening takes dirt 0 and step 0.
#include "game/common/cars/garage_car.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/car_wash.h"
#include "game/tamenu/screens/screen_box.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kSoundBack = 3, kSoundAccept = 5, kSoundRefuse = 6, kSoundPaid = 7;
constexpr uint32_t kButtonsBack = 0x9000, kButtonsConfirm = 0x6000;
constexpr uint32_t kWashName = 0x80055000;
constexpr uint32_t kExitName = 0x80054ff8;  // the exit link's and the page's name
constexpr uint32_t kExitPage = 1, kExitTrack = 1;
constexpr uint32_t kShortNotice = 15, kNoticeMode = 2;
constexpr ScreenBox kViewRectangle = {50, 70, 421, 366};
constexpr ScreenBox kWashBox = {486, 226, 616, 356};
constexpr uint32_t kShadeLevel = 96;
constexpr int64_t kHundredths = 100;

// The car in use's garage record, 0 when there is none.
uint32_t car_in_use(CPU* cpu) {
  uint32_t car = CALL_RA(tamenu_80011ce8, kCallRa);
  return int32_t(car) < 0 ? 0 : CALL_RA(tamenu_80011b90, kCallRa, car);
}

}  // namespace

// leaves the car wash for page 1: the handler it replaced, the music started
// again on track 1
void tamenu_80026cd8(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kWashCarShown, 0);
  sw(kScreenRecord + kScreenHandler, lw(kWashSavedHandler));
  CALL_RA(tamenu_80012224, kCallRa);
  CALL_RA(tamenu_80012150, kCallRa, kExitTrack);
  CALL_RA(tamenu_800121e4, kCallRa);
  sh(kPagePrevious, lhu(kPageId));
  sh(kPageId, kExitPage);
  CALL_RA(tamenu_8001bd48, kCallRa, kExitName);
  f.leave();
}

// confirm: the wash link washes a dirty car in use for 50 credits and starts
// the show (short of money: the notice page); the exit link leaves. v0 = 1
// when the car was washed or the screen is left
void tamenu_80026d4c(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 3}> f(cpu);
  cpu->s(0) = lw(kPageContext + kPcPointedName);
  int64_t funds = int64_t(int32_t(CALL_RA(tamenu_80012524, kCallRa))) * kHundredths;
  uint32_t result = 0;
  if (CALL_RA(tamenu_80045628, kCallRa, cpu->s(0), kWashName) == 0) {
    cpu->s(1) = car_in_use(cpu);
    if (cpu->s(1) == 0 || lhu(cpu->s(1) + kGarageDirtLevel) == 0) {
      CALL_RA(tamenu_800123bc, kCallRa, kSoundRefuse);
    } else if (funds >= kWashPrice) {
      CALL_RA(tamenu_800123bc, kCallRa, kSoundPaid);
      funds -= kWashPrice;
      sh(kWashSpin, kWashSpinShow);
      sh(kWashCountdown, kWashShowFrames);
      sh(cpu->s(1) + kGarageDirtLevel, 0);
      uint64_t left = uint64_t(funds);
      uint32_t credits = CALL_RA(tamenu_800104a4, kCallRa, uint32_t(left), uint32_t(left >> 32),
                                 uint32_t(kHundredths), 0u);
      CALL_RA(tamenu_80012534, kCallRa, credits);
      result = 1;
    } else {
      CALL_RA(tamenu_800123bc, kCallRa, kSoundRefuse);
      CALL_RA(tamenu_80020d4c, kCallRa, kShortNotice, 0u, uint32_t(int32_t(int16_t(lhu(kPageId)))), kNoticeMode);
    }
  } else if (CALL_RA(tamenu_80045628, kCallRa, cpu->s(0), kExitName) == 0) {
    CALL_RA(tamenu_800123bc, kCallRa, kSoundAccept);
    CALL_RA(tamenu_80026cd8, kCallRa);
    result = 1;
  }
  ret(cpu, result);
  f.leave();
}

// draws the car wash into entry a0: the turning car when there is one, and
// the wash link's box, shaded while there is nothing to wash
void tamenu_80026ec0(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 28, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t rect = f.sp() + 16, box = f.sp() + 24;
  put_screen_box(rect, kViewRectangle);
  put_screen_box(box, kWashBox);
  if (lbu(kWashCarShown) != 0) {
    CALL_RA(tamenu_8001db60, kCallRa, rect);
    CALL_RA(tamenu_8001dd40, kCallRa, 0u);
  }
  uint32_t record = car_in_use(cpu);
  if (record == 0 || lhu(record + kGarageDirtLevel) == 0)
    CALL_RA(tamenu_8001b810, kCallRa, cpu->s(0), box, kShadeLevel);
  else
    CALL_RA(tamenu_8001b85c, kCallRa, cpu->s(0), box, 0u);
  f.leave();
}

// the car wash's screen handler (a0 = ScreenInput): each frame the car
// turned, the show's step, the drawing and the page; cancel and confirm on
// a press, cancel first
void tamenu_80026fb0(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  uint32_t kind = lw(cpu->s(0) + kInputKind);
  if (kind == kInputFrame) {
    CALL_RA(tamenu_8001db44, kCallRa, uint32_t(int32_t(int16_t(lhu(kWashSpin)))));
    int32_t left = int16_t(lhu(kWashCountdown));
    if (left <= 0) {
      sh(kWashSpin, kWashSpinIdle);
    } else {
      if (left % int32_t(kWashSoundEvery) == 0) CALL_RA(tamenu_800123bc, kCallRa, kSoundPaid);
      uint32_t shown = (lhu(kWashDirtShown) - lhu(kWashDirtStep)) & 0xFFFF;
      sh(kWashDirtShown, shown);
      CALL_RA(tamenu_8001e3b8, kCallRa, uint32_t(int32_t(int16_t(shown))));
      sh(kWashCountdown, uint32_t(left - 1));
    }
    cpu->s(1) = lw(cpu->s(0) + kInputSlot);
    CALL_RA(tamenu_80026ec0, kCallRa, cpu->s(1));
    CALL_RA(tamenu_8001b93c, kCallRa, cpu->s(1));
  } else if (kind == kInputPressed) {
    uint32_t buttons = lw(cpu->s(0) + kPadButtons);
    if (buttons & kButtonsBack) {
      CALL_RA(tamenu_800123bc, kCallRa, kSoundBack);
      CALL_RA(tamenu_80026cd8, kCallRa);
    } else if (buttons & kButtonsConfirm) {
      CALL_RA(tamenu_80026d4c, kCallRa);
    }
  }
  f.leave();
}

// opens the car wash (the page is already up): the car in use shown with
// its dirt, the spin at rest, the handler installed
void tamenu_8002712c(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  sb(kWashCarShown, int32_t(CALL_RA(tamenu_80011ce8, kCallRa)) >= 0);
  sh(kWashSpin, kWashSpinIdle);
  sh(kWashCountdown, 0);
  sw(kWashSavedHandler, lw(kScreenRecord + kScreenHandler));
  sw(kScreenRecord + kScreenHandler, kWashHandler);
  cpu->s(0) = car_in_use(cpu);
  uint32_t dirt = cpu->s(0) == 0 ? 0 : lhu(cpu->s(0) + kGarageDirtLevel);
  sh(kWashDirtShown, dirt);
  sh(kWashDirtStep, uint32_t(int32_t(int16_t(dirt)) / int32_t(kWashShowFrames)));
  CALL_RA(tamenu_8001e3b8, kCallRa, dirt);
  f.leave();
}
