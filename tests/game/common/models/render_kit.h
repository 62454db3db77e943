// Test kit of the model renderers: a synthetic scene (vertex and normal
// tables, a ModelPart, an ordering table, a packet buffer, PolyWork and the
// GTE as the driver loads them: identity rotation, translation (0, 0, tz)),
// and an independent model of the packets the renderers write, worked out
// from the record and packet rules on host values.
#pragma once

#include "game/common/maths/view_work.h"
#include "tests/game/common/maths/math_kit.h"

#include <cstdint>
#include <map>
#include <vector>

namespace rk {

constexpr uint32_t kPw = 0x1F800000;
constexpr uint32_t kOt = 0x80100000;       // 4,096 entries
constexpr uint32_t kVerts = 0x80108000;    // 512 entries
constexpr uint32_t kNormals = 0x8010A000;  // 1,024 entries
constexpr uint32_t kPart = 0x8010E000;
constexpr uint32_t kPrims = 0x80110000;
constexpr uint32_t kPackets = 0x80120000;  // up to 0x801C0000
constexpr uint32_t kPacketsEnd = 0x801C0000;
constexpr uint32_t kEnd = 0x00FFFFFF;      // the ordering table's empty chain

struct V3 {
  int x, y, z;
};

// The view and the part's settings.
struct View {
  int h = 256, tz = 256, ofx = 160, ofy = 120;
  int width = 320, height = 240, near = 129;
  int shift = 0;
  int mirror = 0;  // 0 or -1
  uint32_t overlay_mask = 0;
  uint32_t uv_offset = 0;
  uint32_t overlay_modes = 0x00A0007C;  // page 0xA0 high, palette 0x7C low
  uint32_t overlay_tri = 0x26808080, overlay_quad = 0x2E808080;
  int16_t ocentre_u = 128, ocentre_v = 128;
  // Overlay matrix rows (normal to uv), 4.12.
  int16_t om[9] = {2048, 0, 0, 0, 2048, 0, 0, 0, 0};
  // Clip planes (view space distances): left, right, top, bottom normals.
  int16_t planes[4][3] = {{4096, 0, 2048}, {-4096, 0, 2048}, {0, 4096, 2048}, {0, -4096, 2048}};
};

// One primitive record of kind 0..7 (FlatTri .. ShadedTexQuad): its words.
struct Prim {
  int kind;
  std::vector<uint32_t> words;
};

struct Scene {
  View view;
  std::vector<V3> verts;
  std::vector<V3> normals;
  std::vector<Prim> prims;  // any order; written grouped by kind
};

// Record helpers: w0 of corners i0-i2 with the one-sided and overlay bits.
uint32_t w0_of(int i0, int i1, int i2, bool one_sided = false, bool overlay = false);
uint32_t w1_of(int i3, int n0, int n1, bool farthest = false);
uint32_t w2_of(int n2, int n3);
// A record of kind k with corners c[] (3 or 4 indices, outline order), default
// colours and uv, normals 0-3 at the corners.
Prim make_prim(int kind, std::initializer_list<int> c, bool one_sided = false, bool overlay = false,
               bool farthest = false);

// Puts the scene into guest memory and the GTE; the ordering table empty, the
// packet buffer cleared.
void plant(const Scene& s);
// Packet write pointer and list pointer after the call.
uint32_t packet_end();

// A packet: its words after the tag, and which bits of each are meant.
struct Packet {
  std::vector<uint32_t> words;
  std::vector<uint32_t> mask;
  bool operator==(const Packet& o) const;
};
using Table = std::map<uint32_t, std::vector<Packet>>;  // entry -> packets in drawing order

// The ordering table as the GPU would walk it (entries that hold packets).
Table read_table();
// The model's table for renderer A (every corner inside the view) or for the
// parts of renderer B that go straight to packets and the subdivider.
Table model_a(const Scene& s);
Table model_b(const Scene& s);
size_t count(const Table& t);
bool same(const Table& a, const Table& b, std::string* why);

// The model's projection of a point.
struct Screen {
  int x, y;
  uint32_t z;     // screen depth
  int vz;         // view depth (16-bit)
  bool error;     // the GTE's error summary
};
Screen project(const View& v, V3 p);
uint32_t xy(const Screen& s);

// What the course renderers' model takes from this one.
// The ordering table of `entries` entries at `ot`, as the GPU would walk it.
Table read_table(uint32_t ot, uint32_t entries);
// A corner of a subdivided polygon: its GTE vector and texel.
struct SplitCorner {
  int x, y, z, u, v;
};
// The subdivision of a flat-textured polygon of n corners (outline order)
// with renderer A's rules (clip false) or B's: the chain's packets in the
// order written, the fillers with the command's triangle form. The areas
// are the screen points' own, or with gte_areas the GTE's NCLIP's; with
// sz_midpoints a triangle's midpoints are near by their screen depth, not
// their view depth (the course's clipping renderers).
std::vector<Packet> split_model(const View& v, bool clip, uint32_t cmd, uint32_t palette,
                                uint32_t page, const SplitCorner* corners, int n,
                                bool gte_areas = false, bool sz_midpoints = false);
// The geometry correction's precise position of a point's projection, as
// the GTE records it (no widescreen, no precise translation).
struct Precise {
  float x, y;
  bool valid;
};
Precise precise(const View& v, V3 p);
// The GTE's NCLIP of three points' projections: their signed doubled area,
// or +1 or -1 where their precise positions turn the other way by more
// than half a unit (the run time's geometry correction).
int32_t gte_nclip(const View& v, V3 a, V3 b, V3 c);

// Fixture: the console as the start-up leaves it (GTE included).
class RenderTest : public LibTest {
 protected:
  void SetUp() override;
  // Plants the scene, runs the renderer on it and compares the ordering
  // table with the model's; gives the table.
  Table run_and_compare(NativeFn renderer, const Scene& s, Table (*model)(const Scene&));
};

}  // namespace rk
