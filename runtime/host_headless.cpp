// The host on a machine without a window: no picture, no input, no pacing.
#include "runtime/host.h"

#include <cstdio>
#include <cstring>

namespace {
bool quit = false;
}

void host_init(int) {}
void host_error_box(const char* text) { std::fprintf(stderr, "error: %s\n", text); }
void host_frame(bool) {}
bool host_quit_requested() { return quit; }
void host_request_quit() { quit = true; }
void host_pad_read(int, uint8_t* buf, int len, int* out_len) {
  // No pad: the port reads as nothing connected.
  if (len > 0) std::memset(buf, 0xFF, len);
  *out_len = 0;
}
