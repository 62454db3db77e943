// tamenu's own look-ups for its car screens: the level behind a figure bar,
// the figures a part record gives a garage car, the game data file's wide
// lists, the byte map with letter keys, the texts of a data record by code
// and letter, and the width of a text in a font with pair spacing.
#include "game/common/cars/garage_car.h"
#include "game/common/cars/step_scale.h"
#include "game/tamenu/library/font_record.h"
#include "game/tamenu/library/text_block.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace {

// The part figures' action table: one case address per part kind from 17.
constexpr uint32_t kFigureActions = 0x80055c40;
constexpr uint32_t kFigureFirstKind = 17;
constexpr uint32_t kFigureKinds = 19;
constexpr uint32_t kFigureActionCount = 8;  // A .. H
// The routine's extent: its cases lie inside it.
constexpr uint32_t kFiguresAt = 0x80031b98, kFiguresEnd = 0x80031ec4;

// The game data file's list of 16-bit strings, through its header word.
constexpr uint32_t kGameDataWideList = 0x800a8908;

enum FigureAction { kFigA, kFigB, kFigC, kFigD, kFigE, kFigF, kFigG, kFigH };

// The action of part kind `kind` (17 .. 35): the table's case addresses
// ranked, lowest first, as actions A to H. A table that does not hold
// exactly eight cases inside the routine stops the program with its values.
FigureAction figure_action(uint32_t kind) {
  std::array<uint32_t, kFigureKinds> cases{};
  for (uint32_t i = 0; i < kFigureKinds; ++i) cases[i] = lw(kFigureActions + 4 * i);
  std::array<uint32_t, kFigureKinds> ranked = cases;
  std::sort(ranked.begin(), ranked.end());
  const uint32_t distinct = uint32_t(std::unique(ranked.begin(), ranked.end()) - ranked.begin());
  bool inside = std::all_of(cases.begin(), cases.end(),
                            [](uint32_t a) { return a > kFiguresAt && a < kFiguresEnd; });
  if (distinct != kFigureActionCount || !inside) {
    std::string values;
    for (uint32_t a : cases) {
      char word[12];
      std::snprintf(word, sizeof word, " %08x", a);
      values += word;
    }
    rt_fatal("part figures: the action table at %08x holds %u cases, not 8 inside %08x-%08x:%s",
             kFigureActions, distinct, kFiguresAt, kFiguresEnd, values.c_str());
  }
  const uint32_t mine = cases[kind - kFigureFirstKind];
  return FigureAction(std::lower_bound(ranked.begin(), ranked.begin() + distinct, mine) - ranked.begin());
}

// The level of the value among `levels` steps from lowest to highest: the
// level computation's own steps.
uint32_t level_of(CPU* cpu, uint32_t lowest, uint32_t highest, uint32_t value, uint32_t levels) {
  return CALL_RA(tamenu_80031b1c, kCallRa, lowest, highest, value, levels);
}

}  // namespace

// the level (0 .. a3 - 1) of the value a2 in a3 levels from a0 to a1:
// (a3 - 1) x (a2 - a0) / (a1 - a0), truncated and clamped; 0 when a0 = a1
void tamenu_80031b1c(CPU* cpu) {
  charge(cpu, 18);
  ret(cpu, uint32_t(scale::step_of(cpu, int32_t(cpu->a0()), int32_t(cpu->a1()), int32_t(cpu->a2()),
                                   int32_t(cpu->a3()), 0x80031b1c)));
}

// writes the figures of part record a2 of kind a1 into the garage car a0:
// the kind's settings, gearing or boost bytes and the levels of its bars
void tamenu_80031b98(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 40, .ra_at = 32, .s_at = 16, .s_count = 4}> f(cpu);
  uint32_t r = cpu->s(0) = cpu->a0();
  uint32_t kind = cpu->s(1) = cpu->a1();
  uint32_t p = cpu->s(2) = cpu->a2();
  if (kind - kFigureFirstKind >= kFigureKinds) {
    f.leave();
    return;
  }
  auto b = [&](uint32_t i) { return lbu(p + i); };
  auto setting = [&](uint32_t i, uint32_t v) { sb(r + kGarageSettings + i, v); };
  auto second = [&](uint32_t i, uint32_t v) { sb(r + kGarageSettingsSecond + i, v); };
  auto level = [&](uint32_t lo, uint32_t hi, uint32_t v, uint32_t n) {
    return level_of(cpu, b(lo), b(hi), b(v), b(n));
  };
  charge(cpu, 12);
  switch (figure_action(kind)) {
    case kFigA:
      setting(0, b(0));
      sb(r + kGarageFigureLevels, level(2, 3, 0, 4));
      second(0, b(1));
      sb(r + kGarageFigureLevelsSecond, level(5, 6, 1, 7));
      break;
    case kFigB:
      for (uint32_t i = 0; i < kGarageGearBytes; ++i) sb(r + kGarageGearRatios + i, b(2 + i));
      break;
    case kFigC:
      setting(1, b(8));
      second(1, b(9));
      break;
    case kFigD:
      setting(2, b(0));
      sb(r + kGarageFigureLevels + 1, level(2, 3, 0, 1));
      break;
    case kFigE:
      second(2, b(0));
      sb(r + kGarageFigureLevelsSecond + 1, level(2, 3, 0, 1));
      break;
    case kFigF:
      for (uint32_t i = 0; i < 7; ++i) setting(3 + i, b(10 + i));
      sb(r + kGarageFigureLevels + 2, level(30, 31, 13, 38));
      for (uint32_t i = 0; i < 7; ++i) second(3 + i, b(17 + i));
      sb(r + kGarageFigureLevelsSecond + 2, level(45, 46, 20, 53));
      break;
    case kFigG: sb(r + kGarageMaxBoost, b(16)); break;
    case kFigH: break;
  }
  f.leave();
}

// v0 = the address of entry a0 of the game data file's list of 16-bit strings
void tamenu_800320c0(CPU* cpu) {
  charge(cpu, 6);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t at = CALL_RA(tamenu_80035e24, kCallRa, lw(kGameDataWideList), cpu->a0());
  f.leave();
  ret(cpu, at);
}

// v0 = the value of the first pair of the byte map a1 whose key is the
// letter a0 in lower case (keys as signed bytes), or -1
void tamenu_800320ec(CPU* cpu) {
  charge(cpu, 6);
  uint32_t map = cpu->a1();
  int32_t key = int8_t(cpu->a0() | 0x20);
  uint32_t n = lbu(map);
  for (uint32_t i = 0; i < n; ++i) {
    if (int8_t(lbu(map + 2 + 2 * i)) == key) {
      ret(cpu, lb(map + 1 + 2 * i));
      return;
    }
    loop_edge(cpu, 6, 0x800320ec);
  }
  ret(cpu, 0xFFFFFFFFu);
}

// v0 = the text for code a0 and letter a1 of the data record a2 (past its
// length byte), or 0 when the code or, in its entry, the letter is missing
void tamenu_80032198(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t code = cpu->a0() & 0xFFFF, record = cpu->a2();
  int32_t letter = int8_t(cpu->a1() | 0x20);
  uint32_t block = record + lw(record + kRecordTextBlock);
  uint32_t n = lhu(block + kTextBlockCount);
  uint32_t result = 0;
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t entry = block + kTextBlockEntries + kTextEntrySize * i;
    loop_edge(cpu, 6, 0x80032198);
    if (lhu(entry + kTextEntryCode) != code) continue;
    for (uint32_t k = 0; k < kTextEntryKeys; ++k) {
      if (int8_t(lbu(entry + kTextEntryLetters + k)) != letter) continue;
      uint32_t ref = lw(entry + kTextEntryRefs + 4 * k);
      uint32_t list = lw(lw(block + kTextBlockLists) + kTextListTableFirst + 4 * (ref >> 16));
      result = CALL_RA(tamenu_80031fd4, kCallRa, list, ref & 0xFFFF) + 1;
      break;
    }
    break;
  }
  f.leave();
  ret(cpu, result);
}

// v0 = the width in pixels of the string a1 in the font a0: each
// character's advance less its spacing against the next (0 after the
// last), plus 1
void tamenu_8003261c(CPU* cpu) {
  charge(cpu, 6);
  uint32_t font = cpu->a0(), s = cpu->a1();
  uint32_t glyphs = lw(font + kFontGlyphs), spacings = lw(font + kFontSpacings);
  uint32_t width = 0;
  for (uint32_t x = lbu(s); x != 0; x = lbu(s)) {
    uint32_t y = lbu(++s);
    uint32_t pairs = lw(lw(spacings + 4 * x) + 4 * (y >> 3));
    width += lbu(glyphs + kFontGlyphSize * x + kFontGlyphAdvance) - ((pairs >> (4 * (y & 7))) & 0xF) + 1;
    loop_edge(cpu, 20, 0x8003261c);
  }
  ret(cpu, width);
}
