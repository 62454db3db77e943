#include "tests/render/ta_pages_picture.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_kit.h"
#include "frontend/ta_screens_state.h"
#include "game/tamenu/pages/page_pointer.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/tamenu_data.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_screen.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/sched.h"
#include "tests/frontend/home_kit.h"
#include "tests/render/fe_picture.h"

namespace {

using Pt = RefPicture::Pt;
using Text = FePictureText;

constexpr uint32_t kWhite = 0xffffffffu, kLight = 0xffe8dcd6u, kGrey = 0xffae9e96u;
constexpr uint32_t kDirt = home_kit::kCareer + 428 + 90;  // garage car 0's dirt word
constexpr uint64_t kFrame = 1000, kWashed = 970;
constexpr uint32_t kOrange = 0xff1c70ffu, kOrangeDark = 0xff0a40d6u, kInk = 0xff181210u;
constexpr uint32_t kPanelTop = 0xd616100eu, kPanelBottom = 0xe40a0706u;
constexpr uint32_t kItems = 0x801c0000;  // the A list's items: eight rows, then EXIT

float width(const std::string& s, float size, int font) { return ui_text_width_font(s, size, font); }
float fitted(const std::string& s, float size, float room, int font) {
  const float w = width(s, size, font);
  return w > room ? room / w * size : size;
}

// Over the page: the footer band; its glyphs and labels, the rail and the
// header's texts are the kit's picture, left unjudged.
void ta_ref_over(RefPicture& p) {
  p.rect(0, 930, 1920, 1080, 0, 0xC8000000u);
  p.skip_box(0, 0, 1920, 210);
  p.skip_box(0, 0, 300, 1080);
  p.skip_box(0, 990, 1920, 1080);
}

void bubbles(RefPicture& p, float t) {
  const uint32_t A = uint32_t(int(150 * 1.0f));  // full strength for the first 135 frames
  for (int j = 0; j < 46; ++j) {
    const double g1 = std::fabs(std::sin(12.9898 * j) * 43758.547), g2 = std::fabs(std::sin(78.233 * j) * 12345.678);
    const float h1 = float(g1 - std::floor(g1)), h2 = float(g2 - std::floor(g2));
    const float y = 300 + 560 * (0.95f - 0.3f * h2) - (0.6f + 0.8f * h1) * 3.2f * t;
    if (y < 260) continue;
    const float x = 428 + 864 * h1 + 12 * std::sin(float(j) + 0.05f * t), r = 10 + 26 * h2;
    fe_ref_disc(p, x, y, r + 2, A << 24 | 0xfff0dcu, A << 24 | 0xffd2a0u);
    fe_ref_disc(p, x, y, r, (A / 4) << 24 | 0xffbe78u, (A / 3) << 24 | 0xffe6c8u);
    fe_ref_disc(p, x - 0.35f * r, y - 0.35f * r, 0.25f * r, A << 24 | 0xffffffu, A << 24 | 0xffffffu);
  }
}

// A text wrapped to `room` at `size` in the narrow face, its lines `step`
// apart from y (ink false: in a box the picture leaves unjudged, read in the
// list only).
void wrapped(std::vector<Text>& texts, const std::string& s, float x, float y, float size, float room, float step,
             uint32_t colour, bool ink = true) {
  for (const std::string& l : fe_wrap(s, size, room)) {
    texts.push_back({l, x, y, size, colour, -1, 1, 0, ink});
    y += step;
  }
}

// A dial's label under its hub: 0.48 of its radius below the centre, 0.24
// of it high (the dial itself is left unjudged).
void gauge_label(std::vector<Text>& texts, const char* label, float x, float y, float r) {
  texts.push_back({label, x, y + 0.48f * r, 0.24f * r, kWhite, 0, 0, 0, false});
}

// The YOUR CAR panel's car, home_kit's SKYLINE GT-R (V-spec II) of a maker
// with a logo: the name 112 right of the text's start, on the middle line
// (16 below the panel's middle) less 12, the second text 30 under it.
void car_panel_texts(std::vector<Text>& texts, float x0, float y0, float x1, float y1) {
  const float tx = x0 + 40 + 112, m = (y0 + y1) / 2 + 16;
  texts.push_back({"SKYLINE GT-R", tx, m - 12, fitted("SKYLINE GT-R", 36, x1 - 40 - tx, 0), kWhite, -1, 0, 2, false});
  texts.push_back({"V-spec II", tx + 2, m + 30, 20, kLight, -1, 1, 0, false});
}

const char* const kLicenceDescription[3] = {
    "Starting, stopping and the basics of cornering. The first license: every race needs one.",
    "Practical cornering, runs through several corners in a row and advanced techniques.",
    "A time trial on each of seven circuits, then the final test: the license for the top races."};

void licence_centre(RefPicture& p, std::vector<Text>& texts) {
  ta_ref_under(p, 114);  // a veil of 0.45
  texts.push_back({"Get your licenses for race participation", 96, 176, 22, kLight, -1, 1, 0});
  const float w = (1824 - 300 - 80) / 3.0f;
  const char* const names[3] = {"B-CLASS LICENSE", "A-CLASS LICENSE", "INTERNATIONAL A-CLASS LICENSE"};
  for (int j = 0; j < 3; ++j) {
    const bool lit = j == 1;
    const float x = 300 + float(j) * (w + 40), x1 = x + w, top = lit ? 254 : 268, bottom = lit ? 794 : 808;
    if (lit) {
      // Frame 1000: the glow's alpha int((sin(1000 / 15) 0.5 + 0.5) 40 + 50).
      const uint32_t glow = uint32_t(int((std::sin(1000.0 / 60 * 4) * 0.5 + 0.5) * 40 + 50)) << 24;
      fe_ref_rrect(p, x - 10, top - 10, x1 + 10, bottom + 10, 26, glow | 0x1c70ffu, 0x141c70ffu);
      fe_ref_rrect(p, x - 3, top - 3, x1 + 3, bottom + 3, 20, 0xff1c70ffu, 0xff0a40d6u);
      fe_ref_rrect(p, x, top, x1, bottom, 18, 0xf6241b18u, 0xfa100b0au);
    } else {
      fe_ref_rrect(p, x, top, x1, bottom, 18, 0xd616100eu, 0xe40a0706u);
    }
    const uint32_t band = j == 0 ? 0xd65c1cu : 0x2824dcu;
    fe_ref_rrect(p, x, top, x1, top + 200, 18, 0x50000000u | band, band);
    const float cx = x + w / 2, cy = top + 150;
    p.skip_box(cx - 112, cy - 88, cx + 112, cy + 88);  // the badge: the kit's picture
    fe_ref_badge_texts(texts, j, cx, cy, 220, false);
    texts.push_back({names[j], x + 40, top + 330, fitted(names[j], 30, w - 80, 0), kWhite, -1, 0, 2});
    texts.push_back({"8 TESTS", x + 40, top + 378, 17, 0xff1c70ffu, -1, 1, 0});
    p.skip_box(x + 30, top + 405, x1 - 20, bottom + 16);  // the description, its last line on the edge
    // The description's lines every 36 from 430 below the top, closer when
    // they would not end 12 above the column's foot (540 below its top).
    const size_t n = fe_wrap(kLicenceDescription[j], 21, w - 80).size();
    const float step = n > 1 ? std::min(36.0f, (540 - 430 - 12 - 10.5f) / float(n - 1)) : 36;
    wrapped(texts, kLicenceDescription[j], x + 40, top + 430, 21, w - 80, step, lit ? kLight : kGrey, false);
  }
  p.rect(0, 930, 1920, 1080, 0, 0xC8000000u);
  p.skip_box(0, 0, 1920, 150);  // the header's texts, money, day and car
  p.skip_box(0, 0, 300, 1080);
  p.skip_box(0, 990, 1920, 1080);
}

// A panel of the page, square and feathered 1.5, its accent along the top.
void panel(RefPicture& p, float x0, float y0, float x1, float y1, uint32_t accent, uint32_t accent_dark) {
  p.shape({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, kPanelTop, kPanelBottom, 1.5f);
  fe_ref_rect(p, x0, y0, x1, y0 + 6, accent, accent_dark);
}

// A label and its value at the two ends of a line, the rule under them.
void stat(RefPicture& p, std::vector<Text>& texts, float x0, float x1, float y, const std::string& label,
          const std::string& value, float size) {
  texts.push_back({label, x0, y, 0.78f * size, kGrey, -1, 1, 0});
  if (!value.empty()) texts.push_back({value, x1, y, fe_stat_value_size(label, value, x0, x1, size), kWhite, 1, 1, 0});
  p.rect(x0, y + 1.05f * size, x1, y + 1.05f * size + 1.5f, 0x1cffffffu, 0x1cffffffu);
}

// The car panel: its face and orange edge; its texts and logo are the kit's.
void car_panel(RefPicture& p, float x0, float y0, float x1, float y1) {
  p.shape({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, kPanelTop, kPanelBottom, 1.5f);
  fe_ref_rect(p, x0, y0, x0 + 8, y1, kOrange, kOrangeDark);
  p.skip_box(x0 + 30, y0 + 20, x1, y1);
}

// The A list (page 10) on A-2, steady: the description panel with the lit
// test, then eight cards 78 apart from 236, the lit one stepped out to 828.
void licence_list(RefPicture& p, std::vector<Text>& texts) {
  ta_ref_under(p, 140);  // a veil of 0.55
  const uint32_t accent = 0xff2824dcu;
  panel(p, 300, 236, 770, 900, accent, 0xff140e82u);
  p.skip_box(535 - 110, 386 - 88, 535 + 110, 386 + 88);  // the badge
  fe_ref_badge_texts(texts, 1, 535, 386, 210, false);
  texts.push_back({"LICENSE TESTS", 340, 536, 18, kOrange, -1, 1, 0});
  texts.push_back({"A-2", 340, 592, 48, kWhite, -1, 0, 3});
  p.skip_box(330, 630, 770, 730);  // the test's name, wrapped
  wrapped(texts, "Practical cornering 2", 340, 656, 26, 390, 40, kLight, false);
  stat(p, texts, 340, 730, 750, "YOUR TIME", "0'59.000", 26);
  stat(p, texts, 340, 730, 830, "TOTAL TIME", "", 26);
  const char* const names[8] = {"Practical cornering 1",       "Practical cornering 2",
                                "Practical cornering 3",       "Handling multiple corners 1",
                                "Handling multiple corners 2", "Handling multiple corners 3",
                                "Advanced techniques",         "A-Class License final test"};
  const char* const times[8] = {"1'02.345", "0'59.000", "-'--.---", "", "", "", "", ""};
  for (int k = 0; k < 8; ++k) {
    const bool on = k == 1;
    const float y = 236 + 78 * float(k), x = on ? 828 : 810;
    fe_ref_card(p, x, y, 1824, y + 66, on, false, accent);
    const uint32_t code_ink = on ? 0xff4c403cu : kGrey, name_ink = on ? kInk : kWhite;
    texts.push_back({"A-" + std::to_string(k + 1), x + 52, y + 33, 20, code_ink, -1, 1, 0});
    texts.push_back({names[k], x + 130, y + 33, 25, name_ink, -1, 1, 0});
    if (*times[k]) texts.push_back({times[k], 1784, y + 33, 25, k == 2 ? code_ink : name_ink, 1, 1, 0});
    p.skip_box(1574 - 36, y + 33 - 36, 1574 + 36, y + 33 + 36);  // the trophy: the kit's picture
  }
  ta_ref_over(p);
}

// The machine test (page 40) on the 1,000 m column: three columns as the
// licence centre's, 452 high, the lit one lifted by 14 and framed in orange.
void machine_test(RefPicture& p, std::vector<Text>& texts) {
  ta_ref_under(p, 102);  // a veil of 0.4
  texts.push_back({"Test the performance of your car.  No fee required.", 96, 176, 22, kLight, -1, 1, 0});
  const float w = (1824 - 300 - 80) / 3.0f;
  const char* const names[3] = {"0-400 m TIME TRIAL", "0-1000 m TIME TRIAL", "TEST YOUR MAXIMUM SPEED"};
  const char* const labels[3] = {"400", "1000", "MAX"};
  const char* const descriptions[3] = {
      "From a standing start over 400 meters: free time measurement.", "From a standing start over 1,000 meters.",
      "Challenge the limits of your car: flat out down the test course's straight."};
  for (int j = 0; j < 3; ++j) {
    const bool lit = j == 1;
    const float x = 300 + float(j) * (w + 40), x1 = x + w, top = lit ? 254 : 268, bottom = lit ? 706 : 720;
    if (lit) {
      fe_ref_rrect(p, x - 3, top - 3, x1 + 3, bottom + 3, 20, kOrange, kOrangeDark);
      fe_ref_rrect(p, x, top, x1, bottom, 18, 0xf6241b18u, 0xfa100b0au);
    } else {
      fe_ref_rrect(p, x, top, x1, bottom, 18, kPanelTop, kPanelBottom);
    }
    const float cx = x + w / 2, cy = top + 150;
    p.skip_box(cx - 116, cy - 116, cx + 116, cy + 116);  // the dial: the kit's picture
    gauge_label(texts, labels[j], cx, cy, 108);
    texts.push_back({names[j], x + 36, top + 312, fitted(names[j], 28, w - 70, 0), kWhite, -1, 0, 2});
    p.skip_box(x + 26, top + 335, x1 - 10, bottom + 16);  // the description, wrapped
    wrapped(texts, descriptions[j], x + 36, top + 360, 20, w - 72, 34, lit ? kLight : kGrey);
  }
  car_panel(p, 300, 760, 300 + 2 * w + 40, 900);
  texts.push_back({"YOUR CAR", 340, 800, 18, kGrey, -1, 1, 0});
  car_panel_texts(texts, 300, 760, 300 + 2 * w + 40, 900);
  ta_ref_over(p);
}

// The 1,000 m entry page (page 42), ENTRY lit: the test's panel, the car
// panel, the ENTRY button's glow, frame and play mark.
void test_entry(RefPicture& p, std::vector<Text>& texts) {
  ta_ref_under(p, 63);  // a veil of 0.25
  panel(p, 300, 236, 1160, 730, kOrange, kOrangeDark);
  p.skip_box(990 - 126, 406 - 126, 990 + 126, 406 + 126);  // the dial
  gauge_label(texts, "1000", 990, 406, 118);
  texts.push_back({"Try the 1,000 meter test!!", 344, 300, 22, kOrange, -1, 1, 0});
  texts.push_back({"0-1000 m", 340, 374, 64, kWhite, -1, 0, 4});
  p.skip_box(334, 420, 830, 520);  // the description, wrapped
  wrapped(texts, "From a standing start over 1,000 meters.", 344, 446, 23, 470, 38, kLight);
  stat(p, texts, 344, 1116, 570, "COURSE", "Test Course", 26);
  stat(p, texts, 344, 1116, 640, "QUALIFICATIONS", "No restrictions on license or car type", 22);
  car_panel(p, 300, 760, 1160, 900);
  texts.push_back({"YOUR CAR", 340, 800, 18, kGrey, -1, 1, 0});
  car_panel_texts(texts, 300, 760, 1160, 900);
  // Frame 1000: the glow's alpha int((sin(1000 / 15) 0.5 + 0.5) 40 + 50).
  const uint32_t glow = uint32_t(int((std::sin(1000.0 / 60 * 4) * 0.5 + 0.5) * 40 + 50)) << 24;
  fe_ref_rrect(p, 1198, 226, 1834, 910, 28, glow | 0x1c70ffu, 0x141c70ffu);
  fe_ref_rrect(p, 1208, 236, 1824, 900, 20, kOrange, kOrangeDark);
  const float cx = 1516, cy = 528;
  fe_ref_disc(p, cx, cy, 110, 0x3cffffffu, 0x14ffffffu);
  fe_ref_quad(p, {cx - 19, cy - 45}, {cx + 56, cy}, {cx - 19, cy + 45}, {cx - 19, cy - 45}, kWhite, kWhite, 0);
  texts.push_back({"ENTRY", cx, cy + 180, 46, kWhite, 0, 0, 3});
  texts.push_back({"Drive the test", cx, cy + 232, 20, 0xffdcecffu, 0, 1, 0});
  ta_ref_over(p);
}

}  // namespace

const char* const kPageSheetStem[kPageSheets] = {"ta_page_wash_dirty",   "ta_page_wash_washed",
                                                 "ta_page_licence_centre", "ta_page_licence_list",
                                                 "ta_page_machine_test", "ta_page_test_entry"};

// The career page's frame under the page: the backdrop's gradient, its veil
// of 0.1 (alpha 25), the left shade, the header band; the footer band goes
// over everything.
void ta_ref_under(RefPicture& p, uint32_t veil) {
  p.rect(0, 0, 1920, 1080, 0xFF221814u, 0xFF080504u);
  p.rect(0, 0, 1920, 1080, veil << 24, veil << 24);
  p.shape({{0, 0}, {420, 0}, {300, 1080}, {0, 1080}}, 0x78000000u, 0x96000000u, 120);
  p.rect(0, 0, 1920, 200, 0xBE000000u, 0);
}

// A round rectangle as the overlay fans it: the vertical gradient from its
// top to its bottom edge, the corners' arcs and a pixel along every edge
// left unjudged.
std::vector<FeOp> ta_pages_picture_ops(PageSheet sheet) {
  home_kit::plant_home();  // 1,234,567 credits, day 42, the SKYLINE GT-R in use
  ta_screens_reset();
  g_rail_tag = {};
  sw(kPageId, kCarWash);
  sw(kPointerCurrent, 0);
  g_wash_on = true;
  g_wash_clean_in = false;
  std::vector<FeOp> ops;
  if (sheet == PageSheet::kLicenceList || sheet == PageSheet::kMachineTest || sheet == PageSheet::kTestEntry) {
    g_cpu.cycles = kFrame * kFrameCycles;
    const uint32_t page = sheet == PageSheet::kLicenceList ? 10 : sheet == PageSheet::kMachineTest ? 40 : 42;
    sw(kPageId, page);
    sw(kPointerCurrent, sheet == PageSheet::kTestEntry ? 0 : 1);
    g_page_id = page, g_page_frame = kFrame;  // steady: the game's cursor
    if (sheet == PageSheet::kLicenceList) {
      // The list's items: the eight rows 30 high, 40 apart from 40, and EXIT.
      for (uint32_t k = 0; k < 9; ++k) {
        const uint32_t at = kItems + kItemBytes * k;
        sh(at + kItemX, k < 8 ? 430 : 20), sh(at + kItemY, k < 8 ? 40 + 40 * k : 400);
        sh(at + kItemW, k < 8 ? 170 : 40), sh(at + kItemH, 30);
      }
      sw(kPointerItemCount, 9), sw(kPointerItems, kItems);
      for (uint32_t k = 0; k < 8; ++k) sb(kTamenuCareer + kCareerLicences + 8 + k, 0);
      fe_note_string("1:02:345", 440, 50, 520, 60, 10, 0xffffff);
      fe_note_string("  0:59:000", 440, 90, 520, 100, 10, 0xffffff);
      fe_note_string("-:--:---", 440, 130, 520, 140, 10, 0xffffff);
      fe_frame_done();
    }
    FeCanvas c(ops, kFePictureW, kFePictureH);
    ta_screen_build(c);
    g_rail_tag = {};
    fe_frame_done();  // the captured times gone again
    return ops;
  }
  if (sheet == PageSheet::kLicenceCentre) {
    g_cpu.cycles = kFrame * kFrameCycles;
    sw(kPageId, kLicenceCentre);
    sw(kPointerCurrent, 1);
    g_page_id = kLicenceCentre, g_page_frame = kFrame;  // steady: the game's cursor
    FeCanvas c(ops, kFePictureW, kFePictureH);
    ta_screen_build(c);
    g_rail_tag = {};
    return ops;
  }
  sh(kDirt, 2000);
  if (sheet == PageSheet::kWashWashed) {
    // Dirty one frame, clean the next: the wash is seen at kWashed.
    g_cpu.cycles = (kWashed - 1) * kFrameCycles;
    FeCanvas before(ops, kFePictureW, kFePictureH);
    ta_screen_build(before);
    sh(kDirt, 0);
    g_cpu.cycles = kWashed * kFrameCycles;
    ops.clear();
    FeCanvas seen(ops, kFePictureW, kFePictureH);
    ta_screen_build(seen);
  }
  g_cpu.cycles = kFrame * kFrameCycles;
  ops.clear();
  g_rail_tag = {};
  FeCanvas c(ops, kFePictureW, kFePictureH);
  ta_screen_build(c);
  g_rail_tag = {};
  return ops;
}

void ta_pages_picture_check(PageSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem,
                            bool game_picture) {
  std::vector<Text> texts;
  RefPicture want(kFePictureW, kFePictureH);
  const bool dirty = sheet == PageSheet::kWashDirty;
  // The career chrome's texts: each page's header, home_kit's 1,234,567 on
  // day 42 in the SKYLINE GT-R, the footer.
  using Prompts = std::vector<std::pair<int, std::string>>;
  const struct {
    const char *label, *title;
    Prompts prompts;
  } kChrome[kPageSheets] = {
      {"SIMULATION MODE  /  CAR WASH", "CAR WASH", {{3, "Move"}, {0, "Wash"}, {1, "Back"}}},
      {"SIMULATION MODE  /  CAR WASH", "CAR WASH", {{3, "Move"}, {0, "Wash"}, {1, "Back"}}},
      {"SIMULATION MODE  /  LICENSE CENTER", "LICENSE", {{3, "Move"}, {0, "Tests"}, {1, "Back"}}},
      {"SIMULATION MODE  /  LICENSE CENTER", "A-CLASS LICENSE", {{3, "Choose"}, {0, "Take the test"}, {1, "Back"}}},
      {"SIMULATION MODE  /  MACHINE TEST", "MACHINE TEST", {{3, "Move"}, {0, "Select"}, {1, "Back"}}},
      {"SIMULATION MODE  /  MACHINE TEST", "0-1000 m TIME TRIAL", {{3, "Move"}, {0, "Select"}, {1, "Back"}}},
  };
  fe_ref_header_texts(texts, kChrome[int(sheet)].label, kChrome[int(sheet)].title);
  fe_ref_status_texts(texts, "1,234,567 Cr.", "42", "SKYLINE GT-R");
  fe_ref_footer_texts(texts, kChrome[int(sheet)].prompts, "TORVI ANCALA  SIMULATION");
  if (sheet == PageSheet::kLicenceList || sheet == PageSheet::kMachineTest || sheet == PageSheet::kTestEntry) {
    (sheet == PageSheet::kLicenceList ? licence_list : sheet == PageSheet::kMachineTest ? machine_test : test_entry)(
        want, texts);
    // The skipped badge, trophies, dials and wrapped texts leave some 60 % judged.
    fe_picture_compare(got, want, texts, tolerance, stem, size_t(kFePictureW) * kFePictureH * 3 / 10);
    return;
  }
  if (sheet == PageSheet::kLicenceCentre) {
    licence_centre(want, texts);
    fe_picture_compare(got, want, texts, tolerance, stem, size_t(kFePictureW) * kFePictureH * 3 / 8);
    return;
  }
  ta_ref_under(want, 25);  // a veil of 0.1
  if (game_picture) want.rect(380, 300, 1340, 860, 0xff000000u, 0xff000000u);  // 4 x (40, 36)-(280, 176)
  if (!dirty) {
    bubbles(want, float(kFrame - kWashed));
    // The banner at full strength (t 30 is past its 12 frames of fade-in).
    fe_ref_quad(want, {554, 890}, {1194, 890}, {1180, 966}, {540, 966}, 0xf0ffaa28u, 0xf0c86e14u, 0);
    texts.push_back({"SPARKLING CLEAN", 867, 928, 40, 0xf0ffffffu, 0, 0, 2});
  }
  // The price panel and its accent.
  want.shape({{1354, 236}, {1824, 236}, {1824, 900}, {1354, 900}}, 0xd616100eu, 0xe40a0706u, 1.5f);
  fe_ref_rect(want, 1354, 236, 1824, 242, 0xffffaa28u, 0xffc86e14u);
  texts.push_back({"ONE WASH", 1394, 286, 18, kGrey, -1, 1, 0});
  texts.push_back({"50 Cr.", 1392, 344, 52, kWhite, -1, 0, 3});
  texts.push_back({"SKYLINE GT-R", 1394, 416, fitted("SKYLINE GT-R", 26, 390, 1), kLight, -1, 1, 0});
  const uint32_t line = dirty ? 0xff00baffu : kGrey;
  if (dirty) {
    texts.push_back({"Dirty:", 1394, 462, fitted("Dirty:", 21, 390, 1), line, -1, 1, 0});
    texts.push_back({"a wash brings back its shine.", 1394, 494, fitted("a wash brings back its shine.", 21, 390, 1),
                     line, -1, 1, 0});
  } else {
    texts.push_back({"Clean: nothing to wash.", 1394, 462, fitted("Clean: nothing to wash.", 21, 390, 1), line, -1,
                     1, 0});
  }
  // The WASH button: at frame 1000 the glow's alpha is int((sin(1000 / 15) 0.5 + 0.5) 50 + 60).
  if (dirty) {
    const uint32_t glow = uint32_t(int((std::sin(1000.0 / 60 * 4) * 0.5 + 0.5) * 50 + 60)) << 24;
    fe_ref_disc(want, 1589, 670, 175.5f, glow | 0xffaa28u, 0x00ffaa28u);
    fe_ref_disc(want, 1589, 670, 136, 0xffffc850u, 0xffffc850u);
    fe_ref_disc(want, 1589, 670, 130, 0xfff0961eu, 0xffbe5a0au);
  } else {
    fe_ref_disc(want, 1589, 670, 136, 0xff6e605au, 0xff6e605au);
    fe_ref_disc(want, 1589, 670, 130, 0xff28201eu, 0xff161110u);
  }
  want.skip_box(1589 - 45, 640 - 50, 1589 + 45, 640 + 45);  // the drops: the kit's picture
  texts.push_back({"WASH", 1589, 736, 40, dirty ? kWhite : 0xff766660u, 0, 0, 2});
  ta_ref_over(want);
  fe_picture_compare(got, want, texts, tolerance, stem, size_t(kFePictureW) * kFePictureH * 2 / 5);
}
