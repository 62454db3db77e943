// The progress lines of the windowed program: its standard output when it
// was given one (redirected to a file or a pipe), else the console of the
// process that started it.
#include "host/prepare.h"

#include <windows.h>

namespace {

HANDLE out_handle = nullptr;
bool looked = false;

bool usable(HANDLE h) { return h && h != INVALID_HANDLE_VALUE; }

// The handle, taken once: the one given, else the starting process's console.
HANDLE output() {
  if (!looked) {
    looked = true;
    out_handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!usable(out_handle)) {
      AttachConsole(ATTACH_PARENT_PROCESS);
      out_handle = GetStdHandle(STD_OUTPUT_HANDLE);
    }
  }
  return out_handle;
}

}  // namespace

bool prepare_console_write(const char* text, size_t n) {
  HANDLE out = output();
  if (!usable(out)) return false;
  DWORD written = 0;
  return WriteFile(out, text, DWORD(n), &written, nullptr) && written == n;
}

bool prepare_console_is_terminal() {
  DWORD mode = 0;
  HANDLE out = output();
  return usable(out) && GetConsoleMode(out, &mode);
}
