// The HD title screen: the logo and product title, the game's title menu as
// a grid of five entries (its four choices and an added Quit Game), and the
// news panel with its full-screen reader. The game keeps running its own
// title underneath and moves its own cursor; the pad filter hides from it
// what belongs to the panel, the reader and the quit entry.
#include "frontend/fe_title.h"
#include "game/hooks/title.h"

#include <algorithm>
#include <cmath>

#include "frontend/fe_screen.h"
#include "frontend/fe_services.h"
#include "frontend/pad_filters.h"
#include "render/render_d3d11.h"
#include "runtime/guest.h"
#include "runtime/mem.h"
#include "settings/config.h"

bool g_title_quit = false;
std::atomic<bool> g_title_se{false};
uint16_t g_title_prev = 0;
uint16_t g_title_swallow = 0;

namespace news_ui {
std::atomic<int> step{0};
std::atomic<int> scroll{0};
std::atomic<bool> focus{false};
std::atomic<bool> reading{false};
std::atomic<bool> shown{false};
std::atomic<int> repeat{0};
}  // namespace news_ui

namespace {

// taos's title: its cursor (bit 0 the column, bit 1 the row) and its idle countdown.
constexpr uint32_t kTitleCursor = 0x8004dacc;
constexpr uint32_t kTitleIdle = 0x8004dad0;
constexpr uint32_t kIdleFrames = 1800;
constexpr uint32_t kFrontEndSound = 0x80010fd8;  // a0: the effect; 0 the cursor's move

// Pad bits, the program's order.
constexpr uint16_t kUp = 0x0010, kDown = 0x0040, kL1 = 0x0400, kR1 = 0x0800;
constexpr uint16_t kTriangle = 0x1000, kCircle = 0x2000, kCross = 0x4000;

constexpr int kTitleScreen = 8;
constexpr int kMaxArticles = 8;
constexpr uint64_t kArticleFrames = 480;

constexpr const char* kItems[5] = {"Arcade Mode", "Replay Theater", "Simulation Mode", "Options", "Quit Game"};
constexpr const char* kSubtitle = "The 1998 racer, redrawn in high definition";
constexpr const char* kNotice = "Torvi Ancala Enhanced. The game's data comes from your own disc.";

constexpr uint32_t kAccent = 0xff1c70ffu, kAccentDark = 0xff0a40d6u;
constexpr uint32_t kLight = 0xffe8dcd6u, kLightShade = 0xffd6c6beu, kRule = 0x22ffffffu;

uint32_t with_alpha(int a, uint32_t rgb) { return uint32_t(a) << 24 | (rgb & 0xffffff); }

// The article shown, the frame its timer started, the reader's first row
// and the frame the panel or reader was last built (0 never).
struct NewsView {
  int index = 0;
  uint64_t start = 0;
  int scroll_pos = 0;
  uint64_t last_built = 0;
};
NewsView g_news_view;

// Reference units to output pixels.
struct Ref {
  const FeCanvas& c;
  float x(float v) const { return c.left + v * c.scale; }
  float y(float v) const { return v * c.scale; }
  float s(float v) const { return v * c.scale; }
};

float width(const std::string& s, float size, int font) { return ui_text_width_font(s, size, font == 0 ? 0 : 1); }

// What cutting the last 4 characters and appending "..." comes to, repeated
// while the line is too wide and longer than 4: the longest prefix, 4 or
// more shorter and no shorter than one character, that fits with "...",
// found by halving since a prefix is never wider than a longer one.
std::string shorten(const std::string& line, float size, int font, float max_width) {
  size_t lo = 1, hi = line.size() - 4;
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (width(line.substr(0, mid) + "...", size, font) <= max_width)
      lo = mid;
    else
      hi = mid - 1;
  }
  return line.substr(0, lo) + "...";
}

// One row of the reader's list, in reference units.
struct Entry {
  int kind = 0;  // 0 a text line, 1 a picture, 2 the chip row
  std::string text;
  float height = 0, gap = 0, size = 0;
  int font = 0;
  float indent = 0;
  bool bullet = false;
  uint32_t colour = 0, colour2 = 0;
};

bool picture_size(const std::string& url, int& pw, int& ph) {
  pw = ph = 0;
  return !url.empty() && g_fe_host.news_image_size(url, pw, ph) && pw > 0 && ph > 0;
}

// The picture `w` wide from (x, y), cropped around its middle to `max_h`.
void news_picture(FeCanvas& c, const std::string& url, float x, float y, float w, float max_h, uint32_t tint) {
  int pw, ph;
  if (!picture_size(url, pw, ph)) return;
  float h = float(ph) * w / float(pw), v0 = 0, v1 = 1;
  if (h > max_h) {
    const float f = max_h / h;
    v0 = 0.5f - f / 2, v1 = 0.5f + f / 2, h = max_h;
  }
  c.image("news:" + url, x, y, x + w, y + h, tint, 0, v0, 1, v1);
}

// A shoulder chip with `label` ending at x; gives its width.
float shoulder(FeCanvas& c, const Ref& r, const char* label, float x, float y, float k) {
  const float lw = width(label, r.s(13 * k), 1) + r.s(16 * k);
  c.rrect(x - lw, y - r.s(12 * k), x, y + r.s(12 * k), r.s(7 * k), kRule, kRule);
  c.text(label, x - lw / 2, y, r.s(13 * k), kLight, kLight, kFeCentre, 1);
  return lw;
}

// The shoulder chips and one dot per article, right-aligned at right_x;
// gives their left edge (right_x when there are none).
float news_tabs(FeCanvas& c, const Ref& r, int count, int current, float right_x, float y, float k) {
  if (count < 2) return right_x;
  const bool xbox = g_fe_host.prompt_style() == 1;
  const float lw = shoulder(c, r, xbox ? "RB" : "R1", right_x, y, k);
  float x = right_x - lw - r.s(14 * k);
  for (int i = count - 1; i >= 0; --i) {
    if (i == current)
      c.disc(x - r.s(5 * k), y, r.s(6 * k), 0xffffffffu, 0xffffffffu);
    else
      c.disc(x - r.s(5 * k), y, r.s(4.5f * k), 0xff766660u, 0xff766660u);
    x -= r.s(18 * k);
  }
  return x + r.s(4 * k) - shoulder(c, r, xbox ? "LB" : "L1", x + r.s(4 * k), y, k);
}

// A header's size: `size`, or smaller to end `gap` short of `right`.
float header_size(const std::string& s, float x, float right, float size, float gap) {
  const float w = width(s, size, 1), room = right - gap - x;
  return w > room && w > 0 ? size * std::max(room, 0.0f) / w : size;
}

// The item's kind chip, its pinned chip or "NEW", and its date, from (x, y).
void news_chips(FeCanvas& c, const Ref& r, const NewsItem& item, float x, float y, float k, int a) {
  const char* label = item.announcement ? "ANNOUNCEMENT" : "NEWS";
  const float w1 = width(label, r.s(15 * k), 1) + r.s(22 * k);
  const uint32_t chip = with_alpha(a, item.announcement ? 0x1c70ff : 0x766660);
  c.rrect(x, y - r.s(13 * k), x + w1, y + r.s(13 * k), r.s(13 * k), chip, chip);
  float t = x + w1 + r.s(12 * k);
  if (item.pinned) {
    const float w2 = r.s(22 * k) + width("PINNED", r.s(15 * k), 1);
    const uint32_t fill = with_alpha(a * 40 / 255, 0xffffff);
    c.rrect(t, y - r.s(13 * k), t + w2, y + r.s(13 * k), r.s(13 * k), fill, fill);
    c.layer();
    c.text("PINNED", t + w2 / 2, y, r.s(15 * k), with_alpha(a, 0xf6eeec), with_alpha(a, 0xf6eeec), kFeCentre, 1);
    t += w2 + r.s(14 * k);
  } else {
    c.layer();
    if (g_fe_host.news_is_recent(item.date))
      t += c.text("NEW", t, y, r.s(17 * k), with_alpha(a, 0x40c4ff), with_alpha(a, 0x28a0ff), kFeLeft, 1) +
           r.s(14 * k);
  }
  c.text(label, x + w1 / 2, y, r.s(15 * k), with_alpha(a, 0xffffff), with_alpha(a, 0xffffff), kFeCentre, 1);
  const uint32_t grey = with_alpha(a, 0xae9e96);
  c.text(g_fe_host.news_date_text(item.date), t, y, r.s(17 * k), grey, grey, kFeLeft, 1);
}

// The article shown this frame, its time on screen and its fade.
struct Shown {
  int index;
  double t, fade;
};
Shown select_article(uint64_t now, int n, bool active) {
  NewsView& v = g_news_view;
  const int count = std::min(n, kMaxArticles);
  // Leaving the title for more than 30 frames starts again at the first article.
  if (v.last_built == 0 || now < v.last_built || now - v.last_built > 30 || v.index >= count)
    v.index = 0, v.scroll_pos = 0, v.start = now;
  if (active) v.start = now < 30 ? 0 : now - 30;
  const int s = news_ui::step.exchange(0);
  if (s != 0) {
    v.index = ((v.index + s) % count + count) % count;
    v.start = now, v.scroll_pos = 0;
  } else if (!active && n > 1 && now - v.start >= kArticleFrames) {
    v.index = (v.index + 1) % count;
    v.scroll_pos = 0, v.start = now;
  }
  const double t = double(now - v.start) / 60;
  double fade = std::min(1.0, t / 0.3);
  if (n > 1 && !active) fade = std::min(fade, std::clamp((8 - t) / 0.3, 0.0, 1.0));
  v.last_built = now;
  return {v.index, t, fade};
}

void compact_panel(FeCanvas& c, const Ref& r, const std::vector<NewsItem>& items) {
  c.layer();
  const int n = int(items.size());
  const bool active = news_ui::focus.load();
  const Shown shown = select_article(c.frame, n, active);
  const NewsItem& item = items[size_t(shown.index)];
  const float left = c.right - r.s(580), right = c.right - r.s(60), top = r.y(50);
  const float x0 = left + r.s(26), x1 = right - r.s(26), w = r.s(468);
  int pw, ph;
  float pic_h = 0;
  if (picture_size(item.image, pw, ph)) pic_h = std::min(float(ph) * 468 / float(pw), 118.0f);
  const bool picture = pic_h > 0;
  const float chip_y = r.y(picture ? 158 + pic_h : 142);
  const float bottom = chip_y + r.s(picture ? 200 : 230);
  if (active) {
    const int b = int(150 + 105 * (0.5 + 0.5 * std::sin(5.0 * double(c.frame) / 60)));
    c.rrect(left - r.s(4), top - r.s(4), right + r.s(4), bottom + r.s(4), r.s(18), with_alpha(b, 0x1c70ff),
            with_alpha(b, 0x0a40d6));
  }
  c.rrect(left, top, right, bottom, r.s(14), 0xe816100eu, 0xf20a0706u);
  c.rect(left + r.s(14), top, right - r.s(14), r.y(54), kAccent, kAccentDark);
  // The tabs first: the header is fitted to end 12 short of them.
  const float tabs = news_tabs(c, r, std::min(n, kMaxArticles), shown.index, x1, r.y(84), 1);
  c.text("NEWS & ANNOUNCEMENTS", x0, r.y(84), header_size("NEWS & ANNOUNCEMENTS", x0, tabs, r.s(19), r.s(12)), kAccent,
         kAccent, kFeLeft, 1);
  c.line(x0, r.y(108), x1, r.y(108), r.s(1.5f), kRule);
  if (n > 1 && !active) {
    const double progress = std::min(1.0, shown.t / 8);
    if (progress > 0) c.rect(x0, r.y(106.5f), x0 + float(progress) * w, r.y(109.5f), kAccentDark, kAccent);
  }
  const int a = int(shown.fade * 255);
  if (picture && a > 24) {
    c.layer();
    news_picture(c, item.image, x0, r.y(124), w, r.s(118),
                 a >= 220 ? 0xffffffffu : a >= 120 ? 0x80ffffffu : 0x40ffffffu);
  }
  news_chips(c, r, item, x0, chip_y, 1, a);
  float y = chip_y + r.s(50);
  for (const std::string& line : wrap_lines(item.title, r.s(29), 0, w, 2)) {
    c.text(line, x0, y, r.s(29), with_alpha(a, 0xffffff), with_alpha(a, 0xecdcd6), kFeLeft, 0, 0, r.s(2));
    y += r.s(40);
  }
  const float yp = bottom - r.s(30), ys = y + r.s(4);
  const int m = int(((yp - r.s(22)) - (ys - r.s(10))) / r.s(30));
  if (m >= 1 && !item.summary.empty()) {
    const std::vector<std::string> summary = wrap_lines(item.summary, r.s(20), 1, w, m);
    for (size_t k = 0; k < summary.size(); ++k)
      c.text(summary[k], x0, ys + r.s(30) * float(k), r.s(20), with_alpha(a, 0xe8dcd6), with_alpha(a, 0xd6c6be),
             kFeLeft, 1);
  }
  c.layer();
  const uint32_t ink = active ? 0xffffffffu : 0xffae9e96u;
  const float lw = c.text(active ? "READ" : "SELECT", x1, yp, r.s(17), ink, ink, kFeRight, 1);
  c.button(active ? 0 : 3, x1 - lw - r.s(20), yp, r.s(13));
}

// The reader's lines of one article in all: a longer one ends in "..." and
// its later blocks are left out.
constexpr int kReaderLines = 600;

// The article the reader last wrapped, and its lines: the title's first, then
// one list per body block (none for a picture). The reader wraps an article
// once, not every frame.
struct ReaderText {
  std::string id, title;
  std::vector<NewsBlock> body;
  float unit = -1;  // what a character measured then: the fonts may come later
  std::vector<std::vector<std::string>> lines;  // the title's and the blocks kept
};
ReaderText g_reader_text;

// How the reader sets a text: its size, face, row height, the gap above its
// first row, its indent and bullet, and its colours.
struct TextStyle {
  float size;
  int font;
  float height, gap, indent;
  bool bullet;
  uint32_t colour, colour2;
};
constexpr TextStyle kTitleStyle = {46, 0, 60, 22, 0, false, 0xffffffffu, 0xffecdcd6u};

TextStyle block_style(NewsBlock::Kind kind, bool after_list_item) {
  switch (kind) {
    case NewsBlock::Heading: return {31, 0, 46, 30, 0, false, kAccent, kAccent};
    case NewsBlock::ListItem: return {24, 1, 37, after_list_item ? 4.0f : 18.0f, 30, true, kLight, kLightShade};
    default: return {24, 1, 37, 20, 0, false, kLight, kLightShade};
  }
}

bool same_body(const std::vector<NewsBlock>& a, const std::vector<NewsBlock>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].kind != b[i].kind || a[i].text != b[i].text) return false;
  return true;
}

const std::vector<std::vector<std::string>>& reader_lines(const NewsItem& item) {
  ReaderText& t = g_reader_text;
  const float unit = width("M", 24, 1);
  if (t.unit == unit && t.id == item.id && t.title == item.title && same_body(t.body, item.body)) return t.lines;
  t.id = item.id, t.title = item.title, t.body = item.body, t.unit = unit;
  t.lines.clear();
  int left = kReaderLines;
  auto wrap = [&](const std::string& text, const TextStyle& st) {
    std::vector<std::string> lines;
    if (left > 0) lines = wrap_lines(text, st.size, st.font, 1320 - st.indent, left);
    left -= int(lines.size());
    t.lines.push_back(std::move(lines));
  };
  wrap(item.title, kTitleStyle);
  for (const NewsBlock& b : item.body) {
    if (left <= 0) break;
    if (b.kind == NewsBlock::Picture) t.lines.emplace_back();
    else wrap(b.text, block_style(b.kind, false));
  }
  return t.lines;
}

// Text rows of the wrapped `lines` in style `st`; only the first carries the
// gap and the bullet.
void add_text(std::vector<Entry>& rows, const std::vector<std::string>& lines, const TextStyle& st) {
  for (size_t i = 0; i < lines.size(); ++i) {
    Entry e;
    e.text = lines[i];
    e.height = st.height, e.gap = i == 0 ? st.gap : 0, e.size = st.size, e.font = st.font;
    e.indent = st.indent, e.bullet = st.bullet && i == 0;
    e.colour = st.colour, e.colour2 = st.colour2;
    rows.push_back(std::move(e));
  }
}

// A picture row of the reader's width, when its size is known and it has height.
void add_picture(std::vector<Entry>& rows, const std::string& url, float max_h, float gap) {
  int pw, ph;
  if (!picture_size(url, pw, ph)) return;
  const float h = std::min(max_h, 1320 * float(ph) / float(pw));
  if (!(h > 0)) return;
  Entry e;
  e.kind = 1;
  e.text = url;
  e.height = h, e.gap = gap, e.size = max_h;
  rows.push_back(std::move(e));
}

// One prompt of the reader's bar, right-aligned at x; moves x left past it.
void prompt(FeCanvas& c, const Ref& r, int id, const char* label, float& x, float y) {
  x -= c.text(label, x, y, r.s(20), kLight, kLight, kFeRight, 1);
  const bool pair = id == 6;  // the shoulder pair is the wider glyph
  c.button(id, x - r.s(12 + (pair ? 28.5f : 15)), y, r.s(15));
  x -= r.s(46 + 15 * (pair ? 3.8f : 2));
}

void reader(FeCanvas& c, const Ref& r, const std::vector<NewsItem>& items) {
  c.layer();
  const int n = int(items.size());
  const Shown shown = select_article(c.frame, n, true);
  const NewsItem& item = items[size_t(shown.index)];
  c.rect(0, -c.top, c.w, c.h + c.top, 0xc8000000u, 0xc8000000u);
  c.rrect(r.x(240), r.y(60), r.x(1680), r.y(1080 - 60), r.s(18), 0xfa191210u, 0xfc0b0807u);
  c.rect(r.x(258), r.y(60), r.x(1662), r.y(65), kAccent, kAccentDark);
  const float tabs = news_tabs(c, r, std::min(n, kMaxArticles), shown.index, r.x(1620), r.y(104), 1.3f);
  c.text("NEWS & ANNOUNCEMENTS", r.x(300), r.y(104), header_size("NEWS & ANNOUNCEMENTS", r.x(300), tabs, r.s(24), r.s(12)),
         kAccent, kAccent, kFeLeft, 1);
  c.line(r.x(300), r.y(134), r.x(1620), r.y(134), r.s(1.5f), kRule);

  std::vector<Entry> rows;
  add_picture(rows, item.image, 420, 0);
  Entry chips;
  chips.kind = 2;
  chips.height = 30, chips.gap = rows.empty() ? 0 : 28;
  rows.push_back(chips);
  const std::vector<std::vector<std::string>>& lines = reader_lines(item);
  add_text(rows, lines[0], kTitleStyle);
  bool after_list_item = false;
  for (size_t k = 0; k + 1 < lines.size(); ++k) {
    const NewsBlock& b = item.body[k];
    if (b.kind == NewsBlock::Picture) add_picture(rows, b.text, 520, 22);
    else add_text(rows, lines[k + 1], block_style(b.kind, after_list_item));
    after_list_item = b.kind == NewsBlock::ListItem;
  }

  // The last first row that still lets the list end at the band's bottom.
  const float band_top = 160, band_bottom = 1080 - 134, avail = band_bottom - band_top;
  int max_first = 0;
  float sum = 0;
  for (size_t i = rows.size(); i-- > 0;) {
    sum += rows[i].height + (i + 1 < rows.size() ? rows[i + 1].gap : 0);
    if (sum > avail) {
      max_first = int(i) + 1;
      break;
    }
  }
  const int want = g_news_view.scroll_pos + news_ui::scroll.exchange(0);
  g_news_view.scroll_pos = want < 0 ? 0 : std::min(want, max_first);

  const int first = g_news_view.scroll_pos;
  int last = first - 1;
  float y = band_top;
  for (size_t i = size_t(first); i < rows.size(); ++i) {
    const Entry& e = rows[i];
    if (y + e.height > band_bottom + 0.5f) break;
    if (e.kind == 2) {
      news_chips(c, r, item, r.x(300), r.y(y + e.height / 2), 1.25f, 255);
      c.layer();
    } else if (e.kind == 1) {
      c.layer();
      news_picture(c, e.text, r.x(300), r.y(y), r.s(1320), r.s(e.size), 0xffffffffu);
    } else {
      const float yc = r.y(y + e.height / 2);
      if (e.bullet) c.disc(r.x(310), yc, r.s(4.5f), kAccent, kAccent);
      c.text(e.text, r.x(300 + e.indent), yc, r.s(e.size), e.colour, e.colour2, kFeLeft, e.font, 0,
             e.font == 0 ? r.s(2) : 0);
    }
    last = int(i);
    if (i + 1 < rows.size()) y += e.height + rows[i + 1].gap;
  }
  if (max_first > 0) {
    const float count = float(rows.size());
    c.rrect(r.x(1651), r.y(160), r.x(1657), r.y(band_bottom), r.s(3), 0x1cffffffu, 0x1cffffffu);
    c.rrect(r.x(1651), r.y(160 + float(first) / count * avail), r.x(1657),
            r.y(160 + float(last + 1) / count * avail), r.s(3), kLight, kLight);
  }
  c.layer();
  c.line(r.x(300), r.y(1080 - 124), r.x(1620), r.y(1080 - 124), r.s(1.5f), kRule);
  float x = r.x(1620);
  const float yp = r.y(1080 - 94);
  prompt(c, r, 1, "BACK", x, yp);
  if (n > 1) prompt(c, r, 6, "ARTICLE", x, yp);
  if (max_first > 0) prompt(c, r, 3, "SCROLL", x, yp);
}

// The circled "C" mark and the notice, centred together on the band's middle.
void notice(FeCanvas& c, const Ref& r) {
  const uint32_t ink = 0xfff0e8e6u;
  const float ring = r.s(0.62f * 26), gap = r.s(12);
  const float x = r.x(960) - (2 * ring + gap + width(kNotice, r.s(26), 1)) / 2, y = r.y(1080 - 74);
  const float cx = x + ring;
  constexpr float kTau = 6.28318531f;
  for (int i = 0; i < 32; ++i) {
    const float a0 = kTau * float(i) / 32, a1 = kTau * float(i + 1) / 32;
    c.line(cx + ring * std::cos(a0), y + ring * std::sin(a0), cx + ring * std::cos(a1), y + ring * std::sin(a1),
           r.s(2.2f), ink);
  }
  c.text("C", cx, y, ring, ink, ink, kFeCentre, 1);
  c.text(kNotice, x + 2 * ring + gap, y, r.s(26), ink, ink, kFeLeft, 1, r.s(2));
}

void menu_grid(FeCanvas& c, const Ref& r) {
  const bool panel = news_ui::focus.load() || news_ui::reading.load();
  const int lit = panel ? -1 : g_title_quit ? 4 : int(lbu(kTitleCursor) & 3);
  const int pulse = int(70 + 70 * (0.5 + 0.5 * std::sin(5.0 * double(c.frame) / 60)));
  for (int i = 0; i < 5; ++i) {
    const float X = r.x(i % 2 ? 1120 : 440), Y = r.y(750 + 85 * float(i / 2));
    const bool on = i == lit;
    const int a = on ? 0xff : 0xcd;
    if (on) {
      const float right = X + r.s(150) + width(kItems[i], r.s(44), 0);
      c.slant(X - r.s(24), Y - r.s(32.24f), right, Y + r.s(32.24f), r.s(15.6f), with_alpha(pulse, 0x1c70ff),
              with_alpha(pulse / 2, 0x0a40d6), r.s(14));
      c.slant(X - r.s(24), Y + r.s(27.04f), right, Y + r.s(32.24f), r.s(3), kAccent, kAccentDark, 0);
    }
    if (i == 0 || i == 2) {
      const uint32_t chip = with_alpha(a, i == 0 ? 0xe83816 : 0x140ed6);
      c.slant(X, Y - r.s(20), X + r.s(84), Y + r.s(20), r.s(16), chip, chip, r.s(1.5f));
    } else if (i == 1 || i == 3) {
      // A checkered flag leaning right.
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
          const uint32_t cell = with_alpha(a, (row + col) % 2 ? 0x181414 : 0xfffafa);
          const float x = X + r.s(12 * float(col) - 3.36f * float(row)), y = Y + r.s(12 * float(row) - 18);
          c.slant(x, y, x + r.s(12), y + r.s(12), r.s(3.36f), cell, cell, 0);
        }
    } else {
      // The power symbol: a ring open at the top, clockwise from it, and its bar.
      const uint32_t ink = with_alpha(a, 0xf6eeec);
      const float cx = X + r.s(42), rad = r.s(17);
      for (int k = 0; k < 28; ++k) {
        const float p0 = 0.75f + (5.51f - 0.75f) * float(k) / 28, p1 = 0.75f + (5.51f - 0.75f) * float(k + 1) / 28;
        c.line(cx + rad * std::sin(p0), Y - rad * std::cos(p0), cx + rad * std::sin(p1), Y - rad * std::cos(p1),
               r.s(4), ink);
      }
      c.line(cx, Y - r.s(21), cx, Y - r.s(2), r.s(4), ink);
    }
    c.text(kItems[i], X + r.s(110), Y, r.s(44), on ? 0xffffffffu : 0xe1e8dcd6u, on ? 0xffd2e6ffu : 0xe1c4b2aau,
           kFeLeft, 0, r.s(4), r.s(4));
  }
}

}  // namespace

std::vector<std::string> wrap_lines(const std::string& text, float size, int font, float max_width,
                                    int max_lines) {
  // The faces have no kerning: a line's width is the sum of its words' and
  // blanks', so each word is measured once.
  std::vector<std::string> lines;
  std::string line;
  float line_w = 0;
  bool truncated = false;
  for (size_t at = 0; at <= text.size() && !truncated;) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) {
      const std::string word = text.substr(at, end - at);
      if (line.empty()) {
        line = word;
        line_w = width(word, size, font);
      } else {
        const float wide = line_w + width(" " + word, size, font);
        if (wide > max_width) {
          lines.push_back(std::move(line));
          line = word;
          line_w = width(word, size, font);
          truncated = int(lines.size()) >= max_lines;
        } else {
          line += ' ';
          line += word;
          line_w = wide;
        }
      }
    }
    at = end + 1;
  }
  if (!truncated && !line.empty()) lines.push_back(line);
  for (std::string& l : lines)
    if (l.size() > 4 && width(l, size, font) > max_width) l = shorten(l, size, font, max_width);
  if (truncated && !lines.empty()) {
    std::string& last = lines.back();
    while (!last.empty() && width(last + "...", size, font) > max_width) {
      const size_t space = last.rfind(' ');
      last.resize(space == std::string::npos ? last.size() - 1 : space);
    }
    last += "...";
  }
  return lines;
}

bool fe_title_pad(uint8_t& lo, uint8_t& hi) {
  const uint16_t held = uint16_t(~(hi << 8 | lo));
  const uint16_t prev = g_title_prev;
  g_title_prev = held;
  if (g_cfg.preservation || fe_screen() != kTitleScreen) {
    g_title_quit = false, g_title_swallow = 0;
    news_ui::reading = false, news_ui::focus = false;
    return false;
  }
  g_title_swallow &= held;
  const uint16_t pressed = held & uint16_t(~prev);
  const bool shown = news_ui::shown.load();
  if (shown) {
    if (pressed & kL1) news_ui::step -= 1;
    if (pressed & kR1) news_ui::step += 1;
    hi |= 0x0c;  // l1 and r1 are the panel's while it is shown
  } else {
    news_ui::reading = false, news_ui::focus = false;
  }
  // The idle countdown is held up while the player reads, so that the game
  // does not start its demo.
  const bool reading = news_ui::reading.load(), focus = news_ui::focus.load();
  if ((reading || focus || (shown && (pressed & (kL1 | kR1)))) && !g_isolate_cache && lhu(kTitleIdle) < kIdleFrames)
    sh(kTitleIdle, kIdleFrames);
  if (reading) {
    if (pressed & (kTriangle | kCircle | kCross)) {
      news_ui::reading = false;
    } else if (held & (kUp | kDown)) {
      const int r = news_ui::repeat.fetch_add(1);
      if ((pressed & (kUp | kDown)) || (r >= 18 && r % 4 == 0)) news_ui::scroll += held & kDown ? 1 : -1;
    } else {
      news_ui::repeat = 0;
    }
  } else if (focus) {
    if (pressed & kCross) {
      news_ui::reading = true;
      news_ui::repeat = 0;
    } else if (pressed & (kCircle | kDown)) {
      news_ui::focus = false;
      g_title_swallow = held & (kCircle | kDown);
    }
  } else if (g_title_quit) {
    if (pressed & (kCircle | kCross)) {
      g_fe_host.request_quit();
    } else if (pressed & kUp) {
      g_title_quit = false;
      g_title_swallow = kUp;
      g_title_se = true;
    }
  } else {
    lo |= uint8_t(g_title_swallow & 0xff);
    hi |= uint8_t(g_title_swallow >> 8);
    const bool bottom_row = (lbu(kTitleCursor) & 2) != 0;
    if (shown && (pressed & kUp) && !bottom_row) {
      news_ui::focus = true;
      lo |= 0x10;
      return true;
    }
    if ((pressed & kDown) && bottom_row) {
      g_title_quit = true;
      g_title_se = true;
      lo |= 0x40;
      return true;
    }
    return false;
  }
  lo = hi = 0xff;  // the game sees no button this frame
  return true;
}

void hook_title_input(CPU* cpu, NativeFn body) {
  if (g_title_se.exchange(false)) {
    // The cursor sound between the game's own frames: its registers as they
    // were, the call's cost kept.
    uint32_t saved[32];
    std::copy(cpu->r, cpu->r + 32, saved);
    const uint32_t hi = cpu->hi, lo = cpu->lo;
    cpu->a0() = 0;
    rt_call(cpu, kFrontEndSound);
    std::copy(saved, saved + 32, cpu->r);
    cpu->hi = hi, cpu->lo = lo;
  }
  body(cpu);
}

void title_screen(FeCanvas& c) {
  const Ref r{c};
  c.backdrop("fe_title", 0);
  c.rect(0, r.y(0.55f * 1080), c.w, c.h, 0x00000000u, 0xc8000000u);
  c.image("ta_logo", r.x(960 - 325), r.y(92), r.x(960 + 325), r.y(492));  // a new layer above it
  c.text("TORVI ANCALA ENHANCED", r.x(960), r.y(562), r.s(90), 0xffffffffu, 0xffecdcd6u, kFeCentre, 0, r.s(5),
         r.s(6));
  c.text(kSubtitle, r.x(960), r.y(642), r.s(34), 0xffffffffu, 0xffecdcd6u, kFeCentre, 1, r.s(3));
  menu_grid(c, r);
  g_fe_host.news_start();
  const std::vector<NewsItem> items = g_fe_host.news_items();
  news_ui::shown = !items.empty();
  const bool open = news_ui::reading.load();
  if (!items.empty() && !open) compact_panel(c, r, items);
  notice(c, r);
  if (open && !items.empty()) {
    reader(c, r, items);
    c.layer();
  }
}

void fe_title_reset() {
  g_title_quit = false, g_title_se = false;
  g_title_prev = 0, g_title_swallow = 0;
  news_ui::step = 0, news_ui::scroll = 0, news_ui::repeat = 0;
  news_ui::focus = false, news_ui::reading = false, news_ui::shown = false;
  g_news_view = NewsView{};
  g_reader_text = ReaderText{};
}
