// Files by UTF-8 path through the wide Windows calls.
#include "formats/file_read.h"

#include <windows.h>

#include <vector>

// Holds one owned handle per open file; each read sets the handle's file pointer first, so reads
// may come in any order.
struct PackFile {
  HANDLE h;
};

PackFile* file_open_read(const std::string& path) {
  // With -1 the count includes the terminating null, so an empty path gives 1 and 0 means failure,
  // such as malformed UTF-8.
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.c_str(), -1, nullptr, 0);
  if (n <= 0) return nullptr;
  std::vector<wchar_t> wide(static_cast<size_t>(n));
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.c_str(), -1, wide.data(), n);
  HANDLE h = CreateFileW(wide.data(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return new PackFile{h};
}

bool file_size(PackFile* f, uint64_t& size) {
  LARGE_INTEGER s;
  if (!GetFileSizeEx(f->h, &s) || s.QuadPart < 0) return false;
  size = uint64_t(s.QuadPart);
  return true;
}

bool file_read_at(PackFile* f, uint64_t offset, void* buf, size_t n) {
  LARGE_INTEGER at;
  at.QuadPart = LONGLONG(offset);
  if (!SetFilePointerEx(f->h, at, nullptr, FILE_BEGIN)) return false;
  auto* p = static_cast<uint8_t*>(buf);
  while (n > 0) {
    // ReadFile counts in 32 bits, so a 2.5 GiB read goes as chunks of 1, 1 and 0.5 GiB; got of 0
    // means the file ended early.
    DWORD chunk = n > (1u << 30) ? (1u << 30) : DWORD(n), got = 0;
    if (!ReadFile(f->h, p, chunk, &got, nullptr) || got == 0) return false;
    p += got;
    n -= got;
  }
  return true;
}

void file_close(PackFile* f) {
  if (!f) return;
  CloseHandle(f->h);
  delete f;
}
