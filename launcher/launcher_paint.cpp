// The launcher window as drawing operations, in drawing order: background,
// header, chequered strip, title, state label, cards, the disc box, the
// second card's text, widgets, status band and box, focus ring.
#include "launcher/launcher.h"

#include <algorithm>

namespace launcher {

namespace {

// Turns the launcher's state into a flat list of drawing operations and draws nothing itself.
// paint_ops owns the list and hands a Painter over it to one helper per region. Each helper reads
// the Launcher and appends, and a later operation covers an earlier one, so the order of the calls
// is the stacking order. Coordinates are layout units on a page 720 wide and l.H high; whoever
// executes the list applies the scale. The state is only read, but the status box asks the host to
// measure its text, so l.host must be usable while painting.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kOrange = 0xF87800;
constexpr uint32_t kGrey = 0x8892A5;
constexpr uint32_t kBody = 0xD5DBE5;
constexpr uint32_t kRing = 0x7CB6EC;
constexpr uint32_t kNeutralBox = 0x151A23;
constexpr uint32_t kDisabledLine = 0x232B39;
constexpr uint32_t kDisabledText = 0x566074;
constexpr uint32_t kErrorText = 0xE8645A;

// `rgb` with white laid over it at `alpha`.
uint32_t over_white(uint32_t rgb, float alpha) {
  // Works on one 8-bit channel at a time; the added 0.5 rounds to nearest. With 0x1D5FC4 at 0.12,
  // red 29 becomes 56, green 95 becomes 114 and blue 196 becomes 203, giving 0x3872CB.
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    float c = float((rgb >> shift) & 0xFF);
    out |= uint32_t(c + (255.0f - c) * alpha + 0.5f) << shift;
  }
  return out;
}

// A negative `d` grows the rectangle instead; the focus rings use that to lie outside their
// widget.
Rect inset(Rect r, float d) { return {r.left + d, r.top + d, r.right - d, r.bottom - d}; }

// Appends operations to a list it does not own. The references its methods return point into that
// vector, so a caller must finish changing an operation before it appends the next: growth may
// move the elements and leave the reference dangling.
class Painter {
 public:
  explicit Painter(std::vector<PaintOp>& ops) : ops(ops) {}

  PaintOp& fill(Shape shape, Rect r, uint32_t color, float opacity = 1, float radius = 0) {
    PaintOp op;
    op.op = Op::Fill;
    op.shape = shape;
    op.rect = r;
    op.radius = radius;
    op.color = color;
    op.opacity = opacity;
    ops.push_back(op);
    return ops.back();
  }
  PaintOp& rect(Rect r, uint32_t color, float opacity = 1) { return fill(Shape::Rect, r, color, opacity); }
  PaintOp& round(Rect r, float radius, uint32_t color) { return fill(Shape::Round, r, color, 1, radius); }
  PaintOp& quad(const Point (&q)[4], uint32_t color, float opacity = 1) {
    // The corners live in `quad` and `rect` stays empty, so an executor must look at the shape
    // before it uses either.
    PaintOp& op = fill(Shape::Quad, {}, color, opacity);
    std::copy(q, q + 4, op.quad);
    return op;
  }
  void stroke(Shape shape, Rect r, float radius, float width, uint32_t color) {
    PaintOp& op = fill(shape, r, color, 1, radius);
    op.op = Op::Stroke;
    op.width = width;
  }
  void line(Point a, Point b, float width, uint32_t color) {
    // A line borrows the first two `quad` points for its ends; the Rect shape given here is only a
    // filler, since Op::Line decides how it is drawn.
    PaintOp& op = fill(Shape::Rect, {}, color);
    op.op = Op::Line;
    op.quad[0] = a;
    op.quad[1] = b;
    op.width = width;
  }
  // A rounded box with an optional 1-unit border inside its edge.
  void round_rect(Rect r, float radius, uint32_t fill_color, uint32_t border) {
    round(r, radius, fill_color);
    // A stroke is centred on its path, so moving the path in by 0.5 keeps a 1-unit border wholly
    // inside the box. A border of 0 means none, which is why pure black cannot be asked for here.
    if (border) stroke(Shape::Round, inset(r, 0.5f), radius, 1, border);
  }
  PaintOp& text(const std::wstring& s, Font font, Rect r, uint32_t color, Align align = Align::Leading) {
    PaintOp op;
    op.op = Op::Text;
    op.text = s;
    op.font = font;
    op.rect = r;
    op.color = color;
    op.align = align;
    ops.push_back(op);
    return ops.back();
  }
  void wrapped(const std::wstring& s, Font font, Rect r, uint32_t color) {
    PaintOp& op = text(s, font, r, color);
    // A paragraph starts at the top of its rectangle; centred, its first line would move with the
    // number of lines.
    op.centre_v = false;
    op.wrap = true;
  }

 private:
  std::vector<PaintOp>& ops;
};

// Turns an operation already in the list into a two-stop gradient from `a` to `b`. It overwrites
// the colour and opacity given when the operation was made, so callers pass 0 there.
void gradient(PaintOp& op, Point a, uint32_t ca, float oa, Point b, uint32_t cb, float ob) {
  op.gradient = true;
  op.g0 = a;
  op.color = ca;
  op.opacity = oa;
  op.g1 = b;
  op.color2 = cb;
  op.opacity2 = ob;
}

std::wstring version_text() {
  std::string v(app_version());
  // Widens char by char, which is right as long as the version text is plain ASCII.
  return std::wstring(v.begin(), v.end());
}

void header(Painter& p, const Launcher& l, bool has_icon) {
  gradient(p.rect({0, 0, 720, 100}, 0), {0, 0}, 0x1E2635, 1, {720, 0}, 0x141A24, 1);
  p.quad({{484, 0}, {720, 0}, {720, 100}, {454, 100}}, 0x0D1118, 0.85f);
  p.line({484, 0}, {454, 100}, 2, kOrange);

  p.rect({0, 100, 720, 108}, 0x15181E);
  // 180 cells of 4 units fill the 720 width. Even cells sit in the lower row and odd ones in the
  // upper: cell 0 at (0, 104), cell 1 at (4, 100), cell 2 at (8, 104).
  for (int i = 0; i < 180; ++i) {
    float x = 4.0f * float(i), y = i % 2 ? 100.0f : 104.0f;
    p.rect({x, y, x + 4, y + 4}, kWhite, 0.75f);
  }

  // Without an icon the title moves left into its place, from 108 to 24.
  float x = 24;
  if (has_icon) {
    PaintOp& icon = p.rect({22, 14, 94, 86}, 0);
    icon.op = Op::Icon;
    x = 108;
  }
  p.text(L"Torvi Ancala", Font::Title, {x, 14, 454, 58}, kWhite);
  p.text(L"Recompiled for Windows. The game's data comes from your own disc.", Font::Sub, {x + 2, 56, 440, 80}, kGrey);

  bool attention = l.disc.state != kDiscReady || l.offered();
  // A missing or unusable disc outranks an update, since both can be true at once and there is
  // room for one label.
  const wchar_t* label = l.disc.state != kDiscReady ? L"DISC NEEDED" : l.offered() ? L"UPDATE OUT" : L"READY TO RACE";
  // Clipping is turned off for this text alone, so glyphs that reach past the rectangle are drawn
  // whole.
  p.text(label, Font::State, {464, 18, 696, 50}, attention ? kOrange : kWhite, Align::Trailing).clip = false;
  p.text(L"version " + version_text(), Font::Ver, {464, 50, 696, 68}, kGrey, Align::Trailing);
}

void disc_card(Painter& p, const Launcher& l) {
  const Rect b = l.disc_box;
  const float L = b.left, T = b.top;
  // Indexed by the disc state, so the rows must stay in the order of the state values.
  static const struct { uint32_t fill, border; const wchar_t* headline; } kLook[] = {
      {0x1A271C, 0x4B8F33, L"Torvi Ancala (USA) found."},
      {kNeutralBox, 0x36425A, L"No disc image chosen."},
      {0x2C1A1D, 0x8F3B33, L"This disc image cannot be used."}};
  // Keeps a state outside the table from reading past it; 3 or more shows the last row.
  const int state = std::clamp(l.disc.state, 0, 2);
  p.round_rect(b, 6, kLook[state].fill, kLook[state].border);
  if (state == kDiscReady) {
    // The tick is two strokes that share the point (L + 24.08, T + 29.4); move both ends together.
    p.line({L + 18, T + 23.8f}, {L + 24.08f, T + 29.4f}, 2.4f, 0x6CC04F);
    p.line({L + 24.08f, T + 29.4f}, {L + 34, T + 16.92f}, 2.4f, 0x6CC04F);
  } else if (state == kDiscNone) {
    p.stroke(Shape::Ellipse, {L + 26 - 9, T + 24 - 9, L + 26 + 9, T + 24 + 9}, 0, 1.8f, kGrey);
    p.fill(Shape::Ellipse, {L + 26 - 2.5f, T + 24 - 2.5f, L + 26 + 2.5f, T + 24 + 2.5f}, kGrey);
  } else {
    p.line({L + 20, T + 18}, {L + 32, T + 30}, 2.4f, kErrorText);
    p.line({L + 32, T + 18}, {L + 20, T + 30}, 2.4f, kErrorText);
  }
  // The text stops 196 units short of the box's right edge and leaves that strip free.
  const float x0 = L + 48, x1 = b.right - 196;
  p.text(kLook[state].headline, Font::BodyB, {x0, T + 12, x1, T + 34}, kWhite);
  p.text(l.disc.msg, Font::Body, {x0, T + 34, x1, T + 54}, state == kDiscUnusable ? kErrorText : kBody);
  p.text(l.disc.detail, Font::Hint, {x0, T + 58, x1, T + 78}, kGrey);
}

void second_card(Painter& p, const Launcher& l) {
  const Rect u = l.update_box;
  const float UL = u.left, UT = u.top, UR = u.right, UB = u.bottom;
  if (!l.offered()) {
    p.text(L"Every setting is on the game's Options screen.", Font::BodyB, {UL, UT, UR, UT + 22}, kWhite);
    p.wrapped(L"On the title screen choose Options, then press Left or Right past the game's own pages: Game "
              L"Settings, Display, Picture Quality, Button Mapping and Racing Wheel follow them.",
              Font::Body, {UL, UT + 28, UR, UT + 80}, kBody);
    p.wrapped(L"This window only comes back to choose another disc image or to offer an update.", Font::Hint,
              {UL, UT + 84, UR, UB + 8}, kGrey);
    return;
  }
  p.text(L"Version " + widen_utf8(l.uinfo.version) + L" is out. You have " + version_text() + L".", Font::BodyB,
         {UL, UT, UR, UT + 22}, kWhite);
  // y0 runs down the card as optional lines are added. With neither name nor source the summary
  // starts at UT + 32, with one of them at UT + 54, and with both at UT + 76.
  float y0 = UT + 28;
  if (!l.offer_name.empty()) {
    p.text(l.offer_name, Font::Body, {UL, UT + 24, UR, UT + 44}, kOrange);
    y0 = UT + 50;
  }
  if (!l.offer_source.empty()) {
    p.text(l.offer_source, Font::Body, {UL, y0 - 4, UR, y0 + 16}, kErrorText);
    y0 += 22;
  }
  p.wrapped(l.offer_summary, Font::Hint, {UL, y0 + 4, UR, UB - 44}, kBody);

  // Loaded once, so both comparisons below judge the same value even if the phase changes
  // meanwhile. The range test relies on the phases from kDownloading to kFinished being
  // consecutive.
  int phase = l.up_phase.load();
  if (phase < kDownloading || phase > kFinished) return;
  p.round(Rect{UL, UB - 34, 292, UB - 24}, 4, kNeutralBox);
  p.stroke(Shape::Round, inset({UL, UB - 34, 292, UB - 24}, 0.5f), 4, 1, 0x36425A);
  double f = progress_fraction(l.up_done.load(), l.up_total.load());
  if (f > 0) {
    // The bar grows inside the track's 1-unit border. With UL at 44 the inner width is 246, so a
    // fraction of 0.5 ends it at 45 + 123 = 168.
    float right = UL + 1 + (292 - UL - 2) * float(f);
    // The gradient spans the whole track and not just the filled part, so a given x keeps its
    // colour as the bar grows and full orange appears only near the end.
    gradient(p.round({UL + 1, UB - 33, right, UB - 25}, 3, 0), {UL, 0}, 0x2F74DC, 1, {292, 0}, kOrange, 1);
  }
}

void widgets(Painter& p, const Launcher& l) {
  for (size_t n = 0; n < l.ws.size(); ++n) {
    const Widget& w = l.ws[n];
    const int i = int(n);
    const bool hot = i == l.hover && w.enabled;
    // A pressed widget looks pressed only while the pointer is still over it; sliding off shows
    // the normal face again.
    const bool down = hot && i == l.pressed;
    const Rect r = w.rect;
    switch (w.kind) {
      case Kind::Link:
        p.text(w.label, Font::Link, r, hot ? kBody : kGrey);
        if (hot) p.rect({r.left, r.bottom - 8, r.right - 4, r.bottom - 7}, kBody, 0.6f);
        break;
      case Kind::PlayButton:
        if (w.enabled) {
          const uint32_t face = down ? 0x174C9C : i == l.hover ? 0x2F74DC : 0x1D5FC4;
          p.round(r, 7, face);
          p.stroke(Shape::Round, inset(r, 0.5f), 7, 1, 0x2F74DC);
          // The gloss, white at 12 % over the face fading to nothing, drawn as
          // the opaque gradient it makes: wine's Direct2D mixes gradient stops
          // that carry transparency wrongly (a white band instead of a sheen).
          gradient(p.round(r, 7, 0), {r.left, r.top}, over_white(face, 0.12f), 1, {r.left, r.bottom}, face, 1);
        } else {
          p.round(r, 7, kNeutralBox);
          p.stroke(Shape::Round, inset(r, 0.5f), 7, 1, kDisabledLine);
        }
        p.text(w.label, Font::Play, r, w.enabled ? kWhite : kDisabledText, Align::Centre);
        break;
      case Kind::Button: {
        uint32_t fill = !w.enabled ? kNeutralBox : down ? 0x18202C : hot ? 0x28334A : 0x1F2735;
        uint32_t border = !w.enabled ? kDisabledLine : hot ? kRing : 0x36425A;
        p.round_rect(r, 6, fill, border);
        p.text(w.label, Font::Btn, r, w.enabled ? kBody : kDisabledText, Align::Centre);
        break;
      }
    }
  }
}

void status(Painter& p, const Launcher& l) {
  const float PT = l.PILL_T;
  const Point band[4] = {{40, PT - 14}, {696, PT - 14}, {688, PT - 6}, {32, PT - 6}};
  p.quad(band, 0x1F2735);
  // Laid over the plain band of the same shape, so the band lights up once the disc is usable.
  if (l.disc.state == kDiscReady) gradient(p.quad(band, 0), {32, 0}, 0x4A5568, 1, {688, 0}, kOrange, 1);

  std::wstring text = l.flash;
  uint32_t tone = l.flash_tone;
  if (text.empty()) {
    // With no flash text its tone is dropped too, or an old error colour would tint the standing
    // message.
    tone = kToneNeutral;
    if (l.disc.state == kDiscReady) {
      text = l.offered() ? L"Install the update, or press Play to race with this version."
                         : L"Ready. Press Play to start the game.";
    } else if (l.disc.state == kDiscNone) {
      text = L"Choose your disc image to begin.";
    } else {
      text = L"Choose another disc image.";
      tone = kToneError;
    }
  }
  float measured = l.host.text_width(Font::Body, text);
  // 24 units of margin on each side and at least 420 in all. A measured 500 gives 548, so the box
  // runs from 86 to 634 around the centre at 360; a failed measurement (negative) ends at 420.
  float width = std::max(measured < 0 ? 48.0f : measured + 48, 420.0f);
  Rect box{360 - width / 2, PT + 4, 360 + width / 2, l.PILL_B + 4};
  uint32_t border = tone == kToneSuccess ? 0x4B8F33 : tone == kToneError ? 0x8F3B33 : 0;
  // A non-zero tone is itself the fill colour of the box; zero falls back to the neutral box with
  // the dimmer text.
  p.round_rect(box, 6, tone ? tone : kNeutralBox, border);
  p.text(text, Font::Body, box, tone ? kWhite : kBody, Align::Centre);
}

void focus_ring(Painter& p, const Launcher& l) {
  // The ring shows only during keyboard navigation. The index is checked against the list before
  // it is used, and a disabled widget gets no ring.
  if (!l.kb_nav || l.focus < 0 || size_t(l.focus) >= l.ws.size() || !l.ws[size_t(l.focus)].enabled) return;
  const Widget& w = l.ws[size_t(l.focus)];
  const Rect r = w.rect;
  switch (w.kind) {
    // The path lies 3 units outside the button and the stroke is 3 wide, so it covers 1.5 to 4.5
    // units out and leaves a gap to the edge.
    case Kind::PlayButton: p.stroke(Shape::Round, inset(r, -3), 9, 3, 0xE8EEF8); break;
    case Kind::Link: p.stroke(Shape::Round, {r.left - 6, r.top + 2, r.right + 2, r.bottom - 2}, 7, 2, kRing); break;
    case Kind::Button: p.stroke(Shape::Round, inset(r, -2), 7, 2, kRing); break;
  }
}

}  // namespace

std::vector<PaintOp> paint_ops(const Launcher& l, bool has_icon) {
  std::vector<PaintOp> ops;
  Painter p(ops);
  PaintOp& clear = p.rect({0, 0, 720, l.H}, 0x0F131A);
  // Must be set before header() appends anything, because `clear` refers into the vector.
  clear.op = Op::Clear;
  header(p, l, has_icon);
  // Card faces go down before the boxes and texts that lie on them, or they would cover them.
  for (const Card& c : l.cards) {
    p.round(c.rect, 8, 0x161C26);
    p.stroke(Shape::Round, inset(c.rect, 0.5f), 8, 1, 0x2A3446);
    p.text(c.caption, Font::Card, {c.rect.left + 24, c.rect.top + 12, c.rect.right - 24, c.rect.top + 40}, kBody);
  }
  disc_card(p, l);
  second_card(p, l);
  widgets(p, l);
  status(p, l);
  focus_ring(p, l);
  return ops;
}

}  // namespace launcher
