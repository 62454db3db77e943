// The mode-6 screen: the board of the eight courses with their progress
// marks, the bonus makers opened so far, and the two choices that open as
// every course reaches a level (the launch of the bonus executable, and the
// mode-6 course list through the maker screen).
#include "game/taos/controller_setup.h"
#include "game/taos/course_choice.h"
#include "game/common/menus/menu_work.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kCursor = 0x800763e0;  // signed: the choice, -1 none open
constexpr uint32_t kLevel = 0x800763e1;   // signed: 0 none, 1 choice 0, 2 both
constexpr uint32_t kMakerScreen = 0x8004e42c;
constexpr uint32_t kBonusPalette = 0x8004e3f2;
constexpr uint32_t kTitleColours[3] = {0x8004e444, 0x8004e460, 0x8004e47c};  // maker, car, course screens

// Sprite descriptors and texts (disc data).
constexpr uint32_t kHeaders = 0x8004ea48;     // a hand-over mode
constexpr uint32_t kMarkSymbols = 0x8004eaa8; // a flag bit
constexpr uint32_t kOpenDecor = 0x8004ead8, kClosedSign = 0x8004eae8;
constexpr uint32_t kNamePlates = 0x8004eaf8;  // a course
constexpr uint32_t kEmblems = 0x8004eb78;     // a bonus maker
constexpr uint32_t kTextClosed = 0x800791e7, kTextChoice0 = 0x800791e9, kTextChoice1 = 0x80079202;

uint32_t grey(int32_t g) { return (uint32_t(g) & 0xFF) * 0x010101; }
uint32_t blue(int32_t g) { return (uint32_t(g) & 0xFF) << 16; }

void sound(CPU* cpu, uint32_t effect) { CALL_RA(taos_8001409c, kCallRa, effect); }

void sprite(CPU* cpu, uint32_t desc, uint32_t e, int32_t x, int32_t y, int32_t grey_level) {
  CALL_RA(taos_8001e500, kCallRa, desc, e, uint32_t(x), uint32_t(y), uint32_t(grey_level));
}

// The outline of (x0, y0)-(x1, y1) from two corner words at `corners`.
void outline(CPU* cpu, uint32_t corners, uint32_t e, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
  sw(corners, (uint32_t(y0) << 16) | (uint32_t(x0) & 0xFFFF));
  sw(corners + 4, (uint32_t(y1) << 16) | (uint32_t(x1) & 0xFFFF));
  CALL_RA(taos_8002cb24, kCallRa, e, corners, colour);
}

// A text in font 2 centred on x.
void centred(CPU* cpu, uint32_t e, int32_t x, int32_t y, uint32_t text) {
  int32_t w = int32_t(CALL_RA(taos_8001f1c0, kCallRa, 2u, text, 0u));
  CALL_RA(taos_8001f178, kCallRa, e, uint32_t(x - w / 2), uint32_t(y), text, 0u);
}

// One choice line: pulsing while the cursor is on it, dim while closed.
void choice_line(CPU* cpu, uint32_t corners, uint32_t e, int32_t x, int32_t y, int32_t b, bool open, bool under_cursor,
                 uint32_t text, uint32_t palette) {
  int32_t h;
  if (open) {
    CALL_RA(taos_8002b568, kCallRa,
            under_cursor ? CALL_RA(taos_80013e60, kCallRa, uint32_t(b >> 1)) : grey(b >> 1));
    h = b;
  } else {
    CALL_RA(taos_8002b568, kCallRa, grey(b >> 2));
    text = kTextClosed;
    h = b >> 1;
  }
  centred(cpu, e + 4, x + 160, y, text);
  outline(cpu, corners, e, x + 20, y, x + 299, y + 17, CALL_RA(taos_80013cbc, kCallRa, palette, uint32_t(h >> 1)));
}

}  // namespace

// a course tile of the board: a0 entry, a1 x, a2 y, a3 brightness, stack +16 the course
void taos_80023428(CPU* cpu) {
  charge(cpu, 20);
  uint32_t e = cpu->a0(), course = lw(cpu->sp() + 16);
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2()), b = int32_t(cpu->a3());
  GuestFrame<{.size = 56, .ra_at = 52, .s_at = 28, .s_count = 5}> f(cpu);
  const uint32_t corners = f.sp() + 20;  // past the sprite call's stack word
  if (CALL_RA(taos_80023c0c, kCallRa, course) != 0) {
    for (uint32_t k = 0; k < 3; ++k) {
      uint32_t mark = lbu(kTaosProgress + 4 * course + k);
      for (int j = 2; j >= 0; --j)
        if (mark & (1u << j)) sprite(cpu, kMarkSymbols + kSprBytes * uint32_t(j), e, x + 8 + 16 * int32_t(k), y + 4, b >> 1);
      loop_edge(cpu, 12, 0x80023428);
    }
    sprite(cpu, kOpenDecor, e, x + 8, y + 6, b >> 1);
    sprite(cpu, kNamePlates + kSprBytes * course, e, x + 4, y + 20, b >> 1);
    outline(cpu, corners, e, x, y, x + 63, y + 47, blue(b));
  } else {
    sprite(cpu, kClosedSign, e, x + 20, y + 8, b >> 1);
    outline(cpu, corners, e, x, y, x + 63, y + 47, blue(b >> 2));
  }
  f.leave();
}

// the mode-6 screen's input: the cursor among the open choices, confirm
// and back
void taos_800235f4(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 32, .ra_at = 28, .s_at = 16, .s_count = 3}> f(cpu);
  CALL(taos_80019ac0);
  uint32_t mw = lw(kCurrentMenuWork);
  if (lbu(mw + kMenuInputLive) == 0) {
    ret(cpu, 0);
    f.leave();
    return;
  }
  uint32_t pad = mw + kMenuPad1;
  uint32_t p = lhu(pad + kPadPressed) | lhu(pad + kPadRepeat);
  uint32_t w = p, action = 0;
  int32_t level = int8_t(lb(kLevel));
  if (level > 0) {
    if (p & kBtnDown) {
      sound(cpu, kFeStep);
      int32_t c = int8_t(lb(kCursor)) + 1;
      sb(kCursor, uint32_t(c == level ? 0 : c));
    }
    if (p & kBtnUp) {
      sound(cpu, kFeStep);
      int32_t c = int8_t(lb(kCursor)) - 1;
      sb(kCursor, uint32_t(c < 0 ? level - 1 : c));
    }
    w = lhu(pad + kPadPressed);
    if (w & kBtnConfirm) {
      int32_t c = int8_t(lb(kCursor));
      if (c == 0) {
        sound(cpu, kFeConfirm);
        sb(kOutcome, 2);
        CALL_RA(taos_80013c00, kCallRa, kClosingScreen);
        action = 3;
      } else if (c == 1) {
        sound(cpu, kFeConfirm);
        CALL_RA(taos_80013c00, kCallRa, kMakerScreen);
        for (uint32_t at : kTitleColours) sb(at, lbu(kBonusPalette));
        ret(cpu, 3);
        f.leave();
        return;
      }
    }
  }
  // Once the closing screen is pushed, a back pressed in the same frame
  // would pop it again with the launch outcome left behind.
  if (action == 0 && (w & kBtnBack)) {
    sound(cpu, kFeBack);
    action = 1;
  }
  ret(cpu, action);
  f.leave();
}

// the mode-6 screen's drawing: header, board, bonus makers, the two choices
void taos_80023790(CPU* cpu) {
  charge(cpu, 40);
  uint32_t e = cpu->a0();
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2()), b = int32_t(lw(cpu->sp() + 16));
  GuestFrame<{.size = 48, .ra_at = 44, .s_at = 28, .s_count = 4}> f(cpu);
  const uint32_t corners = f.sp() + 20;
  sprite(cpu, kHeaders + kSprBytes * lbu(kTaosEntryMode), e, x + 96, y + 49, b >> 1);
  for (uint32_t i = 0; i < 8; ++i) {
    CALL_RA(taos_80023428, kCallRa, e, uint32_t(x + 20 + 72 * int32_t(i & 3)), uint32_t(i < 4 ? y + 62 : y + 112),
            uint32_t(b), i);
    loop_edge(cpu, 10, 0x80023790);
  }
  CALL_RA(taos_8002b484, kCallRa, 2u);
  CALL_RA(taos_8002b554, kCallRa, 0u);
  int32_t n = int32_t(CALL(taos_80023c60));
  int32_t h;
  if (n > 0) {
    for (int32_t k = 0; k < n; ++k) {
      sprite(cpu, kEmblems + kSprBytes * uint32_t(k), e + 4, x + 24 + 72 * (k & 3), y + 159, b >> 1);
      loop_edge(cpu, 8, 0x80023790);
    }
    h = b;
  } else {
    CALL_RA(taos_8002b568, kCallRa, grey(b >> 2));
    centred(cpu, e + 4, x + 160, y + 162, kTextClosed);
    h = b >> 1;
  }
  outline(cpu, corners, e, x + 20, y + 162, x + 299, y + 179, blue(h));
  int32_t cursor = int8_t(lb(kCursor));
  choice_line(cpu, corners, e, x, y + 182, b, CALL(taos_80023ca8) == 1, cursor == 0, kTextChoice0, 14);
  choice_line(cpu, corners, e, x, y + 202, b, CALL(taos_80023cfc) == 1, cursor == 1, kTextChoice1, 4);
  ret(cpu, 0);
  f.leave();
}

// the mode-6 screen's init: the level the board has reached, the cursor on
// the last choice it opens
void taos_80023b68(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sb(kCursor, 0xFF);
  sb(kLevel, 0);
  if (CALL(taos_80023ca8) == 1) sb(kCursor, 0), sb(kLevel, 1);
  if (CALL(taos_80023cfc) == 1) sb(kCursor, 1), sb(kLevel, 2);
  ret(cpu, 0);
  f.leave();
}

// back from the maker screen: the arcade menu music again
void taos_80023bec(CPU* cpu) {
  charge(cpu, 4);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(taos_80019a48);
  ret(cpu, 0xFFFFFFFF);
  f.leave();
}
