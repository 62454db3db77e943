/*
 * Builds page scripts, archives and a sequence file as byte vectors in memory. Text and link
 * records are made first, script wraps them between a header and closing codes, and page_archive
 * compresses such pages behind a table of offsets and sizes.
 */
#include "tests/game/tamenu/screens/page_files.h"

#include "game/common/sound/sound_lib.h"
#include "tests/game/common/engine/files_kit.h"

namespace page_files {

// The length prefix is one byte, so s must not exceed 255 characters.
Bytes str(const std::string& s) {
  Bytes b = {uint8_t(s.size())};
  b.insert(b.end(), s.begin(), s.end());
  return b;
}
Bytes script(const std::vector<Bytes>& records, const std::string& title) {
  Bytes b = {'@', '(', '#', ')', 'T', 'A', 'H', 'T', 'M', 'L', 1, 0, 0, 0, 0, 0, 13, 2};
  Bytes t = str(title);
  b.insert(b.end(), t.begin(), t.end());
  for (const Bytes& r : records) b.insert(b.end(), r.begin(), r.end());
  // A closing code is the opening one with the high bit set: 0x80 | 13 ends the 13 opened in the
  // header.
  for (uint8_t c : {uint8_t(0x80 | 47), uint8_t(0x80 | 13), uint8_t(0)}) b.push_back(c);
  return b;
}
Bytes text(const std::string& s) {
  Bytes b = {23};
  Bytes t = str(s);
  b.insert(b.end(), t.begin(), t.end());
  return b;
}
Bytes map_link(const std::string& target) {
  Bytes b = {22};
  Bytes m = str("NAV"), t = str(target);
  b.insert(b.end(), m.begin(), m.end());
  for (uint8_t c : {uint8_t(5), uint8_t(1), uint8_t(4), uint8_t(0)}) b.push_back(c);
  // Coordinates are stored low byte first: 300 becomes 0x2C, 0x01.
  for (uint16_t v : {300, 200, 340, 240}) b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8));
  b.insert(b.end(), t.begin(), t.end());
  b.push_back(0x80 | 22);
  return b;
}

Bytes page_archive(const std::vector<Bytes>& pages) {
  std::vector<files_test::ArcEntry> entries;
  Bytes data;
  // Data begins after the 16-byte header and 12 bytes per entry, at 40 for two pages.
  uint32_t offset = uint32_t(16 + 12 * pages.size());
  for (const Bytes& p : pages) {
    Bytes packed = files_test::lz_pack(p);
    // The entry records the packed size before padding; the padding only aligns the next page to 4
    // bytes.
    entries.push_back({offset + uint32_t(data.size()), uint32_t(packed.size()), uint32_t(p.size())});
    data.insert(data.end(), packed.begin(), packed.end());
    while (data.size() % 4) data.push_back(0);
  }
  Bytes a = files_test::archive_header(0, entries);
  a.insert(a.end(), data.begin(), data.end());
  return a;
}
Bytes text_entry(const std::string& s) {
  Bytes b(s.begin(), s.end());
  b.push_back(0);
  return b;
}

Bytes sequence() {
  Bytes b(kSfBlocks + kSbSize, 0);
  const uint32_t w[3] = {kSeqFileMagic, 0, 1};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 4; ++k) b[size_t(4 * i + k)] = uint8_t(w[i] >> (8 * k));
  return b;
}

}  // namespace page_files
