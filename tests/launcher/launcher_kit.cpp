/*
 * Builds the inputs the launcher tests need on disk: a scratch folder, a cue and bin pair whose
 * track may carry a packed boot file, and a near-empty settings file. Both image builders get that
 * boot file from boot_file, which first adds a module to the global table g_modules, so making
 * such an image also changes state shared by the whole process. Supported and foreign images
 * differ just in the entry address given to the packer.
 */
#include "launcher_kit.h"
#include "runtime/utf8_file.h"

#include "settings/config.h"
#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/log.h"
#include "tests/kit/disc_fixture.h"
#include "testmod/routines.h"

#include <fstream>
#include <random>

namespace lkit {

Scratch::Scratch() {
  std::random_device rd;
  dir = std::filesystem::temp_directory_path() / ("launcher-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(dir);
}

Scratch::~Scratch() {
  // The error_code overload reports failure instead of throwing; an exception leaving a destructor
  // would end the test program.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

std::string Scratch::write(const std::string& name, const std::string& bytes) const {
  std::string p = path(name);
  if (std::FILE* f = rt_fopen(p, "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return p;
}

namespace {

constexpr uint32_t kBootText = 0x80010000;
constexpr uint32_t kBootEntry = 0x80010600;
constexpr uint32_t kBootSigAt = 0x80011000;
const uint8_t kBootSig[16] = {0x1A, 0x0C, 0x4E, 0x42, 0x00, 0x11, 0x2B, 0x3C,
                              0x77, 0x31, 0x08, 0x00, 0xE0, 0x03, 0x21, 0x10};

// The synthetic boot program as the start-up's check meets it: its module,
// known by the signature in its text, holds the entry routine below.
void register_boot_module() {
  // Every boot_file call comes through here, and the append below does not look for duplicates, so
  // the flag keeps the table at one entry.
  static bool done = false;
  if (done) return;
  done = true;
  g_modules[g_module_count++] = {"testexe", kBootText, 0x80020000, kBootSigAt,
                                 kBootSig,  16,        testexe_funcs, testexe_func_count};
}

std::string image_with_boot(const Scratch& s, const std::string& name, const fixture::Bytes* boot) {
  std::vector<fixture::IsoFile> files = {{"SYSTEM.CNF;1", fixture::Bytes(60, 'S')}};
  if (boot) files.push_back({"KVUS_708.13;1", *boot});
  fixture::write_file(s.path(name + ".bin"), fixture::iso_image(files));
  return s.write(name + ".cue", "FILE \"" + name + ".bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
}

fixture::Bytes boot_file(uint32_t entry) {
  register_boot_module();
  fixture::Bytes text = fixture::structured_payload(0x2000, 3);
  // The offset is 0x80011000 - 0x80010000 = 0x1000, inside the 0x2000-byte payload.
  std::copy(kBootSig, kBootSig + 16, text.begin() + (kBootSigAt - kBootText));
  return fixture::packed_exe(text, kBootText, entry, 0x8001F000).file;
}

}  // namespace

std::string synthetic_image(const Scratch& s, const std::string& name, bool supported) {
  if (!supported) return image_with_boot(s, name, nullptr);
  fixture::Bytes boot = boot_file(kBootEntry);
  return image_with_boot(s, name, &boot);
}

std::string foreign_boot_image(const Scratch& s, const std::string& name) {
  // 0x80010800 still lies in the module's range and the signature matches, so the entry address
  // alone sets this image apart.
  fixture::Bytes boot = boot_file(kBootEntry + 0x200);
  return image_with_boot(s, name, &boot);
}

std::string fresh_settings(const Scratch& s) {
  config_reset_for_tests();
  return s.write("tarecomp.ini", "[game]\ndisc=\n");
}

}  // namespace lkit

// The synthetic boot program's entry: the launcher's check only looks it up.
void testexe_80010600(CPU* cpu) {
  charge(cpu, 8);
  rt_log(0, "synthetic boot entry reached");
}
