// Test kit of the course renderers: a synthetic course scene (a track
// section with its model, or a course object's model; the vertex pool, the
// polygon records of either family, texture descriptors, billboards, the
// depth-cue factors, the ordering table and the primitive buffer), a
// transform stand-in that loads the GTE as the scene says (identity
// rotation, translation (0, 0, tz)), recording stand-ins in the clip
// kernels' slots, and an independent model of the packets the renderers
// write and of what the clipping renderers hand the kernels, worked out
// from the record and packet rules on host values (the projection and the
// subdivision from render_kit's).
#pragma once

#include "tests/game/common/lib_kit.h"
#include "tests/game/common/models/render_kit.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace cdk {

using rk::Packet;
using rk::Table;
using rk::V3;
using rk::View;

// Guest addresses of the scene (synthetic).
constexpr uint32_t kPw = 0x1F800000;
constexpr uint32_t kOt = 0x80100000;  // 4,192 entries
constexpr uint32_t kOtEntries = 4192;
constexpr uint32_t kPool = 0x80108000;         // 1,024 vertices
constexpr uint32_t kSection = 0x8010C000;      // CourseSection, its main model inline
constexpr uint32_t kMirrorModel = 0x8010C400;  // the section's +148
constexpr uint32_t kObjectModel = 0x8010C800;
constexpr uint32_t kRecords = 0x80110000;   // polygon records, then billboards and lamps
constexpr uint32_t kCue = 0x8011C000;       // 4,096 factors
constexpr uint32_t kTextures = 0x80120000;  // TextureDescriptors (16,384 at most)
constexpr uint32_t kPackets = 0x801A0000;
constexpr uint32_t kPacketsEnd = 0x801F0000;
constexpr uint32_t kEnd = rk::kEnd;  // an ordering-table entry's empty chain

enum class Family { kSection, kObject };

// A polygon record: kind 1..8 and its words.
struct Poly {
  int kind;
  std::vector<uint32_t> words;
};
struct Descriptor {
  uint16_t threshold;
  uint32_t near[3], far[3];
};
struct Billboard {
  int x, z, y, texture, width, height;
  uint32_t colour;
};

struct Scene {
  View view;  // projection and screen; view.shift is the depth shift (+40)
  Family family = Family::kSection;
  int pass = 0;             // sections: 0 main view, 1 the mirror's model
  std::vector<V3> verts;    // GTE vectors: the course's x, z, y
  std::vector<Poly> polys;  // any order; planted grouped by kind
  std::vector<Descriptor> textures;
  std::vector<Billboard> billboards;
  int lamps = 0;
  std::vector<uint16_t> cue = std::vector<uint16_t>(4096, 0);
  int far[3] = {0, 0, 0};  // far colour, red, green, blue (0..4,095)
  int half_sin = 0, half_cos = 2048;
  bool clipping = false;  // drawn by the clipping renderer of the family
};

// A polygon a clipping renderer handed to a clip kernel, as the kernel
// found the view record.
struct Handoff {
  int kernel = 0;       // 1 flat, 2 Gouraud, 3 Gouraud textured
  uint32_t count = 0;   // +184
  uint32_t colour = 0;  // +156
  uint32_t modes = 0;   // +164: palette, page (Gouraud textured)
  uint32_t entry = 0;   // +168
  uint32_t packet = 0;  // +172 (not modelled)
  uint32_t pos[4][2] = {};  // each slot's +4 and +8 (model position)
  uint32_t colours[4] = {}; // +20 (shaded)
  uint32_t uv[4] = {};      // +16 | +18 << 16 (textured)
};
// The fields of a hand-off that its kind defines are alike.
bool same_handoff(const Handoff& got, const Handoff& want, std::string* why);
// The one-word packet a kernel stand-in writes and links for a polygon.
uint32_t kernel_marker(int kernel, uint32_t count);

// Record words. Sections: corners a, b, c (9 bits), the bias and the
// one-sided flag; d, the descriptor and the no-cue flag.
uint32_t sec_w0(int a, int b, int c, int bias = 0, bool one_sided = false);
uint32_t sec_w1(int d, int texture = 0, bool no_cue = false);
// Objects: corners (10 bits), the far-sort and one-sided flags; d and the
// no-fog flag.
uint32_t obj_w0(int a, int b, int c, bool far = false, bool one_sided = false);
uint32_t obj_w1(int d, bool no_fog = false);
// A record of kind 1..8 with words 0 and 1 and plausible colours (the
// kind's command byte on the first, 0x5A on the others) and, for objects,
// texture words.
Poly section_poly(int kind, uint32_t w0, uint32_t w1);
Poly object_poly(int kind, uint32_t w0, uint32_t w1);
// The command byte of kind 1..8's packet.
uint32_t command_of(int kind);

// Writes the polygons' records of family f from `at`, grouped by kind as
// the renderers walk them, and the counts per kind into the model `model`;
// gives the address after them.
uint32_t put_records(Family f, uint32_t model, uint32_t at, const std::vector<Poly>& polys);

// Puts the scene into guest memory, the view record and the GTE: the
// ordering table empty, the primitive buffer cleared.
void plant(const Scene& s);
// Runs the scene's renderer (a section renderer with its pass, or a
// course-object renderer) on what plant() left.
CallResult draw(const Scene& s);
// The ordering table as the GPU walks it, entries from kOt.
Table read_table();
// The model's table, and the hand-offs to the kernels in drawing order.
Table model(const Scene& s, std::vector<Handoff>* handoffs = nullptr);
// The packet write pointer after a draw.
uint32_t packet_end(const Scene& s);

// The model's depth cue: the colour's bytes moved towards the far colour
// by the factor, with the command byte `code`.
uint32_t cue_colour(uint32_t colour, uint32_t code, int32_t factor, const int* far);

// A synthetic course for the draw-sections driver: sections with one
// prism for both views, their polygons on one vertex pool, the camera's
// section (0) listing them all. Guest addresses apart from the scene's
// above; the primitive buffer past the course's fog table.
constexpr uint32_t kCourseCamera = 0x80130000;
constexpr uint32_t kCourseTable = 0x80140000;
constexpr uint32_t kCourseList = 0x80145000;
constexpr uint32_t kCourseSections = 0x80150000;  // 0x100 bytes each, 64 at most
constexpr uint32_t kCoursePool = 0x80154000;      // 1,024 vertices
constexpr uint32_t kCourseRecords = 0x80156000;   // 0x400 bytes a section
constexpr uint32_t kCoursePrims = 0x801B0000;
constexpr uint32_t kCoursePrimsEnd = 0x801F0000;
struct CourseSection {
  int x0, z0, x1, z1, low, high;  // the prism: plan rectangle and heights
  std::vector<Poly> polys;
  uint32_t mode = 0;  // in the camera's list
  int lamps = 0;
  uint32_t groups = 0;
};
constexpr uint32_t course_section(uint32_t i) { return kCourseSections + 0x100 * i; }
// The race camera at (0, eye_y, 0) looking straight down, projection
// distance 256 on a 320 x 240 screen with the clip margins given, derived
// and set up into the view record kPw; the GTE's screen offset and
// projection distance. A ground point (x, 0, z) lands at (160 + x, 120 - z).
void overhead_view(int eye_y, int margin_x, int margin_y);
// Plants the course's sections (at most 64), vertices and texture
// descriptors, the primitive write pointer at kCoursePrims, no replay, no
// printout, and clears the ordering table kOt as the game does: each entry
// on to the one before, the last sent first.
void plant_course(const std::vector<CourseSection>& secs, const std::vector<V3>& verts,
                  const std::vector<Descriptor>& textures);
// The section transform's stand-in of a course drawing: the section matrix
// the driver left in the view record, the translation (0, 0, eye_y), depth
// shift 0.
void course_transform(CPU* cpu, int eye_y);

// Fixture: the console as main leaves it, tamain resident, the object
// transform and the lamp routine on stand-ins (the transform loads the GTE
// from the last planted scene), and the three clip kernels on stand-ins
// that record the hand-off, link the polygon's marker packet into its
// entry, move the write pointer (+180) past it, leave the GTE as the
// kernels promise (the state the view record keeps, the rest scribbled
// over) and scribble over the rest of +156..+911.
class CourseDrawTest : public LibTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Plants, draws and compares the table (and the kernels' hand-offs) with
  // the model's; gives the table.
  Table run_and_compare(const Scene& s);
  const StandIn& transform() const { return *transform_; }
  const StandIn& lamps() const { return *lamps_; }
  // The hand-offs since the last plant().
  const std::vector<Handoff>& handoffs() const;
  // The kernels themselves in their slots from now on.
  void real_kernels() { kernels_.clear(); }

 private:
  std::unique_ptr<StandIn> transform_, lamps_;
  std::vector<std::unique_ptr<StandIn>> kernels_;
};

}  // namespace cdk
