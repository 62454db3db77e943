// taos's course-pick set-up and hand-over: pictures, sprite descriptors and
// buffers of the course screens, the lookups, the colour cycle, the music
// sequences and the arcade choice written into the hand-over record. The
// archive loads, uploads and game-data lookups are stand-ins that record
// what they are given; the tables of the executable's data are synthetic.
#include "game/common/engine/handover.h"
#include "course_setup_test.routines.h"
#include "game/taos/course_choice.h"
#include "runtime/services.h"
#include "tests/game/common/lib_kit.h"

#include <map>
#include <vector>

namespace {

constexpr uint32_t kArchive = 0x8009e82c;
constexpr uint32_t kNameText = 0x80120000;  // the setting's value: the archive's name
constexpr uint32_t kMinus1 = 0xFFFFFFFF;

// A load fills in entry and dest and leaves the rest 0. A non-zero order therefore marks a record
// whose upload has arrived.
struct Upload {
  uint32_t entry, dest, clut_at, clut_size, pix_at, pix_size, order;
};

class CourseSetupTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    // One test switches this to 1. It is reset on both sides of each test so that the value cannot
    // reach a neighbour, even when an assertion ends a test early.
    g_original_game = 0;
    const int16_t xs[3] = {768, 832, 896}, ys[3] = {344, 344, 432};
    // Two parallel tables of 16-bit values, indexed alike: picture 1 reads x 832 at 0x8004b7ba and
    // y 344 at 0x8004b7c2.
    for (uint32_t j = 0; j < 3; ++j) sh(0x8004b7b8 + 2 * j, uint16_t(xs[j])), sh(0x8004b7c0 + 2 * j, uint16_t(ys[j]));
  }
  void TearDown() override {
    g_original_game = 0;
    LibTest::TearDown();
  }
  // Entry and destination of each archive load; the upload that follows a
  // load is joined to it.
  std::vector<Upload> loads_;
  StandIn item_{TA_SLOT(taos_8002bb54), [this](CPU* cpu) {
                  loads_.push_back({cpu->a1(), cpu->a2(), 0, 0, 0, 0, 0});
                  // The load answers with the destination it was given, so code that goes on with
                  // the returned address stays on the same buffer.
                  cpu->r[R_V0] = cpu->a2();
                }};
  StandIn upload_{TA_SLOT(taos_8002b9e0), [this](CPU* cpu) {
                    // Relies on a load having come first: with an empty list back() would be
                    // undefined. The check on a0 catches an upload that takes its data from
                    // another buffer than the latest load's.
                    Upload& u = loads_.back();
                    EXPECT_EQ(cpu->a0(), u.dest);
                    u.clut_at = cpu->a1(), u.clut_size = cpu->a2(), u.pix_at = cpu->a3();
                    // The fifth and sixth arguments travel on the stack at sp + 16 and sp + 20;
                    // the first four are in registers.
                    u.pix_size = lw(cpu->sp() + 16), u.order = lw(cpu->sp() + 20);
                  }};
  StandIn speed_{TA_SLOT(taos_8002ae50)};
  StandIn loader_{TA_SLOT(taos_8002b744), 0x8009682c};
  StandIn setting_{TA_SLOT(taos_800410c8), kNameText};
  StandIn whole_{TA_SLOT(taos_80029de0), kArchive};
  StandIn open_seq_{TA_SLOT(taos_8003d25c), 0x8009882c};
  // Both car look-ups derive their answer from the argument: name 0x80130072 gives code 0x72, and
  // the record byte for that code is 0x73. Each car thus has its own expected count.
  StandIn car_name_{TA_SLOT(taos_8002bae4), [](CPU* cpu) { cpu->r[R_V0] = cpu->a0() & 0xFF; }};
  StandIn car_byte_{TA_SLOT(taos_8002bb94), [](CPU* cpu) { cpu->r[R_V0] = cpu->a0() + 1; }};

  // Returns the first match in load order, and null both for an entry never loaded and for one
  // loaded without an upload, such as a data block. The pointer goes stale once loads_ grows or is
  // cleared.
  const Upload* upload_of(uint32_t entry) const {
    for (const Upload& u : loads_)
      if (u.entry == entry && u.order != 0) return &u;
    return nullptr;
  }
};

TEST_F(CourseSetupTest, CoursePicturesGoToTheirPlacesWithTheirDescriptors) {
  guest_call(taos_800127a8);
  EXPECT_EQ(speed_.calls()[0][0], 128u);
  EXPECT_EQ(setting_.calls()[0][0], 0x8004b7c8u);
  EXPECT_EQ(whole_.calls()[0][0], kNameText);
  EXPECT_EQ(whole_.calls()[0][1], kArchive);

  // Course 5: column 1, row 1.
  const Upload* u = upload_of(80);
  // Stops the test here, because the lines below dereference the pointer.
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->pix_at, vram_pos(736, 344));   // 704 + 32, 256 + 88
  EXPECT_EQ(u->clut_at, vram_pos(912, 505));  // 896 + 16, 504 + 1
  EXPECT_EQ(u->clut_size, kMinus1);
  EXPECT_EQ(u->pix_size, kMinus1);
  EXPECT_EQ(u->order, 1u);
  const uint32_t d = 0x80078800 + 16 * 5;
  // Page columns are 64 units wide and the lower half of video memory adds 16: 736 / 64 gives 11,
  // and 11 + 16 = 27.
  EXPECT_EQ(lhu(d + kSprPage), 27u);
  // Four pixels share one 16-bit unit, so the 32 units past the page's left edge at 704 become 128
  // pixels. V is 344 - 256 = 88.
  EXPECT_EQ(lbu(d + kSprU), 128u);
  EXPECT_EQ(lbu(d + kSprV), 88u);
  EXPECT_EQ(lhu(d + kSprClut), 0x7E79u);  // 505 x 64 + 912 / 16
  EXPECT_EQ(lhu(d + kSprWidth), 120u);
  EXPECT_EQ(lhu(d + kSprHeight), 88u);
  EXPECT_EQ(lhu(d + 12), 120u);
  EXPECT_EQ(lhu(d + 14), 88u);
  // Course 2 is on the second page.
  EXPECT_EQ(lhu(0x80078800 + 32 + kSprPage), 28u);
  // Course 2 sits at x = 704 + 2 x 32 = 768, exactly where page 28 begins, hence U = 0.
  EXPECT_EQ(lbu(0x80078800 + 32 + kSprU), 0u);

  // The mode-6 pictures at the positions of the table, page 29.
  u = upload_of(84);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->pix_at, vram_pos(832, 344));
  EXPECT_EQ(u->clut_at, vram_pos(928, 433));
  EXPECT_EQ(lhu(0x800787b0 + kSprPage), 29u);
  // 4 x 832 = 3328 = 13 x 256, so U is 0; V is 344 - 256 = 88. Masking with 255 keeps the offset
  // inside the page.
  EXPECT_EQ(lbu(0x800787b0 + kSprU), (4 * 832) & 255u);
  EXPECT_EQ(lbu(0x800787b0 + kSprV), 344 & 255u);

  // The four fixed pictures, the banners of mode 0 and entry 86.
  EXPECT_EQ(upload_of(47)->pix_at, vram_pos(768, 0));
  EXPECT_EQ(upload_of(47)->clut_at, vram_pos(768, 255));
  EXPECT_EQ(upload_of(53)->pix_at, vram_pos(960, 50));
  EXPECT_EQ(upload_of(53)->clut_at, vram_pos(928, 506));
  EXPECT_EQ(lhu(0x800787d0 + 32 + kSprClut), 506 * 64 + 928 / 16u);
  EXPECT_EQ(lhu(0x800787d0 + kSprWidth), 208u);
  EXPECT_EQ(upload_of(86)->pix_at, vram_pos(832, 256));

  // The sequence file and the mode blocks of mode 0.
  std::map<uint32_t, uint32_t> dest;
  // A later load of the same entry replaces the earlier destination, and an entry that was never
  // loaded reads as 0, which fails the comparisons below.
  for (const Upload& l : loads_) dest[l.entry] = l.dest;
  EXPECT_EQ(dest[88], 0x8009882cu);
  EXPECT_EQ(dest[91], 0x80078940u);
  EXPECT_EQ(dest[92], 0x80076f80u);
  // The cell keeps what the sequence opener returned, here the fixed result of open_seq_.
  EXPECT_EQ(lw(0x80076344), 0x8009882cu);
  EXPECT_EQ(lw(0x80078890), kArchive);
}

// Runs the set-up once per mode on freshly planted tables. Banners advance by three entries per
// mode and the two data blocks by two: mode 2 needs 57, 95 and 96.
TEST_F(CourseSetupTest, TheModeByteChoosesBannersBlocksAndTheModeDescriptors) {
  const uint32_t h = kTaosHandover;
  for (uint32_t m : {0u, 1u, 2u}) {
    // Without this, entries loaded for an earlier mode could satisfy the checks of the next.
    loads_.clear();
    // The 0xA0 row is the source and the 0x11 row the target. Mode 0 copies across, so byte 5
    // becomes 0xA5; the other two modes must leave 0x11. Planting again each round undoes mode 0's
    // copy.
    for (uint32_t k = 0; k < 16; ++k) sb(0x8004dec8 + k, 0xA0 + k), sb(0x8004de28 + k, 0x11);
    for (uint32_t k = 0; k < 4; ++k) {
      uint32_t d = 0x8004df98 + 16 * k;
      sh(d + kSprPage, 9), sb(d + kSprU, 1), sb(d + kSprV, 2), sh(d + kSprClut, 0x1234);
    }
    // The offset works out to h + 0. The bytes run 3, 13, 23 up to 73, so the byte a descriptor
    // was filled from can be read off its value.
    for (uint32_t k = 0; k < 8; ++k) sb(h + 8 * 2 - 16 + k, 10 * k + 3);  // the mode-2 bytes +0 ... +7
    sb(kTaosEntryMode, m);
    guest_call(taos_800127a8);
    SCOPED_TRACE(m);
    EXPECT_NE(upload_of(51 + 3 * m), nullptr);
    std::map<uint32_t, uint32_t> dest;
    for (const Upload& l : loads_) dest[l.entry] = l.dest;
    EXPECT_EQ(dest[91 + 2 * m], 0x80078940u);
    EXPECT_EQ(dest[92 + 2 * m], 0x80076f80u);
    EXPECT_EQ(lbu(0x8004de28 + 5), m == 0 ? 0xA5u : 0x11u);
    const uint32_t d3 = 0x8004df98 + 48;
    EXPECT_EQ(lhu(d3 + kSprPage), m == 2 ? 15u : 9u);
    EXPECT_EQ(lbu(d3 + kSprU), m == 2 ? 63u : 1u);       // byte +6: 10 x 6 + 3
    EXPECT_EQ(lbu(d3 + kSprV), m == 2 ? 73u + 96 : 2u);  // byte +7, + 96
    // The palette cell keeps its planted value in all three modes: mode 2 rewrites page, U and V
    // but not this field.
    EXPECT_EQ(lhu(d3 + kSprClut), 0x1234u);
  }
}

TEST_F(CourseSetupTest, TheFreeAreaStartsAtEntry47sDataAndHoldsTheBuffers) {
  // Entry 47's offset word: 16 bytes of header plus 47 x 12 bytes of entries put it 580 (0x244)
  // bytes into the directory at 0x8009e82c.
  sw(0x8009ea70, 0x1234);
  guest_call(taos_800127a8);
  // (0x8009e82f + 0x1234) with its low bits cleared.
  EXPECT_EQ(lw(0x80078794), 0x8009fa60u);
  // The buffers follow each other upwards: 0x20000 bytes after the start comes this one, after
  // another 0x20000 the four blocks of 10080 bytes, then one at their end and a last one 0x10000
  // further on. Changing one size moves all that follow it.
  EXPECT_EQ(lw(0x80078790), 0x800bfa60u);
  for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(lw(0x800792f0 + 4 * k), 0x800dfa60u + 10080 * k);
  EXPECT_EQ(lw(0x8007930c), 0x800e97e0u);  // 0x800dfa60 + 40,320
  EXPECT_EQ(lw(0x80079304), 0x800f97e0u);
}

TEST_F(CourseSetupTest, TheColourCountsComeFromEachCarsRecord) {
  // Car names at 0x80130000 + 16 maker + car; the lookup gives the low byte.
  for (uint32_t maker = 0; maker < 10; ++maker)
    for (uint32_t car = 0; car < 4; ++car) sw(0x8004db30 + 16 * maker + 4 * car, 0x80130000 + 16 * maker + car);
  guest_call(taos_800127a8);
  EXPECT_EQ(lbu(0x80078610 + 4 * 7 + 2), 16 * 7 + 2 + 1u);
  EXPECT_EQ(car_byte_.calls().size(), 40u);
  EXPECT_EQ(guest_call(taos_800125cc, {7, 2}).v0, 115u);
  // The getter reads the count as a signed byte, so 0xFF comes back as -1 in all 32 bits.
  sb(0x80078610 + 1, 0xFF);
  EXPECT_EQ(guest_call(taos_800125cc, {0, 1}).v0, kMinus1);
  // The car archive's directory.
  EXPECT_EQ(loader_.calls()[0][0], 0x8004c174u);
  EXPECT_EQ(loader_.calls()[0][1], 0x8007637cu);
  EXPECT_EQ(loader_.calls()[0][2], 0x8009682cu);
  // 4096 bytes from 0x8009682c end at 0x8009782c, the address the sound bank is expected at in the
  // last test.
  EXPECT_EQ(loader_.calls()[0][3], 4096u);
  EXPECT_EQ(lw(0x80076358), 0x8009682cu);
}

TEST_F(CourseSetupTest, ACarTheGameDataLacksKeepsOneColour) {
  // Maker 3's car 2 has no code in the game data: the look-up gives -1,
  // which is no record to read; the others read theirs.
  for (uint32_t maker = 0; maker < 10; ++maker)
    for (uint32_t car = 0; car < 4; ++car) sw(0x8004db30 + 16 * maker + 4 * car, 0x80130000 + 16 * maker + car);
  // 0x80130032 is maker 3, car 2 in the numbering planted above.
  car_name_.act = [](CPU* cpu) { cpu->r[R_V0] = cpu->a0() == 0x80130032 ? kMinus1 : cpu->a0() & 0xFF; };
  guest_call(taos_800127a8);
  EXPECT_EQ(lbu(0x80078610 + 4 * 3 + 2), 1u);
  EXPECT_EQ(lbu(0x80078610 + 4 * 3 + 1), 16 * 3 + 1 + 1u);
  EXPECT_EQ(car_byte_.calls().size(), 39u);
  for (const auto& c : car_byte_.calls()) EXPECT_NE(c[0], kMinus1);
}

TEST_F(CourseSetupTest, TheResultWritesTheHandOverCells) {
  const uint32_t h = kTaosHandover;
  // Course names: the lookup knows two of them.
  sw(0x8004dc34 + 4 * 3, 0x80131000);
  sw(0x8004dc58 + 4 * 3, 0x80132000);
  StandIn course_{TA_SLOT(taos_8002bbc4), [](CPU* cpu) {
                    cpu->r[R_V0] = cpu->a0() == 0x80131000 ? 5 : cpu->a0() == 0x80132000 ? 9 : kMinus1;
                  }};
  sw(0x8004db30 + 16 * 2 + 4 * 1, 0x80140021);  // player 1: maker 2, car 1
  sw(0x8004db30 + 16 * 4 + 4 * 3, 0x80140043);  // player 2: maker 4, car 3
  sw(0x8004db30, 0x80140100);                    // maker 0, car 0: lookup gives 0
  // Marker bytes in cells among the hand-over's that the routine must not touch; they are checked
  // again after every case.
  for (uint32_t at : {27638u, 27639u, 27645u, 27651u}) sb(h + at, 0x5A);

  struct Case {
    uint8_t mode;
    int8_t course;
    // Course 3 gives 5 through the first table in mode 0 and 9 through the second in mode 6.
    // Course 2 has no known name in either table, so mode 1 must write -1.
    int32_t index;
  } cases[] = {{0, 3, 5}, {6, 3, 9}, {1, 2, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    sb(kArcadeMode, c.mode);
    sb(kDifficulty, 2);
    sb(kChoiceCourse, uint8_t(c.course));
    sb(kChoiceMaker, 2), sb(kChoiceCar, 1), sb(kChoiceColour, 3), sb(kChoiceStyle, 5), sb(kChoiceGearbox, 1);
    // Player 2's choice bytes directly follow player 1's. Every value but the gearbox and style
    // differs from 0 and 1, which makes swapped players visible.
    sb(kChoiceMaker + 1, 4), sb(kChoiceCar + 1, 3), sb(kChoiceColour + 1, 7), sb(kChoiceStyle + 1, 0);
    sb(kChoiceGearbox + 1, 0);
    guest_call(taos_80012eec);
    EXPECT_EQ(lbu(h + kHandoverRaceKind), c.mode);
    EXPECT_EQ(lbu(h + kHandoverDifficulty), 2u);
    EXPECT_EQ(int8_t(lb(h + kHandoverArcadeCourse)), c.index);
    // The car look-up returns the low byte of the name pointer: 0x80140021 gives 0x21.
    EXPECT_EQ(int16_t(lh(h + kHandoverArcadeCar1)), 0x21);
    EXPECT_EQ(int16_t(lh(h + kHandoverArcadeCar2)), 0x43);
    EXPECT_EQ(lbu(h + kHandoverColour1), 3u);
    EXPECT_EQ(lbu(h + kHandoverGearbox1), 1u);
    EXPECT_EQ(lbu(h + kHandoverStyle1), 1u);  // 5 normalised
    EXPECT_EQ(lbu(h + kHandoverColour2), 7u);
    EXPECT_EQ(lbu(h + kHandoverGearbox2), 0u);
    EXPECT_EQ(lbu(h + kHandoverStyle2), 0u);
    for (uint32_t at : {27638u, 27639u, 27645u, 27651u}) EXPECT_EQ(lbu(h + at), 0x5Au) << at;
  }
  // A car the game data lacks is -1 in its 16 bits.
  car_name_.act = [](CPU* cpu) { cpu->r[R_V0] = kMinus1; };
  guest_call(taos_80012eec_orig);
  EXPECT_EQ(lhu(h + kHandoverArcadeCar1), 0xFFFFu);
  // Preservation runs the body alone.
  g_original_game = 1;
  // Cleared first, so that the 2 read below can only come from this call; kDifficulty still holds
  // 2 from the cases above.
  sb(h + kHandoverDifficulty, 0);
  guest_call(taos_80012eec);
  EXPECT_EQ(lbu(h + kHandoverDifficulty), 2u);
}

TEST_F(CourseSetupTest, TheColourCycleWrapsAfterTwelve) {
  for (uint32_t k = 0; k < 13; ++k) sw(0x8004dbe0 + 4 * k, 0x00100000 + k);
  // The counter holds the index of the colour last given. It advances before the read: 11 gives
  // entry 12, the next call wraps to entry 0, and the one after gives entry 1.
  sb(0x8004db2c, 11);
  EXPECT_EQ(guest_call(taos_80012718).v0, 0x0010000Cu);
  EXPECT_EQ(guest_call(taos_80012718).v0, 0x00100000u);
  // The colour is stored in this cell as well as returned.
  EXPECT_EQ(lw(0x8004dbd4), 0x00100000u);
  EXPECT_EQ(lbu(0x8004db2c), 0u);
  EXPECT_EQ(guest_call(taos_80012718).v0, 0x00100001u);
}

TEST_F(CourseSetupTest, SequencesStartAndStopAndDoNothingAfterABadTag) {
  StandIn stop_{TA_SLOT(taos_8003cf1c)}, prepare_{TA_SLOT(taos_8003d018)}, start_{TA_SLOT(taos_8003d224)};
  // The addresses the bank and course set-ups would leave in these cells, planted by hand so that
  // the player can be tested alone.
  sw(0x80076094, 0x8009782c);
  sw(0x80076344, 0x8009882c);
  guest_call(taos_80012654, {3});
  ASSERT_EQ(prepare_.calls().size(), 1u);
  EXPECT_EQ(prepare_.calls()[0][0], 0x8007609cu);
  // Sequence records of 72 bytes start 12 bytes into the file: number 3 lies at 12 + 216 = 228.
  EXPECT_EQ(prepare_.calls()[0][1], 0x8009882cu + 12 + 72 * 3);
  EXPECT_EQ(prepare_.calls()[0][2], 0x8009782cu);
  EXPECT_EQ(start_.calls().size(), 1u);
  EXPECT_EQ(stop_.calls().size(), 0u);
  EXPECT_EQ(lbu(0x80076348), 1u);
  guest_call(taos_80012654, {1});  // a playing sequence is stopped first
  EXPECT_EQ(stop_.calls().size(), 1u);
  guest_call(taos_800125ec);
  EXPECT_EQ(stop_.calls().size(), 2u);
  EXPECT_EQ(lbu(0x80076348), 0u);
  // With the playing flag already cleared, a second stop must not reach the library again.
  guest_call(taos_800125ec);
  EXPECT_EQ(stop_.calls().size(), 2u);

  // The set-up leaves 0 for a file without the tag: nothing is played.
  open_seq_.result = 0;
  guest_call(taos_800127a8);
  EXPECT_EQ(lw(0x80076344), 0u);
  guest_call(taos_80012654, {0});
  guest_call(taos_800125ec);
  // Still the two calls from the first half, so the start after the failed open added none.
  EXPECT_EQ(prepare_.calls().size(), 2u);
  EXPECT_EQ(start_.calls().size(), 2u);
  EXPECT_EQ(lbu(0x80076348), 0u);
}

TEST_F(CourseSetupTest, TheSoundBankAndTheOtherBranchesPictures) {
  StandIn bank_{TA_SLOT(taos_80010fa0)};
  guest_call(taos_8001276c);
  EXPECT_EQ(bank_.calls()[0][0], 0x8009782cu);
  EXPECT_EQ(bank_.calls()[0][1], 0x8009e82cu);
  EXPECT_EQ(bank_.calls()[0][2], 4096u);
  EXPECT_EQ(lw(0x80076094), 0x8009782cu);

  StandIn page_{TA_SLOT(taos_8002bc60)}, clut_{TA_SLOT(taos_8002bcc4)}, reloc_{TA_SLOT(taos_8002cd9c)};
  // The count of palettes to be placed; three clut_ calls are expected from it.
  sh(0x8014703a, 3);
  sb(kTaosEntryMode, 1);
  guest_call(taos_80013170, {1});
  EXPECT_EQ(setting_.calls().back()[0], 0x8004b8d4u);
  EXPECT_EQ(upload_of(5)->pix_at, vram_pos(768, 0));
  EXPECT_EQ(upload_of(1)->clut_at, vram_pos(896, 496));
  ASSERT_EQ(clut_.calls().size(), 3u);
  // Palettes go down in steps of four lines: the third is at y = 256 + 8 = 264, giving 264 x 64 +
  // 24 = 16920.
  EXPECT_EQ(clut_.calls()[2][1], 264 * 64 + 384 / 16u);  // (384, 256 + 4 x 2)
  EXPECT_EQ(clut_.calls()[2][2], 2u);
  EXPECT_EQ(page_.calls()[0][1], 21u);
  // The relocation gets the same page number, 21, as the page call.
  EXPECT_EQ(reloc_.calls()[0][0], 0x8013b02cu);
  EXPECT_EQ(reloc_.calls()[0][1], 21u);
  std::map<uint32_t, uint32_t> dest;
  for (const Upload& l : loads_) dest[l.entry] = l.dest;
  EXPECT_EQ(dest[12], 0x80078940u);  // 10 + 2 m
  EXPECT_EQ(dest[13], 0x80076f80u);
  EXPECT_EQ(whole_.calls().back()[0], 0x8004b8e4u);  // the flag's second file
  loads_.clear();
  // The argument alone selects the picture here: the mode byte is still 1, yet entry 4 now
  // replaces entry 5.
  guest_call(taos_80013170, {0});
  EXPECT_NE(upload_of(4), nullptr);
  EXPECT_EQ(upload_of(5), nullptr);
}

}  // namespace
