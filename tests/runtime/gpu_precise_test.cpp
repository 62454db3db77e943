// Precise positions on GP0 vertices: found by screen word, by the guest
// address a word was read from and by the polygon it belongs to, with the
// choices among candidates, snapping, shared corners, the HUD veto and the
// showroom drop, and the whole road from the GTE to the back end.
#include "tests/runtime/gpu_recorder.h"

#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/gte.h"
#include "runtime/services.h"

namespace {

// What the GPU's questions to the layers above answer: whether every packet
// is a HUD packet, and whether the showroom is up.
bool hud_answer = false, showroom_answer = false;

constexpr int kOffX = 5, kOffY = -3;
constexpr uint32_t kOffsetWord = 0xE5000000 | ((uint32_t(kOffY) & 0x7FF) << 11) | uint32_t(kOffX);
constexpr uint32_t kFlatTriangle = 0x20808080;

// Non-negative positions only: then the GPU's vertex word and the GTE's
// screen word are the same number.
uint32_t word_of(int x, int y) { return (uint32_t(uint16_t(y)) << 16) | uint16_t(x); }
int raw_x(uint32_t w) { return int16_t(w); }
int raw_y(uint32_t w) { return int16_t(w >> 16); }

PgxpVert precise(float x, float y, float w = 100.0f, float tol = 1.5f) {
  PgxpVert v;
  v.x = x, v.y = y, v.w = w, v.tol = tol, v.valid = 1, v.tracked = 1;
  return v;
}

// Records v for its word in the position table; returns it with its sequence number.
PgxpVert record(uint32_t word, PgxpVert v) {
  v.seq = pgxp_record(int16_t(raw_x(word)), int16_t(raw_y(word)), v);
  return v;
}

PgxpVert at(uint32_t word, float dx, float dy, float w = 100.0f) {
  return precise(float(raw_x(word)) + dx, float(raw_y(word)) + dy, w);
}

class GpuPreciseTest : public GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    gte_reset();
    hud_answer = showroom_answer = false;
    g_rt_services.hud_packet = [](uint32_t) { return hud_answer; };
    g_rt_services.showroom_screen = [] { return showroom_answer; };
    gpu_gp0(kOffsetWord);
  }
  void TearDown() override {
    g_rt_services = runtime_default_services();
    g_dma_packet = 0;
    g_dma_word_addr = 0;
    GpuTest::TearDown();
  }
  // The words as if read from consecutive guest addresses from `base`.
  void send_from(uint32_t base, std::initializer_list<uint32_t> words) {
    uint32_t a = base;
    for (uint32_t w : words) {
      g_dma_word_addr = a;
      gpu_gp0(w);
      a += 4;
    }
    g_dma_word_addr = 0;
  }
  const RecCall& triangle(size_t i = 0) {
    EXPECT_GT(rec->calls.size(), i);
    static RecCall none{};
    if (rec->calls.size() <= i) return none;
    EXPECT_EQ(rec->calls[i].kind, RecCall::kTriangle);
    return rec->calls[i];
  }

  const uint32_t w0 = word_of(10, 20), w1 = word_of(60, 20), w2 = word_of(10, 70);
};

// The precise position of a record, drawing offset added.
void expect_precise(const RVtx& v, float x, float y, float w) {
  EXPECT_EQ(v.precise, 1);
  EXPECT_EQ(v.tracked, 1);
  EXPECT_NEAR(v.px, x + kOffX, 1e-4);
  EXPECT_NEAR(v.py, y + kOffY, 1e-4);
  EXPECT_EQ(v.w, w);
}

void expect_integer(const RVtx& v, uint8_t tracked) {
  EXPECT_EQ(v.precise, 0);
  EXPECT_EQ(v.tracked, tracked);
  EXPECT_EQ(v.px, float(v.x));
  EXPECT_EQ(v.py, float(v.y));
  EXPECT_EQ(v.w, 1.0f);
}

// ---- by screen word: lines, polylines, rectangles ----------------------------

TEST_F(GpuPreciseTest, LineVerticesTakeTheNewestRecordWhenItIsBelieved) {
  const uint32_t a = word_of(100, 50), b = word_of(200, 60);
  PgxpVert invalid = precise(100.4f, 50.3f, 200.0f);
  invalid.valid = 0;
  struct Case {
    const char* name;
    int records;  // 0 none, 1 r, 2 an accepted one and then r
    PgxpVert r;
    uint8_t tracked, precise;
  } cases[] = {
      {"no record", 0, {}, 0, 0},
      {"accepted", 1, precise(100.4f, 50.3f, 200.0f), 1, 1},
      {"x at the tolerance", 1, precise(101.5f, 50.0f, 200.0f), 1, 0},
      {"y beyond the tolerance", 1, precise(100.0f, 48.4f, 200.0f), 1, 0},
      {"wider tolerance", 1, precise(102.5f, 49.0f, 200.0f, 3.0f), 1, 1},
      {"not valid", 1, invalid, 1, 0},
      {"the newest decides", 2, invalid, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pgxp_reset();
    rec->calls.clear();
    if (c.records == 2) record(a, precise(100.2f, 50.2f, 50.0f));
    if (c.records >= 1) record(a, c.r);
    record(b, precise(200.5f, 60.5f, 300.0f));
    send({0x40FFFFFF, a, b});
    ASSERT_EQ(rec->calls.size(), 1u);
    const RecCall& call = rec->calls[0];
    EXPECT_EQ(call.v[0].x, 100 + kOffX);
    EXPECT_EQ(call.v[0].y, 50 + kOffY);
    if (c.precise)
      expect_precise(call.v[0], c.r.x, c.r.y, c.r.w);
    else
      expect_integer(call.v[0], c.tracked);
    expect_precise(call.v[1], 200.5f, 60.5f, 300.0f);
    EXPECT_EQ(call.s.precise, c.tracked);  // both ends tracked
  }
}

TEST_F(GpuPreciseTest, PolylineVerticesAreLookedUpOneByOne) {
  const uint32_t a = word_of(100, 50), b = word_of(200, 60), c = word_of(300, 70);
  record(a, precise(100.25f, 50.5f, 10.0f));
  record(b, precise(199.5f, 60.75f, 20.0f));
  send({0x48FFFFFF, a, b, c, 0x55555555});
  ASSERT_EQ(rec->calls.size(), 2u);
  expect_precise(rec->calls[0].v[0], 100.25f, 50.5f, 10.0f);
  expect_precise(rec->calls[0].v[1], 199.5f, 60.75f, 20.0f);
  EXPECT_EQ(rec->calls[0].s.precise, 1);
  expect_precise(rec->calls[1].v[0], 199.5f, 60.75f, 20.0f);
  expect_integer(rec->calls[1].v[1], 0);
  EXPECT_EQ(rec->calls[1].s.precise, 0);
}

TEST_F(GpuPreciseTest, RectangleTakesOnlyTheDepth) {
  const uint32_t a = word_of(100, 50);
  struct Case {
    PgxpVert r;
    float w;
  } cases[] = {{precise(100.4f, 50.4f, 300.0f), 300.0f}, {precise(102.0f, 50.0f, 300.0f), 1.0f}};
  for (const Case& c : cases) {
    pgxp_reset();
    rec->calls.clear();
    record(a, c.r);
    send({0x68FFFFFF, a});
    ASSERT_EQ(rec->calls.size(), 1u);
    const RVtx& v = rec->calls[0].v[0];
    EXPECT_EQ(v.w, c.w);
    EXPECT_EQ(v.px, float(100 + kOffX));
    EXPECT_EQ(v.py, float(50 + kOffY));
    EXPECT_EQ(v.precise, 0);
    EXPECT_EQ(v.tracked, 0);
    EXPECT_EQ(rec->calls[0].x, 100 + kOffX);
  }
}

// ---- by address --------------------------------------------------------------

TEST_F(GpuPreciseTest, AddressHitsWinOverWordAndPolygonRecords) {
  const uint32_t words[3] = {w0, w1, w2};
  PgxpVert poly[3];
  for (int k = 0; k < 3; ++k) {
    record(words[k], at(words[k], 0.6f, 0.6f, 50.0f));  // newest by word, too far to snap
    poly[k] = at(words[k], 0.9f, 0.9f, 60.0f);
    poly[k].seq = 200 + k;
    PgxpVert by_addr = at(words[k], 0.2f, 0.1f, 700.0f);
    by_addr.seq = 100 + k;
    pgxp_addr_store(0x10004 + 4 * k, words[k], by_addr);
  }
  pgxp_poly_record(words, poly, 3);
  send_from(0x10000, {kFlatTriangle, w0, w1, w2});
  const RecCall& c = triangle();
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    expect_precise(c.v[k], float(raw_x(words[k])) + 0.2f, float(raw_y(words[k])) + 0.1f, 700.0f);
  }
  EXPECT_EQ(c.s.precise, 1);
  EXPECT_EQ(c.s.perspective, 1);
}

TEST_F(GpuPreciseTest, AddressHitsAreBelievedOnlyWithinTheirTolerance) {
  PgxpVert invalid = at(w0, 0.2f, 0.2f);
  invalid.valid = 0;
  struct Case {
    const char* name;
    PgxpVert r;
    uint8_t precise;
  } cases[] = {{"accepted", at(w0, 1.4f, -1.4f), 1},
               {"too far", at(w0, 0.0f, 1.6f), 0},
               {"not valid", invalid, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pgxp_reset();
    rec->calls.clear();
    pgxp_addr_store(0x10004, w0, c.r);
    pgxp_addr_store(0x10008, w1, at(w1, 0.5f, 0.5f));
    pgxp_addr_store(0x1000C, w2, at(w2, 0.5f, 0.5f));
    send_from(0x10000, {kFlatTriangle, w0, w1, w2});
    const RecCall& t = triangle();
    if (c.precise)
      expect_precise(t.v[0], c.r.x, c.r.y, c.r.w);
    else
      expect_integer(t.v[0], 1);
    expect_precise(t.v[1], 60.5f, 20.5f, 100.0f);
  }
}

TEST_F(GpuPreciseTest, AddressHitsSnapToTheEarliestCloseRecordOfThisList) {
  for (bool floor_between : {false, true}) {
    SCOPED_TRACE(floor_between);
    pgxp_reset();
    rec->calls.clear();
    record(w0, precise(10.1f, 20.1f));
    if (floor_between) pgxp_list_done();
    PgxpVert later = record(w0, precise(10.2f, 20.2f));
    pgxp_addr_store(0x10004, w0, later);
    pgxp_addr_store(0x10008, w1, record(w1, at(w1, 0.5f, 0.5f)));
    pgxp_addr_store(0x1000C, w2, record(w2, at(w2, 0.5f, 0.5f)));
    send_from(0x10000, {kFlatTriangle, w0, w1, w2});
    const RecCall& t = triangle();
    // The earlier record lies within 0.25 of the later one and is taken,
    // unless a finished list lies between them.
    if (floor_between)
      expect_precise(t.v[0], 10.2f, 20.2f, 100.0f);
    else
      expect_precise(t.v[0], 10.1f, 20.1f, 100.0f);
  }
}

TEST_F(GpuPreciseTest, WordAtAnAddressMustBeTheOneStored) {
  pgxp_addr_store(0x10004, word_of(11, 20), at(word_of(11, 20), 0.5f, 0.5f));
  pgxp_addr_store(0x10008, w1, at(w1, 0.5f, 0.5f));
  pgxp_addr_store(0x1000C, w2, at(w2, 0.5f, 0.5f));
  send_from(0x10000, {kFlatTriangle, w0, w1, w2});
  const RecCall& t = triangle();
  expect_integer(t.v[0], 0);  // no hit, and nothing else knows the word
  expect_precise(t.v[1], 60.5f, 20.5f, 100.0f);
  expect_precise(t.v[2], 10.5f, 70.5f, 100.0f);
}

TEST_F(GpuPreciseTest, OneAddressMissTakesThePolygonTable) {
  const uint32_t words[3] = {w0, w1, w2};
  PgxpVert poly[3];
  for (int k = 0; k < 3; ++k) poly[k] = at(words[k], 0.9f, 0.9f, 60.0f);
  pgxp_poly_record(words, poly, 3);
  // A shared-position answer would move vertex 0 here; address hits never ask.
  record(w0, at(w0, 0.6f, 0.6f, 60.0f));
  pgxp_addr_store(0x10004, w0, at(w0, 0.2f, 0.2f, 700.0f));
  pgxp_addr_store(0x10008, w1, at(w1, 0.2f, 0.2f, 700.0f));
  send_from(0x10000, {kFlatTriangle, w0, w1, w2});
  const RecCall& t = triangle();
  expect_precise(t.v[0], 10.2f, 20.2f, 700.0f);
  expect_precise(t.v[1], 60.2f, 20.2f, 700.0f);
  expect_precise(t.v[2], 10.9f, 70.9f, 60.0f);
}

// ---- by polygon --------------------------------------------------------------

TEST_F(GpuPreciseTest, PolygonTableBeatsNewerWordRecordsUnlessTheCornerIsShared) {
  const uint32_t words[3] = {w0, w1, w2};
  for (bool list_between : {true, false}) {
    SCOPED_TRACE(list_between);
    pgxp_reset();
    rec->calls.clear();
    PgxpVert poly[3];
    for (int k = 0; k < 3; ++k) poly[k] = at(words[k], 0.3f, 0.3f, 80.0f);
    pgxp_poly_record(words, poly, 3);
    for (int k = 0; k < 3; ++k) record(words[k], at(words[k], 0.7f, 0.7f, 90.0f));
    if (list_between) pgxp_list_done();
    send({kFlatTriangle, w0, w1, w2});
    const RecCall& t = triangle();
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      // The depth stays the polygon's; a shared corner moves only the position.
      float d = list_between ? 0.3f : 0.7f;
      expect_precise(t.v[k], float(raw_x(words[k])) + d, float(raw_y(words[k])) + d, 80.0f);
    }
  }
}

TEST_F(GpuPreciseTest, SpreadSharedCornerTakesTheDepthMatchOrTheMean) {
  struct Case {
    float w, x, y;
  } cases[] = {{480.0f, 30.9f, 40.9f}, {102.0f, 30.0f, 40.0f}, {300.0f, 30.45f, 40.45f}};
  const uint32_t a = word_of(30, 40);
  const uint32_t words[3] = {a, w1, w2};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    pgxp_reset();
    rec->calls.clear();
    PgxpVert poly[3] = {precise(30.5f, 40.5f, c.w, 2.0f), at(w1, 0.5f, 0.5f), at(w2, 0.5f, 0.5f)};
    pgxp_poly_record(words, poly, 3);
    record(a, precise(30.0f, 40.0f, 100.0f));
    record(a, precise(30.9f, 40.9f, 500.0f));
    send({kFlatTriangle, a, w1, w2});
    expect_precise(triangle().v[0], c.x, c.y, c.w);
  }
}

TEST_F(GpuPreciseTest, PickTakesTheRecordsOfOneTransformBatch) {
  // Batch A: seq 1 (vertex 1), 2 (vertex 0), 3 (vertex 2); batch B, newer,
  // knows vertices 1 and 2 only: seq 4, 5.
  record(w1, at(w1, 0.25f, 0.25f, 10.0f));
  record(w0, at(w0, 0.25f, 0.25f, 10.0f));
  record(w2, at(w2, 0.25f, 0.25f, 10.0f));
  record(w1, at(w1, 0.75f, 0.75f, 20.0f));
  record(w2, at(w2, 0.75f, 0.75f, 20.0f));
  pgxp_list_done();  // no shared-position answers
  EXPECT_EQ(pgxp_lookup_value(w1).seq, 4u);  // by word alone batch B would win
  send({kFlatTriangle, w0, w1, w2});
  const RecCall& t = triangle();
  expect_precise(t.v[0], 10.25f, 20.25f, 10.0f);
  expect_precise(t.v[1], 60.25f, 20.25f, 10.0f);
  expect_precise(t.v[2], 10.25f, 70.25f, 10.0f);
}

TEST_F(GpuPreciseTest, CandidatesKeepOnlyTheValidOnesWhenThereAreSome) {
  PgxpVert invalid = at(w2, 0.25f, 0.25f, 10.0f);
  invalid.valid = 0;
  struct Case {
    const char* name;
    int kind;  // 0: an invalid and a later valid record, 1: only invalid, 2: none
  } cases[] = {{"valid kept", 0}, {"only invalid", 1}, {"no record", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pgxp_reset();
    rec->calls.clear();
    record(w0, at(w0, 0.25f, 0.25f, 10.0f));
    record(w1, at(w1, 0.25f, 0.25f, 10.0f));
    if (c.kind <= 1) record(w2, invalid);  // closest in time to the others
    if (c.kind == 0) record(w2, at(w2, 0.75f, 0.75f, 20.0f));
    pgxp_list_done();
    send({kFlatTriangle, w0, w1, w2});
    const RecCall& t = triangle();
    expect_precise(t.v[0], 10.25f, 20.25f, 10.0f);
    expect_precise(t.v[1], 60.25f, 20.25f, 10.0f);
    if (c.kind == 0)
      expect_precise(t.v[2], 10.75f, 70.75f, 20.0f);
    else
      expect_integer(t.v[2], c.kind == 1 ? 1 : 0);
    EXPECT_EQ(t.s.precise, 1);      // more than one vertex tracked
    if (c.kind != 0) {
      EXPECT_EQ(t.s.perspective, 0);  // two precise corners make no plane
    }
  }
}

TEST_F(GpuPreciseTest, QuadWithOneRecordedTriplePicksItsFourthCorner) {
  const uint32_t w3 = word_of(60, 70);
  const uint32_t tri[3] = {w0, w1, w2};
  PgxpVert verts[3] = {record(w0, at(w0, 0.1f, 0.1f)), record(w1, at(w1, 0.1f, 0.1f)),
                       record(w2, at(w2, 0.1f, 0.1f))};
  record(w3, at(w3, 0.2f, 0.2f));  // seq 4, the same batch
  pgxp_poly_record(tri, verts, 3);
  for (int i = 0; i < 20; ++i) record(word_of(500 + i, 5), precise(500.0f + i, 5.0f));
  record(w3, at(w3, 0.8f, 0.8f));  // seq 25, another object's
  pgxp_list_done();
  send({0x28808080, w0, w1, w2, w3});
  ASSERT_EQ(rec->calls.size(), 2u);
  const RecCall& first = triangle(0);
  const RecCall& second = triangle(1);
  expect_precise(first.v[0], 10.1f, 20.1f, 100.0f);
  expect_precise(first.v[2], 10.1f, 70.1f, 100.0f);
  expect_precise(second.v[2], 60.2f, 70.2f, 100.0f);
}

// A corner whose word has no record of any kind (the GPU skips its look-ups)
// still leaves the other three theirs through the polygon table; two such
// corners leave no triple to find.
TEST_F(GpuPreciseTest, QuadCornersWithoutAnyRecordKeepTheOthersPolygon) {
  const uint32_t w3 = word_of(60, 70), w4 = word_of(110, 70);
  const uint32_t tri[3] = {w0, w1, w2};
  PgxpVert verts[3];
  for (int k = 0; k < 3; ++k) verts[k] = at(tri[k], 0.3f, 0.3f, 80.0f);
  pgxp_poly_record(tri, verts, 3);  // no position records: only the polygon table knows them
  send({0x28808080, w0, w1, w2, w3});
  ASSERT_EQ(rec->calls.size(), 2u);
  expect_precise(triangle(0).v[0], 10.3f, 20.3f, 80.0f);
  expect_precise(triangle(0).v[1], 60.3f, 20.3f, 80.0f);
  expect_precise(triangle(0).v[2], 10.3f, 70.3f, 80.0f);
  EXPECT_EQ(triangle(1).v[2].tracked, 0);  // no record reached it (the plane may fill it in)
  rec->calls.clear();
  send({0x28808080, w0, w1, w3, w4});
  ASSERT_EQ(rec->calls.size(), 2u);
  for (int k = 0; k < 3; ++k) expect_integer(triangle(0).v[k], 0);
  expect_integer(triangle(1).v[2], 0);
}

// Polygons, lines and boxes none of whose corners was recorded, while other
// records are fresh (a race frame's scenery beside the cars): integer
// corners, untracked, no perspective, whether their words came from addresses
// or not, and the next primitive, whose corners were recorded, still finds
// its records.
TEST_F(GpuPreciseTest, PolygonsWithoutAnyRecordedCornerDrawFromTheirIntegerCorners) {
  const uint32_t far0 = word_of(200, 120), far1 = word_of(250, 120), far2 = word_of(200, 170),
                 far3 = word_of(250, 170);
  const PgxpVert r0 = record(w0, at(w0, 0.25f, 0.5f)), r1 = record(w1, at(w1, 0.25f, 0.5f)),
                 r2 = record(w2, at(w2, 0.25f, 0.5f));
  pgxp_addr_store(0x80100004, w0, r0);  // an address record, of another word than the one sent there
  send({0x28808080, far0, far1, far2, far3});
  send_from(0x80100000, {0x20808080, far0, far1, far2});
  send({kFlatTriangle, w0, w1, w2});
  ASSERT_EQ(rec->calls.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) expect_integer(triangle(i).v[k], 0);
    EXPECT_EQ(triangle(i).s.precise, 0);
    EXPECT_EQ(triangle(i).s.perspective, 0);
  }
  expect_precise(triangle(3).v[0], r0.x, r0.y, r0.w);
  expect_precise(triangle(3).v[1], r1.x, r1.y, r1.w);
  expect_precise(triangle(3).v[2], r2.x, r2.y, r2.w);
  // Lines and boxes at unrecorded words, likewise, then a line at recorded ones.
  rec->calls.clear();
  send({0x40808080, far0, far1, 0x60808080, far2, (8u << 16) | 8, 0x40808080, w0, w1});
  ASSERT_EQ(rec->calls.size(), 3u);
  EXPECT_EQ(rec->calls[0].kind, RecCall::kLine);
  expect_integer(rec->calls[0].v[0], 0);
  expect_integer(rec->calls[0].v[1], 0);
  EXPECT_EQ(rec->calls[1].kind, RecCall::kRect);
  expect_integer(rec->calls[1].v[0], 0);
  expect_precise(rec->calls[2].v[0], r0.x, r0.y, r0.w);
  expect_precise(rec->calls[2].v[1], r1.x, r1.y, r1.w);
}

// ---- the hooks ---------------------------------------------------------------

TEST_F(GpuPreciseTest, HudPacketsDrawWithoutPrecisePositions) {
  struct Case {
    uint32_t packet;
    bool hud, precise;
  } cases[] = {{0x00012340, true, false}, {0, true, true}, {0x00012340, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packet);
    SCOPED_TRACE(c.hud);
    pgxp_reset();
    rec->calls.clear();
    record(w0, at(w0, 0.5f, 0.5f));
    record(w1, at(w1, 0.5f, 0.5f));
    record(w2, at(w2, 0.5f, 0.5f));
    hud_answer = c.hud;
    g_dma_packet = c.packet;
    send({kFlatTriangle, w0, w1, w2});
    g_dma_packet = 0;
    const RecCall& t = triangle();
    for (int k = 0; k < 3; ++k) {
      if (c.precise)
        EXPECT_EQ(t.v[k].precise, 1) << k;
      else
        expect_integer(t.v[k], 0);
    }
    EXPECT_EQ(t.s.precise, c.precise);
    EXPECT_EQ(t.s.perspective, c.precise);
  }
}

TEST_F(GpuPreciseTest, ShowroomDropsOnlyBlackOpaqueShadingPolygons) {
  const uint32_t a = word_of(0, 0), b = word_of(10, 0), c = word_of(0, 10), d = word_of(10, 10);
  struct Case {
    const char* name;
    std::vector<uint32_t> words;
    size_t drawn;
  } cases[] = {
      {"black gouraud quad", {0x38000000, a, 0, b, 0, c, 0, d}, 0},
      {"black gouraud triangle", {0x30000000, a, 0, b, 0, c}, 0},
      {"colour in the command", {0x38000001, a, 0, b, 0, c, 0, d}, 2},
      {"colour in the last corner", {0x38000000, a, 0, b, 0, c, 0x00010000, d}, 2},
      {"colour bits above 24 do not count", {0x38000000, a, 0x01000000, b, 0, c, 0, d}, 0},
      {"semi-transparent", {0x3A000000, a, 0, b, 0, c, 0, d}, 2},
      {"flat", {0x28000000, a, b, c, d}, 2},
      {"textured", {0x3C000000, a, 0, 0, b, 0, 0, c, 0, 0, d, 0}, 2},
  };
  showroom_answer = true;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    rec->calls.clear();
    for (uint32_t w : k.words) gpu_gp0(w);
    EXPECT_EQ(rec->calls.size(), k.drawn);
  }
  showroom_answer = false;
  rec->calls.clear();
  for (uint32_t w : cases[0].words) gpu_gp0(w);
  EXPECT_EQ(rec->calls.size(), 2u);
}

// ---- from the GTE to the back end ----------------------------------------------

class GteToGpuTest : public GpuPreciseTest {
 protected:
  void SetUp() override {
    GpuPreciseTest::SetUp();
    g_cpu = CPU{};
    // Identity rotation, screen centre (160, 120), H = 200, objects 1000 ahead:
    // one unit across is 0.2 pixels.
    ctc(0, 4096);
    ctc(2, 4096);
    ctc(4, 4096);
    ctc(GTE_OFX, 160u << 16);
    ctc(GTE_OFY, 120u << 16);
    ctc(GTE_H, 200);
    ctc(GTE_TRZ, 1000);
  }
  void ctc(int n, uint32_t v) { gte_ctc2(&g_cpu, n, v); }
  void mtc(int n, uint32_t v) { gte_mtc2(&g_cpu, n, v); }
  uint32_t mfc(int n) { return gte_mfc2(&g_cpu, n); }
  void rtpt() {
    mtc(GTE_VXY0, word_of(13, 7));
    mtc(GTE_VXY1, (uint32_t(uint16_t(9)) << 16) | uint16_t(-21));
    mtc(GTE_VXY2, (uint32_t(uint16_t(-17)) << 16) | uint16_t(4));
    gte_cmd(&g_cpu, 0x30 | (1u << 19));
    EXPECT_EQ(mfc(GTE_SXY0), word_of(162, 121));
    EXPECT_EQ(mfc(GTE_SXY1), word_of(155, 121));
    EXPECT_EQ(mfc(GTE_SXY2), word_of(160, 116));
  }
  // x = X·H/z + OFX, y = Y·H/z + OFY, depth z.
  void expect_projected(const RecCall& t) {
    const double k = 200.0 / 1000.0;
    const double xs[3] = {13, -21, 4}, ys[3] = {7, 9, -17};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      expect_precise(t.v[i], float(xs[i] * k + 160.0), float(ys[i] * k + 120.0), 1000.0f);
    }
    EXPECT_EQ(t.s.precise, 1);
    EXPECT_EQ(t.s.perspective, 1);
  }
};

TEST_F(GteToGpuTest, StoredScreenWordsSentByTheListWalkCarryTheirProjection) {
  rtpt();
  // One packet node: four words of a flat triangle at 0x10004, the end of the list next.
  sw(0x80010000, (4u << 24) | 0xFFFFFF);
  sw(0x80010004, kFlatTriangle);
  gte_swc2(&g_cpu, GTE_SXY0, 0x80010008);
  gte_swc2(&g_cpu, GTE_SXY1, 0x8001000C);
  gte_swc2(&g_cpu, GTE_SXY2, 0x80010010);
  // Another object then produces vertex 0's screen word again, a little
  // further right (162.8): the newest record by word is no longer ours.
  mtc(GTE_VXY0, word_of(14, 7));
  gte_cmd(&g_cpu, 0x01 | (1u << 19));
  ASSERT_EQ(mfc(GTE_SXY2), word_of(162, 121));
  EXPECT_NEAR(pgxp_lookup_value(word_of(162, 121)).x, 162.8f, 1e-4);
  gpu_dma_list(0x00010000);
  ASSERT_EQ(rec->calls.size(), 1u);
  EXPECT_EQ(rec->calls[0].packet, 0x00010000u);
  expect_projected(triangle());
}

TEST_F(GteToGpuTest, ScreenWordsCopiedElsewhereAreFoundByTheirPolygon) {
  rtpt();
  gte_cmd(&g_cpu, 0x06);  // NCLIP records the polygon
  send({kFlatTriangle, mfc(GTE_SXY0), mfc(GTE_SXY1), mfc(GTE_SXY2)});
  expect_projected(triangle());
}

}  // namespace
