// The Display and Picture Quality pages: the render size (from the next
// start), the window, 16:9 and the race HUD; the drawing enhancements of
// scenery and cars and the menus' supersampling, which apply at once.
#include <algorithm>
#include <string>

#include "launcher/launcher_services.h"
#include "launcher/options_rows.h"
#include "render/renderer_services.h"
#include "runtime/pgxp.h"
#include "settings/config.h"

namespace {


// A setting of the settings map shown as a choice of its numbers 0..n-1,
// which the renderer re-reads once it is changed.
Row numbered(const char* label, const char* help, std::vector<std::string> choices, const char* key,
             std::function<int()> get) {
  // The lambda keeps the `key` pointer, not a copy of the text, so pass a string literal. The
  // setting is written before the renderer is told, because the renderer reads it again.
  return choice(label, help, std::move(choices), std::move(get), [key](int i) {
    put("video", key, std::to_string(i));
    render_settings_changed();
  });
}

}  // namespace

// The order is part of the code: display_page returns these places as choice numbers and treats
// place 4, 1440p, as the fallback.
const Resolution kRes[6] = {{"Native", 320, 240},    {"2x", 640, 480},      {"720p", 1280, 720},
                            {"1080p", 1920, 1080}, {"1440p", 2560, 1440}, {"4K", 3840, 2160}};

Page display_page() {
  Page p;
  p.title = "Display";
  p.subtitle = "The picture's size and shape, and the race HUD.";
  std::vector<Row>& rows = p.rows;
  rows.push_back(heading("Screen", kHeadingAmber));
  std::vector<std::string> names;
  for (const Resolution& r : kRes) names.push_back(r.name);
  rows.push_back(choice(
      "Resolution", "The picture is drawn at this size. Takes effect the next time the game starts.", names,
      [] {
        const int w = config_int("video.render_width", 2560), h = config_int("video.render_height", 1440);
        // Place 4 is left out because it is the answer when nothing matches. Width and height must
        // both agree: 1600 x 900 reads as "1440p", and the stored size stays as it is until the
        // player picks one.
        for (int i : {0, 1, 2, 3, 5})
          if (kRes[i].w == w && kRes[i].h == h) return i;
        return 4;  // any other size reads as the default's
      },
      [](int i) {
        // The renderer is not told, since the size is used from the next start.
        put("video", "render_width", std::to_string(kRes[i].w));
        put("video", "render_height", std::to_string(kRes[i].h));
      }));
  // Reads the window's real state instead of a setting, so a switch made with F11 shows here too.
  rows.push_back(choice("Display Mode",
                        "Borderless: the picture fills the monitor the window is on. F11 also switches.",
                        {"Window", "Borderless"}, [] { return int(g_launcher_host.fullscreen()); },
                        [](int v) { g_launcher_host.set_fullscreen(v != 0); }));
  rows.push_back(enh(choice("Widescreen", "16:9 in races and replays. The menus stay 4:3.", {"Off", "On"},
                            [] { return int(g_cfg.widescreen != 0); },
                            [](int v) {
                              // The live flag and the geometry scale change first, then the
                              // setting is stored, and the renderer is told last so that it reads
                              // the new value.
                              g_cfg.widescreen = v != 0;
                              // 0.75 is 4:3 divided by 16:9, the horizontal squeeze for the wider
                              // picture; 1.0 leaves it alone.
                              pgxp_set_ws_scale(v != 0 ? 0.75 : 1.0);
                              put("video", "widescreen", v != 0 ? "1" : "0");
                              render_settings_changed();
                            })));
  rows.push_back(heading("Race HUD", kHeadingRed));
  // Any stored number above 0 counts as HD, which keeps the choice within its two names.
  rows.push_back(enh(numbered("HUD Style", "HD: the race HUD redrawn at full resolution.", {"Original", "HD"},
                              "hud_style", [] { return int(config_int("video.hud_style", 1) > 0); })));
  // The clamp keeps a stray number usable: a stored 7 reads as "Screen Edges".
  Row position = numbered("HUD Position", "Where the race HUD sits on a widescreen picture.",
                          {"Stretched", "4:3 Centre", "Screen Edges"}, "hud",
                          [] { return std::clamp(config_int("video.hud", 2), 0, 2); });
  // Asked again whenever the row is drawn, so it greys or lights up as soon as Widescreen is
  // changed.
  position.enabled = [] { return g_cfg.widescreen != 0; };
  rows.push_back(enh(std::move(position)));
  return p;
}

Page quality_page() {
  Page p;
  p.title = "Picture Quality";
  p.subtitle = "How the 3D scenery and cars are drawn.";
  std::vector<Row>& rows = p.rows;
  rows.push_back(heading("Scenery", kHeadingAmber));
  // Each flag row gets a g_cfg field and the name its setting is stored under; the two must stay a
  // pair.
  rows.push_back(enh(flag("Draw Distance", "Whole Track: every part of the course is drawn, no pop-in.", "Original",
                          "Whole Track", &g_cfg.full_track, "video", "full_track")));
  rows.push_back(enh(flag("Geometry", "Corrected: no wobbling polygons, perspective-correct textures.", "Original",
                          "Corrected", &g_cfg.pgxp, "video", "pgxp")));
  rows.push_back(enh(flag("Textures", "Smooth: bilinear filtering of the 3D scenery.", "Sharp", "Smooth",
                          &g_cfg.texture_filter, "video", "texture_filter")));
  rows.push_back(heading("Cars", kHeadingRed));
  rows.push_back(enh(flag("Car Detail", "Full: opponents keep their near model at any distance.", "Original", "Full",
                          &g_cfg.full_detail_cars, "video", "full_detail_cars")));
  // The setting is a factor, but the row shows it as on or off.
  rows.push_back(enh(choice("Menu Anti-Aliasing", "Supersampled car models on the menu screens.", {"Off", "On"},
                            [] { return int(config_int("video.menu_ssaa", 2) != 0); },
                            [](int v) {
                              // Switching on from 0 gives the factor 2, whatever the file held before.
                              const int now = config_int("video.menu_ssaa", 2);
                              // Choosing On keeps a factor already in use: with 4 stored it writes
                              // 4, with 0 stored it writes 2.
                              put("video", "menu_ssaa", v == 0 ? "0" : now > 0 ? std::to_string(now) : "2");
                              render_settings_changed();
                            })));
  return p;
}
