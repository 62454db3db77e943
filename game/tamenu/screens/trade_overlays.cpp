// What the car trade draws over its pages each frame, by the action kind:
// the chosen car's name panel (with its price on the buy question), the
// question's two buttons with the pulsing highlight on the chosen one, a
// message line over two plain buttons, or the scrolling banner.
#include "game/tamenu/screens/trade_record.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kTr = kTradeRecord;

constexpr uint32_t kOverlayGrey = 0x808080, kNameGrey = 0x7f7f7f, kMessageGrey = 0x707070;
constexpr uint32_t kBlack = 0;
constexpr uint32_t kScreenW = 640;
constexpr int32_t kNameY = 158, kNameYBuying = 172, kNameBand = 23, kNameBandRight = 638;
constexpr int32_t kPriceX = 320, kPriceY = 205;
constexpr int32_t kPriceBand[4] = {314, 195, 470, 231};
constexpr int32_t kMessageBox[4] = {0, 350, 640, 366};
constexpr uint32_t kShadeOther = 128, kShadePlain = 255;
constexpr int64_t kHundredths = 100;

// The banner: its scroll's period, the phase's step and period, the three
// copies' x and their y, its clip, its colour's blue.
constexpr int32_t kScrollPeriod = 160;
constexpr uint32_t kPhaseStep = 8, kPhaseMask = 511, kPhaseMid = 255;
constexpr int32_t kBannerX[3] = {72, 232, 392}, kBannerY = 272;
constexpr uint32_t kClipLeft = 72, kClipTop = 216, kClipRight = 349, kClipBottom = 336;
constexpr uint32_t kScreenRight = 639, kScreenBottom = 479;
constexpr uint32_t kBannerBlue = 0x800000, kBannerLevel = 0x101;

// The overlay table's cases.
enum : uint32_t {
  kCasePanel = 0x800142f4,
  kCaseMessage = 0x80014304,
  kCaseBanner = 0x80014314,
  kCaseButtons = 0x80014324,
  kCaseNothing = 0x80014334,
};

uint32_t button(uint32_t i) { return kTr + kTradeButtons + kTradeButtonBytes * i; }
uint32_t corner(int32_t x, int32_t y) { return uint32_t(y) << 16 | (uint32_t(x) & 0xFFFF); }
uint32_t area_point(uint32_t x, uint32_t y) { return y << 10 | x; }

// Two packed corners into the guest words at `at`.
void put_corners(uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  sw(at, corner(x0, y0));
  sw(at + 4, corner(x1, y1));
}

}  // namespace

// the chosen car's name, centred on a black band (lower on the buy
// question, whose price follows on a band of its own below it), into the
// ordering-table entry a0
void tamenu_80013cb8(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 120, .ra_at = 112, .s_at = 104, .s_count = 2}> f(cpu);
  const uint32_t corners = f.sp() + 16, text = f.sp() + 24, digits = f.sp() + 64;
  cpu->s(0) = cpu->a0();
  const bool buying = lhu(kTr + kTradeKind) == kTradeBuyQuestion;
  cpu->s(1) = uint32_t(buying ? kNameYBuying : kNameY);
  const int32_t w = int32_t(CALL_RA(tamenu_8001b074, kCallRa, 0u, kTr + kTradeCarName));
  const int32_t x = (int32_t(kScreenW) - w) / 2;
  CALL_RA(tamenu_8001ad54, kCallRa, kNameGrey);
  CALL_RA(tamenu_8001ac3c, kCallRa, 0u);
  CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), uint32_t(x), cpu->s(1), kTr + kTradeCarName);
  const int32_t y = int32_t(cpu->s(1));
  put_corners(corners, 0, y, kNameBandRight, y + kNameBand);
  CALL_RA(tamenu_80031edc, kCallRa, cpu->s(0), corners, kBlack);
  if (lhu(kTr + kTradeKind) == kTradeBuyQuestion) {
    const uint64_t parts =
        uint64_t(lw(kTr + kTradePartsValue + 4)) << 32 | lw(kTr + kTradePartsValue);
    const uint64_t purchase =
        uint64_t(lw(kTr + kTradePurchase + 4)) << 32 | lw(kTr + kTradePurchase);
    const uint64_t sum = parts + purchase;
    CALL_RA(tamenu_800104a4, kCallRa, uint32_t(sum), uint32_t(sum >> 32), uint32_t(kHundredths),
            0u);
    const uint32_t lo = cpu->v0(), hi = cpu->r[R_V1];
    CALL_RA(tamenu_80045738, kCallRa, text, kTradePriceFormat, lo, hi);
    CALL_RA(tamenu_8001b6b4, kCallRa, digits, text);
    CALL_RA(tamenu_8001ac3c, kCallRa, 1u);
    CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), uint32_t(kPriceX), uint32_t(kPriceY), digits);
    put_corners(corners, kPriceBand[0], kPriceBand[1], kPriceBand[2], kPriceBand[3]);
    CALL_RA(tamenu_80031edc, kCallRa, cpu->s(0), corners, kBlack);
  }
  f.leave();
}

// the two buttons into the entry a0: the pulsing highlight on button a1 (0
// or 1), the other shaded
void tamenu_80014088(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t choice = cpu->a1();
  const uint32_t other = choice ^ 1;
  CALL_RA(tamenu_8001b85c, kCallRa, cpu->s(0), button(choice), kTradePulse);
  CALL_RA(tamenu_8001b810, kCallRa, cpu->s(0), button(other), kShadeOther);
  f.leave();
}

// the two buttons into the entry a0, both plainly shaded
void tamenu_800140f0(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  CALL_RA(tamenu_8001b810, kCallRa, cpu->s(0), button(0), kShadePlain);
  CALL_RA(tamenu_8001b810, kCallRa, cpu->s(0), button(1), kShadePlain);
  f.leave();
}

// the message line centred over the two plain buttons into the entry a0
void tamenu_80014134(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 24, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  const uint32_t box = f.sp() + 16;
  for (uint32_t i = 0; i < 4; ++i) sh(box + 2 * i, uint32_t(kMessageBox[i]));
  CALL_RA(tamenu_800186dc, kCallRa, cpu->s(0), box, kMessageGrey, kTradeMessageText);
  CALL_RA(tamenu_800140f0, kCallRa, cpu->s(0));
  f.leave();
}

// the banner into the entry a0: its text three times, 160 pixels apart,
// scrolling left a pixel a frame inside its clip and pulsing in colour
void tamenu_80014190(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  cpu->s(0) = cpu->a0();
  int32_t scroll = int16_t(lhu(kTradeBannerScroll)) + 1;
  if (scroll == kScrollPeriod) scroll -= kScrollPeriod;
  sh(kTradeBannerScroll, uint32_t(scroll));
  const uint32_t phase = (lhu(kTradeBannerPhase) + kPhaseStep) & 0xFFFF;
  sh(kTradeBannerPhase, phase);
  const int32_t d = int32_t(kPhaseMid) - int32_t(phase & kPhaseMask);
  int32_t level = d >> 1;
  if (d < 0) level = -level;
  CALL_RA(tamenu_80031f7c, kCallRa, cpu->s(0), 0u, area_point(0, 0),
          area_point(kScreenRight, kScreenBottom));
  CALL_RA(tamenu_8001ac3c, kCallRa, 1u);
  CALL_RA(tamenu_8001ad54, kCallRa, kBannerBlue + uint32_t(level) * kBannerLevel);
  for (int32_t x : kBannerX) {
    const int32_t s = int16_t(lhu(kTradeBannerScroll));
    CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), uint32_t(x - s), uint32_t(kBannerY),
            kTradeBannerText);
  }
  CALL_RA(tamenu_80031f7c, kCallRa, cpu->s(0), 0u, area_point(kClipLeft, kClipTop),
          area_point(kClipRight, kClipBottom));
  f.leave();
}

// the overlay of the trade's action kind into the entry a0, after the
// overlays' colour and font are set
void tamenu_800142a0(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = cpu->a0();
  CALL_RA(tamenu_8001ad54, kCallRa, kOverlayGrey);
  CALL_RA(tamenu_8001ac3c, kCallRa, 0u);
  const uint32_t kind = lhu(kTr + kTradeKind);
  if (kind < kTradeKinds) {
    const uint32_t target = lw(kTradeOverlayTable + 4 * kind);
    const uint32_t choice = uint32_t(int32_t(int16_t(lhu(kTr + kTradeCursor))));
    switch (target) {
      case kCasePanel:
        CALL_RA(tamenu_80013cb8, kCallRa, cpu->s(0));
        CALL_RA(tamenu_80014088, kCallRa, cpu->s(0),
                uint32_t(int32_t(int16_t(lhu(kTr + kTradeCursor)))));
        break;
      case kCaseMessage: CALL_RA(tamenu_80014134, kCallRa, cpu->s(0)); break;
      case kCaseBanner: CALL_RA(tamenu_80014190, kCallRa, cpu->s(0)); break;
      case kCaseButtons: CALL_RA(tamenu_80014088, kCallRa, cpu->s(0), choice); break;
      case kCaseNothing: break;
      default:
        cpu->a0() = cpu->s(0);
        f.leave();
        rt_jump(cpu, target);
        return;
    }
  }
  f.leave();
}
