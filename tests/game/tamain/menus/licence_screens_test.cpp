// The licence after-race screens on synthetic memory with taos's menu cells
// poisoned: the loader, the shared drawing, the award screens, the record
// name entry, the post-test menu and the records. The class tables, award
// bytes, texts and the post-test menu's action table are synthetic
// (plausible, not the disc's); the screens' callees are stand-ins that
// record what they are given, apart from the licence queries, the string
// copy and the keyboard's set-up, which run as the game has them.
#include "frontend/ta_screens_state.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "licence_screens_test.routines.h"
#include "runtime/log.h"
#include "runtime/services.h"
#include "tests/fakes/fakes.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace ts = tamain_screen;

// Every offset from kW in these tests is a field of the screens' shared work block: +4 the award,
// +5 the record row, +6 the class, +7 the test, +8 the result, +0x0a the flags, +0x0b the chosen
// test, +0x0c the tests offered, +0x0d the test count, +0x0e the name being typed, +0x26 and +0x28
// the two award screens' frame counters, +0x2e the slide counter, +0xf4 the pointer to the class's
// records. The award and the row are signed bytes, with -1 for a replay and for no row.
constexpr uint32_t kW = 0x801f300c, kOt = 0x80124000;
constexpr uint32_t kClass = 0x800cb828, kTest = 0x800cb829, kLastName = 0x800cffb8;
// The records lie as class, test, row: 1792 bytes a class, 224 a test, 28 a row, so 8 tests of 8
// rows fill a class. Row 4 of test 3 in class 2 is at 3584 + 672 + 112 = 4368.
constexpr uint32_t kRecords = 0x800c77dc;
// These are screen addresses. The tests compare them with the root cell when the loader runs, or
// with the first argument of push_ when a screen hands over to the next.
constexpr uint32_t kPostTest = 0x800920e0, kPrize = 0x800920fc, kComplete = 0x80092118;
constexpr uint32_t kNameScreen = 0x80092134, kRecordsScreen = 0x80092150, kNewCar = 0x8009228c;
constexpr uint32_t kLeaving = 0x800921b4, kCardScreen = 0x800922b4;
// In both kMenu and kTestList byte 1 is the current item, which is why tests poke kMenu + 1 to
// move the cursor without going through the list code.
constexpr uint32_t kMenu = 0x800920c0, kKeyboard = 0x800920d0, kRowMenu = 0x80092358, kTestList = 0x80092368;
// Newly pressed buttons and repeat pulses are separate halfwords of the first pad. The test choice
// reads both, so tests set each one on its own and both together.
constexpr uint32_t kPressed = ts::kMW + kMenuPad1 + kPadPressed, kPulses = ts::kMW + kMenuPad1 + kPadRepeat;
// The class tables the licence queries read: result-block offsets, test
// counts; the award bytes of the hand-over record.
constexpr uint32_t kBlockOffsets = 0x8008fb78, kTestCounts = 0x8008fb7c, kAwards = 0x800c4c30 + 11156;
constexpr uint32_t kTitles = 0x80120000;  // the class's title table (synthetic)

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LicenceTest : public TamainScreenTest {
 protected:
  void SetUp() override {
    TamainScreenTest::SetUp();
    // The screens find the menu work through this cell, so it has to point at the block whose
    // input flag and pad words the tests write.
    sw(ts::kCell, ts::kMW);
    // With this byte at 0 the award screens hold their counters still, so a test of anything that
    // moves needs it set.
    sb(ts::kMW + kMenuInputLive, 1);
    // This puts the enhanced game's seen stamps back to kNever, so no test inherits a stamp from
    // the one before it.
    ta_screens_reset();
  }
  // Gives class c its test count and its award bytes. Blocks are 8 bytes apart, so class 1 starts
  // at kAwards + 8 and its test 2 is at kAwards + 8 + 2. Bytes beyond the given awards are left as
  // they were.
  void class_of(uint32_t c, uint32_t tests, std::vector<uint8_t> awards) {
    sb(kClass, c);
    sb(kTestCounts + c, tests);
    sb(kBlockOffsets + c, 8 * c);
    for (size_t i = 0; i < awards.size(); ++i) sb(kAwards + 8 * c + uint32_t(i), awards[i]);
  }
  StandIn keep_{TA_SLOT(tamain_8003a2cc)};
  StandIn effect_{TA_SLOT(tamain_80035740)};
  StandIn push_{TA_SLOT(tamain_800352a4)};
  StandIn print_{TA_SLOT(tamain_8008b840)};
};

// ---------------------------------------------------------------------------
// The loader.

class LicenceLoaderTest : public LicenceTest {
 protected:
  void SetUp() override {
    LicenceTest::SetUp();
    // The byte that says the picture is already resident. At 0 the next loader call reads and
    // uploads it; the loader then sets it to 1.
    sb(0x80091f10, 0);
    sb(kClass, 1);
    sb(kTest, 4);
    put_str(0x8008ccec, "LICENCE");
    // setting_ answers with the address of this string, so the same pointer has to turn up as the
    // file name in the table read and in the entry read.
    put_str(0x80121000, "LICPICT.ARC");
    sw(0x801d300c + 84, 0x20001);  // entry 5's size: rounded up to 0x20004
  }
  uint32_t size_word_ = 0;
  StandIn drive_{TA_SLOT(tamain_80070170)};
  StandIn setting_{TA_SLOT(tamain_8007bbec), 0x80121000};
  // Stores a start sector of 1234 through the second argument and returns the buffer it was given.
  // The odd number lets a test see that the loader passes on the stored sector and not one of its
  // own.
  StandIn table_{TA_SLOT(tamain_8006ad00), [](CPU* cpu) {
                   sw(cpu->a1(), 1234);
                   ret(cpu, cpu->a2());
                 }};
  StandIn entry_{TA_SLOT(tamain_8006ae3c)};
  StandIn upload_{TA_SLOT(tamain_800705d4)};
  StandIn new_car_{TA_SLOT(tamain_8003cbec)};
  StandIn start_{TA_SLOT(tamain_8003a604)};
  StandIn source_{TA_SLOT(tamain_8006efbc)};
  StandIn cd_stop_{TA_SLOT(tamain_800701c4)};
  uint32_t result_ = 0;
  std::vector<uint32_t> roots_;
  // Stands for the whole run of the screens. It notes the root at the moment the run starts, when
  // the loader must already have chosen it, and leaves a result byte behind as a screen would.
  StandIn run_{TA_SLOT(tamain_8003a6e8), [this](CPU*) {
                 roots_.push_back(lw(ts::kRootCell));
                 sb(kW + 8, result_);
               }};
};

// Only a positive award opens the prize screen; 0 and -1 both go straight to the menu, so the
// choice has to treat the award as signed.
TEST_F(LicenceLoaderTest, AnAwardStartsOnThePrizeScreenNoneOrAReplayOnThePostTestMenu) {
  const struct {
    int32_t award;
    uint32_t root;
  } cases[] = {{0, kPostTest}, {-1, kPostTest}, {1, kPrize}, {2, kPrize}, {3, kPrize}};
  for (const auto& c : cases) {
    guest_call(tamain_80039aa4, {uint32_t(c.award), 2, 5});
    EXPECT_EQ(roots_.back(), c.root) << c.award;
    EXPECT_EQ(int8_t(lbu(kW + 4)), c.award);
  }
  // From here the checks look at what the last case, award 3 with row 2 and flags 5, left behind.
  // Class 1 and test 4 come from the globals that SetUp wrote, not from the arguments.
  EXPECT_EQ(start_.calls().back()[0], ts::kMW);
  EXPECT_EQ(start_.calls().back()[1], 0x80092198u);
  EXPECT_EQ(lbu(kW + 5), 2u);
  EXPECT_EQ(lbu(kW + 0x0a), 5u);
  EXPECT_EQ(lbu(kW + 6), 1u);
  EXPECT_EQ(lbu(kW + 7), 4u);
  EXPECT_EQ(lbu(kW + 0x0b), 0u);
  // The CD music stopped before and after the run.
  ASSERT_EQ(cd_stop_.calls().size(), 10u);
  // Five loader calls made ten stops, so each call stops the music twice. The two return addresses
  // show that the stops come from different places in the loader.
  EXPECT_EQ(cd_stop_.calls()[0].ra, 0x80039c38u);
  EXPECT_EQ(cd_stop_.calls()[1].ra, 0x80039c48u);
}

TEST_F(LicenceLoaderTest, ThePictureIsLoadedAndUploadedOnceAResidence) {
  guest_call(tamain_80039aa4, {1, 0xFFFFFFFF, 0});
  EXPECT_EQ(drive_.calls().at(0)[0], 0x80u);
  ASSERT_EQ(table_.calls().size(), 1u);
  EXPECT_EQ(table_.calls()[0][0], 0x80121000u);
  EXPECT_EQ(table_.calls()[0][2], 0x801d300cu);
  EXPECT_EQ(table_.calls()[0][3], 0x1000u);
  ASSERT_EQ(entry_.calls().size(), 1u);
  const StandIn::Call& e = entry_.calls()[0];
  EXPECT_EQ(e[0], 0x80121000u);
  EXPECT_EQ(e[1], 0x801d300cu);
  EXPECT_EQ(e[2], 1234u);  // the start sector the table read stored
  EXPECT_EQ(e[3], 5u);
  // The picture goes 0x4000 bytes after the start of the table buffer at 0x801d300c.
  EXPECT_EQ(e[4], 0x801d700cu);
  EXPECT_EQ(e[5], 0x20004u);  // (0x20001 + 3) & ~3
  ASSERT_EQ(upload_.calls().size(), 1u);
  const StandIn::Call& u = upload_.calls()[0];
  EXPECT_EQ(u[0], 0x801d700cu);
  // Positions are packed with y in the high half and x in the low half.
  EXPECT_EQ(u[1], 511u << 16 | 384);  // the colour table at (384, 511)
  EXPECT_EQ(u[2], 0xFFFFFFFFu);
  EXPECT_EQ(u[3], 256u << 16 | 448);  // the pixels at (448, 256)
  EXPECT_EQ(u[4], 0xFFFFFFFFu);
  EXPECT_EQ(u[5], 1u);
  EXPECT_EQ(lbu(0x80091f10), 1u);
  // The resident byte is now 1, so this call skips the drive, table, entry and upload steps but
  // still runs the screens, which is why run_ alone reaches two calls.
  guest_call(tamain_80039aa4, {0, 0xFFFFFFFF, 0});
  EXPECT_EQ(drive_.calls().size(), 1u);
  EXPECT_EQ(table_.calls().size(), 1u);
  EXPECT_EQ(entry_.calls().size(), 1u);
  EXPECT_EQ(upload_.calls().size(), 1u);
  EXPECT_EQ(run_.calls().size(), 2u);
}

// The first call fills the fields with 3, 1 and 7 so that the second has something to overwrite. A
// loader that skipped the store for a replay would leave the old award on show.
TEST_F(LicenceLoaderTest, AfterAReplayTheRecordHoldsNoAwardNoRowNoFlags) {
  guest_call(tamain_80039aa4, {3, 1, 7});
  guest_call(tamain_80039aa4, {0xFFFFFFFF, 0xFFFFFFFF, 0});
  EXPECT_EQ(lbu(kW + 4), 0xFFu);
  EXPECT_EQ(lbu(kW + 5), 0xFFu);
  EXPECT_EQ(lbu(kW + 0x0a), 0u);
}

// The byte 0xFF has to come back as 0xFFFFFFFF. A zero-extended 255 would not equal the -1 that
// the post-test menu stores when the player leaves.
TEST_F(LicenceLoaderTest, TheResultByteIsReturnedSigned) {
  for (uint32_t r : {0u, 1u, 2u, 0xFFu}) {
    result_ = r;
    EXPECT_EQ(guest_call(tamain_80039aa4, {0, 0xFFFFFFFF, 0}).v0, uint32_t(int32_t(int8_t(r)))) << r;
  }
}

// The block handed over is at kW + 0x30, inside the work block, and the third argument is the
// screen to go to afterwards.
TEST_F(LicenceLoaderTest, TheNewCarScreenIsSetUpToReturnToThePostTestMenu) {
  guest_call(tamain_80039aa4, {1, 0xFFFFFFFF, 4});
  ASSERT_EQ(new_car_.calls().size(), 1u);
  const StandIn::Call& c = new_car_.calls()[0];
  EXPECT_EQ(c[0], 0x801f303cu);
  EXPECT_EQ(c[1], 1u);
  EXPECT_EQ(c[2], kPostTest);
  EXPECT_EQ(c[3], 18u);
  EXPECT_EQ(c[4], 0u);
  EXPECT_EQ(c.ra, 0x80039bf0u);
}

TEST_F(LicenceLoaderTest, APictureSizePastTheEndOfRamIsLoggedOnceAndNotLoaded) {
  // The room from 0x801d700c to the end of RAM at 0x80200000 is 0x28FF4 bytes. One byte more is
  // rounded up to 0x28FF8 and would end four bytes past RAM.
  sw(0x801d300c + 84, 0x80200000 - 0x801d700c + 1);
  const std::string path = ::testing::TempDir() + "licence_loader.log";
  // A log left by an earlier run could already hold the name and upset the count of messages
  // below.
  std::remove(path.c_str());
  rt_log_to(path.c_str());
  guest_call(tamain_80039aa4, {2, 0xFFFFFFFF, 0});
  // The second call is there for the log: the message must not appear again, although the screens
  // run a second time.
  guest_call(tamain_80039aa4, {0, 0xFFFFFFFF, 0});
  // The log is closed before it is read back, so that everything written has reached the file.
  rt_log_close();
  EXPECT_TRUE(entry_.calls().empty());
  EXPECT_TRUE(upload_.calls().empty());
  EXPECT_EQ(run_.calls().size(), 2u);  // the screens run all the same
  const std::string log = read_file(path);
  const size_t at = log.find("LICPICT.ARC");
  ASSERT_NE(at, std::string::npos) << log;
  // Searching on from one character past the first hit proves that the name occurs once.
  EXPECT_EQ(log.find("LICPICT.ARC", at + 1), std::string::npos) << log;
  // A size that just fits loads.
  sb(0x80091f10, 0);
  // 0x28FF4 is already a multiple of 4, so rounding leaves it alone and the picture ends exactly
  // at 0x80200000. The limit itself is allowed.
  sw(0x801d300c + 84, 0x80200000 - 0x801d700c);
  guest_call(tamain_80039aa4, {0, 0xFFFFFFFF, 0});
  EXPECT_EQ(entry_.calls().size(), 1u);
}

// ---------------------------------------------------------------------------
// The shared drawing.

class LicenceDrawTest : public LicenceTest {
 protected:
  // Packs palette index and level into one word, so a check on the colour that reaches the text
  // routine shows both at once: index 7 at level 80 becomes 7 << 16 | 80.
  StandIn palette_{TA_SLOT(tamain_80035360), [](CPU* cpu) { ret(cpu, cpu->a0() << 16 | cpu->a1()); }};
  StandIn colour_{TA_SLOT(tamain_8006c854)};
  StandIn draw_{TA_SLOT(tamain_8006c9f0)};
  StandIn size_{TA_SLOT(tamain_8006c770)};
  StandIn glyph_{TA_SLOT(tamain_8006c840)};
  // Ten units a character makes centring easy to follow: "GOLD" is 40 wide, so centred text starts
  // 20 to the left of the middle.
  StandIn width_{TA_SLOT(tamain_8006c8e0), [](CPU* cpu) { ret(cpu, 10 * uint32_t(get_str(cpu->a1()).size())); }};
  StandIn sprite_{TA_SLOT(tamain_8007069c)};
  StandIn mode_{TA_SLOT(tamain_8006f570)};
  StandIn fill_{TA_SLOT(tamain_8006f4d0)};
};

// With slide counter c and brightness b the level is (b - c * b / 8) >> 1 and the text moves 18
// units to the right per count. At c = 3 and b = 255 that is (255 - 95) >> 1 = 80 and 3 * 18 = 54.
// The counter is signed: -1 moves the text left by 18 and brightens it.
TEST_F(LicenceDrawTest, TheSlidingTextDimsAndMovesByTheSlideCounter) {
  const struct {
    int16_t c;
    uint32_t b, level;
    int32_t dx;
  } cases[] = {
      {3, 255, 80, 54},   // (255 - 765 / 8 = 95) >> 1
      {8, 255, 0, 144},   // all the way out
      {0, 200, 100, 0},   // in place, half brightness
      {-1, 100, 56, -18}, // q = -100 / 8 = -12 towards zero: (100 + 12) >> 1
  };
  for (const auto& c : cases) {
    sh(kW + 0x2e, uint32_t(c.c));
    guest_call(tamain_8003816c, {kOt, 20, 30, 0x80121000, 7, c.b});
    EXPECT_EQ(palette_.calls().back()[0], 7u);
    EXPECT_EQ(palette_.calls().back()[1], c.level) << c.c;
    EXPECT_EQ(colour_.calls().back()[0], 7u << 16 | c.level);
    EXPECT_EQ(int32_t(draw_.calls().back()[1]), 20 + c.dx) << c.c;
    EXPECT_EQ(draw_.calls().back()[2], 30u);
    EXPECT_EQ(draw_.calls().back()[3], 0x80121000u);
  }
}

// A texture coordinate has 8 bits, so one sprite spans at most 256 texels and the 320-wide picture
// needs a second one of 64. The second starts at -16 + 256 = 240, and that sum must be cut to 16
// bits before it is packed with y.
TEST_F(LicenceDrawTest, TheBackgroundIsTwoSpritesFromThePicturesPages) {
  guest_call(tamain_80038210, {kOt, 0xFFF0, 8, 0x180, 0x40, 0x20});  // x = -16, channels taken as bytes
  ASSERT_EQ(sprite_.calls().size(), 2u);
  ASSERT_EQ(mode_.calls().size(), 2u);
  const uint32_t colour = 0x01000000 | 0x20 << 16 | 0x40 << 8 | 0x80;
  EXPECT_EQ(sprite_.calls()[0][1], 8u << 16 | 0xFFF0);
  // In the GPU's colour-table format 0x7fd8 is x = 0x18 * 16 = 384 and y = 0x7fd8 >> 6 = 511, the
  // place to which the loader uploads the table. Moving one means moving the other.
  EXPECT_EQ(sprite_.calls()[0][2], 0x7fd8u << 16);
  EXPECT_EQ(sprite_.calls()[0][3], 240u << 16 | 256);
  EXPECT_EQ(sprite_.calls()[0][4], colour);
  EXPECT_EQ(sprite_.calls()[1][1], 8u << 16 | 240);  // x + 256
  EXPECT_EQ(sprite_.calls()[1][3], 240u << 16 | 64);
  EXPECT_EQ(sprite_.calls()[1][4], colour);
  // The low four bits of a page word are x / 64 and bit 4 adds 256 to y, so 0x2b7 is the page at
  // (448, 256), where the loader puts the pixels. At 8 bits a texel, 256 texels take 128 units of
  // video memory, which puts the second page at x = 576: 0x2b9.
  EXPECT_EQ(mode_.calls()[0][1], 0x2b7u);
  EXPECT_EQ(mode_.calls()[1][1], 0x2b9u);
  EXPECT_EQ(sprite_.calls()[0].ra, 0x80038274u);
  EXPECT_EQ(sprite_.calls()[1].ra, 0x800382a4u);
}

// The level 0x1FE tells the two uses of brightness apart. The line takes its low byte, 0xFE, while
// the text halves the whole value first and gets 0xFF; cutting to a byte before halving would give
// 0x7F.
TEST_F(LicenceDrawTest, TheHeaderIsARedLineAndTheCourseTextInGrey) {
  guest_call(tamain_800380b8, {kOt, 10, 20, 0x1FE});
  ASSERT_EQ(fill_.calls().size(), 1u);
  const uint32_t corners = fill_.calls()[0][1];
  EXPECT_EQ(fill_.calls()[0][2], 0xFEu);
  // The corners lay in the routine's frame; the frame is gone, its words stay.
  EXPECT_EQ(lw(corners), 61u << 16 | 10);
  EXPECT_EQ(lw(corners + 4), 61u << 16 | 329);
  EXPECT_EQ(colour_.calls()[0][0], 0xFFu * 0x010101);
  EXPECT_EQ(draw_.calls()[0][1], 170u);
  EXPECT_EQ(draw_.calls()[0][2], 52u);
  EXPECT_EQ(draw_.calls()[0][3], 0x800bd95fu);
}

// ---------------------------------------------------------------------------
// The award screens.

class LicenceAwardTest : public LicenceDrawTest {
 protected:
  StandIn motion_start_{TA_SLOT(tamain_8003d170)};
  StandIn motion_step_{TA_SLOT(tamain_8003d1a8)};
  StandIn model_{TA_SLOT(tamain_8003d23c)};
  StandIn music_{TA_SLOT(tamain_8003a244)};
  StandIn music_stop_{TA_SLOT(tamain_8003a2a4)};
  // The sliding text and the header have tests of their own above. Here they are replaced so that
  // an award screen's calls to them can be counted and their arguments read.
  StandIn slide_{TA_SLOT(tamain_8003816c)};
  StandIn header_{TA_SLOT(tamain_800380b8)};
  StandIn cycle_{TA_SLOT(tamain_80035504)};
};

TEST_F(LicenceAwardTest, ThePrizeScreenNamesTheAwardsTextAndMusic) {
  const struct {
    int32_t award;
    uint32_t text, track;
  } cases[] = {{3, 0x800bcbe1, 19}, {2, 0x800bcbf9, 19}, {1, 0x800bcc13, 19}, {0, 0x800bcc2e, 16},
               {-1, 0x800bcc2e, 16}};
  for (const auto& c : cases) {
    sb(kW + 4, uint32_t(c.award));
    // The counter and the byte at +9 start out non-zero so that the checks below prove that the
    // screen's init clears them. The byte is 0 for the prize screen and 1 for the licence-complete
    // screen.
    sh(kW + 0x26, 77);
    sb(kW + 9, 1);
    guest_call(tamain_80038628);
    EXPECT_EQ(lw(kW), c.text) << c.award;
    EXPECT_EQ(music_.calls().back()[0], c.track);
    EXPECT_EQ(lhu(kW + 0x26), 0u);
    EXPECT_EQ(lbu(kW + 9), 0u);
    EXPECT_EQ(motion_start_.calls().back()[0], 0x801f3048u);
  }
}

TEST_F(LicenceAwardTest, TheCompleteScreenTurnsItsModelAQuarterAndPlaysTrack15) {
  // The angle is written while the motion start runs, so the quarter turn must be added after that
  // call. A turn is 4096, a quarter 0x400, and 0x0f00 + 0x400 = 0x1300 is kept without wrapping to
  // one turn.
  motion_start_.act = [](CPU*) { sh(0x801f3048, 0x0f00); };
  guest_call(tamain_80038c10);
  EXPECT_EQ(lhu(0x801f3048), 0x1300u);
  EXPECT_EQ(lbu(kW + 9), 1u);
  EXPECT_EQ(music_stop_.calls().size(), 1u);
  EXPECT_EQ(music_.calls().back()[0], 15u);
}

// The counter steps 29, 30, 31 and so on up to 90 and then holds. The step that finds it at 30
// sets the slide counter to 8 and plays sound 1; each later step takes one off the slide until the
// text stands in place.
TEST_F(LicenceAwardTest, TheFrameCounterRunsThroughTheSlideAndWaitsAt90ForANewButton) {
  sh(kW + 0x26, 29);
  guest_call(tamain_800382cc);
  EXPECT_EQ(lhu(kW + 0x26), 30u);
  EXPECT_TRUE(effect_.calls().empty());
  // A value left in the return register by the sound or the motion call must not leak out as the
  // screen's answer, because 3 is what the screen returns when it moves on.
  effect_.result = 99;  // what the sound answers is no result of the screen's
  motion_step_.result = 98;
  EXPECT_EQ(guest_call(tamain_800382cc).v0, 0u);  // 30: the slide starts
  EXPECT_EQ(lhu(kW + 0x26), 31u);
  EXPECT_EQ(lhu(kW + 0x2e), 8u);
  ASSERT_EQ(effect_.calls().size(), 1u);
  EXPECT_EQ(effect_.calls()[0][0], 1u);
  guest_call(tamain_800382cc);
  EXPECT_EQ(lhu(kW + 0x2e), 7u);
  sh(kW + 0x26, 60);
  guest_call(tamain_800382cc);
  EXPECT_EQ(lhu(kW + 0x26), 61u);
  sh(kW + 0x26, 90);
  sb(kW + 5, 0xFF);
  // None of these four bits ends the wait, nor does an idle pad. Two of them, 0x20 and 0x80, are
  // the ones that change the test in the post-test menu.
  for (uint32_t held : {0x0000u, 0x0010u, 0x0020u, 0x0040u, 0x0080u}) {
    sh(kPressed, held);
    EXPECT_EQ(guest_call(tamain_800382cc).v0, 0u) << held;
    EXPECT_EQ(lhu(kW + 0x26), 90u);
  }
  EXPECT_TRUE(push_.calls().empty());
  sh(kPressed, 0x4000);
  EXPECT_EQ(guest_call(tamain_800382cc).v0, 3u);
  EXPECT_EQ(push_.calls().back()[0], kPostTest);
  EXPECT_EQ(effect_.calls().back()[0], 4u);
  // The motion steps every frame, turning on the prize screen.
  EXPECT_EQ(motion_step_.calls().back()[0], 0x801f3048u);
  EXPECT_EQ(motion_step_.calls().back()[1], 1u);
}

// This is the licence-complete screen, which counts in its own field at +0x28. The motion call
// comes before the input check, so the model keeps moving while the rest waits.
TEST_F(LicenceAwardTest, WhileInputIsOffTheMotionStillStepsButNothingElseMoves) {
  sh(kW + 0x28, 30);
  sb(ts::kMW + kMenuInputLive, 0);
  EXPECT_EQ(guest_call(tamain_80038900).v0, 0u);
  EXPECT_EQ(motion_step_.calls().size(), 1u);
  EXPECT_EQ(motion_step_.calls()[0][1], 0u);  // the licence model does not turn
  EXPECT_EQ(lhu(kW + 0x28), 30u);
  EXPECT_TRUE(effect_.calls().empty());
}

TEST_F(LicenceAwardTest, TheBlinkPhaseFlipsEachFrame) {
  sb(kW + 0x2c, 0);
  sb(kW + 0x2d, 0x55);
  guest_call(tamain_800382cc);
  EXPECT_EQ(lbu(kW + 0x2c), 1u);
  guest_call(tamain_800382cc);
  EXPECT_EQ(lbu(kW + 0x2c), 0u);
}

// The prize screen asks in this order: a row of 0 or more goes to the name entry, flag 1 to the
// licence-complete screen, flag 4 to the new car, anything else to the menu. The complete screen
// looks at flag 4 alone, so with row -1 and flags 5 the player sees the complete screen first and
// then the new car.
TEST_F(LicenceAwardTest, TheNextScreensFollowTheRecordRowAndTheFlags) {
  const struct {
    int32_t row;
    uint32_t flags, prize, complete;
  } cases[] = {
      {0, 1, kNameScreen, kPostTest},  {7, 4, kNameScreen, kNewCar},   {-1, 1, kComplete, kPostTest},
      {-1, 5, kComplete, kNewCar},     {-1, 4, kNewCar, kNewCar},      {-1, 2, kPostTest, kPostTest},
      {-1, 0, kPostTest, kPostTest},
  };
  sh(kPressed, 0x0100);
  for (const auto& c : cases) {
    sb(kW + 5, uint32_t(c.row));
    sb(kW + 0x0a, c.flags);
    // Both counters go to 90 because that is where each screen starts to accept a button.
    sh(kW + 0x26, 90);
    sh(kW + 0x28, 90);
    EXPECT_EQ(guest_call(tamain_800382cc).v0, 3u);
    EXPECT_EQ(push_.calls().back()[0], c.prize) << c.row << " " << c.flags;
    EXPECT_EQ(guest_call(tamain_80038900).v0, 3u);
    EXPECT_EQ(push_.calls().back()[0], c.complete) << c.row << " " << c.flags;
  }
}

TEST_F(LicenceAwardTest, ThePrizeTextAppearsAtFrame31AndTheTrophyTakesTheAwardsPalette) {
  put_str(0x80121000, "GOLD");
  sw(kW, 0x80121000);
  sb(kW + 9, 0);
  sb(kW + 0x2c, 1);
  // The text's palette comes from pairs of bytes, one pair an award, and the blink phase picks
  // within the pair. With phase 1, award 1 reads index 2 * 1 + 1 = 3 and gets 43.
  for (uint32_t i = 0; i < 8; ++i) sb(0x80091f20 + i, 40 + i);
  for (uint32_t award = 1; award <= 3; ++award) {
    sb(kW + 4, award);
    sh(kW + 0x26, 30);
    // The count is taken before the draw at frame 30, so that the same number serves for both
    // checks: unchanged at 30, one more at 31.
    const size_t slides = slide_.calls().size();
    guest_call(tamain_8003844c_orig, {kOt, 4, 6, 0, 200});
    EXPECT_EQ(slide_.calls().size(), slides);  // not yet
    sh(kW + 0x26, 31);
    guest_call(tamain_8003844c_orig, {kOt, 4, 6, 0, 200});
    ASSERT_EQ(slide_.calls().size(), slides + 1);
    const StandIn::Call& s = slide_.calls().back();
    EXPECT_EQ(s[1], 4u + 160 - 20);  // width 40
    EXPECT_EQ(s[2], 70u);
    EXPECT_EQ(s[3], 0x80121000u);
    EXPECT_EQ(s[4], 40 + 2 * award + 1);
    EXPECT_EQ(s[5], 200u);
    const StandIn::Call& m = model_.calls().back();
    EXPECT_EQ(m[0], 0x801f3048u);
    EXPECT_EQ(m[2], 164u);
    EXPECT_EQ(m[3], 111u);
    EXPECT_EQ(m[4], 0x8000u);
    EXPECT_EQ(m[5], 0x8018b00cu);
    EXPECT_EQ(m[6], 8u);
    // Each award moves both palette words on by 0x1000, so award 1 gives 0x5014 and 0x5055 and
    // award 3 gives 0x7014 and 0x7055.
    EXPECT_EQ(m[7], (0x4014 + 4096 * award) & 0xFFFF) << award;
    EXPECT_EQ(m[8], 8u);
    EXPECT_EQ(m[9], (0x4055 + 4096 * award) & 0xFFFF) << award;
    EXPECT_EQ(m[10], 740u);
    EXPECT_EQ(m[11], 192u);
    EXPECT_EQ(m[12], 96u);
  }
  EXPECT_TRUE(cycle_.calls().empty());  // the prompt only from frame 90
  sh(kW + 0x26, 90);
  guest_call(tamain_8003844c_orig, {kOt, 4, 6, 0, 200});
  // The prompt's colour cycle gets half the brightness, 200 >> 1 = 100.
  EXPECT_EQ(cycle_.calls().back()[0], 100u);
  EXPECT_EQ(draw_.calls().back()[3], 0x800bcc3cu);
  EXPECT_EQ(draw_.calls().back()[2], 210u);
}

// Both screens keep their model's motion in the one block at 0x801f3048. Once the second screen's
// init has set the byte at +9, the prize drawing has to leave its trophy out, even if it is still
// called while the screens change over.
TEST_F(LicenceAwardTest, ThePrizeScreenDrawsNoTrophyOnceTheCompleteScreenHasStarted) {
  sb(kW + 4, 2);
  sh(kW + 0x26, 90);
  guest_call(tamain_80038c10);  // the licence-complete screen pushed: its init ran
  guest_call(tamain_8003844c_orig, {kOt, 0, 0, 0, 255});
  EXPECT_TRUE(model_.calls().empty());
  sb(kW + 6, 2);
  guest_call(tamain_80038a50, {kOt, 0, 0, 0, 255});
  ASSERT_EQ(model_.calls().size(), 1u);
  EXPECT_EQ(model_.calls()[0][5], 0x8019100cu);
  EXPECT_EQ(model_.calls()[0][7], 0x4018u);
  EXPECT_EQ(model_.calls()[0][9], 0x7fd3u);
  // Without an award no trophy either.
  sb(kW + 9, 0);
  sb(kW + 4, 0xFF);
  // With the byte at +9 back at 0, award -1 is the remaining reason to draw nothing, so the count
  // must stay at the one call made by the complete screen.
  guest_call(tamain_8003844c_orig, {kOt, 0, 0, 0, 255});
  EXPECT_EQ(model_.calls().size(), 1u);
}

// ---------------------------------------------------------------------------
// The record name entry.

class LicenceNameTest : public LicenceTest {
 protected:
  void SetUp() override {
    LicenceTest::SetUp();
    sb(kW + 6, 2);
    sb(kW + 7, 3);
    sb(kW + 5, 4);
    // Fills all eight rows of class 2, test 3 with dots, so that a write that runs past the name
    // or lands in a row it should not touch shows up as a changed byte.
    for (uint32_t i = 0; i < 224; i += 4) sw(kRecords + 1792 * 2 + 224 * 3 + i, 0x2E2E2E2E);
  }
  // The address the screen has to work out from the class, test and row that SetUp put in the work
  // block.
  uint32_t row() const { return kRecords + 1792 * 2 + 224 * 3 + 28 * 4; }
  uint32_t answer_ = 0;
  // Answer 0 is the confirm; the tests set other values for a keyboard still in use or a cancel.
  StandIn keys_{TA_SLOT(tamain_8003c378), [this](CPU* cpu) { ret(cpu, answer_); }};
};

TEST_F(LicenceNameTest, TheKeyboardTakesElevenLettersInLineModeFromTheLastName) {
  put_str(kLastName, "PREVIOUS");
  EXPECT_EQ(guest_call(tamain_800388b0).v0, 0u);
  // Eleven letters plus the terminator fill the 12-byte name field of a record row exactly. A
  // higher limit would let a name run into the time that follows it at +12.
  EXPECT_EQ(lhu(kKeyboard + 10), 11u);
  EXPECT_EQ(lhu(kKeyboard + 8), 128u);
  EXPECT_EQ(lw(kKeyboard + 4), kW + 0x0e);
  EXPECT_EQ(get_str(kW + 0x0e), "PREVIOUS");
}

// The bytes are the letters A to T with no terminator, so the set-up itself has to cut the name
// after the eleventh, K. The confirm then writes the shortened and terminated form back over the
// saved name as well.
TEST_F(LicenceNameTest, ASavedNameOfTwentyUnterminatedBytesReachesTheRowAsElevenLetters) {
  for (uint32_t i = 0; i < 20; ++i) sb(kLastName + i, 'A' + i);
  guest_call(tamain_800388b0);
  EXPECT_EQ(guest_call(tamain_800386f4).v0, 3u);
  EXPECT_EQ(get_str(row()), "ABCDEFGHIJK");
  EXPECT_EQ(lbu(row() + 12), 0x2Eu);  // the time after the name field untouched
  EXPECT_EQ(get_str(kLastName, 16), "ABCDEFGHIJK");
}

TEST_F(LicenceNameTest, AConfirmWritesTheRowAndTheDefaultEvenAnEmptyName) {
  for (const char* name : {"MAYA", ""}) {
    put_str(kW + 0x0e, name);
    EXPECT_EQ(guest_call(tamain_800386f4).v0, 3u);
    EXPECT_EQ(get_str(row()), name);
    EXPECT_EQ(get_str(kLastName), name);
    EXPECT_EQ(effect_.calls().back()[0], 4u);
  }
  // The note names the row number, the typed name and the address of the row it was written to.
  // These are the arguments of the last confirm in the loop.
  const StandIn::Call& note = print_.calls().back();
  EXPECT_EQ(note[0], 0x8008cca4u);
  EXPECT_EQ(note[1], 4u);
  EXPECT_EQ(note[2], kW + 0x0e);
  EXPECT_EQ(note[3], row());
  EXPECT_EQ(keys_.calls().back()[0], kKeyboard);
  EXPECT_EQ(keys_.calls().back()[1], ts::kMW + kMenuPad1);
}

TEST_F(LicenceNameTest, CancelIsRefusedAndTheScreenStays) {
  put_str(kW + 0x0e, "X");
  // None of these answers is a confirm, so the row keeps its dots and no screen is pushed. Just
  // one of the three makes a sound, the refusal, sound 6.
  for (uint32_t r : {0xFFFFFFFFu, 0xFFFFFFFEu, 5u}) {
    answer_ = r;
    EXPECT_EQ(guest_call(tamain_800386f4).v0, 0u);
  }
  ASSERT_EQ(effect_.calls().size(), 1u);
  EXPECT_EQ(effect_.calls()[0][0], 6u);
  EXPECT_TRUE(push_.calls().empty());
  EXPECT_EQ(lbu(row()), 0x2Eu);
}

// The same order as on the prize screen without the question about the row: flag 1 wins over flag
// 4, so flags 5 go to the licence-complete screen.
TEST_F(LicenceNameTest, TheNextScreenFollowsTheFlags) {
  const struct {
    uint32_t flags, next;
  } cases[] = {{1, kComplete}, {5, kComplete}, {4, kNewCar}, {2, kPostTest}, {0, kPostTest}};
  for (const auto& c : cases) {
    sb(kW + 0x0a, c.flags);
    guest_call(tamain_800386f4);
    EXPECT_EQ(push_.calls().back()[0], c.next) << c.flags;
  }
  // The last case had flags 0, whose note is the plain one about the row. Going on to the new car
  // prints another message after it.
  EXPECT_EQ(print_.calls().back()[0], 0x8008cca4u);
  sb(kW + 0x0a, 4);
  guest_call(tamain_800386f4);
  EXPECT_EQ(print_.calls().back()[0], 0x8008ccc0u);
}

// ---------------------------------------------------------------------------
// The post-test menu.

// A plausible action table: back, nothing, the three choices 0 to 2, the
// test choice, the records, the card save, the leave entry last.
constexpr uint32_t kActionTable = 0x8008cccc;
// The menu answers r and the screen jumps to word r + 2: -2 (back) takes the first, -1 the second,
// 4 the card save at index 6, 5 the leave entry at index 7.
constexpr uint32_t kPlausibleActions[8] = {0x80038d5c, 0x80038d7c, 0x80038e60, 0x80038e60,
                                           0x80038e60, 0x80038e4c, 0x80038e20, 0x80038d64};

class LicencePostTestTest : public LicenceTest {
 protected:
  void SetUp() override {
    LicenceTest::SetUp();
    for (uint32_t i = 0; i < 8; ++i) sw(kActionTable + 4 * i, kPlausibleActions[i]);
  }
  // -1 is the list's answer while nothing has been chosen.
  uint32_t answer_ = 0xFFFFFFFF;
  StandIn list_{TA_SLOT(tamain_8003b91c), [this](CPU* cpu) { ret(cpu, answer_); }};
  StandIn card_{TA_SLOT(tamain_8004086c)};
};

// After a test with an award the menu proposes the next one, held to the last on offer: min(test +
// 1, offered - 1). With seven offered, test 4 proposes 5, and tests 5, 6 and 7 all propose 6. Test
// 2 has award 0 here, which is what keeps the eighth back.
TEST_F(LicencePostTestTest, EightTestsWithTheFirstSevenNotAllPassedOfferSeven) {
  StandIn upload(TA_SLOT(tamain_800705d4));
  StandIn reset(TA_SLOT(tamain_8003b844));
  StandIn cursor(TA_SLOT(tamain_8003b8b4));
  StandIn music(TA_SLOT(tamain_8003a244));
  StandIn stop(TA_SLOT(tamain_8003a2a4));
  class_of(1, 8, {3, 2, 0, 1, 1, 1, 1, 0});
  const struct {
    int32_t test, chosen;
  } cases[] = {{0, 1}, {4, 5}, {5, 6}, {6, 6}, {7, 6}};
  for (const auto& c : cases) {
    sb(kW + 7, uint32_t(c.test));
    sb(kW + 4, 1);
    guest_call(tamain_80039430);
    EXPECT_EQ(lbu(kW + 0x0d), 8u);
    EXPECT_EQ(lbu(kW + 0x0c), 7u);
    EXPECT_EQ(int8_t(lbu(kW + 0x0b)), c.chosen) << c.test;
  }
  // The cursor is left to the menu's own reset when there was an award; the call that moves it to
  // item 1 belongs to the case without one.
  EXPECT_TRUE(cursor.calls().empty());
  // All seven passed: all eight offered.
  sb(kAwards + 8 + 2, 1);
  sb(kW + 7, 7);
  guest_call(tamain_80039430);
  EXPECT_EQ(lbu(kW + 0x0c), 8u);
  EXPECT_EQ(lbu(kW + 0x0b), 7u);
  // No award: the cursor on item 1.
  sb(kW + 4, 0);
  guest_call(tamain_80039430);
  ASSERT_EQ(cursor.calls().size(), 1u);
  EXPECT_EQ(cursor.calls()[0][0], kMenu);
  EXPECT_EQ(cursor.calls()[0][1], 1u);
  EXPECT_EQ(music.calls().back()[0], 22u);
  EXPECT_EQ(upload.calls().back()[0], 0x80091f30u);
  EXPECT_EQ(upload.calls().back()[1], 256u << 16 | 592);
  EXPECT_EQ(upload.calls().back()[3], 256u << 16 | 576);
}

// Seven tests are offered, so 0x80 from test 0 goes to 6 and 0x20 from 6 goes back to 0. When the
// press and the pulse carry the same bit in one frame the choice must move from 0 to 6, not on to
// 5.
TEST_F(LicencePostTestTest, TheTestChoiceWrapsBothWaysAndAPressWithAPulseCountsOnce) {
  answer_ = 0xFFFFFFFF;  // r = -1: the table's second word, the test choice
  sb(kMenu + 1, 2);
  sb(kW + 0x0c, 7);
  sb(kW + 0x0b, 0);
  sh(kPressed, 0x80);
  EXPECT_EQ(guest_call(tamain_80038cdc).v0, 0u);
  EXPECT_EQ(lbu(kW + 0x0b), 6u);
  sh(kPressed, 0x20);
  guest_call(tamain_80038cdc);
  EXPECT_EQ(lbu(kW + 0x0b), 0u);
  sh(kPressed, 0x80);
  sh(kPulses, 0x80);
  guest_call(tamain_80038cdc);
  EXPECT_EQ(lbu(kW + 0x0b), 6u);
  sh(kPressed, 0);
  sh(kPulses, 0x20);
  guest_call(tamain_80038cdc);
  EXPECT_EQ(lbu(kW + 0x0b), 0u);
  EXPECT_EQ(effect_.calls().size(), 4u);
  // Only on item 2.
  sb(kMenu + 1, 1);
  // The pulse 0x20 is still set, so this call would move the choice to 1 if the screen did not
  // look at the cursor first.
  guest_call(tamain_80038cdc);
  EXPECT_EQ(lbu(kW + 0x0b), 0u);
  EXPECT_TRUE(push_.calls().empty());
}

// Answer 2 runs the chosen test. If that is the test just driven the result is 1, otherwise 2, and
// only then does the global test number change. Answers 0 and -2 leave that number alone.
TEST_F(LicencePostTestTest, AChoiceBecomesTheResultAndTheChosenTestRunsNext) {
  sb(kTest, 3);
  sb(kW + 0x0b, 3);
  answer_ = 2;
  EXPECT_EQ(guest_call(tamain_80038cdc).v0, 3u);
  EXPECT_EQ(lbu(kW + 8), 1u);  // the same test again
  EXPECT_EQ(lbu(kTest), 3u);
  EXPECT_EQ(push_.calls().back()[0], kLeaving);
  sb(kW + 0x0b, 5);
  guest_call(tamain_80038cdc);
  EXPECT_EQ(lbu(kW + 8), 2u);
  EXPECT_EQ(lbu(kTest), 5u);
  answer_ = 0;
  guest_call(tamain_80038cdc);
  EXPECT_EQ(lbu(kW + 8), 0u);
  EXPECT_EQ(lbu(kTest), 5u);
  answer_ = 0xFFFFFFFE;  // back
  guest_call(tamain_80038cdc);
  EXPECT_EQ(lbu(kW + 8), 0xFFu);
  EXPECT_EQ(effect_.calls().back()[0], 2u);
  answer_ = 5;  // the leave entry
  // The result already holds 0xFF from the step before, so it is cleared to show that the leave
  // entry writes it again.
  sb(kW + 8, 0);
  guest_call(tamain_80038cdc);
  EXPECT_EQ(lbu(kW + 8), 0xFFu);
  EXPECT_EQ(effect_.calls().back()[0], 4u);
  EXPECT_EQ(push_.calls().back()[0], kLeaving);
  // Results past the table choose too.
  answer_ = 9;
  guest_call(tamain_80038cdc);
  EXPECT_EQ(lbu(kW + 8), 9u);
}

TEST_F(LicencePostTestTest, TheCardSaveNamesTheKeepAliveAndTheCarViewAndTheRecordsOpen) {
  answer_ = 4;
  EXPECT_EQ(guest_call(tamain_80038cdc).v0, 3u);
  ASSERT_EQ(card_.calls().size(), 1u);
  // The card save receives the addresses of two routines and not their results: one that keeps the
  // music going and one that draws the car behind the card screen. Both have to remain callable at
  // these addresses.
  EXPECT_EQ(card_.calls()[0][0], 0x8003a2ccu);
  EXPECT_EQ(card_.calls()[0][1], 0x80038c70u);
  EXPECT_EQ(card_.calls()[0].ra, 0x80038e3cu);
  EXPECT_EQ(push_.calls().back()[0], kCardScreen);
  answer_ = 3;
  guest_call(tamain_80038cdc);
  EXPECT_EQ(push_.calls().back()[0], kRecordsScreen);
  EXPECT_EQ(lbu(0x80091b7d), 1u);
}

TEST_F(LicencePostTestTest, AnActionWordNamingNoEntryPointGoesOnThroughTheJump) {
  StandIn elsewhere(0x80031234u, 77);
  // Word 3 is the one answer 1 selects. Its address matches none of the known actions, so the call
  // goes to whatever is there and that routine's answer, 77, becomes the screen's own.
  sw(kActionTable + 4 * 3, 0x80031234);
  answer_ = 1;
  EXPECT_EQ(guest_call(tamain_80038cdc).v0, 77u);
  EXPECT_EQ(elsewhere.calls().size(), 1u);
  EXPECT_TRUE(push_.calls().empty());
}

TEST_F(LicencePostTestTest, TheCarViewKeepsTheMusicAndTurnsEntry0) {
  StandIn view(TA_SLOT(tamain_8003c254));
  guest_call(tamain_80038c70, {kOt, 10, 20});
  EXPECT_EQ(keep_.calls().size(), 1u);
  ASSERT_EQ(view.calls().size(), 1u);
  const StandIn::Call& c = view.calls()[0];
  EXPECT_EQ(c[0], kOt);
  // The car is placed from the screen's origin, at x + 160 and y + 136: 170 and 156 here.
  EXPECT_EQ(c[1], 170u);
  EXPECT_EQ(c[2], 156u);
  EXPECT_EQ(c[3], uint32_t(-512));
  EXPECT_EQ(c[4], 520u);
  EXPECT_EQ(c[5], 0u);
  EXPECT_EQ(c[6], 2u);
  EXPECT_EQ(c[7], 1u);
  guest_call(tamain_800362ac, {kOt, 0, 0});  // the event menu's copy
  EXPECT_EQ(view.calls().size(), 2u);
}

class LicencePostDrawTest : public LicenceTest {
 protected:
  void SetUp() override {
    LicenceTest::SetUp();
    // Test 1 was driven and test 2 is chosen, and every title is different, so a drawing that
    // mixed the two up would show the wrong text.
    class_of(0, 5, {1, 2, 3, 0, 0});
    for (uint32_t i = 0; i < 8; ++i) {
      put_str(0x80121000 + 16 * i, "T" + std::to_string(i));
      sw(kTitles + 4 * i, 0x80121000 + 16 * i);
    }
    sb(kW + 0x0d, 5);
    sb(kW + 0x0b, 2);
    sb(kTest, 1);
  }
  StandIn titles_{TA_SLOT(tamain_8002a4a4), kTitles};
  StandIn palette_{TA_SLOT(tamain_80035360), [](CPU* cpu) { ret(cpu, cpu->a0() << 16 | cpu->a1()); }};
  StandIn header_{TA_SLOT(tamain_800380b8)};
  StandIn size_{TA_SLOT(tamain_8006c770)};
  StandIn glyph_{TA_SLOT(tamain_8006c840)};
  StandIn colour_{TA_SLOT(tamain_8006c854)};
  StandIn width_{TA_SLOT(tamain_80035f44), 40};
  StandIn shifted_{TA_SLOT(tamain_80035e08)};
  StandIn fill_{TA_SLOT(tamain_8006f4d0)};
  StandIn tile_{TA_SLOT(tamain_80038ed0)};
  // The width of 50 takes part in the layout: the number and both arrows are placed to the right
  // of the label by this much.
  StandIn spaced_{TA_SLOT(tamain_8003a8bc), 50};
  StandIn big_{TA_SLOT(tamain_8003a874)};
  StandIn left_{TA_SLOT(tamain_8003b658)};
  StandIn right_{TA_SLOT(tamain_8003b610)};
  // Ignores the format string and writes the first value as plain digits, so tests can read which
  // number the screen meant to print.
  StandIn format_{TA_SLOT(tamain_8007bf4c), [](CPU* cpu) { put_str(cpu->a0(), std::to_string(cpu->a2())); }};
  StandIn cycle_{TA_SLOT(tamain_800355d0), 0x123456};
  StandIn menu_{TA_SLOT(tamain_8003b9f8)};
  StandIn back_{TA_SLOT(tamain_80038210)};
};

// Five tiles 24 apart are centred on 168, so they start at 168 - 60 = 108 and end at 204. They
// ignore the screen's x, while the arrows and the number move with it.
TEST_F(LicencePostDrawTest, TilesStandAtFixedPlacesAndTheArrowsOnlyOnItem2WhileTheBlinkIsOn) {
  const struct {
    uint32_t cursor, blink;
    bool arrows;
  } cases[] = {{2, 1, true}, {2, 0, false}, {1, 1, false}, {0, 0, false}};
  for (const auto& c : cases) {
    sb(kMenu + 1, c.cursor);
    sb(0x80091b85, c.blink);
    const size_t tiles = tile_.calls().size(), lefts = left_.calls().size();
    guest_call(tamain_80038ff8_orig, {kOt, 40, 8, 240, 200});  // a sideways slide at x 40
    ASSERT_EQ(tile_.calls().size(), tiles + 5);
    for (uint32_t i = 0; i < 5; ++i) {
      const StandIn::Call& t = tile_.calls()[tiles + i];
      EXPECT_EQ(int32_t(t[1]), 168 - 12 * 5 + 24 * int32_t(i));  // not moved by x
      EXPECT_EQ(t[2], 70u);
      EXPECT_EQ(t[3], 200u);
      EXPECT_EQ(t[4], i);
    }
    EXPECT_EQ(left_.calls().size(), lefts + (c.arrows ? 1 : 0)) << c.cursor << c.blink;
    EXPECT_EQ(right_.calls().size(), left_.calls().size());
    if (c.arrows) {
      // The slide's x of 40 plus the label's 50, then a fixed 63 for the left arrow, 72 for the
      // number and 91 for the right arrow, so the number sits between the arrows.
      EXPECT_EQ(left_.calls().back()[1], 40u + 50 + 63);
      EXPECT_EQ(right_.calls().back()[1], 40u + 50 + 91);
      EXPECT_EQ(left_.calls().back()[2], 148u);
      EXPECT_EQ(left_.calls().back()[3], 0u << 16 | 200);  // palette colour 0 at full brightness
    }
    // The chosen test's number: "3", in the cycle's red on item 2.
    const StandIn::Call& number = big_.calls().back();
    // Tests are stored from 0 and shown from 1, so choice 2 reads "3".
    EXPECT_EQ(get_str(number[3]), "3");
    EXPECT_EQ(number[1], 40u + 50 + 72);
  }
  const StandIn::Call& m = menu_.calls().back();
  EXPECT_EQ(m[1], kMenu);
  EXPECT_EQ(m[2], 112u);
  EXPECT_EQ(m[3], 104u);
  EXPECT_EQ(m[4], 240u);
  EXPECT_EQ(m[5], 200u);
  EXPECT_EQ(m.ra, 0x800393dcu);
  const StandIn::Call& b = back_.calls().back();
  // The background goes 2000 four-byte entries further into the ordering table than the rest, at
  // half of the brightness 200.
  EXPECT_EQ(b[0], kOt + 8000);
  EXPECT_EQ(b[3], 100u);
  EXPECT_EQ(b[4], 100u);
  EXPECT_EQ(b[5], 100u);
  // The driven test's title under the header, the chosen one's below.
  EXPECT_EQ(get_str(shifted_.calls()[shifted_.calls().size() - 2][3]), "T1");
  EXPECT_EQ(get_str(shifted_.calls().back()[3]), "T2");
}

TEST_F(LicencePostDrawTest, ATileIsTheTestsMedalItsOutlineAndItsDigit) {
  StandIn image(TA_SLOT(tamain_8003ad10));
  StandIn outline(TA_SLOT(tamain_8006f604));
  StandIn draw(TA_SLOT(tamain_8006c9f0));
  StandIn measure(TA_SLOT(tamain_8006c8e0), 9);
  // The body itself: the fixture's stand-in sits in its slot only.
  guest_call(tamain_80038ed0, {kOt, 100, 50, 200, 2});
  ASSERT_EQ(image.calls().size(), 1u);
  // The medal pictures are 16 bytes apart and indexed by the award, not by the test number.
  EXPECT_EQ(image.calls()[0][0], 0x80092050u + 16 * 3);  // test 2 holds award 3
  // The medal is placed 8 to the left of the tile's centre and 10 below its y.
  EXPECT_EQ(image.calls()[0][2], 92u);
  EXPECT_EQ(image.calls()[0][3], 60u);
  EXPECT_EQ(image.calls()[0][4], 200u);
  // The outline is grey at a quarter of the tile's brightness: 200 / 4 = 50 in each channel.
  EXPECT_EQ(outline.calls()[0][2], 50u * 0x010101);
  EXPECT_EQ(measure.calls()[0][0], 2u);
  EXPECT_EQ(get_str(measure.calls()[0][1]), "3");
  EXPECT_EQ(size_.calls().back()[0], 1u);
  EXPECT_EQ(draw.calls()[0][1], 96u);  // 100 - (9 >> 1)
  EXPECT_EQ(draw.calls()[0][2], 50u);
}

// ---------------------------------------------------------------------------
// The records screen.

class LicenceRecordsTest : public LicenceTest {
 protected:
  StandIn list_reset_{TA_SLOT(tamain_80040e8c)};
  StandIn menu_reset_{TA_SLOT(tamain_8003b844)};
};

// The two item arrays lie back to back in the work block: 8 list items of 12 bytes from
// 0x801f3060, then 8 row items of 8 bytes from 0x801f30c0, ending at 0x801f3100, where the records
// pointer at +0xf4 begins. More items or larger ones would overwrite that pointer.
TEST_F(LicenceRecordsTest, TheInitFindsTheClassesTablesAndOpensOnTheCurrentTest) {
  for (uint32_t c = 0; c < 3; ++c) {
    sb(kW + 6, c);
    sb(kW + 7, 5);
    guest_call(tamain_80039994);
    EXPECT_EQ(lw(kW + 0xf4), 0x800c77dc + 1792 * c);
  }
  EXPECT_EQ(lbu(kTestList + 0), 8u);
  EXPECT_EQ(lbu(kTestList + 1), 5u);
  EXPECT_EQ(lbu(kTestList + 13), 5u);
  EXPECT_EQ(lw(kTestList + 8), 0x801f3060u);
  for (uint32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(lbu(0x801f3060 + 12 * i), 3u);
    EXPECT_EQ(lbu(0x801f30c0 + 8 * i), 8u);
    EXPECT_EQ(lw(0x801f30c0 + 8 * i + 4), 0x80092218u);
  }
  EXPECT_EQ(lbu(kRowMenu + 0), 8u);
  EXPECT_EQ(lw(kRowMenu + 4), 0x801f30c0u);
  EXPECT_EQ(lbu(kRowMenu + 9), 18u);
  EXPECT_EQ(lbu(kRowMenu + 10), 8u);
  EXPECT_EQ(menu_reset_.calls().back()[0], kRowMenu);
}

// Answer -1 means nothing was chosen, so the screen stays and is silent. Back and every choice
// return 1; a choice has no effect here beyond its sound, as the rows are for reading. The -1 in
// the fx column marks the silent case.
TEST_F(LicenceRecordsTest, BackSounds2AChoice4AndBothLeave) {
  uint32_t answer = 0;
  StandIn slide(TA_SLOT(tamain_80040ee0));
  StandIn list(TA_SLOT(tamain_8003b91c), [&](CPU* cpu) { ret(cpu, answer); });
  StandIn window(TA_SLOT(tamain_8003b854));
  const struct {
    uint32_t r, v0;
    int fx;
  } cases[] = {{0xFFFFFFFE, 1, 2}, {0xFFFFFFFF, 0, -1}, {0, 1, 4}, {7, 1, 4}};
  for (const auto& c : cases) {
    answer = c.r;
    const size_t fx = effect_.calls().size();
    EXPECT_EQ(guest_call(tamain_8003950c).v0, c.v0);
    if (c.fx < 0) {
      EXPECT_EQ(effect_.calls().size(), fx);
    } else {
      EXPECT_EQ(effect_.calls().back()[0], uint32_t(c.fx));
    }
  }
  EXPECT_EQ(slide.calls().back()[0], kTestList);
  EXPECT_EQ(list.calls().back()[0], kRowMenu);
  EXPECT_EQ(window.calls().back()[0], kRowMenu);
}

class LicenceRecordsDrawTest : public LicenceRecordsTest {
 protected:
  void SetUp() override {
    LicenceRecordsTest::SetUp();
    sw(kW + 0xf4, kRecords + 1792);
  }
  // The slot record the list drawer fills: current k1 at x1, leaving k2 at x2.
  void slots(int8_t k1, int16_t x1, uint8_t l1, int8_t k2, int16_t x2, uint8_t l2) {
    // The values are captured by copy, since the drawer runs after this method has returned.
    drawer_.act = [=](CPU* cpu) {
      const uint32_t s = cpu->a0();
      sb(s, uint32_t(k1));
      // A leaving test of -1 means that no slide is under way and one table is enough.
      sb(s + 1, uint32_t(k2));
      sh(s + 2, uint32_t(x1));
      sh(s + 6, uint32_t(x2));
      sb(s + 10, l1);
      sb(s + 11, l2);
    };
  }
  StandIn drawer_{TA_SLOT(tamain_800412b8)};
  StandIn menu_{TA_SLOT(tamain_8003b9f8)};
  StandIn table_{TA_SLOT(tamain_800395b4)};
  StandIn palette_{TA_SLOT(tamain_80035360)};
  StandIn fill_{TA_SLOT(tamain_8006f4d0)};
  StandIn gradient_{TA_SLOT(tamain_8003b74c)};
};

// The leaving table is drawn first and the current one second, each at its own x and level. The
// leaving x of -40 has to be read from its halfword as signed, and each table takes its records at
// 224 bytes a test from the class's start.
TEST_F(LicenceRecordsDrawTest, TwoTablesDuringASlideOneWhenStill) {
  slots(4, 200, 90, 3, -40, 30);
  guest_call(tamain_80039790, {kOt, 0, 0, 240, 255});
  ASSERT_EQ(table_.calls().size(), 2u);
  ASSERT_EQ(menu_.calls().size(), 2u);
  EXPECT_EQ(table_.calls()[0][1], uint32_t(-40));
  EXPECT_EQ(table_.calls()[0][3], 30u);
  EXPECT_EQ(table_.calls()[0][4], 3u);
  EXPECT_EQ(table_.calls()[0][6], kRecords + 1792 + 224 * 3);
  EXPECT_EQ(table_.calls()[1][1], 200u);
  EXPECT_EQ(table_.calls()[1][3], 90u);
  EXPECT_EQ(table_.calls()[1][4], 4u);
  EXPECT_EQ(table_.calls()[1][6], kRecords + 1792 + 224 * 4);
  EXPECT_EQ(menu_.calls()[1][2], 200u);
  EXPECT_EQ(menu_.calls()[1][3], 100u);
  EXPECT_EQ(menu_.calls()[1][5], 90u);
  EXPECT_EQ(menu_.calls()[1][7], table_.calls()[1][5]);  // one row layout between them
  EXPECT_EQ(drawer_.calls()[0][3], 160u);
  EXPECT_EQ(drawer_.calls()[0][4], 56u);
  slots(4, 160, 255, -1, 0, 0);
  guest_call(tamain_80039790, {kOt, 0, 0, 240, 255});
  EXPECT_EQ(table_.calls().size(), 3u);
  const StandIn::Call& g = gradient_.calls().back();
  EXPECT_EQ(g[0], kOt + 16000);
  EXPECT_EQ(g[3], 320u);
  EXPECT_EQ(g[4], 240u);
  EXPECT_EQ(g[6], 0u);
  EXPECT_EQ(g[7], 32u);
  EXPECT_EQ(g[8], 64u);
  EXPECT_EQ(palette_.calls().back()[0], 20u);
  // The palette level is a quarter of the full brightness: 255 >> 2 = 63.
  EXPECT_EQ(palette_.calls().back()[1], 63u);
}

TEST_F(LicenceRecordsDrawTest, EachDrawnRowTakesItsMedalAndItsRecordRow) {
  StandIn titles(TA_SLOT(tamain_8002a4a4), kTitles);
  StandIn glyph(TA_SLOT(tamain_8006c840));
  StandIn colour(TA_SLOT(tamain_8006c854));
  StandIn size(TA_SLOT(tamain_8006c770));
  StandIn format(TA_SLOT(tamain_8007bf4c), [](CPU* cpu) { put_str(cpu->a0(), std::to_string(cpu->a2())); });
  StandIn spaced(TA_SLOT(tamain_8003a8bc), 16);
  StandIn draw(TA_SLOT(tamain_8006c9f0));
  StandIn width(TA_SLOT(tamain_80035f44), 30);
  StandIn shifted(TA_SLOT(tamain_80035e08));
  StandIn image(TA_SLOT(tamain_8003ad10));
  StandIn row(TA_SLOT(tamain_80040b84));
  put_str(0x80121000, "HAIRPIN");
  sw(kTitles + 4 * 6, 0x80121000);
  // A layout of rows 2 to 6 drawn (a scrolled window), then the end.
  const uint32_t layout = 0x80122000, table = kRecords + 224 * 6;
  // A row layout holds the row numbers from +2, ended by 0xFF, their brightness from +0x1a and
  // their y as halfwords from +0x62. Entry j is a place on the screen and its value the record
  // row, so with the window scrolled entry 0 is row 2, at y 110 and level 100.
  for (uint32_t j = 0; j < 5; ++j) {
    sb(layout + 2 + j, 2 + j);
    sb(layout + 0x1a + j, 100 + j);
    sh(layout + 0x62 + 2 * j, 110 + 26 * j);
    sw(table + 28 * (2 + j) + 12, 60000 + j);
  }
  sb(layout + 2 + 5, 0xFF);
  guest_call(tamain_800395b4_orig, {kOt, 160, 0, 200, 6, layout, table});
  EXPECT_EQ(get_str(draw.calls()[0][3]), "7");
  EXPECT_EQ(draw.calls()[0][1], 152u);
  EXPECT_EQ(draw.calls()[0][2], 48u);
  EXPECT_EQ(get_str(shifted.calls()[0][3]), "HAIRPIN");
  // Centred on 160 with a width of 30: 160 - 15 = 145.
  EXPECT_EQ(shifted.calls()[0][1], 145u);
  EXPECT_EQ(shifted.calls()[0][2], 63u);
  ASSERT_EQ(image.calls().size(), 5u);
  ASSERT_EQ(row.calls().size(), 5u);
  for (uint32_t j = 0; j < 5; ++j) {
    EXPECT_EQ(image.calls()[j][0], 0x80092050u + 16 * 1);  // rows from the third: award 1
    EXPECT_EQ(image.calls()[j][2], 53u);
    // The medal hangs 6 below the layout's y and the row's text starts 5 above it, so entry 0 at y
    // 110 gives 116 and 105.
    EXPECT_EQ(image.calls()[j][3], 116 + 26 * j);
    EXPECT_EQ(image.calls()[j][4], 100 + j);
    const StandIn::Call& r = row.calls()[j];
    EXPECT_EQ(r[1], 2 + j);
    EXPECT_EQ(r[2], 8u);
    EXPECT_EQ(r[3], 38u);
    EXPECT_EQ(r[4], 105 + 26 * j);
    EXPECT_EQ(r[5], 100 + j);
    EXPECT_EQ(r[6], table + 28 * (2 + j));
    // The time is read from +12 of the record row itself, so it has to follow the row number and
    // not the place on the screen.
    EXPECT_EQ(r[7], 60000 + j);
    EXPECT_EQ(r[8], 0xFFFFFFFFu);
    EXPECT_EQ(r[9], 1u);
    EXPECT_EQ(r[10], 0u);
  }
  // Rows 0 and 1 carry the award-3 and award-2 medals.
  sb(layout + 2, 0);
  sb(layout + 3, 1);
  sb(layout + 4, 0xFF);
  guest_call(tamain_800395b4_orig, {kOt, 160, 0, 200, 6, layout, table});
  EXPECT_EQ(image.calls()[5][0], 0x80092050u + 16 * 3);
  EXPECT_EQ(image.calls()[6][0], 0x80092050u + 16 * 2);
  EXPECT_EQ(image.calls().size(), 7u);
}

// ---------------------------------------------------------------------------
// The patched drawings.

TEST_F(LicencePostDrawTest, EachPatchedDrawingEntersItsHookOnlyInTheEnhancedGame) {
  // The rest of the three bodies' callees.
  StandIn measure(TA_SLOT(tamain_8006c8e0));
  StandIn slide(TA_SLOT(tamain_8003816c));
  StandIn cycle(TA_SLOT(tamain_80035504));
  StandIn draw(TA_SLOT(tamain_8006c9f0));
  StandIn model(TA_SLOT(tamain_8003d23c));
  const uint32_t layout = 0x80122000;
  sb(layout + 2, 0xFF);  // no rows drawn
  const int saved = g_original_game;
  for (int mode : {0, 1, 2}) {
    g_original_game = mode;
    // Mode 0 comes first and stamps all three screens. Without the reset its stamps would still be
    // there in modes 1 and 2, where kNever is expected.
    ta_screens_reset();
    const size_t headers = header_.calls().size(), menus = menu_.calls().size(), titles = titles_.calls().size();
    guest_call(tamain_8003844c, {kOt, 0, 0, 0, 255});
    guest_call(tamain_80038ff8, {kOt, 0, 0, 0, 255});
    guest_call(tamain_800395b4, {kOt, 0, 0, 0, 0, layout, kRecords});
    // The hooks stamp their screens in the enhanced game only.
    const Stamp want = mode == 0 ? ta_now() : kNever;
    EXPECT_EQ(g_prize_seen, want) << mode;
    EXPECT_EQ(g_post_seen, want) << mode;
    EXPECT_EQ(g_records_seen, want) << mode;
    // Each body ran once either way.
    EXPECT_EQ(header_.calls().size(), headers + 2) << mode;
    EXPECT_EQ(menu_.calls().size(), menus + 1) << mode;
    EXPECT_EQ(titles_.calls().size(), titles + 2) << mode;
  }
  // The mode is a global that outlives the test, so it is put back for those that run afterwards.
  g_original_game = saved;
}

}  // namespace
