// Recorders for tamain's card widgets: stand-ins in the call slots of the
// text, primitive, menu-colour and menu-text routines that note what would
// be drawn, in order, with the text colour and font size current at each
// text. Widths are synthetic: 8 pixels a character for the glyph and size-2
// widths, 6 for the spaced one.
#pragma once

#include "tests/game/tamain/cards/card_tamain_kit.h"

#include <memory>
#include <string>
#include <vector>

namespace cardw {

struct Text {
  int x, y;
  std::string s;
  uint32_t colour, size, ra;
  char how;  // 'd' drawn text, 'b' big text, 's' shifted text, 'k' text block
};
struct Rect {
  char kind;  // 'f' filled, 'o' outline
  int x0, y0, x1, y1;
  uint32_t colour, ra;
};

class Drawing {
 public:
  Drawing();
  ~Drawing();
  std::vector<Text> texts;
  std::vector<Rect> rects;
  std::vector<uint32_t> modes;     // draw-mode values
  std::vector<std::string> order;  // "text", "fill", "outline", "mode", "arrowL", "arrowR", "sprite"
  uint32_t colour = 0, size = 0, command = 0;
  uint32_t pulse = 0x80;  // what the pulse level answers
  std::vector<uint32_t> pulse_scales;
  struct Arrow {
    char side;
    int x, y;
    uint32_t colour;
  };
  std::vector<Arrow> arrows;
  const Text* find(const std::string& s) const;
  void clear();

 private:
  std::vector<std::unique_ptr<StandIn>> stand_ins_;
};

// The palette colour's synthetic answer: the entry in the top byte, the
// brightness in the low byte.
inline uint32_t palette_answer(uint32_t entry, uint32_t level) { return entry << 24 | (level & 0xFF); }

}  // namespace cardw
