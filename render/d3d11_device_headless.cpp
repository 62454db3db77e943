// Machines without Direct3D 11: no device, so the renderer falls back to software.
#include "render/draw_device.h"
#include "runtime/log.h"

DrawDevice* d3d11_device_open(void*, int, int, int, int) {
  rt_log(0, "D3D11CreateDevice failed");
  return nullptr;
}

DrawDevice* d3d11_device_open_program(void* hwnd, int w, int h, int sx, int sy, const char*,
                                      ShaderKind) {
  return d3d11_device_open(hwnd, w, h, sx, sy);
}

std::string render_module_dir() { return std::string(); }

void d3d11_device_fail_next_for_tests(int32_t, int32_t) {}
