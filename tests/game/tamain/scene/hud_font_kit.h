// The race executable's font set-up run on a synthetic font image, for the
// HUD's end-to-end tests: the file read stands in with the image packed.
#pragma once

#include <cstdint>
#include <vector>

// Uploads the 64 x 256 halfwords of `img` (palettes and 4-bit glyph texels)
// through the font set-up into texture-page slot `slot`.
void hud_font_upload(const std::vector<uint16_t>& img, uint32_t slot);
