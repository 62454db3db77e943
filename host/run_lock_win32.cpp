// The lock on Windows: a named mutex whose name comes from the data folder's
// identity, so that it holds across every way of naming the folder and goes
// with the process, however it ends.
#include "host/run_lock.h"
#include "runtime/utf8_file.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>

namespace {

HANDLE held = nullptr;

}  // namespace

std::wstring run_lock_system_name(const std::string& folder) {
  // The folder's volume and its number there: the same for a name in
  // another letter case (in any script), a short 8.3 name or another drive
  // letter for the same folder. Only a folder that cannot be opened is named
  // by its path.
  HANDLE h = CreateFileW(rt_path(folder).c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return run_lock_name(folder);
  wchar_t name[96] = {};
  FILE_ID_INFO id = {};
  BY_HANDLE_FILE_INFORMATION info = {};
  if (GetFileInformationByHandleEx(h, FileIdInfo, &id, sizeof id)) {
    uint64_t hi = 0, lo = 0;
    for (int i = 0; i < 8; ++i) {
      lo |= uint64_t(id.FileId.Identifier[i]) << (8 * i);
      hi |= uint64_t(id.FileId.Identifier[8 + i]) << (8 * i);
    }
    std::swprintf(name, 96, L"Local\\TorviAncalaEnhanced.%016llx.%016llx%016llx",
                  static_cast<unsigned long long>(id.VolumeSerialNumber), static_cast<unsigned long long>(hi),
                  static_cast<unsigned long long>(lo));
  } else if (GetFileInformationByHandle(h, &info)) {
    std::swprintf(name, 96, L"Local\\TorviAncalaEnhanced.%08lx.%08lx%08lx",
                  static_cast<unsigned long>(info.dwVolumeSerialNumber), static_cast<unsigned long>(info.nFileIndexHigh),
                  static_cast<unsigned long>(info.nFileIndexLow));
  }
  CloseHandle(h);
  return name[0] ? std::wstring(name) : run_lock_name(folder);
}

RunLock run_lock_take(const std::string& folder) {
  if (held) return RunLock::kHeld;
  std::wstring name = run_lock_system_name(folder);
  HANDLE h = CreateMutexW(nullptr, FALSE, name.c_str());
  if (!h) return RunLock::kUnavailable;
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(h);
    return RunLock::kOtherCopy;
  }
  held = h;
  return RunLock::kHeld;
}

void run_lock_release() {
  if (!held) return;
  CloseHandle(held);
  held = nullptr;
}
