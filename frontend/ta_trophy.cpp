// The HD trophy: a cup in one of five metals drawn from flat quads as
// shaded surfaces of revolution (base, foot, stem, bowl, lip), two tube
// handles, the dark mouth and its rim, over a soft shadow. No image is used;
// the segment counts follow the size and are capped.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "frontend/ta_screens.h"
#include "frontend/ta_screens_kit.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// int(v) clamped to lo ... hi; NaN gives lo.
int count(float v, int lo, int hi) { return v >= float(hi) ? hi : v > float(lo) ? std::max(int(v), lo) : lo; }

// The edges of `n` slices over the front half of a circle and the light of
// each slice, worked out once for every band that uses them.
struct Slices {
  static constexpr int kMax = 128;
  int n = 0;
  float cs[kMax + 1], sn[kMax + 1];
  double diffuse[kMax], highlight[kMax];  // each slice's light, as columns

  explicit Slices(int count) : n(std::min(count, kMax)) {
    for (int i = 0; i <= n; ++i) {
      const float t = float(i) * kPi / float(n);
      cs[i] = std::cos(t), sn[i] = std::sin(t);
    }
    for (int i = 0; i < n; ++i) {
      const MetalLight l = metal_light(-std::cos((float(i) + 0.5f) * kPi / float(n)));
      diffuse[i] = l.diffuse, highlight[i] = l.highlight;
    }
  }
};

struct Cup {
  FeCanvas& c;
  std::vector<UiItem>& shapes;  // the canvas's current layer: bands and handles go straight in
  int kind;
  int alpha;
  float x;

  uint32_t colour(float n, float k) const { return metal_col(kind, n, 0, alpha, k); }

  // One level of the lathe seen from slightly above: the corners of its
  // slices and their colour at brightness factor k. Two bands meeting there
  // share it, so every corner and colour is worked out once.
  struct Ring {
    float x[Slices::kMax + 1], y[Slices::kMax + 1];
    uint32_t col[Slices::kMax];
  };
  void ring(const Slices& sl, float y, float r, float k, Ring& out) const {
    for (int i = 0; i <= sl.n; ++i)
      out.x[i] = x - r * sl.cs[i], out.y[i] = y + 0.24f * r * sl.sn[i];
    // metal_mix of every slice, a channel at a time over the whole ring.
    const MetalShades& m = kMetal[std::clamp(kind, 0, 4)];
    const double gloss = metal_gloss(kind);
    uint32_t rgb[3][Slices::kMax];
    for (int ch = 0; ch < 3; ++ch)
      for (int i = 0; i < sl.n; ++i)
        rgb[ch][i] = metal_channel(m.dark[ch], m.light[ch], metal_weight(0, sl.diffuse[i], k),
                                   sl.highlight[i], gloss);
    const uint32_t a = uint32_t(std::clamp(alpha, 0, 255)) << 24;
    for (int i = 0; i < sl.n; ++i) out.col[i] = a | rgb[2][i] << 16 | rgb[1][i] << 8 | rgb[0][i];
  }
  // The front half of the band between two levels, one quad a slice.
  void strip(const Slices& sl, const Ring& a, const Ring& b) const {
    for (int i = 0; i < sl.n; ++i)
      FeCanvas::quad_item(shapes.emplace_back(), a.x[i], a.y[i], a.x[i + 1], a.y[i + 1], b.x[i + 1],
                          b.y[i + 1], b.x[i], b.y[i], a.col[i], b.col[i], 0);
  }

  // The band between levels ya (radius ra) and yb (radius rb).
  void band(const Slices& sl, float ya, float ra, float ka, float yb, float rb, float kb) const {
    Ring a, b;
    ring(sl, ya, ra, ka, a);
    ring(sl, yb, rb, kb, b);
    strip(sl, a, b);
  }

  // `rings` bands from y0 down to y1, the radius a function of s = 0 ... 1,
  // each level's brightness factor 1 - 0.14 s.
  template <typename Radius>
  void lathe(int rings, const Slices& sl, float y0, float y1, Radius radius) const {
    Ring levels[2];
    ring(sl, y0, radius(0.0f), 1, levels[0]);
    for (int j = 0; j < rings; ++j) {
      const float s = float(j + 1) / float(rings);
      const Ring& upper = levels[j & 1];
      Ring& lower = levels[(j + 1) & 1];
      ring(sl, y0 + s * (y1 - y0), radius(s), 1 - 0.14f * s, lower);
      strip(sl, upper, lower);
    }
  }

  // A handle on `side` (-1 left, 1 right): a tube of q segments in four
  // strips across it, each lit by the segment's normal.
  void handle(float side, int q, float d, float m, float ym, float depth) const {
    constexpr int kMaxPoints = 49;
    float px[kMaxPoints], py[kMaxPoints], nx[kMaxPoints], ny[kMaxPoints], hw[kMaxPoints];
    for (int p = 0; p <= q; ++p) {
      const float phi = kPi * float(p) / float(q) - kPi / 2;
      px[p] = x + side * (0.5f * m * std::cos(phi) + 0.78f * m);
      py[p] = ym + 0.035f * d + 0.07f * d + 0.27f * depth + 0.27f * depth * std::sin(phi);
      hw[p] = d * (0.026f - 0.009f * float(p) / float(q));
    }
    for (int p = 0; p <= q; ++p) {
      const int a = std::max(p - 1, 0), b = std::min(p + 1, q);
      const float dx = px[b] - px[a], dy = py[b] - py[a], len = std::sqrt(dx * dx + dy * dy);
      float ux = len > 0 ? -dy / len : 0, uy = len > 0 ? dx / len : 0;
      if (ux * side < 0) ux = -ux, uy = -uy;  // away from the cup
      nx[p] = ux, ny[p] = uy;
    }
    static const float kT[5] = {-1, -0.55f, -0.1f, 0.35f, 1};
    for (int t = 0; t < 4; ++t) {
      const float ct = (kT[t] + kT[t + 1]) / 2;
      for (int p = 0; p < q; ++p) {
        const float n = std::clamp(0.75f * (1 - ct * (-0.64f * nx[p] - 0.77f * ny[p])) - 0.5f, -1.0f, 1.0f);
        const uint32_t col = colour(n, 0.92f * (1 - 0.28f * (0.2f + 0.3f * (float(p) + 0.5f) / float(q))));
        const float a0 = hw[p] * kT[t], a1 = hw[p + 1] * kT[t], b0 = hw[p] * kT[t + 1], b1 = hw[p + 1] * kT[t + 1];
        FeCanvas::quad_item(shapes.emplace_back(), px[p] + nx[p] * a0, py[p] + ny[p] * a0,
                            px[p + 1] + nx[p + 1] * a1, py[p + 1] + ny[p + 1] * a1,
                            px[p + 1] + nx[p + 1] * b1, py[p + 1] + ny[p + 1] * b1,
                            px[p] + nx[p] * b0, py[p] + ny[p] * b0, col, col, 0);
      }
    }
  }
};

void hd_trophy(FeCanvas& c, int kind, float x, float y, float d, int e) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(d)) return;
  kind = std::max(kind, 0);
  e = std::clamp(e, 0, 255);
  if (kind == 0) e = e * 110 / 255;  // the grey cup of no award stays translucent
  const int N = count(0.25f * d, 12, 128), F = count(d / 40, 4, 14), Q = count(d / 10, 12, 48);
  const float cy = y + 0.1f * d, m = 0.3f * d, ym = cy - 0.5f * d, D = 0.4f * d;
  const Slices round(N), stem(N / 2 + 4);
  const size_t items = size_t(1 + N * (F + 4 + 2 * F) + 2 * F * (N / 2 + 4) + 8 * Q);
  const Cup cup{c, c.reserve_shapes(items), kind, e, x};
  c.disc(x, cy + 0.325f * d, 0.3f * d, uint32_t(e * 80 / 255) << 24, 0);
  cup.band(round, cy + 0.255f * d, 0.215f * d, 0.9f, cy + 0.285f * d, 0.215f * d, 0.774f);
  cup.lathe(F, round, cy + 0.17f * d, cy + 0.255f * d, [&](float s) { return 0.05f * d + 0.16f * d * s * s; });
  cup.lathe(2 * F, stem, ym + 0.425f * d, cy + 0.17f * d, [&](float s) {
    const float g = (s - 0.42f) / 0.13f;
    return 0.04f * d * std::exp(-g * g) + 0.038f * d + 0.03f * d * std::max(0.0f, 1 - 6 * s);
  });
  cup.handle(-1, Q, d, m, ym, D);
  cup.handle(1, Q, d, m, ym, D);
  // The mouth: dark inside, lit from the other side than the outside.
  for (int i = 0; i < N; ++i) {
    const MetalLight inside = metal_light(std::cos((float(i) + 0.5f) * kPi / float(N)));
    const float c0 = round.cs[i], s0 = round.sn[i], c1 = round.cs[i + 1], s1 = round.sn[i + 1];
    c.quad(x - m * c0, ym - 0.24f * m * s0, x - m * c1, ym - 0.24f * m * s1, x - m * c1, ym + 0.24f * m * s1,
           x - m * c0, ym + 0.24f * m * s0, metal_mix(kind, inside, 0.9f, e, 0.55f), metal_mix(kind, inside, 0.3f, e, 0.35f),
           0);
  }
  const float rim_w = std::max(1.5f, 0.012f * d);
  for (int i = 0; i < N; ++i) {
    const float n = std::clamp(-0.3f * round.cs[i] - 0.3f, -1.0f, 1.0f);
    c.line(x - m * round.cs[i], ym - 0.24f * m * round.sn[i], x - m * round.cs[i + 1], ym - 0.24f * m * round.sn[i + 1],
           rim_w, cup.colour(n, 1));
  }
  cup.lathe(2 * F, round, ym + 0.035f * d, ym + 0.435f * d, [&](float s) {
    const float q = 1 - 0.96f * s * s;
    return m * (q > 0 ? 0.13f + 0.87f * std::sqrt(q) : 0.13f);
  });
  cup.band(round, ym, m, 1.08f, ym + 0.035f * d, m, 0.9288f);
}

}  // namespace

void ta_hd_trophy(FeCanvas& c, int kind, float x, float y, float d, int e) { hd_trophy(c, kind, x, y, d, e); }

void ta_fe_trophy(FeCanvas& c, int kind, float x, float y, float d) { hd_trophy(c, kind, x, y, d, 255); }

void ta_trophy_items(std::vector<UiItem>& out, int kind, float x, float y, float size) {
  std::vector<FeOp> ops;
  FeCanvas scratch(ops, 1920, 1080);
  hd_trophy(scratch, kind, x, y, size, 255);
  for (FeOp& o : ops)
    if (o.kind == FeOp::kItems)
      out.insert(out.end(), std::make_move_iterator(o.items.begin()),
                 std::make_move_iterator(o.items.end()));
}
