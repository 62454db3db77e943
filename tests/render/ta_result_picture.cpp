#include "tests/render/ta_result_picture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "game/common/engine/game_data_file.h"
#include "game/tamain/tamain_data.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/sched.h"
#include "tests/kit/guest_kit.h"
#include "tests/render/fe_picture.h"

namespace {

using Pt = RefPicture::Pt;
using Text = FePictureText;

constexpr uint64_t kFrame = 1000;  // the rays turned 1000 / 60 seconds
constexpr uint32_t kCodes = 0x80140000, kNames = 0x80150000;
constexpr uint32_t kGold = 0x56d8ffu;
constexpr uint32_t kLight = 0xffe8dcd6u;

float width(const std::string& s, float size, int font) { return ui_text_width_font(s, size, font); }

// The frame every page has: the backdrop's gradient under its veil of 0.62
// (alpha 158), the header band (its texts and slash the kit's), the panel
// from `top` to `bottom` and its accent.
void frame(RefPicture& p, float top, float bottom) {
  p.rect(0, 0, 1920, 1080, 0xFF221814u, 0xFF080504u);
  p.rect(0, 0, 1920, 1080, 158u << 24, 158u << 24);
  p.rect(0, 0, 1920, 200, 0xBE000000u, 0);
  p.shape({{200, top}, {1720, top}, {1720, bottom}, {200, bottom}}, 0xe816100eu, 0xf20a0706u, 1.5f);
  fe_ref_rect(p, 200, top, 1720, top + 6, 0xff1c70ffu, 0xff0a40d6u);
  p.skip_box(0, 0, 1920, 210);
}

// The footer band with its one button; its glyph, label and title are the kit's.
void footer(RefPicture& p) {
  p.rect(0, 930, 1920, 1080, 0, 0xC8000000u);
  p.skip_box(0, 990, 1920, 1080);
}

// n rays from (x, y) of length r, each `spread` wide, turning `turn` a
// second, flattened to `flat`.
void rays(RefPicture& p, float x, float y, float r, int n, double turn, double spread, double flat, uint32_t c1,
          uint32_t c2) {
  const double spin = double(kFrame) / 60 * turn;
  for (int i = 0; i < n; ++i) {
    const double a = i * 2 * std::numbers::pi / n + spin, b = a + spread;
    const Pt tip_b{float(x + r * std::cos(b)), float(y + flat * r * std::sin(b))};
    const Pt tip_a{float(x + r * std::cos(a)), float(y + flat * r * std::sin(a))};
    fe_ref_quad(p, {x, y}, {x, y}, tip_b, tip_a, c1, c2);
  }
}

// The race result at timer 200 with 12,000 paid in of 12,000 and 62,000
// credits after it: every row at full strength, the count over.
void race_result(RefPicture& p, std::vector<Text>& texts, const char* big, uint32_t light, bool gold,
                 const char* caption, const char* row) {
  frame(p, 250, 860);
  fe_ref_disc(p, 530, 525, 270, 70u << 24 | light, light);
  if (gold) rays(p, 530, 525, 300, 14, 0.12, 0.20196, 1, 26u << 24 | light, light);
  texts.push_back({big, 530, 525, 150, 0xff000000u | light, 0, 0, 6});
  texts.push_back({caption, 530, 645, 22, kLight, 0, 1, 0});
  fe_ref_rect(p, 840, 320, 842, 790, 0x1effffffu, 0x1effffffu);
  texts.push_back({row, 920, 360, 22, 0xff1c70ffu, -1, 1, 0});
  texts.push_back({"12,000 Cr.", 920, 440, 74, 0xff82d6ffu, -1, 0, 3});
  fe_ref_rect(p, 920, 550, 1640, 552, 0x28ffffffu, 0x28ffffffu);
  fe_ref_rect(p, 920, 590, 1640, 604, 0x1affffffu, 0x1affffffu);
  fe_ref_rect(p, 920, 590, 1640, 604, 0xff1c70ffu, 0xff5096ffu);  // all paid in
  texts.push_back({"PAID IN", 1640, 634, 19, 0xffae9e96u, 1, 1, 0});
  texts.push_back({"TOTAL CREDITS", 920, 720, 22, kLight, -1, 1, 0});
  texts.push_back({"62,000 Cr.", 920, 800, 64, 0xffffffffu, -1, 0, 3});
  footer(p);
}

// The gold glow and 18 flattened rays at full strength.
void champ_rays(RefPicture& p, float x, float y) {
  fe_ref_disc(p, x, y, 416, 54u << 24 | kGold, kGold);
  rays(p, x, y, 520, 18, 0.08, 0.14660767, 0.62, 22u << 24 | kGold, kGold);
}

void champion(RefPicture& p, std::vector<Text>& texts, bool late) {
  frame(p, 230, 900);
  champ_rays(p, 960, 480);
  // The gold cup of 360: its rim's top 0.472 of it above the centre, its
  // handles 0.41 to each side, its shadow down to 0.725 below.
  p.skip_box(960 - 0.45f * 360, 480 - 0.5f * 360, 960 + 0.45f * 360, 480 + 0.75f * 360);
  if (!late) return;
  texts.push_back({"YOU ARE THE", 960, 710, 24, 0xff1c70ffu, 0, 1, 0});
  texts.push_back({"SERIES CHAMPION!", 960, 784, 70, 0xff82d6ffu, 0, 0, 3});
  footer(p);
}

void new_car(RefPicture& p, std::vector<Text>& texts, const std::string& name, bool logo) {
  frame(p, 230, 900);
  texts.push_back({"YOU HAVE A NEW CAR!", 960, 314, 62, 0xff82d6ffu, 0, 0, 3});
  champ_rays(p, 960, 580);
  fe_ref_disc(p, 960, 706, 0.42f * 636.36f, 0x1affffffu, 0x00ffffffu);
  const float w = std::min(width(name, 46, 0), 1200.0f);
  const float x = logo ? 960 - (w + 110) / 2 + 110 : 960 - w / 2;
  texts.push_back({name, x, 760, 46, 0xffffffffu, -1, 0, 2.5f});
  texts.push_back({"CHECK YOUR GARAGE", 960, 826, 20, kLight, 0, 1, 0});
  footer(p);
}

}  // namespace

std::string ta_result_picture_stem(ResultSheet sheet) {
  static const char* const kStems[kResultSheets] = {"ta_race_first",    "ta_race_sixth",   "ta_race_pole",
                                                  "ta_champion_20",   "ta_champion_100", "ta_new_car",
                                                  "ta_new_car_covered"};
  return kStems[int(sheet)];
}

std::vector<FeOp> ta_result_picture_ops(ResultSheet sheet) {
  ta_screens_reset();
  g_cpu.cycles = kFrame * kFrameCycles;
  // The race executable's car data: nsk32 the second of three.
  sw(kTamainGameData + kGdCarCodes, kCodes);
  sw(kTamainGameData + kGdCarNames, kNames);
  const char* const codes[3] = {"hcr01", "nsk32", "tsupr"};
  for (uint32_t i = 0; i < 3; ++i) put_str(kCodes + 32 + 6 * i, codes[i]);
  uint32_t at = kNames;
  for (const std::string n : {"Civic Type R", "Skyline GT-R", "Supra"}) {
    sb(at, uint32_t(n.size()));
    put_bytes(at + 1, n.data(), n.size());
    at += 1 + uint32_t(n.size());
  }
  std::vector<FeOp> ops;
  FeCanvas c(ops, kFePictureW, kFePictureH);
  switch (sheet) {
    case ResultSheet::kFirst:
    case ResultSheet::kSixth:
    case ResultSheet::kPole:
      g_rprize = {0, sheet == ResultSheet::kPole ? 0 : 1, sheet == ResultSheet::kSixth ? 5 : 0, 0, 62000, 12000, 200};
      ta_race_prize_build(c);
      break;
    case ResultSheet::kChampionEarly:
    case ResultSheet::kChampion:
      g_champ_timer = sheet == ResultSheet::kChampion ? 100 : 20;
      ta_champion_build(c);
      break;
    case ResultSheet::kNewCar:
    case ResultSheet::kNewCarCovered:
      g_newcar_timer = 60, g_newcar_kind = 0;
      g_prize_car = sheet == ResultSheet::kNewCar ? "nsk32" : "";
      ta_new_car_build(c);
      break;
  }
  ta_screens_reset();
  return ops;
}

void ta_result_picture_check(ResultSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem) {
  std::vector<Text> texts;
  RefPicture want(kFePictureW, kFePictureH);
  switch (sheet) {
    case ResultSheet::kFirst:
      race_result(want, texts, "1ST", kGold, true, "PLACE", "PRIZE MONEY");
      break;
    case ResultSheet::kSixth:
      race_result(want, texts, "6TH", 0xffffffu, false, "PLACE", "PRIZE MONEY");
      break;
    case ResultSheet::kPole:
      race_result(want, texts, "POLE", kGold, true, "FASTEST IN QUALIFYING", "POLE POSITION BONUS");
      break;
    case ResultSheet::kChampionEarly:
      champion(want, texts, false);
      break;
    case ResultSheet::kChampion:
      champion(want, texts, true);
      break;
    case ResultSheet::kNewCar:
      new_car(want, texts, "SKYLINE GT-R", true);
      break;
    case ResultSheet::kNewCarCovered:
      new_car(want, texts, "A NEW CAR", false);
      break;
  }
  // The header of the race side, and the footer with Continue once the page
  // has settled (the championship's early frame has none).
  const char* const kTitle[kResultSheets] = {"RACE RESULT",      "RACE RESULT", "POLE POSITION", "CONGRATULATIONS!",
                                             "CONGRATULATIONS!", "PRIZE CAR",   "PRIZE CAR"};
  fe_ref_header_texts(texts, "SIMULATION MODE  /  GO RACE", kTitle[int(sheet)]);
  if (sheet != ResultSheet::kChampionEarly) fe_ref_footer_texts(texts, {{0, "Continue"}}, "TORVI ANCALA  SIMULATION");
  fe_picture_compare(got, want, texts, tolerance, stem, size_t(kFePictureW) * kFePictureH / 2);
}
