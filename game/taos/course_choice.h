// taos's course choice: the arcade choice bytes the screens leave in
// MenuWork, the sprite descriptors the menus draw, the course lists and the
// cells the course screen, its preview and the mode-6 screen share.
#pragma once

#include <cstdint>

// HandoverRecord (taos's) and its mode byte.
constexpr uint32_t kTaosHandover = 0x8007ac50;
constexpr uint32_t kTaosHandoverMode = 0x8007ac8d;  // 6 = started from boot
constexpr uint32_t kTaosProgress = 0x80081788;      // four bytes a course, three marks

// MenuWork's outcome and arcade choice bytes (taos's MenuWork at 0x80078640).
constexpr uint32_t kOutcome = 0x80078880;       // 1 course chosen, 2 mode-6 launch
constexpr uint32_t kArcadeMode = 0x80078881;    // 0, 1, 2 or 6
constexpr uint32_t kDifficulty = 0x80078882;
constexpr uint32_t kChoiceMaker = 0x80078883;   // + player slot, as the next four
constexpr uint32_t kChoiceCar = 0x80078885;
constexpr uint32_t kChoiceColour = 0x80078887;
constexpr uint32_t kChoiceStyle = 0x80078889;
constexpr uint32_t kChoiceGearbox = 0x8007888b;
constexpr uint32_t kChoiceCourse = 0x8007888d;  // signed: the course list's item
constexpr uint8_t kModeTwoPlayer = 2, kModeBonus = 6;

// Sprite descriptor (16 bytes, the menu sprite routine's).
constexpr uint32_t kSprPage = 0;      // 16 bits: VRAM x / 64 in bits 0-3, y / 256 in bit 4
constexpr uint32_t kSprU = 4, kSprV = 5;
constexpr uint32_t kSprClut = 6;      // 16 bits: y * 64 + x / 16 of the colour table
constexpr uint32_t kSprWidth = 8, kSprHeight = 10;  // 16 bits each, repeated at +12, +14
constexpr uint32_t kSprBytes = 16;

constexpr uint32_t clut_id(uint32_t x, uint32_t y) { return y * 64 + x / 16; }
constexpr uint32_t vram_pos(uint32_t x, uint32_t y) { return y * 65536 + x; }

// The course screen.
constexpr uint32_t kCourseScreen = 0x8004e464;     // ScreenDescriptor
constexpr uint32_t kCourseTitleColour = 0x8004e47c;
constexpr uint32_t kClosingScreen = 0x8004ddfc;
constexpr uint32_t kPictureArchiveCell = 0x80078890;  // word: the picture archive in RAM
constexpr uint32_t kFreeSlot0Cell = 0x80078794, kFreeSlot1Cell = 0x80078790;
constexpr uint32_t kRingTable = 0x800792f0;        // four ring-buffer addresses
constexpr uint32_t kFrameBuffersCell = 0x8007930c, kWorkBuffersCell = 0x80079304;
constexpr uint32_t kModeBlock = 0x80078940;        // the mode text block

// One of the two course lists (arcade modes 0-2, and mode 6).
struct CourseList {
  uint32_t list;          // SelectList
  uint32_t picture_base;  // picture-archive entry of item 0
  uint32_t clips;         // byte a item: its preview clip
  uint32_t names;         // word a item: the card's course name
  uint32_t files;         // word a item: the course's file name
  uint32_t sprites;       // sprite descriptor a item
};
constexpr CourseList kCourses = {0x8004e2c4, 36, 0x8004e23c, 0x8004e244, 0x8004dc34, 0x80078800};
constexpr CourseList kBonusCourses = {0x8004e308, 44, 0x8004e2d4, 0x8004e2d8, 0x8004dc58, 0x800787a0};

// Front-end sound effects.
constexpr uint32_t kFeStep = 0, kFeBack = 2, kFeConfirm = 4;
