// The rename over a file on Windows, through the wide call so that a path in
// any script is named as it is. Windows refuses it while another process has
// either file open, which the caller may wait out.
#include "runtime/file_move.h"
#include "runtime/utf8_file.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string system_text(DWORD code) {
  wchar_t* text = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide(text ? text : L"", n);
  if (text) LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ' || wide.back() == L'.'))
    wide.pop_back();
  char head[32];
  std::snprintf(head, sizeof head, "error %lu", static_cast<unsigned long>(code));
  return wide.empty() ? std::string(head) : rt_utf8(std::filesystem::path(wide)) + " (" + head + ")";
}

}  // namespace

FileMove file_move_over(const std::string& from, const std::string& to) {
  FileMove r;
  const std::wstring src = rt_path(from).wstring(), dst = rt_path(to).wstring();
  if (MoveFileExW(src.c_str(), dst.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    r.done = true;
    return r;
  }
  const DWORD code = GetLastError();
  // Access is denied for good to a folder or a read-only file in the way.
  const DWORD attr = GetFileAttributesW(dst.c_str());
  const bool in_the_way = attr != INVALID_FILE_ATTRIBUTES && (attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
  r.busy = !in_the_way && (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION || code == ERROR_ACCESS_DENIED);
  r.why = system_text(code);
  return r;
}
