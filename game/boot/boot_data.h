// The boot executable's own records and places: the hand-over record it
// creates, the request for the next executable's file and the buffer that
// receives it right behind boot's BSS.
#pragma once

#include <cstdint>

constexpr uint32_t kBootRecord = 0x80048230;      // HandoverRecord
constexpr uint32_t kBootNextName = 0x8001e3b4;    // the next executable's file name
constexpr uint32_t kBootNextBuffer = 0x800a8540;  // its whole file, header first
constexpr uint32_t kBootNextStack = 0x800362f0;   // word: the stack top handed to the loader

// LoadRequest (20 bytes): one file read into RAM, driven by the load poll.
constexpr uint32_t kBootLoad = 0x800a3710;
constexpr uint32_t kLoadName = 0;      // word: address of the file name
constexpr uint32_t kLoadDest = 4;      // word: destination
constexpr uint32_t kLoadSkip = 8;      // word: sectors of the file to skip
constexpr uint32_t kLoadLimit = 12;    // word: at most this many bytes, 0 the whole file
constexpr uint32_t kLoadState = 16;    // 16 bits: 0 look up, 1 reading, 2 done
constexpr uint32_t kLoadStatus = 18;   // 16 bits: the last poll's result

// Load poll results.
constexpr uint32_t kLoadDone = 0;
constexpr uint32_t kLoadReading = 1;
constexpr uint32_t kLoadNotFound = 2;
constexpr uint32_t kLoadFailed = 3;
constexpr uint32_t kLoadCut = 4;  // reading, cut to the byte limit
