// Proportional text: the font size, a string drawn as one textured sprite a
// glyph behind a draw-mode packet for the font's page, its pen moved by each
// glyph's advance less the pair's kerning, and its width; and the time text
// the timing displays, record lines and lists draw.
#include <algorithm>

#include <cstdio>
#include <string>
#include <string_view>

#include "game/common/text/glyph.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/support/shape_search.h"
#include "game/common/text/text_lib.h"
#include "game/common/engine/text_state.h"
#include "runtime/guest.h"
#include "game/hooks/text.h"
#include "runtime/hooks.h"
#include "runtime/log.h"

namespace {

// Font sizes: four, each a palette row below the one before, with the
// fixed-pitch step of each.
constexpr uint32_t kSizes = 4;
constexpr uint32_t kClutRow = 64;
constexpr uint32_t kPitch[kSizes] = {6, 8, 12, 24};

constexpr uint32_t kDrawMode = 0xE1000000;
constexpr uint32_t kGpuStatus = 0x1f801814;
constexpr uint32_t kStatusDisplayBits = 0x600;  // dithering, drawing to the shown area

// Time text bounds: 9 h 59 min 59.999 s at most; 0 and all ones mean none.
constexpr uint32_t kLongestTime = 35999999;
constexpr uint32_t kNoTime = 0xFFFFFFFF;

uint32_t prim_buffer(const TextLib& lib) { return lib.frame->prim_buffer; }

// The text-run packet of the state t at the write pointer, linked into the
// entry: the font's page with the display bits the GPU reports.
uint32_t run_packet_at(const TextLib& lib, uint32_t t, uint32_t entry) {
  uint32_t p = prim_take(prim_buffer(lib), 8);
  prim_link(entry, p, 1);
  sw(p + 4, kDrawMode | lhu(t + kTextPage) | (lw(kGpuStatus) & kStatusDisplayBits));
  return p;
}

// The kerning of the pair (ch, next): row ch holds a four-bit value for each
// following code, eight to a word.
uint32_t kerning(uint32_t rows, uint32_t ch, uint32_t next) {
  uint32_t row = lw(rows + 4 * ch);
  return (lw(row + 4 * (next >> 3)) >> (4 * (next & 7))) & 15;
}

// A font's shape in the data: the 256 glyph records, its 128-byte kerning
// rows, then the 256 words each naming one of those rows.
constexpr uint32_t kFontGlyphBytes = 256 * kGlyphBytes;
constexpr uint32_t kFontRowBytes = 128;
constexpr uint32_t kFontCodes = 256;

// The glyph records of the font whose kerning-row table is at k, or 0 when
// the words at k are not such a table: every word names a row between the
// glyph records and the table, the first row used lying right after the
// records.
uint32_t font_at(uint32_t k, uint32_t first) {
  uint32_t lowest = k;
  for (uint32_t c = 0; c < kFontCodes; ++c) {
    uint32_t w = lw(k + 4 * c);
    if (w >= k || w < first + kFontGlyphBytes || (k - w) % kFontRowBytes != 0) return 0;
    lowest = std::min(lowest, w);
  }
  return lowest - kFontGlyphBytes;
}

FontTables find_fonts(const TextLib& lib) {
  FontTables t{};
  uint32_t found = 0;
  for (uint32_t k = lib.search_first + kFontGlyphBytes; k + 4 * kFontCodes <= lib.search_end; k += 4) {
    uint32_t g = font_at(k, lib.search_first);
    if (g == 0) continue;
    if (found < kSizes) {
      t.glyphs[found] = g;
      t.kerning[found] = k;
    }
    ++found;
  }
  if (found != kSizes)
    rt_fatal("text: %u font-size tables (glyph records, kerning rows and their table) in "
             "%08x-%08x, not %u; the font sizes are not known",
             found, lib.search_first, lib.search_end, kSizes);
  return t;
}

bool fonts_hold(const FontTables& t, uint32_t first) {
  for (uint32_t i = 0; i < kSizes; ++i)
    if (font_at(t.kerning[i], first) != t.glyphs[i]) return false;
  return true;
}

// The time texts' run in an image: the longest times each form is handed
// (3,599,999 and 35,999,999 ms) and the buffer they must fit, and the
// longest text of a form looked at.
constexpr uint32_t kTimeBuffer = 24;
constexpr uint32_t kNoneLongest = 23;
constexpr uint32_t kFormLongest = 64;
constexpr uint32_t kMinutesArgs[3] = {59, 59, 999};
constexpr uint32_t kHoursArgs[4] = {9, 59, 59, 9};

// The text at p, read no further than end: its length before the zero byte
// and its bytes (at most `longest`); false when it runs on.
bool text_at(uint32_t p, uint32_t end, uint32_t longest, std::string& text) {
  text.clear();
  for (; p < end && text.size() <= longest; ++p) {
    const uint32_t c = lbu(p);
    if (c == 0) return true;
    text += char(c);
  }
  return false;
}

// The next word boundary behind the zero byte of the text at p of length n,
// when the bytes up to it are zero too; 0 when not.
uint32_t after_zeros(uint32_t p, uint32_t n, uint32_t end) {
  const uint32_t next = (p + n + 4) & ~3u;
  if (next > end) return 0;
  for (uint32_t q = p + n + 1; q < next; ++q)
    if (lbu(q) != 0) return 0;
  return next;
}

// The length of a form's result with its integer conversions formatted
// natively, or -1 when a conversion is not '%', flags "-+ 0#", a width, a
// precision, h or l and one of "diuxXoc" ("%%" gives a '%'), or when their
// count is not `count`.
int formatted_length(const std::string& form, const uint32_t* args, uint32_t count) {
  // A width's or precision's digits, read up to the buffer's size.
  const auto digits = [&](size_t& j) {
    uint32_t v = 0;
    for (; j < form.size() && form[j] >= '0' && form[j] <= '9'; ++j)
      v = std::min<uint32_t>(10 * v + uint32_t(form[j] - '0'), kTimeBuffer);
    return v;
  };
  int length = 0;
  uint32_t conversions = 0;
  for (size_t i = 0; i < form.size(); ++i) {
    if (form[i] != '%') {
      ++length;
      continue;
    }
    if (i + 1 < form.size() && form[i + 1] == '%') {
      ++length, ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < form.size() && std::string_view("-+ 0#").find(form[j]) != std::string_view::npos) ++j;
    // A width or precision past the buffer cannot fit.
    if (digits(j) >= kTimeBuffer) return -1;
    if (j < form.size() && form[j] == '.' && digits(++j) >= kTimeBuffer) return -1;
    std::string spec = form.substr(i, j - i);
    if (j < form.size() && (form[j] == 'h' || form[j] == 'l')) {
      if (form[j] == 'h') spec += 'h';  // l is an int's width here
      ++j;
    }
    if (j >= form.size() || std::string_view("diuxXoc").find(form[j]) == std::string_view::npos ||
        conversions == count)
      return -1;
    char piece[kTimeBuffer];
    const int n = std::snprintf(piece, sizeof piece, (spec + form[j]).c_str(), args[conversions++]);
    if (n < 0) return -1;
    length += n;
    i = j;
  }
  return conversions == count ? length : -1;
}

// The run of time texts in [first, end) whose no-time text starts at p, or
// {0, 0, 0}.
TimeTexts time_texts_at(uint32_t p, uint32_t first, uint32_t end) {
  std::string none, minutes, hours;
  if ((p > first && lbu(p - 1) != 0) || !text_at(p, end, kNoneLongest, none) || none.empty() ||
      none.find('%') != std::string::npos)
    return {};
  const uint32_t m = after_zeros(p, uint32_t(none.size()), end);
  if (m == 0 || !text_at(m, end, kFormLongest, minutes)) return {};
  const uint32_t h = after_zeros(m, uint32_t(minutes.size()), end);
  if (h == 0 || !text_at(h, end, kFormLongest, hours)) return {};
  const int mn = formatted_length(minutes, kMinutesArgs, 3);
  const int hn = formatted_length(hours, kHoursArgs, 4);
  if (mn < 0 || mn >= int(kTimeBuffer) || hn < 0 || hn >= int(kTimeBuffer)) return {};
  return {p, m, h};
}

}  // namespace

// The record's tables, or those found in the data: found once, and again
// only when those found no longer hold the shape (another start brought
// other data).
FontTables font_tables(const TextLib& lib) {
  if (lib.glyph_tables[0] != 0)
    return {{lib.glyph_tables[0], lib.glyph_tables[1], lib.glyph_tables[2], lib.glyph_tables[3]},
            {lib.kerning_tables[0], lib.kerning_tables[1], lib.kerning_tables[2],
             lib.kerning_tables[3]}};
  static const TextLib* found_for = nullptr;
  static FontTables found{};
  if (found_for != &lib || !fonts_hold(found, lib.search_first)) {
    found = find_fonts(lib);
    found_for = &lib;
  }
  return found;
}

// The record's texts, or the run found in the image: found once, and again
// only when the one found no longer holds the shape.
TimeTexts time_texts(const TextLib& lib) {
  if (lib.time_none != 0) return {lib.time_none, lib.time_short, lib.time_long};
  static ShapeFound found;
  const uint32_t first = lib.search_first, end = lib.search_end;
  const uint32_t at = find_by_shape(found, &lib, "time text", "runs of the no-time, minutes and hours texts", first,
                                    end, 4, 4, [=](uint32_t p) { return time_texts_at(p, first, end).none != 0; });
  return time_texts_at(at, first, end);
}

namespace text {

// selects font size a0 (0-3) in the text state: its glyph and kerning
// tables, its palette row and its pitch; any other size changes nothing
void select_size(CPU* cpu, const TextLib& lib) {
  charge(cpu, 20);
  uint32_t size = cpu->a0();
  if (size < kSizes) {
    uint32_t t = lib.text_state;
    const FontTables fonts = font_tables(lib);
    sw(t + kTextGlyphs, fonts.glyphs[size]);
    sw(t + kTextKerning, fonts.kerning[size]);
    sh(t + kTextSizeClut, lhu(t + kTextClut) + kClutRow * size);
    sh(t + kTextPitch, kPitch[size]);
    sh(t + kTextSize, size);
  }
}
TA_LIB_COPIES(text::select_size, tamain_8006c770_orig, taos_8002b484, taend_80013330);

// appends the text-run packet of the text state a0 and links it into the
// entry a1; v0 = the packet
void run_packet(CPU* cpu, const TextLib& lib) {
  charge(cpu, 17);
  ret(cpu, run_packet_at(lib, cpu->a0(), cpu->a1()));
}
TA_LIB_COPIES(text::run_packet, tamain_800711f0, taos_8002e79c, taend_80014b88);

// the glyph loop: draws the string (sp + 16) with the text state a0 at
// (a2, a3) into the entry a1, the run's glyphs linked right behind its
// draw-mode packet, so they reach the GPU last character first
void glyph_loop(CPU* cpu, const TextLib& lib) {
  charge(cpu, 30);
  uint32_t t = cpu->a0(), entry = cpu->a1();
  uint32_t x = cpu->a2(), y = cpu->a3();
  uint32_t s = lw(cpu->sp() + 16);
  uint32_t run = run_packet_at(lib, t, entry);
  const uint32_t glyphs = lw(t + kTextGlyphs), rows = lw(t + kTextKerning);
  const uint32_t colour = lw(t + kTextColour), clut = lhu(t + kTextSizeClut);
  const uint32_t write_at = prim_buffer(lib) + kPrimWrite;
  uint32_t w = lw(write_at);
  uint32_t ch = lbu(s);
  while (ch != 0) {
    uint32_t g = glyphs + kGlyphBytes * ch;
    uint32_t height = lbu(g + kGlyphHeight);
    if (height != 0) {
      prim_link(run, w, kGlyphSpriteWords);
      put_glyph_sprite(w, colour, x, y, g, clut);
      w += kGlyphSpriteBytes;
    }
    uint32_t next = lbu(++s);
    x += lbu(g + kGlyphAdvance) - kerning(rows, ch, next) + 1;
    ch = next;
    loop_edge(cpu, 34, 0x800723f8);
  }
  sw(write_at, w);
}
TA_LIB_COPIES(text::glyph_loop, tamain_800723f8_orig, taos_8002fda4_orig, taend_80014be0);

// draws the string a3 at (a1, a2) into the entry a0 in the current font
// size, colour and sprite command
void draw_string(CPU* cpu, const TextLib& lib) {
  charge(cpu, 9);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  lib_call_ra(cpu, lib.glyph_entry, lib.glyph_loop_ra, lib.text_state, cpu->a0(), cpu->a1(), cpu->a2(),
              cpu->a3());
  f.leave();
}
TA_LIB_COPIES(text::draw_string, tamain_8006c9f0, taos_8002b704, taend_800135b0);

// the width of the string a1 in font size a0, as the glyph loop moves its
// pen; 0 for a size outside 0-3
void width(CPU* cpu, const TextLib& lib) {
  charge(cpu, 8);
  uint32_t size = cpu->a0(), s = cpu->a1();
  uint32_t w = 0;
  if (size < kSizes) {
    const FontTables fonts = font_tables(lib);
    const uint32_t glyphs = fonts.glyphs[size], rows = fonts.kerning[size];
    uint32_t ch = lbu(s);
    while (ch != 0) {
      uint32_t next = lbu(++s);
      w += lbu(glyphs + kGlyphBytes * ch + kGlyphAdvance) - kerning(rows, ch, next) + 1;
      ch = next;
      loop_edge(cpu, 16, 0x8006c8e0);
    }
  }
  ret(cpu, w);
}
TA_LIB_COPIES(text::width, tamain_8006c8e0, taos_8002b5f4, taend_800134a0);

// the time a1 (milliseconds) as text into the buffer a0: minutes, seconds
// and milliseconds under an hour, else hours, minutes, seconds and tenths,
// at most 9:59:59.9; 0 and all ones give the no-time text; v0 = a0
void time_text(CPU* cpu, const TextLib& lib) {
  charge(cpu, 40);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  uint32_t buffer = cpu->a0(), t = cpu->a1();
  const TimeTexts texts = time_texts(lib);
  if (t == 0 || t == kNoTime) {
    lib_call(cpu, lib.clib->strcpy, buffer, texts.none);
  } else {
    if (t > kLongestTime) t = kLongestTime;
    uint32_t ms = t % 1000, s = t / 1000, m = s / 60;
    uint32_t hours = m / 60, minutes = m % 60, seconds = s % 60;
    if (hours == 0)
      lib_call(cpu, lib.clib->sprintf_regs, buffer, texts.minutes, minutes, seconds, ms);
    else
      lib_call(cpu, lib.clib->sprintf_regs, buffer, texts.hours, hours, minutes, seconds, ms / 100);
  }
  ret(cpu, buffer);
  f.leave();
}
TA_LIB_COPIES(text::time_text, tamain_8006ca30, taos_8002c9d8, tamenu_800347e8);

}  // namespace text

// The font size's entry: the HUD text capture notes the size.
void tamain_8006c770(CPU* cpu) {
  hook_stub(cpu, hook_font_size, TA_FN(tamain_8006c770_orig), HookGate::kOffInBothModes);
}

// The glyph loop's entry: the HD screens and the HUD text capture note the
// string and its glyphs.
void tamain_800723f8(CPU* cpu) {
  hook_stub(cpu, hook_text_string, TA_FN(tamain_800723f8_orig), HookGate::kOffInBothModes);
}
