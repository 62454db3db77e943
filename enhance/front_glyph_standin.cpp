// Least stand-in until the front-end glyph capture lands: no glyph is recorded.
#include "enhance/front_glyph.h"

bool ta_front_glyph(uint32_t, char&, float&, float&) { return false; }
