// A plain window with a client area of w x h for the device tests.
#pragma once
#include <windows.h>

inline HWND test_window(int w, int h) {
  static bool registered = false;
  HINSTANCE inst = GetModuleHandleA(nullptr);
  if (!registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = inst;
    wc.lpszClassName = "RenderTest";
    RegisterClassA(&wc);
    registered = true;
  }
  RECT r = {0, 0, w, h};
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  return CreateWindowExA(0, "RenderTest", "render test", WS_OVERLAPPEDWINDOW, 0, 0,
                         r.right - r.left, r.bottom - r.top, nullptr, nullptr, inst, nullptr);
}
