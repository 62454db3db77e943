// The restart patch. Only its switch exists so far: the patch itself comes
// with the race enhancements.
#include "enhance/ta_restart.h"

bool g_pause_restart = true;
