// One running copy per data folder, and what writes killed part-way left
// cleared at the next start.
#include "host/run_lock.h"
#include "main_child_kit.h"
#include "runtime/utf8_file.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using fixture::Bytes;

namespace {

void plant(const fs::path& file, fs::file_time_type when) {
  fs::create_directories(file.parent_path());
  fixture::write_file(rt_utf8(file), Bytes{'t', 'm', 'p'});
  fs::last_write_time(file, when);
}

TEST_F(MainProgram, ASecondCopyOnTheSameDataFolderSaysSoInABoxAndWritesNothing) {
  fs::path data = start / "data";
  fs::create_directories(data);
  // The first copy: this test holds the folder as a running game does.
  ASSERT_EQ(run_lock_take(rt_utf8(data)), RunLock::kHeld);
  ChildRun r = run({"--data", data.string(), "--disc", "missing.cue"});
  run_lock_release();
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(has(r.err, "error: The game is already running from this data folder:\n" + data.string() +
                             "\n\nSwitch to its window, or start this copy with --data and another folder."))
      << r.err;
  // No log, no settings file, no write check, no saves folder.
  EXPECT_EQ(entries(data), std::vector<std::string>{"tarecomp.lock"});

  // With the first copy gone the folder is the second one's.
  r = run({"--data", data.string(), "--disc", "missing.cue"});
  EXPECT_FALSE(has(r.err, "already running")) << r.err;
  EXPECT_TRUE(has(log(data), "Torvi Ancala Enhanced ")) << log(data);
  // And another folder is never held by this one's copy.
  ASSERT_EQ(run_lock_take(rt_utf8(data)), RunLock::kHeld);
  r = run({"--data", (start / "other").string(), "--disc", "missing.cue"});
  run_lock_release();
  EXPECT_FALSE(has(r.err, "already running")) << r.err;
}

TEST_F(MainProgram, EveryWritersTemporaryLeftByAKilledRunIsClearedAndAFreshOneKept) {
  fs::path data = start / "data";
  const char* const writers[] = {
      "tarecomp.ini",          "tarecomp.write-check",       "saves/card1.mcd",
      "saves/custom_race.ini", "saves/car_table.txt",        "saves/garage_recent.txt",
      "saves/ssr11_arcade.bin", "saves/autumn_mini_arcade.bin", "saves/sunset_coast_arcade.bin",
      "saves/test_course_arcade.bin", "cache/prepared.txt", "cache/news_general.json",
      "cache/news_torvi.json",  "cache/news_img/0123456789abcdef.img", "screenshots/ta_001.bmp",
  };
  auto now = fs::file_time_type::clock::now();
  for (const char* w : writers) {
    plant(data / (std::string(w) + ".fedcba9876543210.tmp"), now - std::chrono::hours(1));
    // Another copy's write in flight is newer than this run.
    plant(data / (std::string(w) + ".0123456789abcdef.tmp"), now + std::chrono::hours(1));
  }
  // Only temporaries' names go.
  const char* const others[] = {"saves/notes.txt", "saves/x.tmp", "saves/a.0123.tmp", "cache/.fedcba9876543210.tmp",
                                "saves/b.fedcba987654321g.tmp", "mods/pack.zip.fedcba9876543210.tmp"};
  for (const char* o : others) plant(data / o, now - std::chrono::hours(1));

  ChildRun r = run({"--data", data.string(), "--disc", "missing.cue"});
  EXPECT_EQ(r.code, 2) << r.err;  // no disc: the clean-up comes before the disc is looked for
  for (const char* w : writers) {
    EXPECT_FALSE(fs::exists(data / (std::string(w) + ".fedcba9876543210.tmp"))) << w;
    EXPECT_TRUE(fs::exists(data / (std::string(w) + ".0123456789abcdef.tmp"))) << w;
  }
  for (const char* o : others) EXPECT_TRUE(fs::exists(data / o)) << o;
}

TEST_F(MainProgram, ATradedSettingsFilePointingAtAnotherMachineIsSaidInTheLog) {
  fs::path data = start / "data";
  fs::create_directories(data);
  struct Case {
    std::string disc, news;
    bool disc_said, news_said;
  } cases[] = {
      {"\\\\friend-pc\\games\\ta.cue", "https://news.example.org/ta", true, true},
      {"//friend-pc/games/ta.cue", "https://USER@News.Torvi-Ancala.NET:443/feeds", true, false},
      {"\\\\?\\C:\\Games\\ta.cue", "", false, false},  // this machine's long path
      {"\\\\.\\E:", "https://news.torvi-ancala.net", false, false},
      {"C:\\Games\\ta.cue", "http://192.168.1.20/", false, true},
  };
  for (const Case& c : cases) {
    std::string ini = "[game]\ndisc=\"" + c.disc + "\"\n[news]\nurl=" + c.news + "\n";
    fixture::write_file(rt_utf8(data / "tarecomp.ini"), Bytes(ini.begin(), ini.end()));
    run({"--data", data.string(), "--disc", "missing.cue"});
    std::string l = log(data);
    EXPECT_EQ(has(l, "settings: the disc image is on another machine: " + c.disc + "\n"), c.disc_said) << c.disc << l;
    EXPECT_EQ(has(l, "settings: the news comes from another site: " + c.news + "\n"), c.news_said) << c.news << l;
  }
}

TEST(RunLockName, OneNameForEverySpellingOfAFolderAndAnotherForAnotherFolder) {
  std::wstring name = run_lock_name("C:\\Games\\Torvi Ancala");
  EXPECT_EQ(name.rfind(L"Local\\", 0), 0u);
  EXPECT_EQ(name.find(L'\\', 6), std::wstring::npos);  // a mutex's name holds no other backslash
  EXPECT_EQ(run_lock_name("c:/games/torvi ancala/"), name);
  EXPECT_EQ(run_lock_name("C:\\GAMES\\TORVI ANCALA\\\\"), name);
  EXPECT_NE(run_lock_name("C:\\Games\\Torvi Ancala 2"), name);
  EXPECT_NE(run_lock_name("D:\\Games\\Torvi Ancala"), name);
}

}  // namespace
