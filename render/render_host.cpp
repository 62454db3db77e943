#include "render/render_host.h"

namespace {

int xbox_prompts() { return 1; }

}  // namespace

RenderHostServices g_render_host = {xbox_prompts};
