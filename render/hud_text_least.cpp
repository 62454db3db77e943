// Least stand-in until HUD sprite recognition and HD text land: no primitive
// is taken as game text.
#include "render/render_d3d11.h"

bool D3D11Renderer::text_glyph_2d(HwVtx*, int, const RState&, const RState&, bool) { return false; }
bool D3D11Renderer::menu_word(HwVtx*, const RState&) { return false; }
