// What the renderer asks of the host. The renderer never names the host: it
// calls through this one record, which the host fills in at start-up. Until
// then every entry is a harmless default, so the renderer also runs alone.
#pragma once

struct RenderHostServices {
  // Which button glyphs the prompts show: 1 Xbox-style, 2 console-style.
  int (*prompt_style)();
};

extern RenderHostServices g_render_host;
