#include "tests/render/ta_race_picture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_build.h"
#include "frontend/fe_screen.h"
#include "frontend/ta_dealer_model.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_garage_list.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens_kit.h"
#include "frontend/ta_screens_state.h"
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/screens/card_screens.h"
#include "game/tamenu/screens/trade_record.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/sched.h"
#include "tests/frontend/home_kit.h"
#include "tests/frontend/resident_kit.h"
#include "tests/kit/ta_page_kit.h"
#include "tests/render/fe_picture.h"
#include "tests/render/ta_pages_picture.h"

namespace {

using Text = FePictureText;

constexpr uint64_t kFrame = 1000;
constexpr uint32_t kWhite = 0xffffffffu, kLight = 0xffe8dcd6u, kGrey = 0xffae9e96u, kInk = 0xff181210u;
constexpr uint32_t kPanel = 0xd616100eu, kPanel2 = 0xe40a0706u, kBlue = 0xffff6e28u, kBlue2 = 0xffaa3c14u;
constexpr uint32_t kOrange = 0xff1c70ffu, kOrange2 = 0xff0a40d6u, kGreen = 0xff78d250u;
constexpr uint32_t kCount = home_kit::kCareer + 26, kGarage = home_kit::kCareer + 428;
constexpr uint32_t kTable = home_kit::kBlock + 0x400;
constexpr uint32_t kShownGarageCar = kSpecGarageNode + kCarNodeCar;
constexpr uint32_t kCurrentCar = home_kit::kCareer + 24;

uint32_t record(uint32_t car) { return kTable + kCarSectionRecords + car * kCatalogueSize; }
float width(const std::string& s, float size, int font) { return ui_text_width_font(s, size, font); }
float fitted(const std::string& s, float size, float room, int font) {
  const float w = width(s, size, font);
  return w > room ? room / w * size : size;
}
uint32_t glow_alpha() { return uint32_t(int((std::sin(double(kFrame) / 60 * 4) * 0.5 + 0.5) * 40 + 50)); }

void panel(RefPicture& p, float x0, float y0, float x1, float y1) {
  p.shape({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, kPanel, kPanel2, 1.5f);
}
// A tile: the glow and orange frame when selected, the face, the top band.
void tile(RefPicture& p, float x0, float y0, float x1, float y1, bool lit, uint32_t band, uint32_t band2) {
  if (lit) {
    fe_ref_rrect(p, x0 - 10, y0 - 10, x1 + 10, y1 + 10, 22, glow_alpha() << 24 | 0x1c70ffu, 0x101c70ffu);
    fe_ref_rrect(p, x0 - 3, y0 - 3, x1 + 3, y1 + 3, 17, kOrange, kOrange2);
  }
  fe_ref_rrect(p, x0, y0, x1, y1, 14, lit ? 0xf8261d1au : kPanel, lit ? 0xfa100b0au : kPanel2);
  fe_ref_rrect(p, x0, y0, x1, y0 + 8, 4, band, band2);
}
// The footer's shade; its glyphs and labels are the kit's.
void foot(RefPicture& p) {
  p.rect(0, 930, 1920, 1080, 0, 0xC8000000u);
  p.skip_box(0, 0, 1920, 210);  // the header's texts, credits, day and car
  p.skip_box(0, 990, 1920, 1080);
}
void lines(std::vector<Text>& texts, const std::string& s, float x, float y, float size, float w, float step,
           uint32_t colour) {
  for (const std::string& l : fe_wrap(s, size, w)) {
    texts.push_back({l, x, y, size, colour, -1, 1, 0});
    y += step;
  }
}

// The career of home_kit.h with car 3 weighing 1,000 kg at 280 PS, tamenu resident.
void career() {
  fe_kit::make_resident("", nullptr);
  fe_screen_reset();
  fe_build_reset();
  ta_screens_reset();
  home_kit::plant_home();
  sh(record(3) + kCatalogueWeight, 1000);
  sh(record(3) + kCataloguePower, 280);
  fe_kit::make_resident("tamenu", tamenu_sig);
  ta_race::reset();
  g_rail_tag = {};
}
// The frame build of the career page screen at kFrame, the game's strings `runs` captured.
std::vector<FeOp> built(const std::vector<FeString>& runs = {}) {
  g_cpu.cycles = (kFrame - 1) * kFrameCycles;
  fe_frame_done();
  for (const FeString& r : runs) fe_note_string(r.text.c_str(), r.x0, r.y0, r.x1, r.y1, r.height, 0xffffff);
  g_cpu.cycles = kFrame * kFrameCycles;
  fe_frame_done();
  std::vector<FeOp> ops;
  EXPECT_EQ(fe_screen(), 12);
  EXPECT_TRUE(fe_build(ops, kFePictureW, kFePictureH));
  g_rail_tag = {};
  return ops;
}

// Ten cars: 0-5 Japanese (t, n), 6-7 British (l), 8-9 American (c); car 0
// twice in the garage, car 6 once.
void collection_table() {
  const char makers[] = "ttttnnllcc";
  for (uint32_t i = 0; i < 10; ++i) {
    const char code[6] = {makers[i], 'c', 'a', 'r', char('a' + i), 0};
    for (uint32_t k = 0; k < 5; ++k) sb(record(i) + kCatalogueCode + k, uint8_t(code[k]));
    sw(record(i) + kCatalogueName, 1);
    sw(record(i) + kCatalogueSubtitle, 2);
  }
  sh(record(0) + kCatalogueWeight, 1000);
  sh(record(0) + kCataloguePower, 280);
  sh(kCount, 3);
  for (uint32_t k = 0; k < 3; ++k) sh(kGarage + kGarageCarSize * k, k < 2 ? 0 : 6);
}

const ta_race::Event kWorldCup = {"TAF-TA-W", "TA LEAGUE", "TA WORLD CUP", 5, 2,
                                  "License holders, no restriction on car type",
                                  "The summit of the TA League: the fastest cars and drivers in the world over five rounds.",
                                  nullptr, 'W'};
const ta_race::Event kFfChallenge = {"TAF-SPECIAL-FF", "SPECIAL EVENT", "FF CHALLENGE", 3, 0,
                                     "Front-engine, front-wheel drive cars only",
                                     "Front engine, front-wheel drive: a race of precision, carrying speed through "
                                     "the corners.",
                                     nullptr, 'F'};
constexpr char kIcons[] = "WBF4LTM";
float icon_x(int i) { return 1060 + 240 * float(i % 4); }
float icon_y(int i) { return 420 + 300 * float(i / 4); }

// --- The expected pictures

void home_sheet(RefPicture& p, std::vector<Text>& texts) {
  ta_ref_under(p, 89);  // a veil of 0.35
  // The banner of the car in use: SKYLINE GT-R of Nissan, three cars.
  panel(p, 300, 236, 1824, 410);
  fe_ref_rect(p, 300, 236, 308, 410, kBlue, kBlue2);
  texts.push_back({"CAR IN USE", 344, 276, 17, kGrey, -1, 1, 0});
  texts.push_back({"3 CARS IN GARAGE", 1784, 276, 17, kGrey, 1, 1, 0});
  const float cy = 337;  // (236 + 410) / 2 + 14
  texts.push_back({"SKYLINE GT-R", 474, cy - 14, 42, kWhite, -1, 0, 2.5f});  // past the logo's 130
  texts.push_back({"V-spec II", 476, cy + 30, 21, kLight, -1, 1, 0});
  texts.push_back({"WEIGHT", 1464, cy + 6, 0.78f * 24, kGrey, -1, 1, 0});
  texts.push_back({"2204 lb", 1784, cy + 6, 24, kWhite, 1, 1, 0});
  p.rect(1464, cy + 6 + 25.2f, 1784, cy + 6 + 26.7f, 0x1cffffffu, 0x1cffffffu);
  p.skip_box(1464, cy + 30, 1784, cy + 34);  // the rule's edges
  // Tiles 742 wide from 300 and 1082; COLLECTION lifted 12.
  const char* const title[2] = {"GARAGE", "COLLECTION"};
  const char* const text[2] = {"The cars you own: choose the one you drive, look over its specifications.",
                               "Every car in the game by country: see how many you own on the way to all of them."};
  for (int k = 0; k < 2; ++k) {
    const bool lit = k == 1;
    const float x = 300 + 782 * float(k), y0 = lit ? 438 : 450;
    tile(p, x, y0, x + 742, y0 + 450, lit, kBlue, kBlue2);
    fe_ref_disc(p, x + 371, y0 + 150, 96, lit ? 0x46ff6e28u : 0x10ffffffu, 0x00ffffffu);
    p.skip_box(x + 371 - 90, y0 + 150 - 85, x + 371 + 90, y0 + 150 + 80);  // the pictogram
    texts.push_back({title[k], x + 36, y0 + 300, 34, kWhite, -1, 0, 2});
    lines(texts, text[k], x + 36, y0 + 352, 20, 742 - 72, 20 * 1.62f, lit ? kLight : kGrey);
  }
  p.skip_box(0, 0, 300, 1080);  // the rail
  foot(p);
}

void garage_car_sheet(RefPicture& p, std::vector<Text>& texts, bool game_picture) {
  ta_ref_under(p, 38);  // a veil of 0.15
  const float k = 560.0f / 122, w = 211 * k, h = 122 * k;  // the height binds
  fe_ref_disc(p, 830, 250 + 0.78f * h, 0.42f * w, 0x1effffffu, 0x00ffffffu);
  if (game_picture) {
    p.rect(830 - w / 2, 250, 830 + w / 2, 250 + h, 0xff000000u, 0xff000000u);
    p.edge_band({{830 - w / 2, 250}, {830 + w / 2, 250}, {830 + w / 2, 250 + h}, {830 - w / 2, 250 + h}}, 1);
  }
  panel(p, 1304, 236, 1824, 900);
  fe_ref_rect(p, 1304, 236, 1824, 242, kBlue, kBlue2);
  texts.push_back({"IN YOUR GARAGE", 1344, 296, 17, kGrey, -1, 1, 0});
  const struct {
    const char *label, *value;
    float size;
  } stats[4] = {{"COLOR", "PEARL WHITE", 20}, {"DRIVETRAIN", "FR", 22}, {"POWER", "280 HP", 22},
                {"WEIGHT", "1230 lb", 22}};
  for (int i = 0; i < 4; ++i) {
    const float y = 450 + 52 * float(i), z = stats[i].size;
    texts.push_back({stats[i].label, 1344, y, 0.78f * z, kGrey, -1, 1, 0});
    texts.push_back({stats[i].value, 1784, y, z, kWhite, 1, 1, 0});
    p.rect(1344, y + 1.05f * z, 1784, y + 1.05f * z + 1.5f, 0x1cffffffu, 0x1cffffffu);
    p.skip_box(1344, y + 1.05f * z - 1, 1784, y + 1.05f * z + 3);
  }
  // The three choice cards from 660 every 70, DRIVE THIS CAR lit and lifted 12: the cards are the
  // canvas's; their labels are judged.
  p.skip_box(1320, 636, 1836, 880);
  texts.push_back({"DRIVE THIS CAR", 1412, 689, 22, kInk, -1, 1, 0});
  texts.push_back({"SPECIFICATIONS", 1400, 759, 22, kWhite, -1, 1, 0});
  texts.push_back({"ABOUT THE CAR", 1400, 829, 22, kWhite, -1, 1, 0});
  foot(p);
}

void collection_sheet(RefPicture& p, std::vector<Text>& texts) {
  ta_ref_under(p, 153);  // a veil of 0.6
  panel(p, 96, 236, 540, 900);
  fe_ref_rect(p, 96, 236, 540, 242, kBlue, kBlue2);
  texts.push_back({"CARS COLLECTED", 130, 276, 16, kGrey, -1, 1, 0});
  texts.push_back({"2", 130, 328, 54, kWhite, -1, 0, 2.5f});
  texts.push_back({"/ 10", 130 + width("2", 54, 0) + 14, 336, 26, kLight, -1, 1, 0});
  texts.push_back({"20%", 506, 328, 40, kOrange, 1, 0, 0});
  fe_ref_rrect(p, 130, 366, 506, 378, 6, 0x22ffffffu, 0x18ffffffu);
  fe_ref_rrect(p, 130, 366, 130 + 2 * 376.0f / 10, 378, 6, kBlue, kBlue2);
  // The groups: Japan (the cursor's) 1 of 6, the United Kingdom 1 of 2, the United States 0 of 2.
  const char* const name[3] = {"JAPAN", "UNITED KINGDOM", "UNITED STATES"};
  const char* const count[3] = {"1 / 6", "1 / 2", "0 / 2"};
  for (int g = 0; g < 3; ++g) {
    const float y = 432 + 52 * float(g);
    if (g == 0) fe_ref_rrect(p, 110, y - 24, 526, y + 24, 8, 0x3cff6e28u, 0x1eff6e28u);
    p.skip_box(126, y - 17, 174, y + 17);  // the flag (its own sheet below)
    texts.push_back({name[g], 186, y, 18, g == 0 ? kWhite : kLight, -1, 1, 0});
    texts.push_back({count[g], 506, y, 18, g == 0 ? kWhite : kGrey, 1, 1, 0});
  }
  p.rect(130, 594, 506, 596, 0x1effffffu, 0x1effffffu);
  p.skip_box(128, 592, 508, 598);
  // The cursor car 0: its light under a 376 x 177.3 picture.
  const float ph = 376 * 264.0f / 560;
  fe_ref_disc(p, 318, 794 - 0.1f * ph, 0.42f * 376, 0x16ffffffu, 0x00ffffffu);
  texts.push_back({"SKYLINE GT-R", 130, 828, fitted("SKYLINE GT-R", 30, 306, 0), kWhite, -1, 0, 2});
  texts.push_back({"V-spec II", 130, 864, fitted("V-spec II", 18, 306, 1), kLight, -1, 1, 0});
  // The line fitted to the room left of the figures and a gap of 12.
  const float owned_room = 506 - width("276 HP   2204 lb", 17, 1) - 12 - 130;
  texts.push_back({"IN YOUR GARAGE  x2", 130, 904, fitted("IN YOUR GARAGE  x2", 17, owned_room, 1), kGreen, -1, 1, 0});
  texts.push_back({"276 HP   2204 lb", 506, 904, 17, kLight, 1, 1, 0});
  // The grid: cards 296 x 177.6, rows 197.6; the Japanese header, its two
  // rows, the British header; the British row would end past 900.
  const float gx0 = 580, gx1 = 1824, w = 296, ch = 0.6f * w;
  auto header = [&](float y, const char* n, const char* c) {
    p.skip_box(gx0, y + 10, gx0 + 56, y + 50);
    texts.push_back({n, gx0 + 70, y + 30, 24, kWhite, -1, 0, 1.5f});
    texts.push_back({c, gx1, y + 30, 18, kGrey, 1, 1, 0});
    p.rect(gx0, y + 54, gx1, y + 56, 0x28ffffffu, 0x28ffffffu);
    p.skip_box(gx0 - 1, y + 53, gx1 + 1, y + 57);
  };
  header(236, "JAPAN", "1 / 6");
  for (int j = 0; j < 6; ++j) {
    const float x = gx0 + float(j % 4) * (w + 20), y = 298 + 197.6f * float(j / 4), bottom = y + ch;
    const bool have = j == 0;
    tile(p, x, y, x + w, bottom, j == 0, have ? kBlue : 0xff5c4c46u, have ? kBlue2 : 0xff382c28u);
    const float pw = w - 60, picture = pw * 264 / 560;
    fe_ref_disc(p, x + w / 2, y + 10 + picture - 0.1f * picture, 0.42f * pw, have ? 0x16ffffffu : 0x0affffffu,
                0x00ffffffu);
    texts.push_back({"SKYLINE GT-R", x + 18, bottom - 48, fitted("SKYLINE GT-R", 20, w - 36, 0), have ? kWhite : kGrey,
                     -1, 0, 0});
    texts.push_back({"V-spec II", x + 18, bottom - 21, fitted("V-spec II", 14, w - 80, 1), have ? kLight : 0xff766660u,
                     -1, 1, 0});
    if (have) {
      const float bx = x + w - 30, by = bottom - 28;
      fe_ref_disc(p, bx, by, 13, kGreen, 0xff509628u);
      p.skip_box(bx - 9, by - 8, bx + 10, by + 8);  // the tick
      texts.push_back({"x2", bx - 20, by, 14, kGreen, 1, 1, 0});
    }
  }
  header(693.2f, "UNITED KINGDOM", "1 / 2");
  // Lines remain below: the downward mark.
  fe_ref_quad(p, {1186, 910}, {1202, 922}, {1218, 910}, {1202, 916}, kLight, kLight, 0);
  foot(p);
}

// An event's panel from x0 to x1 at y0, large: its category, wrapped title,
// races, licence badge and line, rule and text. The badge's plate is left
// unjudged.
void event_panel_texts(RefPicture& p, std::vector<Text>& texts, const ta_race::Event& ev, float x0, float y0,
                       float x1) {
  const float m = x0 + 40, w = x1 - x0 - 80;
  texts.push_back({ev.category, m, y0 + 56, 17, kOrange, -1, 1, 0});
  float y = y0 + 124;
  for (const std::string& l : fe_wrap(ev.title, 54, w)) {
    texts.push_back({l, m, y, 54, kWhite, -1, 0, 3});
    y += 1.25f * 54;
  }
  texts.push_back({ev.races < 2 ? std::string("ONE RACE") : std::to_string(ev.races) + " RACES", m, y + 2, 22,
                   kLight, -1, 1, 0});
  const float yl = y + 78, b = 62;
  if (ev.licence < 0) {
    texts.push_back({"NO LICENSE NEEDED", m, yl, 0.42f * b, 0xff8cd246u, -1, 1, 0});
  } else {
    p.skip_box(m - 4, yl - 30, m + b + 4, yl + 30);  // the badge
    fe_ref_badge_texts(texts, ev.licence, m + 0.5f * b, yl, b, false);
    const char* const names[3] = {"B-CLASS LICENSE", "A-CLASS LICENSE", "INTERNATIONAL A-CLASS LICENSE"};
    const char* name = names[std::min(ev.licence, 2)];
    texts.push_back({name, m + 1.25f * b, yl, fitted(name, 0.36f * b, w - 1.25f * b, 1), kLight, -1, 1, 0});
  }
  float below = y + 136;
  for (const std::string& l : fe_wrap(ev.rule, 20, w)) {
    texts.push_back({l, m, below, 20, 0xff5ac4ffu, -1, 1, 0});
    below += 20 * 1.45f;
  }
  lines(texts, ev.text, m, below + 22, 23, w, 23 * 1.62f, kLight);
}

void icons_sheet(RefPicture& p, std::vector<Text>& texts) {
  const float x0 = 120, y0 = 160, x1 = 900, y1 = 1000;
  panel(p, x0, y0, x1, y1);
  fe_ref_rect(p, x0, y0, x1, y0 + 6, 0xff2824e2u, 0xff14108cu);
  event_panel_texts(p, texts, kWorldCup, x0, y0, x1);
  // The icons, 200 each. W: the kit's trophy; its engraving judged as text.
  const float z = 200;
  p.skip_box(icon_x(0) - 100, icon_y(0) - 100, icon_x(0) + 100, icon_y(0) + 100);
  texts.push_back({"W", icon_x(0), icon_y(0) - 0.2f * 172, 0.2f * 172, 0xff044278u, 0, 0, 0});
  // B: the United Kingdom (left, skipped: its crossed diagonals) against the United States.
  {
    const float cx = icon_x(1), cy = icon_y(1), e = 0.42f * z, fh = 0.62f * e;
    const float lx = cx - 0.48f * z, rx = cx + 0.06f * z, ty = cy - 0.1f * fh;
    p.skip_box(lx - 4, cy - 0.9f * fh - 4, lx + e + 4, cy + 0.1f * fh + 4);
    p.rect(rx - 2, ty - 2, rx + e + 2, ty + fh + 2, 0x78000000u, 0x78000000u);
    for (int k = 0; k < 7; ++k) {
      const uint32_t band = k % 2 ? 0xfff6f4f4u : 0xff281aceu;
      p.rect(rx, ty + float(k) * fh / 7, rx + e, ty + float(k + 1) * fh / 7, band, band);
    }
    p.rect(rx, ty, rx + 0.42f * e, ty + 4 * fh / 7, 0xff6e2814u, 0xff6e2814u);
    p.skip_box(rx - 1, ty - 3, rx + e + 3, ty + fh + 3);  // the stars and the stripes' seams
    p.skip_box(cx - 30, cy - 25, cx + 30, cy + 25);
    texts.push_back({"VS", cx, cy, 0.2f * z, kWhite, 0, 0, 0});
  }
  // F, 4, L, T: wheels, body, cabin; the shafts, engine, stripes and wing skipped.
  for (int i = 2; i <= 5; ++i) {
    const char kind = kIcons[i];
    const float cx = icon_x(i), cy = icon_y(i);
    const float d = 0.74f * z, wd = (kind == 'T' ? 0.374f : 0.34f) * z;
    const float bh = kind == 'L' ? 0.82f * d : d, bw = kind == 'L' ? 0.84f * wd : wd;
    const float mw = (kind == 'T' ? 0.11f : 0.09f) * z, len = 0.17f * z;
    for (int a = 0; a < 2; ++a) {
      const float axle = cy + (a == 0 ? -0.3f : 0.3f) * bh;
      const bool driven = kind == '4' || (kind == 'F' && a == 0);
      for (float side : {-1.0f, 1.0f}) {
        const float x = cx + side * (0.5f * bw + 0.25f * mw);
        const uint32_t c = driven ? kOrange : 0xff4c403cu;
        fe_ref_rrect(p, x - mw / 2, axle - len / 2, x + mw / 2, axle + len / 2, 0.3f * mw, c, c);
      }
    }
    fe_ref_rrect(p, cx - bw / 2, cy - bh / 2, cx + bw / 2, cy + bh / 2, 0.38f * bw, 0xffdccec8u, 0xffac9c96u);
    fe_ref_rrect(p, cx - 0.36f * bw, cy - 0.16f * bh, cx + 0.36f * bw, cy + 0.2f * bh, 0.2f * bw, 0xff1c1614u,
                 0xff1c1614u);
    p.rect(cx - 0.3f * bw, cy - 0.12f * bh, cx + 0.3f * bw, cy - 0.06f * bh, 0xffaa785au, 0xffaa785au);
    p.skip_box(cx - 0.3f * bw - 1, cy - 0.12f * bh - 1, cx + 0.3f * bw + 1, cy - 0.06f * bh + 1);
    if (kind == 'L') {
      texts.push_back({"kg", cx, cy + 0.33f * 0.82f * d, 0.12f * z, kInk, 0, 1, 0});
    } else {
      p.skip_box(cx - 0.22f * bw - 2, cy - 0.45f * bh, cx + 0.22f * bw + 2, cy - 0.25f * bh);  // the engine
      p.skip_box(cx - bw / 2 - 3, cy - 0.3f * bh - 4, cx + bw / 2 + 3, cy - 0.3f * bh + 4);   // the axles
      p.skip_box(cx - bw / 2 - 3, cy + 0.3f * bh - 4, cx + bw / 2 + 3, cy + 0.3f * bh + 4);
      p.skip_box(cx - 4, cy - 0.27f * bh, cx + 4, cy + 0.31f * bh);  // the propeller shaft
    }
    if (kind == 'T') p.skip_box(cx - 0.65f * bw, cy - 0.5f * bh, cx + 0.65f * bw, cy + 0.6f * d);
  }
  // M: the gauge's rim and face; the ticks, needle and hub skipped.
  {
    const float cx = icon_x(6), cy = icon_y(6), r = 0.42f * z;
    fe_ref_disc(p, cx, cy, r, 0xffdccec8u, 0xffac9c96u);
    fe_ref_disc(p, cx, cy, 0.88f * r, 0xff1e1614u, 0xff0f0b0au);
    p.skip_box(cx - 0.8f * r, cy - 0.8f * r, cx + 0.8f * r, cy + 0.8f * r);
    texts.push_back({"MEGA", cx, cy + 0.48f * r, 0.24f * r, kWhite, 0, 1, 0});
  }
}


// --- The race side's lists, the event page, race information and the card dialogs

constexpr uint32_t kRed = 0xff2824e2u, kRed2 = 0xff14108cu;
constexpr uint32_t kInUse = home_kit::kCareer + 24;

// The rail's four round buttons at the left edge.
void rail_links(std::vector<ta_page_test::KitLink>& l) {
  const char* rail[] = {"EXIT.HTM", "MAP.HTM", "RACE.HTM", "HOME.HTM"};
  for (int i = 0; i < 4; ++i) l.push_back({2, {40, uint16_t(100 + 60 * i), 20}, rail[i]});
}
// Four links in two rows of two, as the race menu and the TA LEAGUE list have them.
std::vector<ta_page_test::KitLink> four(const char* a, const char* b, const char* c, const char* d) {
  return {{1, {160, 100, 260, 160}, a}, {1, {300, 100, 400, 160}, b}, {1, {160, 180, 260, 240}, c},
          {1, {300, 180, 400, 240}, d}};
}
void red_panel(RefPicture& p, float x0, float x1, uint32_t bar = kRed, uint32_t bar2 = kRed2) {
  panel(p, x0, 236, x1, 900);
  fe_ref_rect(p, x0, 236, x1, 242, bar, bar2);
}
// A figure line: the label, the value right-aligned and the thin rule below.
void stat_line(RefPicture& p, std::vector<Text>& texts, float y, const char* label, const std::string& value,
               float z) {
  texts.push_back({label, 1180, y, 0.78f * z, kGrey, -1, 1, 0});
  texts.push_back({value, 1784, y, z, kWhite, 1, 1, 0});
  p.rect(1180, y + 1.05f * z, 1784, y + 1.05f * z + 1.5f, 0x1cffffffu, 0x1cffffffu);
  p.skip_box(1180, y + 1.05f * z - 1, 1784, y + 1.05f * z + 3);
}

void race_menu_sheet(RefPicture& p, std::vector<Text>& texts) {
  ta_ref_under(p, 89);  // a veil of 0.35
  texts.push_back({"Torvi Ancala Foundation: the races of TA mode", 96, 176, 22, kLight, -1, 1, 0});
  // The four kinds without the two-player link: two rows of cells 440 x 290, gaps 28, centred.
  const char* const caption[4] = {"TAF RECOGNIZED CHAMPIONSHIPS", "ONE-MAKE AND THEME SERIES", "BEAT THE RECORD",
                                  "NO LICENSE REQUIRED"};
  const char* const title[4] = {"TA LEAGUE", "SPECIAL EVENTS", "TIME TRIAL", "SPOT RACE"};
  for (int k = 0; k < 4; ++k) {
    const float x0 = k % 2 ? 1356 : 888, y0 = k / 2 ? 582 : 264, x1 = x0 + 440, y1 = y0 + 290, mid = (y0 + y1) / 2;
    tile(p, x0, y0, x1, y1, k == 2, kRed, kRed2);
    p.skip_box(x0 + 10, mid + 6 - 80, x0 + 170, mid + 6 + 80);  // the trophy, car, stopwatch and map
    const std::vector<std::string> cap = fe_wrap(caption[k], 15, x1 - x0 - 204);
    float y = mid + 4 - (46 + 22 * float(cap.size())) / 2 + 11;
    for (const std::string& l : cap) {
      texts.push_back({l, x0 + 180, y, 15, kOrange, -1, 1, 0});
      y += 22;
    }
    texts.push_back({title[k], x0 + 180, y + 24, fitted(title[k], 30, x1 - x0 - 204, 0), kWhite, -1, 0, 2.5f});
  }
  red_panel(p, 300, 820);
  texts.push_back({"BEAT THE RECORD", 340, 296, 17, kOrange, -1, 1, 0});
  texts.push_back({"TIME TRIAL", 340, 356, 42, kWhite, -1, 0, 3});
  lines(texts, "Alone on the course of your choice, against the clock.", 340, 430, 22, 440, 22 * 1.62f, kLight);
  texts.push_back({"YOUR CAR", 340, 790, 16, kGrey, -1, 1, 0});
  texts.push_back({"SKYLINE GT-R", 340, 836, fitted("SKYLINE GT-R", 28, 440, 0), kWhite, -1, 0, 2.5f});
  p.skip_box(0, 0, 300, 1080);  // the rail
  foot(p);
}

void league_sheet(RefPicture& p, std::vector<Text>& texts) {
  ta_ref_under(p, 102);  // a veil of 0.4
  texts.push_back({"TAF recognized championships", 96, 176, 22, kLight, -1, 1, 0});
  // Cells of 440 x 316 from 238, the second row from 582.
  const char* const title[4] = {"SUNDAY CUP", "CLUBMAN CUP", "TORVI ANCALA CUP", "TA WORLD CUP"};
  const char* const letter[4] = {"S", "C", "G", "W"};
  // The cups of kinds 4, 1, 2, 3 and their engravings; the licences B, A, A, international A.
  const uint32_t engrave[4] = {0xff0a0c68u, 0xff0e2a60u, 0xff64544eu, 0xff044278u};
  const int licence[4] = {0, 1, 1, 2};
  for (int k = 0; k < 4; ++k) {
    const float x0 = k % 2 ? 1356 : 888, y0 = k / 2 ? 582 : 238, x1 = x0 + 440, y1 = y0 + 316, cx = (x0 + x1) / 2;
    tile(p, x0, y0, x1, y1, false, kRed, kRed2);
    const float iy = y0 + 0.42f * 316;
    p.skip_box(cx - 110, iy - 110, cx + 110, iy + 110);      // the cup
    p.skip_box(x1 - 70, y0 + 14, x1 - 10, y0 + 74);          // the licence badge
    texts.push_back({title[k], cx, y1 - 40, fitted(title[k], 26, 400, 0), kWhite, 0, 0, 2});
    // The cup's letter engraved at a fifth of its size above its middle, with
    // its highlight a step right and down; the licence badge's letters.
    const float t = 0.86f * 200;
    texts.push_back({letter[k], cx, iy - 0.2f * t, 0.2f * t, engrave[k], 0, 0, 0, false});
    fe_ref_badge_texts(texts, licence[k], x1 - 40, y0 + 44, 50, false);
  }
  red_panel(p, 300, 820);  // empty: nothing selected
  p.skip_box(0, 0, 300, 1080);
  foot(p);
}

// The YOUR CAR box from (940, 750) to (1320, 900) of the car in use, home_kit.h's
// SKYLINE GT-R: 0 it may enter, 1 the FF rule refuses it as rear-driven, 2 none in use.
void your_car_box(RefPicture& p, std::vector<Text>& texts, int car) {
  const float x0 = 940, y0 = 750, x1 = 1320, y1 = 900;
  const bool ok = car == 0;
  const uint32_t c = ok ? 0xff78d250u : 0xff505affu, c2 = ok ? 0xff509628u : 0xff2228beu;
  panel(p, x0, y0, x1, y1);
  fe_ref_rect(p, x0, y0, x0 + 8, y1, c, c2);
  texts.push_back({"YOUR CAR", x0 + 36, y0 + 30, 15, kGrey, -1, 1, 0});
  const char* chip = car == 2 ? "NO CAR" : ok ? "ELIGIBLE" : "NOT ELIGIBLE";
  // The chip keeps 12 clear of "YOUR CAR", its text fitted to what is left.
  const float size = fitted(chip, 16, (x1 - 30) - (x0 + 36 + width("YOUR CAR", 15, 1) + 12) - 56, 1);
  const float cx = x1 - 30 - (56 + width(chip, size, 1));
  fe_ref_quad(p, {cx + 6, y0 + 16}, {x1 - 24, y0 + 16}, {x1 - 30, y0 + 46}, {cx, y0 + 46}, c, c2);
  p.skip_box(cx + 14, y0 + 20, cx + 38, y0 + 42);  // the tick or cross, strokes of 3
  texts.push_back({chip, cx + 42, y0 + 31, size, kWhite, -1, 1, 0});
  const float my = (y0 + y1) / 2;
  if (car == 2) {
    texts.push_back({"Buy a car at a dealer to race.", x0 + 36, my + 10, 20, kLight, -1, 1, 0});
    return;
  }
  const float ny = my + 4, x = x0 + 36 + 66;
  p.skip_box(x0 + 36 + 4, ny - 14, x0 + 36 + 48, ny + 30);  // the maker's logo: HD art
  texts.push_back({"SKYLINE GT-R", x, ny, fitted("SKYLINE GT-R", 26, x1 - 30 - x, 0), kWhite, -1, 0, 1.5f});
  const std::string line = ok ? "V-spec II" : "FR  /  FF cars only";
  texts.push_back({line, x, ny + 30, fitted(line, 17, x1 - 30 - x, 1), ok ? kLight : 0xffa0aaffu, -1, 1, 0});
}

// The FF CHALLENGE's page: `lit` the ENTRY block under the cursor, else RACE INFO.
void event_sheet(RefPicture& p, std::vector<Text>& texts, bool lit, bool eligible, int car) {
  ta_ref_under(p, 76);  // a veil of 0.3
  red_panel(p, 300, 900);
  p.skip_box(304, 244, 896, 896);          // the event's panel texts and badge
  event_panel_texts(p, texts, kFfChallenge, 300, 236, 900);
  p.skip_box(1120 - 160, 483 - 170, 1120 + 160, 483 + 170);  // the front-drive car
  if (lit) fe_ref_rrect(p, 1358, 226, 1834, 770, 28, glow_alpha() << 24 | 0x1c70ffu, 0x141c70ffu);
  fe_ref_rrect(p, 1368, 236, 1824, 760, 20, lit ? kOrange : kPanel, lit ? kOrange2 : kPanel2);
  const float cx = 1596, cy = 448;
  fe_ref_disc(p, cx, cy, 104, lit ? 0x3cffffffu : 0x18ffffffu, lit ? 0x14ffffffu : 0x08ffffffu);
  const uint32_t a = lit ? kWhite : kLight, b = lit ? 0xff082882u : 0xff1e1614u;
  for (int row = 0; row < 3; ++row)
    for (int j = 0; j < 4; ++j) {
      const bool use_b = row == 1 ? j % 2 == 0 : j % 2 == 1;
      const float x = cx - 52 + 26 * float(j), y = cy - 39 + 26 * float(row);
      fe_ref_rect(p, x, y, x + 26, y + 26, use_b ? b : a, use_b ? b : a);
    }
  p.skip_box(cx - 60, cy - 47, cx - 52, cy + 93);  // the pole
  texts.push_back({"ENTRY", cx, cy + 170, 46, a, 0, 0, 3});
  texts.push_back({eligible ? "Enter the series" : "Choose a car that can enter", cx, cy + 222, 20,
                   lit ? 0xffdcecffu : kGrey, 0, 1, 0});
  p.skip_box(1340, 764, 1870, 920);  // the RACE INFO card and its glow, the canvas's
  texts.push_back({"RACE INFO", 1432, 833, 26, lit ? kWhite : kInk, -1, 0, 0});
  texts.push_back({"Courses and prizes", 1434, 867, 16, lit ? kGrey : 0xff4c403cu, -1, 1, 0});
  your_car_box(p, texts, car);
  p.skip_box(0, 0, 300, 1080);
  foot(p);
}

void race_info_sheet(RefPicture& p, std::vector<Text>& texts) {
  ta_ref_under(p, 127);  // a veil of 0.5
  red_panel(p, 300, 1100);
  texts.push_back({"COURSES", 340, 286, 17, kOrange, -1, 1, 0});
  // Two courses in rows of 150.
  const char* const label[2] = {"TRIAL MOUNTAIN", "GRAND VALLEY SPEEDWAY REVERSE"};
  for (int k = 0; k < 2; ++k) {
    const float y = 320 + 150 * float(k), mid = y + 75;
    fe_ref_disc(p, 370, mid, 26, kRed, kRed2);
    p.skip_box(356, mid - 16, 384, mid + 16);  // its number: a digit too thin for the ink count of a system face
    texts.push_back({std::to_string(k + 1), 370, mid, 26, kWhite, 0, 0, 0, false});
    texts.push_back({label[k], 420, mid, fitted(label[k], 26, 620 - 240, 1), kWhite, -1, 1, 0});
    p.skip_box(1060 - 240 - 4, y, 1064, y + 150);  // the course's outline
  }
  p.rect(340, 469, 1060, 470, 0x18ffffffu, 0x18ffffffu);  // the rule under the first only
  p.skip_box(338, 467, 1062, 472);
  red_panel(p, 1140, 1824, kOrange, kOrange2);
  texts.push_back({"PRIZE MONEY", 1180, 286, 17, kOrange, -1, 1, 0});
  stat_line(p, texts, 346, "P.P. BONUS", "3,000 Cr.", 26);
  texts.push_back({"EACH RACE", 1180, 426, 17, kGrey, -1, 1, 0});
  stat_line(p, texts, 470, "1ST", "10,000 Cr.", 24);
  stat_line(p, texts, 518, "2ND", "5,000 Cr.", 24);
  p.skip_box(0, 0, 300, 1080);
  foot(p);
}

// A dialog's panel and its message lines (and note) below the picture.
void dialog(RefPicture& p, std::vector<Text>& texts, const char* message, const char* note) {
  ta_ref_under(p, 153);  // a veil of 0.6
  panel(p, 360, 236, 1560, 900);
  fe_ref_rect(p, 360, 236, 1560, 242, kBlue, kBlue2);
  float y = 626;
  for (const std::string& l : fe_wrap(message, 34, 1000)) {
    texts.push_back({l, 960, y, 34, kWhite, 0, 0, 2});
    y += 48;
  }
  foot(p);
  if (!note) return;
  y += 6;
  for (const std::string& l : fe_wrap(note, 22, 1000)) {
    texts.push_back({l, 960, y, 22, kLight, 0, 1, 0});
    y += 34;
  }
}
// The two card slots, slot 1 lit (and glowing for the card choice).
void two_slots(RefPicture& p, std::vector<Text>& texts, bool glow) {
  if (glow) {
    const uint32_t a = uint32_t(int((std::sin(double(kFrame) / 60 * 4) * 0.5 + 0.5) * 50 + 40));
    fe_ref_rrect(p, 700, 294.4f, 880, 577.6f, 18, a << 24 | 0x1c70ffu, 0x0a1c70ffu);
  }
  p.skip_box(648, 264, 932, 548);   // card 1 and its halo
  p.skip_box(1056, 312, 1204, 500);  // card 2, dimmed
  // Each card's slot character at (cx, 406 - 0.095 x 180), 0.2 of its size
  // (in the skipped boxes: read in the list only).
  texts.push_back({"1", 790, 406 - 0.095f * 180, 0.2f * 180, 0xffffaa78u, 0, 0, 0, false});
  texts.push_back({"2", 1130, 406 - 0.095f * 180, 0.2f * 180, 0x50ffaa78u, 0, 0, 0, false});
  texts.push_back({"MEMORY CARD 1", 790, 530, 18, kWhite, 0, 1, 0});
  texts.push_back({"MEMORY CARD 2", 1130, 530, 18, kGrey, 0, 1, 0});
  texts.push_back({"NO CARD", 1130, 558, 15, kGrey, 0, 1, 0});
}
// The choice row of two cards about 960 from 780 to 850, `marked` in ink.
void two_choices(RefPicture& p, std::vector<Text>& texts, const char* a, const char* b, int marked) {
  p.skip_box(630, 756, 1320, 872);  // the cards and their glow, the canvas's
  texts.push_back({a, 808, 815, 26, marked == 0 ? kInk : kWhite, 0, 1, 0});
  texts.push_back({b, 1128, 815, 26, marked == 1 ? kInk : kWhite, 0, 1, 0});
}


// The garage page without a car: the list panel with its count and sort
// bar, the empty text, the car panel without a car.
void sort_bar(RefPicture& p, std::vector<Text>& texts, float x, float right, float y) {
  texts.push_back({"SORT", x, y, 15, kGrey, -1, 1, 0});
  const float c0 = x + width("SORT", 15, 1) + 18, c1 = c0 + 60 + width("RECENTLY USED", 19, 1);
  fe_ref_quad(p, {c0 + 6, y - 18}, {c1 + 6, y - 18}, {c1, y + 18}, {c0, y + 18}, 0x5aff6e28u, 0x5aaa3c14u);
  texts.push_back({"RECENTLY USED", c0 + 30, y, 19, kWhite, -1, 1, 0});
  p.skip_box(right - 40 - 36, y - 20, right - 40 + 36, y + 20);  // the shoulder-pair glyph, the kit's
  texts.push_back({"L1 R1", right - 40, y, 0.62f * 17, kLight, 0, 1, 0, false});  // in its pill, radius 17
}
// The garage page's list panel under the veil: YOUR CARS, the count, the sort bar.
void garage_head(RefPicture& p, std::vector<Text>& texts, const std::string& count) {
  ta_ref_under(p, 140);  // a veil of 0.55
  panel(p, 300, 236, 1200, 900);
  fe_ref_rect(p, 300, 236, 1200, 242, kBlue, kBlue2);
  texts.push_back({"YOUR CARS", 340, 276, 16, kGrey, -1, 1, 0});
  texts.push_back({count, 340 + width("YOUR CARS", 16, 1) + 20, 276, 16, kLight, -1, 1, 0});
  sort_bar(p, texts, 630, 1180, 276);
}
void garage_empty_sheet(RefPicture& p, std::vector<Text>& texts) {
  garage_head(p, texts, "0 / 100");
  texts.push_back({"No cars yet: buy one at a dealer.", 340, 366, 24, kLight, -1, 1, 0});
  panel(p, 1240, 236, 1824, 900);
  fe_ref_rect(p, 1240, 236, 1824, 242, kBlue, kBlue2);
  p.skip_box(0, 0, 300, 1080);
  foot(p);
}
// A car list's row `i` from `top` at (x0, y0)-(x1, ...) as the rows' rules
// place it: the card (shifted 14 when it is the cursor's), the logo (the
// art's), the name, the second line and, for the car in use, the IN USE badge.
void garage_row(RefPicture& p, std::vector<Text>& texts, int row, float x0, float y0, float x1, bool sel, bool lit,
                bool in_use) {
  const float y = y0 + 58 * float(row), cy = y + 27, left = x0 + (sel ? 14 : 0);
  fe_ref_card(p, left, y, x1, y + 54, lit, false, kBlue);
  const float g = left + 50 + 46;  // past the maker's logo
  p.skip_box(g - 46 + 16 - 16, cy - 16, g - 46 + 16 + 16, cy + 16);
  float right = x1 - 30;
  if (in_use) {
    const float bw = width("IN USE", 14, 1) + 20, b1 = x1 - 30, b0 = b1 - bw;
    fe_ref_quad(p, {b0 + 5, cy - 13}, {b1 + 5, cy - 13}, {b1, cy + 13}, {b0, cy + 13}, kBlue, kBlue2);
    texts.push_back({"IN USE", (b0 + b1) / 2 + 2, cy, 14, kWhite, 0, 1, 0});
    right = b0 - 14;
  }
  const float r = right - g, nw = width("SKYLINE GT-R", 22, 1);
  ASSERT_GE(0.72f * r, width("SKYLINE GT-R", 22, 0));  // the name keeps its size
  texts.push_back({"SKYLINE GT-R", g, cy, 22, lit ? kInk : kWhite, -1, 1, 0});
  const float room = std::max(r - nw - 12, 10.0f);
  texts.push_back({"V-spec II", g + nw + 12, cy + 1, fitted("V-spec II", 16, room, 1), lit ? 0xff4c403cu : kGrey, -1,
                   1, 0});
}
// The car panel of a SKYLINE GT-R (V-spec II) with the stats' five values:
// its light, the picture 264/560 as high as the panel less 80 is wide, 30
// below the top (the art's when the store has it; else its frame, plain in
// the panel's face colour, opaque), the logo (the art's), the names and the
// stats. Gives the stats' first line.
float car_panel_sheet(RefPicture& p, std::vector<Text>& texts, float x0, float y0, float x1, float y1, bool bright,
                      bool picture, const std::array<const char*, 5>& values) {
  const float w = x1 - x0 - 80, h = 264 * w / 560, top = y0 + 30, y = top + h + 30, b = y + 96;
  p.shape({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, bright ? 0xf816100eu : kPanel, bright ? 0xfc0a0706u : kPanel2,
          1.5f);
  fe_ref_rect(p, x0, y0, x1, y0 + 6, kBlue, kBlue2);
  fe_ref_disc(p, (x0 + x1) / 2, top + 0.9f * h, 0.42f * w, 0x16ffffffu, 0x00ffffffu);
  if (picture) p.skip_box(x0 + 40, top, x0 + 40 + w, top + h);
  else fe_ref_rect(p, x0 + 40, top, x0 + 40 + w, top + h, 0xff16100eu, 0xff16100eu);
  p.skip_box(x1 - 70 - 30, y + 14 - 30, x1 - 70 + 30, y + 14 + 30);
  texts.push_back({"SKYLINE GT-R", x0 + 40, y, fitted("SKYLINE GT-R", 32, w - 100, 0), kWhite, -1, 0, 2});
  texts.push_back({"V-spec II", x0 + 40, y + 40, fitted("V-spec II", 20, w - 100, 1), kLight, -1, 1, 0});
  const char* const labels[5] = {"MANUFACTURER", "COUNTRY", "POWERTRAIN", "POWER", "WEIGHT"};
  for (int i = 0; i < 5; ++i) {
    const float sy = b + 44 * float(i);
    texts.push_back({labels[i], x0 + 40, sy, 0.78f * 20, kGrey, -1, 1, 0});
    texts.push_back({values[size_t(i)], x1 - 40, sy, 20, kWhite, 1, 1, 0});
    p.rect(x0 + 40, sy + 21, x1 - 40, sy + 22.5f, 0x1cffffffu, 0x1cffffffu);
    p.skip_box(x0 + 40, sy + 20, x1 - 40, sy + 24);
  }
  return b;
}
// The garage page of 20 cars in recent order, slot 4 (car 4, a Nissan) in
// use and first, then the later slot first: nine rows of 54 every 58 from
// 320 (k = floor((876 - 320 + 4) / 58)), the first lit; the down chevron;
// the car panel of car 4: 280 PS and 1,250 kg, front-engined rear drive.
void garage_full_sheet(RefPicture& p, std::vector<Text>& texts) {
  garage_head(p, texts, "20 / 100");
  for (int i = 0; i < 9; ++i) garage_row(p, texts, i, 320, 320, 1180, i == 0, i == 0, i == 0);
  fe_ref_quad(p, {734, 890}, {750, 902}, {766, 890}, {750, 896}, kLight, kLight, 0);
  // Car 4 (ncare) has no picture in the store.
  const float b =
      car_panel_sheet(p, texts, 1240, 236, 1824, 900, false, false, {"NISSAN", "JAPAN", "FR", "276 HP", "2,755 lb"});
  texts.push_back({"The car you drive now", 1280, std::min(b + 236, 864.0f), 19, 0xffffaa78u, -1, 1, 0});
  p.skip_box(0, 0, 300, 1080);
  foot(p);
}
// The FF event's pick over the dimming: the panel, GARAGE, the count, the
// rule (given back) and the sort bar.
std::string pick_head(RefPicture& p, std::vector<Text>& texts, const std::string& count) {
  p.rect(0, 0, 1920, 1080, 0xd7000000u, 0xeb000000u);
  p.shape({{220, 190}, {1180, 190}, {1180, 920}, {220, 920}}, 0xf616100eu, 0xfa0a0706u, 1.5f);
  fe_ref_rect(p, 220, 190, 1180, 196, kBlue, kBlue2);
  texts.push_back({"GARAGE", 260, 242, 34, kWhite, -1, 0, 2});
  texts.push_back({count, 260, 286, 16, kOrange, -1, 1, 0});
  const std::string rule = "Front-engine, front-wheel drive (FF) cars only";
  texts.push_back({rule, 260 + width(count, 16, 1) + 24, 286, 16, kLight, -1, 1, 0});
  sort_bar(p, texts, 710, 1160, 242);
  return rule;
}
// The pick of the FF event over slots 0 and 1 (car 0, front-driven, 280 PS,
// 1,000 kg) and slot 2 in use (car 6, rear-driven): two rows from 330, the
// later slot first and lit, no chevron, the bright panel of slot 1's car.
void pick_some_sheet(RefPicture& p, std::vector<Text>& texts) {
  pick_head(p, texts, "2 CARS CAN ENTER");
  for (int i = 0; i < 2; ++i) garage_row(p, texts, i, 240, 330, 1160, i == 0, i == 0, false);
  // Car 0 (tcara) has its picture in the store.
  car_panel_sheet(p, texts, 1210, 190, 1800, 920, true, true, {"TOYOTA", "JAPAN", "FF", "276 HP", "2,204 lb"});
  foot(p);
}
// The pick over nothing: the dimming, the panel, the count and the rule,
// the sort bar and the refusal's lines.
void pick_none_sheet(RefPicture& p, std::vector<Text>& texts) {
  const std::string rule = pick_head(p, texts, "0 CARS CAN ENTER");
  lines(texts, "None of your cars can enter this event. Buy one that can at a dealer: " + rule + ".", 260, 380, 24,
        880, 38, kLight);
  foot(p);
}
// The offer over nothing: the dimming, the panel, the car's name, the two
// course tiles (the first chosen, glowing) and the note.
void test_drive_sheet(RefPicture& p, std::vector<Text>& texts) {
  p.rect(0, 0, 1920, 1080, 0xd7000000u, 0xeb000000u);
  p.shape({{360, 230}, {1560, 230}, {1560, 880}, {360, 880}}, 0xf616100eu, 0xfa0a0706u, 1.5f);
  fe_ref_rect(p, 360, 230, 1560, 236, kOrange, kOrange2);
  texts.push_back({"TEST DRIVE", 400, 282, 17, kOrange, -1, 1, 0});
  texts.push_back({"SKYLINE GT-R", 400, 330, fitted("SKYLINE GT-R", 36, 1120, 0), kWhite, -1, 0, 2});
  texts.push_back({"Choose a course: a time trial in this car, alone on the track.", 400, 380, 20, kLight, -1, 1, 0});
  const char* const names[2] = {"GRAND VALLEY EAST", "TEST COURSE"};
  for (int i = 0; i < 2; ++i) {
    const float x = 400 + 580 * float(i), x1 = x + 540;
    if (i == 0) {
      fe_ref_rrect(p, x - 10, 410, x1 + 10, 780, 22, glow_alpha() << 24 | 0x1c70ffu, 0x101c70ffu);
      fe_ref_rrect(p, x - 3, 417, x1 + 3, 773, 17, kOrange, kOrange2);
    }
    fe_ref_rrect(p, x, 420, x1, 770, 14, i == 0 ? 0xf8261d1au : kPanel, i == 0 ? 0xfa100b0au : kPanel2);
    p.skip_box(x + 26, 440, x1 - 26, 694);  // the course map: the map picture's own test
    texts.push_back({names[i], x + 270, 726, 24, i == 0 ? kWhite : kLight, 0, 1, 0});
  }
  texts.push_back({"Nothing is kept: no record, no day goes by, the car goes back to the dealer.", 960, 830, 18, kGrey,
                   0, 1, 0});
  foot(p);
}
}  // namespace

std::vector<FeOp> ta_race_picture_ops(RaceSheet sheet) {
  career();
  std::vector<FeOp> ops;
  switch (sheet) {
    case RaceSheet::kHome:
      ta_page_test::plant_home(ta_page_test::kHomeTrade);
      ops = built();
      break;
    case RaceSheet::kGarageCar:
      // No garage car shown (the game's cell past the garage): the page shows the game's figures.
      sh(kShownGarageCar, 0xffff);
      ta_page_test::plant_page("GARAGE-CAR.HTM", {"CARINFO_CHANGE", "CARINFO_SPEC", "CARINFO_MORE", "EXIT.HTM"}, 0);
      ops = built({{"Pearl White", 300, 60, 380, 70, 10, 0},
                   {"DRIVETRAIN", 300, 200, 360, 210, 10, 0},
                   {"F R", 370, 200, 390, 210, 10, 0},
                   {"2 8 0 HP", 300, 230, 360, 240, 10, 0},
                   {"1 2 3 0 lb", 300, 260, 360, 270, 10, 0}});
      break;
    case RaceSheet::kCollection:
      collection_table();
      ta_page_test::plant_home(ta_page_test::kHomeTrade);
      ta_race::g_coll.open = true;
      ops = built();
      break;
    case RaceSheet::kRaceMenu: {
      std::vector<ta_page_test::KitLink> l = four("TAF-TA.HTM", "TAF-SPECIAL.HTM", "TAF-TT.HTM", "TAF-SPOT.HTM");
      l.push_back({1, {160, 260, 400, 300}, "VS"});
      rail_links(l);
      l.push_back({1, {200, 400, 300, 420}, "NEWS.HTM"});
      ta_page_test::plant_links("TAF.HTM", l, 2);
      ops = built();
      break;
    }
    case RaceSheet::kLeague: {
      std::vector<ta_page_test::KitLink> l = four("TAF-TA-S.HTM", "TAF-TA-C.HTM", "TAF-TA-G.HTM", "TAF-TA-W.HTM");
      rail_links(l);
      l.push_back({1, {200, 400, 300, 420}, "NEWS.HTM"});
      ta_page_test::plant_links("TAF-TA.HTM", l, 4);
      ops = built();
      break;
    }
    case RaceSheet::kEventEntry:
    case RaceSheet::kEventRefused:
    case RaceSheet::kEventNoCar:
      if (sheet == RaceSheet::kEventNoCar) sh(kInUse, 0xffff);
      // The FF rule takes car 3 as a front-drive car and refuses it as a rear-drive one.
      sb(record(3) + kCatalogueDrive, sheet == RaceSheet::kEventEntry ? 1 : 0);
      ta_page_test::plant_links("TAF-SPECIAL-FF.HTM",
                                {{1, {400, 100, 500, 160}, "CHAMP_SFF"},
                                 {1, {400, 200, 500, 260}, "RACE_INFO"},
                                 {2, {40, 100, 20}, "EXIT.HTM"}},
                                sheet == RaceSheet::kEventRefused ? 1 : 0);
      ops = built();
      break;
    case RaceSheet::kRaceInfo: {
      std::vector<ta_page_test::KitLink> l;
      rail_links(l);
      l.push_back({1, {200, 400, 300, 420}, "NEWS.HTM"});
      ta_page_test::plant_links("RACE-INFO.HTM", l, 0);
      ops = built({{"1 TRIAL MOUNTAIN", 40, 145, 200, 155, 10, 0},
                   {"2 GRAND VALLEY SPEEDWAY II", 40, 165, 300, 175, 10, 0},
                   {"P.P. BONUS", 330, 200, 420, 210, 10, 0},
                   {"3000", 340, 215, 380, 225, 10, 0},
                   {"RACE BONUS", 330, 285, 430, 295, 10, 0},
                   {"1st", 330, 305, 350, 315, 10, 0},
                   {"10,000 Cr.", 400, 305, 460, 315, 10, 0},  // 50 beside its label, past the capture's join
                   {"2nd", 330, 325, 350, 335, 10, 0},
                   {"5000 Cr.", 500, 325, 560, 335, 10, 0}});
      break;
    }
    case RaceSheet::kCardChoose:
      sh(kCardSlot, 0);
      ta_page_test::plant_page("SAVE.HTM", {"BACK.HTM"}, 0);
      ops = built();
      break;
    case RaceSheet::kCardYesNo:
      sh(kCardCursor, 1);
      sh(0x8009ace6, 0);  // the card's last answer, which the choice does not follow
      ta_page_test::plant_page("SAVE-CONFIRM.HTM", {"BACK.HTM"}, 0);
      ops = built();
      break;
    case RaceSheet::kCardLinks:
      sh(kTradeRecord + kTradeCursor, 1);
      ta_page_test::plant_page("TRADE-MONEY.HTM", {"OK", "CANCEL"}, 0);
      ops = built();
      break;
    case RaceSheet::kGarageEmpty:
      sh(kCount, 0);
      ta_page_test::plant_page("GARAGE.HTM", {"EXIT.HTM", "LIST_GARAGE", "MAP.HTM", "RACE.HTM", "HOME.HTM", "B.HTM"},
                               1);
      ops = built();
      break;
    case RaceSheet::kGarageFull: {
      // Slot k holds catalogue car k % 10; slot 4 in use; nothing used recently.
      collection_table();
      sh(record(4) + kCataloguePower, 280);
      sh(record(4) + kCatalogueWeight, 1250);
      sb(record(4) + kCatalogueDrive, 0);
      sh(kCount, 20);
      for (uint32_t k = 0; k < 20; ++k) sh(kGarage + kGarageCarSize * k, k % 10);
      sh(kCurrentCar, 4);
      ta_garage::reset();
      ta_garage::g_recent_loaded = true;
      ta_page_test::plant_page("GARAGE.HTM", {"EXIT.HTM", "LIST_GARAGE", "MAP.HTM", "RACE.HTM", "HOME.HTM", "B.HTM"},
                               1);
      ops = built();
      ta_garage::reset();
      break;
    }
    case RaceSheet::kPickSome:
      // Slots 0 and 1 hold car 0, now front-driven; slot 2, in use, car 6, rear-driven.
      collection_table();
      sb(record(0) + kCatalogueDrive, 1);
      sb(record(6) + kCatalogueDrive, 0);
      sh(kCurrentCar, 2);
      [[fallthrough]];
    case RaceSheet::kPickNone: {
      // Without the pick's own garage, the career's one car, rear-driven, may not enter the FF event.
      ta_garage::reset();
      ta_garage::g_recent_loaded = true;
      ta_garage::g_pick.open = true;
      ta_garage::g_pick.link = "CHAMP_SFF";
      g_cpu.cycles = kFrame * kFrameCycles;
      FeCanvas c(ops, kFePictureW, kFePictureH);
      ta_event_pick_draw(c);
      ta_garage::reset();
      break;
    }
    case RaceSheet::kTestDrive: {
      // The dealer's new-car page of the SKYLINE GT-R, read anew.
      ta_garage::reset();
      ta_dealer::reset();
      sh(kShownCar + kCarNodeCar, 3);
      ta_page_test::plant_page("NISSAN-NEW-INFO.HTM",
                               {"A.HTM", "B.HTM", "C.HTM", "D.HTM", "E.HTM", "EXIT", "MAP", "RACE", "HOME", "SPARE"});
      ta_garage::g_td.state = 1;
      g_cpu.cycles = kFrame * kFrameCycles;
      FeCanvas c(ops, kFePictureW, kFePictureH);
      ta_testdrive_draw(c);
      ta_garage::reset();
      ta_dealer::reset();
      break;
    }
    case RaceSheet::kEventIcons: {
      g_cpu.cycles = kFrame * kFrameCycles;
      FeCanvas c(ops, kFePictureW, kFePictureH);
      ta_race::event_panel(c, kWorldCup, 120, 160, 900, 1000, true);
      for (int i = 0; i < 7; ++i) {
        ta_race::Event ev = kWorldCup;
        ev.icon = kIcons[i];
        ta_race::event_icon(c, ev, icon_x(i), icon_y(i), 200, false);
      }
      break;
    }
  }
  // No page left for the next test's frame build: a dialog page is drawn whatever its items.
  ta_page_test::plant_page("NONE.HTM", {}, 0);
  ta_race::reset();
  return ops;
}

std::vector<std::string> ta_race_picture_images(RaceSheet sheet) {
  switch (sheet) {
    case RaceSheet::kHome: return {"logo_nissan"};  // the header's and the banner's logo
    case RaceSheet::kGarageCar:
    case RaceSheet::kRaceMenu:
    case RaceSheet::kLeague:
    case RaceSheet::kEventEntry:
    case RaceSheet::kRaceInfo:
    case RaceSheet::kCardChoose: return {"logo_nissan"};  // the header's
    case RaceSheet::kCollection: return {"car_tcara", "car_covered", "logo_toyota"};
    case RaceSheet::kGarageFull: return {"car_ncare"};  // asked for, not there: the plain frame
    case RaceSheet::kPickSome: return {"car_tcara"};
    default: return {};
  }
}

void ta_race_picture_check(RaceSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem,
                           bool game_picture) {
  std::vector<Text> texts;
  RefPicture want(kFePictureW, kFePictureH);
  size_t least = size_t(kFePictureW) * kFePictureH * 2 / 5;
  // The lists' pictograms, maps and cards and the event page's panel (the icons sheet's) are left out.
  if (sheet >= RaceSheet::kRaceMenu) least = size_t(kFePictureW) * kFePictureH / 4;
  switch (sheet) {
    case RaceSheet::kHome: home_sheet(want, texts); break;
    case RaceSheet::kGarageCar: garage_car_sheet(want, texts, game_picture); break;
    case RaceSheet::kCollection: collection_sheet(want, texts); break;
    case RaceSheet::kRaceMenu: race_menu_sheet(want, texts); break;
    case RaceSheet::kLeague: league_sheet(want, texts); break;
    case RaceSheet::kEventEntry: event_sheet(want, texts, true, true, 0); break;
    case RaceSheet::kEventRefused: event_sheet(want, texts, false, false, 1); break;
    case RaceSheet::kEventNoCar: event_sheet(want, texts, true, true, 2); break;
    case RaceSheet::kRaceInfo: race_info_sheet(want, texts); break;
    case RaceSheet::kCardChoose:
      dialog(want, texts, "Choose the memory card to save to.", nullptr);
      two_slots(want, texts, true);
      break;
    case RaceSheet::kCardYesNo:
      dialog(want, texts, "Do you want to save?", "Your garage, credits and licenses are saved to the memory card.");
      two_slots(want, texts, false);
      two_choices(want, texts, "YES", "NO", 1);
      break;
    case RaceSheet::kCardLinks:
      dialog(want, texts, "You don't have enough money.", nullptr);
      fe_ref_disc(want, 960, 406, 96, 0xff3cc8ffu, 0xff0a82c8u);
      fe_ref_disc(want, 960, 406, 78, 0xff1eaaecu, 0xff5ad2ffu);
      texts.push_back({"Cr.", 960, 406, 58, 0xff004678u, 0, 0, 0});
      two_choices(want, texts, "OK", "CANCEL", 1);
      break;
    case RaceSheet::kGarageEmpty: garage_empty_sheet(want, texts); break;
    case RaceSheet::kPickNone: pick_none_sheet(want, texts); break;
    case RaceSheet::kTestDrive: test_drive_sheet(want, texts); break;
    case RaceSheet::kGarageFull: garage_full_sheet(want, texts); break;
    case RaceSheet::kPickSome: pick_some_sheet(want, texts); break;
    case RaceSheet::kEventIcons:
      icons_sheet(want, texts);
      least = size_t(kFePictureW) * kFePictureH * 3 / 4;
      break;
  }
  // The chrome's texts: each page's header, the career's credits, day and car
  // (home_kit's 1,234,567 on day 42 in the SKYLINE GT-R), the footer; the car
  // pick and the test-drive offer stand alone, under the canvas's own title.
  using Prompts = std::vector<std::pair<int, std::string>>;
  const Prompts kEnter = {{3, "Move"}, {0, "Enter"}, {1, "Back"}};
  const Prompts kGarage = {{2, "Choose"}, {0, "Look at the car"}, {6, "Sort"}, {1, "Back"}};
  struct Chrome {
    const char *label, *title;
    Prompts prompts;
  };
  const Chrome kChrome[] = {
      {"SIMULATION MODE  /  MY HOME", "MY HOME", kEnter},
      {"SIMULATION MODE  /  MY HOME  /  GARAGE", "GARAGE", {{3, "Choose"}, {0, "Select"}, {1, "Back"}}},
      {"SIMULATION MODE  /  MY HOME", "COLLECTION", {{3, "Move"}, {1, "Back"}}},
      {nullptr, nullptr, {}},
      {"SIMULATION MODE  /  GO RACE", "GO RACE", kEnter},
      {"SIMULATION MODE  /  GO RACE", "TA LEAGUE", kEnter},
      {"SIMULATION MODE  /  GO RACE  /  SPECIAL EVENT", "FF CHALLENGE",
       {{3, "Move"}, {0, "Select"}, {5, "Change car"}, {1, "Back"}}},
      {"SIMULATION MODE  /  GO RACE  /  SPECIAL EVENT", "FF CHALLENGE",
       {{3, "Move"}, {0, "Select"}, {5, "Change car"}, {1, "Back"}}},
      {"SIMULATION MODE  /  GO RACE  /  SPECIAL EVENT", "FF CHALLENGE", {{3, "Move"}, {0, "Select"}, {1, "Back"}}},
      {"SIMULATION MODE  /  GO RACE  /  RACE INFO", "RACE INFO", {{1, "Back"}}},
      {"SIMULATION MODE  /  MY HOME  /  LOAD & SAVE", "SAVE", {{2, "Choose"}, {0, "OK"}, {1, "Back"}}},
      {"SIMULATION MODE  /  MY HOME  /  LOAD & SAVE", "SAVE", {{2, "Choose"}, {0, "OK"}}},
      {"SIMULATION MODE  /  MY HOME  /  TRADE", "TRADE", {{2, "Choose"}, {0, "OK"}}},
      {"SIMULATION MODE  /  MY HOME", "GARAGE", kGarage},
      {nullptr, nullptr, {{1, "Back"}}},
      {nullptr, nullptr, {{2, "Choose"}, {0, "Drive"}, {1, "Cancel"}}},
      {"SIMULATION MODE  /  MY HOME", "GARAGE", kGarage},
      {nullptr, nullptr, {{2, "Choose"}, {0, "Drive this car"}, {6, "Sort"}, {1, "Back"}}},
  };
  static_assert(sizeof kChrome / sizeof kChrome[0] == size_t(RaceSheet::kPickSome) + 1);
  const Chrome& ch = kChrome[int(sheet)];
  if (ch.label) {
    fe_ref_header_texts(texts, ch.label, ch.title);
    const bool no_car = sheet == RaceSheet::kGarageEmpty || sheet == RaceSheet::kEventNoCar;
    fe_ref_status_texts(texts, "1,234,567 Cr.", "42", no_car ? "" : "SKYLINE GT-R");
  }
  if (!ch.prompts.empty())
    fe_ref_footer_texts(texts, ch.prompts, ch.label ? "TORVI ANCALA  SIMULATION" : "TORVI ANCALA  ARCADE");
  // The race information's cursor is on the rail's EXIT: its caption tag, 30
  // right of the button's edge (130 + 34) on its line.
  // So is the TA LEAGUE's (its cursor 4: the rail's first after the four cups).
  if (sheet == RaceSheet::kRaceInfo || sheet == RaceSheet::kLeague)
    texts.push_back({"EXIT", 130 + 34 + 30, 268, 18, kInk, -1, 1, 0});
  fe_picture_compare(got, want, texts, tolerance, stem, least);
}
