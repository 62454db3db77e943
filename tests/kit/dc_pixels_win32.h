// The pixels of an area of a device context, for the Windows tests that
// look at what a window shows.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

// The w x h area at (x, y) of `dc` as 0x00RRGGBB, top-down; all
// 0xFFFFFFFF when no bitmap could be made.
inline std::vector<uint32_t> dc_pixels(HDC dc, int x, int y, int w, int h) {
  std::vector<uint32_t> out(size_t(w) * size_t(h), 0xFFFFFFFFu);
  HDC mem = CreateCompatibleDC(dc);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib && bits) {
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, dc, x, y, SRCCOPY);
    GdiFlush();
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < out.size(); ++i) out[i] = p[i] & 0xFFFFFF;
    SelectObject(mem, old);
  }
  if (dib) DeleteObject(dib);
  DeleteDC(mem);
  return out;
}
