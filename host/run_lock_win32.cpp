// The lock on Windows: a named mutex whose name comes from the data folder's
// path, so that it holds across every way of naming the folder's files and
// goes with the process, however it ends.
#include "host/run_lock.h"

#include <windows.h>

namespace {

HANDLE held = nullptr;

}  // namespace

RunLock run_lock_take(const std::string& folder) {
  if (held) return RunLock::kHeld;
  std::wstring name = run_lock_name(folder);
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
