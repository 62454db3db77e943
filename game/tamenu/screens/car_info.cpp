// The car information screen (page 660): the car's names as a title, a
// page-switch box and one of two content pages, the car's specification sheet
// with its figures in metric or imperial units, or the list of fitted
// parts; the sheet's unit conversions and its name-table look-up.
#include "game/common/cars/car_data.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/car_info_screen.h"
#include "game/tamenu/screens/car_names.h"
#include "game/tamenu/screens/shop_item.h"
#include "game/tamenu/screens/text_room.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <initializer_list>

namespace {

constexpr uint32_t kSoundBack = 3, kSoundAccept = 5, kSoundRefuse = 6;
constexpr uint32_t kButtonsBack = 0x9000, kButtonsConfirm = 0x6000;

// Texts and names: the title's separator, the two content pages' links
// and page files, the leaving link.
constexpr uint32_t kTitleSeparator = 0x800542c4;
constexpr uint32_t kSheetLink = 0x800542c8, kSheetPage = 0x800542d4;
constexpr uint32_t kPartsLink = 0x800542e4, kPartsPage = 0x800542f0;
constexpr uint32_t kLeaveLink = 0x80054300;
constexpr uint32_t kTitleRoom = 128;
constexpr uint32_t kTitleX = 32, kTitleY = 32;
constexpr int16_t kPageBox[4] = {546, 58, 615, 93};
constexpr uint32_t kBoxShade = 255;
constexpr uint32_t kSheetContent = 0, kPartsContent = 1;

// The fitted-parts page: its colour and rows, the part kinds in the order
// they are listed (slot of kind k at +2k - 26), and the kinds after which a
// full first column moves on to the second.
constexpr uint32_t kTextGrey = 0x7f7f7f, kTextFont = 0;
constexpr int32_t kPartsX = 100, kPartsY = 100, kPartsRow = 20, kPartsLastY = 320, kPartsSecondX = 328;
constexpr uint32_t kFirstKind = 26;
constexpr uint32_t kListedKinds[] = {16, 17, 20, 28, 15, 27, 21, 23, 18, 22, 29, 24, 35, 33, 31, 32, 34, 25};

// The sheet: unit texts by the units setting (non-zero metric, 0 imperial),
// labels, formats, text tables and the grid.
constexpr uint32_t kLengthUnit[2] = {0x800586d0, 0x800586cc};
constexpr uint32_t kWeightUnit[2] = {0x800586b4, 0x800586b0};
constexpr uint32_t kTorqueUnit[2] = {0x800586c8, 0x800586c0};
constexpr uint32_t kVolumeUnit[2] = {0x800586bc, 0x800586b8};
constexpr uint32_t kPowerUnit = 0x800a75e6;
constexpr uint32_t kLabels[16] = {0x800a6e4a, 0x800a6e54, 0x800a6e5e, 0x800a6e66, 0x800a6e75, 0x800a6e86,
                                  0x800a6e92, 0x800a6e9e, 0x800a6ea8, 0x800a6eb6, 0x800a6ec7, 0x800a6ed8,
                                  0x800a6ee6, 0x800a6ef4, 0x800a6f01, 0x800a6f0f};
constexpr uint32_t kFigureFormat = 0x8005427c, kPowerFormat = 0x80054284, kTorqueFormat = 0x80054290;
constexpr uint32_t kTextFormat = 0x800542a0, kTyreFormat = 0x800542a4, kListedFormat = 0x800542b0;
constexpr uint32_t kPairFormat = 0x800542bc;
constexpr uint32_t kLayoutTexts = 0x80058548, kDriveTexts = 0x80058538, kDriveTextsB = 0x80058518;
constexpr uint32_t kEngineTexts = 0x8005850c;
constexpr uint32_t kNameTable = 0x800586f8, kNameEntryBytes = 8, kNameCompared = 4;
constexpr int32_t kListedVolume = 654, kListedVolumeImperial = 39, kListedExtra = 120;
constexpr uint32_t kGridColour = 0x008080;
constexpr int32_t kLabelX = 100, kValueX = 270, kFirstRowY = 60, kRowStep = 20;
constexpr int32_t kRowRules = 15;
constexpr uint32_t kRowRoom = 128, kNumberRoom = 12;

// The catalogue record's sheet fields.
constexpr uint32_t kCatLength = 404, kCatVolume = 406, kCatPowerSpeed = 410;
constexpr uint32_t kCatTorque = 412, kCatTorqueSpeed = 414;
constexpr uint32_t kCatEngine = 419, kCatDrive = 420, kCatDriveB = 421, kCatLayout = 422, kCatLayoutB = 423;
// The CarParameterBlock's.
constexpr uint32_t kParLengths[5] = {12, 14, 20, 22, 16};
constexpr uint32_t kParWeight = 90;
constexpr uint32_t kParTyreFront[3] = {104, 106, 102}, kParTyreRear[3] = {105, 107, 103};

bool names_equal(CPU* cpu, uint32_t a, uint32_t b) { return CALL_RA(tamenu_80045628, kCallRa, a, b) == 0; }

// The units setting: 0 imperial figures.
bool metric() { return lbu(kTamenuModeByte) != 0; }

// The conversions: the product at 32 bits, the quotient toward zero.
int32_t scaled(int32_t v, int32_t times, int32_t by) {
  return int32_t(quot_s(uint32_t(v) * uint32_t(times), uint32_t(by)));
}
int32_t shown_length(int32_t v) { return metric() ? v : scaled(v, 10, 254); }
int32_t shown_weight(int32_t v) { return metric() ? v : scaled(v, 22046, 10000); }
int32_t shown_torque(int32_t v) { return metric() ? v : scaled(v, 72329, 10000); }
int32_t shown_volume(int32_t v) { return metric() ? v : scaled(v, 61, 1000); }
int32_t shown_power(int32_t v) { return scaled(v, 1000, 1014); }

// Draws the text at (x, y) in the frame's entry.
void draw_text(CPU* cpu, int32_t x, int32_t y, uint32_t text) {
  CALL_RA(tamenu_8001b280, kCallRa, lw(kDrawSlot), uint32_t(x), uint32_t(y), text);
}

// A sheet row's value: the format with its arguments (texts marked by
// `texts`, bit i for argument i) into the row buffer, drawn at its row; a
// row whose format and texts could not fit the buffer is left out.
void sheet_value(CPU* cpu, uint32_t buffer, int32_t row, uint32_t format, std::initializer_list<uint32_t> args,
                 uint32_t texts) {
  uint32_t need = text_length(format, kRowRoom) + 1, i = 0;
  for (uint32_t a : args) need += (texts >> i++ & 1) ? text_length(a, kRowRoom) : kNumberRoom;
  if (need > kRowRoom) {
    rt_log(0, "specification sheet row %d does not fit its %u bytes: left out", row, kRowRoom);
    return;
  }
  uint32_t w[4] = {};
  i = 0;
  for (uint32_t a : args) w[i++] = a;
  CALL_RA(tamenu_80045738, kCallRa, buffer, format, w[0], w[1], w[2], w[3]);
  draw_text(cpu, kValueX, kFirstRowY + kRowStep * (row - 1), buffer);
}

// One outline of the grid, corners (x0, y0) and (x1, y1).
void grid_box(CPU* cpu, uint32_t corners, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  sw(corners, uint32_t(y0) << 16 | uint16_t(x0));
  sw(corners + 4, uint32_t(y1) << 16 | uint16_t(x1));
  CALL_RA(tamenu_80032458, kCallRa, lw(kDrawSlot), corners, kGridColour);
}

}  // namespace

// the information screen's handler: each frame its extras and the page;
// back leaves, confirm acts on the chosen link
void tamenu_8001f70c(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t input = cpu->a0(), kind = lw(input + kInputKind);
  cpu->s(0) = input;
  if (kind == kInputFrame) {
    CALL_RA(tamenu_8001f450, 0x8001f738);
    CALL_RA(tamenu_8001b93c, 0x8001f740, lw(cpu->s(0) + kInputSlot));
  } else if (kind == kInputPressed) {
    uint32_t buttons = lw(input + kPadButtons) & 0xFFFF;
    if (buttons & kButtonsBack) {
      CALL_RA(tamenu_800123bc, 0x8001f770, kSoundBack);
      CALL_RA(tamenu_8001e3c4, 0x8001f778);
    } else if (buttons & kButtonsConfirm) {
      CALL_RA(tamenu_8001f5f0, 0x8001f790);
    }
  }
  f.leave();
}

// leaves the information screen: the saved handler and the page of the
// saved screen code
void tamenu_8001e3c4(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sw(kScreenRecord + kScreenHandler, lw(kInfoSaved));
  CALL_RA(tamenu_80015e48, 0x8001e3ec, uint32_t(int32_t(int16_t(lhu(kInfoReturn)))));
  f.leave();
}

// makes the initial screen handler current (reached through the
// executable's data)
void tamenu_8001e3fc(CPU* cpu) {
  charge(cpu, 4);
  sw(kScreenRecord + kScreenHandler, kFirstHandler);
}

// the information screen's confirm: v0 1 when the chosen link was acted on
void tamenu_8001f5f0(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  cpu->s(0) = lw(kPageContext + kPcPointedName);
  uint32_t result = 1;
  if (lbu(kInfoMode) == kInfoOwnFigures && names_equal(cpu, cpu->s(0), kSheetLink)) {
    CALL_RA(tamenu_800123bc, kCallRa, kSoundAccept);
    CALL_RA(tamenu_8001bd48, kCallRa, kSheetPage);
    sb(kInfoContent, kSheetContent);
  } else if (lbu(kInfoMode) == kInfoOwnFigures && names_equal(cpu, cpu->s(0), kPartsLink)) {
    CALL_RA(tamenu_800123bc, kCallRa, kSoundAccept);
    CALL_RA(tamenu_8001bd48, kCallRa, kPartsPage);
    sb(kInfoContent, kPartsContent);
  } else if (names_equal(cpu, cpu->s(0), kLeaveLink)) {
    CALL_RA(tamenu_800123bc, kCallRa, kSoundAccept);
    CALL_RA(tamenu_8001e3c4, kCallRa);
  } else if (CALL_RA(tamenu_8002219c, kCallRa) != 0) {
    sw(kScreenRecord + kScreenHandler, kFirstHandler);
  } else {
    CALL_RA(tamenu_800123bc, kCallRa, kSoundRefuse);
    result = 0;
  }
  ret(cpu, result);
  f.leave();
}

// draws the information screen's title, page box and content page
void tamenu_8001f450(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 168, .ra_at = 164, .s_at = 152, .s_count = 3}> f(cpu);
  cpu->s(0) = lw(kDrawSlot);
  cpu->s(1) = lw(kInfoCar);
  cpu->s(2) = catalogue_of_spec(cpu->s(1));
  uint32_t title = f.sp() + 16, box = f.sp() + 144;
  const char* what = "car information title";
  copy_within(title, kTitleRoom, catalogue_text(cpu, cpu->s(2), kCatalogueName), what);
  append_within(title, kTitleRoom, kTitleSeparator, what);
  append_within(title, kTitleRoom, catalogue_text(cpu, cpu->s(2), kCatalogueSubtitle), what);
  CALL_RA(tamenu_8001b280, kCallRa, cpu->s(0), kTitleX, kTitleY, title);
  for (uint32_t i = 0; i < 4; ++i) sh(box + 2 * i, uint16_t(kPageBox[i]));
  if (lbu(kInfoMode) == kInfoOwnFigures)
    CALL_RA(tamenu_8001b85c, kCallRa, cpu->s(0), box, 0u);
  else
    CALL_RA(tamenu_8001b810, kCallRa, cpu->s(0), box, kBoxShade);
  uint32_t content = lbu(kInfoContent);
  if (content == kSheetContent)
    CALL_RA(tamenu_8001eb08, kCallRa, cpu->s(1), cpu->s(2));
  else if (content == kPartsContent)
    CALL_RA(tamenu_8001e4ac, kCallRa, cpu->s(1));
  f.leave();
}

// the fitted-parts page of the car record a0: one part name a row, the
// first column moving on to the second once it is full
void tamenu_8001e4ac(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 56, .ra_at = 52, .s_at = 40, .s_count = 3}> f(cpu);  // the item at sp + 16
  cpu->s(0) = cpu->a0();
  CALL_RA(tamenu_8001ad54, kCallRa, kTextGrey);
  CALL_RA(tamenu_8001ac3c, kCallRa, kTextFont);
  int32_t x = kPartsX, y = kPartsY;
  uint32_t item = f.sp() + 16;
  auto draw_part = [&](uint32_t kind, int32_t at_x, int32_t at_y) {
    uint32_t v = lhu(cpu->s(0) + part_slot(kind));
    for (uint32_t i = 0; i < kShopItemBytes; i += 4) sw(item + i, 0);
    sb(item + kShopItemKind, kind);
    sh(item + kShopItemCar, v - 1);
    uint32_t name = CALL_RA(tamenu_80014dc0, kCallRa, item, 1u);
    draw_text(cpu, at_x, at_y, name);
  };
  if (lhu(cpu->s(0) + part_slot(kFirstKind)) != 0) {
    y = kPartsY + kPartsRow;
    draw_part(kFirstKind, kPartsX, kPartsY);
  }
  for (uint32_t kind : kListedKinds) {
    charge(cpu, 6);
    if (lhu(cpu->s(0) + part_slot(kind)) != 0) {
      draw_part(kind, x, y);
      y += kPartsRow;
    }
    if ((kind == 33 || kind == 32) && y > kPartsLastY) x = kPartsSecondX, y = kPartsY;
  }
  f.leave();
}

// v0 = the value of the name table's first entry named as the first four
// characters of the text a0; 0 when none is (or a0 is 0)
void tamenu_8001e414(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 28, .s_count = 2}> f(cpu);
  uint32_t text = cpu->a0(), result = 0;
  if (text != 0) {
    uint32_t key = f.sp() + 16;
    uint32_t n = text_length(text, kNameCompared);
    for (uint32_t i = 0; i < n; ++i) sb(key + i, lbu(text + i));
    sb(key + n, 0);
    for (cpu->s(0) = kNameTable; result == 0 && lw(cpu->s(0)) != 0; cpu->s(0) += kNameEntryBytes) {
      charge(cpu, 7);
      if (names_equal(cpu, key, lw(cpu->s(0)))) result = lw(cpu->s(0) + 4);
    }
  }
  ret(cpu, result);
  f.leave();
}

// a length for display: inches when the units are imperial
void tamenu_8001f96c(CPU* cpu) {
  charge(cpu, 10);
  ret(cpu, uint32_t(shown_length(int32_t(cpu->a0()))));
}

// a torque for display: imperial when the units are
void tamenu_8001f89c(CPU* cpu) {
  charge(cpu, 10);
  ret(cpu, uint32_t(shown_torque(int32_t(cpu->a0()))));
}

// a displacement for display: cubic inches when the units are imperial
void tamenu_8001f9bc(CPU* cpu) {
  charge(cpu, 10);
  ret(cpu, uint32_t(shown_volume(int32_t(cpu->a0()))));
}

// the car's specification sheet of the car record a0 with catalogue record a1:
// the grid, sixteen labels and their figures
void tamenu_8001eb08(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 200, .ra_at = 196, .s_at = 176, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a1();
  uint32_t t = cpu->s(0), p = lw(kInfoParameters), q = lw(kInfoResults);
  bool own = lbu(kInfoMode) == kInfoOwnFigures;
  uint32_t listed = CALL_RA(tamenu_8001e414, kCallRa, t);
  uint32_t u = metric() ? 1 : 0;
  uint32_t length_unit = lw(kLengthUnit[u]), weight_unit = lw(kWeightUnit[u]);
  uint32_t torque_unit = lw(kTorqueUnit[u]), volume_unit = lw(kVolumeUnit[u]);
  uint32_t corners = f.sp() + 168, buffer = f.sp() + 32;

  grid_box(cpu, corners, 96, 58, 495, 379);
  grid_box(cpu, corners, 95, 57, 496, 380);
  grid_box(cpu, corners, 265, 57, 266, 380);
  for (int32_t k = 1; k <= kRowRules; ++k) grid_box(cpu, corners, 96, 58 + 20 * k, 495, 58 + 20 * k + 1);

  CALL_RA(tamenu_8001ad54, kCallRa, kTextGrey);
  CALL_RA(tamenu_8001ac3c, kCallRa, kTextFont);
  for (int32_t row = 0; row < 16; ++row) draw_text(cpu, kLabelX, kFirstRowY + kRowStep * row, kLabels[row]);

  auto figure = [&](int32_t row, int32_t v, uint32_t unit) {
    sheet_value(cpu, buffer, row, kFigureFormat, {uint32_t(v), unit}, 2);
  };
  figure(1, shown_length(lhu(t + kCatLength)), length_unit);
  for (int32_t i = 0; i < 5; ++i) figure(2 + i, shown_length(int16_t(lhu(p + kParLengths[i]))), length_unit);
  figure(7, shown_weight(own ? int16_t(lhu(p + kParWeight)) : int32_t(lhu(t + kCatalogueWeight))), weight_unit);
  int32_t power = own ? lhu(q + kResultPower) : lhu(t + kCataloguePower);
  uint32_t power_speed = own ? lhu(q + kResultPowerSpeed) : lhu(t + kCatPowerSpeed);
  sheet_value(cpu, buffer, 8, kPowerFormat, {uint32_t(shown_power(power)), kPowerUnit, power_speed}, 2);
  int32_t torque = own ? lhu(q + kResultTorque) : lhu(t + kCatTorque) / 10;
  uint32_t torque_speed = own ? lhu(q + kResultTorqueSpeed) : lhu(t + kCatTorqueSpeed);
  sheet_value(cpu, buffer, 9, kTorqueFormat, {uint32_t(shown_torque(torque)), torque_unit, torque_speed}, 2);
  sheet_value(cpu, buffer, 10, kTextFormat, {lw(kLayoutTexts + 4 * lbu(t + kCatLayout))}, 1);
  sheet_value(cpu, buffer, 11, kTextFormat, {lw(kLayoutTexts + 4 * lbu(t + kCatLayoutB))}, 1);
  for (int32_t axle = 0; axle < 2; ++axle) {
    const uint32_t* at = axle ? kParTyreRear : kParTyreFront;
    uint32_t a = lbu(p + at[0]), b = lbu(p + at[1]), c = lbu(p + at[2]);
    sheet_value(cpu, buffer, 12 + axle, kTyreFormat, {a * 10 + 5, b * 5, c}, 0);
  }
  if (listed != 0) {
    int32_t v = metric() ? kListedVolume : kListedVolumeImperial;
    sheet_value(cpu, buffer, 14, kListedFormat, {uint32_t(v), volume_unit, uint32_t(kListedExtra), listed}, 2);
  } else {
    figure(14, shown_volume(lhu(t + kCatVolume)), volume_unit);
  }
  sheet_value(cpu, buffer, 15, kPairFormat,
              {lw(kDriveTexts + 4 * lbu(t + kCatDrive)), lw(kDriveTextsB + 4 * lbu(t + kCatDriveB))}, 3);
  sheet_value(cpu, buffer, 16, kTextFormat, {lw(kEngineTexts + 4 * lbu(t + kCatEngine))}, 1);
  f.leave();
}
