/*
 * Builds the pieces a disc test needs: a module entry for the synthetic program, executables that
 * carry its signature, and a disc image with its cue sheet. BootModule makes the routines
 * findable, while boot_payload plants the same 16 bytes that dispatch matches on, so both sides
 * must use kBootSig.
 */
#include "disc_test_kit.h"
#include "runtime/utf8_file.h"
#include "runtime/cpu.h"
#include "testmod/routines.h"

#include <cstring>
#include <filesystem>

namespace {
const uint8_t kBootSig[16] = {0xB0, 0x07, 0x5E, 0x11, 0x00, 0xA7, 0x1D, 0x3C,
                              0x99, 0x42, 0x08, 0x00, 0xE0, 0x03, 0x21, 0x10};
}

BootModule::BootModule() {
  // Takes the next free slot at the end of the table. The destructor only lowers the count, so
  // objects must go away in reverse order of registration.
  g_modules[g_module_count++] = {"testexe", 0x80010000, 0x80020000, 0x80011000,
                                 kBootSig,  16,         testexe_funcs, testexe_func_count};
  dispatch_select();
}
BootModule::~BootModule() {
  --g_module_count;
  dispatch_select();
}

fixture::Bytes boot_payload(size_t n, uint32_t seed) {
  fixture::Bytes p = fixture::structured_payload(n, seed);
  // Offset 0x1000 from the load address 0x80010000 gives 0x80011000, so n must be at least 0x1010.
  std::memcpy(&p[0x1000], kBootSig, 16);
  return p;
}

fixture::Bytes boot_exe(uint32_t entry, size_t n) {
  return fixture::packed_exe(boot_payload(n, 7), 0x80010000, entry, kBootGp).file;
}

fixture::Bytes second_exe() {
  // Text from 0x80010700 on: the module's signature stays where it is.
  fixture::Bytes text(0x100, 0x5A);
  return fixture::plain_exe(text, kSecondEntry, kSecondEntry, 0x80020000);
}

std::string write_cue_image(const std::string& dir, const std::string& name,
                            const fixture::Bytes* boot, bool with_audio) {
  std::filesystem::create_directories(rt_path(dir));
  std::vector<fixture::IsoFile> files = {{"SYSTEM.CNF;1", fixture::Bytes(60, 'S')}};
  if (boot) files.push_back({"KVUS_708.13;1", *boot});
  fixture::write_file(dir + "/" + name + ".bin", fixture::iso_image(files));
  std::string cue = "FILE \"" + name + ".bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n";
  if (with_audio) {
    fixture::write_file(dir + "/" + name + " (Track 2).bin", fixture::audio_track(40, 2));
    // INDEX 01 lies ten frames after INDEX 00, which gives the audio track a pregap.
    cue += "FILE \"" + name + " (Track 2).bin\" BINARY\n  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:00:10\n";
  }
  std::string path = dir + "/" + name + ".cue";
  fixture::write_file(path, fixture::Bytes(cue.begin(), cue.end()));
  return path;
}
