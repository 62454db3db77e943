#include "tests/game/tamain/scene/hud_font_kit.h"

#include "hud_font_kit.routines.h"
#include "tests/game/files_kit.h"
#include "tests/kit/guest_kit.h"

namespace {
constexpr uint32_t kFontPageCell = 0x800994d0;  // the font's page: none loaded yet
}  // namespace

void hud_font_upload(const std::vector<uint16_t>& img, uint32_t slot) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(img.data());
  const std::vector<uint8_t> raw(bytes, bytes + 2 * img.size());
  const std::vector<uint8_t> packed = files_test::lz_pack(raw);
  StandIn read(TA_SLOT(tamain_8006a1e4), [&](CPU* cpu) {
    put_bytes(cpu->a1(), packed.data(), packed.size());
    cpu->v0() = cpu->a1();
  });
  sb(kFontPageCell, 0xFF);
  guest_call(tamain_8006ecec, {slot});
  EXPECT_EQ(read.calls().size(), 1u);
}
