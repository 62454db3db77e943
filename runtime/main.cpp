// Start-up. Disc images and executable loading come next; until then the
// program only explains itself.
#include <cstdio>

int main(int, char**) {
  std::fprintf(stderr, "usage: tarecomp --disc IMAGE\n(disc images cannot be opened by this build yet)\n");
  return 2;
}
