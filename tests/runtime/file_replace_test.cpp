// Replacing a player's file: all or nothing.
#include "runtime/file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <thread>
#else
#include <signal.h>
#include <sys/resource.h>
#endif

#include "tests/kit/guest_kit.h"

namespace fs = std::filesystem;

namespace {

void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The temporaries beside `path` that are left.
std::vector<std::string> temporaries(const std::string& path) {
  std::vector<std::string> out;
  fs::path p = fs::absolute(path);
  for (const auto& e : fs::directory_iterator(p.parent_path())) {
    std::string name = e.path().filename().string();
    if (name.size() > p.filename().string().size() && name.compare(0, p.filename().string().size() + 1, p.filename().string() + ".") == 0)
      out.push_back(name);
  }
  return out;
}

TEST(FileReplace, NewBytesReplaceTheFileAndNoTemporaryStays) {
  const std::string path = "replace_ok.bin";
  put(path, "old contents");
  ASSERT_TRUE(file_replace(path, "new", 3));
  EXPECT_EQ(read_file(path), "new");
  EXPECT_TRUE(temporaries(path).empty());
  fs::remove(path);
}

TEST(FileReplace, EachFailingStepLeavesTheOldFileWhole) {
  ReplaceResult r = file_replace("replace_no_such_folder/x.bin", "new", 3);  // the temporary cannot be made
  EXPECT_FALSE(r);
  EXPECT_EQ(r.step, ReplaceStep::kOpen);
  EXPECT_FALSE(r.why.empty());
  EXPECT_FALSE(fs::exists("replace_no_such_folder"));

  const std::string folder = "replace_into_folder";
  fs::create_directories(folder + "/inside");  // a folder that holds something cannot be replaced
  r = file_replace(folder, "new", 3);
  EXPECT_EQ(r.step, ReplaceStep::kRename);
  EXPECT_TRUE(fs::is_directory(folder + "/inside"));
  EXPECT_TRUE(temporaries(folder).empty());
  fs::remove_all(folder);
}

TEST(FileReplace, APlantedTemporaryNameRedirectsNothing) {
  // Links and files under the names a fixed temporary would take: the write
  // goes to a new file of its own and renames it over the file.
  const std::string path = "replace_planted.ini", victim = "replace_victim.txt";
  put(path, "old");
  put(victim, "not yours");
  std::error_code ec;
  fs::create_symlink(victim, path + ".tmp", ec);
  if (ec) GTEST_SKIP() << "no links here";
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(file_replace(path, "new", 3));
    EXPECT_EQ(read_file(path), "new");
    EXPECT_EQ(read_file(victim), "not yours");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path + ".tmp")));
  }
  std::vector<std::string> left = temporaries(path);
  EXPECT_EQ(left, std::vector<std::string>{path + ".tmp"});  // only the planted link
  fs::remove(path + ".tmp");
  fs::remove(path);
  fs::remove(victim);
}

#ifndef _WIN32
TEST(FileReplace, AFullDiskIsAWriteFailure) {
  // A file size limit of one byte: the write of three is cut short, as on a
  // full disk.
  const std::string path = "replace_full.bin";
  put(path, "keep me");
  struct sigaction ignore{}, before{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &before);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit one = old;
  one.rlim_cur = 1;
  setrlimit(RLIMIT_FSIZE, &one);
  ReplaceResult r = file_replace(path, "new", 3);
  setrlimit(RLIMIT_FSIZE, &old);
  sigaction(SIGXFSZ, &before, nullptr);
  EXPECT_EQ(r.step, ReplaceStep::kWrite);
  EXPECT_EQ(read_file(path), "keep me");
  EXPECT_TRUE(temporaries(path).empty());
  fs::remove(path);
}
#endif

#ifdef _WIN32
// Another process holding the file open (a virus scanner, a sync tool): the
// rename over it is refused while it does. A hold that ends within the
// replacement's wait lets the new bytes in; one that outlasts it leaves the
// old file whole, said as a failed rename, and no temporary beside it.
TEST(FileReplace, AFileHeldOpenElsewhereIsReplacedOnceLetGoOrLeftWhole) {
  struct Case {
    const char* name;
    int held_ms;  // -1: held until the replacement has ended
    bool replaced;
  };
  const Case cases[] = {
      {"replace_held_briefly.ini", 300, true},
      {"replace_held_long.ini", -1, false},
  };
  for (const Case& c : cases) {
    const std::string path = c.name;
    put(path, "old contents");
    HANDLE h = CreateFileW(fs::path(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << c.name;
    std::thread let_go;
    if (c.held_ms >= 0)
      let_go = std::thread([h, ms = c.held_ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        CloseHandle(h);
      });
    ReplaceResult r = file_replace(path, "new", 3);
    if (let_go.joinable()) let_go.join();
    else CloseHandle(h);
    EXPECT_EQ(bool(r), c.replaced) << c.name << ": " << r.why;
    EXPECT_EQ(read_file(path), c.replaced ? "new" : "old contents") << c.name;
    if (!c.replaced) {
      EXPECT_EQ(r.step, ReplaceStep::kRename) << c.name;
      EXPECT_FALSE(r.why.empty()) << c.name;
    }
    EXPECT_TRUE(temporaries(path).empty()) << c.name;
    fs::remove(path);
  }
}
#endif

}  // namespace
