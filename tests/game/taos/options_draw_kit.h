// What the options drawing asks of the text, sprite and primitive routines,
// in the order it asks: every drawing routine is a stand-in that logs one
// operation with the text colour and font size in force. The colour
// routines answer with marks a test can read back: palette colour (k, g)
// is k << 16 | g, the pulse colour of g is 0x500000 | g, and the pulse
// brightness of g is 3 g / 4 (a plausible step of the pulse table). Widths
// are 10 pixels a character in font size 2, 6 in size 1 and 14 in size 3;
// the digit layout takes 7 pixels a character.
#pragma once

#include "tests/game/common/lib_kit.h"

#include <string>
#include <vector>

struct DrawOp {
  std::string kind;  // text, string, sprite, fill, outline, line, mode, left, right, digits
  uint32_t e = 0;
  int32_t x = 0, y = 0, x1 = 0, y1 = 0;
  std::string s;        // the text drawn
  uint32_t id = 0;      // sprite descriptor, draw-mode value
  uint32_t colour = 0;  // text colour in force, the primitive's colour or the sprite's grey
  uint32_t font = 0;
  uint32_t glyphs = 0;  // the text sprite command's flags in force
};

inline uint32_t grey_of(uint32_t g) { return (g & 0xFF) * 0x010101; }
inline uint32_t palette_of(uint32_t k, uint32_t g) { return k << 16 | g; }
inline uint32_t pulse_colour_of(uint32_t g) { return 0x500000 | g; }
inline uint32_t pulse_of(uint32_t g) { return g * 3 / 4; }

class DrawLogTest : public LibTest {
 protected:
  std::vector<DrawOp> ops;
  uint32_t colour_ = 0, font_ = 0, glyphs_ = 0;

  std::vector<DrawOp> of(const std::string& kind) const {
    std::vector<DrawOp> v;
    for (const DrawOp& o : ops)
      if (o.kind == kind) v.push_back(o);
    return v;
  }
  // The text ops (either text routine) that drew `s`.
  std::vector<DrawOp> texts(const std::string& s) const {
    std::vector<DrawOp> v;
    for (const DrawOp& o : ops)
      if ((o.kind == "text" || o.kind == "string") && o.s == s) v.push_back(o);
    return v;
  }
  static DrawOp op(const char* kind) {
    DrawOp o;
    o.kind = kind;
    return o;
  }
  static int32_t sx(uint32_t w) { return int16_t(w & 0xFFFF); }
  static int32_t sy(uint32_t w) { return int16_t(w >> 16); }
  void corners(const char* kind, CPU* cpu) {
    DrawOp o = op(kind);
    o.e = cpu->a0();
    uint32_t a = lw(cpu->a1()), b = lw(cpu->a1() + 4);
    o.x = sx(a), o.y = sy(a), o.x1 = sx(b), o.y1 = sy(b);
    o.colour = cpu->a2();
    ops.push_back(o);
  }
  void text_op(const char* kind, CPU* cpu) {
    DrawOp o = op(kind);
    o.e = cpu->a0();
    o.x = int32_t(cpu->a1()), o.y = int32_t(cpu->a2());
    o.s = get_str(cpu->a3());
    o.colour = colour_, o.font = font_, o.glyphs = glyphs_;
    ops.push_back(o);
  }
  void at_op(const char* kind, CPU* cpu) {
    DrawOp o = op(kind);
    o.e = cpu->a0();
    o.x = int32_t(cpu->a1()), o.y = int32_t(cpu->a2());
    o.colour = cpu->a3();
    ops.push_back(o);
  }

  StandIn glyphs_in_{TA_SLOT(taos_8002b554), [this](CPU* cpu) { glyphs_ = cpu->a0(); }};
  StandIn colour_in_{TA_SLOT(taos_8002b568), [this](CPU* cpu) { colour_ = cpu->a0(); }};
  StandIn font_in_{TA_SLOT(taos_8002b484), [this](CPU* cpu) { font_ = cpu->a0(); }};
  StandIn palette_in_{TA_SLOT(taos_80013cbc), [](CPU* cpu) { ret(cpu, palette_of(cpu->a0(), cpu->a1())); }};
  StandIn pulse_colour_in_{TA_SLOT(taos_80013e60), [](CPU* cpu) { ret(cpu, pulse_colour_of(cpu->a0())); }};
  StandIn pulse_in_{TA_SLOT(taos_80013f2c), [](CPU* cpu) { ret(cpu, pulse_of(cpu->a1())); }};
  StandIn width_in_{TA_SLOT(taos_8001f1c0), [](CPU* cpu) {
                      uint32_t per = cpu->a0() == 2 ? 10 : cpu->a0() == 1 ? 6 : 14;
                      ret(cpu, uint32_t(get_str(cpu->a1()).size()) * per);
                    }};
  StandIn big_text_in_{TA_SLOT(taos_8001f178), [this](CPU* cpu) {
                         EXPECT_EQ(lw(cpu->sp() + 16), 0u) << "letter spacing";
                         text_op("text", cpu);
                       }};
  StandIn string_in_{TA_SLOT(taos_8002b704), [this](CPU* cpu) { text_op("string", cpu); }};
  StandIn sprite_in_{TA_SLOT(taos_8001e500), [this](CPU* cpu) {
                       DrawOp o = op("sprite");
                       o.id = cpu->a0(), o.e = cpu->a1();
                       o.x = int32_t(cpu->a2()), o.y = int32_t(cpu->a3());
                       o.colour = lw(cpu->sp() + 16);
                       ops.push_back(o);
                     }};
  StandIn fill_in_{TA_SLOT(taos_8002a074), [this](CPU* cpu) { corners("fill", cpu); }};
  StandIn outline_in_{TA_SLOT(taos_8002cb24), [this](CPU* cpu) { corners("outline", cpu); }};
  StandIn line_in_{TA_SLOT(taos_8002e820), [this](CPU* cpu) { corners("line", cpu); }};
  StandIn mode_in_{TA_SLOT(taos_8002a030), [this](CPU* cpu) {
                     DrawOp o = op("mode");
                     o.e = cpu->a0(), o.id = cpu->a1();
                     ops.push_back(o);
                   }};
  StandIn left_in_{TA_SLOT(taos_8001ee48), [this](CPU* cpu) { at_op("left", cpu); }};
  StandIn right_in_{TA_SLOT(taos_8001ee00), [this](CPU* cpu) { at_op("right", cpu); }};
  StandIn digits_width_in_{TA_SLOT(taos_800148e4), [](CPU* cpu) {
                             EXPECT_EQ(cpu->a0(), 1u);
                             ret(cpu, uint32_t(get_str(cpu->a1()).size()) * 7);
                           }};
  StandIn digits_in_{TA_SLOT(taos_8001498c), [this](CPU* cpu) {
                       EXPECT_EQ(lw(cpu->sp() + 16), 1u) << "digit size";
                       text_op("digits", cpu);
                     }};
};
