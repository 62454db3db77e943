#include "tests/render/fe_course_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frontend/course_map.h"
#include "frontend/fe_canvas.h"
#include "frontend/fe_course.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_screen.h"
#include "game/taos/course_choice.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/sched.h"
#include "tests/render/fe_picture.h"

namespace {

using Pt = RefPicture::Pt;

constexpr uint32_t kAccent = 0xFF1C70FFu, kAccentDark = 0xFF0A40D6u;
constexpr uint32_t kLight = 0xFFE8DCD6u, kGrey = 0xFFAE9E96u, kWhite = 0xFFFFFFFFu;
constexpr uint32_t kPanelTop = 0xD616100Eu, kPanelBottom = 0xE40A0706u;
constexpr uint64_t kFrame = 5000;  // the runner 5000 mod 420 = 380 frames into its lap
constexpr int kCursor = 4;         // "Mini", the fifth of eight

// Synthetic menu data: the course record's 12-byte entries and their texts.
constexpr uint32_t kRecord = 0x8004e2c4, kEntries = 0x80102000, kTexts = 0x80103000;

float width(const std::string& s, float size, int font) { return ui_text_width_font(s, size, font); }

void quad(RefPicture& p, const std::vector<Pt>& pts, uint32_t top, uint32_t bottom, float feather) {
  p.shape(pts, top, bottom, feather);
}

// The map's strokes as the overlay draws them: a band of the width along the
// smoothed, fitted track, painted once however many segments cover a pixel;
// the soft edge beyond it and a pixel of rasterisation left unjudged.
struct Track {
  std::vector<Pt> pts;
  bool closed;
};

void stroke(RefPicture& p, const Track& t, float size, float soft, uint32_t colour) {
  const float h = size / 2, reach = h + soft + 1;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Pt& q : t.pts) x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  const int bx = int(std::floor(x0 - reach)), by = int(std::floor(y0 - reach));
  const int bw = int(std::ceil(x1 + reach)) - bx + 1, bh = int(std::ceil(y1 + reach)) - by + 1;
  std::vector<float> dist(size_t(bw) * size_t(bh), 1e9f);
  const size_t n = t.pts.size(), segs = t.closed ? n : n - 1;
  for (size_t k = 0; k < segs; ++k) {
    const Pt a = t.pts[k], b = t.pts[(k + 1) % n];
    const float dx = b.x - a.x, dy = b.y - a.y, l2 = std::max(dx * dx + dy * dy, 1e-12f);
    for (int y = int(std::floor(std::min(a.y, b.y) - reach)); y <= int(std::ceil(std::max(a.y, b.y) + reach)); ++y)
      for (int x = int(std::floor(std::min(a.x, b.x) - reach)); x <= int(std::ceil(std::max(a.x, b.x) + reach)); ++x) {
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        const float u = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / l2, 0.0f, 1.0f);
        const float d = std::hypot(px - a.x - u * dx, py - a.y - u * dy);
        float& m = dist[size_t(y - by) * size_t(bw) + size_t(x - bx)];
        m = std::min(m, d);
      }
  }
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x) {
      const float d = dist[size_t(y) * size_t(bw) + size_t(x)];
      const int gx = bx + x, gy = by + y;
      if (d > reach || gx < 0 || gy < 0 || gx >= p.frame().w || gy >= p.frame().h) continue;
      const bool sure = p.judged(gx, gy);
      if (d <= h - 1) p.set(gx, gy, raster_blend(p.frame().at(gx, gy), colour));
      if (d > h - 1 || !sure) p.skip_box(float(gx), float(gy), float(gx), float(gy));
    }
  // Where the track turns tighter than the half width, the mitred segments
  // overlap on the inside of the turn: left unjudged.
  for (size_t i = 3; i + 3 < n || (t.closed && i < n); ++i) {
    const Pt a = t.pts[(i + n - 3) % n], b = t.pts[i], c = t.pts[(i + 3) % n];
    const float ab = std::hypot(b.x - a.x, b.y - a.y), bc = std::hypot(c.x - b.x, c.y - b.y),
                ca = std::hypot(a.x - c.x, a.y - c.y);
    const float cross = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    const float radius = cross > 1e-6f ? ab * bc * ca / (2 * cross) : 1e9f;
    if (radius < h + 2) p.skip_box(b.x - reach, b.y - reach, b.x + reach, b.y + reach);
  }
}

// The outline of "mini" smoothed by the Catmull-Rom rule (k = ceil(distance / 2)
// samples, 1 to 24, y negated) and fitted into (200, 420)-(840, 790) with a
// margin of 26.
std::vector<Pt> mini_track() {
  const CourseMapDef* d = nullptr;
  for (const CourseMapDef& r : kCourseMaps)
    if (std::string(r.name) == "mini") d = &r;
  const int n = d->count;
  auto at = [&](int i) {
    i = (i + n) % n;
    return Pt{d->points[2 * i], d->points[2 * i + 1]};
  };
  auto c = [](double a, double b, double e, double f, double t) {
    return 0.5 * (2 * b + (e - a) * t + (2 * a - 5 * b + 4 * e - f) * t * t + (-a + 3 * b - 3 * e + f) * t * t * t);
  };
  std::vector<Pt> s;
  for (int i = 0; i < n; ++i) {
    const Pt a = at(i - 1), b = at(i), e = at(i + 1), f = at(i + 2);
    const int k = std::clamp(int(std::ceil(std::hypot(e.x - b.x, e.y - b.y) / 2)), 1, 24);
    for (int j = 0; j < k; ++j) {
      const double t = double(j) / k;
      s.push_back({float(c(a.x, b.x, e.x, f.x, t)), float(-c(a.y, b.y, e.y, f.y, t))});
    }
  }
  float lx = 1e9f, hx = -1e9f, ly = 1e9f, hy = -1e9f;
  for (const Pt& q : s) lx = std::min(lx, q.x), hx = std::max(hx, q.x), ly = std::min(ly, q.y), hy = std::max(hy, q.y);
  const float k = std::min((640 - 52) / (hx - lx), (370 - 52) / (hy - ly));
  for (Pt& q : s) q = {(q.x - (lx + hx) / 2) * k + 520, (q.y - (ly + hy) / 2) * k + 605};
  return s;
}

RefPicture expected(std::vector<FePictureText>& texts) {
  RefPicture p(kFePictureW, kFePictureH);
  // Backdrop (the picture is missing) and header; the difficulty's name on
  // the header's right is the header's own test's.
  p.rect(0, 0, 1920, 1080, 0xFF221814u, 0xFF080504u);
  p.rect(0, 0, 1920, 200, 0xBE000000u, 0);
  quad(p, {{78, 52}, {90, 52}, {74, 140}, {62, 140}}, kAccent, kAccentDark, 0);
  texts.push_back({"ARCADE  /  SINGLE RACE  /  Fairlady Z Twin Turbo", 96, 66, 22, kAccent, -1, 1, 0});
  texts.push_back({"COURSE", 92, 116, 52, kWhite, -1, 0, 3});
  p.skip_box(1500, 30, 1920, 110);
  texts.push_back({"NORMAL", 1824, 70, 24, kLight, 1, 1, 0, false});  // difficulty 1

  // Title line: the name 60 high, its badge and number, the length below.
  const std::string name = "Seaside Mini";
  const float w = width(name, 60, 0), xn = 960 - w / 2 + 40;
  quad(p, {{xn - 96, 222}, {xn - 20, 222}, {xn - 36, 302}, {xn - 112, 302}}, kAccent, kAccentDark, 0);
  texts.push_back({"5", xn - 66, 262, 44, kWhite, 0, 0, 0});
  texts.push_back({name, xn, 262, 60, kWhite, -1, 0, 4});
  texts.push_back({"1.4mi", 960, 334, 26, kLight, 0, 1, 0});
  // The arrows a = max(w / 2 + 150, 600) out, pulsing by 4 sin(0.12 f).
  const float a = std::max(w / 2 + 150, 600.0f), b = 4 * std::sin(0.12f * float(kFrame));
  const float kl = 960 - a - b, kr = 960 + a + b;
  quad(p, {{kl - 26, 262}, {kl, 236}, {kl, 288}}, kWhite, kWhite, 1.2f);
  quad(p, {{kr + 26, 262}, {kr, 288}, {kr, 236}}, kWhite, kWhite, 1.2f);

  // The layout panel and its map.
  quad(p, {{200, 380}, {840, 380}, {840, 800}, {200, 800}}, kPanelTop, kPanelBottom, 1.5f);
  texts.push_back({"LAYOUT", 230, 414, 18, kGrey, -1, 1, 0});
  const std::vector<Pt> track = mini_track();
  const int n = int(track.size());
  stroke(p, {track, true}, 22, 14, 0x5a000000u);
  stroke(p, {track, true}, 13, 1.5f, 0xf00f0b0au);
  stroke(p, {track, true}, 8.5f, 1.5f, 0xfff8f0ecu);
  stroke(p, {track, true}, 1.2f, 1.5f, 0x8cae9e96u);
  // The runner: head floor(N x 380 / 420), its trail the min(N / 6, 90) points behind.
  const int head = int(std::floor(n * (double(kFrame % 420) / 420))) % n, tail = std::min(n / 6, 90);
  std::vector<Pt> trail;
  for (int j = 0; j <= tail; ++j) trail.push_back(track[size_t((head - tail + j + n) % n)]);
  stroke(p, {trail, false}, 4.5f, 4, 0x961c70ffu);
  const Pt hp = track[size_t(head)];
  p.radial(hp.x, hp.y, 10, 0xc85096ffu, 0x001c70ffu);
  p.circle_band(hp.x, hp.y, 10, 1);
  p.radial(hp.x, hp.y, 5.5f, 0xffe1f0ffu, 0xff5096ffu);
  p.circle_band(hp.x, hp.y, 5.5f, 1);
  // The start band and the chevrons, a along the racing direction, b across.
  auto local = [&](int i, const std::vector<std::pair<float, float>>& ab, uint32_t colour, float feather) {
    const Pt f = track[size_t((i + 3) % n)], r = track[size_t((i - 3 + n) % n)];
    const float l = std::hypot(f.x - r.x, f.y - r.y), ux = (f.x - r.x) / l, uy = (f.y - r.y) / l;
    std::vector<Pt> pts;
    for (auto [ka, kb] : ab) pts.push_back({track[size_t(i)].x + ka * ux - kb * uy, track[size_t(i)].y + ka * uy + kb * ux});
    quad(p, pts, colour, colour, feather);
  };
  auto cell = [&](float a0, float a1, float b0, float b1, uint32_t colour) {
    local(0, {{a0, b0}, {a1, b0}, {a1, b1}, {a0, b1}}, colour, 0);
  };
  cell(-10.5f, 10.5f, -20, 20, 0xff0f0b0au);
  cell(-8.5f, 8.5f, -18, 18, kWhite);
  cell(-8.5f, 0, -9, 0, 0xff141010u);
  cell(-8.5f, 0, 9, 18, 0xff141010u);
  cell(0, 8.5f, -18, -9, 0xff141010u);
  cell(0, 8.5f, 0, 9, 0xff141010u);
  for (int i : {n / 40, n / 40 + n / 70}) {
    local(i, {{6, 0}, {2, 0}, {-10, 7}, {-6, 7}}, kAccent, 0.8f);
    local(i, {{6, 0}, {-6, -7}, {-10, -7}, {2, 0}}, kAccent, 0.8f);
  }

  // The preview's frame; the game drew no preview and no clip plays.
  quad(p, {{872, 372}, {1728, 372}, {1728, 808}, {872, 808}}, kPanelTop, kPanelBottom, 0);

  // The records row.
  texts.push_back({"TOTAL RECORD", 200, 852, 21.84f, kGrey, -1, 1, 0});
  texts.push_back({"1'23\"456   ACE", 930, 852, 28, kWhite, 1, 1, 0});
  texts.push_back({"FASTEST LAP", 990, 852, 21.84f, kGrey, -1, 1, 0});
  texts.push_back({"0'41\"002", 1720, 852, 28, kWhite, 1, 1, 0});
  quad(p, {{200, 881.4f}, {930, 881.4f}, {930, 882.9f}, {200, 882.9f}}, 0x1cffffffu, 0x1cffffffu, 0);
  quad(p, {{990, 881.4f}, {1720, 881.4f}, {1720, 882.9f}, {990, 882.9f}}, 0x1cffffffu, 0x1cffffffu, 0);

  // Eight marks from 960 - 235 = 725, 60 apart; the cursor's lit, course 7 locked.
  for (int i = 0; i < 8; ++i) {
    const float xi = 725 + 60 * float(i);
    const uint32_t top = i == kCursor ? kAccent : i == 7 ? 0xc81c1614u : 0xdc382c28u;
    quad(p, {{xi + 8, 940}, {xi + 58, 940}, {xi + 50, 976}, {xi, 976}}, top, i == kCursor ? kAccentDark : top, 0);
    // One digit of 18 has too little ink for the ink check: its box is left unjudged.
    p.skip_box(xi + 14, 940, xi + 44, 976);
    texts.push_back({std::to_string(i + 1), xi + 29, 958, 18,
                     i == kCursor ? kWhite : i == 7 ? 0xff766660u : kLight, 0, 1, 0, false});
  }

  // Footer: the band; the prompts are the footer's own test's; the bars and title.
  p.rect(0, 930, 1920, 1080, 0, 0xC8000000u);
  p.skip_box(1200, 990, 1920, 1046);
  const uint32_t bars[3][2] = {{kAccent, kAccentDark}, {0x46FFFFFFu, 0x46FFFFFFu}, {0x1EFFFFFFu, 0x1EFFFFFFu}};
  for (int i = 0; i < 3; ++i) {
    const float x = 96 + 26 * float(i);
    quad(p, {{x + 10, 1006}, {x + 24, 1006}, {x + 14, 1030}, {x, 1030}}, bars[i][0], bars[i][1], 0);
  }
  texts.push_back({"TORVI ANCALA  ARCADE", 192, 1018, 18, kGrey, -1, 1, 0});
  fe_ref_footer_texts(texts, {{2, "Course"}, {0, "Race"}, {1, "Back"}}, "");
  return p;
}

}  // namespace

std::vector<FeOp> fe_course_picture_ops(bool stem_named) {
  static const char* const kNames[8] = {"Testline", "Circuit", "Short", "Autumn", "Mini", "Mountain", "Highway", "End"};
  sb(kRecord, 8), sb(kRecord + 1, kCursor), sw(kRecord + 8, kEntries);
  for (uint32_t i = 0; i < 8; ++i) {
    sw(kEntries + 12 * i, i == 7 ? 0x40 : 0);
    sw(kEntries + 12 * i + 8, kTexts + 32 * i);
    for (uint32_t k = 0; k <= std::strlen(kNames[i]); ++k) sb(kTexts + 32 * i + k, uint8_t(kNames[i][k]));
  }
  sb(kArcadeMode, 0), sb(kDifficulty, 1), sb(kChoiceMaker, 0), sb(kChoiceCar, 1);
  fe_note_text(0, 0, 0, "Course");
  fe_note_text(0, 0, 0, "Seaside Mini");
  fe_note_text(0, 0, 0, "1.4mi");
  fe_note_text(1, 40, 180, "TOTAL RECORD");
  fe_note_text(2, 100, 180, "1'23\"456");
  fe_note_text(1, 200, 180, "ACE");
  fe_note_text(2, 100, 206, "0'41\"002");
  fe_frame_done();
  // The cursor settled on the course long enough for the captured name.
  std::vector<FeOp> ops;
  for (uint64_t f : {kFrame - 100, kFrame}) {
    g_cpu.cycles = f * kFrameCycles;
    ops.clear();
    FeCanvas c(ops, kFePictureW, kFePictureH);
    course_screen(c);
    if (!stem_named) fe_course_map(c, "arcade_mini", 200, 420, 840, 790, false);
  }
  return ops;
}

void fe_course_picture_check(const RasterFrame& got, int tolerance, const std::string& stem) {
  std::vector<FePictureText> texts;
  RefPicture want = expected(texts);
  fe_picture_compare(got, want, texts, tolerance, stem, size_t(kFePictureW) * kFePictureH * 3 / 4);
}
