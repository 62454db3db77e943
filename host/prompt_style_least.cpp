// Least stand-in until the in-game panels land: Xbox-style glyphs.
#include "host/prompt_style.h"

int prompt_style() { return 1; }
