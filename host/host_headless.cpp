// The host on a machine without a window: no picture and a scripted pad, but
// the same per-frame work and pacing as the window, on a clock of its own
// that tests can drive. By default the clock is virtual: waiting advances it
// at once, so emulated frames are paced without real time passing.
#include "runtime/host.h"
#include "host/host_headless.h"
#include "host/startup.h"

#include "host/host_frame.h"
#include "host/input.h"
#include "render/blank_device.h"
#include "render/render_d3d11.h"
#include "runtime/renderer.h"

#include <cstdio>
#include <cstring>

namespace {

uint8_t pad_report[2][34];
int pad_len[2];

int64_t virtual_now = 0;
int64_t clock_now() { return virtual_now; }
void clock_sleep(int ms) { virtual_now += int64_t(ms) * (kHeadlessQpf / 1000); }
void clock_spin() { virtual_now += kHeadlessQpf / 10000; }
void no_pump() {}

char title[128] = "Torvi Ancala Enhanced";
void keep_title(const char* text) { std::snprintf(title, sizeof title, "%s", text); }

HostWindowOps ops = {{clock_now, clock_sleep, clock_spin}, no_pump, keep_title};
int64_t ops_qpf = kHeadlessQpf;

void start_clock() {
  g_host.qpf = ops_qpf;
  g_host.next_frame = ops.clock.now();
}


bool pad_scripted[2];
}  // namespace

void headless_set_pad(int port, const uint8_t* report, int len) {
  if (port < 0 || port > 1) return;
  pad_scripted[port] = len >= 0;
  pad_len[port] = len < 0 ? 0 : len > 34 ? 34 : len;
  if (pad_len[port]) std::memcpy(pad_report[port], report, pad_len[port]);
}

HostWindowOps headless_default_ops() { return {{clock_now, clock_sleep, clock_spin}, no_pump, keep_title}; }

void headless_set_ops(const HostWindowOps& o, int64_t qpf) {
  ops = o;
  ops_qpf = qpf > 0 ? qpf : kHeadlessQpf;
  start_clock();
}

int64_t& headless_virtual_clock() { return virtual_now; }
const char* headless_title() { return title; }

// No window, but the frame's composition as the window's (the HD front end's
// screens and the race HUD built each frame), on a device that shows nothing.
void host_init(int) {
  start_clock();
  g_renderer = d3d11_renderer_create(blank_device_open(), nullptr, 1280, 720);
}
void host_error_box(const char* text) { std::fprintf(stderr, "error: %s\n", text); }
void host_show_text(const char* text, bool error) { std::fputs(text, error ? stderr : stdout); }

std::vector<std::string> host_command_line(int argc, char** argv) { return {argv, argv + argc}; }

void host_frame(bool) {
  if (g_host.qpf <= 0) start_clock();
  host_frame_run(g_host, ops, g_host_services);
}

// No window: nothing to make full screen, and no program to start again.
void host_set_fullscreen(bool) {}
bool host_is_fullscreen() { return false; }
bool host_restart_game() { return false; }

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
