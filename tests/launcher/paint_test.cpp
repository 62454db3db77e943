// The launcher's drawing operations: order, colours and texts for the three
// disc states, the offer, the status box and the focus ring.
#include "launcher_kit.h"

#include "settings/config.h"

#include <gtest/gtest.h>

using namespace launcher;
using lkit::FakeHost;
using lkit::Scratch;

namespace {

// Edges are compared exactly, with no tolerance, so a rectangle that is off by a fraction of a
// unit does not match.
bool same(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Index of the first operation after `from` that matches.
template <class Pred>
int find(const std::vector<PaintOp>& ops, Pred pred, int from = 0) {
  // The operation at `from` itself is examined too, so a caller looking for the next match passes
  // the last index plus one.
  for (size_t i = size_t(from); i < ops.size(); ++i)
    if (pred(ops[i])) return int(i);
  // A miss is -1. Some tests expect exactly that to show an operation is absent; anyone who wants
  // to index with the result has to rule it out before the cast to size_t.
  return -1;
}

// Matches the whole text, not a part of it, and gives the first operation in paint order.
int text_op(const std::vector<PaintOp>& ops, const std::wstring& text) {
  return find(ops, [&](const PaintOp& o) { return o.op == Op::Text && o.text == text; });
}

int last_text(const std::vector<PaintOp>& ops, const std::wstring& text) {
  // Counting down with the test before the decrement visits size-1 to 0 and ends at once on an
  // empty list, without the unsigned index wrapping inside the body.
  for (size_t i = ops.size(); i-- > 0;)
    if (ops[i].op == Op::Text && ops[i].text == text) return int(i);
  return -1;
}

// Gradient fills are passed over, so the result is the plain face or track. The tests then reach
// the border, icon or bar by fixed offsets from it.
int fill_at(const std::vector<PaintOp>& ops, const Rect& r) {
  return find(ops, [&](const PaintOp& o) { return o.op == Op::Fill && !o.gradient && same(o.rect, r); });
}

// The launcher is declared last, so the host and the disc state handed to it exist before it is
// constructed and outlive it.
struct Window {
  Window(int disc, const UpdateInfo* offer = nullptr) : l(host, Updater{}, d) {
    std::string ini = lkit::fresh_settings(s);
    // The disc setting is in place before build runs. For kDiscNone neither line applies and no
    // image is set.
    if (disc == kDiscReady) config_set_mem("game.disc", lkit::synthetic_image(s, "Game", true));
    if (disc == kDiscUnusable) config_set_mem("game.disc", lkit::synthetic_image(s, "Other", false));
    l.build(ini, offer);
  }
  // Each call paints the launcher's present state into a new list, so an index found in one list
  // says nothing about a list taken after a change.
  std::vector<PaintOp> ops(bool icon = false) const { return paint_ops(l, icon); }
  Scratch s;
  FakeHost host;
  DiscState d;
  Launcher l;
};

TEST(LauncherPaint, BackgroundHeaderAndStrip) {
  Window w(kDiscNone);
  auto ops = w.ops();
  // The fixed indexes below reach 184, five operations and then 180 squares, so a shorter list has
  // to stop the test here.
  ASSERT_GT(ops.size(), 190u);
  EXPECT_EQ(ops[0].op, Op::Clear);
  EXPECT_EQ(ops[0].color, 0x0F131Au);
  EXPECT_TRUE(ops[1].gradient);
  EXPECT_EQ(ops[1].color, 0x1E2635u);
  EXPECT_EQ(ops[1].color2, 0x141A24u);
  EXPECT_EQ(ops[1].g1.x, 720);
  EXPECT_EQ(ops[2].shape, Shape::Quad);
  EXPECT_EQ(ops[2].color, 0x0D1118u);
  EXPECT_FLOAT_EQ(ops[2].opacity, 0.85f);
  EXPECT_EQ(ops[3].op, Op::Line);
  EXPECT_EQ(ops[3].color, 0xF87800u);
  EXPECT_EQ(ops[4].color, 0x15181Eu);
  // 180 chequer squares, odd ones in the upper row.
  for (int i = 0; i < 180; ++i) {
    // Square 0 is operation 5 at left 0, top 104; square 1 is at left 4, top 100; square 179 is
    // operation 184 at left 716, which ends the row at 720.
    const PaintOp& sq = ops[size_t(5 + i)];
    ASSERT_EQ(sq.rect.left, 4.0f * float(i));
    ASSERT_EQ(sq.rect.top, i % 2 ? 100.0f : 104.0f);
    ASSERT_FLOAT_EQ(sq.opacity, 0.75f);
  }
  // Without the icon the title starts at 24; with it at 108 after the icon.
  EXPECT_EQ(ops[size_t(text_op(ops, L"Torvi Ancala"))].rect.left, 24);
  auto with_icon = w.ops(true);
  // 185 is the first place after the squares (5 + 180).
  EXPECT_EQ(with_icon[185].op, Op::Icon);
  EXPECT_EQ(with_icon[size_t(text_op(with_icon, L"Torvi Ancala"))].rect.left, 108);
  const PaintOp& state = ops[size_t(text_op(ops, L"DISC NEEDED"))];
  EXPECT_EQ(state.color, 0xF87800u);
  EXPECT_EQ(state.align, Align::Trailing);
  EXPECT_FALSE(state.clip);
  EXPECT_GE(text_op(ops, L"version 0.9.2"), 0);
}

// The window asks for the image once: the disc card says which file it is,
// the status box says to choose it.
TEST(LauncherPaint, ChooseYourDiscImageIsSaidOnce) {
  Window w(kDiscNone);
  auto ops = w.ops();
  int said = 0;
  // Searches for a part of the text, so a longer sentence with the same words would count as well.
  // Each match adds one.
  for (const PaintOp& o : ops) said += o.op == Op::Text && o.text.find(L"Choose your disc image") != std::wstring::npos;
  EXPECT_EQ(said, 1);
  int status = text_op(ops, L"Choose your disc image to begin.");
  ASSERT_GE(status, 0);
  EXPECT_GT(status, text_op(ops, L"Play")) << "said by the status box, after the widgets";
}

TEST(LauncherPaint, DiscBoxForEachState) {
  struct Case {
    int state;
    uint32_t fill, border;
    const wchar_t* headline;
    uint32_t msg_colour;
    const wchar_t* label;
    const wchar_t* status;
    // Zero stands for the neutral status box; anything else is the colour expected in the box's
    // fill.
    uint32_t tone;
  } cases[] = {
      {kDiscReady, 0x1A271C, 0x4B8F33, L"Torvi Ancala (USA) found.", 0xD5DBE5, L"READY TO RACE",
       L"Ready. Press Play to start the game.", 0},
      {kDiscNone, 0x151A23, 0x36425A, L"No disc image chosen.", 0xD5DBE5, L"DISC NEEDED",
       L"Choose your disc image to begin.", 0},
      {kDiscUnusable, 0x2C1A1D, 0x8F3B33, L"This disc image cannot be used.", 0xE8645A, L"DISC NEEDED",
       L"Choose another disc image.", kToneError},
  };
  for (const Case& c : cases) {
    Window w(c.state);
    // Checked first, because every expectation below rests on the image having put the launcher
    // into this state.
    ASSERT_EQ(w.l.disc.state, c.state);
    auto ops = w.ops();
    int box = fill_at(ops, w.l.disc_box);
    ASSERT_GE(box, 0) << c.state;
    EXPECT_EQ(ops[size_t(box)].color, c.fill) << c.state;
    EXPECT_EQ(ops[size_t(box)].radius, 6);
    // The box is painted as fill, border, icon, so the border is one after the fill and the icon's
    // first operation two after it.
    EXPECT_EQ(ops[size_t(box) + 1].op, Op::Stroke);
    EXPECT_EQ(ops[size_t(box) + 1].color, c.border) << c.state;
    int head = text_op(ops, c.headline);
    ASSERT_GT(head, box) << c.state;
    EXPECT_EQ(ops[size_t(head)].font, Font::BodyB);
    // Headline, message and detail are painted one straight after the other, so the last two are
    // found by their offset from the first.
    EXPECT_EQ(ops[size_t(head) + 1].text, w.l.disc.msg);
    EXPECT_EQ(ops[size_t(head) + 1].color, c.msg_colour) << c.state;
    EXPECT_EQ(ops[size_t(head) + 2].text, w.l.disc.detail);
    EXPECT_EQ(ops[size_t(text_op(ops, c.label))].color, c.state == kDiscReady ? 0xFFFFFFu : 0xF87800u);
    // Searched from the end because the status box is painted after the widgets.
    int status = last_text(ops, c.status);
    ASSERT_GE(status, 0) << c.state;
    // A toned box has a border between its fill and its text, so the fill lies two operations
    // before the text; a neutral box has no border and its fill is one before.
    EXPECT_EQ(ops[size_t(status) - (c.tone ? 2 : 1)].color, c.tone ? c.tone : 0x151A23u) << c.state;
    // Play: blue when usable, the disabled face otherwise.
    int play = fill_at(ops, w.l.ws[3].rect);
    EXPECT_EQ(ops[size_t(play)].color, c.state == kDiscReady ? 0x1D5FC4u : 0x151A23u);
    // The status band's gradient only when ready.
    int band = find(ops, [](const PaintOp& o) { return o.gradient && o.color == 0x4A5568; });
    EXPECT_EQ(band >= 0, c.state == kDiscReady);
    // The icon: a check mark, a ring with a dot, a cross.
    int icon = box + 2;
    // Only the icon's first operation is examined. The check mark and the cross both begin with a
    // line, so the colour on the next line tells them apart.
    EXPECT_EQ(ops[size_t(icon)].op, c.state == kDiscNone ? Op::Stroke : Op::Line);
    EXPECT_EQ(ops[size_t(icon)].color, c.state == kDiscReady ? 0x6CC04Fu : c.state == kDiscNone ? 0x8892A5u : 0xE8645Au);
  }
}

TEST(LauncherPaint, OfferCardAndProgress) {
  UpdateInfo u;
  u.newer = true;
  u.version = "1.2.3";
  u.name = "Spring \xE2\x80\x94 update";
  u.notes = "# New\n- **Faster**\n";
  u.download_url = "https://x.invalid/u.zip";
  Window w(kDiscReady, &u);
  auto ops = w.ops();
  EXPECT_GE(text_op(ops, L"Version 1.2.3 is out. You have 0.9.2."), 0);
  int name = text_op(ops, L"Spring \u2014 update");
  ASSERT_GE(name, 0);
  EXPECT_EQ(ops[size_t(name)].color, 0xF87800u);
  const PaintOp& notes = ops[size_t(name) + 1];
  // The heading and the list item both become bullets, the bold marks go, and the final newline
  // leaves no empty line behind.
  EXPECT_EQ(notes.text, L"\u2022  New\n\u2022  Faster");
  EXPECT_TRUE(notes.wrap);
  // The notes start at 392, below the name line, and end at 454, ten units above the progress
  // bar's top at 464.
  EXPECT_EQ(notes.rect.top, 338 + 50 + 4);
  EXPECT_EQ(notes.rect.bottom, 498 - 44);
  EXPECT_GE(text_op(ops, L"Install update"), 0);
  EXPECT_GE(text_op(ops, L"Skip this version"), 0);
  EXPECT_GE(text_op(ops, L"UPDATE OUT"), 0);
  EXPECT_GE(text_op(ops, L"Install the update, or press Play to race with this version."), 0);
  EXPECT_EQ(text_op(ops, L"Every setting is on the game's Options screen."), -1);
  // No bar while idle.
  EXPECT_EQ(fill_at(ops, {48, 464, 292, 474}), -1);

  // Downloading with no total: the empty track.
  w.l.up_phase = kDownloading;
  // Painting reads the phase directly, so setting it is enough to show the bar; no download runs.
  ops = w.ops();
  int track = fill_at(ops, {48, 464, 292, 474});  // UB - 34 to UB - 24
  ASSERT_GE(track, 0);
  EXPECT_EQ(ops[size_t(track)].color, 0x151A23u);
  EXPECT_EQ(ops[size_t(track) + 1].color, 0x36425Au);
  // With a total of zero there is no share to draw, so no gradient follows the track's border.
  EXPECT_FALSE(ops[size_t(track) + 2].gradient);
  // Half way: the fill reaches 49 + 242 x 0.5.
  w.l.up_done = 5;
  w.l.up_total = 10;
  ops = w.ops();
  const PaintOp& bar = ops[size_t(fill_at(ops, {48, 464, 292, 474})) + 2];
  EXPECT_TRUE(bar.gradient);
  EXPECT_EQ(bar.rect.left, 49);
  // The fill is inset by one unit on each side of the track, 49 to 291. Half of those 242 units is
  // 121, and 49 + 121 is 170.
  EXPECT_EQ(bar.rect.right, 170);
  EXPECT_EQ(bar.color, 0x2F74DCu);
  EXPECT_EQ(bar.color2, 0xF87800u);
  w.l.up_phase = kIdle;

  // A name that only repeats the version gives no name line.
  u.name = "v1.2.3";
  w.l.build(w.l.ini, &u);
  ops = w.ops();
  EXPECT_EQ(text_op(ops, L"v1.2.3"), -1);
  // Without the name line the notes move up by 22 units, from 392 to 370.
  EXPECT_EQ(ops[size_t(text_op(ops, L"\u2022  New\n\u2022  Faster"))].rect.top, 338 + 28 + 4);
}

TEST(LauncherPaint, SettingsCardWithoutOffer) {
  Window w(kDiscReady);
  auto ops = w.ops();
  EXPECT_GE(text_op(ops, L"Every setting is on the game's Options screen."), 0);
  EXPECT_GE(text_op(ops, L"SETTINGS"), 0);
  EXPECT_EQ(text_op(ops, L"Install update"), -1);
}

TEST(LauncherPaint, StatusBoxWidth) {
  Window w(kDiscNone);
  w.l.set_flash(L"short", kToneSuccess);
  auto ops = w.ops();
  int t = text_op(ops, L"short");
  // The box is centred on 360, so the least width of 420 puts its left edge at 150.
  EXPECT_EQ(ops[size_t(t)].rect.left, 360 - 210);  // at least 420 wide
  EXPECT_EQ(ops[size_t(t) - 1].color, 0x4B8F33u);
  std::wstring wide(60, L'x');  // 420 + 48 units
  w.l.set_flash(wide, kToneNeutral);
  ops = w.ops();
  t = text_op(ops, wide);
  // The text measures 420 and 48 is added, which gives 468: 234 to each side of the centre, from
  // 126 to 594.
  EXPECT_EQ(ops[size_t(t)].rect.left, 360 - 234);
  EXPECT_EQ(ops[size_t(t)].rect.right, 360 + 234);
  EXPECT_EQ(ops[size_t(t) - 1].op, Op::Fill);  // neutral: no border
  EXPECT_EQ(ops[size_t(t)].color, 0xD5DBE5u);
  w.host.measure_fails = true;
  ops = w.ops();
  // When the text cannot be measured the box falls back to its least width, even for this long
  // text.
  EXPECT_EQ(ops[size_t(text_op(ops, wide))].rect.left, 360 - 210);
}

TEST(LauncherPaint, WidgetsAndFocusRing) {
  Window w(kDiscReady);
  Launcher& l = w.l;
  // The ring has to be the last operation, in one of its two colours and at least 2 wide. The list
  // is static so that the returned pointer outlives the call; the next call replaces the list, so
  // an older pointer must not be used after it.
  auto ring = [&]() -> const PaintOp* {
    static std::vector<PaintOp> ops;
    ops = w.ops();
    return ops.back().op == Op::Stroke && (ops.back().color == 0x7CB6EC || ops.back().color == 0xE8EEF8) &&
                   ops.back().width >= 2
               ? &ops.back()
               : nullptr;
  };
  EXPECT_EQ(ring(), nullptr);  // no keyboard use yet
  l.key_down(kKeyTab, false);  // Play -> Choose
  const PaintOp* r = ring();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->rect.left, 490);
  EXPECT_EQ(r->radius, 7);
  l.focus = 3;
  r = ring();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->color, 0xE8EEF8u);
  EXPECT_EQ(r->width, 3);
  // The ring lies three units outside Play's face, whose top is 516.
  EXPECT_EQ(r->rect.top, 516 - 3);
  l.focus = 2;
  r = ring();
  EXPECT_EQ(r->rect.left, 32);
  l.ws[2].enabled = false;
  EXPECT_EQ(ring(), nullptr);  // a disabled widget gets no ring
  // Enabled again so that the missing ring after the click can only come from the click.
  l.ws[2].enabled = true;
  l.mouse_down(0, 0);
  EXPECT_EQ(ring(), nullptr);  // hidden after a click

  // Hover and press colours.
  l.hover = 0;
  auto ops = w.ops();
  EXPECT_EQ(ops[size_t(fill_at(ops, l.ws[0].rect))].color, 0x28334Au);
  // Hover stays on the same widget, so this also shows that the pressed colour wins over the hover
  // colour.
  l.pressed = 0;
  ops = w.ops();
  EXPECT_EQ(ops[size_t(fill_at(ops, l.ws[0].rect))].color, 0x18202Cu);
  l.hover = 3;
  l.pressed = 3;
  ops = w.ops();
  EXPECT_EQ(ops[size_t(fill_at(ops, l.ws[3].rect))].color, 0x174C9Cu);
  // Play's gloss: white at 12 % over the face (0x1D5FC4 -> 0x3872CB) fading down to the face.
  l.hover = l.pressed = -1;
  ops = w.ops();
  const PaintOp& gloss = ops[size_t(fill_at(ops, l.ws[3].rect)) + 2];
  EXPECT_TRUE(gloss.gradient);
  // Worked per channel: 0x1D is 29, and 29 + 0.12 x (255 - 29) is about 56, or 0x38; in the same
  // way 0x5F gives 0x72 and 0xC4 gives 0xCB.
  EXPECT_EQ(gloss.color, 0x3872CBu);
  EXPECT_EQ(gloss.color2, 0x1D5FC4u);
  EXPECT_EQ(gloss.g0.y, 516);
  EXPECT_EQ(gloss.g1.y, 564);
  l.hover = 2;
  ops = w.ops();
  int link = text_op(ops, L"About");
  EXPECT_EQ(ops[size_t(link)].color, 0xD5DBE5u);
  EXPECT_FLOAT_EQ(ops[size_t(link) + 1].opacity, 0.6f);  // the underline
}

}  // namespace
