// HandoverRecord: the game state every executable parks in sound RAM before
// a switch and fetches at its start. The boot executable lays it out; these
// are the words the hand-over routines touch.
#pragma once

#include <cstdint>

constexpr uint32_t kHandoverTag = 0;          // the tag word
constexpr uint32_t kHandoverPlayTime = 64;    // seconds, first word of the career state
constexpr uint32_t kHandoverCheck = 45976;    // check value over the bytes before it
constexpr uint32_t kHandoverSize = 46016;     // 719 blocks of 64 bytes

constexpr uint32_t kHandoverTagWord = 0x54416F73;  // bytes "soAT"
constexpr uint32_t kHandoverSpuAddress = 8192;     // byte address in sound RAM
