// Waits for the program's message box, prints its text (UTF-8) and presses
// OK: the release package's test reads the box a player would see.
//   ta_box_reader [seconds]   exit 0 when a box was read, 1 when none came
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

BOOL CALLBACK static_text(HWND child, LPARAM lp) {
  wchar_t cls[32] = {}, buf[4096] = {};
  GetClassNameW(child, cls, 32);
  if (lstrcmpiW(cls, L"Static") == 0 && GetWindowTextW(child, buf, 4096) > 0)
    *reinterpret_cast<std::wstring*>(lp) = buf;
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 120;
  for (int i = 0; i < seconds * 20; ++i) {
    HWND box = FindWindowW(L"#32770", L"Torvi Ancala Enhanced");
    if (box) {
      std::wstring text;
      EnumChildWindows(box, static_text, reinterpret_cast<LPARAM>(&text));
      if (!text.empty()) {
        int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
        std::string out(size_t(n), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return 0;
      }
    }
    Sleep(50);
  }
  std::fputs("no message box came\n", stderr);
  return 1;
}
