/*
 * Builds the synthetic disc in two steps, executable images captured from main RAM and then packed
 * or plain files laid into one ISO volume, and finds files on it by their leading bytes.
 */
#include "tests/kit/game_disc.h"

#include "runtime/cpu.h"
#include "runtime/mem.h"

#include <algorithm>
#include <cstring>

namespace game_disc {

Bytes planted_image(uint32_t first, uint32_t end, const std::function<void()>& plant) {
  std::vector<uint8_t> kept(g_ram, g_ram + kRamSize);
  std::memset(g_ram, 0, kRamSize);
  plant();
  // The mask drops the segment bits: 0x80010000 becomes offset 0x10000.
  Bytes image(g_ram + (first & (kRamSize - 1)), g_ram + (end & (kRamSize - 1)));
  std::memcpy(g_ram, kept.data(), kRamSize);
  // Residency follows signature bytes in RAM, so it is selected again once they are back.
  dispatch_select();
  return image;
}

Bytes exe_file(const Executable& exe) {
  if (exe.packed) return fixture::packed_exe(exe.image, exe.first, exe.entry, exe.gp).file;
  return fixture::plain_exe(exe.image, exe.first, exe.entry, exe.gp);
}

Bytes iso(const std::vector<Executable>& exes, const std::vector<fixture::IsoFile>& files) {
  std::vector<fixture::IsoFile> all;
  // Data files, unlike these, must already carry their ";1".
  for (const Executable& e : exes) all.push_back({e.name + ";1", exe_file(e)});
  all.insert(all.end(), files.begin(), files.end());
  return fixture::iso_image(all);
}

uint32_t first_sector_of(const Bytes& iso, const Bytes& lead) {
  // User data follows 12 sync, 4 header and 8 subheader bytes; `lead` must fit in one sector's
  // 2,048.
  for (size_t s = 0; (s + 1) * fixture::kRaw <= iso.size(); ++s)
    if (std::equal(lead.begin(), lead.end(), iso.begin() + long(s * fixture::kRaw + 24))) return uint32_t(s);
  return 0;
}

}  // namespace game_disc
