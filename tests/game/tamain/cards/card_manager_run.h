// tamain's card manager run frame by frame through the real card library on
// the run time's card image, for the end-to-end tests of the card screens:
// the card screen pushed by a requesting screen of the test's and run by the
// menu framework's logic step once a frame, its dialog drawn each frame,
// vertical blanks between the frames and inside the card waits, and the
// controller record written from a script that presses a button when the
// manager asks for one. The manager's tables, the file list's case tables,
// the icons and the car are synthetic. What draws the screens is each
// test's: the routines as they are, or its recorders in their slots.
#pragma once

#include "tests/game/tamain/cards/card_tamain_kit.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cardrun {

constexpr uint32_t kWork = 0x801f200c, kBuffer = 0x801d300c, kBufferBytes = 0x1F000;
constexpr uint32_t kCardScreen = 0x800922b4, kWatchScreen = 0x80092f98;
constexpr uint32_t kSettingsName = 0x8008d3b0, kSettingsTitle = 0x8008d3c0;
constexpr uint32_t kIndexName = 0x8008d3e0, kIndexTitle = 0x8008d3f0;
constexpr uint32_t kCarCell = 0x800bea94, kCar = 0x800bb7c0;
constexpr uint32_t kRec1 = 0x800cb910, kRecBytes = 9044;
constexpr uint32_t kKeepAlive = 0x8003a2cc;
// The test's own places: the requesting screen and its routines, the
// pushed watch screen's init, the requester's drawing, a read-back buffer,
// the ordering-table entry the dialog draws into.
constexpr uint32_t kRequester = 0x80120000, kRequesterInput = 0x80005000, kRequesterDrawing = 0x80005010;
constexpr uint32_t kWatchInit = 0x80005020, kIdleAt = 0x80005030;
constexpr uint32_t kReadBack = 0x80140000;
constexpr uint32_t kEntry = 0x80001000;

constexpr uint32_t kCross = 0x4000, kRight = 0x0020, kDown = 0x0040, kFinish = 0x0008;

// The manager's states a script answers, button by button.
using Script = std::map<int, std::deque<uint32_t>>;

}  // namespace cardrun

class CardManagerRun : public TamainCardTest {
 protected:
  bool as_main() const override { return true; }
  void SetUp() override;

  // A controller word this frame: the buttons, pressed and held.
  void pad(uint32_t buttons);
  int32_t state() const;
  // The card screen is on top of the stack and not sliding.
  bool card_on_top() const;

  // One request: the requester's first input calls `request` and pushes
  // the card screen; then frames run until the requester is on top again
  // or `done` says so. The script answers a state with its next button
  // once the state has stood 14 frames (a question takes 12 to settle),
  // with a frame without a button between two presses. Gives the frames run.
  int run(const std::function<void(CPU*)>& request, cardrun::Script script,
          const std::function<bool()>& done = nullptr);
  // Before each frame's logic step, and after its vertical blank.
  virtual void frame_begins() {}
  virtual void frame_ends() {}
  // The ordering-table entry the dialog draws into.
  virtual uint32_t draw_entry() const { return cardrun::kEntry; }

  // The file on the card: its bytes and its directory size.
  uint32_t card_file(uint32_t name, uint32_t blocks);
  uint32_t listed_bytes(const std::string& name);

  // The requester's idle routine and drawing; the menu sound effects and
  // the library's notes silent; every stored setting fits the car.
  std::optional<StandIn> idle_, drawing_at_, effect_, note_, fits_;
};
