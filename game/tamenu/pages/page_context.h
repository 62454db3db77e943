// PageContext: the state of the page on screen (228 bytes), which the page
// interpreter fills while it runs a page script, the element renderers read
// and change while they draw, and the screens read the link under the
// pointer from. Its +0x48 is kPageContextStarted of the screen
// step's cells.
#pragma once

#include "game/tamenu/program/screens.h"
#include "runtime/guest.h"

#include <cstdint>

constexpr uint32_t kPageContext = 0x800a7a60;
constexpr uint32_t kPageContextBytes = 228;

constexpr uint32_t kPcElements = 0x00;     // word: the element list record (8 bytes, kept from page to page)
constexpr uint32_t kPcPenX = 0x04;         // int16
constexpr uint32_t kPcPenY = 0x06;         // int16
constexpr uint32_t kPcRowX = 0x08;         // int16: where the table row being drawn starts
constexpr uint32_t kPcRowY = 0x0a;         // int16
constexpr uint32_t kPcFlags = 0x0c;        // word: page flags (below)
constexpr uint32_t kPcColourB3 = 0x20;     // the page-settings record's bit-3 colour
constexpr uint32_t kPcLinkColour = 0x24;
constexpr uint32_t kPcColourB5 = 0x28;     // the page-settings record's bit-5 colour
constexpr uint32_t kPcTextColour = 0x2c;
constexpr uint32_t kPcCurrentColour = 0x30;
constexpr uint32_t kPcBackColour = 0x34;
constexpr uint32_t kPcBoxFirst = 0x38;     // LinkBoxes, linked through their +4
constexpr uint32_t kPcBoxLast = 0x3c;
constexpr uint32_t kPcMapFirst = 0x40;     // ImageMaps, linked through their +0
constexpr uint32_t kPcMapLast = 0x44;
constexpr uint32_t kPcTargetsBuilt = 0x48;  // = kPageContextStarted
constexpr uint32_t kPcAdvance = 0x4c;      // int16: width of a two-byte character
constexpr uint32_t kPcCharHeight = 0x4e;
constexpr uint32_t kPcLineGap = 0x50;
constexpr uint32_t kPcLeft = 0x54;         // int16 margins of the text area
constexpr uint32_t kPcRight = 0x56;
constexpr uint32_t kPcTop = 0x58;
constexpr uint32_t kPcBottom = 0x5a;
constexpr uint32_t kPcTextSetting = 0x5c;  // word: the two-byte text routine's setting
constexpr uint32_t kPcSlant = kPcTextSetting;  // the same word: pixels a slanted glyph's top moves right
constexpr uint32_t kPcDeferred = 0x68;     // word: node of the deferred background while a script runs
constexpr uint32_t kPcPrevElement = 0x6c;  // word: the element drawn before the current one, 0 none
constexpr uint32_t kPcLastPicture = 0x70;  // word: the last picture element laid out
constexpr uint32_t kPcPenArea = 0x74;      // word: x, y just past the last picture (two int16)
constexpr uint32_t kPcPictureBottom = kPcPenArea + 2;
constexpr uint32_t kPcTable = 0x9c;        // word: node of the table being built
constexpr uint32_t kPcCell = 0xa0;         // word: the current TableCell
constexpr uint32_t kPcRowCells = 0xac;     // int16: cells counted in the current row
constexpr uint32_t kPcRows = 0xae;         // int16: rows of the current table

static_assert(kPageContext + kPcTargetsBuilt == kPageContextStarted);

// Page flags (+0x0c).
constexpr uint32_t kPageLineStart = 0x1;      // set by the inline records below
constexpr uint32_t kPageFloating = 0xc0;      // a floating picture holds the margins in
constexpr uint32_t kPageLinkOpen = 0x100;
constexpr uint32_t kPageTableOpen = 0x200;    // flow elements go to the current cell
constexpr uint32_t kPageCaptionOpen = 0x400;  // text records fill the table's caption
constexpr uint32_t kPageNextBorder = 0x800;   // the next table gets a border
constexpr uint32_t kPageMapOpen = 0x1000;
constexpr uint32_t kPageStyleA = 0x10000;     // set and cleared by inline records
constexpr uint32_t kPageSlanted = 0x20000;    // page text drawn with its top moved right
constexpr uint32_t kPageStyleB = 0x40000;

// The layout settings the page defaults take the text area from (int16 each:
// left, right, top, bottom), and the defaults of the rule and table records.
constexpr uint32_t kLayoutTextArea = 0x800a7628;
constexpr uint32_t kDefaultRuleSize = 0x800a764c;
constexpr uint32_t kDefaultTableValues = 0x800a764e;  // three int16: table values 1 to 3

// The character sizes (int16 width, height) the size records load: pairs 4
// bytes apart from 0x800a7630, and the pair the size's end record brings back.
constexpr uint32_t kLayoutCharSizes = 0x800a7630;
constexpr uint32_t kSavedCharSize = 0x8009ad24;

// The page picture's size (int16 width, height) and the two placement words
// the full-screen picture loader takes.
constexpr uint32_t kPagePictureSize = 0x800a7620;
constexpr uint32_t kFullPicturePalette = 0x800a767c;
constexpr uint32_t kFullPicturePlace = 0x800a7678;

// The background descriptor's timed and shown bytes, the page timer's start
// value, its fired flags and the title page's idle count (ScreenRecord +18).
constexpr uint32_t kBackgroundTimed = 0x800a7bf0;
constexpr uint32_t kBackgroundShown = 0x800a7bf1;
constexpr uint32_t kPageTimerStart = 0x800a7610;
constexpr uint32_t kPageTimerFired = 0x800a7c18;   // byte
constexpr uint32_t kPageTimerFired2 = 0x800a7c19;  // byte
constexpr uint32_t kTitlePageId = 655;
constexpr uint32_t kCarTradePageId = 7;  // keeps the car lists of the page before
constexpr uint32_t kPageHoldOffFrames = 4;

namespace pages {

// A failed heap allocation while a page is being made: logged, and the rest
// of the page's records are not run.
void no_room(const char* what, uint32_t bytes);
bool out_of_room();
void clear_no_room();

}  // namespace pages
