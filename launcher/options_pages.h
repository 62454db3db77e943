// The HD settings pages' per-frame work, as the host frame calls it.
#pragma once

void options_pages_frame();
