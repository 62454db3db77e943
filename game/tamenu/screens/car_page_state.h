// CarPageState: the cells of a car's own description pages (page id 48),
// filled by their opener and read by the pages' handler; the three page
// names are built from the car's catalogue code.
#pragma once

#include <cstdint>

constexpr uint32_t kCarPageReturn = 0x8005897c;     // int16: page id (screen code) to go back to
constexpr uint32_t kCarPageMode = 0x8005897e;       // byte: the opener's third argument
constexpr uint32_t kCarPageRecord = 0x80058980;     // word: the GarageCarRecord shown
constexpr uint32_t kCarPageSaved = 0x8008e9a8;      // word: the handler to restore
constexpr uint32_t kCarPageMain = 0x8008e9b0;       // text: the main page's name
constexpr uint32_t kCarPageSecond = 0x800a7b90;     // text: the second page's name
constexpr uint32_t kCarPageThird = 0x8008e9f0;      // text: the third page's name
// The names' room: the main name runs up to the third (64 bytes); the third
// up to the notice page's saved handler; the second is given the same 64.
constexpr uint32_t kCarPageNameRoom = 64;
constexpr uint32_t kCarPageId = 48;
constexpr uint32_t kCarPageHandler = 0x800200e4;
