#include "runtime/iso9660.h"
#include "runtime/disc.h"

#include <cctype>
#include <cstring>

Disc* g_iso_disc = &g_disc;

namespace {

constexpr uint32_t kUser = 2048;
constexpr uint32_t kUserOffset = 24;  // Mode 2 Form 1: sync, header, subheader

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(uint8_t(c)));
  return s;
}

// Reads `count` sectors' user data into out; the run must lie on the disc.
bool read_user(uint32_t first, uint32_t count, std::vector<uint8_t>& out) {
  Disc& d = *g_iso_disc;
  if (first > d.sector_count() || count > d.sector_count() - first) return false;
  out.resize(size_t(count) * kUser);
  uint8_t raw[2352];
  for (uint32_t i = 0; i < count; ++i) {
    if (!d.read_sector(first + i, raw)) return false;
    std::memcpy(out.data() + size_t(i) * kUser, raw + kUserOffset, kUser);
  }
  return true;
}

bool root_lookup(const std::string& name, uint32_t* first_sector, uint32_t* size) {
  std::vector<uint8_t> pvd;
  if (!read_user(16, 1, pvd) || std::memcmp(pvd.data() + 1, "CD001", 5)) return false;
  uint32_t root = le32(&pvd[158]), root_size = le32(&pvd[166]);
  if (!root_size) return false;
  // In 64 bits: a size near 2^32 must not round to no sectors at all. The
  // run is checked against the disc before anything is sized from it.
  uint64_t root_sectors = (uint64_t(root_size) + kUser - 1) / kUser;
  if (root_sectors > g_iso_disc->sector_count()) return false;
  std::vector<uint8_t> dir;
  if (!read_user(root, uint32_t(root_sectors), dir)) return false;
  std::string want = upper(name);
  size_t off = 0;
  while (off < root_size) {
    uint32_t len = dir[off];
    if (!len) {
      off = (off / kUser + 1) * kUser;
      continue;
    }
    // A record reaching past the directory is damage: the walk ends there.
    if (len < 34 || off + len > root_size) return false;
    uint32_t name_len = dir[off + 32];
    if (33 + name_len > len) return false;
    std::string rec(reinterpret_cast<const char*>(&dir[off + 33]), name_len);
    rec = rec.substr(0, rec.find(';'));
    if (upper(rec) == want) {
      *first_sector = le32(&dir[off + 2]);
      *size = le32(&dir[off + 10]);
      return true;
    }
    off += len;
  }
  return false;
}

}  // namespace

bool iso_find(const std::string& name, uint32_t* first_sector, uint32_t* size) {
  uint32_t s = 0, n = 0;
  if (!root_lookup(name, &s, &n)) return false;
  if (first_sector) *first_sector = s;
  if (size) *size = n;
  return true;
}

bool iso_read_file(const std::string& name, std::vector<uint8_t>& data) {
  uint32_t first = 0, size = 0;
  if (!root_lookup(name, &first, &size)) return false;
  // read_user checks the run against the disc before it sizes the buffer.
  if (!read_user(first, uint32_t((uint64_t(size) + kUser - 1) / kUser), data)) return false;
  data.resize(size);
  return true;
}

bool disc_is_torvi_ancala(const std::string& path) {
  Disc probe;
  bool found = false;
  if (probe.open(path)) {
    g_iso_disc = &probe;
    uint32_t s, n;
    found = root_lookup("KVUS_708.13", &s, &n);
    g_iso_disc = &g_disc;
  }
  return found;
}
