#include "tests/render/ta_dealer_picture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/fe_canvas.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_dealer_pages.h"
#include "frontend/ta_screens_state.h"
#include "game/common/cars/car_data.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/spec_page.h"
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

// Car 3's information page, every link on it, the cursor on BUY.
ta_dealer::View skyline_info() {
  ta_dealer::View v;
  for (const char* n :
       {"CAR_SELECT", "CARINFO_PREV", "CARINFO_NEXT", "CARINFO_COLOR_NEXT", "CARINFO_SPEC",
        "CARINFO_MORE", "CARINFO_BUY", "EXIT", "MAP", "RACE", "HOME", "HELP"})
    v.page.links.push_back({false, 10, 20, 90, 80, n});
  for (int i = 0; i < 12; ++i) v.order.push_back(i);
  v.rail = 7;
  v.current = 6;
  v.kind = ta_dealer::CarInfo;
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
  // The colour the game printed on the information page (its last frame).
  fe_note_string("MIDNIGHT PURPLE", 200, 100, 350, 110, 10, 0xffffff);
  fe_frame_done();
  sh(kShownCar + kCarNodeCar, 3);
  ta_dealer::g_used_info = false;
  if (sheet == DealerSheet::kMaker)
    ta_dealer::maker_main(c, toyota());
  else if (sheet == DealerSheet::kLineup)
    ta_dealer::lineup(c, nissan_lineup());
  else
    ta_dealer::car_info(c, skyline_info());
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

// A slanted face (the top edge `slant` to the right).
void slanted(RefPicture& p, float x0, float y0, float x1, float y1, float slant, uint32_t top,
             uint32_t bottom, float feather) {
  p.shape({{x0 + slant, y0}, {x1 + slant, y0}, {x1, y1}, {x0, y1}}, top, bottom, feather);
}

void car_info(RefPicture& p, std::vector<Text>& texts) {
  chrome_ground(p, 0);                       // no veil
  p.skip_box(432.2f, 300, 1227.8f, 682.2f);  // the game's showroom picture
  for (const float x : {422.2f, 1237.8f}) {
    const float y = 510.2f, d = x < 830 ? -1 : 1;  // PREV points left, NEXT right
    fe_ref_disc(p, x, y, 34, 0xeb201816u, 0xeb0f0b0au);
    fe_ref_quad(p, {x + 14 * d, y}, {x - 8 * d, y - 16}, {x - 8 * d, y + 16}, {x + 14 * d, y}, kInk,
                kInk);
  }
  // The colour box: "MIDNIGHT PURPLE" at 22 (or 120 if narrower) + 120 + 190.
  const float bw = std::max(120.0f, ui_text_width_font("MIDNIGHT PURPLE", 22, 1)) + 310,
              bx0 = 830 - bw / 2;
  slanted(p, bx0, 800, bx0 + bw, 860, 12, 0xd616100eu, 0xe40a0706u, 1.2f);
  texts.push_back({"COLOR", bx0 + 34, 830, 15, kGrey, -1, 1, 0});
  texts.push_back({"MIDNIGHT PURPLE", bx0 + 120, 830, 22, kWhite, -1, 1, 0});
  texts.push_back({"CHANGE  >", bx0 + bw - 34, 830, 16, kOrange, 1, 1, 0});
  // The side panel.
  p.shape({{1264, 236}, {1824, 236}, {1824, 900}, {1264, 900}}, 0xd616100eu, 0xe40a0706u, 1.5f);
  fe_ref_rect(p, 1264, 236, 1824, 242, kBlue, 0xff0060d6u);
  texts.push_back({"NEW CAR", 1304, 292, 17, kBlue, -1, 1, 0});
  texts.push_back(
      {"SKYLINE GT-R", 1304, 364, fitted("SKYLINE GT-R", 40, 390, 0), kWhite, -1, 0, 2});
  texts.push_back({"V-spec II", 1304, 408, fitted("V-spec II", 22, 480, 1), kInk, -1, 1, 0});
  // The figures from the car table: no drivetrain printed, so none shown.
  const struct {
    const char *label, *value;
    float y, size;
  } stats[4] = {{"PRICE", "1,200,000 Cr.", 476, 28},
                {"DRIVETRAIN", "", 530, 23},
                {"POWER", "276 HP", 576, 23},
                {"WEIGHT", "2,755 lb", 622, 23}};
  for (const auto& st : stats) {
    texts.push_back({st.label, 1304, st.y, 0.78f * st.size, kGrey, -1, 1, 0});
    if (*st.value) texts.push_back({st.value, 1784, st.y, st.size, kWhite, 1, 1, 0});
    fe_ref_rect(p, 1304, st.y + 1.05f * st.size, 1784, st.y + 1.05f * st.size + 1.5f, 0x1cffffffu,
                0x1cffffffu);
  }
  // SPEC and INFO unlit; BUY lit and primary: 1,234,567 - 1,200,000 left.
  slanted(p, 1304, 664, 1535, 740, 10, 0xd616100eu, 0xe40a0706u, 1.2f);
  texts.push_back({"SPEC", 1332, 690, 24, kWhite, -1, 0, 0});
  texts.push_back({"Specifications", 1334, 724, 16, kGrey, -1, 1, 0});
  slanted(p, 1553, 664, 1784, 740, 10, 0xd616100eu, 0xe40a0706u, 1.2f);
  texts.push_back({"INFO", 1581, 690, 24, kWhite, -1, 0, 0});
  texts.push_back({"About this car", 1583, 724, 16, kGrey, -1, 1, 0});
  slanted(p, 1298, 764, 1790, 872, 10, 0x501c70ffu, 0x1e1c70ffu, 10);
  slanted(p, 1304, 770, 1784, 866, 10, kOrange, 0xff0a40d6u, 1.2f);
  texts.push_back({"BUY", 1332, 806, 34, kWhite, -1, 0, 2});
  texts.push_back({"Credits after: 34,567 Cr.", 1334, 840, 16, 0xffcee2ffu, -1, 1, 0});
}

}  // namespace

void ta_dealer_picture_check(DealerSheet sheet, const RasterFrame& got, int tolerance,
                             const std::string& stem) {
  RefPicture p(kFePictureW, kFePictureH);
  std::vector<Text> texts;
  if (sheet == DealerSheet::kLineup) {
    lineup(p, texts);
  } else if (sheet == DealerSheet::kCarInfo) {
    car_info(p, texts);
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
  // Left to the chrome's pictures and the texts' ink check: the header, the
  // rail, the footer, the shade's wide feather, the game's showroom picture.
  const size_t tenths = sheet == DealerSheet::kCarInfo ? 2 : 3;
  fe_picture_compare(got, p, texts, tolerance, stem, size_t(kFePictureW) * kFePictureH * tenths / 10);
}
