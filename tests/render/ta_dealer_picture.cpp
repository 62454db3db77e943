#include "tests/render/ta_dealer_picture.h"

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/ta_dealer_pages.h"
#include "frontend/ta_screens_state.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "tests/frontend/home_kit.h"
#include "tests/render/fe_picture.h"

namespace {

using Pt = RefPicture::Pt;
using Text = FePictureText;

constexpr uint32_t kWhite = 0xffffffffu, kInk = 0xffe8dcd6u, kGrey = 0xffae9e96u;
constexpr uint32_t kOrange = 0xff1c70ffu, kBlue = 0xff009cffu;

// The four choices of a Toyota dealer, the rail's five after them.
ta_dealer::View toyota() {
  ta_dealer::View v;
  for (const char* n : {"TOYOTA-NEW.HTM", "TOYOTA-USED", "TOYOTA-SPECIAL", "TRD", "EXIT", "MAP", "RACE", "HOME",
                        "HELP"})
    v.page.links.push_back({false, 10, 20, 90, 80, n});
  for (int i = 0; i < 9; ++i) v.order.push_back(i);
  v.rail = 4;
  v.current = 1;
  v.maker = &ta_dealer::kMakers[0];
  return v;
}

// A rounded rectangle: its body judged, its corners (radius r) left alone.
void rounded(RefPicture& p, float x0, float y0, float x1, float y1, float r, uint32_t top, uint32_t bottom) {
  fe_ref_rect(p, x0, y0, x1, y1, top, bottom);
  const float k = r + 2;
  p.skip_box(x0 - 1, y0 - 1, x0 + k, y0 + k);
  p.skip_box(x1 - k, y0 - 1, x1 + 1, y0 + k);
  p.skip_box(x0 - 1, y1 - k, x0 + k, y1 + 1);
  p.skip_box(x1 - k, y1 - k, x1 + 1, y1 + 1);
}

// A text's size shrunk to its room, as the page's names are.
float fitted(const std::string& s, float base, float room, int font) {
  const float w = ui_text_width_font(s, base, font);
  return w > room && w > 0 ? base * room / w : base;
}

}  // namespace

std::vector<FeOp> ta_dealer_picture_ops() {
  home_kit::plant_home();
  g_cpu.cycles = 0;  // frame 0: the lit panel's glow at alpha 70
  ta_screens_reset();
  std::vector<FeOp> ops;
  FeCanvas c(ops, kFePictureW, kFePictureH);
  ta_dealer::maker_main(c, toyota());
  return ops;
}

void ta_dealer_picture_check(const RasterFrame& got, int tolerance, const std::string& stem) {
  RefPicture p(kFePictureW, kFePictureH);
  std::vector<Text> texts;
  // The backdrop (its art missing), the veil of 0.2 (alpha 51) and the left shade.
  p.rect(0, 0, 1920, 1080, 0xFF221814u, 0xFF080504u);
  p.rect(0, 0, 1920, 1080, 0x33000000u, 0x33000000u);
  p.shape({{0, 0}, {420, 0}, {300, 1080}, {0, 1080}}, 0x78000000u, 0x96000000u, 120);
  // The banner and its accent.
  rounded(p, 300, 236, 1824, 500, 18, 0xc816100eu, 0xdc0a0706u);
  fe_ref_rect(p, 318, 236, 1806, 241, kBlue, 0xff0060d6u);
  texts.push_back({"AUTHORIZED DEALER  /  JAPAN", 610, 310, 20, kBlue, -1, 1, 0});
  texts.push_back({"TOYOTA", 606, 376, fitted("TOYOTA", 76, 1154, 0), kWhite, -1, 0, 4});
  texts.push_back({"New cars, used cars, the maker's own special model and its works tuner.", 610, 440, 22, kInk,
                   -1, 1, 0});
  // Four tiles of (1524 - 3 x 32) / 4 = 357, 32 apart; the second lifted and lit.
  struct Tile {
    const char *tag, *title, *desc;
  };
  const Tile tiles[4] = {{"SHOWROOM", "NEW CAR", "This year's line-up, straight from the factory."},
                         {"PRE-OWNED", "USED CAR", "Buy a used car for less, or sell one of yours."},
                         {"LIMITED", "SPECIAL MODEL", "A special machine built by the maker itself."},
                         {"TUNING SHOP", "TRD", "Works tuning parts from TRD for your car."}};
  const float w = 357;
  for (int i = 0; i < 4; ++i) {
    const bool hot = i == 1;
    const float x = 300 + float(i) * (w + 32), t = hot ? 518 : 530, b = hot ? 908 : 920;
    if (hot) {
      rounded(p, x - 10, t - 10, x + w + 10, b + 10, 26, 0x461c70ffu, 0x141c70ffu);
      rounded(p, x - 3, t - 3, x + w + 3, b + 3, 20, kOrange, 0xff0a40d6u);
      rounded(p, x, t, x + w, b, 18, 0xf6241b18u, 0xfa100b0au);
    } else {
      rounded(p, x, t, x + w, b, 18, 0xd616100eu, 0xe40a0706u);
    }
    rounded(p, x, t, x + w, t + 150, 18, hot ? 0x46288cffu : 0x0effffffu, 0x00ffffffu);
    p.skip_box(x + w / 2 - 80, t + 104 - 80, x + w / 2 + 80, t + 104 + 80);  // the icon
    texts.push_back({tiles[i].tag, x + 32, t + 206, 16, hot ? kOrange : kGrey, -1, 1, 0});
    texts.push_back({tiles[i].title, x + 30, t + 248, fitted(tiles[i].title, 36, w - 60, 0), kWhite, -1, 0, 2});
    float y = t + 300;
    for (const std::string& line : fe_wrap(tiles[i].desc, 18, w - 60)) {
      texts.push_back({line, x + 32, y, 18, hot ? kInk : kGrey, -1, 1, 0});
      y += 28;
    }
  }
  // The chrome's header, rail and footer are judged by the kit's pictures.
  p.skip_box(0, 0, 1920, 200);
  p.skip_box(0, 200, 240, 1080);
  p.skip_box(0, 930, 1920, 1080);
  fe_picture_compare(got, p, texts, tolerance, stem, size_t(kFePictureW) * kFePictureH * 3 / 10);  // the shade's wide feather, the tiles' texts
}
