// Precise-vertex cache: the sub-pixel positions and depths of the screen
// words the GTE produced, found again by the GPU through the word itself,
// the guest address it was stored at, or the polygon it belongs to.
#pragma once
#include <cstdint>

struct PgxpVert {
  float x = 0.0f, y = 0.0f;  // precise screen position, GTE coordinates (no drawing offset)
  float w = 1.0f;            // view-space depth, 1.0 when there is none
  float tol = 1.5f;          // how far from the integer position the precise one is believed
  uint8_t valid = 0;         // x, y, w are a usable precise position
  uint8_t tracked = 0;       // made by a perspective transform
  uint32_t seq = 0;          // global sequence number at the time of the record
};

// Table sizes and probe lengths; the lookups assume exactly these.
constexpr uint32_t kPgxpTableSize = 262144;
constexpr uint32_t kPgxpProbe = 16;
constexpr uint32_t kPgxpPolySize = 131072;
constexpr uint32_t kPgxpPolyProbe = 8;
constexpr uint32_t kPgxpRamEntries = 524288;  // one per word of the 2 MB of main RAM
constexpr uint32_t kPgxpExtEntries = 524288;  // one per word of the primitive-buffer window
constexpr uint32_t kPgxpExtFirst = 0x00A00000;
constexpr uint32_t kPgxpExtEnd = 0x00C00000;
constexpr uint32_t kPgxpFirstGen = 8;
constexpr uint32_t kPgxpMaxAge = 4;  // generations a record stays fresh

// The mixing function of all three tables, and its form without the last
// xor-shift that the polygon key chains.
inline uint32_t pgxp_hash(uint32_t k) {
  k ^= k >> 16;
  k *= 0x7FEB352Du;
  k ^= k >> 15;
  k *= 0x846CA68Bu;
  k ^= k >> 16;
  return k;
}
inline uint32_t pgxp_hash1(uint32_t k) {
  k ^= k >> 16;
  k *= 0x7FEB352Du;
  k ^= k >> 15;
  k *= 0x846CA68Bu;
  return k;
}
// The filter of fresh words: a word's bit (of kPgxpFilterBits per generation),
// the top bits of the full mix (a plain product crowds the words of a
// screen's grid into a few times as many shared bits).
constexpr uint32_t kPgxpFilterBits = 262144;
inline uint32_t pgxp_filter_bit(uint32_t word) { return pgxp_hash(word) >> 14; }
static_assert((uint64_t(1) << (32 - 14)) == kPgxpFilterBits, "the bit's shift gives the array size");

// Slot of a polygon keyed by its sorted last three words.
uint32_t pgxp_poly_slot(uint32_t lo, uint32_t mid, uint32_t hi);

// Records a position and answers its sequence number. Position and polygon
// records reach their tables in batches, before anything reads them: every
// look-up answers as if each had gone in when it was made.
uint32_t pgxp_record(int16_t sx, int16_t sy, const PgxpVert& v);
PgxpVert pgxp_lookup_value(uint32_t word);
int pgxp_candidates(uint32_t word, PgxpVert* out, int max);
void pgxp_snap(uint32_t word, float* x, float* y);
int pgxp_shared_pos(uint32_t word, float w, float* x, float* y);
uint32_t pgxp_list_done();
// A new frame generation; it also takes the geometry-correction setting
// given last (pgxp_set_precise) for the frame.
void pgxp_new_frame();

// The geometry-correction setting (off with `video.pgxp` 0 or a preservation
// mode that turns it off), read once per frame: pgxp_precise() answers what
// pgxp_new_frame took. The records are made either way (a triangle's 3D path,
// NCLIP and the GPU's tracked vertices rest on them); with it off the
// perspective transforms no longer look up precise translations, which only
// the correction gives.
void pgxp_set_precise(bool on);
bool pgxp_precise();
// Whether any table holds a fresh record; when none does, every look-up misses.
bool pgxp_any_fresh();
// Whether a word may have a fresh record in any table (by position, by
// address or as a polygon's corner). False means certainly none: every
// look-up of the word would miss. True may be another word's bit.
bool pgxp_maybe_fresh(uint32_t word);

void pgxp_addr_store(uint32_t address, uint32_t word, const PgxpVert& v);
bool pgxp_addr_lookup(uint32_t address, uint32_t word, PgxpVert* out);

void pgxp_poly_record(const uint32_t* words, const PgxpVert* verts, int n);
int pgxp_poly_lookup(const uint32_t* words, int n, PgxpVert* out, bool* found);

// One choice per vertex (n at most 8; polygons have four corners at most).
void pgxp_pick(const PgxpVert* const* cands, const int* counts, int n, int* pick);

// A signed 11-bit field: a GP0 vertex word's raw x from the word, its y
// from the word >> 16 (the drawing offset is the GPU's to add).
inline int32_t pgxp_sext11(uint32_t v) { return int32_t(v << 21) >> 21; }

// What one primitive's vertex words are matched by: lines' and polylines'
// by the word alone; a box's single word by the word alone, for its depth;
// a polygon's by the address each word was read from, by the polygon and by
// the word, with the choices among a word's records, snapping and shared
// corners.
enum class PgxpPrim : uint8_t { kLine, kRect, kPolygon };

// A primitive vertex's answer. `tracked` is the vertex's; with `precise` the
// record is believed (valid, within its tolerance of the word's raw
// position) and x, y (the drawing offset not added) and w are the vertex's
// precise position and depth. Without it the vertex keeps its integer
// position and a depth of 1, and x, y, w are not set.
struct PgxpAnswer {
  float x, y, w;
  uint8_t precise, tracked;
};

// Every vertex's answer for one primitive of n vertex words (n at most 4),
// `addrs` the guest addresses they were read from (0: not read from memory;
// only polygons use them), into out[0 .. n). False, out untouched, when no
// vertex has anything to take: each keeps its integer position, untracked.
// A box answers for its one word, whose depth alone it takes.
bool pgxp_prim_vertices(PgxpPrim kind, int n, const uint32_t* words, const uint32_t* addrs, PgxpAnswer* out);

// The counters, for the GPU's bookkeeping and for tests.
uint32_t pgxp_gen();
uint32_t pgxp_seq();
// Sets the sequence number the next record follows (after pgxp_reset, 0), as
// a long run leaves it at the end of a list, up to its wrap.
void pgxp_set_seq(uint32_t last);
uint32_t pgxp_list_floor();

// Back to the start-up state: every table entry empty, the counters at their
// first values. Start-up does this before the game runs; tests between cases.
void pgxp_reset();

// Geometry correction's widescreen projection.
double pgxp_ws_scale();
void pgxp_set_ws_scale(double scale);
void pgxp_set_ws_active(bool active);
bool pgxp_ws_active();
