// The precise-vertex cache: records by screen word, by guest address and by
// polygon, their generation window, and the choices among candidates.
#include "runtime/pgxp.h"
#include "tests/kit/guest_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

uint32_t word_of(int x, int y) { return (uint32_t(uint16_t(y)) << 16) | uint16_t(x); }

PgxpVert precise(float x, float y, float w = 100.0f) {
  PgxpVert v;
  v.x = x, v.y = y, v.w = w, v.tol = 2.0f, v.valid = 1, v.tracked = 1;
  return v;
}

class PgxpTest : public ::testing::Test {
 protected:
  void SetUp() override { pgxp_reset(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) pgxp_new_frame();
  }
};

TEST_F(PgxpTest, MixingFunction) {
  EXPECT_EQ(pgxp_hash(0), 0u);
  EXPECT_EQ(pgxp_hash(1), 0x688990C0u);
  EXPECT_EQ(pgxp_hash(0x00640078), 0x60B87C25u);
  EXPECT_EQ(pgxp_hash(0xDEADBEEF), 0xE628C683u);
  EXPECT_EQ(pgxp_poly_slot(1, 2, 3), 13044u);
  EXPECT_EQ(pgxp_poly_slot(0x10, 0x20000, 0x300003), 116859u);
}

TEST_F(PgxpTest, StartState) {
  EXPECT_EQ(pgxp_gen(), 8u);
  EXPECT_EQ(pgxp_seq(), 0u);
  PgxpVert e = pgxp_lookup_value(0);
  EXPECT_EQ(e.tracked, 0);
  EXPECT_EQ(e.w, 1.0f);
  EXPECT_EQ(e.tol, 1.5f);
}

TEST_F(PgxpTest, RecordIsFoundForFourFramesAndNotFive) {
  uint32_t seq = pgxp_record(100, 120, precise(100.25f, 119.75f));
  EXPECT_EQ(seq, 1u);
  PgxpVert found = pgxp_lookup_value(word_of(100, 120));
  EXPECT_EQ(found.seq, 1u);
  EXPECT_EQ(found.x, 100.25f);
  frames(4);
  EXPECT_EQ(pgxp_lookup_value(word_of(100, 120)).seq, 1u);
  frames(1);
  EXPECT_EQ(pgxp_lookup_value(word_of(100, 120)).tracked, 0);
  PgxpVert out[4];
  EXPECT_EQ(pgxp_candidates(word_of(100, 120), out, 4), 0);
}

TEST_F(PgxpTest, NegativeCoordinatesMakeTheScreenWord) {
  pgxp_record(-5, -1, precise(-5.0f, -1.0f));
  EXPECT_EQ(pgxp_lookup_value(0xFFFFFFFBu).seq, 1u);
}

TEST_F(PgxpTest, SamePositionReusesTheSlotButAdvancesTheSequence) {
  pgxp_record(10, 10, precise(10.1f, 10.2f));
  uint32_t second = pgxp_record(10, 10, precise(10.1f, 10.2f));
  EXPECT_EQ(second, 2u);
  PgxpVert out[4];
  ASSERT_EQ(pgxp_candidates(word_of(10, 10), out, 4), 1);
  EXPECT_EQ(out[0].seq, 2u);
  pgxp_record(10, 10, precise(10.3f, 10.2f));  // another position: another slot
  EXPECT_EQ(pgxp_candidates(word_of(10, 10), out, 4), 2);
  EXPECT_EQ(pgxp_lookup_value(word_of(10, 10)).x, 10.3f);  // the newest
}

TEST_F(PgxpTest, FullProbeWindowEvictsTheOldest) {
  for (int i = 0; i < 17; ++i) pgxp_record(7, 7, precise(7.0f + 0.01f * i, 7.0f));
  PgxpVert out[20];
  int n = pgxp_candidates(word_of(7, 7), out, 20);
  ASSERT_EQ(n, 16);
  for (int i = 0; i < n; ++i) EXPECT_NE(out[i].seq, 1u);  // the first was overwritten
  EXPECT_EQ(out[0].seq, 17u);                            // in its slot, the first probed
  EXPECT_EQ(pgxp_candidates(word_of(7, 7), out, 3), 3);
  EXPECT_EQ(pgxp_lookup_value(word_of(7, 7)).seq, 17u);
}

TEST_F(PgxpTest, OrderHoldsAcrossTheSequenceNumbersWrap) {
  // Eight records before the wrap, nine after it (0 skipped: it is no
  // record's): the window of 16 keeps the last 16, the newest is the last.
  pgxp_set_seq(0xFFFFFFF8u);
  std::vector<uint32_t> seqs;
  for (int i = 0; i < 17; ++i) seqs.push_back(pgxp_record(7, 7, precise(7.0f + 0.01f * i, 7.0f)));
  EXPECT_EQ(seqs.front(), 0xFFFFFFF9u);
  EXPECT_EQ(seqs[6], 0xFFFFFFFFu);
  EXPECT_EQ(seqs[7], 1u);
  EXPECT_EQ(seqs.back(), 10u);
  PgxpVert out[20];
  ASSERT_EQ(pgxp_candidates(word_of(7, 7), out, 20), 16);
  for (int i = 0; i < 16; ++i) {
    EXPECT_NE(out[i].seq, seqs.front()) << "the oldest, made before the wrap, is the one replaced";
    EXPECT_NE(out[i].seq, 0u);
  }
  EXPECT_EQ(pgxp_lookup_value(word_of(7, 7)).seq, 10u);
  // The earliest of records close together is the one before the wrap.
  pgxp_reset();
  pgxp_set_seq(0xFFFFFFFEu);
  pgxp_record(50, 50, precise(50.1f, 50.0f));
  pgxp_record(50, 50, precise(50.3f, 50.1f));
  pgxp_record(50, 50, precise(50.2f, 50.0f));
  float x = 0, y = 0;
  EXPECT_EQ(pgxp_shared_pos(word_of(50, 50), 100.0f, &x, &y), 1);
  EXPECT_EQ(x, 50.1f);
}

// "The same record again" is the same word with equal x, y and w: a
// position with a NaN in any of them is equal to none, not even to the
// record of the very same bits, so each takes a slot of its own; a record
// of equal numbers takes the one it had.
TEST_F(PgxpTest, ARecordWithANaNIsNeverTheSameAgain) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const PgxpVert recs[] = {precise(nan, 30.5f), precise(20.5f, nan), precise(20.5f, 30.5f, nan),
                           precise(0.0f, nan), precise(-0.0f, nan), precise(20.5f, 30.5f)};
  PgxpVert out[kPgxpProbe];
  int want = 0;
  for (const PgxpVert& v : recs) {
    pgxp_record(20, 30, v);
    pgxp_record(20, 30, v);
    want += std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.w) ? 2 : 1;
    EXPECT_EQ(pgxp_candidates(word_of(20, 30), out, int(kPgxpProbe)), want);
  }
  EXPECT_EQ(want, 11);
  EXPECT_EQ(out[10].seq, 12u);  // the last pair's one slot holds the second record
}

TEST_F(PgxpTest, StaleSlotsAreReusedFirst) {
  for (int i = 0; i < 16; ++i) pgxp_record(3, 3, precise(3.0f + 0.01f * i, 3.0f));
  frames(5);
  pgxp_record(3, 3, precise(9.0f, 3.0f));
  PgxpVert out[20];
  ASSERT_EQ(pgxp_candidates(word_of(3, 3), out, 20), 1);
  EXPECT_EQ(out[0].x, 9.0f);
}

// The recording rule against a model of the position table: a crowd of
// records of a few words, some homed in the last slots so that their
// window runs on at the table's start, positions repeating (zeros of both
// signs among them: +0 and -0 are the same position; equal x with another
// y or w is another one), and frames passing so that stale slots come and
// go, with look-ups between the records (of the crowd's words and of words
// elsewhere). Now and then the sequence numbers jump, as a long run leaves
// them: back, so that a window holds equal ones (the first of the oldest
// goes), far ahead or across their wrap, so that a window's records lie
// further apart than a frame's. After every record the sequence numbers
// agree; every look-up, and at the end every word, finds the model's fresh
// records in probe order.
TEST_F(PgxpTest, RecordingFollowsTheProbingRuleThroughCrowdedAndWrappingWindows) {
  struct Slot {
    uint32_t word = 0, gen = 0, seq = 0;
    float x = 0, y = 0, w = 1;
  };
  std::vector<Slot> model(kPgxpTableSize);
  uint32_t gen = kPgxpFirstGen, seq = 0;
  auto model_record = [&](uint32_t word, float x, float y, float w) {
    const uint32_t home = pgxp_hash(word) % kPgxpTableSize;
    int64_t take = -1, oldest = -1;
    for (uint32_t i = 0; i < kPgxpProbe && take < 0; ++i) {
      const uint32_t j = (home + i) % kPgxpTableSize;
      const Slot& e = model[j];
      if (e.gen + kPgxpMaxAge < gen || (e.word == word && e.x == x && e.y == y && e.w == w))
        take = j;
      else if (oldest < 0 || int32_t(e.seq - model[size_t(oldest)].seq) < 0)
        oldest = j;
    }
    if (take < 0) take = oldest;
    seq += 1;
    if (seq == 0) seq = 1;  // 0 is no record's
    model[size_t(take)] = Slot{word, gen, seq, x, y, w};
    return seq;
  };
  // Words homed in the table's last three slots, and two sharing the first.
  std::vector<uint32_t> words;
  for (uint32_t k = 0; words.size() < 3; ++k)
    if (pgxp_hash(k) % kPgxpTableSize >= kPgxpTableSize - 3) words.push_back(k);
  words.push_back(0);  // homed in slot 0, where the wrapping windows run on
  for (uint32_t k = 1; words.size() < 5; ++k)
    if (pgxp_hash(k) % kPgxpTableSize == 0) words.push_back(k);
  words.push_back(word_of(12, 34));
  auto check = [&](uint32_t word) {
    const uint32_t home = pgxp_hash(word) % kPgxpTableSize;
    std::vector<Slot> want;
    for (uint32_t i = 0; i < kPgxpProbe; ++i) {
      const Slot& e = model[(home + i) % kPgxpTableSize];
      if (e.word == word && e.gen + kPgxpMaxAge >= gen) want.push_back(e);
    }
    PgxpVert out[kPgxpProbe];
    const int got = pgxp_candidates(word, out, int(kPgxpProbe));
    EXPECT_EQ(size_t(got), want.size()) << "word " << word;
    for (int i = 0; i < got && size_t(i) < want.size(); ++i) {
      EXPECT_EQ(out[i].seq, want[size_t(i)].seq);
      EXPECT_EQ(out[i].x, want[size_t(i)].x);
      EXPECT_EQ(out[i].y, want[size_t(i)].y);
      EXPECT_EQ(out[i].w, want[size_t(i)].w);
    }
    // By the word alone: the newest of the first eight in probe order.
    uint32_t newest = 0;
    for (size_t i = 0; i < want.size() && i < 8; ++i)
      if (newest == 0 || int32_t(want[i].seq - newest) > 0) newest = want[i].seq;
    EXPECT_EQ(pgxp_lookup_value(word).seq, newest) << "word " << word;
  };
  const float xs[] = {0.0f, -0.0f, 1.5f, 2.25f, -3.0f, 4.0f, 5.5f, -6.75f};
  uint32_t r = 12345;
  auto next = [&] { return r = r * 1103515245u + 12345u, r >> 16; };
  for (int n = 0; n < 20000; ++n) {
    if (next() % 97 == 0) {
      pgxp_new_frame();
      gen += 1;
    }
    if (next() % 251 == 0) {
      const uint32_t jumps[] = {seq - 40, seq - 3, seq + (1u << 19), seq + (1u << 20) + 7, seq + 0x7FFFFFF0u,
                                0xFFFFFFF0u, seq + 0x90000000u};
      seq = jumps[next() % 7];
      pgxp_set_seq(seq);
    }
    const uint32_t word = words[next() % words.size()];
    const float x = xs[next() % 8], y = xs[next() % 8], w = next() % 4 == 0 ? 2.0f : 1.0f;
    PgxpVert v = precise(x, y, w);
    const uint32_t want = model_record(word, x, y, w);
    ASSERT_EQ(pgxp_record(int16_t(word), int16_t(word >> 16), v), want) << "record " << n;
    if (next() % 7 == 0) check(next() % 2 ? words[next() % words.size()] : next() * 7919u);
  }
  for (uint32_t word : words) check(word);
}

TEST_F(PgxpTest, SharedPositionOfCloseRecordsIsTheEarliest) {
  pgxp_record(50, 50, precise(50.1f, 50.0f));
  pgxp_record(50, 50, precise(50.3f, 50.1f));  // 0.2 apart
  float x = 0, y = 0;
  EXPECT_EQ(pgxp_shared_pos(word_of(50, 50), 100.0f, &x, &y), 1);
  EXPECT_EQ(x, 50.1f);
  EXPECT_EQ(y, 50.0f);
  EXPECT_EQ(pgxp_shared_pos(word_of(51, 50), 100.0f, &x, &y), 0);
}

TEST_F(PgxpTest, SharedPositionOfSpreadRecordsIsTheMeanOrTheDepthMatch) {
  pgxp_record(60, 60, precise(60.0f, 60.0f, 100.0f));
  pgxp_record(60, 60, precise(60.5f, 60.0f, 300.0f));  // 0.5 apart
  float x = 0, y = 0;
  EXPECT_EQ(pgxp_shared_pos(word_of(60, 60), 1.0f, &x, &y), 2);  // w not above 1: the mean
  EXPECT_EQ(x, 60.25f);
  EXPECT_EQ(y, 60.0f);
  EXPECT_EQ(pgxp_shared_pos(word_of(60, 60), 302.0f, &x, &y), 2);  // ln(302/300) < 0.05
  EXPECT_EQ(x, 60.5f);
  EXPECT_EQ(pgxp_shared_pos(word_of(60, 60), 200.0f, &x, &y), 2);  // neither close enough
  EXPECT_EQ(x, 60.25f);
}

TEST_F(PgxpTest, SnapIgnoresRecordsBeforeTheLastList) {
  pgxp_record(20, 20, precise(20.1f, 20.1f));
  EXPECT_EQ(pgxp_list_done(), 1u);
  float x = 20.0f, y = 20.0f;
  pgxp_snap(word_of(20, 20), &x, &y);
  EXPECT_EQ(x, 20.0f);  // made before the list: left alone
  pgxp_record(20, 20, precise(20.2f, 19.9f));
  pgxp_record(20, 20, precise(20.15f, 19.95f));
  pgxp_snap(word_of(20, 20), &x, &y);
  EXPECT_EQ(x, 20.2f);  // the earliest of the two after the list
  EXPECT_EQ(y, 19.9f);
  x = 21.0f;  // too far
  pgxp_snap(word_of(20, 20), &x, &y);
  EXPECT_EQ(x, 21.0f);
  // Invalid or untracked records never snap.
  PgxpVert v = precise(25.0f, 25.0f);
  v.valid = 0;
  pgxp_record(25, 25, v);
  x = 25.0f, y = 25.0f;
  EXPECT_EQ(pgxp_shared_pos(word_of(25, 25), 1.0f, &x, &y), 0);
}

TEST_F(PgxpTest, AddressTableSharesMirrorsAndSkipsOtherMemory) {
  PgxpVert v = precise(1.5f, 2.5f);
  v.seq = 77;
  const uint32_t word = word_of(1, 2);
  pgxp_addr_store(0x80001000, word, v);
  PgxpVert out;
  for (uint32_t a : {0x80001000u, 0x00001000u, 0xA0001000u, 0x80201000u, 0x00601000u}) {
    ASSERT_TRUE(pgxp_addr_lookup(a, word, &out)) << std::hex << a;
    EXPECT_EQ(out.seq, 77u);
  }
  EXPECT_FALSE(pgxp_addr_lookup(0x80001000, word + 1, &out));  // another word there now
  EXPECT_FALSE(pgxp_addr_lookup(0x80001004, word, &out));
  // The primitive-buffer window of extension RAM has its own entries.
  pgxp_addr_store(0x80A01230, word, v);
  EXPECT_TRUE(pgxp_addr_lookup(0x00A01230, word, &out));
  EXPECT_FALSE(pgxp_addr_lookup(0x80001230, word, &out));
  // Scratchpad, other extension RAM and I/O have none.
  for (uint32_t a : {0x1F800010u, 0x80800000u, 0x80C00000u, 0x1F801810u}) {
    pgxp_addr_store(a, word, v);
    EXPECT_FALSE(pgxp_addr_lookup(a, word, &out)) << std::hex << a;
  }
  // Address 0 is no address, even though main RAM's word 0 has an entry.
  pgxp_addr_store(0, word, v);
  EXPECT_FALSE(pgxp_addr_lookup(0, word, &out));
  EXPECT_TRUE(pgxp_addr_lookup(0x80000000, word, &out));
}

TEST_F(PgxpTest, AddressRecordsLapseAndNeedTracking) {
  PgxpVert v = precise(1.0f, 1.0f);
  pgxp_addr_store(0x80002000, 5, v);
  v.tracked = 0;
  pgxp_addr_store(0x80002004, 5, v);
  PgxpVert out;
  EXPECT_FALSE(pgxp_addr_lookup(0x80002004, 5, &out));
  frames(4);
  EXPECT_TRUE(pgxp_addr_lookup(0x80002000, 5, &out));
  frames(1);
  EXPECT_FALSE(pgxp_addr_lookup(0x80002000, 5, &out));
}

struct Poly {
  std::vector<uint32_t> words;
  std::vector<PgxpVert> verts;
};

Poly poly(std::initializer_list<uint32_t> words, uint32_t first_seq) {
  Poly p;
  for (uint32_t w : words) {
    PgxpVert v = precise(float(int16_t(w)), float(int16_t(w >> 16)));
    v.seq = first_seq++;
    p.words.push_back(w);
    p.verts.push_back(v);
  }
  return p;
}

TEST_F(PgxpTest, TrianglesAreFoundInAnyOrder) {
  Poly t = poly({word_of(1, 1), word_of(9, 1), word_of(1, 9)}, 10);
  pgxp_poly_record(t.words.data(), t.verts.data(), 3);
  const uint32_t query[3] = {t.words[2], t.words[0], t.words[1]};
  PgxpVert out[3];
  bool found[3];
  ASSERT_EQ(pgxp_poly_lookup(query, 3, out, found), 3);
  EXPECT_EQ(out[0].seq, 12u);
  EXPECT_EQ(out[1].seq, 10u);
  EXPECT_TRUE(found[2]);
  frames(5);
  EXPECT_EQ(pgxp_poly_lookup(query, 3, out, found), 0);
  EXPECT_FALSE(found[0]);
}

// Records are taken in batches: a run of polygons far longer than a batch,
// then look-ups, then more polygons with a look-up between each, all end in
// the table whole, each with its own records.
TEST_F(PgxpTest, EveryPolygonOfALongRunIsFound) {
  auto triangle = [](int i, uint32_t* w, PgxpVert* v) {
    for (int k = 0; k < 3; ++k) {
      w[k] = word_of(i % 500, 10 * (i / 500) + k);
      v[k] = precise(float(i % 500) + 0.25f, float(10 * (i / 500) + k), 100.0f + float(i));
    }
  };
  auto found_whole = [&](int i) {
    uint32_t w[3];
    PgxpVert v[3], out[3];
    bool found[3];
    triangle(i, w, v);
    if (pgxp_poly_lookup(w, 3, out, found) != 3) return false;
    for (int k = 0; k < 3; ++k)
      if (!found[k] || out[k].x != v[k].x || out[k].y != v[k].y || out[k].w != v[k].w) return false;
    return true;
  };
  for (int i = 0; i < 1000; ++i) {
    uint32_t w[3];
    PgxpVert v[3];
    triangle(i, w, v);
    pgxp_poly_record(w, v, 3);
  }
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(found_whole(i)) << "triangle " << i;
  for (int i = 1000; i < 1100; ++i) {
    uint32_t w[3];
    PgxpVert v[3];
    triangle(i, w, v);
    pgxp_poly_record(w, v, 3);
    EXPECT_TRUE(found_whole(i)) << "triangle " << i;
  }
}

TEST_F(PgxpTest, PolygonWithRepeatedWordsIsNotRecorded) {
  Poly t = poly({word_of(1, 1), word_of(9, 1), word_of(9, 1)}, 10);
  pgxp_poly_record(t.words.data(), t.verts.data(), 3);
  PgxpVert out[3];
  bool found[3];
  EXPECT_EQ(pgxp_poly_lookup(t.words.data(), 3, out, found), 0);
  // In a quad only the last three count: a repeated first word is fine.
  Poly q = poly({word_of(9, 1), word_of(1, 1), word_of(9, 1), word_of(5, 5)}, 20);
  pgxp_poly_record(q.words.data(), q.verts.data(), 4);
  PgxpVert qo[4];
  bool qf[4];
  EXPECT_EQ(pgxp_poly_lookup(q.words.data(), 4, qo, qf), 4);
  EXPECT_EQ(qo[0].seq, 20u);  // each query word takes the first unmatched vertex
  EXPECT_EQ(qo[2].seq, 22u);
}

TEST_F(PgxpTest, QuadsAreFoundWholeOrByAnyTriple) {
  const uint32_t w[4] = {word_of(0, 0), word_of(10, 0), word_of(0, 10), word_of(10, 10)};
  Poly q = poly({w[0], w[1], w[2], w[3]}, 30);
  pgxp_poly_record(q.words.data(), q.verts.data(), 4);
  PgxpVert out[4];
  bool found[4];
  ASSERT_EQ(pgxp_poly_lookup(w, 4, out, found), 4);
  EXPECT_EQ(out[0].seq, 30u);
  EXPECT_EQ(out[3].seq, 33u);
  // Only the triangle (0, 1, 3) of another quad recorded: three found.
  const uint32_t v[4] = {word_of(100, 0), word_of(110, 0), word_of(100, 10), word_of(110, 10)};
  Poly t = poly({v[0], v[1], v[3]}, 40);
  pgxp_poly_record(t.words.data(), t.verts.data(), 3);
  ASSERT_EQ(pgxp_poly_lookup(v, 4, out, found), 3);
  EXPECT_TRUE(found[0]);
  EXPECT_TRUE(found[1]);
  EXPECT_FALSE(found[2]);
  EXPECT_TRUE(found[3]);
  EXPECT_EQ(out[3].seq, 42u);
  EXPECT_EQ(out[2].tracked, 0);
}

TEST_F(PgxpTest, NewestPolygonOfATripleWins) {
  const uint32_t w[3] = {word_of(0, 0), word_of(10, 0), word_of(0, 10)};
  Poly a = poly({w[0], w[1], w[2]}, 50);
  Poly b = poly({w[0], w[1], w[2]}, 60);
  pgxp_poly_record(b.words.data(), b.verts.data(), 3);
  // A quad with the same last three takes the triangle's slot (count 3 <= 4) ...
  Poly q = poly({word_of(5, 5), w[0], w[1], w[2]}, 70);
  pgxp_poly_record(q.words.data(), q.verts.data(), 4);
  PgxpVert out[3];
  bool found[3];
  ASSERT_EQ(pgxp_poly_lookup(w, 3, out, found), 3);
  EXPECT_EQ(out[0].seq, 71u);
  // ... but a triangle does not take the quad's (count 4 > 3): a second entry,
  // older by its last vertex, so the quad is still the one found.
  pgxp_poly_record(a.words.data(), a.verts.data(), 3);
  ASSERT_EQ(pgxp_poly_lookup(w, 3, out, found), 3);
  EXPECT_EQ(out[0].seq, 71u);
}

// A record's every field, as a look-up hands it back.
void expect_same_record(const PgxpVert& got, const PgxpVert& want, const char* what, int step) {
  EXPECT_EQ(got.x, want.x) << what << " " << step;
  EXPECT_EQ(got.y, want.y) << what << " " << step;
  EXPECT_EQ(got.w, want.w) << what << " " << step;
  EXPECT_EQ(got.tol, want.tol) << what << " " << step;
  EXPECT_EQ(got.valid, want.valid) << what << " " << step;
  EXPECT_EQ(got.tracked, want.tracked) << what << " " << step;
  EXPECT_EQ(got.seq, want.seq) << what << " " << step;
}

// The address and polygon tables against a model of their rules: stores to
// a few dozen words of memory through their mirrors (and to addresses with
// no entry), polygons whose slots crowd the table's last and first slots so
// that their probe windows fill and wrap, frames passing so that entries
// lapse, and every look-up compared whole with the model's answer.
TEST_F(PgxpTest, AddressAndPolygonTablesFollowTheirRules) {
  uint32_t r = 2024;
  auto next = [&] { return r = r * 1103515245u + 12345u, r >> 8; };
  uint32_t gen = kPgxpFirstGen;
  auto is_fresh = [&](uint32_t g) { return g + kPgxpMaxAge >= gen; };
  auto random_record = [&] {
    PgxpVert v;
    v.x = float(int(next() % 64) - 32) * 0.25f;
    v.y = float(int(next() % 64) - 32) * 0.125f;
    v.w = next() % 4 == 0 ? 1.0f : float(next() % 1000) + 0.5f;
    v.tol = next() % 2 ? 1.5f : 2.75f;
    v.valid = uint8_t(next() % 3 != 0);
    v.tracked = uint8_t(next() % 5 != 0);
    v.seq = next();
    return v;
  };

  // The address table: an entry per word of main RAM (bits 2-20, every
  // mirror) and of the primitive-buffer window.
  struct AddrSlot {
    uint32_t word = 0, gen = 0;
    PgxpVert v;
  };
  std::vector<AddrSlot> atable(kPgxpRamEntries + kPgxpExtEntries);
  auto entry_of = [](uint32_t a) -> int64_t {
    const uint32_t p = a & 0x1FFFFFFF;
    if (p < 0x800000) return (p >> 2) & 0x7FFFF;
    if (p >= 0xA00000 && p < 0xC00000) return 0x80000 + ((p - 0xA00000) >> 2);
    return -1;
  };
  auto random_address = [&] {
    const uint32_t seg[3] = {0x00000000u, 0x80000000u, 0xA0000000u};
    const uint32_t s = seg[next() % 3];
    switch (next() % 6) {
      case 0: return 0u;
      case 1: return s | 0x1F800000u | (4 * (next() % 16));                   // scratchpad
      case 2: return s | (0x00200000u * (next() % 4)) | (4 * (next() % 24));   // RAM's first words, mirrored
      case 3: return s | 0x001FFFC0u | (4 * (next() % 16));                   // its last ones
      case 4: return s | 0x00A00000u | (0x00100000u * (next() % 2)) | (4 * (next() % 16));
      default: return s | 0x00C00000u | (4 * (next() % 16));                  // past the window
    }
  };

  // The polygon table, keyed by the sorted last three words.
  struct PolySlot {
    uint32_t key[3] = {0, 0, 0};
    uint32_t gen = 0;
    int count = 0;
    uint32_t words[4] = {0, 0, 0, 0};
    PgxpVert verts[4];
  };
  std::vector<PolySlot> polys(kPgxpPolySize);
  auto h1 = [](uint32_t k) {
    k ^= k >> 16;
    k *= 0x7FEB352Du;
    k ^= k >> 15;
    k *= 0x846CA68Bu;
    return k;
  };
  auto sorted = [](uint32_t a, uint32_t b, uint32_t c, uint32_t key[3]) {
    uint32_t t[3] = {a, b, c};
    std::sort(t, t + 3);
    key[0] = t[0], key[1] = t[1], key[2] = t[2];
  };
  auto slot_of = [&](const uint32_t key[3]) {
    uint32_t h = h1(key[2]);
    h = h1((h & 0x3FFFF) ^ (h >> 16) ^ key[1]);
    h = h1((h & 0x3FFFF) ^ (h >> 16) ^ key[0]);
    h ^= h >> 16;
    return h % kPgxpPolySize;
  };
  auto model_poly_record = [&](const uint32_t* w, const PgxpVert* v, int n) {
    const uint32_t* last = w + n - 3;
    if (last[0] == last[1] || last[1] == last[2] || last[0] == last[2]) return;
    uint32_t key[3];
    sorted(last[0], last[1], last[2], key);
    const uint32_t s = slot_of(key);
    int64_t take = -1, oldest = -1;
    for (uint32_t i = 0; i < kPgxpPolyProbe && take < 0; ++i) {
      const uint32_t j = (s + i) % kPgxpPolySize;
      const PolySlot& e = polys[j];
      const bool same = e.key[0] == key[0] && e.key[1] == key[1] && e.key[2] == key[2] && e.count <= n;
      if (!is_fresh(e.gen) || same)
        take = j;
      else if (oldest < 0 ||
               e.verts[e.count - 1].seq < polys[size_t(oldest)].verts[polys[size_t(oldest)].count - 1].seq)
        oldest = j;
    }
    if (take < 0) take = oldest;
    PolySlot& e = polys[size_t(take)];
    e = PolySlot{};
    std::copy(key, key + 3, e.key);
    e.gen = gen;
    e.count = n;
    for (int i = 0; i < n; ++i) e.words[i] = w[i], e.verts[i] = v[i];
  };
  auto model_poly_lookup = [&](const uint32_t* w, int n, PgxpVert* out, bool* found) {
    static const int kTri[1][3] = {{0, 1, 2}};
    static const int kQuad[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
    for (int i = 0; i < n; ++i) out[i] = PgxpVert{}, found[i] = false;
    int best = 0;
    for (int t = 0; t < (n == 3 ? 1 : 4) && best < n; ++t) {
      const int* q = n == 3 ? kTri[0] : kQuad[t];
      uint32_t key[3];
      sorted(w[q[0]], w[q[1]], w[q[2]], key);
      const uint32_t s = slot_of(key);
      const PolySlot* hit = nullptr;
      for (uint32_t i = 0; i < kPgxpPolyProbe; ++i) {
        const PolySlot& e = polys[(s + i) % kPgxpPolySize];
        if (!is_fresh(e.gen) || e.key[0] != key[0] || e.key[1] != key[1] || e.key[2] != key[2]) continue;
        if (!hit || hit->verts[hit->count - 1].seq < e.verts[e.count - 1].seq) hit = &e;
      }
      if (!hit) continue;
      PgxpVert got[4];
      bool got_found[4] = {false, false, false, false}, used[4] = {false, false, false, false};
      int matches = 0;
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < hit->count; ++j) {
          if (used[j] || hit->words[j] != w[i]) continue;
          used[j] = got_found[i] = true;
          got[i] = hit->verts[j];
          ++matches;
          break;
        }
      if (matches > best) {
        best = matches;
        for (int i = 0; i < n; ++i) out[i] = got_found[i] ? got[i] : PgxpVert{}, found[i] = got_found[i];
      }
    }
    return best;
  };
  // Triples homed in the table's last four and first four slots.
  std::vector<std::array<uint32_t, 3>> triples;
  const uint32_t corners[] = {word_of(3, 4), word_of(-7, 12), word_of(100, -50), 0u};
  while (triples.size() < 48) {
    uint32_t t[3] = {next() % 64 == 0 ? corners[next() % 4] : next(), next(), next()};
    uint32_t key[3];
    sorted(t[0], t[1], t[2], key);
    const uint32_t s = slot_of(key);
    if ((s >= kPgxpPolySize - 4 || s < 4) && t[0] != t[1] && t[1] != t[2] && t[0] != t[2])
      triples.push_back({t[0], t[1], t[2]});
  }
  // A quad's first word: another triple's corner, one of its own, or a
  // corner of the screen.
  auto first_word = [&](const std::array<uint32_t, 3>& t) {
    switch (next() % 3) {
      case 0: return triples[next() % triples.size()][next() % 3];
      case 1: return t[next() % 3];
      default: return corners[next() % 4];
    }
  };

  uint32_t seq = 1;
  for (int step = 0; step < 20000; ++step) {
    const uint32_t op = next() % 100;
    if (op < 2) {
      const int k = next() % 4 == 0 ? 4 : 1;
      for (int i = 0; i < k; ++i) pgxp_new_frame(), gen += 1;
    } else if (op < 5) {
      pgxp_record(int16_t(next()), int16_t(next()), random_record());  // positions wait beside them
    } else if (op < 30) {
      const uint32_t a = random_address(), word = corners[next() % 4] + next() % 3;
      const PgxpVert v = random_record();
      pgxp_addr_store(a, word, v);
      const int64_t i = entry_of(a);
      if (i >= 0) atable[size_t(i)] = AddrSlot{word, gen, v};
    } else if (op < 50) {
      const uint32_t a = random_address(), word = corners[next() % 4] + next() % 3;
      const int64_t i = entry_of(a);
      const bool want = a != 0 && i >= 0 && atable[size_t(i)].word == word && is_fresh(atable[size_t(i)].gen) &&
                        atable[size_t(i)].v.tracked;
      PgxpVert out;
      ASSERT_EQ(pgxp_addr_lookup(a, word, &out), want) << "address look-up " << step;
      if (want) expect_same_record(out, atable[size_t(i)].v, "address look-up", step);
    } else if (op < 80) {
      const auto& t = triples[next() % triples.size()];
      const int n = next() % 2 ? 4 : 3;
      uint32_t w[4];
      PgxpVert v[4];
      if (n == 4) w[0] = first_word(t);
      int order[3] = {0, 1, 2};
      std::swap(order[next() % 3], order[next() % 3]);
      for (int i = 0; i < 3; ++i) w[n - 3 + i] = t[size_t(order[i])];
      if (next() % 16 == 0) w[n - 1] = w[n - 2];  // not a polygon
      seq += next() % 3;                          // last corners' ties now and then
      for (int i = 0; i < n; ++i) v[i] = random_record(), v[i].seq = seq + uint32_t(i);
      pgxp_poly_record(w, v, n);
      model_poly_record(w, v, n);
    } else {
      const auto& t = triples[next() % triples.size()];
      const int n = next() % 2 ? 4 : 3;
      uint32_t w[4] = {t[0], t[1], t[2], 0};
      if (n == 4) {
        w[3] = first_word(triples[next() % triples.size()]);
        std::swap(w[next() % 4], w[3]);
      }
      std::swap(w[next() % 3], w[2]);
      PgxpVert got[4], want[4];
      bool got_found[4], want_found[4];
      ASSERT_EQ(pgxp_poly_lookup(w, n, got, got_found), model_poly_lookup(w, n, want, want_found))
          << "polygon look-up " << step;
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(got_found[i], want_found[i]) << "polygon look-up " << step;
        expect_same_record(got[i], want[i], "polygon look-up", step);
      }
    }
  }
}

TEST_F(PgxpTest, PickChoosesTheSmallestSpread) {
  auto v = [](uint32_t seq) {
    PgxpVert r = precise(0, 0);
    r.seq = seq;
    return r;
  };
  const PgxpVert a[] = {v(100), v(205)};
  const PgxpVert b[] = {v(90), v(203), v(300)};
  const PgxpVert c[] = {v(204)};
  const PgxpVert* cands[4] = {a, b, c, nullptr};
  const int counts[4] = {2, 3, 1, 0};
  int pick[4];
  pgxp_pick(cands, counts, 4, pick);
  EXPECT_EQ(pick[0], 1);
  EXPECT_EQ(pick[1], 1);
  EXPECT_EQ(pick[2], 0);
  EXPECT_EQ(pick[3], -1);
  // Equal spreads: the earlier reference's choices stay.
  const PgxpVert d[] = {v(10), v(20)};
  const PgxpVert e[] = {v(11), v(21)};
  const PgxpVert* c2[2] = {d, e};
  const int n2[2] = {2, 2};
  int p2[2];
  pgxp_pick(c2, n2, 2, p2);
  EXPECT_EQ(p2[0], 0);
  EXPECT_EQ(p2[1], 0);
  // Nothing to choose from.
  const int none[2] = {0, 0};
  pgxp_pick(c2, none, 2, p2);
  EXPECT_EQ(p2[0], -1);
  EXPECT_EQ(p2[1], -1);
}

// The filter of fresh words the GPU asks before a corner's look-ups.

// A word other than `w` whose filter bit is w's (the bit is 18 bits of a
// 32-bit product, so one turns up within a few hundred thousand words).
uint32_t same_bit_as(uint32_t w) {
  for (uint32_t other = w + 1;; ++other)
    if (pgxp_filter_bit(other) == pgxp_filter_bit(w)) return other;
}

TEST_F(PgxpTest, FilterKeepsAWordOfEveryTableForItsFreshWindow) {
  const uint32_t by_pos = word_of(40, 50), by_addr = word_of(41, 50);
  const uint32_t poly[4] = {word_of(60, 70), word_of(61, 70), word_of(60, 71), word_of(61, 71)};
  const uint32_t unrecorded = word_of(300, 200);
  std::vector<uint32_t> all = {by_pos, by_addr, poly[0], poly[1], poly[2], poly[3], unrecorded};
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) ASSERT_NE(pgxp_filter_bit(all[i]), pgxp_filter_bit(all[j]));
  EXPECT_FALSE(pgxp_maybe_fresh(by_pos));  // nothing recorded since the reset

  pgxp_record(40, 50, precise(40.2f, 50.1f));
  pgxp_addr_store(0x80001000, by_addr, precise(41.0f, 50.0f));
  const PgxpVert corners[4] = {precise(60, 70), precise(61, 70), precise(60, 71), precise(61, 71)};
  pgxp_poly_record(poly, corners, 4);
  // Fresh while gen + 4 >= the current generation: this frame and four more.
  for (int age = 0; age <= 4; ++age) {
    SCOPED_TRACE(age);
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(pgxp_maybe_fresh(all[k]));
    EXPECT_FALSE(pgxp_maybe_fresh(unrecorded));
    PgxpVert out[4];
    EXPECT_EQ(pgxp_candidates(by_pos, out, 4), 1);  // the look-ups agree: still found
    frames(1);
  }
  // Five frames on every record has lapsed, and so have their bits.
  for (uint32_t w : all) EXPECT_FALSE(pgxp_maybe_fresh(w));
}

// The GTE stores and groups the records it has just made: a store or a
// polygon carries each corner's record with its sequence number. Whatever
// word it names (the record's own, another word with a waiting record's
// number, a record already gone into the table, numbers after a jump of the
// counter), that word passes the filter for its fresh window; so does a word
// of a frame that made positions alone.
TEST_F(PgxpTest, FilterKeepsTheWordsOfStoresAndPolygonsOfWaitingRecords) {
  std::vector<uint32_t> words;
  for (int i = 0; i < 12; ++i) words.push_back(word_of(500 + 7 * i, -300 + i));
  for (size_t i = 0; i < words.size(); ++i)
    for (size_t j = i + 1; j < words.size(); ++j) ASSERT_NE(pgxp_filter_bit(words[i]), pgxp_filter_bit(words[j]));
  auto record = [&](int k) {
    PgxpVert v = precise(float(int16_t(words[k])) + 0.25f, float(int16_t(words[k] >> 16)));
    v.seq = pgxp_record(int16_t(words[k]), int16_t(words[k] >> 16), v);
    return v;
  };
  auto expect_fresh_for_its_window = [&](std::vector<int> ks) {
    for (int age = 0; age <= 5; ++age) {
      for (int k : ks) EXPECT_EQ(pgxp_maybe_fresh(words[k]), age <= 4) << "word " << k << ", age " << age;
      frames(1);
    }
  };

  // A frame of positions alone, then one of a polygon alone.
  record(0);
  record(1);
  frames(1);
  EXPECT_TRUE(pgxp_maybe_fresh(words[0]));
  EXPECT_TRUE(pgxp_maybe_fresh(words[1]));
  frames(5);
  const uint32_t alone[3] = {words[0], words[1], words[2]};
  const PgxpVert alone_v[3] = {precise(1, 1), precise(2, 1), precise(1, 2)};
  pgxp_poly_record(alone, alone_v, 3);
  frames(1);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(pgxp_maybe_fresh(words[k]));
  frames(5);

  const PgxpVert a = record(2), b = record(3);
  pgxp_addr_store(0x80002000, words[2], a);  // the record's own word
  pgxp_addr_store(0x80002004, words[4], b);  // another word with b's number
  const uint32_t tri[3] = {words[2], words[3], words[5]};
  const PgxpVert tri_v[3] = {a, b, b};  // the last corner's word has no record of its own
  pgxp_poly_record(tri, tri_v, 3);
  expect_fresh_for_its_window({2, 3, 4, 5});

  // a's record goes into the table with a full log; then a store with its
  // number, and numbers after jumps of the counter back and ahead, so that
  // a number's distance from the counter points at another word's record.
  const PgxpVert c = record(6);
  for (int i = 0; i < 300; ++i) pgxp_record(int16_t(i), 900, precise(float(i), 900.0f));
  pgxp_addr_store(0x80002008, words[7], c);
  const PgxpVert d = record(8);
  pgxp_set_seq(d.seq + 5);
  const PgxpVert e = record(9);
  pgxp_addr_store(0x8000200C, words[10], d);  // six back from e: a filler's record
  pgxp_set_seq(e.seq - 1000);
  const PgxpVert f = record(11);
  const uint32_t quad[4] = {words[1], words[9], words[11], words[0]};
  const PgxpVert quad_v[4] = {d, e, f, e};
  pgxp_poly_record(quad, quad_v, 4);
  expect_fresh_for_its_window({0, 1, 6, 7, 8, 9, 10, 11});
}

TEST_F(PgxpTest, FilterNeverHidesAFreshWordAcrossItsRingAndASharedBit) {
  // Over three turns of the five generations' arrays, one word a frame, and
  // each frame a second word sharing the bit of the word two frames back:
  // clearing the lapsed generation's array must not lose a younger record
  // whose word hashes to the same bit.
  std::vector<uint32_t> word_at, twin_at;
  for (int f = 0; f < 16; ++f) {
    const uint32_t w = word_of(10 + 3 * f, 20);
    word_at.push_back(w);
    pgxp_record(int16_t(w & 0xFFFF), 20, precise(float(10 + 3 * f), 20.0f));
    uint32_t twin = 0;
    if (f >= 2) {
      twin = same_bit_as(word_at[f - 2]);
      PgxpVert v = precise(1.0f, 1.0f);
      pgxp_addr_store(0x80010000 + 4 * uint32_t(f), twin, v);
    }
    twin_at.push_back(twin);
    for (int g = 0; g <= f; ++g) {
      const bool fresh = f - g <= 4;
      SCOPED_TRACE(testing::Message() << "frame " << f << ", word of frame " << g);
      if (fresh) {
        EXPECT_TRUE(pgxp_maybe_fresh(word_at[g]));
      }
      if (fresh && g >= 2) {
        EXPECT_TRUE(pgxp_maybe_fresh(twin_at[g]));
      }
    }
    frames(1);
  }
  // The words of frames 11 and 12 lapsed; their bits are shared with the
  // twins of frames 13 and 14, fresh, so they still read "maybe".
  EXPECT_TRUE(pgxp_maybe_fresh(word_at[11]));
  EXPECT_TRUE(pgxp_maybe_fresh(word_at[12]));
  PgxpVert out[2];
  EXPECT_EQ(pgxp_candidates(word_at[11], out, 2), 0);  // ... while the look-up misses
  frames(5);
  for (int g = 0; g < 16; ++g) EXPECT_FALSE(pgxp_maybe_fresh(word_at[g]));
}

// Random records of all three kinds over many frames, from a word space small
// enough that words repeat: every word recorded in the fresh window, and so
// every word a look-up finds, is let through, and nearly every word without a
// fresh record is skipped.
TEST_F(PgxpTest, FilterLetsThroughEveryFreshWordAndSkipsTheOthers) {
  uint32_t rng = 12345;
  auto next = [&rng] { return rng = rng * 1664525u + 1013904223u; };
  std::vector<std::set<uint32_t>> made;  // the words recorded, by frame
  int unrecorded = 0, skipped = 0;
  for (int f = 0; f < 30; ++f) {
    made.emplace_back();
    for (int i = 0; i < 300; ++i) {
      const int16_t x = int16_t(next() >> 24), y = int16_t(next() >> 25);
      const uint32_t w = word_of(x, y);
      switch (next() >> 30) {
        case 0: pgxp_record(x, y, precise(x, y)); made.back().insert(w); break;
        case 1:
          pgxp_addr_store(0x80000000 + ((next() >> 12) & ~3u), w, precise(x, y));
          made.back().insert(w);
          break;
        default: {
          uint32_t ws[3] = {w, word_of(int16_t(x + 1), y), word_of(x, int16_t(y + 1))};
          const PgxpVert vs[3] = {precise(x, y), precise(x + 1, y), precise(x, y + 1)};
          pgxp_poly_record(ws, vs, 3);
          made.back().insert(ws, ws + 3);
        }
      }
    }
    std::set<uint32_t> live;
    for (int g = std::max(0, f - 4); g <= f; ++g) live.insert(made[g].begin(), made[g].end());
    for (uint32_t w : live) ASSERT_TRUE(pgxp_maybe_fresh(w)) << "frame " << f << ", word " << w;
    for (int i = 0; i < 2000; ++i) {
      const int16_t x = int16_t(next() >> 24), y = int16_t(next() >> 25);
      const uint32_t w = word_of(x, y);
      uint32_t tri[3] = {w, word_of(int16_t(x + 1), y), word_of(x, int16_t(y + 1))};
      PgxpVert out[16], poly_out[3];
      bool found[3];
      if (pgxp_candidates(w, out, 16) > 0) {
        EXPECT_EQ(live.count(w), 1u);
      }
      if (pgxp_poly_lookup(tri, 3, poly_out, found) > 0) {
        for (uint32_t t : tri) EXPECT_EQ(live.count(t), 1u);
      }
      if (live.count(w) == 0) {
        ++unrecorded;
        skipped += !pgxp_maybe_fresh(w);
      }
    }
    frames(1);
  }
  // About 5 frames x 600 words live in 262,144 bits: near 1 % of the words
  // without a record share a bit with one; 3 % is allowed.
  ASSERT_GT(unrecorded, 10000);
  EXPECT_GT(skipped, unrecorded * 97 / 100);
}

}  // namespace
