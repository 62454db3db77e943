// Machines without Direct3D 11: no device, so the renderer falls back to software.
#include "render/draw_device.h"
#include "runtime/log.h"

DrawDevice* d3d11_device_open(void*, int, int, int, int) {
  rt_log(0, "D3D11CreateDevice failed");
  return nullptr;
}

std::string render_module_dir() { return std::string(); }
