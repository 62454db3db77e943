// Waits for the program's message box, prints its text (UTF-8) and presses
// OK: the release package's test reads the box a player would see.
//   ta_box_reader [seconds]   exit 0 when a box was read, 1 when none came
// With --launcher it waits for the launcher window instead, prints its title
// and the first line of its About box, and closes both.
//   ta_box_reader --launcher [seconds]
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

std::string utf8(const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// A box of that caption with text: its text, OK pressed; empty when none came.
std::wstring take_box(const wchar_t* caption, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (HWND box = FindWindowW(L"#32770", caption)) {
      std::wstring text;
      EnumChildWindows(box, static_text, reinterpret_cast<LPARAM>(&text));
      if (!text.empty()) {
        // Gone before the next look, which may wait for the box after it.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        for (int j = 0; j < 200 && IsWindow(box); ++j) Sleep(25);
        return text;
      }
    }
    Sleep(50);
  }
  return {};
}

int read_launcher(int seconds) {
  HWND w = nullptr;
  for (int i = 0; i < seconds * 20 && !(w && IsWindowVisible(w)); ++i) {
    w = FindWindowW(L"TAQuillrun", nullptr);
    Sleep(50);
  }
  if (!w || !IsWindowVisible(w)) {
    std::fputs("no launcher window came\n", stderr);
    return 1;
  }
  wchar_t title[256] = {};
  GetWindowTextW(w, title, 256);
  std::printf("title: %s\n", utf8(title).c_str());
  // The About link by the keys: Up moves the focus from where it starts
  // (Play with a usable image, else Choose, with Play then disabled) to it,
  // Enter opens it. Sent again while no box comes: keys sent before the
  // window is ready are lost.
  std::wstring about;
  for (int i = 0; i < seconds / 15 && about.empty(); ++i) {
    PostMessageW(w, WM_KEYDOWN, VK_UP, 1);
    PostMessageW(w, WM_KEYDOWN, VK_RETURN, 1);
    about = take_box(L"About", 15);
  }
  std::printf("about: %s\n", utf8(about.substr(0, about.find(L'\n'))).c_str());
  std::fflush(stdout);
  PostMessageW(w, WM_CLOSE, 0, 0);
  return about.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--launcher") return read_launcher(argc > 2 ? std::atoi(argv[2]) : 120);
  int seconds = argc > 1 ? std::atoi(argv[1]) : 120;
  std::wstring text = take_box(L"Torvi Ancala Enhanced", seconds);
  if (text.empty()) {
    std::fputs("no message box came\n", stderr);
    return 1;
  }
  std::string out = utf8(text);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  return 0;
}
