#include "tests/game/tamain/cards/card_widgets_kit.h"

#include <cstring>

namespace cardw {

namespace {

int s16(uint32_t v) { return int16_t(v & 0xFFFF); }
int hi16(uint32_t v) { return int16_t(v >> 16); }

}  // namespace

Drawing::Drawing() {
  auto add = [&](NativeFn& slot, StandIn::Action act) {
    // The actions hold this, so a Drawing must stay at the address where it was built.
    stand_ins_.push_back(std::make_unique<StandIn>(slot, std::move(act)));
  };
  auto text_of = [&](CPU* cpu, char how, uint32_t s) {
    texts.push_back({int(int32_t(cpu->a1())), int(int32_t(cpu->a2())), get_str(s, 256), colour, size, cpu->ra(), how});
    order.push_back("text");
  };
  auto width = [](uint32_t per) {
    return [per](CPU* cpu) { cpu->r[R_V0] = uint32_t(per * get_str(cpu->a1(), 256).size()); };
  };
  add(TA_SLOT(tamain_8006c854), [this](CPU* cpu) { colour = cpu->a0(); });
  add(TA_SLOT(tamain_8006c770), [this](CPU* cpu) { size = cpu->a0(); });
  add(TA_SLOT(tamain_8006c840), [this](CPU* cpu) { command = cpu->a0(); });
  add(TA_SLOT(tamain_8006c8e0), width(8));
  add(TA_SLOT(tamain_8006c9f0), [=](CPU* cpu) { text_of(cpu, 'd', cpu->a3()); });
  add(TA_SLOT(tamain_8003a874), [=](CPU* cpu) { text_of(cpu, 'b', cpu->a3()); });
  add(TA_SLOT(tamain_80035e08), [=](CPU* cpu) { text_of(cpu, 's', cpu->a3()); });
  add(TA_SLOT(tamain_8003ab48), [=](CPU* cpu) { text_of(cpu, 'k', cpu->a3()); });
  add(TA_SLOT(tamain_80035f44), [](CPU* cpu) { cpu->r[R_V0] = uint32_t(8 * get_str(cpu->a0(), 256).size()); });
  add(TA_SLOT(tamain_8003a8bc), width(6));
  auto rect = [this](char kind) {
    return [this, kind](CPU* cpu) {
      // Two packed corners, x in the low half and y in the high half, both signed: 0x0064FFF6
      // reads as x -10, y 100.
      uint32_t a = lw(cpu->a1()), b = lw(cpu->a1() + 4);
      rects.push_back({kind, s16(a), hi16(a), s16(b), hi16(b), cpu->a2(), cpu->ra()});
      order.push_back(kind == 'f' ? "fill" : "outline");
    };
  };
  add(TA_SLOT(tamain_8006f4d0), rect('f'));
  add(TA_SLOT(tamain_8006f604), rect('o'));
  add(TA_SLOT(tamain_8006f570), [this](CPU* cpu) {
    modes.push_back(cpu->a1());
    order.push_back("mode");
  });
  add(TA_SLOT(tamain_800355d0), [this](CPU* cpu) {
    pulse_scales.push_back(cpu->a1());
    cpu->r[R_V0] = pulse;
  });
  add(TA_SLOT(tamain_80035360), [](CPU* cpu) { cpu->r[R_V0] = palette_answer(cpu->a0(), cpu->a1()); });
  add(TA_SLOT(tamain_8003b658), [this](CPU* cpu) {
    arrows.push_back({'L', int(int32_t(cpu->a1())), int(int32_t(cpu->a2())), cpu->a3()});
    order.push_back("arrowL");
  });
  add(TA_SLOT(tamain_8003b610), [this](CPU* cpu) {
    arrows.push_back({'R', int(int32_t(cpu->a1())), int(int32_t(cpu->a2())), cpu->a3()});
    order.push_back("arrowR");
  });
}

Drawing::~Drawing() = default;

const Text* Drawing::find(const std::string& s) const {
  // Gives the first match, or null; the pointer lasts until the next recorded text or clear().
  for (const Text& t : texts)
    if (t.s == s) return &t;
  return nullptr;
}

void Drawing::clear() {
  texts.clear();
  rects.clear();
  modes.clear();
  order.clear();
  arrows.clear();
  pulse_scales.clear();
}

}  // namespace cardw
