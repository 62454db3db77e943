// PageConfig: the page engine's configuration record (532 bytes at
// 0x800a7610), filled once by the screen-system set-up; the DrawBuffers and
// the three DrawLayers the set-up makes for the screens' drawing.
#pragma once

#include <cstdint>

constexpr uint32_t kPageConfig = 0x800a7610;
constexpr uint32_t kPageConfigBytes = 532;
constexpr uint32_t kPcfgOtEntries = 4;      // int16: entries of each ordering table
constexpr uint32_t kPcfgPrimWords = 8;      // int32: words of each primitive buffer
constexpr uint32_t kPcfgBarSize = 20;       // int16 width, height of the second screen rectangle
constexpr uint32_t kPcfgCharSize = 32;      // int16 width, height, line gap
constexpr uint32_t kPcfgContextWord = 38;   // int16, to PageContext +0x5c
constexpr uint32_t kPcfgPointerArea = 68;   // int16 width, height before the 32-pixel reduction
constexpr uint32_t kPcfgPictureArea = 124;  // int16 x, y, width, height
constexpr uint32_t kPcfgNames = 148;        // 16 name slots of 24 bytes
constexpr uint32_t kPcfgNameBytes = 24, kPcfgNameSlots = 16;

// DrawBuffers: the ordering tables' entry count and the two tables, the
// primitive buffers' word count and the two buffers.
constexpr uint32_t kDrawBuffers = 0x80082498;
constexpr uint32_t kDbOtEntries = 0, kDbOtA = 4, kDbOtB = 8;
constexpr uint32_t kDbPrimWords = 12, kDbPrimA = 16, kDbPrimB = 20;

// DrawLayer: 28 bytes each, the rest the 2D library's.
constexpr uint32_t kDrawLayers = 0x80082444, kDrawLayerBytes = 28, kDrawLayerCount = 3;
constexpr uint32_t kDlPriority = 8, kDlEntries = 12;
