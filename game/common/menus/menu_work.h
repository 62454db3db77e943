// MenuWork: the state of a menu screen run (the screen stack, both
// controllers, the slide between screens), reached through the executable's
// current-menu cell; and ScreenDescriptor, the static record in the
// executable's data that names a screen's four handlers.
#pragma once

#include <cstdint>

// MenuWork.
constexpr uint32_t kMenuInputLive = 0;          // byte: the top screen may act on input
constexpr uint32_t kMenuInputLive2 = 1;         // byte: written with the same value
constexpr uint32_t kMenuPad1 = 2, kMenuPad2 = 76;  // controller records (PadInput) of ports 1 and 2
constexpr uint32_t kMenuBuffer1 = 152, kMenuBuffer2 = 156;  // their receive buffers' addresses
constexpr uint32_t kMenuLayer = 160;            // the menu's ordering-table segment (OrderSegment)
constexpr uint32_t kMenuLayerKey = 168;         // its depth key
constexpr uint32_t kMenuLayerEntries = 172;     // entries it asks for
constexpr uint32_t kMenuLayerDrawn = 184;       // its first entry in the buffer being built
constexpr uint32_t kMenuLeaving = 188;          // ScreenDescriptor being left during a slide
constexpr uint32_t kMenuStack = 192;            // 16 ScreenDescriptor addresses, entry 0 the root
constexpr uint32_t kMenuStackEntries = 16;
constexpr uint32_t kMenuTop = 256;              // signed byte: index of the top entry
constexpr uint32_t kMenuEndRun = 257;           // byte: non-zero ends the run at the exit test
constexpr uint32_t kMenuFrameStyle = 258;       // byte: 4 each frame unless a screen sets another
constexpr uint32_t kMenuSlide = 259;            // signed byte: kSlide... below
constexpr uint32_t kMenuSlideX = 262, kMenuSlideY = 264;  // signed 16-bit slide positions
constexpr uint32_t kMenuWidth = 266, kMenuHeight = 268;   // signed 16-bit slide distances
constexpr uint32_t kMenuStepX = 270, kMenuStepY = 272;    // signed 16-bit steps per frame
constexpr uint32_t kMenuTitleStyle = 274;       // byte: 0 bottom bar with big-text title, else centred

// Slide states: the horizontal slides of a screen replaced in place, the
// vertical ones of a pop and of a push.
constexpr int32_t kSlideNone = 0, kSlideSide1 = 1, kSlideSide2 = 2, kSlideBack = 3, kSlidePush = 4;

// ScreenDescriptor (28 bytes; related screens lie 28 bytes apart).
constexpr uint32_t kScreenFlags = 0;       // signed byte: 1 lets start end the run from this screen
constexpr uint32_t kScreenPlace = 1;       // signed byte: title placement
constexpr uint32_t kScreenTitle = 4;       // title string; 0: no title, bar or own drawing
constexpr uint32_t kScreenInput = 8;       // v0 = the stack action
constexpr uint32_t kScreenDraw = 12;       // (entry, x, y, pass-on word, brightness)
constexpr uint32_t kScreenInit = 16;
constexpr uint32_t kScreenResume = 20;
constexpr uint32_t kScreenColour = 24;     // byte: palette index of the title bar
constexpr uint32_t kScreenSize = 28;
constexpr uint32_t kScreenStartExits = 1;  // the flag value that lets start end the run

// What an input handler returns: an index into the executable's action table.
constexpr uint32_t kActionCount = 8;

// taos's instance and its current-menu cell.
constexpr uint32_t kCurrentMenuWork = 0x80078638;
constexpr uint32_t kTaosMenuWork = 0x80078640;
