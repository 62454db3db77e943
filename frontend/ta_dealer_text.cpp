// The game's own text of the last finished frame read back as lines: the
// runs inside a rectangle regrouped into rows by their vertical key, each
// run's characters spread evenly over its box, and a row's characters
// joined with the word and column gaps restored.
#include <algorithm>
#include <cmath>

#include "frontend/fe_notes.h"
#include "frontend/ta_dealer_kit.h"

namespace ta_dealer {

std::vector<TextRow> text_rows(float x0, float y0, float x1, float y1) {
  std::vector<TextRow> rows;
  for (const FeString& run : fe_strings()) {
    if (run.text.empty()) continue;
    const float cy = float(int64_t(run.y0) + int64_t(run.y1)) * 0.5f;
    if (float(run.x0) < x0 || float(run.x1) > x1 || cy < y0 || cy > y1) continue;
    // Small or badly measured glyph boxes are anchored on their baseline.
    const float key = run.height < 7 ? float(run.y1) - 7.5f : cy;
    TextRow* row = nullptr;
    for (TextRow& r : rows)
      if (std::fabs(r.y - key) <= 6.0f) {
        row = &r;
        break;
      }
    if (!row) {
      rows.push_back(TextRow{key, {}});
      row = &rows.back();
    }
    const float n = float(run.text.size()), u = (float(run.x1) - float(run.x0)) / n;
    for (size_t i = 0; i < run.text.size(); ++i)
      if (run.text[i] != ' ') row->chars.push_back(Ch{float(run.x0) + (float(i) + 0.5f) * u, u, run.text[i]});
  }
  for (TextRow& r : rows)
    std::sort(r.chars.begin(), r.chars.end(), [](const Ch& a, const Ch& b) { return a.x < b.x; });
  std::sort(rows.begin(), rows.end(), [](const TextRow& a, const TextRow& b) { return a.y < b.y; });
  return rows;
}

std::string row_text(const TextRow& row, float from, float to) {
  std::string s;
  const Ch* prev = nullptr;
  for (const Ch& ch : row.chars) {
    if (ch.x < from || ch.x >= to) continue;
    if (prev && ch.c != ',' && ch.c != '.' && ch.c != '/' && prev->c != '.' && prev->c != '/' &&
        ch.x - prev->x > 1.5f * std::max(prev->w, ch.w))
      s += ' ';
    s += ch.c;
    prev = &ch;
  }
  return s;
}

}  // namespace ta_dealer
