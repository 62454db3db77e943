// Reads at a file position, on 64-bit positions on both systems.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Reads n bytes at pos straight from the file, past the stream's buffer and
// without moving its position (every read of such a file goes this way).
// True when all n bytes came.
bool file_read_at(std::FILE* f, uint64_t pos, void* dst, size_t n);

// The file's length in bytes, 0 when it cannot be told.
uint64_t file_length(std::FILE* f);
