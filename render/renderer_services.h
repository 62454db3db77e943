// What the host window calls of the renderer, and the screenshot request it
// hands over.
#pragma once
#include "render/render_d3d11.h"
