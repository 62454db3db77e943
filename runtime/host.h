// What the run time and the program's panels ask of the host platform
// (window, input, pacing).
#pragma once
#include <cstdint>

// Creates the window, the renderer and the wheel input.
void host_init(int unused);
// A message box with the program's name and the stop icon (UTF-8 text).
void host_error_box(const char* text);
// Text for a player who started the program from a command line: standard
// output for what was asked for (the help, the version), the error stream
// for what went wrong (`error`), when the program has that stream; else the
// console of the process that started it, else a message box.
void host_show_text(const char* text, bool error);
// The host's per-frame work, once per vertical blank.
void host_frame(bool emulated);
// The program is to end (window closed, quit chosen, restart started).
bool host_quit_requested();
void host_request_quit();
// Borderless full screen, for the settings pages; saved as video.fullscreen.
void host_set_fullscreen(bool on);
bool host_is_fullscreen();
// Starts the program again without its preservation options, then asks to
// quit; false when it could not be started (nothing else changes then).
bool host_restart_game();
// The emulated pad report of a console port.
void host_pad_read(int port, uint8_t* buf, int len, int* out_len);
