// The game window on Windows: its messages and keys, full screen, the
// screenshot request, the error box, the restart, the clock that paces the
// shared frame work (host_frame.cpp), and the software renderer's picture
// while the GPU path is down.
#include "runtime/host.h"

#include "settings/config.h"
#include "host/host_frame.h"
#include "host/host_window.h"
#include "host/input_services.h"
#include "render/renderer_services.h"
#include "render/soft_show.h"
#include "runtime/log.h"
#include "runtime/renderer.h"
#include "runtime/utf8_file.h"

#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// The portable key table speaks in these codes.
static_assert(VK_TAB == 0x09 && VK_RETURN == 0x0D && VK_ESCAPE == 0x1B && VK_F1 == 0x70 &&
              VK_F11 == 0x7A && VK_F12 == 0x7B);

namespace {

const char kClass[] = "TARecomp";
const char kTitle[] = "Torvi Ancala Enhanced";

HWND hwnd = nullptr;
bool fullscreen = false;
RECT windowed_rect = {};
int32_t shot_no = 0;

// The folder the program was started in, read before main enters the data
// folder: relative --disc and --data values of a restart are taken from it.
std::wstring current_folder() {
  wchar_t buf[MAX_PATH];
  DWORD n = GetCurrentDirectoryW(MAX_PATH, buf);
  return n > 0 && n < MAX_PATH ? std::wstring(buf, n) : std::wstring();
}
const std::wstring start_folder = current_folder();

int64_t qpc_now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}
void sleep_ms(int ms) { Sleep(DWORD(ms)); }
void spin() { YieldProcessor(); }

void pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

void set_title(const char* text) {
  if (hwnd) SetWindowTextA(hwnd, text);
}

const HostWindowOps ops = {{qpc_now, sleep_ms, spin}, pump, set_title};

void start_clock() {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  g_host.qpf = f.QuadPart;
  g_host.next_frame = qpc_now();
}

void set_fullscreen(HWND w, bool on, bool save) {
  if (on == fullscreen) return;
  fullscreen = on;
  if (on) {
    GetWindowRect(w, &windowed_rect);
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    GetMonitorInfoA(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST), &mi);
    SetWindowLongPtrA(w, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    const RECT& r = mi.rcMonitor;
    SetWindowPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_FRAMECHANGED);
  } else {
    SetWindowLongPtrA(w, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const RECT& r = windowed_rect;
    SetWindowPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_FRAMECHANGED | SWP_NOZORDER);
  }
  if (save) config_set("tarecomp.ini", "video", "fullscreen", on ? "1" : "0");
}

// The software path's last picture (0x00RRGGBB, top-down), kept for WM_PAINT
// and reused from frame to frame.
std::vector<uint32_t> soft_px;
int soft_w = 0, soft_h = 0;

void fill_black(HDC dc, int x, int y, int w, int h) {
  if (w < 1 || h < 1) return;
  RECT r = {x, y, x + w, y + h};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// The picture fitted into the client area, black bars around it.
void paint_soft(HWND w, HDC dc) {
  RECT c = {};
  GetClientRect(w, &c);
  const int cw = c.right - c.left, ch = c.bottom - c.top;
  if (soft_px.empty()) {
    fill_black(dc, 0, 0, cw, ch);
    return;
  }
  const ShowRect r = soft_show_fit(cw, ch);
  fill_black(dc, 0, 0, cw, r.y);
  fill_black(dc, 0, r.y + r.h, cw, ch - r.y - r.h);
  fill_black(dc, 0, r.y, r.x, r.h);
  fill_black(dc, r.x + r.w, r.y, cw - r.x - r.w, r.h);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = soft_w;
  bi.bmiHeader.biHeight = -soft_h;  // top-down rows
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, r.x, r.y, r.w, r.h, 0, 0, soft_w, soft_h, soft_px.data(), &bi, DIB_RGB_COLORS,
                SRCCOPY);
}

// Once per presented frame while the GPU path is down: serve a screenshot
// request and show the displayed area.
void show_soft_frame() {
  if (!hwnd || !soft_show_active()) return;
  soft_show_capture();
  const bool shown = g_renderer && soft_display_pixels(g_renderer->vram(), g_last_display, soft_px);
  if (!shown) soft_px.clear();
  soft_w = shown ? g_last_display.w : 0;
  soft_h = shown ? g_last_display.h : 0;
  if (HDC dc = GetDC(hwnd)) {
    paint_soft(hwnd, dc);
    ReleaseDC(hwnd, dc);
  }
}

bool path_exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

void request_screenshot() {
  CreateDirectoryA("screenshots", nullptr);
  g_capture_path = host_screenshot_path(shot_no, path_exists);
  g_capture_next = true;
}

LRESULT CALLBACK wndproc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      if (wp != SIZE_MINIMIZED) d3d11_resize(LOWORD(lp), HIWORD(lp));
      return 0;
    case WM_PAINT:
      if (soft_show_active()) {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(w, &ps)) {
          paint_soft(w, dc);
          EndPaint(w, &ps);
        }
        return 0;
      }
      break;
    case WM_ACTIVATE:
      input_set_focus(LOWORD(wp) != WA_INACTIVE);
      return 0;
    case WM_CLOSE:
      g_host.quit = true;  // the window stays; the program ends at the next vertical blank
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT && fullscreen) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN: {
      HostKeyMsg k = msg == WM_KEYDOWN ? HostKeyMsg::down : msg == WM_KEYUP ? HostKeyMsg::up : HostKeyMsg::sys_down;
      switch (host_key_action(k, unsigned(wp), (lp >> 30) & 1)) {
        case HostKeyAction::none:
          // Esc and F1 held down repeat without toggling again; the rest is Windows'.
          if (msg == WM_KEYDOWN && (wp == VK_ESCAPE || wp == VK_F1)) return 0;
          break;
        case HostKeyAction::fast_forward_on:
          g_host.fast_forward = true;
          return 0;
        case HostKeyAction::fast_forward_off:
          g_host.fast_forward = false;
          return 0;
        case HostKeyAction::panel_toggle:
          input_keyboard_toggle();
          return 0;
        case HostKeyAction::fullscreen_toggle:
          set_fullscreen(w, !fullscreen, true);
          return 0;
        case HostKeyAction::screenshot:
          request_screenshot();
          return 0;
        case HostKeyAction::alt_enter:
          PostMessageA(w, WM_KEYDOWN, VK_F11, 0);  // Alt+Enter acts as F11
          return 0;
      }
      break;
    }
    case WM_SYSKEYUP:
      // Alt and F10 are game keys (read with the rest of the keyboard each
      // frame); released, Windows would take them for the window's menu.
      if (wp == VK_MENU || wp == VK_F10) return 0;
      break;
    case WM_SYSCHAR:
      // Alt with a letter or Enter: the window has no menu to pick from, so
      // no keyboard menu and no beep. Alt+Space still opens the window menu.
      if (wp != ' ') return 0;
      break;
    case WM_SYSCOMMAND:
      // The keyboard menu's modal loop would stop the frame loop and the
      // sound until the next key; only the player's Alt+Space opens it.
      if ((wp & 0xFFF0) == SC_KEYMENU && lp != ' ') return 0;
      break;
    case WM_DPICHANGED: {
      // Moved to a monitor of another scale, or its scale changed: windowed,
      // the window takes the size and place Windows suggests (the picture
      // and the overlays follow the new client size); full screen, it covers
      // the monitor it is on now.
      RECT r = *reinterpret_cast<const RECT*>(lp);
      if (fullscreen) {
        MONITORINFO mi = {};
        mi.cbSize = sizeof mi;
        if (GetMonitorInfoA(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &mi)) r = mi.rcMonitor;
      }
      SetWindowPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DEVICECHANGE:
      hidpad_devices_changed();
      wheel_devices_changed();
      break;
  }
  return DefWindowProcA(w, msg, wp, lp);
}

// Without a window there is nothing to run in: say so and end cleanly.
[[noreturn]] void window_failed(const char* what) {
  DWORD err = GetLastError();
  rt_log(0, "host: cannot %s the game window (error %lu)", what, (unsigned long)err);
  char text[160];
  std::snprintf(text, sizeof text, "The game window can't be opened (Windows error %lu).",
                (unsigned long)err);
  host_error_box(text);
  std::exit(1);
}

void shutdown_input() {
  input_shutdown();
  SetThreadExecutionState(ES_CONTINUOUS);  // the display may sleep again
}

}  // namespace

void host_init(int) {
  if (hwnd) return;
  std::atexit(shutdown_input);
  // Pads and wheels do not reset Windows' idle timer: ask for the display
  // for as long as the game runs, so that it does not blank mid-race.
  SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
  timeBeginPeriod(1);
  start_clock();

  HINSTANCE inst = GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = wndproc;
  wc.hInstance = inst;
  wc.hIcon = LoadIconA(inst, MAKEINTRESOURCEA(1));
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kClass;
  if (!RegisterClassA(&wc)) window_failed("register");

  RECT work = {0, 0, 1280, 720};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  int w, h;
  host_client_size(config_int("video.window_width", 0), config_int("video.window_height", 0),
                   work.right - work.left, work.bottom - work.top, g_cfg.widescreen != 0, w, h);
  RECT r = {0, 0, w, h};
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  HWND made = CreateWindowExA(0, kClass, kTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                              CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                              inst, nullptr);
  if (!made) window_failed("create");
  hwnd = made;

  RECT client = {};
  GetClientRect(hwnd, &client);
  if (Renderer* rd = make_d3d11_renderer(hwnd, client.right - client.left, client.bottom - client.top))
    g_renderer = rd;
  else
    rt_log(0, "host: no Direct3D 11 renderer; the software renderer draws");

  const char* mode = std::getenv("QUILLRUN_MODE");
  if (config_int("video.fullscreen", 0) != 0 || (mode && std::strcmp(mode, "bigpicture") == 0))
    set_fullscreen(hwnd, true, false);
  wheel_init(hwnd);
}

void host_error_box(const char* text) {
  MessageBoxW(nullptr, rt_path(text).c_str(), rt_path(kTitle).c_str(), MB_ICONERROR);
}

void host_show_text(const char* text, bool error) {
  size_t n = std::strlen(text);
  DWORD written = 0;
  HANDLE out = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (out && out != INVALID_HANDLE_VALUE && WriteFile(out, text, DWORD(n), &written, nullptr)) return;
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    HANDLE con = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (con != INVALID_HANDLE_VALUE) {
      std::wstring wide = rt_path(text).wstring();
      BOOL ok = WriteConsoleW(con, wide.data(), DWORD(wide.size()), &written, nullptr);
      CloseHandle(con);
      if (ok) return;
    }
  }
  MessageBoxW(nullptr, rt_path(text).c_str(), rt_path(kTitle).c_str(), MB_ICONINFORMATION);
}

std::vector<std::string> host_utf8_arguments(const wchar_t* command_line) {
  std::vector<std::string> args;
  int argc = 0;
  if (wchar_t** argv = CommandLineToArgvW(command_line, &argc)) {
    for (int i = 0; i < argc; ++i) args.push_back(rt_utf8(std::filesystem::path(argv[i])));
    LocalFree(argv);
  }
  return args;
}

std::vector<std::string> host_command_line(int argc, char** argv) {
  std::vector<std::string> args = host_utf8_arguments(GetCommandLineW());
  if (args.empty()) args.assign(argv, argv + argc);
  return args;
}

void host_frame(bool) {
  if (g_host.qpf <= 0) start_clock();
  show_soft_frame();  // the vertical blank has just presented
  host_frame_run(g_host, ops, g_host_services);
}

void host_set_fullscreen(bool on) {
  if (hwnd) set_fullscreen(hwnd, on, true);
}
bool host_is_fullscreen() { return fullscreen; }

bool host_restart_game() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return false;  // a truncated path would start something else

  std::vector<std::wstring> args;
  int argc = 0;
  if (wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc)) {
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    LocalFree(argv);
  } else {
    return false;
  }
  std::wstring line = host_restart_command_line(path, args, start_folder);
  std::vector<wchar_t> buf(line.begin(), line.end());
  buf.push_back(0);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(path, buf.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return false;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  g_host.quit = true;
  return true;
}

void host_pad_read(int port, uint8_t* buf, int len, int* out_len) {
  input_pad_report(port, buf, len, out_len);
}

// For the window's own tests.
void* host_window_handle() { return hwnd; }
