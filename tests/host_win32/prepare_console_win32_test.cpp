// The preparation's lines under Windows: written to the standard output the
// program was started with, byte for byte (a launcher reads them from a pipe
// or a file).
#include "host/prepare.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

const char* const kLines[] = {"progress 0.01 Checking your disc image\n", "progress 1 Already built\n"};

// The child's side: writes the lines and says by its exit code whether each
// write succeeded.
TEST(PrepareConsoleChild, DISABLED_Write) {
  if (!std::getenv("TA_CONSOLE_CHILD")) GTEST_SKIP();
  bool ok = true;
  for (const char* line : kLines) ok = prepare_console_write(line, std::strlen(line)) && ok;
  std::exit(ok ? 0 : 5);
}

TEST(PrepareConsoleWin32, LinesReachARedirectedStandardOutput) {
  std::string out = (std::filesystem::current_path() / "console_child.out").string();
  _putenv_s("TA_CONSOLE_CHILD", "1");
  std::string cmd = "\"\"" + std::string(_pgmptr) +
                    "\" --gtest_also_run_disabled_tests --gtest_filter=PrepareConsoleChild.DISABLED_Write >\"" + out +
                    "\"\"";
  int rc = std::system(cmd.c_str());
  _putenv_s("TA_CONSOLE_CHILD", "");
  EXPECT_EQ(rc, 0);
  // Unchanged: no carriage returns added, the two lines in order.
  std::string text = read_file(out);
  EXPECT_NE(text.find(std::string(kLines[0]) + kLines[1]), std::string::npos) << text;
}

}  // namespace
