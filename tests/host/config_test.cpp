/*
 * These tests check how the settings file is read, defaulted and written back. A typical case
 * writes an ini file into the working folder, has config_load parse it over the built-in text, and
 * then compares two views of the result: the typed record g_cfg and the text map that config_str
 * and config_int read by "section.key". Changes go through config_set, which writes the file and
 * the map, or config_set_mem, which touches the map alone; g_cfg follows a change only at the next
 * load. All of this state is global, so the fixture resets it around each test. Failures are told
 * by the return value, the files left on disk and the last log line.
 */
#include "settings/config.h"

#include "enhance/ta_restart.h"
#include "settings/config_internal.h"
#include "runtime/log.h"
#include "runtime/save_notice.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Binary mode puts the bytes on disk as given, so the CR LF and lone LF cases mean the same on
// Windows. The stream closes as the function returns, so the text is complete before a load reads
// it.
void write_file(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

// 64-bit FNV-1a: exclusive-or first, then multiply, wrapping modulo 2^64. Bytes are taken as
// unsigned char, since a signed char above 0x7F would sign-extend and change the hash.
uint64_t fnv1a(const std::string& s) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

// Sees only the newest log line, so call it before anything else can log.
bool log_has(const std::string& part) { return last_log_line().find(part) != std::string::npos; }

// The map keeps its entries from one load to the next, so without the reset a value set in one
// test would show in another. The reset afterwards does the same for tests outside this fixture.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { config_reset_for_tests(); }
  void TearDown() override { config_reset_for_tests(); }

  // Loads `text` as the settings file.
  static void load(const std::string& text, const std::string& path = "case.ini") {
    // The file is replaced first, so a load through this helper never meets a missing file; tests
    // of that case call config_load themselves.
    write_file(path, text);
    config_load(path);
  }
};

// --- the built-in file ---

TEST_F(ConfigTest, AWriteKilledPartWayLeavesNoTemporaryPastTheNextLoad) {
  // A write's temporary is named after the settings file with 16 hexadecimal digits and .tmp
  // added. The half-written text shows what a killed write leaves.
  write_file("killed.ini.fedcba9876543210.tmp", "[game]\nwides");
  // Left by a run before this one; one written since is another copy's write in flight.
  fs::last_write_time("killed.ini.fedcba9876543210.tmp", fs::file_time_type::clock::now() - std::chrono::hours(1));
  // Same form of name but a fresh write time: only age tells an abandoned temporary from one still
  // being written, so this one must survive the load.
  write_file("killed.ini.0123456789abcdef.tmp", "[game]\nin flight");
  // Near misses that the clean-up must not take: no digits at all, a 'g' that is not hexadecimal,
  // 15 digits in place of 16, a further suffix, and another settings file's temporary.
  const char* const others[] = {"killed.ini.tmp", "killed.ini.fedcba987654321g.tmp", "killed.ini.fedcba987654321.tmp",
                                "killed.ini.fedcba9876543210.tmp.bak", "other.ini.fedcba9876543210.tmp"};
  for (const char* other : others) write_file(other, "keep");
  load("[game]\ndisc=x.cue\n", "killed.ini");
  EXPECT_FALSE(fs::exists("killed.ini.fedcba9876543210.tmp"));
  EXPECT_EQ(read_file("killed.ini.0123456789abcdef.tmp"), "[game]\nin flight");
  fs::remove("killed.ini.0123456789abcdef.tmp");
  for (const char* other : others) {
    EXPECT_EQ(read_file(other), "keep") << other;
    fs::remove(other);
  }
  EXPECT_EQ(config_str("game.disc", ""), "x.cue");
}

// The mark is the three bytes EF BB BF. Were they kept as part of the first line, it would not
// begin with '[', disc would land outside [game], and a later set would add a second [game].
TEST_F(ConfigTest, AByteOrderMarkBeforeTheFirstHeaderIsSkippedAndASetKeepsOneSection) {
  load("\xEF\xBB\xBF[game]\ndisc=x.cue\n", "bom.ini");
  EXPECT_EQ(config_str("game.disc", ""), "x.cue");
  ASSERT_TRUE(config_set("bom.ini", "game", "disc", "y.cue"));
  std::string text = read_file("bom.ini");
  // Equal first and last positions mean the header does not occur twice.
  EXPECT_EQ(text.find("[game]"), text.rfind("[game]")) << text;
  EXPECT_NE(text.find("disc=y.cue"), std::string::npos) << text;
  EXPECT_EQ(text.find("x.cue"), std::string::npos) << text;
  config_load("bom.ini");
  EXPECT_EQ(config_str("game.disc", ""), "y.cue");
  fs::remove("bom.ini");
}

TEST_F(ConfigTest, MissingFileIsWrittenWithTheBuiltInTextAndDefaultsApply) {
  // Removes what an earlier run may have left, so that the load really meets a missing file.
  std::remove("fresh.ini");
  config_load("fresh.ini");
  std::string text = read_file("fresh.ini");
  // 117 lines, each ended by a line feed, exactly the commented default file.
  EXPECT_EQ(text.size(), 6784u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 117);
  EXPECT_EQ(text.back(), '\n');
  // The hash pins every byte of the text. An intended edit of the built-in text has to update the
  // size, the line count and this value together.
  EXPECT_EQ(fnv1a(text), 0xe4e3b6d9c2e37d6bull);
  EXPECT_EQ(text.substr(0, 40), "; Torvi Ancala Enhanced settings\n[game]\n");
  EXPECT_NE(text.find("\nvibration=100            ; rumble strength in percent (0 = off)\n"), std::string::npos);
  EXPECT_EQ(text, config_default_text());
  EXPECT_FALSE(fs::exists("fresh.ini.tmp"));

  // From here on the record is checked: the load that wrote the file must also have put its values
  // in force.
  EXPECT_EQ(g_cfg.render_width, 2560);
  EXPECT_EQ(g_cfg.render_height, 1440);
  EXPECT_EQ(g_cfg.widescreen, 1);
  EXPECT_EQ(g_cfg.pgxp, 1);
  EXPECT_EQ(g_cfg.texture_filter, 1);
  EXPECT_EQ(g_cfg.draw_distance, 2.0f);
  EXPECT_EQ(g_cfg.full_track, 1);
  EXPECT_EQ(g_cfg.unlock_all, 1);
  EXPECT_EQ(g_cfg.arcade_extra_courses, 1);
  EXPECT_EQ(g_cfg.ai_difficulty, 1);
  EXPECT_EQ(g_cfg.smart_ai, 1);
  EXPECT_EQ(g_cfg.stable_braking, 1);
  EXPECT_EQ(g_cfg.auto_repair, 0);
  EXPECT_EQ(g_cfg.autosave, 1);
  EXPECT_EQ(g_cfg.full_detail_cars, 1);
  EXPECT_EQ(g_cfg.full_mirror, 1);
  EXPECT_EQ(g_cfg.vibration, 100);
  EXPECT_EQ(g_cfg.trigger_effects, 1);
  EXPECT_EQ(g_cfg.analog_triggers, 1);
  EXPECT_EQ(g_cfg.prompts, 0);
  EXPECT_EQ(g_cfg.speed_units, 1);
  EXPECT_EQ(g_cfg.interior_view, 1);
  // Exact comparison works for these fractions because the text is narrowed to float, giving the
  // same nearest float as the literal.
  EXPECT_EQ(g_cfg.interior_x, -0.36f);
  EXPECT_EQ(g_cfg.interior_y, 1.05f);
  EXPECT_EQ(g_cfg.interior_z, -0.35f);
  EXPECT_EQ(g_cfg.hd_hills, 1);
  EXPECT_EQ(g_cfg.hd_sky, 1);
  EXPECT_EQ(g_cfg.preservation, 0);
  EXPECT_EQ(g_cfg.preservation_plus, 0);
  EXPECT_EQ(g_cfg.skip_intro, 0);
  EXPECT_EQ(g_cfg.disc, "");
  EXPECT_EQ(g_cfg.save_dir, "saves");
  // These two settings live in globals of their own, outside g_cfg, so resetting or copying the
  // record does not cover them.
  EXPECT_TRUE(g_pause_restart);
  EXPECT_EQ(g_original_game, 0);
}

// A bare Config is what code sees before any load. Unlocking and the sky are 0 here but 1 after a
// load of the built-in text; the table marks such settings with off_until_loaded.
TEST_F(ConfigTest, RecordBeforeTheFirstLoadHasUnlockAndSkyOff) {
  Config c;
  EXPECT_EQ(c.unlock_all, 0);
  EXPECT_EQ(c.hd_sky, 0);
  EXPECT_EQ(c.preservation, 0);
  EXPECT_EQ(c.preservation_plus, 0);
  EXPECT_EQ(c.render_width, 2560);
  EXPECT_EQ(c.hd_hills, 1);
  EXPECT_EQ(c.save_dir, "saves");
}

// The record's defaults are written once, in the settings table; the built-in
// text the player reads must give the same values (or leave out the three
// settings it does not show), and whole numbers must lie in their range.
TEST_F(ConfigTest, SettingsTableAgreesWithTheBuiltInText) {
  // config_default gives an empty text for these three, so the loop checks their emptiness and
  // skips the comparison. A setting newly added to the table must be in the built-in text or be
  // named here.
  const std::set<std::string> unshown = {"game.ai_difficulty", "game.auto_repair",
                                         "game.skip_intro"};
  size_t n = 0;
  const ConfigSetting* table = config_settings(&n);
  // Without this an empty table would pass, as the loop would check nothing.
  ASSERT_GT(n, 0u);
  std::set<std::string> keys;
  for (size_t i = 0; i < n; ++i) {
    const ConfigSetting& s = table[i];
    SCOPED_TRACE(s.key);
    // insert reports false in its second member when the key was already there.
    EXPECT_TRUE(keys.insert(s.key).second) << "listed twice";
    // Which of the three pointers is set tells the setting's type, so exactly one must be: with
    // none the value has nowhere to go, with two its type is unclear.
    EXPECT_EQ(int(s.flag != nullptr) + int(s.whole != nullptr) + int(s.number != nullptr), 1);
    EXPECT_TRUE(!s.off_until_loaded || s.flag) << "only a flag can be off until loaded";
    const float fallback = config_number(s.fallback);
    // The fallback is cut to a whole number before the test, as a value read from the file would
    // be, and both limits are themselves allowed.
    if (s.whole) {
      EXPECT_GE(config_truncate(fallback), s.lo);
      EXPECT_LE(config_truncate(fallback), s.hi);
    }
    const std::string text = config_default(s.key);
    if (unshown.count(s.key)) {
      EXPECT_EQ(text, "");
      continue;
    }
    // Must be checked apart from the number: an empty text reads as 0, so a setting whose fallback
    // is 0 could drop out of the built-in text and still match below.
    EXPECT_NE(text, "");
    // Compared as numbers, not as text, so "2" and "2.0" would agree.
    EXPECT_EQ(config_number(text), fallback) << "the text says " << text;
  }
}

TEST_F(ConfigTest, ExistingFileIsParsedOverTheDefaultsAndLeftAlone) {
  const std::string text = "[video]\nrender_width=1280\n";
  // The file names one setting only; the rest of the record must come from the built-in text, and
  // the load must not add the missing lines to the file.
  load(text);
  EXPECT_EQ(g_cfg.render_width, 1280);
  EXPECT_EQ(g_cfg.render_height, 1440);  // from the built-in text
  EXPECT_EQ(config_int("video.hud", 9), 2);
  EXPECT_EQ(read_file("case.ini"), text);
}

// --- reading values into the record ---

struct FieldCase {
  const char* ini;
  // A function and not a value, because the field has to be read after the row's file is loaded,
  // not when the table is built.
  double (*field)();
  // A double holds any 32-bit integer and any float exactly, so one type serves for whole numbers,
  // flags and fractions without rounding.
  double expected;
};

double f_render_width() { return g_cfg.render_width; }
double f_vibration() { return g_cfg.vibration; }
double f_ai() { return g_cfg.ai_difficulty; }
double f_widescreen() { return g_cfg.widescreen; }
double f_pgxp() { return g_cfg.pgxp; }
double f_prompts() { return g_cfg.prompts; }
double f_speed() { return g_cfg.speed_units; }
double f_draw() { return g_cfg.draw_distance; }
double f_interior_x() { return g_cfg.interior_x; }
double f_restart() { return g_pause_restart; }
double f_skip() { return g_cfg.skip_intro; }

TEST_F(ConfigTest, NumbersFlagsAndChoicesFollowTheReadingRules) {
  // Whole numbers are read as a float, cut toward zero and then held to the setting's range:
  // vibration=55.9 gives 55 and 250 gives 100. A flag is on when the float is not zero, so "yes",
  // which holds no number, turns it off. Choices match their lower-case word exactly: "Xbox" falls
  // to 0, and "MPH" is not mph and so leaves 1. An empty value means the default, not 0.
  const FieldCase cases[] = {
      {"[video]\nrender_width=1920.9\n", f_render_width, 1920},
      {"[video]\nrender_width=-1920.9\n", f_render_width, -1920},  // toward zero
      {"[video]\nrender_width=1280px\n", f_render_width, 1280},    // leading number
      {"[video]\nrender_width=0x10\n", f_render_width, 16},        // atof reads hex
      {"[video]\nrender_width= 800 ; note\n", f_render_width, 800},
      {"[video]\nrender_width=wide\n", f_render_width, 0},
      {"[video]\nrender_width=\n", f_render_width, 2560},            // empty: default
      {"[video]\nrender_width=1e20\n", f_render_width, 2147483647},  // saturates
      {"[video]\nrender_width=-1e20\n", f_render_width, -2147483648.0},
      {"[video]\nrender_width=nan\n", f_render_width, 0},
      {"[video]\nrender_width=--5\n", f_render_width, 0},
      {"[video]\nrender_width=+5\n", f_render_width, 5},
      {"[video]\r\nrender_width=1920\r\n", f_render_width, 1920},  // saved with CR LF
      {"[ video ]\r\nrender_width = 1600 ; note\r\n", f_render_width, 1600},
      {"[input]\nvibration=250\n", f_vibration, 100},
      {"[input]\nvibration=-5\n", f_vibration, 0},
      {"[input]\nvibration=55.9\n", f_vibration, 55},
      {"[game]\nai_difficulty=7\n", f_ai, 2},
      {"[game]\nai_difficulty=-1\n", f_ai, 0},
      {"[game]\nai_difficulty=1.9\n", f_ai, 1},
      {"[video]\nwidescreen=yes\n", f_widescreen, 0},
      {"[video]\nwidescreen=\n", f_widescreen, 1},
      {"[video]\nwidescreen=0\n", f_widescreen, 0},
      {"[video]\nwidescreen=0.0\n", f_widescreen, 0},
      {"[video]\nwidescreen=0.5\n", f_widescreen, 1},  // the float is not zero
      {"[video]\nwidescreen=1e-50\n", f_widescreen, 0},  // zero once narrowed to float
      {"[video]\nwidescreen=-3\n", f_widescreen, 1},
      {"[video]\npgxp=2\n", f_pgxp, 1},
      {"[input]\nprompts=xbox\n", f_prompts, 1},
      {"[input]\nprompts=Xbox\n", f_prompts, 0},
      {"[input]\nprompts=kivora\n", f_prompts, 2},
      {"[input]\nprompts=auto\n", f_prompts, 0},
      {"[game]\nspeed_units=mph\n", f_speed, 0},
      {"[game]\nspeed_units=MPH\n", f_speed, 1},
      {"[game]\nspeed_units=\n", f_speed, 1},
      {"[video]\ndraw_distance=100\n", f_draw, 100},  // not clamped
      {"[video]\ndraw_distance=-1.5\n", f_draw, -1.5},
      {"[video]\ndraw_distance=.25\n", f_draw, 0.25},
      {"[game]\ninterior_x=1e-3\n", f_interior_x, double(0.001f)},
      {"[game]\nrestart_option=0\n", f_restart, 0},
      {"[game]\nrestart_option=\n", f_restart, 1},
      {"[game]\nskip_intro=1\n", f_skip, 1},
  };
  for (const FieldCase& c : cases) {
    // Each row starts afresh, so no row can pass on what the one before it left in the map or the
    // record.
    config_reset_for_tests();
    load(c.ini);
    EXPECT_EQ(c.field(), c.expected) << c.ini;
  }
}

TEST_F(ConfigTest, DiscLosesSurroundingQuotesOnly) {
  // Quotes go only as a pair, one at each end. A lone quote is a single character that cannot be
  // both ends, so it stays, while two quotes make an empty path; an opening quote without its
  // partner is kept as part of the name.
  const struct {
    const char* value;
    const char* disc;
  } cases[] = {
      {"\"C:\\Games\\Torvi Ancala.cue\"", "C:\\Games\\Torvi Ancala.cue"},
      {"\"", "\""},
      {"\"\"", ""},
      {"\"open.cue", "\"open.cue"},
      {"plain.chd", "plain.chd"},
  };
  for (const auto& c : cases) {
    config_reset_for_tests();
    load(std::string("[game]\ndisc=") + c.value + "\n");
    EXPECT_EQ(g_cfg.disc, c.disc) << c.value;
    EXPECT_EQ(config_str("game.disc", "?"), c.value);  // the map keeps the text
  }
}

TEST_F(ConfigTest, NumbersIgnoreTheProcessLocale) {
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "German", "French"};
  const char* chosen = nullptr;
  for (const char* n : names) {
    // setlocale gives null for a locale the system lacks. The decimal point is checked too, since
    // a name may be accepted without bringing a comma, and the test would then prove nothing.
    if (std::setlocale(LC_NUMERIC, n) && std::localeconv()->decimal_point[0] == ',') {
      chosen = n;
      break;
    }
  }
#ifndef _WIN32
  // Most build machines carry only the C locale: make a German one for this run.
  if (!chosen) fs::create_directories("locales");
  // The second command accepts the locale if its folder exists even when localedef reports
  // failure, which it may do for mere warnings.
  if (!chosen && std::system("localedef -i de_DE -f UTF-8 locales/de_DE.UTF-8 >/dev/null 2>&1 ||"
                             " test -d locales/de_DE.UTF-8") == 0) {
    // The C library searches LOCPATH for locales. The path is made absolute so that it does not
    // depend on the working folder.
    setenv("LOCPATH", fs::absolute("locales").string().c_str(), 1);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && std::localeconv()->decimal_point[0] == ',')
      chosen = "de_DE.UTF-8 (made here)";
  }
#endif
  if (!chosen) {
    // The search above may have left a locale without a comma in force, so the process goes back
    // to "C" before the skip.
    std::setlocale(LC_NUMERIC, "C");
    GTEST_SKIP() << "no locale with a decimal comma here";
  }
  // Read while the comma locale is in force: a reader that followed it would stop at the '.',
  // giving 2 in place of 2.5 and 0 in place of -0.75.
  load("[video]\ndraw_distance=2.5\nrender_width=1920.9\n[game]\ninterior_x=-0.75\n");
  float draw = g_cfg.draw_distance, x = g_cfg.interior_x;
  int width = g_cfg.render_width;
  config_set_mem("t.half", "0,5");
  int comma = config_int("t.half", 7);
  // The locale belongs to the whole process, so the results are held in locals and "C" is put back
  // before they are compared.
  std::setlocale(LC_NUMERIC, "C");
#ifndef _WIN32
  unsetenv("LOCPATH");
#endif
  EXPECT_EQ(draw, 2.5f) << chosen;
  EXPECT_EQ(x, -0.75f);
  EXPECT_EQ(width, 1920);
  EXPECT_EQ(comma, 0);
}

TEST_F(ConfigTest, NumbersAreReadAsAtofReadsThemInTheCLocale) {
  // The leading number after white space, decimal or hexadecimal, or inf / nan;
  // the double is then narrowed to float.
  const double inf = HUGE_VAL, nan = std::numeric_limits<double>::quiet_NaN();
  // Expected values are written as doubles and narrowed in the loop. So 16777217, which is 2^24 +
  // 1, becomes 16777216; 1e-46 is too small for a float and becomes 0; and "-0x" gives minus zero,
  // since only "-0" is a number and the x is left over.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"", 0}, {" ", 0}, {"1", 1}, {"  42", 42}, {"\t-3.5", -3.5}, {"\v7", 7}, {"\f8", 8},
      {"+.5", 0.5}, {"-.5e1", -5}, {"1e", 1}, {"1e+", 1}, {"1e-2x", 0.01}, {"00012", 12},
      {"1_000", 1}, {"1,5", 1}, {"..1", 0}, {"1.2.3", 1.2}, {"--1", 0}, {"+-1", 0}, {"- 1", 0},
      {"-x", 0}, {"-0", -0.0}, {"-0x", -0.0}, {"-0xg", -0.0},
      {"0x1p4", 16}, {"0X1.8P1", 3}, {"0x", 0}, {"0xg", 0}, {"0x.8", 0.5}, {"-0x10", -16},
      {"inf", inf}, {"-Infinity", -inf}, {"infin", inf}, {"nan", nan}, {"NaN(123)", nan}, {"nanx", nan},
      {"1e400", inf}, {"-1e400", -inf}, {"1e-400", 0}, {"-1e-400", -0.0},
      {"123456789012345678901234567890", 123456789012345678901234567890.0}, {"1e38", 1e38},
      {"3.5e38", inf},  // beyond float
      {"0x1p-2000", 0}, {"0x1p2000", inf}, {"0.0000001e-320", 0}, {"1e-46", 0},
      {"2147483647", 2147483648.0}, {"16777217", 16777216.0},
  };
  for (const auto& c : cases) {
    float got = config_number(c.text);
    // A NaN is not equal even to itself, so it needs its own test.
    if (std::isnan(c.value))
      EXPECT_TRUE(std::isnan(got)) << '"' << c.text << '"';
    else
      EXPECT_EQ(got, float(c.value)) << '"' << c.text << '"';
    // 0.0 and -0.0 compare equal, so the sign is checked apart; otherwise "-0" read as plain 0
    // would pass.
    EXPECT_EQ(std::signbit(got), std::signbit(c.value)) << '"' << c.text << '"';
  }
  // A plain cast of NaN or of a float outside the int range is undefined in C++, so
  // config_truncate has to settle these itself: NaN gives 0 and 3e9 stops at the top of the range.
  EXPECT_EQ(config_truncate(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(config_truncate(3e9f), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so the lowest value has no
  // plain int literal.
  EXPECT_EQ(config_truncate(-3e9f), -2147483647 - 1);
  EXPECT_EQ(config_truncate(-2.9f), -2);
}

// --- on-demand reads ---

TEST_F(ConfigTest, OnDemandReadsTakeTheStoredTextOrTheFallback) {
  load("[video]\nmenu_ssaa=\nhud_style=1.9\n[t]\nneg=-2.7\nword=abc\n");
  EXPECT_EQ(config_int("video.menu_ssaa", 5), 5);  // empty: fallback
  EXPECT_EQ(config_str("video.menu_ssaa", "x"), "");  // empty stays empty
  EXPECT_EQ(config_int("video.hud_style", 0), 1);
  EXPECT_EQ(config_int("t.neg", 0), -2);
  // Text that is present but holds no number reads as 0; the fallback is for an empty or absent
  // value.
  EXPECT_EQ(config_int("t.word", 4), 0);
  EXPECT_EQ(config_int("t.absent", 4), 4);
  EXPECT_EQ(config_str("t.absent", "fb"), "fb");
  EXPECT_EQ(config_int("video.hud", 9), 2);             // the built-in value wins
  EXPECT_EQ(config_str("wheel.steer_axis", "q"), "x");  // likewise
  EXPECT_EQ(config_str("wheel.gas_pedal", "auto"), "auto");  // not in the built-in text
  EXPECT_EQ(config_str("Video.hud", "none"), "none");        // names are case-sensitive
}

TEST_F(ConfigTest, ParseRules) {
  // Fed straight to the parser, without the built-in text beneath, so what the map holds
  // afterwards comes from these lines alone.
  std::istringstream in(
      "top=1\n"
      "  [ sec ]  ; header comment\n"
      "\tkey\t=\t value \t\r\n"
      "cut=a;b\n"
      "noequals\n"
      "dup=1\n"
      "dup=2\n"
      "path = C:\\a=b\n"
      "[open\n"
      "k=v\n"
      "[x]y]\n"
      "z=1\n"
      "; key=ignored\n"
      "=bare\n");
  parse_ini(in);
  // A line before any header belongs to the section with the empty name, hence the key that starts
  // with a dot.
  EXPECT_EQ(config_str(".top", "-"), "1");
  EXPECT_EQ(config_str("sec.key", "-"), "value");
  EXPECT_EQ(config_str("sec.cut", "-"), "a");
  EXPECT_EQ(config_str("sec.noequals", "-"), "-");
  EXPECT_EQ(config_str("sec.dup", "-"), "2");
  // The first '=' ends the key, and later ones belong to the value.
  EXPECT_EQ(config_str("sec.path", "-"), "C:\\a=b");
  // A header without its closing bracket still opens a section, and "[x]y]" ends at the first
  // bracket, naming x.
  EXPECT_EQ(config_str("open.k", "-"), "v");
  EXPECT_EQ(config_str("x.z", "-"), "1");
  // Everything from ';' on is dropped, so the commented line leaves no key, not even an oddly
  // spaced one.
  EXPECT_EQ(config_str("x. key", "-"), "-");
  EXPECT_EQ(config_str("x.", "-"), "bare");
}

TEST_F(ConfigTest, MapKeepsEntriesAcrossLoads) {
  // An entry that neither the built-in text nor the file names. Loads write over the map and do
  // not clear it, so a line taken out of the file does not by itself take its entry away.
  config_set_mem("custom.entry", "kept");
  load("[video]\nrender_width=1000\n");
  EXPECT_EQ(config_str("custom.entry", ""), "kept");
  load("[video]\nrender_width=1001\n");
  EXPECT_EQ(config_str("custom.entry", ""), "kept");
  EXPECT_EQ(g_cfg.render_width, 1001);
}

TEST_F(ConfigTest, DefaultsComeFromTheBuiltInTextOnly) {
  load("[video]\nhud=0\n");
  // One key is changed by the file and another in memory; config_default must report neither
  // change.
  config_set_mem("input.d_l2", "key.Q");
  EXPECT_EQ(config_default("video.hud"), "2");
  EXPECT_EQ(config_default("input.d_l2"), "key.E");
  EXPECT_EQ(config_default("game.disc"), "");
  EXPECT_EQ(config_default("input.gas"), "pad.rt|pad.ry+");
  EXPECT_EQ(config_default("wheel.button_0"), "");  // not in the text
  EXPECT_EQ(config_default("video.nothing"), "");
  EXPECT_EQ(config_str("video.hud", ""), "0");
}

TEST_F(ConfigTest, SetMemLeavesTheFileAlone) {
  const std::string text = "[video]\nhud=2\n";
  load(text);
  // Only the map is changed, so the value is gone at the next start unless config_set writes it as
  // well.
  config_set_mem("video.hud", "1");
  EXPECT_EQ(config_int("video.hud", 0), 1);
  EXPECT_EQ(read_file("case.ini"), text);
}

// --- migration of old wheel bindings ---

const char kOldInput[] =
    "[input]\n"
    "d_cross=pad.a|key.Z\nd_circle=pad.b|key.X\nd_square=pad.x|key.A\nd_triangle=pad.y|key.S\n"
    "d_l1=pad.lb|key.Q\nd_r1=pad.rb|key.W\nd_l3=pad.ls\nd_r3=pad.rs\n"
    "d_select=pad.back|key.BACKSPACE\nd_start=pad.start|key.ENTER\n"
    "d_up=pad.dpup|key.UP\nd_down=pad.dpdown|key.DOWN\nd_left=\nd_right=pad.dpright\n";

TEST_F(ConfigTest, OldBindingsGetTheHatAndTheLegacyWheelButtons) {
  // These bindings name no wheel, which is what sets the migration off. The hat is added after a
  // '|' to what is there; d_left is empty, so it gets the hat alone, with no stray '|' before it.
  load(kOldInput);
  EXPECT_EQ(config_str("input.d_up", ""), "pad.dpup|key.UP|wheel.hat_up");
  EXPECT_EQ(config_str("input.d_down", ""), "pad.dpdown|key.DOWN|wheel.hat_down");
  EXPECT_EQ(config_str("input.d_left", ""), "wheel.hat_left");
  EXPECT_EQ(config_str("input.d_right", ""), "pad.dpright|wheel.hat_right");
  EXPECT_EQ(config_str("input.d_cross", ""), "pad.a|key.Z");
  // The buttons are not numbered in the pad's order: 1 is x and 2 is b, and 4 is the right
  // shoulder with 5 the left.
  const struct {
    const char* key;
    const char* value;
  } buttons[] = {{"wheel.button_0", "a"},  {"wheel.button_1", "x"},     {"wheel.button_2", "b"},
                 {"wheel.button_3", "y"},  {"wheel.button_4", "rb"},    {"wheel.button_5", "lb"},
                 {"wheel.button_8", "back"}, {"wheel.button_9", "start"}, {"wheel.button_10", "rs"},
                 {"wheel.button_11", "ls"}};
  for (const auto& b : buttons) EXPECT_EQ(config_str(b.key, "-"), b.value) << b.key;
  // The "-" is the fallback, so these two must have no entry at all, which an empty one would not
  // satisfy.
  EXPECT_EQ(config_str("wheel.button_6", "-"), "-");
  EXPECT_EQ(config_str("wheel.button_7", "-"), "-");
  EXPECT_EQ(read_file("case.ini"), kOldInput);  // memory only
}

TEST_F(ConfigTest, OldFileWithItsOwnWheelButtonsKeepsThem) {
  // The two steps are decided apart. One wheel button of the player's own holds back the whole set
  // of legacy buttons, not just button_3, while the hat is still added to the directions.
  load(std::string(kOldInput) + "[wheel]\nbutton_3=start\n");
  EXPECT_EQ(config_str("wheel.button_3", ""), "start");
  EXPECT_EQ(config_str("wheel.button_0", "-"), "-");
  EXPECT_EQ(config_str("input.d_up", ""), "pad.dpup|key.UP|wheel.hat_up");
}

TEST_F(ConfigTest, EmptyWheelButtonDoesNotCountAsSet) {
  // An empty value counts as not set, so the legacy buttons are still filled in.
  load(std::string(kOldInput) + "[wheel]\nbutton_12=\n");
  EXPECT_EQ(config_str("wheel.button_0", "-"), "a");
}

TEST_F(ConfigTest, BindingsThatNameTheWheelAreNotMigrated) {
  // kOldInput ends inside [input], so the added line is one more input binding. A single mention
  // of the wheel there stops both the hat and the buttons.
  load(std::string(kOldInput) + "steer=wheel.x\n");
  EXPECT_EQ(config_str("input.d_up", ""), "pad.dpup|key.UP");
  EXPECT_EQ(config_str("wheel.button_0", "-"), "-");
  // Without the reset the bindings loaded above would still be in the map beside the built-in
  // ones.
  config_reset_for_tests();
  load("");  // the built-in bindings already name the wheel
  EXPECT_EQ(config_str("input.d_up", ""), "pad.dpup|key.UP|wheel.hat_up");
  EXPECT_EQ(config_str("wheel.button_0", "-"), "-");
}

// --- writing one key ---

struct RewriteCase {
  const char* name;
  // The whole file before and after, so a row also proves that no other line was changed.
  const char* before;
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

TEST_F(ConfigTest, SetRewritesOneLineInPlace) {
  // A comment stays in its column by padding: "vibration=100" and 12 blanks end at column 25, as
  // do "vibration=50" and 13. In the second row the ';' stood at column 6, but "a=123456789" takes
  // 11, so one blank is left. With a key or section given twice, the line changed is the last,
  // which is the one the reader takes. A new key follows the last line of its section that is not
  // blank, and carriage returns go from the whole file.
  const RewriteCase cases[] = {
      {"comment keeps its column", "[input]\nvibration=100            ; rumble strength in percent (0 = off)\n",
       "input", "vibration", "50",
       "[input]\nvibration=50             ; rumble strength in percent (0 = off)\n"},
      {"a long value leaves one blank", "[game]\na=1   ; note\n", "game", "a", "123456789",
       "[game]\na=123456789 ; note\n"},
      {"indented line", "  [ game ]  \n  a = 1 ; x\n", "game", "a", "2", "  [ game ]  \na=2     ; x\n"},
      {"no comment", "[game]\na=1\nb=2\n", "game", "b", "", "[game]\na=1\nb=\n"},
      {"missing section appended", "[game]\ndisc=\n", "launcher", "disc_rejected", "x.cue",
       "[game]\ndisc=\n\n[launcher]\ndisc_rejected=x.cue\n"},
      {"no second blank line", "[game]\ndisc=\n\n", "launcher", "k", "v", "[game]\ndisc=\n\n[launcher]\nk=v\n"},
      {"empty file", "", "launcher", "k", "v", "[launcher]\nk=v\n"},
      {"missing key after the last line of its section", "[game]\na=1\n; note\n\n[video]\nb=2\n", "game",
       "c", "3", "[game]\na=1\n; note\nc=3\n\n[video]\nb=2\n"},
      {"section of blank lines", "[game]\n\n\n[video]\n", "game", "a", "1", "[game]\na=1\n\n\n[video]\n"},
      {"key twice: the last", "[game]\na=1\na=2\n", "game", "a", "3", "[game]\na=1\na=3\n"},
      {"section twice: the line the reader takes", "[game]\na=1\n[video]\n[game]\na=2\n", "game", "a", "9",
       "[game]\na=1\n[video]\n[game]\na=9\n"},
      {"section twice: new key in the last copy", "[game]\na=1\n[video]\n[game]\nb=2\n[x]\n", "game", "c",
       "3", "[game]\na=1\n[video]\n[game]\nb=2\nc=3\n[x]\n"},
      {"dotted names meet", "[a]\n[a.b]\nc=1\n", "a", "b.c", "2", "[a]\n[a.b]\nc=2\n"},
      {"lines before any header", "k=1\n[game]\n", "", "j", "2", "k=1\nj=2\n[game]\n"},
      {"another section's key", "[video]\nhud=2\n[game]\n", "game", "hud", "1", "[video]\nhud=2\n[game]\nhud=1\n"},
      {"commented-out key", "[game]\n;a=1\n", "game", "a", "2", "[game]\n;a=1\na=2\n"},
      {"carriage returns dropped", "[game]\r\na=1   ; c\r\nb=2\r\n", "game", "b", "3", "[game]\na=1   ; c\nb=3\n"},
      {"last line without a line feed", "[game]\na=1", "game", "a", "2", "[game]\na=2\n"},
      {"values with = and spaces", "[game]\ndisc=old\n", "game", "disc", "C:\\My Games\\a=b.cue",
       "[game]\ndisc=C:\\My Games\\a=b.cue\n"},
  };
  for (const RewriteCase& c : cases) {
    config_reset_for_tests();
    // Written but not loaded, so config_set changes just the one line. A file that was loaded
    // without the built-in sections is written out whole instead, as later tests show.
    write_file("set.ini", c.before);
    EXPECT_TRUE(config_set("set.ini", c.section, c.key, c.value)) << c.name;
    EXPECT_EQ(read_file("set.ini"), c.after) << c.name;
    // A successful set also updates the map, under the joined name; that is why key b.c of [a] and
    // key c of [a.b] are the same setting.
    EXPECT_EQ(config_str((std::string(c.section) + "." + c.key).c_str(), "?"), c.value) << c.name;
    EXPECT_FALSE(fs::exists("set.ini.tmp")) << c.name;
  }
}

TEST_F(ConfigTest, SetInAFileWithASectionTwiceReadsBackAfterARestart) {
  // A hand edit left [video] twice; the reader lets the later copy win.
  write_file("twice.ini", "[video]\nfullscreen=1\n\n[game]\ndisc=\n\n[video]\nfullscreen=0\n");
  config_load("twice.ini");
  // Makes sure the later copy is the one in force. If it were not, a set that changed the first
  // copy would pass below without proving anything.
  ASSERT_EQ(config_str("video.fullscreen", "?"), "0");
  ASSERT_TRUE(config_set("twice.ini", "video", "fullscreen", "1"));
  // The next start reads the file afresh.
  config_reset_for_tests();
  config_load("twice.ini");
  EXPECT_EQ(config_str("video.fullscreen", "?"), "1");
  // The section between the two copies must come through the write.
  EXPECT_EQ(config_str("game.disc", "?"), "");
}

TEST_F(ConfigTest, SetOnAMissingFileCreatesIt) {
  // With no load of this path beforehand, the new file holds the one setting only, not the
  // built-in text.
  std::remove("new.ini");
  EXPECT_TRUE(config_set("new.ini", "video", "fullscreen", "1"));
  EXPECT_EQ(read_file("new.ini"), "[video]\nfullscreen=1\n");
}

TEST_F(ConfigTest, SetOnTheBuiltInFileChangesOnlyThatLine) {
  std::remove("full.ini");
  config_load("full.ini");
  ASSERT_TRUE(config_set("full.ini", "input", "vibration", "50"));
  std::string expected = config_default_text();
  // One blank more makes up for the shorter number, so the comment keeps its column.
  const std::string from = "\nvibration=100            ;", to = "\nvibration=50             ;";
  expected.replace(expected.find(from), from.size(), to);
  EXPECT_EQ(read_file("full.ini"), expected);
  EXPECT_EQ(config_int("input.vibration", 0), 50);
  EXPECT_EQ(g_cfg.vibration, 100);  // the record follows at the next load
  config_load("full.ini");
  EXPECT_EQ(g_cfg.vibration, 50);
}

// --- mended faults ---

TEST_F(ConfigTest, UnreadableFileIsNeverReplacedByTheDefaults) {
  fs::remove_all("locked.ini");
  // A folder under the settings file's name: the path exists, yet cannot be read as a file. It
  // must not be taken for a missing file, which would be written anew.
  fs::create_directory("locked.ini");
  write_file("locked.ini/inside.txt", "player data");
  // Moves render_width off its default, so that 2560 after the failed load shows the defaults were
  // applied and not merely left standing.
  load("[video]\nrender_width=1111\n", "other.ini");
  config_load("locked.ini");
  EXPECT_TRUE(fs::is_directory("locked.ini"));
  EXPECT_EQ(read_file("locked.ini/inside.txt"), "player data");
  EXPECT_FALSE(fs::exists("locked.ini.tmp"));
  EXPECT_TRUE(log_has("settings: cannot read locked.ini")) << last_log_line();
  EXPECT_EQ(g_cfg.render_width, 2560);  // the built-in text was parsed over the earlier value

  EXPECT_FALSE(config_set("locked.ini", "video", "fullscreen", "1"));
  EXPECT_TRUE(fs::is_directory("locked.ini"));
  EXPECT_TRUE(log_has("video.fullscreen not written: cannot read locked.ini")) << last_log_line();
  // The built-in 0, neither the refused "1" nor the fallback 7: a failed set must leave the map as
  // it was.
  EXPECT_EQ(config_int("video.fullscreen", 7), 0);
  fs::remove_all("locked.ini");
}

TEST_F(ConfigTest, FileThatCannotBeCreatedLeavesTheDefaultsInForce) {
  // The parent folder is missing. The load must not make it, and must still bring the built-in
  // values into force.
  config_load("no-such-folder/tarecomp.ini");
  EXPECT_FALSE(fs::exists("no-such-folder"));
  EXPECT_TRUE(log_has("settings: cannot create no-such-folder/tarecomp.ini")) << last_log_line();
  EXPECT_EQ(g_cfg.render_width, 2560);
  EXPECT_EQ(config_int("input.vibration", 0), 100);
}

// A setting that cannot be written (its folder is gone) is said in the one
// box, which names the settings file; the next failure of the run says nothing.
TEST_F(ConfigTest, ASettingThatCannotBeWrittenShowsTheBox) {
  // The box is shown once a run, and that memory is global. It is cleared here in case an earlier
  // test used it up, and again below so that later tests can still see theirs.
  rt_player_files_reset_for_tests();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(config_set("no-such-folder/tarecomp.ini", "video", "fullscreen", "1"));
  EXPECT_FALSE(config_set("no-such-folder/tarecomp.ini", "video", "fullscreen", "0"));
  const std::string err = ::testing::internal::GetCapturedStderr();
  rt_player_files_reset_for_tests();
  size_t boxes = 0;
  // Counts the places where the prefix occurs; searching on from at + 1 keeps it from finding the
  // same one again.
  for (size_t at = err.find("error: "); at != std::string::npos; at = err.find("error: ", at + 1)) ++boxes;
  EXPECT_EQ(boxes, 1u) << err;
  // Ends at the opening bracket because the reason that follows comes from the system and may
  // differ.
  EXPECT_NE(err.find("error: Your settings could not be saved:\nno-such-folder/tarecomp.ini\n("), std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists("no-such-folder"));
}

#ifndef _WIN32
// A settings file whose name leaves no room for its temporary's longer name
// (the system's limit on one name), so the temporary cannot be made while
// the file itself reads as usual.
std::string name_without_room(const std::string& stem) {
  // Gives 250 + 4 = 254 characters, just inside the usual limit of 255, while a temporary adds 21
  // more: a dot, 16 digits and .tmp. The stem must not be longer than 250, or the unsigned
  // subtraction wraps to a huge count.
  return stem + std::string(250 - stem.size(), 'x') + ".ini";
}
#endif

// The built-in text with one line's value changed, its comment's column kept.
std::string built_in_with(const std::string& line_start, const std::string& old_value, const std::string& value) {
  std::string text = config_default_text();
  // The leading line feed ties the match to the start of a line, so "check=" cannot match the end
  // of a longer key. The very first line of the text cannot be found this way.
  const std::string from = "\n" + line_start + old_value;
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // EXPECT does not end the function, so it returns here before npos is used as a position.
  if (at == std::string::npos) return text;
  // A comment's ';' stays where it was when the value is no longer.
  size_t end = text.find('\n', at + 1);
  std::string line = text.substr(at + 1, end - at - 1);
  size_t semi = line.find(';');
  std::string now = line_start + value;
  // Pads up to the old column of the ';', or leaves one blank once the new value reaches it. The
  // comparison comes first because semi - now.size() is unsigned and would wrap.
  if (semi != std::string::npos) now += std::string(semi > now.size() ? semi - now.size() : 1, ' ') + line.substr(semi);
  text.replace(at + 1, end - at - 1, now);
  return text;
}

TEST_F(ConfigTest, ASettingsFileLeftWithoutItsSectionsIsWrittenAgainWhenThereIsRoom) {
  // The start on a full disk could not write the file; the next write,
  // with room again, writes the whole built-in text with the one setting.
  fs::remove_all("room");
  // The folder is missing, so the file cannot be created, but the path now counts as loaded. That
  // is what makes the later set write the whole text and not a single section.
  config_load("room/tarecomp.ini");
  EXPECT_FALSE(fs::exists("room/tarecomp.ini"));
  fs::create_directory("room");
  ASSERT_TRUE(config_set("room/tarecomp.ini", "video", "fullscreen", "1"));
  EXPECT_EQ(read_file("room/tarecomp.ini"), built_in_with("fullscreen=", "0", "1"));
  fs::remove_all("room");

  // The two lines such a write left before: the player's values kept, the
  // setting of its own section too, and the [update] the README names back.
  load("[game]\ndisc=C:\\Games\\Torvi.cue\n[launcher]\ndisc_rejected=bad.cue\n", "two.ini");
  ASSERT_TRUE(config_set("two.ini", "update", "check", "0"));
  std::string expected = built_in_with("check=", "1", "0");
  // 7 is the length of "\ndisc=\n". The player's value goes into the built-in line, in its place.
  expected.replace(expected.find("\ndisc=\n"), 7, "\ndisc=C:\\Games\\Torvi.cue\n");
  // [launcher] is not a built-in section, so it goes at the end, after one blank line; a line feed
  // is added only if the text does not already end in one.
  if (expected.size() < 2 || expected.substr(expected.size() - 2) != "\n\n") expected += "\n";
  expected += "[launcher]\ndisc_rejected=bad.cue\n";
  EXPECT_EQ(read_file("two.ini"), expected);
  config_reset_for_tests();
  config_load("two.ini");
  EXPECT_EQ(config_str("game.disc", ""), "C:\\Games\\Torvi.cue");
  EXPECT_EQ(config_int("update.check", 1), 0);
  // A whole file is written in place as before.
  ASSERT_TRUE(config_set("two.ini", "update", "check", "1"));
  // The file now has its sections, so only the check line changes. 8 is the length of "\ncheck=0".
  EXPECT_EQ(read_file("two.ini"), expected.replace(expected.find("\ncheck=0"), 8, "\ncheck=1"));
}

TEST_F(ConfigTest, FailedTemporaryLeavesFileAndMapUnchanged) {
#ifdef _WIN32
  GTEST_SKIP() << "needs names longer than a Windows path";
#else
  const std::string text = "[video]\nfullscreen=0\n";
  const std::string busy = name_without_room("busy");
  // Reading needs no temporary, so the long name loads normally and only the write below fails.
  load(text, busy);
  EXPECT_FALSE(config_set(busy, "video", "fullscreen", "1"));
  EXPECT_EQ(read_file(busy), text);
  // The map must not run ahead of the file: were it changed before the write succeeded, the game
  // would use a value that is gone at the next start.
  EXPECT_EQ(config_int("video.fullscreen", 9), 0);
  EXPECT_TRUE(log_has("settings: cannot write " + busy)) << last_log_line();
  // The same contents under a short name can be written, which shows that the name alone caused
  // the failure. This path was not the one loaded, so the file keeps its two lines.
  fs::rename(busy, "busy.ini");
  EXPECT_TRUE(config_set("busy.ini", "video", "fullscreen", "1"));
  EXPECT_EQ(read_file("busy.ini"), "[video]\nfullscreen=1\n");
#endif
}

TEST_F(ConfigTest, FailedCreationOfTheDefaultsLeavesNothingBehind) {
#ifdef _WIN32
  GTEST_SKIP() << "needs names longer than a Windows path";
#else
  // The built-in text is also written by way of a temporary, so a name the system allows for the
  // file itself still fails here.
  const std::string name = name_without_room("nocreate");
  std::remove(name.c_str());
  config_load(name);
  EXPECT_FALSE(fs::exists(name));
  EXPECT_TRUE(log_has("settings: cannot create " + name)) << last_log_line();
  EXPECT_EQ(g_cfg.vibration, 100);
#endif
}

TEST_F(ConfigTest, APlantedTemporaryLinkRedirectsNothing) {
  const std::string text = "[video]\nfullscreen=0\n";
  load(text, "planted.ini");
  // The unnamed stream closes at the end of the statement, so the text is on disk before the link
  // is made.
  std::ofstream("planted_victim.txt") << "not the settings";
  std::error_code ec;
  // The error code form does not throw, whether or not an earlier run left a link.
  fs::remove("planted.ini.tmp", ec);
  // The link sits at the plain name with .tmp added. A writer that opened that name would follow
  // the link and overwrite the other file.
  fs::create_symlink("planted_victim.txt", "planted.ini.tmp", ec);
  // Making a link can be refused, as on Windows without the right to do so; the test then has
  // nothing to check.
  if (ec) GTEST_SKIP() << "no links here";
  EXPECT_TRUE(config_set("planted.ini", "video", "fullscreen", "1"));
  // The loaded file lacked the built-in sections: written again with them.
  EXPECT_EQ(read_file("planted.ini"), built_in_with("fullscreen=", "0", "1"));
  EXPECT_EQ(read_file("planted_victim.txt"), "not the settings");
  fs::remove("planted.ini.tmp");
  fs::remove("planted_victim.txt");
}

TEST_F(ConfigTest, ValuesThatWouldBeMisreadAreRefused) {
  // Each row would read back as something other than what was set. A line break would let the
  // first value bring in unlock_all=0 as a setting of its own; key "disc=x" would read back as
  // disc with the value "x=y"; a ']' would end the section's name early; and a key that starts
  // with '[' would be read as a header.
  const std::string text = "[game]\ndisc=old.cue\n";
  const struct {
    const char* section;
    const char* key;
    const char* value;
    const char* reason;
  } cases[] = {
      {"game", "disc", "a.cue\n[game]\nunlock_all=0", "game.disc not written: the value holds a line break"},
      {"game", "disc", "a.cue\rb", "the value holds a line break"},
      {"game", "disc", "C:\\x;y.cue", "game.disc not written: a ';' in the value would cut it when read back"},
      {"game", "disc=x", "y", "the key name cannot be written"},
      {"game", "a\nb", "y", "the key name cannot be written"},
      {"ga]me", "disc", "y", "the section name cannot be written"},
      {"game\n", "disc", "y", "the section name cannot be written"},
      {"game", "disc", " a.cue", "blanks at an end would be lost when read back"},
      {"game", "disc ", "a.cue", "blanks at an end would be lost when read back"},
      {"game", "[disc", "y", "the key name cannot be written"},
  };
  for (const auto& c : cases) {
    config_reset_for_tests();
    load(text, "refuse.ini");
    EXPECT_FALSE(config_set("refuse.ini", c.section, c.key, c.value)) << c.value;
    // The value is judged before anything is written, so neither the file nor the map may change,
    // and the log must give the reason for this row.
    EXPECT_EQ(read_file("refuse.ini"), text) << c.value;
    EXPECT_EQ(config_str("game.disc", ""), "old.cue");
    EXPECT_TRUE(log_has(c.reason)) << last_log_line();
  }
}

}  // namespace
