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
#include "game/common/cards/card_work.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/common/cards/settings_file.h"
#include "runtime/memcard.h"
#include "runtime/services.h"
#include "tests/game/files_kit.h"
#include "tests/game/intr_kit.h"
#include "tests/game/tamain/cards/card_manager_kit.h"
#include "tests/game/tamain/cards/card_widgets_kit.h"
#include "tests/game/tamain_screen_kit.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tmcard;
namespace fs = std::filesystem;
namespace ts = tamain_screen;

constexpr uint32_t kWork = 0x801f200c, kBuffer = 0x801d300c, kBufferBytes = 0x1F000;
constexpr uint32_t kMW = ts::kMW;
constexpr uint32_t kCardScreen = 0x800922b4, kWatchScreen = 0x80092f98;
constexpr uint32_t kSettingsName = 0x8008d3b0, kSettingsTitle = 0x8008d3c0;
constexpr uint32_t kIndexName = 0x8008d3e0, kIndexTitle = 0x8008d3f0;
constexpr uint32_t kIcons[3] = {0x80099590, 0x800996e0, 0x80099818};
constexpr uint32_t kCarCell = 0x800bea94, kCar = 0x800bb7c0;
constexpr uint32_t kRec1 = 0x800cb910, kRecBytes = 9044;
constexpr uint32_t kKeepAlive = 0x8003a2cc;
// The test's own places: the requesting screen and its routines, the
// pushed watch screen's init, the requester's drawing, a read-back buffer.
constexpr uint32_t kRequester = 0x80120000, kRequesterInput = 0x80005000, kRequesterDrawing = 0x80005010;
constexpr uint32_t kWatchInit = 0x80005020, kIdleAt = 0x80005030;
constexpr uint32_t kReadBack = 0x80140000;
constexpr uint32_t kEntry = 0x80001000;

constexpr uint32_t kCross = 0x4000, kRight = 0x0020, kDown = 0x0040, kFinish = 0x0008;

class CardManagerEndToEnd : public TamainCardTest {
 protected:
  bool as_main() const override { return true; }
  void SetUp() override {
    TamainCardTest::SetUp();
    const fs::path dir = fs::current_path() / "cards" / "tamain_manager";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    mc_init((dir / "card1.mcd").string());
    plant_tamain_intr_cells(kTable, false);
    plant_format_tables();
    put_str(kPathFormat, "bu%d%d:%s");
    put_str(kFormatName, "");
    put_str(kListPattern, "*");
    plant_step_table();
    plant_event_table();
    idle_.emplace(kIdleAt);
    drawing_at_.emplace(kRequesterDrawing);
    ASSERT_EQ(guest_call(tamain_8008a2b0).v0, 0x800b27f0u);  // interrupt manager
    guest_call(tamain_800825b0, {0});                        // card service
    guest_call(tamain_8008261c);
    guest_call(tamain_80082680);  // the card file system
    guest_call(tamain_8007a564);  // the eight card events

    cardmgr::plant_tables();
    ts::plant_tables();
    put_str(kSettingsName, "BASLUS-01SET");
    put_str(kIndexName, "BASLUS-01REC");
    const uint8_t title[32] = {0x82, 0x73, 0x82, 0x60, 0, 0};
    put_bytes(kSettingsTitle, title, sizeof title);
    put_bytes(kIndexTitle, title, sizeof title);
    std::vector<uint8_t> icon(416);
    for (size_t i = 0; i < icon.size(); ++i) icon[i] = uint8_t(i % 29 + (i >> 6));
    const files_test::Bytes packed = files_test::lz_pack(icon);
    for (uint32_t at : kIcons) put_bytes(at, packed.data(), packed.size());
    // The file list builder's case tables: its tails (new file, keep
    // changes twice, cursor 0 twice) and its rows' values (entries twice,
    // new file twice, leave, keep).
    const uint32_t tails[5] = {0x800494d8, 0x80049530, 0x80049530, 0x80049578, 0x80049578};
    for (uint32_t k = 0; k < 5; ++k) sw(0x8008dcdc + 4 * k, tails[k]);
    const uint32_t rows[6] = {0x80048cc8, 0x80048cc8, 0x80048c88, 0x80048c88, 0x80048c98, 0x80048c78};
    for (uint32_t k = 0; k < 6; ++k) sw(0x8008dc84 + 4 * k, rows[k]);
    // The card screen as the executable's data describes it; the watch
    // screen with an init of the test's; the requester at the root.
    ts::descriptor(kCardScreen, 0x8003e0a0, 0x8003f66c, 0x80040124, ts::kEmptyAt);
    ts::descriptor(kWatchScreen, ts::kEmptyAt, ts::kEmptyAt, kWatchInit, ts::kEmptyAt);
    ts::descriptor(kRequester, kRequesterInput, ts::kEmptyAt, ts::kEmptyAt, ts::kEmptyAt);
    // The car being set.
    sw(kCarCell, kCar);
    for (uint32_t i = 0; i < 96; ++i) sb(kCar + i, uint8_t(0x31 + 7 * i));
    sh(kCar, 0x0123);
  }

  // A controller word this frame: the buttons, pressed and held.
  void pad(uint32_t buttons) {
    sh(kMW + kMenuPad1 + kPadHeld, buttons);
    sh(kMW + kMenuPad1 + kPadPressed, buttons);
    sh(kMW + kMenuPad1 + kPadRepeat, buttons);
  }
  int32_t state() const { return int8_t(lbu(kWork + kWorkState)); }

  // One request: the requester's first input calls `request` and pushes
  // the card screen; then frames run until the requester is on top again
  // or `done` says so. The script answers a state with its next button
  // once the state has stood 14 frames (a question takes 12 to settle),
  // with a frame without a button between two presses.
  int run(const std::function<void(CPU*)>& request, std::map<int, std::deque<uint32_t>> script,
          const std::function<bool()>& done = nullptr) {
    sw(ts::kCell, kMW);
    sw(kMW + kMenuStack, kRequester);
    sb(kMW + kMenuTop, 0);
    sb(kMW + kMenuSlide, 0);
    sh(kMW + kMenuWidth, 320);
    sh(kMW + kMenuHeight, 240);
    sh(kMW + kMenuStepX, 27);
    sh(kMW + kMenuStepY, 12);
    bool pushed = false;
    StandIn requester(kRequesterInput, [&](CPU* cpu) {
      cpu->v0() = 0;
      if (pushed) return;
      pushed = true;
      GuestFrame<{.size = 56, .ra_at = 48}> f(cpu);
      request(cpu);
      ta_call(cpu, tamain_800352a4, kCallRa, kCardScreen);
      f.leave();
      cpu->v0() = 3;
    });
    uint32_t next = 0;
    bool rest = false;
    int last_state = -1, stood = 0;
    StandIn pad_read(TA_SLOT(tamain_80035768), 1, [&](CPU*) { pad(next); });
    int frame = 0;
    for (; frame < 2000; ++frame) {
      next = 0;
      const bool card_on_top = lw(kMW + kMenuStack + 4 * lbu(kMW + kMenuTop)) == kCardScreen;
      if (card_on_top && lbu(kMW + kMenuSlide) == 0) {
        stood = state() == last_state ? stood + 1 : 0;
        last_state = state();
        auto it = script.find(state());
        if (!rest && stood >= 14 && it != script.end() && !it->second.empty()) {
          next = it->second.front();
          it->second.pop_front();
        }
        rest = next != 0;
      }
      guest_call(tamain_80035ab8);
      if (lw(kMW + kMenuStack + 4 * lbu(kMW + kMenuTop)) == kCardScreen)
        guest_call(tamain_8003f66c, {kEntry, 0, 0, 0, 255});
      run_vblanks(1);
      if (done ? done() : pushed && lbu(kMW + kMenuTop) == 0 && lbu(kMW + kMenuSlide) == 0) break;
    }
    return frame;
  }

  // The file on the card: its bytes and its directory size.
  uint32_t card_file(uint32_t name, uint32_t blocks) {
    for (uint32_t i = 0; i < blocks * 8192; i += 4) sw(kReadBack + i, 0);
    return guest_call(tamain_8007b474, {0, name, kReadBack, blocks}).v0;
  }
  uint32_t listed_bytes(const std::string& name) {
    const uint32_t list = kReadBack + 0x10000;
    const uint32_t n = guest_call(tamain_8007b060, {list}).v0;
    for (uint32_t i = 0; i < n; ++i)
      if (get_str(list + 40 * i) == name) return lw(list + 40 * i + 24);
    return 0;
  }

  std::optional<StandIn> idle_;
  cardw::Drawing drawing_;
  StandIn effect_{TA_SLOT(tamain_80035740)};
  StandIn note_{TA_SLOT(tamain_8008b840)};
  StandIn panel_{TA_SLOT(tamain_8003b74c)};
  StandIn keyboard_{TA_SLOT(tamain_8003c958_orig)};
  StandIn save_page_{TA_SLOT(tamain_800480fc)};
  StandIn load_page_{TA_SLOT(tamain_80047aec)};
  StandIn block_page_{TA_SLOT(tamain_80049988)};
  StandIn file_page_{TA_SLOT(tamain_80049624)};
  std::optional<StandIn> drawing_at_;  // planted after the reset
  StandIn fits_{TA_SLOT(tamain_8004ac80), 0};  // every stored setting fits the car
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
