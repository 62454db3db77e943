// Least stand-in until the HD front end lands: the title screen's menu image
// is never seen, so the stamp stays at -1.
#include "frontend/fe_screen.h"

int64_t g_title_items_vblank = -1;
