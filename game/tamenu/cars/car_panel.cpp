// The car view's text panel beside the turning car: the colour name, the
// price with its blinking label, three lines of figures (drivetrain, power,
// weight), the boxes over the links and the car's picture banner; the money
// number with thousands separators that the status line and other screens
// also draw; the two unit conversions the panel makes inline; the frame's
// ordering-table entry.
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/menu_font.h"
#include "game/common/engine/text_state.h"
#include "game/tamenu/tamenu_data.h"
#include "game/tamenu/screens/screen_box.h"
#include "runtime/guest.h"
#include "runtime/log.h"

namespace {

constexpr uint32_t kGrey = 0x808080, kLabelRed = 0x80, kLabelYellow = 0x8080;
constexpr uint32_t kFontCaption = 0, kFontFigures = 1;

// The panel's places and texts.
constexpr uint32_t kRecordVariant = kSpecRecord + kGarageVariantPart;  // uint16: 0 the stock body's colours
constexpr int32_t kColourX = 128, kColourY = 98;
constexpr ScreenBox kPriceShade = {521, 298, 612, 389};
constexpr ScreenBox kModeShade = {480, 60, 613, 91};
constexpr ScreenBox kColourBox = {98, 219, 185, 266};
constexpr uint32_t kShadeLevel = 96, kModeShadeLevel = 255;
constexpr uint32_t kPriceLabel = 0x800a6f47;
constexpr int32_t kLabelX = 108, kPriceY = 276, kPriceGap = 16;
constexpr int32_t kFiguresX = 108, kFiguresY = 306, kFiguresStep = 30;
constexpr uint32_t kDriveFormat = 0x80053830, kDriveLabel = 0x800a6f4f, kDriveNames = 0x8005820c;
constexpr uint32_t kPowerFormat = 0x80053838, kPowerUnit = 0x800a75e6;
constexpr uint32_t kWeightFormat = 0x80053840;
constexpr uint32_t kMetricUnit = 0x800586b0, kPoundUnit = 0x800586b4;
constexpr uint32_t kFiguresPower = kSpecFigures;        // uint16: the computed power
constexpr uint32_t kParamsWeight = kSpecParams + 90;   // int16
constexpr uint32_t kBlink = 0x80058220;
constexpr uint32_t kBlinkRed = 27, kBlinkFrames = 56;
constexpr int32_t kBannerX = 352, kBannerY = 240;
constexpr uint32_t kLineAt = 40;  // the figures' line buffer in the frame

// The money number.
constexpr uint32_t kMoneyFormat = 0x80053df0;
constexpr uint32_t kDigitsAt = 24, kGroupedAt = 64;
constexpr uint32_t kRightAligned = 1, kCentred = 2;
constexpr int32_t kCommaTuck = 6;

// The banner: its sprite (u 0, v 208, palette word 0x79A8; 256 x 48), the
// brightness-modulated colour, its draw mode.
constexpr uint32_t kBannerTexture = 0x79A8D000, kBannerSize = 0x00300100;
constexpr uint32_t kBannerModulated = 0x01000000, kBannerMode = 0x25F;

// The conversions on 32-bit products, the quotients truncated toward 0.
int32_t power_shown(uint32_t p) { return int32_t(p * 1000u) / 1014; }
int32_t weight_shown(uint32_t m) {
  return lbu(kTamenuModeByte) != 0 ? int32_t(m) : int32_t(m * 22046u) / 10000;
}

}  // namespace

// draws the car view's panel into the frame's entry: colour name, price,
// figures, boxes over the links and the picture banner
void tamenu_80016010(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 176, .ra_at = 172, .s_at = 152, .s_count = 5}> f(cpu);
  const uint32_t box = f.sp() + 16, line = f.sp() + kLineAt;
  cpu->s(0) = lw(kDrawSlot);
  cpu->s(1) = lw(kSpecNode);
  cpu->s(2) = lw(cpu->s(1) + kCarNodeRecord);
  cpu->s(3) = lbu(kSpecSource);
  CALL_RA(tamenu_8001ad54, kCallRa, kGrey);
  CALL_RA(tamenu_8001ac3c, kCallRa, kFontCaption);
  if (lhu(kRecordVariant) == 0) {
    int32_t c = int16_t(lhu(kViewColour));
    if (c >= 0 && c < int32_t(kSpecMostColours))
      CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), uint32_t(kColourX), uint32_t(kColourY),
              kSpecColourNames + kSpecColourNameRoom * uint32_t(c));
    else
      rt_log(0, "car panel: colour %d has no name", c);
  }
  if (lbu(cpu->s(1) + kCarNodeNoPrice) != 0) {
    put_screen_box(box, kPriceShade);
    CALL_RA(tamenu_8001b810, kCallRa, cpu->s(0), box, kShadeLevel);
  } else if (cpu->s(3) != kSpecModeGarage) {
    CALL_RA(tamenu_8001ad54, kCallRa, lw(kBlink) < kBlinkRed ? kLabelRed : kLabelYellow);
    CALL_RA(tamenu_8001ac3c, kCallRa, kFontCaption);
    CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), uint32_t(kLabelX), uint32_t(kPriceY), kPriceLabel);
    int32_t w = int32_t(CALL_RA(tamenu_8001b074, kCallRa, 0u, kPriceLabel));
    int32_t own = int32_t(lw(cpu->s(1) + kCarNodePrice));
    int64_t price = own != 0 ? own : int64_t(lw(cpu->s(2) + kCataloguePrice));
    CALL_RA(tamenu_8001b4ec, kCallRa, cpu->s(0), uint32_t(kLabelX + kPriceGap + w), uint32_t(kPriceY), 0u,
            uint32_t(uint64_t(price)), uint32_t(uint64_t(price) >> 32));
  }
  CALL_RA(tamenu_8001ad54, kCallRa, kGrey);
  CALL_RA(tamenu_8001ac3c, kCallRa, kFontFigures);
  const bool computed = cpu->s(3) > kSpecModeDealer;
  uint32_t drive = lw(kDriveNames + 4 * lbu(cpu->s(2) + kCatalogueDrive));
  CALL_RA(tamenu_80045738, kCallRa, line, kDriveFormat, kDriveLabel, drive);
  CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), uint32_t(kFiguresX), uint32_t(kFiguresY), line);
  int32_t power = computed ? int32_t(lhu(kFiguresPower)) : int32_t(lhu(cpu->s(2) + kCataloguePower));
  CALL_RA(tamenu_80045738, kCallRa, line, kPowerFormat, uint32_t(power_shown(uint32_t(power))), kPowerUnit);
  CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), uint32_t(kFiguresX), uint32_t(kFiguresY + kFiguresStep), line);
  int32_t mass = computed ? int32_t(int16_t(lhu(kParamsWeight))) : int32_t(lhu(cpu->s(2) + kCatalogueWeight));
  uint32_t unit = lw(lbu(kTamenuModeByte) == 0 ? kPoundUnit : kMetricUnit);
  CALL_RA(tamenu_80045738, kCallRa, line, kWeightFormat, uint32_t(weight_shown(uint32_t(mass))), unit);
  CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), uint32_t(kFiguresX), uint32_t(kFiguresY + 2 * kFiguresStep), line);
  if (cpu->s(3) == kSpecModeDealer || cpu->s(3) == kSpecModeGarage) {
    put_screen_box(box, kModeShade);
    CALL_RA(tamenu_8001b810, kCallRa, cpu->s(0), box, kModeShadeLevel);
  }
  if (cpu->s(3) == kSpecModeCatalogue) {
    put_screen_box(box, kColourBox);
    if (int32_t(CALL_RA(tamenu_8001dbb0, kCallRa)) < 2)
      CALL_RA(tamenu_8001b810, kCallRa, cpu->s(0), box, kShadeLevel);
    else
      CALL_RA(tamenu_8001b85c, kCallRa, cpu->s(0), box, 0u);
  }
  CALL_RA(tamenu_8001fc3c, kCallRa, cpu->s(0), uint32_t(kBannerX), uint32_t(kBannerY));
  uint32_t blink = lw(kBlink) + 1;
  sw(kBlink, blink == kBlinkFrames ? 0 : blink);
  f.leave();
}

// draws the 64-bit value (sp + 16 low, sp + 20 high) / 100 with thousands
// separators at (a1, a2) into entry a0 in the menu font: right-aligned (a3
// 1), centred (2) or from a1
void tamenu_8001b4ec(CPU* cpu) {
  charge(cpu, 20);
  const uint32_t low = arg<4>(cpu), high = arg<5>(cpu);
  GuestFrame<{.size = 136, .ra_at = 132, .s_at = 112, .s_count = 5}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  cpu->s(3) = cpu->a3();
  const uint32_t digits = f.sp() + kDigitsAt, grouped = f.sp() + kGroupedAt;
  uint32_t q_low = CALL_RA(tamenu_800104a4, kCallRa, low, high, 100u, 0u);
  uint32_t q_high = cpu->r[R_V1];
  CALL_RA(tamenu_80045738, kCallRa, digits, kMoneyFormat, q_low, q_high);
  CALL_RA(tamenu_8001b6b4, kCallRa, grouped, digits);
  int32_t x = int32_t(cpu->s(1));
  if (cpu->s(3) == kRightAligned || cpu->s(3) == kCentred) {
    int32_t width = int32_t(CALL_RA(tamenu_8001aee0, kCallRa, uint32_t(int32_t(int16_t(lhu(kMenuFont + kTextSize)))),
                                    grouped));
    x -= cpu->s(3) == kRightAligned ? width : width / 2;
  }
  sh(kMenuFont + kTextCursorX, uint32_t(x));
  sh(kMenuFont + kTextCursorY, cpu->s(2));
  sh(kMenuFont + kTextPitchOffset, 0);
  sw(kMenuFont + kTextLink, cpu->s(0));
  static_assert(kGroupedAt + 40 <= 112);
  for (cpu->s(4) = grouped; lbu(cpu->s(4)) != 0 && cpu->s(4) < grouped + 40; ++cpu->s(4)) {
    uint32_t ch = lbu(cpu->s(4));
    if (ch == ',') sh(kMenuFont + kTextPitchOffset, lhu(kMenuFont + kTextPitchOffset) - kCommaTuck);
    CALL_RA(tamenu_8001ab1c, kCallRa, uint32_t(int32_t(int8_t(ch))));
    loop_edge(cpu, 8, 0x8001b4ec);
  }
  f.leave();
}

// v0 = the frame's ordering-table entry
void tamenu_8001d93c(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, lw(kDrawSlot));
}

// v0 = the power a0 as shown: x 1,000 / 1,014
void tamenu_8001f868(CPU* cpu) {
  charge(cpu, 12);
  ret(cpu, uint32_t(power_shown(cpu->a0())));
}

// v0 = the weight a0 as shown: in pounds (x 22,046 / 10,000) in the
// imperial mode
void tamenu_8001f900(CPU* cpu) {
  charge(cpu, 12);
  ret(cpu, uint32_t(weight_shown(cpu->a0())));
}

// draws the car's picture banner at (a1, a2) into entry a0, at the banner's
// brightness, and the badge of the car's entry in the picture table
void tamenu_8001fc3c(CPU* cpu) {
  charge(cpu, 24);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 24, .s_count = 3}> f(cpu);
  cpu->s(0) = cpu->a0();
  cpu->s(1) = cpu->a1();
  cpu->s(2) = cpu->a2();
  uint32_t level = uint32_t(int32_t(uint32_t(int32_t(lw(kBannerLevel))) * 1280u) / 100) & 0xFF;
  CALL_RA(tamenu_80034798, kCallRa, cpu->s(0), (cpu->s(1) & 0xFFFF) | cpu->s(2) << 16, kBannerTexture,
          kBannerSize, level * 0x010101 + kBannerModulated);
  CALL_RA(tamenu_800327b0, kCallRa, cpu->s(0), kBannerMode);
  int32_t index = int32_t(lw(kPictureIndex));
  if (index >= 0) {
    uint32_t entry = (lw(kPictureSecondSet) != 0 ? kPictureTable2 : kPictureTable) + kPictureEntryBytes * uint32_t(index);
    uint32_t x = uint32_t(int32_t(int16_t(cpu->s(1) + lhu(entry + kPictureOffset))));
    CALL_RA(tamenu_800241a4, kCallRa, cpu->s(0), x, cpu->s(2), uint32_t(int32_t(int16_t(lhu(entry + kPictureSprite)))));
  }
  f.leave();
}
