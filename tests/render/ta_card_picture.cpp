#include "tests/render/ta_card_picture.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/fe_canvas.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"
#include "render/render_d3d11.h"
#include "runtime/cpu.h"
#include "runtime/sched.h"
#include "tests/render/fe_picture.h"

namespace {

using Pt = RefPicture::Pt;
using Text = FePictureText;

constexpr uint32_t kOrange = 0xff1c70ffu, kOrangeDark = 0xff0a40d6u, kBlue = 0xffff783cu;
constexpr uint32_t kWhite = 0xffffffffu, kLight = 0xffe8dcd6u, kGrey = 0xffae9e96u, kInk = 0xff181210u;
constexpr uint32_t kPanelTop = 0xd616100eu, kPanelBottom = 0xe40a0706u;
constexpr uint32_t kWindowTop = 0xc8120c0au, kWindowBottom = 0xdc080504u;
constexpr uint64_t kFrame = 1000;  // (1000 / 20) even: the caret is shown

float width(const std::string& s, float size, int font) { return ui_text_width_font(s, size, font); }

// --- The captures

void plant_post_menu() {
  g_post.items.resize(3);
  g_post.items[0].text = "Replay";
  g_post.items[1].text = "Save Replay ...";
  g_post.items[2].text = "Exit";
  g_post.cursor = 1;
}

Files seven_files() {
  Files f;
  const std::vector<std::vector<FileRow>> rows = {
      {{40, "- New File -"}},          {{40, "Replay 1"}, {200, "B-5"}}, {{40, "Replay 2"}, {200, "A-3"}},
      {{40, "Replay 3"}, {200, "IA-8"}}, {{40, "Replay 4"}},             {{40, "Replay 5"}},
      {{40, "Exit"}},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    f.rows[i] = rows[i];
    f.row_entry[i] = int32_t(i);
  }
  f.row_count = 7;
  f.entries = 7;
  f.cursor = 2;
  f.texts = {{120, "Free blocks 9/15"}, {20, "Choose a file"}};
  return f;
}

// --- The pictures, from the pages' rules

// Backdrop (its art missing) with the veil, and the header band with its texts.
void under(RefPicture& p, std::vector<Text>& texts, uint32_t veil, const char* label, const char* title) {
  p.rect(0, 0, 1920, 1080, 0xFF221814u, 0xFF080504u);
  p.rect(0, 0, 1920, 1080, veil << 24, veil << 24);
  p.rect(0, 0, 1920, 200, 0xBE000000u, 0);
  p.shape({{78, 52}, {90, 52}, {74, 140}, {62, 140}}, kOrange, kOrangeDark, 0);
  texts.push_back({label, 96, 66, 22, kOrange, -1, 1, 0});
  texts.push_back({title, 92, 116, 52, kWhite, -1, 0, 3});
}

// The footer of the simulation's pages.
void footer(RefPicture& p, std::vector<Text>& texts, const std::vector<std::pair<int, std::string>>& entries) {
  fe_ref_footer(p, texts, entries, "TORVI ANCALA  SIMULATION");
}

// A panel: the slant without offset, feathered 1.5.
void panel(RefPicture& p, float x0, float y0, float x1, float y1, uint32_t top, uint32_t bottom) {
  p.shape({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, top, bottom, 1.5f);
}

void card(RefPicture& p, float a, float y0, float b, float y1, bool lit, uint32_t colour) {
  fe_ref_card(p, a, y0, b, y1, lit, false, colour);
}

// The window onto the game's picture, blank in these tests; the device
// puts its edges on whole pixels.
void window(RefPicture& p, float x0, float y0, float x1, float y1) {
  p.rect(x0, y0, x1, y1, 0xff000000u, 0xff000000u);
  p.edge_band({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, 1.5f);
}

// The dialog's right panel: the card pictogram, title, lines, note, choices.
void dialog_right(RefPicture& p, std::vector<Text>& texts, const char* title, const std::vector<const char*>& lines,
                  const char* note, int lit) {
  // A = 1100, B = 1150, W = 624, cards 297 wide.
  panel(p, 1100, 236, 1824, 900, kPanelTop, kPanelBottom);
  fe_ref_rect(p, 1100, 236, 1108, 900, kOrange, kOrangeDark);
  fe_ref_rrect(p, 1150, 280, 1188, 332, 5, kLight, kGrey);
  fe_ref_rect(p, 1158, 288, 1180, 302, 0xff28201eu, 0xff28201eu);
  texts.push_back({title, 1210, 306, 24, kOrange, -1, 1, 0});
  float v = 396;
  for (const char* line : lines) {
    texts.push_back({line, 1150, v, 34, kWhite, -1, 0, 2});
    v += 56;
  }
  texts.push_back({note, 1150, v + 10, 24, kLight, -1, 1, 0});
  const char* const labels[2] = {"YES", "NO"};
  for (int k = 0; k < 2; ++k) {
    const float a = 1150 + 327 * float(k), b = a + 297;
    card(p, a, 750, b, 840, k == lit, k == lit ? kOrange : 0x3cffffffu);
    texts.push_back({labels[k], (a + b) / 2 + 10, 795, 26, k == lit ? kInk : kWhite, 0, 1, 0});
  }
}

void dialog_licence(RefPicture& p, std::vector<Text>& texts, bool game_picture) {
  under(p, texts, 158, "SIMULATION MODE  /  LICENSE TEST", "SAVE REPLAY");  // a veil of 0.62
  panel(p, 96, 236, 1060, 900, kWindowTop, kWindowBottom);
  // 924 x 364.74 (k = 924 / 228) centred on (578, 568).
  if (game_picture) window(p, 116, 568 - 182.37f, 1040, 568 + 182.37f);
  dialog_right(p, texts, "SAVE REPLAY", {"A replay is on the card.", "Overwrite the replay?"}, "Press a button.", 0);
  footer(p, texts, {{2, "Choose"}, {0, "OK"}});
}

void dialog_settings(RefPicture& p, std::vector<Text>& texts) {
  under(p, texts, 127, "SIMULATION MODE  /  GO RACE  /  CAR SETTINGS", "SAVE SETTINGS");  // 0.5
  // The car's panel, X = 578; its picture is HD art.
  panel(p, 96, 236, 1060, 900, kPanelTop, kPanelBottom);
  fe_ref_rect(p, 96, 236, 1060, 242, kBlue, 0xffbe461eu);
  fe_ref_disc(p, 578, 486, 130, 0xff231b18u, 0xff231b18u);
  // No tile picture ships: its frame, 220 square, plain in the disc's colour.
  fe_ref_rect(p, 468, 376, 688, 596, 0xff231b18u, 0xff231b18u);
  texts.push_back({"YOUR CAR", 146, 700, 16, kGrey, -1, 1, 0});
  p.skip_box(146, 720, 1060, 780);  // the car's name is the pre-race capture's
  texts.push_back({"Its settings, kept in a slot on the memory card.", 146, 810, 22, kLight, -1, 1, 0});
  dialog_right(p, texts, "SLOT 2", {"Save the settings here?"}, "The slot's old settings are lost.", 1);
  footer(p, texts, {{2, "Choose"}, {0, "OK"}});
}

void files(RefPicture& p, std::vector<Text>& texts, bool game_picture) {
  under(p, texts, 158, "SIMULATION MODE  /  LICENSE TEST", "SAVE REPLAY");
  panel(p, 96, 236, 760, 900, kWindowTop, kWindowBottom);
  // 624 x 246.32 (k = 624 / 228) centred on (428, 568).
  if (game_picture) window(p, 116, 568 - 123.16f, 740, 568 + 123.16f);
  panel(p, 800, 236, 1824, 900, kPanelTop, kPanelBottom);
  fe_ref_rect(p, 800, 236, 808, 900, kOrange, kOrangeDark);
  texts.push_back({"FILES ON THE CARD", 850, 286, 18, kOrange, -1, 1, 0});
  const char* const names[6] = {"NEW FILE", "REPLAY 1", "REPLAY 2", "REPLAY 3", "REPLAY 4", "REPLAY 5"};
  const char* const details[6] = {"", "B-5", "A-3", "IA-8", "", ""};
  // Six rows and "MORE BELOW" (15 high, 4 under a seventh row's top) end 12
  // above the free-space line's capitals (750 - 10): the pitch p from
  // 326 + 6 p + 4 + 7.5 = 728, the cards and their texts p / 78 of their size.
  const float pitch = (728 - 337.5f) / 6, q = pitch / 78;
  for (int i = 0; i < 6; ++i) {
    const float y = 326 + pitch * float(i), m = y + 33 * q;
    const bool lit = i == 2;
    card(p, 850, y, 1774, y + 66 * q, lit, i == 0 ? 0xff78c828u : kBlue);
    texts.push_back({names[i], 900, m, 25 * q, lit ? kInk : kWhite, -1, 1, 0});
    if (*details[i]) texts.push_back({details[i], 1744, m, 20 * q, lit ? 0xff4c403cu : kGrey, 1, 1, 0});
  }
  texts.push_back({"MORE BELOW", 1312, 326 + 6 * pitch + 4, 15, kGrey, 0, 1, 0});
  // The free-space line and its meter over the sixth card: 20 segments of
  // (924 - 19 x 6) / 20 = 40.5, slanted 3.6, 12 of them filled.
  texts.push_back({"Free blocks 9/15", 850, 750, 20, kLight, -1, 1, 0});
  for (int i = 0; i < 20; ++i) {
    const float x = 850 + 46.5f * float(i), c = 40.5f;
    p.shape({{x + 3.6f, 772}, {x + c + 3.6f, 772}, {x + c, 784}, {x, 784}}, 0x22FFFFFFu, 0x18FFFFFFu, 0);
    if (i < 12) p.shape({{x + 3.6f, 772}, {x + c + 3.6f, 772}, {x + c, 784}, {x, 784}}, kBlue, kBlue, 0);
  }
  footer(p, texts, {{3, "Choose"}, {0, "OK"}});
  texts.push_back({"Choose a file", 850, 214, 17, kGrey, -1, 1, 0});
}

// A key's label: one glyph holds too little ink for the texts' check, so
// its box is left unjudged and must hold a little ink, some in its colour.
struct KeyLabel {
  float x0, y0, x1, y1;
  uint32_t colour;
};

void check_labels(const RasterFrame& got, const RefPicture& want, const std::vector<KeyLabel>& labels) {
  for (size_t n = 0; n < labels.size(); ++n) {
    const KeyLabel& l = labels[n];
    const FeInk ink = fe_ink(got, want, int(l.x0), int(l.y0), int(l.x1) - 1, int(l.y1) - 1, l.colour);
    EXPECT_GT(ink.inked, 12) << "key " << n;
    EXPECT_GT(ink.in_colour, 2) << "key " << n;
  }
}

void keyboard(RefPicture& p, std::vector<Text>& texts, std::vector<KeyLabel>& labels) {
  under(p, texts, 168, "SIMULATION MODE  /  LICENSE TEST", "SAVE REPLAY");  // 0.66
  texts.push_back({"NAME THE REPLAY", 230, 250, 18, kOrange, -1, 1, 0});
  // A = 230, B = 1690.
  panel(p, 230, 272, 1690, 360, kPanelTop, kPanelBottom);
  fe_ref_rect(p, 230, 356, 1690, 360, kOrange, kOrangeDark);
  texts.push_back({"ANCALA", 270, 316, 40, kWhite, -1, 0, 2});
  const float w = width("ANC", 40, 0);
  fe_ref_rect(p, 274 + w, 292, 278 + w, 340, kOrange, kOrange);
  // Keys 81.875 wide at a pitch of 91.875, rows 72 apart from 410.
  const float k = 81.875f;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < (i == 5 ? 15 : 16); ++j) {
      const float x = 230 + 91.875f * float(j), y = 410 + 72 * float(i);
      fe_ref_rrect(p, x, y, x + k, y + 62, 9, kPanelTop, kPanelBottom);
      const bool blank = i == 0 && j == 0;
      labels.push_back({x + k / 2 - 24, y + 4, x + k / 2 + 24, y + 58, blank ? kGrey : kWhite});
      p.skip_box(labels.back().x0, labels.back().y0, labels.back().x1, labels.back().y1);
      // Its character, code 32 + 16 i + j ("SP" for the blank), 31 below its top.
      const std::string ch = blank ? "SP" : std::string(1, char(32 + 16 * i + j));
      texts.push_back({ch, x + k / 2, y + 31, blank ? 16.0f : 28.0f, blank ? kGrey : kWhite, 0, 1, 0, false});
    }
  card(p, 760, 856, 1160, 918, true, kOrange);
  texts.push_back({"END", 970, 887, 28, kInk, 0, 1, 0});
  footer(p, texts, {{3, "Move"}, {0, "Done"}});
}

}  // namespace

std::vector<FeOp> ta_card_picture_ops(CardSheet sheet) {
  ta_screens_reset();
  g_cpu.cycles = kFrame * kFrameCycles;
  plant_post_menu();
  std::vector<FeOp> ops;
  FeCanvas c(ops, kFePictureW, kFePictureH);
  switch (sheet) {
    case CardSheet::kDialogLicence:
      g_post_menu_seen = kFrame - 100;
      g_card_shown.title = "Save Replay";
      g_card_shown.texts = {{120, "Overwrite the replay?"}, {100, "A replay is on the card."}};
      g_card_shown.message = "Press a button.";
      g_card_shown.choice = {"Yes", "No"};
      g_card_shown.cursor = 0;
      ta_card_build(c);
      break;
    case CardSheet::kDialogSettings:
      g_settings_menu_seen = g_other_menu_seen = kFrame - 50;
      g_settings_item = "Save Settings ...";
      g_card_shown.title = "Slot 2";
      g_card_shown.texts = {{100, "Save the settings here?"}};
      g_card_shown.message = "The slot's old settings are lost.";
      g_card_shown.choice = {"Yes", "No"};
      g_card_shown.cursor = 1;
      ta_card_build(c);
      break;
    case CardSheet::kFiles:
      g_files_shown = seven_files();
      ta_files_build(c);
      break;
    case CardSheet::kKeyboard:
      g_card_seen = kFrame - 20;  // the dialog before the keyboard, after no result
      g_kb.text = "ANCALA";
      g_kb.caret = 3;
      g_kb.row = 6;
      ta_keyboard_build(c);
      break;
  }
  return ops;
}

void ta_card_picture_check(CardSheet sheet, const RasterFrame& got, int tolerance, const std::string& stem,
                           bool game_picture) {
  std::vector<Text> texts;
  std::vector<KeyLabel> labels;
  RefPicture want(kFePictureW, kFePictureH);
  size_t min_judged = size_t(kFePictureW) * kFePictureH / 2;  // the texts' boxes, the cards' and keys' edges
  switch (sheet) {
    case CardSheet::kDialogLicence: dialog_licence(want, texts, game_picture); break;
    case CardSheet::kDialogSettings: dialog_settings(want, texts); break;
    case CardSheet::kFiles: files(want, texts, game_picture); break;
    case CardSheet::kKeyboard:
      keyboard(want, texts, labels);
      min_judged = size_t(kFePictureW) * kFePictureH * 2 / 5;  // 95 key labels
      break;
  }
  fe_picture_compare(got, want, texts, tolerance, stem, min_judged);
  check_labels(got, want, labels);
}
