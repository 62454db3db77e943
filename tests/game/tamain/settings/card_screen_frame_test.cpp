// The card screen's frame callback of tamain and taos: the backdrop and the
// music keep-alive stand in, in the records' slots; tamain's is reached by
// its address, as the card dialog's call trampoline reaches it.
#include "card_screen_frame_test.routines.h"
#include "game/common/cards/card_screen_lib.h"
#include "tests/game/tamain/tamain_kit.h"

#include <string>

namespace {

constexpr uint32_t kOt = 0x80124000;

class CardScreenFrameTest : public TamainTest {
 protected:
  std::string order_;
};

TEST_F(CardScreenFrameTest, TheBackdropGoesTwoThousandEntriesBehindAtHalfTheLevelThenTheMusic) {
  StandIn backdrop(*kTamainCardScreenLib.backdrop, [this](CPU*) { order_ += 'B'; });
  StandIn keep(TA_SLOT(tamain_8003a2cc), [this](CPU*) { order_ += 'K'; });
  const std::pair<uint32_t, uint32_t> levels[] = {{255, 127}, {0, 0}, {128, 64}};
  for (auto [level, tint] : levels) {
    guest_call_at(0x8004e044, {kOt, 32, 24, level});
    const StandIn::Call& c = backdrop.calls().back();
    EXPECT_EQ(c[0], kOt + 8000);
    EXPECT_EQ(c[1], 32u);
    EXPECT_EQ(c[2], 24u);
    EXPECT_EQ(c[3], tint) << level;
    EXPECT_EQ(c[4], tint) << level;
    EXPECT_EQ(c[5], tint) << level;
  }
  EXPECT_EQ(order_, "BKBKBK");
}

TEST_F(CardScreenFrameTest, TaosCallsItsOwnBackdropAndKeepAlive) {
  StandIn backdrop(*kTaosCardScreenLib.backdrop, [this](CPU*) { order_ += 'B'; });
  StandIn keep(TA_SLOT(taos_80017c1c), [this](CPU*) { order_ += 'K'; });
  StandIn tamain_keep(TA_SLOT(tamain_8003a2cc), [this](CPU*) { order_ += '!'; });
  guest_call(taos_8001ddf0, {kOt, 0, 240, 200});
  EXPECT_EQ(order_, "BK");
  EXPECT_EQ(backdrop.calls()[0][0], kOt + 8000);
  EXPECT_EQ(backdrop.calls()[0][2], 240u);
  EXPECT_EQ(backdrop.calls()[0][3], 100u);
}

}  // namespace
