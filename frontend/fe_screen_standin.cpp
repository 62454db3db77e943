// Least stand-in until the HD front end lands: no HD screen is ever up.
#include "frontend/fe_screen.h"

bool fe_showroom_screen() { return false; }
int fe_screen() { return 0; }
