// The frame's pass over the page links and the overlays the page scripts
// cannot draw: the list windows of the links, the title page's blinking
// prompt, the highlight and shade boxes of a few pages, the status line,
// the shop pages' price panel with the turning car, and the licence pages'
// time table.
#include "game/common/engine/handover.h"
#include "game/tamenu/cars/list_window.h"
#include "game/tamenu/pages/page_links.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/screens/page_table.h"
#include "game/tamenu/screens/shop_item.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr uint32_t kGrey = 0x808080, kWhite = 0xFFFFFF, kBlack = 0;
constexpr uint32_t kPanelFont = 0;

// The title prompt: its text, height and blink counter (0 to 27, black for
// the first 14 frames).
constexpr uint32_t kPromptText = 0x800538e8;
constexpr uint32_t kPromptCounter = 0x80058228;
constexpr int32_t kPromptY = 360, kPromptHalf = 14, kPromptPeriod = 28;
constexpr int32_t kScreenW = 640;

// Pages without the status line.
constexpr uint16_t kNoStatusPages[] = {1,  6,  14, 15, 16, 17,  20,  21,  22,  23, 24, 25,
                                       26, 27, 28, 29, 30, 31,  32,  34,  35,  36, 37, 38,
                                       41, 42, 43, 46, 48, 655, 656, 658, 659, 662};
constexpr uint32_t kFlagPage = 19, kBoxPage = 39, kHighlightPage = 18;
constexpr uint32_t kHighlightCodeA = 50, kHighlightCodeB = 51;

// The shop panel: the pages it runs on, its texts and formats.
constexpr uint32_t kFirstShopPage = 165, kShopPages = 490;
constexpr uint32_t kFillerText = 0x800584f8, kOwnedText = 0x800a75ce, kUnitText = 0x800a75e6;
constexpr uint32_t kPriceFormat = 0x80053f6c, kPowerFormat = 0x80053f70;
constexpr uint32_t kRefusedColour = 0x807040;
constexpr int32_t kPanelRight = 510, kPanelLineStep = 30;
constexpr uint32_t kPanelShade = 96;
constexpr uint32_t kCarViewPartCode = 25;
constexpr uint32_t kFirstPowerCode = 26, kLastPowerCode = 41;
constexpr uint32_t kPowerScale = 1000, kPowerDivisor = 1014;  // shown power
constexpr uint32_t kTurnAngle = 0x800586da;                   // uint16

// The licence pages: 9, 10 and 11 show licence 0, 1 and 2.
constexpr uint32_t kFirstLicencePage = 9, kLicences = 3, kTests = 8;
constexpr uint32_t kLicenceResults = kTamenuCareer + kCareerLicences;
constexpr uint32_t kLicenceTimes = 0x8009e468;  // int32 [3][8][8], milliseconds
constexpr uint32_t kLicenceStride = 1792, kTestStride = 224, kGradeStride = 28;
constexpr int32_t kRowTop = 58, kRowStep = 38, kSpriteX = 138, kTimeX = 500, kTimeDown = 6;
constexpr uint32_t kResultSprite = 22;  // less the result
constexpr uint32_t kGrades = 3;
constexpr uint32_t kAmountsPage = 663;
constexpr uint32_t kBadgeFirstCode = 54, kBadgeCodes = 3;
constexpr int32_t kBadgeX = 110, kBadgeY = 412;

void put_box(uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  sh(at, uint32_t(x0));
  sh(at + 2, uint32_t(y0));
  sh(at + 4, uint32_t(x1));
  sh(at + 6, uint32_t(y1));
}

uint32_t page_id() { return lhu(kPageId); }
uint32_t page_code() { return lhu(kPageFirstAttribute); }

// Draws the text right-aligned at x (its width measured in the current font).
void draw_right(CPU* cpu, uint32_t entry, int32_t x, int32_t y, uint32_t text) {
  const int32_t width = int32_t(CALL_RA(tamenu_8001b074, kCallRa, 0u, text));
  CALL_RA(tamenu_8001b280, kCallRa, entry, uint32_t(x - width), uint32_t(y), text);
}

}  // namespace

// the title prompt centred at height 360, black and white in turn every 14
// frames
void tamenu_80017b50(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->a1() = kPromptText;
  const int32_t width = int32_t(CALL(tamenu_8001b074));
  const int32_t x = int32_t(quot_s(uint32_t(kScreenW - width), 2));
  // The font select takes what the measure left in a0, as the game has it.
  CALL(tamenu_8001ac3c);
  const int32_t counter = int32_t(lw(kPromptCounter));
  CALL_RA(tamenu_8001ad54, kCallRa, counter < kPromptHalf ? kBlack : kWhite);
  CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), uint32_t(x), uint32_t(kPromptY), kPromptText);
  const int32_t next = int32_t(lw(kPromptCounter)) + 1;
  sw(kPromptCounter, next == kPromptPeriod ? 0 : uint32_t(next));
  f.leave();
}

// the frame's pass into the drawing target a0: the list windows of the
// page's links, then the page overlays and the status line
void tamenu_80017e78(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  for (cpu->s(1) = lw(kLinkFirst); cpu->s(1) != 0; cpu->s(1) = lw(cpu->s(1) + kLinkNext)) {
    const uint32_t code = lw(cpu->s(1) + kLinkCode);
    if (code >= kLinkCodeListFirst && code <= kLinkCodeListDropped)
      CALL_RA(tamenu_8001736c, kCallRa, cpu->s(0), cpu->s(1));
    else if (code == kLinkCodeGarageList)
      CALL_RA(tamenu_800174a8, kCallRa, cpu->s(0), cpu->s(1));
    else if (code == kLinkCodePriceList)
      CALL_RA(tamenu_8001c158, kCallRa, cpu->s(0), cpu->s(1));
    else if (code == kLinkCodeTradeList)
      CALL_RA(tamenu_80014014, kCallRa, cpu->s(0), cpu->s(1));
    loop_edge(cpu, 12, 0x80017e78);
  }
  if (page_id() == kPageTitle) CALL_RA(tamenu_80017b50, kCallRa, cpu->s(0));
  CALL_RA(tamenu_80022f50, kCallRa, cpu->s(0));
  if (page_id() == kFlagPage)
    CALL_RA(tamenu_80023020, kCallRa, cpu->s(0), lbu(kLinkFlagB) == 0 ? 1u : 0u);
  if (page_id() == kBoxPage) CALL_RA(tamenu_80023020, kCallRa, cpu->s(0), 2u);
  const uint32_t id = page_id();
  if (std::find(std::begin(kNoStatusPages), std::end(kNoStatusPages), id) ==
      std::end(kNoStatusPages)) {
    CALL_RA(tamenu_80022afc, kCallRa, cpu->s(0));
    CALL_RA(tamenu_80022a6c, kCallRa, cpu->s(0));
    CALL_RA(tamenu_80022bdc, kCallRa, cpu->s(0));
  }
  CALL_RA(tamenu_8001c68c, kCallRa, cpu->s(0));
  CALL_RA(tamenu_80022c40, kCallRa, cpu->s(0));
  f.leave();
}

// steps the list window the link a1 stands for into the drawing target a0,
// while the window is one
void tamenu_8001c158(CPU* cpu) {
  charge(cpu, 8);
  const uint32_t window = lw(cpu->a1() + kLinkValue);
  if (window == 0 || lw(window + kWindowTag) != kWindowTagValue) return;
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(tamenu_8001a7c8, kCallRa, cpu->a0(), window);
  f.leave();
}
TA_COPIES(tamenu_8001c158, tamenu_8001736c, tamenu_800174a8);

// the shop pages' price panel into the target a0: the offered item's price
// (with the car's power without and with a part on the part pages), or the
// unavailable or owned text over a shaded panel; then the turning car
void tamenu_8001c68c(CPU* cpu) {
  charge(cpu, 16);
  constexpr uint32_t kXAt = 16, kYAt = 18, kPanelAt = 24, kBoxAt = 32, kTextAt = 40, kTextRoom = 64;
  constexpr uint32_t kGroupedAt = kTextAt + kTextRoom;
  GuestFrame<{.size = kGroupedAt + kTextRoom + 24,
              .ra_at = kGroupedAt + kTextRoom + 16,
              .s_at = kGroupedAt + kTextRoom,
              .s_count = 4}>
      f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = page_code();
  const uint32_t c = cpu->s(1);
  int32_t y = 304;
  if (c >= 42 && c <= 49)
    y = 332;
  else if (c >= 1 && c <= 21)
    y = 354;
  else if (c >= 22 && c <= 25)
    y = 365;
  if (((page_id() - kFirstShopPage) & 0xFFFF) >= kShopPages) {
    f.leave();
    return;
  }
  const uint32_t sp = f.sp();
  const uint32_t item = lw(kCurrentShopItem);
  cpu->s(2) = item != 0 ? CALL_RA(tamenu_80015424, kCallRa, item) : 0;
  CALL_RA(tamenu_8001ad54, kCallRa, kGrey);
  CALL_RA(tamenu_8001ac3c, kCallRa, kPanelFont);
  put_box(sp + kPanelAt, 521, 299, 612, 390);
  const bool unavailable = lbu(kShopUnavailable) != 0;
  if (unavailable || lbu(kShopOwned) != 0) {
    const uint32_t text = unavailable ? kFillerText : kOwnedText;
    CALL_RA(tamenu_8001ad54, kCallRa, kRefusedColour);
    const int32_t width = int32_t(CALL_RA(tamenu_8001b074, kCallRa, 0u, text));
    sh(sp + kXAt, uint32_t(kPanelRight - width));
    sh(sp + kYAt, uint32_t(y));
    CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), uint32_t(kPanelRight - width), uint32_t(y), text);
    sh(sp + kXAt, uint32_t(kPanelRight));
    CALL_RA(tamenu_8001c5a8, kCallRa, cpu->s(0), c, sp + kXAt, sp + kYAt);
    CALL_RA(tamenu_8001b810, kCallRa, cpu->s(0), sp + kPanelAt, kPanelShade);
  } else {
    const uint32_t text = sp + kTextAt, grouped = sp + kGroupedAt;
    CALL_RA(tamenu_80045738, kCallRa, text, kPriceFormat, quot_u(cpu->s(2), 100));
    CALL_RA(tamenu_8001b6b4, kCallRa, grouped, text);
    draw_right(cpu, cpu->s(0), kPanelRight, y, grouped);
    if (cpu->s(1) >= kFirstPowerCode && cpu->s(1) <= kLastPowerCode) {
      cpu->s(3) = uint32_t(y);
      for (uint32_t cell : {kShopPowerBefore, kShopPowerAfter}) {
        cpu->s(3) += kPanelLineStep;
        const uint32_t shown = quot_s(lhu(cell) * kPowerScale, kPowerDivisor);
        CALL_RA(tamenu_80045738, kCallRa, text, kPowerFormat, shown, kUnitText);
        draw_right(cpu, cpu->s(0), kPanelRight, int32_t(cpu->s(3)), text);
      }
    }
    if (cpu->s(1) == kCarViewPartCode) {
      put_box(sp + kBoxAt, 98, 219, 185, 266);
      CALL_RA(tamenu_8001b85c, kCallRa, cpu->s(0), sp + kBoxAt, 0u);
    }
  }
  if (lbu(kShopCarView) != 0) {
    sh(kTurnAngle, lhu(kTurnAngle) + lhu(kShopTurnStep));
    sh(sp + kBoxAt, 160);
    sh(sp + kBoxAt + 2, 55);
    sh(sp + kBoxAt + 4, 458);
    sh(sp + kBoxAt + 6, 242);
    CALL_RA(tamenu_8001db60, kCallRa, sp + kBoxAt);
    CALL_RA(tamenu_8001dd40, kCallRa, 0u);
  }
  f.leave();
}

// the licence pages' time table into the target a0: each test's result
// mark and its time at the result's grade, the licence's total once it is
// complete; the page code's badge and the result marks
void tamenu_80022c40(CPU* cpu) {
  charge(cpu, 12);
  constexpr uint32_t kTextAt = 16, kTextRoom = 32;
  GuestFrame<{.size = kTextAt + kTextRoom + 32,
              .ra_at = kTextAt + kTextRoom + 24,
              .s_at = kTextAt + kTextRoom,
              .s_count = 6}>
      f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t text = f.sp() + kTextAt;
  const uint32_t licence = page_id() - kFirstLicencePage;
  if (licence < kLicences) {
    cpu->s(1) = licence;
    cpu->s(2) = 0;  // the sum
    for (cpu->s(3) = 0; cpu->s(3) < kTests; ++cpu->s(3)) {
      const uint32_t y = uint32_t(kRowTop + kRowStep * int32_t(cpu->s(3)));
      cpu->s(4) = uint32_t(
          int32_t(int8_t(lbu(kLicenceResults + kCareerLicenceBytes * cpu->s(1) + cpu->s(3)))));
      const int32_t s = int32_t(cpu->s(4));
      uint32_t time = 0;
      if (s != 0) {
        CALL_RA(tamenu_800241a4, kCallRa, cpu->s(0), uint32_t(kSpriteX), y,
                kResultSprite - uint32_t(s));
        time = lw(kLicenceTimes + kLicenceStride * cpu->s(1) + kTestStride * cpu->s(3) +
                  kGradeStride * (kGrades - uint32_t(s)));
        cpu->s(2) += time;
      }
      CALL_RA(tamenu_800347e8, kCallRa, text, time);
      CALL_RA(tamenu_8001ad54, kCallRa, kGrey);
      CALL_RA(tamenu_8001ac3c, kCallRa, kPanelFont);
      CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), uint32_t(kTimeX), y + kTimeDown, text);
      if (s != 0)
        CALL_RA(tamenu_800241a4, kCallRa, cpu->s(0), uint32_t(kSpriteX), y,
                kResultSprite - uint32_t(s));
      loop_edge(cpu, 40, 0x80022c40);
    }
    const bool complete =
        lbu(kLicenceResults + kCareerLicenceBytes * cpu->s(1) + kCareerLicenceFinal) != 0;
    CALL_RA(tamenu_800347e8, kCallRa, text, complete ? cpu->s(2) : 0u);
    CALL_RA(tamenu_8001ad54, kCallRa, kGrey);
    CALL_RA(tamenu_8001ac3c, kCallRa, kPanelFont);
    CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), uint32_t(kTimeX),
            uint32_t(kRowTop + kRowStep * int32_t(kTests) + kTimeDown), text);
  }
  if (page_id() != kAmountsPage) {
    const uint32_t badge = page_code() - kBadgeFirstCode;
    if (badge < kBadgeCodes)
      CALL_RA(tamenu_800241a4, kCallRa, cpu->s(0), uint32_t(kBadgeX), uint32_t(kBadgeY), badge);
  }
  CALL_RA(tamenu_800225c8, kCallRa, cpu->s(0));
  f.leave();
}

// the pulsing boxes of pages 18 and 19 and of page codes 50 and 51 into the
// target a0
void tamenu_80022f50(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 32, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t a = f.sp() + 16, b = f.sp() + 24;
  put_box(a, 546, 58, 615, 93);
  put_box(b, 546, 58, 615, 129);
  const uint32_t c = page_code();
  if (c == kHighlightCodeA || c == kHighlightCodeB || page_id() == kHighlightPage)
    CALL_RA(tamenu_8001b85c, kCallRa, cpu->s(0), a, 0u);
  if (page_id() == kFlagPage) CALL_RA(tamenu_8001b85c, kCallRa, cpu->s(0), b, 0u);
  f.leave();
}

// the box of pages 19 and 39 into the target a0: mode 0 shades the first,
// mode 2 pulses the second
void tamenu_80023020(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 40, .ra_at = 32}> f(cpu);
  const uint32_t a = f.sp() + 16, b = f.sp() + 24;
  put_box(a, 546, 90, 611, 122);
  put_box(b, 549, 60, 610, 90);
  if (cpu->a1() == 0)
    CALL_RA(tamenu_8001b810, kCallRa, cpu->a0(), a, 255u);
  else if (cpu->a1() == 2)
    CALL_RA(tamenu_8001b85c, kCallRa, cpu->a0(), b, 0u);
  f.leave();
}
