// Cells of taend's own data that its low layer's hand-written routines
// share: the root-counter module's register cells and the table of the CD
// request pump. The libraries' cells are their records' (kTaendIntrLib,
// kTaendCdLib, kTaendCdEngine, kTaendFilesLib).
#pragma once

#include <cstdint>

// Root-counter module: the cell holding the interrupt status register's
// address (the mask register follows it at +4), the cell holding the root
// counters' block (16 bytes a counter: count +0, mode +4, target +8), and the
// interrupt-mask bit of counters 0 to 2.
constexpr uint32_t kTaendCounterIrqCell = 0x80042bb0;
constexpr uint32_t kTaendCounterBlockCell = 0x80042bb4;
constexpr uint32_t kTaendCounterBits = 0x80042bb8;

// The request pump's seven case addresses, by pending request - 1.
constexpr uint32_t kTaendRequestCases = 0x8002500c;

// Key of the game data file's setting that names the sound archive.
constexpr uint32_t kTaendArchiveKey = 0x80025064;
