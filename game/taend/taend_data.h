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

// taend's copy of the HandoverRecord, and its byte that asks for the
// credits (0: chain on at once).
constexpr uint32_t kTaendHandover = 0x8005e760;
constexpr uint32_t kTaendHandoverCredits = 0x6BF4;

// taend's GameDataFile.
constexpr uint32_t kTaendGameData = 0x8006ad00;

// The credits' controller record (the first pad's).
constexpr uint32_t kTaendPadRecord = 0x80042be0;

// The credits loop's pacing count: vertical blanks since the last frame.
constexpr uint32_t kTaendLoopPace = 0x80069ecc;

// The text state and the primitive buffer of taend's display.
constexpr uint32_t kTaendTextState = 0x8006a000;
constexpr uint32_t kTaendPrimBuffer = 0x80069f08;
