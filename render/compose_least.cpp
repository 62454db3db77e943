// Least stand-in until frame composition lands: the batches are flushed and
// the displayed area of the target is stretched over the window.
#include "render/render_d3d11.h"

void D3D11Renderer::compose(const DisplayInfo& d, bool again) {
  if (!ok) return;
  sky_art->pump();
  art->pump();
  flush();
  if (d.is_24bit) upload_dirty();
  const float w = d.w > 0 ? float(d.w) : 320.0f, h = d.h > 0 ? float(d.h) : 240.0f;
  const float r[4] = {float(d.x) / kVramW, float(d.y) / kVramH, (float(d.x) + w) / kVramW,
                      (float(d.y) + h) / kVramH};
  dev->show(r);
}

void D3D11Renderer::ss_seed(int, int, int, int) {}
