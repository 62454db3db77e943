// The pre-race screens' capture as the career screens' hooks feed it: every
// generic menu drawn, and the big texts and two-way choices drawn outside the
// memory-card screens; and the name of the car being prepared.
#pragma once
#include <cstdint>
#include <string>

// A generic menu drawn from `return_address` (menu: its GenMenu record).
void ta_prerace_menu(uint32_t return_address, uint32_t menu);
// A big text drawn outside the card screens, keyed by its call site.
void ta_prerace_big(uint32_t caller, int32_t x, int32_t y, const std::string& text);
// A two-way choice drawn outside a card dialog (cursor 0 first, 1 second).
void ta_prerace_choice(const std::string& first, const std::string& second, int32_t cursor);
// The car being prepared, as the pre-race pages name it; empty when none is known.
std::string ta_prerace_car();
