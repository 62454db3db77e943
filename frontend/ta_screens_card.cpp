// The memory-card pages of the race executable's card manager: the dialog
// (title, lines, note and the two-way choice as cards), the list of files on
// the card (rows as cards, free-space lines as meters) and the name-entry
// keyboard. Each draws the last whole frame the card hooks captured and
// keeps nothing; moving and choosing stay with the game, whose picture shows
// through where the pages open a window onto it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/fe_canvas.h"
#include "frontend/ta_prerace.h"
#include "frontend/ta_screens.h"
#include "frontend/ta_screens_state.h"

namespace {

constexpr uint32_t kOrange = 0xff1c70ffu, kOrangeDark = 0xff0a40d6u, kOrangeLight = 0xff5096ffu;
constexpr uint32_t kBlue = 0xffff783cu, kBlueDark = 0xffbe461eu;
constexpr uint32_t kWhite = 0xffffffffu, kNameLow = 0xffeadad2u, kLight = 0xffe8dcd6u, kGrey = 0xffae9e96u;
constexpr uint32_t kPanelTop = 0xd616100eu, kPanelBottom = 0xe40a0706u;
constexpr uint32_t kWindowTop = 0xc8120c0au, kWindowBottom = 0xdc080504u;
constexpr uint32_t kInk = 0xff181210u, kInkSoft = 0xff4c403cu, kDarkLabel = 0xff28201eu;
constexpr uint32_t kNewFile = 0xff78c828u, kExitFile = 0xff28c8e6u;

// The game's card picture: the dialog's box in its 320 x 240 screen.
constexpr float kBoxX0 = 46, kBoxY0 = 92, kBoxX1 = 274, kBoxY1 = 182;

constexpr size_t kRowsShown = 6, kRowsMost = 16;
constexpr int kKeyRows = 6, kKeysPerRow = 16, kMeterSegments = 20;

// The page's chrome: its backdrop, the flow it belongs to and `title`.
void chrome(FeCanvas& c, bool settings, float dim, const std::string& title) {
  c.title = "TORVI ANCALA  SIMULATION";
  c.backdrop(settings ? "fe_race" : "fe_licence", dim);
  c.header(settings ? "SIMULATION MODE  /  GO RACE  /  CAR SETTINGS" : "SIMULATION MODE  /  LICENSE TEST", title, "");
}

// The game's dialog box scaled to fit inside the room (reference units) and
// centred on (x, y) (output pixels): its 228:90 shape at any canvas size.
void game_window(FeCanvas& c, float room_w, float room_h, float x, float y) {
  const float s = c.scale, bw = kBoxX1 - kBoxX0, bh = kBoxY1 - kBoxY0;
  const float k = std::min(room_h / bh, room_w / bw) * s;
  c.game(kBoxX0, kBoxY0, kBoxX1, kBoxY1, x - bw * k / 2, y - bh * k / 2, x + bw * k / 2, y + bh * k / 2);
}

// The text's size, shrunk when the text is wider than the room.
float fitted(const FeCanvas& c, const std::string& text, float size, float room, int font) {
  const float wide = c.text_w(text, size, font);
  return wide > room && room > 0 ? size * room / wide : size;
}

// Leading and trailing blanks and '-' off a file row's name ("- New File -").
std::string trimmed_name(const std::string& s) {
  const size_t a = s.find_first_not_of(" -");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" -") - a + 1);
}

// The decimal digits from `at` as far as they go, saturating rather than
// wrapping on an over-long number.
uint64_t digits(const std::string& s, size_t at) {
  uint64_t v = 0;
  for (; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at) {
    const uint64_t d = uint64_t(s[at] - '0');
    v = v > (UINT64_MAX - d) / 10 ? UINT64_MAX : v * 10 + d;
  }
  return v;
}

// A free-space line's fill, "3/15" 0.2, clamped to the meter's 0 ... 1;
// negative when the line has no meter (no '/', or nothing above 0 after it).
double meter_fill(const std::string& line) {
  const size_t slash = line.find('/');
  if (slash == std::string::npos) return -1;
  const uint64_t of = digits(line, slash + 1);
  if (of == 0) return -1;
  const size_t blank = line.rfind(' ', slash);
  const uint64_t n = digits(line, blank == std::string::npos ? 0 : blank + 1);
  return std::min(double(n) / double(of), 1.0);
}

// The keyboard names a save: the card dialog was up after the last licence
// result (never counting as frame 0) and after the last prize, if any.
bool naming_save() {
  if (ta_settings_flow()) return true;
  if (g_card_seen == kNever) return false;
  const Stamp result = g_result_seen == kNever ? 0 : g_result_seen;
  return g_card_seen > result && (g_prize_seen == kNever || g_card_seen > g_prize_seen);
}

}  // namespace

void ta_card_build(FeCanvas& c) {
  const float s = c.scale, L = c.left, R = c.right;
  const bool settings = ta_settings_flow();
  const Card& card = g_card_shown;
  chrome(c, settings, settings ? 0.5f : 0.62f, card_title());

  // Left: the car whose settings are saved, or the game's own card picture.
  const float S = L + 96 * s, E = L + 1060 * s, X = (S + E) / 2;
  if (settings) {
    c.slant(S, 236 * s, E, 900 * s, 0, kPanelTop, kPanelBottom, 1.5f * s);
    c.rect(S, 236 * s, E, 242 * s, kBlue, kBlueDark);
    c.disc(X, 486 * s, 130 * s, 0xff231b18u, 0xff231b18u);
    c.framed("parttile_suspension", X - 110 * s, 376 * s, X + 110 * s, 596 * s, 0xff231b18u);  // opens the layer above it
    c.text("YOUR CAR", S + 50 * s, 700 * s, 16 * s, kGrey, kGrey, kFeLeft, 1);
    c.text(ta_prerace_car(), S + 50 * s, 750 * s, 34 * s, kWhite, kNameLow, kFeLeft, 0, 0, 2 * s);
    c.text("Its settings, kept in a slot on the memory card.", S + 50 * s, 810 * s, 22 * s, kLight, kLight, kFeLeft,
           1);
  } else {
    c.slant(S, 236 * s, E, 900 * s, 0, kWindowTop, kWindowBottom, 1.5f * s);
    game_window(c, 1060 - 96 - 40, 900 - 236 - 40, X, 568 * s);
  }

  // Right: a card pictogram, the title, the lines and the note.
  const float A = E + 40 * s, B = A + 50 * s, W = R - 96 * s - B - 50 * s;
  c.slant(A, 236 * s, R - 96 * s, 900 * s, 0, kPanelTop, kPanelBottom, 1.5f * s);
  c.rect(A, 236 * s, A + 8 * s, 900 * s, kOrange, kOrangeDark);
  c.rrect(B, 280 * s, B + 38 * s, 332 * s, 5 * s, kLight, kGrey);
  c.rect(B + 8 * s, 288 * s, B + 30 * s, 302 * s, kDarkLabel, kDarkLabel);
  c.layer();
  c.text(card.title.empty() ? "MEMORY CARD" : fe_upper(card.title), B + 60 * s, 306 * s, 24 * s, kOrange,
         kOrangeLight, kFeLeft, 1);
  std::vector<CardText> lines = card.texts;
  card_line_order(lines);
  float v = 396 * s;
  for (const CardText& t : lines)
    for (const std::string& line : fe_wrap(t.text, 34 * s, W)) {
      // A word wider than the panel alone on its line is shrunk into it.
      c.text(line, B, v, fitted(c, line, 34 * s, W + 30 * s, 0), kWhite, kNameLow, kFeLeft, 0, 0, 2 * s);
      v += 56 * s;
    }
  if (!card.message.empty()) c.text(card.message, B, v + 10 * s, 24 * s, kLight, kLight, kFeLeft, 1);

  // The two-way choice as two cards, the game's cursor lighting one.
  if (card.cursor < 0 || card.choice[0].empty()) {
    c.footer({});
    return;
  }
  const float w = (W - 30 * s) / 2;
  for (int k = 0; k < 2; ++k) {
    const float x0 = B + float(k) * (w + 30 * s), x1 = x0 + w;
    const bool selected = card.cursor == k;
    c.card(x0, 750 * s, x1, 840 * s, selected, false, selected ? kOrange : 0x3cffffffu);
    c.layer();
    const uint32_t ink = selected ? kInk : kWhite;
    const std::string label = fe_upper(card.choice[size_t(k)]);
    c.text(label, (x0 + x1) / 2 + 10 * s, 795 * s, fitted(c, label, 26 * s, w - 40 * s, 1), ink, ink, kFeCentre, 1);
  }
  c.footer({{2, "Choose"}, {0, "OK"}});
}

namespace {

// The rows' pitch, 78 while they leave room for the texts under them, else
// smaller, the cards and their texts with it. The list ends 12 above the
// first text under it: the message's capitals (26 high at 690), else the
// first free-space line's (20 high at 750), else the panel's foot less 20.
// Six rows at the full pitch reach 782.
float files_row_pitch(size_t rows, bool more, bool bottom, bool info) {
  const float below = bottom ? 690 - 13 - 12 : info ? 750 - 10 - 12 : 900 - 20;
  if (rows == 0) return 78;
  // The last card's foot, or the "MORE BELOW" line's (15 high, 4 under the
  // next row's top), at pitch p: 326 + p (rows - 1 + 66 / 78), 326 + p rows + 11.5.
  const float n = float(rows);
  const float p = more ? (below - 337.5f) / n : (below - 326) / (n - 1 + 66.0f / 78);
  return std::clamp(p, 0.0f, 78.0f);
}

}  // namespace

void ta_files_build(FeCanvas& c) {
  const float s = c.scale, L = c.left, R = c.right;
  const Files& files = g_files_shown;
  chrome(c, ta_settings_flow(), 0.62f, card_title());

  // Left: the game's own card picture.
  c.slant(L + 96 * s, 236 * s, L + 760 * s, 900 * s, 0, kWindowTop, kWindowBottom, 1.5f * s);
  game_window(c, 760 - 96 - 40, 900 - 236 - 40, L + 428 * s, 568 * s);

  // Right: the rows as cards.
  const float W = L + 800 * s, T = L + 850 * s, end = R - 146 * s;
  c.slant(W, 236 * s, R - 96 * s, 900 * s, 0, kPanelTop, kPanelBottom, 1.5f * s);
  c.rect(W, 236 * s, W + 8 * s, 900 * s, kOrange, kOrangeDark);

  // The screen's texts by height: a heading above the list, free-space
  // lines beside it, a message below.
  std::vector<CardText> texts = files.texts;
  card_line_order(texts);
  std::string top, bottom;
  std::vector<const std::string*> info;
  for (const CardText& t : texts) {
    if (t.y <= 59)
      top = t.text;
    else if (t.y >= 205)
      bottom = t.text;
    else
      info.push_back(&t.text);
  }

  c.text("FILES ON THE CARD", T, 286 * s, 18 * s, kOrange, kOrangeLight, kFeLeft, 1);
  const size_t n = std::min(size_t(std::clamp(files.row_count, 0, int32_t(kRowsMost))), kRowsShown);
  const bool more = int64_t(n) < files.entries;
  const float q = files_row_pitch(n, more, !bottom.empty(), !info.empty()) / 78;  // of the full pitch
  for (size_t i = 0; i < n; ++i) {
    const float y = (326 + 78 * q * float(i)) * s, m = y + 33 * q * s;
    std::vector<FileRow> row = files.rows[i];
    file_row_order(row);
    const std::string name = row.empty() ? std::string() : trimmed_name(row[0].text);
    std::string detail;
    for (size_t k = 1; k < row.size(); ++k) {
      if (k > 1) detail += "  ";
      detail += row[k].text;
    }
    const uint32_t colour = name == "New File" ? kNewFile : name == "Exit" ? kExitFile : kBlue;
    const bool selected = files.row_entry[i] == files.cursor;
    c.card(T, y, end, y + 66 * q * s, selected, false, colour);
    c.layer();
    const uint32_t ink = selected ? kInk : kWhite;
    const float name_w = c.text(fe_upper(name), T + 50 * s, m, 25 * q * s, ink, ink, kFeLeft, 1);
    if (detail.empty()) continue;
    // However many texts a row drew, its details stay on its card, right of the name.
    const float room = end - 30 * s - (T + 50 * s + name_w + 20 * s);
    const uint32_t soft = selected ? kInkSoft : kGrey;
    c.text(detail, end - 30 * s, m, fitted(c, detail, 20 * q * s, room, 1), soft, soft, kFeRight, 1);
  }
  if (more) c.text("MORE BELOW", (T + end) / 2, (326 + 78 * q * float(n) + 4) * s, 15 * s, kGrey, kGrey, kFeCentre, 1);

  if (!bottom.empty()) c.text(bottom, T, 690 * s, 26 * s, kWhite, kNameLow, kFeLeft, 0, 0, 2 * s);
  float y = 750 * s;
  for (const std::string* line : info) {
    c.text(*line, T, y, 20 * s, kLight, kLight, kFeLeft, 1);
    const double fill = meter_fill(*line);
    if (fill >= 0) {
      c.layer();
      c.meter(T, y + 22 * s, end, y + 34 * s, float(fill), kMeterSegments, kBlue);
    }
    y += 58 * s;
  }
  c.footer({{3, "Choose"}, {0, "OK"}});
  if (!top.empty()) c.text(top, T, 214 * s, 17 * s, kGrey, kGrey, kFeLeft, 1);
}

void ta_keyboard_build(FeCanvas& c) {
  const float s = c.scale, A = c.left + 230 * s, B = c.right - 230 * s;
  const bool settings = ta_settings_flow(), save = naming_save();
  const Keyboard& kb = g_kb;
  chrome(c, settings, 0.66f, save ? card_title() : "NEW RECORD");
  c.text(settings ? "NAME THE SETTINGS" : save ? "NAME THE REPLAY" : "ENTER YOUR NAME", A, 250 * s, 18 * s, kOrange,
         kOrangeLight, kFeLeft, 1);

  // The entry field and its caret, blinking 20 frames on, 20 off.
  c.slant(A, 272 * s, B, 360 * s, 0, kPanelTop, kPanelBottom, 1.5f * s);
  c.rect(A, 356 * s, B, 360 * s, kOrange, kOrangeDark);
  c.layer();
  c.text(kb.text, A + 40 * s, 316 * s, 40 * s, kWhite, kNameLow, kFeLeft, 0, 0, 2 * s);
  const size_t p = size_t(std::clamp(int64_t(kb.caret), int64_t(0), int64_t(kb.text.size())));
  const float w = c.text_w(kb.text.substr(0, p), 40 * s, 0);
  if ((c.frame / 20) % 2 == 0) c.rect(A + 40 * s + w + 4 * s, 292 * s, A + 40 * s + w + 8 * s, 340 * s, kOrange, kOrange);

  // The keys: character 32 + 16 i + j at row i, column j, the last row one
  // short (127 has none). Keys lie 10 units apart, so their faces and
  // labels draw as one layer.
  const float k = (B - A - 150 * s) / 16, pitch = k + 10 * s;
  c.reserve_shapes(size_t(kKeyRows * kKeysPerRow + 1));
  for (int i = 0; i < kKeyRows; ++i)
    for (int j = 0; j < (i == kKeyRows - 1 ? kKeysPerRow - 1 : kKeysPerRow); ++j) {
      const float x = A + float(j) * pitch, y = (410 + 72 * float(i)) * s;
      const bool lit = j == kb.column && i == kb.row;
      const bool blank = i == 0 && j == 0;
      uint32_t label = blank ? kGrey : kWhite;
      if (lit) {
        c.rrect(x - 4 * s, y - 4 * s, x + k + 4 * s, y + 66 * s, 12 * s, 0x5a1c70ffu, 0x281c70ffu);
        c.rrect(x, y, x + k, y + 62 * s, 9 * s, 0xfffffbfau, 0xffe8dad4u);
        label = kInk;
      } else {
        c.rrect(x, y, x + k, y + 62 * s, 9 * s, kPanelTop, kPanelBottom);
      }
      const std::string key = blank ? std::string("SP") : std::string(1, char(32 + 16 * i + j));
      c.text(key, x + k / 2, y + 31 * s, (blank ? 16 : 28) * s, label, label, kFeCentre, 1);
    }

  const bool end = kb.row >= kKeyRows;
  const float mid = (A + B) / 2;
  c.card(mid - 200 * s, 856 * s, mid + 200 * s, 918 * s, end, false, kOrange);
  c.layer();
  const uint32_t ink = end ? kInk : kWhite;
  c.text("END", mid + 10 * s, 887 * s, 28 * s, ink, ink, kFeCentre, 1);
  c.footer({{3, "Move"}, {0, end ? "Done" : "Type"}});
}
