// The options menu's drawing: the row list slides one page at a time across
// the screen, each page drawn from the settings it shows whether it is open
// or not: the two value pages with their choice texts and level bars, the
// button assignment page with one controller column per port, and the two
// calibration pages through the calibration view.
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_lib.h"
#include "game/taos/controller_setup.h"
#include "game/taos/option_settings.h"
#include "game/taos/options_draw.h"
#include "game/taos/options_screen.h"
#include "runtime/guest.h"

namespace options_draw {

uint32_t palette(CPU* cpu, uint32_t k, uint32_t g) { return CALL_RA(taos_80013cbc, kCallRa, k, g); }
uint32_t pulse(CPU* cpu, uint32_t g) { return CALL_RA(taos_80013f2c, kCallRa, 0u, g); }
void colour(CPU* cpu, uint32_t c) { CALL_RA(taos_8002b568, kCallRa, c); }
void font(CPU* cpu, uint32_t size) { CALL_RA(taos_8002b484, kCallRa, size); }
int32_t width(CPU* cpu, uint32_t size, uint32_t text) {
  return int32_t(CALL_RA(taos_8001f1c0, kCallRa, size, text, 0u));
}
void text(CPU* cpu, uint32_t e, int32_t x, int32_t y, uint32_t t) {
  CALL_RA(taos_8001f178, kCallRa, e, uint32_t(x), uint32_t(y), t, 0u);
}
void string(CPU* cpu, uint32_t e, int32_t x, int32_t y, uint32_t t) {
  CALL_RA(taos_8002b704, kCallRa, e, uint32_t(x), uint32_t(y), t);
}
void sprite(CPU* cpu, uint32_t desc, uint32_t e, int32_t x, int32_t y, uint32_t g) {
  CALL_RA(taos_8001e500, kCallRa, desc, e, uint32_t(x), uint32_t(y), g);
}
void corners(uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  sw(at, xy(x0, y0));
  sw(at + 4, xy(x1, y1));
}
void line(CPU* cpu, uint32_t e, uint32_t at, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c) {
  corners(at, x0, y0, x1, y1);
  CALL_RA(taos_8002e820, kCallRa, e, at, c);
}

}  // namespace options_draw

namespace {

using namespace options_draw;

// Texts of the executable's data.
constexpr uint32_t kTitles = 0x8004e7cc;  // word per row: the page's title
constexpr uint32_t kLabelGame = 0x80077609, kLabelSound = 0x80078db6, kLabelScreen = 0x80078de2;
constexpr uint32_t kLabelPage1 = 0x80078e09;
constexpr uint32_t kPortLabel1 = 0x80078f30, kPortLabel2 = 0x80078f35, kButtonsHint = 0x80078eef;
constexpr uint32_t kHeader0 = 0x800777b5, kHeader1 = 0x80078f21;
constexpr uint32_t kSteerText = 0x80078f3a;  // the code-7 steering text

// Value tables of the executable's data: a word per value, its text.
constexpr uint32_t kPage0Line0 = 0x8004e608, kPage0Line1 = 0x8004e5f0, kPage0Line2 = 0x8004e5fc;
constexpr uint32_t kTwoTexts = 0x8004e5e8;
constexpr uint32_t kPage1Line0 = 0x8004e67c, kPage1Line1 = 0x8004e688, kPage1Line3 = 0x8004e694;
constexpr uint32_t kThreeTexts = 3, kTwoTextsCount = 2;

// The cursors of the lists the pages draw beside their own GenMenu.
constexpr uint32_t kButtons2Cursor = kButtons2 + kGenCursor;
constexpr uint32_t kCalib1Cursor = kCalib1 + kGenCursor, kCalib2Cursor = kCalib2 + kGenCursor;

// Sprite descriptors of the executable's data (16 bytes each).
constexpr uint32_t kButtonIcons = 0x8004ebd8;    // icon n at + 16 n
constexpr uint32_t kClassPictures = 0x8004ed68;  // picture of class c at + 16 c
constexpr uint32_t kCalloutMarker = 0x8004edd8;
constexpr uint32_t kSteerIconA16 = 0x8004ece8, kSteerIconA18 = 0x8004ec88;
constexpr uint32_t kSteerIconW16 = 0x8004ed58, kSteerIcon7 = 0x8004ed48;
constexpr uint32_t kSpriteBytes = 16;

// The further rows' case tables (a word per code 4..19) and the short texts
// of class 2's rows.
constexpr uint32_t kRowCasesPad = 0x8004c6e4, kRowCasesWheel = 0x8004c724;
constexpr uint32_t kFirstRowCode = 4, kLastRowCode = 19;
constexpr uint32_t kWheelTexts[6] = {0x8004c6cc, 0x8004c6d0, 0x8004c6d4, 0x8004c6d8, 0x8004c6dc, 0x8004c6e0};

// Steering assignment codes the steering row draws.
constexpr uint32_t kSteerButtons = 7, kSteerChannel0 = 16, kSteerChannel2 = 18;
constexpr uint32_t kSwapModes = 5;  // class 1's analog modes from here on swap the paired icons

constexpr uint32_t kMusicTrack = 7;
constexpr uint32_t kBackdropEntry = 4000;
constexpr uint32_t kColumnRows = 11;
constexpr int32_t kLevelSegments = 16;

int32_t row_y(uint32_t rows, uint32_t i) { return int16_t(lhu(rows + kRowsY + 2 * i)); }

bool arrows_shown() { return lbu(kColumnOpen) != 0 && lbu(kTaosMenuLib.blink_bit) != 0; }

void arrows(CPU* cpu, uint32_t e, int32_t xl, int32_t xr, int32_t y, uint32_t c) {
  CALL_RA(taos_8001ee48, kCallRa, e, uint32_t(xl), uint32_t(y), c);
  CALL_RA(taos_8001ee00, kCallRa, e, uint32_t(xr), uint32_t(y), c);
}

// The code-7 steering label: the text, the icon in front of it.
void steer_label(CPU* cpu, uint32_t e, int32_t x, int32_t r, uint32_t level) {
  font(cpu, 2);
  colour(cpu, grey(level / 2));
  int32_t w = width(cpu, 2, kSteerText);
  string(cpu, e, x - w / 2 + 12, r, kSteerText);
  sprite(cpu, kSteerIcon7, e, x - w / 2 - 4, r, level / 2);
}

// A pulsing marker on the controller's picture and two lines to it from
// the steering row's side.
void steer_callout(CPU* cpu, uint32_t e, uint32_t at, int32_t x, int32_t y, int32_t r, int32_t end,
                   uint32_t level, uint32_t n, uint32_t port) {
  sprite(cpu, kCalloutMarker, e, end - 4, y + 182, pulse(cpu, level / 4));
  uint32_t c = palette(cpu, 6, n);
  int32_t from = port == 0 ? x - 16 : x + 32, corner = port == 0 ? x - 40 : x + 56;
  line(cpu, e, at, from, r + 7, corner, r + 7, c);
  line(cpu, e, at, corner, r + 7, end, y + 186, c);
}

}  // namespace

// one value's text: word a4 of the text table a3, drawn at (a1 + 40, a2)
// in grey at half the brightness stack +24. An index at or past the count
// stack +20 draws nothing: the index is a settings byte that a card save
// brings, and past the table lie words that are no text.
void taos_8001d25c(CPU* cpu) {
  charge(cpu, 16);
  uint32_t e = cpu->a0(), table = cpu->a3();
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  uint32_t index = arg<4>(cpu), count = arg<5>(cpu), b = arg<6>(cpu);
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 20, .s_count = 4}> f(cpu);
  if (index < count) {
    font(cpu, 2);
    colour(cpu, grey(b / 2));
    text(cpu, e, x + 40, y, lw(table + 4 * index));
  }
  f.leave();
}

// a level 0..255 as sixteen segments from (a1, a2): (level + 8) / 16 of
// them lit in grey a3, the others in grey a3 / 4
void taos_8001d2f0(CPU* cpu) {
  charge(cpu, 14);
  uint32_t e = cpu->a0(), b = cpu->a3();
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  int32_t lit = int32_t(arg<4>(cpu) + 8) / 16;
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 24, .s_count = 5}> f(cpu);
  const uint32_t corners = f.sp() + 16;
  for (int32_t i = 0; i < kLevelSegments; ++i) {
    sw(corners, xy(x + 5 * i, y + 2));
    sw(corners + 4, xy(x + 5 * i + 3, y + 13));
    CALL_RA(taos_8002a074, kCallRa, e, corners, grey(i < lit ? b : b / 4));
    loop_edge(cpu, 14, 0x8001d2f0);
  }
  f.leave();
}

// page 0's values beside the rows of its GenMenu (row positions in the
// MenuRowList stack +16): three choices, the two volumes as level bars and
// one more choice, under three section labels
void taos_8001d3dc(CPU* cpu) {
  charge(cpu, 60);
  uint32_t e = cpu->a0(), b = cpu->a3(), rows = arg<4>(cpu);
  int32_t x = int32_t(cpu->a1()), cursor = int32_t(arg<5>(cpu));
  GuestFrame<{.size = 64, .ra_at = 60, .s_at = 32, .s_count = 7}> f(cpu);
  uint32_t p = lw(kOptionSettingsCell);
  auto choice = [&](int32_t line, uint32_t table, uint32_t field, uint32_t count) {
    CALL_RA(taos_8001d25c, kCallRa, e, uint32_t(x), uint32_t(row_y(rows, uint32_t(line))), table,
            lbu(p + field), count, b, cursor == line ? 1u : 0u);
  };
  auto level = [&](int32_t line, uint32_t field) {
    CALL_RA(taos_8001d2f0, kCallRa, e, uint32_t(x + 40), uint32_t(row_y(rows, uint32_t(line))), b,
            lbu(p + field));
  };
  font(cpu, 2);
  colour(cpu, palette(cpu, 14, b / 2));
  text(cpu, e, x - 141, row_y(rows, 0) - 16, kLabelGame);
  // Line 0's text table has no count of its own: its row's limit bounds the
  // value as the input steps it, and bounds the text here.
  uint32_t v = lbu(p + kOptPage0Row0);
  if (v < lhu(kPage0Limits)) {
    colour(cpu, grey(b / 2));
    text(cpu, e, x + 40, row_y(rows, 0), lw(kPage0Line0 + 4 * v));
  }
  choice(1, kPage0Line1, kOptPage0Row1, kThreeTexts);
  choice(2, kPage0Line2, kOptPage0Row2, kThreeTexts);
  colour(cpu, palette(cpu, 4, b / 2));
  text(cpu, e, x - 141, row_y(rows, 3) - 16, kLabelSound);
  level(3, kOptVolumeA);
  level(4, kOptVolumeB);
  colour(cpu, palette(cpu, 5, b / 2));
  text(cpu, e, x - 141, row_y(rows, 5) - 16, kLabelScreen);
  choice(5, kTwoTexts, kOptPage0Row5, kTwoTextsCount);
  f.leave();
}

// page 1's values beside its rows: three choices and the three-value
// setting's text by its index (244 the first, 154 the third, else the second)
void taos_8001d654(CPU* cpu) {
  charge(cpu, 44);
  uint32_t e = cpu->a0(), b = cpu->a3(), rows = arg<4>(cpu);
  int32_t x = int32_t(cpu->a1()), cursor = int32_t(arg<5>(cpu));
  GuestFrame<{.size = 64, .ra_at = 60, .s_at = 32, .s_count = 7}> f(cpu);
  uint32_t p = lw(kOptionSettingsCell);
  auto choice = [&](int32_t line, uint32_t table, uint32_t index, uint32_t count) {
    CALL_RA(taos_8001d25c, kCallRa, e, uint32_t(x), uint32_t(row_y(rows, uint32_t(line))), table, index, count,
            b, cursor == line ? 1u : 0u);
  };
  font(cpu, 2);
  colour(cpu, palette(cpu, 2, b / 2));
  text(cpu, e, x - 141, row_y(rows, 0) - 16, kLabelPage1);
  choice(0, kPage1Line0, lbu(p + kOptPage1Row0), kThreeTexts);
  choice(1, kPage1Line1, lbu(p + kOptPage1Row1), kThreeTexts);
  choice(2, kTwoTexts, lbu(p + kOptPage1Row2), kTwoTextsCount);
  int32_t three = int16_t(lhu(p + kOptThreeValue));
  choice(3, kPage1Line3, three == 244 ? 0 : three == 154 ? 2 : 1, kThreeTexts);
  f.leave();
}

// the title of row a0's page, centred on a2 at a3 + 48: pulsing while the
// row list has the focus, dim while a page is open (dimmer on row 2, whose
// hint takes the title's place)
void taos_8001d7e4(CPU* cpu) {
  charge(cpu, 30);
  uint32_t row = cpu->a0(), table = cpu->a1(), b = arg<4>(cpu);
  int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  GuestFrame<{.size = 40, .ra_at = 36, .s_at = 20, .s_count = 4}> f(cpu);
  font(cpu, 3);
  if (lbu(kPageOpen) == 0)
    colour(cpu, CALL_RA(taos_80013e60, kCallRa, b / 2));
  else
    colour(cpu, grey(row == 2 ? b / 8 : b / 4));
  uint32_t title = lw(kTitles + 4 * row);
  int32_t w = width(cpu, 3, title);
  text(cpu, table + 4, x - w / 2, y + 48, title);
  f.leave();
}

// the page of row a0 around the centre line a2 at the screen's y a3, in
// the ordering table a1 at the page's brightness stack +20 (stack +16 goes
// on to the generic menu drawer); rows outside 0..4 draw nothing
void taos_8001d8f0(CPU* cpu) {
  charge(cpu, 40);
  uint32_t row = cpu->a0(), t = cpu->a1(), pass = arg<4>(cpu), b = arg<5>(cpu);
  int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  GuestFrame<{.size = 232, .ra_at = 224, .s_at = 192, .s_count = 8}> f(cpu);
  const uint32_t rows = f.sp() + 40;  // MenuRowList
  if (row > kLastRow) {
    f.leave();
    return;
  }
  uint32_t menu = row <= 2 ? lw(kPageMenus + 4 * row) : 0;
  CALL_RA(taos_8001d7e4, kCallRa, row, t, uint32_t(x), uint32_t(y), b);
  uint32_t open = lbu(kPageOpen);
  switch (row) {
    case 0:
    case 1:
      CALL_RA(taos_80022bcc, kCallRa, t + 4, menu, uint32_t(x - 130), uint32_t(y + 94), pass, b, 1u, rows);
      if (row == 0)
        CALL_RA(taos_8001d3dc, kCallRa, t, uint32_t(x), uint32_t(y), b, rows, lb(menu + kGenCursor));
      else
        CALL_RA(taos_8001d654, kCallRa, t, uint32_t(x), uint32_t(y), b, rows, lb(menu + kGenCursor));
      break;
    case 2: {
      font(cpu, 2);
      colour(cpu, palette(cpu, 7, b / 2));
      text(cpu, t, x - 140, y + 208, kPortLabel1);
      int32_t w = width(cpu, 2, kPortLabel2);
      text(cpu, t, x + 140 - w, y + 208, kPortLabel2);
      font(cpu, 1);
      if (open == 1) {
        colour(cpu, palette(cpu, 2, b / 2));
        w = width(cpu, 1, kButtonsHint);
        text(cpu, t, x - w / 2, y + 44, kButtonsHint);
      }
      CALL_RA(taos_80022bcc, kCallRa, t + 4, menu, uint32_t(x), uint32_t(y + 45), pass, b, 1u, rows);
      CALL_RA(taos_80025e54, kCallRa, t, uint32_t(x - 102), uint32_t(y), b, rows, kSetupPort1, 0u,
              lb(menu + kGenCursor), uint32_t(x - 128), lbu(kPageOpen));
      CALL_RA(taos_80025e54, kCallRa, t, uint32_t(x + 86), uint32_t(y), b, rows, kSetupPort2, 1u,
              lb(kButtons2Cursor), uint32_t(x + 128), lbu(kPageOpen));
      break;
    }
    case 3:
      CALL_RA(taos_80027a48, kCallRa, t, uint32_t(x), uint32_t(y + 64), b, lb(kCalib1Cursor), kSetupPort1, 0u,
              lbu(kPageOpen));
      break;
    default:
      CALL_RA(taos_80027a48, kCallRa, t, uint32_t(x), uint32_t(y + 64), b, lb(kCalib2Cursor), kSetupPort2, 1u,
              lbu(kPageOpen));
      break;
  }
  f.leave();
}

// the options menu's draw handler: the row list's item and arrows, the
// page on show and, during a move, the page leaving, then the backdrop at
// half the brightness stack +16
void taos_8001dcb4(CPU* cpu) {
  charge(cpu, 40);
  uint32_t t = cpu->a0(), pass = cpu->a3(), b = arg<4>(cpu);
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  GuestFrame<{.size = 64, .ra_at = 60, .s_at = 48, .s_count = 3}> f(cpu);
  const uint32_t layout = f.sp() + 32;  // SlideLayout
  CALL_RA(taos_8002b554, kCallRa, 0u);
  CALL_RA(taos_8002417c, kCallRa, layout, t + 8, kRowList, uint32_t(x + 160), uint32_t(y + 61), b, 1u);
  // The list moves sideways only: the pages keep the screen's y.
  CALL_RA(taos_8001d8f0, kCallRa, lbu(layout + kSlideCurrent), t, lh(layout + kSlideCurX), uint32_t(y), pass,
          lbu(layout + kSlideCurLevel));
  int32_t leaving = int8_t(lbu(layout + kSlideLeaving));
  if (leaving >= 0)
    CALL_RA(taos_8001d8f0, kCallRa, uint32_t(leaving), t, lh(layout + kSlideOldX), uint32_t(y), pass,
            lbu(layout + kSlideOldLevel));
  uint32_t g = b / 2;
  CALL_RA(taos_80018080, kCallRa, t + 4 * kBackdropEntry, uint32_t(x), uint32_t(y), g, g, g);
  f.leave();
  ret(cpu, 0);
}

// the options menu's init handler: the row list on the row list's focus,
// row 0 on show, the settings cell set and the menu music started
void taos_8001dda8(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kPageOpen, 0);
  sw(kOptionSettingsCell, kTaosOptionSettings);
  CALL_RA(taos_80023d50, kCallRa, kRowList);
  CALL_RA(taos_80017b94, kCallRa, kMusicTrack);
  f.leave();
  ret(cpu, 0);
}

// a column's steering row for code a0 at row y stack +16: the code-7 label,
// or class 1's and class 2's channel icons with blinking arrows and, for
// class 1, a callout to the picture
void taos_80025450(CPU* cpu) {
  charge(cpu, 40);
  uint32_t code = cpu->a0(), e = cpu->a1();
  int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3()), r = int32_t(arg<4>(cpu));
  uint32_t level = arg<5>(cpu), cls = arg<6>(cpu), n = arg<7>(cpu), port = arg<8>(cpu);
  GuestFrame<{.size = 72, .ra_at = 64, .s_at = 32, .s_count = 8}> f(cpu);
  const uint32_t points = f.sp() + 24;
  auto blink_arrows = [&](int32_t xl, int32_t xr, int32_t ay) {
    if (arrows_shown()) arrows(cpu, e, xl, xr, ay, palette(cpu, 0, 255));
  };
  if (code == kSteerButtons && cls <= kClassWheel) {
    if (cls != kClassDigital) {
      int32_t w = width(cpu, 2, kSteerText);
      blink_arrows(x - w / 2 - 12, x + w / 2 + 28, r + 7);
    }
    steer_label(cpu, e, x, r, level);
  } else if (cls == kClassAnalog && (code == kSteerChannel0 || code == kSteerChannel2)) {
    blink_arrows(x - 16, x + 32, r + 7);
    bool first = code == kSteerChannel0;
    sprite(cpu, first ? kSteerIconA16 : kSteerIconA18, e, x - 8, r, level / 2);
    int32_t end = port == 0 ? (first ? x - 12 : x - 29) : (first ? x + 48 : x + 31);
    steer_callout(cpu, e, points, x, y, r, end, level, n, port);
  } else if (cls == kClassWheel && code == kSteerChannel0) {
    blink_arrows(x - 16, x + 32, r + 7);
    sprite(cpu, kSteerIconW16, e, x - 8, r, level / 2);
  }
  f.leave();
}

// the callout of a class-1 column's slot 3 when it holds an analog channel
// (codes 16..19): a pulsing marker on the picture and two lines to it
void taos_80025a10(CPU* cpu) {
  charge(cpu, 30);
  uint32_t code = cpu->a0(), e = cpu->a1();
  int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3()), r = int32_t(arg<4>(cpu));
  uint32_t n = arg<5>(cpu), cls = arg<6>(cpu), port = arg<7>(cpu);
  GuestFrame<{.size = 56, .ra_at = 52, .s_at = 32, .s_count = 5}> f(cpu);
  const uint32_t points = f.sp() + 24;
  if (cls == kClassAnalog && code >= kAnalogCode && code <= kLastRowCode) {
    bool near = code <= kAnalogCode + 1;
    int32_t end = port == 0 ? (near ? x - 12 : x - 29) : (near ? x + 48 : x + 31);
    int32_t corner = port == 0 ? x - 24 : x + 40;
    sprite(cpu, kCalloutMarker, e, end - 4, y + 182, pulse(cpu, n / 2));
    uint32_t c = palette(cpu, 6, n);
    line(cpu, e, points, corner, r + 16, end, y + 186, c);
    line(cpu, e, points, port == 0 ? x - 16 : x + 32, r + 16, corner, r + 16, c);
  }
  f.leave();
}

// one assignment row of a column, code a0 at (a2, a3): a button icon, a
// channel icon (class 1's paired icons swapped from analog mode 5 on and
// for the pair selector stack +28) or one of class 2's short texts, by the
// class's row-case table
void taos_80025b9c(CPU* cpu) {
  charge(cpu, 20);
  uint32_t code = cpu->a0(), e = cpu->a1();
  int32_t x = int32_t(cpu->a2()), r = int32_t(cpu->a3());
  uint32_t level = arg<4>(cpu), cls = arg<5>(cpu), mode = arg<6>(cpu), sel = arg<7>(cpu);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 20, .s_count = 3}> f(cpu);
  if (code < kFirstRowCode || code > kLastRowCode) {
    f.leave();
    return;
  }
  const uint32_t g = level / 2;
  auto icon = [&](uint32_t n, int32_t ix) { sprite(cpu, kButtonIcons + kSpriteBytes * n, e, ix, r, g); };
  // A pair's icon: the first of the pair (+ the selector) below the swap modes.
  auto paired = [&](uint32_t first) {
    icon(mode < kSwapModes ? first + sel : first + 1 - sel, x - 8);
  };
  auto short_text = [&](uint32_t t, uint32_t k) {
    font(cpu, 2);
    colour(cpu, palette(cpu, k, g));
    string(cpu, e, x + 4, r, t);
  };
  const uint32_t table = cls == kClassWheel ? kRowCasesWheel : kRowCasesPad;
  const uint32_t target = lw(table + 4 * (code - kFirstRowCode));
  switch (target) {
    case 0x80025c0c: icon(0, x); break;
    case 0x80025c14: icon(1, x); break;
    case 0x80025c1c: icon(2, x); break;
    case 0x80025c24: icon(3, x); break;
    case 0x80025c2c: icon(18, x); break;
    case 0x80025c34: icon(19, x); break;
    case 0x80025c3c: icon(20, x); break;
    case 0x80025c44: icon(21, x); break;
    case 0x80025c4c: icon(30, x - 8); break;
    case 0x80025c58: icon(31, x - 8); break;
    case 0x80025c64: icon(28, x - 8); break;
    case 0x80025c70: icon(29, x - 8); break;
    case 0x80025c7c: paired(12); break;
    case 0x80025ca0: paired(14); break;
    case 0x80025cc4: paired(6); break;
    case 0x80025ce8: paired(8); break;
    case 0x80025d58: icon(4, x); break;
    case 0x80025d60: icon(5, x); break;
    case 0x80025d68: icon(18, x); break;
    case 0x80025d70: icon(19, x); break;
    case 0x80025d78: icon(20, x); break;
    case 0x80025d80: icon(21, x); break;
    case 0x80025db4: short_text(kWheelTexts[0], 5); break;
    case 0x80025dc4: short_text(kWheelTexts[1], 5); break;
    case 0x80025dd4: short_text(kWheelTexts[2], 3); break;
    case 0x80025de0: short_text(kWheelTexts[3], 3); break;
    case 0x80025dec: short_text(kWheelTexts[4], 3); break;
    case 0x80025df8: short_text(kWheelTexts[5], 3); break;
    case 0x80025e30: break;
    default: rt_jump(cpu, target); return;
  }
  f.leave();
}

// one port's controller column at x a1 beside the rows of the MenuRowList
// stack +16: headers while the page is open, the steering row, the eight
// further rows in the assignment page's order, and the class's picture; a
// port without a usable controller (class 3) gets an empty column
void taos_80025e54(CPU* cpu) {
  charge(cpu, 80);
  uint32_t e = cpu->a0(), b = cpu->a3();
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  uint32_t rows = arg<4>(cpu), setup = arg<5>(cpu), port = arg<6>(cpu);
  int32_t cursor = int32_t(arg<7>(cpu));
  uint32_t open_flag = arg<9>(cpu);
  GuestFrame<{.size = 80, .ra_at = 72, .s_at = 40, .s_count = 8}> f(cpu);
  sb(kColumnOpen, open_flag);
  const bool open = lbu(kColumnOpen) != 0;
  const uint32_t cls = lbu(kPortClasses + port);
  uint32_t level[kColumnRows];
  for (uint32_t i = 0; i < kColumnRows; ++i) level[i] = b;
  if (open && cursor >= 0 && cursor < int32_t(kColumnRows)) level[cursor] = pulse(cpu, b);
  if (cls == kClassDigital) level[2] /= 2;

  uint32_t block = 0, mode = 0;
  switch (cls) {
    case kClassAnalog:
      block = setup + kSetupAnalog;
      mode = lbu(setup + kSetupAnalog + kAnalogMode);
      if (arrows_shown()) {
        int32_t ay = row_y(rows, 3) + 16;
        arrows(cpu, e, x - 16, x + 32, ay, palette(cpu, 0, b));
      }
      break;
    case kClassDigital: block = setup + kSetupDigital; break;
    case kClassWheel: block = setup + kSetupWheel; break;
    default: f.leave(); return;
  }

  if (open) {
    font(cpu, 1);
    colour(cpu, grey(level[0] / 2));
    int32_t w = width(cpu, 1, kHeader0);
    string(cpu, e, x - w / 2 + 4, row_y(rows, 2) - 20, kHeader0);
    colour(cpu, grey(level[1] / 2));
    w = width(cpu, 1, kHeader1);
    string(cpu, e, x - w / 2 + 4, row_y(rows, 2) - 12, kHeader1);
  }
  CALL_RA(taos_80025450, kCallRa, lbu(block + kSlotSteer), e, uint32_t(x), uint32_t(y),
          uint32_t(row_y(rows, 2)), level[2], cls, b / 2, port);
  // Rows 3..10 show these slots, as the assignment page orders them.
  static constexpr uint32_t kRowSlots[8] = {3, 4, 5, 8, 6, 7, 0, 1};
  for (uint32_t i = 0; i < 8; ++i) {
    uint32_t row = 3 + i;
    CALL_RA(taos_80025b9c, kCallRa, lbu(block + kRowSlots[i]), e, uint32_t(x), uint32_t(row_y(rows, row)),
            level[row], cls, mode, kRowSlots[i] == kSlotAnalogB ? 1u : 0u);
    loop_edge(cpu, 16, 0x80025e54);
  }
  CALL_RA(taos_80025a10, kCallRa, lbu(block + kSlotAnalogA), e, uint32_t(x), uint32_t(y),
          uint32_t(row_y(rows, 3)), b / 2, cls, port);
  sprite(cpu, kClassPictures + kSpriteBytes * cls, e, port == 0 ? x - 52 : x + 8, y + 162, b / 4);
  f.leave();
}
