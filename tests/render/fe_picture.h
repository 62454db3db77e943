// One front-end screen checked as a picture, shared by the recording
// device's test and the Direct3D 11 device's: a 1920 x 1080 canvas (scale 1,
// band 0 to 1920) with backdrop, header, two cards, a meter and a footer with
// two console-style glyphs, and the picture it must give, painted from the
// widgets' own coordinates and colours.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "render/fe_ops.h"
#include "tests/render/overlay_raster.h"

constexpr int kFePictureW = 1920, kFePictureH = 1080;

// The screen's operation list (the prompt style must be the console's).
std::vector<FeOp> fe_picture_ops();
// Checks a drawn frame against the expected picture: judged pixels within
// `tolerance`, every text inked in its colour where it belongs. Both
// pictures and their comparison are written as PNG files named after `stem`.
// `veil`: the alpha of a black veil over the whole screen (0: none).
void fe_picture_check(const RasterFrame& got, int tolerance, const std::string& stem, uint32_t veil = 0);

// A text an expected picture leaves to the ink check: its box, from the
// face's width of `s`, is not judged pixel by pixel but must hold ink of
// `colour`. mode: -1 left, 0 centred, 1 right of x.
struct FePictureText {
  std::string s;
  float x, y, size;
  uint32_t colour;
  int mode, font;
  float shadow;
  // false: a text too small in ink for the ink check (a lone digit), read in
  // the drawn list only, its box judged or skipped by the picture itself.
  bool ink = true;
};
// The comparison of fe_picture_check for any expected picture: at least
// `min_judged` pixels judged (0: nine tenths of the frame). When a fixture
// handed it the list it drew (fe_picture_drawn), the list's text items are
// read too: each expected text must be one of them, its string where the
// expected text is anchored, at its size and alignment; each of them must be
// an expected text; no two of the list's texts may overlap; and none may
// run past the card it stands on (fe_texts_off_their_cards).
void fe_picture_compare(const RasterFrame& got, RefPicture& want, const std::vector<FePictureText>& texts,
                        int tolerance, const std::string& stem, size_t min_judged = 0);

// The operation list a fixture has just drawn, for the next comparison to
// read its text items (the comparison forgets it).
void fe_picture_drawn(const std::vector<FeOp>& ops);
void fe_picture_forget_drawn();

// A text item of a list as drawn: its string, anchor, cap height, alignment
// and face, and the box its capitals cover with the renderer's own font's
// widths (the anchor is the middle of the capitals' height).
struct FeDrawnText {
  std::string s;
  float x, y, size;
  int mode, font;
  float x0, y0, x1, y1;
};
std::vector<FeDrawnText> fe_drawn_texts(const std::vector<FeOp>& ops);
// The pairs of texts of one list whose boxes overlap by more than a pixel
// each way, "A" / "B" each (a string drawn twice within 3 pixels is one text).
std::vector<std::string> fe_text_overlaps(const std::vector<FeDrawnText>& texts);

// The texts of a list that run past the card they stand on, each with its
// box and its card's: a card is a face at least half opaque, a round
// rectangle, a disc or a canvas card's face (its corners' bounds), and a
// text's is the smallest one holding the middle of its box.
std::vector<std::string> fe_texts_off_their_cards(const std::vector<FeOp>& ops);

// The canvas's stat row's value size: `size`, or smaller to end 12 short of
// its label (at 0.78 of the size) when the row from x0 to x1 is too narrow.
float fe_stat_value_size(const std::string& label, const std::string& value, float x0, float x1, float size);

// Shapes of an expected picture as the overlay draws them, with the bands of
// their edges left unjudged: an axis-aligned rectangle (vertical gradient), a
// disc from its centre colour to its rim (the drawer's 40 segments stand for
// the circle), and a quad as two triangles from its first corner, the first
// two corners in c1 and the last two in c2 (feather: its fringe's width).
void fe_ref_rect(RefPicture& p, float x0, float y0, float x1, float y1, uint32_t top, uint32_t bottom);
void fe_ref_disc(RefPicture& p, float x, float y, float r, uint32_t centre, uint32_t rim);
void fe_ref_quad(RefPicture& p, RefPicture::Pt a, RefPicture::Pt b, RefPicture::Pt c, RefPicture::Pt d, uint32_t c1,
                 uint32_t c2, float feather = 0);
// The canvas's card, leaning right by 0.22 of its height: the selected one's
// glow, light face and orange foot, the dimmed one's faint face, and the
// strip of `colour` 10 in from its left edge (none when transparent).
void fe_ref_card(RefPicture& p, float x0, float y0, float x1, float y1, bool selected, bool dim, uint32_t colour);
// A round rectangle as the overlay fans it: the vertical gradient from its
// top to its bottom edge, the corners' arcs and a pixel along every edge
// left unjudged.
void fe_ref_rrect(RefPicture& p, float x0, float y0, float x1, float y1, float r, uint32_t top, uint32_t bottom);
// The footer's three slanted bars at the left and its title beside them
// (the title left to the ink check).
void fe_ref_footer_bars(RefPicture& p, std::vector<FePictureText>& texts, const std::string& title);
// A pad-button glyph of the console's prompt style (0 cross, 1 circle,
// 2 left-right, 3 up-down), radius r.
void fe_ref_glyph(RefPicture& p, int id, float x, float y, float r);
// The whole footer: its band, the prompts laid out from the right edge
// (1824) on y = 1018 with their glyphs, the bars and the title.
void fe_ref_footer(RefPicture& p, std::vector<FePictureText>& texts,
                   const std::vector<std::pair<int, std::string>>& entries, const std::string& title);
// The texts alone of a screen's shared bands, placed by the widgets' rules
// at scale 1 (L = 0, R = 1920, H = 1080): the header's small label at (96,
// 66) and title at (92, 116); the career pages' credits and day at the top
// right (money and day as the page prints them) with the current car's name
// under them; the footer's labels laid from the right edge with their
// glyphs' room (a pill, id 6, carries "L1 R1"), and its title (none when
// empty).
void fe_ref_header_texts(std::vector<FePictureText>& texts, const std::string& label, const std::string& title);
void fe_ref_status_texts(std::vector<FePictureText>& texts, const std::string& money, const std::string& day,
                         const std::string& car);
void fe_ref_footer_texts(std::vector<FePictureText>& texts, const std::vector<std::pair<int, std::string>>& entries,
                         const std::string& title);
// The texts of the licence badge of class `cls` (0 B, 1 A, 2 international
// A) centred at (x, y), `size` wide: the letter, and on the international
// one the small word under it, shrunk to 0.8 of the size when wider. They
// stand on the badge's plate, which the pictures leave to their own checks.
void fe_ref_badge_texts(std::vector<FePictureText>& texts, int cls, float x, float y, float size, bool dimmed);
// Within the box: the pixels differing from the expected picture by more
// than 40 on a channel, and those within 16 of `colour` on all three.
struct FeInk {
  int inked = 0, in_colour = 0;
};
FeInk fe_ink(const RasterFrame& got, const RefPicture& want, int x0, int y0, int x1, int y1, uint32_t colour);
