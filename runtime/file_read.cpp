/*
 * Reads and measures a file through the handle beneath its stdio stream, so data still held in the
 * stream's buffer is not seen.
 */
#include "runtime/file_read.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool file_read_at(std::FILE* f, uint64_t pos, void* dst, size_t n) {
  auto* out = static_cast<uint8_t*>(dst);
#ifdef _WIN32
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)));
  if (h == INVALID_HANDLE_VALUE) return false;
  while (n) {
    // ReadFile counts in 32 bits, so a longer read goes in pieces of at most 0x40000000 bytes.
    DWORD want = n > 0x40000000 ? 0x40000000 : DWORD(n), got = 0;
    OVERLAPPED at{};
    at.Offset = DWORD(pos);
    at.OffsetHigh = DWORD(pos >> 32);
    if (!ReadFile(h, out, want, &got, &at) || got == 0) return false;
    out += got, pos += got, n -= got;
  }
#else
  int fd = fileno(f);
  while (n) {
    ssize_t got = pread(fd, out, n, off_t(pos));
    if (got < 0 && errno == EINTR) continue;
    // Zero is the end of the file: the read fails, though dst may already hold the bytes before
    // it.
    if (got <= 0) return false;
    out += got, pos += uint64_t(got), n -= size_t(got);
  }
#endif
  return true;
}

uint64_t file_length(std::FILE* f) {
#ifdef _WIN32
  LARGE_INTEGER size;
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)));
  if (h == INVALID_HANDLE_VALUE || !GetFileSizeEx(h, &size) || size.QuadPart < 0) return 0;
  return uint64_t(size.QuadPart);
#else
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || st.st_size < 0) return 0;
  return uint64_t(st.st_size);
#endif
}
