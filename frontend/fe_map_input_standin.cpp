// Least stand-in until the career map input lands: the game's showroom car
// is never on a redrawn screen.
#include "frontend/fe_screen.h"

bool fe_showroom_screen() { return false; }
