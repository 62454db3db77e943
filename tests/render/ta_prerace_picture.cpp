#include "tests/render/ta_prerace_picture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/ta_prerace.h"
#include "frontend/ta_screens.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "runtime/sched.h"
#include "tests/render/fe_picture.h"

namespace {

using Text = FePictureText;
using ta_prerace::Item;

constexpr uint32_t kOrange = 0xff1c70ffu, kOrangeDark = 0xff0a40d6u;
constexpr uint32_t kWhite = 0xffffffffu, kLight = 0xffe8dcd6u, kGrey = 0xffae9e96u, kInk = 0xff181210u;
constexpr uint32_t kLocked = 0xff766660u;
constexpr uint32_t kPanelTop = 0xd616100eu, kPanelBottom = 0xe40a0706u;
constexpr uint64_t kFrame = 1000;
constexpr uint32_t kBeforeRace = 0x800443a8, kSettings = 0x80044ca4, kTimeTrial = 0x80036658;

Item item(const char* text, int kind = 0, int value = 0, bool locked = false) {
  Item it;
  it.text = text;
  it.kind = kind, it.value = value, it.locked = locked ? 1 : 0;
  return it;
}

// --- The pictures, from the page's rules

// Backdrop (its art missing) under the veil of 0.45 (114 of 255), the dark
// side panel, the header band and its texts, the heading.
// Under the dialog's veil the texts' boxes are left unjudged.
void under(RefPicture& p, std::vector<Text>& texts, const char* title, const char* heading, bool veiled = false) {
  p.rect(0, 0, 1920, 1080, 0xFF221814u, 0xFF080504u);
  p.rect(0, 0, 1920, 1080, 114u << 24, 114u << 24);
  p.shape({{0, 0}, {980, 0}, {860, 1080}, {0, 1080}}, 0x6e000000u, 0x8c000000u, 120);
  p.rect(0, 0, 1920, 200, 0xBE000000u, 0);
  p.shape({{78, 52}, {90, 52}, {74, 140}, {62, 140}}, kOrange, kOrangeDark, 0);
  if (veiled) {
    p.skip_box(90, 50, 1000, 150);
    p.skip_box(90, 200, 600, 228);
    return;
  }
  texts.push_back({"SIMULATION MODE  /  GO RACE", 96, 66, 22, kOrange, -1, 1, 0});
  texts.push_back({title, 92, 116, 52, kWhite, -1, 0, 3});
  texts.push_back({heading, 96, 214, 17, kOrange, -1, 1, 0});
}

// FeCanvas::card: slant 0.22 of its height; lit, a glow and a light face
// with an orange strip; dim, a faint face; its stripe in `colour`.
void card(RefPicture& p, float a, float y0, float b, float y1, bool lit, bool dim, uint32_t colour) {
  const float f = 0.22f * (y1 - y0);
  if (lit) {
    p.shape({{a - 6 + f, y0 - 6}, {b + 6 + f, y0 - 6}, {b + 6, y1 + 6}, {a - 6, y1 + 6}}, 0x3C1C70FFu, 0x1E1C70FFu, 10);
    p.shape({{a + f, y0}, {b + f, y0}, {b, y1}, {a, y1}}, 0xFAFFFBFAu, 0xFAE8DAD4u, 1.2f);
    p.shape({{a + 1.32f, y1 - 6}, {b + 1.32f, y1 - 6}, {b, y1}, {a, y1}}, kOrange, kOrangeDark, 0);
  } else if (dim) {
    p.shape({{a + f, y0}, {b + f, y0}, {b, y1}, {a, y1}}, 0xAA100C0Au, 0xAA0A0706u, 1.2f);
  } else {
    p.shape({{a + f, y0}, {b + f, y0}, {b, y1}, {a, y1}}, kPanelTop, kPanelBottom, 1.2f);
  }
  const float k = (y1 - y0 - 20) * 0.22f;
  p.shape({{a + 10 + k, y0 + 10}, {a + 24 + k, y0 + 10}, {a + 24, y1 - 10}, {a + 10, y1 - 10}}, colour, colour, 0);
}

struct Row {
  const char* text;  // as drawn
  bool gap, lit, locked;
  uint32_t accent;
};

// The rows from y 250; gives the y after the last.
float rows(RefPicture& p, std::vector<Text>& texts, const std::vector<Row>& list, bool veiled) {
  float y = 250;
  for (const Row& r : list) {
    if (r.gap) y += 22;
    const float a = 96 + (r.lit ? 22.f : 0.f);
    card(p, a, y, 900, y + 66, r.lit, r.locked && !r.lit, r.accent);
    const uint32_t ink = r.locked ? kLocked : r.lit ? kInk : kWhite;
    if (veiled) {
      p.skip_box(a + 56, y + 10, 900, y + 56);  // under the dialog's veil: left unjudged
    } else {
      texts.push_back({r.text, a + 60, y + 33, 28, ink, -1, 0, 0});
    }
    y += 78;
  }
  return y;
}

void help(RefPicture& p, std::vector<Text>& texts, const char* text, float y) {
  fe_ref_rect(p, 96, y, 102, y + 44, kOrange, kOrangeDark);
  texts.push_back({text, 122, y + 22, 24, kLight, -1, 1, 0});
}

// The course and car panel over (1064, 236)-(1824, 900); the map's box is
// left unjudged.
void info(RefPicture& p, std::vector<Text>& texts, bool trial, bool game_picture, bool veiled) {
  p.shape({{1064, 236}, {1824, 236}, {1824, 900}, {1064, 900}}, kPanelTop, kPanelBottom, 1.5f);
  fe_ref_rect(p, 1064, 236, 1824, 242, 0xff2824e2u, 0xff14108cu);
  const float mb = trial ? 546 : 730;
  p.skip_box(1090, 372, 1798, mb + 4);
  if (trial) {
    // k = min((750 - 546) / 138, 720 / 190) = 1.478; centred on 1444, from 556.
    const float k = 204.f / 138.f;
    if (game_picture) {
      p.rect(1444 - 95 * k, 556, 1444 + 95 * k, 556 + 138 * k, 0xff000000u, 0xff000000u);
      p.edge_band({{1444 - 95 * k, 556}, {1444 + 95 * k, 556}, {1444 + 95 * k, 556 + 138 * k}, {1444 - 95 * k, 556 + 138 * k}},
                  1.5f);
    }
  }
  fe_ref_rect(p, 1104, 760, 1784, 761, 0x1cffffffu, 0x1cffffffu);
  if (veiled) {
    p.skip_box(1100, 270, 1800, 360);
    p.skip_box(1100, 780, 1800, 870);
    return;
  }
  texts.push_back({"COURSE", 1104, 286, 17, kOrange, -1, 1, 0});
  texts.push_back({"TRIAL MOUNTAIN", 1104, 336, 34, kWhite, -1, 0, 2.5f});
  texts.push_back({"YOUR CAR", 1104, 796, 16, kGrey, -1, 1, 0});
  texts.push_back({"Skyline '97", 1104, 842, 30, kWhite, -1, 0, 2});
}

void footer(RefPicture& p, std::vector<Text>& texts, int choose) {
  fe_ref_footer(p, texts, {{choose, "Choose"}, {0, "OK"}, {1, "Cancel"}}, "TORVI ANCALA  SIMULATION");
}

const std::vector<Row> kBeforeRows = {{"CAR SETTINGS", false, false, false, kOrange},
                                      {"RACE", false, true, false, kOrange},
                                      {"ENTRY LIST", false, false, true, kOrange},
                                      {"EXIT", true, false, false, kOrange}};

void before_race(RefPicture& p, std::vector<Text>& texts) {
  under(p, texts, "SUNDAY CUP / ROUND 2", "BEFORE THE RACE");
  const float y = rows(p, texts, kBeforeRows, false);
  help(p, texts, "Start the race.", y + 30);
  info(p, texts, false, false, false);
  footer(p, texts, 3);
}

void dialog(RefPicture& p, std::vector<Text>& texts) {
  under(p, texts, "SUNDAY CUP / ROUND 2", "BEFORE THE RACE", true);
  rows(p, texts, kBeforeRows, true);  // no help bar under a question
  info(p, texts, false, false, true);
  p.rect(0, 0, 1920, 1080, 0x78000000u, 0x96000000u);
  p.shape({{520, 380}, {1400, 380}, {1400, 700}, {520, 700}}, 0xf416100eu, 0xfa0a0706u, 1.5f);
  fe_ref_rect(p, 520, 380, 1400, 386, kOrange, kOrangeDark);
  texts.push_back({"RACE NOW?", 960, 470, 40, kWhite, 0, 0, 3});
  card(p, 640, 560, 940, 640, false, false, kOrange);
  card(p, 980, 560, 1280, 640, true, false, kOrange);
  texts.push_back({"YES", 798, 600, 30, kWhite, 0, 0, 0});
  texts.push_back({"NO", 1138, 600, 30, kInk, 0, 0, 0});
  footer(p, texts, 2);
}

void settings(RefPicture& p, std::vector<Text>& texts) {
  under(p, texts, "CAR SETTINGS", "CAR SETTINGS");
  const float y = rows(p, texts,
                       {{"CHANGE PARTS", false, true, false, kOrange},
                        {"PARTS SETTINGS", false, false, false, kOrange},
                        {"BODY COLOUR", false, false, false, 0xffff6e32u},  // kind 12, value 5
                        {"SAVE SETTINGS", true, false, false, kOrange},
                        {"LOAD SETTINGS", false, false, false, kOrange}},
                       false);
  help(p, texts, "Change the parts on your car.", y + 30);
  info(p, texts, false, false, false);
  footer(p, texts, 3);
}

void time_trial(RefPicture& p, std::vector<Text>& texts, bool game_picture) {
  under(p, texts, "TIME TRIAL", "BEAT THE RECORD");
  const float y = rows(p, texts,
                       {{"START", false, true, false, kOrange},
                        {"LOAD GHOST", false, false, false, kOrange},
                        {"EXIT", false, false, false, kOrange}},
                       false);
  help(p, texts, "Set out on the course and set the best time you can.", y + 30);
  info(p, texts, true, game_picture, false);
  footer(p, texts, 3);
}

}  // namespace

std::vector<FeOp> ta_prerace_picture_ops(PreraceSheet sheet) {
  using namespace ta_prerace;
  reset();
  g_cpu.cycles = kFrame * kFrameCycles;
  Pre& p = g_shown;
  p.course = "Trial Mountain";
  p.car = "Skyline'97";
  p.title = "Sunday Cup/Round 2";
  switch (sheet) {
    case PreraceSheet::kBeforeRace:
    case PreraceSheet::kDialog:
      p.menu_caller = kBeforeRace;
      p.items = {item("Car Settings"), item("Race..."), item("Entry List", 0, 0, true), item("Exit", 5)};
      p.cursor = 1;
      p.help = "Start the race.";
      if (sheet == PreraceSheet::kDialog) {
        p.question = "Race now?";
        p.choice_a = "Yes";
        p.choice_b = "No";
        p.choice = 1;
        g_choice_seen = kFrame - 1;
      }
      break;
    case PreraceSheet::kSettings:
      p.menu_caller = kSettings;
      p.title = "Car Settings";
      p.items = {item("Change Parts"), item("Parts Settings"), item("Body Colour", 12, 5), item("Save Settings", 13),
                 item("Load Settings")};
      p.cursor = 0;
      p.help = "Change the parts on your car.";
      break;
    case PreraceSheet::kTimeTrial:
      p.menu_caller = kTimeTrial;
      p.items = {item("Start."), item("Load Ghost"), item("Exit")};
      p.cursor = 0;
      p.help = "captured, replaced by the menu's own";
      break;
  }
  g_menu_seen = kFrame;
  std::vector<FeOp> ops;
  FeCanvas c(ops, kFePictureW, kFePictureH);
  ta_prerace_build(c);
  return ops;
}

void ta_prerace_picture_check(PreraceSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem,
                              bool game_picture) {
  std::vector<Text> texts;
  RefPicture want(kFePictureW, kFePictureH);
  switch (sheet) {
    case PreraceSheet::kBeforeRace: before_race(want, texts); break;
    case PreraceSheet::kDialog: dialog(want, texts); break;
    case PreraceSheet::kSettings: settings(want, texts); break;
    case PreraceSheet::kTimeTrial: time_trial(want, texts, game_picture); break;
  }
  // The side panel's edges feathered over 120 are left unjudged: two fifths
  // of the frame are judged at the least.
  fe_picture_compare(got, want, texts, tolerance, stem, size_t(kFePictureW) * kFePictureH * 2 / 5);
  ta_prerace::reset();
}
