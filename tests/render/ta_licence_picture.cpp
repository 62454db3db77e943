#include "tests/render/ta_licence_picture.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/sched.h"
#include "tests/render/fe_picture.h"

const char* const kLicenceSheetStem[kLicenceSheets] = {"ta_result_pass", "ta_result_fail", "ta_prize_start",
                                                       "ta_prize_eased", "ta_prize_gold",  "ta_prize_text",
                                                       "ta_post",        "ta_records"};

namespace {

using Pt = RefPicture::Pt;
using Text = FePictureText;

constexpr uint32_t kOrange = 0xff1c70ffu, kOrangeDark = 0xff0a40d6u;
constexpr uint32_t kWhite = 0xffffffffu, kLight = 0xffe8dcd6u, kGrey = 0xffae9e96u, kInk = 0xff181210u;
constexpr uint32_t kPanelTop = 0xd616100eu, kPanelBottom = 0xe40a0706u;
constexpr uint64_t kFrame = 1000;
constexpr double kPi = 3.14159265358979;

// The cells the pages read (synthetic values planted per sheet).
constexpr uint32_t kClassByte = 0x800cb828, kTestByte = 0x800cb829;
constexpr uint32_t kTiles = 0x801f3019, kSessionStart = 0x801f3017, kBlink = 0x80091b85;
constexpr uint32_t kClassOffsets = 0x8008fb78, kAwards = 0x800c77c4;

constexpr const char* kLabel = "SIMULATION MODE  /  LICENSE TEST";

uint32_t alpha(int a) { return uint32_t(a) << 24; }

// --- What the pages share

// The backdrop's gradient (its art missing) under a veil of `veil`.
void backdrop(RefPicture& p, float veil) {
  p.rect(0, 0, 1920, 1080, 0xFF221814u, 0xFF080504u);
  p.rect(0, 0, 1920, 1080, alpha(int(veil * 255)), alpha(int(veil * 255)));
}

void header(RefPicture& p, std::vector<Text>& texts, const std::string& title, const std::string& note) {
  p.rect(0, 0, 1920, 200, 0xBE000000u, 0);
  p.shape({{78, 52}, {90, 52}, {74, 140}, {62, 140}}, kOrange, kOrangeDark, 0);
  texts.push_back({kLabel, 96, 66, 22, kOrange, -1, 1, 0});
  texts.push_back({title, 92, 116, 52, kWhite, -1, 0, 3});
  if (!note.empty()) texts.push_back({note, 1824, 70, 24, kLight, 1, 1, 0});
}

// The footer's band and bars; its glyphs and labels are the widgets' own.
void footer(RefPicture& p, std::vector<Text>& texts) {
  p.rect(0, 930, 1920, 1080, 0, 0xC8000000u);
  fe_ref_footer_bars(p, texts, "TORVI ANCALA  SIMULATION");
  p.skip_box(480, 990, 1920, 1050);
}

// A slanted panel, its top edge `off` to the right.
void slant(RefPicture& p, float x0, float y0, float x1, float y1, float off, uint32_t top, uint32_t bottom,
           float feather) {
  p.shape({{x0 + off, y0}, {x1 + off, y0}, {x1, y1}, {x0, y1}}, top, bottom, feather);
}

void panel(RefPicture& p, float x0, float y0, float x1, float y1) {
  slant(p, x0, y0, x1, y1, 0, kPanelTop, kPanelBottom, 1.5f);
}

// The B licence's band is blue, the others' red.
void band(RefPicture& p, int cls, float x0, float y0, float x1, float y1) {
  const bool blue = cls == 0;
  fe_ref_rect(p, x0, y0, x1, y1, blue ? 0xffd65c1cu : 0xff2824dcu, blue ? 0xff782c0cu : 0xff140e82u);
}

// The badge's plate of `size` and its letters: the kit's picture.
void badge(RefPicture& p, float x, float y, float size) {
  p.skip_box(x - size / 2 - 2, y - 0.39f * size - 2, x + size / 2 + 2, y + 0.39f * size + 2);
}
// The post-test and records pages' licence panel, its band and badge.
void licence_panel(RefPicture& p, int cls, float badge_y, float badge_size) {
  panel(p, 96, 236, 566, 900);
  band(p, cls, 96, 236, 566, 242);
  badge(p, 331, badge_y, badge_size);
}
// A medal of radius r, its ribbons above it: the kit's picture.
void medal(RefPicture& p, float x, float y, float r) { p.skip_box(x - r - 2, y - 1.9f * r - 2, x + r + 2, y + r + 2); }

void card(RefPicture& p, float x0, float y0, float x1, float y1, bool selected, bool dim, uint32_t colour) {
  fe_ref_card(p, x0, y0, x1, y1, selected, dim, colour);
}

// The licences' test names, by class and test.
const char* const kTestNames[3][8] = {
    {"Starting and stopping 1", "Starting and stopping 2", "Basics of cornering 1", "Basics of cornering 2",
     "Basics of cornering 3", "Basics of multiple cornering 1", "Basics of multiple cornering 2",
     "B-Class License final test"},
    {"Practical cornering 1", "Practical cornering 2", "Practical cornering 3", "Handling multiple corners 1",
     "Handling multiple corners 2", "Handling multiple corners 3", "Advanced techniques", "A-Class License final test"},
    {"High Speed Ring time trial", "SS Route 5 time trial", "Grand Valley time trial", "Deep Forest time trial",
     "Autumn Ring time trial", "Trial Mountain time trial", "SS Route 11 time trial", "IA-Class License final test"}};
// A test's name wrapped to `room` at `size`, its lines `step` apart from y.
void test_name(std::vector<Text>& texts, int cls, int test, float x, float y, float size, float room, float step,
               int mode) {
  for (const std::string& l : fe_wrap(kTestNames[cls][test], size, room)) {
    texts.push_back({l, x, y, size, kLight, mode, 1, 0});
    y += step;
  }
}

// --- Result

void result(RefPicture& p, std::vector<Text>& texts, bool pass) {
  p.rect(0, 0, 1920, 1080, 0xff000000u, 0xff000000u);  // the game's picture is blank here
  p.rect(0, 0, 1920, 300, 0xc8000000u, 0);
  p.rect(0, 560, 1920, 1080, 0, 0xe1000000u);
  header(p, texts, "TEST RESULTS", "");
  // The licence panel, m 96 to 856.
  const int cls = pass ? 1 : 0;
  panel(p, 96, 640, 856, 930);
  band(p, cls, 96, 640, 856, 646);
  badge(p, 246, 785, 190);
  fe_ref_badge_texts(texts, cls, 246, 785, 190, false);
  texts.push_back({"LICENSE TEST", 386, 702, 18, kOrange, -1, 1, 0});
  texts.push_back({pass ? "A-4" : "B-2", 386, 772, 70, kWhite, -1, 0, 4});
  p.skip_box(376, 820, 856, 930);  // the test's wrapped name
  test_name(texts, cls, pass ? 3 : 1, 386, 844, 23, 856 - 386 - 30, 34, -1);
  // The verdict from F 1044 to E 1824; at frame 1000 the glow's alpha is
  // int((0.5 sin(50) + 0.5) 40 + 40).
  const uint32_t glow0 = pass ? 0x006ebe28u : 0x002420e2u;
  const uint32_t glow = glow0 | alpha(int((0.5 * std::sin(50.0) + 0.5) * 40 + 40));
  slant(p, 1034, 630, 1834, 810, 40, glow, glow0, 14);
  slant(p, 1044, 640, 1824, 800, 36, pass ? 0xff6ebe28u : 0xff2420e2u, pass ? 0xff42780eu : 0xff140e8cu, 1.5f);
  slant(p, 1044, 640, 1824, 680, 9, 0x32ffffffu, 0x00ffffffu, 1.5f);
  texts.push_back({pass ? "PASS" : "FAIL", 1452, 720, 104, kWhite, 0, 0, 5});
  texts.push_back({pass ? "License test cleared" : "License test not cleared", 1434, 850, 22, kLight, 0, 1, 0});
  if (pass) {
    panel(p, 1164, 880, 1824, 930);
    texts.push_back({"TIME", 1204, 905, 20, kGrey, -1, 1, 0});
    texts.push_back({"1'02.345", 1784, 905, 44, kWhite, 1, 0, 2});
  }
  footer(p, texts);
}

// --- Prize

struct PrizeCase {
  int timer, award;
};
PrizeCase prize_case(LicenceSheet sheet) {
  switch (sheet) {
    case LicenceSheet::kPrizeStart: return {0, 3};
    case LicenceSheet::kPrizeEased: return {30, 0};
    case LicenceSheet::kPrizeGold: return {90, 3};
    default: return {90, 0};
  }
}

void prize(RefPicture& p, std::vector<Text>& texts, PrizeCase k) {
  // The light shades of no metal (118, 124, 140) and of gold (255, 216, 86).
  const uint32_t M = k.award == 3 ? 0x56d8ffu : 0x8c7c76u;
  const double q = std::min(double(k.timer) / 30, 1.0), e = 1 - std::pow(1 - q, 3);
  backdrop(p, 0.78f);
  header(p, texts, "A-CLASS LICENSE", "A-6");
  fe_ref_disc(p, 960, 480, 470, alpha(int(96 * e)) | M, M);
  // Rays turned 0.12 x 1000 / 60 = 2 radians at frame 1000.
  for (int i = 0; i < 18; ++i) {
    const double a = i * 2 * kPi / 18 + 2.0, b = a + kPi / 20;
    const Pt o{960, 480}, tb{float(960 + 760 * std::cos(b)), float(480 + 760 * std::sin(b))},
        ta{float(960 + 760 * std::cos(a)), float(480 + 760 * std::sin(a))};
    fe_ref_quad(p, o, o, tb, ta, alpha(int(34 * e)) | M, M);
  }
  // The cup risen to (960, 480) at 560 tall; at the counter's 0 it is
  // wholly transparent and judged as nothing.
  if (e > 0) p.skip_box(960 - 0.42f * 560, 480 - 0.5f * 560, 960 + 0.42f * 560, 480 + 0.74f * 560);
  if (k.timer > 30) {
    texts.push_back({k.award == 3 ? "GOLD PRIZE" : "YOU GOT A LICENSE", 960, 840, 76, 0xff000000u | M, 0, 0, 4});
    texts.push_back({"A-6   Handling multiple corners 3", 960, 916, 26, kLight, 0, 1, 0});
  }
  if (k.timer >= 90) footer(p, texts);
}

// --- Post-test page

// The sheet's menu: try again, a disabled replay, the session item (lit),
// exit; the session starts from test 4.
const std::vector<PostItem> kPostItems = {
    {12, 0, false, "Try Again"}, {12, 0, true, "Replay ..."}, {8, 3, false, ""}, {12, 0, false, "Exit"}};

// The five tests' awards: gold, bronze, silver (the test just driven), none, none.
const uint8_t kPostAwards[5] = {3, 1, 2, 0, 0};

void post(RefPicture& p, std::vector<Text>& texts) {
  backdrop(p, 0.55f);
  header(p, texts, "B-CLASS LICENSE", "");
  licence_panel(p, 0, 366, 180);
  texts.push_back({"LICENSE TEST", 331, 506, 18, kOrange, 0, 1, 0});
  texts.push_back({"B-3", 331, 572, 76, kWhite, 0, 0, 4});
  fe_ref_badge_texts(texts, 0, 331, 366, 180, false);
  p.skip_box(106, 620, 556, 700);  // the test's wrapped name
  test_name(texts, 0, 2, 331, 646, 24, 390, 38, 0);
  medal(p, 331, 770, 44);
  texts.push_back({"SILVER", 331, 850, 22, 0xffe4d6ceu, 0, 1, 0});
  // Five tiles, 232.4 wide, 14 apart from 606; the third framed.
  for (int i = 0; i < 5; ++i) {
    const float a = 606 + 246.4f * float(i), b = a + 232.4f, centre = (a + b) / 2;
    if (i == 2) fe_ref_rrect(p, a - 3, 233, b + 3, 389, 14, kOrange, kOrangeDark);
    fe_ref_rrect(p, a, 236, b, 386, 12, kPanelTop, kPanelBottom);
    texts.push_back({"B-" + std::to_string(i + 1), centre, 266, 19, i == 2 ? kWhite : kGrey, 0, 1, 0});
    medal(p, centre, 336, 24);
  }
  // Four cards 76 high every 88 from 426; the pictograms of radius 27.
  static const uint32_t kColour[4] = {0xff1c1ce2u, 0xff1e8cffu, 0xff28201eu, 0xff84746eu};
  for (int j = 0; j < 4; ++j) {
    const PostItem& item = kPostItems[size_t(j)];
    const bool lit = j == 2, session = item.kind == 8;
    const float y = 426 + 88 * float(j), x = 606 + (lit ? 18.0f : 0.0f), mid = y + 38;
    card(p, x, y, 1824, y + 76, lit, item.disabled, 0);
    const uint32_t strip = session ? 0xffd6ccc8u : kColour[j];
    slant(p, x + 10, y + 10, x + 20, y + 66, 12.32f, strip, (strip & 0xffffffu) | 0xc0000000u, 1.2f);
    const float cx = x + 76, r = 27;
    if (item.text == "Exit") {
      p.skip_box(cx - 1.3f * r, mid - 1.3f * r, cx + 1.3f * r, mid + 1.4f * r);  // the home page's exit icon
    } else {
      fe_ref_disc(p, cx, mid + 0.12f * r, 1.12f * r, item.disabled ? 0x46000000u : 0x78000000u, 0);
      const uint32_t rgb = kColour[j] & 0xffffffu;
      fe_ref_disc(p, cx, mid, r, (item.disabled ? 0x96000000u : 0xff000000u) | rgb,
                  (item.disabled ? 0x81000000u : 0xdc000000u) | rgb);
      p.skip_box(cx - 0.7f * r, mid - 0.7f * r, cx + 0.7f * r, mid + 0.7f * r);  // the figure
    }
    const uint32_t ink = lit ? kInk : item.disabled ? kGrey : kWhite;
    if (!session) {
      texts.push_back({j == 0 ? "TRY AGAIN" : j == 1 ? "REPLAY" : "EXIT", x + 124, mid, 27, ink, -1, 1, 0});
      if (j == 1) {  // "...": too little ink to judge as a text
        p.skip_box(1700, mid - 20, 1780, mid + 20);
        texts.push_back({"...", 1774, mid, 27, lit ? 0xff4c403cu : kGrey, 1, 1, 0, false});
      }
      continue;
    }
    texts.push_back({"TRY SESSION", x + 124, mid - 13, 27, ink, -1, 1, 0});
    texts.push_back({"From Basics of cornering 2", x + 124, mid + 19, 18, 0xff4c403cu, -1, 1, 0});
    texts.push_back({"B-4", 1704, mid, 30, ink, 0, 0, 0});
    // The blink's arrows at frame 1000, 4 sin(120) out.
    const float w = 4 * std::sin(120.0f), l = 1642 - w, rr = 1766 + w;
    fe_ref_quad(p, {l, mid - 11}, {l, mid + 11}, {l - 11, mid}, {l, mid - 11}, kInk, kInk, 1.2f);
    fe_ref_quad(p, {rr, mid - 11}, {rr + 11, mid}, {rr, mid + 11}, {rr, mid - 11}, kInk, kInk, 1.2f);
  }
  footer(p, texts);
}

// --- Records

const char* const kNames[5] = {"ACE", "BOB", "CY", "DEE", "EVA"};
const uint32_t kTimes[5] = {83456, 84001, 90250, 125007, 3600000};
const char* const kShown[5] = {"1'23.456", "1'24.001", "1'30.250", "2'05.007", "60'00.000"};

void records(RefPicture& p, std::vector<Text>& texts) {
  backdrop(p, 0.6f);
  header(p, texts, "RECORDS", "");
  licence_panel(p, 2, 386, 210);
  texts.push_back({"SESSION", 331, 556, 18, kOrange, 0, 1, 0});
  texts.push_back({"IA-4", 331, 632, 76, kWhite, 0, 0, 4});
  // The selector's arrows at frame 1000, pulsed 4 sin(120) out.
  const float off = 4 * std::sin(120.0f), bl = 331 - 140 - off, br = 331 + 140 + off;
  fe_ref_quad(p, {bl - 16, 632}, {bl, 616}, {bl, 648}, {bl, 648}, kWhite, kWhite, 1.2f);
  fe_ref_quad(p, {br + 16, 632}, {br, 648}, {br, 616}, {br, 616}, kWhite, kWhite, 1.2f);
  p.skip_box(106, 690, 556, 800);  // the test's wrapped name
  fe_ref_badge_texts(texts, 2, 331, 386, 210, false);
  test_name(texts, 2, 3, 331, 716, 24, 390, 38, 0);
  texts.push_back({"RANK", 646, 214, 16, kGrey, -1, 1, 0});
  texts.push_back({"DRIVER", 806, 214, 16, kGrey, -1, 1, 0});
  texts.push_back({"TIME", 1774, 214, 16, kGrey, 1, 1, 0});
  static const uint32_t kMedalCol[3] = {0xff28c4ffu, 0xffe4d6ceu, 0xff4680d6u};
  for (int i = 0; i < 8; ++i) {
    const float y = 236 + 84 * float(i), m = y + 36;
    p.skip_box(640, m - 32, 700, m + 32);  // the rank: a single figure has too little ink to judge as a text
    texts.push_back({std::to_string(i + 1), 670, m, 30, i >= 5 ? kGrey : kWhite, 0, 0, 0, false});
    if (i >= 5) {
      card(p, 606, y, 1824, y + 72, false, true, 0x28ffffffu);
      texts.push_back({"- NO ENTRY -", 1255, m, 22, kGrey, 0, 1, 0});
      continue;
    }
    card(p, 606, y, 1824, y + 72, false, false, kMedalCol[std::min(i, 2)]);
    medal(p, 742, m + 6, 17);
    texts.push_back({kNames[i], 806, m, 26, kWhite, -1, 1, 0});
    texts.push_back({kShown[i], 1774, m, 28, kWhite, 1, 0, 0});
  }
  footer(p, texts);
}

}  // namespace

std::vector<FeOp> ta_licence_picture_ops(LicenceSheet sheet) {
  g_cpu.cycles = kFrame * kFrameCycles;
  ta_screens_reset();
  for (uint32_t a : {kClassByte, kTestByte, kTiles, kSessionStart, kBlink}) sb(a, 0);
  std::vector<FeOp> ops;
  FeCanvas c(ops, kFePictureW, kFePictureH);
  switch (sheet) {
    case LicenceSheet::kResultPass:
    case LicenceSheet::kResultFail: {
      const bool pass = sheet == LicenceSheet::kResultPass;
      g_brief_shown.title = pass ? "LICENSE/A-4" : "B-2";
      g_result_pass = pass;
      g_result_time = pass ? "1:02:345" : "";
      ta_result_build(c);
      break;
    }
    case LicenceSheet::kPrizeStart:
    case LicenceSheet::kPrizeEased:
    case LicenceSheet::kPrizeGold:
    case LicenceSheet::kPrizeText: {
      const PrizeCase k = prize_case(sheet);
      g_brief_shown.title = "A-6";
      g_prize_timer = k.timer;
      g_prize_award = k.award;
      g_prize_text = "You got a license";
      ta_prize_build(c);
      break;
    }
    case LicenceSheet::kPost:
      sb(kTiles, 5);
      sb(kTestByte, 2);
      sb(kSessionStart, 3);
      sb(kBlink, 1);
      sb(kClassOffsets, 0x10);  // the B licence's awards from the block's byte 16
      for (uint32_t i = 0; i < 5; ++i) sb(kAwards + 0x10 + i, kPostAwards[i]);
      g_post.items = kPostItems;
      g_post.cursor = 2;
      ta_post_build(c);
      break;
    case LicenceSheet::kRecords:
      sb(kClassByte, 2);
      g_records_session = 3;
      for (int i = 0; i < 5; ++i) g_records[size_t(i)] = {kNames[i], kTimes[i]};
      ta_records_build(c);
      break;
  }
  return ops;
}

void ta_licence_picture_check(LicenceSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem) {
  std::vector<Text> texts;
  RefPicture want(kFePictureW, kFePictureH);
  size_t min_judged = 0;
  switch (sheet) {
    case LicenceSheet::kResultPass:
    case LicenceSheet::kResultFail:
      result(want, texts, sheet == LicenceSheet::kResultPass);
      min_judged = size_t(kFePictureW) * kFePictureH * 3 / 4;  // the texts' boxes, the glow's wide feather
      break;
    case LicenceSheet::kPrizeStart:
    case LicenceSheet::kPrizeEased:
    case LicenceSheet::kPrizeGold:
    case LicenceSheet::kPrizeText:
      prize(want, texts, prize_case(sheet));
      min_judged = size_t(kFePictureW) * kFePictureH * 3 / 5;  // the cup, the large award line, the rays' edges
      break;
    case LicenceSheet::kPost:
      post(want, texts);
      min_judged = size_t(kFePictureW) * kFePictureH * 2 / 3;  // the texts' boxes, medals and pictograms
      break;
    case LicenceSheet::kRecords:
      records(want, texts);
      min_judged = size_t(kFePictureW) * kFePictureH * 2 / 3;
      break;
  }
  // The footer's labels (its bars and title are the pages' own above).
  using Prompts = std::vector<std::pair<int, std::string>>;
  const Prompts kPrompts[kLicenceSheets] = {{{0, "Continue"}},
                                            {{0, "Continue"}},
                                            {},
                                            {},
                                            {{0, "Continue"}},
                                            {{0, "Continue"}},
                                            {{3, "Choose"}, {0, "First test"}, {5, "Start the session"}},
                                            {{3, "Session"}, {1, "Back"}}};
  fe_ref_footer_texts(texts, kPrompts[int(sheet)], "");
  fe_picture_compare(got, want, texts, tolerance, stem, min_judged);
}
