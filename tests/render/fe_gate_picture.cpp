#include "tests/render/fe_gate_picture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "frontend/fe_loading.h"
#include "frontend/fe_screen.h"
#include "render/render_d3d11.h"
#include "tests/frontend/resident_kit.h"
#include "tests/render/fe_loading_picture.h"
#include "tests/render/fe_picture.h"

namespace {

using Pt = RefPicture::Pt;
constexpr float kPi = 3.14159265f;

constexpr uint32_t kNoRedraw = 0x8004ddfc;  // a taos screen the front end does not draw

// The frames of the gate's first and last list.
uint64_t g_first = 0, g_last = 0;

// The gate's and build's clocks from a fresh start with `name` resident.
void start(const char* name, const uint8_t* sig) {
  fe_screen_reset();
  fe_build_reset();
  fe_loading_reset();
  fe_kit::make_resident(name, sig);
  fe_kit::next_frame();
}

}  // namespace

std::vector<FeOp> fe_gate_card_ops() {
  start("taos", taos_sig);
  fe_kit::plant_top(kNoRedraw);
  std::vector<FeOp> ops;
  const uint64_t t0 = g_cpu.cycles;
  for (int t = 0; t <= 200; ++t) {
    g_cpu.cycles = t0 + uint64_t(t) * kFrameCycles;
    EXPECT_EQ(fe_screen(), 0);
    ops.clear();
    EXPECT_TRUE(fe_gate_build(ops, 1920, 1080, true)) << t;
  }
  g_first = frame_number(t0), g_last = frame_number(g_cpu.cycles);
  return ops;
}

void fe_gate_card_check(const RasterFrame& got, int tolerance, const std::string& stem) {
  // Scale 1: the card 900 x 190 centred, L = (1920 - 900) / 2, T = (1080 - 190) / 2.
  const float L = 510, T = 445, R = L + 900, B = T + 190, r = 18;
  // Under it the loading card, drawn every frame since the first list: its
  // clock began there, or at 0 when that frame lies within 30 of it.
  RefPicture want(1920, 1080);
  std::vector<FePictureText> texts;
  const uint64_t t0 = g_first >= 31 ? g_first : 0;
  fe_loading_paint(want, texts, double(g_last - t0) / 60, t0, "TORVI ANCALA", "Get ready", "");
  // The rounded rectangle as one convex outline, its corners' arcs finely
  // stepped; its gradient runs from the top edge to the bottom one.
  std::vector<Pt> outline;
  const Pt centres[4] = {{R - r, T + r}, {L + r, T + r}, {L + r, B - r}, {R - r, B - r}};
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j <= 18; ++j) {
      const float a = float(k * 90 + j * 5) * kPi / 180;
      outline.push_back({centres[k].x + r * std::cos(a), centres[k].y - r * std::sin(a)});
    }
  want.polygon(outline, (214u << 24) | 0x16100e, (228u << 24) | 0x0a0706, T, B);
  want.edge_band(outline, 1.5f);
  // The slanted accent bar from T + 40 to T + 150.
  const std::vector<Pt> bar = {{L + 52, T + 40}, {L + 64, T + 40}, {L + 52, T + 150}, {L + 40, T + 150}};
  want.polygon(bar, 0xFF1C70FFu, 0xFF0A40D6u, T + 40, T + 150);
  want.edge_band(bar, 1);
  // The heading at 40 and the note at 20, each smaller when wider, to end 40
  // short of the card's right edge.
  auto fitted = [&](const std::string& s, float x, float size, int font) {
    const float room = R - 40 - x, wide = ui_text_width_font(s, size, font);
    return wide > room ? size * room / wide : size;
  };
  const std::string heading = "This screen hasn't been redrawn yet";
  const std::string note = "The game is running behind it (taos 8004DDFC). Back / Triangle usually leaves it.";
  const std::vector<FePictureText> card = {
      {"TORVI ANCALA", L + 84, T + 56, 22, 0xFF1C70FFu, -1, 1, 0},
      {heading, L + 80, T + 104, fitted(heading, L + 80, 40, 0), 0xFFFFFFFFu, -1, 0, 3},
      {note, L + 84, T + 150, fitted(note, L + 84, 20, 1), 0xFFD2C4BEu, -1, 1, 0},
  };
  texts.insert(texts.end(), card.begin(), card.end());
  // The card's and the loading card's texts leave some 15 % unjudged.
  fe_picture_compare(got, want, texts, tolerance, stem, size_t(1920 * 1080) * 8 / 10);
}

std::vector<FeOp> fe_fade_rule_ops() {
  // The kept menu's layers and pictures (all of the test screen is of those
  // kinds) after the empty layer its canvas opened with, then a layer
  // holding the veil from (-4 w, -h) to (5 w, 2 h), its alpha
  // 255 x 10 / 20 = 127 in both colours.
  auto layer = [](std::vector<FeOp>& ops) {
    for (uint32_t font : {0u, 0u, 1u}) {
      FeOp o;
      o.kind = FeOp::kItems;
      o.font = font;
      ops.push_back(o);
    }
  };
  std::vector<FeOp> ops;
  layer(ops);
  for (const FeOp& o : fe_picture_ops()) ops.push_back(o);
  layer(ops);
  UiItem veil;
  veil.kind = UiItem::kGradientRect;
  veil.x0 = -4.0f * 1920, veil.y0 = -1080, veil.x1 = 5.0f * 1920, veil.y1 = 2.0f * 1080;
  veil.colour = veil.colour2 = 127u << 24;
  ops[ops.size() - 3].items.push_back(veil);
  return ops;
}

void fe_fade_check(const RasterFrame& got, int tolerance, const std::string& stem) {
  // 255 x 10 / 20 = 127 of black over the kept menu.
  fe_picture_check(got, tolerance, stem, 127);
}
