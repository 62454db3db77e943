// Prints which of each pair the build's stand-in choice linked.
#include <cstdio>

const char* pick_answer();
const char* pick_spare();

int main() {
  std::printf("answer: %s, spare: %s\n", pick_answer(), pick_spare());
  return 0;
}
