// The program's entry: everything happens in tarecomp_main.
#include "host/startup.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
  // Lives until the process ends: start-up keeps pointers into it.
  static std::vector<std::string> args = host_command_line(argc, argv);
  static std::vector<char*> ptrs;
  for (std::string& a : args) ptrs.push_back(a.data());
  ptrs.push_back(nullptr);
  return tarecomp_main(int(args.size()), ptrs.data());
}
