// Replacing a player's file: all or nothing.
#include "runtime/file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/kit/guest_kit.h"

namespace fs = std::filesystem;

namespace {

void put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(FileReplace, NewBytesReplaceTheFileAndNoTemporaryStays) {
  const std::string path = "replace_ok.bin";
  put(path, "old contents");
  ASSERT_TRUE(file_replace(path, "new", 3));
  EXPECT_EQ(read_file(path), "new");
  EXPECT_FALSE(fs::exists(file_replace_temp(path)));
  fs::remove(path);
}

TEST(FileReplace, EachFailingStepLeavesTheOldFileWhole) {
  const std::string path = "replace_fail.bin";
  put(path, "keep me");
  fs::create_directories(file_replace_temp(path));  // the temporary cannot be opened
  ReplaceResult r = file_replace(path, "new", 3);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.step, ReplaceStep::kOpen);
  EXPECT_FALSE(r.why.empty());
  EXPECT_EQ(read_file(path), "keep me");
  fs::remove_all(file_replace_temp(path));
  fs::remove(path);

  const std::string folder = "replace_into_folder";
  fs::create_directories(folder + "/inside");  // a folder that holds something cannot be replaced
  r = file_replace(folder, "new", 3);
  EXPECT_EQ(r.step, ReplaceStep::kRename);
  EXPECT_TRUE(fs::is_directory(folder + "/inside"));
  EXPECT_FALSE(fs::exists(file_replace_temp(folder)));
  fs::remove_all(folder);
}

#ifndef _WIN32
TEST(FileReplace, AFullDiskIsAWriteFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // The temporary is a link to a device that refuses every byte.
  const std::string path = "replace_full.bin";
  put(path, "keep me");
  fs::remove(file_replace_temp(path));
  fs::create_symlink("/dev/full", file_replace_temp(path));
  ReplaceResult r = file_replace(path, "new", 3);
  EXPECT_EQ(r.step, ReplaceStep::kWrite);
  EXPECT_EQ(read_file(path), "keep me");
  EXPECT_FALSE(fs::exists(fs::symlink_status(file_replace_temp(path))));
  fs::remove(path);
}
#endif

}  // namespace
