// What the run time asks of the host platform (window, input, pacing).
#pragma once
#include <cstdint>

void host_init(int unused);
void host_error_box(const char* text);
void host_frame(bool emulated);
bool host_quit_requested();
void host_request_quit();
void host_pad_read(int port, uint8_t* buf, int len, int* out_len);
