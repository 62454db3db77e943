// The restart patch: the "Restart" entry of the in-race pause menu.
#pragma once

// Its switch, g_pause_restart, is the settings' own.
#include "settings/config.h"
