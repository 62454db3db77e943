// The game's page text as lines and its selectable items as HD cells: pure
// functions of the captured runs and of the page read this frame.
#include <algorithm>
#include <cmath>

#include "frontend/fe_notes.h"
#include "frontend/ta_race_pages.h"

namespace ta_race {

namespace {

constexpr int32_t kFootY = 400;      // runs reaching below this are the page's foot
constexpr float kLineSlack = 4;      // centres this close are one line
constexpr float kColumnGap = 40;     // a gap this wide starts another column
constexpr float kPunctuationSlack = 2;
constexpr float kSpaceGap = 3;
constexpr float kRowSlack = 40;      // item centres this close are one row
constexpr float kGapPerHeight = 28.0f / 664.0f;

float centre(const FeString& s) { return float(s.y0 + s.y1) / 2; }

}  // namespace

std::vector<Row> rows() {
  // The runs are sorted by reference: the frame's texts are copied once, into the lines.
  std::vector<const FeString*> runs;
  for (const FeString& s : fe_strings())
    if (s.y1 <= kFootY) runs.push_back(&s);
  std::sort(runs.begin(), runs.end(),
            [](const FeString* a, const FeString* b) { return a->y0 + a->y1 < b->y0 + b->y1; });
  for (size_t s = 0; s < runs.size();) {
    size_t e = s + 1;
    while (e < runs.size() && float(runs[e]->y0 + runs[e]->y1 - runs[s]->y0 - runs[s]->y1) / 2 <= kLineSlack) ++e;
    std::stable_sort(runs.begin() + long(s), runs.begin() + long(e),
                     [](const FeString* a, const FeString* b) { return a->x0 < b->x0; });
    s = e;
  }
  std::vector<Row> out;
  for (const FeString* r : runs) {
    const float c = centre(*r), x0 = float(r->x0), x1 = float(r->x1);
    if (out.empty() || std::fabs(out.back().y - c) > kLineSlack || x0 - out.back().x1 >= kColumnGap) {
      out.push_back({c, x0, x1, r->text});
      continue;
    }
    Row& line = out.back();
    if (r->text == "." || r->text == ",") {
      if (x0 >= line.x1 - kPunctuationSlack) line.text += r->text;
    } else {
      if (x0 - line.x1 > kSpaceGap) line.text += ' ';
      line.text += r->text;
    }
    line.x1 = std::max(line.x1, x1);
  }
  return out;
}

std::vector<Placed> place(const FeTaPage& page, float x0, float y0, float x1, float y1, float max_w,
                          float max_h) {
  std::vector<It> its;
  const int rail = rail_item(page);
  const size_t placed = rail < 0 ? page.order.size() : size_t(rail);
  for (size_t i = 0; i < placed; ++i) {
    const int link = page.order[i];
    if (link < 0 || size_t(link) >= page.links.size()) continue;
    const FeTaLink& l = page.links[size_t(link)];
    its.push_back({link, (l.x0 + l.x1) / 2, (l.y0 + l.y1) / 2});
  }
  std::vector<Placed> out;
  if (its.empty()) return out;
  std::sort(its.begin(), its.end(), [](const It& a, const It& b) { return a.cy < b.cy; });
  std::vector<std::vector<It>> grid;
  for (const It& it : its) {
    if (grid.empty() || it.cy - grid.back().front().cy > kRowSlack) grid.emplace_back();
    grid.back().push_back(it);
  }
  size_t m = 1;
  for (auto& row : grid) {
    std::sort(row.begin(), row.end(), [](const It& a, const It& b) { return a.cx < b.cx; });
    m = std::max(m, row.size());
  }
  const float n = float(grid.size()), w = x1 - x0, h = y1 - y0, g = kGapPerHeight * h;
  const float cell_h = std::min((h - (n - 1) * g) / n, max_h);
  const float cell_w = std::min((w - (float(m) - 1) * g) / float(m), max_w);
  float top = y0 + (h - (n * cell_h + (n - 1) * g)) / 2;
  for (const auto& row : grid) {
    const float k = float(row.size());
    float left = x0 + (w - (k * cell_w + (k - 1) * g)) / 2;
    for (const It& it : row) {
      out.push_back({it.link, left, top, left + cell_w, top + cell_h});
      left += g + cell_w;
    }
    top += g + cell_h;
  }
  return out;
}

}  // namespace ta_race
