// Before the mode dispatch picks a runner: the heap report, the screen, the
// first picture of the race executable (the loading text for four frames),
// the sound output, the opponent list and the race parameters saved; then
// the defaults of a few race cells. With the font set-up every screen uses.
#include "game/common/engine/scene_record.h"
#include "game/tamain/race_cells.h"
#include "game/tamain/tamain_data.h"
#include "runtime/guest.h"

namespace {

// The heap report: its start and size words, and the executable's texts.
constexpr uint32_t kHeapStart = 0x800b1af0, kHeapSize = 0x800b1aec;
constexpr uint32_t kHeapFormat = 0x8008bc5c;
constexpr uint32_t kConstFormat = 0x8008bc88, kReportedConst = 0x28730;
constexpr uint32_t kHighText = 0x8008bc9c, kHeapHigh = 0x801eff00;
constexpr uint32_t kCareerFormat = 0x8008bcbc, kCareerBytes = 0x6ba8;  // the CareerState's size

constexpr uint32_t kScreenMode = 1;
constexpr uint32_t kFontPage = 5;

// The first display: four frames of the loading text, all on its own stack.
constexpr uint32_t kFirstFrames = 0x8008f8c4;  // word: frames still to show
constexpr uint32_t kFirstFrameCount = 4;
constexpr uint32_t kFirstLogic = 0x80028930, kFirstExitTest = 0x8002894c;
constexpr uint32_t kLoadingTextAt = 0x800288bc;
constexpr uint32_t kSceneAt = 16, kTable0At = 56, kTable1At = 184;
constexpr uint32_t kPrims0At = 312, kPrims1At = 8504, kPrimBytes = 8192;
constexpr uint32_t kTableEntries = 32;

}  // namespace

// the font set-up of the screens: the font file once, its text state
void tamain_80027258(CPU* cpu) {
  charge(cpu, 3);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL(tamain_8006ecec);
  f.leave();
}

// the defaults: the view record, the camera option when it reads 0, two
// vertical blanks a frame and two race bytes cleared
void tamain_80027278(CPU* cpu) {
  charge(cpu, 10);
  for (uint32_t i = 0; i < kViewRecordBytes; i += 4) sw(kViewRecord + i, lw(kViewDefaults + i));
  uint32_t camera = kTamainHandover + kHandoverCamera;
  if (lh(camera) == 0) sh(camera, kCameraDefault);
  sw(kFrameStep, 2);
  sb(kPitSwitch, 0);
  sb(kRaceLogicByte, 0);
}

// the mode set-up: the heap report, screen mode 1, the display on, the font,
// the first display, the music file, the sound output, the opponent list
// cleared and the race parameters saved
void tamain_80027300(CPU* cpu) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  uint32_t start = lw(kHeapStart), size = lw(kHeapSize);
  CALL_RA(tamain_8008b840, kCallRa, kHeapFormat, start, size, start + size);
  CALL_RA(tamain_8008b840, kCallRa, kConstFormat, kReportedConst);
  if (start + size > kHeapHigh) CALL_RA(tamain_8008b840, kCallRa, kHighText);
  CALL_RA(tamain_8008b840, kCallRa, kCareerFormat, kCareerBytes);
  CALL_RA(tamain_8006ed7c, kCallRa, kScreenMode);
  CALL_RA(tamain_8006ef94, kCallRa, 0u);
  CALL_RA(tamain_8008a970, kCallRa, 0u);
  CALL_RA(tamain_80027258, kCallRa, kFontPage);
  CALL(tamain_8002895c);
  CALL(tamain_8006efbc);
  CALL(tamain_80031d10);
  CALL(tamain_8001efac);
  CALL(tamain_8001f900);
  f.leave();
}

// the first display's logic: one frame fewer to show
void tamain_80028930(CPU* cpu) {
  charge(cpu, 4);
  sw(kFirstFrames, lw(kFirstFrames) - 1);
}

// the first display's exit test: 1 once every frame was shown
void tamain_8002894c(CPU* cpu) {
  charge(cpu, 4);
  ret(cpu, lw(kFirstFrames) == 0 ? 1 : 0);
}

// the first display: two small ordering tables and the primitive buffers on
// the stack, screen mode 1, one vertical blank a frame with a black clear,
// the display on, and the loading text drawn for four frames
void tamain_8002895c(CPU* cpu) {
  charge(cpu, 8);
  GuestFrame<{.size = 16704, .ra_at = 16696}> f(cpu);
  uint32_t sp = f.sp();
  CALL_RA(tamain_8006f058, kCallRa, sp + kTable0At, sp + kTable1At, kTableEntries);
  CALL_RA(tamain_8006f080, kCallRa, sp + kPrims0At, sp + kPrims1At, kPrimBytes);
  CALL_RA(tamain_8006ed7c, kCallRa, kScreenMode);
  uint32_t scene = sp + kSceneAt;
  CALL_RA(tamain_8007bc90, kCallRa, scene, 0u, kSceneSize);
  charge(cpu, 6);
  sw(scene + kSceneLogic, kFirstLogic);
  sw(scene + kSceneExitTest, kFirstExitTest);
  sw(scene + kSceneDraw, kLoadingTextAt);
  CALL_RA(tamain_8006f0a0, kCallRa, 1u);
  CALL_RA(tamain_8006f0b0, kCallRa, 1u, 0u, 0u, 0u);
  CALL_RA(tamain_8008a970, kCallRa, 0u);
  CALL_RA(tamain_8006ef94, kCallRa, 0u);
  CALL_RA(tamain_8008a970, kCallRa, 0u);
  CALL_RA(tamain_80027258, kCallRa, kFontPage);
  charge(cpu, 2);
  sw(kFirstFrames, kFirstFrameCount);
  CALL_RA(tamain_8006f154, kCallRa, scene);
  f.leave();
}
