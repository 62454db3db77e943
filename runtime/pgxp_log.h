// The precise-vertex cache's log of waiting positions, shared by the cache
// and the GTE alone: every perspective transform records, so its record's
// usual path (append to the log, mark the block and the fresh filter) is
// inline in the transform. Everyone else uses runtime/pgxp.h.
#pragma once
#include "runtime/pgxp.h"

#include <cstdint>

namespace pgxp_log {

// A position record waiting for its table.
struct PendingPos {
  uint32_t word, h;  // the screen word and its full mix
  PgxpVert v;        // with its sequence number
};
constexpr uint32_t kPending = 256;
// The blocks of 64 position slots that hold the first slots of the windows
// of waiting records (see the look-ups' settle_window in pgxp.cpp).
constexpr uint32_t kBlockShift = 6;
constexpr uint32_t kBlocks = kPgxpTableSize >> kBlockShift;

extern PendingPos g_pend_pos[kPending];
extern uint32_t g_n_pos;
extern uint32_t g_seq;  // the last record's sequence number
extern uint64_t g_pend_blocks[kBlocks / 64];
extern uint64_t* g_filter_now;  // the fresh filter's array of the current generation

// Puts the full log into the tables and answers seq.
uint32_t flush_answering(uint32_t seq);

inline void mark_block(uint32_t slot) {
  const uint32_t b = slot >> kBlockShift;
  g_pend_blocks[b >> 6] |= uint64_t(1) << (b & 63);
}
// The fresh filter's bit of a word whose full mix is h (pgxp_filter_bit). A
// waiting record's bit is set as it is made, its array's flag when the log
// goes in.
inline void filter_bit_hashed(uint32_t h) {
  const uint32_t b = h >> 14;
  g_filter_now[b >> 6] |= uint64_t(1) << (b & 63);
}

// pgxp_record of screen word `word`.
inline uint32_t record(uint32_t word, const PgxpVert& v) {
  static_assert((kPgxpTableSize & (kPgxpTableSize - 1)) == 0, "the slot is the mix's low bits");
  uint32_t seq = g_seq + 1;
  seq += seq == 0;  // 0 is no record's
  g_seq = seq;
  const uint32_t n = g_n_pos;
  PendingPos& e = g_pend_pos[n];
  const uint32_t h = pgxp_hash(word);
  e.word = word;
  e.h = h;
  e.v = v;
  e.v.seq = seq;
  mark_block(h & (kPgxpTableSize - 1));
  filter_bit_hashed(h);
  g_n_pos = n + 1;
  if (__builtin_expect(n + 1 == kPending, 0)) return flush_answering(seq);
  return seq;
}

}  // namespace pgxp_log
