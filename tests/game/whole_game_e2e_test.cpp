// The whole game on one synthetic disc (tests/game/game_disc_kit.h), run as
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
#include "game/common/engine/handover.h"
#include "game/taend/taend_data.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/screens/card_screens.h"
#include "game/tamenu/screens/page_table.h"
#include "game/tamenu/tamenu_data.h"
#include "game/taos/taos_data.h"
#include "host/host_headless.h"
#include "formats/image_decode.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/hook_calls.h"
#include "runtime/iso9660.h"
#include "runtime/memcard.h"
#include "runtime/renderer.h"
#include "runtime/services.h"
#include "runtime/spu.h"
#include "tests/game/game_disc_career.h"
#include "tests/game/game_disc_kit.h"
#include "tests/game/lib_kit.h"
#include "tests/game/pad_run.h"
#include "tests/game/tamenu_kit.h"
#include "tests/game/taos_cd_kit.h"
#include "tests/kit/cdrom_test_kit.h"
#include "tests/kit/exec_switch_kit.h"
#include "whole_game_e2e_test.routines.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// What the run saw: the frames since power-on, the switches with the
// executable each made resident and the frame it came at.
struct Switch {
  std::string resident;
  uint64_t frame;
};
struct RunLog {
  uint64_t frames = 0;
  uint64_t leg_start = 0;
  std::string resident = "boot";
  std::vector<Switch> switches;
  std::vector<std::string> stages;
  // The pad script of the resident executable: the report for the leg's frame.
  const uint8_t* (*pad)(uint64_t leg_frame) = nullptr;
  // A leg that has not switched after this many frames is ended, so that a
  // run that waits forever fails instead of hanging.
  uint64_t leg_limit = 3000;
  bool limit_hit = false;
  // Pictures to take during the leg: the leg's frame and the stage's name.
  std::vector<std::pair<uint64_t, std::string>> captures;
  // Pictures of the career executable's pages: 30 frames after the page
  // opens, the page's id and the stage's name.
  std::vector<std::pair<uint32_t, std::string>> page_captures;
};
RunLog g_run;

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
      page_since = g_run.frames;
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

constexpr uint8_t kIdle[4] = {0x00, 0x41, 0xFF, 0xFF};
constexpr uint8_t kDown[4] = {0x00, 0x41, 0xBF, 0xFF};
constexpr uint8_t kCross[4] = {0x00, 0x41, 0xFF, 0xBF};
constexpr uint8_t kLeft[4] = {0x00, 0x41, 0x7F, 0xFF};
constexpr uint32_t kCardPageOverwrite = 2;

void capture(const std::string& name);

void on_vblank() {
  ++g_run.frames;
  const uint64_t f = g_run.frames - g_run.leg_start;
  const uint8_t* r = g_run.pad ? g_run.pad(f) : kIdle;
  headless_set_pad(0, r, 4);
  for (const auto& c : g_run.captures)
    if (c.first == f) capture(c.second);
  for (const auto& c : g_run.page_captures)
    if (g_seen.page == c.first && g_run.frames == g_seen.page_since + 30) capture(c.second);
  if (f >= g_run.leg_limit && g_exec_armed) {
    g_run.limit_hit = true;
    longjmp(g_exec_jmp, 2);
  }
}

void on_switch(const char* resident) {
  g_run.switches.push_back({resident, g_run.frames});
}

// The displayed picture as RGBA, empty when the display shows nothing.
std::vector<uint8_t> displayed(int& w, int& h) {
  std::vector<uint32_t> px;
  w = h = 0;
  if (!soft_display_pixels(g_renderer->vram(), g_last_display, px)) return {};
  w = g_last_display.w;
  h = int(px.size() / size_t(w));
  std::vector<uint8_t> rgba(px.size() * 4);
  for (size_t i = 0; i < px.size(); ++i) {
    rgba[4 * i] = uint8_t(px[i] >> 16);
    rgba[4 * i + 1] = uint8_t(px[i] >> 8);
    rgba[4 * i + 2] = uint8_t(px[i]);
    rgba[4 * i + 3] = 0xFF;
  }
  return rgba;
}

std::vector<std::vector<uint8_t>> g_pictures;

// The displayed picture to stage_<n>_<name>.png and its line in the log.
void capture(const std::string& name) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba = displayed(w, h);
  char file[80];
  std::snprintf(file, sizeof file, "stage_%02zu_%s.png", g_run.stages.size(), name.c_str());
  if (!rgba.empty()) image_encode_png(file, rgba, w, h);
  char line[160];
  std::snprintf(line, sizeof line, "%-24s frame %6llu  %-7s %dx%d", name.c_str(),
                static_cast<unsigned long long>(g_run.frames), g_run.resident.c_str(), w, h);
  g_run.stages.push_back(line);
  g_pictures.push_back(rgba);
}

// The title's presses, from the frame the leg's script starts them: down
// (item 0 to 2) for two frames, then cross.
const uint8_t* title_item_two(uint64_t f, uint64_t from) {
  if (f >= from && f < from + 2) return kDown;
  if (f >= from + 20 && f < from + 24) return kCross;
  return kIdle;
}

class WholeGame : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    guest_reset(KitReset::kAsMain);
    std::memset(spu_ram(), 0, kSpuRamSize);
    g_exec_armed = false;
    pad_run_begin();
    g_run = RunLog{};
    g_pictures.clear();
    g_seen = TamenuSeen{};
    g_rt_services.vblank = on_vblank;
    g_rt_services.exec_switched = on_switch;
    disc_ = whole_game::disc_image();
    ASSERT_TRUE(taos_cd::open_disc("whole_game_disc", cdtest::image_disc(disc_)));
  }
  void TearDown() override {
    if (!card_path_.empty()) {
      std::error_code ec;
      std::filesystem::remove(card_path_, ec);
      mc_init(kCardPath);
    }
    g_exec_armed = false;
    pad_run_end();
    g_disc.close();
    cdrom_init();
    LibTest::TearDown();
  }

  // From power-on to the career executable: boot, then taos from its start
  // path to the title, whose item 2 launches the career.
  void power_on_to_the_career() {
    power_on();
    ASSERT_TRUE(leg()) << "boot came back from its entry";
    expect_switch("taos");
    g_run.pad = [](uint64_t f) { return title_item_two(f, 400); };
    ASSERT_TRUE(leg()) << "taos came back from its entry";
    expect_switch("tamenu");
  }
  // A card of the test's own, blank, in place of the run time's; the run
  // time's card is read again at the end.
  void own_card() {
    card_path_ = std::string("saves/") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".mcd";
    std::error_code ec;
    std::filesystem::create_directories("saves", ec);
    std::filesystem::remove(card_path_, ec);
    mc_init(card_path_);
  }
  // A power-on after the last: the console's RAM, sound RAM and devices
  // reset, the card read from its file, the run's frames going on.
  void restart() {
    g_exec_armed = false;
    guest_reset(KitReset::kAsMain);
    std::memset(spu_ram(), 0, kSpuRamSize);
    mc_init(card_path_);
    ASSERT_TRUE(taos_cd::open_disc("whole_game_disc", cdtest::image_disc(disc_)));
    g_run.resident = "boot";
    play_time_ = 0;
    g_seen = TamenuSeen{};
  }
  static bool read_file(const std::string& path, Bytes& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    uint8_t b[4096];
    for (size_t n; (n = std::fread(b, 1, sizeof b, f)) > 0;) out.insert(out.end(), b, b + n);
    std::fclose(f);
    return true;
  }

  // The start-up's own load of the boot file, then g_exec as main sets it.
  void power_on() {
    uint32_t entry = 0, gp = 0, size = 0;
    const char* module = nullptr;
    const char* why = load_boot_exe(entry, gp, size, module);
    ASSERT_EQ(why, nullptr) << why;
    ASSERT_STREQ(module, "boot");
    g_exec = {entry, gp, whole_game::kStackTop, 1, 0};
  }

  // One executable from its entry, as the top level enters it, to its
  // switch; true when the switch came.
  bool leg() {
    g_run.leg_start = g_run.frames;
    g_run.limit_hit = false;
    const bool switched = reaches_switch([] { exec_enter(); });
    if (g_run.limit_hit) {
      capture(g_run.resident + "_stopped");
      write_log();
      ADD_FAILURE() << g_run.resident << " did not switch within " << g_run.leg_limit << " frames";
      return false;
    }
    return switched;
  }

  // The record parked in sound RAM, read back into guest RAM at `copy`.
  static Bytes parked() {
    return Bytes(spu_ram() + kHandoverSpuAddress, spu_ram() + kHandoverSpuAddress + kHandoverSize);
  }

  // At a switch: the executable the run time made resident, the stack it
  // was handed, and the record parked in sound RAM with its tag and a check
  // value over its bytes; its play time never falls from switch to switch;
  // frames went on.
  void expect_switch(const char* resident) {
    ASSERT_FALSE(g_run.switches.empty());
    EXPECT_EQ(g_run.switches.back().resident, resident);
    EXPECT_EQ(g_exec.sp, whole_game::kStackTop);
    const Bytes p = parked();
    auto word = [&p](uint32_t at) {
      return p[at] | p[at + 1] << 8 | p[at + 2] << 16 | uint32_t(p[at + 3]) << 24;
    };
    EXPECT_EQ(word(kHandoverTag), kHandoverTagWord) << "at the switch to " << resident;
    EXPECT_EQ(word(kHandoverCheck), save_check_value(p.data(), kHandoverCheck)) << "at the switch to " << resident;
    EXPECT_GE(word(kHandoverPlayTime), play_time_);
    play_time_ = word(kHandoverPlayTime);
    if (g_run.switches.size() > 1) {
      EXPECT_GT(g_run.switches.back().frame, g_run.switches[g_run.switches.size() - 2].frame);
    }
    g_run.resident = resident;
  }
  // Every stage's picture shows something (not one colour) and differs from
  // the stage's before it; a screen seen again (a stage named "..._again")
  // shows what it showed the first time.
  static void expect_pictures() {
    for (size_t i = 0; i < g_pictures.size(); ++i) {
      const std::vector<uint8_t>& p = g_pictures[i];
      ASSERT_FALSE(p.empty()) << g_run.stages[i];
      bool uniform = true;
      for (size_t k = 4; uniform && k < p.size(); k += 4) uniform = std::memcmp(&p[k], &p[0], 4) == 0;
      EXPECT_FALSE(uniform) << g_run.stages[i];
      const std::string& line = g_run.stages[i];
      const size_t again = line.find("_again");
      if (again != std::string::npos) {
        const std::string first = line.substr(0, again) + " ";
        for (size_t j = 0; j < i; ++j)
          if (g_run.stages[j].rfind(first, 0) == 0) {
            EXPECT_EQ(p, g_pictures[j]) << line;
          }
      } else if (i > 0) {
        EXPECT_NE(p, g_pictures[i - 1]) << line;
      }
    }
  }
  void write_log() {
    const char* test = testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string name = std::string("stages_") + test + ".txt";
    if (FILE* f = std::fopen(name.c_str(), "w")) {
      for (const std::string& s : g_run.stages) std::fprintf(f, "%s\n", s.c_str());
      std::fclose(f);
    }
  }

  Bytes disc_;
  uint32_t play_time_ = 0;
  std::string card_path_;
};


// The career executable's presses: the cross for 4 frames in every 40 while
// one of `pages` shows, as a player confirms the link the pointer is on.
template <uint32_t... Pages>
const uint8_t* confirm_on(uint64_t f) {
  g_seen.note();
  return ((g_seen.page == Pages) || ...) && f % 40 < 4 ? kCross : kIdle;
}

TEST_F(WholeGame, BootThenTheArcadeExecutableAndTheCareerExecutableInTurn) {
  power_on();
  // boot: its loading scene while taos is read.
  g_run.captures = {{100, "boot_loading"}};
  ASSERT_TRUE(leg()) << "boot came back from its entry";
  expect_switch("taos");
  // taos from boot: the start path (the start-up card check on the blank
  // card), then the title, whose item 2 launches executable 1, the career.
  g_run.captures = {{390, "taos_title"}};
  g_run.pad = [](uint64_t f) { return title_item_two(f, 400); };
  ASSERT_TRUE(leg()) << "taos came back from its entry";
  expect_switch("tamenu");
  // tamenu: its title page, after its idle time the idle page, whose one
  // link ends the run of screens; then the arcade executable again.
  g_run.captures = {};
  g_run.page_captures = {{kPageTitleIdle, "career_title_idle"}};
  g_run.pad = confirm_on<kPageTitleIdle>;
  ASSERT_TRUE(leg()) << "tamenu came back from its entry";
  expect_switch("taos");
  EXPECT_EQ(g_seen.pages, (std::vector<uint32_t>{kPageTitle, kPageTitleIdle}));
  // taos from tamenu: no start path, the title at once.
  g_run.captures = {{190, "taos_title_again"}};
  g_run.pad = [](uint64_t f) { return title_item_two(f, 200); };
  ASSERT_TRUE(leg()) << "taos came back from its entry";
  expect_switch("tamenu");
  write_log();
  expect_pictures();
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

  g_run.page_captures = {{kPageTitle, "career_title"},
                         {whole_game::kCareerPageId, "career_page"},
                         {kPageIdCardSave, "career_card_save"},
                         {kPageIdCardLeft, "career_saved"}};
  // The player confirms whatever shows, but moves the overwrite question's
  // cursor to yes first (the autosave has written the save already).
  g_run.pad = [](uint64_t f) {
    g_seen.note();
    return f % 40 >= 4 ? kIdle : g_seen.overwrite_no ? kLeft : kCross;
  };
  ASSERT_TRUE(leg()) << "tamenu came back from its entry";
  expect_switch("tamain");
  EXPECT_EQ(g_seen.pages, (std::vector<uint32_t>{kPageTitle, whole_game::kCareerPageId, kPageIdCardSave,
                                                 kPageIdCardLeft}));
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
  mc_flush();
  Bytes card;
  ASSERT_TRUE(read_file(card_path_, card));
  ASSERT_EQ(card.size(), size_t(kCardSize));
  EXPECT_TRUE(std::equal(card.begin(), card.end(), mc_image())) << "the file is the card as the run time holds it";
  for (const auto& e : std::filesystem::directory_iterator("saves"))
    EXPECT_NE(e.path().extension(), ".tmp") << "a temporary left beside the card: " << e.path();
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
  g_run.captures = {{190, "taos_title"}};
  g_run.pad = [](uint64_t f) { return title_item_two(f, 200); };
  ASSERT_TRUE(leg()) << "taos came back from its entry";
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
  ASSERT_EQ(g_run.switches.size(), 1u);
  play_time_ = 5000;
  expect_switch("taend");
  g_run.resident = "taend";
  ASSERT_TRUE(leg()) << "taend came back from its entry";
  ASSERT_EQ(g_run.switches.size(), 2u);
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
  g_run.pad = confirm_on<kPageTitleIdle>;
  g_run.page_captures = {{kPageTitleIdle, "career_title_idle"}};
  ASSERT_TRUE(leg()) << "tamenu came back from its entry";
  ASSERT_EQ(g_run.switches.size(), 3u);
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

}  // namespace
