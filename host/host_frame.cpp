// The host frame's work and pacing, shared by the window and the headless host.
#include "host/host_frame.h"

#include "enhance/race_frame.h"
#include "frontend/custom_race_panel.h"
#include "settings/config.h"
#include "host/input.h"
#include "host/panel_services.h"
#include "launcher/options_pages.h"
#include "render/renderer_services.h"
#include "runtime/host.h"
#include "runtime/pgxp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

// Runs the host's work for one emulated frame through a table of service functions and a table of
// window operations. host_frame_run reads input once, offers it to the panels, turns the car's
// telemetry into pad and wheel feedback, builds the overlay and then waits for the frame's due
// time. HostState carries the schedule and the title counters from frame to frame. The remaining
// functions work on their arguments alone: window size, screenshot names, key messages and the
// restart command line.
HostState g_host;

HostFrameServices host_default_services() {
  HostFrameServices s;
  s.per_frame = autosave_tick;
  s.input_poll = input_poll;
  s.input_menu_state = input_menu_state;
  s.custom_race_panel_open = custom_race_panel_open;
  s.custom_race_panel_update = custom_race_panel_update;
  s.custom_race_panel_build = custom_race_panel_build;
  s.input_suppress_until_release = input_suppress_until_release;
  s.options_pages_frame = options_pages_frame;
  s.original_panel_update = original_panel_update;
  s.original_panel_open = original_panel_open;
  s.input_set_rumble = input_set_rumble;
  s.wheel_ffb = wheel_ffb;
  s.car_telemetry = ta_car_telemetry;
  s.ui_toast_tick = ui_toast_tick;
  s.ui_overlay_build = ui_overlay_build;
  s.ui_redraw = ui_redraw;
  return s;
}

HostFrameServices g_host_services = host_default_services();

bool host_quit_requested() { return g_host.quit; }
void host_request_quit() { g_host.quit = true; }

int64_t host_frame_ticks(int64_t qpf) { return int64_t(double(qpf) * kHostFramePeriod); }

void host_pace(HostState& s, const HostClock& clock) {
  // The due time advances from the previous due time, not from now, so a late frame is made up by
  // a shorter wait.
  s.next_frame += host_frame_ticks(s.qpf);
  int64_t now = clock.now();
  int64_t d = s.next_frame - now;
  if (d < -(s.qpf / 10)) {  // more than 100 ms behind: drop the backlog, do not catch up
    s.next_frame = now;
    d = 0;
  }
  while (d > 0) {
    int64_t ms = d * 1000 / s.qpf;
    // Sleeps one millisecond less than remains and spins the rest: with 16 ms left it sleeps 15.
    // The clock is read again each turn, as a sleep may run long.
    if (ms >= 3)
      clock.sleep_ms(int(ms - 1));
    else
      clock.spin();
    d = s.next_frame - clock.now();
  }
}

bool host_title_due(HostState& s, int64_t now, char (&out)[128]) {
  int64_t dt = now - s.last_title;
  // Also keeps the divisor below positive. 90 frames in 1.5 seconds show as 60.0.
  if (dt <= s.qpf) return false;
  double fps = double(s.qpf) * double(s.frames - s.last_frames) / double(dt);
  std::snprintf(out, sizeof out, "Torvi Ancala Enhanced - %.1f fps%s", fps, s.fast_forward ? " [>>]" : "");
  s.last_title = now;
  s.last_frames = s.frames;
  return true;
}

void host_trigger_effects(const CarTelemetry& t, TriggerFx& left, TriggerFx& right) {
  left = TriggerFx{};
  right = TriggerFx{};
  if (!t.valid) return;
  // Resistance on the brake grows with speed, strength 3 to 8.
  long n = lroundf(std::clamp(t.speed / 160.0f, 0.0f, 1.0f) * 5.0f);
  left = {1, 2, int32_t(n) + 3, 0};
  // The order matters: gear 0 takes precedence over the limiter, and a shift point of 0 turns the
  // limiter buzz off.
  if (t.gear == 0)
    right = {1, 2, 1, 0};
  else if (t.rpm_shift > 0 && t.rpm >= t.rpm_shift && t.throttle > 0.5f)
    right = {2, 3, 4, 30};  // the rev limiter buzzes under the throttle
  else
    right = {1, 1, 2, 0};
}

WheelFfb host_wheel_record(const CarTelemetry& t, float motor_strong, float motor_weak) {
  WheelFfb w{};
  // Only this field tells whether there is a car; the motor levels are passed on either way.
  w.active = t.valid ? 1 : 0;
  w.speed = t.along;
  w.lateral = t.across;
  w.yaw = t.yaw_rate;
  w.load = t.accel_along;
  w.lat_load = t.accel_across;
  w.roughness = t.vert_accel;
  w.front_angle = t.steer_feel;
  w.impact_count = t.hit_count;
  w.impact = t.hit_size;
  w.impact_side = t.hit_side;
  w.motor_strong = motor_strong;
  w.motor_weak = motor_weak;
  return w;
}

namespace {

// The preservation panel holds the game here: no emulated time passes, the
// host only pumps messages, reads input and redraws the last frame.
void hold_for_panel(HostState& s, const HostWindowOps& ops, const HostFrameServices& sv) {
  TriggerFx off;
  // Motors, trigger effects and wheel forces are zeroed first, because the loop below does not
  // update them and they would stay at their last levels.
  sv.input_set_rumble(0, 0, off, off, kLightPaused);
  sv.wheel_ffb(WheelFfb{});
  sv.input_suppress_until_release();
  bool first = true;
  // Quit is tested too, so that a request to close the program ends the hold while the panel is
  // still open.
  while (sv.original_panel_open() && !s.quit) {
    ops.pump();
    sv.input_poll();
    MenuInput in{};
    sv.input_menu_state(in);
    if (first) in = MenuInput{};  // the press that opened the panel does not act in it
    first = false;
    sv.original_panel_update(in);
    sv.ui_overlay_build();
    sv.ui_redraw();
    // Nothing else paces this loop; without the sleep it would keep a processor core busy.
    ops.clock.sleep_ms(15);
  }
  sv.input_suppress_until_release();
  sv.ui_overlay_build();
  s.next_frame = ops.clock.now();  // the paused time is not caught up
}

}  // namespace

void host_frame_run(HostState& s, const HostWindowOps& ops, const HostFrameServices& sv) {
  s.frames += 1;
  sv.per_frame();
  ops.pump();

  sv.input_poll();
  MenuInput menu{};
  // One reading serves both panels this frame, so it must follow the poll.
  sv.input_menu_state(menu);

  bool open = sv.custom_race_panel_open();
  // Only on the frame the panel opens; repeating it each frame would keep suppressing input while
  // the panel is in use.
  if (open && !s.was_open) sv.input_suppress_until_release();
  s.was_open = open;
  if (open) sv.custom_race_panel_update(menu);

  sv.options_pages_frame();

  // True starts the hold, which returns only when the panel is closed or quit is set; the rest of
  // this frame then runs as usual.
  if (sv.original_panel_update(menu)) hold_for_panel(s, ops, sv);
  // Geometry correction as the settings and the preservation mode have it
  // now; the run time takes it at the start of its next frame.
  pgxp_set_precise(g_cfg.pgxp != 0);

  CarTelemetry t = sv.car_telemetry();
  TriggerFx left, right;
  host_trigger_effects(t, left, right);
  sv.input_set_rumble(g_motor_strong, g_motor_weak, left, right, kLightPlaying);
  sv.wheel_ffb(host_wheel_record(t, g_motor_strong, g_motor_weak));

  sv.ui_toast_tick();
  sv.ui_overlay_build();
  sv.custom_race_panel_build();

  // During fast forward the due time stands still. On release host_pace finds it far behind and
  // resets it, so pacing resumes without a rush.
  if (!s.fast_forward) host_pace(s, ops.clock);

  char title[128];
  if (host_title_due(s, ops.clock.now(), title)) ops.set_title(title);
}

void host_client_size(int setting_w, int setting_h, int work_w, int work_h, bool widescreen, int& w,
                      int& h) {
  if (setting_w > 0 && setting_h > 0) {
    w = setting_w;
    h = setting_h;
    return;
  }
  const float a = widescreen ? 1.7777778f : 1.3333334f;
  int by_width = work_w * 9 / 10;
  int by_height = int(float(work_h * 9 / 10) * a);
  // The smaller width fits both limits. A 1920 by 1080 work area in widescreen gives 1728 by 972.
  w = std::min(by_width, by_height);
  h = int(float(w) / a);
}

std::string host_screenshot_path(int32_t& shot_no, bool (*exists)(const char* path)) {
  char buf[64];
  do {
    std::snprintf(buf, sizeof buf, "screenshots/ta_%03d.bmp", int(shot_no));
    // Advanced before the name is tested, so the number is already past the name returned:
    // starting at 0 with ta_000 present gives ta_001 and leaves 2.
    if (shot_no < INT32_MAX) ++shot_no;
  } while (exists(buf) && shot_no < INT32_MAX);
  return buf;
}

std::wstring host_quote_argument(const std::wstring& arg) {
  // Backslashes are literal except before a quote; there they double, and
  // the quote itself is escaped. Trailing ones double before the closing quote.
  std::wstring out = L"\"";
  size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    if (c == L'"') {
      // One backslash before a quote becomes three: two stand for the backslash, the third escapes
      // the quote.
      out.append(slashes * 2 + 1, L'\\');
    } else {
      out.append(slashes, L'\\');
    }
    slashes = 0;
    out += c;
  }
  // An argument ending in one backslash gets two here; a single one would escape the closing quote
  // and run into the next argument.
  out.append(slashes * 2, L'\\');
  out += L'"';
  return out;
}

HostKeyAction host_key_action(HostKeyMsg msg, unsigned key, bool repeat) {
  constexpr unsigned kTab = 0x09, kEnter = 0x0D, kEsc = 0x1B, kF1 = 0x70, kF11 = 0x7A, kF12 = 0x7B;
  switch (msg) {
    case HostKeyMsg::down:
      if (key == kTab) return HostKeyAction::fast_forward_on;
      // Auto-repeat is ignored, or holding the key would open and close the panel over and over.
      if (key == kEsc || key == kF1) return repeat ? HostKeyAction::none : HostKeyAction::panel_toggle;
      if (key == kF11) return HostKeyAction::fullscreen_toggle;
      if (key == kF12) return HostKeyAction::screenshot;
      break;
    case HostKeyMsg::up:
      if (key == kTab) return HostKeyAction::fast_forward_off;
      break;
    case HostKeyMsg::sys_down:
      if (key == kEnter) return HostKeyAction::alt_enter;
      break;
  }
  return HostKeyAction::none;
}

std::wstring host_absolute_path(const std::wstring& path, const std::wstring& base) {
  if (path.empty() || base.empty()) return path;
  if (path[0] == L'\\' || path[0] == L'/') return path;
  if (path.size() >= 2 && path[1] == L':') return path;
  std::wstring out = base;
  // The separator is added only when the base lacks one.
  if (out.back() != L'\\' && out.back() != L'/') out += L'\\';
  return out + path;
}

std::wstring host_restart_command_line(const std::wstring& program,
                                       const std::vector<std::wstring>& args,
                                       const std::wstring& start_folder) {
  // The program's own name is never unescaped by the parser: quotes alone.
  std::wstring line = L"\"" + program + L"\"";
  for (size_t i = 0; i < args.size(); ++i) {
    const std::wstring& a = args[i];
    if (a == L"--preservation-plus" || a == L"--preservation" || a == L"--original-game") continue;
    line += L' ';
    line += host_quote_argument(a);
    // The value is taken together with its option, so the preservation test above does not see it.
    // An option that comes last has no value and passes through alone.
    if ((a == L"--data" || a == L"--disc") && i + 1 < args.size()) {
      ++i;
      line += L' ';
      line += host_quote_argument(host_absolute_path(args[i], start_folder));
    }
  }
  return line;
}
