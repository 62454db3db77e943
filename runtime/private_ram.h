// Kernel RAM the run time keeps for library records that have no known place
// in the executable that links them. The high-level BIOS keeps its state on
// the host, and nothing the game runs touches this part of kernel RAM, so a
// record moved here is seen only by the routines that own it. Each record is
// private to its library (no other code reads or writes it), so where it lies
// changes nothing the game can see. The region is all zero at start-up and
// again at every executable's start, as the records' own places would be
// (they lie in data the entry clears or in data whose bytes are 0).
#pragma once
#include <cstdint>

constexpr uint32_t kPrivateRam = 0x8000F000;
constexpr uint32_t kPrivateRamSize = 0x1000;

// The graphics library's four 96-byte transfer-queue entries.
constexpr uint32_t kPrivateGpuQueue = kPrivateRam;
// One-character strings: the first byte is written before each use, the
// second stays 0.
constexpr uint32_t kPrivateKeyChar = kPrivateRam + 0x180;  // the name keyboard's
constexpr uint32_t kPrivateOneChar = kPrivateRam + 0x184;  // the fixed-pitch and fixed-layout texts'
// The card library's first-file routine: the device function it keeps while
// its own is installed, and the device's name copied from the path (0x70
// bytes kept for it; the game's paths name two-letter devices).
constexpr uint32_t kPrivateCardDevKept = kPrivateRam + 0x188;
constexpr uint32_t kPrivateCardDevName = kPrivateRam + 0x190;

// The boot program's records whose place in its data is not known (each
// lies in the data the entry clears in the executables where it is known,
// and only its own routines touch it).
// The C run time's constructor list (a count, two entries) and its exit
// list behind it, as the compiler lays them out: empty, since nothing
// writes them.
constexpr uint32_t kPrivateBootCrtLists = kPrivateRam + 0x800;
// The controller module's 96-byte state and the controller library's two
// 64-byte receive buffers, which only the library's driver fills and nothing
// in boot reads.
constexpr uint32_t kPrivateBootPadState = kPrivateRam + 0x820;
constexpr uint32_t kPrivateBootPadBuffers = kPrivateRam + 0x880;
// The controller library's two idle-frame counts and its entry-table copy
// pointer.
constexpr uint32_t kPrivateBootPadIdle = kPrivateRam + 0x900;
constexpr uint32_t kPrivateBootPadCopyPtr = kPrivateRam + 0x908;
// The SPU library's ten halfwords that its reset clears and nothing reads.
constexpr uint32_t kPrivateBootSpuShadow = kPrivateRam + 0x910;
