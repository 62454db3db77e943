// The race HUD's text: while a HUD element is captured, every character the
// race executable's text module draws is recorded with its sprite's
// rectangle, colour, font size and the element's role, so that the HD HUD
// can set the same text in its own font. Every string, HUD or not, is also
// handed to the career's redrawn brief, card and pre-race screens.
#include <cstring>

#include "enhance/ta_hud_capture.h"
#include "frontend/career_text.h"
#include "game/hooks/text.h"
#include "render/render_d3d11.h"
#include "runtime/guest.h"
#include "runtime/guest_text.h"

namespace {

constexpr uint32_t kAddressMask = 0x00FFFFFF;
constexpr uint32_t kMostChars = 40;
constexpr uint32_t kMostSpan = 65536;
constexpr uint32_t kSpriteBytes = 20;
// The glyph loop's frame: the string at +16; the string routine, which
// calls the loop from kStringCall, keeps its own return address at +24.
constexpr uint32_t kStringAt = 16, kStringRa = 24;
constexpr uint32_t kStringCall = 0x8006ca20;

// The licence brief's calls of the string routine.
constexpr uint32_t kBriefCallers[] = {0x800291a4, 0x800292c0, 0x80029560, 0x800295c8,
                                      0x800296c4, 0x8002a198, 0x8002a1e4, 0x8002a21c};

// A string as read from guest memory, NUL-terminated; it has no destructor,
// so it may live across the game's routine.
struct Text {
  char s[kMostChars + 1];
  uint32_t n;
};

// Up to its NUL and at most 40 characters, from main or extension RAM;
// empty anywhere else.
void read_text(uint32_t addr, Text& t) { t.n = uint32_t(guest_text(addr, t.s, sizeof t.s)); }

void string_of(CPU* cpu, Text& t) { read_text(lw(cpu->sp() + kStringAt), t); }

// Pairs the glyph sprites written between p0 and p1 with the characters of
// `text`, spaces drawing none.
void record(const char* text, uint32_t n, uint32_t p0, uint32_t p1) {
  if (!g_ta_hud_on) return;
  uint32_t i = 0;
  hud_walk_span(p0, p1, kMostSpan, [&](uint32_t a, uint32_t tag) {
    if (!hud_sprite(a, tag)) return true;
    ta_hud::glyph_pkts.push_back({a & kAddressMask, (a + kSpriteBytes) & kAddressMask});
    while (i < n && text[i] == ' ') ++i;
    if (i >= n) return false;
    const int16_t x0 = int16_t(lhu(a + 8)), y0 = int16_t(lhu(a + 10));
    ta_hud::building.glyphs.push_back({text[i], ta_hud::role, ta_hud::font_size, x0, y0,
                                       int16_t(x0 + int16_t(lhu(a + 16))), int16_t(y0 + int16_t(lhu(a + 18))),
                                       lw(a + 4) & 0xFFFFFF});
    ++i;
    return true;
  });
}

bool brief_caller(uint32_t caller) {
  for (uint32_t c : kBriefCallers)
    if (c == caller) return true;
  return false;
}

}  // namespace

void hook_font_size(CPU* cpu, NativeFn body) {
  ta_hud::font_size = uint8_t(cpu->a0() & 3);
  body(cpu);
}

void hook_text_cursor(CPU* cpu, NativeFn body) { body(cpu); }

void hook_text_putc(CPU* cpu, NativeFn body) {
  if (ta_hud::role == ta_hud::Role::kNone) {
    body(cpu);
    return;
  }
  const uint32_t p0 = hud_prim_pointer();
  const char ch = char(cpu->a0());
  body(cpu);
  record(&ch, 1, p0, hud_prim_pointer());
}

void hook_text_string(CPU* cpu, NativeFn body) {
  const uint32_t caller = cpu->ra() == kStringCall ? lw(cpu->sp() + kStringRa) : cpu->ra();
  const int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  Text t;
  string_of(cpu, t);
  if (brief_caller(caller)) ta_brief_text(caller, x, y, t.s);
  if (ta_card_drawing())
    ta_card_string(caller, x, y, t.s);
  else
    ta_prerace_text(caller, x, y, t.s);
  if (ta_hud::role == ta_hud::Role::kNone) {
    body(cpu);
    return;
  }
  const uint32_t p0 = hud_prim_pointer();
  body(cpu);
  record(t.s, t.n, p0, hud_prim_pointer());
}
