// The settings pages' rows: stepping Choice, Slider and Action rows, the
// refusals and their sounds, the flag and preservation builders, and the
// writer of settings, on a settings file in a scratch folder. The sounds are
// played through the front end's queue into a recorder at taos's effect
// routine.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/custom_race_showroom.h"
#include "launcher/options_rows.h"
#include "runtime/guest.h"
#include "settings/config.h"
#include "tests/kit/guest_kit.h"
#include "tests/launcher/launcher_kit.h"

namespace {

std::vector<uint32_t> effects;
void effect(CPU* c) { effects.push_back(c->a0()); }
void noop(CPU*) {}
const FuncEntry kTaos[] = {{0x80010000, noop}, {0x8001409c, effect}};

void taos_resident(bool on) {
  dispatch_install("taos", on ? kTaos : nullptr, on ? 2 : 0);
  for (int m = 0; m < g_module_count; ++m)
    if (std::strcmp(g_modules[m].name, "taos") == 0) {
      if (on)
        put_bytes(g_modules[m].sig_addr, g_modules[m].sig, g_modules[m].sig_count);
      else
        for (uint32_t i = 0; i < g_modules[m].sig_count; ++i) sb(g_modules[m].sig_addr + i, 0);
    }
  dispatch_select();
}

class RowsTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    here = std::filesystem::current_path();
    std::filesystem::current_path(s.dir);
    lkit::fresh_settings(s);
    taos_resident(true);
    fe_play_se(-1);
    effects.clear();
  }
  void TearDown() override {
    fe_play_se(-1);
    taos_resident(false);
    std::filesystem::current_path(here);
    config_reset_for_tests();
  }
  // The sound the step queued (-1: none), played as the options input plays it.
  int sound() {
    effects.clear();
    play_queued_se(&g_cpu);
    return effects.empty() ? -1 : int(effects.back());
  }
  static std::string file() {
    std::ifstream f("tarecomp.ini");
    std::stringstream t;
    t << f.rdbuf();
    return t.str();
  }
  lkit::Scratch s;
  std::filesystem::path here;
};

// A row whose value lives in `value`, counting the calls of its setter.
struct Live {
  int value = 0, sets = 0, last = -99;
};

TEST_F(RowsTest, ChoiceStepsStopAtTheEndsAndClampAWildGetter) {
  struct Case {
    int got, dir, want;  // want: the value set, -1 none
    int sound;
  } cases[] = {{0, 1, 1, 5},  {1, 1, 2, 5},  {2, 1, -1, 6}, {0, -1, -1, 6}, {2, -1, 1, 5},
               {-3, 1, 1, 5}, {-3, -1, -1, 6}, {7, -1, 1, 5}, {7, 1, -1, 6}};
  for (const Case& c : cases) {
    Live v;
    v.value = c.got;
    Row r = choice("Units", "", {"a", "b", "c"}, [&v] { return v.value; }, [&v](int n) { ++v.sets, v.last = n; });
    change(r, c.dir);
    EXPECT_EQ(v.sets, c.want < 0 ? 0 : 1) << c.got << " " << c.dir;
    if (c.want >= 0) EXPECT_EQ(v.last, c.want) << c.got << " " << c.dir;
    EXPECT_EQ(sound(), c.sound) << c.got << " " << c.dir;
  }
}

TEST_F(RowsTest, SliderStepsByFiveWithinItsRange) {
  struct Case {
    int max, got, dir, want, sound;
  } cases[] = {{200, 198, 1, 200, 5}, {200, 200, 1, -1, 6}, {200, 3, -1, 0, 5},  {200, 0, -1, -1, 6},
               {50, 50, 1, -1, 6},    {50, 45, 1, 50, 5},   {200, 100, 1, 105, 5}};
  for (const Case& c : cases) {
    Live v;
    v.value = c.got;
    Row r;
    r.kind = kRowSlider;
    r.max = c.max;
    r.get = [&v] { return v.value; };
    r.set = [&v](int n) { ++v.sets, v.last = n; };
    change(r, c.dir);
    EXPECT_EQ(v.sets, c.want < 0 ? 0 : 1) << c.max << " " << c.got;
    if (c.want >= 0) EXPECT_EQ(v.last, c.want) << c.max << " " << c.got;
    EXPECT_EQ(sound(), c.sound) << c.max << " " << c.got;
  }
}

TEST_F(RowsTest, AGreyedRowRefusesWithoutCallingItsValue) {
  for (int kind : {int(kRowChoice), int(kRowSlider), int(kRowAction)}) {
    int calls = 0, asked = 0;
    Row r = choice("x", "", {"a", "b"}, [&] { return ++calls, 0; }, [&](int) { ++calls; });
    r.kind = kind;
    r.act = [&](int) { ++calls; };
    r.enabled = [&] { return ++asked, false; };
    change(r, 1);
    change(r, -1);
    EXPECT_EQ(calls, 0) << kind;
    EXPECT_EQ(asked, 2) << kind;
    EXPECT_EQ(sound(), 6) << kind;
    EXPECT_FALSE(row_selectable(r)) << kind;
  }
}

TEST_F(RowsTest, AnActionRowGetsTheDirectionAndDecidesItsOwnSound) {
  std::vector<int> dirs;
  Row r;
  r.kind = kRowAction;
  r.act = [&](int d) { dirs.push_back(d); };
  change(r, -1);
  change(r, 1);
  EXPECT_EQ(dirs, (std::vector<int>{-1, 1}));
  EXPECT_EQ(sound(), -1);
  // Rows of other kinds take no step.
  for (int kind : {int(kRowHeading), int(kRowColumns), int(kRowInfo), int(kRowBinding)}) {
    Row o;
    o.kind = kind;
    change(o, 1);
    EXPECT_EQ(sound(), -1) << kind;
  }
}

TEST_F(RowsTest, OnlyEnabledRowsOfTheOperatedKindsAreSelectable) {
  const bool want[7] = {false, false, true, true, true, false, true};
  for (int kind = 0; kind < 7; ++kind) {
    Row r;
    r.kind = kind;
    EXPECT_EQ(row_selectable(r), want[kind]) << kind;
    r.enabled = [] { return true; };
    EXPECT_EQ(row_selectable(r), want[kind]) << kind;
  }
}

TEST_F(RowsTest, AFlagStoresTheFieldAndTheFile) {
  uint8_t cell = 0;
  Row r = flag("Unlock everything", "help", "Off", "On", &cell, "game", "unlock_all");
  ASSERT_EQ(r.kind, kRowChoice);
  EXPECT_EQ(r.choices, (std::vector<std::string>{"Off", "On"}));
  EXPECT_EQ(r.get(), 0);
  r.set(5);
  EXPECT_EQ(cell, 1);
  EXPECT_EQ(r.get(), 1);
  EXPECT_EQ(config_int("game.unlock_all", -1), 1);
  EXPECT_NE(file().find("unlock_all=1"), std::string::npos) << file();
  change(r, -1);
  EXPECT_EQ(cell, 0);
  EXPECT_EQ(config_int("game.unlock_all", -1), 0);
  EXPECT_NE(file().find("unlock_all=0"), std::string::npos) << file();
  EXPECT_EQ(sound(), 5);
}

TEST_F(RowsTest, EnhancementRowsGreyInEitherPreservationMode) {
  struct Case {
    bool preservation;
    int before;  // -1: no predicate, 0 false, 1 true
    bool want;
  } cases[] = {{false, -1, true}, {false, 1, true}, {false, 0, false},
               {true, -1, false}, {true, 1, false}, {true, 0, false}};
  for (const Case& c : cases) {
    Row r;
    r.kind = kRowChoice;
    if (c.before >= 0) r.enabled = [b = c.before] { return b != 0; };
    const Row e = enh(r);
    g_cfg.preservation = c.preservation;
    ASSERT_TRUE(bool(e.enabled));
    EXPECT_EQ(e.enabled(), c.want) << c.preservation << " " << c.before;
  }
  g_cfg.preservation = 0;
}

TEST_F(RowsTest, PutWritesTheFileAndTheMapOrSaysItCouldNot) {
  EXPECT_TRUE(put("video", "hud", "2"));
  EXPECT_EQ(config_int("video.hud", -1), 2);
  EXPECT_NE(file().find("hud=2"), std::string::npos);
  // A settings file that cannot be written: neither the file nor the map.
  std::filesystem::remove("tarecomp.ini");
  std::filesystem::create_directory("tarecomp.ini");
  EXPECT_FALSE(put("video", "hud", "3"));
  EXPECT_EQ(config_int("video.hud", -1), 2);
  std::filesystem::remove("tarecomp.ini");
}

}  // namespace
