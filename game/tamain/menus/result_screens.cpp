// The result screens after a paid qualifying run, race or championship:
// the loader that lays out the shared work record and loads the trophy, the
// race prize screen that slides its lines in and pays the prize into the
// credits, and the championship screen with the trophy flying in. Each
// screen is a timeline on its own frame counter.
#include "game/common/engine/files_lib.h"
#include "game/common/menus/menu_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/hooks/results.h"
#include "game/tamain/menus/menu_cells.h"
#include "game/tamain/menus/new_car_record.h"
#include "game/tamain/menus/result_screen_work.h"
#include "game/tamain/menus/trophy_motion.h"
#include "runtime/hooks.h"
#include "runtime/log.h"
#include "runtime/mem.h"

namespace {

constexpr uint32_t kW = kResultWork;

// The texts and tables of the executable's data.
constexpr uint32_t kAmountPalettes = 0x80091a4c;  // signed byte by colour phase
constexpr uint32_t kPlacePalettes = 0x80091b6c;   // 3 rows of 4 signed bytes, by place
constexpr uint32_t kPlaceTexts = 0x80091a30;      // text address by place
constexpr uint32_t kPoleText = 0x800bcd40, kSecondLine = 0x800bcd31, kAmountLabel = 0x800bcd66;
constexpr uint32_t kPrompt = 0x800bcc3c;
constexpr uint32_t kTitle = 0x800bcd19, kChampionTitle = 0x800bcd69;
constexpr uint32_t kChampLine1 = 0x800bcbbc, kChampLine2 = 0x800bcbca;
constexpr uint32_t kLoaderNote = 0x8008cb60, kTrophyKey = 0x8008cb74;
constexpr uint32_t kRamEnd = 0x80000000 + kRamSize;

constexpr int32_t kPlacePaletteRows = 3;
constexpr uint32_t kPlainPalette = 3;

// The race prize screen's timeline.
constexpr int32_t kPlaceStep = 54, kPrizeStep = 66, kLineStep = 78, kCreditsStep = 90;
constexpr int32_t kPayIn = 130, kPaidIn = 131, kPromptStep = 170;
constexpr int32_t kTicksPerRaise = 11;
// The championship screen's.
constexpr int32_t kChampLine1Step = 30, kChampLine2Step = 42, kChampPromptStep = 90;

constexpr uint32_t kFxLine = 1, kFxConfirm = 4, kFxTick = 31, kFxPaid = 33;
constexpr uint32_t kButtonsNotDirections = 0xff0f, kButtonsFast = 0x6000, kButtonsFinish = 0x9000;
constexpr uint32_t kMusicChampion = 19, kMusicWin = 20, kMusicPlace = 21;
constexpr uint32_t kNewCarColour = 17;

constexpr uint32_t kTrophy = kW + kRsTrophy;

int16_t s16(uint32_t v) { return int16_t(v); }

// The next screen after a press: the new-car screen set up for the
// follow-on screen when a prize car was won, else the follow-on screen.
uint32_t after_prize_car(CPU* cpu, uint32_t setup_ra) {
  if ((lbu(kW + kRsFlags) & kRsPrizeCar) == 0) return kFollowOnScreen;
  CALL_RA(tamain_8003cbec, setup_ra, kW + kRsNewCar, 0, kFollowOnScreen, kNewCarColour, 0);
  return kNewCarScreen;
}

// The trophy's archive entry `index` fits below the end of RAM at `dest`;
// a directory that says otherwise is logged.
bool entry_fits(uint32_t index, uint32_t dest, const char* what) {
  const uint32_t entry = kW + kArcEntries + kArcEntryBytes * index;
  const uint32_t stored = lw(entry + kArcEntryStored), size = lw(entry + kArcEntrySize);
  const uint32_t room = kRamEnd - dest;
  if (stored <= room && size <= room) return true;
  rt_log(0,
         "trophy archive: the %s (entry %u, %u bytes stored, %u expanded) runs past the end of "
         "RAM; not loaded",
         what, index, stored, size);
  return false;
}

}  // namespace

// One line sliding in from the right and brightening over 8 steps: the
// text a3 at (a1, a2) into entry a0, palette index stack +16 (negative: a
// numeric text in the amounts' phase colour), brightness +20, step +24.
void tamain_80034210(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t sp0 = cpu->sp();
  const uint32_t e = cpu->a0(), x = cpu->a1(), y = cpu->a2(), text = cpu->a3();
  const int32_t palette = int32_t(lw(sp0 + 16)), b = int32_t(lw(sp0 + 20)),
                step = int32_t(lw(sp0 + 24));
  GuestFrame<{.size = 40, .ra_at = 32}> f(cpu);
  const int32_t n = 8 - (step > 8 ? 8 : step);
  const uint32_t xs = x + uint32_t(18 * n);
  const uint32_t lit = uint32_t((b - int32_t(quot_s(uint32_t(n * b), 8))) >> 1);
  uint32_t r;
  if (palette < 0) {
    const uint32_t index =
        uint32_t(int32_t(int8_t(lbu(kAmountPalettes + lbu(kW + kRsPrizePhase)))));
    CALL_RA(tamain_8006c854, 0x800342b0, CALL_RA(tamain_80035360, 0x800342a8, index, lit));
    r = CALL_RA(tamain_80036030, 0x800342cc, e, xs, y, text, 3);
  } else {
    CALL_RA(tamain_8006c854, 0x800342e4,
            CALL_RA(tamain_80035360, 0x800342dc, uint32_t(palette), lit));
    r = CALL_RA(tamain_8006c9f0, 0x800342f8, e, xs, y, text);
  }
  ret(cpu, r);
  f.leave();
}

// The value a0 written with thousands commas (a leading '-' when negative)
// into a1, 0-terminated.
void tamain_80034314(CPU* cpu) {
  charge(cpu, 30);
  const int32_t v = int32_t(cpu->a0());
  const uint32_t out = cpu->a1();
  // The magnitude unsigned, so that the most negative value keeps its digits.
  uint32_t m = v < 0 ? 0u - uint32_t(v) : uint32_t(v);
  char held[32];
  uint32_t n = 0;
  if (m == 0) held[n++] = '0';
  for (uint32_t digits = 0; m != 0 && digits < 16; ++digits) {
    held[n++] = char('0' + m % 10);
    m /= 10;
    if (m != 0 && digits % 3 == 2) held[n++] = ',';
    loop_edge(cpu, 20, 0x80034314);
  }
  uint32_t p = out;
  if (v < 0) sb(p++, '-');
  while (n > 0) sb(p++, uint8_t(held[--n]));
  sb(p, 0);
}

// The race prize screen's frame: the lines' sounds on their steps, the
// pay-in at step 130 and the press at 170 that pushes the next screen
// (v0 = 3); the colour phase on every frame.
void tamain_80034438(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 40, .ra_at = 32}> f(cpu);
  CALL_RA(tamain_8003a2cc, 0x80034464);
  const uint32_t mw = lw(kTamainMenuLib.menu_cell);
  uint32_t result = 0;
  if (lbu(mw + kMenuInputLive) != 0) {
    const int32_t t = s16(lhu(kW + kRsPrizeTimer));
    if (t == kPlaceStep || t == kPrizeStep || t == kLineStep || t == kCreditsStep) {
      CALL_RA(tamain_80035740, 0x800345dc, kFxLine);
      sh(kW + kRsPrizeTimer, uint32_t(t + 1));
    } else if (t == kPayIn) {
      const uint32_t r = lw(kW + kRsPrize) - lw(kW + kRsStep);
      sw(kW + kRsPrize, r);
      if (int32_t(r) >= 0) {
        CALL_RA(tamain_80035740, 0x80034548, kFxTick + (lbu(kW + kRsPrizePhase) & 1));
        const uint32_t tick = (lhu(kW + kRsTick) + 1) & 0xFFFF;
        sh(kW + kRsTick, tick);
        const uint32_t raise = (lhu(mw + kMenuPad1 + kPadHeld) & kButtonsFast) != 0 ? 50 : 1;
        if (s16(tick) >= kTicksPerRaise) {
          sh(kW + kRsTick, 0);
          sw(kW + kRsStep, lw(kW + kRsStep) + raise);
        }
        if (lhu(mw + kMenuPad1 + kPadPressed) & kButtonsFinish)
          sw(kW + kRsPrize, lw(kW + kRsStep) - 1);
      } else {
        sw(kW + kRsPrize, 0);
        sh(kW + kRsPrizeTimer, uint32_t(kPaidIn));
        CALL_RA(tamain_80035740, 0x80034528, kFxPaid);
      }
    } else if (t == kPromptStep) {
      if (lhu(mw + kMenuPad1 + kPadPressed) & kButtonsNotDirections) {
        const uint32_t next = (lbu(kW + kRsFlags) & kRsChampion) != 0
                                  ? kChampionScreen
                                  : after_prize_car(cpu, 0x80034638);
        CALL_RA(tamain_800352a4, 0x80034658, next);
        result = 3;
        CALL_RA(tamain_80035740, 0x80034660, kFxConfirm);
      }
    } else {
      sh(kW + kRsPrizeTimer, uint32_t(t + 1));
    }
  }
  const uint32_t phase = (lbu(kW + kRsPrizePhase) + 1) & 0xFF;
  sb(kW + kRsPrizePhase, (phase & 0xFC) != 0 ? 0 : phase);
  ret(cpu, result);
  f.leave();
}

// One amount line: the label a3's palette, brightness stack +16, the value
// +20 with commas right-aligned against the label as one block centred on
// x + 160 and laid out for the width +24, at +28 below y, slide step +32.
void tamain_800346b8(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t sp0 = cpu->sp();
  const uint32_t e = cpu->a0(), x = cpu->a1(), y = cpu->a2(), label = cpu->a3();
  const uint32_t b = lw(sp0 + 16), value = lw(sp0 + 20), width = lw(sp0 + 24), below = lw(sp0 + 28);
  const uint32_t step = lw(sp0 + 32);
  GuestFrame<{.size = 72, .ra_at = 64}> f(cpu);
  const uint32_t buf = f.sp() + 32;
  CALL_RA(tamain_8006c770, 0x8003470c, 3);
  CALL_RA(tamain_80034314, 0x80034718, value, buf);
  const uint32_t w = CALL_RA(tamain_80035f88, 0x80034724, 3, buf);
  const uint32_t lw_ = CALL_RA(tamain_8006c8e0, 0x8003473c, 3, kAmountLabel);
  const uint32_t h = uint32_t(int32_t(lw_ + 8 + width) >> 1);
  CALL_RA(tamain_80034210, 0x8003477c, e, x + h - w + 160, y + below, buf, 0xFFFFFFFF, b, step);
  CALL_RA(tamain_80034210, 0x800347a4, e, x + 160 - h, y + below, kAmountLabel, label, b, step);
  f.leave();
}

// The race prize screen's drawing into entry a0 at (a1, a2), brightness
// stack +16: the place line, the prize and credit lines, the second line
// and, from step 170, the prompt.
void tamain_800347d4_orig(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t e = cpu->a0(), x = cpu->a1(), y = cpu->a2(), b = arg<4>(cpu);
  GuestFrame<{.size = 64, .ra_at = 56}> f(cpu);
  CALL_RA(tamain_8006c840, 0x80034814, 0);
  const uint32_t phase = lbu(kW + kRsPrizePhase);
  const int32_t place = int8_t(lbu(kW + kRsPlace));
  const uint32_t c = uint32_t(int32_t(int8_t(lbu(kAmountPalettes + phase))));
  uint32_t p = kPlainPalette;
  if (place >= 0 && place < kPlacePaletteRows)
    p = uint32_t(int32_t(int8_t(lbu(kPlacePalettes + 4 * uint32_t(place) + phase))));
  const int32_t t = s16(lhu(kW + kRsPrizeTimer));
  const uint32_t prize = lw(kW + kRsPrize);
  if (t > kPrizeStep - 1)
    CALL_RA(tamain_800346b8, 0x800348a4, e, x, y, c, b, prize,
            uint32_t(int32_t(s16(lhu(kW + kRsPrizeWidth)))), 92, uint32_t(t - kPrizeStep));
  if (t >= kCreditsStep)
    CALL_RA(tamain_800346b8, 0x800348f0, e, x, y, c, b, lw(kW + kRsCredits) - prize,
            uint32_t(int32_t(s16(lhu(kW + kRsCreditsWidth)))), 158, uint32_t(t - kCreditsStep));
  if (t > kPlaceStep - 1) {
    const uint32_t text =
        (lbu(kW + kRsKind) == 0 && place == 0) ? kPoleText : lw(kPlaceTexts + 4 * uint32_t(place));
    // Measured in size 3 but drawn in the size in force.
    const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, 0x80034940, 3, text));
    CALL_RA(tamain_80034210, 0x80034968, e, x + 160 - uint32_t(w >> 1), y + 64, text, p, b,
            uint32_t(t - kPlaceStep));
  }
  CALL_RA(tamain_8006c770, 0x80034970, 2);
  if (t > kLineStep - 1) {
    const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, 0x80034994, 2, kSecondLine));
    CALL_RA(tamain_80034210, 0x800349c0, e, x + 160 - uint32_t(w >> 1), y + 136, kSecondLine,
            kPlainPalette, b, uint32_t(t - kLineStep));
  }
  if (t > kPromptStep - 1) {
    CALL_RA(tamain_8006c854, 0x800349e4,
            CALL_RA(tamain_80035504, 0x800349dc, uint32_t(int32_t(b) >> 1)));
    const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, 0x800349f8, 2, kPrompt));
    CALL_RA(tamain_8006c9f0, 0x80034a14, e, x + 160 - uint32_t(w >> 1), y + 204, kPrompt);
  }
  ret(cpu, 0);
  f.leave();
}

// the race prize screen drawing's entry: the HD screens note the work record
void tamain_800347d4(CPU* cpu) {
  hook_stub(cpu, hook_race_prize, tamain_800347d4_orig, HookGate::kOffInBothModes);
}

// The race prize screen's start: its title and music by the result, the
// amounts' widths, the credits before the prize, the pay-in from 1.
void tamain_80034a44(CPU* cpu) {
  charge(cpu, 40);
  GuestFrame<{.size = 64, .ra_at = 56, .s_at = 48, .s_count = 2}> f(cpu);
  const uint32_t buf = f.sp() + 16;
  sh(kW + kRsPrizeTimer, 0);
  const bool champion = (lbu(kW + kRsFlags) & kRsChampion) != 0;
  sw(kPrizeScreen + kScreenTitle, champion ? kChampionTitle : kTitle);
  const uint32_t music =
      champion ? kMusicChampion : (lbu(kW + kRsPlace) == 0 ? kMusicWin : kMusicPlace);
  CALL_RA(tamain_8003a244, 0x80034aa8, music);
  CALL_RA(tamain_80034314, 0x80034ab8, lw(kW + kRsPrize), buf);
  sh(kW + kRsPrizeWidth, CALL_RA(tamain_80035f88, 0x80034ac4, 3, buf));
  CALL_RA(tamain_80034314, 0x80034adc, lw(kW + kRsCredits), buf);
  sh(kW + kRsCreditsWidth, CALL_RA(tamain_80035f88, 0x80034ae8, 3, buf));
  sw(kW + kRsBefore, lw(kW + kRsCredits) - lw(kW + kRsPrize));
  CALL_RA(tamain_80034314, 0x80034b14, lw(kW + kRsBefore), buf);
  const uint32_t w = CALL_RA(tamain_80035f88, 0x80034b20, 3, buf);
  if (int32_t(w) > s16(lhu(kW + kRsCreditsWidth))) sh(kW + kRsCreditsWidth, w);
  sw(kW + kRsStep, 1);
  sh(kW + kRsTick, 0);
  ret(cpu, 0);
  f.leave();
}

// The championship screen's frame: the trophy stepped every frame, the
// lines' sounds, the press from step 90 that pushes the next screen (v0 =
// 3), the colour phase.
void tamain_80034b60(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 40, .ra_at = 32}> f(cpu);
  CALL_RA(tamain_8003a2cc, 0x80034b80);
  CALL_RA(tamain_8003d1a8, 0x80034b94, kTrophy, 1);
  const uint32_t mw = lw(kTamainMenuLib.menu_cell);
  uint32_t result = 0;
  if (lbu(mw + kMenuInputLive) != 0) {
    const int32_t t = s16(lhu(kW + kRsChampTimer));
    if (t == kChampLine1Step || t == kChampLine2Step) {
      CALL_RA(tamain_80035740, 0x80034c5c, kFxLine);
      sh(kW + kRsChampTimer, uint32_t(t + 1));
    } else if (t == kChampPromptStep) {
      if (lhu(mw + kMenuPad1 + kPadPressed) & kButtonsNotDirections) {
        CALL_RA(tamain_800352a4, 0x80034c44, after_prize_car(cpu, 0x80034c24));
        result = 3;
        CALL_RA(tamain_80035740, 0x80034c4c, kFxConfirm);
      }
    } else {
      sh(kW + kRsChampTimer, uint32_t(t + 1));
    }
  }
  sh(kW + kRsChampPhase, (lhu(kW + kRsChampPhase) + 1) & 3);
  ret(cpu, result);
  f.leave();
}

// The championship screen's drawing into entry a0 at (a1, a2), brightness
// stack +16: the two lines, the prompt from step 90, the trophy and the
// gradient backdrop far behind.
void tamain_80034c98_orig(CPU* cpu) {
  charge(cpu, 60);
  const uint32_t e = cpu->a0(), x = cpu->a1(), y = cpu->a2(), b = arg<4>(cpu);
  GuestFrame<{.size = 72, .ra_at = 64}> f(cpu);
  CALL_RA(tamain_8006c770, 0x80034cd8, 3);
  CALL_RA(tamain_8006c840, 0x80034ce0, 2);
  const uint32_t q = uint32_t(
      int32_t(int8_t(lbu(kPlacePalettes + uint32_t(int32_t(s16(lhu(kW + kRsChampPhase))))))));
  const int32_t t = s16(lhu(kW + kRsChampTimer));
  if (t >= kChampLine1Step) {
    const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, 0x80034d24, 3, kChampLine1));
    CALL_RA(tamain_80034210, 0x80034d4c, e, x + 160 - uint32_t(w >> 1), y + 112, kChampLine1, q, b,
            uint32_t(t - kChampLine1Step));
  }
  if (t >= kChampLine2Step) {
    const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, 0x80034d74, 3, kChampLine2));
    CALL_RA(tamain_80034210, 0x80034d9c, e, x + 160 - uint32_t(w >> 1), y + 136, kChampLine2, q, b,
            uint32_t(t - kChampLine2Step));
  }
  if (t >= kChampPromptStep) {
    CALL_RA(tamain_8006c770, 0x80034dbc, 2);
    CALL_RA(tamain_8006c854, 0x80034dcc,
            CALL_RA(tamain_80035504, 0x80034dc4, uint32_t(int32_t(b) >> 1)));
    const int32_t w = int32_t(CALL_RA(tamain_8006c8e0, 0x80034de0, 2, kPrompt));
    CALL_RA(tamain_8006c9f0, 0x80034dfc, e, x + 160 - uint32_t(w >> 1), y + 204, kPrompt);
  }
  CALL_RA(tamain_8003d23c, 0x80034e5c, kTrophy, e, x + 160, y + 106, 90000, kTrophyModelFile, 8, 36,
          8, 101, 540, 192, 96);
  CALL_RA(tamain_8003b74c, 0x80034ea0, e + 16000, x, y, 320, 240, b, 0, 64, 128, 64, 32, 32);
  ret(cpu, 0);
  f.leave();
}

// the championship screen drawing's entry: the HD screens note the work record
void tamain_80034c98(CPU* cpu) {
  hook_stub(cpu, hook_champion, tamain_80034c98_orig, HookGate::kOffInBothModes);
}

// The championship screen's start: the trophy started for its fly-in and
// tilted by 1/32 of a turn.
void tamain_80034ed0(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  sh(kW + kRsChampTimer, 0);
  CALL_RA(tamain_8003d170, 0x80034ef4, kTrophy);
  sh(kTrophy + kTrophyAngleZ, lhu(kTrophy + kTrophyAngleZ) + 128);
  ret(cpu, 0);
  f.leave();
}

// The result loader: a0 kind, a1 place, a2 prize, a3 credits after it,
// stack +16 flags. Nothing after a qualifying run without a prize; with a
// won championship the trophy's model and textures are loaded first; the
// screens then run from the race prize screen between two stops of the CD
// music.
void tamain_80034f24_orig(CPU* cpu) {
  charge(cpu, 40);
  const uint32_t kind = cpu->a0(), place = cpu->a1(), prize = cpu->a2(), credits = cpu->a3();
  const uint32_t flags = arg<4>(cpu);
  GuestFrame<{.size = 48, .ra_at = 40, .s_at = 28, .s_count = 3}> f(cpu);
  const uint32_t sector = f.sp() + 24;  // receives the archive's first sector
  CALL_RA(tamain_8008b840, 0x80034f6c, kLoaderNote);
  if (kind == 0 && prize == 0) {
    f.leave();
    return;
  }
  if (flags & kRsChampion) {
    CALL_RA(tamain_80070170, 0x80034fa4, 0x80);
    uint32_t name = CALL_RA(tamain_8007bbec, 0x80034fb4, kTrophyKey);
    CALL_RA(tamain_8006ad00, 0x80034fc8, name, sector, kW, 0x1000);
    // A directory whose entries would not fit loads nothing more; the
    // screens run all the same.
    if (entry_fits(kTrophyModelEntry, kTrophyModelFile, "model") &&
        entry_fits(kTrophyTextureEntry, kTrophyTextureFile, "textures")) {
      name = CALL_RA(tamain_8007bbec, 0x80034fd4, kTrophyKey);
      CALL_RA(tamain_8006ae3c, 0x80034ffc, name, kW, lw(sector), kTrophyModelEntry,
              kTrophyModelFile, 0);
      name = CALL_RA(tamain_8007bbec, 0x80035004, kTrophyKey);
      CALL_RA(tamain_8006ae3c, 0x80035020, name, kW, lw(sector), kTrophyTextureEntry,
              kTrophyTextureFile, 0);
      CALL_RA(tamain_80070ea0, 0x8003502c, kTrophyTextureFile, 8);
      for (int32_t i = 0; i < int32_t(int16_t(lhu(kTrophyTextureFile + 14))); ++i) {
        CALL_RA(tamain_80070f04, 0x80035054, kTrophyTextureFile, (uint32_t(4 * i) << 6) | 0x24,
                uint32_t(i));
        loop_edge(cpu, 12, 0x80035054);
      }
      CALL_RA(tamain_8003d2fc, 0x80035074, kTrophyModelFile, 8);
    }
  }
  sb(kW + kRsKind, kind);
  sb(kW + kRsPlace, place);
  sw(kW + kRsPrize, prize);
  sw(kW + kRsCredits, credits);
  sb(kW + kRsFlags, flags);
  sw(kTamainMenuLib.root_cell, kPrizeScreen);
  CALL_RA(tamain_8003a604, 0x800350b0, kTamainMenuLib.menu_work, kLauncherScreen);
  CALL_RA(tamain_8006efbc, 0x800350b8);
  CALL_RA(tamain_800701c4, 0x800350c0, 1);
  CALL_RA(tamain_8003a6e8, 0x800350c8);
  CALL_RA(tamain_800701c4, 0x800350d0, 1);
  f.leave();
}

// the result loader's entry: the HD screens see the run
void tamain_80034f24(CPU* cpu) {
  hook_stub(cpu, hook_race_prize_run, tamain_80034f24_orig, HookGate::kOffInBothModes);
}
