// Outputs no screen is laid out for and texts far longer than any: finite
// numbers, lists bounded by what was asked, no crash.
#include <cmath>

#include "frontend/fe_band.h"
#include "tests/frontend/fe_kit.h"

namespace {

using namespace fe_kit;

class BadInputTest : public CanvasTest {
 protected:
  // Every widget once, then the band placement.
  void build_screen(FeCanvas& fc) {
    fc.backdrop("fe_menu", 0.4f);
    fc.header("LABEL", "TITLE", "NOTE");
    fc.card(fc.left + 100 * fc.scale, 300 * fc.scale, fc.left + 600 * fc.scale, 420 * fc.scale, true, false,
            0xFF0000FFu);
    fc.meter(fc.left, 500 * fc.scale, fc.right, 520 * fc.scale, 0.5f, 8, 0xFF00FF00u);
    fc.arrows(fc.w / 2, fc.h / 2, 10 * fc.scale, 8 * fc.scale, true);
    fc.stat(fc.left, fc.right, 600 * fc.scale, "A", "B", 26 * fc.scale);
    fc.footer({{0, "OK"}, {1, "BACK"}, {6, "PAGE"}});
    fe_place_band(fc);
  }
  void expect_finite() {
    auto ok = [](float v) { return std::isfinite(v); };
    for (const FeOp& o : ops) {
      EXPECT_TRUE(ok(o.x0) && ok(o.y0) && ok(o.x1) && ok(o.y1));
      for (const UiItem& it : o.items) {
        EXPECT_TRUE(ok(it.x0) && ok(it.y0) && ok(it.x1) && ok(it.y1) && ok(it.size) && ok(it.outline) &&
                    ok(it.shadow));
        for (float p : it.points) EXPECT_TRUE(ok(p));
      }
    }
  }
};

TEST_F(BadInputTest, EmptyAndNeedleOutputs) {
  struct Case {
    int w, h;
  } cases[] = {{0, 0}, {1, 10000}, {10000, 1}, {-5, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ops.clear();
    FeCanvas fc(ops, c.w, c.h);
    for (float v : {fc.w, fc.h, fc.scale, fc.left, fc.right, fc.top}) EXPECT_TRUE(std::isfinite(v));
    EXPECT_LE(fc.left, fc.right);
    build_screen(fc);
    expect_finite();
    EXPECT_LT(ops.size(), 64u);
  }
  // The needle: the layout height is 9 / 16 of a pixel, the rest margin.
  ops.clear();
  FeCanvas fc(ops, 1, 10000);
  EXPECT_FLOAT_EQ(fc.h, 0.5625f);
  EXPECT_FLOAT_EQ(fc.top, (10000 - 0.5625f) / 2);
}

TEST_F(BadInputTest, HundredThousandCharacterTexts) {
  FeCanvas fc(ops, 1920, 1080);
  const std::string word(100000, 'W');
  EXPECT_FLOAT_EQ(fc.text(word, 0, 0, 10, 1, 1, kFeLeft, 1), 600000.0f);
  EXPECT_EQ(slot(0, 2).size(), 1u);

  // One word: one line, unsplit.
  EXPECT_EQ(fe_wrap(word, 10, 500), std::vector<std::string>{word});
  // 50,000 one-letter words: lines of 42 letters at 500 pixels (83 characters,
  // 498 pixels; 43 would be 510), and all on one line at any width that holds them.
  std::string words;
  for (int i = 0; i < 50000; ++i) words += i ? " a" : "a";
  const std::vector<std::string> lines = fe_wrap(words, 10, 500);
  ASSERT_EQ(lines.size(), (50000u + 41) / 42);
  EXPECT_EQ(lines[0].size(), 83u);
  EXPECT_EQ(fe_wrap(words, 10, 1e9f).size(), 1u);
  EXPECT_EQ(fe_wrap(words, 10, 0).size(), 50000u);
  // Blanks alone: no lines at all.
  EXPECT_TRUE(fe_wrap(std::string(100000, ' '), 10, 500).empty());
  EXPECT_TRUE(fe_wrap(words, std::nanf(""), 500).size() <= 50000u);
}

}  // namespace
