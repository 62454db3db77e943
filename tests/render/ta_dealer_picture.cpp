#include "tests/render/ta_dealer_picture.h"

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/ta_dealer_pages.h"
#include "frontend/ta_screens_state.h"
#include "game/common/cars/car_data.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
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
  for (const char* n : {"TOYOTA-NEW.HTM", "TOYOTA-USED", "TOYOTA-SPECIAL", "TRD", "EXIT", "MAP",
                        "RACE", "HOME", "HELP"})
    v.page.links.push_back({false, 10, 20, 90, 80, n});
  for (int i = 0; i < 9; ++i) v.order.push_back(i);
  v.rail = 4;
  v.current = 1;
  v.maker = &ta_dealer::kMakers[0];
  return v;
}

// Five car links, the first home_kit's SKYLINE GT-R (under the cursor), the
// others not in the table; the link to the second page; the rail's five.
ta_dealer::View nissan_lineup() {
  ta_dealer::View v;
  for (const char* n : {"CCNSKYN", "CCZZZZ1", "CCZZZZ2", "CCZZZZ3", "CCZZZZ4", "NISSAN-NEW2.HTM",
                        "EXIT", "MAP", "RACE", "HOME", "HELP"})
    v.page.links.push_back({false, 10, 20, 90, 80, n});
  for (int i = 0; i < 11; ++i) v.order.push_back(i);
  v.rail = 6;
  v.current = 0;
  v.sub = 1;
  v.maker = &ta_dealer::kMakers[1];
  return v;
}

// A rounded rectangle: its body judged, its corners (radius r) left alone.
void rounded(RefPicture& p, float x0, float y0, float x1, float y1, float r, uint32_t top,
             uint32_t bottom) {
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

std::vector<FeOp> ta_dealer_picture_ops(DealerSheet sheet) {
  home_kit::plant_home();  // 1,234,567 credits
  // The SKYLINE GT-R: 1,200,000 credits (within the 1,234,567), 280 PS, 1,250 kg.
  const uint32_t car = home_kit::kBlock + 0x400 + kCarSectionRecords + 3 * kCatalogueSize;
  sw(car + kCataloguePrice, 1200000u * 100);
  sh(car + kCataloguePower, 280);
  sh(car + kCatalogueWeight, 1250);
  g_cpu.cycles = 0;  // frame 0: the lit panel's glow at alpha 70
  ta_screens_reset();
  std::vector<FeOp> ops;
  FeCanvas c(ops, kFePictureW, kFePictureH);
  if (sheet == DealerSheet::kMaker)
    ta_dealer::maker_main(c, toyota());
  else
    ta_dealer::lineup(c, nissan_lineup());
  return ops;
}

namespace {

// The backdrop (its art missing), the veil and the left shade.
void chrome_ground(RefPicture& p, uint32_t veil) {
  p.rect(0, 0, 1920, 1080, 0xFF221814u, 0xFF080504u);
  p.rect(0, 0, 1920, 1080, veil, veil);
  p.shape({{0, 0}, {420, 0}, {300, 1080}, {0, 1080}}, 0x78000000u, 0x96000000u, 120);
}

// The lit panel at frame 0 (glow alpha 70) or the unlit one.
void panel(RefPicture& p, float x0, float y0, float x1, float y1, bool lit, float r) {
  if (lit) {
    rounded(p, x0 - 10, y0 - 10, x1 + 10, y1 + 10, r + 8, 0x461c70ffu, 0x141c70ffu);
    rounded(p, x0 - 3, y0 - 3, x1 + 3, y1 + 3, r + 2, kOrange, 0xff0a40d6u);
    rounded(p, x0, y0, x1, y1, r, 0xf6241b18u, 0xfa100b0au);
  } else {
    rounded(p, x0, y0, x1, y1, r, 0xd616100eu, 0xe40a0706u);
  }
}

void lineup(RefPicture& p, std::vector<Text>& texts) {
  chrome_ground(p, 0x72000000u);  // 0.45 of 255, cut to 114
  // Paging: the heading, the unlit button and its label.
  texts.push_back({"LINE-UP  1 / 2", 304, 218, 20, kGrey, -1, 1, 0});
  p.shape({{1000, 196}, {1260, 196}, {1250, 240}, {990, 240}}, 0xd616100eu, 0xe40a0706u, 1.2f);
  texts.push_back({"NEXT PAGE  >", 1120, 218, 18, kInk, 0, 1, 0});
  // Five slots: four in the first column of 464, one in the second at 786.
  for (int j = 0; j < 5; ++j) {
    const float x0 = 300 + float(j / 4) * 486, y0 = 262 + float(j % 4) * 160, x1 = x0 + 464;
    panel(p, x0, y0, x1, y0 + 138, j == 0, 14);
    rounded(p, x0 + 10, y0 + 10, x0 + 12 + 193.8f + 2, y0 + 12 + 114 + 2, 8, 0x12ffffffu,
            0x78000000u);
    p.skip_box(x0 + 8, y0 + 8, x0 + 210, y0 + 130);  // the picture, HD or the game's own
  }
  // The found car's texts in its slot: 22 right of the picture.
  const float tx = 527.8f, room = 764 - tx - 20;
  texts.push_back({"SKYLINE GT-R", tx, 296, fitted("SKYLINE GT-R", 27, room, 0), kWhite, -1, 0, 2});
  texts.push_back({"V-spec II", tx, 332, fitted("V-spec II", 19, room, 1), kInk, -1, 1, 0});
  texts.push_back({"1,200,000 Cr.", tx, 370, 22, 0xff78ceffu, -1, 0, 0});
  texts.push_back({"276 HP", 742, 370, 18, kGrey, 1, 1, 0});  // 280 x 0.98632
  // The information panel on the car under the cursor.
  p.shape({{1290, 262}, {1824, 262}, {1824, 900}, {1290, 900}}, 0xd616100eu, 0xe40a0706u, 1.5f);
  fe_ref_rect(p, 1290, 262, 1824, 268, kBlue, 0xff0060d6u);
  texts.push_back({"NISSAN", 1330, 322, 18, kBlue, -1, 1, 0});
  texts.push_back({"5 CARS ON THIS PAGE", 1330, 354, 16, kGrey, -1, 1, 0});
  float y = 462;
  for (const std::string& line : fe_wrap("SKYLINE GT-R", 40, 454)) {
    texts.push_back({line, 1330, y, 40, kWhite, -1, 0, 2});
    y += 52;
  }
  texts.push_back({"V-spec II", 1330, y, fitted("V-spec II", 24, 454, 1), kInk, -1, 1, 0});
  const std::pair<const char*, const char*> stats[3] = {
      {"PRICE", "1,200,000 Cr."}, {"POWER", "276 HP"}, {"WEIGHT", "2,755 lb"}};  // 1250 x 2.20462
  for (int k = 0; k < 3; ++k) {
    const float sy = 600 + 62 * float(k);
    texts.push_back({stats[k].first, 1330, sy, 0.78f * 26, kGrey, -1, 1, 0});
    texts.push_back({stats[k].second, 1784, sy, 26, kWhite, 1, 1, 0});
    fe_ref_rect(p, 1330, sy + 1.05f * 26, 1784, sy + 1.05f * 26 + 1.5f, 0x1cffffffu, 0x1cffffffu);
  }
  texts.push_back({"You can afford this car.", 1330, 796, 20, 0xff78d250u, -1, 1, 0});
}

}  // namespace

void ta_dealer_picture_check(DealerSheet sheet, const RasterFrame& got, int tolerance,
                             const std::string& stem) {
  RefPicture p(kFePictureW, kFePictureH);
  std::vector<Text> texts;
  if (sheet == DealerSheet::kLineup) {
    lineup(p, texts);
  } else {
    chrome_ground(p, 0x33000000u);  // 0.2 of 255
    // The banner and its accent.
    rounded(p, 300, 236, 1824, 500, 18, 0xc816100eu, 0xdc0a0706u);
    fe_ref_rect(p, 318, 236, 1806, 241, kBlue, 0xff0060d6u);
    texts.push_back({"AUTHORIZED DEALER  /  JAPAN", 610, 310, 20, kBlue, -1, 1, 0});
    texts.push_back({"TOYOTA", 606, 376, fitted("TOYOTA", 76, 1154, 0), kWhite, -1, 0, 4});
    texts.push_back({"New cars, used cars, the maker's own special model and its works tuner.", 610,
                     440, 22, kInk, -1, 1, 0});
    // Four tiles of (1524 - 3 x 32) / 4 = 357, 32 apart; the second lifted and lit.
    struct Tile {
      const char *tag, *title, *desc;
    };
    const Tile tiles[4] = {
        {"SHOWROOM", "NEW CAR", "This year's line-up, straight from the factory."},
        {"PRE-OWNED", "USED CAR", "Buy a used car for less, or sell one of yours."},
        {"LIMITED", "SPECIAL MODEL", "A special machine built by the maker itself."},
        {"TUNING SHOP", "TRD", "Works tuning parts from TRD for your car."}};
    const float w = 357;
    for (int i = 0; i < 4; ++i) {
      const bool hot = i == 1;
      const float x = 300 + float(i) * (w + 32), t = hot ? 518 : 530, b = hot ? 908 : 920;
      panel(p, x, t, x + w, b, hot, 18);
      rounded(p, x, t, x + w, t + 150, 18, hot ? 0x46288cffu : 0x0effffffu, 0x00ffffffu);
      p.skip_box(x + w / 2 - 80, t + 104 - 80, x + w / 2 + 80, t + 104 + 80);  // the icon
      texts.push_back({tiles[i].tag, x + 32, t + 206, 16, hot ? kOrange : kGrey, -1, 1, 0});
      texts.push_back({tiles[i].title, x + 30, t + 248, fitted(tiles[i].title, 36, w - 60, 0),
                       kWhite, -1, 0, 2});
      float y = t + 300;
      for (const std::string& line : fe_wrap(tiles[i].desc, 18, w - 60)) {
        texts.push_back({line, x + 32, y, 18, hot ? kInk : kGrey, -1, 1, 0});
        y += 28;
      }
    }
  }
  // The chrome's header, rail and footer are judged by the kit's pictures.
  p.skip_box(0, 0, 1920, 200);
  p.skip_box(0, 200, 240, 1080);
  p.skip_box(0, 930, 1920, 1080);
  fe_picture_compare(
      got, p, texts, tolerance, stem,
      size_t(kFePictureW) * kFePictureH * 3 / 10);  // the shade's wide feather, the tiles' texts
}
