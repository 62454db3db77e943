// A planted career state for the simulation home, shared by its picture
// tests and its benchmark (all synthetic): the town page's sixteen places
// on a 4 x 4 grid, the pointer on the map between them, 1,234,567 credits,
// day 42, three cars with the first in use, and a car data block whose
// catalogue names that car.
#pragma once
#include <cstdint>
#include <string>

#include "game/common/cars/car_data.h"
#include "game/tamenu/pages/page_pointer.h"
#include "runtime/guest.h"

namespace home_kit {

constexpr uint32_t kBlock = 0x80100000, kPlaces = 0x80128000, kCareer = 0x8009b8f0;
constexpr uint32_t kSelected = 5;  // NISSAN
constexpr int32_t kPointerPageX = 300, kPointerPageY = 330;

// Place i at page (40 + 150 (i mod 4), 40 + 110 (i div 4)), 60 x 40.
inline float place_page_x(int i) { return 40 + 150 * float(i % 4) + 30; }
inline float place_page_y(int i) { return 40 + 110 * float(i / 4) + 20; }

inline void put_text(uint32_t at, const std::string& s) {
  sb(at, uint32_t(s.size()));
  for (size_t k = 0; k < s.size(); ++k) sb(at + 1 + uint32_t(k), uint8_t(s[k]));
  sb(at + 1 + uint32_t(s.size()), 0);
}

// The block's catalogue with car 3 (code "nskyn") named by text group 0's
// texts 1 and 2; the pool lies after the 178 records.
inline void plant_catalogue(const std::string& name, const std::string& name2) {
  const uint32_t t = kBlock + 0x400, pool = t + 24 + 178 * kCatalogueSize, group = pool + 8;
  sw(kTamenuCarDataBlock, kBlock);
  sw(kBlock + kCarDataDirectory + kCarDataDirEntrySize * kCarSectionCatalogue, t - kBlock);
  sw(t + kCarSectionEnd, pool);
  sw(pool, 1);
  sw(pool + kCarTrailerGroupAt, group);
  sh(group, 3);
  put_text(group + 2, "");
  put_text(group + 4, name);
  put_text(group + 4 + uint32_t(name.size()) + 2, name2);
  const uint32_t r = t + kCarSectionRecords + 3 * kCatalogueSize;
  const char code[] = "nskyn";
  for (uint32_t k = 0; k < 5; ++k) sb(r + kCatalogueCode + k, uint8_t(code[k]));
  sw(r + kCatalogueName, 1);
  sw(r + kCatalogueSubtitle, 2);
}

inline void plant_home() {
  for (uint32_t i = 0; i < 16; ++i) {
    const uint32_t e = kPlaces + kItemBytes * i;
    sh(e + kItemX, 40 + 150 * (i % 4));
    sh(e + kItemY, 40 + 110 * (i / 4));
    sh(e + kItemW, 60);
    sh(e + kItemH, 40);
  }
  sw(kPointerItems, kPlaces);
  sw(kPointerItemCount, 16);
  sw(kPointerCurrent, kSelected);
  sw(kPointerX, uint32_t(kPointerPageX));
  sw(kPointerY, uint32_t(kPointerPageY));
  sw(kCareer + 4, 1234567);  // credits
  sw(kCareer + 8, 42);       // day
  sh(kCareer + 26, 3);       // cars
  sh(kCareer + 24, 0);       // the first in use
  sh(kCareer + 428, 3);      // garage record 0: car 3
  plant_catalogue("SKYLINE GT-R", "V-spec II");
}

}  // namespace home_kit
