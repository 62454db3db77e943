// The parameter block's assembly and its copy lists on planted tables: the
// assembly table, the two jump tables and the fixed lists at the
// executable's addresses, a car data block from the kit's builder and a
// garage record of distinct bytes (all synthetic). Each block starts filled
// with 0xAA so that a test sees exactly which bytes an action writes.
#include "car_assembly_test.routines.h"
#include "tests/game/common/cars/car_data_kit.h"

#include <functional>
#include <string>
#include <vector>

using namespace car_data_test;

namespace {

constexpr uint32_t kBlock = 0x800d700c;
constexpr uint32_t kParams = 0x800bb880, kParamBytes = 386;
constexpr uint32_t kGarage = 0x800bb7c0;
constexpr uint32_t kView = 2 * kParamBytes + 64;  // the bytes a test compares: two blocks and more
constexpr uint32_t kEntryList = 0x80150000;
constexpr uint32_t kUnknownCode = 0x8000f000;  // code no executable lists: a planted recorder

// The car data block: section 10 of five 32-byte part records, section 11
// of one 400-byte record, sections 36 and 37 of sub-records (16 and 8
// bytes). Record n of a section has the bytes n x 0x10 + j, j its offset.
uint8_t record_byte(uint32_t n, uint32_t j) { return uint8_t(n * 0x10 + j); }
// The garage record's byte i.
uint8_t garage_byte(uint32_t i) { return uint8_t(0x40 + i); }

class AssemblyTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    std::array<Section, kSections> s;
    s[10].records_of(5, 32);
    s[11].records_of(1, 400);
    s[36].records_of(3, 16);
    s[37].records_of(2, 8);
    for (uint32_t k : {10u, 11u, 36u, 37u})
      for (uint32_t n = 1; n <= s[k].count; ++n)
        for (uint32_t j = 0; j < s[k].record_size; ++j) s[k].put8(n - 1, j, record_byte(n, j));
    put_block(kBlock, build(s, &l_));
    for (uint32_t i = 0; i < 96; ++i) sb(kGarage + i, garage_byte(i));
    for (uint32_t i = 0; i < kView; ++i) sb(kParams + i, 0xAA);
    plant_copy_cases(kTamainAssembly);
    plant_list(kTamainAssembly.boost_list, {copy_word(1, 0, 5, 300)});
    plant_list(kTamainAssembly.sub_list_a, {copy_word(1, 0, 1, 250)});
    plant_list(kTamainAssembly.sub_list_b, {copy_word(1, 1, 2, 260)});
  }
  // The parts of the garage record, from its first word.
  void parts(const std::vector<uint16_t>& numbers) {
    for (size_t i = 0; i < numbers.size(); ++i) sh(kGarage + 2 * uint32_t(i), numbers[i]);
  }
  uint32_t record(uint32_t section, uint32_t n) {
    uint32_t size = section == 10 ? 32 : section == 11 ? 400 : section == 36 ? 16 : 8;
    return kBlock + l_.section[section] + 24 + (n - 1) * size;
  }
  void assemble(const AssemblyAt& at = kTamainAssembly) {
    guest_call(at.code_shift ? tamenu_8003186c : tamain_8006bab4, {kParams, kGarage, kBlock});
  }
  void copy_list(uint32_t from, uint32_t list) { guest_call(tamain_8006b898, {kParams, from, list, kBlock}); }
  // The compared bytes as they are, and as they started.
  std::vector<uint8_t> now() { return get_bytes(kParams, kView); }
  std::vector<uint8_t> start() { return std::vector<uint8_t>(kView, 0xAA); }
  Layout l_;
};

TEST_F(AssemblyTest, EachActionWritesExactlyItsBytes) {
  // One entry of kind 5 naming record 2 of section 10 (record 1 of section
  // 11 for the whole-record copy); its list copies the record's byte 3 to
  // block +200.
  plant_list(kEntryList, {copy_word(1, 0, 3, 200)});
  using Expect = std::function<void(std::vector<uint8_t>&, uint32_t rec)>;
  auto g = [](uint32_t i) { return garage_byte(i); };
  struct Case {
    const char* name;
    uint32_t action;
    bool list;
    Expect expect;
  } cases[] = {
      {"whole record", kWholeRecordAt, false,
       [](auto& b, uint32_t) { for (uint32_t j = 0; j < 386; ++j) b[j] = record_byte(1, j); }},
      {"list only", kListOnlyAt, true, [](auto&, uint32_t) {}},
      {"rev shift", kRevShiftAt, true,
       [](auto& b, uint32_t) {
         const uint8_t raised = uint8_t(0xAA + record_byte(2, 18));
         for (uint32_t j = 52; j < 68; ++j) b[j] = raised;
         b[50] = b[49] = raised;
       }},
      {"setting 0", kSetting0At, false, [&](auto& b, uint32_t) { b[46] = g(64), b[47] = g(77); }},
      {"gearing", kGearingAt, true,
       [&](auto& b, uint32_t) { for (uint32_t j = 0; j < 16; ++j) b[26 + j] = g(46 + j); }},
      {"second engine bank", kEngineBank2At, true,
       [](auto& b, uint32_t) { b[384] = record_byte(2, 20), b[385] = record_byte(2, 21); }},
      {"setting 1", kSetting1At, true, [&](auto& b, uint32_t) { b[136] = g(65), b[137] = g(78); }},
      {"setting 2 first", kSetting2FirstAt, false, [&](auto& b, uint32_t) { b[111] = g(66); }},
      {"setting 2 second", kSetting2SecondAt, false, [&](auto& b, uint32_t) { b[123] = g(79); }},
      {"settings", kSettingsAt, true,
       [&](auto& b, uint32_t) {
         const uint32_t pairs[14][2] = {{278, 68}, {108, 67}, {110, 69}, {115, 70}, {119, 71},
                                        {117, 72}, {121, 73}, {279, 81}, {109, 80}, {122, 82},
                                        {127, 83}, {131, 84}, {129, 85}, {133, 86}};
         for (const auto& p : pairs) b[p[0]] = g(p[1]);
       }},
      {"boost", kBoostAt, true, [&](auto& b, uint32_t) { b[45] = g(63), b[300] = record_byte(2, 5); }},
      {"end", kEndAt, false, [](auto&, uint32_t) {}},
  };
  for (const Case& c : cases) {
    for (uint32_t i = 0; i < kView; ++i) sb(kParams + i, 0xAA);
    bool whole = c.action == kWholeRecordAt;
    plant_entries(kTamainAssembly, {{5, int16_t(whole ? 11 : 10), kEntryList}});
    plant_action_cases(kTamainAssembly, {{5, c.action}});
    parts({uint16_t(whole ? 1 : 2)});
    assemble();
    std::vector<uint8_t> want = start();
    c.expect(want, 0);
    if (c.list) want[200] = record_byte(2, 3);
    EXPECT_EQ(now(), want) << c.name;
  }
}

TEST_F(AssemblyTest, ATableThatStartsWithKindZeroLeavesTheBlock) {
  plant_entries(kTamainAssembly, {});
  plant_action_cases(kTamainAssembly, {{0, kSetting0At}});
  parts({1, 1});
  assemble();
  EXPECT_EQ(now(), start());
}

TEST_F(AssemblyTest, TheCarNumberEntryCountsOnlyTwelveBits) {
  plant_list(kEntryList, {copy_word(1, 0, 3, 200)});
  plant_entries(kTamainAssembly, {{2, 10, kEntryList}, {7, 10, kEntryList + 8}});
  plant_list(kEntryList + 8, {copy_word(1, 0, 4, 201)});
  plant_action_cases(kTamainAssembly, {});
  parts({0x3005, 0x1003});  // a colour in the car number's top bits; not for the other kind
  assemble();
  std::vector<uint8_t> want = start();
  want[200] = record_byte(5, 3);
  EXPECT_EQ(now(), want) << "0x1003 is above section 10's five records";
  EXPECT_NE(last_log_line().find("assembly entry 1 names record 4099 of section 10, which has 5; skipped"),
            std::string::npos)
      << last_log_line();
}

TEST_F(AssemblyTest, TheEndActionStopsTheAssemblyOnlyWhenItsPartIsSet) {
  plant_list(kEntryList, {copy_word(1, 0, 3, 200)});
  plant_entries(kTamainAssembly, {{3, 10, kEntryList}, {4, 10, kEntryList}});
  plant_action_cases(kTamainAssembly, {{3, kEndAt}, {4, kSetting0At}});
  parts({1, 1});
  assemble();
  EXPECT_EQ(now(), start());
  parts({0, 1});  // no part for the end entry: it is skipped
  assemble();
  std::vector<uint8_t> want = start();
  want[46] = garage_byte(64), want[47] = garage_byte(77);
  EXPECT_EQ(now(), want);
}

TEST_F(AssemblyTest, AnUnknownActionGoesToItsCodeAndEndsTheAssembly) {
  StandIn unknown(kUnknownCode);
  plant_list(kEntryList, {copy_word(1, 0, 3, 200)});
  plant_entries(kTamainAssembly, {{13, 10, kEntryList}, {6, 10, kEntryList}, {4, 10, kEntryList}});
  plant_action_cases(kTamainAssembly, {{4, kSetting0At}});
  sw(kTamainAssembly.action_cases + 4 * 6, kUnknownCode);
  parts({1, 1, 1});
  assemble();
  ASSERT_EQ(unknown.calls().size(), 1u);  // kind 13 has no action: the next entry jumps
  EXPECT_EQ(now(), start());              // and entry 2 is not processed
}

TEST_F(AssemblyTest, APartNumberPastItsSectionIsNoPart) {
  plant_list(kEntryList, {copy_word(1, 0, 3, 200)});
  plant_entries(kTamainAssembly, {{5, 10, kEntryList}, {5, 10, kEntryList + 8}});
  plant_list(kEntryList + 8, {copy_word(1, 0, 6, 202)});
  plant_action_cases(kTamainAssembly, {});
  parts({6, 5});  // section 10 has five records
  assemble();
  std::vector<uint8_t> want = start();
  want[202] = record_byte(5, 6);
  EXPECT_EQ(now(), want);
}

TEST_F(AssemblyTest, CopyKindsCopyTheirSizesAndKindsElevenToFifteenNothing) {
  const uint32_t from = record(11, 1);
  struct Case {
    uint32_t kind, bytes;
  } cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 6}, {4, 12}, {5, 13}, {6, 17}, {7, 19},
               {10, 0}, {11, 0}, {12, 0}, {15, 0}};
  for (const Case& c : cases) {
    for (uint32_t i = 0; i < kView; ++i) sb(kParams + i, 0xAA);
    // The copy at +100 from the record's +40, then a byte to +0 that shows the list went on.
    plant_list(kEntryList, {copy_word(1, c.kind, 40, 100), copy_word(1, 0, 7, 0)});
    copy_list(from, kEntryList);
    std::vector<uint8_t> want = start();
    for (uint32_t j = 0; j < c.bytes; ++j) want[100 + j] = record_byte(1, 40 + j);
    want[0] = record_byte(1, 7);
    EXPECT_EQ(now(), want) << "kind " << c.kind;
  }
}

TEST_F(AssemblyTest, ScalingTakesTheSourceBytesPercentAtTheFieldsWidth) {
  const uint32_t from = 0x80151000;
  struct Case {
    uint32_t op, kind, percent, value, want;
  } cases[] = {
      {0, 0, 100, 0x87, 0x87},       {2, 0, 0, 0x87, 0},
      {0, 1, 150, 40000, 60000},     {0xFF, 0, 150, 200, 44},  // 300 in 8 bits
      {3, 5, 50, 0xFFFF, 32767},     {0, 1, 255, 65535, 36042},  // 167,114 in 16 bits
  };
  for (const Case& c : cases) {
    sb(from + 9, c.percent);
    sh(kParams + 20, c.value);
    sh(kParams + 22, 0xBBBB);
    plant_list(kEntryList, {copy_word(c.op, c.kind, 9, 20)});
    copy_list(from, kEntryList);
    uint32_t got = c.kind ? lhu(kParams + 20) : lbu(kParams + 20);
    EXPECT_EQ(got, c.want) << c.op << " " << c.kind << " " << c.value << " x " << c.percent;
    if (c.kind == 0) {
      EXPECT_EQ(lbu(kParams + 21), c.value >> 8) << "a byte is scaled alone";
    }
    EXPECT_EQ(lhu(kParams + 22), 0xBBBBu);
  }
}

TEST_F(AssemblyTest, RevShiftWrapsInEightBits) {
  sb(record(10, 1) + 18, 10);
  sb(kParams + 49, 250);
  sb(kParams + 50, 0);
  sb(kParams + 67, 246);
  plant_entries(kTamainAssembly, {{5, 10, kEntryList}});
  plant_list(kEntryList, {});
  plant_action_cases(kTamainAssembly, {{5, kRevShiftAt}});
  parts({1});
  assemble();
  EXPECT_EQ(lbu(kParams + 49), 4u);
  EXPECT_EQ(lbu(kParams + 50), 10u);
  EXPECT_EQ(lbu(kParams + 67), 0u);
  EXPECT_EQ(lbu(kParams + 52), 0xAAu + 10);
}

TEST_F(AssemblyTest, SubRecordsRunTheirSectionsListsIntoTheSameBlock) {
  const uint32_t from = 0x80151000;
  sh(from + 2, 2);  // section 36's record 2
  sh(from + 6, 1);  // section 37's record 1
  plant_list(kEntryList, {copy_word(1, 8, 2, 0), copy_word(1, 9, 6, 0), copy_word(1, 0, 2, 1000)});
  copy_list(from, kEntryList);
  std::vector<uint8_t> want = start();
  want[250] = record_byte(2, 1);                                 // section 36's list: its byte +1 to +250
  want[260] = record_byte(1, 2), want[261] = record_byte(1, 3);  // section 37's: a halfword +2 to +260
  EXPECT_EQ(now(), want);
  EXPECT_EQ(lbu(kParams + 1000), 2u) << "a destination past 386 bytes is a later block's";
}

TEST_F(AssemblyTest, ASubRecordIndexOutsideItsSectionIsSkipped) {
  const uint32_t from = 0x80151000;
  plant_list(kEntryList, {copy_word(1, 8, 2, 0), copy_word(1, 9, 6, 0), copy_word(1, 0, 8, 10)});
  sh(from + 2, 0);       // before section 36's first
  sh(from + 6, 0xFFFF);  // -1 in section 37
  sb(from + 8, 0x5C);
  copy_list(from, kEntryList);
  std::vector<uint8_t> want = start();
  want[10] = 0x5C;
  EXPECT_EQ(now(), want);
  EXPECT_NE(last_log_line().find("car data: copy list 80150000 names record -1 of section 37, which has 2; skipped"), std::string::npos)
      << last_log_line();
  sh(from + 6, 3);
  copy_list(from, kEntryList);
  EXPECT_NE(last_log_line().find("names record 3 of section 37"), std::string::npos) << last_log_line();
}

TEST_F(AssemblyTest, AnUnknownCopyKindGoesToItsCodeAndEndsTheList) {
  StandIn unknown(kUnknownCode);
  sw(kTamainAssembly.copy_cases + 4 * 3, kUnknownCode);
  plant_list(kEntryList, {copy_word(1, 0, 1, 10), copy_word(1, 3, 0, 0), copy_word(1, 0, 2, 11)});
  copy_list(record(10, 1), kEntryList);
  ASSERT_EQ(unknown.calls().size(), 1u);
  std::vector<uint8_t> want = start();
  want[10] = record_byte(1, 1);
  EXPECT_EQ(now(), want);
}

TEST_F(AssemblyTest, AListWhoseFirstWordIsZeroDoesNothing) {
  plant_list(kEntryList, {});
  sw(kEntryList + 4, copy_word(1, 0, 1, 10));  // after the end
  copy_list(record(10, 1), kEntryList);
  EXPECT_EQ(now(), start());
}

// The menu's copy with its own tables and case addresses (0x3a248 below the
// race's) gives the race's block. Its whole-record action's copy is not
// placed, so the car uses every other action.
TEST_F(AssemblyTest, TheMenusCopyGivesTheRacesBlock) {
  auto plant = [&](const AssemblyAt& at) {
    plant_copy_cases(at);
    plant_list(at.boost_list, {copy_word(1, 0, 5, 300)});
    plant_list(at.sub_list_a, {copy_word(1, 0, 1, 250)});
    plant_list(at.sub_list_b, {copy_word(1, 1, 2, 260)});
    plant_list(kEntryList, {copy_word(1, 0, 3, 200), copy_word(1, 8, 0, 0), copy_word(0, 1, 12, 26),
                            copy_word(1, 9, 10, 0), copy_word(1, 7, 4, 142)});
    plant_entries(at, {{2, 10, kEntryList}, {1, 10, kEntryList}, {3, 10, kEntryList},
                       {4, 10, kEntryList}, {5, 10, kEntryList}, {6, 10, kEntryList},
                       {7, 10, kEntryList}, {8, 10, kEntryList}, {9, 10, kEntryList},
                       {10, 10, kEntryList}, {11, 10, kEntryList}, {12, 10, kEntryList}});
    plant_action_cases(at, {{1, kRevShiftAt}, {3, kSetting0At}, {4, kGearingAt}, {5, kEngineBank2At},
                            {6, kSetting1At}, {7, kSetting2FirstAt}, {8, kSetting2SecondAt},
                            {9, kSettingsAt}, {10, kBoostAt}, {11, kEndAt}, {12, kListOnlyAt}});
  };
  // Records 1-5 of section 10 name sub-records 1 or 2 at their bytes 0 and 10.
  for (uint32_t n = 1; n <= 5; ++n) {
    sh(record(10, n), 1 + n % 2);
    sh(record(10, n) + 10, 1 + n % 2);
  }
  parts({0x2003, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1});
  plant(kTamainAssembly);
  assemble();
  std::vector<uint8_t> race = now();
  EXPECT_NE(race, start());

  make_resident(tamenu_sig);
  for (uint32_t i = 0; i < kView; ++i) sb(kParams + i, 0xAA);
  for (uint32_t a = 0; a < 13 * 4; a += 4) sw(kTamainAssembly.action_cases + a, 0);  // not the menu's
  plant(kTamenuAssembly);
  assemble(kTamenuAssembly);
  EXPECT_EQ(now(), race);
}

}  // namespace
