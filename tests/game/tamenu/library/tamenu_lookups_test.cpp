// tamenu's look-ups for its car screens, on synthetic records (tamain's and
// taos's cells poisoned): the list walkers, the byte map with letter keys,
// the texts of a data record by code and letter, the level behind a figure
// bar, the part figures with their action table, and the text width.
#include "tamenu_lookups_test.routines.h"
#include "game/common/cars/garage_car.h"
#include "game/tamenu/library/font_record.h"
#include "game/tamenu/library/text_block.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kList = 0x80120000, kMap = 0x80120100, kRecord = 0x80121000;
constexpr uint32_t kListTable = 0x80123000, kTexts0 = 0x80123100, kTexts1 = 0x80123200;
constexpr uint32_t kFont = 0x80124000, kGlyphs = 0x80124100, kSpacings = 0x80125000;
constexpr uint32_t kPairs = 0x80126000;
constexpr uint32_t kCar = 0x80127000, kPart = 0x80127100;
constexpr uint32_t kGameDataWide = 0x800a8908;  // the game data file's wide list, its header word
constexpr uint32_t kActions = 0x80055c40;       // the part figures' action table

using TamenuLookups = TamenuLibTest;

// A packed text list: a 2-byte header, then length, text, 0 per item.
void put_packed(uint32_t at, const std::vector<std::string>& items) {
  sh(at, 0xABCD);
  at += 2;
  for (const std::string& t : items) {
    sb(at, uint32_t(t.size()));
    put_str(at + 1, t);
    at += uint32_t(t.size()) + 2;
  }
}

TEST_F(TamenuLookups, TheListWalkersStepOverTheirEntries) {
  put_bytes(kList, "\x02" "ab" "\x01" "c" "\x00" "\x03" "def", 10);
  EXPECT_EQ(guest_call(tamenu_80035e00, {kList, 0}).v0, kList);  // index 0: the list itself
  EXPECT_EQ(guest_call(tamenu_80035e00, {kList, 2}).v0, kList + 5);  // 3 + 2 bytes on
  EXPECT_EQ(guest_call(tamenu_80035e00, {kList, 3}).v0, kList + 6);  // the empty entry is 1 byte
  // the wide list: 2 L + 1 bytes an entry, through the game data file's word
  put_bytes(kList, "\x02" "aabb" "\x01" "cc" "\x05", 9);
  sw(kGameDataWide, kList);
  EXPECT_EQ(guest_call(tamenu_800320c0, {2}).v0, kList + 8);  // 5 + 3
  EXPECT_EQ(guest_call(tamenu_80032090, {1}).v0, 1u);         // entry 1's length byte
  put_packed(kTexts0, {"one", "", "three"});
  EXPECT_EQ(guest_call(tamenu_80031fd4, {kTexts0, 2}).v0, kTexts0 + 2 + 5 + 2);
}

TEST_F(TamenuLookups, TheByteMapTakesTheLetterInLowerCase) {
  // count, then (value, key) pairs; the keys as the data holds them
  put_bytes(kMap, "\x04" "\x11" "a" "\x22" "b" "\xfe" "c" "\x33" "a", 9);
  EXPECT_EQ(guest_call(tamenu_800320ec, {'a', kMap}).v0, 0x11u);
  EXPECT_EQ(guest_call(tamenu_800320ec, {'A', kMap}).v0, 0x11u);  // 'A' as 'a', the first pair
  EXPECT_EQ(guest_call(tamenu_800320ec, {'C', kMap}).v0, 0xFFFFFFFEu);  // values are signed
  EXPECT_EQ(guest_call(tamenu_800320ec, {'d', kMap}).v0, 0xFFFFFFFFu);  // absent
  sb(kMap, 1);
  EXPECT_EQ(guest_call(tamenu_800320ec, {'b', kMap}).v0, 0xFFFFFFFFu);  // past the count
}

// A data record whose text block has the entries (code, letters, refs).
struct TextEntry {
  uint16_t code;
  std::string letters;
  std::vector<uint32_t> refs;
};
void put_text_block(const std::vector<TextEntry>& entries) {
  const uint32_t block = kRecord + 0x300;
  sw(kRecord + kRecordTextBlock, 0x300);
  sh(block + kTextBlockCount, uint32_t(entries.size()));
  sw(block + kTextBlockLists, kListTable);
  sw(kListTable + kTextListTableFirst, kTexts0);
  sw(kListTable + kTextListTableFirst + 4, kTexts1);
  for (size_t i = 0; i < entries.size(); ++i) {
    uint32_t e = block + kTextBlockEntries + kTextEntrySize * uint32_t(i);
    sh(e + kTextEntryCode, entries[i].code);
    for (uint32_t k = 0; k < kTextEntryKeys; ++k) {
      sb(e + kTextEntryLetters + k, k < entries[i].letters.size() ? uint8_t(entries[i].letters[k]) : 0);
      sw(e + kTextEntryRefs + 4 * k, k < entries[i].refs.size() ? entries[i].refs[k] : 0xEEEEEEEE);
    }
  }
  put_packed(kTexts0, {"zero", "engine", "tyres"});
  put_packed(kTexts1, {"brakes", "turbo"});
}

TEST_F(TamenuLookups, TheTextLookupFindsTheCodeThenTheLetter) {
  put_text_block({{0x1234, "ab", {0x00000001, 0x00010001}}, {0x0042, "xa", {0x00000002, 0x00010000}},
                  {0x0042, "q", {0x00000000}}});
  auto text = [](uint32_t code, uint32_t letter) {
    uint32_t at = guest_call(tamenu_80032198, {code, letter, kRecord}).v0;
    return at == 0 ? std::string("(none)") : get_str(at);
  };
  EXPECT_EQ(text(0x1234, 'a'), "engine");  // list 0, item 1
  EXPECT_EQ(text(0x1234, 'B'), "turbo");   // the letter in lower case: list 1, item 1
  EXPECT_EQ(text(0x0042, 'a'), "brakes");  // the second of its letters
  EXPECT_EQ(text(0x0042, 'q'), "(none)");  // only the first entry of a code is searched
  EXPECT_EQ(text(0x1234, 'c'), "(none)");  // the code exists, the letter does not
  EXPECT_EQ(text(0x7777, 'a'), "(none)");
  EXPECT_EQ(text(0x11234, 'a'), "engine");  // a 16-bit code
}

TEST_F(TamenuLookups, TheLevelIsTruncatedAndClamped) {
  const struct {
    int32_t lo, hi, v, n, level;
  } cases[] = {
      {10, 20, 15, 5, 2},    // 4 x 5 / 10
      {10, 20, 5, 5, 0},     // below the minimum
      {10, 20, 99, 5, 4},    // above the maximum: levels - 1
      {10, 10, 15, 5, 0},    // minimum = maximum
      {10, 20, 19, 5, 3},    // 4 x 9 / 10 = 3.6, truncated
      {20, 10, 15, 5, 2},    // a falling range: 4 x -5 / -10
      {0, 255, 255, 1, 0},   // one level
  };
  for (const auto& c : cases)
    EXPECT_EQ(int32_t(guest_call(tamenu_80031b1c, {uint32_t(c.lo), uint32_t(c.hi), uint32_t(c.v),
                                                   uint32_t(c.n)}).v0),
              c.level)
        << c.lo << " " << c.hi << " " << c.v << " " << c.n;
}

// The action table as tamenu's data would hold it (synthetic case
// addresses inside the routine): the kinds 17 .. 35 by action letter.
void put_actions(const std::string& letters) {
  for (uint32_t i = 0; i < 19; ++i) sw(kActions + 4 * i, 0x80031c00 + 0x40 * uint32_t(letters[i] - 'A'));
}

TEST_F(TamenuLookups, ThePartFiguresFollowTheActionOfTheKind) {
  //            kind 17 ...                   35
  put_actions("ABCDEFGHHHHHHHHHHHH");
  for (uint32_t i = 0; i < 64; ++i) sb(kPart + i, 10 + i);
  auto run = [](uint32_t kind) {
    for (uint32_t i = 0; i < kGarageCarSize; ++i) sb(kCar + i, 0xAA);
    guest_call(tamenu_80031b98, {kCar, kind, kPart});
    return get_bytes(kCar, kGarageCarSize);
  };
  auto changed = [](const std::vector<uint8_t>& car) {
    std::vector<uint32_t> at;
    for (uint32_t i = 0; i < car.size(); ++i)
      if (car[i] != 0xAA) at.push_back(i);
    return at;
  };
  // action A: p[0] = 10 into +64 and its level into +74; p[1] = 11 into +77
  // and its level into +87
  sb(kPart + 2, 4);
  sb(kPart + 3, 20);
  sb(kPart + 4, 5);  // level(4, 20, 10, 5) = 4 x 6 / 16 = 1
  std::vector<uint8_t> car = run(17);
  EXPECT_EQ(changed(car), (std::vector<uint32_t>{64, 74, 77, 87}));
  EXPECT_EQ(car[64], 10);
  EXPECT_EQ(car[74], 1);
  EXPECT_EQ(car[77], 11);
  EXPECT_EQ(car[87], 0);  // level(15, 16, 11, 17): below the minimum
  // action B: the gearing, p[2] .. p[17]
  car = run(18);
  EXPECT_EQ(changed(car).size(), 16u);
  EXPECT_EQ(car[46], 4);
  EXPECT_EQ(car[61], 27);
  // action G: the boost byte
  car = run(23);
  EXPECT_EQ(changed(car), (std::vector<uint32_t>{63}));
  EXPECT_EQ(car[63], 26);
  // action H and kinds outside 17 .. 35 write nothing
  for (uint32_t kind : {24u, 35u, 16u, 36u, 0u, 0xFFFFFFFFu}) EXPECT_TRUE(changed(run(kind)).empty()) << kind;
}

TEST_F(TamenuLookups, ThePartFiguresRankTheTableNotItsOrder) {
  // the same eight cases in another order: the lowest address is still A
  put_actions("HGFEDCBAAAAAAAAAAAA");
  for (uint32_t i = 0; i < 64; ++i) sb(kPart + i, 1);
  for (uint32_t i = 0; i < kGarageCarSize; ++i) sb(kCar + i, 0);
  guest_call(tamenu_80031b98, {kCar, 23, kPart});  // G: 'B' in this table
  EXPECT_EQ(lbu(kCar + kGarageGearRatios), 1u);
  EXPECT_EQ(lbu(kCar + kGarageMaxBoost), 0u);
}

using TamenuLookupsDeath = TamenuLookups;

TEST_F(TamenuLookupsDeath, AnActionTableOfTheWrongShapeStopsWithItsValues) {
  put_actions("ABCDEFGAAAAAAAAAAAA");  // seven cases
  EXPECT_EXIT(guest_call(tamenu_80031b98, {kCar, 20, kPart}), ::testing::ExitedWithCode(1),
              "action table at 80055c40 holds 7 cases.* 80031c00 80031c40");
  put_actions("ABCDEFGHAAAAAAAAAAA");
  sw(kActions + 4 * 18, 0x80031ec4);  // a ninth value, outside the routine
  EXPECT_EXIT(guest_call(tamenu_80031b98, {kCar, 20, kPart}), ::testing::ExitedWithCode(1),
              "holds 9 cases.* 80031ec4");
}

// A font whose characters advance `adv` and whose pairs space by the nibbles given.
void put_font() {
  sw(kFont + kFontGlyphs, kGlyphs);
  sw(kFont + kFontSpacings, kSpacings);
  for (uint32_t c = 0; c < 256; ++c) {
    sb(kGlyphs + kFontGlyphSize * c + kFontGlyphAdvance, c == 'A' ? 7 : c == 'B' ? 200 : 5);
    sw(kSpacings + 4 * c, kPairs + 0x40 * c);
    for (uint32_t w = 0; w < 16; ++w) sw(kPairs + 0x40 * c + 4 * w, 0);
  }
  // spacing (A, A) = 2: word 'A' >> 3 = 8, nibble 'A' & 7 = 1; (A, B) = 0xF in nibble 2
  sw(kPairs + 0x40 * 'A' + 4 * 8, 0x00000F20);
  sw(kPairs + 0x40 * 'A', 0x00000000);  // (A, 0) = 0
  sw(kPairs + 0x40 * 'B', 0x00000003);  // (B, 0) = 3
}

TEST_F(TamenuLookups, TheTextWidthTakesEachPairsSpacing) {
  put_font();
  auto width = [](const std::string& s) {
    put_str(kList, s);
    return guest_call(tamenu_8003261c, {kFont, kList}).v0;
  };
  EXPECT_EQ(width(""), 0u);
  EXPECT_EQ(width("AA"), 14u);   // (7 - 2 + 1) + (7 - 0 + 1)
  EXPECT_EQ(width("AB"), 191u);  // (7 - 15 + 1) + (200 - 3 + 1): bytes unsigned
  EXPECT_EQ(width("\xC8"), 6u);  // a character above 127 is its own entry
}

}  // namespace
