// Precise-vertex cache: fixed-size open-addressed tables with short linear
// probes and a generation stamp per entry. Nothing is ever deleted; entries
// lapse after four frames and are overwritten by the probing rules.
#include "runtime/pgxp.h"
#include "runtime/pgxp_log.h"

#include "runtime/zero_pages.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// The log of waiting positions, with the counters its inline path (the
// GTE's records) keeps.
namespace pgxp_log {
PendingPos g_pend_pos[kPending];
uint32_t g_n_pos = 0;
uint32_t g_seq = 0;
uint64_t g_pend_blocks[kBlocks / 64];
}  // namespace pgxp_log

namespace {

using namespace pgxp_log;

// The polygon table keeps what a probe compares (the key and the generation)
// apart from what a match returns, so that a probe of 8 slots reads one or
// two cache lines rather than half a kilobyte. All-zero entries are stale
// (generation 0 < the first generation), so the tables start zeroed.
struct AddrEntry {
  uint32_t word;
  uint32_t gen;
  PgxpVert v;
};

struct PolyKey {
  uint32_t key[3];  // smallest, middle, largest of the keying words
  uint32_t gen;
};

// Two whole cache lines: a record writes no more lines than it fills.
struct alignas(128) PolyBody {
  int32_t count;  // 3 or 4
  uint32_t words[4];
  PgxpVert verts[4];
};
static_assert(sizeof(PolyBody) == 128, "two cache lines a polygon");
static_assert((kPgxpPolySize & (kPgxpPolySize - 1)) == 0, "a probe wraps by a mask");

// A position slot holds its key and its record in half a cache line, so
// that recording a position (into a stale first slot, the usual case)
// touches one line, and a probe walks adjacent ones.
struct alignas(32) PosSlot {
  uint32_t word;
  uint32_t gen;
  PgxpVert v;
};
static_assert(sizeof(PosSlot) == 32, "two slots a cache line");

struct Tables {
  PosSlot pos[kPgxpTableSize];
  PolyKey poly_key[kPgxpPolySize];
  PolyBody poly[kPgxpPolySize];
  AddrEntry addr[kPgxpRamEntries + kPgxpExtEntries];
};

Tables* g_t;  // about 57 MB of address space, allocated once and never freed

uint32_t g_gen = kPgxpFirstGen;
// Generation of the newest entry of each hashed table (0: none since the
// reset). Entries only ever take the current generation, which only grows, so
// when this one has lapsed every entry has, and a lookup can only miss.
uint32_t g_pos_newest = 0;
uint32_t g_poly_newest = 0;
uint32_t g_addr_newest = 0;
uint32_t g_list_floor = 0;

bool g_precise_wanted = true;  // the setting as last given
bool g_precise = true;         // ... as the current frame took it

double g_ws_scale = 1.0;
bool g_ws_active = false;

// The words of the fresh records, as a filter the GPU asks before a corner's
// look-ups: one bit array per live generation (a ring, the current one at
// g_gen % kGens), set for every word a record of any table is made for, and
// the union of the older live ones, made when a frame begins. A word whose
// bit is clear in both has no fresh record in any table; a set bit may be
// another word's. A generation's array is cleared as it comes round again,
// when its records have lapsed.
constexpr uint32_t kGens = kPgxpMaxAge + 1;
constexpr uint32_t kFilterBits = kPgxpFilterBits;
constexpr uint32_t kFilterWords = kFilterBits / 64;
static_assert((kFilterBits & (kFilterBits - 1)) == 0 && kFilterBits >= 64, "a power of two");
uint64_t g_filter[kGens][kFilterWords];
uint64_t g_filter_older[kFilterWords];  // the union of the live generations before g_gen
}  // namespace
uint64_t* pgxp_log::g_filter_now = g_filter[kPgxpFirstGen % kGens];
namespace {
// Which arrays have a bit set, so that frames without records (2D screens)
// neither clear nor merge anything.
bool g_filter_set[kGens];
bool g_filter_older_set = false;
bool* g_filter_now_set = &g_filter_set[kPgxpFirstGen % kGens];

inline void filter_mark(uint32_t word) {
  filter_bit_hashed(pgxp_hash(word));
  *g_filter_now_set = true;
}

inline bool fresh(uint32_t gen) { return gen + kPgxpMaxAge >= g_gen; }
// Sequence numbers wrap after 2^32 records (an hour or two of racing); the
// records ever compared are fresh ones, a few frames apart, so their order
// is that of their distance.
inline bool seq_before(uint32_t a, uint32_t b) { return int32_t(a - b) < 0; }
inline uint32_t pos_slot(uint32_t word) { return pgxp_hash(word) % kPgxpTableSize; }

// Entry index of a guest address, or -1: main RAM with its mirrors (bits 2-20)
// and the primitive-buffer window of extension RAM.
inline int64_t addr_index(uint32_t address) {
  uint32_t p = address & 0x1FFFFFFF;
  if (p <= 0x7FFFFF) return (p >> 2) & (kPgxpRamEntries - 1);
  if (p >= kPgxpExtFirst && p < kPgxpExtEnd) return kPgxpRamEntries + ((p - kPgxpExtFirst) >> 2);
  return -1;
}

// The fresh slots of a word's probe window (bit i: slot s + i) that hold
// the word.
uint32_t probe_window(uint32_t word, uint32_t s) {
  const uint32_t oldest_fresh = g_gen - kPgxpMaxAge;  // fresh: gen + 4 >= g_gen (g_gen >= 8)
  uint32_t match = 0;
  const bool wraps = s + kPgxpProbe > kPgxpTableSize;
  for (uint32_t i = 0; i < kPgxpProbe; ++i) {
    const PosSlot& k = g_t->pos[wraps ? (s + i) % kPgxpTableSize : s + i];
    match |= uint32_t(k.gen >= oldest_fresh && k.word == word) << i;
  }
  return match;
}

inline uint32_t slot_at(uint32_t s, uint32_t i) { return (s + i) % kPgxpTableSize; }
inline uint32_t lowest(uint32_t mask) { return uint32_t(__builtin_ctz(mask)); }

// The fresh slots of the word's window from s that hold it, none when no
// position is fresh (with the tables settled).
inline uint32_t window_matches(uint32_t word, uint32_t s) { return fresh(g_pos_newest) ? probe_window(word, s) : 0; }

// Of the matches of a window from slot s, the records that are valid and
// tracked and were made after the last finished list.
int recent_precise_in(uint32_t s, uint32_t match, const PgxpVert** out) {
  int n = 0;
  for (uint32_t m = match; m != 0; m &= m - 1) {
    const PgxpVert& v = g_t->pos[slot_at(s, lowest(m))].v;
    if (v.valid && v.tracked && seq_before(g_list_floor, v.seq)) out[n++] = &v;
  }
  return n;
}

// The newest of the first 8 matches (the first in probe order on a tie), or null.
const PgxpVert* newest_in(uint32_t s, uint32_t match) {
  const PgxpVert* best = nullptr;
  int matches = 0;
  for (uint32_t m = match; m != 0 && matches < 8; m &= m - 1, ++matches) {
    const PgxpVert& e = g_t->pos[slot_at(s, lowest(m))].v;
    if (!best || seq_before(best->seq, e.seq)) best = &e;
  }
  return best;
}

// The first `max` matches' records, in probe order.
int candidates_in(uint32_t s, uint32_t match, const PgxpVert** out, int max) {
  int n = 0;
  for (uint32_t m = match; m != 0 && n < max; m &= m - 1) out[n++] = &g_t->pos[slot_at(s, lowest(m))].v;
  return n;
}

// The snapping rule over a word's recent precise records: the earliest
// within 0.25 of (*x, *y) in both coordinates gives its position.
void snap_among(const PgxpVert* const* recs, int n, float* x, float* y) {
  const PgxpVert* best = nullptr;
  for (int i = 0; i < n; ++i) {
    const PgxpVert* r = recs[i];
    if (std::fabs(r->x - *x) <= 0.25f && std::fabs(r->y - *y) <= 0.25f && (!best || seq_before(r->seq, best->seq)))
      best = r;
  }
  if (best) {
    *x = best->x;
    *y = best->y;
  }
}

// The shared corner's rule over a word's recent precise records (n > 0):
// the earliest of records that lie together (1), else the one of the
// closest depth in ratio or the mean (2).
int shared_among(const PgxpVert* const* recs, int n, float w, float* x, float* y) {
  bool together = true;
  const PgxpVert* earliest = recs[0];
  for (int i = 1; i < n; ++i) {
    if (std::fabs(recs[i]->x - recs[0]->x) > 0.33f || std::fabs(recs[i]->y - recs[0]->y) > 0.33f)
      together = false;
    if (seq_before(recs[i]->seq, earliest->seq)) earliest = recs[i];
  }
  if (together) {
    *x = earliest->x;
    *y = earliest->y;
    return 1;
  }
  if (w > 1.0f) {
    // Closest depth in ratio: |ln(a / b)| ordered as max(a / b, b / a), which
    // keeps the choice free of the host's logarithm.
    const double kLimit = 1.0512710963760241;  // e^0.05
    double b = std::fmax(0.001, double(w));
    const PgxpVert* pick = nullptr;
    double pick_ratio = 0.0;
    for (int i = 0; i < n; ++i) {
      double a = std::fmax(0.001, double(recs[i]->w));
      double r = std::fmax(a / b, b / a);
      if (!pick || r < pick_ratio) pick = recs[i], pick_ratio = r;
    }
    if (pick_ratio < kLimit) {
      *x = pick->x;
      *y = pick->y;
      return 2;
    }
  }
  double sx = 0.0, sy = 0.0;
  for (int i = 0; i < n; ++i) sx += recs[i]->x, sy += recs[i]->y;
  *x = float(sx / n);
  *y = float(sy / n);
  return 2;
}

void sort3(const uint32_t* w, uint32_t key[3]) {
  uint32_t a = w[0], b = w[1], c = w[2], t;
  if (a > b) t = a, a = b, b = t;
  if (b > c) t = b, b = c, c = t;
  if (a > b) t = a, a = b, b = t;
  key[0] = a, key[1] = b, key[2] = c;
}

// Writes record v (its sequence number given) of the word into slot j.
inline void store_position(uint32_t j, uint32_t word, const PgxpVert& v) {
  PosSlot& e = g_t->pos[j];
  e.word = word;
  e.gen = g_gen;
  e.v = v;
  g_pos_newest = g_gen;
}

// Records wait in short logs, in the order they were made, and go into
// their tables together before anything reads them (a look-up, the fresh
// filter, a new frame): the insertions then run back to back, each bringing
// in the slots of one a few places on, so that the tables' cache misses
// overlap instead of stalling, one by one, the transforms that made them.
// The tables end as they would with every record put in when it was made:
// the same insertions, in the same order, in the same generation. A record's
// word is marked in the fresh filter as it is made (every waiting record goes
// in before the generation moves on), while the filter's line is still in
// hand from the word's other records: the address store and the polygons of
// a transform's corners mark the same words moments later.
struct PendingPoly {
  int32_t n;
  uint32_t slot;
  uint32_t key[3];
  uint32_t words[4];
  PgxpVert verts[4];
};
PendingPoly g_pend_poly[kPending];
uint32_t g_n_poly = 0;
// The blocks of 64 position slots that hold the first slots of the windows
// of waiting records. A waiting window can share a slot with a look-up's
// window from slot s only if it starts within 15 slots of s, in the block of
// s - 15 or that of s + 15; when neither is marked, the look-up finds what it
// would after the batch went in, and need not wait for it.
static_assert(2 * (kPgxpProbe - 1) < (1u << kBlockShift), "the starts that matter span two blocks at most");
inline uint32_t slot_plus(uint32_t s, int32_t d) { return (s + uint32_t(d)) & (kPgxpTableSize - 1); }
inline bool block_marked(uint32_t slot) {
  const uint32_t b = slot >> kBlockShift;
  return (g_pend_blocks[b >> 6] >> (b & 63)) & 1;
}
// Whether the record of sequence number seq still waits in the log under
// the word, so that the word's bit is already set for this generation (the
// log goes in before a new one). The polygons and stores of a transform's
// corners are made of the records it has just made.
inline bool waiting_word(uint32_t word, uint32_t seq) {
  const uint32_t back = g_seq - seq;  // records made since, when the log is unbroken
  return back < g_n_pos && g_pend_pos[g_n_pos - 1 - back].word == word;
}

struct Startup {
  Startup() { pgxp_reset(); }
} g_startup;

}  // namespace

void pgxp_reset() {
  if (!g_t) {
    g_t = static_cast<Tables*>(zero_pages_alloc(sizeof(Tables)));
    if (!g_t) std::abort();  // start-up cannot go on without them
  } else {
    zero_pages_clear(g_t, sizeof(Tables));
  }
  g_gen = kPgxpFirstGen;
  std::memset(g_filter, 0, sizeof g_filter);
  std::memset(g_filter_older, 0, sizeof g_filter_older);
  for (bool& set : g_filter_set) set = false;
  g_filter_older_set = false;
  g_filter_now = g_filter[g_gen % kGens];
  g_filter_now_set = &g_filter_set[g_gen % kGens];
  g_pos_newest = g_poly_newest = g_addr_newest = 0;
  g_seq = 0;
  g_list_floor = 0;
  g_precise_wanted = g_precise = true;
  g_n_pos = g_n_poly = 0;
  std::memset(g_pend_blocks, 0, sizeof g_pend_blocks);
}

uint32_t pgxp_gen() { return g_gen; }
uint32_t pgxp_seq() { return g_seq; }
void pgxp_set_seq(uint32_t last) { g_seq = g_list_floor = last; }
uint32_t pgxp_list_floor() { return g_list_floor; }

namespace {

// The walk of pgxp_record from the first slot p of the window: kWraps when
// the window runs past the table's end, kZeros when x or y of the record is
// a zero (+0 and -0 are equal positions with different bits).
template <bool kWraps, bool kZeros>
void record_walk(PosSlot* p, uint32_t word, const PgxpVert& v) {
  PosSlot* const t = g_t->pos;
  const uint32_t oldest_fresh = g_gen - kPgxpMaxAge;
  // The same record again: the same word and exactly equal x, y and w. Two
  // floats other than zeros are equal exactly when their bits are, so a
  // differing pair of x, y bits settles most slots at once.
  uint64_t xy;
  std::memcpy(&xy, &v.x, sizeof xy);
  // The bits first: a crowded window holds records of the word itself, so
  // the word settles nothing there, while x and y almost always differ.
  auto same = [&](const PosSlot& k) {
    uint64_t kxy;
    std::memcpy(&kxy, &k.v.x, sizeof kxy);
    if (!kZeros && kxy != xy) return false;
    return k.word == word && k.v.x == v.x && k.v.y == v.y && k.v.w == v.w;
  };
  auto take = [&](const PosSlot* k) { store_position(uint32_t(k - t), word, v); };
  // The first stale slot or the same record again; failing both, the
  // window's oldest record, the first of equal ones, is replaced (found on
  // the same walk). The first slot, usually stale, comes first, so that the
  // walk starts with an oldest record in hand.
  if (p->gen < oldest_fresh || same(*p)) return take(p);
  const PosSlot* oldest = p;
  uint32_t oldest_seq = p->v.seq;
#pragma GCC unroll 16
  for (uint32_t i = 1; i < kPgxpProbe; ++i) {
    ++p;
    if (kWraps && p == t + kPgxpTableSize) p = t;
    if (p->gen < oldest_fresh || same(*p)) return take(p);
    const uint32_t seq = p->v.seq;
    const bool older = seq_before(seq, oldest_seq);
    oldest = older ? p : oldest;
    oldest_seq = older ? seq : oldest_seq;
  }
  return take(oldest);
}

// A position record into its table, by the probing rule.
void insert_position(const PendingPos& e) {
  const uint32_t s = e.h & (kPgxpTableSize - 1);
  PosSlot* const p = g_t->pos + s;
  const bool wraps = s > kPgxpTableSize - kPgxpProbe;
  if (e.v.x == 0.0f || e.v.y == 0.0f)
    return wraps ? record_walk<true, true>(p, e.word, e.v) : record_walk<false, true>(p, e.word, e.v);
  return wraps ? record_walk<true, false>(p, e.word, e.v) : record_walk<false, false>(p, e.word, e.v);
}

void insert_poly(const PendingPoly& e);

// The waiting polygons into their table, in the order they were made, each
// first asking for the slots of the one kAhead places on. The two tables are
// apart, so a full log of polygons goes in without the waiting positions.
__attribute__((noinline)) void flush_polys() {
  constexpr uint32_t kAhead = 8;
  auto fetch_poly = [](const PendingPoly& e) {
    __builtin_prefetch(&g_t->poly_key[e.slot], 1);
    __builtin_prefetch(&g_t->poly[e.slot], 1);
    __builtin_prefetch(reinterpret_cast<const char*>(&g_t->poly[e.slot]) + 64, 1);
  };
  for (uint32_t i = 0; i < g_n_poly && i < kAhead; ++i) fetch_poly(g_pend_poly[i]);
  for (uint32_t i = 0; i < g_n_poly; ++i) {
    if (i + kAhead < g_n_poly) fetch_poly(g_pend_poly[i + kAhead]);
    insert_poly(g_pend_poly[i]);
  }
  if (g_n_poly != 0) *g_filter_now_set = true;
  g_n_poly = 0;
}

// Every waiting record into its table, in the order they were made. Each
// position's insertion first asks for the slots of the one kAhead places on,
// so that the misses of several are in flight together.
__attribute__((noinline)) void flush_pending() {
  constexpr uint32_t kAhead = 8;
  auto fetch_pos = [](const PendingPos& e) { __builtin_prefetch(&g_t->pos[e.h & (kPgxpTableSize - 1)], 1); };
  for (uint32_t i = 0; i < g_n_pos && i < kAhead; ++i) fetch_pos(g_pend_pos[i]);
  for (uint32_t i = 0; i < g_n_pos; ++i) {
    if (i + kAhead < g_n_pos) fetch_pos(g_pend_pos[i + kAhead]);
    insert_position(g_pend_pos[i]);
  }
  if (g_n_pos != 0) {
    std::memset(g_pend_blocks, 0, sizeof g_pend_blocks);
    *g_filter_now_set = true;
  }
  g_n_pos = 0;
  flush_polys();
}

}  // namespace

__attribute__((noinline)) uint32_t pgxp_log::flush_answering(uint32_t seq) {
  flush_pending();
  return seq;
}

namespace {

// Before anything reads the position or polygon tables, the fresh filter
// or the newest generations.
inline void settle() {
  if (g_n_pos | g_n_poly) flush_pending();
}

// Before a look-up of the position window from slot s. Waiting records go
// into fresh slots of the current generation, so while any wait the table
// counts as holding fresh ones.
inline bool settle_window(uint32_t s) {
  constexpr int32_t kReach = int32_t(kPgxpProbe) - 1;
  if (g_n_pos != 0 && (block_marked(slot_plus(s, -kReach)) || block_marked(slot_plus(s, kReach)))) flush_pending();
  return g_n_pos != 0 || fresh(g_pos_newest);
}

}  // namespace

uint32_t pgxp_record(int16_t sx, int16_t sy, const PgxpVert& v) {
  return pgxp_log::record((uint32_t(uint16_t(sy)) << 16) | uint16_t(sx), v);
}

PgxpVert pgxp_lookup_value(uint32_t word) {
  uint32_t s = pos_slot(word);
  if (!settle_window(s)) return PgxpVert{};
  const PgxpVert* best = newest_in(s, probe_window(word, s));
  return best ? *best : PgxpVert{};
}

int pgxp_candidates(uint32_t word, PgxpVert* out, int max) {
  uint32_t s = pos_slot(word);
  if (!settle_window(s)) return 0;
  const PgxpVert* found[kPgxpProbe];
  const int n = candidates_in(s, probe_window(word, s), found, max < int(kPgxpProbe) ? max : int(kPgxpProbe));
  for (int i = 0; i < n; ++i) out[i] = *found[i];
  return n;
}

void pgxp_snap(uint32_t word, float* x, float* y) {
  settle();
  const PgxpVert* recs[kPgxpProbe];
  const uint32_t s = pos_slot(word);
  snap_among(recs, recent_precise_in(s, window_matches(word, s), recs), x, y);
}

int pgxp_shared_pos(uint32_t word, float w, float* x, float* y) {
  settle();
  const PgxpVert* recs[kPgxpProbe];
  const uint32_t s = pos_slot(word);
  const int n = recent_precise_in(s, window_matches(word, s), recs);
  return n == 0 ? 0 : shared_among(recs, n, w, x, y);
}

uint32_t pgxp_list_done() {
  g_list_floor = g_seq;
  return g_list_floor;
}

void pgxp_new_frame() {
  settle();  // into the generation they were made in
  g_gen += 1;
  g_precise = g_precise_wanted;
  // The array of the generation that just lapsed becomes the new one's; the
  // other four are the live older ones.
  const uint32_t now = g_gen % kGens;
  g_filter_now = g_filter[now];
  g_filter_now_set = &g_filter_set[now];
  if (*g_filter_now_set) std::memset(g_filter_now, 0, sizeof g_filter[0]);
  *g_filter_now_set = false;
  bool any_older = false;
  for (uint32_t age = 1; age < kGens; ++age) any_older = any_older || g_filter_set[(g_gen + age) % kGens];
  if (!any_older) {
    if (g_filter_older_set) std::memset(g_filter_older, 0, sizeof g_filter_older);
    g_filter_older_set = false;
    return;
  }
  const uint64_t* a = g_filter[(g_gen + 1) % kGens];
  const uint64_t* b = g_filter[(g_gen + 2) % kGens];
  const uint64_t* c = g_filter[(g_gen + 3) % kGens];
  const uint64_t* d = g_filter[(g_gen + 4) % kGens];
  for (uint32_t i = 0; i < kFilterWords; ++i) g_filter_older[i] = a[i] | b[i] | c[i] | d[i];
  g_filter_older_set = true;
}

namespace {
// The fresh filter's answer for a word whose full mix is h (pgxp_filter_bit),
// with the tables settled.
inline bool filter_has(uint32_t h) {
  const uint32_t b = h >> 14;
  return ((g_filter_now[b >> 6] | g_filter_older[b >> 6]) >> (b & 63)) & 1;
}
}  // namespace

bool pgxp_maybe_fresh(uint32_t word) {
  settle();
  return filter_has(pgxp_hash(word));
}

void pgxp_set_precise(bool on) { g_precise_wanted = on; }
bool pgxp_precise() { return g_precise; }

namespace {
inline bool any_fresh() { return fresh(g_pos_newest) || fresh(g_poly_newest) || fresh(g_addr_newest); }
}  // namespace

bool pgxp_any_fresh() {
  settle();
  return any_fresh();
}

void pgxp_addr_store(uint32_t address, uint32_t word, const PgxpVert& v) {
  int64_t i = addr_index(address);
  if (i < 0) return;
  AddrEntry& e = g_t->addr[i];
  e.word = word;
  e.gen = g_gen;
  e.v = v;
  g_addr_newest = g_gen;
  if (__builtin_expect(!waiting_word(word, v.seq), 0)) filter_mark(word);
}

namespace {
// The entry index of a look-up's address (none for 0), or -1.
inline int64_t addr_lookup_index(uint32_t address) { return address == 0 ? -1 : addr_index(address); }
// The record of the word stored at the address of entry i (-1: none), or null.
inline const PgxpVert* addr_find(int64_t i, uint32_t word) {
  if (i < 0) return nullptr;
  const AddrEntry& e = g_t->addr[i];
  if (e.word != word || !fresh(e.gen) || !e.v.tracked) return nullptr;
  return &e.v;
}
}  // namespace

bool pgxp_addr_lookup(uint32_t address, uint32_t word, PgxpVert* out) {
  const PgxpVert* v = addr_find(addr_lookup_index(address), word);
  if (v) *out = *v;
  return v != nullptr;
}

uint32_t pgxp_poly_slot(uint32_t lo, uint32_t mid, uint32_t hi) {
  uint32_t h = pgxp_hash1(hi);
  h = pgxp_hash1((h & 0x3FFFF) ^ (h >> 16) ^ mid);
  h = pgxp_hash1((h & 0x3FFFF) ^ (h >> 16) ^ lo);
  h ^= h >> 16;
  return h % kPgxpPolySize;
}

void pgxp_poly_record(const uint32_t* words, const PgxpVert* verts, int n) {
  if (n < 3 || n > 4) return;
  const uint32_t* last = words + n - 3;
  if (last[0] == last[1] || last[1] == last[2] || last[0] == last[2]) return;
  // The corners' bits before the entry is written, so that the log's end is
  // read once for all of them.
  for (int i = 0; i < n; ++i)
    if (__builtin_expect(!waiting_word(words[i], verts[i].seq), 0)) filter_bit_hashed(pgxp_hash(words[i]));
  if (g_n_poly == kPending) flush_polys();
  PendingPoly& e = g_pend_poly[g_n_poly++];
  e.n = n;
  sort3(last, e.key);
  e.slot = pgxp_poly_slot(e.key[0], e.key[1], e.key[2]);
  // Fixed-size copies; a triangle's fourth entry is never read.
  if (n == 4) {
    std::memcpy(e.words, words, 4 * sizeof *words);
    std::memcpy(e.verts, verts, 4 * sizeof *verts);
  } else {
    std::memcpy(e.words, words, 3 * sizeof *words);
    std::memcpy(e.verts, verts, 3 * sizeof *verts);
  }
}

namespace {

void insert_poly(const PendingPoly& e) {
  const int n = e.n;
  const uint32_t* const key = e.key;
  const uint32_t s = e.slot;
  const uint32_t oldest_fresh = g_gen - kPgxpMaxAge;  // fresh: gen + 4 >= g_gen (g_gen >= 8)
  auto last_seq = [](uint32_t j) {
    const PolyBody& b = g_t->poly[j];
    return b.verts[b.count - 1].seq;
  };
  // The first stale slot or the same triple with no more corners; failing
  // both, the slot whose last corner is oldest, the first of equal ones.
  uint32_t take = s, oldest = kPgxpPolySize, oldest_seq = 0;
  for (uint32_t i = 0;; ++i) {
    if (i == kPgxpPolyProbe) {
      take = oldest;
      break;
    }
    const uint32_t j = (s + i) & (kPgxpPolySize - 1);
    const PolyKey& k = g_t->poly_key[j];
    if (k.gen < oldest_fresh ||
        (k.key[0] == key[0] && k.key[1] == key[1] && k.key[2] == key[2] && g_t->poly[j].count <= n)) {
      take = j;
      break;
    }
    const uint32_t seq = last_seq(j);
    if (oldest == kPgxpPolySize || seq_before(seq, oldest_seq)) oldest = j, oldest_seq = seq;
  }
  g_t->poly_key[take] = PolyKey{{key[0], key[1], key[2]}, g_gen};
  PolyBody& b = g_t->poly[take];
  b.count = n;
  g_poly_newest = g_gen;
  // Whole copies: the entries past the count are never read.
  std::memcpy(b.words, e.words, sizeof b.words);
  std::memcpy(b.verts, e.verts, sizeof b.verts);
}

}  // namespace

namespace {

// A polygon look-up's triples of corners, in the order they are tried, with
// their sorted keys and first slots.
struct PolyQuery {
  int count;
  uint32_t key[4][3];
  uint32_t slot[4];
};

// Triple t's key and first slot, or every triple's (t < 0).
void poly_query(const uint32_t* words, int n, PolyQuery* q, int t = -1) {
  static const int kTri[1][3] = {{0, 1, 2}};
  static const int kQuad[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
  const int(*triples)[3] = n == 3 ? kTri : kQuad;
  q->count = n == 3 ? 1 : 4;
  for (int i = t < 0 ? 0 : t; i < (t < 0 ? q->count : t + 1); ++i) {
    const uint32_t w[3] = {words[triples[i][0]], words[triples[i][1]], words[triples[i][2]]};
    uint32_t* const key = q->key[i];
    sort3(w, key);
    q->slot[i] = pgxp_poly_slot(key[0], key[1], key[2]);
  }
}

// Asks for the key lines of every triple's probe (8 keys of 16 bytes from
// the first slot: two or three lines).
void poly_fetch(const PolyQuery& q) {
  static_assert(sizeof(PolyKey) == 16 && kPgxpPolyProbe == 8, "a probe's keys span three lines at most");
  for (int t = 0; t < q.count; ++t) {
    const uint32_t s = q.slot[t];
    __builtin_prefetch(&g_t->poly_key[s]);
    __builtin_prefetch(&g_t->poly_key[(s + 4) & (kPgxpPolySize - 1)]);
    if (s & 3) __builtin_prefetch(&g_t->poly_key[(s + kPgxpPolyProbe - 1) & (kPgxpPolySize - 1)]);
  }
}

// The polygon pass (fresh polygons, n 3 or 4): per word its vertex's record
// in the best triple's polygon, or null with found false; answers the
// number found. With `lazy` each triple's key is made as it is tried (the
// search ends once every word is found), otherwise q holds them all.
int poly_find(PolyQuery& q, const uint32_t* words, int n, const PgxpVert** out, bool* found, bool lazy = false) {
  for (int i = 0; i < n; ++i) {
    out[i] = nullptr;
    found[i] = false;
  }
  q.count = n == 3 ? 1 : 4;
  int best = 0;
  for (int t = 0; t < q.count && best < n; ++t) {
    if (lazy) poly_query(words, n, &q, t);
    const uint32_t* const key = q.key[t];
    const uint32_t s = q.slot[t];
    const PolyBody* hit = nullptr;
    for (uint32_t i = 0; i < kPgxpPolyProbe; ++i) {
      uint32_t j = (s + i) % kPgxpPolySize;
      const PolyKey& k = g_t->poly_key[j];
      if (!fresh(k.gen) || k.key[0] != key[0] || k.key[1] != key[1] || k.key[2] != key[2]) continue;
      const PolyBody& e = g_t->poly[j];
      if (!hit || seq_before(hit->verts[hit->count - 1].seq, e.verts[e.count - 1].seq)) hit = &e;
    }
    if (!hit) continue;
    const PgxpVert* got[4];
    bool used[4] = {false, false, false, false};
    int matches = 0;
    for (int i = 0; i < n; ++i) {
      got[i] = nullptr;
      for (int j = 0; j < hit->count; ++j) {
        if (used[j] || hit->words[j] != words[i]) continue;
        used[j] = true;
        got[i] = &hit->verts[j];
        ++matches;
        break;
      }
    }
    if (matches > best) {
      best = matches;
      for (int i = 0; i < n; ++i) {
        out[i] = got[i];
        found[i] = got[i] != nullptr;
      }
    }
  }
  return best;
}

// pgxp_pick over the sequence numbers seq_of(vertex, candidate).
template <class SeqOf>
void pick_by(SeqOf seq_of, const int* counts, int n, int* pick) {
  for (int i = 0; i < n; ++i) pick[i] = -1;
  int64_t best_spread = -1;
  int choice[8];
  if (n > 8) n = 8;  // polygons have at most four corners
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < counts[r]; ++c) {
      // Distances from this candidate's sequence number, across a wrap too.
      const uint32_t ref = seq_of(r, c);
      int64_t lo = 0, hi = 0;
      for (int i = 0; i < n; ++i) {
        choice[i] = -1;
        int64_t dist = 0;
        for (int j = 0; j < counts[i]; ++j) {
          int64_t d = std::llabs(int64_t(int32_t(seq_of(i, j) - ref)));
          if (choice[i] < 0 || d < dist) choice[i] = j, dist = d;
        }
        if (choice[i] >= 0) {
          int64_t s = int32_t(seq_of(i, choice[i]) - ref);
          if (s < lo) lo = s;
          if (s > hi) hi = s;
        }
      }
      if (best_spread < 0 || hi - lo < best_spread) {
        best_spread = hi - lo;
        for (int i = 0; i < n; ++i) pick[i] = choice[i];
      }
    }
  }
}

}  // namespace

int pgxp_poly_lookup(const uint32_t* words, int n, PgxpVert* out, bool* found) {
  settle();
  for (int i = 0; i < n; ++i) {
    out[i] = PgxpVert{};
    found[i] = false;
  }
  if (n < 3 || n > 4 || !fresh(g_poly_newest)) return 0;
  PolyQuery q;
  const PgxpVert* got[4];
  const int best = poly_find(q, words, n, got, found, true);
  for (int i = 0; i < n; ++i)
    if (found[i]) out[i] = *got[i];
  return best;
}

void pgxp_pick(const PgxpVert* const* cands, const int* counts, int n, int* pick) {
  pick_by([cands](int i, int j) { return cands[i][j].seq; }, counts, n, pick);
}

// ---- One primitive's vertices --------------------------------------------------

namespace {

// A record is believed for a vertex word when it is valid and lies closer
// than its tolerance to the word's raw position.
inline bool accepted(const PgxpVert& r, uint32_t word) {
  return r.valid && std::fabs(r.x - float(pgxp_sext11(word))) < r.tol &&
         std::fabs(r.y - float(pgxp_sext11(word >> 16))) < r.tol;
}

// The vertex takes the record's tracked flag, and its position and depth
// when it is believed.
inline void answer_from(PgxpAnswer& a, const PgxpVert& r, uint32_t word) {
  a.tracked = r.tracked;
  a.precise = accepted(r, word);
  if (a.precise) a.x = r.x, a.y = r.y, a.w = r.w;
}

inline void answer_none(PgxpAnswer& a) { a.precise = a.tracked = 0; }

// One vertex word under look-up: its full mix serves the fresh filter and
// the position window's first slot, and the window is walked once at most.
struct Corner {
  uint32_t word, s, match;
  bool maybe, walked;
  void start(uint32_t w) {
    const uint32_t h = pgxp_hash(w);
    word = w;
    s = h & (kPgxpTableSize - 1);
    maybe = filter_has(h);
    walked = false;
  }
  uint32_t window() {
    if (!walked) match = window_matches(word, s), walked = true;
    return match;
  }
  // The window's recent precise records (pgxp_snap's and pgxp_shared_pos's).
  int recent(const PgxpVert** out) { return recent_precise_in(s, window(), out); }
};

// Asks for the lines of the position window from slot s (sixteen slots of
// half a line, from a slot's start).
inline void fetch_window(uint32_t s) {
  static_assert(sizeof(PosSlot) == 32 && kPgxpProbe == 16, "a window spans eight or nine lines");
  const PosSlot* const t = g_t->pos;
  for (uint32_t i = 0; i < kPgxpProbe; i += 2) __builtin_prefetch(&t[(s + i) & (kPgxpTableSize - 1)]);
  if (s & 1) __builtin_prefetch(&t[(s + kPgxpProbe - 1) & (kPgxpTableSize - 1)]);
}

// By the word alone: the newest record of the word. Every record carries a
// sequence number, the empty one 0: only a recorded one counts as tracked.
bool word_answers(int n, const uint32_t* words, PgxpAnswer* out) {
  Corner c[4];
  bool any = false;
  for (int k = 0; k < n; ++k) {
    c[k].start(words[k]);
    any = any || c[k].maybe;
  }
  if (!any) return false;
  if (n > 1 && fresh(g_pos_newest))
    for (int k = 0; k < n; ++k)
      if (c[k].maybe) fetch_window(c[k].s);
  for (int k = 0; k < n; ++k) {
    // A word the filter of fresh words clears has no record to find.
    const PgxpVert* r = c[k].maybe ? newest_in(c[k].s, c[k].window()) : nullptr;
    if (!r || r->seq == 0) {
      answer_none(out[k]);
      continue;
    }
    out[k].tracked = 1;
    out[k].precise = accepted(*r, words[k]);
    if (out[k].precise) out[k].x = r->x, out[k].y = r->y, out[k].w = r->w;
  }
  return true;
}

constexpr int kMaxCandidates = 6;

// The address pass, the polygon pass with candidates and picking, snapping
// and shared positions, for the n (3 or 4) corners of a polygon.
bool polygon_answers(int n, const uint32_t* words, const uint32_t* addrs, PgxpAnswer* out) {
  // The filter of fresh words first: a corner it clears has no record in any
  // table, and its look-ups, which would miss the caches to say so, are skipped.
  Corner c[4];
  int unrecorded = 0;
  for (int k = 0; k < n; ++k) {
    c[k].start(words[k]);
    unrecorded += !c[k].maybe;
  }
  // No corner recorded: every pass below would find nothing (most polygons
  // of a frame whose records are the cars' alone).
  if (unrecorded == n) return false;
  // A polygon record is found through three of its corners' words: with one
  // corner of a triangle or two of a quad unrecorded, every key misses.
  const bool by_polygon = unrecorded <= n - 3 && fresh(g_poly_newest);
  // The lines the passes below may read, asked for together so that their
  // misses overlap: the corners' address entries and position windows (the
  // windows serve the candidates, the snapping and the shared corners), and
  // the polygon keys when no corner can be an address hit; otherwise those
  // only when the address pass leaves corners without a record.
  const bool pos_fresh = fresh(g_pos_newest);
  int64_t entry[4];
  bool addressed = false;
  for (int k = 0; k < n; ++k) {
    entry[k] = c[k].maybe ? addr_lookup_index(addrs[k]) : -1;
    if (entry[k] >= 0) __builtin_prefetch(&g_t->addr[entry[k]]), addressed = true;
    if (c[k].maybe && pos_fresh) fetch_window(c[k].s);
  }
  PolyQuery q;
  if (by_polygon && !addressed) poly_query(words, n, &q), poly_fetch(q);

  // Words the GTE stored at the very address they were read from are the
  // surest link there is.
  const PgxpVert* rec[4];
  bool hit[4], all_hit = true;
  for (int k = 0; k < n; ++k) {
    rec[k] = addr_find(entry[k], words[k]);
    hit[k] = rec[k] != nullptr;
    all_hit = all_hit && hit[k];
  }
  const PgxpVert* recs[kPgxpProbe];
  if (all_hit) {
    for (int k = 0; k < n; ++k) {
      answer_from(out[k], *rec[k], words[k]);
      if (out[k].precise) snap_among(recs, c[k].recent(recs), &out[k].x, &out[k].y);
    }
    return true;
  }

  const PgxpVert* prec[4];
  bool found[4];
  if (by_polygon) {
    if (addressed) poly_query(words, n, &q), poly_fetch(q);
    poly_find(q, words, n, prec, found);
  } else {
    for (int k = 0; k < n; ++k) found[k] = false;
  }
  bool all_found = true;
  for (int k = 0; k < n; ++k) {
    if (hit[k]) prec[k] = rec[k], found[k] = true;
    all_found = all_found && found[k];
  }
  if (all_found) {
    for (int k = 0; k < n; ++k) answer_from(out[k], *prec[k], words[k]);
  } else {
    // The screen words alone are ambiguous: take, for every corner, the record
    // made closest in time to the other corners' ones.
    const PgxpVert* cand[4][kMaxCandidates];
    int counts[4], pick[4];
    for (int k = 0; k < n; ++k) {
      const PgxpVert** const ck = cand[k];
      if (found[k]) {
        ck[0] = prec[k];
        counts[k] = 1;
        continue;
      }
      int m = c[k].maybe ? candidates_in(c[k].s, c[k].window(), ck, kMaxCandidates) : 0, valid = 0;
      for (int i = 0; i < m; ++i) valid += ck[i]->valid;
      if (valid > 0 && valid < m) {
        int kept = 0;
        for (int i = 0; i < m; ++i)
          if (ck[i]->valid) ck[kept++] = ck[i];
        m = kept;
      }
      counts[k] = m;
    }
    pick_by([&cand](int i, int j) { return cand[i][j]->seq; }, counts, n, pick);
    for (int k = 0; k < n; ++k) {
      if (pick[k] < 0) {
        answer_none(out[k]);
      } else {
        answer_from(out[k], *cand[k][pick[k]], words[k]);
      }
    }
  }

  // Corners shared with neighbouring polygons get one position, so that no
  // cracks open between them.
  for (int k = 0; k < n; ++k) {
    if (!out[k].precise || hit[k]) continue;
    const int m = c[k].recent(recs);
    if (m != 0) shared_among(recs, m, out[k].w, &out[k].x, &out[k].y);
  }
  return true;
}

}  // namespace

bool pgxp_prim_vertices(PgxpPrim kind, int n, const uint32_t* words, const uint32_t* addrs, PgxpAnswer* out) {
  if (n < 1 || n > 4) return false;
  settle();
  // Nothing recorded in the last frames (2D screens, start-up): every look-up
  // would miss.
  if (!any_fresh()) return false;
  switch (kind) {
    case PgxpPrim::kPolygon: return n >= 3 && polygon_answers(n, words, addrs, out);
    case PgxpPrim::kRect: return word_answers(1, words, out);
    case PgxpPrim::kLine: break;
  }
  return word_answers(n, words, out);
}

double pgxp_ws_scale() { return g_ws_active ? g_ws_scale : 1.0; }
void pgxp_set_ws_scale(double scale) { g_ws_scale = scale; }
void pgxp_set_ws_active(bool active) { g_ws_active = active; }
bool pgxp_ws_active() { return g_ws_active; }
