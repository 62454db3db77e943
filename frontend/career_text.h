// The strings the race executable draws, handed to the career's redrawn
// screens: the licence brief, the memory-card lists and dialogs, and the
// pre-race screens. Each gets the address that drew the string, its place
// in game pixels and its text.
#pragma once
#include <cstdint>

void ta_brief_text(uint32_t caller, int32_t x, int32_t y, const char* text);
void ta_card_string(uint32_t caller, int32_t x, int32_t y, const char* text);
void ta_prerace_text(uint32_t caller, int32_t x, int32_t y, const char* text);
// A memory-card file list or dialog is being drawn.
bool ta_card_drawing();
