// A player's file that could not be written: the first failure of a run
// said in a box (the headless box is a line on the error
// stream), none after the start-up's box has said nothing will be kept.
#include "runtime/save_notice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class SaveNotice : public ::testing::Test {
 protected:
  void SetUp() override { rt_player_files_reset_for_tests(); }
  void TearDown() override { rt_player_files_reset_for_tests(); }
};

TEST_F(SaveNotice, OnlyTheFirstFailureOfARunIsSaid) {
  ::testing::internal::CaptureStderr();
  rt_player_file_unsaved("memory card", "saves/card1.mcd", "No space left on device");
  rt_player_file_unsaved("settings", "tarecomp.ini", "Read-only file system");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(err, "error: "), 1u) << err;
  EXPECT_NE(err.find("error: Your memory card could not be saved:\nsaves/card1.mcd\n(No space left on device)\n\n"),
            std::string::npos)
      << err;
}

TEST_F(SaveNotice, NothingMoreIsSaidOnceTheStartSaidNothingWillBeKept) {
  rt_player_files_said();
  ::testing::internal::CaptureStderr();
  rt_player_file_unsaved("settings", "tarecomp.ini", "No space left on device");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(err, "error: "), 0u) << err;
}

}  // namespace
