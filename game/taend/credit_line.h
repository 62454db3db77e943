// The credits: the table of taend's data the list is built from, the
// CreditLine records built once from it, and the roll's state cells.
#pragma once

#include <cstdint>

// The credits table (taend's data): an entry count, then 8-byte entries.
constexpr uint32_t kCreditEntryCount = 0x80026810;
constexpr uint32_t kCreditEntries = 0x80025d58;
constexpr uint32_t kCreditEntryKind = 0;  // word: 0-7 a line, 8 a gap, 9 the end
constexpr uint32_t kCreditEntryText = 4;  // word: the line's text
constexpr uint32_t kCreditEntryBytes = 8;
constexpr uint32_t kCreditKindGap = 8, kCreditKindEnd = 9;

// CreditLine (32 bytes, line n at kCreditLines + 32 n).
constexpr uint32_t kCreditLines = 0x80043458;
constexpr uint32_t kLineKind = 0;
constexpr uint32_t kLineX = 4;
constexpr uint32_t kLineY = 8;       // layout y of the line's top
constexpr uint32_t kLineWidth = 12;
constexpr uint32_t kLineBox = 16;    // erase-box height
constexpr uint32_t kLineChars = 20;  // characters that are not a space
constexpr uint32_t kLineSize = 24;   // font size
constexpr uint32_t kLineText = 28;
constexpr uint32_t kLineBytes = 32;
// The records end where the roll's cells begin: 343 fit.
constexpr uint32_t kCreditLinesEnd = 0x80045f38;
constexpr uint32_t kCreditLinesMax = (kCreditLinesEnd - kCreditLines) / kLineBytes;

// The list and the roll.
constexpr uint32_t kCreditLineCount = 0x80026814;  // L
constexpr uint32_t kCreditHeight = 0x80026818;     // Y: the layout's height
constexpr uint32_t kCreditFirst = 0x80045f38;      // first line not scrolled far off the top
constexpr uint32_t kCreditScroll = 0x80045f3c;
constexpr uint32_t kCreditHold = 0x80045f40;       // frames
constexpr uint32_t kCreditDrawn = 0x80045f44;      // non-space characters drawn this frame
constexpr uint32_t kCreditRoll = 0x80069ee8;       // 0 scrolling, 1 holding, 2 fading
constexpr uint32_t kCreditFade = 0x80069edc;       // 0 ... 300
constexpr uint32_t kCreditExit = 0x80025d40;       // the exit test's answer
