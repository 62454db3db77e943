// Replacing a player's file: all or nothing.
#include "runtime/file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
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

}  // namespace
