// The host on a machine without a window: no picture, no pacing; the pads
// answer from the input chain unless a test has scripted them.
#include "runtime/host.h"
#include "runtime/host_headless.h"

#include "host/input.h"

#include <cstdio>
#include <cstring>

namespace {
bool quit = false;
uint8_t pad_report[2][34];
int pad_len[2];
bool pad_scripted[2];
}  // namespace

void headless_set_pad(int port, const uint8_t* report, int len) {
  if (port < 0 || port > 1) return;
  pad_scripted[port] = len >= 0;
  pad_len[port] = len < 0 ? 0 : len > 34 ? 34 : len;
  if (pad_len[port]) std::memcpy(pad_report[port], report, pad_len[port]);
}

void host_init(int) {}
void host_error_box(const char* text) { std::fprintf(stderr, "error: %s\n", text); }
void host_frame(bool) {}
bool host_quit_requested() { return quit; }
void host_request_quit() { quit = true; }
void host_pad_read(int port, uint8_t* buf, int len, int* out_len) {
  if (port < 0 || port > 1 || !pad_scripted[port]) {
    input_pad_report(port, buf, len, out_len);
    return;
  }
  int n = (port == 0 || port == 1) ? pad_len[port] : 0;
  if (n > len) n = len;
  if (n > 0) std::memcpy(buf, pad_report[port], n);
  *out_len = n;
}
