// Ordering-table walk. Far buckets squeezed together by the far plane would be
// drawn in arbitrary order; their packets are collected, keyed by the precise
// depth the GTE recorded for their polygons, stably sorted far to near and sent.
#include "runtime/otsort.h"
#include "runtime/gte.h"
#include "runtime/pgxp.h"

#include "runtime/gpu.h"
#include "runtime/mem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Follows a linked list in guest memory node by node and passes its packet words to gpu_gp0, at
// once or after sorting. ot_cleared supplies the address ranges of the tables and ot_depth_record
// the depths, so both must run before the walk that relies on them. Packets under far entries
// gather in pkts, classify covers them with groups, and flush_collected sends and empties both.
// All of this is file-wide state, so one walk must end before another starts.
uint32_t g_dma_packet = 0;
uint32_t g_dma_ot_entry = 0;
uint32_t g_dma_backdrop = 0;

namespace {

// Bounds a walk whose links form a loop.
constexpr uint32_t kMaxNodes = 1048577;
constexpr uint32_t kRecSlots = 65536;
constexpr double kFarZ0 = 24576.0;  // the far plane's depth

// The ordering-table scale while the far plane is in force, else 0.
double far_ot_scale() { return g_gte_far && gte_ot_scale() > 0 ? gte_ot_scale() : 0.0; }
// A list with an ordering table is done: precise records made before it are older.
void precise_list_done() { pgxp_list_done(); }

struct Range {
  uint32_t first, last;
};
// A first above its last makes an empty range, which matches no address.
Range ranges[4] = {{1, 0}, {1, 0}, {1, 0}, {1, 0}};
int ot_next = 0;

struct Rec {
  uint32_t lo, mid, hi, gen;
  uint16_t otz;
  float depth;
};
Rec recs[kRecSlots];
// Starts at 2 so that zeroed records, of generation 0, count as stale: a record is live in its own
// generation and the next.
uint32_t rec_gen = 2;

struct Pkt {
  uint32_t addr, words, entry;
  uint8_t backdrop;
};
struct Group {
  double key;
  int32_t first, count;
};
std::vector<Pkt> pkts;
std::vector<Group> groups, sorted;
// State-only packets at the end of pkts that belong to no group yet.
int32_t pending_state = 0;
double last_key = 1e300;

void sort3(const uint32_t* w, uint32_t& lo, uint32_t& mid, uint32_t& hi) {
  uint32_t a = w[0], b = w[1], c = w[2];
  if (a > b) std::swap(a, b);
  if (b > c) std::swap(b, c);
  if (a > b) std::swap(a, b);
  lo = a, mid = b, hi = c;
}

uint32_t rec_slot(uint32_t lo, uint32_t mid, uint32_t hi) {
  uint32_t h = (lo * 0x9E3779B1u) ^ (hi * 0xC2B2AE3Du) ^ (mid * 0x85EBCA77u + 0xC1CF3FC3u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  return (h ^ (h >> 12)) & 0xFFFF;
}

// Sorting the words makes the match independent of corner order. All eight slots are checked,
// because the same triple may be held once for each live generation; the newer one wins.
const Rec* rec_find(const uint32_t* words) {
  uint32_t lo, mid, hi;
  sort3(words, lo, mid, hi);
  uint32_t s = rec_slot(lo, mid, hi);
  const Rec* best = nullptr;
  for (uint32_t k = 0; k < 8; ++k) {
    const Rec& r = recs[(s + k) & 0xFFFF];
    if (r.lo != lo || r.mid != mid || r.hi != hi || r.gen + 1 < rec_gen) continue;
    if (!best || r.gen > best->gen) best = &r;
  }
  return best;
}

uint32_t guest_word(uint32_t addr) {
  addr &= 0xFFFFFF;
  uint32_t v;
  if (addr >= kExtRamBase)
    std::memcpy(&v, g_ext_ram + ((addr - kExtRamBase) & (kExtRamSize - 4)), 4);
  else
    std::memcpy(&v, g_ram + (addr & (kRamSize - 4)), 4);
  return v;
}

void send(uint32_t addr, uint32_t n) {
  g_dma_packet = addr;
  for (uint32_t k = 1; k <= n; ++k) {
    uint32_t wa = (addr + 4 * k) & 0xFFFFFF;
    g_dma_word_addr = wa;
    gpu_gp0(guest_word(wa));
  }
  g_dma_word_addr = 0;
}

// A collected packet's key: the depth of its polygon, or the previous key.
void classify(const Pkt& p, uint32_t index) {
  uint32_t n = p.words, k = 0, cmd = 0;
  for (; k < n; ++k) {
    cmd = guest_word(p.addr + 4 * (k + 1));
    uint32_t op = cmd >> 24;
    if (op != 0 && !(op >= 0xE1 && op <= 0xE6)) break;
  }
  if (k == n) {
    // State commands act on what is drawn after them, so this packet joins the next drawing
    // packet's group and moves with it.
    ++pending_state;
    return;
  }
  double key = last_key;
  uint32_t op = cmd >> 24;
  if (op >= 0x20 && op <= 0x3F) {
    bool quad = cmd & (1u << 27), tex = cmd & (1u << 26), shade = cmd & (1u << 28);
    int nv = quad ? 4 : 3;
    uint32_t words[4];
    uint32_t at = k + 1;
    bool ok = true;
    for (int v = 0; v < nv && ok; ++v) {
      // Shading puts a colour word before each corner after the first, and texturing puts one word
      // after each corner. A packet too short for its corners keeps the previous key.
      if (v > 0 && shade) ++at;
      if (at >= n) {
        ok = false;
        break;
      }
      words[v] = guest_word(p.addr + 4 * (at + 1));
      ++at;
      if (tex) ++at;
    }
    if (ok) {
      const Rec* r = nullptr;
      if (nv == 3) {
        r = rec_find(words);
      } else {
        static const int kTriples[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
        for (const auto& t : kTriples) {
          uint32_t tw[3] = {words[t[0]], words[t[1]], words[t[2]]};
          const Rec* c = rec_find(tw);
          if (c && (!r || c->gen > r->gen)) r = c;
        }
      }
      if (r) {
        // The offset between the bucket the packet hangs in and the recorded one is carried over
        // to the precise depth. With index 520, otz 500 and depth 510.25, the key is 530.25. A gap
        // above 4096 either way rejects the record, and the previous key stands.
        int64_t diff = int64_t(index) - int64_t(r->otz);
        if (diff <= 4096 && diff >= -4096) key = double(diff) + double(r->depth);
      }
    }
  }
  last_key = key;
  // The packet is already in pkts. With two state packets at 5 and 6 and this one at 7, the size
  // is 8, so first is 5 and the count 3.
  int32_t first = int32_t(pkts.size()) - 1 - pending_state;
  groups.push_back({key, first, pending_state + 1});
  pending_state = 0;
}

// Bottom-up merge sort, larger keys first; equal keys keep list order. The
// buffers are reused from walk to walk.
void merge_sort_far_first() {
  size_t n = groups.size();
  sorted.resize(n);
  std::vector<Group>* src = &groups;
  std::vector<Group>* dst = &sorted;
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t a = lo, b = mid, o = lo;
      while (a < mid && b < hi) (*dst)[o++] = (*src)[b].key > (*src)[a].key ? (*src)[b++] : (*src)[a++];
      while (a < mid) (*dst)[o++] = (*src)[a++];
      while (b < hi) (*dst)[o++] = (*src)[b++];
    }
    std::swap(src, dst);
  }
  // Each pass swaps the buffers, so an odd number of passes leaves the result in sorted: five
  // groups take widths 1, 2 and 4.
  if (src != &groups) groups.swap(sorted);
}

// The collected packets sorted and sent. Out of line, so that a walk's
// every empty entry, which finds nothing collected, costs a test and not
// this frame's set-up.
__attribute__((noinline)) void flush_collected() {
  // State packets with no drawing packet after them get the lowest key, so they are still sent,
  // and last.
  if (pending_state > 0)
    groups.push_back({-1e300, int32_t(pkts.size()) - pending_state, pending_state});
  merge_sort_far_first();
  for (const Group& g : groups) {
    for (int32_t k = 0; k < g.count; ++k) {
      const Pkt& p = pkts[size_t(g.first + k)];
      // Sorting mixes packets of different entries, so each one publishes the entry it was
      // collected under.
      g_dma_ot_entry = p.entry;
      g_dma_backdrop = p.backdrop;
      send(p.addr, p.words);
    }
  }
  pkts.clear();
  groups.clear();
  pending_state = 0;
}

inline void flush() {
  if (!pkts.empty()) flush_collected();
}

}  // namespace

void ot_reset() {
  for (Range& r : ranges) r = {1, 0};
  ot_next = 0;
  std::memset(recs, 0, sizeof recs);
  rec_gen = 2;
  pkts.clear();
  groups.clear();
  pending_state = 0;
  g_dma_packet = g_dma_ot_entry = g_dma_backdrop = 0;
}

uint32_t ot_record_generation() { return rec_gen; }

void ot_cleared(uint32_t last_entry, uint32_t count) {
  if (count == 0) return;
  // Entries are four bytes and both ends are inclusive: 4 entries ending at 0x100C start at
  // 0x1000.
  Range r{last_entry - 4 * count + 4, last_entry};
  for (const Range& o : ranges)
    if (o.first == r.first && o.last == r.last) return;
  ranges[ot_next] = r;
  ot_next = (ot_next + 1) & 3;
}

void ot_depth_record(const uint32_t words[3], uint16_t otz, double depth) {
  uint32_t lo, mid, hi;
  sort3(words, lo, mid, hi);
  uint32_t s = rec_slot(lo, mid, hi);
  Rec* take = nullptr;
  Rec* oldest = nullptr;
  for (uint32_t k = 0; k < 8; ++k) {
    Rec& r = recs[(s + k) & 0xFFFF];
    // Takes a stale slot, or overwrites the same triple of this generation. The previous
    // generation's record of the triple is left alone unless it is the oldest in a full window.
    if (r.gen + 1 < rec_gen || (r.lo == lo && r.mid == mid && r.hi == hi && r.gen == rec_gen)) {
      take = &r;
      break;
    }
    if (!oldest || r.gen < oldest->gen) oldest = &r;
  }
  if (!take) take = oldest;
  *take = {lo, mid, hi, rec_gen, otz, float(depth)};
}

void ot_walk(uint32_t address, double far_ot_scale) {
  bool sorting = far_ot_scale > 0;
  // First bucket index that counts as far; a scale of 0.25 gives 6144.
  int64_t t = sorting ? int64_t(std::ceil(kFarZ0 * far_ot_scale)) : 0;
  g_dma_backdrop = 0;
  last_key = 1e300;
  bool collecting = false, far_seen = false, table_seen = false;
  uint32_t index = 0;
  uint32_t addr = address & 0xFFFFFF;
  for (uint32_t nodes = 0; nodes < kMaxNodes; ++nodes) {
    uint32_t header = guest_word(addr);
    uint32_t n = header >> 24;
    if (n == 0) {
      const Range* hit = nullptr;
      for (const Range& r : ranges)
        if (r.first <= addr && addr <= r.last) {
          hit = &r;
          break;
        }
      if (hit) {
        table_seen = true;
        index = (addr - hit->first) / 4;
        g_dma_ot_entry = addr;
        g_dma_backdrop = addr == hit->last ? 1 : 0;
        if (!sorting || int64_t(index) < t) {
          flush();
          collecting = false;
        } else {
          // Collecting carries on across neighbouring far entries, so their packets are sorted
          // together rather than bucket by bucket.
          collecting = true;
          far_seen = true;
        }
      } else {
        flush();
        collecting = false;
        g_dma_backdrop = 0;
      }
    } else if (!collecting) {
      send(addr, n);
    } else {
      pkts.push_back({addr, n, g_dma_ot_entry, uint8_t(g_dma_backdrop)});
      classify(pkts.back(), index);
    }
    uint32_t next = header & 0xFFFFFF;
    // Bit 23 ends the list, as in 0xFFFFFF, but addresses from 0xA00000 to 0xBFFFFF carry that bit
    // too and are followed.
    if ((next & 0x800000) && !(next >= 0xA00000 && next <= 0xBFFFFF)) break;
    addr = next;
  }
  flush();
  g_dma_packet = 0;
  g_dma_backdrop = 0;
  // Advanced only after the last flush, and only if a far bucket was met, so lists without one do
  // not age the depth records.
  if (far_seen) ++rec_gen;
  if (table_seen) precise_list_done();
}

void gpu_dma_list(uint32_t address) { ot_walk(address, far_ot_scale()); }
