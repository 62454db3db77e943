// The menus' colours and graphics: the palette and pulse colours at a
// brightness, a grey level, a sprite descriptor drawn as a sprite or as a
// scaled textured quad, the small flat triangles of the scroll arrows, and
// the Gouraud-shaded quad of the vertical-gradient panels.
#include "game/common/menus/menu_lib.h"
#include "game/common/engine/frame_lib.h"
#include "game/common/engine/prim_buffer.h"

namespace {

constexpr uint32_t kGrey = 0x010101;
constexpr uint32_t kModulated = 0x01000000;  // the sprite code's raw-texture bit cleared
constexpr uint32_t kDrawModeFlags = 0x220;   // dithering, semi-transparency mode 1

// Sprite descriptor.
constexpr uint32_t kSprPage = 0, kSprTexture = 4, kSprU = 4, kSprV = 5;
constexpr uint32_t kSprWidth = 8, kSprHeight = 10, kSprSize = 12;

constexpr uint32_t kQuadTextured = 0x2C000000;  // textured four-point polygon, shaded
constexpr uint32_t kTriangleFlat = 0x20000000;  // flat triangle, opaque
constexpr uint32_t kArrowHalf = 6;
constexpr uint32_t kQuadGouraud = 0x38000000;   // Gouraud four-point polygon, opaque

// (channel x brightness) / 255, truncated toward zero.
uint32_t scaled(uint32_t channel, uint32_t level) { return quot_s(channel * level, 255); }

// The three bytes at `rgb` at a brightness, packed 0x00BBGGRR from each
// quotient's low byte.
uint32_t colour_at(uint32_t rgb, uint32_t level) {
  return (scaled(lbu(rgb), level) & 0xFF) | (scaled(lbu(rgb + 1), level) & 0xFF) << 8 |
         (scaled(lbu(rgb + 2), level) & 0xFF) << 16;
}

uint32_t pulse_entry(const MenuLib& lib) { return lib.pulse_table + 3 * lb(lib.pulse_step); }

uint32_t point(int32_t x, int32_t y) { return (uint32_t(y) << 16) | (uint32_t(x) & 0xFFFF); }

// A flat triangle through the triangle routine, its three points in the
// caller's frame.
void arrow(CPU* cpu, const MenuLib& lib, const int32_t (&pts)[6]) {
  uint32_t entry = cpu->a0(), colour = cpu->a3();
  GuestFrame<{.size = 32, .ra_at = 28}> f(cpu);
  uint32_t v = cpu->sp() + 16;
  for (uint32_t i = 0; i < 3; ++i) sw(v + 4 * i, point(pts[2 * i], pts[2 * i + 1]));
  lib_call(cpu, lib.triangle, entry, v, colour);
  f.leave();
}

}  // namespace

namespace menu {

// palette colour a0 at brightness a1
void palette_colour(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 30);
  ret(cpu, colour_at(lib.palette + 3 * cpu->a0(), cpu->a1()));
}
TA_LIB_COPIES(menu::palette_colour, taos_80013cbc, tamain_80035360);

// the pulse colour of this frame at brightness a0
void pulse_colour(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 32);
  ret(cpu, colour_at(pulse_entry(lib), cpu->a0()));
}
TA_LIB_COPIES(menu::pulse_colour, taos_80013e60, tamain_80035504);

// one channel of this frame's pulse colour (0 red, 1 green, else blue) at
// brightness a1, as a plain number
void pulse_level(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 20);
  uint32_t channel = cpu->a0() == 0 ? 0 : cpu->a0() == 1 ? 1 : 2;
  ret(cpu, scaled(lbu(pulse_entry(lib) + channel), cpu->a1()));
}
TA_LIB_COPIES(menu::pulse_level, taos_80013f2c, tamain_800355d0);

// The sprite descriptor a0 as a sprite into entry a1 with its top-left
// corner at (a2, a3), shaded by the grey of the low byte at stack +16, after
// a draw-mode packet of its texture page.
void sprite(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 20);
  uint32_t desc = cpu->a0(), entry = cpu->a1();
  uint32_t colour = (arg<4>(cpu) & 0xFF) * kGrey | kModulated;
  uint32_t at = point(int32_t(cpu->a2()), int32_t(cpu->a3()));
  GuestFrame<{.size = 24, .ra_at = 20}> f(cpu);
  lib_call(cpu, lib.frame->sprite, entry, at, lw(desc + kSprTexture), lw(desc + kSprSize), colour);
  lib_call(cpu, lib.frame->draw_mode, entry, lhu(desc + kSprPage) | kDrawModeFlags);
  f.leave();
}
TA_LIB_COPIES(menu::sprite, taos_8001e500_orig, tamain_8003ad10);

// The sprite descriptor a0 as a textured quad into entry a1 from (a2, a3),
// the grey of the low byte at stack +16, scaled by stack +20 / 128; the
// whole texture rectangle is sampled whatever the scale.
void scaled_sprite(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 60);
  uint32_t desc = cpu->a0(), entry = cpu->a1();
  int32_t x = int32_t(cpu->a2()), y = int32_t(cpu->a3());
  uint32_t grey = arg<4>(cpu) & 0xFF;
  int32_t scale = int32_t(arg<5>(cpu));
  uint32_t w = lhu(desc + kSprWidth), h = lhu(desc + kSprHeight);
  uint32_t u = lbu(desc + kSprU), v = lbu(desc + kSprV);
  int32_t sw_ = int32_t(w * uint32_t(scale)) >> 7, sh_ = int32_t(h * uint32_t(scale)) >> 7;
  uint32_t ur = (u + w - 1) & 0xFF, vb = (v + h - 1) & 0xFF;
  uint32_t p = prim_take(lib.frame->prim_buffer, 40);
  prim_link(entry, p, 9);
  sw(p + 4, grey * kGrey | kQuadTextured);
  sw(p + 8, point(x, y));
  sw(p + 12, lw(desc + kSprTexture));
  sw(p + 16, point(x + sw_, y));
  sw(p + 20, ur | v << 8 | lhu(desc + kSprPage) << 16);
  sw(p + 24, point(x, y + sh_));
  sw(p + 28, u | vb << 8);
  sw(p + 32, point(x + sw_, y + sh_));
  sw(p + 36, ur | vb << 8);
}
TA_LIB_COPIES(menu::scaled_sprite, taos_8001e578, tamain_8003ad88);

// a flat triangle into entry a0 through the three points at a1, colour a2
void triangle(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 20);
  uint32_t entry = cpu->a0(), pts = cpu->a1();
  uint32_t p = prim_take(lib.frame->prim_buffer, 20);
  prim_link(entry, p, 4);
  sw(p + 4, (cpu->a2() & 0xFFFFFF) | kTriangleFlat);
  for (uint32_t i = 0; i < 3; ++i) sw(p + 8 + 4 * i, lw(pts + 4 * i));
}
TA_LIB_COPIES(menu::triangle, taos_8001ed04, tamain_8003b514);

// The scroll arrows into entry a0, tip at (a1, a2), colour a3.
void arrow_up(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 16);
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2()), d = kArrowHalf;
  arrow(cpu, lib, {x, y, x + d, y + d, x - d, y + d});
}
TA_LIB_COPIES(menu::arrow_up, taos_8001ed70, tamain_8003b580);

void arrow_down(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 16);
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2()), d = kArrowHalf;
  arrow(cpu, lib, {x - d, y - d, x + d, y - d, x, y});
}
TA_LIB_COPIES(menu::arrow_down, taos_8001edb8, tamain_8003b5c8);

void arrow_right(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 16);
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2()), d = kArrowHalf;
  arrow(cpu, lib, {x - d, y - d, x, y, x - d, y + d});
}
TA_LIB_COPIES(menu::arrow_right, taos_8001ee00, tamain_8003b610);

void arrow_left(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 16);
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2()), d = kArrowHalf;
  arrow(cpu, lib, {x, y, x + d, y - d, x + d, y + d});
}
TA_LIB_COPIES(menu::arrow_left, taos_8001ee48, tamain_8003b658);

// a Gouraud-shaded quad into entry a0 through the four points at a1 with
// the four colour words at a2, copied whole (the first one's top byte is
// the GPU code)
void gouraud_quad(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 30);
  uint32_t entry = cpu->a0(), pts = cpu->a1(), colours = cpu->a2();
  uint32_t p = prim_take(lib.frame->prim_buffer, 36);
  prim_link(entry, p, 8);
  for (uint32_t i = 0; i < 4; ++i) {
    sw(p + 4 + 8 * i, lw(colours + 4 * i));
    sw(p + 8 + 8 * i, lw(pts + 4 * i));
  }
}
TA_LIB_COPIES(menu::gouraud_quad, tamain_8003b6a0, taos_8001ee90);

// A panel into entry a0 from (a1, a2), a3 wide and stack +16 high, shading
// from the top colour (stack +24 to +32: red, green, blue) down to the
// bottom one (+36 to +44), each channel scaled by the factor at stack +20
// (256: the full colour). The bottom colour's words get their three colour
// bytes only, as the game stores them; the GPU reads no more of them.
void gradient_panel(CPU* cpu, const MenuLib& lib) {
  charge(cpu, 50);
  uint32_t entry = cpu->a0();
  int32_t x = int32_t(cpu->a1()), y = int32_t(cpu->a2()), w = int32_t(cpu->a3()), h = int32_t(arg<4>(cpu));
  uint32_t factor = arg<5>(cpu);
  uint32_t c[6];
  for (uint32_t i = 0; i < 6; ++i) c[i] = ((lw(cpu->sp() + 24 + 4 * i) & 0xFF) * factor >> 8) & 0xFF;
  GuestFrame<{.size = 56, .ra_at = 48}> f(cpu);
  uint32_t pts = f.sp() + 16, colours = f.sp() + 32;
  const uint32_t corners[4] = {point(x, y), point(x + w, y), point(x, y + h), point(x + w, y + h)};
  for (uint32_t i = 0; i < 4; ++i) sw(pts + 4 * i, corners[i]);
  uint32_t top = c[0] | c[1] << 8 | c[2] << 16 | kQuadGouraud;
  sw(colours, top);
  sw(colours + 4, top);
  for (uint32_t at = colours + 8; at <= colours + 12; at += 4)
    for (uint32_t k = 0; k < 3; ++k) sb(at + k, c[3 + k]);
  lib_call(cpu, lib.gouraud_quad, entry, pts, colours);
  f.leave();
}
TA_LIB_COPIES(menu::gradient_panel, tamain_8003b74c, taos_8001ef3c);

}  // namespace menu

// a grey colour of the low byte of a0
void taos_80013d7c(CPU* cpu) {
  charge(cpu, 4);
  ret(cpu, (cpu->a0() & 0xFF) * kGrey);
}
TA_COPIES(taos_80013d7c, tamain_80035420);
