// The two-player garage screen and a licence-test entry end to end on the
// real run time: tamenu as main hands it over with its interrupt manager and
// the vertical blank, the card layer started against the run time's card
// (runtime/memcard.h) on an image in the test's own folder, the real heap,
// and a scripted pad read through the screen step's real pad decode and map
// input, one frame a vertical blank. The save on the card is made by the
// career's own pack routine (three cars) behind a 512-byte file header. The
// pages' own handler, the link-name hub, the entry by link name, the
// two-player screen, its card logic and column input, the card requests,
// the race request and the card layer are the real ones; the page
// interpreter (it logs the page), the page frame step, the title time-out,
// the sound, the columns' drawing, the pointer's link search and layer, the
// debug print and the hub's car-link and entry-list look-ups stand in.
// tamenu's data is synthetic: the name tables, the hub's names, the column
// input table (its real targets), the page names, the race request's mode table and the save's name.
#include "two_player_e2e_test.routines.h"
#include "game/common/sdk/clib/clib.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_layout.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/navigation.h"
#include "game/tamenu/screens/race_request.h"
#include "game/tamenu/screens/versus_work.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/memcard.h"
#include "tests/game/common/slot_log.h"
#include "tests/game/tamenu/card_layer_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kCareer = kTamenuCareer;
constexpr uint32_t kPagesHandler = 0x8001fda4;  // the handler of pages without a screen of their own
constexpr uint32_t kVersusHandler = 0x800198d4;
constexpr uint32_t kOt = 0x801ea000;
constexpr uint32_t kScratch = 0x80170000;  // where the pack routine writes the save image
constexpr uint32_t kNames = 0x80171000, kLink = 0x80172000;
constexpr uint32_t kRequest = 0x800a24a4;

constexpr uint16_t kCross = 0x4000, kTriangle = 0x1000;

// The nine name tables the entry by link name searches (table, entries, stride).
struct Section {
  uint32_t table, entries, stride;
};
constexpr Section kSections[9] = {
    {0x80058a50, 8, 4},  {0x80058a70, 8, 4}, {0x80058a90, 8, 4},
    {0x80058ab0, 4, 4},  {0x80058ac0, 6, 8}, {0x80058af0, 12, 8},
    {0x800589fc, 21, 4}, {0x80058b50, 5, 4}, {0x80058b64, 3, 4},
};

class TwoPlayerE2e : public TamenuCardRunTest {
 protected:
  const char* card_folder() const override { return "two_player_e2e"; }
  void SetUp() override {
    TamenuCardRunTest::SetUp();
    if (IsSkipped()) return;

    // Every section's entry i is named "S<section>E<i>".
    uint32_t text = kNames;
    for (uint32_t s = 0; s < 9; ++s)
      for (uint32_t i = 0; i < kSections[s].entries; ++i) {
        put_str(text, "S" + std::to_string(s + 1) + "E" + std::to_string(i));
        sw(kSections[s].table + kSections[s].stride * i, text);
        text += 16;
      }
    // The hub's names, each within its room.
    put_str(0x80054cc8, "LIST"), put_str(0x80054cd4, "GLIST"), put_str(0x80054ce0, "CD");
    put_str(0x80054ce4, "SC"), put_str(0x80054cf8, "VS"), put_str(0x80054cfc, "TP1");
    put_str(0x80054d04, "TP2"), put_str(0x80054d0c, "RACE"), put_str(0x80054d18, "AMTS");
    put_str(0x80054d24, "END");
    // The two-player screen's names and its column input table (list,
    // message, option, none, none, final).
    put_str(0x80053d48, kTaSaveName);
    put_str(0x80053dcc, "GARAGE2"), put_str(0x80053dd4, "START"), put_str(0x80053de4, "PAGE12");
    const uint32_t inputs[6] = {0x800194bc, 0x800195c8, 0x80019684, 0x800197ec, 0x800197ec, 0x80019738};
    for (uint32_t s = 0; s < 6; ++s) sw(0x80053d5c + 4 * s, inputs[s]);
    // The race request's mode table: eight synthetic action addresses, in rising order.
    for (uint32_t m = 0; m < 8; ++m) sw(0x80054f84 + 4 * m, 0x80024740 + 0x24 * m);

    // A career: a pattern, three cars, no current car, licence class 1 free.
    for (uint32_t i = 0; i < kCareerSize; ++i) sb(kCareer + i, uint8_t(i * 7 + 1));
    sh(kCareer + kCareerCarCount, 3);
    for (uint32_t c = 0; c < 3; ++c) sh(kCareer + kCareerGarage + kGarageCarSize * c, 0x1004 + 0x1001 * c);
    sh(kCareer + kCareerCar, 0xFFFF);

    // The screen step's cells: the first pad record reset, input from the
    // first frame, no page timer, no pointer moves (the list-choice byte).
    sw(kScreenRecord + kScreenHandler, kPagesHandler);
    plant_screen_step(kOt, false);
    sb(kListActive, 1);
    sh(kPageId, 12);
    sw(kExitFlags, 0);

    log_.add(TA_SLOT(tamenu_8001bd48), "page", 0,
             [](CPU* cpu) { pages_.push_back(get_str(cpu->a0())); });
    log_.add(TA_SLOT(tamenu_8001b93c), "page frame");
    log_.add(TA_SLOT(tamenu_80026538), "title time-out");
    log_.add(TA_SLOT(tamenu_800123bc), "sound", 0, [](CPU* cpu) { sounds_.push_back(cpu->a0()); });
    log_.add(TA_SLOT(tamenu_80018ff8), "columns");
    log_.add(TA_SLOT(tamenu_80020f24), "car links");
    log_.add(TA_SLOT(tamenu_80020e58), "entries");
    log_.add(TA_SLOT(tamenu_8004f860), "print");
    log_.add(TA_SLOT(tamenu_80028ce0), "link search");
    log_.add(TA_SLOT(tamenu_80028d40), "pointer");
    log_.add(TA_SLOT(tamenu_80028f94), "pointer layer");
    pages_.clear();
    sounds_.clear();
  }
  // The link under the pointer is `name`; confirmed on the next press.
  void point_at(const std::string& name) {
    put_str(kLink, name);
    sw(kPageContext + kPcPointedName, kLink);
    for (int i = 0; i < 5; ++i) screen_frame();  // the pad's first frames give no presses
  }
  // The save on the card: the file header, then the image the pack routine
  // makes of the career, five blocks in all.
  void write_save(uint32_t flip = 0) {
    guest_call(tamenu_800127dc, {kScratch});
    if (flip) sb(kScratch + flip, lbu(kScratch + flip) ^ 0x10);  // a bit lost on the card
    Bytes file(5 * kCardBlock, 0);
    file[0] = 'S', file[1] = 'C';
    Bytes image = get_bytes(kScratch, kCareerSize);
    std::copy(image.begin(), image.end(), file.begin() + kVersusSaveHeader);
    ASSERT_TRUE(mc_host_write(kTaSaveName, file.data(), file.size()));
    for (int i = 0; i < 200 && mc_host_busy(); ++i) screen_frame();
  }
  static int32_t state(uint32_t w, uint32_t k) { return versus_get(w, kVersusState, k); }

  static inline std::vector<std::string> pages_;
  static inline std::vector<uint32_t> sounds_;
  SlotLog log_;
};

TEST_F(TwoPlayerE2e, TheFirstCardsCarsAreListedTheSecondShowsItsMessageAndBackLeavesToPageTwelve) {
  write_save();
  const std::vector<TamenuHeapBlock> before = tamenu_heap();
  Bytes career = get_bytes(kCareer, kCareerSize);
  point_at("VS");
  screen_press(kCross);
  ASSERT_EQ(lw(kScreenRecord + kScreenHandler), kVersusHandler);
  ASSERT_FALSE(pages_.empty());
  EXPECT_EQ(pages_.back(), "GARAGE2");
  EXPECT_EQ(lhu(kPageId), 46u);
  EXPECT_EQ(lbu(kSecondInput), 1u);
  const uint32_t w = lw(kVersusWorkCell);
  ASSERT_NE(w, 0u);

  // The card logic serves slot 1 until its column has its cars, then slot 2.
  int i = 0;
  for (; i < 600 && !(state(w, 0) == int32_t(kColumnList) && state(w, 1) == int32_t(kColumnMessage)); ++i)
    screen_frame();
  ASSERT_LT(i, 600) << "states " << state(w, 0) << ", " << state(w, 1);
  EXPECT_EQ(versus_cars(w, 0), 3u);
  for (uint32_t c = 0; c < 3; ++c)  // the working form: the numbers as the career has them
    EXPECT_EQ(lhu(versus_car(w, 0, c)), 0x1004u + 0x1001u * c) << c;
  // the copy is the career from its byte 12 on
  Bytes copy = get_bytes(versus_copy(w, 0), 200);
  EXPECT_TRUE(std::equal(copy.begin(), copy.end(), career.begin() + kVersusCopyFrom));
  // slot 2, which the run time does not serve, gives answer 2, 3 or 5:
  // messages 2, 1 or 3
  const int32_t m = versus_get(w, kVersusMessage, 1);
  EXPECT_TRUE(m == 1 || m == 2 || m == 3) << m;
  EXPECT_EQ(get_bytes(kCareer, kCareerSize), career);

  // Back on the list leaves the screen for page 12 with the heap as before.
  sounds_.clear();
  screen_press(kTriangle);
  for (int j = 0; j < 10 && lw(kScreenRecord + kScreenHandler) == kVersusHandler; ++j) screen_frame();
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), kPagesHandler);
  EXPECT_EQ(pages_.back(), "PAGE12");
  EXPECT_EQ(lhu(kPageId), 12u);
  EXPECT_EQ(lbu(kSecondInput), 0u);
  EXPECT_EQ(sounds_, std::vector<uint32_t>{3});
  EXPECT_EQ(tamenu_heap(), before);
}

TEST_F(TwoPlayerE2e, AConfirmedLicenceTestLinkFilesModeFourAndEndsTheRunOfScreens) {
  for (uint32_t b = 0; b < 198; ++b) sb(kRequest + b, 0xEE);
  point_at("S1E3");
  screen_press(kCross);
  EXPECT_EQ(sounds_, std::vector<uint32_t>{5});
  EXPECT_EQ(lbu(kRequest + 0), 2u);
  EXPECT_EQ(lbu(kRequest + 1), 4u);  // mode 4, the licence test
  EXPECT_EQ(lhu(kCareerResult), 8u);
  EXPECT_EQ(lw(kExitFlags), 0x80000002u);
  EXPECT_NE(lw(kExitFlags) & 2u, 0u);
}

// Card data is outside input: a save counting 32,767 cars lists the
// garage's 100 at most, one that lost a bit gets message 5; either way the
// heap's blocks are as before once back leaves the screen.
TEST_F(TwoPlayerE2e, ABadSaveIsClampedOrRefusedAndTheHeapStaysWhole) {
  struct Case {
    int16_t count;
    uint32_t flip;
    int32_t state, message;
    uint32_t cars;
  } cases[] = {
      {32767, 0, int32_t(kColumnList), 0, 100},
      {3, 100, int32_t(kColumnMessage), 5, 0},  // a byte of the career flipped after the pack
  };
  for (const Case& c : cases) {
    sh(kCareer + kCareerCarCount, uint16_t(c.count));
    write_save(c.flip);
    const std::vector<TamenuHeapBlock> before = tamenu_heap();
    point_at("VS");
    screen_press(kCross);
    ASSERT_EQ(lw(kScreenRecord + kScreenHandler), kVersusHandler) << c.count;
    const uint32_t w = lw(kVersusWorkCell);
    int i = 0;
    for (; i < 600 && state(w, 1) != int32_t(kColumnMessage); ++i) screen_frame();
    ASSERT_LT(i, 600) << c.count;
    EXPECT_EQ(state(w, 0), c.state) << c.count;
    EXPECT_EQ(versus_get(w, kVersusMessage, 0), c.message) << c.count;
    if (c.state == int32_t(kColumnList)) {
      EXPECT_EQ(versus_cars(w, 0), c.cars);
    }
    // back from whichever state column 0 is in: the list's back or the message's
    screen_press(kTriangle);
    for (int j = 0; j < 10 && lw(kScreenRecord + kScreenHandler) == kVersusHandler; ++j) screen_frame();
    EXPECT_EQ(lw(kScreenRecord + kScreenHandler), kPagesHandler) << c.count;
    EXPECT_EQ(tamenu_heap(), before) << c.count;
  }
}

// With no room on the heap for the 22,200-byte work record the hub's
// two-player link opens nothing: the refusal, the handler and page as they were.
TEST_F(TwoPlayerE2e, WithoutRoomForTheWorkRecordTheScreenIsNotOpened) {
  uint32_t taken = 0;
  while (guest_call(tamenu_80045398, {0x1000}).v0 != 0) ++taken;
  ASSERT_GT(taken, 0u);
  point_at("VS");
  pages_.clear();
  sounds_.clear();
  screen_press(kCross);
  EXPECT_EQ(lw(kScreenRecord + kScreenHandler), kPagesHandler);
  EXPECT_EQ(lhu(kPageId), 12u);
  EXPECT_EQ(lbu(kSecondInput), 0u);
  EXPECT_TRUE(pages_.empty());
  EXPECT_EQ(sounds_, (std::vector<uint32_t>{5, 6}));
}

}  // namespace
