// Every test program runs in a scratch folder of its own, as the program runs
// in its data folder: logs, dumps and saves land there. Child processes of
// death tests inherit the folder through TA_TEST_DIR.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#ifdef _WIN32
#include <stdlib.h>
#endif

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
  const char* dir = std::getenv("TA_TEST_DIR");
  fs::path path;
  if (dir && *dir) {
    path = dir;
  } else {
    std::random_device rd;
    path = fs::temp_directory_path() / ("tarecomp-test-" + std::to_string(rd()));
    fs::create_directories(path);
#ifdef _WIN32
    _putenv_s("TA_TEST_DIR", path.string().c_str());
#else
    setenv("TA_TEST_DIR", path.string().c_str(), 1);
#endif
  }
  fs::current_path(path);
  int rc = RUN_ALL_TESTS();
  // An entry that names its tests must run some: a name gone stale (a test
  // renamed, a leg renumbered) would otherwise pass having run nothing.
  const std::string filter = ::testing::GTEST_FLAG(filter);
  if (rc == 0 && filter != "*" && filter.find('-') == std::string::npos &&
      ::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
    std::fprintf(stderr, "no test matches the filter %s\n", filter.c_str());
    rc = 1;
  }
  if (!dir || !*dir) {
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(path, ec);
  }
  return rc;
}
