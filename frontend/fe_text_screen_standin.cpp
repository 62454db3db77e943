// Least stand-in until the redrawn text screen lands: it draws nothing.
#include "frontend/fe_text_screen.h"

void text_screen(FeCanvas&) {}
