// Least stand-ins for the Direct3D 11 back end until it lands: no renderer,
// so the host runs without one.
#include "render/renderer_services.h"

std::string g_capture_path;
bool g_capture_next = false;

Renderer* make_d3d11_renderer(void*, int, int) { return nullptr; }
void d3d11_resize(int, int) {}
void ui_redraw() {}
