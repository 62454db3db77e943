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

// Each test starts in a fresh folder of its own (`start`).
class MainProgram : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ChildRun run(const std::vector<std::string>& args);
  std::string log(const std::filesystem::path& dir);
  std::string log() { return log(start); }
  std::string image(const std::string& sub, const std::string& name, bool good = true);

  std::filesystem::path home, start;
  std::string program;  // the program run, empty: this test program (a copy of it may lie elsewhere)
};

inline bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}
