// CardWork (1,200 bytes): the card manager's request and state. Only the
// fields the card screens' widgets read are named here.
#pragma once

#include <cstdint>

constexpr uint32_t kWorkListMode = 88;     // byte: FileListMode
constexpr uint32_t kWorkMayCancel = 101;   // byte: 1 lets a card question's back through
