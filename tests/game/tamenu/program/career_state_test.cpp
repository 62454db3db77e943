// The career executable's career state: its accessors, a new career, and
// the conversions of a save image between the saved form (car numbers one
// higher, the check value last) and the working form, with the car counts a
// damaged hand-over record or card may hold. Career states are synthetic.
#include "career_state_test.routines.h"
#include "enhance/autosave.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/hooks.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kCareer = kTamenuCareer;
constexpr uint32_t kImage = 0x80140000;  // a card buffer: its career part at +512
constexpr uint32_t kPacked = 0x80150000;

using Bytes = std::vector<uint8_t>;

class CareerStateTest : public TamenuCareerTest {
 protected:
  void SetUp() override {
    TamenuCareerTest::SetUp();
    g_original_game = 0;
    autosave_reset_for_tests();
  }
  void TearDown() override {
    g_original_game = 0;
    TamenuCareerTest::TearDown();
  }
  // The career state filled with a pattern.
  void fill_career() {
    for (uint32_t i = 0; i < kCareerSize; ++i) sb(kCareer + i, uint8_t(i * 31 + 7));
  }
  Bytes career() const { return get_bytes(kCareer, kCareerSize); }
};

uint32_t licence_at(uint32_t c) { return kCareer + kCareerLicences + 8 * c; }

TEST_F(CareerStateTest, TheAccessorsReadAndWriteTheirFields) {
  sh(kCareer + kCareerCarCount, 0xFFFB);  // -5
  EXPECT_EQ(guest_call(tamenu_80011b70).v0, 0xFFFFFFFBu);
  EXPECT_EQ(guest_call(tamenu_80011b90, {0}).v0, 0x8009ba9cu);
  EXPECT_EQ(guest_call(tamenu_80011b90, {2}).v0, 0x8009ba9cu + 192);
  EXPECT_EQ(guest_call(tamenu_80011b90, {0xFFFFFFFF}).v0, 0u);
  sw(kCareer + 28 + 4 * 3, 4500000);  // 45,000 credits paid for car 3
  EXPECT_EQ(guest_call(tamenu_80011bbc, {3}).v0, 4500000u);
  EXPECT_EQ(guest_call(tamenu_80011bbc, {0xFFFFFFFF}).v0, 0u);
  guest_call(tamenu_80011cd8, {0xFFFFFFFF});
  EXPECT_EQ(lhu(kCareer + 24), 0xFFFFu);
  EXPECT_EQ(guest_call(tamenu_80011ce8).v0, 0xFFFFFFFFu);
  guest_call(tamenu_80011cd8, {0x10007});
  EXPECT_EQ(guest_call(tamenu_80011ce8).v0, 7u);
  guest_call(tamenu_80012534, {123456});
  EXPECT_EQ(lw(kCareer + 4), 123456u);
  EXPECT_EQ(guest_call(tamenu_80012524).v0, 123456u);
}

TEST_F(CareerStateTest, TheDayCounterIsReachedAtItsAddressesAndMovesBothWays) {
  guest_call_at(0x8001175c, {10});
  EXPECT_EQ(guest_call_at(0x8001176c).v0, 10u);
  guest_call_at(0x8001177c, {0xFFFFFFFD});  // three days back
  EXPECT_EQ(lw(kCareer + 8), 7u);
  guest_call(tamenu_8001177c, {5});
  EXPECT_EQ(guest_call(tamenu_8001176c).v0, 12u);
}

TEST_F(CareerStateTest, LicenceQueriesTakeOnlyLicencesOneToThree) {
  const uint8_t b[8] = {1, 2, 3, 1, 1, 2, 3, 2};   // licence B: all tests, final silver
  const uint8_t a[8] = {3, 3, 0, 3, 3, 3, 3, 0};   // licence A: test 3 not passed, not held
  const uint8_t ia[8] = {1, 1, 1, 1, 1, 1, 1, 3};  // international A: held
  put_bytes(licence_at(0), b, 8);
  put_bytes(licence_at(1), a, 8);
  put_bytes(licence_at(2), ia, 8);
  // The bytes around the three classes say the opposite of each answer.
  sb(licence_at(0) - 1, 1);
  sb(licence_at(3), 1);
  const struct {
    uint32_t a0, results, final_award, all_seven;
  } cases[] = {{0, 0, 0, 0},
               {1, 0x8009e444, 2, 1},
               {2, 0x8009e44c, 0, 0},
               {3, 0x8009e454, 3, 1},
               {4, 0, 0, 0},
               {0xFFFFFFFF, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(guest_call_at(0x80012544, {c.a0}).v0, c.results) << c.a0;
    EXPECT_EQ(guest_call(tamenu_800125a4, {c.a0}).v0, c.final_award) << c.a0;
    EXPECT_EQ(guest_call(tamenu_8001260c, {c.a0}).v0, c.all_seven) << c.a0;
  }
  // Levels 2 to 4 ask for licences B, A, international A; others for none.
  const uint32_t met[][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 0}, {4, 1}, {5, 1}, {0xFFFFFFFF, 1}};
  for (const auto& m : met) EXPECT_EQ(guest_call_at(0x800126b4, {m[0]}).v0, m[1]) << m[0];
  sb(licence_at(1) + 7, 1);
  EXPECT_EQ(guest_call(tamenu_800126b4, {3}).v0, 1u);
  sb(licence_at(0) + 7, 0);
  EXPECT_EQ(guest_call(tamenu_800126b4, {2}).v0, 0u);
}

TEST_F(CareerStateTest, FlagBytesLieAfterTheTestRecordsAndTheResumeCodeIsSixteenBits) {
  sb(kCareer + 16492 + 5, 0xC8);
  sb(kCareer + 11116 + 5, 0x11);  // a licence test record's byte
  EXPECT_EQ(guest_call(tamenu_80012718, {5}).v0, 0xC8u);
  sw(kTamenuResumeMarker, 0x10c40037);
  guest_call_at(0x8001272c, {0x12345});
  EXPECT_EQ(lhu(kTamenuResumeCode), 0x2345u);
  EXPECT_EQ(lw(kTamenuResumeMarker), 0x10c40037u);
}

TEST_F(CareerStateTest, ANewCareerResetsMoneyDaysCarsPartsAndLicencesOnly) {
  fill_career();
  Bytes want = career();
  guest_call(tamenu_80011840);
  auto word = [&](uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) want[at + uint32_t(i)] = uint8_t(v >> (8 * i));
  };
  word(4, 10000);
  word(8, 1);
  want[24] = want[25] = 0xFF;
  want[26] = want[27] = 0;
  std::fill(want.begin() + 428, want.begin() + 428 + 9600, 0);
  std::fill(want.begin() + 10028, want.begin() + 10028 + 1061, 0);
  std::fill(want.begin() + 11092, want.begin() + 11092 + 24, 0);
  EXPECT_EQ(career(), want);  // play time, prices, test records, flags, volumes kept
}

TEST_F(CareerStateTest, PackingACareerWithoutCarsAddsOnlyTheCheckValue) {
  fill_career();
  sh(kCareer + kCareerCarCount, 0);
  const Bytes before = career();
  guest_call(tamenu_800127dc, {kPacked});
  Bytes want = before;
  uint32_t check = save_check_value(before.data(), 27556);
  for (int i = 0; i < 4; ++i) want[27556 + size_t(i)] = uint8_t(check >> (8 * i));
  EXPECT_EQ(get_bytes(kPacked, kCareerSize), want);
  EXPECT_EQ(career(), before);

  // Unpacked again, the working state is the same but for the check word.
  fill_career();
  sb(kCareer, 0x99);
  guest_call(tamenu_800127a0, {kPacked});
  EXPECT_EQ(career(), want);
}

TEST_F(CareerStateTest, PackThenUnpackRestoresEachCarWithItsColour) {
  fill_career();
  put_cars({0x0010, 0x001f, 0x3004, 0xF0FE}, kCareer);
  guest_call(tamenu_800127dc, {kPacked});
  EXPECT_EQ(car_words(4, kPacked), (std::vector<uint16_t>{0x0011, 0x0020, 0x3005, 0xF0FF}));
  EXPECT_EQ(car_words(4, kCareer), (std::vector<uint16_t>{0x0010, 0x001f, 0x3004, 0xF0FE}));
  EXPECT_EQ(lw(kPacked + 27556), save_check_value(get_bytes(kPacked, 27556).data(), 27556));

  const Bytes working = career();
  put_cars({0, 0, 0, 0}, kCareer);
  guest_call(tamenu_800127a0, {kPacked});
  Bytes got = career();
  EXPECT_TRUE(std::equal(got.begin(), got.begin() + 27556, working.begin()));
  // The unpack leaves the career state in the working form.
  EXPECT_EQ(autosave_tamenu_form(), 1);
}

TEST_F(CareerStateTest, InPreservationTheStubsRunTheirBodiesWithoutTheHooks) {
  g_original_game = 1;
  put_cars({0x0021}, kImage + 512);
  guest_call(tamenu_8001274c, {kImage + 512});
  EXPECT_EQ(lhu(kImage + 512 + 428), 0x0020u);
  guest_call(tamenu_800127a0, {kImage + 512});
  EXPECT_EQ(lhu(kCareer + 428), 0x001fu);
  EXPECT_EQ(autosave_tamenu_form(), 0);  // no mark
}

// Only a conversion of the career state itself marks the working form; a
// card buffer's leaves the form as it was.
TEST_F(CareerStateTest, OnlyTheCareerStatesConversionMarksTheWorkingForm) {
  put_cars({0x0021}, kImage + 512);
  guest_call(tamenu_8001274c, {kImage + 512});
  EXPECT_EQ(lhu(kImage + 512 + 428), 0x0020u);
  EXPECT_EQ(autosave_tamenu_form(), 0);
  guest_call(tamenu_8001274c, {kCareer});
  EXPECT_EQ(autosave_tamenu_form(), 1);
}

// A card image's count of 32,767 walks the 100 records; -5 walks none.
TEST_F(CareerStateTest, TheConversionsWalkAtMostAHundredCarsAndNoneForANegativeCount) {
  const uint32_t part = kImage + 512;
  for (uint32_t i = 0; i < 101; ++i) sh(part + 428 + 96 * i, 0x2000 + i);
  sh(part + 26, 32767);
  const Bytes owned = get_bytes(part + 10028, 1061);  // where a 101st record would lie
  guest_call(tamenu_8001274c, {part});
  EXPECT_EQ(lhu(part + 428), 0x1FFFu);
  EXPECT_EQ(lhu(part + 428 + 96 * 99), 0x2000u + 98);
  EXPECT_EQ(get_bytes(part + 10028, 1061), owned);
  EXPECT_NE(last_log_line().find("car count 32767, taken as 100"), std::string::npos);

  sh(part + 26, 0xFFFB);
  guest_call(tamenu_8001274c, {part});
  EXPECT_EQ(lhu(part + 428), 0x1FFFu);

  // The pack takes the same bound on its copy; the career state keeps its count.
  fill_career();
  for (uint32_t i = 0; i < 100; ++i) sh(kCareer + 428 + 96 * i, 0x0100 + i);
  sh(kCareer + 26, 32767);
  const Bytes before = career();
  guest_call(tamenu_800127dc, {kPacked});
  EXPECT_EQ(lhu(kPacked + 428 + 96 * 99), 0x0100u + 100);
  EXPECT_EQ(get_bytes(kPacked + 10028, 1061), Bytes(before.begin() + 10028, before.begin() + 11089));
  EXPECT_EQ(career(), before);
}

}  // namespace
