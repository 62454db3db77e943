/*
 * Plants the data the card manager needs and drives its screens frame by frame. A pass of the loop
 * in run() picks a button from the script, runs the menu's logic step, draws the dialog while the
 * card screen is on top, and lets one vertical blank pass. The button reaches the manager through
 * the stood-in controller read, which writes it into the menu's pad record when the logic step
 * asks for it. The two card readers at the end share the read-back area, so a later call can
 * overwrite what an earlier one left there.
 */
#include "tests/game/tamain/cards/card_manager_run.h"

#include "card_manager_run.routines.h"
#include "game/common/cards/card_work.h"
#include "game/common/menus/menu_work.h"
#include "game/common/sdk/pad/pad_input.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/tamain/cards/card_manager_kit.h"
#include "tests/game/tamain/tamain_screen_kit.h"


using namespace cardrun;
using namespace tmcard;
namespace ts = tamain_screen;

namespace {

constexpr uint32_t kMW = ts::kMW;
constexpr uint32_t kIcons[3] = {0x80099590, 0x800996e0, 0x80099818};

}  // namespace

void CardManagerRun::SetUp() {
  TamainCardTest::SetUp();
  idle_.emplace(kIdleAt);
  drawing_at_.emplace(kRequesterDrawing);
  effect_.emplace(TA_SLOT(tamain_80035740));
  note_.emplace(TA_SLOT(tamain_8008b840));
  fits_.emplace(TA_SLOT(tamain_8004ac80), 0);
  start_card_service("tamain_manager");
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
  // The bytes wrap at 256: byte 30 is 49 + 210 = 259, stored as 3. The car's first halfword is
  // then replaced by 0x0123.
  for (uint32_t i = 0; i < 96; ++i) sb(kCar + i, uint8_t(0x31 + 7 * i));
  sh(kCar, 0x0123);
}

void CardManagerRun::pad(uint32_t buttons) {
  // All three words get the same buttons, so a press counts as new in its frame; a call with 0
  // releases everything.
  sh(kMW + kMenuPad1 + kPadHeld, buttons);
  sh(kMW + kMenuPad1 + kPadPressed, buttons);
  sh(kMW + kMenuPad1 + kPadRepeat, buttons);
}

int32_t CardManagerRun::state() const { return int8_t(lbu(kWork + kWorkState)); }

bool CardManagerRun::card_on_top() const {
  return lw(kMW + kMenuStack + 4 * lbu(kMW + kMenuTop)) == kCardScreen && lbu(kMW + kMenuSlide) == 0;
}

int CardManagerRun::run(const std::function<void(CPU*)>& request, Script script, const std::function<bool()>& done) {
  sw(ts::kCell, kMW);
  sw(kMW + kMenuStack, kRequester);
  sb(kMW + kMenuTop, 0);
  sb(kMW + kMenuSlide, 0);
  sh(kMW + kMenuWidth, 320);
  sh(kMW + kMenuHeight, 240);
  sh(kMW + kMenuStepX, 27);
  sh(kMW + kMenuStepY, 12);
  bool pushed = false;
  // The first input makes the request and pushes the card screen from a guest stack frame of its
  // own. v0 is set again afterwards because the calls inside overwrite it.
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
    if (card_on_top()) {
      // The count restarts at 0 when the state changes, so the first button comes in the fifteenth
      // frame of a state. If the state then stays, the count goes on, and further buttons follow
      // every second frame.
      stood = state() == last_state ? stood + 1 : 0;
      last_state = state();
      auto it = script.find(state());
      if (!rest && stood >= 14 && it != script.end() && !it->second.empty()) {
        next = it->second.front();
        it->second.pop_front();
      }
      rest = next != 0;
    }
    frame_begins();
    guest_call(tamain_80035ab8);
    if (lw(kMW + kMenuStack + 4 * lbu(kMW + kMenuTop)) == kCardScreen)
      guest_call(tamain_8003f66c, {draw_entry(), 0, 0, 0, 255});
    run_vblanks(1);
    frame_ends();
    // Without `pushed` the loop could end before the request, since the requester is on top from
    // the start. A run that never ends gives 2000, which callers can test for.
    if (done ? done() : pushed && lbu(kMW + kMenuTop) == 0 && lbu(kMW + kMenuSlide) == 0) break;
  }
  return frame;
}

uint32_t CardManagerRun::card_file(uint32_t name, uint32_t blocks) {
  // Clearing the buffer first keeps bytes of an earlier read from passing as this file's.
  for (uint32_t i = 0; i < blocks * 8192; i += 4) sw(kReadBack + i, 0);
  return guest_call(tamain_8007b474, {0, name, kReadBack, blocks}).v0;
}

uint32_t CardManagerRun::listed_bytes(const std::string& name) {
  // The list starts 0x10000 bytes up, beyond a file of up to 8 blocks. Its entries are 40 bytes
  // each, with the name first and the size at 24; a name not listed gives 0.
  const uint32_t list = kReadBack + 0x10000;
  const uint32_t n = guest_call(tamain_8007b060, {list}).v0;
  for (uint32_t i = 0; i < n; ++i)
    if (get_str(list + 40 * i) == name) return lw(list + 40 * i + 24);
  return 0;
}
