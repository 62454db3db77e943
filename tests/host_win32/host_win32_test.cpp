// The game window under Windows: class and title, size, keys, close, and a
// window that cannot be made.
#include "settings/config.h"
#include "host/host_frame.h"
#include "host/host_window.h"
#include "render/renderer_services.h"
#include "render/soft_show.h"
#include "runtime/host.h"
#include "tests/kit/guest_kit.h"

#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

HWND window() {
  host_init(0);  // once per process; later calls keep the window
  return static_cast<HWND>(host_window_handle());
}

// Posts a key to the window and lets one host frame handle it.
void press(UINT msg, WPARAM key, LPARAM lp = 0) {
  PostMessageA(window(), msg, key, lp);
  host_frame(true);
}

TEST(HostWin32, OpensItsWindowWithClassAndTitle) {
  HWND w = window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FindWindowA("TARecomp", nullptr), w);
  char text[128] = {};
  GetClassNameA(w, text, sizeof text);
  EXPECT_STREQ(text, "TARecomp");
  GetWindowTextA(w, text, sizeof text);
  EXPECT_STREQ(text, "Torvi Ancala Enhanced");
  EXPECT_TRUE(IsWindowVisible(w));
  EXPECT_EQ(GetWindowLongPtrA(w, GWL_STYLE) & WS_OVERLAPPEDWINDOW, LONG_PTR(WS_OVERLAPPEDWINDOW));

  // The client area is sized from the work area in the picture's aspect.
  RECT work;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  int cw, ch;
  host_client_size(0, 0, work.right - work.left, work.bottom - work.top, g_cfg.widescreen != 0, cw, ch);
  RECT c;
  GetClientRect(w, &c);
  EXPECT_EQ(c.right - c.left, cw);
  EXPECT_EQ(c.bottom - c.top, ch);
  EXPECT_FALSE(host_is_fullscreen());
}

TEST(HostWin32, F12RequestsNumberedScreenshots) {
  window();
  std::filesystem::remove_all("screenshots");
  g_capture_next = false;
  press(WM_KEYDOWN, VK_F12);
  EXPECT_TRUE(std::filesystem::is_directory("screenshots"));
  EXPECT_TRUE(g_capture_next);
  std::string first = g_capture_path;
  EXPECT_EQ(first.substr(0, 15), "screenshots/ta_");
  // The renderer writes the file; a name on disk is never chosen again.
  std::ofstream(first) << "shot";
  char next[64];
  std::snprintf(next, sizeof next, "screenshots/ta_%03d.bmp", std::stoi(first.substr(15, 3)) + 1);
  std::ofstream(next) << "old";
  g_capture_next = false;
  press(WM_KEYDOWN, VK_F12);
  EXPECT_TRUE(g_capture_next);
  char want[64];
  std::snprintf(want, sizeof want, "screenshots/ta_%03d.bmp", std::stoi(first.substr(15, 3)) + 2);
  EXPECT_EQ(g_capture_path, want);
  g_capture_next = false;
}

TEST(HostWin32, TabHeldRunsUnpaced) {
  window();
  press(WM_KEYDOWN, VK_TAB);
  EXPECT_TRUE(g_host.fast_forward);
  press(WM_KEYUP, VK_TAB);
  EXPECT_FALSE(g_host.fast_forward);
}

TEST(HostWin32, F11AndAltEnterToggleFullScreenAndSaveIt) {
  HWND w = window();
  RECT before;
  GetWindowRect(w, &before);
  press(WM_KEYDOWN, VK_F11);
  EXPECT_TRUE(host_is_fullscreen());
  EXPECT_EQ(GetWindowLongPtrA(w, GWL_STYLE) & (WS_POPUP | WS_CAPTION), LONG_PTR(WS_POPUP));
  EXPECT_EQ(config_int("video.fullscreen", -1), 1);
  EXPECT_NE(read_file("tarecomp.ini").find("fullscreen=1"), std::string::npos) << read_file("tarecomp.ini");

  press(WM_SYSKEYDOWN, VK_RETURN, LPARAM(1) << 29);  // Alt+Enter acts as F11
  EXPECT_FALSE(host_is_fullscreen());
  EXPECT_EQ(config_int("video.fullscreen", -1), 0);
  EXPECT_NE(read_file("tarecomp.ini").find("fullscreen=0"), std::string::npos) << read_file("tarecomp.ini");
  RECT after;
  GetWindowRect(w, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(after.bottom, before.bottom);

  host_set_fullscreen(true);
  EXPECT_TRUE(host_is_fullscreen());
  host_set_fullscreen(false);
  EXPECT_FALSE(host_is_fullscreen());
}

// The system commands the window is sent, seen by a hook on this thread.
std::vector<WPARAM> g_commands;
LRESULT CALLBACK command_hook(int code, WPARAM wp, LPARAM lp) {
  auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
  if (code == HC_ACTION && m->message == WM_SYSCOMMAND) g_commands.push_back(m->wParam & 0xFFF0);
  return CallNextHookEx(nullptr, code, wp, lp);
}

TEST(HostWin32, AltAndF10StayGameKeysAndNeverOpenTheKeyboardMenu) {
  HWND w = window();
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, command_hook, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  g_commands.clear();
  // Released, Alt or F10 alone would ask for the keyboard menu (SC_KEYMENU),
  // whose modal loop stops the frame loop; Alt+Enter's character would beep.
  const LPARAM alt = LPARAM(1) << 29, up = alt | (LPARAM(3) << 30);
  for (WPARAM key : {WPARAM(VK_MENU), WPARAM(VK_F10)}) {
    PostMessageA(w, WM_SYSKEYDOWN, key, alt);
    PostMessageA(w, WM_SYSKEYUP, key, up);
  }
  PostMessageA(w, WM_SYSCHAR, '\r', alt);
  PostMessageA(w, WM_SYSCHAR, 'x', alt);
  host_frame(true);
  EXPECT_EQ(g_commands, std::vector<WPARAM>{});
  // Asked for all the same, the keyboard menu is not opened but for the
  // player's Alt+Space.
  EXPECT_EQ(SendMessageA(w, WM_SYSCOMMAND, SC_KEYMENU, 'x'), 0);
  // Alt+F4 still closes: the close reaches the game, which ends at the
  // next vertical blank.
  g_host.quit = false;
  PostMessageA(w, WM_SYSKEYDOWN, VK_F4, alt);
  host_frame(true);
  EXPECT_TRUE(g_host.quit);
  g_host.quit = false;
  UnhookWindowsHookEx(hook);
}

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// Moved to a monitor of another scale, the window takes the rectangle
// Windows suggests (here three quarters of its size, a little to the right),
// and the picture's output follows its new client area; in full screen it
// keeps covering the monitor.
TEST(HostWin32, TheDpiChangeTakesTheSuggestedRectangle) {
  HWND w = window();
  RECT before;
  GetWindowRect(w, &before);
  const LONG bw = before.right - before.left, bh = before.bottom - before.top;
  RECT suggested = {before.left + 16, before.top + 8, before.left + 16 + bw * 3 / 4, before.top + 8 + bh * 3 / 4};
  EXPECT_EQ(SendMessageA(w, WM_DPICHANGED, MAKEWPARAM(72, 72), reinterpret_cast<LPARAM>(&suggested)), 0);
  RECT now;
  GetWindowRect(w, &now);
  EXPECT_EQ(now.left, suggested.left);
  EXPECT_EQ(now.top, suggested.top);
  EXPECT_EQ(now.right, suggested.right);
  EXPECT_EQ(now.bottom, suggested.bottom);
  RECT client;
  GetClientRect(w, &client);
  int ow = 0, oh = 0;
  ui_output_size(ow, oh);
  if (!soft_show_active()) {
    EXPECT_EQ(ow, client.right);
    EXPECT_EQ(oh, client.bottom);
  }

  host_set_fullscreen(true);
  RECT full;
  GetWindowRect(w, &full);
  EXPECT_EQ(SendMessageA(w, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested)), 0);
  GetWindowRect(w, &now);
  EXPECT_EQ(now.left, full.left);
  EXPECT_EQ(now.right, full.right);
  EXPECT_EQ(now.bottom, full.bottom);
  host_set_fullscreen(false);
  SetWindowPos(w, nullptr, before.left, before.top, bw, bh, SWP_NOZORDER | SWP_NOACTIVATE);
}

TEST(HostWin32, TheDisplayIsAskedForWhileTheGameRuns) {
  window();
  // The state as the window left it comes back from the next setting.
  EXECUTION_STATE was = SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
  EXPECT_EQ(was & (ES_CONTINUOUS | ES_DISPLAY_REQUIRED), EXECUTION_STATE(ES_CONTINUOUS | ES_DISPLAY_REQUIRED));
}

TEST(HostWin32, RestartCommandLineParsesBackToItsArguments) {
  const std::vector<std::wstring> args = {L"--disc", L"C:\\Games --preservation\\ta.cue", L"--preservation",
                                          L"--no-filter", L"say \"hi\"\\", L"ends in\\"};
  std::wstring line = host_restart_command_line(L"C:\\Program Files\\TA\\tarecomp.exe", args, L"");
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(line.c_str(), &argc);
  ASSERT_NE(argv, nullptr);
  std::vector<std::wstring> got(argv, argv + argc);
  LocalFree(argv);
  std::vector<std::wstring> want = {L"C:\\Program Files\\TA\\tarecomp.exe", L"--disc",
                                    L"C:\\Games --preservation\\ta.cue", L"--no-filter",
                                    L"say \"hi\"\\", L"ends in\\"};
  EXPECT_EQ(got, want);
}

TEST(HostWin32DeathTest, APostedCloseQuitsWithCodeZero) {
  EXPECT_EXIT(
      {
        HWND w = window();
        guest_reset();
        PostMessageA(w, WM_CLOSE, 0, 0);
        run_vblanks(1);  // the vertical blank's host frame sees the close
        std::exit(IsWindow(w) ? 5 : 6);
      },
      ::testing::ExitedWithCode(0), "");
}

// Starts that enter full screen without writing the setting.
TEST(HostWin32DeathTest, StartsInFullScreenWhenAskedWithoutSavingIt) {
  std::filesystem::remove("tarecomp.ini");
  EXPECT_EXIT(
      {
        _putenv_s("QUILLRUN_MODE", "bigpicture");
        window();
        bool ok = host_is_fullscreen() && !std::filesystem::exists("tarecomp.ini");
        std::exit(ok ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        _putenv_s("QUILLRUN_MODE", "bigpicture ");  // not exactly the word
        window();
        std::exit(host_is_fullscreen() ? 3 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        config_set_mem("video.fullscreen", "1");
        window();
        bool ok = host_is_fullscreen() && !std::filesystem::exists("tarecomp.ini");
        std::exit(ok ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(HostWin32DeathTest, TheSettingsSizeTheWindowWhenBothArePositive) {
  EXPECT_EXIT(
      {
        config_set_mem("video.window_width", "400");
        config_set_mem("video.window_height", "300");
        RECT c;
        GetClientRect(window(), &c);
        std::exit(c.right - c.left == 400 && c.bottom - c.top == 300 ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

// Closes the error box the failing start shows, as the player would.
void dismiss_error_box(std::atomic<bool>* stop) {
  for (int i = 0; i < 1000 && !*stop; ++i) {
    if (HWND box = FindWindowA("#32770", "Torvi Ancala Enhanced")) {
      PostMessageA(box, WM_COMMAND, IDOK, 0);
      return;
    }
    Sleep(10);
  }
}

TEST(HostWin32DeathTest, AWindowThatCannotBeMadeEndsCleanly) {
  std::filesystem::remove("tarecomp.log");
  EXPECT_EXIT(
      {
        // A class of that name already taken: registration fails.
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TARecomp";
        RegisterClassA(&wc);
        std::atomic<bool> stop{false};
        std::thread t(dismiss_error_box, &stop);
        t.detach();
        host_init(0);
        std::exit(7);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_NE(read_file("tarecomp.log").find("host: cannot register the game window (error "), std::string::npos)
      << read_file("tarecomp.log");
}

}  // namespace
