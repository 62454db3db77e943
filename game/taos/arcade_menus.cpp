// The arcade menus: the arcade menu at the root of the course-pick branch
// (three arcade modes, card load and save, the sixth mode), the difficulty
// screen of mode 0 and the maker screen, which leads on to the car screen.
// The arcade menu music plays from the arcade menu to the maker screen,
// which plays its own sequence.
#include "game/taos/arcade_choices.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/taos/showroom.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kArcadeMenu = 0x8004e1a4, kDifficultyMenu = 0x8004e22c, kMakerMenu = 0x8004e204;
constexpr uint32_t kRowColours = kModeTitleColours;  // palette index per drawn row
constexpr uint32_t kMakerExtra = 0x8004e1bc;
constexpr uint32_t kMakerFrameLeft = 0x8004de28, kMakerFrameRight = 0x8004ded8;
constexpr uint32_t kLastItem = 0x80076390;      // signed byte
constexpr uint32_t kCardDirection = 0x80076394;  // 0 after item 3, 1 after item 4
constexpr uint32_t kItemTable = 0x8004c1d0;     // eight code addresses, for r = -2 .. 5

constexpr uint32_t kDifficultyScreen = 0x8004e410, kCardScreen = 0x8004dd3c, kModeSixScreen = 0x8004ebb8;

// The memory-card request the arcade menu leaves in CardWork.
constexpr uint32_t kCardWork = 0x801a802c, kCardBuffer = 0x8018902c;
constexpr uint32_t kCardSaveName = 0x8004bf78, kCardRequestList = 0x8004bf88;
constexpr uint32_t kCardKind = 4, kCardFlag = 8, kCardDir = 9, kCardName = 12, kCardList = 16,
                   kCardDraw = 1196;
constexpr uint32_t kCardKindValue = 5;
constexpr uint32_t kCardFrameCallback = 0x8007aadc;
constexpr uint32_t kMusicKeep = 0x80019ac0, kCardDrawCallback = 0x80019b0c;

constexpr uint32_t kSoundLeave = 2, kSoundTaken = 4, kSoundRefused = 6;
constexpr uint32_t kActNone = 0, kActBack = 1, kActPushed = 3;
constexpr uint32_t kMusicSequence = 1;

void sound(CPU* cpu, uint32_t effect) { CALL_RA(taos_8001409c, kCallRa, effect); }

// The backdrop in grey at half the brightness, into entry e.
void backdrop(CPU* cpu, uint32_t e, uint32_t x, uint32_t y, uint32_t b) {
  uint32_t g = b / 2;
  CALL_RA(taos_80018080, kCallRa, e, x, y, g, g, g);
}

// The list input on menu through its hooked stub with port 1's record, or
// kListNothing while input waits.
uint32_t list_input(CPU* cpu, uint32_t menu, bool& live) {
  uint32_t mw = lw(kCurrentMenuWork);
  live = lbu(mw + kMenuInputLive) != 0;
  if (!live) return kListNothing;
  return CALL_RA(taos_80022af0, kCallRa, menu, mw + kMenuPad1);
}

// Arcade mode m (0, 1 or 2) chosen: its first screen pushed with the
// mode's title colour; the item kept for the resume's music.
uint32_t mode_screen(CPU* cpu, uint32_t mode, uint32_t screen) {
  sound(cpu, kSoundTaken);
  sb(kArcadeMode, mode);
  CALL_RA(taos_80013c00, kCallRa, screen);
  give_mode_title_colour(mode);
  sb(kLastItem, mode);
  return kActPushed;
}

// Card load (direction 0, item 3) or save (1, item 4): the request filled
// with the music kept going, the card screen pushed.
uint32_t card_screen(CPU* cpu, uint32_t direction) {
  sb(kCardDirection, direction);
  sound(cpu, kSoundTaken);
  CALL_RA(taos_8001760c, kCallRa, direction == 0 ? 1 : 0, kMusicKeep, kCardDrawCallback);
  CALL_RA(taos_80013c00, kCallRa, kCardScreen);
  return kActPushed;
}

}  // namespace

// fills CardWork's request: direction a0, the per-frame callback a1 and the
// card screen's draw callback a2
void taos_8001760c(CPU* cpu) {
  charge(cpu, 24);
  sw(kCardWork, kCardBuffer);
  sw(kCardWork + kCardKind, kCardKindValue);
  sb(kCardWork + kCardFlag, 0);
  sb(kCardWork + kCardDir, cpu->a0());
  sw(kCardWork + kCardName, kCardSaveName);
  for (uint32_t i = 0; i < 6; ++i) sw(kCardWork + kCardList + 4 * i, lw(kCardRequestList + 4 * i));
  sb(kCardWork + kCardList + 24, lbu(kCardRequestList + 24));
  sw(kCardWork + kCardDraw, cpu->a2());
  sw(kCardFrameCallback, cpu->a1());
}

// a 12-pixel square of palette colour a3 at brightness (stack) with a black
// border, its corner at (a1, a2), into entry a0
void taos_80019980(CPU* cpu) {
  charge(cpu, 20);
  uint32_t b = arg<4>(cpu);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 24, .s_count = 2}> f(cpu);
  uint32_t e = cpu->a0();
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2());
  uint32_t corners = f.sp() + 16;
  auto square = [&](int32_t from, int32_t to, uint32_t colour) {
    sw(corners, (uint32_t(x + from) & 0xFFFF) | uint32_t(y + from) << 16);
    sw(corners + 4, (uint32_t(x + to) & 0xFFFF) | uint32_t(y + to) << 16);
    CALL_RA(taos_8002a074, kCallRa, e, corners, colour);
  };
  square(1, 12, CALL_RA(taos_80013cbc, kCallRa, cpu->a3(), b));
  square(0, 13, 0);
  f.leave();
}

// the memory-card screen's draw callback from the arcade menu: the backdrop
// tinted blue after a load request, red after a save request
void taos_80019b0c(CPU* cpu) {
  charge(cpu, 20);
  // The backdrop's green and blue go at sp + 16 and + 20.
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 24, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a0(), cpu->s(1) = cpu->a1(), cpu->s(2) = cpu->a2(), cpu->s(3) = cpu->a3();
  CALL_RA(taos_80019ac0, kCallRa);
  uint32_t b = cpu->s(3);
  uint32_t quarter = b / 4, strong = b / 2 - b / 8;
  bool load = lbu(kCardDirection) == 0;
  CALL_RA(taos_80018080, kCallRa, cpu->s(0), cpu->s(1), cpu->s(2), load ? quarter : strong, quarter,
          load ? strong : quarter);
  f.leave();
}

// the arcade menu's input: a mode's first screen, the card screen or back
void taos_80019bb4(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  auto done = [&](uint32_t v) {
    f.leave();
    ret(cpu, v);
  };
  CALL_RA(taos_80019ac0, kCallRa);
  bool live;
  uint32_t r = list_input(cpu, kArcadeMenu, live);
  if (!live) return done(kActNone);
  if (r + 2 > 7) {
    sound(cpu, kSoundRefused);
    return done(kActNone);
  }
  uint32_t body = lw(kItemTable + 4 * (r + 2));
  switch (body) {
    case 0x80019c1c:
      CALL_RA(taos_80019a8c, kCallRa);
      sound(cpu, kSoundLeave);
      return done(kActBack);
    case 0x80019d68: return done(kActNone);
    case 0x80019c34: return done(mode_screen(cpu, 0, kDifficultyScreen));
    case 0x80019c64: return done(mode_screen(cpu, 1, kMakerScreen));
    case 0x80019c98: return done(mode_screen(cpu, 2, kTwoPlayerScreen));
    case 0x80019ccc: return done(card_screen(cpu, 0));
    case 0x80019ce4: return done(card_screen(cpu, 1));
    case 0x80019d2c:
      sound(cpu, kSoundTaken);
      CALL_RA(taos_80013c00, kCallRa, kModeSixScreen);
      sb(kArcadeMode, 6);
      sb(kLastItem, 5);
      return done(kActPushed);
    default: f.leave(); rt_jump(cpu, body); return;
  }
}

// the arcade menu's drawing: the list, a colour square beside each row and
// the backdrop
void taos_80019d80(CPU* cpu) {
  charge(cpu, 24);
  uint32_t b = arg<4>(cpu);
  // The MenuRowList after the drawer's four stack arguments.
  GuestFrame<{.size = 200, .ra_at = 196, .s_at = 180, .s_count = 4}> f(cpu);
  uint32_t rows = f.sp() + 32;
  cpu->s(0) = cpu->a0(), cpu->s(1) = cpu->a1(), cpu->s(2) = cpu->a2(), cpu->s(3) = b;
  CALL_RA(taos_80022bcc, kCallRa, cpu->a0() + 4, kArcadeMenu, 160 + cpu->a1(), 56 + cpu->a2(), cpu->a3(), b, 1,
          rows);
  for (uint32_t j = 0; j < kRowsMax && lbu(rows + kRowsIndex + j) != kRowsEnd; ++j) {
    uint32_t y = uint32_t(int32_t(int16_t(lhu(rows + kRowsY + 2 * j))) + 5);
    CALL_RA(taos_80019980, kCallRa, cpu->s(0), 48 + cpu->s(1), y, lbu(kRowColours + j), cpu->s(3));
    loop_edge(cpu, 14, 0x80019d80);
  }
  backdrop(cpu, cpu->s(0) + 8, cpu->s(1), cpu->s(2), cpu->s(3));
  f.leave();
}

// the arcade menu's init: its music and a fresh list
void taos_80019e7c(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_80019a48, kCallRa);
  CALL_RA(taos_80022a18, kCallRa, kArcadeMenu);
  f.leave();
  ret(cpu, 0);
}

// the arcade menu's resume: its music again after the screens that stopped
// it; v0 = -1
void taos_80019eac(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  int32_t last = int8_t(lbu(kLastItem));
  if (last == 1 || last == 2) CALL_RA(taos_80019a48, kCallRa);
  f.leave();
  ret(cpu, 0xFFFFFFFFu);
}

// the difficulty screen's input: a difficulty pushes the maker screen
void taos_80019eec(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  auto done = [&](uint32_t v) {
    f.leave();
    ret(cpu, v);
  };
  CALL_RA(taos_80019ac0, kCallRa);
  bool live;
  uint32_t r = list_input(cpu, kDifficultyMenu, live);
  if (r == kListNothing) return done(kActNone);
  if (r == kListBack) {
    sound(cpu, kSoundLeave);
    return done(kActBack);
  }
  sound(cpu, kSoundTaken);
  sb(kDifficulty, r);
  CALL_RA(taos_80013c00, kCallRa, kMakerScreen);
  done(kActPushed);
}

// the difficulty screen's drawing: the list and the backdrop
void taos_80019f88(CPU* cpu) {
  charge(cpu, 16);
  uint32_t b = arg<4>(cpu);
  GuestFrame<{.size = 200, .ra_at = 196, .s_at = 180, .s_count = 4}> f(cpu);
  cpu->s(0) = cpu->a0(), cpu->s(1) = cpu->a1(), cpu->s(2) = cpu->a2(), cpu->s(3) = b;
  CALL_RA(taos_80022bcc, kCallRa, cpu->a0(), kDifficultyMenu, 160 + cpu->a1(), 88 + cpu->a2(), cpu->a3(), b,
          1, f.sp() + 32);
  backdrop(cpu, cpu->s(0) + 8, cpu->s(1), cpu->s(2), cpu->s(3));
  f.leave();
}

// the difficulty screen's init: a fresh list with the cursor on item 1
void taos_8001a020(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_80022a18, kCallRa, kDifficultyMenu);
  CALL_RA(taos_80022a88, kCallRa, kDifficultyMenu, 1);
  f.leave();
  ret(cpu, 0);
}

// the difficulty screen's resume: the arcade music again, which the maker
// screen stopped
void taos_8001a05c(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_80019a48, kCallRa);
  f.leave();
  ret(cpu, 0);
}

// the maker screen's input: a maker pushes the car screen with its cars
void taos_8001a088(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  auto done = [&](uint32_t v) {
    f.leave();
    ret(cpu, v);
  };
  bool live;
  uint32_t r = list_input(cpu, kMakerMenu, live);
  if (r == kListNothing) return done(kActNone);
  if (r == kListBack) {
    CALL_RA(taos_800125ec, kCallRa);
    sound(cpu, kSoundLeave);
    return done(kActBack);
  }
  sound(cpu, kSoundTaken);
  sb(kChoiceMaker, r);
  CALL_RA(taos_80013c00, kCallRa, kCarScreen);
  sb(kCarList + kSelCount, lbu(kMakerCarCounts + r));
  done(kActPushed);
}

// the maker screen's drawing: the list and, while the extras are on, item
// 1's two-part picture centred on its row
void taos_8001a13c(CPU* cpu) {
  charge(cpu, 20);
  uint32_t b = arg<4>(cpu);
  GuestFrame<{.size = 192, .ra_at = 184, .s_at = 180, .s_count = 1}> f(cpu);
  uint32_t rows = f.sp() + 32;
  cpu->s(0) = cpu->a0();
  CALL_RA(taos_80022bcc, kCallRa, cpu->a0(), kMakerMenu, 160 + cpu->a1(), 60 + cpu->a2(), cpu->a3(), b, 1,
          rows);
  if (lbu(kTaosEntryMode) == 0) {
    for (uint32_t j = 0; j < kRowsMax && lbu(rows + kRowsIndex + j) != kRowsEnd; ++j) {
      if (lbu(rows + kRowsIndex + j) != 1) continue;
      int32_t x = int16_t(lhu(rows + kRowsX + 2 * j)), y = int16_t(lhu(rows + kRowsY + 2 * j));
      uint32_t g = lbu(rows + kRowsGrey + j);
      if (int8_t(lbu(kMakerMenu + kGenCursor)) == 1) g = CALL_RA(taos_80013f2c, kCallRa, 0, g);
      int32_t w1 = int16_t(lhu(kMakerFrameLeft + 8)), w2 = int16_t(lhu(kMakerFrameRight + 8));
      CALL_RA(taos_8001e500, kCallRa, kMakerFrameLeft, cpu->s(0) + 4, uint32_t(x - (w1 + w2) / 2),
              uint32_t(y), g);
      CALL_RA(taos_8001e500, kCallRa, kMakerFrameRight, cpu->s(0) + 4, uint32_t(x - (w2 - w1) / 2),
              uint32_t(y), g);
    }
  }
  f.leave();
}

// the maker screen's init: the arcade music gives way to the sequence; six
// makers and one per open bonus maker
void taos_8001a29c(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_80019a8c, kCallRa);
  if (lbu(kTaosEntryMode) == 0) sb(kMakerExtra, 8);
  sb(kMakerMenu, 6 + CALL_RA(taos_80023c60, kCallRa));
  CALL_RA(taos_80012654, kCallRa, kMusicSequence);
  CALL_RA(taos_80022a18, kCallRa, kMakerMenu);
  f.leave();
  ret(cpu, 0);
}
