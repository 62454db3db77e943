// What the disc, executable and start-up tests share: the synthetic boot
// program's module and the image files built from the fixture writer.
#pragma once
#include "tests/kit/disc_fixture.h"

#include <string>

// The synthetic program's routines (disc_boot_routines.cpp).
constexpr uint32_t kBootEntry = 0x80010600;    // boot: logs and may switch
constexpr uint32_t kSecondEntry = 0x80010700;  // the executable switched to
constexpr uint32_t kLoaderAddr = 0x80018000;   // where the game's loader prologue sits
constexpr uint32_t kSwitchImage = 0x80100000;  // guest buffer of the second executable
constexpr uint32_t kBootGp = 0x8001F000;

// Registers "testexe" (signature at 0x80011000) for the object's life.
class BootModule {
 public:
  BootModule();
  ~BootModule();
  BootModule(const BootModule&) = delete;
  BootModule& operator=(const BootModule&) = delete;
};

// The unpacked boot program: n bytes for 0x80010000 with the module's
// signature at 0x80011000.
fixture::Bytes boot_payload(size_t n, uint32_t seed);
// KVUS_708.13 packed from boot_payload, entering at `entry`.
fixture::Bytes boot_exe(uint32_t entry = kBootEntry, size_t n = 0x9000);
// The second executable (plain, entering at kSecondEntry), for the switch.
fixture::Bytes second_exe();
// When set, the boot routine copies this image to kSwitchImage and calls the loader.
extern fixture::Bytes g_switch_image;

// A data track with the given boot file (or none), written as `dir/name.bin`
// with its cue sheet `dir/name.cue`; returns the cue path.
std::string write_cue_image(const std::string& dir, const std::string& name,
                            const fixture::Bytes* boot, bool with_audio = false);
