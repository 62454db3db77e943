// Texture packs and the release archive: a reader of ordinary zip archives
// (stored and deflated entries, no ZIP64, no encryption, no spanning) and our
// own raw DEFLATE decoder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ZipEntry {
  std::string name;  // as stored in the central directory, "/" between folders
  uint32_t offset = 0;  // of the local file header
  uint32_t compressed_size = 0;
  uint32_t uncompressed_size = 0;
  uint16_t method = 0;  // 0 stored, 8 deflated
  uint32_t crc = 0;     // CRC-32 of the uncompressed bytes
};

// Entries larger than this (either size) are refused before anything is
// allocated for them: no picture or program file of ours comes near it.
constexpr uint32_t kZipEntryCap = 256u << 20;
// A central directory larger than this is refused (65,535 entries with long
// names fit easily).
constexpr uint32_t kZipDirectoryCap = 64u << 20;

// Appends the archive's usable entries; false when the file is no zip we can
// read (some entries may have been appended by then). Folders (a closing "/"
// or a folder's attributes), encrypted
// entries, other methods, ZIP64 sizes and names that climb out of the archive
// ("..", absolute paths, drive letters) are left out; when `dropped` is
// given, the names of the files left out are appended to it.
bool zip_list(const std::string& path, std::vector<ZipEntry>& entries,
              std::vector<std::string>* dropped = nullptr);
// The same over an archive held in memory.
bool zip_list_buffer(const uint8_t* data, size_t size, std::vector<ZipEntry>& entries,
                     std::vector<std::string>* dropped = nullptr);

// Replaces out with the entry's uncompressed bytes. A failure before the
// entry's bytes are read leaves out unchanged; a later one leaves what was
// copied or inflated so far.
bool zip_read(const std::string& path, const ZipEntry& entry, std::vector<uint8_t>& out);

// Appends the bytes of a raw DEFLATE stream (no zlib or gzip wrapper) to out;
// false when the stream is malformed, ends early, or would append more than
// `limit` bytes. What was appended before a failure stays.
bool inflate_raw(const uint8_t* data, size_t size, std::vector<uint8_t>& out,
                 size_t limit = SIZE_MAX);

// True when an entry's uncompressed bytes have the CRC-32 its listing gives.
bool zip_crc_matches(const ZipEntry& entry, const std::vector<uint8_t>& bytes);

// True when an entry name stays inside the folder it is unpacked into.
bool zip_name_is_safe(const std::string& name);
