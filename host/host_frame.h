// The host's share of every emulated frame, kept apart from the window so
// that it runs and is tested the same on every platform: the order of the
// per-frame work, the pacing to the console's frame rate, the title text,
// the window size, screenshot names and the restart command line.
#pragma once
#include "enhance/telemetry.h"
#include "host/input_services.h"
#include "runtime/sched.h"

#include <cstdint>
#include <string>
#include <vector>

// One console frame of the processor's clock, in seconds.
constexpr double kHostFramePeriod = double(kFrameCycles) / double(kCyclesPerSecond);

// The platform's high-resolution counter and its waits.
struct HostClock {
  int64_t (*now)();
  void (*sleep_ms)(int ms);
  void (*spin)();  // one turn of the busy wait
};

// What the frame asks of the platform's window.
struct HostWindowOps {
  HostClock clock;
  void (*pump)();                       // every waiting window message
  void (*set_title)(const char* text);  // the window title
};

// The neighbours the frame drives. One table so that tests can watch the
// order; host_default_services() gives the real ones.
struct HostFrameServices {
  void (*per_frame)();  // the autosave step
  void (*input_poll)();
  void (*input_menu_state)(MenuInput& out);
  bool (*custom_race_panel_open)();
  void (*custom_race_panel_update)(const MenuInput& in);
  void (*custom_race_panel_build)();
  void (*input_suppress_until_release)();
  void (*options_pages_frame)();
  bool (*original_panel_update)(const MenuInput& in);
  bool (*original_panel_open)();
  void (*input_set_rumble)(float low, float high, const TriggerFx& left, const TriggerFx& right,
                           uint32_t light);
  void (*wheel_ffb)(const WheelFfb& in);
  CarTelemetry (*car_telemetry)();
  void (*ui_toast_tick)();
  void (*ui_overlay_build)();
  void (*ui_redraw)();
};
HostFrameServices host_default_services();
extern HostFrameServices g_host_services;

// The host's frame state; one instance, g_host, serves the window.
struct HostState {
  bool quit = false;          // set once, never cleared
  bool fast_forward = false;  // Tab held: no pacing
  bool was_open = false;      // the custom race panel was open last frame
  uint64_t frames = 0;
  int64_t qpf = 0;  // counter ticks per second; 0 until the clock is read
  int64_t next_frame = 0;
  int64_t last_title = 0;
  uint64_t last_frames = 0;
};
extern HostState g_host;

// Light-bar colours (0xBBGGRR): orange while a panel holds the game, blue in play.
constexpr uint32_t kLightPaused = 0x0060FF;
constexpr uint32_t kLightPlaying = 0xC00000;

// One host frame, in order: per-frame hook, messages, input, custom race
// panel, settings pages, preservation panel (which may hold the emulation in
// a loop of its own), car feedback, force feedback, overlay, pacing, title.
void host_frame_run(HostState& s, const HostWindowOps& ops, const HostFrameServices& sv);

// Waits until the next frame is due; a schedule more than 100 ms behind is
// reset to now rather than caught up.
void host_pace(HostState& s, const HostClock& clock);
// The counter ticks of one frame.
int64_t host_frame_ticks(int64_t qpf);

// When more than a second has passed since the last title, the new title
// text in `out` and true.
bool host_title_due(HostState& s, int64_t now, char (&out)[128]);

// Adaptive-trigger effects from the player's car (both off without one).
void host_trigger_effects(const CarTelemetry& t, TriggerFx& left, TriggerFx& right);
// The force-feedback record from the car and the game's motor levels.
WheelFfb host_wheel_record(const CarTelemetry& t, float motor_strong, float motor_weak);

// Client size of the window: the settings' size when both are positive, else
// nine tenths of the work area in the picture's aspect.
void host_client_size(int setting_w, int setting_h, int work_w, int work_h, bool widescreen, int& w,
                      int& h);

// The next screenshot's path "screenshots/ta_NNN.bmp", from `shot_no` on,
// skipping names that exist so that no earlier shot is overwritten; `shot_no`
// moves past the name returned.
std::string host_screenshot_path(int32_t& shot_no, bool (*exists)(const char* path));

// What a key message of the window asks for. Keys are Windows virtual-key
// codes; `repeat` is the auto-repeat bit of a key-down.
enum class HostKeyMsg { down, up, sys_down };
enum class HostKeyAction { none, fast_forward_on, fast_forward_off, panel_toggle, fullscreen_toggle,
                           screenshot, alt_enter };
HostKeyAction host_key_action(HostKeyMsg msg, unsigned key, bool repeat);

// One argument quoted so that the C run time's command-line parser gives it
// back unchanged.
std::wstring host_quote_argument(const std::wstring& arg);
// The command line of the restarted program: the program, then the arguments
// of this run (without the program's own name) with every preservation option
// dropped, each argument quoted. Values of --data and --disc are kept whatever
// their text; relative ones are made absolute against `start_folder` (the
// folder this run was started in), since the new program starts in the data
// folder. An empty `start_folder` leaves them as they are.
std::wstring host_restart_command_line(const std::wstring& program,
                                       const std::vector<std::wstring>& args,
                                       const std::wstring& start_folder);
// A Windows path made absolute against `base` ("\\x", "/x" and "C:..." are
// already absolute).
std::wstring host_absolute_path(const std::wstring& path, const std::wstring& base);
