// The career menus' two font records (each a TextState, text_state.h): the
// one the captions are drawn with, and the second one the text colour is
// also given to; the current font size index is the first one's +26.
#pragma once

#include <cstdint>

constexpr uint32_t kMenuFont = 0x800a7b70;
constexpr uint32_t kMenuFont2 = 0x800a7b50;
