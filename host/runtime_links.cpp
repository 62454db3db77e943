/*
 * Joins the host to the layers below it by filling five records of function pointers, which those
 * layers call instead of naming host code. Each builder returns a fresh record by value, and
 * nothing takes effect until host_connect_runtime copies all five into their globals. Where a
 * layer's own record type differs from the host's state, a small adapter here copies the fields
 * across at the moment of the call. The executable switch goes the same way: the run time calls
 * exec_switched, which walks g_exec_resets.
 */
#include "host/runtime_links.h"

#include <algorithm>
#include <iterator>

#include "enhance/autosave.h"
#include "enhance/exec_state.h"
#include "enhance/front_glyph.h"
#include "enhance/hud_packets.h"
#include "enhance/race_frame.h"
#include "enhance/race_overlays.h"
#include "enhance/ta_race_view.h"
#include "frontend/exec_state.h"
#include "frontend/fe_build.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_screen.h"
#include "frontend/pad_filters.h"
#include "frontend/ta_screens.h"
#include "host/input.h"
#include "host/input_devices.h"
#include "host/panel_services.h"
#include "host/prompt_style.h"
#include "host/startup.h"
#include "host/wheel.h"
#include "launcher/news.h"
#include "launcher/options_pages.h"
#include "render/render_host.h"
#include "runtime/host.h"

// The lambdas capture nothing, so each converts to a plain ExecReset pointer. Keep as many entries
// as kExecResets: one too few still compiles but leaves a null pointer that exec_switched would
// call.
ExecReset g_exec_resets[kExecResets] = {
    [](const char*) { ta_track_vblank_reset(); },
    [](const char*) { arcade_courses_exec(); },
    [](const char*) { ta_sky_exec(); },
    [](const char*) { ta_controls_exec(); },
    [](const char*) { ta_restart_exec(); },
    [](const char* resident) { custom_race_exec(resident); },
};

namespace {

// Reads the table afresh on each switch, so an entry replaced at run time is used from the next
// switch on. Entries run in index order with no null check.
void exec_switched(const char* resident) {
  for (ExecReset reset : g_exec_resets) reset(resident);
}

// On false, `out` keeps what the caller had in it. The values are matched to HostPad's members by
// position, so reordering that struct would silently swap triggers and sticks.
bool xinput_pad(int index, HostPad& out) {
  XPad pad;
  if (!indev_xinput_get(index, pad)) return false;
  out = {pad.buttons, pad.lt, pad.rt, pad.lx, pad.ly, pad.rx, pad.ry};
  return true;
}

// Has no result to return: absence is told by `connected`, and the other fields are overwritten
// even then.
void hid_pad(HostHidPad& out) {
  const HidPadState& p = input_hid_state();
  out = {p.connected != 0, p.buttons, p.l2, p.r2, p.lx, p.ly, p.rx, p.ry};
}

void wheel_input(HostWheel& out) {
  const WheelState& w = input_wheel_state();
  out.connected = w.connected != 0;
  out.buttons = w.buttons;
  out.hat = w.hat;
  // Copies as many axes as WheelState holds, so HostWheel's array must be at least that long.
  std::copy(std::begin(w.axes), std::end(w.axes), out.axes);
}

// Copies the current globals at each call; the active flags travel beside the steering values, and
// choosing between wheel and pad is left to the caller.
void race_analogue(RaceAnalogue& out) {
  out.gas = g_trig_gas, out.brake = g_trig_brake;
  out.wheel_active = g_wheel_active, out.wheel_steer = g_wheel_steer;
  out.pad_steer_active = g_pad_steer_active, out.pad_steer = g_pad_steer;
}

}  // namespace

RuntimeServices host_runtime_services() {
  RuntimeServices s;
  s.exec_switched = exec_switched;
  s.vblank = hooks_vblank;
  s.hud_packet = ta_hud_screen_packet;
  s.lamp_packet = ta_lamp_packet;
  s.showroom_screen = fe_showroom_screen;
  s.custom_race_pad = custom_race_pad;
  s.title_pad = fe_title_pad;
  s.options_pages_pad = options_pages_pad;
  s.garage_pad = ta_garage_pad;
  s.collection_pad = ta_collection_pad;
  s.circle_is_back = fe_circle_is_back;
  s.pad_motors = input_pad_motors;
  return s;
}

RenderHostServices host_render_services() {
  RenderHostServices s;
  s.prompt_style = prompt_style;
  s.fe_screen = fe_screen;
  s.fe_build = fe_build;
  s.fe_gate_hides_game = fe_gate_hides_game;
  s.fe_gate_build = fe_gate_build;
  s.fe_brief_holding = ta_brief_holding;
  s.fe_frame_done = fe_frame_done;
  s.fe_note_upload = fe_note_upload;
  s.fe_note_box = fe_note_box;
  s.fe_note_sprite = fe_note_sprite;
  s.front_glyph = ta_front_glyph;
  s.news_image_take = news_image_take;
  s.sky_course_stem = ta_sky_course_stem;
  s.sky_view = ta_sky_view;
  // The same function also answers the run time's hud_packet, so a replacement has to go into both
  // records.
  s.hud_packet = ta_hud_screen_packet;
  s.interior_active = ta_interior_active;
  s.interior_looking_back = ta_interior_looking_back;
  s.cockpit_build = ta_cockpit_build;
  s.rear_window_build = ta_rear_window_build;
  s.hud_build = ta_hud_build;
  return s;
}

LauncherHostServices host_launcher_services() {
  LauncherHostServices s;
  s.pad = xinput_pad;
  s.startup_folder = startup_folder;
  // `name` is written only when a wheel is connected; otherwise the caller's string stays as it
  // was.
  s.wheel = [](std::string& name) {
    const WheelState& w = input_wheel_state();
    if (!w.connected) return false;
    name = w.name;
    return true;
  };
  s.wheel_pulse = wheel_test_pulse;
  s.key_down = indev_key_down;
  s.key_name = input_key_name;
  s.hid_pad = hid_pad;
  s.wheel_input = wheel_input;
  s.ms = indev_ms;
  s.focused = input_focused;
  s.fullscreen = host_is_fullscreen;
  s.set_fullscreen = host_set_fullscreen;
  s.restart_game = host_restart_game;
  s.request_quit = host_request_quit;
  return s;
}

FrontendHostServices host_frontend_services() {
  FrontendHostServices s;
  s.prompt_style = prompt_style;
  s.request_quit = host_request_quit;
  s.news_start = news_start;
  s.news_items = news_items;
  s.news_date_text = news_date_text;
  s.news_is_recent = news_is_recent;
  s.news_image_size = news_image_size;
  s.options_pages_active = options_pages_active;
  s.options_pages_draw = options_pages_draw;
  s.options_pages_game_strings = options_pages_game_strings;
  s.track_last_vblank = ta_track_last_vblank;
  s.career_save_form = autosave_tamenu_form;
  return s;
}

EnhanceHostServices host_enhance_services() {
  EnhanceHostServices s;
  s.save_popup = ui_save_popup;
  s.race_analogue = race_analogue;
  return s;
}

// prepare_run calls this before it even reads the options. A later call would overwrite any entry
// changed in the five globals, but leaves g_exec_resets alone.
void host_connect_runtime() {
  g_rt_services = host_runtime_services();
  g_render_host = host_render_services();
  g_launcher_host = host_launcher_services();
  g_fe_host = host_frontend_services();
  g_enhance_host = host_enhance_services();
}
