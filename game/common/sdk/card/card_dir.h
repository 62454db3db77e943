// The card's directory as the card library reads it: the directory frames
// of block 0 (frame s + 1 describes block s + 1), the entries the BIOS's
// file listing writes, and the kernel's device table, in which the listing
// finds the card device.
#pragma once

#include <cstdint>

constexpr uint32_t kCardSlots = 15;        // blocks 1-15, slots 0-14
constexpr uint32_t kCardBlockFrames = 64;  // frames of a block

// CardDirFrame: the first 32 bytes of a directory frame, as the directory
// frames routine keeps them, 32 x slot bytes from its array's start.
constexpr uint32_t kDirState = 0;    // 32 bits: kDirFirst on a file's first block
constexpr uint32_t kDirSize = 4;     // 32 bits: the file's bytes (first block)
constexpr uint32_t kDirLink = 8;     // 16 bits, signed: the next block's slot, -1 at the last
constexpr uint32_t kDirName = 10;    // 22 bytes: the file's name, zero-terminated
constexpr uint32_t kDirFrameSize = 32;
constexpr uint32_t kDirFirst = 0x51;
constexpr int32_t kDirLastLink = -1;

// CardDirEntry: 40 bytes, as the BIOS's first-file and next-file calls write
// them, one listing's entries back to back.
constexpr uint32_t kCardEntryName = 0;         // 20 bytes, zero-padded
constexpr uint32_t kCardEntryAttribute = 20;   // 32 bits
constexpr uint32_t kCardEntryBytes = 24;       // 32 bits: the file's bytes
constexpr uint32_t kCardEntryFirstBlock = 32;  // 32 bits: 1-15
constexpr uint32_t kCardEntrySize = 40;

// The kernel's device table: its address and its size in bytes in two words
// of low memory; 80-byte entries, each with the address of the device's name
// and the device's directory routine.
constexpr uint32_t kDevTableAddr = 0x80000150;
constexpr uint32_t kDevTableSize = 0x80000154;
constexpr uint32_t kDevEntrySize = 80;
constexpr uint32_t kDevName = 0;
constexpr uint32_t kDevFunction = 52;
