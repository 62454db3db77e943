/*
 * Loads small ini files and checks what the two preservation modes leave in force. A test writes
 * its text to pres.ini through load(), may then call config_original_game() as the command line
 * would, and compares the parsed fields in g_cfg, the text behind config_str() and the globals
 * g_original_game and g_pause_restart. All of this is process-wide state, so the fixture resets it
 * before and after each test. Order matters: a load records the file's own values, and a later
 * change of mode draws on that record.
 */
#include "enhance/ta_restart.h"
#include "settings/config.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Binary mode keeps "\n" a single byte on Windows too, which the later comparison of the file with
// its text relies on; trunc drops what an earlier load left.
void write_file(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

// A file that sets the four settings Preservation+ keeps to values that differ
// from the defaults, so that where they come from shows.
std::string file_with_mode(const char* mode) {
  // The mode goes in as raw text, so a case can pass an empty or non-numeric value. [game] appears
  // twice, and the ai_difficulty check holds only if the loader merges both parts.
  return std::string("[game]\noriginal_game=") + mode +
         "\n[video]\nwidescreen=1\npgxp=1\nfull_track=1\ndraw_distance=3.5\nhud_style=1\n"
         "render_width=1920\n[input]\nvibration=40\nprompts=xbox\n[game]\nai_difficulty=2\nskip_intro=1\n";
}

class PreservationTest : public ::testing::Test {
 protected:
  void SetUp() override { config_reset_for_tests(); }
  void TearDown() override { config_reset_for_tests(); }

  static void load(const std::string& text) {
    write_file("pres.ini", text);
    config_load("pres.ini");
  }

  // Everything both modes switch off.
  static void expect_enhancements_off() {
    EXPECT_EQ(g_cfg.texture_filter, 0);
    EXPECT_EQ(g_cfg.unlock_all, 0);
    EXPECT_EQ(g_cfg.arcade_extra_courses, 0);
    EXPECT_EQ(g_cfg.speed_units, 0);
    EXPECT_EQ(g_cfg.interior_view, 0);
    EXPECT_EQ(g_cfg.hd_hills, 0);
    EXPECT_EQ(g_cfg.hd_sky, 0);
    EXPECT_EQ(g_cfg.trigger_effects, 0);
    EXPECT_EQ(g_cfg.analog_triggers, 0);
    EXPECT_EQ(g_cfg.smart_ai, 0);
    EXPECT_EQ(g_cfg.stable_braking, 0);
    EXPECT_EQ(g_cfg.auto_repair, 0);
    EXPECT_EQ(g_cfg.autosave, 0);
    EXPECT_EQ(g_cfg.full_detail_cars, 0);
    EXPECT_EQ(g_cfg.full_mirror, 0);
    EXPECT_FALSE(g_pause_restart);
    // The text map has to agree with the parsed fields. The fallback "?" makes a missing key fail,
    // so "0" must really be stored.
    for (const char* key : {"video.hd_hills", "video.hd_sky", "video.full_detail_cars", "video.full_mirror",
                            "video.hud_style", "video.menu_ssaa"})
      EXPECT_EQ(config_str(key, "?"), "0") << key;
    EXPECT_EQ(config_int("video.hud_style", 1), 0);
  }

  // What neither mode touches.
  static void expect_untouched() {
    // The height 1440 and video.hud "2" are not in the test file, so they are defaults; the other
    // values here come from the file.
    EXPECT_EQ(g_cfg.render_width, 1920);
    EXPECT_EQ(g_cfg.render_height, 1440);
    EXPECT_EQ(g_cfg.ai_difficulty, 2);
    EXPECT_EQ(g_cfg.vibration, 40);
    EXPECT_EQ(g_cfg.prompts, 1);
    EXPECT_EQ(g_cfg.skip_intro, 1);
    EXPECT_EQ(config_str("video.hud", "?"), "2");
    EXPECT_EQ(config_str("input.vibration", "?"), "40");
  }

  static void expect_four(uint8_t on, float draw) {
    EXPECT_EQ(g_cfg.widescreen, on);
    EXPECT_EQ(g_cfg.pgxp, on);
    EXPECT_EQ(g_cfg.full_track, on);
    EXPECT_EQ(g_cfg.draw_distance, draw);
  }
};

TEST_F(PreservationTest, FileModeIsReadAsANumber) {
  const struct {
    const char* text;
    int mode;
  } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 1}, {"-1", 1}, {"abc", 0}, {"", 0}, {"2 ; plus", 2}};
  // 3 and -1 are not 0 and not 2, so they count as mode 1; "abc" and an empty value count as 0;
  // text after the number, as in "2 ; plus", is ignored.
  for (const auto& c : cases) {
    config_reset_for_tests();
    load(file_with_mode(c.text));
    EXPECT_EQ(g_original_game, c.mode) << c.text;
    EXPECT_EQ(g_cfg.preservation, c.mode != 0) << c.text;
    EXPECT_EQ(g_cfg.preservation_plus, c.mode == 2) << c.text;
  }
}

TEST_F(PreservationTest, EnhancedModeChangesNothing) {
  load(file_with_mode("0"));
  expect_four(1, 3.5f);
  expect_untouched();
  // The file does not mention smart_ai, so it is on by default and the 0 seen under the modes is a
  // real change.
  EXPECT_EQ(g_cfg.smart_ai, 1);
  EXPECT_TRUE(g_pause_restart);
  EXPECT_EQ(config_int("video.hud_style", 0), 1);
}

TEST_F(PreservationTest, PreservationSwitchesEverythingOff) {
  const std::string text = file_with_mode("1");
  load(text);
  EXPECT_EQ(g_original_game, 1);
  expect_four(0, 1.0f);
  EXPECT_EQ(config_str("video.full_track", "?"), "0");
  EXPECT_EQ(config_str("video.draw_distance", "?"), "1");
  expect_enhancements_off();
  expect_untouched();
  EXPECT_EQ(read_file("pres.ini"), text);  // memory only
}

TEST_F(PreservationTest, PreservationPlusKeepsResolution16by9TrackAndGeometry) {
  const std::string text = file_with_mode("2");
  load(text);
  EXPECT_EQ(g_original_game, 2);
  expect_four(1, 3.5f);
  EXPECT_EQ(config_str("video.full_track", "?"), "1");
  EXPECT_EQ(config_str("video.draw_distance", "?"), "3.5");
  expect_enhancements_off();
  expect_untouched();
  EXPECT_EQ(read_file("pres.ini"), text);
}

TEST_F(PreservationTest, CommandLinePreservationOverFilePlusTurnsAllFourOff) {
  load(file_with_mode("2"));
  config_original_game(1);
  EXPECT_EQ(g_original_game, 1);
  EXPECT_EQ(g_cfg.preservation, 1);
  EXPECT_EQ(g_cfg.preservation_plus, 0);
  expect_four(0, 1.0f);
  EXPECT_EQ(config_str("video.full_track", "?"), "0");
  EXPECT_EQ(config_str("video.draw_distance", "?"), "1");
  expect_enhancements_off();
}

TEST_F(PreservationTest, CommandLinePlusOverFilePreservationBringsTheFourBack) {
  load(file_with_mode("1"));
  // Mode 1 has already overwritten the four with 0 and 1.0, in g_cfg and in the map, so 3.5 can
  // only come from the values recorded at load.
  config_original_game(2);
  EXPECT_EQ(g_original_game, 2);
  EXPECT_EQ(g_cfg.preservation_plus, 1);
  expect_four(1, 3.5f);
  EXPECT_EQ(config_str("video.full_track", "?"), "1");
  EXPECT_EQ(config_str("video.draw_distance", "?"), "3.5");
  expect_enhancements_off();
  expect_untouched();
}

TEST_F(PreservationTest, LeavingAModeWaitsForTheNextStart) {
  load(file_with_mode("1"));
  // Once a mode is in force a request for 0 is ignored: neither the mode nor the switched-off
  // settings move.
  config_original_game(0);
  EXPECT_EQ(g_original_game, 1);
  EXPECT_EQ(g_cfg.preservation, 1);
  expect_four(0, 1.0f);
  expect_enhancements_off();
}

TEST_F(PreservationTest, SameModeAgainIsHarmless) {
  load(file_with_mode("2"));
  config_original_game(2);
  EXPECT_EQ(g_original_game, 2);
  expect_four(1, 3.5f);
  expect_enhancements_off();
}

TEST_F(PreservationTest, CommandLineModeOverAnEnhancedFile) {
  load(file_with_mode("0"));
  config_original_game(2);
  EXPECT_EQ(g_original_game, 2);
  expect_four(1, 3.5f);
  expect_enhancements_off();
  expect_untouched();
}

TEST_F(PreservationTest, EachLoadTakesTheBaselineAgain) {
  load(file_with_mode("1"));
  // The launcher's Play reads the file again; it now sets other values.
  load("[game]\noriginal_game=1\n[video]\nwidescreen=0\npgxp=1\nfull_track=0\ndraw_distance=5\n");
  // A record kept from the first load would give widescreen 1, full_track 1 and draw distance 3.5
  // here.
  config_original_game(2);
  EXPECT_EQ(g_cfg.widescreen, 0);
  EXPECT_EQ(g_cfg.pgxp, 1);
  EXPECT_EQ(g_cfg.full_track, 0);
  EXPECT_EQ(g_cfg.draw_distance, 5.0f);
  EXPECT_EQ(config_str("video.full_track", "?"), "0");
  EXPECT_EQ(config_str("video.draw_distance", "?"), "5");
}

TEST_F(PreservationTest, BaselineEntriesMissingFromTheMapBecomeEmpty) {
  // No load: the map is empty when the baseline is taken.
  config_original_game(0);
  config_original_game(2);
  EXPECT_EQ(g_original_game, 2);
  // An empty string instead of the fallback "?" shows that the key now exists without text. The
  // parsed draw distance keeps its default of 2.0.
  EXPECT_EQ(config_str("video.full_track", "?"), "");
  EXPECT_EQ(config_str("video.draw_distance", "?"), "");
  EXPECT_EQ(g_cfg.draw_distance, 2.0f);
}

TEST_F(PreservationTest, RestartEntryFollowsTheFileOutsideTheModes) {
  load("[game]\nrestart_option=0\n");
  EXPECT_FALSE(g_pause_restart);
  load("[game]\nrestart_option=1\n");
  EXPECT_TRUE(g_pause_restart);
  // The mode wins over restart_option=1 in the file.
  config_original_game(2);
  EXPECT_FALSE(g_pause_restart);
}

}  // namespace
