// tamenu's Shift-JIS glyph lookup on synthetic range tables (tamain's and
// taos's cells poisoned): the glyph numbers of the runs and the kanji, the
// blank glyph of every code without one, and the BIOS services it rests on.
#include "tamenu_glyphs_test.routines.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <memory>
#include <vector>

namespace {

constexpr uint32_t kRunsSymbols = 0x8007bfb4, kRunsKanji = 0x8007c000, kRunsExtra = 0x8007c080;
constexpr uint32_t kBase8140 = 0x80190000, kBase889f = 0x801a0000;  // the stand-in font's blocks

struct RunDef {
  uint32_t lead, first, last;
};
// The runs of lead bytes 0x81-0x84 and 0x85-0x87, in run order.
const std::vector<RunDef> kSymbolRuns = {
    {0x81, 0x40, 0x7e}, {0x81, 0x80, 0xac}, {0x81, 0xb8, 0xbf}, {0x81, 0xc8, 0xce}, {0x81, 0xda, 0xe8},
    {0x81, 0xf0, 0xf7}, {0x81, 0xfc, 0xfc}, {0x82, 0x4f, 0x58}, {0x82, 0x60, 0x79}, {0x82, 0x81, 0x9a},
    {0x82, 0x9f, 0xf1}, {0x83, 0x40, 0x7e}, {0x83, 0x80, 0x96}, {0x83, 0x9f, 0xb6}, {0x83, 0xbf, 0xd6},
    {0x84, 0x40, 0x60}, {0x84, 0x70, 0x7e}, {0x84, 0x80, 0x91}, {0x84, 0x9f, 0xbe}};
const std::vector<RunDef> kExtraRuns = {
    {0x85, 0x40, 0x44}, {0x85, 0x46, 0x46}, {0x85, 0x48, 0x49}, {0x85, 0x4b, 0x4b}, {0x85, 0x50, 0x5b},
    {0x85, 0xa0, 0xac}, {0x85, 0xb0, 0xbc}, {0x86, 0x40, 0x41}, {0x86, 0x43, 0x43}, {0x86, 0x45, 0x45},
    {0x86, 0x47, 0x48}, {0x86, 0x4a, 0x4c}, {0x86, 0x4e, 0x4f}, {0x86, 0x60, 0x6f}, {0x86, 0x9f, 0xb6},
    {0x86, 0xb8, 0xf5}, {0x87, 0x40, 0x5a}, {0x87, 0x5c, 0x62}, {0x87, 0x64, 0x96}};

// Range tables as the font's layout would give them (synthetic numbers:
// each run's glyphs follow the previous run's, from 7 so that no number is 0).
void plant_tables() {
  auto fill = [](uint32_t table, const std::vector<RunDef>& runs) {
    uint32_t number = 7;
    for (size_t r = 0; r < runs.size(); ++r) {
      sh(table + 4 * uint32_t(r), runs[r].lead << 8 | runs[r].first);
      sh(table + 4 * uint32_t(r) + 2, number);
      number += runs[r].last - runs[r].first + 1;
    }
  };
  fill(kRunsSymbols, kSymbolRuns);
  fill(kRunsExtra, kExtraRuns);
  // kanji: entry 0 from 0x889F, then per lead its 0x40 half and its 0x80 half
  uint32_t number = 0;
  sh(kRunsKanji, 0x889f);
  sh(kRunsKanji + 2, number);
  number += 0xfc - 0x9f + 1;
  for (uint32_t lead = 0x89, e = 1; lead <= 0x98; ++lead) {
    sh(kRunsKanji + 4 * e, lead << 8 | 0x40);
    sh(kRunsKanji + 4 * e + 2, number);
    number += 0x7e - 0x40 + 1;
    ++e;
    if (lead == 0x98) break;
    sh(kRunsKanji + 4 * e, lead << 8 | 0x80);
    sh(kRunsKanji + 4 * e + 2, number);
    number += 0xfc - 0x80 + 1;
    ++e;
  }
}

class TamenuGlyphs : public TamenuLibTest {
 protected:
  void SetUp() override {
    TamenuLibTest::SetUp();
    plant_tables();
    // the font service as a console with its font would answer
    font_ = std::make_unique<StandIn>(TA_SLOT(tamenu_8004f6b0), [](CPU* cpu) {
      cpu->v0() = (cpu->a0() & 0xFFFF) == 0x889f ? kBase889f : kBase8140;
    });
  }
  void TearDown() override {
    font_.reset();
    TamenuLibTest::TearDown();
  }
  std::unique_ptr<StandIn> font_;
  static uint32_t number(uint32_t code) { return guest_call(tamenu_8004dabc, {code}).v0; }
  static uint32_t address(uint32_t code) { return guest_call(tamenu_8004da10, {code}).v0; }
};

TEST_F(TamenuGlyphs, TheFirstSymbolIsTheFirstEntrysGlyph) {
  EXPECT_EQ(number(0x8140), 7u);
  EXPECT_EQ(address(0x8140), kBase8140 + 30 * 7);
  EXPECT_EQ(number(0x817e), 7u + 0x3e);
  EXPECT_EQ(number(0x8180), 7u + 63);  // run 1 follows run 0's 63 glyphs
  EXPECT_EQ(number(0x84be), lhu(kRunsSymbols + 4 * 18 + 2) + 0x1f);
  // the block of 0x85-0x87 lies 0x2000 below 0x8140's
  EXPECT_EQ(address(0x8540), kBase8140 - 0x2000 + 30 * 7);
  EXPECT_EQ(address(0x8796), kBase8140 - 0x2000 + 30 * (lhu(kRunsExtra + 4 * 18 + 2) + 0x32));
}

TEST_F(TamenuGlyphs, CodesWithoutAGlyphGiveTheBlankOf8140) {
  for (uint32_t code : {0x817fu, 0x81adu, 0x81fdu, 0x8845u, 0x889eu, 0x897fu, 0x9873u, 0x98fcu, 0x8000u,
                        0x0041u, 0xffffu, 0x8545u, 0x86f6u})
    EXPECT_EQ(address(code), kBase8140) << std::hex << code;
  for (uint32_t code : {0x817fu, 0x8845u, 0x8545u, 0x8000u, 0x9873u}) EXPECT_EQ(number(code), 0xFFFFFFFFu) << std::hex << code;
  for (uint32_t code = 0x84bf; code <= 0x853f; ++code) EXPECT_EQ(address(code), kBase8140) << std::hex << code;
}

TEST_F(TamenuGlyphs, TheKanjiRunToTheLastAt9872) {
  EXPECT_EQ(address(0x889f), kBase889f);  // the first kanji, glyph 0 of its block
  EXPECT_EQ(number(0x8940), 94u);          // after 0x889F-0x88FC
  EXPECT_EQ(number(0x8980), 94u + 63);     // trail 0x7F has none
  // 0x9872 through entry (2 x 0x98 - 1 - 16) & 0xFF = 31
  const uint32_t last = lhu(kRunsKanji + 4 * 31 + 2) + 0x32;
  EXPECT_EQ(number(0x9872), last);
  EXPECT_EQ(address(0x9872), kBase889f + 30 * last);
  EXPECT_EQ(address(0x9873), kBase8140);
}

using TamenuGlyphsBios = TamenuLibTest;

TEST_F(TamenuGlyphsBios, WithoutTheConsoleFontEveryGlyphIsBlank) {
  plant_tables();
  // the run time's font service answers the ROM window, which reads as zeros
  const uint32_t glyph = guest_call(tamenu_8004da10, {0x8140}).v0;
  EXPECT_EQ(glyph, 0xBFC10000u + 30 * 7);
  for (uint32_t i = 0; i < 30; i += 2) EXPECT_EQ(lhu(glyph + i), 0u);
  EXPECT_EQ(guest_call(tamenu_8004da10, {0x9873}).v0, 0xBFC10000u);
  EXPECT_EQ(guest_call(tamenu_8004dabc, {0x8180}).v0, 7u + 63);  // the BIOS copy splits the code
}

}  // namespace
