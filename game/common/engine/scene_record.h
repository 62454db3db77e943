// SceneRecord, a screen's description for the frame-loop runner (40 bytes,
// any address; the runner only reads it): nine routine addresses, 0 for none,
// and three flag bytes read afresh each time they are tested. FrameLoopState,
// the runner's own four words.
#pragma once

#include <cstdint>

// SceneRecord: the routines, in the order a frame calls them.
constexpr uint32_t kSceneVblank = 0;       // every vertical blank (0: the empty routine)
constexpr uint32_t kSceneFrameStart = 4;
constexpr uint32_t kSceneLogic = 8;
constexpr uint32_t kSceneExitTest = 12;    // v0 non-zero ends the run with that value
constexpr uint32_t kSceneDraw = 16;        // a0 = 0
constexpr uint32_t kSceneAfterSync = 20;
constexpr uint32_t kSceneIdle = 24;        // while the extra wait waits
constexpr uint32_t kSceneBeforeSwap = 28;
constexpr uint32_t kSceneFrameEnd = 32;
// Flag bytes.
constexpr uint32_t kSceneNoSync = 36;      // no drawing sync; a drawing reset after the wait
constexpr uint32_t kSceneExtraWait = 37;   // one more vertical blank after the frame wait
constexpr uint32_t kSceneOwnBuffers = 38;  // the scene prepares and draws its buffers itself
constexpr uint32_t kSceneSize = 40;

// FrameLoopState (16 bytes), written by the runner and its handler only.
constexpr uint32_t kLoopVblankFn = 0;      // what the handler calls
constexpr uint32_t kLoopVblankTotal = 4;   // vertical blanks since the run started
constexpr uint32_t kLoopScene = 8;         // the SceneRecord being run
constexpr uint32_t kLoopFrameVblanks = 12; // signed: vertical blanks since the last reset
