// The whole game on one synthetic disc (tests/game/game_disc_kit.h), run as
// the program runs it: the boot file read, placed and unpacked from the
// disc by the start-up's own loader, then every executable entered the way
// the top level enters it after each switch (exec_enter), on the real run
// time and devices: the headless host, the software renderer, the SPU, the
// CD-ROM controller reading the disc image, the pad in the first port and
// the memory card. Nothing stands in for any routine but tamenu's run of
// screens, whose pages the disc does not hold yet; the pad is scripted from
// the run time's per-frame service, as a player would press it.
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
#include "game/tamenu/tamenu_data.h"
#include "game/taos/taos_data.h"
#include "host/host_headless.h"
#include "formats/image_decode.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/iso9660.h"
#include "runtime/renderer.h"
#include "runtime/services.h"
#include "runtime/spu.h"
#include "tests/game/game_disc_kit.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/lib_kit.h"
#include "tests/game/pad_run.h"
#include "tests/game/tamenu_kit.h"
#include "tests/game/taos_cd_kit.h"
#include "tests/kit/cdrom_test_kit.h"
#include "tests/kit/exec_switch_kit.h"
#include "whole_game_e2e_test.routines.h"

#include <cstdio>
#include <cstring>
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
};
RunLog g_run;

constexpr uint8_t kIdle[4] = {0x00, 0x41, 0xFF, 0xFF};
constexpr uint8_t kDown[4] = {0x00, 0x41, 0xBF, 0xFF};
constexpr uint8_t kCross[4] = {0x00, 0x41, 0xFF, 0xBF};

void capture(const std::string& name);

void on_vblank() {
  ++g_run.frames;
  const uint64_t f = g_run.frames - g_run.leg_start;
  const uint8_t* r = g_run.pad ? g_run.pad(f) : kIdle;
  headless_set_pad(0, r, 4);
  for (const auto& c : g_run.captures)
    if (c.first == f) capture(c.second);
  if (f >= g_run.leg_limit && g_exec_armed) {
    g_run.limit_hit = true;
    longjmp(g_exec_jmp, 2);
  }
}

void on_switch(const char* resident) {
  g_run.switches.push_back({resident, g_run.frames});
}

std::vector<std::vector<uint8_t>> g_pictures;

// The displayed picture to stage_<n>_<name>.png and its line in the log.
void capture(const std::string& name) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba = game_run::displayed(w, h);
  char file[80];
  std::snprintf(file, sizeof file, "stage_%02zu_%s.png", g_run.stages.size(), name.c_str());
  if (!rgba.empty()) image_encode_png(file, rgba, w, h);
  char line[160];
  std::snprintf(line, sizeof line, "%-24s frame %6llu  %-7s %dx%d", name.c_str(),
                static_cast<unsigned long long>(g_run.frames), g_run.resident.c_str(), w, h);
  g_run.stages.push_back(line);
  g_pictures.push_back(rgba);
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
    g_rt_services.vblank = on_vblank;
    g_rt_services.exec_switched = on_switch;
    disc_ = whole_game::disc_image();
    ASSERT_TRUE(taos_cd::open_disc("whole_game_disc", cdtest::image_disc(disc_)));
  }
  void TearDown() override {
    g_exec_armed = false;
    pad_run_end();
    g_disc.close();
    cdrom_init();
    LibTest::TearDown();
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
};

// The title's presses, from the frame the leg's script starts them: down
// (item 0 to 2) for two frames, then cross.
const uint8_t* title_item_two(uint64_t f, uint64_t from) {
  if (f >= from && f < from + 2) return kDown;
  if (f >= from + 20 && f < from + 24) return kCross;
  return kIdle;
}

TEST_F(WholeGame, BootThenTheArcadeExecutableAndTheRaceExecutableInTurn) {
  power_on();
  // boot: its loading scene while taos is read.
  g_run.captures = {{100, "boot_loading"}};
  ASSERT_TRUE(leg()) << "boot came back from its entry";
  expect_switch("taos");
  // taos from boot: the start path (the start-up card check on the blank
  // card), then the title, whose item 2 launches executable 1.
  g_run.captures = {{390, "taos_title"}};
  g_run.pad = [](uint64_t f) { return title_item_two(f, 400); };
  ASSERT_TRUE(leg()) << "taos came back from its entry";
  expect_switch("tamain");
  // tamain in mode 0: its start-up, game data, resident data, font and
  // sound bank from the disc, then the arcade executable again. Its first
  // display is black throughout (mode 0 draws nothing): no picture.
  g_run.captures = {};
  g_run.pad = nullptr;
  ASSERT_TRUE(leg()) << "tamain came back from its entry";
  expect_switch("taos");
  // taos from tamain: no start path, the title at once.
  g_run.captures = {{190, "taos_title_again"}};
  g_run.pad = [](uint64_t f) { return title_item_two(f, 200); };
  ASSERT_TRUE(leg()) << "taos came back from its entry";
  expect_switch("tamain");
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
  // byte 0), the sound; its run of screens, whose pages this disc does not
  // hold yet, stood in by a choice of the arcade executable; then the career
  // back in its saved form, the record parked and the switch into taos on
  // the stack tamenu was entered with.
  uint32_t mode_texts = 0, money = 0;
  StandIn screens(TA_SLOT(tamenu_800124cc), [&](CPU*) {
    mode_texts = lbu(kTamenuModeTexts);
    money = lw(kTamenuHandover + kHandoverMoney);
    sw(kExitFlags, kExitNow | kExitToA);
  });
  ASSERT_TRUE(leg()) << "tamenu came back from its entry";
  ASSERT_EQ(g_run.switches.size(), 3u);
  expect_switch("taos");
  EXPECT_EQ(screens.calls().size(), 1u);
  EXPECT_EQ(mode_texts, 12u);
  EXPECT_EQ(money, 123456u);
  const Bytes q = parked();
  EXPECT_EQ(q[kHandoverMoney] | q[kHandoverMoney + 1] << 8 | q[kHandoverMoney + 2] << 16, 123456);
  EXPECT_EQ(q[kHandoverDay], 3);
  write_log();
}

}  // namespace
