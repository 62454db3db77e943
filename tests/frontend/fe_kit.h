// What the front end's canvas tests share: items built the way the canvas
// documents them, and comparisons of items and of whole lists.
//
// No renderer is made here, so a text of size z measures 0.6 z per character
// in both faces.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/fe_canvas.h"
#include "settings/config.h"
#include "runtime/cpu.h"

namespace fe_kit {

// A shape item as the canvas makes it: mode -1, no shadow or outline.
inline UiItem shape(UiItem::Kind kind, float x0, float y0, float x1, float y1, float size,
                    uint32_t c, uint32_t c2) {
  UiItem it;
  it.kind = kind;
  it.x0 = x0, it.y0 = y0, it.x1 = x1, it.y1 = y1, it.size = size;
  it.colour = c, it.colour2 = c2;
  it.mode = -1;
  return it;
}
inline UiItem rect(float x0, float y0, float x1, float y1, uint32_t c, uint32_t c2) {
  return shape(UiItem::kGradientRect, x0, y0, x1, y1, 0, c, c2);
}
inline UiItem rrect(float x0, float y0, float x1, float y1, float r, uint32_t c, uint32_t c2) {
  return shape(UiItem::kRoundRect, x0, y0, x1, y1, r, c, c2);
}
inline UiItem disc(float x, float y, float r, uint32_t c, uint32_t c2) {
  return shape(UiItem::kDisc, x, y, 0, 0, r, c, c2);
}
inline UiItem line(float x0, float y0, float x1, float y1, float width, uint32_t c) {
  return shape(UiItem::kLine, x0, y0, x1, y1, width, c, c);
}
inline UiItem quad(std::vector<float> pts, uint32_t c, uint32_t c2, float feather) {
  UiItem it = shape(UiItem::kQuad, 0, 0, 0, 0, 0, c, c2);
  it.points = std::move(pts);
  it.outline = feather;
  return it;
}
// A triangle as the canvas draws one: a quad whose last corner repeats the third.
inline UiItem tri(float ax, float ay, float bx, float by, float cx, float cy, uint32_t c, float feather = 0) {
  return quad({ax, ay, bx, by, cx, cy, cx, cy}, c, c, feather);
}
inline UiItem text(const std::string& s, float x, float y, float size, uint32_t c, uint32_t c2, int mode,
                   float outline = 0, float shadow = 0) {
  UiItem it;
  it.kind = UiItem::kText;
  it.x0 = x, it.y0 = y, it.size = size;
  it.colour = c, it.colour2 = c2;
  it.mode = mode;
  it.outline = outline, it.shadow = shadow;
  it.text = s;
  return it;
}

// Field by field, positions to a thousandth of a pixel.
inline void expect_item(const UiItem& got, const UiItem& want, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(int(got.kind), int(want.kind));
  EXPECT_NEAR(got.x0, want.x0, 1e-3f);
  EXPECT_NEAR(got.y0, want.y0, 1e-3f);
  EXPECT_NEAR(got.x1, want.x1, 1e-3f);
  EXPECT_NEAR(got.y1, want.y1, 1e-3f);
  EXPECT_NEAR(got.size, want.size, 1e-3f);
  EXPECT_EQ(got.colour, want.colour) << std::hex << got.colour << " " << want.colour;
  EXPECT_EQ(got.colour2, want.colour2) << std::hex << got.colour2 << " " << want.colour2;
  EXPECT_EQ(got.mode, want.mode);
  EXPECT_NEAR(got.shadow, want.shadow, 1e-4f);
  EXPECT_NEAR(got.outline, want.outline, 1e-4f);
  EXPECT_EQ(got.outline_colour, want.outline_colour);
  EXPECT_EQ(got.text, want.text);
  ASSERT_EQ(got.points.size(), want.points.size());
  for (size_t i = 0; i < got.points.size(); ++i) EXPECT_NEAR(got.points[i], want.points[i], 1e-3f) << "point " << i;
}

inline void expect_items(const std::vector<UiItem>& got, const std::vector<UiItem>& want,
                         const std::string& where) {
  ASSERT_EQ(got.size(), want.size()) << where;
  for (size_t i = 0; i < got.size(); ++i) expect_item(got[i], want[i], where + " item " + std::to_string(i));
}

// Every item of the list's item layers, in drawing order.
inline std::vector<UiItem> items_of(const std::vector<FeOp>& ops) {
  std::vector<UiItem> out;
  for (const FeOp& o : ops)
    if (o.kind == FeOp::kItems) out.insert(out.end(), o.items.begin(), o.items.end());
  return out;
}
// The first text item reading `s`, or null.
inline const UiItem* find_text(const std::vector<UiItem>& items, const std::string& s) {
  for (const UiItem& it : items)
    if (it.kind == UiItem::kText && it.text == s) return &it;
  return nullptr;
}
// No position, size or corner of any item is infinite or NaN.
inline bool all_finite(const std::vector<UiItem>& items) {
  for (const UiItem& it : items) {
    for (float v : {it.x0, it.y0, it.x1, it.y1, it.size, it.shadow, it.outline})
      if (!std::isfinite(v)) return false;
    for (float v : it.points)
      if (!std::isfinite(v)) return false;
  }
  return true;
}

// A card as its accent strip and glow give it back.
struct Card {
  float x0 = 0, y0 = 0, y1 = 0;
  uint32_t accent = 0;
  bool lit = false, dim = false;
};
inline std::vector<Card> cards_of(const std::vector<UiItem>& items) {
  std::vector<Card> out;
  Card next;
  for (const UiItem& it : items) {
    if (it.kind != UiItem::kQuad) continue;
    if (it.colour == 0x3C1C70FFu) next.lit = true;
    if (it.colour == 0xAA100C0Au) next.dim = true;
    // The strip: 14 wide, one colour, slanted 0.22 of its height.
    if (it.colour == it.colour2 && it.points.size() == 8 && std::abs(it.points[2] - it.points[0] - 14) < 1e-3f &&
        std::abs(it.points[4] - it.points[6] - 14) < 1e-3f && it.points[7] > it.points[1] &&
        std::abs(it.points[0] - it.points[6] - 0.22f * (it.points[7] - it.points[1])) < 1e-3f) {
      next.x0 = it.points[6] - 10, next.y0 = it.points[1] - 10, next.y1 = it.points[7] + 10;
      next.accent = it.colour;
      out.push_back(next);
      next = {};
    }
  }
  return out;
}

// Canvases start at a frame of the test's choice with the settings' defaults.
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_reset_for_tests();
    g_cpu.cycles = 0;
  }
  void TearDown() override {
    config_reset_for_tests();
    g_cpu.cycles = 0;
  }
  // The items of slot k of the layer that starts at ops[at].
  const std::vector<UiItem>& slot(size_t at, int k) const { return ops.at(at + size_t(k)).items; }

  std::vector<FeOp> ops;
};

}  // namespace fe_kit
