// NameKeyboard: the state of one name entry on the on-screen keyboard (at
// least 14 bytes, in the screens' data): the name, its caret and limits,
// and the grid cursor. The grid is built into the code: rows 0-5 hold the
// characters 0x20 + 16 x row + column (row 5 has 15 columns, no 0x7F), row
// 6 is the single end item.
#pragma once

#include <cstdint>

constexpr uint32_t kKeyCaret = 0;      // signed byte: where the next character goes, 0 .. length
constexpr uint32_t kKeyLength = 1;     // signed byte
constexpr uint32_t kKeyName = 4;       // word: the caller's name buffer, always terminated
constexpr uint32_t kKeyMaxWidth = 8;   // 16 bits: the name's widest in font size 2; 0 selects box mode
constexpr uint32_t kKeyMaxChars = 10;  // 16 bits
constexpr uint32_t kKeyColumn = 12;    // signed byte
constexpr uint32_t kKeyRow = 13;       // signed byte: 0-5 the grid, 6 the end item

constexpr int32_t kKeyGridRows = 6, kKeyEndRow = 6, kKeyColumns = 16, kKeyLastRowColumns = 15;
constexpr int32_t kKeyFirstChar = 0x20;
