// What the BIOS and card tests share: a clean console with the test
// executable resident, BIOS calls made the way translated code makes them,
// and a fresh folder for card images.
#pragma once

#include "runtime/bios.h"
#include "runtime/memcard.h"
#include "tests/kit/guest_kit.h"

#include <cstring>
#include <filesystem>
#include <string>

#include "testmod/routines.h"  // the tests' own routines and table

inline const uint8_t kBiosTestSig[16] = {'B', 'I', 'O', 'S', 'T', 'E', 'S', 'T',
                                         9, 8, 7, 6, 5, 4, 3, 2};

// A BIOS call through its vector: function number in t1, a0-a3, then stack words.
inline uint32_t bios(uint32_t vector, uint32_t nr, std::initializer_list<uint32_t> args = {}) {
  g_cpu.sp() = kKitSp;
  g_cpu.ra() = kKitRa;
  g_cpu.r[R_T1] = nr;
  int i = 0;
  for (uint32_t a : args) {
    if (i < 4)
      g_cpu.r[R_A0 + i] = a;
    else
      sw(kKitSp + 16 + 4 * uint32_t(i - 4), a);
    ++i;
  }
  rt_call(&g_cpu, vector);
  return g_cpu.v0();
}

// A folder of its own for each test that touches card files.
inline std::string fresh_dir(const std::string& name) {
  namespace fs = std::filesystem;
  fs::path p = fs::current_path() / "cards" / name;  // inside the test program's own folder
  std::error_code ec;
  fs::remove_all(p, ec);
  fs::create_directories(p, ec);
  return p.string();
}

class BiosTest : public GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    bios_reset_state();
    saved_count_ = g_module_count;
    g_modules[g_module_count++] = {"testexe", 0x80010000, 0x80020000, 0x80011000,
                                   kBiosTestSig, 16, testexe_funcs, testexe_func_count};
    std::memcpy(g_ram + 0x11000, kBiosTestSig, 16);
  }
  void TearDown() override { g_module_count = saved_count_; }
  int saved_count_ = 0;
};
