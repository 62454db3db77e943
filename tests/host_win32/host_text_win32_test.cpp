// The Windows host's text: the command line taken wide and made UTF-8, and
// the error box showing UTF-8 text whole (read back from the box).
#include "host/host_window.h"
#include "runtime/host.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

TEST(HostCommandLine, WideArgumentsBecomeUtf8) {
  std::vector<std::string> args = host_utf8_arguments(
      L"tarecomp.exe --disc \"C:\\Users\\Jos\u00e9\\\u65e5\u672c\\Jeux \u00e9 \u00fc.cue\" --no-pgxp");
  // The quotes only group: they are gone from the result, while the spaces inside them keep the
  // path one argument. U+00E9 becomes the two bytes C3 A9, U+65E5 the three bytes E6 97 A5.
  std::vector<std::string> want = {"tarecomp.exe", "--disc",
                                   "C:\\Users\\Jos\xC3\xA9\\\xE6\x97\xA5\xE6\x9C\xAC\\Jeux \xC3\xA9 \xC3\xBC.cue",
                                   "--no-pgxp"};
  EXPECT_EQ(args, want);
}

// Takes a std::wstring pointer through lp. Static controls without text, such as one holding an
// icon, are passed over; of several with text the last one stays.
BOOL CALLBACK static_text(HWND child, LPARAM lp) {
  wchar_t cls[32] = {}, buf[1024] = {};
  GetClassNameW(child, cls, 32);
  if (lstrcmpiW(cls, L"Static") == 0 && GetWindowTextW(child, buf, 1024) > 0)
    *reinterpret_cast<std::wstring*>(lp) = buf;
  return TRUE;
}

TEST(HostErrorBox, ShowsUtf8TextWhole) {
  std::wstring text;
  std::thread reader([&] {
    // Up to 600 tries 50 ms apart, about 30 seconds.
    for (int i = 0; i < 600 && text.empty(); ++i) {
      if (HWND box = FindWindowW(L"#32770", L"Torvi Ancala Enhanced")) {
        EnumChildWindows(box, static_text, reinterpret_cast<LPARAM>(&text));
        // Closed only once the text is read; a box found before its text is there gets another
        // try.
        if (!text.empty()) PostMessageW(box, WM_COMMAND, IDOK, 0);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  host_error_box("The disc image can't be read:\nC:\\Users\\Jos\xC3\xA9\\\xE6\x97\xA5\xE6\x9C\xAC\\game.cue");
  // The join comes before the comparison because the reader thread writes text without a lock.
  reader.join();
  EXPECT_EQ(text, L"The disc image can't be read:\nC:\\Users\\Jos\u00e9\\\u65e5\u672c\\game.cue");
}

}  // namespace
