// Licence tests' target times: the words the award step compares with, its
// tolerance, and the targets the HD HUD shows.
#pragma once
#include <cstdint>

// The running licence test's limit word and, where the table's preset
// entries hold them, its first and second best times' words (0 for a time
// the player set); false outside a licence test or for a bad record.
bool licence_slots(uint32_t& limit, uint32_t& second, uint32_t& first);
// Adds k x 300 ms to each of those words that is not 0.
void licence_slack(int32_t k);
// The three targets in ms, best first, with the award's tolerance; all 0
// outside a licence test or when they are out of order or range.
void licence_targets(uint32_t out[3]);
