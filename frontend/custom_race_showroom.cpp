// The disc's CAR.DAT as the custom race reads it (colour counts, showroom
// data), the showroom's load records pointed at the panel's car, and the
// front-end sound queue.
#include "frontend/custom_race_showroom.h"

#include "frontend/custom_race.h"
#include "frontend/custom_race_cars.h"
#include "runtime/hook_calls.h"
#include "game/hooks/showroom.h"
#include "game/common/menus/menu_work.h"
#include "game/taos/showroom.h"
#include "runtime/disc.h"
#include "runtime/guest.h"
#include "runtime/iso9660.h"
#include "runtime/mem.h"
#include "runtime/spu.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Reads the CAR.DAT index once through cardat_open and answers paint counts from it. Apart from
// that, hook_showroom_car runs ahead of the game's own showroom routine: it copies the wanted
// car's two entries into extension RAM and points the slot's load record at them. g_show_want is
// the request, g_show_loaded tells what the RAM holds, and g_patch keeps the overwritten words of
// each slot so that show_restore can put them back. Sound effects wait in a queue of one until a
// call brings a CPU to play them on.
std::array<ShowPatch, 2> g_patch;
int32_t g_show_want = 0;
int32_t g_show_loaded = 0;
std::array<uint32_t, 2> g_show_size{};

namespace {

// CAR.DAT: an archive of two entries per car number, 1 to 687.
constexpr const char* kCarDat = "CAR.DAT";
constexpr char kArchiveTag[] = "@(#)TA-ARC";
constexpr uint32_t kArchiveTagBytes = 10, kArchiveCount = 14;
// Two entries for each of the numbers 0 to 687, so the last car's second entry, 2 * 687 + 1 =
// 1375, is the last in the index.
constexpr uint32_t kEntries = 1376;
constexpr uint32_t kIndexWords = 3 * kEntries;
constexpr uint32_t kHeadBytes = 16 + 4 * kIndexWords;  // 16,528: eight sectors and 144 bytes
constexpr int32_t kLastDatCar = 687;
constexpr uint32_t kSectorBytes = 2048, kRawBytes = 2352, kRawData = 24;

// A car's first entry once unpacked begins with its texture header.
constexpr char kTextureTag[] = "@(#)TA-CTEX";
constexpr uint32_t kTextureTagBytes = 11, kTextureCount = 14, kTextureHead = 16;
// Sixteen literals with their two flag bytes take 18 packed bytes, so this leaves ample room for
// the 16-byte header.
constexpr uint32_t kColourRead = 256;  // packed bytes read for the header
constexpr int32_t kMostColours = 63;

// Where the showroom data goes in extension RAM, and the most each place takes.
constexpr uint32_t kShowFirst = 0x809e1000, kShowFirstMax = 0x4000;
// The second place starts exactly where the first ends (0x809e1000 + 0x4000), so kShowFirstMax
// cannot grow unless this moves too.
constexpr uint32_t kShowSecond = 0x809e5000, kShowSecondMax = 0x6000;
constexpr uint32_t kShowUnpackedMax = 0xC000;

constexpr uint32_t kMakers = 10, kMakerCars = 4, kSlots = 2;
constexpr int32_t kMaxVariant = int32_t(kShowEntries) - 1;
constexpr uint32_t kReadyCounters = kShowState;  // byte + slot

constexpr uint32_t kPlayEffect = 0x8001409c;  // taos: front-end effect a0, full volume
constexpr uint32_t kEffectRoom = 256;
constexpr uint32_t kTopIndexMax = 15;

struct CarDat {
  bool tried = false, usable = false;
  uint32_t first = 0, size = 0;  // first sector, bytes
  std::array<uint32_t, kIndexWords> index{};
};
CarDat cardat;
// 0 marks a car not read yet; read_colours returns 1 to 63, which never collides with it and fits
// a byte.
std::array<uint8_t, kLastDatCar + 1> colour_cache{};
int32_t se_queue = -1;

// The entry's offset, stored and unpacked sizes.
struct Entry {
  uint32_t offset, stored, unpacked;
};
Entry entry(uint32_t e) { return {cardat.index[3 * e], cardat.index[3 * e + 1], cardat.index[3 * e + 2]}; }

// An entry whose bytes lie inside the file.
bool inside(const Entry& e) { return uint64_t(e.offset) + e.stored <= cardat.size; }

// Bytes [offset, offset + n) of the file, a sector's run at a time.
bool read_range(uint32_t offset, uint32_t n, uint8_t* out) {
  if (!g_iso_disc) return false;
  uint8_t raw[kRawBytes];
  while (n > 0) {
    const uint32_t in_sector = offset % kSectorBytes;
    // Each pass stops at the sector's end: 2000 bytes from offset 3000 are 1096 bytes from
    // position 952 of the second sector, then 904 from the start of the third.
    const uint32_t run = std::min(n, kSectorBytes - in_sector);
    if (!g_iso_disc->read_sector(cardat.first + offset / kSectorBytes, raw)) return false;
    std::memcpy(out, raw + kRawData + in_sector, run);
    out += run;
    offset += run;
    n -= run;
  }
  return true;
}

// The first `want` bytes of a packed entry: groups of a flag byte, lowest
// bit first, 0 a literal, 1 a back reference (length, distance); stops once
// `want` bytes are out or the input ends.
std::vector<uint8_t> unpack_head(const uint8_t* in, size_t n, size_t want) {
  std::vector<uint8_t> out;
  size_t i = 0;
  while (out.size() < want && i < n) {
    const uint8_t flags = in[i++];
    for (int bit = 0; bit < 8 && out.size() < want && i < n; ++bit) {
      if (!(flags >> bit & 1)) {
        out.push_back(in[i++]);
        continue;
      }
      // The length byte is stored less 3, so 0 copies three bytes.
      const uint32_t length = in[i++] + 3u;
      if (i >= n) break;
      uint32_t far = in[i++];
      // A set top bit makes the distance two bytes, high part first: 0x81 0x05 gives 1 * 256 + 5 =
      // 261.
      if (far >= 0x80) {
        if (i >= n) break;
        far = (far & 0x7F) * 256 + in[i++];
      }
      // A reference to before the start of the output is dropped, which keeps the index below from
      // wrapping.
      if (far >= out.size()) continue;
      // The source index moves with the growing output, so a copy may overlap itself: distance 0
      // and length 3 after an A add AAA.
      for (uint32_t k = 0; k < length && out.size() < want; ++k) out.push_back(out[out.size() - far - 1]);
    }
  }
  return out;
}

// Unpacks just the texture header of the car's first entry and takes the count from its last two
// bytes. An empty, out-of-range, unreadable or wrongly tagged entry counts as one colour.
int32_t read_colours(int32_t car) {
  const Entry e = entry(2 * uint32_t(car));
  if (e.stored == 0 || !inside(e)) return 1;
  const uint32_t n = std::min(e.stored, kColourRead);
  uint8_t packed[kColourRead];
  if (!read_range(e.offset, n, packed)) return 1;
  // Equal stored and unpacked sizes mean the entry is not packed, so its bytes are taken as they
  // are.
  std::vector<uint8_t> head =
      e.stored == e.unpacked ? std::vector<uint8_t>(packed, packed + n) : unpack_head(packed, n, kTextureHead);
  if (head.size() < kTextureHead || std::memcmp(head.data(), kTextureTag, kTextureTagBytes) != 0) return 1;
  const int32_t count = head[kTextureCount] | head[kTextureCount + 1] << 8;
  return std::clamp(count, 1, kMostColours);
}

// Copies the stored bytes of a car's two entries to their places.
bool load_show_car(int32_t car) {
  if (!cardat_open() || car < 1 || car > kLastDatCar) return false;
  const Entry first = entry(2 * uint32_t(car)), second = entry(2 * uint32_t(car) + 1);
  if (first.stored < 1 || first.stored > kShowFirstMax || first.unpacked > kShowUnpackedMax || !inside(first))
    return false;
  if (second.stored < 1 || second.stored > kShowSecondMax || second.unpacked > kShowUnpackedMax || !inside(second))
    return false;
  // Both entries are read into host buffers before guest memory is touched, so a failed read
  // leaves the previous car's data and g_show_loaded in agreement.
  std::vector<uint8_t> a(first.stored), b(second.stored);
  if (!read_range(first.offset, first.stored, a.data()) || !read_range(second.offset, second.stored, b.data()))
    return false;
  if (!g_isolate_cache) {
    for (uint32_t i = 0; i < a.size(); ++i) sb(kShowFirst + i, a[i]);
    for (uint32_t i = 0; i < b.size(); ++i) sb(kShowSecond + i, b[i]);
  }
  g_show_size = {first.unpacked, second.unpacked};
  g_show_loaded = car;
  return true;
}

uint32_t ready_counter(uint32_t slot) { return lbu(kReadyCounters + slot); }

void put_words(uint32_t record, const std::array<uint32_t, 4>& w) {
  if (g_isolate_cache) return;
  for (uint32_t k = 0; k < 4; ++k) sw(record + 4 * k, w[k]);
}

void set_ready_counter(uint32_t slot, uint32_t v) {
  if (!g_isolate_cache) sb(kReadyCounters + slot, v);
}

bool in_showroom() { return g_phase == Phase::PanelOpen && g_nav == Nav::NavInShowroom; }

}  // namespace

// tried is set before the work, so a failure is remembered too and the disc is not searched again
// until cardat_reset. Callers may use entry() only after this returns true.
bool cardat_open() {
  if (cardat.tried) return cardat.usable;
  cardat.tried = true;
  if (!iso_find(kCarDat, &cardat.first, &cardat.size) || cardat.size < kHeadBytes) return false;
  std::vector<uint8_t> head(kHeadBytes);
  if (!read_range(0, kHeadBytes, head.data())) return false;
  if (std::memcmp(head.data(), kArchiveTag, kArchiveTagBytes) != 0) return false;
  if ((head[kArchiveCount] | head[kArchiveCount + 1] << 8) != int(kEntries)) return false;
  // Three little-endian words per entry follow the 16-byte head: the offset of entry 200 is
  // index[600], from byte 2416.
  for (uint32_t w = 0; w < kIndexWords; ++w) {
    const uint8_t* p = head.data() + 16 + 4 * w;
    cardat.index[w] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  }
  cardat.usable = true;
  return true;
}

void cardat_reset() {
  cardat = CarDat{};
  colour_cache.fill(0);
}

int32_t custom_race_colours(int32_t car) {
  if (!cardat_open() || car < 1 || car > kLastDatCar) return 1;
  if (colour_cache[car] == 0) colour_cache[car] = uint8_t(read_colours(car));
  return colour_cache[car];
}

// Replaces the record the game is about to use, then lets the game's routine do the loading. Each
// path runs body exactly once, and any condition that fails leaves it to work on the record as it
// stands.
void hook_showroom_car(CPU* cpu, NativeFn body) {
  play_queued_se(cpu);
  const uint32_t maker = cpu->a0(), car = cpu->a1(), slot = cpu->a2();
  if (!in_showroom() || maker >= kMakers || car >= kMakerCars || slot >= kSlots || !car_offered(g_show_want))
    return body(cpu);
  // The table's byte is signed and picks the record within the slot's table; the clamp keeps the
  // address inside that table.
  const int32_t v = std::clamp(int32_t(lb(kCarTableIndex + 4 * maker + car)), 0, kMaxVariant);
  const uint32_t record = kShowTables + kShowTableBytes * slot + kShowEntryBytes * uint32_t(v);
  if (lbu(record + kEntryPresent) == 0) return body(cpu);
  if (g_show_want != g_show_loaded && !load_show_car(g_show_want)) return body(cpu);

  ShowPatch& p = g_patch[slot];
  // The game has moved to another record in this slot, so the old one gets its own words back
  // before its address is forgotten.
  if (p.active && p.record != record) put_words(p.record, p.saved);
  // The words are saved only when a record is newly taken; saving on a later call would store the
  // patch's own words as the original. Car 0 then forces the write below.
  if (!p.active || p.record != record) {
    p.active = true;
    p.record = record;
    for (uint32_t k = 0; k < 4; ++k) p.saved[k] = lw(record + 4 * k);
    p.car = 0;
  }
  // Done only when the car changes, because clearing the counter on each call would keep
  // restarting the load.
  if (p.car != g_show_loaded) {
    put_words(record, {kShowFirst, g_show_size[0], kShowSecond, g_show_size[1]});
    set_ready_counter(slot, 0);  // the game loads the record again
    p.car = g_show_loaded;
  }
  body(cpu);
}

void hook_showroom_draw(CPU* cpu, NativeFn body) { body(cpu); }

uint32_t taos_top_screen() {
  const uint32_t work = lw(kCurrentMenuWork);
  // Accepts only addresses from 0x80010000 to the end of the 2 MB main RAM, so a stale or null
  // pointer is not followed.
  if (work < 0x80010000 || work > 0x801fffff) return 0;
  const int32_t top = int32_t(lb(work + kMenuTop));
  if (top < 1 || top > int32_t(kTopIndexMax)) return 0;
  return lw(work + kMenuStack + 4 * uint32_t(top));
}

bool custom_race_showroom_ready(int32_t car) {
  if (!in_showroom() || !resident_is("taos") || taos_top_screen() != kCarScreen) return false;
  for (uint32_t s = 0; s < kSlots; ++s)
    if (g_patch[s].active && g_patch[s].car == car && ready_counter(s) >= kShownState) return true;
  return false;
}

void show_restore(bool restore) {
  for (uint32_t s = 0; s < kSlots; ++s) {
    ShowPatch& p = g_patch[s];
    if (!p.active) continue;
    // The records belong to taos; with another module resident the patches are just forgotten, and
    // nothing is written to their addresses.
    if (restore && resident_is("taos")) {
      put_words(p.record, p.saved);
      set_ready_counter(s, 0);
    }
    p = ShowPatch{};
  }
}

void fe_play_se(int32_t n) { se_queue = n; }

void play_queued_se(CPU* cpu) {
  if (se_queue < 0 || !resident_is("taos")) return;
  const int32_t n = se_queue;
  // Emptied before guest code runs, so a nested call finds nothing to play a second time.
  se_queue = -1;
  const GuestSaved s = guest_save_and_freeze(cpu);
  cpu->sp() = hook_stack(s, kEffectRoom);
  cpu->a0() = uint32_t(n);
  // The hush is lifted just for the effect's call and then set back to whatever g_hush asks.
  spu_hush(false);
  rt_call(cpu, kPlayEffect);
  spu_hush(g_hush);
  guest_restore_and_thaw(cpu, s);
}
