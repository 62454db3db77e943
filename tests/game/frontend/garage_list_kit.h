// The garage list's tests' world, all synthetic: a catalogue (car_data_kit.h)
// of eight named cars of six makers, three countries and four powertrains
// and one without a name; a garage of the tests' choosing; career pages of
// the page kit (tests/kit/ta_page_kit.h); the career page screen up (a page
// id the HD screens redraw, tamenu resident); the recent list's file in a
// folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/fe_screen.h"
#include "frontend/pad_filters.h"
#include "frontend/ta_dealer.h"
#include "frontend/ta_dealer_model.h"
#include "frontend/ta_garage.h"
#include "frontend/ta_garage_list.h"
#include "frontend/ta_race_pages.h"
#include "frontend/ta_screens_state.h"
#include "game/common/cars/car_data.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/handover.h"
#include "game/tamenu/cars/car_lists.h"
#include "game/tamenu/cars/spec_page.h"
#include "game/tamenu/program/career_state.h"
#include "game/tamenu/program/screens.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "tests/fakes/fakes.h"
#include "tests/game/common/cars/car_data_kit.h"
#include "tests/game/common/lib_kit.h"
#include "tests/kit/ta_page_kit.h"

namespace garage_list_kit {

using namespace car_data_test;

constexpr uint32_t kBlock = 0x80100000;
constexpr uint32_t kCurrentCell = kTamenuCareer + kCareerCar, kCountCell = kTamenuCareer + kCareerCarCount;
constexpr uint32_t kNewCarCell = kShownCar + kCarNodeCar;  // the dealer's new-car page shows this car

// The catalogue: code, name, second line, metric hp, kg, powertrain (0 FR,
// 1 FF, 2 4WD, 3 MR).
struct Cat {
  const char *code, *name, *name2;
  int power, weight, drive;
};
const Cat kCars[] = {
    {"tsupr", "SUPRA", "RZ", 280, 1500, 0},          // 0 Toyota, Japan
    {"hcivc", "CIVIC", "Type R", 170, 1100, 1},      // 1 Honda, Japan
    {"mevo6", "EVO", "GSR", 280, 1350, 2},           // 2 Mitsubishi, Japan
    {"ccorv", "CORVETTE", "C5", 345, 1470, 0},       // 3 Chevrolet, USA
    {"vgrif", "GRIFFITH", "500", 340, 1060, 0},      // 4 TVR, UK
    {"ldb7x", "DB7", "Vantage", 335, 1750, 3},       // 5 Aston Martin, UK
    {"bxxxx", "MYSTERY", "", 200, 1200, 1},          // 6 no maker's letter, Japan
    {"tmr2x", "MR2", "GT-S", 200, 1200, 3},          // 7 Toyota, Japan
    {"xnone", "", "", 100, 1000, 0},                 // 8 no name: not in the catalogue
};
constexpr int kUnnamed = 8;

// Pad buttons, active high.
constexpr uint16_t kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80, kL1 = 0x400, kR1 = 0x800,
                   kTriangle = 0x1000, kCircle = 0x2000, kCross = 0x4000, kSquare = 0x8000;

class GarageListTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    forget();
    dir = std::filesystem::current_path() / "garage_list_saves";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    g_cfg.save_dir = dir.string();
    Section& cat = sections[kCarSectionCatalogue].records_of(178, kCatalogueSize);
    std::vector<std::string> texts = {""};
    for (uint32_t i = 0; i < std::size(kCars); ++i) {
      cat.put_text(i, kCatalogueCode, kCars[i].code);
      cat.put16(i, kCataloguePower, uint32_t(kCars[i].power));
      cat.put16(i, kCatalogueWeight, uint32_t(kCars[i].weight));
      cat.put8(i, kCatalogueDrive, uint32_t(kCars[i].drive));
      if (int(i) != kUnnamed) {
        texts.push_back(kCars[i].name);
        cat.put32(i, kCatalogueName, uint32_t(texts.size() - 1));
        texts.push_back(kCars[i].name2);
        cat.put32(i, kCatalogueSubtitle, uint32_t(texts.size() - 1));
      }
    }
    cat.texts({texts});
    load_catalogue_block(kBlock, sections, layout);
    make_resident(tamenu_sig);
    sw(kPageId, kCarWash);  // a page the HD screens redraw: the career page screen
    at(1000);
  }
  void TearDown() override {
    forget();
    std::memset(g_ram + 0x11000, 0, 16);  // none resident
    dispatch_select();
    std::filesystem::remove_all(dir);
  }
  static void forget() {
    ta_garage::reset();
    ta_race::reset();
    ta_dealer::reset();
    fe_screen_reset();
    config_reset_for_tests();
  }
  void at(uint64_t f) { g_cpu.cycles = (frame = f) * kFrameCycles + 5; }
  void next() { at(frame + 1); }
  // Garage slot i holds the car word cars[i]; the count as given, the
  // current car `current`.
  static void put_garage(const std::vector<uint32_t>& cars, uint32_t count, int current = 0) {
    for (size_t i = 0; i < cars.size(); ++i) {
      const uint32_t r = kTamenuGarage + kGarageCarSize * uint32_t(i);
      for (uint32_t k = 0; k < kGarageCarSize; k += 4) sw(r + k, 0);
      sh(r + kGarageCarWord, cars[i]);
    }
    sh(kCountCell, count);
    sh(kCurrentCell, uint32_t(current));
  }
  static void garage_of(const std::vector<uint32_t>& cars, int current = 0) {
    put_garage(cars, uint32_t(cars.size()), current);
  }
  // The slots of a list of cars, in its order.
  static std::vector<int> slots(const std::vector<ta_garage::GCar>& v) {
    std::vector<int> out;
    for (const auto& c : v) out.push_back(c.index);
    return out;
  }
  // The garage page with the game's cursor on its list (or on another link).
  static void garage_page(bool on_list = true) {
    ta_page_test::plant_page("GARAGE.HTM", {"EXIT.HTM", "LIST_GARAGE", "MAP.HTM", "RACE.HTM", "HOME.HTM", "B.HTM"},
                             on_list ? 1 : 0);
  }
  // The FF cars' special event: its entry link first, the cursor on item `cursor`.
  static void ff_event(uint32_t cursor = 0) {
    ta_page_test::plant_page("TAF-SPECIAL-FF.HTM", {"CHAMP_SFF", "RACE_INFO", "EXIT.HTM"}, cursor);
  }

  struct Poll {
    bool took;
    uint8_t lo, hi;
  };
  // One pad poll with the buttons of the active-high word `held`.
  static Poll pad(uint16_t held) {
    uint8_t lo = uint8_t(~held), hi = uint8_t(~held >> 8);
    const bool took = ta_garage_pad(lo, hi);
    return {took, lo, hi};
  }
  // A press: down on this frame, released on the next.
  Poll press(uint16_t b) {
    const Poll p = pad(b);
    next();
    pad(0);
    next();
    return p;
  }
  // Whether the cursor sound is queued (and forgets it).
  static bool sounded() {
    const bool s = ta_garage::g_menu_se == 0;
    ta_garage::g_menu_se = -1;
    return s;
  }

  std::array<Section, kSections> sections{};
  Layout layout;
  std::filesystem::path dir;
  uint64_t frame = 0;
};

}  // namespace garage_list_kit
