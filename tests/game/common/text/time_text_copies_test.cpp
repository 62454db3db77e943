// taos's and tamenu's time text: the race executable's body on texts found in
// each image by their shape, formatted by the executable's own sprintf. The
// texts, the format engine's tables and the images around them are
// synthetic.
#include "time_text_copies_test.routines.h"
#include "tests/game/taos/taos_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "tests/game/common/text/time_text_kit.h"

#include <string>

namespace {

constexpr uint32_t kTexts = 0x80060000, kElsewhere = 0x80068000, kBuffer = 0x80180000;

using time_text_kit::put_run;
using time_text_kit::put_text;

void put_run() { put_run(kTexts); }

// The milliseconds, and the text the time text leaves in the buffer.
struct Time {
  uint32_t ms;
  const char* text;
};
constexpr Time kTimes[] = {
    {83456, "1:23.456"},       // 1 min 23.456 s
    {3599999, "59:59.999"},    // the longest of the minutes form
    {3600000, "1:00:00.0"},    // an hour: the hours form, tenths
    {36000000, "9:59:59.9"},   // past 9:59:59.999, held there
    {0, "no time"},
    {0xFFFFFFFF, "no time"},
};

std::string time_text(NativeFn fn, uint32_t ms) {
  put_str(kBuffer, "stale text");
  EXPECT_EQ(guest_call(fn, {kBuffer, ms}).v0, kBuffer) << ms;
  return get_str(kBuffer);
}

void expect_times(NativeFn fn) {
  for (const Time& t : kTimes) EXPECT_EQ(time_text(fn, t.ms), t.text) << t.ms;
}

class TaosTimeTextTest : public TaosLibTest {
 protected:
  void SetUp() override {
    TaosLibTest::SetUp();
    plant_taos_format_tables(kTaosFormatFlags, kTaosFormatFlags + 0x236F0);
  }
};

class TamenuTimeTextTest : public TamenuLibTest {};

TEST_F(TaosTimeTextTest, TheTextsFoundInTheImageFormatEveryForm) {
  put_run();
  expect_times(taos_8002c9d8);
}

TEST_F(TamenuTimeTextTest, TheTextsFoundInTheImageFormatEveryForm) {
  put_run();
  expect_times(tamenu_800347e8);
}

// A lone three-conversion text, or a run whose hours text takes a string,
// is not the run.
TEST_F(TaosTimeTextTest, TextsOfAnotherShapeElsewhereChangeNothing) {
  put_run();
  sw(kElsewhere - 4, 0);
  put_text(kElsewhere, "%d %d %d");
  put_run(kElsewhere + 0x100, "none", "%u:%02u.%03u", "%s:%02u:%02u.%u");
  put_run(kElsewhere + 0x200, "none", "%u:%02u.%03u", "%u:%02u:%02u.%u with a long tail");  // 24 bytes and more
  put_run(kElsewhere + 0x300, "none", "%u:%02u.%03u", "%u:%02u:%02u.%22u");                 // the same
  put_run(kElsewhere + 0x400, "a no-time text of 24 chs", "%u:%02u.%03u", "%u:%02u:%02u.%u");
  put_run(kElsewhere + 0x500, "50%", "%u:%02u.%03u", "%u:%02u:%02u.%u");
  expect_times(taos_8002c9d8);
}

// Flags, widths, precisions and h or l are conversions of the run's shape,
// and "%%" is none.
TEST_F(TamenuTimeTextTest, AnyIntegerConversionsOfTheShapeAreTaken) {
  put_run(kTexts, "--", "%hu'%02lu\"%-4.3d|%%", "%lu:%02X:%02o.%c");
  EXPECT_EQ(time_text(tamenu_800347e8, 83456).substr(0, 10), "1'23\"456 |");
  EXPECT_EQ(time_text(tamenu_800347e8, 3723456 + 61000), "1:03:04.\x04");  // 1 h 3 min 4.456 s
}

using TaosTimeTextDeathTest = TaosTimeTextTest;

TEST_F(TaosTimeTextDeathTest, TwoRunsOrNoneStopTheProgramSayingHowMany) {
  put_run();
  put_run(kElsewhere);
  EXPECT_EXIT(time_text(taos_8002c9d8, 83456), ::testing::ExitedWithCode(1),
              "time text: 2 runs of the no-time, minutes and hours texts in 80010000-80075778, not one");
}

TEST_F(TaosTimeTextDeathTest, ARunWhoseHoursTextTakesAStringIsNone) {
  put_run(kTexts, "no time", "%u:%02u.%03u", "%s:%02u:%02u.%u");
  EXPECT_EXIT(time_text(taos_8002c9d8, 83456), ::testing::ExitedWithCode(1), "time text: 0 runs");
}

using TamenuTimeTextDeathTest = TamenuTimeTextTest;

TEST_F(TamenuTimeTextDeathTest, NoRunStopsTheProgram) {
  EXPECT_EXIT(time_text(tamenu_800347e8, 83456), ::testing::ExitedWithCode(1),
              "time text: 0 runs of the no-time, minutes and hours texts in 80010000-8007d2d0, not one");
}

}  // namespace
