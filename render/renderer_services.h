// What the host window calls of the renderer, and the screenshot request it
// hands over.
#pragma once
#include <string>

class Renderer;
extern Renderer* g_renderer;

// Where the next screenshot is written, and whether one is requested; the
// composition takes the request at the next presented frame.
extern std::string g_capture_path;
extern bool g_capture_next;

// The Direct3D 11 back end for the window; null when none can be made.
Renderer* make_d3d11_renderer(void* hwnd, int w, int h);
void d3d11_resize(int w, int h);
// Composes the last frame again with the current overlay.
void ui_redraw();
