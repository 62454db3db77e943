// Least stand-in until the redrawn home page lands: it draws nothing.
#include "frontend/fe_home.h"

void ta_home(FeCanvas&) {}
