// The real launcher window under Windows (wine and a virtual X server in
// CI): run_launcher runs on the test's thread while a driver thread works it
// through window messages and reads the client area back as a picture.
#include "launcher/launcher_win32.h"
#include "launcher_kit.h"

#include "settings/config.h"
#include "formats/image_decode.h"
#include "host/startup.h"
#include "runtime/log.h"
#include "runtime/utf8_file.h"
#include "tests/kit/dc_pixels_win32.h"

#include <dwrite.h>
#include <gtest/gtest.h>
#include <d2d1.h>
#include <shlobj.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

using namespace launcher;
using lkit::Scratch;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Generous: a loaded machine's wine draws a frame in seconds.
bool wait_for(const std::function<bool()>& pred, int ms = 30000) {
  auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  return pred();
}

HWND find(const wchar_t* cls, const wchar_t* title) {
  HWND w = nullptr;
  wait_for([&] { return (w = FindWindowW(cls, title)) != nullptr; });
  return w;
}

// The client area as shown, 0xRRGGBB, addressed in layout units.
struct Picture {
  int w = 0, h = 0;
  float scale = 1;
  std::vector<uint32_t> px;
  uint32_t at(float x, float y) const {
    int ix = int(x * scale), iy = int(y * scale);
    if (ix < 0 || iy < 0 || ix >= w || iy >= h) return 0xFFFFFFFFu;
    return px[size_t(iy) * size_t(w) + size_t(ix)];
  }
  // Any pixel of the region brighter than 0x70 in every channel (text on the dark panel).
  bool lit(float l, float t, float r, float b) const {
    for (float y = t; y < b; y += 1 / scale)
      for (float x = l; x < r; x += 1 / scale) {
        uint32_t c = at(x, y);
        if (c != 0xFFFFFFFFu && (c >> 16) > 0x70 && ((c >> 8) & 0xFF) > 0x70 && (c & 0xFF) > 0x70) return true;
      }
    return false;
  }
};

Picture grab(HWND w) {
  Picture p;
  RECT rc;
  GetClientRect(w, &rc);
  p.w = rc.right;
  p.h = rc.bottom;
  p.scale = float(p.w) / 720.0f;
  // The screen's copy of the client area: under wine the picture Direct2D
  // presents is on the X screen, not in the window's own GDI surface.
  POINT origin = {0, 0};
  ClientToScreen(w, &origin);
  HDC screen = GetDC(nullptr);
  p.px = dc_pixels(screen, origin.x, origin.y, p.w, p.h);
  ReleaseDC(nullptr, screen);
  return p;
}

// The picture as a PNG in the test pictures' folder, for a person to look at.
void keep(const Picture& p, const std::string& stem) {
#ifdef TA_TEST_PICTURES
  std::string dir = TA_TEST_PICTURES;
#else
  std::string dir = "pictures";
#endif
  std::error_code ec;
  fs::create_directories(rt_path(dir), ec);
  std::vector<uint8_t> rgba(p.px.size() * 4);
  for (size_t i = 0; i < p.px.size(); ++i) {
    const uint32_t c = p.px[i];
    rgba[4 * i] = uint8_t(c >> 16), rgba[4 * i + 1] = uint8_t(c >> 8), rgba[4 * i + 2] = uint8_t(c);
    rgba[4 * i + 3] = 0xFF;
  }
  hd_write_png(dir + "/" + stem + ".png", rgba, p.w, p.h);
}

bool close_to(uint32_t a, uint32_t b, int tol = 3) {
  for (int s = 0; s < 24; s += 8)
    if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tol) return false;
  return true;
}

// Waits until the window shows `want` at (x, y). Under wine a frame
// presented before the window is on the X screen is lost, and a look can
// fall between the black of a new frame and its picture; so a window that
// keeps not showing it is asked for a repaint now and then.
bool shows(HWND w, float x, float y, uint32_t want, int tol = 3) {
  int looks = 0;
  return wait_for([&] {
    if (++looks % 40 == 0) InvalidateRect(w, nullptr, FALSE);
    return close_to(grab(w).at(x, y), want, tol);
  });
}

// A whole picture of a painted frame: one whose background shows.
Picture settled(HWND w) {
  Picture p;
  wait_for([&] {
    p = grab(w);
    return close_to(p.at(10, 284), 0x0F131A);
  });
  return p;
}

std::string hex(uint32_t c) {
  char b[16];
  std::snprintf(b, sizeof b, "%06X", c);
  return b;
}

#define EXPECT_SHOWS(w, x, y, want)                                                     \
  EXPECT_TRUE(shows(w, x, y, want)) << "at " << (x) << "," << (y) << " want " << hex(want) \
                                    << " got " << hex(grab(w).at(x, y))

void key(HWND w, WPARAM vk) { PostMessageW(w, WM_KEYDOWN, vk, 1); }

void click(HWND w, float x, float y) {
  float s = grab(w).scale;
  LPARAM lp = MAKELPARAM(int(x * s), int(y * s));
  PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, lp);
  PostMessageW(w, WM_LBUTTONUP, 0, lp);
}

void drop(HWND w, const std::string& path) {
  HGLOBAL mem = GlobalAlloc(GHND, sizeof(DROPFILES) + path.size() + 2);
  auto* df = static_cast<DROPFILES*>(GlobalLock(mem));
  df->pFiles = sizeof(DROPFILES);
  df->fWide = FALSE;
  memcpy(reinterpret_cast<char*>(df) + sizeof(DROPFILES), path.c_str(), path.size());
  GlobalUnlock(mem);
  PostMessageW(w, WM_DROPFILES, reinterpret_cast<WPARAM>(mem), 0);
}

// A drop of one file named in UTF-16, as the shell hands it.
void drop_wide(HWND w, const std::wstring& path) {
  size_t bytes = (path.size() + 2) * sizeof(wchar_t);
  HGLOBAL mem = GlobalAlloc(GHND, sizeof(DROPFILES) + bytes);
  auto* df = static_cast<DROPFILES*>(GlobalLock(mem));
  df->pFiles = sizeof(DROPFILES);
  df->fWide = TRUE;
  memcpy(reinterpret_cast<char*>(df) + sizeof(DROPFILES), path.c_str(), path.size() * sizeof(wchar_t));
  GlobalUnlock(mem);
  PostMessageW(w, WM_DROPFILES, reinterpret_cast<WPARAM>(mem), 0);
}

// The text of a message box's static control.
std::wstring box_text(HWND box) {
  std::wstring text;
  EnumChildWindows(
      box,
      [](HWND child, LPARAM lp) -> BOOL {
        wchar_t cls[32] = {}, buf[2048] = {};
        GetClassNameW(child, cls, 32);
        if (lstrcmpiW(cls, L"Static") == 0 && GetWindowTextW(child, buf, 2048) > 0)
          *reinterpret_cast<std::wstring*>(lp) = buf;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&text));
  return text;
}

// Shift as the window's thread sees it while it reads the next Tab.
std::atomic<bool> g_shift{false};
LRESULT CALLBACK shift_hook(int code, WPARAM wp, LPARAM lp) {
  auto* m = reinterpret_cast<MSG*>(lp);
  if (code >= 0 && m->message == WM_KEYDOWN && m->wParam == VK_TAB) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = g_shift.load() ? 0x80 : 0;
    SetKeyboardState(keys);
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

class LauncherWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ini = lkit::fresh_settings(s);
    SetCursorPos(0, 0);
    hook = SetWindowsHookExW(WH_GETMESSAGE, shift_hook, nullptr, GetCurrentThreadId());
  }
  void TearDown() override {
    if (hook) UnhookWindowsHookEx(hook);
    launcher_set_d2d_maker(nullptr);
    launcher_set_updater({});
  }
  void use_disc(const std::string& path) {
    config_set(ini, "game", "disc", path);
  }
  // run_launcher on this thread; `script` works the painted window.
  bool run(const UpdateInfo* offer, const std::function<void(HWND)>& script) {
    return drive([&] { return run_launcher(ini, offer); }, script);
  }
  // `body` on this thread, which opens the window; `script` works it.
  bool drive(const std::function<bool()>& body, const std::function<void(HWND)>& script) {
    std::thread driver([&] {
      HWND w = find(L"TAQuillrun", nullptr);
      if (!w) {
        ADD_FAILURE() << "no launcher window";
        return;
      }
      if (!shows(w, 10, 284, 0x0F131A)) ADD_FAILURE() << "never painted: " << hex(grab(w).at(10, 284));
      script(w);
      if (!wait_for([&] { return !IsWindow(w); }, 20000)) {
        ADD_FAILURE() << "the script left the window open";
        PostMessageW(w, WM_CLOSE, 0, 0);
      }
    });
    bool result = body();
    driver.join();
    return result;
  }

  Scratch s;
  std::string ini;
  HHOOK hook = nullptr;
};

TEST_F(LauncherWindow, PictureOfTheThreeDiscStates) {
  struct Case {
    const char* what;
    std::string disc;
    uint32_t box;
    const char* stem;
  } cases[] = {
      {"supported", lkit::synthetic_image(s, "Game", true), 0x1A271C, "launcher_ready"},
      {"none", "", 0x151A23, "launcher_no_disc"},
      {"foreign", lkit::synthetic_image(s, "Other", false), 0x2C1A1D, "launcher_foreign_disc"},
      {"boot file of another program", lkit::foreign_boot_image(s, "Lookalike"), 0x2C1A1D, "launcher_foreign_boot"},
  };
  for (const Case& c : cases) {
    use_disc(c.disc);
    bool r = run(nullptr, [&](HWND w) {
      EXPECT_SHOWS(w, 60, 255, c.box);
      Picture p = settled(w);
      keep(p, c.stem);
      EXPECT_TRUE(close_to(p.at(10, 284), 0x0F131A)) << c.what;   // background
      EXPECT_TRUE(close_to(p.at(3, 90), 0x1E2635, 4)) << c.what;  // header, its gradient's start
      EXPECT_TRUE(close_to(p.at(30, 200), 0x161C26)) << c.what;   // the disc card
      EXPECT_TRUE(close_to(p.at(30, 400), 0x161C26)) << c.what;   // the settings card
      EXPECT_TRUE(close_to(p.at(500, 561), c.box == 0x1A271C ? 0x1D5FC4 : 0x151A23, 4))
          << c.what << " Play " << hex(p.at(500, 561));
      EXPECT_FALSE(close_to(p.at(500, 470), 0x1F2735)) << "no update buttons without an offer";
      EXPECT_TRUE(p.lit(24, 14, 454, 58)) << c.what << " title";
      EXPECT_TRUE(p.lit(96, 184, 476, 206)) << c.what << " disc headline";
      EXPECT_TRUE(p.lit(150, 468, 570, 502)) << c.what << " status";
      EXPECT_TRUE(p.lit(510, 188, 640, 208)) << c.what << " Choose image...";
      PostMessageW(w, WM_CLOSE, 0, 0);
    });
    EXPECT_FALSE(r) << c.what;
  }
}

// The start-up with --launcher and --disc: the window shows that image,
// checked (Play only for the game), and not one the search would find.
TEST_F(LauncherWindow, TheStartUpOpensItWithTheImageItWasGiven) {
  Scratch elsewhere;
  std::string good = lkit::synthetic_image(elsewhere, "Given", true);
  std::string other = lkit::synthetic_image(elsewhere, "Other", false);
  std::error_code ec;
  fs::path was = fs::current_path(ec);
  fs::current_path(s.dir);
  const struct {
    std::string disc;
    uint32_t box, play;
  } cases[] = {{good, 0x1A271C, 0x1D5FC4}, {other, 0x2C1A1D, 0x151A23}};
  for (const auto& c : cases) {
    s.write("tarecomp.ini", "[update]\ncheck=0\n");
    static std::vector<std::string> args;
    args = {"tarecomp", "--launcher", "--disc", c.disc};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int code = -1;
    drive(
        [&] {
          code = tarecomp_main(int(args.size()), argv.data());
          return false;
        },
        [&](HWND w) {
          EXPECT_SHOWS(w, 60, 255, c.box);
          EXPECT_SHOWS(w, 500, 561, c.play);
          PostMessageW(w, WM_CLOSE, 0, 0);
        });
    EXPECT_EQ(code, 0) << c.disc;  // closed without Play
    // The image was shown for this run only: the settings file keeps none.
    std::ifstream in(s.dir / "tarecomp.ini");
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "[update]\ncheck=0\n") << c.disc;
  }
  rt_log_close();
  fs::current_path(was, ec);
}

TEST_F(LauncherWindow, TabRingsAndEnterPlays) {
  std::string good = lkit::synthetic_image(s, "Game", true);
  use_disc(good);
  bool r = run(nullptr, [&](HWND w) {
    const uint32_t ring = 0x7CB6EC;
    EXPECT_FALSE(close_to(settled(w).at(490, 198), ring));  // no ring before a key
    key(w, VK_TAB);                                   // Play -> Choose
    EXPECT_SHOWS(w, 490, 198, ring);
    key(w, VK_TAB);  // -> Search again
    EXPECT_SHOWS(w, 490, 238, ring);
    EXPECT_FALSE(close_to(settled(w).at(490, 198), ring));
    g_shift = true;
    key(w, VK_TAB);  // back to Choose
    EXPECT_SHOWS(w, 490, 198, ring);
    g_shift = false;
    EXPECT_FALSE(close_to(settled(w).at(490, 238), ring));
    key(w, VK_LEFT);  // -> Play
    key(w, VK_LEFT);
    key(w, VK_RIGHT);
    key(w, VK_RETURN);
  });
  EXPECT_TRUE(r);
  config_reset_for_tests();
  config_load(ini);
  EXPECT_EQ(config_str("game.disc", ""), good);
}

TEST_F(LauncherWindow, EscapeAndCloseEndWithoutPlay) {
  use_disc(lkit::synthetic_image(s, "Game", true));
  EXPECT_FALSE(run(nullptr, [](HWND w) { key(w, VK_ESCAPE); }));
  EXPECT_FALSE(run(nullptr, [](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); }));
}

TEST_F(LauncherWindow, DroppedFiles) {
  std::string good = lkit::synthetic_image(s, "Game", true);
  std::string text = s.write("notes.txt", "hello");
  bool r = run(nullptr, [&](HWND w) {
    EXPECT_SHOWS(w, 60, 255, 0x151A23);
    drop(w, good);
    EXPECT_SHOWS(w, 60, 255, 0x1A271C);
    EXPECT_SHOWS(w, 500, 561, 0x1D5FC4);  // Play usable
    drop(w, text);
    EXPECT_SHOWS(w, 200, 471, 0x2C1A1D);  // the drop message's error box
    EXPECT_SHOWS(w, 60, 255, 0x1A271C);   // the image stays
    key(w, VK_ESCAPE);
  });
  EXPECT_FALSE(r);
}

TEST_F(LauncherWindow, DroppedFileNamedBeyondAscii) {
  // Japanese and accented letters: neither fits the ANSI code page whole.
  std::string good = lkit::synthetic_image(s, "\xE6\x97\xA5\xE6\x9C\xAC Jeux \xC3\xA9", true);
  bool r = run(nullptr, [&](HWND w) {
    EXPECT_SHOWS(w, 60, 255, 0x151A23);
    drop_wide(w, rt_path(good).wstring());
    EXPECT_SHOWS(w, 60, 255, 0x1A271C);  // found and ready
    EXPECT_SHOWS(w, 500, 561, 0x1D5FC4);  // Play usable
    key(w, VK_ESCAPE);
  });
  EXPECT_FALSE(r);
  EXPECT_EQ(disc_state().disc, good);
}

TEST_F(LauncherWindow, PickedFileNamedBeyondAscii) {
  std::string good = lkit::synthetic_image(s, "\xE6\x97\xA5\xE6\x9C\xAC Jeux \xC3\xA9", true);
  bool r = run(nullptr, [&](HWND w) {
    EXPECT_SHOWS(w, 60, 255, 0x151A23);
    key(w, VK_RETURN);  // no disc yet: Choose has the focus
    HWND dlg = find(L"#32770", L"Choose your Torvi Ancala (USA) disc image");
    ASSERT_NE(dlg, nullptr);
    // The file name box: the explorer-style dialog's combo box, else the old edit.
    HWND name = GetDlgItem(dlg, 0x47C);
    if (!name) name = GetDlgItem(dlg, 0x480);
    ASSERT_NE(name, nullptr);
    SetWindowTextW(name, rt_path(good).wstring().c_str());
    PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(wait_for([&] { return !IsWindow(dlg); }));
    EXPECT_SHOWS(w, 60, 255, 0x1A271C);   // found and ready
    EXPECT_SHOWS(w, 500, 561, 0x1D5FC4);  // Play usable
    key(w, VK_ESCAPE);
  });
  EXPECT_FALSE(r);
  EXPECT_EQ(disc_state().disc, good);
}

// Waits until the window has drawn no frame for half a second.
void settle_frames() {
  int seen = -1;
  wait_for([&] {
    const int now = launcher_frames_drawn();
    if (now == seen) return true;
    seen = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return false;
  });
}

// EndDraw's "recreate the target" (a driver reset, a display change): the
// target goes, a new one is made and the frame is painted again without
// another reason to paint.
TEST_F(LauncherWindow, ALostRenderTargetIsMadeAgainAndPaintedAgain) {
  bool r = run(nullptr, [&](HWND w) {
    settle_frames();
    const int made = launcher_targets_made(), drawn = launcher_frames_drawn();
    launcher_end_draw_reports_once(D2DERR_RECREATE_TARGET);
    InvalidateRect(w, nullptr, FALSE);  // one paint asked for, the one that finds the target lost
    EXPECT_TRUE(wait_for([&] { return launcher_targets_made() == made + 1 && launcher_frames_drawn() > drawn; },
                         10000))
        << "targets " << launcher_targets_made() - made << ", frames " << launcher_frames_drawn() - drawn;
    EXPECT_SHOWS(w, 60, 255, 0x151A23);
    PostMessageW(w, WM_CLOSE, 0, 0);
  });
  EXPECT_FALSE(r);
}

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// Moved to a monitor of another scale: the layout is drawn at the new scale
// (48 dpi: half of 96), the window sized to it at the place Windows suggests.
TEST_F(LauncherWindow, TheDpiChangeRedrawsTheLayoutAtTheNewScale) {
  bool r = run(nullptr, [&](HWND w) {
    RECT before;
    GetWindowRect(w, &before);
    RECT suggested = {before.left + 10, before.top + 6, before.left + 10 + (before.right - before.left) / 2,
                      before.top + 6 + (before.bottom - before.top) / 2};
    SendMessageW(w, WM_DPICHANGED, MAKEWPARAM(48, 48), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_FLOAT_EQ(launcher_scale(), 0.5f);
    RECT c;
    GetClientRect(w, &c);
    EXPECT_EQ(c.right, 360);   // 720 x 0.5
    EXPECT_EQ(c.bottom, 290);  // 580 x 0.5
    RECT now;
    GetWindowRect(w, &now);
    EXPECT_EQ(now.left, suggested.left);
    EXPECT_EQ(now.top, suggested.top);
    // The picture at the new scale: the grab reads layout units through the client's width.
    EXPECT_SHOWS(w, 10, 284, 0x0F131A);  // background
    EXPECT_SHOWS(w, 30, 400, 0x161C26);  // the settings card
    EXPECT_SHOWS(w, 60, 255, 0x151A23);  // the disc box, no image
    PostMessageW(w, WM_CLOSE, 0, 0);
  });
  EXPECT_FALSE(r);
}

TEST_F(LauncherWindow, AboutBox) {
  std::wstring text;
  bool r = run(nullptr, [&](HWND w) {
    click(w, 45, 540);
    HWND box = find(L"#32770", L"About");
    ASSERT_NE(box, nullptr);
    text = box_text(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(wait_for([&] { return !IsWindow(box); }));
    PostMessageW(w, WM_CLOSE, 0, 0);
  });
  EXPECT_FALSE(r);
  EXPECT_EQ(text.rfind(L"Torvi Ancala Enhanced\nversion 0.9.2\n\nAn unofficial", 0), 0u) << std::string(text.begin(), text.end());
}

TEST_F(LauncherWindow, NoDirect2D) {
  launcher_set_d2d_maker([](REFIID, void** out) -> HRESULT {
    *out = nullptr;
    return E_FAIL;
  });
  std::wstring text;
  std::thread driver([&] {
    HWND box = find(L"#32770", L"Torvi Ancala Enhanced");
    if (!box) return;
    text = box_text(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  EXPECT_FALSE(run_launcher(ini, nullptr));
  driver.join();
  EXPECT_EQ(text, L"Direct2D is not available on this system.");
  EXPECT_EQ(FindWindowW(L"TAQuillrun", nullptr), nullptr);
}

// Every text format is made with a family the system has: under wine, one
// it lacks draws no text at all (a fresh prefix has neither Segoe UI nor
// Bahnschrift). One it has is kept.
TEST(LauncherFont, EveryFamilyAskedForIsOneTheSystemHas) {
  IDWriteFactory* f = nullptr;
  ASSERT_TRUE(SUCCEEDED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                            reinterpret_cast<IUnknown**>(&f))));
  IDWriteFontCollection* fonts = nullptr;
  ASSERT_TRUE(SUCCEEDED(f->GetSystemFontCollection(&fonts, FALSE)));
  ASSERT_GT(fonts->GetFontFamilyCount(), 0u) << "no font at all";
  auto has = [&](const std::wstring& family) {
    UINT32 index = 0;
    BOOL exists = FALSE;
    return SUCCEEDED(fonts->FindFamilyName(family.c_str(), &index, &exists)) && exists;
  };
  for (const wchar_t* wanted : {L"Bahnschrift", L"Segoe UI", L"No Such Family Anywhere"}) {
    std::wstring got = launcher_font_family(wanted);
    EXPECT_TRUE(has(got)) << std::string(got.begin(), got.end());
    if (has(wanted)) {
      EXPECT_EQ(got, wanted);
    }
  }
  IDWriteFontFamily* first = nullptr;
  IDWriteLocalizedStrings* names = nullptr;
  wchar_t name[256] = {};
  ASSERT_TRUE(SUCCEEDED(fonts->GetFontFamily(0, &first)) && SUCCEEDED(first->GetFamilyNames(&names)) &&
              SUCCEEDED(names->GetString(0, name, 256)));
  EXPECT_EQ(launcher_font_family(name), name);
  names->Release();
  first->Release();
  fonts->Release();
  f->Release();
}

UpdateInfo offer() {
  UpdateInfo u;
  u.answered = u.newer = true;
  u.version = "1.2.3";
  u.notes = "- Faster loading\n";
  u.download_url = "https://github.com/o/n/releases/download/v1.2.3/x-setup.exe";
  u.asset_name = "x-setup.exe";
  u.size = 3u << 20;
  return u;
}

TEST_F(LauncherWindow, OfferDownloadCancelled) {
  use_disc(lkit::synthetic_image(s, "Game", true));
  Updater u;
  u.download = [](const UpdateInfo&, const std::filesystem::path& path, const Progress& progress, std::string& error) {
    while (progress(1u << 20, 3u << 20)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::filesystem::remove_all(path.parent_path());
    error = "Cancelled.";
    return false;
  };
  launcher_set_updater(u);
  UpdateInfo o = offer();
  bool r = run(&o, [&](HWND w) {
    const float UB = 498;  // the update box's bottom with an offer
    EXPECT_SHOWS(w, 500, 476, 0x1F2735);  // Install update, focused and usable
    EXPECT_SHOWS(w, 320, 476, 0x1F2735);  // Skip this version
    key(w, VK_RETURN);
    EXPECT_TRUE(shows(w, 52, UB - 29, 0x2F74DC, 12)) << hex(grab(w).at(52, UB - 29));  // the bar's start
    EXPECT_SHOWS(w, 500, 476, 0x151A23);          // buttons off while downloading
    EXPECT_SHOWS(w, 200, 539, 0x151A23);          // neutral status box
    EXPECT_TRUE(settled(w).lit(150, 538, 570, 572)); // its progress text
    key(w, VK_ESCAPE);                            // cancels, does not close
    EXPECT_SHOWS(w, 52, UB - 29, 0x161C26);       // no bar
    EXPECT_SHOWS(w, 500, 476, 0x1F2735);          // buttons back
    EXPECT_TRUE(IsWindow(w));
    PostMessageW(w, WM_CLOSE, 0, 0);
  });
  EXPECT_FALSE(r);
}

TEST_F(LauncherWindow, OfferInstalledEndsTheLauncher) {
  use_disc(lkit::synthetic_image(s, "Game", true));
  Updater u;
  u.download = [](const UpdateInfo&, const std::filesystem::path& path, const Progress& progress, std::string&) {
    progress(3u << 20, 3u << 20);
    std::filesystem::remove_all(path.parent_path());
    return true;
  };
  u.run_installer = [](const std::filesystem::path&) { return true; };
  launcher_set_updater(u);
  UpdateInfo o = offer();
  EXPECT_FALSE(run(&o, [](HWND w) { key(w, VK_RETURN); }));
}

}  // namespace
