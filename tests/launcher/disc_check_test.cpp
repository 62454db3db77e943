// The disc-image check: the cue sheet's track lines, the verdicts and the
// start-up's two questions.
#include "launcher_kit.h"

#include "settings/config.h"
#include "runtime/disc.h"
#include "runtime/mem.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

using namespace launcher;
using lkit::Scratch;

namespace {

// The game's box and --prepare begin with the same sentences.
const std::wstring kNotTheDisc = L"This disc image isn't Torvi Ancala (USA), KVUS-70813.";
const std::wstring kNotASheet = L"This file is not a disc image's .cue sheet or a .chd.";

struct Checked {
  DiscState d;
  std::vector<std::string> asked;
};

// Checks a sheet of `text` in `s` whose track files exist unless named in `missing`.
Checked check_sheet(const Scratch& s, const std::string& text, std::set<std::string> missing = {}) {
  Checked c;
  c.d.disc = s.write("game.cue", text);
  check_disc(c.d, [&](const std::string& p) {
    c.asked.push_back(p);
    return !missing.count(p);
  });
  return c;
}

TEST(DiscCheck, TrackLinesOfTheSheet) {
  Scratch s;
  lkit::fresh_settings(s);
  const std::string dir = (s.dir / "").string();  // with its separator
  struct Case {
    const char* what;
    std::string sheet;
    std::vector<std::string> asked;  // the track paths tested, in order
  } cases[] = {
      {"byte-order mark before the keyword", "\xEF\xBB\xBF" "FILE \"a.bin\" BINARY\n", {dir + "a.bin"}},
      {"keyword in lower case, tab after it", "file\t\"a.bin\" BINARY\n", {dir + "a.bin"}},
      {"indented track line", "  \tFILE \"a.bin\" BINARY\n", {dir + "a.bin"}},
      {"quoted name with spaces", "FILE \"my track.bin\" BINARY\n", {dir + "my track.bin"}},
      {"unquoted name ends at a space", "FILE my track.bin BINARY\n", {dir + "my"}},
      {"carriage return ends an unquoted name", "FILE a.bin\r\n", {dir + "a.bin"}},
      {"carriage return after a quoted name", "FILE \"a.bin\" BINARY\r\nTRACK 01 MODE2/2352\r\n", {dir + "a.bin"}},
      {"a line without a closing quote is passed over", "FILE \"a.bin BINARY\nFILE \"b.bin\" BINARY\n", {dir + "b.bin"}},
      // The line is read in 1,023-byte pieces; none of the long line's pieces is a track line.
      {"a 5,000-byte line", "FILE \"" + std::string(5000, 'x') + "\" BINARY\nFILE \"b.bin\" BINARY\n", {dir + "b.bin"}},
  };
  for (const Case& c : cases) {
    Checked r = check_sheet(s, c.sheet);
    EXPECT_EQ(r.asked, c.asked) << c.what;
    // Complete, but the tracks are not really there: not the supported disc.
    EXPECT_EQ(r.d.state, kDiscUnusable) << c.what;
    EXPECT_EQ(r.d.msg, kNotTheDisc) << c.what;
  }
}

TEST(DiscCheck, SheetsThatAreNotSheets) {
  Scratch s;
  lkit::fresh_settings(s);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"keyword followed by a quote", "FILE\"a.bin\" BINARY\n"},
      {"keyword inside a word", "FILES \"a.bin\"\nPROFILE \"a.bin\"\n"},
      {"no track line", "TRACK 01 MODE2/2352\n  INDEX 01 00:00:00\n"},
      {"binary bytes", std::string("\0\x01\x02\xFF\0FILE", 10) + std::string(3000, '\x7F')},
  };
  for (const Case& c : cases) {
    Checked r = check_sheet(s, c.bytes);
    EXPECT_TRUE(r.asked.empty()) << c.what;
    EXPECT_EQ(r.d.state, kDiscUnusable) << c.what;
    EXPECT_EQ(r.d.msg, kNotASheet) << c.what;
  }
}

TEST(DiscCheck, BigFileIsNotReadAsASheet) {
  Scratch s;
  lkit::fresh_settings(s);
  // A raw track chosen through "All files": over 1 MiB, and every line a track line.
  std::string text;
  while (text.size() <= (1u << 20)) text += "FILE \"a.bin\" BINARY\n";
  Checked r = check_sheet(s, text);
  EXPECT_TRUE(r.asked.empty());
  EXPECT_EQ(r.d.msg, kNotASheet);
  // Exactly 1 MiB is still a sheet.
  text.resize(1u << 20);
  r = check_sheet(s, text);
  EXPECT_EQ(r.asked.size(), size_t(1 << 20) / 20 + 1);  // 20-byte lines, the last one cut
}

TEST(DiscCheck, FirstMissingTrackIsNamedAsWritten) {
  Scratch s;
  lkit::fresh_settings(s);
  const std::string dir = (s.dir / "").string();  // with its separator
  Checked r = check_sheet(s, "FILE \"ok.bin\" BINARY\nFILE \"t 2.bin\" BINARY\nFILE \"t3.bin\" BINARY\n",
                          {dir + "t 2.bin", dir + "t3.bin"});
  EXPECT_EQ(r.asked, (std::vector<std::string>{dir + "ok.bin", dir + "t 2.bin"}));  // t3 is not tested
  EXPECT_EQ(r.d.state, kDiscUnusable);
  EXPECT_EQ(r.d.msg, L"The .cue lists t 2.bin, which isn't beside it.");
  EXPECT_EQ(r.d.detail, widen_ansi(r.d.disc));
}

TEST(DiscCheck, NameWithoutFolderIsRelative) {
  Scratch s;
  lkit::fresh_settings(s);
  s.write("rel.cue", "FILE \"a.bin\" BINARY\n");
  auto here = std::filesystem::current_path();
  std::filesystem::current_path(s.dir);
  DiscState d;
  d.disc = "rel.cue";
  std::vector<std::string> asked;
  check_disc(d, [&](const std::string& p) {
    asked.push_back(p);
    return false;
  });
  std::filesystem::current_path(here);
  // Asked by its whole path: the answer does not hang on the current folder.
  EXPECT_EQ(asked, std::vector<std::string>{(s.dir / "a.bin").string()});
  EXPECT_EQ(d.msg, L"The .cue lists a.bin, which isn't beside it.");
}

TEST(DiscCheck, ARefusedTrackNameIsNeverLookedUp) {
  Scratch s;
  lkit::fresh_settings(s);
  // Names the disc's reader refuses: a drive, a climb out of the sheet's
  // folder, a network share (whose look-up would open a connection to the
  // host), a root, a device.
  const char* const refused[] = {"C:\\Windows\\win.ini", "..\\..\\..\\x\\secret.bin", "\\\\host\\share\\u.bin",
                                 "//host/share/u.bin", "/etc/passwd", "sub/../../a.bin", "COM\xC2\xB9.bin", "CONIN$"};
  for (const char* name : refused) {
    Checked r = check_sheet(s, std::string("FILE \"") + name + "\" BINARY\nFILE \"b.bin\" BINARY\n");
    EXPECT_TRUE(r.asked.empty()) << name;
    EXPECT_EQ(r.d.state, kDiscUnusable) << name;
    EXPECT_EQ(r.d.msg, widen_ansi(disc_track_missing(name))) << name;
  }
}

TEST(DiscCheck, Verdicts) {
  Scratch s;
  lkit::fresh_settings(s);
  auto never = [](const std::string&) -> bool {
    ADD_FAILURE() << "no track should be tested";
    return false;
  };
  DiscState d;
  check_disc(d, never);
  EXPECT_EQ(d.state, kDiscNone);
  EXPECT_EQ(d.msg, L"A .cue with its .bin beside it, or a .chd.");
  EXPECT_EQ(d.detail, L"Pick it with Choose image..., or drop it on this window.");

  d.disc = s.path("gone.cue");
  check_disc(d, never);
  EXPECT_EQ(d.state, kDiscUnusable);
  EXPECT_EQ(d.msg, L"The disc image isn't there any more.");
  EXPECT_EQ(d.detail, widen_ansi(d.disc));

  // A CHD is known by its signature, not its name: no line of it is read.
  d.disc = s.write("image.cue", std::string("MComprHD") + std::string(100, '\0') + "\nFILE \"a.bin\"\n");
  check_disc(d, never);
  EXPECT_EQ(d.msg, kNotTheDisc);

  d.disc = lkit::synthetic_image(s, "Torvi Ancala (USA)", true);
  check_disc(d, launcher_file_exists);
  EXPECT_EQ(d.state, kDiscReady);
  EXPECT_EQ(d.msg, L"Your disc image is ready. No disc is needed in the drive.");

  d.disc = lkit::synthetic_image(s, "Other", false);
  check_disc(d, launcher_file_exists);
  EXPECT_EQ(d.state, kDiscUnusable);
  EXPECT_EQ(d.msg, kNotTheDisc);
}

// The start-up's whole check runs here: a boot file of the right format that
// the start-up would refuse is refused before Play, and the check leaves the
// console's memory as it found it.
TEST(DiscCheck, BootFileTheStartUpWouldRefuse) {
  Scratch s;
  lkit::fresh_settings(s);
  std::memset(g_ram, 0xA5, kRamSize);
  DiscState d;
  d.disc = lkit::foreign_boot_image(s, "Lookalike");
  check_disc(d, launcher_file_exists);
  EXPECT_EQ(d.state, kDiscUnusable);
  EXPECT_EQ(d.msg, kNotTheDisc);

  d.disc = lkit::synthetic_image(s, "Game", true);
  check_disc(d, launcher_file_exists);
  EXPECT_EQ(d.state, kDiscReady);
  bool kept = std::all_of(g_ram, g_ram + kRamSize, [](uint8_t b) { return b == 0xA5; });
  EXPECT_TRUE(kept) << "the check left its unpacked boot program in main RAM";
}

TEST(DiscCheck, RejectedPathIsComparedByteForByte) {
  Scratch s;
  std::string ini = lkit::fresh_settings(s);
  std::string good = lkit::synthetic_image(s, "Game", true);
  auto here = std::filesystem::current_path();
  std::filesystem::current_path(s.dir);
  launcher_disc_rejected(good);  // writes the start-up's settings file in the current folder
  std::filesystem::current_path(here);
  EXPECT_EQ(config_str("launcher.disc_rejected", ""), good);

  DiscState d;
  d.disc = good;
  check_disc(d, [](const std::string&) -> bool {
    ADD_FAILURE() << "a rejected image is not read";
    return true;
  });
  EXPECT_EQ(d.state, kDiscUnusable);
  EXPECT_EQ(d.msg, kNotTheDisc);

  // Another letter case is another path: checked anew (not found where
  // names keep their case, the image itself where they do not).
  d.disc = s.path("game.cue");
  check_disc(d, launcher_file_exists);
  EXPECT_NE(d.msg, kNotTheDisc);
}

TEST(DiscCheck, SettingQuotesAreStrippedOnce) {
  EXPECT_EQ(unquote("\"C:\\a b\\game.cue\""), "C:\\a b\\game.cue");
  EXPECT_EQ(unquote("\"\"x.cue\"\""), "\"x.cue\"");
  EXPECT_EQ(unquote("\""), "\"");
  EXPECT_EQ(unquote("\"\""), "");
  EXPECT_EQ(unquote("x\""), "x\"");
}

TEST(DiscCheck, StartUpQuestion) {
  Scratch s;
  lkit::fresh_settings(s);
  std::string good = lkit::synthetic_image(s, "Game", true);
  DiscState& d = disc_state();
  d = DiscState{};
  d.msg = L"earlier";
  config_set_mem("game.disc", "");
  EXPECT_FALSE(launcher_disc_ready());
  EXPECT_EQ(d.msg, L"earlier");  // no check for an empty path

  config_set_mem("game.disc", "\"" + good + "\"");
  EXPECT_TRUE(launcher_disc_ready());
  EXPECT_EQ(d.disc, good);
  EXPECT_EQ(d.state, kDiscReady);

  config_set_mem("game.disc", "\"");
  EXPECT_FALSE(launcher_disc_ready());
  EXPECT_EQ(d.msg, L"The disc image isn't there any more.");
}

}  // namespace
