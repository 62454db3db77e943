// The program run as a child process on test images: exit codes, the
// usage text, the error boxes, the log lines and the entry of the boot
// executable.
#include "main_child_kit.h"
#include "tests/kit/guest_kit.h"
#include "runtime/utf8_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using fixture::Bytes;

namespace {

const char* kUsage = "usage: tarecomp [--disc <game.cue|game.chd>] [options]   (without --disc: the launcher window opens)\n"
                     "  --prepare             check the disc image and set up the data folder ahead of play, then exit\n";

TEST_F(MainProgram, NoImageGivesTheUsageTheBoxAndCode2) {
  ChildRun r = run({"--no-launcher"});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(has(r.err, kUsage)) << r.err;
  EXPECT_TRUE(has(r.err, "No disc image found.\n\nPut your Torvi Ancala (USA) .cue file")) << r.err;
  // The usage text comes before the box.
  EXPECT_LT(r.err.find("usage:"), r.err.find("No disc image found."));
}

#ifndef _WIN32
// The program itself in a folder named beyond ASCII: the start's update
// clean-up names the files there, and stopped every start on the wide paths.
TEST_F(MainProgram, AProgramInAFolderBeyondAsciiStarts) {
  // Deep enough that the disc search (the program's folder and two above) stays in `start`.
  std::filesystem::path folder = start / "a" / "b" / rt_path("Jeux \xC3\xA9t\xC3\xA9 \xE6\x97\xA5");
  std::filesystem::create_directories(folder / ".update-new");
  fixture::write_file(rt_utf8(folder / ".update-new" / "x.txt"), fixture::Bytes{'x'});
  std::filesystem::path copy = folder / "tarecomp";
  std::error_code ec;
  std::filesystem::create_hard_link(std::filesystem::read_symlink("/proc/self/exe"), copy, ec);
  if (ec) std::filesystem::copy_file(std::filesystem::read_symlink("/proc/self/exe"), copy, ec);
  ASSERT_FALSE(ec) << ec.message();
  program = rt_utf8(copy);
  ChildRun r = run({"--no-launcher"});
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_TRUE(has(r.err, "No disc image found.")) << r.err;
  EXPECT_FALSE(std::filesystem::exists(folder / ".update-new"));  // the clean-up ran
}

// A folder whose name is not UTF-8 (Latin-1 bytes): the clean-up, which names
// the files as UTF-16, cannot run there, and says so.
TEST_F(MainProgram, AProgramInAFolderNotNamedInUtf8SaysTheCleanUpWasSkipped) {
  std::filesystem::path folder = start / "a" / "b" / "Jeux \xE9t\xE9";
  std::filesystem::create_directories(folder / ".update-new");
  std::filesystem::path copy = folder / "tarecomp";
  std::error_code ec;
  std::filesystem::create_hard_link(std::filesystem::read_symlink("/proc/self/exe"), copy, ec);
  if (ec) std::filesystem::copy_file(std::filesystem::read_symlink("/proc/self/exe"), copy, ec);
  ASSERT_FALSE(ec) << ec.message();
  program = copy.string();
  ChildRun r = run({"--no-launcher"});
  EXPECT_EQ(r.code, 2) << r.err;
  const std::string said = "update: the program's folder is not named in UTF-8; the update clean-up was skipped\n";
  const std::string l = log();
  EXPECT_TRUE(has(l, said)) << l;
  EXPECT_EQ(l.find(said), l.rfind(said)) << l;  // once
  EXPECT_TRUE(std::filesystem::exists(folder / ".update-new"));
}
#endif

TEST_F(MainProgram, NoArgumentsEnterTheLauncherBlock) {
  ChildRun r = run({});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(has(log(), "update check: ")) << log();
  r = run({"--disc", "missing.cue"});
  EXPECT_FALSE(has(log(), "update check: ")) << log();
}

TEST_F(MainProgram, UnreadableImageGivesCode2) {
  ChildRun r = run({"--disc", "missing.cue"});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(has(log(), "cannot open disc image missing.cue")) << log();
  EXPECT_TRUE(has(r.err, "The disc image can't be read:\nmissing.cue\n\nPick your Torvi Ancala (USA) .cue file again"))
      << r.err;
}

TEST_F(MainProgram, WrongDiscGivesCode3) {
  std::string other = image("d", "other", false);
  ChildRun r = run({"--disc", other});
  EXPECT_EQ(r.code, 3);
  EXPECT_TRUE(has(log(), "wrong disc: KVUS_708.13 not found")) << log();
  // The box names the image it refused: the search may have found it.
  EXPECT_TRUE(has(r.err, "This disc image isn't Torvi Ancala (USA), KVUS-70813.\n" + other +
                             "\n\nIt's the only release this recompilation runs: pick that disc's .cue or .chd "
                             "file."))
      << r.err;
}

TEST_F(MainProgram, BootsAndEntersTheBootExecutable) {
  std::string good = image("d", "good");
  ChildRun r = run({"--disc", good, "--no-pgxp", "--skip-fmv"});
  EXPECT_EQ(r.code, 0) << r.err;
  std::string l = log();
  EXPECT_TRUE(has(l, "disc: " + good)) << l;
  EXPECT_TRUE(has(l, "boot: testexe, entry 80010600 (9000 bytes)")) << l;
  EXPECT_TRUE(has(l, "starting 80010600")) << l;
  EXPECT_TRUE(has(l, "entry reached a0=1 a1=0 sp=801fff00 fp=801fff00 gp=8001f000 ra=00000000")) << l;
  EXPECT_TRUE(has(l, "main returned")) << l;
  EXPECT_LT(l.find("starting"), l.find("entry reached"));
}

TEST_F(MainProgram, SwitchReentersThroughTheTopLevel) {
  std::string good = image("d", "good");
  set_env("TA_MAIN_SWITCH", "1");
  ChildRun r = run({"--disc", good});
  EXPECT_EQ(r.code, 0) << r.err;
  std::string l = log();
  EXPECT_TRUE(has(l, "exec: 80010700+100 stub 80010700 -> testexe entry 80010700 (0 bytes) gp=80020000 sp=801fff00")) << l;
  EXPECT_TRUE(has(l, "starting 80010700")) << l;
  // Registers cleared again, the clock running on.
  EXPECT_TRUE(has(l, "second entry reached a0=1 sp=801fff00 t1=0 cycles=")) << l;
  EXPECT_FALSE(has(l, "cycles=0\n")) << l;
  EXPECT_FALSE(has(l, "the loader returned")) << l;
  EXPECT_TRUE(has(l, "main returned")) << l;
}

TEST_F(MainProgram, RelativeDiscWithDataResolvesAgainstTheStartingFolder) {
  image("img", "good");
  fs::path data = start / "data" / "deeper";
  ChildRun r = run({"--data", data.string(), "--disc", "img/good.cue"});
  EXPECT_EQ(r.code, 0) << r.err;
  std::string l = log(data);
  EXPECT_TRUE(has(l, "boot: testexe")) << l;
  EXPECT_TRUE(has(l, "disc: " + (start / "img" / "good.cue").string())) << l;
  EXPECT_TRUE(fs::exists(data / "tarecomp.log"));
}

TEST_F(MainProgram, ImageInTheStartingFolderIsFoundWhenADataFolderIsGiven) {
  // The data folder becomes current before the search: the starting folder
  // must still be searched. (img/ lies two levels below the program's own
  // folder, so only the starting folder's search reaches it.)
  image("img", "Torvi Ancala");
  for (bool by_env : {false, true}) {
    fs::path data = start / (by_env ? "envdata" : "data");
    if (by_env) set_env("QUILLRUN_DATA", data.string());
    std::vector<std::string> args{"--no-launcher"};
    if (!by_env) args.insert(args.end(), {"--data", data.string()});
    ChildRun r = run(args);
    unset_env("QUILLRUN_DATA");
    EXPECT_EQ(r.code, 0) << r.err;
    std::string l = log(data);
    EXPECT_TRUE(has(l, "Torvi Ancala.cue")) << l;
    EXPECT_TRUE(has(l, "boot: testexe")) << l;
  }
}

TEST_F(MainProgram, EnvironmentNamesTheDataFolder) {
  image("img", "good");
  fs::path data = start / "envdata";
  set_env("QUILLRUN_DATA", data.string());
  ChildRun r = run({"--disc", "img/good.cue"});
  unset_env("QUILLRUN_DATA");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(has(log(data), "boot: testexe")) << log(data);
}

// The launcher's data folder under a user name beyond ASCII: on Windows
// the environment's narrow text is in the system's code page, not UTF-8.
TEST_F(MainProgram, AnEnvironmentDataFolderBeyondAsciiIsTheFolderItNames) {
  image("img", "good");
  fs::path data = start / rt_path("J\xC3\xB6rg \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88");
#ifdef _WIN32
  _wputenv_s(L"QUILLRUN_DATA", data.c_str());
#else
  set_env("QUILLRUN_DATA", data.string());
#endif
  ChildRun r = run({"--disc", "img/good.cue"});
  unset_env("QUILLRUN_DATA");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(has(log(data), "boot: testexe")) << log(data) << "\n" << r.err;
  std::vector<std::string> made = entries(start), want = {"img", rt_utf8(data.filename())};
  std::sort(made.begin(), made.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(made, want);  // no folder under another name
}

TEST_F(MainProgram, PrepareWinsOverEveryOtherKnownOption) {
  ChildRun r = run({"--no-widescreen", "--prepare", "--skip-fmv", "--disc", "x.cue"});
  EXPECT_EQ(r.code, 2);  // the preparation step's own code: x.cue is not there
  EXPECT_TRUE(has(r.out, "wrong-input game The disc image can't be read: there is no file ")) << r.out;
  EXPECT_FALSE(has(r.err, "usage:")) << r.err;
}

TEST_F(MainProgram, BadOptionsGiveTheUsageAndCode2) {
  std::string good = image("d", "good");
  const std::vector<std::vector<std::string>> cases = {
      {"--disc", good, "--bogus"},
      {"--disc", good, "--Launcher"},  // options are case-sensitive
      {"--disc"},
      {"--disc", good, "--data"},
  };
  for (const auto& args : cases) {
    ChildRun r = run(args);
    EXPECT_EQ(r.code, 2) << args.back();
    EXPECT_TRUE(has(r.err, kUsage)) << args.back() << ": " << r.err;
  }
}

TEST_F(MainProgram, DiscSettingIsUsedAndFoundImagesToo) {
  std::string good = image("d", "good");
  std::string ini = "[game]\ndisc=\"" + good + "\"\n";
  fixture::write_file((start / "tarecomp.ini").string(), Bytes(ini.begin(), ini.end()));
  ChildRun r = run({"--no-launcher"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(has(log(), "disc: " + good)) << log();
  fs::remove(start / "tarecomp.ini");
  r = run({"--no-launcher"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(has(log(), "good.cue")) << log();
}

}  // namespace
