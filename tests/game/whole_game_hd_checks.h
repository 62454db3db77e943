// The whole game's composed frames (game_run::composed(), the frame a player
// sees) checked where the HD screens place what they draw, worked out from
// the screens' own layout rules, not from a picture the code made:
// - the chrome of the front end's screens and of the career's HD pages, on
//   the 1920 x 1080 design canvas scaled to the output (its 16:9 area the
//   whole 1280 x 720 frame, scale 2/3): the header's accent bar, the quad
//   (B - 18, 52), (B - 6, 52), (B - 22, 140), (B - 34, 140) with B = 96, and
//   the footer's first slanted bar, 14 wide from x = 96 at y = h - 50,
//   shifted 10 to the right at y = h - 74; both in the accent orange from
//   0xff1c70ff at the top to 0xff0a40d6 at the bottom;
// - the HD race HUD's tachometer: a dial band of radius 35.5 game pixels,
//   7 wide, round the dial's centre, opaque black from the scale's start at
//   (1399 / 4096) of a turn (screen y down) towards its red zone, the scale
//   marks reaching radius 38.75, all scaled by s = h / 240 of the picture.
#pragma once

#include "tests/game/game_disc_arcade.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/render/overlay_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace whole_game_hd {

constexpr float kDesign = 720.0f / 1080.0f;  // output pixels a design unit

inline int red(uint32_t c) { return int(c & 0xFF); }
inline int green(uint32_t c) { return int((c >> 8) & 0xFF); }
inline int blue(uint32_t c) { return int((c >> 16) & 0xFF); }

// Between the accent's top (ff, 70, 1c) and bottom (d6, 40, 0a) colours,
// with a few steps of rounding either way.
inline bool accent(uint32_t c) {
  return red(c) >= 0xd0 && green(c) >= 0x38 && green(c) <= 0x78 && blue(c) <= 0x24;
}

// What is wrong with the frame's header and footer: "" when the accent bar
// and the footer's first bar are there, and the frame beside them is not
// the accent.
inline std::string chrome_fault(const RasterFrame& f) {
  if (f.w != 1280 || f.h != 720) return "no composed frame of 1280 x 720";
  auto at = [&f](float x, float y) { return f.at(int(x * kDesign), int(y * kDesign)); };
  // The accent bar at its middle height, y = 96: its edges there run from
  // x = 70 to 82 (B - 26 to B - 14).
  if (!accent(at(76, 96))) return "no header accent bar at (76, 96)";
  if (accent(at(56, 96)) || accent(at(100, 96))) return "the header's accent runs wider than its bar";
  // The footer's first bar at y = h - 62: from x = 101 to 115.
  const float fy = 1080 - 62;
  if (!accent(at(108, fy))) return "no footer bar at (108, h - 62)";
  if (accent(at(88, fy))) return "the footer's accent starts left of its bar";
  return "";
}

// The tachometer's dial in `hud` (the composed frame), against `picture`
// (the game's picture alone, composed without the overlays): the pixels the
// overlays changed in the frame's right half are the dial's (the HUD pulls
// the tachometer to the right edge), so their leftmost and topmost give the
// band's outer edge at 180 and 270 degrees and so the centre; along the
// band's middle from 130 to 250 degrees, most pixels are the band's black
// (the scale marks cross it). "" when so.
inline std::string dial_fault(const RasterFrame& hud, const RasterFrame& picture) {
  if (hud.px.empty() || hud.w != picture.w || hud.h != picture.h) return "no composed frame";
  const float s = float(hud.h) / 240;
  int left = hud.w, top = hud.h, right = -1;
  for (int y = 0; y < hud.h; ++y)
    for (int x = hud.w / 2; x < hud.w; ++x)
      if (hud.at(x, y) != picture.at(x, y)) {
        if (x < left) left = x;
        if (x > right) right = x;
        if (y < top) top = y;
      }
  if (right < 0) return "the overlays changed nothing in the frame's right half";
  const float outer = (35.5f + 3.5f) * s;  // the band's outer edge
  const float cx = float(left) + outer, cy = float(top) + outer;
  // Right of the centre the scale ends at 325 degrees: cos 325 = 0.819.
  const float reach = float(right) - cx;
  if (reach < 0.7f * outer || reach > 0.95f * outer)
    return "the dial's right reach is " + std::to_string(reach) + " pixels, not 0.82 of its radius";
  int black = 0, n = 0;
  constexpr float kPi = 3.14159265358979f;
  for (int deg = 130; deg <= 250; deg += 2, ++n) {
    const float a = float(deg) * kPi / 180;
    const int x = int(std::lround(cx + 35.5f * s * std::cos(a))), y = int(std::lround(cy + 35.5f * s * std::sin(a)));
    if (x < 0 || y < 0 || x >= hud.w || y >= hud.h) continue;
    const uint32_t c = hud.at(x, y);
    if (red(c) < 40 && green(c) < 40 && blue(c) < 40) ++black;
  }
  if (black * 10 < n * 7) return "the dial band is black at " + std::to_string(black) + " of " + std::to_string(n) + " places";
  return "";
}

// --- The arcade screens' cards, worked out from their layout rules ---
// (design units of the 1920 x 1080 canvas, its 16:9 area the whole frame;
// a card (x0, y0)-(x1, y1) is slanted right at its top by 0.22 of its
// height; its colour stripe runs from (x0 + 10, y1 - 10) up to (x0 + 10 + s,
// y0 + 10), 14 wide, s = 0.22 (y1 - y0 - 20), so that at the card's middle
// line it is centred on x0 + 17 + s / 2; a selected card is 26 further right,
// with a near-white face, the others' faces dark.)

// The frame's pixel at design point (x, y).
inline uint32_t design_at(const RasterFrame& f, float x, float y) {
  return f.at(int(x * kDesign), int(y * kDesign));
}
// Each channel of c within `tol` of those of `want` (0xAABBGGRR, alpha not compared).
inline bool near_colour(uint32_t c, uint32_t want, int tol = 20) {
  auto d = [](int a, int b) { return a > b ? a - b : b - a; };
  return d(red(c), red(want)) <= tol && d(green(c), green(want)) <= tol && d(blue(c), blue(want)) <= tol;
}
inline bool light(uint32_t c) { return red(c) >= 0xc0 && green(c) >= 0xc0 && blue(c) >= 0xc0; }
inline bool dark(uint32_t c) { return red(c) < 0x50 && green(c) < 0x50 && blue(c) < 0x50; }
inline std::string hex_colour(uint32_t c) {
  char b[16];
  std::snprintf(b, sizeof b, "%06x", unsigned(c & 0xFFFFFF));
  return b;
}

// A list of cards as the arcade screens place them: row i's top y0 + step
// i, left x0 = 96 (+ 26 on the cursor's row), `height` high; row i's stripe
// in `accents[i]` (0: its colour judged by the caller), the cursor's row's
// face near-white at `face_x` right of x0 and `face_y` below its top, the
// other rows' faces dark there; below the last row, where a further card's
// stripe would be, the background. "" when so.
inline std::string card_list_fault(const RasterFrame& f, const char* what, float y0, float step, float height,
                                   const std::vector<uint32_t>& accents, int cursor, float face_x, float face_y) {
  const float s = 0.22f * (height - 20);
  for (size_t i = 0; i <= accents.size(); ++i) {
    const bool on = int(i) == cursor;
    const float x0 = 96 + (on ? 26.0f : 0.0f), y = y0 + step * float(i);
    const uint32_t stripe = design_at(f, x0 + 17 + s / 2, y + height / 2);
    const std::string row = std::string(what) + " row " + std::to_string(i);
    if (i == accents.size()) {
      if (!dark(stripe)) return row + ": a card's stripe below the last row (" + hex_colour(stripe) + ")";
      break;
    }
    if (accents[i] != 0 && !near_colour(stripe, accents[i]))
      return row + ": the stripe is " + hex_colour(stripe) + ", not the accent " + hex_colour(accents[i]);
    const uint32_t face = design_at(f, x0 + face_x, y + face_y);
    if (on != light(face))
      return row + (on ? ": the cursor's card has no light face (" : ": a card not the cursor's has a light face (") +
             hex_colour(face) + ")";
  }
  return "";
}

// The arcade menu: the shown items' cards from y 236, 100 apart, 660 x 84,
// each stripe its item's accent; the cursor's item's accent on the bar of
// its description panel, (R - 696, H - 170 - h) 8 wide down to H - 170 with
// h at least 250.
inline std::string arcade_menu_fault(const RasterFrame& f, const std::vector<uint32_t>& accents, int cursor) {
  if (std::string c = chrome_fault(f); !c.empty()) return c;
  if (std::string c = card_list_fault(f, "arcade menu", 236, 100, 84, accents, cursor, 560, 42); !c.empty())
    return c;
  const uint32_t bar = design_at(f, 1920 - 96 - 600 + 4, 1080 - 170 - 125);
  if (cursor >= 0 && size_t(cursor) < accents.size() && !near_colour(bar, accents[size_t(cursor)]))
    return "the description panel's bar is " + hex_colour(bar) + ", not the accent " +
           hex_colour(accents[size_t(cursor)]);
  return "";
}

// The difficulty screen: EASY, NORMAL, DIFFICULT from y 300, 174 apart,
// 800 x 150, in their accents; on the cursor's card its level's marks (1, 2
// or 3 of the three slanted marks at the card's right end, mark k centred
// on (x0 + 675 + 34 k, y0 + 50)) in its accent.
inline std::string difficulty_fault(const RasterFrame& f, int cursor) {
  static const uint32_t kAccents[3] = {0xffff6e28u, 0xff00baffu, 0xff1c1ce2u};
  if (std::string c = chrome_fault(f); !c.empty()) return c;
  if (std::string c = card_list_fault(f, "difficulty", 300, 174, 150, {kAccents, kAccents + 3}, cursor, 400, 85);
      !c.empty())
    return c;
  if (cursor < 0 || cursor > 2) return "";
  const float x0 = 122, y0 = 300 + 174 * float(cursor);
  for (int k = 0; k < 3; ++k) {
    const uint32_t mark = design_at(f, x0 + 675 + 34 * float(k), y0 + 50);
    const bool lit = k <= cursor;  // the level is the row's number from 1
    if (lit != near_colour(mark, kAccents[cursor]))
      return "difficulty mark " + std::to_string(k) + " is " + hex_colour(mark) + (lit ? ", not lit" : ", lit");
  }
  return "";
}

// The manufacturer screen: `rows` cards from y 230, 600 wide, 74 high and
// 14 apart below 8 rows, else 60 high and 10 apart; the cursor's stripe in
// the accent orange, the others' a faint white; the detail panel's top
// stripe, (R - 796, 250) to (R - 96, 256), in the accent orange.
inline std::string maker_fault(const RasterFrame& f, int rows, int cursor) {
  if (std::string c = chrome_fault(f); !c.empty()) return c;
  const float h = rows < 8 ? 74 : 60, gap = rows < 8 ? 14 : 10;
  std::vector<uint32_t> any(size_t(rows), 0);
  if (std::string c = card_list_fault(f, "maker", 230, h + gap, h, any, cursor, 500, h / 2); !c.empty()) return c;
  const float s = 0.22f * (h - 20);
  for (int i = 0; i < rows; ++i) {
    const bool on = i == cursor;
    const float x0 = 96 + (on ? 26.0f : 0.0f), mid = 230 + (h + gap) * float(i) + h / 2;
    const uint32_t stripe = design_at(f, x0 + 17 + s / 2, mid), face = design_at(f, x0 + 500, mid);
    const std::string row = "maker row " + std::to_string(i);
    if (on != accent(stripe)) return row + ": the stripe is " + hex_colour(stripe);
    if (!on && !(red(stripe) >= red(face) + 16 && green(stripe) >= green(face) + 16 && blue(stripe) >= blue(face) + 16))
      return row + ": no faint stripe on its face (" + hex_colour(stripe) + " on " + hex_colour(face) + ")";
  }
  if (!accent(design_at(f, 1920 - 96 - 350, 253))) return "no detail panel's top stripe";
  return "";
}

// The car screen in its car and colour state: one mark a car under the
// picture, centred on 700 + 40 (i - (cars - 1) / 2) and 847.8 down, the
// chosen car's in the accent orange, the others' a faint white; the white
// selector arrows either side of the picture at y 557.7 (their tips at
// 116 - 22 and 1284 + 22, give or take their 4-unit swing); the figures
// panel's top stripe, (R - 616, 250) to (R - 96, 256).
inline std::string car_fault(const RasterFrame& f, int cars, int car) {
  if (std::string c = chrome_fault(f); !c.empty()) return c;
  for (int i = 0; i < cars; ++i) {
    const float x = 700 + 40 * (float(i) - float(cars - 1) / 2) + 1.5f;
    const uint32_t mark = design_at(f, x, 847.8f), below = design_at(f, x, 847.8f + 30);
    const bool faint = red(mark) >= red(below) + 24 && green(mark) >= green(below) + 24 && blue(mark) >= blue(below) + 24;
    if (i == car ? !accent(mark) : accent(mark) || !faint)
      return "car mark " + std::to_string(i) + " is " + hex_colour(mark) + " over " + hex_colour(below);
  }
  if (!light(design_at(f, 110, 557.7f)) || !light(design_at(f, 1290, 557.7f))) return "no selector arrows";
  if (!accent(design_at(f, 1920 - 96 - 260, 253))) return "no figures panel's top stripe";
  return "";
}

// The course screen: one mark a course in a row centred on 960, 50 wide
// with gaps of 10, from y H - 140 to H - 104, mark i's left end at 960 -
// (60 n - 10) / 2 + 60 i slanted 8 right at its top; the cursor's in the
// accent orange, the others a grey lighter than the band they stand on;
// none beyond the last. (The footer's shade, drawn after them, darkens the
// row by about a seventh: the orange is judged by its hue.)
inline std::string course_fault(const RasterFrame& f, int courses, int cursor) {
  if (std::string c = chrome_fault(f); !c.empty()) return c;
  for (int i = 0; i <= courses; ++i) {
    // Left of the mark's number, which is centred on xi + 29.
    const float x = 960 - (60 * float(courses) - 10) / 2 + 60 * float(i) + 12;
    const uint32_t mark = design_at(f, x, 1080 - 122), above = design_at(f, x, 1080 - 152);
    const bool lighter = red(mark) >= red(above) + 16 && green(mark) >= green(above) + 16 && blue(mark) >= blue(above) + 16;
    const std::string what = "course mark " + std::to_string(i);
    if (i == courses) {
      if (lighter) return what + ": a mark beyond the last (" + hex_colour(mark) + ")";
      break;
    }
    const bool orange = red(mark) >= 0x90 && 2 * green(mark) < red(mark) && 4 * blue(mark) < red(mark);
    if (i == cursor ? !orange : orange || !lighter)
      return what + " is " + hex_colour(mark) + " under " + hex_colour(above);
  }
  return "";
}

// The career pages' rail: buttons EXIT, MAP, GO RACE and MY HOME down the
// left at x 130, from y 268, 92 apart, radius 34; the lit one ringed in the
// accent orange (radius 34 to 38), the others not. `lit` -1: none lit.
inline std::string rail_fault(const RasterFrame& f, int lit) {
  for (int k = 0; k < 4; ++k) {
    const uint32_t ring = design_at(f, 130, 268 + 92 * float(k) - 36);
    if ((k == lit) != accent(ring))
      return "rail button " + std::to_string(k) + (k == lit ? " is not lit" : " is lit");
  }
  return "";
}

// A championship's event page with its race information link, the game's
// cursor on its entry link: the chrome; the ENTRY block from x 1368 to
// R - 96 and y 236 to 760 lit, from the accent orange at its top to the
// deep orange at its foot (judged left of its disc, at 1400: near its top
// and near its foot); the RACE INFO card below it, 790 to 900, not lit;
// nothing orange left of the block's glow (x 1340).
inline std::string event_page_fault(const RasterFrame& f) {
  if (std::string c = chrome_fault(f); !c.empty()) return c;
  for (float y : {300.0f, 700.0f})
    if (const uint32_t c = design_at(f, 1400, y); !accent(c))
      return "the ENTRY block is not lit at (1400, " + std::to_string(int(y)) + "): " + hex_colour(c);
  if (const uint32_t c = design_at(f, 1400, 845); accent(c)) return "the RACE INFO card is lit (" + hex_colour(c) + ")";
  if (const uint32_t c = design_at(f, 1340, 500); accent(c)) return "orange left of the ENTRY block (" + hex_colour(c) + ")";
  return "";
}

// A maker's dealer page: the banner's accent bar, (318, 236) to (1806,
// 241), from 0xff009cff to 0xff0060d6; the page's `tiles` choice tiles
// sharing the band from x 300 to 1824 with gaps of 32, from y 530 (518 the
// hot one) to 920 (908), the hot one framed in the accent orange 3 wide
// round it, the others not; the rail's buttons, none lit but `lit`.
inline std::string dealer_maker_fault(const RasterFrame& f, int tiles, int hot, int lit) {
  if (std::string c = chrome_fault(f); !c.empty()) return c;
  const uint32_t bar = design_at(f, 1062, 238.5f);
  if (!near_colour(bar, 0xff0080eau, 40)) return "no banner bar (" + hex_colour(bar) + ")";
  const float w = (1524 - 32 * float(tiles - 1)) / float(tiles);
  for (int i = 0; i < tiles; ++i) {
    const uint32_t edge = design_at(f, 300 + float(i) * (w + 32) - 1.5f, 719);
    if ((i == hot) != accent(edge))
      return "tile " + std::to_string(i) + (i == hot ? " is not framed as the hot one (" : " is framed (") +
             hex_colour(edge) + ")";
  }
  return rail_fault(f, lit);
}

// --- The career's HD pages: texts and fills where their layouts place them ---

// A text the layout places: what it says, its anchor in design units (x its
// left edge, centre or right edge by `align`, -1, 0 or 1; y the middle of
// its capitals).
struct PlacedText {
  std::string text;
  float x, y;
  int align;
};

// Whether `st` shows `t`: among the front end's texts of the frame one
// saying it, anchored within 2 output pixels of its place and so aligned;
// and in the picture, in the upper half of its capitals' band beside the
// anchor (as far as its first few letters reach), pixels of its colour.
// "" when so.
inline std::string text_fault(const game_run::Stage& st, const PlacedText& t) {
  const float x = t.x * kDesign, y = t.y * kDesign;
  const game_run::StageText* found = nullptr;
  for (const game_run::StageText& s : st.texts) {
    if (s.text != t.text) continue;
    if (s.align == t.align && std::fabs(s.x - x) <= 2 && std::fabs(s.y - y) <= 2) found = &s;
  }
  if (!found) {
    std::string where;
    for (const game_run::StageText& s : st.texts)
      if (s.text == t.text)
        where += " (" + std::to_string(int(s.x / kDesign)) + ", " + std::to_string(int(s.y / kDesign)) + ")";
    return "no text \"" + t.text + "\" at (" + std::to_string(int(t.x)) + ", " + std::to_string(int(t.y)) + ")" +
           (where.empty() ? "" : ", only at" + where);
  }
  const float h = found->size, reach = std::min(float(t.text.size()), 4.0f) * 0.55f * h;
  const float x0 = t.align < 0 ? x : t.align == 0 ? x - reach / 2 : x - reach, x1 = x0 + reach;
  int ink = 0;
  for (int py = int(y - h / 2); py <= int(y); ++py)
    for (int px = int(x0); px <= int(x1); ++px)
      if (px >= 0 && py >= 0 && px < st.frame.w && py < st.frame.h && near_colour(st.frame.at(px, py), found->colour, 40))
        ++ink;
  if (ink < 3) return "the text \"" + t.text + "\" is listed but not drawn at its place";
  return "";
}

// The faults of the texts of `st` against `want`.
inline std::string texts_fault(const game_run::Stage& st, const std::vector<PlacedText>& want) {
  for (const PlacedText& t : want)
    if (std::string f = text_fault(st, t); !f.empty()) return f;
  return "";
}

// A number as the HD pages write credits: thousands apart by commas, " Cr." after.
inline std::string credits_text(uint32_t n) {
  std::string d = std::to_string(n), out;
  for (size_t i = 0; i < d.size(); ++i) {
    if (i > 0 && (d.size() - i) % 3 == 0) out += ',';
    out += d[i];
  }
  return out + " Cr.";
}

// The MY HOME side's blue accent, from 0xffff6e28 at the top to 0xffaa3c14
// at the bottom; the dealers' orange bar, 0xff009cff to 0xff0060d6; the
// bought dialog's green, 0xff78d250 to 0xff509628.
inline bool home_blue(uint32_t c) { return blue(c) >= 0xa0 && red(c) <= 0x40 && green(c) >= 0x30 && green(c) <= 0x78; }
inline bool dealer_orange(uint32_t c) { return red(c) >= 0xd0 && green(c) >= 0x58 && green(c) <= 0xa4 && blue(c) <= 0x20; }
inline bool bought_green(uint32_t c) { return green(c) >= 0x90 && red(c) <= 0x58 && blue(c) >= 0x48 && blue(c) <= 0x80; }

// The header of an HD career page: its crumb at (96, 66), in the accent,
// and its title at (92, 116).
inline std::vector<PlacedText> header_texts(const std::string& crumb, const std::string& title) {
  return {{crumb, 96, 66, -1}, {title, 92, 116, -1}};
}

// LOAD & SAVE: the header; the car banner (300, 236) to (1824, 410), its
// blue bar 8 wide down its left, "CAR IN USE" at (344, 276) and, right of
// it, the garage's count at (1784, 276); the LOAD and SAVE tiles, each 742
// wide (1524 - 40, halved) from x 300 and 1082, y 450 to 900 (12 higher
// when lit), a blue band 8 high along the top of each and none in the 40
// between, their titles at (x + 36, 770); none lit while the cursor is on
// neither.
inline std::string load_save_fault(const game_run::Stage& st, int cars) {
  const RasterFrame& f = st.frame;
  if (std::string c = chrome_fault(f); !c.empty()) return c;
  if (!home_blue(design_at(f, 304, 323))) return "no car banner's bar (" + hex_colour(design_at(f, 304, 323)) + ")";
  for (float x : {671.0f, 1453.0f})
    if (!home_blue(design_at(f, x, 453))) return "no tile band at x " + std::to_string(int(x));
  if (home_blue(design_at(f, 1062, 453))) return "a tile band between the tiles";
  for (float x : {300.0f, 1082.0f})
    if (accent(design_at(f, x - 1.5f, 675))) return "the tile at x " + std::to_string(int(x)) + " is lit";
  std::vector<PlacedText> want = header_texts("SIMULATION MODE  /  MY HOME", "LOAD & SAVE");
  want.push_back({"CAR IN USE", 344, 276, -1});
  if (cars > 0) want.push_back({std::to_string(cars) + (cars == 1 ? " CAR IN GARAGE" : " CARS IN GARAGE"), 1784, 276, 1});
  want.push_back({"LOAD", 336, 770, -1});
  want.push_back({"SAVE", 1118, 770, -1});
  return texts_fault(st, want);
}

// A new car's information page: the header "NEW CAR" under the dealer's
// crumb; the side panel (1264, 236) to (1824, 900), its orange bar 6 high
// along its top, the panel's fill below; in it "NEW CAR" at (1304, 292),
// the car's name at (1304, 364), the figures' labels at x 1304 (PRICE at y
// 476, DRIVETRAIN 530, POWER 576, WEIGHT 622), the price right at (1784,
// 476); the rail's buttons, none lit.
inline std::string car_info_fault(const game_run::Stage& st, const std::string& car, uint32_t price) {
  const RasterFrame& f = st.frame;
  if (std::string c = chrome_fault(f); !c.empty()) return c;
  if (!dealer_orange(design_at(f, 1544, 239)))
    return "no side panel's bar (" + hex_colour(design_at(f, 1544, 239)) + ")";
  if (!dark(design_at(f, 1544, 880))) return "no side panel's fill (" + hex_colour(design_at(f, 1544, 880)) + ")";
  if (dealer_orange(design_at(f, 1240, 239))) return "the panel's bar runs left of the panel";
  std::vector<PlacedText> want = {{"NEW CAR", 92, 116, -1},      {"NEW CAR", 1304, 292, -1},
                                  {car, 1304, 364, -1},          {"PRICE", 1304, 476, -1},
                                  {credits_text(price), 1784, 476, 1}, {"DRIVETRAIN", 1304, 530, -1},
                                  {"POWER", 1304, 576, -1},      {"WEIGHT", 1304, 622, -1}};
  if (std::string t = texts_fault(st, want); !t.empty()) return t;
  return rail_fault(f, -1);
}

// The buy dialogs: the panel (420, 330) to (1500, 820), its bar 6 high
// along its top (orange to confirm, green once bought), its fill; the
// heading at (720, 412), the car's name at (720, 470). To confirm: "BUY
// THIS CAR?", PRICE at (720, 592) with the price right at x 1440, CREDITS
// AFTER at (720, 648) with what is left; the actions YES (its face the
// primary's dark red at rest, 810 to 1110) and NO, from y 690 to 780, their
// labels 28 in and 12 above the middle, "Buy it" and "Not now" 30 in and 22
// below. Bought: "YOU HAVE BOUGHT", CREDITS LEFT at (720, 600), the message
// at (720, 660), the one action OK from x 1140, lit (orange) under the
// cursor, no YES.
inline std::string buy_dialog_fault(const game_run::Stage& st, bool bought, const std::string& car, uint32_t price,
                                    uint32_t credits) {
  const RasterFrame& f = st.frame;
  if (std::string c = chrome_fault(f); !c.empty()) return c;
  const uint32_t bar = design_at(f, 960, 333);
  if (bought ? !bought_green(bar) : !dealer_orange(bar)) return "the dialog's bar is " + hex_colour(bar);
  if (!dark(design_at(f, 600, 800))) return "no dialog panel's fill (" + hex_colour(design_at(f, 600, 800)) + ")";
  if (dealer_orange(design_at(f, 400, 333)) || bought_green(design_at(f, 400, 333)))
    return "the dialog's bar runs left of its panel";
  std::vector<PlacedText> want = {{bought ? "YOU HAVE BOUGHT" : "BUY THIS CAR?", 92, 116, -1},
                                  {bought ? "WELCOME TO YOUR GARAGE" : "WILL YOU BUY?", 720, 412, -1},
                                  {car, 720, 470, -1}};
  if (bought) {
    want.push_back({"CREDITS LEFT", 720, 600, -1});
    want.push_back({credits_text(credits), 1440, 600, 1});
    want.push_back({"It is now the car you drive. Find it under My Home  /  Garage.", 720, 660, -1});
    want.push_back({"OK", 1168, 735, -1});
  } else {
    want.push_back({"PRICE", 720, 592, -1});
    want.push_back({credits_text(price), 1440, 592, 1});
    want.push_back({credits >= price ? "CREDITS AFTER" : "YOUR CREDITS", 720, 648, -1});
    want.push_back({credits_text(credits >= price ? credits - price : credits), 1440, 648, 1});
    want.push_back({"YES", 838, 723, -1});
    want.push_back({"Buy it", 840, 757, -1});
    want.push_back({"NO", 1168, 723, -1});
    want.push_back({"Not now", 1170, 757, -1});
  }
  if (std::string t = texts_fault(st, want); !t.empty()) return t;
  if (bought) {
    for (const game_run::StageText& t : st.texts)
      if (t.text == "YES") return "a YES on the bought dialog";
    if (!accent(design_at(f, 1400, 760))) return "the OK action is not lit (" + hex_colour(design_at(f, 1400, 760)) + ")";
  } else {
    const uint32_t yes = design_at(f, 1080, 770);
    if (!(red(yes) >= green(yes) + 40 && green(yes) > blue(yes) && red(yes) < 0xc0))
      return "the YES action's face is " + hex_colour(yes) + ", not the primary's at rest";
  }
  return "";
}

// A card dialog of the save: the header "SAVE" under MY HOME / LOAD &
// SAVE; the panel (360, 236) to (1560, 900), its blue bar 6 high along its
// top, its fill; the picture about (960, 406): the slot choice's and the
// check's two cards at x 790 and 1130 (140 wide, 180 high: card 1's face
// near-white, card 2 faded), "MEMORY CARD 1" and "MEMORY CARD 2" under
// them at y 530; the saving's one card at 960 with its twelve spinner dots
// round it at radius 140; the message's first line centred at (960, 626);
// the yes/no question's two choice cards from y 780 to 850, 280 wide from
// x 660 and 980, the one under the game's cursor lit (orange), the other
// not.
struct CardDialog {
  const char* name;
  const char* message;
  char picture;  // 'c' two cards, 'b' one card and the spinner, 'k' one card
  bool yes_no;
};
// The save's first dialog, the choice of the card's slot.
inline const CardDialog kSaveSlotDialog = {"SAVE", "Choose the memory card to save to.", 'c', false};
inline std::string card_dialog_fault(const game_run::Stage& st, const CardDialog& d, int yes_no_cursor) {
  const RasterFrame& f = st.frame;
  if (std::string c = chrome_fault(f); !c.empty()) return c;
  if (!home_blue(design_at(f, 960, 239))) return "no dialog panel's bar (" + hex_colour(design_at(f, 960, 239)) + ")";
  if (home_blue(design_at(f, 340, 239))) return "the panel's bar runs left of the panel";
  if (!dark(design_at(f, 420, 880))) return "no dialog panel's fill (" + hex_colour(design_at(f, 420, 880)) + ")";
  const bool two = d.picture == 'c';
  // Below the card's label, above its contacts.
  const uint32_t one = design_at(f, two ? 790 : 960, 438), other = design_at(f, 1130, 438);
  if (!light(one)) return std::string("no lit card ") + (two ? "1 at x 790 (" : "at x 960 (") + hex_colour(one) + ")";
  if (two && light(other)) return "card 2 is not faded (" + hex_colour(other) + ")";
  if (!two && light(other)) return "a second card at x 1130";
  if (d.picture == 'b') {
    int dots = 0;
    for (int i = 0; i < 12; ++i) {
      const float a = -1.5708f + float(i) * 3.14159f / 6;
      const uint32_t c = design_at(f, 960 + 140.4f * std::cos(a), 406 + 140.4f * std::sin(a));
      dots += red(c) >= 0x80 && blue(c) <= 0x60;  // the head and the four behind it at alpha 143 and over
    }
    if (dots < 4) return "the spinner shows " + std::to_string(dots) + " dots";
  }
  std::vector<PlacedText> want = header_texts("SIMULATION MODE  /  MY HOME  /  LOAD & SAVE", "SAVE");
  want.push_back({d.message, 960, 626, 0});
  if (two) want.push_back({"MEMORY CARD 1", 790, 530, 0}), want.push_back({"MEMORY CARD 2", 1130, 530, 0});
  if (d.yes_no) want.push_back({"YES", 808, 815, 0}), want.push_back({"NO", 1128, 815, 0});
  if (std::string t = texts_fault(st, want); !t.empty()) return t;
  for (int k = 0; k < 2; ++k) {
    const uint32_t c = design_at(f, 660 + 320 * float(k) + 200, 830);
    if (d.yes_no && (k == yes_no_cursor) != light(c))
      return "choice " + std::to_string(k) + (k == yes_no_cursor ? " is not lit (" : " is lit (") + hex_colour(c) + ")";
    if (!d.yes_no && light(c)) return "a choice card on a dialog with none";
  }
  return "";
}

// The faults of the run's stages named `name` by `fault`, each line with the
// stage's name; "no such stage" when the run took none.
inline std::vector<std::string> named_stage_faults(const char* name,
                                                   const std::function<std::string(const game_run::Stage&)>& fault) {
  std::vector<std::string> faults;
  bool seen = false;
  for (const game_run::Stage& st : game_run::stages()) {
    if (st.name != name) continue;
    seen = true;
    if (const std::string f = fault(st); !f.empty()) faults.push_back(st.name + ": " + f);
  }
  if (!seen) faults.push_back(std::string(name) + ": no such stage");
  return faults;
}

// The dealer walk's stages checked where their layouts place their panels
// and texts: the car's page before and after the purchase (dealer_car,
// dealer_car_bought), the two buy dialogs (dealer_notice, dealer_bought)
// and the LOAD & SAVE page the card screens leave to (saved), for the car
// `car` at `price` bought with `credits`; a stage the run did not take is
// a fault but dealer_car_bought and saved, which not every walk pictures.
inline std::vector<std::string> dealer_walk_faults(const std::string& car, uint32_t price, uint32_t credits) {
  std::vector<std::string> faults;
  std::set<std::string> seen;
  for (const game_run::Stage& st : game_run::stages()) {
    std::string f;
    if (st.name == "dealer_car" || st.name == "dealer_car_bought")
      f = car_info_fault(st, car, price);
    else if (st.name == "dealer_notice")
      f = buy_dialog_fault(st, false, car, price, credits);
    else if (st.name == "dealer_bought")
      f = buy_dialog_fault(st, true, car, price, credits - price);
    else if (st.name == "saved")
      f = load_save_fault(st, 1);
    else
      continue;
    seen.insert(st.name);
    if (!f.empty()) faults.push_back(st.name + ": " + f);
  }
  for (const char* name : {"dealer_car", "dealer_notice", "dealer_bought"})
    if (!seen.count(name)) faults.push_back(std::string(name) + ": no such stage");
  return faults;
}

// The arcade screens of a run that chooses on the synthetic disc
// (tests/game/game_disc_arcade.h) with every setting at its default, each
// stage taken as the press that leaves it is made:
// - the arcade menu with its cursor on the first item; its items the
//   game's six as the custom race mode shows them, "Custom Race" third and
//   "Bonus Items" left out (game.unlock_all is on by default): Single Race,
//   Time Trial, Custom Race, 2 Player Battle, Load Game, Save Game, in their
//   accents;
// - the difficulty screen with the cursor where its init puts it, NORMAL;
// - the manufacturer screen on its first row, ten rows (six and the four
//   counted courses, every one open by default);
// - the car screen on the run's car of the maker's four;
// - the course screen on its first course of twelve (the game's eight and
//   the four extra courses, on by default).
inline std::vector<std::string> arcade_stage_faults(bool with_difficulty) {
  static const std::vector<uint32_t> kMenu = {0xffa8a800u, 0xff2222d6u, 0xff1c70ffu,
                                              0xff009cffu, 0xff968c8cu, 0xff605656u};
  std::vector<std::string> faults;
  auto check = [&faults](const char* name, const std::function<std::string(const RasterFrame&)>& fault) {
    bool seen = false;
    for (const game_run::Stage& st : game_run::stages()) {
      if (st.name != name) continue;
      seen = true;
      if (const std::string f = fault(st.frame); !f.empty()) faults.push_back(st.name + ": " + f);
    }
    if (!seen) faults.push_back(std::string(name) + ": no such stage");
  };
  check("arcade_menu", [](const RasterFrame& f) { return arcade_menu_fault(f, kMenu, 0); });
  if (with_difficulty) check("difficulty_screen", [](const RasterFrame& f) { return difficulty_fault(f, 1); });
  check("maker_screen", [](const RasterFrame& f) { return maker_fault(f, 10, 0); });
  check("car_screen", [](const RasterFrame& f) {
    return car_fault(f, int(arcade_disc::kCarsAMaker), int(arcade_run::kCar));
  });
  check("course_screen", [](const RasterFrame& f) { return course_fault(f, 12, 0); });
  return faults;
}

// The licence pages' class colours: the B licence's blue (0xffd65c1c),
// the A and International A licences' red (0xff2824dc).
inline bool licence_colour(uint32_t c, int cls) {
  if (cls == 0) return blue(c) >= 0xc0 && red(c) <= 0x40 && green(c) >= 0x40 && green(c) <= 0x78;
  return red(c) >= 0xc0 && green(c) <= 0x40 && blue(c) <= 0x40;
}

// The licence centre's three columns, from x = 300 + j (w + 40) with w =
// (1824 - 300 - 80) / 3, top 268 (the lit one 14 higher), each under a
// band of its class's colour from its top, 200 high, at 0x50 of alpha
// fading to none: 20 below the top, left of the badge, the column's body
// tinted the class's way (blue over red for B, red over blue for the
// others).
inline std::string licence_centre_fault(const RasterFrame& f) {
  if (f.w != 1280 || f.h != 720) return "no composed frame of 1280 x 720";
  const float w = (1824.0f - 300 - 80) / 3;
  for (int j = 0; j < 3; ++j) {
    const uint32_t c = f.at(int((300 + float(j) * (w + 40) + 60) * kDesign), int(290 * kDesign));
    const int tint = j == 0 ? blue(c) - red(c) : red(c) - blue(c);
    if (tint < 25) return "column " + std::to_string(j) + " has no band of its licence's colour";
  }
  return "";
}

// A licence list of class `cls`: its eight test cards in rows from y = 236,
// 78 apart, 66 high, from x0 = 810 (the lit one pushed 18 right), each with
// its strip in the class's colour 14 wide from 10 inside its left edge,
// slanted by 0.22 of its height (at the row's middle from x0 + 15 to x0 +
// 29): every row's strip there, the lit row's alone pushed, the lit row
// the one `lit` names (none for -1).
inline std::string licence_list_fault(const RasterFrame& f, int cls, int lit) {
  if (f.w != 1280 || f.h != 720) return "no composed frame of 1280 x 720";
  auto at = [&f](float x, float y) { return f.at(int(x * kDesign), int(y * kDesign)); };
  int pushed = -1;
  for (int k = 0; k < 8; ++k) {
    const float y = 236.0f + 78 * float(k) + 33;
    const bool plain = licence_colour(at(832, y), cls), moved = licence_colour(at(850, y), cls);
    if (plain == moved) return "row " + std::to_string(k) + " has no strip of its licence's colour in its place";
    if (moved) {
      if (pushed >= 0) return "rows " + std::to_string(pushed) + " and " + std::to_string(k) + " both lit";
      pushed = k;
    }
  }
  if (pushed != lit) return "row " + std::to_string(pushed) + " lit, the game's cursor on " + std::to_string(lit);
  return "";
}

// The run's stages checked: those named in `chrome` show the HD screens'
// header and footer, those in `dial` the HD HUD's dial; a named stage the
// run did not take is a fault too.
inline std::vector<std::string> stage_faults(std::initializer_list<const char*> chrome,
                                             std::initializer_list<const char*> dial) {
  std::vector<std::string> faults;
  auto each = [&faults](std::initializer_list<const char*> names, bool hud) {
    for (const char* name : names) {
      bool seen = false;
      for (const game_run::Stage& st : game_run::stages()) {
        if (st.name != name) continue;
        seen = true;
        const std::string f = hud ? dial_fault(st.frame, st.picture) : chrome_fault(st.frame);
        if (!f.empty()) faults.push_back(st.name + ": " + f);
      }
      if (!seen) faults.push_back(std::string(name) + ": no such stage");
    }
  };
  each(chrome, false);
  each(dial, true);
  return faults;
}

}  // namespace whole_game_hd
