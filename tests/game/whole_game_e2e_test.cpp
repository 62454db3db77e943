// The whole game on one synthetic disc (tests/game/game_disc_race.h), run as
// the program runs it: the boot file read, placed and unpacked from the
// disc by the start-up's own loader, then every executable entered the way
// the top level enters it after each switch (exec_enter), on the real run
// time and devices: the headless host, the software renderer, the SPU, the
// CD-ROM controller reading the disc image, the pad in the first port and
// the memory card. Nothing stands in for any routine; the pad is scripted
// from the run time's per-frame service, as a player would press it (in the
// career executable, on the pages it shows).
//
// At every switch the run checks the executable the run time made
// resident, the hand-over record parked in sound RAM (its tag and check
// value, the fields the executables hand on), the frames so far, and that
// the run went on. Each stage leaves a PNG of the displayed picture and a
// line in stages_<test>.txt in the test's folder (kept where TA_TEST_DIR
// names it).
#include "game/common/cars/car_params.h"
#include "game/common/cars/car_perf.h"
#include "game/common/cars/race_entry.h"
#include "game/common/engine/handover.h"
#include "game/taend/taend_data.h"
#include "game/tamain/car_object.h"
#include "game/tamain/car_record.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/race/control_record.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/race/licence.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/card_screens.h"
#include "game/tamenu/screens/page_table.h"
#include "game/tamenu/tamenu_data.h"
#include "game/taos/taos_data.h"
#include "runtime/exec.h"
#include "runtime/hook_calls.h"
#include "runtime/iso9660.h"
#include "runtime/memcard.h"
#include "runtime/spu.h"
#include "tests/game/game_disc_career.h"
#include "tests/game/game_disc_kit.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "tests/kit/exec_switch_kit.h"
#include "whole_game_e2e_test.routines.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using game_run::kCross;
using game_run::kIdle;
using game_run::Pad;
using game_run::parked;

// What the career executable showed, noted each frame while it is resident:
// the pages in turn, its mode's text entry and the career's money, the card
// screens' pages.
struct TamenuSeen {
  uint32_t page = 0, mode_texts = 0, money = 0;
  uint64_t page_since = 0;  // the frame the page opened
  std::vector<uint32_t> pages;
  // The card screens' pages in turn; whether the overwrite question's cursor
  // is on its second box, no.
  std::vector<uint32_t> card_pages;
  bool overwrite_no = false;
  void note() {
    if (!resident_is("tamenu")) return;
    page = lhu(kPageId);
    mode_texts = lbu(kTamenuModeTexts);
    money = lw(kTamenuHandover + kHandoverMoney);
    if (page != 0 && (pages.empty() || pages.back() != page)) {
      pages.push_back(page);
      page_since = game_run::log().frames;
    }
    if (lw(kScreenRecord + kScreenHandler) == kCardHandler) {
      const uint32_t card_page = lhu(kCardPage);
      if (card_pages.empty() || card_pages.back() != card_page) card_pages.push_back(card_page);
      overwrite_no = card_page == kCardPageOverwrite && lhu(kCardCursor) == 1;
    } else {
      overwrite_no = false;
    }
  }
};
TamenuSeen g_seen;

constexpr Pad kLeft = {{0x00, 0x41, 0x7F, 0xFF}};
constexpr uint32_t kCardPageOverwrite = 2;

// Pictures to take during a leg: the leg's frame and the stage's name; and
// of the career executable's pages: 30 frames after the page opens, the
// page's id and the stage's name.
std::vector<std::pair<uint64_t, std::string>> g_captures;
std::vector<std::pair<uint32_t, std::string>> g_page_captures;

void on_frame(uint64_t f) {
  for (const auto& c : g_captures)
    if (c.first == f) game_run::capture(c.second);
  for (const auto& c : g_page_captures)
    if (g_seen.page == c.first && game_run::log().frames == g_seen.page_since + 30)
      game_run::capture(c.second);
}

// The career's pad from its page to the first licence test (below).
Pad save_and_enter_the_licence_test(uint64_t f);

class WholeGame : public game_run::GameDiscTest {
 protected:
  void SetUp() override {
    GameDiscTest::SetUp();
    g_seen = TamenuSeen{};
    g_captures.clear();
    g_page_captures.clear();
    ASSERT_TRUE(game_run::begin(arcade_disc::shared_disc_image(), "whole_game_disc"));
    game_run::on_frame(on_frame);
  }

  // From power-on to the career executable: boot, then taos from its start
  // path to the title, whose item 2 launches the career.
  // From power-on on the test's own card to the career, a new career saved
  // and its first licence test requested: tamain resident.
  void enter_the_first_licence_test() {
    own_card();
    ASSERT_NO_FATAL_FAILURE(power_on_to_the_career());
    ASSERT_TRUE(leg(save_and_enter_the_licence_test)) << "tamenu came back from its entry";
    expect_switch("tamain");
  }
  void power_on_to_the_career() {
    power_on();
    ASSERT_TRUE(leg()) << "boot came back from its entry";
    expect_switch("taos");
    ASSERT_TRUE(leg(game_run::title_item_two_when_ready())) << "taos came back from its entry";
    expect_switch("tamenu");
  }
  // A power-on after the last: the console's RAM, sound RAM and devices
  // reset, the card read from its file, the run's frames going on.
  void restart() {
    game_run::power_cycle();
    mc_init(card_path_);
    play_time_ = 0;
    g_seen = TamenuSeen{};
  }

  // The start-up's own load of the boot file, then g_exec as main sets it.
  static void power_on() {
    const char* why = game_run::power_on();
    ASSERT_EQ(why, nullptr) << why;
    ASSERT_TRUE(resident_is("boot"));
  }

  // One executable from its entry, as the top level enters it, to its
  // switch, the pad answering `pad` (idle when null); true when the switch
  // came.
  bool leg(game_run::PadScript pad = nullptr) { return leg_to_switch(std::move(pad)); }

  // At a switch: the executable the run time made resident, the stack it
  // was handed, and the record parked in sound RAM with its tag and a check
  // value over its bytes; its play time never falls from switch to switch;
  // frames went on.
  void expect_switch(const char* resident) {
    const std::vector<game_run::Switch>& switches = game_run::log().switches;
    ASSERT_FALSE(switches.empty());
    EXPECT_EQ(switches.back().resident, resident);
    EXPECT_EQ(g_exec.sp, whole_game::kStackTop);
    const Bytes p = parked();
    auto word = [&p](uint32_t at) {
      return p[at] | p[at + 1] << 8 | p[at + 2] << 16 | uint32_t(p[at + 3]) << 24;
    };
    EXPECT_EQ(word(kHandoverTag), kHandoverTagWord) << "at the switch to " << resident;
    EXPECT_EQ(word(kHandoverCheck), save_check_value(p.data(), kHandoverCheck)) << "at the switch to " << resident;
    EXPECT_GE(word(kHandoverPlayTime), play_time_);
    play_time_ = word(kHandoverPlayTime);
    if (switches.size() > 1) {
      EXPECT_GT(switches.back().frame, switches[switches.size() - 2].frame);
    }
  }

  uint32_t play_time_ = 0;
};

// The career executable's presses: the cross for 4 frames in every 40 while
// one of `pages` shows, as a player confirms the link the pointer is on.
template <uint32_t... Pages>
Pad confirm_on(uint64_t f) {
  g_seen.note();
  return ((g_seen.page == Pages) || ...) && f % 40 < 4 ? kCross : kIdle;
}

TEST_F(WholeGame, BootThenTheArcadeExecutableAndTheCareerExecutableInTurn) {
  power_on();
  // boot: its loading scene while taos is read.
  g_captures = {{100, "boot_loading"}};
  ASSERT_TRUE(leg()) << "boot came back from its entry";
  expect_switch("taos");
  // taos from boot: the start path (the start-up card check on the blank
  // card), then the title, whose item 2 launches executable 1, the career.
  g_captures = {};
  ASSERT_TRUE(leg(game_run::title_item_two_when_ready("taos_title")))
      << "taos came back from its entry";
  expect_switch("tamenu");
  // tamenu: its title page, after its idle time the idle page, whose one
  // link ends the run of screens; then the arcade executable again.
  g_captures = {};
  g_page_captures = {{kPageTitleIdle, "career_title_idle"}};
  ASSERT_TRUE(leg(confirm_on<kPageTitleIdle>)) << "tamenu came back from its entry";
  expect_switch("taos");
  EXPECT_EQ(g_seen.pages, (std::vector<uint32_t>{kPageTitle, kPageTitleIdle}));
  // taos from tamenu: no start path, the title at once.
  ASSERT_TRUE(leg(game_run::title_item_two_when_ready("taos_title_again")))
      << "taos came back from its entry";
  expect_switch("tamenu");
  write_log();
  expect_pictures();
}

// The career executable's presses from its title page: the player confirms
// whatever shows (the career page's link to the card screens, slot 1, the
// write, the page whose link enters the first licence test), but moves the
// overwrite question's cursor to yes first (the autosave has written the
// save already).
Pad save_and_enter_the_licence_test(uint64_t f) {
  g_seen.note();
  if (f % 40 >= 4) return kIdle;
  if (Pad press; game_run::first_licence_test_press(press)) return press;
  return g_seen.overwrite_no ? kLeft : kCross;
}

// The career from the title, saved on the card and read back at the next
// start: taos's item 2 launches the career executable, which starts a new
// career (the record taos hands on holds none) and opens its title page;
// confirmed, the career page, whose link opens the card screens: slot 1,
// yes, the write, the saved page; they leave to a page whose link enters
// the first licence test: the race request filed in the record, the result
// code the test's race kind, the switch into the race executable. The card
// image file, written by the run time through a temporary file renamed over
// it, holds the save; at the next power-on the arcade executable's start-up
// check reads it back into the record it hands the career executable.
TEST_F(WholeGame, ANewCareerSavedOnTheCardEntersItsFirstLicenceTestAndComesBackAtTheNextStart) {
  own_card();
  ASSERT_NO_FATAL_FAILURE(power_on_to_the_career());
  Bytes p = parked();
  EXPECT_EQ(p[kHandoverDay], 0) << "taos hands on no career";

  g_page_captures = {{kPageTitle, "career_title"},
                     {whole_game::kCareerPageId, "career_page"},
                     {kPageIdCardSave, "career_card_save"},
                     {kPageIdCardLeft, "career_saved"}};
  ASSERT_TRUE(leg(save_and_enter_the_licence_test)) << "tamenu came back from its entry";
  expect_switch("tamain");
  EXPECT_EQ(g_seen.pages, (std::vector<uint32_t>{kPageTitle, whole_game::kCareerPageId, kPageIdCardSave,
                                                 kPageIdCardLeft, whole_game::kLicenceCentreId,
                                                 whole_game::kLicenceListId}));
  // Slot choice, question, overwrite question, write, saved.
  EXPECT_EQ(g_seen.card_pages, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
  p = parked();
  auto word = [&p](uint32_t at) {
    return p[at] | p[at + 1] << 8 | p[at + 2] << 16 | uint32_t(p[at + 3]) << 24;
  };
  // The new career: its starting money, day 1, no car.
  EXPECT_EQ(word(kHandoverMoney), 10000u);
  EXPECT_EQ(word(kHandoverDay), 1u);
  EXPECT_EQ(p[kHandoverCar] | p[kHandoverCar + 1] << 8, 0xFFFF);
  EXPECT_EQ(p[kHandoverCarCount] | p[kHandoverCarCount + 1] << 8, 0);
  // The licence test of class 1: a request of the career (kind 2), mode 4,
  // and race kind 8 as the result code; the resume marker set.
  constexpr uint32_t kRequest = 0x6BF4;
  EXPECT_EQ(p[kRequest + 0], 2);
  EXPECT_EQ(p[kRequest + 1], 4);
  EXPECT_EQ(p[kHandoverResumeCode] | p[kHandoverResumeCode + 1] << 8, 8);
  EXPECT_EQ(word(kHandoverResumeMarker) & kResumeMarkerBits, kResumeMarkerBits);

  // The card image file: the run time's card with the career's save, the
  // career in it as the record holds it at +512.
  expect_card_file_is_the_card();
  if (HasFatalFailure()) return;
  Bytes save;
  ASSERT_TRUE(mc_host_read(kTaSaveName, save));
  ASSERT_GE(save.size(), 512u + kCareerSize);
  EXPECT_EQ(save[512 + kCareerDay], 1);
  EXPECT_EQ(save[512 + kCareerMoney] | save[512 + kCareerMoney + 1] << 8, 10000);
  write_log();
  expect_pictures();

  // The next start: the console reset, the card read from its file.
  restart();
  ASSERT_NO_FATAL_FAILURE(power_on_to_the_career());
  // The career the start-up read: the save's, byte for byte (the launcher
  // adds no play time for taos's frames).
  p = parked();
  EXPECT_EQ(word(kHandoverDay), 1u) << "the career came back from the card";
  EXPECT_EQ(word(kHandoverMoney), 10000u);
  EXPECT_TRUE(std::equal(save.begin() + 512, save.begin() + 512 + kCareerSize, p.begin() + kHandoverCareer));
  write_log();
}

// The race executable from the disc as taos's launcher enters it when no
// race was chosen (race mode 0): the record parked as taos parks it,
// TAMAIN.EXE read into the launcher's buffer and the run time's switch made
// from it; then tamain in mode 0, its start-up, game data, resident data,
// font and sound bank from the disc, and the switch into the arcade
// executable, whose title comes at once (no start path).
TEST_F(WholeGame, TheRaceExecutableInModeZeroStartsFromTheDiscAndHandsBackToTheArcade) {
  Bytes r(kHandoverSize, 0);
  auto put_word = [&r](uint32_t at, uint32_t v) {
    for (uint32_t i = 0; i < 4; ++i) r[at + i] = uint8_t(v >> (8 * i));
  };
  put_word(kHandoverTag, kHandoverTagWord);
  put_word(kHandoverPlayTime, 700);
  put_word(kHandoverCheck, save_check_value(r.data(), kHandoverCheck));
  std::memcpy(spu_ram() + kHandoverSpuAddress, r.data(), r.size());

  constexpr uint32_t kTaosLoadBuffer = 0x8008d02c;
  Bytes file;
  ASSERT_TRUE(iso_read_file("TAMAIN.EXE", file));
  put_bytes(kTaosLoadBuffer, file.data(), file.size());
  ASSERT_TRUE(reaches_switch([] {
    g_cpu.a0() = kTaosLoadBuffer;
    g_cpu.a1() = whole_game::kStackTop;
    exec_trampoline(&g_cpu);
  }));
  play_time_ = 700;
  expect_switch("tamain");
  // Its first display is black throughout (mode 0 draws nothing): no picture.
  ASSERT_TRUE(leg()) << "tamain came back from its entry";
  expect_switch("taos");
  ASSERT_TRUE(leg(game_run::title_item_two_when_ready("taos_title")))
      << "taos came back from its entry";
  expect_switch("tamenu");
  write_log();
  expect_pictures();
}

// The ending as the career hands over to it: the record parked in sound RAM
// as tamenu parks it, TAEND.EXE read from the disc into the buffer the
// career's loader passes, and the run time's switch made from it; then taend
// from its entry to its switch into the career executable, and tamenu from
// its entry to its switch into the arcade executable.
TEST_F(WholeGame, TheEndingFromTheCareersHandOverChainsOnToTheCareerAndOnToTheArcade) {
  Bytes r(kHandoverSize, 0);
  auto put_word = [&r](uint32_t at, uint32_t v) {
    for (uint32_t i = 0; i < 4; ++i) r[at + i] = uint8_t(v >> (8 * i));
  };
  put_word(kHandoverTag, kHandoverTagWord);
  put_word(kHandoverPlayTime, 5000);
  put_word(kHandoverMoney, 123456);
  put_word(kHandoverDay, 3);  // a career under way: tamenu takes it on
  put_word(kHandoverCheck, save_check_value(r.data(), kHandoverCheck));
  std::memcpy(spu_ram() + kHandoverSpuAddress, r.data(), r.size());

  constexpr uint32_t kBuffer = 0x80100000;
  Bytes file;
  ASSERT_TRUE(iso_read_file("TAEND.EXE", file));
  put_bytes(kBuffer, file.data(), file.size());
  ASSERT_TRUE(reaches_switch([] {
    g_cpu.a0() = kBuffer;
    g_cpu.a1() = whole_game::kStackTop;
    exec_trampoline(&g_cpu);
  }));
  ASSERT_EQ(game_run::log().switches.size(), 1u);
  play_time_ = 5000;
  expect_switch("taend");
  ASSERT_TRUE(leg()) << "taend came back from its entry";
  ASSERT_EQ(game_run::log().switches.size(), 2u);
  expect_switch("tamenu");
  // The record as it came, its play time grown by the frames taend ran.
  const Bytes p = parked();
  EXPECT_EQ(p[kHandoverMoney] | p[kHandoverMoney + 1] << 8 | p[kHandoverMoney + 2] << 16, 123456);
  // tamenu from its entry on the disc: its libraries, the game data, the
  // record taend parked, the mode's texts (entry 12 of MENU.ARC, the mode
  // byte 0), the sound; its run of screens from the disc's name-list
  // archive: the title page, after its idle time the idle page, whose link
  // the cross confirms and which ends the run; then the career back in its
  // saved form, the record parked and the switch into taos on the stack
  // tamenu was entered with.
  g_page_captures = {{kPageTitleIdle, "career_title_idle"}};
  ASSERT_TRUE(leg(confirm_on<kPageTitleIdle>)) << "tamenu came back from its entry";
  ASSERT_EQ(game_run::log().switches.size(), 3u);
  expect_switch("taos");
  EXPECT_EQ(g_seen.mode_texts, 12u);
  EXPECT_EQ(g_seen.money, 123456u);
  EXPECT_EQ(g_seen.pages, (std::vector<uint32_t>{kPageTitle, kPageTitleIdle}));
  const Bytes q = parked();
  EXPECT_EQ(q[kHandoverMoney] | q[kHandoverMoney + 1] << 8 | q[kHandoverMoney + 2] << 16, 123456);
  EXPECT_EQ(q[kHandoverDay], 3);
  write_log();
  expect_pictures();
}

// A career record on the card whose check value no longer holds (a byte of
// its money changed after the save): at the next power-on the arcade
// executable's start-up check finds and reads the save, the record fails
// its check and the check ends on its failed message; nothing of the save
// is taken, so the record taos hands the career executable holds no career,
// and the career executable starts a new one on its title page, as on a
// blank card. The run goes on throughout.
TEST_F(WholeGame, ACorruptCareerRecordOnTheCardIsNotTakenAndTheCareerStartsAfresh) {
  own_card();
  ASSERT_NO_FATAL_FAILURE(power_on_to_the_career());
  ASSERT_TRUE(leg(save_and_enter_the_licence_test)) << "tamenu came back from its entry";
  expect_switch("tamain");
  Bytes save;
  ASSERT_TRUE(mc_host_read(kTaSaveName, save));
  ASSERT_GE(save.size(), 512u + kCareerSize);
  ASSERT_EQ(save[512 + kCareerDay], 1);
  save[512 + kCareerMoney + 2] ^= 0x40;  // 10,000 credits become 4,204,304
  ASSERT_TRUE(mc_host_write(kTaSaveName, save.data(), save.size()));
  mc_flush();

  restart();
  power_on();
  ASSERT_TRUE(leg()) << "boot came back from its entry";
  expect_switch("taos");
  // The start-up check's code as its screen shows it (1 checking, 2 found,
  // 3 loaded, 4 done, 5 failed). Its screen draws the messages in taos's
  // font, which the disc's image does not hold: no picture of it.
  static std::vector<uint32_t> shown;
  shown.clear();
  constexpr uint32_t kCheckShown = 0x80076093, kFailed = 5;
  g_captures = {};
  ASSERT_TRUE(leg([title = game_run::title_item_two_when_ready()](uint64_t f) mutable {
    const uint32_t code = lbu(kCheckShown);
    if (code != 0 && (shown.empty() || shown.back() != code)) shown.push_back(code);
    return title(f);
  })) << "taos came back from its entry";
  expect_switch("tamenu");
  EXPECT_EQ(shown, (std::vector<uint32_t>{1, 2, kFailed, 4})) << "checking, found, failed, done";
  const Bytes p = parked();
  EXPECT_EQ(p[kHandoverDay], 0) << "the corrupt career was taken";
  EXPECT_EQ(p[kHandoverMoney] | p[kHandoverMoney + 1] << 8 | p[kHandoverMoney + 2] << 16, 0);

  // tamenu as on a blank card: a new career, its starting money, day 1, on
  // its title page.
  game_run::on_frame([](uint64_t) {
    g_seen.note();
    if (g_seen.page == kPageTitle) game_run::stop_leg();
  });
  ASSERT_EQ(game_run::leg(nullptr, 3000), game_run::Leg::kStopped)
      << "tamenu did not open its title page";
  EXPECT_EQ(lw(kTamenuHandover + kHandoverMoney), 10000u);
  EXPECT_EQ(lw(kTamenuHandover + kHandoverDay), 1u);
  EXPECT_EQ(::read_file("tarecomp.log").find("break at"), std::string::npos)
      << "the run time met a break";
}

// The career's first licence test in the race executable: from the career
// executable's switch, tamain's career runner takes the race request (the
// licence test, class 1's first test) and sets the test up from its record:
// the test car's and the class car's models read from the disc's car
// archive (the test car on entries 0 to 2 in colours 0, 2, 1, the class's
// car on entry 3), one car in the race and one lap (a lap test), and the
// test's course, the oval the record names, read from the disc's course
// archive and parsed. The run stops once the course is loaded: the race
// itself needs the cars' parameters, which the disc's car data does not
// hold yet.
TEST_F(WholeGame, TheFirstLicenceTestSetsUpItsCarsAndLoadsItsCourseFromTheDisc) {
  ASSERT_NO_FATAL_FAILURE(enter_the_first_licence_test());
  game_run::on_frame([](uint64_t) {
    if (lw(kLoadedCourse) == arcade_disc::kOvalCourse) game_run::stop_leg();
  });
  ASSERT_EQ(game_run::leg(nullptr, 3000), game_run::Leg::kStopped)
      << "the licence test's course was not loaded";
  EXPECT_EQ(lbu(kLicenceClass), 0u);
  EXPECT_EQ(lbu(kLicenceTest), 0u);
  EXPECT_EQ(lbu(kRaceCourse), arcade_disc::kOvalCourse);
  EXPECT_EQ(lbu(kModeCarCount), 1u);
  EXPECT_EQ(lh(kRaceLaps), 1);
  const uint32_t test_car = arcade_disc::car_index(arcade_disc::kMaker, 0);
  const uint32_t class_car = arcade_disc::car_index(arcade_disc::kMaker, 1);
  const uint32_t colours[4] = {0, 2, 1, 0};
  for (uint32_t i = 0; i < 4; ++i) {
    const uint32_t e = kRaceEntries + kRaceEntrySize * i;
    EXPECT_EQ(lhu(e + kEntryModel), i < 3 ? test_car : class_car) << "entry " << i;
    EXPECT_EQ(lbu(e + kEntryVariant), colours[i]) << "entry " << i;
  }
  EXPECT_EQ(::read_file("tarecomp.log").find("break at"), std::string::npos)
      << "the run time met a break";
}

// The cars' parameters come from the disc: each entry's parameter block is
// the car data file's parameter record of its car, copied whole by the
// assembly; the race's set-up builds the drivetrain from it (first gear
// 3.5 and final drive 4.1, five gears: overall ratio 3.5 x 4.1 x 4,096 =
// 58,777 and 880 / 1000 x 4.1 x 4,096 = 14,778 for fifth), and the licence
// race then runs 600 frames with no break.
TEST_F(WholeGame, TheFirstLicenceTestsCarsTakeTheirParametersFromTheDiscAndItsRaceRuns) {
  ASSERT_NO_FATAL_FAILURE(enter_the_first_licence_test());
  static uint64_t loaded_at;
  loaded_at = 0;
  game_run::on_frame([](uint64_t f) {
    if (loaded_at == 0 && lw(kLoadedCourse) == arcade_disc::kOvalCourse) loaded_at = f;
    if (loaded_at != 0 && f == loaded_at + 600) game_run::stop_leg();
  });
  ASSERT_EQ(game_run::leg(nullptr, 3000), game_run::Leg::kStopped) << "the licence race did not run";
  const Bytes want = arcade_disc::parameter_record();
  for (uint32_t i = 0; i < 4; ++i)
    EXPECT_EQ(get_bytes(kCarParamBlocks + kCarParamSize * i, kCarParamSize), want) << "entry " << i;
  const uint32_t drivetrain = car_object(0) + kObjDriveLayout;
  EXPECT_EQ(lbu(drivetrain + kDtGears), 5u);
  EXPECT_EQ(lw(drivetrain + kDtRatio + 4 * 1), 58777u);
  EXPECT_EQ(lw(drivetrain + kDtRatio + 4 * 5), 14778u);
  EXPECT_EQ(::read_file("tarecomp.log").find("break at"), std::string::npos)
      << "the run time met a break";
}

}  // namespace


