// The overlay's glyph atlas rasterised with GDI: a system font drawn white
// into a 32-bit DIB section, cell by cell, and the green channel kept as coverage.
#include <windows.h>

#include <cstring>

#include "render/hud_font.h"
#include "runtime/log.h"

// Draws the printable characters into an off-screen bitmap and copies them out as one coverage
// byte per pixel. It creates the bitmap, takes the first face in the list that GDI really
// provides, measures each character, lets hud_font_pack place the cells and only then draws. Each
// failure path frees what has been created so far.
bool hud_font_raster(const std::vector<std::string>& faces, bool italic, HudFont& out) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (!dc) return false;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = kAtlasSize;
  bi.bmiHeader.biHeight = -kAtlasSize;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib || !bits) {
    if (dib) DeleteObject(dib);
    DeleteDC(dc);
    return false;
  }
  // The previous bitmap is kept because GDI objects must be deselected before they are deleted.
  HGDIOBJ old_bitmap = SelectObject(dc, dib);

  HFONT font = nullptr;
  HGDIOBJ old_font = nullptr;
  for (const std::string& name : faces) {
    // A negative height asks for the character height rather than the line height, which includes
    // internal leading.
    HFONT f = CreateFontA(-150, 0, 0, 0, FW_BOLD, italic ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                          OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, name.c_str());
    if (!f) continue;
    HGDIOBJ prev = SelectObject(dc, f);
    char chosen[64] = {};
    GetTextFaceA(dc, 64, chosen);
    // A missing face is silently replaced by another; only the asked-for one will do.
    if (lstrcmpiA(chosen, name.c_str()) == 0) {
      font = f;
      old_font = prev;
      rt_log(16, "HD HUD font: %s", name.c_str());
      break;
    }
    SelectObject(dc, prev);
    DeleteObject(f);
  }
  if (!font) {
    SelectObject(dc, old_bitmap);
    DeleteObject(dib);
    DeleteDC(dc);
    return false;
  }

  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  // Centres the line in the cell: a height of 180 in 192 rows starts 6 rows down.
  const int offset = (kCellHeight - int(tm.tmHeight)) / 2;

  int32_t widths[95];
  for (int c = 32; c <= 126; ++c) {
    char ch = char(c);
    SIZE sz = {};
    GetTextExtentPoint32A(dc, &ch, 1, &sz);
    widths[c - 32] = sz.cx;
  }
  HudGlyphRec fresh[127] = {};
  // Clears old records, so characters that find no room keep a cell width of 0 and are skipped
  // when drawing.
  std::memcpy(out.glyphs, fresh, sizeof fresh);
  int placed = hud_font_pack(widths, out.glyphs);
  for (int c = 32; c < 32 + placed; ++c) {
    char ch = char(c);
    const HudGlyphRec& g = out.glyphs[c];
    TextOutA(dc, g.x + kCellMargin, g.y + offset, &ch, 1);
  }
  // GDI may batch its calls; the pixels must not be read before the batch is finished.
  GdiFlush();

  const size_t n = size_t(kAtlasSize) * kAtlasSize;
  out.pixels.resize(n);
  const uint8_t* src = static_cast<const uint8_t*>(bits);
  for (size_t i = 0; i < n; ++i) out.pixels[i] = src[i * 4 + 1];  // BGRA: green

  SelectObject(dc, old_font);
  SelectObject(dc, old_bitmap);
  DeleteObject(font);
  DeleteObject(dib);
  DeleteDC(dc);
  return true;
}
