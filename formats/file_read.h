// Reading files by their UTF-8 path, the same on every platform: the store's
// paths come from directory listings as UTF-8, so every name can be opened
// again whatever the system's code page.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct PackFile;

PackFile* file_open_read(const std::string& path);  // null when it cannot be opened
bool file_size(PackFile* f, uint64_t& size);
// Reads exactly n bytes at offset; false on a short read.
bool file_read_at(PackFile* f, uint64_t offset, void* buf, size_t n);
void file_close(PackFile* f);
