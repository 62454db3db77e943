// The program run as a child process: the test program runs itself with the
// arguments handed over in the environment, its streams caught in files.
#pragma once
#include "disc_test_kit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

void set_env(const char* name, const std::string& value);
void unset_env(const char* name);

struct ChildRun {
  int code;
  std::string out, err;  // the child's streams, CR LF made LF (out: what the program wrote)
};

// The child's exit code when TA_MAIN_FULL_FS asked for a file system this
// machine lets no user make.
constexpr int kNoFullFileSystem = 77;

// Each test starts in a fresh folder of its own (`start`).
class MainProgram : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ChildRun run(const std::vector<std::string>& args);
#ifndef _WIN32
  // With standard output on a terminal: `out` holds every byte as written.
  ChildRun run_on_terminal(const std::vector<std::string>& args);
#endif
  std::string log(const std::filesystem::path& dir);
  std::string log() { return log(start); }
  std::string image(const std::string& sub, const std::string& name, bool good = true);

  std::filesystem::path home, start;
  std::string program;  // the program run, empty: this test program (a copy of it may lie elsewhere)

 private:
  std::string hand_over(const std::vector<std::string>& args);
  static std::string program_output(std::string out);
};

// Every entry of the folder, as UTF-8 names (what a start left there).
std::vector<std::string> entries(const std::filesystem::path& dir);

inline bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}
