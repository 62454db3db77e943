#include "tests/render/ta_dealer_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "frontend/fe_canvas.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_car_text.h"
#include "frontend/ta_dealer_build.h"
#include "frontend/ta_dealer_pages.h"
#include "frontend/ta_dealer_shop.h"
#include "frontend/ta_parts_catalogue.h"
#include "frontend/ta_screens_kit.h"
#include "frontend/ta_screens_state.h"
#include "game/common/cars/car_data.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/program/screens.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/sched.h"
#include "tests/frontend/home_kit.h"
#include "tests/kit/ta_page_kit.h"
#include "tests/render/fe_picture.h"

namespace {

using Pt = RefPicture::Pt;
using Text = FePictureText;

constexpr uint32_t kWhite = 0xffffffffu, kInk = 0xffe8dcd6u, kGrey = 0xffae9e96u;
constexpr uint32_t kOrange = 0xff1c70ffu, kBlue = 0xff009cffu;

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

namespace {

const char* const kStems[kDealerSheets] = {
    "ta_dealer_maker", "ta_dealer_lineup", "ta_dealer_car_info", "ta_dealer_used_hub",
    "ta_dealer_used_list", "ta_dealer_spec", "ta_dealer_desc", "ta_dealer_buy",
    "ta_dealer_sell", "ta_dealer_sale", "ta_dealer_bought", "ta_dealer_part",
    "ta_dealer_shop_hub", "ta_dealer_shop_category", "ta_dealer_shop_part"};

const std::vector<std::string> kRail = {"EXIT", "MAP", "RACE", "HOME", "HELP"};
std::vector<std::string> and_rail(std::vector<std::string> links) {
  links.insert(links.end(), kRail.begin(), kRail.end());
  return links;
}
void note(const char* text, int x0, int y0) {
  fe_note_string(text, x0, y0, x0 + 10 * int(std::char_traits<char>::length(text)), y0 + 10, 10, 0xffffff);
}

void no_routine(CPU*) {}

// The career executable resident without the game: its signature in memory
// and a one-routine table, so the dispatcher names it.
void career_resident() {
  static const FuncEntry one[] = {{0x80010000, &no_routine}};
  for (const char* n : {"taos", "tamenu", "tamain"}) dispatch_install(n, nullptr, 0);
  std::memcpy(g_ram + 0x11000, tamenu_sig, 16);
  dispatch_install("tamenu", one, 1);
  dispatch_select();
}

// The page `file` with its links and items, the game's last frame of text
// and boxes (planted by `game`), and the career page screen that a dealer
// page brings up, built by the frame build in a frame of its own.
void built_page(std::vector<FeOp>& ops, const std::string& file, const std::vector<std::string>& links,
                uint32_t cursor, const std::function<void()>& game = {}) {
  static uint64_t frame = 0;
  g_cpu.cycles = (frame += 100) * kFrameCycles;
  fe_screen_reset();
  fe_build_reset();
  career_resident();
  sw(kPageId, 2);  // a page of no other HD screen's
  ta_page_test::plant_page(file + ".HTM", links, cursor);
  fe_frame_done();
  if (game) game();
  fe_frame_done();
  g_rail_tag = {};  // no caption left by a page built before
  EXPECT_EQ(fe_screen(), 12) << file;
  EXPECT_TRUE(fe_build(ops, kFePictureW, kFePictureH)) << file;
}

// A description for the CIPICT page, read where the program reads it.
const char kCarInfo[] = "[CIPICT]\ntitle=Skyline\nsub=The R34\np=Para one.\np=Para two.\n";

void built_page_ops(DealerSheet sheet, std::vector<FeOp>& ops) {
  using namespace ta_dealer;
  reset();
  g_info_price = 0;
  g_part_price = 0;
  switch (sheet) {
    case DealerSheet::kMaker:  // four choices, the cursor on the second
      built_page(ops, "TOYOTA", and_rail({"TOYOTA-NEW.HTM", "TOYOTA-USED", "TOYOTA-SPECIAL", "TRD"}), 1);
      break;
    case DealerSheet::kLineup:  // five cars, the first the SKYLINE GT-R under the cursor, the others not in the table
      built_page(ops, "NISSAN-NEW",
                 and_rail({"CCNSKYN", "CCZZZZ1", "CCZZZZ2", "CCZZZZ3", "CCZZZZ4", "NISSAN-NEW2.HTM"}), 0);
      break;
    case DealerSheet::kCarInfo:  // every link, the cursor on BUY, the colour as the game printed it
      built_page(ops, "NISSAN-NEW-INFO",
                 and_rail({"CAR_SELECT", "CARINFO_PREV", "CARINFO_NEXT", "CARINFO_COLOR_NEXT", "CARINFO_SPEC",
                           "CARINFO_MORE", "CARINFO_BUY"}),
                 6, [] { fe_note_string("MIDNIGHT PURPLE", 200, 100, 350, 110, 10, 0xffffff); });
      break;
    case DealerSheet::kUsedHub:
      built_page(ops, "HONDA-USED", and_rail({"HONDA-USED-BUY.HTM", "HONDA-USED-SELL.HTM"}), 0);
      break;
    case DealerSheet::kUsedList:
      built_page(ops, "HONDA-USED-BUY", and_rail({"CARLIST"}), 0, [] {
        note("Day", 60, 60);
        note("12", 460, 60);
        note("HONDA NSX", 60, 100);
        note("8,000,000 Cr", 460, 100);
        note("HONDA CIVIC", 60, 120);
        note("1,000,000 Cr", 460, 120);
        fe_note_box(20, 118, 420, 132, 0x804020, false);  // the game's bar on the CIVIC
      });
      break;
    case DealerSheet::kSpec:
      built_page(ops, "CAR-SPEC", and_rail({"CARSPEC_2"}), 0, [] {
        note("ENGINE", 90, 100);
        note("RB26DETT", 300, 100);
        note("POWER", 90, 120);
        note("280 PS", 300, 120);
        note("DRIVE", 90, 140);
        note("4WD", 300, 140);
      });
      break;
    case DealerSheet::kDesc: {
      const std::string path = car_text_path(render_module_dir());
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fputs(kCarInfo, f);
        std::fclose(f);
      }
      EXPECT_NE(car_text("CIPICT"), nullptr) << "the description file was read before this test";
      built_page(ops, "CIPICT", {"INFO_BACK"}, 0);
      std::error_code ec;
      std::filesystem::remove(path, ec);
      break;
    }
    case DealerSheet::kBuy:
      built_page(ops, "BUY-CONFIRM", and_rail({"BUY_OK", "CANCEL"}), 0);
      break;
    case DealerSheet::kSell:
      built_page(ops, "HONDA-USED-SELL", and_rail({"USED_SELL"}), 0, [] {
        note("12", 400, 330);
        note("500", 400, 360);
      });
      break;
    case DealerSheet::kSale:
      g_sell_car = fe_ta_car(3);
      g_sell_price = 12500;
      built_page(ops, "SELL-CONFIRM", {"SELL_OK", "CANCEL"}, 1);
      break;
    case DealerSheet::kBought:
      built_page(ops, "BUY-CAR-CONF", {"BUY_CHANGE_OK", "CANCEL"}, 0);
      break;
    case DealerSheet::kShopHub:  // NISMO's muffler and turbo tiles, the cursor on the turbo's
      built_page(ops, "NISMO", and_rail({"NISMO-MUFFLER.HTM", "NISMO-TURBO.HTM"}), 1);
      break;
    case DealerSheet::kShopCategory:  // the turbo kit (under the cursor) and the intercooler
      built_page(ops, "NISMO-TURBO", and_rail({"NISMO-TURBO21.HTM", "NISMO-TURBO11.HTM"}), 0);
      break;
    case DealerSheet::kShopPart:  // stage 1 of three, BUY under the cursor, the game's price and power
      built_page(ops, "NISMO-TURBO21",
                 and_rail({"NISMO-TURBO21.HTM", "NISMO-TURBO22.HTM", "NISMO-TURBO23.HTM", "BUY"}), 3, [] {
                   fe_note_string("12,000 Cr.", 440, 280, 520, 290, 10, 0xffffff);
                   fe_note_string("280HP", 440, 300, 480, 310, 10, 0xffffff);
                   fe_note_string("310 HP", 440, 320, 488, 330, 10, 0xffffff);
                 });
      break;
    default:
      g_part_flow = true;
      g_part_shop = "TRD";
      g_part_id = "TURBO21";
      built_page(ops, "PUTON", {"OK"}, 0, [] {
        note("280 HP", 200, 200);
        note("310 HP", 200, 230);
      });
      break;
  }
  reset();
  fe_screen_reset();
  fe_build_reset();
}

}  // namespace

const char* ta_dealer_picture_stem(DealerSheet sheet) { return kStems[int(sheet)]; }

std::vector<FeOp> ta_dealer_picture_ops(DealerSheet sheet) {
  home_kit::plant_home();  // 1,234,567 credits
  // The SKYLINE GT-R: 1,200,000 credits (within the 1,234,567), 280 PS, 1,250 kg.
  const uint32_t car = home_kit::kBlock + 0x400 + kCarSectionRecords + 3 * kCatalogueSize;
  sw(car + kCataloguePrice, 1200000u * 100);
  sh(car + kCataloguePower, 280);
  sh(car + kCatalogueWeight, 1250);
  g_cpu.cycles = 0;
  ta_screens_reset();
  sh(kShownCar + kCarNodeCar, 3);
  std::vector<FeOp> ops;
  built_page_ops(sheet, ops);
  return ops;
}

namespace {

// The backdrop (its art missing), the veil and the left shade.
void chrome_ground(RefPicture& p, uint32_t veil) {
  p.rect(0, 0, 1920, 1080, 0xFF221814u, 0xFF080504u);
  p.rect(0, 0, 1920, 1080, veil, veil);
  p.shape({{0, 0}, {420, 0}, {300, 1080}, {0, 1080}}, 0x78000000u, 0x96000000u, 120);
}

// The lit panel's glow alpha at the frame the pages were built in.
uint32_t glow_alpha() {
  const double frame = double(g_cpu.cycles / kFrameCycles);
  return uint32_t((std::sin(frame * 4 / 60) * 0.5 + 0.5) * 40 + 50);
}

// The lit panel or the unlit one.
void panel(RefPicture& p, float x0, float y0, float x1, float y1, bool lit, float r) {
  if (lit) {
    rounded(p, x0 - 10, y0 - 10, x1 + 10, y1 + 10, r + 8, glow_alpha() << 24 | 0x1c70ffu, 0x141c70ffu);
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
    if (j == 0) {
      // The SKYLINE GT-R has an HD picture's name (nskyn) but no picture
      // here: its light under it, 0.42 of the 193.8-wide well about 0.8 of its
      // 114 from 274; then its frame, 185.8 wide from 316 and 264/560 of that
      // high, standing on 274 + 114 - 2, plain in the lit face's colour, opaque.
      fe_ref_disc(p, 312 + 0.5f * 193.8f, 274 + 0.8f * 114, 0.42f * 193.8f, 0x22ffffffu, 0x00ffffffu);
      const float bottom = 274 + 114 - 2, top = bottom - 185.8f * 264 / 560;
      fe_ref_rect(p, 316, top, 316 + 185.8f, bottom, 0xff241b18u, 0xff241b18u);
    } else {
      p.skip_box(x0 + 8, y0 + 8, x0 + 210, y0 + 130);  // the game's own picture of a car not in the table
    }
  }
  // The found car's texts in its slot: 22 right of the picture.
  const float tx = 527.8f, room = 764 - tx - 20;
  texts.push_back({"SKYLINE GT-R", tx, 296, fitted("SKYLINE GT-R", 27, room, 0), kWhite, -1, 0, 2});
  texts.push_back({"V-spec II", tx, 332, fitted("V-spec II", 19, room, 1), kInk, -1, 1, 0});
  // The price fitted to the room left of the power and a gap of 12.
  const float price_room = 742 - ui_text_width_font("276 HP", 18, 1) - 12 - tx;
  texts.push_back({"1,200,000 Cr.", tx, 370, fitted("1,200,000 Cr.", 22, price_room, 0), 0xff78ceffu, -1, 0, 0});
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

constexpr uint32_t kDark = 0xd616100eu, kDark2 = 0xe40a0706u, kNameFoot = 0xffeadad2u;
constexpr uint32_t kBlueFoot = 0xff0060d6u, kGreen = 0xff78d250u, kDarkInk = 0xff181210u;

// The dark slanted panel, with its orange bar when `bar`.
void dark_panel(RefPicture& p, float x0, float y0, float x1, float y1, bool bar, uint32_t bar_top = kBlue,
                uint32_t bar_bottom = kBlueFoot) {
  slanted(p, x0, y0, x1, y1, 0, kDark, kDark2, 1.5f);
  if (bar) fe_ref_rect(p, x0, y0, x1, y0 + 6, bar_top, bar_bottom);
}

// A stat row: the label at x0, the value right-aligned at x1, the underline.
void stat(RefPicture& p, std::vector<Text>& texts, float x0, float x1, float y, const char* label,
          const std::string& value, float size) {
  texts.push_back({label, x0, y, 0.78f * size, kGrey, -1, 1, 0});
  texts.push_back({value, x1, y, fe_stat_value_size(label, value, x0, x1, size), kWhite, 1, 1, 0});
  fe_ref_rect(p, x0, y + 1.05f * size, x1, y + 1.05f * size + 1.5f, 0x1cffffffu, 0x1cffffffu);
}

// A dialog action: its glow when lit, its face, its label and second line.
void action(RefPicture& p, std::vector<Text>& texts, float x0, float y0, float x1, float y1, const char* label,
            const char* sub, bool lit, bool primary) {
  if (lit) slanted(p, x0 - 6, y0 - 6, x1 + 6, y1 + 6, 10, 0x501c70ffu, 0x1e1c70ffu, 10);
  uint32_t face, face2, ink, ink2;
  if (primary) {
    face = lit ? kOrange : 0xeb123e96u, face2 = lit ? 0xff0a40d6u : 0xeb0a2460u;
    ink = kWhite, ink2 = 0xffcee2ffu;
  } else {
    face = lit ? 0xfffffbfau : kDark, face2 = lit ? 0xffe8dad4u : kDark2;
    ink = lit ? kDarkInk : kWhite, ink2 = lit ? 0xff4c403cu : kGrey;
  }
  slanted(p, x0, y0, x1, y1, 10, face, face2, 1.2f);
  const float yc = (y0 + y1) / 2, size = primary ? 34.0f : 24.0f;
  if (*sub) {
    texts.push_back({label, x0 + 28, yc - 12, size, ink, -1, 0, primary ? 2.0f : 0});
    texts.push_back({sub, x0 + 30, yc + 22, 16, ink2, -1, 1, 0});
  } else {
    texts.push_back({label, x0 + 28, yc, size, ink, -1, 0, 0});
  }
}

// The logo's place (its HD picture is not in the overlay's drawing).
void logo_place(RefPicture& p, float x, float y, float size) {
  p.skip_box(x - size / 2 - 2, y - size / 2 - 2, x + size / 2 + 2, y + size / 2 + 2);
}

// The career dialogs' frame: the panel from L + 420 to R - 420 and 330 to 820.
void dialog(RefPicture& p, uint32_t bar, uint32_t bar2, bool logo) {
  chrome_ground(p, 0x99000000u);  // 0.6 of 255
  dark_panel(p, 420, 330, 1500, 820, true, bar, bar2);
  if (logo) logo_place(p, 570, 500, 150);
}
// The car's name and second line at the dialog's text column.
void dialog_car(std::vector<Text>& texts) {
  texts.push_back({"SKYLINE GT-R", 720, 470, fitted("SKYLINE GT-R", 44, 720, 0), kWhite, -1, 0, 2});
  texts.push_back({"V-spec II", 720, 518, fitted("V-spec II", 24, 720, 1), kInk, -1, 1, 0});
}

// A used-car row's card, lit or not.
void card(RefPicture& p, float x0, float y0, float x1, float y1, bool lit) {
  const float f = 0.22f * (y1 - y0);
  if (lit) {
    p.shape({{x0 - 6 + f, y0 - 6}, {x1 + 6 + f, y0 - 6}, {x1 + 6, y1 + 6}, {x0 - 6, y1 + 6}}, 0x3c1c70ffu,
            0x1e1c70ffu, 10);
    slanted(p, x0, y0, x1, y1, f, 0xfafffbfau, 0xfae8dad4u, 1.2f);
    p.skip_box(x0 - 2, y1 - 8, x1 + 4, y1 + 2);  // the strip along its foot
  } else {
    slanted(p, x0, y0, x1, y1, f, kDark, kDark2, 1.2f);
  }
  const float k = (y1 - y0 - 20) * 0.22f;
  fe_ref_quad(p, {x0 + 10 + k, y0 + 10}, {x0 + 24 + k, y0 + 10}, {x0 + 24, y1 - 10}, {x0 + 10, y1 - 10}, kBlue,
              kBlue);
}

void used_hub(RefPicture& p, std::vector<Text>& texts) {
  chrome_ground(p, 0x59000000u);  // 0.35 of 255
  struct Tile {
    const char *tag, *title, *desc;
  } tiles[2] = {
      {"USED CARS", "BUY", "Look through this week's used cars. The list changes from day to day."},
      {"TRADE IN", "SELL", "Sell one of the cars in your garage to the dealer."},
  };
  for (int i = 0; i < 2; ++i) {
    const bool hot = i == 0;
    const float x = 300 + 786 * float(i), T = hot ? 256 : 268;
    panel(p, x, T, x + 738, T + 552, hot, 18);
    p.skip_box(x + 369 - 150, T + 170 - 110, x + 369 + 150, T + 170 + 110);  // the icon
    // The icon's "Cr": on the price tag of the used car (kind 1) or on the
    // coin of the stack (kind 4), its box left unjudged with the icon.
    const float k = 100, t = 0.42f * k, f = 0.9f * k;
    if (i == 0)
      texts.push_back({"Cr", x + 369 + 0.55f * k - 0.12f * t, T + 170 - 0.55f * k, 0.46f * t, 0xff241b18u, 0, 0, 0,
                       false});
    else
      texts.push_back({"Cr", x + 369 + 0.45f * f, T + 170 - 0.48f * f, 0.34f * f, 0xff181210u, 0, 0, 0, false});
    texts.push_back({tiles[i].tag, x + 48, T + 340, 18, hot ? kOrange : kGrey, -1, 1, 0});
    texts.push_back({tiles[i].title, x + 44, T + 400, 64, kWhite, -1, 0, 3});
    float y = T + 470;
    for (const std::string& line : fe_wrap(tiles[i].desc, 22, 642)) {
      texts.push_back({line, x + 48, y, 22, hot ? kInk : kGrey, -1, 1, 0});
      y += 36;
    }
  }
}

void used_list(RefPicture& p, std::vector<Text>& texts) {
  chrome_ground(p, 0x8c000000u);  // 0.55 of 255
  dark_panel(p, 300, 236, 1250, 900, true);
  texts.push_back({"CAR", 340, 276, 16, kGrey, -1, 1, 0});
  texts.push_back({"PRICE", 1210, 276, 16, kGrey, 1, 1, 0});
  // Two cars ("Day" is the list's day line): 50 high, 54 apart; the CIVIC
  // under the game's bar, the cursor on the list, so lit and shifted 14.
  card(p, 320, 306, 1230, 356, false);
  texts.push_back({"HONDA NSX", 370, 331, 22, kWhite, -1, 1, 0});
  texts.push_back({"8,000,000 Cr.", 1200, 331, 22, 0xff5060ffu, 1, 1, 0});  // above the 1,234,567
  card(p, 334, 360, 1230, 410, true);
  texts.push_back({"HONDA CIVIC", 384, 385, 22, kDarkInk, -1, 1, 0});
  texts.push_back({"1,000,000 Cr.", 1200, 385, 22, kDarkInk, 1, 1, 0});
  dark_panel(p, 1290, 236, 1824, 900, false);
  logo_place(p, 1557, 386, 150);
  texts.push_back({"USED CARS", 1330, 536, 17, kBlue, -1, 1, 0});
  texts.push_back({"THIS WEEK'S CARS", 1330, 566, 15, kGrey, -1, 1, 0});
  texts.push_back({"HONDA CIVIC", 1330, 636, 30, kWhite, -1, 0, 2});
  stat(p, texts, 1330, 1784, 760, "PRICE", "1,000,000 Cr.", 26);
  stat(p, texts, 1330, 1784, 830, "YOUR CREDITS", "1,234,567 Cr.", 22);
}

void spec(RefPicture& p, std::vector<Text>& texts) {
  chrome_ground(p, 0x99000000u);
  dark_panel(p, 300, 236, 1824, 900, true);
  logo_place(p, 390, 322, 72);
  texts.push_back({"SKYLINE GT-R", 460, 306, 34, kWhite, -1, 0, 2});
  texts.push_back({"V-spec II", 462, 348, 22, kInk, -1, 1, 0});
  // Three rows: two in the left column, one in the right.
  const struct {
    const char *label, *value;
    float x, y;
  } rows[3] = {{"ENGINE", "RB26DETT", 340, 412}, {"POWER", "280 PS", 340, 452}, {"DRIVE", "4WD", 1082, 412}};
  for (const auto& r : rows) {
    texts.push_back({r.label, r.x, r.y, 18, kGrey, -1, 1, 0});
    texts.push_back({r.value, r.x + 702, r.y, 22, kWhite, 1, 1, 0});
    fe_ref_rect(p, r.x, r.y + 20, r.x + 702, r.y + 21.5f, 0x1affffffu, 0x1affffffu);
  }
  action(p, texts, 1504, 804, 1784, 860, "NEXT PAGE  >", "", true, false);
  texts.push_back({"PAGE 1 / 2", 340, 832, 18, kGrey, -1, 1, 0});
}

void desc(RefPicture& p, std::vector<Text>& texts) {
  chrome_ground(p, 0x4c000000u);  // 0.3 of 255
  p.skip_box(240, 230, 560, 310);    // the caption of the rail's lit EXIT, INFO_BACK's item
  fe_ref_disc(p, 700, 421.36f, 248.4f, 0x0effffffu, 0x00ffffffu);
  p.skip_box(430, 214, 970, 473.2f);  // the game's picture of the car
  dark_panel(p, 1240, 236, 1824, 560, true);
  logo_place(p, 1754, 302, 58);
  texts.push_back({"NISSAN", 1276, 286, 17, kBlue, -1, 1, 0});
  texts.push_back({"SKYLINE GT-R", 1276, 344, fitted("SKYLINE GT-R", 34, 432, 0), kWhite, -1, 0, 2});
  texts.push_back({"V-spec II", 1276, 384, fitted("V-spec II", 20, 512, 1), kInk, -1, 1, 0});
  stat(p, texts, 1276, 1788, 442, "POWER", "276 HP", 22);  // 280 x 0.98632
  stat(p, texts, 1276, 1788, 484, "WEIGHT", "2,755 lb", 22);  // 1,250 x 2.20462
  stat(p, texts, 1276, 1788, 526, "NEW PRICE", "1,200,000 Cr.", 22);
  dark_panel(p, 300, 590, 1824, 960, true);
  // One sub-line (A = 670) and two one-line paragraphs at 22, the second
  // in the right column.
  texts.push_back({"The R34", 344, 634, 22, 0xff78ceffu, -1, 1, 0});
  texts.push_back({"Para one.", 344, 681, 22, kInk, -1, 1, 0});
  texts.push_back({"Para two.", 1090, 681, 22, kInk, -1, 1, 0});
  fe_ref_rect(p, 1062, 660, 1063.5f, 920, 0x18ffffffu, 0x18ffffffu);
}

void buy(RefPicture& p, std::vector<Text>& texts) {
  dialog(p, kBlue, kBlueFoot, true);
  texts.push_back({"WILL YOU BUY?", 720, 412, 18, kBlue, -1, 1, 0});
  dialog_car(texts);
  stat(p, texts, 720, 1440, 592, "PRICE", "1,200,000 Cr.", 26);  // the list price
  stat(p, texts, 720, 1440, 648, "CREDITS AFTER", "34,567 Cr.", 22);
  action(p, texts, 810, 690, 1110, 780, "YES", "Buy it", true, true);
  action(p, texts, 1140, 690, 1440, 780, "NO", "Not now", false, false);
}

void sell(RefPicture& p, std::vector<Text>& texts) {
  chrome_ground(p, 0);
  p.skip_box(493.4f, 290, 1166.6f, 698);  // the game's picture of the car
  dark_panel(p, 1264, 236, 1824, 900, true);
  logo_place(p, 1748, 306, 62);
  texts.push_back({"TRADE IN", 1304, 292, 17, kBlue, -1, 1, 0});
  texts.push_back({"SKYLINE GT-R", 1304, 364, fitted("SKYLINE GT-R", 40, 390, 0), kWhite, -1, 0, 2});
  texts.push_back({"V-spec II", 1304, 408, fitted("V-spec II", 22, 480, 1), kInk, -1, 1, 0});
  texts.push_back({"PRICE OFFERED FOR YOUR CAR", 1304, 506, 16, kGrey, -1, 1, 0});
  texts.push_back({"12,500 Cr.", 1304, 566, 52, 0xff78ceffu, -1, 0, 3});  // 12 and 500 joined
  stat(p, texts, 1304, 1784, 646, "CREDITS AFTER", "1,247,067 Cr.", 22);
  action(p, texts, 1304, 780, 1784, 870, "SELL", "Sell this car to the dealer", true, true);
}

void sale(RefPicture& p, std::vector<Text>& texts) {
  dialog(p, kBlue, kBlueFoot, true);
  texts.push_back({"DO YOU WANT TO SELL?", 720, 412, 18, kBlue, -1, 1, 0});
  dialog_car(texts);
  stat(p, texts, 720, 1440, 592, "PRICE OFFERED", "12,500 Cr.", 26);
  stat(p, texts, 720, 1440, 648, "CREDITS AFTER", "1,247,067 Cr.", 22);
  action(p, texts, 810, 690, 1110, 780, "YES", "Sell it", false, true);
  action(p, texts, 1140, 690, 1440, 780, "NO", "Keep it", true, false);
}

void bought(RefPicture& p, std::vector<Text>& texts) {
  dialog(p, kGreen, 0xff509628u, true);
  texts.push_back({"HAS BEEN PURCHASED", 720, 412, 18, kGreen, -1, 1, 0});
  dialog_car(texts);
  stat(p, texts, 720, 1440, 600, "CREDITS LEFT", "1,234,567 Cr.", 26);
  texts.push_back({"Will you get into the car now?", 720, 660, 19, 0xff5ac4ffu, -1, 1, 0});
  action(p, texts, 810, 690, 1110, 780, "YES", "Drive it now", true, true);
  action(p, texts, 1140, 690, 1440, 780, "NO", "Keep my car", false, false);
}

void part(RefPicture& p, std::vector<Text>& texts) {
  dialog(p, kGreen, kGreen, false);
  texts.push_back({"INSTALLED SUCCESSFULLY", 480, 400, 18, kGreen, -1, 1, 0});
  texts.push_back({"Turbo Kit", 480, 458, fitted("Turbo Kit", 44, 960, 0), kWhite, -1, 0, 2});
  texts.push_back({"Stage 1  /  for SKYLINE GT-R", 480, 508, 22, kInk, -1, 1, 0});
  // 280 HP, the arrow, 310 HP: the game's figures before and after.
  const float w = ui_text_width_font("280 HP", 40, 0);
  texts.push_back({"280 HP", 480, 600, 40, kGrey, -1, 0, 0});
  fe_ref_quad(p, {480 + w + 30, 588}, {480 + w + 60, 600}, {480 + w + 30, 612}, {480 + w + 30, 588}, kOrange,
              kOrange);
  texts.push_back({"310 HP", 480 + w + 90, 600, 40, kGreen, -1, 0, 2});
  action(p, texts, 1140, 690, 1440, 780, "OK", "", true, true);
}

// The shops' side panel: dark, its orange bar along the top.
void side_panel(RefPicture& p, float x0, float x1, float y1) {
  p.shape({{x0, 236}, {x1, 236}, {x1, y1}, {x0, y1}}, 0xd616100eu, 0xe40a0706u, 1.5f);
  fe_ref_rect(p, x0, 236, x1, 242, kBlue, 0xff0060d6u);
}

// Wrapped lines of a description from y every `pitch`.
void wrapped(std::vector<Text>& texts, const std::string& s, float x, float y, float size, float room, float pitch) {
  for (const std::string& line : fe_wrap(s, size, room)) {
    texts.push_back({line, x, y, size, kInk, -1, 1, 0});
    y += pitch;
  }
}

// FOR YOUR CAR: the SKYLINE GT-R in use, its maker's logo 78 left of its name.
void your_car(RefPicture& p, std::vector<Text>& texts, float x0, float y0, float x1, float y1) {
  p.shape({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, 0xd616100eu, 0xe40a0706u, 1.5f);
  fe_ref_rect(p, x0, y0, x0 + 8, y1, kOrange, 0xff0a40d6u);
  texts.push_back({"FOR YOUR CAR", x0 + 36, y0 + 34, 15, kGrey, -1, 1, 0});
  const float mid = (y0 + y1) / 2 + 14, tx = x0 + 36 + 78, room = x1 - tx - 30;
  logo_place(p, x0 + 66, mid, 48);
  texts.push_back({"SKYLINE GT-R", tx, mid - 10, fitted("SKYLINE GT-R", 28, room, 0), kWhite, -1, 0, 2});
  texts.push_back({"V-spec II", tx, mid + 22, fitted("V-spec II", 17, room, 1), kInk, -1, 1, 0});
}

void shop_hub(RefPicture& p, std::vector<Text>& texts) {
  chrome_ground(p, 0x3f000000u);  // 0.25 of 255, cut to 63
  // MUFFLER at column 0 of row 0; TURBO at column 0 of row 1, lit and 8 higher.
  for (const int k : {0, 4}) {
    const bool hot = k == 4;
    const float x0 = 300, y0 = 236 + float(k / 4) * 334 - (hot ? 8 : 0), cx = x0 + 123.5f, cy = y0 + 118;
    panel(p, x0, y0, x0 + 247, y0 + 312, hot, 16);
    fe_ref_disc(p, cx, cy, 96, hot ? 0x46288cffu : 0x12ffffffu, 0x00ffffffu);
    fe_ref_disc(p, cx, cy, 84, hot ? 0xff1e222eu : 0xff231b18u, hot ? 0xff1e222eu : 0xff231b18u);
    const char* title = k == 0 ? "MUFFLER" : "TURBO";
    texts.push_back({title, cx, y0 + 252, fitted(title, 26, 217, 0), kWhite, 0, 0, 2});
  }
  // The tuner's sub-title under the header.
  texts.push_back({"Works tuning parts from NISMO, fitted to the car you drive.", 96, 176, 22, kInk, -1, 1, 0});
  side_panel(p, 1394, 1824, 700);
  texts.push_back({"WORKS TUNER", 1434, 288, 17, kBlue, -1, 1, 0});
  texts.push_back({"NISMO", 1434, 340, fitted("NISMO", 44, 350, 0), kWhite, -1, 0, 3});
  texts.push_back({"TURBO", 1434, 432, 28, kOrange, -1, 0, 0});
  wrapped(texts, "Intercoolers and turbo kits for more boost.", 1434, 482, 21, 350, 34);
  your_car(p, texts, 1394, 730, 1824, 880);
}

void shop_category(RefPicture& p, std::vector<Text>& texts) {
  chrome_ground(p, 0x66000000u);  // 0.4 of 255
  fe_ref_card(p, 318, 236, 1110, 340, true, false, kBlue);
  texts.push_back({"Turbo Kit", 378, 276, 30, 0xff181210u, -1, 0, 0});
  texts.push_back({"Choose from stages", 380, 312, 17, 0xff4c403cu, -1, 1, 0});
  fe_ref_card(p, 300, 358, 1110, 462, false, false, kBlue);
  texts.push_back({"Intercooler", 360, 398, 30, kWhite, -1, 0, 0});
  texts.push_back({"Choose from several versions", 362, 434, 17, kGrey, -1, 1, 0});
  side_panel(p, 1150, 1824, 700);
  fe_ref_disc(p, 1731, 319, 58, 0xff231b18u, 0xff231b18u);
  texts.push_back({"NISMO", 1190, 292, 17, kBlue, -1, 1, 0});
  texts.push_back({"TURBO", 1190, 340, fitted("TURBO", 40, 454, 0), kWhite, -1, 0, 2});
  texts.push_back({"Turbo Kit", 1190, 436, fitted("Turbo Kit", 26, 594, 0), kOrange, -1, 0, 0});
  wrapped(texts, ta_dealer::part_of("TURBO21")->desc, 1190, 486, 20, 594, 32);
  your_car(p, texts, 1150, 730, 1824, 880);
}

void shop_part(RefPicture& p, std::vector<Text>& texts) {
  chrome_ground(p, 0x66000000u);
  rounded(p, 300, 236, 1090, 590, 18, 0xc8100c0au, 0xdc080504u);
  // No part picture ships: its frame, 726 x 330 about (695, 413), plain in the card's colour.
  fe_ref_rect(p, 332, 248, 1058, 578, 0xff100c0au, 0xff100c0au);
  // One untitled row of three stage chips from X 300, the first the page's own.
  float x = 300;
  for (const char* label : {"Stage 1", "Stage 2", "Stage 3"}) {
    const float w = ui_text_width_font(label, 20, 1) + 56;
    const bool own = x == 300;
    slanted(p, x, 618, x + w, 670, 10, own ? 0xf0123e96u : 0xd616100eu, own ? 0xf00a2460u : 0xe40a0706u, 1.2f);
    if (own) fe_ref_rect(p, x + 8, 664, x + w - 4, 670, kOrange, 0xff0a40d6u);
    texts.push_back({label, x + 28, 644, 20, kWhite, -1, 1, 0});
    x += w + 14;
  }
  side_panel(p, 1130, 1824, 900);
  texts.push_back({"NISMO  /  TURBO", 1170, 286, 16, kBlue, -1, 1, 0});
  texts.push_back({"Turbo Kit", 1170, 336, fitted("Turbo Kit", 36, 614, 0), kWhite, -1, 0, 2});
  texts.push_back({"Stage 1", 1170, 380, 22, kOrange, -1, 1, 0});
  wrapped(texts, ta_dealer::part_of("TURBO21")->desc, 1170, 430, 19, 614, 30);
  // The game's 12,000 against 1,234,567 credits; 280 and 310 HP.
  stat(p, texts, 1170, 1784, 610, "PRICE", "12,000 Cr.", 26);
  stat(p, texts, 1170, 1784, 660, "POWER NOW", "280 HP", 22);
  stat(p, texts, 1170, 1784, 704, "WITH THIS PART", "310 HP  (+30)", 22);
  action(p, texts, 1170, 780, 1784, 870, "BUY", "Credits after: 1,222,567 Cr.", true, true);
  your_car(p, texts, 300, 770, 1090, 900);
}

}  // namespace

void ta_dealer_picture_check(DealerSheet sheet, const RasterFrame& got, int tolerance,
                             const std::string& stem) {
  RefPicture p(kFePictureW, kFePictureH);
  std::vector<Text> texts;
  using Sheet = void (*)(RefPicture&, std::vector<Text>&);
  static const Sheet kBuilt[] = {used_hub, used_list, spec, desc, buy, sell, sale, bought, part};
  if (sheet == DealerSheet::kShopHub) {
    shop_hub(p, texts);
  } else if (sheet == DealerSheet::kShopCategory) {
    shop_category(p, texts);
  } else if (sheet == DealerSheet::kShopPart) {
    shop_part(p, texts);
  } else if (sheet >= DealerSheet::kUsedHub) {
    kBuilt[int(sheet) - int(DealerSheet::kUsedHub)](p, texts);
  } else if (sheet == DealerSheet::kLineup) {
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
      if (i == 1) {  // the used car's price tag carries "Cr"
        const float k = 58, u = 0.42f * k;
        texts.push_back({"Cr", x + w / 2 + 0.55f * k - 0.12f * u, t + 104 - 0.55f * k, 0.46f * u, 0xff241b18u, 0, 0,
                         0, false});
      }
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
  // The chrome's texts: each sheet's header, the career's credits, day and
  // car (home_kit's 1,234,567 on day 42 in the SKYLINE GT-R), the footer.
  struct Chrome {
    const char *label, *title;
    std::vector<std::pair<int, std::string>> prompts;
  };
  const std::vector<std::pair<int, std::string>> kEnter = {{3, "Move"}, {0, "Enter"}, {1, "Back"}},
                                                 kPick = {{3, "Move"}, {0, "Select"}, {1, "Back"}};
  const Chrome kChrome[kDealerSheets] = {
      {"SIMULATION MODE  /  DEALER", "TOYOTA", kEnter},
      {"SIMULATION MODE  /  NISSAN", "NEW CAR", {{3, "Move"}, {0, "Look at the car"}, {1, "Back"}}},
      {"SIMULATION MODE  /  NISSAN  /  NEW CAR", "NEW CAR", {{3, "Move"}, {0, "Select"}, {5, "Test drive"}, {1, "Back"}}},
      {"SIMULATION MODE  /  HONDA / ACURA", "USED CAR", kEnter},
      {"SIMULATION MODE  /  HONDA / ACURA  /  USED CAR", "USED CAR LIST",
       {{3, "Choose"}, {0, "Look at the car"}, {1, "Back"}}},
      {"SIMULATION MODE  /  NISSAN  /  SPECIFICATIONS", "SKYLINE GT-R", {{0, "Select"}, {1, "Back"}}},
      {"SIMULATION MODE  /  NISSAN  /  ABOUT THIS CAR", "SKYLINE", {{1, "Back"}}},
      {"SIMULATION MODE  /  NISSAN", "BUY THIS CAR?", kPick},
      {"SIMULATION MODE  /  HONDA / ACURA  /  USED CAR", "SELL CAR", kPick},
      {"SIMULATION MODE  /  NISSAN  /  USED CAR", "SELL THIS CAR?", kPick},
      {"SIMULATION MODE  /  NISSAN", "YOU HAVE BOUGHT", kPick},
      {"SIMULATION MODE  /  TOYOTA  /  TRD  /  TURBO", "PART FITTED", kPick},
      {"SIMULATION MODE  /  NISSAN", "NISMO", kEnter},
      {"SIMULATION MODE  /  NISSAN  /  NISMO", "TURBO", {{3, "Choose"}, {0, "Look at the part"}, {1, "Back"}}},
      {"SIMULATION MODE  /  NISSAN  /  NISMO  /  TURBO", "Turbo Kit", kPick},
  };
  const Chrome& ch = kChrome[int(sheet)];
  fe_ref_header_texts(texts, ch.label, ch.title);
  fe_ref_status_texts(texts, "1,234,567 Cr.", "42", "SKYLINE GT-R");
  fe_ref_footer_texts(texts, ch.prompts, "TORVI ANCALA  SIMULATION");
  // The description page's cursor is on the rail's EXIT: its caption tag,
  // 30 right of the button's edge (130 + 34) on its line.
  if (sheet == DealerSheet::kDesc) texts.push_back({"EXIT", 130 + 34 + 30, 268, 18, 0xff181210u, -1, 1, 0});
  // The chrome's header, rail and footer are judged by the kit's pictures.
  p.skip_box(0, 0, 1920, 200);
  p.skip_box(0, 200, 240, 1080);
  p.skip_box(0, 930, 1920, 1080);
  // Left to the chrome's pictures and the texts' ink check: the header, the
  // rail, the footer, the shade's wide feather, the game's pictures of the car.
  const size_t tenths = sheet == DealerSheet::kMaker || sheet == DealerSheet::kLineup ? 3 : 2;
  fe_picture_compare(got, p, texts, tolerance, stem, size_t(kFePictureW) * kFePictureH * tenths / 10);
}
