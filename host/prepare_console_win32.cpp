// The progress lines of the windowed program: its standard output when it
// was given one (redirected to a file or a pipe), else the console of the
// process that started it.
#include "host/prepare.h"

#include <windows.h>

namespace {

HANDLE out_handle = nullptr;
bool looked = false;

bool usable(HANDLE h) { return h && h != INVALID_HANDLE_VALUE; }

}  // namespace

bool prepare_console_write(const char* text, size_t n) {
  if (!looked) {
    looked = true;
    out_handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!usable(out_handle)) {
      AttachConsole(ATTACH_PARENT_PROCESS);
      out_handle = GetStdHandle(STD_OUTPUT_HANDLE);
    }
  }
  if (!usable(out_handle)) return false;
  DWORD written = 0;
  return WriteFile(out_handle, text, DWORD(n), &written, nullptr) && written == n;
}
