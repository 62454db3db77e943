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
#include "host/host_frame.h"
#include "host/runtime_links.h"
#include "launcher/launcher_services.h"
#include "launcher/options_rows.h"
#include "runtime/host.h"
#include "runtime/pgxp.h"
#include "runtime/sched.h"
#include "runtime/guest.h"
#include "settings/config.h"
#include "tests/kit/guest_kit.h"
#include "tests/kit/taos_resident.h"
#include "tests/launcher/launcher_kit.h"

namespace {

// Holds the first argument of each call to the effect routine, in call order. SetUp and sound()
// empty it, so a test reads only what was played since.
std::vector<uint32_t> effects;
void effect(CPU* c) { effects.push_back(c->a0()); }
void noop(CPU*) {}
const FuncEntry kTaos[] = {{0x80010000, noop}, {0x8001409c, effect}};

// Overload for the fixture: on installs the table above, off passes a null table to take it away
// again.
void taos_resident(bool on) { taos_resident(on ? kTaos : nullptr, 2); }

class RowsTest : public GuestTest {
 protected:
  void SetUp() override {
    // The base fixture comes first and the row tests build on it. The working directory then moves
    // into the scratch folder before the settings are made, because the settings file is opened by
    // its bare name, as file() does below.
    GuestTest::SetUp();
    here = std::filesystem::current_path();
    std::filesystem::current_path(s.dir);
    lkit::fresh_settings(s);
    taos_resident(true);
    // Queues "no sound" and empties the recorder, so that a sound left by an earlier test is not
    // taken for one of this test's.
    fe_play_se(-1);
    effects.clear();
  }
  void TearDown() override {
    fe_play_se(-1);
    taos_resident(false);
    // The scratch folder is a member and is destroyed only after TearDown, so the process has
    // already left it by then.
    std::filesystem::current_path(here);
    config_reset_for_tests();
  }
  // The sound the step queued (-1: none), played as the options input plays it.
  int sound() {
    effects.clear();
    play_queued_se(&g_cpu);
    return effects.empty() ? -1 : int(effects.back());
  }
  // Reads the whole file afresh at each call, so a test sees what has reached the disk and not
  // what the settings map holds. A file that cannot be opened gives an empty text.
  static std::string file() {
    std::ifstream f("tarecomp.ini");
    std::stringstream t;
    t << f.rdbuf();
    return t.str();
  }
  // A page's row by its label.
  static Row& row_of(Page& p, const std::string& label) {
    for (Row& r : p.rows)
      if (r.label == label) return r;
    // ADD_FAILURE marks the test as failed but does not leave the function, so a reference to some
    // row must still be returned. The reference points into the page's own rows and stays good
    // only while that vector is unchanged.
    ADD_FAILURE() << "no row " << label;
    return p.rows[0];
  }
  // Turns the getter's index into the text of the choice. at() throws on an index outside the
  // list, and a negative one becomes huge as size_t, so a getter that fails to clamp fails the
  // test instead of reading past the end.
  static std::string shown_of(Page& p, const std::string& label) {
    Row& r = row_of(p, label);
    return r.choices.at(size_t(r.get()));
  }
  lkit::Scratch s;
  std::filesystem::path here;
};

// A row whose value lives in `value`, counting the calls of its setter.
struct Live {
  // last starts at -99, which no case expects, so a setter that never ran cannot pass for one that
  // set a real index.
  int value = 0, sets = 0, last = -99;
};

// A getter outside the list is clamped before the step is taken. With three choices, 7 counts as
// 2: left sets 1, right is refused. Likewise -3 counts as 0: right sets 1, left is refused. Sound
// 5 goes with a step taken and 6 with a refusal, where the setter is not called.
TEST_F(RowsTest, ChoiceStepsStopAtTheEndsAndClampAWildGetter) {
  struct Case {
    int got, dir, want;  // want: the value set, -1 none
    int sound;
  } cases[] = {{0, 1, 1, 5},  {1, 1, 2, 5},  {2, 1, -1, 6}, {0, -1, -1, 6}, {2, -1, 1, 5},
               {-3, 1, 1, 5}, {-3, -1, -1, 6}, {7, -1, 1, 5}, {7, 1, -1, 6}};
  for (const Case& c : cases) {
    Live v;
    v.value = c.got;
    // The setter records its argument but leaves value alone, so what the row reads stays at the
    // case's starting point.
    Row r = choice("Units", "", {"a", "b", "c"}, [&v] { return v.value; }, [&v](int n) { ++v.sets, v.last = n; });
    change(r, c.dir);
    EXPECT_EQ(v.sets, c.want < 0 ? 0 : 1) << c.got << " " << c.dir;
    if (c.want >= 0) {
      EXPECT_EQ(v.last, c.want) << c.got << " " << c.dir;
    }
    EXPECT_EQ(sound(), c.sound) << c.got << " " << c.dir;
  }
}

// A step that would pass the end lands on it: 198 + 5 is cut to 200, and 3 - 5 is raised to 0,
// both with the sound of a step. Only a slider already standing at the end refuses.
TEST_F(RowsTest, SliderStepsByFiveWithinItsRange) {
  struct Case {
    int max, got, dir, want, sound;
  } cases[] = {{200, 198, 1, 200, 5}, {200, 200, 1, -1, 6}, {200, 3, -1, 0, 5},  {200, 0, -1, -1, 6},
               {50, 50, 1, -1, 6},    {50, 45, 1, 50, 5},   {200, 100, 1, 105, 5}};
  for (const Case& c : cases) {
    Live v;
    v.value = c.got;
    // Built by hand, since no builder is under test here; the range runs from 0 to max.
    Row r;
    r.kind = kRowSlider;
    r.max = c.max;
    r.get = [&v] { return v.value; };
    r.set = [&v](int n) { ++v.sets, v.last = n; };
    change(r, c.dir);
    EXPECT_EQ(v.sets, c.want < 0 ? 0 : 1) << c.max << " " << c.got;
    if (c.want >= 0) {
      EXPECT_EQ(v.last, c.want) << c.max << " " << c.got;
    }
    EXPECT_EQ(sound(), c.sound) << c.max << " " << c.got;
  }
}

// The predicate is asked before anything else, so a greyed row never reads or writes its value.
// This holds for an Action row too, which otherwise has its own say about the sound.
TEST_F(RowsTest, AGreyedRowRefusesWithoutCallingItsValue) {
  for (int kind : {int(kRowChoice), int(kRowSlider), int(kRowAction)}) {
    int calls = 0, asked = 0;
    // The getter counts as well as the setter, so even a harmless read of the value would show up
    // in calls.
    Row r = choice("x", "", {"a", "b"}, [&] { return ++calls, 0; }, [&](int) { ++calls; });
    r.kind = kind;
    r.act = [&](int) { ++calls; };
    r.enabled = [&] { return ++asked, false; };
    change(r, 1);
    change(r, -1);
    EXPECT_EQ(calls, 0) << kind;
    // One question for each of the two steps. This must be checked before row_selectable below,
    // which asks the predicate again.
    EXPECT_EQ(asked, 2) << kind;
    EXPECT_EQ(sound(), 6) << kind;
    EXPECT_FALSE(row_selectable(r)) << kind;
  }
}

// change hands the direction straight to act and queues nothing itself, so an act that queues no
// sound leaves silence. A row without a predicate counts as enabled.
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
    // Only the kind is set. A binding row is selectable, yet like the headings it takes no left or
    // right step here and makes no sound.
    o.kind = kind;
    change(o, 1);
    EXPECT_EQ(sound(), -1) << kind;
  }
}

TEST_F(RowsTest, OnlyEnabledRowsOfTheOperatedKindsAreSelectable) {
  // Indexed by the numeric value of the row kind, so a change in the order of the kinds must be
  // carried into this table. Kinds 0, 1 and 5 can never be selected.
  const bool want[7] = {false, false, true, true, true, false, true};
  for (int kind = 0; kind < 7; ++kind) {
    Row r;
    r.kind = kind;
    EXPECT_EQ(row_selectable(r), want[kind]) << kind;
    // A predicate can only take selectability away: saying yes does not make a heading selectable.
    r.enabled = [] { return true; };
    EXPECT_EQ(row_selectable(r), want[kind]) << kind;
  }
}

// The row keeps the address of the cell and reads it at each get, so the cell must outlive the
// row. A set goes to three places: the cell, the settings map and the file.
TEST_F(RowsTest, AFlagStoresTheFieldAndTheFile) {
  uint8_t cell = 0;
  Row r = flag("Unlock everything", "help", "Off", "On", &cell, "game", "unlock_all");
  ASSERT_EQ(r.kind, kRowChoice);
  EXPECT_EQ(r.choices, (std::vector<std::string>{"Off", "On"}));
  EXPECT_EQ(r.get(), 0);
  // 5 is no index of the two choices, and it is stored as 1 in the cell and in the settings.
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

// enh joins its own condition to the one the row already had: the row is enabled only if
// preservation is off and the earlier predicate, if there is one, says yes.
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
    // Wrapped before the mode is set on the next line, so the fourth case, built while
    // preservation was still off, passes only if the predicate reads the mode when it is asked.
    const Row e = enh(r);
    g_cfg.preservation = c.preservation;
    // Even a row that came without a predicate leaves enh with one. The assertion stops the test
    // before an empty one is called.
    ASSERT_TRUE(bool(e.enabled));
    EXPECT_EQ(e.enabled(), c.want) << c.preservation << " " << c.before;
  }
  g_cfg.preservation = 0;
}

// put reports whether the write succeeded, and the map follows the file: after a failed write the
// map still holds 2, so the running program and the disk do not drift apart.
TEST_F(RowsTest, PutWritesTheFileAndTheMapOrSaysItCouldNot) {
  EXPECT_TRUE(put("video", "hud", "2"));
  EXPECT_EQ(config_int("video.hud", -1), 2);
  EXPECT_NE(file().find("hud=2"), std::string::npos);
  // A settings file that cannot be written: neither the file nor the map.
  std::filesystem::remove("tarecomp.ini");
  // A directory under the file's name makes opening it for writing fail, without relying on file
  // permissions.
  std::filesystem::create_directory("tarecomp.ini");
  EXPECT_FALSE(put("video", "hud", "3"));
  EXPECT_EQ(config_int("video.hud", -1), 2);
  std::filesystem::remove("tarecomp.ini");
}

// The Game Settings page, its rows found by label.
class GamePageTest : public RowsTest {
 protected:
  void SetUp() override {
    RowsTest::SetUp();
    page = game_settings_page();
    g_exit_armed = 0;
    g_host.quit = false;
    // The services are a global shared with other tests, so the earlier set is kept here and put
    // back in TearDown.
    saved_host = g_launcher_host;
    g_launcher_host = host_launcher_services();  // the restart and quit reach the host, as in the program
  }
  void TearDown() override {
    g_launcher_host = saved_host;
    g_cfg.preservation = g_cfg.preservation_plus = 0;
    g_exit_armed = 0;
    g_host.quit = false;
    g_note.clear();
    RowsTest::TearDown();
  }
  Row& row(const std::string& label) { return row_of(page, label); }
  std::string shown(const std::string& label) { return shown_of(page, label); }
  // 0 is Enhanced, 1 Preservation and 2 Preservation+. Mode 2 sets both fields, so code that only
  // needs to know whether either preservation mode is running can look at preservation alone.
  void run_in(int mode) {
    g_cfg.preservation = mode != 0;
    g_cfg.preservation_plus = mode == 2;
  }
  Page page;
  LauncherHostServices saved_host;
};

TEST_F(GamePageTest, TheRowsInTheirOrder) {
  const std::vector<std::pair<int, std::string>> want = {
      {kRowHeading, "Game Mode"}, {kRowChoice, "Mode"},           {kRowAction, "Restart Now"},
      {kRowHeading, "Arcade Mode"}, {kRowChoice, "Cars & Courses"}, {kRowChoice, "Extra Courses"},
      {kRowHeading, "Racing"},    {kRowChoice, "Opponents"},      {kRowChoice, "Braking"},
      {kRowChoice, "Restart"},    {kRowHeading, "Controller"},    {kRowChoice, "Controller Type"},
      {kRowChoice, "Vibration"},  {kRowChoice, "Button Prompts"}, {kRowHeading, "Game"},
      {kRowAction, "Quit Game"}};
  // A fatal check, because the loop and the colour checks below index the rows by position and
  // would run past the end of a shorter page.
  ASSERT_EQ(page.rows.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(page.rows[i].kind, want[i].first) << i;
    EXPECT_EQ(page.rows[i].label, want[i].second) << i;
  }
  // Rows 6, 10 and 14 are the headings Racing, Controller and Game. Adding or moving a row above
  // them shifts these indices.
  EXPECT_EQ(page.rows[6].colour, 0x00007Fu);
  EXPECT_EQ(page.rows[10].colour, 0x6D2513u);
  EXPECT_EQ(page.rows[14].colour, 0x00497Fu);
  EXPECT_EQ(page.title, "Game Settings");
  EXPECT_EQ(page.pinned, 0);
}

// The saved mode is compared as text: "0" is Enhanced, "2" is Preservation+ and other values read
// as Preservation, even "0.0", which is zero as a number. The subtitle and Restart Now depend on
// whether the saved mode differs from the running one, not on the saved mode alone.
TEST_F(GamePageTest, TheSavedModeAgainstTheRunningOne) {
  const std::string fixed = "Arcade Mode, the opponents and your car.";
  const std::string to_enhanced = "Enhanced starts when the game restarts: choose Restart Now.";
  const std::string tail = " starts after Restart Now. Hold Select / Back there to return.";
  struct Case {
    int running;
    const char* saved;
    const char* mode;
    std::string subtitle;
  } cases[] = {
      {0, "0", "Enhanced", fixed},
      {0, "2", "Preservation+", "Preservation+" + tail},
      {0, "1", "Preservation", "Preservation Mode" + tail},
      {0, "", "Preservation", "Preservation Mode" + tail},
      {0, "0.0", "Preservation", "Preservation Mode" + tail},
      {1, "0", "Enhanced", to_enhanced},
      {1, "1", "Preservation", fixed},
      {2, "2", "Preservation+", fixed},
      {2, "1", "Preservation", "Preservation Mode" + tail},
  };
  for (const Case& c : cases) {
    run_in(c.running);
    config_set_mem("game.original_game", c.saved);
    EXPECT_EQ(shown("Mode"), c.mode) << c.running << " " << c.saved;
    EXPECT_EQ(page.subtitle_fn(), c.subtitle) << c.running << " " << c.saved;
    // One condition drives all three: the subtitle changes, Restart Now becomes selectable and its
    // text says "To apply" in exactly the same cases.
    const bool differs = c.subtitle != fixed;
    EXPECT_EQ(row_selectable(row("Restart Now")), differs) << c.running << " " << c.saved;
    EXPECT_EQ(row("Restart Now").text(), differs ? "To apply" : "") << c.running << " " << c.saved;
  }
  // Choosing back the running mode: the fixed subtitle, no restart.
  run_in(0);
  config_set_mem("game.original_game", "2");
  // The choices stand in the order Enhanced, Preservation+, Preservation, which is "0", "2", "1"
  // in the file. One step left from "2" therefore gives "0" and not "1".
  change(row("Mode"), -1);
  EXPECT_NE(file().find("original_game=0"), std::string::npos);
  EXPECT_EQ(page.subtitle_fn(), fixed);
  EXPECT_FALSE(row_selectable(row("Restart Now")));
  // Right from Enhanced: Preservation+ ("2"), then Preservation ("1").
  change(row("Mode"), 1);
  EXPECT_EQ(config_str("game.original_game", ""), "2");
  change(row("Mode"), 1);
  EXPECT_EQ(config_str("game.original_game", ""), "1");
}

TEST_F(GamePageTest, RestartNowOnlyOnConfirmAndSaysWhenItCannot) {
  config_set_mem("game.original_game", "2");
  // The notice's end is counted in whole units of 565976 cycles: 100 units have passed, the 7 left
  // over are dropped, and 240 more give the 340 expected below.
  g_cpu.cycles = 100 * 565976 + 7;
  Row& r = row("Restart Now");
  // An action receives -1 for left, 1 for right and 0 for confirm. A restart must not follow from
  // a mere sideways press, so the first two leave no notice.
  r.act(-1);
  r.act(1);
  EXPECT_TRUE(g_note.empty());
  r.act(0);  // the headless host cannot start the program again
  EXPECT_EQ(g_note, "The game could not be started again.");
  EXPECT_EQ(g_note_until, 340u);
  // A restart that failed must not ask the host to quit, or the player would lose the running game
  // with nothing to replace it.
  EXPECT_FALSE(host_quit_requested());
}

// The first confirm only arms g_exit_armed and changes the row's text; a second one while it is
// armed asks the host to quit and disarms it. Left and right do not arm it.
TEST_F(GamePageTest, QuitGameTakesTwoConfirms) {
  Row& r = row("Quit Game");
  EXPECT_EQ(r.text(), "");
  r.act(1);
  r.act(-1);
  EXPECT_EQ(g_exit_armed, 0);
  r.act(0);
  EXPECT_EQ(r.text(), "Press again to quit");
  EXPECT_FALSE(host_quit_requested());
  g_exit_armed = 0;  // another button in between
  // With the arming lost, this confirm counts as a first one again, and only the next one quits.
  r.act(0);
  EXPECT_FALSE(host_quit_requested());
  r.act(0);
  EXPECT_TRUE(host_quit_requested());
  EXPECT_EQ(g_exit_armed, 0);
}

// The strength is shown as the nearest of five steps of 25 after clamping to 0 to 100: 12 is Off
// but 13 is 25%, 37 is 25% but 38 is 50%, and 250 is 100%. Reading does not round the stored
// value; only a set writes a multiple of 25, such as 3 * 25 = 75.
TEST_F(GamePageTest, VibrationPromptsAndControllerReadAndWriteTheirForms) {
  struct Case {
    int value;
    const char* shown;
  } vib[] = {{60, "50%"}, {63, "75%"}, {12, "Off"}, {13, "25%"}, {250, "100%"}, {-5, "Off"}, {37, "25%"}, {38, "50%"}};
  for (const Case& c : vib) {
    g_cfg.vibration = c.value;
    EXPECT_EQ(shown("Vibration"), c.shown) << c.value;
  }
  row("Vibration").set(3);
  EXPECT_EQ(g_cfg.vibration, 75);
  EXPECT_EQ(config_int("input.vibration", -1), 75);
  struct Prompt {
    int value;
    const char* shown;
  } prompts[] = {{7, "Kivora"}, {-1, "Auto"}, {1, "Xbox"}};
  // Numbers outside the list clamp to its ends: -1 shows the first choice, and 7 shows the same
  // one as index 2.
  for (const Prompt& c : prompts) {
    g_cfg.prompts = c.value;
    EXPECT_EQ(shown("Button Prompts"), c.shown) << c.value;
  }
  // The field takes the index, while the settings take a word, so the two forms must be kept in
  // step by the row.
  row("Button Prompts").set(2);
  EXPECT_EQ(g_cfg.prompts, 2);
  EXPECT_EQ(config_str("input.prompts", ""), "kivora");
  // The stored word is matched with its case: "Digital" is not "digital" and falls back to the
  // first type, as an unknown word does.
  for (const char* v : {"Digital", "rumblor", ""}) {
    config_set_mem("input.controller", v);
    EXPECT_EQ(shown("Controller Type"), "Rumblor") << v;
  }
  row("Controller Type").set(1);
  EXPECT_EQ(shown("Controller Type"), "Digital");
  EXPECT_NE(file().find("controller=digital"), std::string::npos);
  g_pause_restart = false;
  // Another out-of-range index taken as on: 4 turns the running flag on and is stored as "1".
  row("Restart").set(4);
  EXPECT_TRUE(g_pause_restart);
  EXPECT_EQ(config_str("game.restart_option", ""), "1");
}

TEST_F(GamePageTest, EnhancementRowsAreGreyedInPreservation) {
  // Restart Now is in neither list, because it depends on the saved mode differing from the
  // running one.
  const std::vector<std::string> enhancements = {"Cars & Courses", "Extra Courses", "Opponents", "Braking", "Restart"};
  const std::vector<std::string> always = {"Mode", "Controller Type", "Vibration", "Button Prompts", "Quit Game"};
  for (int mode : {0, 1, 2}) {
    run_in(mode);
    for (const std::string& l : enhancements) EXPECT_EQ(row_selectable(row(l)), mode == 0) << l << " " << mode;
    for (const std::string& l : always) EXPECT_TRUE(row_selectable(row(l))) << l << " " << mode;
  }
  // A greyed row refuses: the field and the file keep their values.
  run_in(1);
  g_cfg.unlock_all = 0;
  change(row("Cars & Courses"), 1);
  EXPECT_EQ(g_cfg.unlock_all, 0);
  EXPECT_EQ(sound(), 6);
}

// The Display and Picture Quality pages, rows found by label.
class DisplayPagesTest : public RowsTest {
 protected:
  void SetUp() override {
    RowsTest::SetUp();
    display = display_page();
    quality = quality_page();
  }
  void TearDown() override {
    g_cfg.preservation = 0;
    // The projection's state is kept apart from g_cfg, so it is put back here by hand; otherwise a
    // race's widescreen projection would carry over into later tests.
    pgxp_set_ws_scale(1.0);
    pgxp_set_ws_active(false);
    RowsTest::TearDown();
  }
  Row& row(Page& p, const std::string& label) { return row_of(p, label); }
  std::string shown(Page& p, const std::string& label) { return shown_of(p, label); }
  Page display, quality;
};

// The size is matched as a pair. One that is not in the list, such as 2560 by 1080, or text that
// is no number, shows as 1440p, which is index 4 of the six.
TEST_F(DisplayPagesTest, ResolutionReadsItsPairAndWritesBothHalves) {
  struct Case {
    const char *w, *h, *shown;
  } cases[] = {{"320", "240", "Native"},  {"640", "480", "2x"},      {"1280", "720", "720p"},
               {"1920", "1080", "1080p"}, {"2560", "1440", "1440p"}, {"3840", "2160", "4K"},
               {"2560", "1080", "1440p"}, {"abc", "-4", "1440p"}};
  for (const Case& c : cases) {
    config_set_mem("video.render_width", c.w);
    config_set_mem("video.render_height", c.h);
    EXPECT_EQ(shown(display, "Resolution"), c.shown) << c.w << "x" << c.h;
  }
  config_set_mem("video.render_width", "2560");
  config_set_mem("video.render_height", "1080");
  // Starts from a mismatched pair and checks that both halves come out of the one step: index 3 is
  // 1920 by 1080, in the map and in the file.
  row(display, "Resolution").set(3);
  EXPECT_EQ(config_int("video.render_width", 0), 1920);
  EXPECT_EQ(config_int("video.render_height", 0), 1080);
  EXPECT_NE(file().find("render_width=1920"), std::string::npos);
  EXPECT_NE(file().find("render_height=1080"), std::string::npos);
  // 4K: right refuses, left is 1440p.
  row(display, "Resolution").set(5);
  change(row(display, "Resolution"), 1);
  EXPECT_EQ(sound(), 6);
  change(row(display, "Resolution"), -1);
  EXPECT_EQ(sound(), 5);
  EXPECT_EQ(config_int("video.render_width", 0), 2560);
  EXPECT_EQ(config_int("video.render_height", 0), 1440);
}

// The row acts at once, without waiting for the next race: the field, the stored key and the
// projection scale change in the same set. HUD Position is selectable only while widescreen is on.
TEST_F(DisplayPagesTest, WidescreenSetsTheProjectionAndGatesHudPosition) {
  g_cfg.widescreen = 1;
  pgxp_set_ws_active(true);  // a race's projection
  row(display, "Widescreen").set(0);
  EXPECT_EQ(g_cfg.widescreen, 0);
  EXPECT_DOUBLE_EQ(pgxp_ws_scale(), 1.0);
  EXPECT_EQ(config_str("video.widescreen", ""), "0");
  EXPECT_FALSE(row_selectable(row(display, "HUD Position")));
  row(display, "Widescreen").set(1);
  // The horizontal scale that fits a 16:9 view into a 4:3 frame: (4/3) / (16/9) = 0.75.
  EXPECT_DOUBLE_EQ(pgxp_ws_scale(), 0.75);
  EXPECT_EQ(config_str("video.widescreen", ""), "1");
  EXPECT_TRUE(row_selectable(row(display, "HUD Position")));
}

// The position clamps to its three choices, so 7 is the last and -4 the first. The style has only
// off and on: a stored 2 shows as HD, but stepping off and on again writes "0" and then "1".
TEST_F(DisplayPagesTest, HudRowsReadTheMapLikeTheRenderer) {
  struct Case {
    const char* v;
    const char* shown;
  } position[] = {{"7", "Screen Edges"}, {"-4", "Stretched"}, {"1", "4:3 Centre"}, {"", "Screen Edges"}};  // empty: the default 2
  for (const Case& c : position) {
    config_set_mem("video.hud", c.v);
    EXPECT_EQ(shown(display, "HUD Position"), c.shown) << c.v;
  }
  config_set_mem("video.hud_style", "2");
  EXPECT_EQ(shown(display, "HUD Style"), "HD");
  change(row(display, "HUD Style"), -1);
  EXPECT_EQ(config_str("video.hud_style", ""), "0");
  change(row(display, "HUD Style"), 1);
  EXPECT_EQ(config_str("video.hud_style", ""), "1");
}

// The stored number is a factor and the row shows only whether it is above zero. Turning it off
// forgets the factor, so 3 does not come back: on writes 2.
TEST_F(DisplayPagesTest, MenuAntiAliasingOnAgainIsFactorTwo) {
  config_set_mem("video.menu_ssaa", "3");
  EXPECT_EQ(shown(quality, "Menu Anti-Aliasing"), "On");
  change(row(quality, "Menu Anti-Aliasing"), -1);
  EXPECT_EQ(config_str("video.menu_ssaa", ""), "0");
  change(row(quality, "Menu Anti-Aliasing"), 1);
  EXPECT_EQ(config_str("video.menu_ssaa", ""), "2");
  EXPECT_NE(file().find("menu_ssaa=2"), std::string::npos);
}

TEST_F(DisplayPagesTest, QualityFlagsWriteTheirFieldsAndKeys) {
  struct Case {
    const char* label;
    // Points into the live g_cfg. The loop puts 1 there first, so the 0 checked afterwards can
    // only come from the row's set.
    uint8_t* cell;
    const char* key;
  } cases[] = {{"Draw Distance", &g_cfg.full_track, "video.full_track"},
               {"Geometry", &g_cfg.pgxp, "video.pgxp"},
               {"Textures", &g_cfg.texture_filter, "video.texture_filter"},
               {"Car Detail", &g_cfg.full_detail_cars, "video.full_detail_cars"}};
  for (const Case& c : cases) {
    *c.cell = 1;
    row(quality, c.label).set(0);
    EXPECT_EQ(*c.cell, 0) << c.label;
    EXPECT_EQ(config_str(c.key, ""), "0") << c.label;
  }
}

TEST_F(DisplayPagesTest, PreservationGreysTheEnhancementsOnly) {
  // HUD Position is also greyed when widescreen is off, so it is turned on here to leave
  // preservation as the only cause.
  g_cfg.widescreen = 1;
  for (int on : {0, 1}) {
    g_cfg.preservation = uint8_t(on);
    for (const char* l : {"Widescreen", "HUD Style", "HUD Position"})
      EXPECT_EQ(row_selectable(row(display, l)), on == 0) << l;
    for (const char* l : {"Resolution", "Display Mode"}) EXPECT_TRUE(row_selectable(row(display, l))) << l;
    // Walks the whole page rather than naming labels, so a new quality row that is not greyed in
    // preservation fails here.
    for (Row& r : quality.rows)
      if (r.kind != kRowHeading) {
        EXPECT_EQ(row_selectable(r), on == 0) << r.label;
      }
  }
  EXPECT_EQ(display.rows.size(), 7u);
  EXPECT_EQ(quality.rows.size(), 7u);
  EXPECT_EQ(display.rows[4].colour, 0x00007Fu);
}

// The Button Mapping and Racing Wheel pages, with a wheel of the test's.
std::string g_wheel_name;
// The wheel's state lives outside the fixture because the lambdas given to the launcher's services
// capture nothing.
bool g_wheel_on = false;
std::vector<int> g_pulses;

class InputPagesTest : public RowsTest {
 protected:
  void SetUp() override {
    RowsTest::SetUp();
    saved = g_launcher_host;
    // Fills in the name only when a wheel is there; the result alone tells whether one is
    // connected.
    g_launcher_host.wheel = [](std::string& name) {
      if (g_wheel_on) name = g_wheel_name;
      return g_wheel_on;
    };
    g_launcher_host.wheel_pulse = [](int d) { g_pulses.push_back(d); };
    g_wheel_on = false;
    g_pulses.clear();
    mapping = mapping_page();
    wheel = wheel_page();
  }
  void TearDown() override {
    g_launcher_host = saved;
    g_note.clear();
    g_cfg.preservation = 0;
    RowsTest::TearDown();
  }
  Row& row(Page& p, const std::string& label) { return row_of(p, label); }
  LauncherHostServices saved;
  Page mapping, wheel;
};

TEST_F(InputPagesTest, ButtonMappingListsTheActionsUnderItsPinnedColumns) {
  // One row of column titles, 19 bindings and the reset row. Because of the titles, action i
  // stands in row i + 1, and bind carries the index into kActs.
  ASSERT_EQ(mapping.rows.size(), 21u);
  EXPECT_EQ(mapping.pinned, 1);
  EXPECT_EQ(mapping.rows[0].kind, kRowColumns);
  for (int i = 0; i < 19; ++i) {
    EXPECT_EQ(mapping.rows[size_t(i) + 1].kind, kRowBinding);
    EXPECT_EQ(mapping.rows[size_t(i) + 1].bind, i);
    EXPECT_EQ(mapping.rows[size_t(i) + 1].label, kActs[i].label);
  }
  EXPECT_STREQ(kActs[0].key, "steer");
  EXPECT_EQ(kActs[2].axis, 3);
  EXPECT_STREQ(kActs[18].key, "d_select");
}

// Puts back the input bindings and the wheel's axes, and clears wheel buttons that had been given
// an action, up to button_63. The seeded values differ from the defaults, so an entry that is
// skipped shows.
TEST_F(InputPagesTest, ResetToDefaultsRewritesEveryBindingOnConfirmOnly) {
  put("input", "d_cross", "key.F");
  put("wheel", "steer_axis", "z");
  put("wheel", "button_3", "d_cross");
  put("wheel", "button_63", "d_start");
  Row& reset = row(mapping, "Reset to Defaults");
  reset.act(-1);
  reset.act(1);
  EXPECT_EQ(config_str("input.d_cross", ""), "key.F");
  // 10 units of cycles plus the notice's 240 give the 250 expected below.
  g_cpu.cycles = 10 * 565976;
  reset.act(0);
  EXPECT_EQ(config_str("input.d_cross", ""), "pad.a|key.Z|wheel.b0");
  EXPECT_EQ(config_str("input.steer", ""), "pad.lx");
  EXPECT_EQ(config_str("input.d_select", ""), "pad.back|key.BACKSPACE|wheel.b8");
  EXPECT_EQ(config_str("wheel.steer_axis", ""), "x");
  EXPECT_EQ(config_str("wheel.brake_axis", ""), "rz");
  EXPECT_EQ(config_str("wheel.button_3", "?"), "");
  EXPECT_EQ(config_str("wheel.button_63", "?"), "");
  EXPECT_NE(file().find("d_cross=pad.a|key.Z|wheel.b0"), std::string::npos) << file();
  EXPECT_EQ(g_note, "Every binding is back to its default.");
  EXPECT_EQ(g_note_until, 250u);
  // A settings file that cannot be written: the notice says so.
  std::filesystem::remove("tarecomp.ini");
  std::filesystem::create_directory("tarecomp.ini");
  reset.act(0);
  EXPECT_EQ(g_note, "The settings file could not be written.");
  std::filesystem::remove("tarecomp.ini");
}

TEST_F(InputPagesTest, TheWheelRowsReadTheirSettings) {
  EXPECT_EQ(row(wheel, "Wheel").text(), "Not Connected");
  EXPECT_FALSE(row_selectable(row(wheel, "Test Force")));
  // The page was built while no wheel was connected, so the name and the greying of Test Force
  // must be asked of the host at each read.
  g_wheel_on = true;
  g_wheel_name = "Racing Wheel Pro18";  // 18 characters: whole
  EXPECT_EQ(row(wheel, "Wheel").text(), "Racing Wheel Pro18");
  // A name of more than 18 characters is cut to its first 17 and a full stop. Here those 17 end in
  // the space after "Pro", so the stop stands alone.
  g_wheel_name = "Racing Wheel Pro 19";
  EXPECT_EQ(row(wheel, "Wheel").text(), "Racing Wheel Pro .");
  g_wheel_name = std::string(1000, 'W');
  EXPECT_EQ(row(wheel, "Wheel").text(), std::string(17, 'W') + ".");
  EXPECT_TRUE(row_selectable(row(wheel, "Test Force")));
  Row& test = row(wheel, "Test Force");
  change(test, -1);
  change(test, 1);
  // Confirm has no direction to push the wheel in, so it adds no pulse to the two from left and
  // right.
  test.act(0);
  EXPECT_EQ(g_pulses, (std::vector<int>{-1, 1}));
  EXPECT_EQ(sound(), -1);
  EXPECT_EQ(test.text(), "Left  /  Right");

  auto shown = [&](const char* label) { return shown_of(wheel, label); };
  struct Case {
    const char *key, *value, *label, *shown;
  } cases[] = {{"wheel.steer_lock", "900", "Steering Lock", "Whole Wheel"},
               {"wheel.steer_lock", "720", "Steering Lock", "720 Degrees"},
               {"wheel.steer_lock", "180", "Steering Lock", "180 Degrees"},
               {"wheel.pedals", "Normal", "Pedals", "Auto"},
               {"wheel.pedals", "normal", "Pedals", "Normal"},
               {"wheel.pedals", "inverted", "Pedals", "Inverted"},
               {"wheel.ffb_invert", "2", "Force Direction", "Inverted"},
               {"wheel.ffb_invert", "0", "Force Direction", "Normal"}};
  for (const Case& c : cases) {
    config_set_mem(c.key, c.value);
    EXPECT_EQ(shown(c.label), c.shown) << c.key << " " << c.value;
  }
  // Writes the degrees that belong to the choice, not its index: index 5 is stored as 540.
  row(wheel, "Steering Lock").set(5);
  EXPECT_EQ(config_int("wheel.steer_lock", 0), 540);
  config_set_mem("wheel.ffb_invert", "2");
  change(row(wheel, "Force Direction"), -1);
  EXPECT_EQ(config_str("wheel.ffb_invert", ""), "0");
}

// The getter clamps and the step starts from the clamped value: a stored 60 reads as 50, so right
// is refused and left writes 45, not 55. In the same way -10 reads as 0, and right writes 5.
TEST_F(InputPagesTest, ForceSlidersClampAndStepByFive) {
  Row& min = row(wheel, "Minimum Force");
  config_set_mem("wheel.min_force", "60");
  EXPECT_EQ(min.get(), 50);
  change(min, 1);
  EXPECT_EQ(sound(), 6);
  change(min, -1);
  EXPECT_EQ(config_str("wheel.min_force", ""), "45");
  Row& overall = row(wheel, "Overall");
  config_set_mem("wheel.ffb", "-10");
  EXPECT_EQ(overall.get(), 0);
  change(overall, -1);
  EXPECT_EQ(sound(), 6);
  change(overall, 1);
  EXPECT_EQ(config_str("wheel.ffb", ""), "5");
  config_set_mem("wheel.ffb", "abc");  // not a number: 0
  EXPECT_EQ(overall.get(), 0);
  config_set_mem("wheel.damper", "");
  EXPECT_EQ(row(wheel, "Damping").get(), 100);  // the default
  EXPECT_EQ(row(wheel, "Damping").max, 200);
}

TEST_F(InputPagesTest, NothingIsGreyedInPreservationAndTheFivePagesAreBuilt) {
  // Test Force is greyed without a wheel, which would otherwise look like the effect of
  // preservation.
  g_wheel_on = true;
  g_cfg.preservation = 1;
  for (Page* p : {&mapping, &wheel})
    for (const Row& r : p->rows)
      if (r.kind != kRowHeading && r.kind != kRowColumns && r.kind != kRowInfo) {
        EXPECT_TRUE(row_selectable(r)) << r.label;
      }
  build_pages();
  ASSERT_EQ(g_pages.size(), 5u);
  const char* titles[5] = {"Game Settings", "Display", "Picture Quality", "Button Mapping", "Racing Wheel"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g_pages[size_t(i)].title, titles[i]);
  // Building again replaces the pages instead of adding five more.
  build_pages();
  EXPECT_EQ(g_pages.size(), 5u);
  // g_pages is global, so it is left empty for the tests that follow.
  g_pages.clear();
}

}  // namespace
