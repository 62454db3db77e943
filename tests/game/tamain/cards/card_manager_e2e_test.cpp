// tamain's card manager through the real card library on the run time's
// card image: the card screen pushed by a requesting screen and run by the
// menu framework's logic step once a frame, its dialog drawn each frame
// (the texts and primitives recorded, the pages stood in), vertical blanks
// between the frames and inside the card waits, the controller record
// written from a script that presses a button when the manager asks for
// one. A car setting saved into a new file and loaded back; a recording
// saved into a new index and watched. Tables, texts, icons, recordings and
// the car are synthetic.
#include "card_manager_e2e_test.routines.h"
#include "game/common/cards/card_index.h"
#include "game/common/cards/card_title.h"
#include "game/common/cards/settings_file.h"
#include "game/common/menus/menu_work.h"
#include "tests/game/tamain/cards/card_manager_run.h"
#include "tests/game/tamain/cards/card_widgets_kit.h"
#include "tests/game/tamain/tamain_screen_kit.h"

#include <string>
#include <vector>

namespace {

using namespace cardrun;
using namespace tmcard;

constexpr uint32_t kMW = tamain_screen::kMW;

// The dialog's texts and primitives recorded, the pages stood in.
class CardManagerEndToEnd : public CardManagerRun {
 protected:
  cardw::Drawing drawing_;
  StandIn panel_{TA_SLOT(tamain_8003b74c)};
  StandIn keyboard_{TA_SLOT(tamain_8003c958_orig)};
  StandIn save_page_{TA_SLOT(tamain_800480fc)};
  StandIn load_page_{TA_SLOT(tamain_80047aec)};
  StandIn block_page_{TA_SLOT(tamain_80049988)};
  StandIn file_page_{TA_SLOT(tamain_80049624)};
};

TEST_F(CardManagerEndToEnd, ACarSettingSavedToANewFileLoadsBack) {
  const auto car = get_bytes(kCar, 96);
  // Slot question: the first card. The new file's slot name: 'A', finish.
  // The written message: quit.
  int frames = run([](CPU* cpu) { ta_call(cpu, tamain_800404a8, kCallRa, kKeepAlive, 0u); },
                   {{0, {kCross}}, {28, {kDown, kDown, kRight, kCross, kFinish}}, {31, {kRight, kCross}}});
  ASSERT_LT(frames, 2000) << "state " << state();
  EXPECT_EQ(lw(kIdleCell), kKeepAlive);
  EXPECT_EQ(listed_bytes("BASLUS-01SET"), 2u * 8192);
  ASSERT_EQ(card_file(kSettingsName, 2), 1u);
  EXPECT_EQ(guest_call(tamain_80047254, {kReadBack}).v0, 0u);  // its check value holds
  const uint32_t slot0 = kReadBack + kSettingsSlots;
  EXPECT_EQ(get_str(slot0 + kSlotName), "A");
  EXPECT_EQ(int16_t(lhu(slot0 + kSlotUsed)), 1);
  EXPECT_EQ(get_bytes(slot0 + kSlotCar, 96), car);
  EXPECT_EQ(int16_t(lhu(slot0 + kSlotBytes + kSlotUsed)), 0);

  // The car changed, then slot 0 loaded back over it.
  for (uint32_t i = 8; i < 40; ++i) sb(kCar + i, 0);
  frames = run([](CPU* cpu) { ta_call(cpu, tamain_800404a8, kCallRa, kKeepAlive, 1u); },
               {{0, {kCross}}, {35, {kCross}}, {19, {kRight, kCross}}});
  ASSERT_LT(frames, 2000) << "state " << state();
  EXPECT_EQ(get_bytes(kCar, 96), car);
}

TEST_F(CardManagerEndToEnd, ARecordingSavedIntoANewIndexIsWatched) {
  for (uint32_t i = 0; i < kRecBytes; ++i) sb(kRec1 + i, uint8_t(i * 13 + 5 + (i >> 7)));
  sh(kRec1 + 844, 3000);  // the control stream's bytes
  sb(kRec1 + 817, 1);     // one car
  sb(kRec1 + 822, 1);
  const uint32_t packed = (3000 + 854) & ~3u;
  const auto saved = get_bytes(kRec1, packed);
  // Slot question, the block count (2), the new-file row, the entry's
  // name (finish), the written message's quit.
  int frames = run([](CPU* cpu) { ta_call(cpu, tamain_8004086c, kCallRa, kKeepAlive, kRequesterDrawing); },
                   {{0, {kCross}}, {37, {kCross}}, {38, {kCross}}, {39, {kFinish}}, {48, {kRight, kCross}}});
  ASSERT_LT(frames, 2000) << "state " << state();
  EXPECT_EQ(listed_bytes("BASLUS-01REC"), 2u * 8192);
  ASSERT_EQ(card_file(kIndexName, 2), 1u);
  EXPECT_EQ(guest_call(tamain_8004a8b0, {kReadBack}).v0, 0u);
  EXPECT_EQ(lbu(kReadBack + kIndexBody + kIndexCount), 1u);
  EXPECT_EQ(lhu(index_entry(kReadBack, 0) + kEntryUnits), (packed + 127) / 128);
  EXPECT_FALSE(drawing_at_->calls().empty());

  // Memory cleared, the recording watched: read, checked, unpacked and the
  // watch screen pushed.
  for (uint32_t i = 0; i < kBufferBytes; i += 4) sw(kBuffer + i, 0);
  for (uint32_t i = 0; i < kRecBytes; i += 4) sw(kRec1 + i, 0);
  StandIn watch(kWatchInit);
  frames = run([](CPU* cpu) { ta_call(cpu, tamain_800406bc, kCallRa, kKeepAlive, kRequesterDrawing); },
               {{0, {kCross}}, {38, {kCross}}}, [&] { return !watch.calls().empty(); });
  ASSERT_LT(frames, 2000) << "state " << state();
  EXPECT_EQ(state(), 50);
  EXPECT_EQ(lw(kMW + kMenuStack + 4 * lbu(kMW + kMenuTop)), kWatchScreen);
  EXPECT_EQ(get_bytes(kRec1, packed), saved);
}

}  // namespace
