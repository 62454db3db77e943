// taos's title screen, which is its main menu too: a 640 x 480 background of
// twelve tiles in 24-bit colour and four items in a two-by-two grid, each
// with a normal and an alternate picture kept in RAM and uploaded over the
// background every frame. The cursor item blinks; 1,800 frames without a
// new press end the title for a demo replay or the start-up movie.
#include "game/hooks/title.h"
#include "game/common/sdk/sys/display_state.h"
#include "game/common/engine/files_lib.h"
#include "game/common/engine/frame_lib.h"
#include "game/common/engine/handover.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/common/sdk/pad/pad_module.h"
#include "game/common/engine/prim_buffer.h"
#include "game/common/support/retry_limit.h"
#include "game/common/engine/scene_record.h"
#include "game/taos/course_choice.h"  // taos's HandoverRecord
#include "runtime/guest.h"
#include "runtime/hooks.h"
#include "runtime/log.h"

namespace {

// The title's state.
constexpr uint32_t kBlink = 0x8004dac8;   // word: 0 .. 11
constexpr uint32_t kCursor = 0x8004dacc;  // word: item 0 .. 3, bit 0 the column, bit 1 the row
constexpr uint32_t kIdleLeft = 0x8004dad0;    // word: frames left without a new press
constexpr uint32_t kDone = 0x8004dad4;    // word: 1 ends the title
constexpr uint32_t kIdleFrames = 1800;
constexpr uint32_t kBlinkPeriod = 12;     // frames 0 .. 4 alternate, 5 .. 11 normal
constexpr uint32_t kBlinkAlternate = 4;

// The executable's data.
constexpr uint32_t kItemRects = 0x8004daa8;     // 4 x (x, y, width, height), 16-bit
constexpr uint32_t kAltPictures = 0x8004da78;   // archive entry by 12 x item + entry mode
constexpr uint32_t kNormalPictures = 0x8004da7e;
constexpr uint32_t kPictureRow = 12;
constexpr uint32_t kArchiveName = 0x8004b448;
constexpr uint32_t kItems = 4;

// RAM.
constexpr uint32_t kItemBuffers = 0x8008d02c;  // buffer i: item i's alternate, i + 4 its normal picture
constexpr uint32_t kItemBytes = 27840;
constexpr uint32_t kArchive = 0x800cd02c;
constexpr uint32_t kLayer = 0x80076070;        // DrawLayer
constexpr uint32_t kLayerPriority = 8, kLayerEntries = 12;

// The background: twelve 160 x 160 tiles, four a row, 240 VRAM units wide.
constexpr uint32_t kTiles = 12, kTileSize = 160, kTileUnits = 240;
constexpr uint32_t kItemWidth = 224, kItemHeight = 40;

// The screen.
constexpr uint32_t kTitleMode = 22;
constexpr uint32_t kDisplayRam = 0x8015f02c, kDrawRam = 0x8016402c, kDisplayRamBytes = 5120;
constexpr uint32_t kPrimA = 0x8016902c, kPrimB = 0x8017902c, kPrimBytes = 0x10000;

// Buttons, as the pad record holds them.
constexpr uint32_t kUp = 0x0010, kRight = 0x0020, kDown = 0x0040, kLeft = 0x0080;
constexpr uint32_t kDirections = kUp | kRight | kDown | kLeft;
constexpr uint32_t kConfirm = 0x0008 | 0x2000 | 0x4000;  // Start, Circle, Cross
constexpr uint32_t kMoveEffect = 0, kChooseEffect = 4;
constexpr uint8_t kRepeatDelayFrames = 30, kRepeatPeriodFrames = 10;

// The rectangle's four halfwords at r.
void put_rect(uint32_t r, uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
  sh(r, x);
  sh(r + 2, y);
  sh(r + 4, w);
  sh(r + 6, h);
}

// Decodes archive entry n into the VRAM rectangle at r.
void decode_entry(CPU* cpu, uint32_t archive, uint32_t n, uint32_t r, uint32_t ra) {
  uint32_t picture = archive + lw(archive + kArcEntries + kArcEntryBytes * n + kArcEntryOffset);
  CALL_RA(taos_800110d4, ra, picture, r);
}

// Reads the item rectangle at `item` back from VRAM into buffer k.
void keep_item(CPU* cpu, uint32_t item, uint32_t k, uint32_t ra) {
  CALL_RA(taos_80046950, ra, item, kItemBuffers + kItemBytes * k);
  CALL_RA(taos_80046644, ra + 8, 0u);
}

}  // namespace

// the title's load: the picture archive, the background tiles decoded into
// VRAM and each item's two pictures, decoded in turn at its place and kept in
// RAM; the entry mode picks the pictures' column
void taos_800111c4(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 32, .ra_at = 24}> f(cpu);
  const uint32_t rect = f.sp() + 16;
  const uint32_t archive = CALL_RA(taos_80029de0, 0x800111e8, kArchiveName, kArchive, 0u, 0u);
  if (archive == 0) {
    // The load gives 0 only for a file the disc lacks; the game would go on
    // decoding whatever lies at address 0.
    rt_fatal("title: the picture archive \"%s\" is not on the disc", guest_file_name(kArchiveName).c_str());
  }
  for (uint32_t k = 0; k < kTiles; ++k) {
    put_rect(rect, (k & 3) * kTileUnits, ((k >> 2) & 3) * kTileSize, kTileSize, kTileSize);
    decode_entry(cpu, archive, k, rect, 0x80011234);
    loop_edge(cpu, 14, 0x800111f4);
  }
  const uint32_t m = lbu(kTaosHandover + kHandoverEntryMode);
  for (uint32_t i = 0; i < kItems; ++i) {
    const uint32_t item = kItemRects + 8 * i;
    put_rect(rect, lh(item), lh(item + 2), kItemWidth, kItemHeight);
    decode_entry(cpu, archive, lbu(kNormalPictures + kPictureRow * i + m), rect, 0x800112c8);
    keep_item(cpu, item, i + kItems, 0x800112d8);
    decode_entry(cpu, archive, lbu(kAltPictures + kPictureRow * i + m), rect, 0x80011314);
    keep_item(cpu, item, i, 0x80011324);
    loop_edge(cpu, 30, 0x80011268);
  }
  f.leave();
}

// uploads the four item pictures: item i's normal picture where bit i of a0
// is set, its alternate picture elsewhere, each transfer finished before the
// next
void taos_800113f8(CPU* cpu) {
  charge(cpu, 10);
  GuestFrame<{.size = 32, .ra_at = 24, .s_at = 16, .s_count = 2}> f(cpu);
  const uint32_t mask = cpu->s(0) = cpu->a0();
  for (uint32_t i = 0; i < kItems; ++i) {
    cpu->s(1) = i;
    const uint32_t k = i + kItems * ((mask >> i) & 1);
    CALL_RA(taos_800468f0, 0x80011444, kItemRects + 8 * i, kItemBuffers + kItemBytes * k);
    CALL_RA(taos_80046644, 0x8001144c, 0u);
    loop_edge(cpu, 12, 0x80011418);
  }
  f.leave();
}

// the title's draw: every item in its normal picture but the cursor's, which
// shows its alternate picture for five frames of every twelve
void taos_80011494(CPU* cpu) {
  charge(cpu, 14);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  const uint32_t bit = 1u << (lw(kCursor) & 31);
  uint32_t mask = 0xF & ~bit;
  if (int32_t(lw(kBlink)) > int32_t(kBlinkAlternate)) mask |= bit;
  CALL_RA(taos_800113f8, 0x800114cc, mask);
  f.leave();
}

// the title's input, once a frame: the blink stepped, one direction moves the
// cursor across or down the grid, a confirm alone chooses, and the idle count
// runs out after 1,800 frames without a new press
void taos_800114dc_orig(CPU* cpu) {
  charge(cpu, 30);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_8003acc8, 0x800114ec);
  uint32_t blink = lw(kBlink) + 1;
  sw(kBlink, int32_t(blink) >= int32_t(kBlinkPeriod) ? 0 : blink);
  const uint32_t pad = CALL_RA(taos_800105d0, 0x80011514);
  const uint32_t pressed = lhu(pad + kPadPressed);
  if (pressed != 0) sw(kIdleLeft, kIdleFrames);
  switch (pressed & kDirections) {
    case kRight:
    case kLeft:
      CALL_RA(taos_80010fd8, 0x80011560, kMoveEffect);
      sw(kCursor, lw(kCursor) ^ 1);
      break;
    case kUp:
    case kDown:
      CALL_RA(taos_80010fd8, 0x80011584, kMoveEffect);
      sw(kCursor, lw(kCursor) ^ 2);
      break;
    case 0:
      if (pressed & kConfirm) {
        sw(kDone, 1);
        CALL_RA(taos_80010fd8, 0x800115c4, kChooseEffect);
        CALL_RA(taos_800113f8, 0x800115d4, 1u << (lw(kCursor) & 31));
      }
      break;
    default:  // two directions at once
      break;
  }
  const uint32_t idle = lw(kIdleLeft) - 1;
  sw(kIdleLeft, idle);
  if (idle == 0) {
    CALL_RA(taos_800113f8, 0x80011614, 0u);
    sw(kDone, 1);
  }
  f.leave();
}

// the title's input entry: the HD front end's hook around it unless a
// preservation mode runs the game's own
void taos_800114dc(CPU* cpu) {
  hook_stub(cpu, hook_title_input, TA_SLOT(taos_800114dc_orig), HookGate::kOffInBothModes);
}

// the title's exit test: v0 = the done flag
void taos_80011634(CPU* cpu) {
  charge(cpu, 3);
  ret(cpu, lw(kDone));
}

// the title and main menu: the screen set up, the pictures loaded and the
// title run until a choice (left in the cursor cell for the mode loop) or a
// time-out, which tries the next demo replay, then plays the start-up movie
// and shows the title again
void taos_80011644(CPU* cpu) {
  charge(cpu, 20);
  GuestFrame<{.size = 64, .ra_at = 56}> f(cpu);
  const uint32_t scene = f.sp() + 16;
  const uint32_t prim = kTaosFrameLib.prim_buffer;
  for (;;) {
    sb(kTaosPadModule.repeat_default + kRepeatDelay, kRepeatDelayFrames);
    sb(kTaosPadModule.repeat_default + kRepeatPeriod, kRepeatPeriodFrames);
    CALL_RA(taos_8002a114, 0x80011680, kDisplayRam, kDrawRam, kDisplayRamBytes);
    sw(prim + kPrimStarts, kPrimA);
    sw(prim + kPrimStarts + 4, kPrimB);
    sw(prim + kPrimSize, kPrimBytes);
    CALL_RA(taos_8002a15c, 0x800116ac, kTitleMode);
    CALL_RA(taos_80040ed8, 0x800116bc, scene, 0u, kSceneSize);
    sw(scene + kSceneLogic, 0x800114dc);
    sw(scene + kSceneExitTest, 0x80011634);
    sw(scene + kSceneDraw, 0x80011494);
    sw(kTaosFrameLib.display_state + kDisplayFramePeriod, 1);
    sw(kLayer + kLayerPriority, 0);
    sw(kLayer + kLayerEntries, 32);
    CALL_RA(taos_8002a3d0, 0x80011708, kLayer);
    CALL_RA(taos_8004a458, 0x80011710, 0u);
    CALL_RA(taos_8002a728, 0x80011718, 0u);
    CALL_RA(taos_800111c4, 0x80011720);
    CALL_RA(taos_800105a8, 0x80011728);
    sw(kCursor, 0);
    sw(kBlink, 0);
    sw(kIdleLeft, kIdleFrames);
    sw(kDone, 0);
    sb(kTaosHandover + kHandoverArcadeMode, 0);
    CALL_RA(taos_8002a4f0, 0x80011758, scene);
    if (lw(kIdleLeft) != 0) break;
    CALL_RA(taos_800104c0, 0x80011770);
    CALL_RA(taos_800109a0, 0x80011778);
    loop_edge(cpu, 40, 0x8001164c);
  }
  f.leave();
}
