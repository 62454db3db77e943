// The preservation mode, until the settings record defines it.
#include <cstdint>

int32_t g_original_game = 0;
