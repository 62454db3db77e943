// Which button glyphs the prompts show.
#pragma once

// 1 Xbox-style glyphs, 2 console-style glyphs.
int prompt_style();
