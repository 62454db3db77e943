#include "tests/game/common/engine/files_kit.h"

#include "files_kit.routines.h"
#include "runtime/sched.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace files_test {

void plant_read_cases() {
  const uint32_t cases[8] = {0x80079d08, 0x80079d18, 0x80079d28, 0x80079d48,
                             0x80079d6c, 0x80079d90, 0x80079d74, 0x80079d84};
  for (uint32_t i = 0; i < 8; ++i) sw(kReadCases + 4 * i, cases[i]);
  put_bytes(kIsoId, reinterpret_cast<const uint8_t*>("CD001"), 5);
}

// The text cells are planted before the two guest routines run, and the heap's range is passed on
// as given.
void start_file_layer(uint32_t arena, uint32_t size) {
  plant_read_cases();
  put_str(kCwd, "/");
  put_str(kFmtNotFound, "[printf] %s not found (%08x)\n");
  guest_call(tamain_80079834);
  guest_call(tamain_8007c108, {arena, size});
}

void FilesFixture::SetUp() {
  CdLibTest::SetUp();
  plant_read_cases();
  sb(kRequest, 0);
  sb(kDiscState, 2);
  sb(kDriveState, 0);
  sb(kFlag, 0);
  sb(kDirPhase, 0);
  // Zero could be a real sector number, so all ones marks the buffer as holding none.
  sw(kDirSector, 0xFFFFFFFF);
  sb(kDirName, 0);
  sw(kDirRoot, 0);
  put_str(kCwd, "/");
}

namespace {
uint32_t from_bcd(uint32_t b) { return (b >> 4) * 10 + (b & 15); }
constexpr uint32_t kAnswer = 0x80170000;
// A slot of the scheduler that the run time leaves free: the drive's answers.
constexpr EventId kDriveEvent = EventId(5);
constexpr uint64_t kAnswerCycles = 2000;
// Event handlers are plain functions without an object, so the running drive is reached through
// this pointer. That allows one FakeDrive at a time: the destructor clears the pointer whichever
// drive set it.
FakeDrive* active_drive = nullptr;
EventHandler saved_handler = nullptr;

// A callback as the CD library's interrupt handling calls it, from whatever
// guest code runs: the registers are the caller's again afterwards.
void callback(uint32_t at, uint32_t a0, uint32_t a1) {
  uint32_t r[32];
  std::memcpy(r, g_cpu.r, sizeof r);
  g_cpu.a0() = a0;
  g_cpu.a1() = a1;
  rt_call(&g_cpu, at);
  std::memcpy(g_cpu.r, r, sizeof r);
}
}  // namespace

FakeDrive::FakeDrive()
    : send_(TA_SLOT(tamain_80083548), 1,
            [this](CPU* cpu) {
              uint32_t code = cpu->a0();
              commands.push_back(code);
              if (code == 2) {
                uint32_t p = cpu->a1();
                // The position comes as BCD minute, second and frame, 75 frames to the second, and
                // sector 0 lies at 00:02:00. Bytes 00 02 16 give (0 * 60 + 2) * 75 + 16 - 150 =
                // 16.
                position = (from_bcd(lbu(p)) * 60 + from_bcd(lbu(p + 1))) * 75 + from_bcd(lbu(p + 2)) - 150;
              }
              if (code == 6) reading = true;
              if (code == 9) reading = false;
              awaiting = true;
            }),
      fetch_(TA_SLOT(tamain_800837e8), 1, [this](CPU* cpu) {
        uint32_t dst = cpu->a0(), words = cpu->a1();
        // offset_ runs on across fetches of one sector: a three-word fetch at 0 takes the header,
        // and the fetch that starts at 12 is logged as the data. Data read in several parts is
        // thus logged once.
        if (offset_ == 0 && words == 3) headers.push_back(current_sector_);
        if (offset_ == 12) delivered.push_back(current_sector_);
        for (uint32_t i = 0; i < words * 4; ++i, ++offset_)
          sb(dst + i, offset_ < current_.size() ? current_[offset_] : 0);
      }) {
  active_drive = this;
  saved_handler = g_event_handlers[kDriveEvent];
  g_event_handlers[kDriveEvent] = on_event;
}

FakeDrive::~FakeDrive() {
  // The event is cancelled before the handler goes back, so no answer of this drive reaches the
  // restored handler.
  sched_cancel(kDriveEvent);
  g_event_handlers[kDriveEvent] = saved_handler;
  active_drive = nullptr;
}

void FakeDrive::run_in_background() {
  sched_in(kDriveEvent, kAnswerCycles);
}

void FakeDrive::on_event(uint64_t) {
  if (active_drive == nullptr) return;
  active_drive->step();
  // Set again even when step() had nothing to give, so a command sent later still gets its answer.
  sched_in(kDriveEvent, kAnswerCycles);
}

bool FakeDrive::step() {
  if (awaiting) {
    // Cleared before the callback, which may send the next command and set it again.
    awaiting = false;
    put_answer(kAnswer, {0x02});
    uint32_t cb = lw(kCdCompleteCb);
    if (cb != 0) callback(cb, 2, kAnswer);
    return true;
  }
  uint32_t cb = lw(kCdReadyCb);
  if (!reading || cb == 0) return false;
  // With lid_after = 2, two sectors are delivered, counting down to 0, and the third step gives
  // the error and stops the reading. Going back to -1 makes it happen once.
  if (lid_after == 0) {
    lid_after = -1;
    reading = false;
    put_answer(kAnswer, {0x11});
    callback(cb, 5, kAnswer);
    return true;
  }
  if (lid_after > 0) --lid_after;
  // The position moves on before the callback, so a new position set from inside it is not
  // overwritten.
  current_sector_ = position++;
  uint32_t named = current_sector_;
  // Just the address in the header is changed, for one sector; the data still comes from the true
  // position.
  if (sector_header_override != 0xFFFFFFFF) {
    named = sector_header_override;
    sector_header_override = 0xFFFFFFFF;
  }
  current_.assign(12, 0);
  std::vector<uint8_t> m = cdtest::msf(named + 150);
  std::copy(m.begin(), m.end(), current_.begin());
  auto it = sectors.find(current_sector_);
  Bytes data = it != sectors.end() ? it->second : Bytes(kSector, 0);
  data.resize(kSector, 0);
  current_.insert(current_.end(), data.begin(), data.end());
  // The callback fetches the sector while it runs, so the bytes and the offset must be ready
  // before it.
  offset_ = 0;
  put_answer(kAnswer, {0x22});
  callback(cb, 1, kAnswer);
  return true;
}

void FakeDrive::pump(int limit) {
  while (limit-- > 0 && step()) {
  }
}

Bytes dir_record(const std::string& name, uint32_t extent, uint32_t size, bool dir) {
  size_t len = 33 + name.size();
  // Records have even lengths: "F.BIN;1" takes 33 + 7 = 40 bytes, "ROOT.BIN;1" 43 rounded up to
  // 44. The length is stored in one byte, so a name may have at most 221 characters.
  len += len & 1;
  Bytes r(len, 0);
  r[0] = uint8_t(len);
  for (int i = 0; i < 4; ++i) {
    r[2 + i] = uint8_t(extent >> (8 * i));
    // The extent is stored twice, little-endian at 2 and big-endian at 6.
    r[6 + 3 - i] = uint8_t(extent >> (8 * i));
    r[10 + i] = uint8_t(size >> (8 * i));
  }
  r[25] = dir ? 2 : 0;
  r[32] = uint8_t(name.size());
  std::copy(name.begin(), name.end(), r.begin() + 33);
  return r;
}

Bytes dir_sector(const std::vector<Bytes>& records) {
  Bytes s;
  for (const Bytes& r : records) s.insert(s.end(), r.begin(), r.end());
  // The zero fill also ends the list, as a length byte of 0. Records beyond 2,048 bytes in total
  // would be cut off.
  s.resize(kSector, 0);
  return s;
}

Bytes primary_descriptor(uint32_t root) {
  Bytes s(kSector, 0);
  s[0] = 1;
  std::copy_n("CD001", 5, s.begin() + 1);
  s[6] = 1;
  Bytes rec = dir_record(std::string(1, '\0'), root, kSector, true);
  std::copy(rec.begin(), rec.end(), s.begin() + 156);
  return s;
}

Bytes terminator() {
  Bytes s(kSector, 0);
  s[0] = 0xFF;
  std::copy_n("CD001", 5, s.begin() + 1);
  return s;
}

Bytes file_bytes(size_t n, uint32_t seed) {
  Bytes b(n);
  uint32_t x = seed * 2654435761u + 1;
  for (auto& c : b) {
    x = x * 1103515245u + 12345u;
    // The middle bits are taken because the low bits of such a generator repeat after short
    // periods.
    c = uint8_t(x >> 16);
  }
  return b;
}

void put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void put32(Bytes& b, size_t at, uint32_t v) {
  put16(b, at, v);
  put16(b, at + 2, v >> 16);
}

void plant_tree(FakeDrive& d) {
  Bytes supplementary = primary_descriptor(20);
  supplementary[0] = 2;
  d.sectors[16] = supplementary;  // another kind first: read on
  d.sectors[17] = primary_descriptor(20);
  d.sectors[18] = terminator();
  d.sectors[20] = dir_sector({dir_record(std::string(1, '\0'), 20, 2048, true),
                              dir_record(std::string(1, '\1'), 20, 2048, true),
                              dir_record("A", 21, 2048, true), dir_record("ROOT.BIN;1", 50, 100, false),
                              dir_record("ARC.BIN;1", 60, 65536, false)});
  d.sectors[21] = dir_sector({dir_record(std::string(1, '\0'), 21, 2048, true),
                              dir_record(std::string(1, '\1'), 20, 2048, true), dir_record("B", 22, 2048, true)});
  d.sectors[22] = dir_sector({dir_record(std::string(1, '\0'), 22, 2048, true),
                              dir_record(std::string(1, '\1'), 21, 2048, true),
                              dir_record("F.BIN;1", 40, 5000, false)});
  Bytes f = file_bytes(5000, 7);
  for (uint32_t i = 0; i < 3; ++i) {
    // The sectors get 2,048, 2,048 and 904 bytes; step() fills the last one up with zeros.
    Bytes s(f.begin() + std::min<size_t>(5000, i * 2048), f.begin() + std::min<size_t>(5000, (i + 1) * 2048));
    d.sectors[40 + i] = s;
  }
}

Bytes packed_block(const Bytes& payload) {
  Bytes block(16, 0);
  put32(block, 12, uint32_t(payload.size()));
  Bytes stream = lz_pack(payload);
  block.insert(block.end(), stream.begin(), stream.end());
  return block;
}

Bytes packed_picture(uint16_t seed) {
  Bytes img;
  auto word = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) img.push_back(uint8_t(v >> (8 * i)));
  };
  auto half = [&](uint32_t v) {
    img.push_back(uint8_t(v));
    img.push_back(uint8_t(v >> 8));
  };
  word(0x10);
  word(0x08);  // a colour table, 4-bit pixels
  // Each block's length counts its own 12-byte head: 12 + 16 colours * 2 here, 12 + 4 * 2 * 2 for
  // the pixels below.
  word(12 + 32);
  half(0), half(0), half(16), half(1);
  for (uint16_t i = 0; i < 16; ++i) half(uint16_t(seed + i));
  word(12 + 16);
  half(0), half(0), half(4), half(2);
  for (uint16_t i = 0; i < 8; ++i) half(uint16_t(seed * 3 + i));
  return packed_block(img);
}

Bytes lz_pack(const Bytes& in, size_t window) {
  // Greedy: at each byte the longest match within the window, the farthest
  // of equal length. A match of 3 or more starts with the same three bytes,
  // so only earlier places whose three bytes hash alike are tried, farthest
  // first, and one of the longest length ends the search; a place whose
  // bytes only collide matches fewer than 3, and loses. A place can beat
  // the best so far only if it matches the byte just past it, which is
  // looked at first.
  constexpr size_t kMaxMatch = 258;
  // Every place with three bytes after it, by key and in order within a
  // key (a counting sort): key k's places are by_key[end_of[k - 1],
  // end_of[k]). The keys are as wide as the input asks, which only
  // changes which places collide.
  const size_t keyed = in.size() > 2 ? in.size() - 2 : 0;
  const size_t mask = (size_t(1) << std::clamp<int>(std::bit_width(keyed), 8, 16)) - 1;
  auto key = [&](size_t i) { return (size_t(in[i]) << 8 ^ size_t(in[i + 1]) << 4 ^ in[i + 2]) & mask; };
  std::vector<uint32_t> end_of(mask + 1, 0), by_key(keyed);
  for (size_t i = 0; i < keyed; ++i) ++end_of[key(i)];
  // Turns counts into starting places: counts 2, 0, 3 become 0, 2, 2. The next loop moves each
  // start on to its key's end, giving 2, 2, 5.
  for (size_t k = 0, at = 0; k <= mask; ++k) at += std::exchange(end_of[k], uint32_t(at));
  for (size_t i = 0; i < keyed; ++i) by_key[end_of[key(i)]++] = uint32_t(i);
  Bytes out;
  size_t flag_at = 0;
  int item = 0;
  for (size_t i = 0; i < in.size();) {
    if (item == 0) {
      // The flag byte goes out before its eight items, so its place is kept and bits are set as
      // references follow.
      flag_at = out.size();
      out.push_back(0);
    }
    size_t best = 0, dist = 0;
    if (i < keyed) {
      const size_t from = i > window ? i - window : 0, left = in.size() - i;
      const size_t k = key(i);
      const uint32_t *begin = by_key.data() + (k ? end_of[k - 1] : 0), *end = by_key.data() + end_of[k];
      for (const uint32_t* j = std::lower_bound(begin, end, uint32_t(from));
           j != end && *j < i && best < kMaxMatch && best < left; ++j) {
        if (in[*j + best] != in[i + best]) continue;
        size_t n = 0;
        while (n < kMaxMatch && n < left && in[*j + n] == in[i + n]) ++n;
        // Strictly longer, so the farthest of equal matches stays. A match may run past i into the
        // bytes it produces: seven "A" pack as 02 41 03 00, one literal and a reference of length
        // 6 at distance 1.
        if (n > best) {
          best = n;
          dist = i - *j;
        }
      }
    }
    if (best >= 3) {
      out[flag_at] |= uint8_t(1 << item);
      out.push_back(uint8_t(best - 3));
      size_t k = dist - 1;
      // Distances 1 to 128 take one byte. Longer ones take two, high bits first under the 0x80
      // mark: 4096 is stored as 4095, bytes 8F FF. Fifteen bits limit `window` to 32768.
      if (k < 0x80) {
        out.push_back(uint8_t(k));
      } else {
        out.push_back(uint8_t(0x80 | k >> 8));
        out.push_back(uint8_t(k));
      }
      i += best;
    } else {
      out.push_back(in[i++]);
    }
    item = (item + 1) & 7;
  }
  return out;
}

// A size of zero or less gives no output, and a reference that would pass `size` is cut there.
// Reads past the stream's end give zeros, so a short stream still ends.
Bytes lz_model(const Bytes& stream, int32_t size, const Bytes& before) {
  Bytes out;
  size_t s = 0;
  auto src = [&]() -> uint8_t { return s < stream.size() ? stream[s++] : 0; };
  auto at_back = [&](size_t k) -> uint8_t {  // k bytes before the current end
    if (k <= out.size()) return out[out.size() - k];
    // With 2 bytes out, k = 3 gives b = 1, the last byte of `before`.
    size_t b = k - out.size();
    return b <= before.size() ? before[before.size() - b] : 0;
  };
  while (int32_t(out.size()) < size) {
    uint8_t flags = src();
    for (int bit = 0; bit < 8 && int32_t(out.size()) < size; ++bit) {
      if ((flags >> bit & 1) == 0) {
        out.push_back(src());
        continue;
      }
      int32_t len = src() + 3;
      uint8_t d1 = src();
      size_t k = (d1 & 0x80) != 0 ? size_t((d1 & 0x7F) << 8 | src()) + 1 : size_t(d1) + 1;
      // The distance is taken from the end as it grows, so a reference longer than its distance
      // repeats bytes it has just written.
      for (int32_t n = 0; n < len && int32_t(out.size()) < size; ++n) out.push_back(at_back(k));
    }
  }
  return out;
}

Bytes archive_header(uint16_t flags, const std::vector<ArcEntry>& entries) {
  Bytes h(16 + 12 * entries.size(), 0);
  std::copy_n("@(#)TA-ARC", 10, h.begin());
  h[12] = uint8_t(flags);
  h[13] = uint8_t(flags >> 8);
  h[14] = uint8_t(entries.size());
  h[15] = uint8_t(entries.size() >> 8);
  for (size_t i = 0; i < entries.size(); ++i) {
    const uint32_t f[3] = {entries[i].offset, entries[i].stored, entries[i].size};
    for (int w = 0; w < 3; ++w)
      for (int b = 0; b < 4; ++b) h[16 + 12 * i + 4 * size_t(w) + size_t(b)] = uint8_t(f[w] >> (8 * b));
  }
  return h;
}

void plant_file(FakeDrive& d, uint32_t first, const Bytes& file) {
  // The last sector is filled with zeros and an empty file plants nothing. Sectors planted earlier
  // beyond the file's end stay, so a drive used again needs its map cleared first.
  for (size_t at = 0; at < file.size(); at += kSector) {
    Bytes s(file.begin() + long(at), file.begin() + long(std::min(file.size(), at + kSector)));
    s.resize(kSector, 0);
    d.sectors[first + uint32_t(at / kSector)] = s;
  }
}

}  // namespace files_test
