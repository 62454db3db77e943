// The progress lines on a machine without a window: plain standard output.
#include "host/prepare.h"

#include <cstdio>

#include <unistd.h>

bool prepare_console_write(const char* text, size_t n) {
  bool ok = std::fwrite(text, 1, n, stdout) == n;
  return std::fflush(stdout) == 0 && ok;
}

bool prepare_console_is_terminal() { return isatty(fileno(stdout)) == 1; }
