// The launcher window on Windows: class, window, procedure and message loop,
// the Direct2D, DirectWrite and WIC objects, and the executor of the model's
// drawing operations. Every decision is the portable model's.
#include "launcher/launcher_win32.h"

#include "launcher/launcher_services.h"
#include "runtime/disc.h"
#include "runtime/utf8_file.h"

#include <commdlg.h>
#include <d2d1.h>
#include <dwmapi.h>
#include <dwrite.h>
#include <shellapi.h>
#include <wincodec.h>
#include <windowsx.h>

#include <atomic>
#include <cmath>
#include <memory>

#ifndef WM_DPICHANGED
// Runs the launcher window from start to finish and draws the model's operation list with
// Direct2D. run_launcher makes the factories, text formats and window, lets the Launcher build
// itself, then pumps messages until the window is destroyed. The window procedure converts pixels
// to layout units and passes input to the model; the model acts back through WindowHost, and
// WM_PAINT runs paint(). The window, graphics objects and scale are file-wide variables used by
// the window's thread, so one launcher can run at a time. Factories last for the whole run, while
// the target, brush and icon bitmap are dropped and remade together.
#define WM_DPICHANGED 0x02E0
#endif

namespace launcher {

bool launcher_file_exists(const std::string& path) {
  // A folder also counts as existing, since any readable attributes will do.
  return GetFileAttributesW(rt_path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Paths are UTF-8 throughout the program.
std::wstring widen_ansi(const std::string& text) { return widen_utf8(text); }

}  // namespace launcher

namespace {

using namespace launcher;

const wchar_t* const kClass = L"TAQuillrun";
constexpr UINT_PTR kTimer = 1;
// Milliseconds between timer ticks, about 30 a second; the pads are polled at this rate.
constexpr UINT kTick = 33;
// Has no sizing border and no maximise box, so the user cannot resize the window and the procedure
// needs no WM_SIZE. Every AdjustWindowRect call must use this same style, or the client area comes
// out the wrong size.
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

template <class T>
void release(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

HRESULT default_d2d(REFIID iid, void** out) {
  // A single-threaded factory does no locking: it and all that is made from it must stay on one
  // thread.
  return D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, iid, nullptr, out);
}

// Lets a caller put another factory maker in place, for instance one that fails.
LauncherD2DMaker g_d2d_maker = default_d2d;
// Null means run_launcher takes default_updater().
std::unique_ptr<Updater> g_updater;

HWND wnd = nullptr;
ID2D1Factory* d2f = nullptr;
IDWriteFactory* dwf = nullptr;
IWICImagingFactory* wic = nullptr;
// Indexed by Font. An entry stays null when its format could not be made; drawing then skips that
// text and measuring answers -1.
IDWriteTextFormat* formats[int(Font::Count)] = {};
ID2D1HwndRenderTarget* rt = nullptr;
ID2D1SolidColorBrush* br = nullptr;
// Made on `rt` and of no use without it, so it is released whenever the target is.
ID2D1Bitmap* icon_bmp = nullptr;
// Pixels per layout unit: at 1.5 the 720-unit page is 1080 pixels wide.
float scale = 1.0f;
float layout_height = 580.0f;  // the window's height in layout units
// Set only while run_launcher is at work; the window procedure and paint() do nothing of their own
// while it is null.
Launcher* model = nullptr;

// The tests' seams: a result EndDraw reports once instead of its own, the
// targets made and the frames drawn to the end.
std::atomic<long> g_end_draw_planted{0};
std::atomic<int> g_targets_made{0}, g_frames_drawn{0};
// Targets lost one after another, each painted again at once; past a few,
// the next paint waits for the next reason to paint.
int lost_in_a_row = 0;

struct FormatSpec {
  const wchar_t* family;
  DWRITE_FONT_WEIGHT weight;
  bool italic;
  float size;
};
// One row per Font value, in the order of that enum. Sizes are layout units; the target's DPI
// scales them.
constexpr FormatSpec kFormats[int(Font::Count)] = {
    {L"Bahnschrift", DWRITE_FONT_WEIGHT(700), true, 31},  // Title
    {L"Segoe UI", DWRITE_FONT_WEIGHT(400), false, 12.5f},  // Sub
    {L"Bahnschrift", DWRITE_FONT_WEIGHT(700), true, 21},  // State
    {L"Segoe UI", DWRITE_FONT_WEIGHT(400), false, 11.5f},  // Ver
    {L"Bahnschrift", DWRITE_FONT_WEIGHT(600), true, 15},  // Card
    {L"Segoe UI", DWRITE_FONT_WEIGHT(400), false, 13},    // Body
    {L"Segoe UI", DWRITE_FONT_WEIGHT(600), false, 13},    // BodyB
    {L"Segoe UI", DWRITE_FONT_WEIGHT(400), false, 11.5f},  // Hint
    {L"Segoe UI", DWRITE_FONT_WEIGHT(600), false, 13},    // Btn
    {L"Bahnschrift", DWRITE_FONT_WEIGHT(700), true, 22},  // Play
    {L"Bahnschrift", DWRITE_FONT_WEIGHT(600), true, 13},  // Link
};

// The family DirectWrite draws for `wanted`, asked of its system collection.
// Under wine a family it lacks draws no text at all, so one it has is taken.
std::wstring family_for(IDWriteFactory* factory, const std::wstring& wanted) {
  IDWriteFontCollection* fonts = nullptr;
  if (!factory || FAILED(factory->GetSystemFontCollection(&fonts, FALSE)) || !fonts) return wanted;
  // Holds the raw collection pointer, so it must not be called after fonts->Release() below.
  auto has = [fonts](const std::wstring& family) {
    UINT32 index = 0;
    BOOL exists = FALSE;
    return SUCCEEDED(fonts->FindFamilyName(family.c_str(), &index, &exists)) && exists;
  };
  std::wstring any;
  // Finds the first family whose name can be read, as the last resort for font_family. Any failed
  // step just moves on to the next family.
  for (UINT32 i = 0, n = fonts->GetFontFamilyCount(); i < n && any.empty(); ++i) {
    IDWriteFontFamily* family = nullptr;
    IDWriteLocalizedStrings* names = nullptr;
    UINT32 length = 0;
    if (SUCCEEDED(fonts->GetFontFamily(i, &family)) && SUCCEEDED(family->GetFamilyNames(&names)) &&
        names->GetCount() > 0 && SUCCEEDED(names->GetStringLength(0, &length))) {
      // GetStringLength leaves out the terminating null but GetString writes it, hence the extra
      // character that substr drops again.
      std::wstring name(length + 1, L'\0');
      if (SUCCEEDED(names->GetString(0, name.data(), length + 1))) any = name.substr(0, length);
    }
    release(names);
    release(family);
  }
  std::wstring chosen = font_family(wanted, has, any);
  fonts->Release();
  return chosen;
}

void make_formats() {
  for (int i = 0; i < int(Font::Count); ++i) {
    const FormatSpec& s = kFormats[i];
    const std::wstring family = family_for(dwf, s.family);
    // A failure leaves this entry null and the other fonts are still tried.
    if (FAILED(dwf->CreateTextFormat(family.c_str(), nullptr, s.weight,
                                     s.italic ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL,
                                     DWRITE_FONT_STRETCH_NORMAL, s.size, L"en-us", &formats[i])))
      continue;
    IDWriteInlineObject* sign = nullptr;
    DWRITE_TRIMMING trim = {DWRITE_TRIMMING_GRANULARITY_CHARACTER, 0, 0};
    if (SUCCEEDED(dwf->CreateEllipsisTrimmingSign(formats[i], &sign))) {
      // Text too long for its rectangle is cut at a character and ends in an ellipsis. The format
      // keeps its own reference to the sign, so ours is released.
      formats[i]->SetTrimming(&trim, sign);
      sign->Release();
    }
  }
}

D2D1_COLOR_F colour(uint32_t rgb, float alpha) {
  // Takes 0xRRGGBB: 0xF87800 gives red 248/255, green 120/255 and blue 0.
  return D2D1::ColorF(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                      float(rgb & 0xFF) / 255.0f, alpha);
}

// What the portable model may ask of Windows. The dialogs pump messages themselves, so the window
// procedure and its timer go on running inside these calls.
class WindowHost final : public LauncherHost {
 public:
  bool choose_file(const std::string& current, std::string& chosen) override {
    wchar_t file[MAX_PATH] = {};
    std::wstring now = rt_path(current).wstring();
    // A current path that does not fit is left out and the dialog opens with no name. The zeroed
    // buffer supplies the terminator.
    if (now.size() < MAX_PATH) wmemcpy(file, now.data(), now.size());
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = wnd;
    ofn.lpstrFilter = L"Disc image (*.cue, *.chd)\0*.cue;*.chd\0All files\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrTitle = L"Choose your Torvi Ancala (USA) disc image";
    // OFN_NOCHANGEDIR keeps browsing from changing the program's current folder, on which relative
    // paths depend.
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    // On cancel or failure `chosen` is left as it was.
    if (!GetOpenFileNameW(&ofn)) return false;
    chosen = rt_utf8(std::filesystem::path(file));
    return true;
  }
  void about_box(const std::wstring& text) override {
    MessageBoxW(wnd, text.c_str(), L"About", MB_ICONINFORMATION);
  }
  bool confirm(const std::wstring& text) override {
    // MB_DEFBUTTON2 makes No the default, so a stray Enter does not confirm.
    return MessageBoxW(wnd, text.c_str(), L"Update", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
  }
  void open_page(const std::wstring& url) override {
    ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
  std::string find_disc() override {
    // The leading :: is needed: the bare name would find this member, which takes no arguments.
    return ::find_disc(disc_search_roots(g_launcher_host.startup_folder()));
  }
  bool file_exists(const std::string& path) override { return launcher_file_exists(path); }
  // Width of one unwrapped line in layout units, or -1 when it cannot be measured; the status box
  // accepts the -1.
  float text_width(Font font, const std::wstring& text) override {
    IDWriteTextFormat* f = formats[int(font)];
    if (!dwf || !f) return -1;
    IDWriteTextLayout* layout = nullptr;
    if (FAILED(dwf->CreateTextLayout(text.c_str(), UINT32(text.size()), f, 4000, 100, &layout))) return -1;
    // The layout starts with the format's settings, and draw_text may have left wrapping on there.
    // The 4000-unit width keeps long text from being trimmed as well.
    layout->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
    DWRITE_TEXT_METRICS m = {};
    HRESULT hr = layout->GetMetrics(&m);
    layout->Release();
    return SUCCEEDED(hr) ? m.widthIncludingTrailingWhitespace : -1;
  }
  void invalidate() override {
    if (wnd) InvalidateRect(wnd, nullptr, FALSE);
  }
  void destroy() override {
    // DestroyWindow delivers WM_DESTROY before it returns, and that ends the message loop. `wnd`
    // keeps the old handle until then, which is why alive() also asks IsWindow.
    if (wnd) DestroyWindow(wnd);
  }
  bool alive() override { return wnd && IsWindow(wnd); }
};

// ---- Painting ----

void load_icon() {
  // Loaded without LR_SHARED, so the icon is ours to destroy at the end. If a step fails icon_bmp
  // stays null, and the header is laid out without an icon.
  HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 256, 256, 0));
  if (!icon) return;
  IWICBitmap* bmp = nullptr;
  IWICFormatConverter* conv = nullptr;
  // Direct2D draws bitmaps with premultiplied alpha, hence the conversion to PBGRA.
  if (SUCCEEDED(wic->CreateBitmapFromHICON(icon, &bmp)) && SUCCEEDED(wic->CreateFormatConverter(&conv)) &&
      SUCCEEDED(conv->Initialize(bmp, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                 WICBitmapPaletteTypeCustom)))
    rt->CreateBitmapFromWicBitmap(conv, nullptr, &icon_bmp);
  release(conv);
  release(bmp);
  DestroyIcon(icon);
}

bool make_target() {
  // Called at each paint; it does work only the first time and after the target was released.
  if (rt) return true;
  RECT rc;
  GetClientRect(wnd, &rc);
  D2D1_RENDER_TARGET_PROPERTIES props = D2D1::RenderTargetProperties();
  // With the DPI at 96 times the scale, one Direct2D unit is one layout unit, so operations need
  // no conversion. A scale of 1.5 gives 144. The size below is in pixels all the same.
  props.dpiX = props.dpiY = 96.0f * scale;
  D2D1_HWND_RENDER_TARGET_PROPERTIES hwnd_props =
      D2D1::HwndRenderTargetProperties(wnd, D2D1::SizeU(UINT32(rc.right - rc.left), UINT32(rc.bottom - rc.top)));
  if (FAILED(d2f->CreateHwndRenderTarget(props, hwnd_props, &rt))) {
    rt = nullptr;
    return false;
  }
  g_targets_made.fetch_add(1);
  rt->SetTextAntialiasMode(D2D1_TEXT_ANTIALIAS_MODE_GRAYSCALE);
  rt->CreateSolidColorBrush(colour(0xD5DBE5, 1), &br);
  // The bitmap belongs to the target, so it is loaded again for each new one.
  if (!icon_bmp && wic) load_icon();
  return true;
}

D2D1_RECT_F d2d(const Rect& r) { return D2D1::RectF(r.left, r.top, r.right, r.bottom); }
D2D1_POINT_2F d2d(const Point& p) { return D2D1::Point2F(p.x, p.y); }

// The brush of an operation: the solid brush recoloured, or a new gradient
// brush that the caller releases.
ID2D1Brush* brush_for(const PaintOp& op, ID2D1LinearGradientBrush*& owned) {
  owned = nullptr;
  if (!op.gradient) {
    // One solid brush serves all plain operations; it is valid for the current operation only, as
    // the next call recolours it.
    br->SetColor(colour(op.color, op.opacity));
    return br;
  }
  D2D1_GRADIENT_STOP stops[2] = {{0.0f, colour(op.color, op.opacity)}, {1.0f, colour(op.color2, op.opacity2)}};
  ID2D1GradientStopCollection* coll = nullptr;
  if (FAILED(rt->CreateGradientStopCollection(stops, 2, D2D1_GAMMA_2_2, D2D1_EXTEND_MODE_CLAMP, &coll))) return nullptr;
  rt->CreateLinearGradientBrush(D2D1::LinearGradientBrushProperties(d2d(op.g0), d2d(op.g1)), coll, &owned);
  // The gradient brush holds the stops itself. If making it failed, `owned` is still null and
  // paint() skips the operation.
  coll->Release();
  return owned;
}

// Builds a closed four-corner path for a single operation; the caller releases it. Null means the
// shape is left out.
ID2D1PathGeometry* quad_geometry(const Point (&q)[4]) {
  ID2D1PathGeometry* geo = nullptr;
  ID2D1GeometrySink* sink = nullptr;
  if (FAILED(d2f->CreatePathGeometry(&geo))) return nullptr;
  if (SUCCEEDED(geo->Open(&sink))) {
    sink->BeginFigure(d2d(q[0]), D2D1_FIGURE_BEGIN_FILLED);
    for (int i = 1; i < 4; ++i) sink->AddLine(d2d(q[i]));
    sink->EndFigure(D2D1_FIGURE_END_CLOSED);
    sink->Close();
    sink->Release();
  }
  return geo;
}

void draw_shape(const PaintOp& op, ID2D1Brush* brush) {
  const bool fill = op.op == Op::Fill;
  const D2D1_RECT_F r = d2d(op.rect);
  switch (op.shape) {
    case Shape::Rect:
      if (fill) rt->FillRectangle(r, brush);
      else rt->DrawRectangle(r, brush, op.width);
      break;
    case Shape::Round: {
      D2D1_ROUNDED_RECT rr = D2D1::RoundedRect(r, op.radius, op.radius);
      if (fill) rt->FillRoundedRectangle(rr, brush);
      else rt->DrawRoundedRectangle(rr, brush, op.width);
      break;
    }
    case Shape::Ellipse: {
      // The ellipse fills its rectangle: the disc box's dot, 5 units wide, gets a radius of 2.5.
      D2D1_ELLIPSE e = D2D1::Ellipse(D2D1::Point2F((r.left + r.right) / 2, (r.top + r.bottom) / 2),
                                     (r.right - r.left) / 2, (r.bottom - r.top) / 2);
      if (fill) rt->FillEllipse(e, brush);
      else rt->DrawEllipse(e, brush, op.width);
      break;
    }
    case Shape::Quad:
      if (ID2D1PathGeometry* geo = quad_geometry(op.quad)) {
        if (fill) rt->FillGeometry(geo, brush);
        else rt->DrawGeometry(geo, brush, op.width);
        geo->Release();
      }
      break;
  }
}

void draw_text(const PaintOp& op, ID2D1Brush* brush) {
  IDWriteTextFormat* f = formats[int(op.font)];
  if (!f) return;
  // Operations of the same font share one format object, so alignment and wrapping are set each
  // time; otherwise the text would take over what the previous one left.
  f->SetTextAlignment(op.align == Align::Trailing ? DWRITE_TEXT_ALIGNMENT_TRAILING
                      : op.align == Align::Centre ? DWRITE_TEXT_ALIGNMENT_CENTER
                                                  : DWRITE_TEXT_ALIGNMENT_LEADING);
  f->SetParagraphAlignment(op.centre_v ? DWRITE_PARAGRAPH_ALIGNMENT_CENTER : DWRITE_PARAGRAPH_ALIGNMENT_NEAR);
  f->SetWordWrapping(op.wrap ? DWRITE_WORD_WRAPPING_WRAP : DWRITE_WORD_WRAPPING_NO_WRAP);
  rt->DrawText(op.text.c_str(), UINT32(op.text.size()), f, d2d(op.rect), brush,
               op.clip ? D2D1_DRAW_TEXT_OPTIONS_CLIP : D2D1_DRAW_TEXT_OPTIONS_NONE);
}

// Paints the model; true when the target was lost on the way and the window
// must be painted again with a new one.
bool paint() {
  // The target comes first because it also loads the icon, and paint_ops needs to know whether
  // there is one. Without a target nothing is drawn and no repaint is asked for.
  if (!model || !make_target()) return false;
  std::vector<PaintOp> ops = paint_ops(*model, icon_bmp != nullptr);
  rt->BeginDraw();
  rt->SetTransform(D2D1::Matrix3x2F::Identity());
  for (const PaintOp& op : ops) {
    if (op.op == Op::Clear) {
      rt->Clear(colour(op.color, 1));
      continue;
    }
    if (op.op == Op::Icon) {
      if (icon_bmp) rt->DrawBitmap(icon_bmp, d2d(op.rect), 1.0f, D2D1_BITMAP_INTERPOLATION_MODE_LINEAR);
      continue;
    }
    ID2D1LinearGradientBrush* owned = nullptr;
    ID2D1Brush* brush = brush_for(op, owned);
    // A brush that could not be made costs this one operation, not the frame.
    if (!brush) continue;
    if (op.op == Op::Line) rt->DrawLine(d2d(op.quad[0]), d2d(op.quad[1]), brush, op.width);
    else if (op.op == Op::Text) draw_text(op, brush);
    else draw_shape(op, brush);
    release(owned);
  }
  // Drawing calls return no result of their own; the first error among them shows up here.
  HRESULT hr = rt->EndDraw();
  // Taking the planted value also clears it, so it replaces one result. Zero means nothing is
  // planted, so S_OK cannot be.
  if (const long planted = g_end_draw_planted.exchange(0)) hr = HRESULT(planted);
  if (hr == HRESULT(D2DERR_RECREATE_TARGET)) {
    // The device under the target is gone (a driver reset, a display
    // change): everything made on it goes, and the next paint makes it again.
    release(icon_bmp);
    release(br);
    release(rt);
    // The first three losses in a row ask for an immediate repaint, the fourth does not; this
    // keeps a device that is lost every time from causing endless painting.
    return ++lost_in_a_row <= 3;
  }
  // Any result other than a lost target ends the count, a failure included, but only a success
  // counts as a frame.
  lost_in_a_row = 0;
  if (SUCCEEDED(hr)) g_frames_drawn.fetch_add(1);
  return false;
}

// The room the launcher may take on the monitor of `r`: the work area's height less the frame's.
float room_near(const RECT& r) {
  // Stands in when the monitor cannot be asked.
  RECT work = {0, 0, 1024, 768};
  MONITORINFO mi = {};
  mi.cbSize = sizeof mi;
  if (GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &mi)) work = mi.rcWork;
  RECT frame = {0, 0, 100, 100};
  AdjustWindowRect(&frame, kStyle, FALSE);
  // The probe frame is 100 high plus the borders, so adding 92 takes off the borders and 8 pixels
  // to spare. With a work area of 1040 and a frame of 139 the room is 993, which is 1040 - 39 - 8.
  return float(work.bottom - work.top) - float(frame.bottom - frame.top) + 92;
}

// The window's monitor changed scale: the layout is drawn at the new one,
// placed where Windows suggests and sized to the layout there.
void dpi_changed(HWND hwnd, int dpi, const RECT& suggested) {
  // Comes first: the new size below and the next target are both worked out from it.
  scale = fit_scale(float(dpi), room_near(suggested), layout_height);
  // The target's DPI is the scale: it is made again at the next paint.
  release(icon_bmp);
  release(br);
  release(rt);
  // Rounded up so that no part of the layout is cut off: 720 at 1.33 is 957.6 and becomes 958.
  RECT r = {0, 0, LONG(std::ceil(720 * scale)), LONG(std::ceil(layout_height * scale))};
  AdjustWindowRect(&r, kStyle, FALSE);
  SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(hwnd, nullptr, FALSE);
}

// ---- Input ----

uint32_t read_pads() {
  for (int i = 0; i < 4; ++i) {
    HostPad pad;
    // Returns the first pad with something pressed. An idle pad does not hide a later one, and the
    // input of two pads is not merged.
    if (!g_launcher_host.pad(i, pad)) continue;
    uint32_t bits = pad_bits(pad.buttons, pad.lx, pad.ly);
    if (bits) return bits;
  }
  return 0;
}

// Client pixels to layout units: pixel 540 at scale 1.5 is 360. The macros keep the sign, which
// matters while the mouse is captured and can be left of or above the window.
float unit(LPARAM lp, bool y) { return float(y ? GET_Y_LPARAM(lp) : GET_X_LPARAM(lp)) / scale; }

LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Covers messages that come when no launcher is running, so that `l` below refers to a live
  // object.
  if (!model) return DefWindowProcW(hwnd, msg, wp, lp);
  Launcher& l = *model;
  switch (msg) {
    case WM_DESTROY:
      KillTimer(hwnd, kTimer);
      // Makes GetMessage return 0, which ends the loop in run_launcher.
      PostQuitMessage(0);
      return 0;
    case WM_PAINT: {
      const bool again = paint();
      // paint() does not use BeginPaint, so the area must be validated here or Windows would send
      // WM_PAINT without end. A wanted repaint is asked for after this, as validating would cancel
      // it.
      ValidateRect(hwnd, nullptr);
      if (again) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_DPICHANGED:
      dpi_changed(hwnd, HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
      return 0;
    case WM_CLOSE:
      // Returning 0 without destroying the window refuses the close.
      if (l.close_allowed()) DestroyWindow(hwnd);
      return 0;
    case WM_SETCURSOR:
      // Only the client area is ours; elsewhere Windows chooses the cursor for the frame.
      if (LOWORD(lp) == HTCLIENT) {
        bool hand = l.hover >= 0 && l.ws[size_t(l.hover)].enabled;
        SetCursor(LoadCursorA(nullptr, hand ? IDC_HAND : IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_ERASEBKGND:
      // Claims the background is erased: paint() clears the whole window, and erasing first would
      // flicker.
      return 1;
    case WM_KEYDOWN:
      l.key_down(int(wp), GetKeyState(VK_SHIFT) < 0);
      return 0;
    case WM_TIMER:
      // Pads are read in the background too; the model is told whether this window is in front and
      // decides for itself.
      if (wp == kTimer) l.timer(read_pads(), GetForegroundWindow() == hwnd, GetTickCount());
      return 0;
    case WM_MOUSEMOVE: {
      // Windows sends one WM_MOUSELEAVE per request, so each move asks anew.
      TRACKMOUSEEVENT t = {sizeof t, TME_LEAVE, hwnd, 0};
      TrackMouseEvent(&t);
      l.mouse_move(unit(lp, false), unit(lp, true));
      return 0;
    }
    case WM_MOUSELEAVE:
      l.mouse_leave();
      return 0;
    case WM_LBUTTONDOWN:
      l.mouse_down(unit(lp, false), unit(lp, true));
      // With the mouse captured, the release reaches this window even when it happens outside it.
      SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP:
      // Given back before the model acts, so that nothing it opens from here runs with the mouse
      // still captured.
      ReleaseCapture();
      l.mouse_up(unit(lp, false), unit(lp, true));
      return 0;
    case WM_DROPFILES: {
      HDROP drop = reinterpret_cast<HDROP>(wp);
      wchar_t name[MAX_PATH] = {};
      // A longer name would be cut short by the buffer: it is refused whole.
      UINT len = DragQueryFileW(drop, 0, nullptr, 0);
      bool fits = len > 0 && len < MAX_PATH && DragQueryFileW(drop, 0, name, MAX_PATH) == len;
      DragFinish(drop);
      // Only the first dropped file is taken. An empty string tells the model that the name could
      // not be used.
      l.drop(fits ? rt_utf8(std::filesystem::path(std::wstring(name, len))) : std::string());
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void teardown(bool com) {
  // Objects made on the target go first, then the target, then the factories, and COM last, since
  // WIC objects must be released before CoUninitialize. Also called when start-up fails half way,
  // where the missing objects are null.
  release(icon_bmp);
  release(br);
  release(rt);
  for (IDWriteTextFormat*& f : formats) release(f);
  release(wic);
  release(dwf);
  release(d2f);
  UnregisterClassW(kClass, GetModuleHandleW(nullptr));
  if (com) CoUninitialize();
}

}  // namespace

void launcher_set_d2d_maker(LauncherD2DMaker maker) { g_d2d_maker = maker ? maker : default_d2d; }

void launcher_set_updater(const Updater& updater) {
  // An updater without a download function restores the default one. The choice is read when
  // run_launcher makes its model, so it has to be set before that.
  g_updater = updater.download ? std::make_unique<Updater>(updater) : nullptr;
}

bool launcher_has_window() { return true; }

std::wstring launcher_font_family(const std::wstring& wanted) {
  // Makes a factory of its own, because `dwf` exists only while the launcher runs.
  IDWriteFactory* factory = nullptr;
  if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                 reinterpret_cast<IUnknown**>(&factory))))
    return wanted;
  std::wstring family = family_for(factory, wanted);
  factory->Release();
  return family;
}
void launcher_end_draw_reports_once(HRESULT result) { g_end_draw_planted.store(long(result)); }
int launcher_targets_made() { return g_targets_made.load(); }
int launcher_frames_drawn() { return g_frames_drawn.load(); }
float launcher_scale() { return scale; }

bool run_launcher(const std::string& ini_path, const UpdateInfo* offer) {
  WindowHost host;
  Launcher l(host, g_updater ? *g_updater : default_updater());
  // An offered newer version makes the window 70 units taller.
  const float H = offer && offer->newer ? 650.0f : 580.0f;
  layout_height = H;

  // S_FALSE, for COM already initialised on this thread, counts as success and also needs its
  // CoUninitialize. A refusal must not be balanced, hence the flag.
  bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  if (FAILED(g_d2d_maker(__uuidof(ID2D1Factory), reinterpret_cast<void**>(&d2f))) ||
      FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                 reinterpret_cast<IUnknown**>(&dwf)))) {
    MessageBoxA(nullptr, "Direct2D is not available on this system.", "Torvi Ancala Enhanced", MB_ICONERROR);
    teardown(com);
    // False keeps the game from starting.
    return false;
  }
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&wic))))
    wic = nullptr;
  make_formats();

  HDC screen = GetDC(nullptr);
  float dpi = float(GetDeviceCaps(screen, LOGPIXELSY));
  ReleaseDC(nullptr, screen);
  RECT work = {0, 0, 1024, 768};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT frame = {0, 0, 100, 100};
  AdjustWindowRect(&frame, kStyle, FALSE);
  // The same sum as in room_near, here for the primary monitor's work area, because there is no
  // window yet.
  float room = float(work.bottom - work.top) - float(frame.bottom - frame.top) + 92;
  scale = fit_scale(dpi, room, H);

  HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSW wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = proc;
  wc.hInstance = inst;
  wc.hIcon = LoadIconW(inst, MAKEINTRESOURCEW(1));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kClass;
  RegisterClassW(&wc);

  // This is the client size; AdjustWindowRect turns it into the outer size, which is then centred
  // in the work area.
  RECT r = {0, 0, LONG(std::ceil(720 * scale)), LONG(std::ceil(H * scale))};
  AdjustWindowRect(&r, kStyle, FALSE);
  int w = r.right - r.left, h = r.bottom - r.top;
  int x = work.left + (work.right - work.left - w) / 2, y = work.top + (work.bottom - work.top - h) / 2;
  // Set before the window is created, because CreateWindowExW already sends messages to the
  // procedure.
  model = &l;
  wnd = CreateWindowExW(0, kClass, L"Torvi Ancala Enhanced", kStyle, x, y, w, h, nullptr, nullptr, inst, nullptr);
  if (wnd) {
    BOOL dark = TRUE;
    DwmSetWindowAttribute(wnd, 20, &dark, sizeof dark);
    // A COLORREF has blue in the high byte, so this is 0x1E2635, the left end of the header's
    // gradient; the caption and header meet in one colour.
    COLORREF caption = 0x0035261E;
    DwmSetWindowAttribute(wnd, 35, &caption, sizeof caption);
    DragAcceptFiles(wnd, TRUE);

    // Built while the window is still hidden and before the timer starts, so the first paint and
    // the first tick find a complete model.
    l.build(ini_path, offer);
    ShowWindow(wnd, SW_SHOW);
    SetTimer(wnd, kTimer, kTick, nullptr);
    MSG m;
    // The comparison with 0 also ends the loop on GetMessage's error value, -1.
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
  // The worker is stopped while the model is still whole, before the window handle and graphics
  // objects go. This is also reached when the window could not be created.
  l.stop_worker();
  // `l` ends with this function, so the procedure must no longer find it.
  model = nullptr;
  wnd = nullptr;
  teardown(com);
  return l.result();
}
