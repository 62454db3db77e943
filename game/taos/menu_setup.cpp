// taos's screen run set-up: the screen system's memory areas, the display
// and text state of a run and its SceneRecord with the menu frame routines,
// and the setters of the picture request.
#include "game/common/engine/scene_record.h"
#include "runtime/guest.h"

namespace {

constexpr uint32_t kPictureRequest = 0x8004dd29;

// The screen system's areas: the two-dimensional drawing area with its
// count, the two drawing buffers with their size.
constexpr uint32_t kDrawArea = 0x8015f02c, kDrawAreaEnd = 0x8016402c, kDrawAreaCount = 0x1400;
constexpr uint32_t kBufferCell0 = 0x8007a0e0, kBufferCell1 = 0x8007a0e4, kBufferSizeCell = 0x8007a0d0;
constexpr uint32_t kBuffer0 = 0x8016902c, kBuffer1 = 0x8017902c, kBufferSize = 0x10000;

// The controller module's repeat delay and period, the frame period.
constexpr uint32_t kRepeatDelayCell = 0x800737c4, kRepeatPeriodCell = 0x800737c5;
constexpr uint32_t kRepeatDelay = 30, kRepeatPeriod = 10;
constexpr uint32_t kFramePeriodCell = 0x8007a1f4;

constexpr uint32_t kScreenMode = 1, kFont = 5;

// The menu frame routines.
constexpr uint32_t kLogicAt = 0x80014414, kExitTestAt = 0x8001429c, kDrawAt = 0x80014134;
constexpr uint32_t kFrameEndAt = 0x800146b4;

}  // namespace

// the picture request: set
void taos_800148c8(CPU* cpu) {
  charge(cpu, 3);
  sb(kPictureRequest, 1);
}

// the picture request: cleared
void taos_800148d8(CPU* cpu) {
  charge(cpu, 2);
  sb(kPictureRequest, 0);
}

// the screen system's memory areas (the debug notes of each area are left
// out: nothing reads them)
void taos_80017d50(CPU* cpu) {
  charge(cpu, 16);
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  CALL_RA(taos_8002a114, kCallRa, kDrawArea, kDrawAreaEnd, kDrawAreaCount);
  sw(kBufferCell0, kBuffer0);
  sw(kBufferCell1, kBuffer1);
  sw(kBufferSizeCell, kBufferSize);
  f.leave();
}

// the screen set-up: the display, pads and text of a run, and the SceneRecord
// a0 with the four menu frame routines
void taos_80017e58(CPU* cpu) {
  charge(cpu, 30);
  uint32_t scene = cpu->a0();
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  CALL_RA(taos_80017d50, kCallRa);
  CALL_RA(taos_8002a15c, kCallRa, kScreenMode);
  sb(kRepeatDelayCell, kRepeatDelay);
  sb(kRepeatPeriodCell, kRepeatPeriod);
  sw(kFramePeriodCell, 1);
  CALL_RA(taos_8002a384, kCallRa, 1, 0, 0, 0);
  CALL_RA(taos_8002c240, kCallRa, kFont);
  CALL_RA(taos_80040ed8, kCallRa, scene, 0, kSceneSize);
  sw(scene + kSceneLogic, kLogicAt);
  sw(scene + kSceneExitTest, kExitTestAt);
  sw(scene + kSceneDraw, kDrawAt);
  sw(scene + kSceneFrameEnd, kFrameEndAt);
  f.leave();
}
