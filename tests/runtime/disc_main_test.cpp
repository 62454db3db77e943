// The program run as a child process on test images: exit codes, the
// usage text, the error boxes, the log lines and the entry of the boot
// executable.
#include "disc_test_kit.h"
#include "runtime/startup.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace fs = std::filesystem;
using fixture::Bytes;

namespace {

void set_env(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

void unset_env(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");
#else
  unsetenv(name);
#endif
}

std::string self_path() {
#ifdef _WIN32
  return _pgmptr;
#else
  return fs::read_symlink("/proc/self/exe").string();
#endif
}

const char kSep = '\x1f';

// The child's side: runs the program with the arguments it was handed.
TEST(DiscMainChild, DISABLED_Run) {
  const char* args = std::getenv("TA_MAIN_ARGS");
  const char* cwd = std::getenv("TA_MAIN_CWD");
  if (!args || !cwd) GTEST_SKIP();
  fs::current_path(cwd);
  static BootModule module;
  if (std::getenv("TA_MAIN_SWITCH")) g_switch_image = second_exe();
  static std::vector<std::string> words;
  std::string a = args;
  for (size_t p = 0, q; p <= a.size(); p = q + 1) {
    q = a.find(kSep, p);
    if (q == std::string::npos) q = a.size();
    words.push_back(a.substr(p, q - p));
  }
  static std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::fflush(stdout);
  std::exit(tarecomp_main(int(words.size()), argv.data()));
}

// The child's streams are text: Windows ends their lines with CR LF.
std::string text(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}

struct ChildRun {
  int code;
  std::string out, err;
};

class MainProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::current_path();
    start = home / ("main-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(start);
    fs::create_directories(start);
    unset_env("QUILLRUN_DATA");
    unset_env("TA_MAIN_SWITCH");
  }
  void TearDown() override {
    unset_env("TA_MAIN_ARGS");
    unset_env("TA_MAIN_CWD");
    unset_env("TA_MAIN_SWITCH");
  }

  ChildRun run(const std::vector<std::string>& args) {
    std::string joined = "tarecomp";
    for (const std::string& a : args) joined += kSep + a;
    set_env("TA_MAIN_ARGS", joined);
    set_env("TA_MAIN_CWD", start.string());
    std::string out = (home / "child.out").string(), err = (home / "child.err").string();
    std::string cmd = "\"" + self_path() +
                      "\" --gtest_also_run_disabled_tests --gtest_filter=DiscMainChild.DISABLED_Run >\"" +
                      out + "\" 2>\"" + err + "\"";
#ifdef _WIN32
    cmd = "\"" + cmd + "\"";  // cmd.exe takes the outer quotes off
#endif
    int rc = std::system(cmd.c_str());
#ifndef _WIN32
    rc = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
#endif
    return {rc, text(read_file(out)), text(read_file(err))};
  }
  std::string log(const fs::path& dir) { return read_file((dir / "tarecomp.log").string()); }
  std::string log() { return log(start); }
  std::string image(const std::string& sub, const std::string& name, bool good = true) {
    Bytes boot = boot_exe();
    return write_cue_image((start / sub).string(), name, good ? &boot : nullptr);
  }

  fs::path home, start;
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const char* kUsage = "usage: tarecomp --disc <game.cue|game.chd> [options]\n"
                     "  --prepare             check the disc image and set up the data folder, then exit (Quillrun)\n";

TEST_F(MainProgram, NoImageGivesTheUsageTheBoxAndCode2) {
  ChildRun r = run({"--no-launcher"});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(has(r.err, kUsage)) << r.err;
  EXPECT_TRUE(has(r.err, "No disc image found.\n\nSet disc= under [game] in tarecomp.ini")) << r.err;
  // The usage text comes before the box.
  EXPECT_LT(r.err.find("usage:"), r.err.find("No disc image found."));
}

TEST_F(MainProgram, NoArgumentsEnterTheLauncherBlock) {
  ChildRun r = run({});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(has(log(), "update check: ")) << log();
  r = run({"--launcher", "--disc", "missing.cue"});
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
  EXPECT_TRUE(has(r.err, "That disc image isn't Torvi Ancala (USA), KVUS-70813, the only release this "
                         "recompilation runs. Pick that disc's .cue or .chd file."))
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

TEST_F(MainProgram, EnvironmentNamesTheDataFolder) {
  image("img", "good");
  fs::path data = start / "envdata";
  set_env("QUILLRUN_DATA", data.string());
  ChildRun r = run({"--disc", "img/good.cue"});
  unset_env("QUILLRUN_DATA");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(has(log(data), "boot: testexe")) << log(data);
}

TEST_F(MainProgram, UnusableDataFolderIsReportedAndTheRunGoesOn) {
  fixture::write_file((start / "afile").string(), Bytes(3, 1));
  ChildRun r = run({"--data", (start / "afile").string(), "--disc", "missing.cue"});
  EXPECT_TRUE(has(r.err, "cannot use data folder " + (start / "afile").string() + ": ")) << r.err;
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(has(log(), "cannot open disc image")) << log();
}

TEST_F(MainProgram, PrepareWinsOverEveryOtherOption) {
  ChildRun r = run({"--bogus", "--no-widescreen", "--prepare", "--disc", "x.cue", "--data"});
  EXPECT_EQ(r.code, 1);  // the preparation step's own code
  EXPECT_TRUE(has(r.out, "x.cue")) << r.out;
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
