// Least stand-in for the settings pages until they land: nothing to do.
#include "launcher/options_pages.h"

void options_pages_frame() {}
