// Least stand-in until the career screens land: no brief is held.
#include "frontend/career_brief.h"

bool ta_brief_holding() { return false; }
