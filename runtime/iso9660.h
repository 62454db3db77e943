// Files of the disc's root directory, read by name without the game's help,
// and the test that tells the supported disc from any other.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Disc;

// The disc the reader reads: normally g_disc.
extern Disc* g_iso_disc;

bool iso_find(const std::string& name, uint32_t* first_sector, uint32_t* size);
bool iso_read_file(const std::string& name, std::vector<uint8_t>& data);
bool disc_is_torvi_ancala(const std::string& path);
