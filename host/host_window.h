// What the Windows host offers beyond runtime/host.h (its own tests use it).
#pragma once

// The game window's handle; null before host_init.
void* host_window_handle();
