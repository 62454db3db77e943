// The career screens' turning car view: the cells of the view (the model
// loaded, the colour, the angles, the rectangle and the values handed to the
// model renderers), the model's file buffer and data area, the sixteen
// CarColourRecords the loader fills, the fields of the loaded model the draw
// reads and the executable's data it uses.
#pragma once

#include <cstdint>

// View cells.
constexpr uint32_t kViewModelIndex = 0x800586d4;  // int32: data-file index of the model loaded now
constexpr uint32_t kViewColour = 0x800586d8;      // int16: which CarColourRecord is drawn
constexpr uint32_t kViewTurn = 0x800586da;        // uint16: turn angle, 4,096 a turn
constexpr uint32_t kViewTilt = 0x800586dc;        // int16
constexpr uint32_t kViewDistance = 0x800586de;    // int16: projection distance
constexpr uint32_t kViewReady = 0x800586e0;       // byte: nothing is drawn while 0
constexpr uint32_t kViewShade = 0x800586e4;       // word: the renderers' damping (a car's dirt)
constexpr uint32_t kViewRect = 0x8008e98c;        // int16 x, y, width, height
constexpr uint32_t kViewRectSize = 0x8008e990;    // the width and height word
constexpr uint32_t kViewMask = 0x8008e994;        // word: the renderers' packet mask

// What a model load sets.
constexpr uint32_t kViewLoadDistance = 900;
constexpr uint32_t kViewLoadTurn = 65436;  // -100
constexpr uint32_t kViewLoadMask = 0x10000000;

// The model load's memory.
constexpr uint32_t kViewFileBuffer = 0x800824cc;  // the model file's first 16 KB
constexpr uint32_t kViewFileBytes = 0x4000;
constexpr uint32_t kViewModelArea = 0x800864cc;  // 32 KB of model data

// CarColourRecord (76 bytes), sixteen from 0x8008e4cc; the rest of each
// record is the loader's.
constexpr uint32_t kCarColours = 0x8008e4cc;
constexpr uint32_t kCarColourCount = 16;
constexpr uint32_t kCarColourBytes = 76;
constexpr uint32_t kColourModelIndex = 0;  // int16: the model's data-file index
constexpr uint32_t kColourNumber = 2;      // byte: 0-15
constexpr uint32_t kColourPalette = 4;     // uint16: handed to the renderers
constexpr uint32_t kColourPage = 6;        // uint16: handed to the renderers
constexpr uint32_t kColourModel = 8;       // word (first record only): the loaded model
inline uint32_t car_colour(uint32_t c) { return kCarColours + kCarColourBytes * c; }

// The loaded model, as the draw reads it: its floor height pair (their
// difference, in 16ths, lifts the body), the polygon renderer's argument and
// the part list of the model draw.
constexpr uint32_t kModelFloorLow = 18;   // int16
constexpr uint32_t kModelFloorHigh = 50;  // int16
constexpr uint32_t kModelPolygons = 56;   // word
constexpr uint32_t kModelParts = 60;

// The executable's data: the ordering-table cell, the orientation's second
// record (the sine table is game/tamenu/tamenu_data.h's).
constexpr uint32_t kViewOtCell = 0x80082478;
constexpr uint32_t kViewOrientRecord = 0x80071260;
