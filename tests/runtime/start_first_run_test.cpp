// What a player meets first: paths with letters beyond ASCII, the options
// read before anything is written, the data folder and the log's header.
#include "host/startup.h"
#include "main_child_kit.h"
#include "launcher/update.h"
#include "runtime/utf8_file.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using fixture::Bytes;

namespace {

// Starts the program as a child process with chosen arguments, settings and environment, then
// judges the run by its exit code, its output, its log and the files it left. Without --data a run
// keeps its files in `start`, so a test can plant tarecomp.ini there beforehand and list the
// folder afterwards. The codes expected are 0 for a good run or an answered question, 2 for bad
// options, an unusable folder or an image that is missing or unreadable, 3 for the wrong disc, and
// 1 from --prepare. The Usage tests call usage_text() directly, without a child.
size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  // Steps on by one character, so overlapping matches count too: "aa" is found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A data track without the boot file: opens, and is refused by the disc check.
Bytes data_track() { return fixture::iso_image({{"SYSTEM.CNF;1", Bytes(60, 'S')}}); }

// Two-byte UTF-8 letters with a space between them, three-byte letters, and a nested path with one
// such folder in the middle.
const char* const kFolders[] = {"Jeux \xC3\xA9 \xC3\xBC", "\xE6\x97\xA5\xE6\x9C\xAC",
                                "Users/Jos\xC3\xA9/Downloads"};

// Code 3 is the proof that the path survived: the image was opened and its contents judged. A path
// spoilt on the way would end with 2, as an image that can't be read does.
TEST_F(MainProgram, ImagesInFoldersBeyondAsciiReachTheDiscCheck) {
  for (const char* folder : kFolders) {
    std::string cue = image(folder, "Spiel \xC3\xB6", false);
    // Goes through rt_path because a plain char string given to fs::path is read in the system's
    // code page on Windows, not as UTF-8.
    fs::path chd = rt_path(cue).parent_path() / rt_path("\xE3\x83\x87\xE3\x82\xA3\xE3\x82\xB9\xE3\x82\xAF.chd");
    fixture::write_file(rt_utf8(chd), fixture::chd_zstd({{false, data_track()}}));
    for (const std::string& disc : {cue, rt_utf8(chd)}) {
      ChildRun r = run({"--disc", disc});
      EXPECT_EQ(r.code, 3) << disc << "\n" << r.err;
      std::string l = log();
      EXPECT_TRUE(has(l, "wrong disc: KVUS_708.13 not found")) << l;
      // The newline in the pattern makes the path match to its last byte, and the count of one
      // also rules out a second mention.
      EXPECT_EQ(count(l, "disc: " + disc + "\n"), 1u) << l;

      // The same path as the settings file's disc=, read as UTF-8.
      std::string ini = "[game]\ndisc=\"" + disc + "\"\n";
      fixture::write_file(rt_utf8(start / "tarecomp.ini"), Bytes(ini.begin(), ini.end()));
      // With no --disc the launcher would open, so --no-launcher is what makes the run take the
      // image from the settings.
      r = run({"--no-launcher"});
      EXPECT_EQ(r.code, 3) << disc << "\n" << r.err;
      l = log();
      EXPECT_EQ(count(l, "disc: " + disc + "\n"), 1u) << l;
      // Removed so that the next image is tested with --disc alone, with no disc= left over from
      // this one.
      fs::remove(start / "tarecomp.ini");
    }
  }
}

TEST_F(MainProgram, AGoodImageBeyondAsciiBootsWithADataFolderBeyondAscii) {
  std::string cue = image("\xE6\x97\xA5\xE6\x9C\xAC", "good");
  // The literal is split because the e after \xA9 is a hex digit and would be taken into the
  // escape.
  fs::path data = start / rt_path("donn\xC3\xA9" "es");
  ChildRun r = run({"--data", rt_utf8(data), "--disc", cue});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(has(log(data), "boot: testexe")) << log(data);
}

// The whole of standard error is compared, so nothing may come before the named option or after
// the usage. The cases cover wrong case, a bare file name, a shortened option, and a value missing
// at the end of the line.
TEST_F(MainProgram, BadOptionsAreNamedBeforeTheUsageAndNothingIsWritten) {
  // Lies inside `start`, so that creating it would show up in entries(start).
  fs::path env_data = start / "quillrun-data";
  set_env("QUILLRUN_DATA", env_data.string());
  const struct {
    std::vector<std::string> args;
    std::string named;
  } cases[] = {
      {{"--bogus"}, "unknown option: --bogus\n"},
      {{"--disc", "x.cue", "--Launcher"}, "unknown option: --Launcher\n"},
      {{"game.cue"}, "unknown option: game.cue\n"},
      {{"--no-pgxp", "-x"}, "unknown option: -x\n"},
      {{"--prepare", "--disc", "x.cue", "--dat", "d"}, "unknown option: --dat\n"},
      {{"--prepare", "--disc"}, "--disc needs a value\n"},
      {{"--data", "d", "--disc"}, "--disc needs a value\n"},
      {{"--no-launcher", "--data"}, "--data needs a value\n"},
  };
  for (const auto& c : cases) {
    ChildRun r = run(c.args);
    EXPECT_EQ(r.code, 2) << c.args.back();
    EXPECT_EQ(r.err, c.named + usage_text()) << c.args.back();
    // No settings, no log, no data folder: the run ended before any of them.
    EXPECT_TRUE(entries(start).empty()) << c.args.back() << ": " << entries(start).front();
  }
  // The variable belongs to the test process, and children of later tests would inherit it.
  unset_env("QUILLRUN_DATA");
}

// A question wins over whatever stands before it, even an unknown option: {"--bogus", "--help"}
// gives the usage with code 0, where --bogus alone gives 2.
TEST_F(MainProgram, QuestionsAboutTheProgramAreAnsweredWithCode0) {
  const std::string version = std::string("Torvi Ancala Enhanced ") + app_version() + "\n";
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--help"}, usage_text()},
      {{"-h"}, usage_text()},
      {{"--no-pgxp", "-h"}, usage_text()},
      {{"--disc", "x.cue", "--help"}, usage_text()},
      {{"--bogus", "--help"}, usage_text()},
      {{"--prepare", "--help"}, usage_text()},
      {{"--version"}, version},
      {{"--launcher", "--version"}, version},
  };
  for (const auto& c : cases) {
    ChildRun r = run(c.args);
    EXPECT_EQ(r.code, 0) << c.args.back();
    // On standard output, where `tarecomp --help | more` finds it.
    EXPECT_EQ(r.out.substr(0, c.says.size()), c.says) << c.args.back() << "\n" << r.out;
    // The usage goes to standard error only when an option was wrong.
    EXPECT_EQ(r.err, "") << c.args.back();
    // front() on an empty list would be undefined, but the streamed message is evaluated only when
    // the check fails, and then the list has an entry.
    EXPECT_TRUE(entries(start).empty()) << c.args.back() << ": " << entries(start).front();
  }
}

// Three ways to end in an error box: no image set at all, an image that isn't there, and one that
// opens but is the wrong disc.
TEST_F(MainProgram, BoxesOfTheBuildWithoutAWindowNameNoLauncherAndNoExe) {
  std::string other = image("d", "other", false);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--no-launcher"}, std::vector<std::string>{"--disc", "missing.cue"},
        std::vector<std::string>{"--disc", other}}) {
    ChildRun r = run(args);
    // An ASSERT, because substr with npos as its start would throw on the next line.
    ASSERT_NE(r.err.find("error: "), std::string::npos) << r.err;
    std::string box = r.err.substr(r.err.find("error: "));
    EXPECT_FALSE(has(box, "tarecomp.exe")) << box;
    EXPECT_FALSE(has(box, "--launcher")) << box;
    EXPECT_TRUE(has(box, "\n\nStart tarecomp with --disc and the image's path, or set disc= under [game] in "
                         "tarecomp.ini."))
        << box;
  }
}

// The same fault is worded by where the path came from: one typed for this run can't be read, one
// remembered in the settings isn't there any more.
TEST_F(MainProgram, OnlyTheSettingsImageIsNoLongerThere) {
  // Given now and naming nothing: it can't be read.
  ChildRun r = run({"--disc", "nothing.cue"});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(has(r.err, "error: The disc image can't be read:\nnothing.cue\n\n")) << r.err;
  // The settings' image, gone since it was set.
  std::string ini = "[game]\ndisc=\"" + (start / "gone.cue").string() + "\"\n";
  fixture::write_file(rt_utf8(start / "tarecomp.ini"), Bytes(ini.begin(), ini.end()));
  r = run({"--no-launcher"});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(has(r.err, "error: The disc image isn't there any more.\n" + (start / "gone.cue").string() +
                             "\n\nPick your Torvi Ancala (USA) .cue file again"))
      << r.err;
}

// A settings file saved in another code page (an editor's ANSI) names the
// image in bytes that are not UTF-8: no such image, said as for a gone one.
TEST_F(MainProgram, ASettingsImageNamedInAnotherCodePageIsSaidGoneNotACrash) {
  // The byte F6 never occurs in valid UTF-8, so this path can't be converted unchanged. The check
  // below therefore stops at the first line of the box and leaves the path out.
  std::string ini = "[game]\ndisc=\"" + (start / "J").string() + "\xF6rg.cue\"\n";
  fixture::write_file(rt_utf8(start / "tarecomp.ini"), Bytes(ini.begin(), ini.end()));
  ChildRun r = run({"--no-launcher"});
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_TRUE(has(r.err, "error: The disc image isn't there any more.\n")) << r.err;
}

#ifndef _WIN32
// A full folder doesn't end the run, unlike one that can't be used at all: the player is told, and
// the start continues.
TEST_F(MainProgram, FullDataFolderIsSaidInABox) {
  fs::path data = start / "full";
  set_env("TA_MAIN_FULL_FS", data.string());
  ChildRun r = run({"--data", data.string(), "--no-launcher"});
  // Cleared before the skip below, which returns from the test at once.
  unset_env("TA_MAIN_FULL_FS");
  if (r.code == kNoFullFileSystem) GTEST_SKIP() << "this machine lets no user mount a file system";
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(has(r.err, "error: The data folder can't be written:\n" + data.string() + "\n(" +
                             std::strerror(ENOSPC) + ")\n\nSettings, saves and the log will not be kept."))
      << r.err;
  // Said once, before the run goes on to its own box.
  EXPECT_EQ(count(r.err, "The data folder can't be written"), 1u) << r.err;
  // With --no-launcher and no image set, this second box shows that the run got past the full
  // folder.
  EXPECT_TRUE(has(r.err, "error: No disc image found.")) << r.err;
}
#endif

TEST(Usage, ListsEveryOption) {
  std::string text = usage_text();
  for (const char* option :
       {"--disc", "--data", "--prepare", "--launcher", "--no-launcher", "--preservation", "--original-game",
        "--preservation-plus", "--original-ai", "--original-handling", "--no-extra-courses", "--no-pgxp",
        "--no-filter", "--no-widescreen", "--no-full-track", "--no-full-detail-cars", "--play-fmv",
        "--skip-fmv"}) {
    // Whole words: --preservation must not count as found inside --preservation-plus.
    bool found = false;
    for (size_t at = text.find(option); at != std::string::npos && !found; at = text.find(option, at + 1)) {
      // At the very end of the text this reads the terminating NUL, which std::string allows. An
      // option followed by anything but a blank, a newline or a closing bracket, such as "]" or
      // "=", doesn't count.
      char after = text[at + std::strlen(option)];
      found = after == ' ' || after == '\n' || after == ')';
    }
    EXPECT_TRUE(found) << option;
  }
}

TEST(Usage, SaysWhatAStartWithoutADiscDoesAndNamesTheSwitches) {
  std::string text = usage_text();
  // Only the first line is cut out, since what a start without a disc does must be said there and
  // not further down.
  std::string first = text.substr(0, text.find('\n'));
  EXPECT_NE(first.find("[--disc"), std::string::npos) << first;
  EXPECT_NE(first.find("without --disc: the launcher window opens"), std::string::npos) << first;
  // The player's word for it; the option keeps its name.
  EXPECT_EQ(text.find("PGXP"), std::string::npos) << text;
  EXPECT_NE(text.find("geometry correction"), std::string::npos) << text;
  // These two are switched off in the settings file, so the usage has to spell out both key and
  // section.
  EXPECT_NE(text.find("enabled=0 under [news]"), std::string::npos) << text;
  EXPECT_NE(text.find("check=0 under [update]"), std::string::npos) << text;
}

// The "update check: " line serves as the launcher's mark in the log. The second run uses the same
// image without --launcher and must not have it.
TEST_F(MainProgram, LauncherBesideDiscOpensTheLauncher) {
  std::string good = image("d", "good");
  ChildRun r = run({"--launcher", "--disc", good});
  EXPECT_EQ(r.code, 0) << r.err;  // the headless launcher plays at once
  EXPECT_TRUE(has(log(), "update check: ")) << log();
  r = run({"--disc", good});
  EXPECT_FALSE(has(log(), "update check: ")) << log();
}

// A file stands where the folder should be, or where its parent should be, so neither path can be
// created. The run must not fall back to writing in `start` instead.
TEST_F(MainProgram, UnusableDataFolderEndsTheRunAndWritesNothingHere) {
  fixture::write_file((start / "afile").string(), Bytes(3, 1));
  for (const std::string& data : {(start / "afile").string(), (start / "afile" / "below").string()}) {
    ChildRun r = run({"--data", data, "--disc", "missing.cue"});
    EXPECT_EQ(r.code, 2) << data;
    EXPECT_TRUE(has(r.err, "cannot use data folder " + data + ": ")) << r.err;
    EXPECT_TRUE(has(r.err, "error: The data folder can't be used:\n" + data + "\n(")) << r.err;
    EXPECT_EQ(entries(start), std::vector<std::string>{"afile"});
  }
  // The preparation protocol's own code for a data folder it cannot write.
  ChildRun r = run({"--prepare", "--data", (start / "afile").string(), "--disc", "x.cue"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(entries(start), std::vector<std::string>{"afile"});
}

TEST_F(MainProgram, DataFolderThatTakesNoFilesIsSaidInABox) {
  // The folder's write check cannot make its file: a folder stands in its name.
  fs::path data = start / "data";
  // Opening a folder for writing fails for any user, so this works where permission bits would
  // not, as for root.
  fs::create_directories(data / "tarecomp.write-check");
  ChildRun r = run({"--data", data.string(), "--disc", "missing.cue"});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(has(r.err, "error: The data folder can't be written:\n" + data.string() + "\n(")) << r.err;
  EXPECT_TRUE(has(r.err, "Settings, saves and the log will not be kept.")) << r.err;
}

#ifndef _WIN32
TEST_F(MainProgram, ReadOnlyDataFolderIsSaidInABox) {
  fs::path data = start / "readonly";
  fs::create_directories(data);
  chmod(data.c_str(), 0555);
  bool writes_anyway = false;
  // Permission bits don't bind root, so an actual write decides whether the test means anything
  // here.
  if (std::FILE* f = std::fopen((data / "probe").c_str(), "wb")) {
    std::fclose(f);
    fs::remove(data / "probe");
    writes_anyway = true;
  }
  if (writes_anyway) {
    chmod(data.c_str(), 0755);
    GTEST_SKIP() << "this user writes into read-only folders";
  }
  ChildRun r = run({"--data", data.string(), "--disc", "missing.cue"});
  // Restored ahead of the checks, so the folder doesn't stay read-only whatever they find.
  chmod(data.c_str(), 0755);
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(has(r.err, "error: The data folder can't be written:\n" + data.string() + "\n(")) << r.err;
}
#endif

TEST_F(MainProgram, UnreadableImageBoxesSayWhatIsWrongAndWhereToPick) {
  std::string cue = image("d", "game");
  // Leaves a cue sheet that can be read but whose track file is gone, so the box can name the
  // missing file.
  fs::remove(rt_path(cue).parent_path() / "game.bin");
  // The contents are those of a track that opens in other images, so the refusal is about the file
  // type.
  fixture::write_file((start / "d" / "game.iso").string(), data_track());
  const struct {
    std::string disc, says;
  } cases[] = {
      {cue, "The .cue lists game.bin, which isn't beside it."},
      {(start / "d" / "game.iso").string(), "That's a .iso file. Pick the disc image's .cue file"},
      {"missing.cue", "Pick your Torvi Ancala (USA) .cue file again (with its .bin beside it), or its .chd."},
  };
  for (const auto& c : cases) {
    ChildRun r = run({"--disc", c.disc});
    EXPECT_EQ(r.code, 2) << c.disc;
    EXPECT_TRUE(has(r.err, "error: The disc image can't be read:\n" + c.disc + "\n\n" + c.says)) << r.err;
    // The build without a window: no launcher to name.
    EXPECT_TRUE(has(r.err, "Start tarecomp with --disc and the image's path, or set disc= under [game] in tarecomp.ini."))
        << r.err;
  }
}

// Neither image exists, yet both runs must leave a log: the header comes before the disc is looked
// for.
TEST_F(MainProgram, LogStartsWithTheVersionAndKeepsThePreviousRun) {
  run({"--disc", "first.cue"});
  run({"--disc", "second.cue", "--no-pgxp"});
  std::string now = log(), before = read_file(rt_utf8(start / "tarecomp.log.1"));
  std::string head = std::string("Torvi Ancala Enhanced ") + app_version() + ", ";
  // rfind from position 0 can match only at the start, so this asks whether the log begins with
  // the header.
  EXPECT_EQ(now.rfind(head, 0), 0u) << now;
  EXPECT_EQ(before.rfind(head, 0), 0u) << before;
  EXPECT_TRUE(has(now.substr(0, now.find('\n')), ", command line: tarecomp --disc second.cue --no-pgxp")) << now;
  EXPECT_TRUE(has(before, "first.cue")) << before;
  EXPECT_FALSE(has(before, "second.cue")) << before;
  // A date between the version and the command line: 2025-01-31 12:00:00.
  std::string date = now.substr(head.size(), 19);
  // The size is tested first, since a shorter log would put the indexes past the end. In
  // 2025-01-31 12:00:00 the dashes are at 4 and 7, the blank at 10 and the first colon at 13.
  EXPECT_TRUE(date.size() == 19 && date[4] == '-' && date[7] == '-' && date[10] == ' ' && date[13] == ':') << now;
}

}  // namespace
