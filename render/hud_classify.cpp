// Recognition of HUD sprites and of the arcade text printer's characters. The
// fingerprints and guest addresses are those of the supported release; any
// other art or printer is simply not recognised and drawn as the game drew it.
#include "render/hud_classify.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/mem.h"

// Answers two separate questions by reading texels out of VRAM. For a sprite, the size of its
// texel box picks candidate rows in the table, a hash of the texels settles which row it is, and
// word sprites are then shrunk to their ink. For a printer character, the address of its packet
// gives a glyph index, the index gives the string it belongs to, and that string is measured as a
// whole. String measurements stay in a shared table keyed by display list number and character
// range, so the remaining characters of a string reuse them. Both paths rest on the same ink scan
// and the same texel reader.
const HudSig kSigs[kSigCount] = {
    {71, 10, 0x0EE91DDF, 0, 0},  // 0
    {71, 10, 0x65140FE8, 0, 1},  // 1
    {71, 10, 0x2C2492A4, 0, 2},  // 2
    {71, 10, 0x2D299AA8, 0, 3},  // 3
    {15, 7, 0xADC9B672, 3, 4},  // 4
    {11, 10, 0x742A1D40, 1, 48},  // 5
    {11, 10, 0x6751FFC5, 1, 49},  // 6
    {11, 10, 0x866175AE, 1, 50},  // 7
    {11, 10, 0xA3EFA662, 1, 51},  // 8
    {11, 10, 0xF7F237EE, 1, 52},  // 9
    {11, 10, 0xDC72ABD5, 1, 53},  // 10
    {11, 10, 0xCB980CD4, 1, 54},  // 11
    {11, 10, 0x7E0FAFAD, 1, 55},  // 12
    {11, 10, 0x5248570B, 1, 56},  // 13
    {11, 10, 0xBDE8B116, 1, 57},  // 14
    {11, 10, 0xB7D33755, 1, 47},  // 15
    {11, 10, 0xEAF19B4D, 1, 58},  // 16
    {31, 29, 0x2CA8BCAE, 2, 48},  // 17
    {31, 29, 0x03C8ADDF, 2, 49},  // 18
    {31, 29, 0x1502FA70, 2, 50},  // 19
    {31, 29, 0xFF14DB86, 2, 51},  // 20
    {31, 29, 0x33E07590, 2, 52},  // 21
    {31, 29, 0xFD5751F2, 2, 53},  // 22
    {31, 29, 0xC0F036D6, 2, 54},  // 23
    {31, 29, 0x8D68B73D, 2, 55},  // 24
    {31, 29, 0x1E1BFC85, 2, 56},  // 25
    {31, 29, 0xFDFE26E8, 2, 57},  // 26
    {31, 63, 0x2C895586, 4, 0},  // 27
    {31, 7, 0x316999FD, 5, 0},  // 28
    {31, 7, 0x25FF147F, 5, 1},  // 29
    {31, 8, 0x43A13855, 5, 2},  // 30
    {63, 63, 0x021AC793, 6, 0},  // 31
    {31, 31, 0xBF6C31B8, 7, 0},  // 32
    {55, 17, 0x3527547F, 8, 5},  // 33
    {47, 17, 0xF0A5FCDE, 8, 6},  // 34
    {79, 14, 0x08CDC9FC, 8, 7},  // 35
    {71, 13, 0x0485E1EA, 8, 8},  // 36
    {71, 8, 0x2244F0D9, 8, 9},  // 37
    {63, 8, 0x37CEFD01, 8, 10},  // 38
    {55, 13, 0xE395B3FE, 8, 11},  // 39
    {31, 14, 0x64C01A63, 8, 12},  // 40
    {95, 9, 0x5CC2A7E6, 8, 13},  // 41
    {71, 9, 0xC9807331, 8, 26},  // 42
    {79, 9, 0x09C6285E, 8, 27},  // 43
    {31, 14, 0x35562E49, 8, 14},  // 44
    {31, 14, 0x9DB43288, 8, 15},  // 45
    {15, 5, 0x123EAB6F, 8, 16},  // 46
    {31, 5, 0xB4E1EEA7, 8, 17},  // 47
    {15, 5, 0x89E444F5, 8, 18},  // 48
    {23, 5, 0x946C7107, 8, 19},  // 49
    {15, 5, 0xFD0674FF, 8, 20},  // 50
    {47, 6, 0x2E9A6A6E, 8, 21},  // 51
    {15, 5, 0xB7E51F56, 8, 22},  // 52
    {43, 5, 0x139D4E57, 8, 23},  // 53
    {47, 5, 0xA0DB0B86, 8, 24},  // 54
    {31, 5, 0xCB0FB586, 8, 25},  // 55
};

// The order is part of the data: kind 8 rows of kSigs index this list, so value 5 yields "Race",
// and the ranges in hud_word_screen are positions in it too.
const char* const kTexts[kTextCount] = {
    "SPEED",
    "RACE POINTS",
    "STILL RUNNING",
    "LAP",
    "MPH",
    "Race",
    "Over",
    "PAUSED!",
    "Continue",
    "Music Volume",
    "SFX Volume",
    "Retire",
    "Quit",
    "Retire from race?",
    "Yes",
    "No",
    "MOVE",
    "SELECT",
    "LEFT",
    "RIGHT",
    "BACK",
    "QUICK SELECT",
    "QUIT",
    "SPIN CAMERA",
    "REPAIR DAMAGE",
    "EXIT PIT",
    "Quit Game?",
    "DEMO MODE"
};

namespace {

// VRAM is 1024 by 512 words. The masks wrap coordinates at its edges, so a page near the right
// border stays inside the array: x = 1030 reads column 6.
uint16_t word_at(const uint16_t* vram, int x, int y) {
  return vram[size_t(y & 511) * 1024 + size_t(x & 1023)];
}

// The palette index of a 4- or 8-bit texel, or the 15-bit texel itself.
uint16_t texel(const RState& st, const uint16_t* vram, int u, int v) {
  // Texture coordinates wrap within a 256 by 256 page.
  u &= 255, v &= 255;
  // Four indices share a word, lowest bits first: u = 6 reads the word at page_x + 1 and shifts it
  // right by 8.
  if (st.depth == 0) return (word_at(vram, st.page_x + u / 4, st.page_y + v) >> (4 * (u % 4))) & 15;
  if (st.depth == 1) return (word_at(vram, st.page_x + u / 2, st.page_y + v) >> (8 * (u % 2))) & 255;
  return word_at(vram, st.page_x + u, st.page_y + v);
}

// Resolves an index through the palette row at clut_x, clut_y; direct-colour texels are already
// colours and pass through.
uint16_t texel_colour(const RState& st, const uint16_t* vram, int u, int v) {
  const uint16_t t = texel(st, vram, u, v);
  return st.depth < 2 ? word_at(vram, st.clut_x + t, st.clut_y) : t;
}

// The text printer's state in the arcade executable.
constexpr uint32_t kStringCount = 0x800798AC, kGlyphCount = 0x800798B4;
// Both words hold pointers to glyph packet buffers; text_glyph tries each to find the one a packet
// lies in.
constexpr uint32_t kPacketBuf[2] = {0x800799B8, 0x800799BC};
// These are addresses of pointers, not of the data, so each needs a ram32 before it can be
// indexed.
constexpr uint32_t kCharBuf = 0x800799C0, kStrings = 0x800799C4;
// Sizes in bytes, except kStringChars, which is the offset of the signed 16-bit character count
// inside a string record.
constexpr int kStringRecord = 96, kStringChars = 82, kGlyphPacket = 40;
// A glyph's packet: a textured quad behind its list tag.
constexpr uint32_t kPktX0 = 8, kPktU0 = 12, kPktV0 = 13, kPktClut = 14, kPktX1 = 16, kPktPage = 22,
                   kPktU3 = 36, kPktV3 = 37;

// Accepts only the 2 MB of main RAM as seen through its 0x80000000 segment; a null pointer or an
// address in another segment is refused.
bool main_ram(uint32_t a) { return a >= 0x80000000u && a <= 0x801FFFFFu; }
// The mask keeps every read inside 2 MB, so a multi-byte read that runs over the end wraps to the
// start.
uint8_t ram8(uint32_t a) { return g_ram[a & 0x1FFFFF]; }
// Assembles little-endian values byte by byte, which also makes unaligned addresses work.
uint16_t ram16(uint32_t a) { return uint16_t(ram8(a) | ram8(a + 1) << 8); }
uint32_t ram32(uint32_t a) { return ram16(a) | uint32_t(ram16(a + 2)) << 16; }
// A vertex word's x: a signed 11-bit number.
float vertex_x(uint32_t a) { return float(int32_t(uint32_t(ram16(a)) << 21) >> 21); }

// One measured string of the printer, per string index.
struct ObjEntry {
  // A looked-up string has at least one character, so a fresh entry with length 0 can never match.
  int32_t list_no = 0, first = 0, length = 0;  // the key
  float top = 0, baseline = 0;
  uint8_t lower_only = 0, valid = 0;
  std::string text;
  std::vector<float> ink_left, ink_right;
};
// text_glyph refuses string counts over 71 and scans up to and including the count, so the highest
// index is 71.
ObjEntry g_obj[72];

bool is_capital_or_digit(int c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool is_alnum(int c) { return is_capital_or_digit(c) || (c >= 'a' && c <= 'z'); }

// Fills the entry for one string from its packets. The key is stored before anything can fail and
// valid stays 0 on each early return, so a string that cannot be measured is not tried again for
// its other characters in the same list.
void measure(ObjEntry& e, uint32_t list_no, int start, int count, uint32_t buffer,
             const uint16_t* vram) {
  e.list_no = int32_t(list_no), e.first = start, e.length = count;
  e.top = e.baseline = 0;
  e.lower_only = e.valid = 0;
  e.text.assign(size_t(count), ' ');
  e.ink_left.assign(size_t(count), 1.0f);
  e.ink_right.assign(size_t(count), 0.0f);
  const uint32_t chars = ram32(kCharBuf);
  std::vector<float> caps, smalls, bottoms;
  bool alnum = false;
  for (int i = 0; i < count; ++i) {
    const int c = ram8(chars + uint32_t(start + i));
    // One character outside printable ASCII rejects the whole string.
    if (c < 32 || c > 126) return;
    e.text[size_t(i)] = char(c);
    alnum = alnum || is_alnum(c);
    const uint32_t pkt = buffer + uint32_t(start + i) * kGlyphPacket;
    const int ua = ram8(pkt + kPktU0), va = ram8(pkt + kPktV0);
    const int ud = ram8(pkt + kPktU3), vd = ram8(pkt + kPktV3);
    // Spaces and boxes without positive width keep the "no ink" pair 1 and 0; the width test also
    // protects the division by ud - ua below.
    if (c == ' ' || ua >= ud) continue;
    const uint16_t clut = ram16(pkt + kPktClut), page = ram16(pkt + kPktPage);
    RState rs = {};
    rs.textured = 1;
    // Unpacks the page word: bits 0 to 3 are x in steps of 64 words, bit 4 chooses y 0 or 256,
    // bits 7 and 8 are the depth. 0x001F gives x 960, y 256, 4-bit.
    rs.page_x = (page & 15) * 64, rs.page_y = (page >> 4 & 1) * 256, rs.depth = page >> 7 & 3;
    // Unpacks the palette word: the low six bits are x in steps of 16, the next nine the row.
    // 0x4042 gives x 32, row 257.
    rs.clut_x = (clut & 63) * 16, rs.clut_y = clut >> 6 & 0x1FF;
    GlyphInk ink;
    if (!glyph_ink(rs, vram, ua, std::min(va, vd), ud, std::max(va, vd), ink)) continue;
    const float xa = vertex_x(pkt + kPktX0), xb = vertex_x(pkt + kPktX1);
    // Screen units per texel: corners at 100 and 116 over 8 texels give 2, so ink starting at
    // texel 1 lies at 102.
    const float U = (xb - xa) / float(ud - ua);
    e.ink_left[size_t(i)] = xa + float(ink.left) * U;
    e.ink_right[size_t(i)] = xa + float(ink.right) * U;
    if (is_capital_or_digit(c)) caps.push_back(float(ink.top));
    // Only letters without ascender or dot count here, so that their tops give the x-height.
    if (std::strchr("acemnorsuvwxz", c)) smalls.push_back(float(ink.top));
    // Characters that reach below the baseline are left out, since they would pull the median
    // down.
    if (!std::strchr("gjpqyQ,;_", c)) bottoms.push_back(float(ink.bottom));
  }
  if (!alnum || bottoms.empty() || (caps.empty() && smalls.empty())) return;
  std::sort(caps.begin(), caps.end());
  std::sort(smalls.begin(), smalls.end());
  std::sort(bottoms.begin(), bottoms.end());
  // The median ignores a few odd glyphs. With an even count it takes the upper middle: 12, 12, 13,
  // 14 gives 13.
  e.baseline = bottoms[bottoms.size() / 2];
  e.lower_only = caps.empty();
  // Capitals and digits take precedence; lower-case tops serve only when the string has neither,
  // which lower_only reports.
  e.top = caps.empty() ? smalls[smalls.size() / 2] : caps[caps.size() / 2];
  e.valid = e.baseline > e.top;
}

}  // namespace

// Hashes palette indices rather than colours for 4- and 8-bit art, so a palette change leaves the
// result alone. Two bytes per texel are fed, low first, even when the high one is zero; the
// fingerprints in kSigs depend on this byte order and on the row-by-row walk.
uint32_t hud_fingerprint(const RState& st, const uint16_t* vram, int left, int top, int right,
                         int bottom) {
  uint32_t h = 0x811C9DC5u;
  auto feed = [&h](uint8_t b) { h = (h ^ b) * 16777619u; };
  for (int v = top; v < bottom; ++v)
    for (int u = left; u < right; ++u) {
      uint16_t t = texel(st, vram, u, v);
      // Bit 15 is a transparency flag, not colour, so it does not affect the hash.
      if (st.depth >= 2) t &= 0x7FFF;
      feed(uint8_t(t));
      feed(uint8_t(t >> 8));
    }
  return h;
}

bool hud_classify_in(const HudSig* table, int rows, const RState& st, const uint16_t* vram,
                     float x0, float y0, float x1, float y1, HudItem& out) {
  if (!st.textured) return false;
  const int w = st.uv_max_u - st.uv_min_u, h = st.uv_max_v - st.uv_min_v;
  // Comparing sizes first spares the hash for sprites whose size no row has.
  int first = 0;
  while (first < rows && !(table[first].w == w && table[first].h == h)) ++first;
  if (first == rows) return false;
  const uint32_t fp = hud_fingerprint(st, vram, st.uv_min_u, st.uv_min_v, st.uv_max_u, st.uv_max_v);
  int row = first;
  // Rows before first differ in size, so the search resumes there. It must go on past the first
  // size match because many rows share a box, such as the 11 by 10 ones.
  while (row < rows && !(table[row].w == w && table[row].h == h && table[row].fingerprint == fp))
    ++row;
  if (row == rows) return false;
  HudItem item;
  item.kind = table[row].kind;
  item.value = table[row].value;
  item.x0 = x0 - float(st.area_left), item.y0 = y0 - float(st.area_top);
  item.x1 = x1 - float(st.area_left), item.y1 = y1 - float(st.area_top);
  if (item.kind == 8) {
    GlyphInk ink;
    if (!glyph_ink(st, vram, st.uv_min_u, st.uv_min_v, st.uv_max_u, st.uv_max_v, ink)) return false;
    const float bw = item.x1 - item.x0, bh = item.y1 - item.y0;
    // The corner is saved because x0 and y0 are overwritten before x1 and y1 are computed from
    // them. A 55-texel box drawn 110 wide scales by 2, so ink starting at texel 2 moves the left
    // edge by 4.
    const float l = item.x0, t = item.y0;
    item.x0 = l + float(ink.left) * bw / float(w);
    item.x1 = l + float(ink.right) * bw / float(w);
    item.y0 = t + float(ink.top) * bh / float(h);
    item.y1 = t + float(ink.bottom) * bh / float(h);
    item.colour = ink.colour, item.colour2 = ink.colour2;
    item.ink = ink.semi;
  }
  // Written only on success; a failed lookup leaves the caller's item untouched.
  out = item;
  return true;
}

bool hud_classify(const RState& st, const uint16_t* vram, float x0, float y0, float x1, float y1,
                  HudItem& out) {
  return hud_classify_in(kSigs, kSigCount, st, vram, x0, y0, x1, y1, out);
}

// Works in two passes: the first finds the ink box and the brightest ink, the second averages
// colours for each half using that brightness as its threshold. Returns false without writing out
// when the box is empty or holds no ink.
bool glyph_ink(const RState& st, const uint16_t* vram, int left, int top, int right, int bottom,
               GlyphInk& out) {
  const int W = right - left, H = bottom - top;
  if (W <= 0 || H <= 0) return false;
  // Bounds the scan; ink beyond 128 columns or 64 rows is not seen.
  const int cw = std::min(W, 128), ch = std::min(H, 64);
  int il = cw, it = ch, ir = 0, ib = 0, count = 0, solid = 0, brightest = 0;
  // Weights red 2, green 3, blue 1, so white reaches 186; the 40 % test then keeps 75 and drops
  // 74.
  auto bright = [](uint16_t c) { return 2 * (c & 31) + 3 * (c >> 5 & 31) + (c >> 10 & 31); };
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      const uint16_t c = texel_colour(st, vram, left + x, top + y);
      // Only the all-zero word is transparent; black with bit 15 set counts as ink.
      if (c == 0) continue;
      il = std::min(il, x), it = std::min(it, y);
      ir = std::max(ir, x + 1), ib = std::max(ib, y + 1);
      count += 1;
      if (!(c & 0x8000)) solid += 1;
      brightest = std::max(brightest, bright(c));
    }
  if (count == 0) return false;
  // The average of the brighter ink (at least 40 % of the brightest) of a band of rows.
  auto band = [&](int y0, int y1, uint32_t& colour) {
    int n = 0, r = 0, g = 0, b = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = il; x < ir; ++x) {
        const uint16_t c = texel_colour(st, vram, left + x, top + y);
        if (c == 0 || 5 * bright(c) < 2 * brightest) continue;
        n += 1, r += c & 31, g += c >> 5 & 31, b += c >> 10 & 31;
      }
    if (n == 0) return false;
    // Turns the mean of 5-bit channels into 8 bits: two texels with red 31 sum to 62, and 62 * 255
    // / 62 is 255. At most 8192 texels are summed, so the products fit an int.
    colour = uint32_t(r * 255 / (n * 31)) | uint32_t(g * 255 / (n * 31)) << 8 |
             uint32_t(b * 255 / (n * 31)) << 16;
    return true;
  };
  // Rounds up so the upper half gets the odd row: ink rows 2 to 8 split into 2 to 5 and 6 to 8,
  // and a single row leaves the lower half empty.
  const int mid = (it + ib + 1) / 2;
  uint32_t upper = 0, lower = 0;
  const bool has_upper = band(it, mid, upper), has_lower = band(mid, ib, lower);
  out.left = il, out.top = it, out.right = ir, out.bottom = ib;
  // A half without bright ink borrows the other's colour. The brightest texel passes its own
  // threshold, so at least one half has a colour.
  out.colour = has_upper ? upper : lower;
  out.colour2 = has_lower ? lower : upper;
  out.semi = solid * 8 < count;
  return true;
}

// Finds the packet's glyph index from its distance to a buffer start, then walks the string
// lengths to find the string holding that index. Anything that does not fit the printer's layout
// returns false.
bool text_glyph(uint32_t packet, const uint16_t* vram, TextGlyph& out) {
  const int32_t glyphs = int32_t(ram32(kGlyphCount));
  const uint32_t chars = ram32(kCharBuf), strings = ram32(kStrings);
  if (glyphs < 1 || glyphs > 512 || !main_ram(chars) || !main_ram(strings)) return false;
  int64_t g = -1;
  uint32_t buffer = 0;
  for (uint32_t at : kPacketBuf) {
    const uint32_t b = ram32(at);
    if (!main_ram(b)) continue;
    // Compares addresses without their segment bits, in signed 64-bit so a packet before the
    // buffer gives a negative distance. Only exact packet starts count: a distance of 120 is glyph
    // 3.
    const int64_t d = int64_t(packet & 0x1FFFFF) - int64_t(b & 0x1FFFFF);
    if (d >= 0 && d < int64_t(glyphs) * kGlyphPacket && d % kGlyphPacket == 0) {
      g = d / kGlyphPacket;
      buffer = b;
      break;
    }
  }
  if (g < 0) return false;
  const int32_t count_of_strings = int32_t(ram32(kStringCount));
  if (count_of_strings > 71) return false;
  int start = 0, count = 0, index = -1;
  for (int i = 0; i <= count_of_strings; ++i) {
    int n = int16_t(ram16(strings + uint32_t(i * kStringRecord + kStringChars)));
    // A negative length counts as an empty string.
    if (n < 0) n = 0;
    // Strings lie end to end in the character buffer: with lengths 5 and 3, glyph 6 falls in
    // string 1, which starts at 5, at position 1.
    if (g >= start && g < start + n) {
      index = i, count = n;
      break;
    }
    start += n;
  }
  if (index < 0) return false;
  ObjEntry& e = g_obj[index];
  if (!(e.list_no == int32_t(g_dma_list_no) && e.first == start && e.length == count))
    measure(e, g_dma_list_no, start, count, buffer, vram);
  if (!e.valid) return false;
  out.character = ram8(chars + uint32_t(g));
  out.top = e.top, out.baseline = e.baseline, out.lower_only = e.lower_only;
  out.string_index = index;
  out.position = int32_t(g) - start;
  out.length = count;
  out.list_no = e.list_no;
  // These pointers lead into g_obj and hold only until the same string index is measured again.
  out.text = e.text.data();
  out.ink_left = e.ink_left.data();
  out.ink_right = e.ink_right.data();
  return true;
}

const char* hud_word_text(uint8_t index) { return index < kTextCount ? kTexts[index] : ""; }

bool hud_word_screen(uint8_t value) { return (value >= 5 && value <= 15) || (value >= 23 && value <= 27); }

// Compares sizes without reading VRAM, so true means only that a word is possible: 55 by 17
// passes, while 11 by 10 belongs to another kind and fails.
bool hud_word_size(int w, int h) {
  for (const HudSig& s : kSigs)
    if (s.kind == 8 && s.w == w && s.h == h) return true;
  return false;
}

// A colour of the game's ink scaled by the vertex colour (128 leaves it as it is).
uint32_t modulate_ink(uint32_t k, uint32_t vcol, bool raw) {
  if (raw) return k | 0xFF000000u;
  uint32_t out = 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    // Dividing by 128 lets vertex colours brighten: 200 with 128 stays 200, while 200 with 255
    // gives 398 and is clamped to 255.
    const uint32_t c = ((k >> (8 * i) & 255) * (vcol >> (8 * i) & 255)) >> 7;
    out |= std::min(c, 255u) << (8 * i);
  }
  return out;
}
