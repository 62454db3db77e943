// Least stand-in until the 2D path lands: sprites and 2D polygons take the
// common pusher as they are, and there is no HUD squeeze.
#include "render/render_d3d11.h"

void D3D11Renderer::push_2d(HwVtx* v, int n, const RState& s, const RState&) { push_prim(v, n, s); }

void D3D11Renderer::squeeze_hud(std::vector<Cand>&) {}

void D3D11Renderer::drop_unconfirmed_cands() {
  std::erase_if(cands, [](const Cand& c) { return !c.confirmed; });
}
