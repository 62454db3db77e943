// Batches, flush, and the seam pass that splits 3D triangles at the vertices
// of their neighbours lying on their edges, so that adjoining polygons meet
// vertex for vertex at high resolution.
#include <algorithm>
#include <cmath>

#include "render/render_d3d11.h"
#include "runtime/pgxp.h"

// Gathers triangles into batches and turns them into draw calls. push appends to one vertex array
// and widens the last batch while its state matches; flush uploads changed video memory, runs the
// seam pass if 3D triangles were noted, draws, and empties the three lists together, since batches
// and triangle starts are indices into the vertices. The seam pass hashes edges and vertex links
// into chains held in flat vectors, then splits triangles at neighbours' vertices. The bucket here
// is m bits of a mixed key, so m has to match the size of the table it indexes.
uint32_t weld_bucket(uint64_t k, int m) {
  uint64_t h = (k ^ (k >> 29)) * 0xBF58476D1CE4E5B9ull;
  return (uint32_t(h >> 32) ^ uint32_t(h)) & ((1u << m) - 1);
}

namespace {

// Used to choose a bucket; find_edge still compares both keys, so a collision costs time and not
// correctness.
uint64_t edge_value(uint64_t lo, uint64_t hi) { return hi * 0x9E3779B97F4A7C15ull ^ lo; }

// Tolerance in pixels from the nearer end's depth: tight up close, looser far away.
float tolerance(float wmin) { return wmin <= 1.0f ? 0.1f : std::clamp(200.0f / wmin, 0.1f, 0.5f); }

}  // namespace

void ScaledRenderer::push(const HwVtx* v, int n, int kind, const Scissor& scissor, HdImage image) {
  // Flushing comes before the index is taken, because it empties the vertex array and the new
  // vertices then start at 0.
  if (int(verts.size()) > kMaxVerts - n) flush();
  if (n == 3 && in_3d) tri_starts.push_back(int32_t(verts.size()));
  const int32_t at = int32_t(verts.size());
  if (!batches.empty()) {
    Batch& b = batches.back();
    // Only the last batch can grow, which keeps the drawing order. A batch at 0 with 3 vertices
    // takes the next 3 at index 3 and becomes 6 long.
    if (b.kind == kind && b.image == image && b.scissor == scissor && b.first + b.count == at) {
      b.count += n;
      verts.insert(verts.end(), v, v + n);
      return;
    }
  }
  batches.push_back({at, n, kind, scissor, image});
  verts.insert(verts.end(), v, v + n);
}

void ScaledRenderer::flush() {
  flush_count += 1;
  if (!hud.squeeze_candidates.empty() && hud.mode != 0) {
    float ws = gte_prims < 31 ? scene_ws : float(pgxp_ws_scale());
    if (ws < 1.0f && (scene == 1 || gte_prims > 30)) squeeze_hud(hud.squeeze_candidates);
  }
  hud.squeeze_candidates.clear();
  if (!ok || batches.empty()) {
    verts.clear();
    batches.clear();
    tri_starts.clear();
    return;
  }
  upload_dirty();
  // Runs before the calls are built, because it may swap in new vertices and batches.
  if (!tri_starts.empty()) seam_pass();
  if (!font_srv && menu_hd && overlay_ready) font_srv = overlay.font(dev);
  const bool fe_up = fe_screen() != 0;
  calls.clear();
  for (const Batch& b : batches) {
    int blend = b.kind;
    // While a front-end screen is up, kinds 1 to 4 become 7 to 10. The factor below still goes by
    // the unshifted kind.
    if (fe_up && b.kind >= 1 && b.kind <= 4) blend += 6;
    calls.push_back({b.first, b.count, blend, b.kind == 4 ? 0.25f : 0.5f, b.scissor, b.image});
  }
  dev->draw(verts, calls, false, font_srv);
  if (layer.active) {
    // The same batches into the supersampled layer, scissors mapped to its pixels.
    size_t kept = 0;
    // Each call is copied, then written back at kept, which cannot pass the one being read, so the
    // list shrinks in place.
    for (DrawCall c : calls) {
      auto map = [](int v, int scale, int origin, float ss, int limit, bool up) {
        // From target pixels to video memory units to layer pixels: 640 at scale 4, origin 0 and
        // layer scale 5 gives 160, then 800. Left and top round down, right and bottom up, and the
        // 0.001 keeps float error from moving an exact edge by a pixel.
        float p = (float(v) / float(scale) - float(origin)) * ss;
        int r = up ? int(std::ceil(p - 0.001f)) : int(std::floor(p + 0.001f));
        return std::clamp(r, 0, limit);
      };
      Scissor m = {map(c.scissor.left, scale_x, layer.x, layer.scale_x, layer.px_w, false),
                   map(c.scissor.top, scale_y, layer.y, layer.scale_y, layer.px_h, false),
                   map(c.scissor.right, scale_x, layer.x, layer.scale_x, layer.px_w, true),
                   map(c.scissor.bottom, scale_y, layer.y, layer.scale_y, layer.px_h, true)};
      if (m.left >= m.right || m.top >= m.bottom) continue;
      c.scissor = m;
      calls[kept++] = c;
    }
    calls.resize(kept);
    dev->draw(verts, calls, true, font_srv);
  }
  verts.clear();
  batches.clear();
  tri_starts.clear();
}

void ScaledRenderer::seam_pass() {
  const int nv = int(verts.size());
  const int ntri = int(tri_starts.size());
  weld_marked.assign(size_t(nv / 3 + 1), 0);
  // The smallest table of at least 1024 buckets and four per triangle: 1000 triangles give m = 12,
  // or 4096. The edge table has twice as many, hence m + 1 in its lookups.
  int m = 10;
  while ((1 << m) < 4 * ntri) ++m;
  const int H = 1 << m;
  weld_link_heads.assign(size_t(H), -1);
  weld_edge_heads.assign(size_t(2 * H), -1);
  weld_links.clear();
  weld_edges.clear();
  weld_edge_next.clear();

  // The pointer is good until the next push to weld_edges, which may move the array.
  auto find_edge = [&](uint64_t lo, uint64_t hi) -> WeldEdge* {
    uint32_t bk = weld_bucket(edge_value(lo, hi), m + 1);
    for (int e = weld_edge_heads[bk]; e >= 0; e = weld_edge_next[size_t(e)])
      if (weld_edges[size_t(e)].lo == lo && weld_edges[size_t(e)].hi == hi)
        return &weld_edges[size_t(e)];
    return nullptr;
  };

  // Phase 1: every edge's links from both ends, and whether triangles with
  // different opposite corners lie on it.
  for (int32_t s : tri_starts) {
    // Marks are kept per vertex triple, so a triangle that does not start on a multiple of three
    // is left unmarked and unsplit.
    if (s % 3 != 0 || s + 3 > nv) continue;
    const HwVtx* t = &verts[size_t(s)];
    if (std::min({t[0].w, t[1].w, t[2].w}) > 10000.0f) continue;
    weld_marked[size_t(s / 3)] = 1;
    for (int i = 0; i < 3; ++i) {
      const HwVtx& a = t[i];
      const HwVtx& b = t[(i + 1) % 3];
      const HwVtx& c = t[(i + 2) % 3];
      if (a.x == b.x && a.y == b.y) continue;
      const uint64_t ka = weld_key(a.x, a.y), kb = weld_key(b.x, b.y);
      uint32_t ba = weld_bucket(ka, m), bb = weld_bucket(kb, m);
      // Each edge is linked from both ends, so a search from either corner finds the other. New
      // links go to the head of their chain.
      weld_links.push_back({ka, b.x, b.y, weld_link_heads[ba]});
      weld_link_heads[ba] = int32_t(weld_links.size() - 1);
      weld_links.push_back({kb, a.x, a.y, weld_link_heads[bb]});
      weld_link_heads[bb] = int32_t(weld_links.size() - 1);
      // Ordering the ends by key lets two triangles that run along the edge in opposite directions
      // meet in one record.
      const bool a_lo = ka < kb;
      const HwVtx& lo = a_lo ? a : b;
      const HwVtx& hi = a_lo ? b : a;
      const float f = tolerance(std::min(a.w, b.w));
      const float dx = hi.x - lo.x, dy = hi.y - lo.y;
      // This is the height of c over the edge times the edge's length, so the test below asks
      // whether c lies within the tolerance of the edge. Such a thin triangle does not count as a
      // side.
      const float area = std::fabs((c.y - lo.y) * dx - (c.x - lo.x) * dy);
      const bool sliver = area <= f * std::sqrt(dx * dx + dy * dy);
      const uint64_t klo = a_lo ? ka : kb, khi = a_lo ? kb : ka;
      if (WeldEdge* e = find_edge(klo, khi)) {
        if (sliver) continue;
        if (!e->has_opposite) {
          e->opposite_x = c.x, e->opposite_y = c.y, e->has_opposite = 1;
        } else if (e->opposite_x != c.x || e->opposite_y != c.y) {
          // A second, different corner means two triangles already meet along the full edge, so
          // phase 2 leaves it whole.
          e->shared = 1;
        }
      } else {
        uint32_t bk = weld_bucket(edge_value(klo, khi), m + 1);
        weld_edges.push_back({klo, khi, c.x, c.y, uint8_t(!sliver), 0});
        weld_edge_next.push_back(weld_edge_heads[bk]);
        weld_edge_heads[bk] = int32_t(weld_edges.size() - 1);
      }
    }
  }

  // Phase 2: split the marked triangles and rebuild the batches.
  weld_out.clear();
  weld_out.reserve(size_t(nv) + size_t(nv) / 4);
  weld_batches.clear();
  struct Tri {
    HwVtx c[3];
  };
  std::vector<Tri> stack;
  for (const Batch& b : batches) {
    const int32_t start = int32_t(weld_out.size());
    for (int k = 0; k + 3 <= b.count; k += 3) {
      const int idx = b.first + k;
      if (idx % 3 != 0 || !weld_marked[size_t(idx / 3)]) {
        weld_out.insert(weld_out.end(), &verts[size_t(idx)], &verts[size_t(idx)] + 3);
        continue;
      }
      stack.clear();
      stack.push_back({{verts[size_t(idx)], verts[size_t(idx) + 1], verts[size_t(idx) + 2]}});
      // At most eight splits, so nine pieces, per triangle; at zero no edge is examined and the
      // stack drains.
      int budget = 8;
      while (!stack.empty()) {
        Tri& top = stack.back();
        int split_edge = -1;
        float best = 2.0f, px = 0, py = 0;
        for (int i = 0; i < 3 && budget > 0 && split_edge < 0; ++i) {
          const HwVtx& a = top.c[i];
          const HwVtx& bv = top.c[(i + 1) % 3];
          const HwVtx& c = top.c[(i + 2) % 3];
          const float ex = bv.x - a.x, ey = bv.y - a.y;
          const float L2 = ex * ex + ey * ey;
          // Edges shorter than two pixels are not split.
          if (L2 < 4.0f) continue;
          const float wmin = std::min(a.w, bv.w);
          if (wmin > 10000.0f) continue;
          const uint64_t ka = weld_key(a.x, a.y), kb = weld_key(bv.x, bv.y);
          const WeldEdge* e = find_edge(std::min(ka, kb), std::max(ka, kb));
          if (e && e->shared) continue;
          const float f = tolerance(wmin);
          const float L = std::sqrt(L2);
          // The tolerance as a fraction of the edge: 0.2 on 100 pixels is 0.002, so points from
          // 0.002 to 0.998 along it qualify and the ends do not.
          const float tmin = f / L;
          for (uint64_t key : {ka, kb}) {
            for (int l = weld_link_heads[weld_bucket(key, m)]; l >= 0;
                 l = weld_links[size_t(l)].next) {
              const WeldLink& lk = weld_links[size_t(l)];
              if (lk.point != key) continue;
              if (lk.other_x == c.x && lk.other_y == c.y) continue;
              const float s = ((lk.other_x - a.x) * ex + (lk.other_y - a.y) * ey) / L2;
              // The point nearest to a wins; others are found when the pieces are examined in
              // turn. The negated form also turns away a NaN.
              if (!(tmin < s && s < 1.0f - tmin && s < best)) continue;
              const float cross =
                  std::fabs((lk.other_x - a.x) * ey - (lk.other_y - a.y) * ex);
              if (cross > f * L) continue;
              best = s, px = lk.other_x, py = lk.other_y;
            }
          }
          if (best < 2.0f) split_edge = i;
        }
        if (split_edge < 0) {
          weld_out.insert(weld_out.end(), top.c, top.c + 3);
          stack.pop_back();
          continue;
        }
        const int i = split_edge, j = (i + 1) % 3;
        // Copies, because the corners are overwritten below.
        const HwVtx a = top.c[i], bv = top.c[j];
        const float s = best;
        // 1/w runs linearly across the screen, so the weights are corrected for depth: w of 1 and
        // 3 at s = 0.5 give ka 0.75, kb 0.25 and a new w of 1.5.
        const float qa = 1.0f / a.w, qb = 1.0f / bv.w;
        const float q = qa + (qb - qa) * s;
        const float ka = (1.0f - s) * qa / q, kb = s * qb / q;
        HwVtx mv = a;
        // The neighbour's own position is taken and not a computed one, so both polygons share
        // exactly the same point.
        mv.x = px, mv.y = py;
        mv.w = 1.0f / q;
        mv.u = ka * a.u + kb * bv.u;
        mv.v = ka * a.v + kb * bv.v;
        mv.colour = 0;
        for (int ch = 0; ch < 4; ++ch) {
          long c = std::lround(ka * float(a.colour >> (8 * ch) & 255) +
                               kb * float(bv.colour >> (8 * ch) & 255));
          mv.colour |= uint32_t(std::clamp(c, 0L, 255L)) << (8 * ch);
        }
        Tri other = top;
        other.c[i] = mv;  // (m, b, c)
        top.c[j] = mv;    // (a, m, c)
        --budget;
        // Comes last, since growing the stack may leave top dangling.
        stack.push_back(other);
      }
    }
    weld_batches.push_back({start, int32_t(weld_out.size()) - start, b.kind, b.scissor, b.image});
  }
  // If the split result would not fit, the unsplit lists stay and are drawn as they were.
  if (weld_out.size() <= size_t(kMaxVerts)) {
    verts.swap(weld_out);
    batches.swap(weld_batches);
  }
}
