// A disc whose root directory holds one file: what the fuzz targets of the
// boot executable read through the ISO 9660 reader.
#pragma once
#include "fuzz/fuzz_kit.h"

namespace fuzz {

// User data of a disc: sectors 0-15 empty, 16 the volume descriptor, 17 the
// root directory naming `name` at sector 18, then the file's bytes.
inline std::vector<uint8_t> one_file_volume(const std::string& name, const uint8_t* data, size_t size) {
  std::vector<uint8_t> user(18 * 2048 + size, 0);
  auto le32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) user[at + i] = uint8_t(v >> (8 * i));
  };
  uint8_t* pvd = user.data() + 16 * 2048;
  pvd[0] = 1;
  std::memcpy(pvd + 1, "CD001", 5);
  le32(16 * 2048 + 158, 17);
  le32(16 * 2048 + 166, 2048);
  size_t rec = 17 * 2048;
  std::string id = name + ";1";
  user[rec] = uint8_t(33 + id.size() + (id.size() % 2 == 0));
  le32(rec + 2, 18);
  le32(rec + 10, uint32_t(size));
  user[rec + 32] = uint8_t(id.size());
  std::memcpy(&user[rec + 33], id.data(), id.size());
  if (size) std::memcpy(&user[18 * 2048], data, size);
  return user;
}

}  // namespace fuzz
