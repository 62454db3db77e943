// The page files: the NameDirectory over a text of names, the page archive
// and the page buffer a PageScript is unpacked into, and the script's byte
// format (record byte: opcode in bits 0-6, closing flag bit 7).
#pragma once

#include "runtime/guest.h"

#include <cstdint>

// NameDirectory: +0 count, +8 the names' addresses, built in place.
constexpr uint32_t kDirCount = 0;
constexpr uint32_t kDirNames = 8;

// The page directory (its names in the order of the page archive's
// entries), the cell holding the page archive's address, the page buffer
// (the controller module's records follow it) and the index last loaded.
constexpr uint32_t kPageNames = 0x8009948c;
constexpr uint32_t kPageArchive = 0x80099484;
constexpr uint32_t kPageBuffer = 0x8009a754;
constexpr uint32_t kPageBufferBytes = 1048;
constexpr uint32_t kPageIndex = 0x800a7bd4;
constexpr uint32_t kScriptRecords = 16;  // after the magic and six bytes not read

// ArchiveFile entries.
constexpr uint32_t kArchiveEntries = 16, kArchiveEntryBytes = 12, kEntryUnpacked = 8;

// The opcode table (73 words, opcode 1 to 73) and the dealer-page table
// (58 words, page ids 53 to 110) in the executable's data.
constexpr uint32_t kOpcodeTable = 0x80053df4;
constexpr uint32_t kOpcodeCount = 73;
constexpr uint32_t kDealerTable = 0x8004fae0;
constexpr uint32_t kDealerFirstPage = 53, kDealerLastPage = 110;

// The dealer-page table's targets: a maker's list of kind 1 or of kind 3
// (ten makers each, 8 bytes apart), the second-hand list, nothing.
constexpr uint32_t kDealerKind1 = 0x80011dc4, kDealerKind3 = 0x80011e20;
constexpr uint32_t kDealerUsed = 0x80011e7c, kDealerNone = 0x80011e88;
constexpr uint32_t kDealerMakerStep = 8, kDealerMakerCount = 10;

// Whether a dealer-page table word names one of the makers' builds.
constexpr bool dealer_maker_build(uint32_t target) {
  const uint32_t span = kDealerMakerStep * kDealerMakerCount;
  return (target - kDealerKind1 < span && (target - kDealerKind1) % kDealerMakerStep == 0) ||
         (target - kDealerKind3 < span && (target - kDealerKind3) % kDealerMakerStep == 0);
}

constexpr uint32_t kRecordClosing = 0x80;
constexpr uint32_t kRecordOpcode = 0x7f;

// The buffers a string operand is read into: 64 bytes, the text record's 4,096.
constexpr uint32_t kStringRoom = 64;
constexpr uint32_t kTextRoom = 4096;

namespace pages {

// Operands of a page script: little-endian 16 and 24 bits, read a byte at a
// time (records are not aligned).
inline uint32_t word16(uint32_t at) { return lbu(at) | lbu(at + 1) << 8; }
inline uint32_t colour(uint32_t at) { return lbu(at) | lbu(at + 1) << 8 | lbu(at + 2) << 16; }

// Reads the string operand at `at` into the `room`-byte buffer: its length
// (one or two bytes) into the 16-bit cell, the bytes up to the first zero or
// the length, a zero after them; a string longer than the buffer is cut to
// it (logged) and its length cell holds what was kept. Returns the position
// after the string's bytes.
uint32_t read_string(CPU* cpu, uint32_t at, uint32_t buffer, uint32_t cell, uint32_t room);

}  // namespace pages
