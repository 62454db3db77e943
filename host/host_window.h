// What the Windows host offers beyond runtime/host.h (its own tests use it).
#pragma once

#include <string>
#include <vector>

// The game window's handle; null before host_init.
void* host_window_handle();
// The arguments of a command line (the program's name first) as UTF-8.
std::vector<std::string> host_utf8_arguments(const wchar_t* command_line);
