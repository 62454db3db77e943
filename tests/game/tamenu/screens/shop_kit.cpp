/*
 * Fills emulated memory with what the shop and notice code read, and offers address helpers and a
 * small text formatter. plant_shop_world builds the car data block first and points the program at
 * it, then writes the branch tables and the texts those branches end in. Its records start out
 * zeroed, so a test calls it once and then sets the fields it needs through part(). The branch
 * tables hold addresses that the code under test compares or jumps by, so they must agree with the
 * case constants here and in the header.
 */
#include "tests/game/tamenu/screens/shop_kit.h"

#include "game/common/cars/car_data.h"
#include "tests/game/common/cars/car_data_kit.h"
#include "tests/kit/guest_kit.h"

#include <array>

namespace shop_test {

namespace {

using namespace car_data_test;

// Indexed by kind - 15, as is each 21-entry table below: kind 23 is entry 8, 68 bytes.
constexpr uint32_t kSizes[21] = {32, 24, 28, 24, 20, 32, 32, 20, 68, 32, 20,
                                 36, 36, 32, 20, 32, 20, 20, 72, 20, 56};
constexpr uint32_t kRecords = 4;

// The price cases by the price word's offset.
uint32_t price_case(uint32_t word) {
  switch (word) {
    case 16: return 0x80015458;
    case 60: return 0x8001546c;
    case 56: return 0x80015480;
    case 12: return 0x80015494;
    case 24: return 0x800154a8;
    case 44: return 0x800154bc;
    case 4: return 0x800154d0;
    case 20: return 0x800154e4;
    case 8: return 0x800154f8;
  }
  // Reached from the tables here by kind 19 alone, whose price word is 0.
  return 0x80015504;
}
// Each kind's price word (0: none), from the shop's record rules.
constexpr uint32_t kPriceWord[21] = {20, 8,  16, 12, 0,  20, 20, 8,  56, 20, 4,
                                     24, 20, 20, 8,  16, 8,  8,  60, 8,  44};

// The name cases in kind order, the last the fallback's.
constexpr uint32_t kNameCase[21] = {
    0x80014ee0, 0x80014f14, 0x80014f3c, 0x80014f54, 0x80014fa4, 0x80014ff4, 0x80015044,
    0x80015094, 0x800150d0, 0x80015120, 0x80015170, 0x800151c0, 0x800151d8, 0x800151f0,
    0x80015238, 0x80015250, 0x800152a0, 0x800152f0, 0x8001532c, 0x80015344, 0x80015394};
constexpr uint32_t kNameWords = 0x80058574, kNameWordsEnd = 0x80058618;
struct Fixed {
  uint32_t at;
  const char* text;
};
constexpr Fixed kFixed[] = {
    {0x800a6dbb, "Fa"}, {0x800a737e, "Fb"}, {0x800a6cad, "Fc"}, {0x800a6e07, "Fd"},
    {0x800a73ff, "Fe"}, {0x800a7413, "Ff"}, {0x800a74de, "Fg"}, {0x800a6dd2, "Fh"},
    {0x800a734e, "Fi"}, {0x800a736a, "Fj"}, {0x800a73ed, "Fk"}, {0x800a6ce7, "Fl"},
    {0x800a73a2, "Fm"}, {0x800a6c90, "Fn"}, {0x800a6dc3, "Fo"}, {0x800a6df8, "Fp"},
    {0x800a6cc5, "Fq"}, {0x800a6e3f, "Fr"},
};
constexpr uint32_t kTableTexts = 0x80120000;  // the name tables' texts, 16 bytes each

struct Name {
  uint32_t at;
  const char* text;
};
// The texts sit close together, so a longer one can run into its neighbour: "KP" at 0x80054728 has
// 4 bytes before "LEAVE" at 0x8005472c.
constexpr Name kNoticeNames[] = {
    {0x80054674, "SELL"},   {0x80054688, "ADD"},    {0x80054714, "PAY"},    {0x80054728, "KP"},
    {0x8005472c, "LEAVE"},  {0x80054734, "LAST"},   {0x80054744, "FIT"},    {0x80054760, "B1"},
    {0x80054768, "B2"},     {0x80054770, "C1"},     {0x8005477c, "B3"},     {0x80054788, "B4"},
    {0x80054794, "B5"},     {0x800547a0, "B6"},     {0x800547ac, "B7"},     {0x800547bc, "B8"},
    {0x800547cc, "C2"},     {0x800547e0, "PREFIX"}, {0x800547e8, "C3"},     {0x800547f4, "HOME"},
    {0x8005467c, "SOLD"},   {0x800546a4, "ADDED"},  {0x80054690, "FIRST"},  {0x800545b0, "NOFUND"},
    {0x800546ac, "FULL"},   {0x800546bc, "BOUGHT"}, {0x800546d0, "R4"},     {0x800546dc, "R5"},
    {0x800546f0, "R6"},     {0x800546fc, "R7"},     {0x80054708, "R8"},     {0x8005471c, "FITTED"},
    {0x80054628, "LASTPG"}, {0x80054754, "FITPG"},  {0x80054800, "HOMEPG"},
};

}  // namespace

// The kind must be 15 to 35, since the index is not checked; callers with another kind need an
// address of their own.
uint32_t record_size(uint32_t kind) { return kSizes[kind - 15]; }
uint32_t car_section_of(uint32_t kind) { return car_section(kBlock, kind); }
uint32_t part(uint32_t kind, uint32_t i) {
  // Records follow the 24-byte section header without gaps: kind 16, record 2 is at 24 + 24 * 2 =
  // 72 bytes into its section.
  return car_section(kBlock, kind) + 24 + record_size(kind) * i;
}

std::string table_text(uint32_t table, uint32_t n) {
  char b[16];
  snprintf(b, sizeof b, "W%03x", (table + 4 * n) & 0xFFF);
  return b;
}

void plant_shop_world() {
  std::array<Section, kSections> s;
  Section& cat = s[13].records_of(2, 424);
  cat.put_text(0, 0, "snabn");
  cat.put_text(1, 0, "tnaan");
  for (uint32_t i = 0; i < 2; ++i) {
    cat.put32(i, 392, 0);
    cat.put32(i, 396, 0x10000);
  }
  // A zeroed record names no car and has no price, so the shop offers nothing until a test fills
  // one in.
  for (uint32_t k = 15; k <= 35; ++k) s[k].records_of(kRecords, record_size(k));
  put_block(kBlock, build(s));
  sw(0x800805f8, kBlock);

  // The fitting: the slot kinds' cases, the others own only.
  for (uint32_t k = 15; k <= 30; ++k) {
    uint32_t c = k == 15   ? kFitSlot4
                 : k == 21 ? kFitSlot16
                 : k == 25 ? kFitLevel
                 : k == 28 ? kFitSlot30
                 : k == 30 ? kFitRacing
                           : kFitOwnOnly;
    // Sixteen words end exactly at 0x8004fed4, where the fallback text begins, so the table has no
    // room for kind 31.
    sw(kFitTable + 4 * (k - 15), c);
  }
  for (uint32_t k = 15; k <= 35; ++k) {
    sw(kPriceTable + 4 * (k - 15), price_case(kPriceWord[k - 15]));
    sw(kNameTable + 4 * (k - 15), kNameCase[k - 15]);
  }
  // The settings at rising addresses in the category order; the rules in
  // kind order, kind 19's last; the record fitting in kind order, the
  // no-slot kinds' case last.
  for (uint32_t i = 0; i < 49; ++i) sw(kSettingTable + 4 * i, 0x8001d000 + 8 * i);
  // Kind 19 does not advance the rank: kind 18 gets 0x8001d418 and kind 20 gets 0x8001d420.
  for (uint32_t k = 15, rank = 0; k <= 35; ++k)
    sw(kRuleTable + 4 * (k - 15), k == 19 ? 0x8001d4f0 : 0x8001d400 + 8 * rank++);
  for (uint32_t k = 16, rank = 0; k <= 35; ++k) {
    const bool none = k == 21 || k == 25 || k == 28 || k == 30;
    // The table starts at kind 16, and the shared case uses up no rank: kind 20 gets 0x8001c510,
    // kind 22 gets 0x8001c518.
    sw(kRecordFitTable + 4 * (k - 16), none ? 0x8001c5a0 : 0x8001c4f0 + 8 * rank++);
  }
  const uint32_t dealer[9] = {0x80020834, 0x80020810, 0x800208d0, 0x80020cac, 0x800208ec,
                              0x80020908, 0x80020924, 0x80020940, 0x8002095c};
  // Only outcomes 0 and 1 differ from the dealer's table; here both lead to the same case.
  const uint32_t shop[9] = {0x800208a0, 0x800208a0, 0x800208d0, 0x80020cac, 0x800208ec,
                            0x80020908, 0x80020924, 0x80020940, 0x8002095c};
  for (uint32_t i = 0; i < 9; ++i) {
    sw(kOutcomesDealer + 4 * i, dealer[i]);
    sw(kOutcomesShop + 4 * i, shop[i]);
  }

  put_str(kFallback, "Part");
  put_str(kNameFormat, "%s %s");
  put_str(kResultFormat, "%s/%s/%s");
  for (const Fixed& f : kFixed) put_str(f.at, f.text);
  // The name tables are one run of text words: each word's text names it.
  uint32_t at = kTableTexts;
  // The end is exclusive, which gives 41 words; the first, at 0x80058574, points to "W574".
  for (uint32_t w = kNameWords; w < kNameWordsEnd; w += 4, at += 16) {
    put_str(at, table_text(w, 0));
    sw(w, at);
  }
  for (const Name& n : kNoticeNames) put_str(n.at, n.text);
}

void format_s(CPU* cpu) {
  const uint32_t to = cpu->a0();
  const std::string format = get_str(cpu->a1());
  // Under the MIPS calling convention the first 16 stack bytes are reserved for a0 to a3, so the
  // third text argument is at sp + 16. A format may use at most five arguments.
  uint32_t args[5] = {cpu->a2(), cpu->a3(), lw(cpu->sp() + 16), lw(cpu->sp() + 20),
                      lw(cpu->sp() + 24)};
  std::string out;
  uint32_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      out += get_str(args[next++]);
      ++i;
    } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd') {
      // The cast prints the word as signed: 0xFFFFFFFF gives "-1".
      out += std::to_string(int32_t(args[next++]));
      ++i;
    } else {
      out += format[i];
    }
  }
  // Stored only once the whole text is built, so the target may also be one of the arguments.
  put_str(to, out);
  cpu->v0() = uint32_t(out.size());
}

}  // namespace shop_test
