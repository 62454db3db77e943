// The least preparation mode until the data-folder preparation exists: it
// says so and reports failure.
#include <cstdio>
#include <string>

int run_prepare(const std::string& disc_path) {
  std::printf("error: preparing the data folder is not available in this build (%s)\n",
              disc_path.c_str());
  return 1;
}
