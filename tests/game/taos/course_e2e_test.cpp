// taos's course pick end to end on the run time: the course-pick branch
// sets the course screens up from a synthetic disc (the picture archive read
// whole through the file layer, its pictures expanded and uploaded to VRAM),
// its root is a test screen that pushes the course screen, and a scripted
// pad moves right (twice, or ten times onto the extra course "end") and
// confirms. The course under the cursor plays its two-frame preview clip,
// streamed from the disc by the run time's drive at mode 0xE8 and decoded by
// its motion decoder into the two places the card shows; the branch ends
// with the hand-over computed from the GameDataFile.
// The disc, the GameDataFile, the executable's tables, the course records
// and the decoder's quantiser tables are synthetic (plausible, not the
// disc's). Stand-ins: the
// front end's sound bank (its files are not part of this disc), the display
// and the frame engine's GPU side, and two text routines, written and tested
// on their own, kept out so that the run needs no glyph widths (the spaced
// width and the big text's glyph run). The screen has a title, so the
// framework runs its draw handler: the cards draw their names, the labels and
// the record lines of the test's records, through the real text stubs.
#include "game/common/engine/handover.h"
#include "game/common/sdk/mdec/mdec_lib.h"
#include "game/common/menus/menu_work.h"
#include "game/common/movies/movie_lib.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/sdk/pad/pad_input.h"
#include "game/taos/course_choice.h"
#include "frontend/fe_canvas.h"
#include "frontend/fe_course.h"
#include "frontend/fe_notes.h"
#include "frontend/fe_screen.h"
#include "course_e2e_test.routines.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/mdec.h"
#include "runtime/renderer.h"
#include "runtime/sched.h"
#include "settings/config.h"
#include "tests/game/common/movies/movie_clip_kit.h"
#include "tests/game/common/movies/movie_kit.h"
#include "tests/game/taos/taos_cd_kit.h"
#include "tests/game/taos/taos_menu_run_kit.h"
#include "tests/kit/cdrom_test_kit.h"
#include "tests/kit/disc_fixture.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using movie_clip::Depth;
using movie_clip::Frame;

constexpr uint32_t kMW = kTaosMenuWork;
constexpr uint32_t kRootInput = 0x80005000, kEmpty = kMenuRunEmpty;

// The preview clip: two 160 x 80 frames.
constexpr int16_t kWidth = 160, kHeight = 80;
constexpr uint32_t kBlocks = (kWidth / 16) * (kHeight / 16) * 6;
constexpr uint32_t kSlices = kWidth / 16, kSliceWords = kHeight * 8;  // a 16-pixel column in 15-bit colour
constexpr uint32_t kClip = 5;
constexpr uint32_t kClipOffset = 3;  // sectors into the movie file
// The clip's two frames are the first of a longer movie's (its headers name
// frame 30 the last), so the stream engine reads to the clip's end, through
// its sound sectors, rather than stopping at the second frame.
constexpr uint32_t kEndFrame = 30, kSoundSectors = 16;
// The two places the frames are decoded to (executable data, synthetic):
// the card's page (448, 0), v = 128 x the place.
constexpr int16_t kPlaceX[2] = {448, 448}, kPlaceY[2] = {0, 128};

// taos's cells and data.
constexpr uint32_t kPlaces = 0x8004e3e0;
using taos_cd::kGameData;
constexpr uint32_t kArchiveKey = 0x8004b7c8, kCarArchiveName = 0x8004c174;
constexpr uint32_t kCarDirectory = 0x8009682c, kCarDirectoryCell = 0x80076358;
constexpr uint32_t kCourseItems = 0x8004e264;
constexpr uint32_t kCarNamePointers = 0x8004db30;
// The font sizes' glyph records and kerning-row pointers.
constexpr uint32_t kTaosGlyphs[4] = {0x80053384, 0x80055804, 0x8005b704, 0x80061004};
constexpr uint32_t kTaosKerning[4] = {0x80055404, 0x8005b304, 0x80060c04, 0x80066e84};

// The course records (a 40-byte entry a course, slot 1 at +20, slot 0 at
// +0) and taos's three time texts, found by their shape in its data.
constexpr uint32_t kRecords = 0x80080e8c, kTimeTexts = 0x80068000;
struct Slot {
  const char* holder;
  uint32_t ms;  // 0: empty
  uint32_t car;
};
// Courses 0-2: slot 1 (shown first, as the total record) and slot 0.
constexpr Slot kSlots[3][2] = {{{"ANA", 83456, 1}, {"", 0, 0}},
                               {{"", 0, 0}, {"BOB", 31005, 2}},
                               {{"CYD", 3725400, 0}, {"DEE", 59999, 3}}};
const char* const kCarNames[] = {"Kestrel GT", "Vanta R", "Corsa 9", "Mirel S"};

// Where the test puts its tables (free RAM of taos's).
constexpr uint32_t kNames = 0x801c0000;  // the CD library's names
constexpr uint32_t kData = 0x801c2000;   // GameDataFile arrays and texts
constexpr uint32_t kFont = 0x801c8000;   // the font's kerning row: none

// The picture archive: 93 entries, each a small image block, except the
// sequence file (its tag refused) and the mode text blocks.
constexpr uint32_t kEntries = 93;
constexpr uint32_t kStill = 36;  // the still picture of course item i is entry 36 + i

// GameDataFile: the course names as the list holds them (the ninth, "end",
// a course the game's list does not offer, as the extra course of menu entry
// 10 names it), the course list's file names of items 0-7, and 40 car codes.
const char* const kCourseNames[] = {"ct00", "ct05", "ct01", "ct02", "ct04", "ct03", "ct06", "ct07", "end"};
constexpr uint32_t kCourseNameCount = 9;
// The extra entries 8-11's preview clips (255: none), as the front end
// plays them in place of the game's.
constexpr uint32_t kExtraClips[4] = {8, 4, 255, 255};
constexpr uint32_t kNoClip = 255;
const char* const kItemFiles[] = {"ct00", "ct01", "ct02", "ct03", "ct04", "ct05", "ct06", "ct07"};
constexpr uint32_t kCarCount = 40;
// Maker m's car c names code (7 (4 m + c) + 3) mod 40 of the table: all 40, shuffled.
uint32_t code_of(uint32_t maker, uint32_t car) { return (7 * (4 * maker + car) + 3) % kCarCount; }
std::string car_code(uint32_t k) { return "c" + std::to_string(100 + k) + "x"; }

// An image block: the header, a 16-colour table part, then a pixel part of
// w x h units whose rows are `seed`-patterned.
Bytes image_block(uint16_t w, uint16_t h, uint32_t seed) {
  Bytes b;
  auto word = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto half = [&](uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
  word(0x10);
  word(0x8);  // a colour table
  word(12 + 32);
  half(0), half(0), half(16), half(1);
  for (uint32_t i = 0; i < 16; ++i) half((seed * 31 + i * 997) & 0x7FFF);
  word(12 + 2u * w * h);
  half(0), half(0), half(w), half(h);
  for (uint32_t i = 0; i < uint32_t(w) * h; ++i) half((seed * 7919 + i * 13) & 0xFFFF);
  return b;
}

// The game's LZ stream of literals alone: a flag byte of zeros before every
// eight bytes.
Bytes literal_pack(const Bytes& payload) {
  Bytes s;
  for (size_t i = 0; i < payload.size(); ++i) {
    if (i % 8 == 0) s.push_back(0);
    s.push_back(payload[i]);
  }
  return s;
}

struct Archive {
  Bytes file;
  std::vector<Bytes> payloads;  // each entry as it expands
};

Archive picture_archive() {
  Archive a;
  for (uint32_t e = 0; e < kEntries; ++e) {
    Bytes p;
    if (e == 88) {
      p = Bytes(96, 0);
      p[0] = 'N', p[1] = 'O', p[2] = 'T', p[3] = 'S';  // not "SEQG": the sequence calls stay off
    } else if (e == 91 || e == 92) {
      p = Bytes(0x400, 0);
      auto text = [&](uint32_t at, const std::string& s) { std::copy(s.begin(), s.end(), p.begin() + at); };
      text(0x37a, "TOTAL RECORD");  // 0x80078cba, slot 1's label
      text(0x388, "FASTEST LAP");   // 0x80078cc8, slot 0's label
      text(0x3b6, "No Records");    // 0x80078cf6, an empty slot
    } else {
      p = image_block(8, 4, e);
    }
    a.payloads.push_back(p);
  }
  // Header (flags +12, count +14), 12-byte entries (offset from the
  // archive's start, stored size, size), then the packed data.
  uint32_t at = (16 + 12 * kEntries + 3) & ~3u;
  a.file.assign(at, 0);
  auto word = [&](uint32_t pos, uint32_t v) {
    for (int i = 0; i < 4; ++i) a.file[pos + i] = uint8_t(v >> (8 * i));
  };
  a.file[14] = uint8_t(kEntries);
  for (uint32_t e = 0; e < kEntries; ++e) {
    Bytes packed = literal_pack(a.payloads[e]);
    word(16 + 12 * e, at);
    word(16 + 12 * e + 4, uint32_t(packed.size()));
    word(16 + 12 * e + 8, uint32_t(a.payloads[e].size()));
    a.file.insert(a.file.end(), packed.begin(), packed.end());
    at = uint32_t(a.file.size() + 3) & ~3u;
    a.file.resize(at, 0);
  }
  return a;
}

// Frame n: every block a random DC and three small coefficients.
Frame make_frame(uint32_t n) {
  std::mt19937 rng(500 + n);
  std::vector<CodedBlock> blocks(kBlocks);
  for (CodedBlock& b : blocks) {
    int32_t dc = int32_t(rng() % 401) - 200;
    b.dc = uint16_t(2u << 10 | (uint32_t(dc) & 0x3FF));
    for (int k = 0; k < 3; ++k) {
      int32_t level = int32_t(rng() % 21) - 10;
      if (level == 0) level = 3;
      b.coefficients.push_back(uint16_t((rng() % 2) << 10 | (uint32_t(level) & 0x3FF)));
    }
  }
  Frame f;
  f.picture = encode_picture(kWidth, kHeight, 0x3000, blocks, &f.stream);
  return f;
}

// A list of strings, each a length byte and its characters with their
// terminating zero.
uint32_t put_list8(uint32_t at, const std::vector<std::string>& names) {
  for (const std::string& s : names) {
    sb(at++, uint32_t(s.size() + 1));
    put_str(at, s);
    at += uint32_t(s.size() + 1);
  }
  return at;
}

class CourseRunTaosTest : public TaosMenuRunTest {
 protected:
  // The front end's sound bank stands in; the graphics library runs, and
  // the text routines on the test's font (below).
  CourseRunTaosTest()
      : TaosMenuRunTest(TA_SLOT(taos_80010fa0),
                        {.frame_limit = 1500, .sync = false, .string = false, .sizes = false, .fresh_prims = true}) {}
  bool watches_other_cells() const override { return false; }  // the archive and buffers cover tamain's data

  void SetUp() override {
    TaosMenuRunTest::SetUp();
    saved_mode_ = g_original_game;
    cdrom_init();
    archive_ = picture_archive();
    car_archive_.assign(6000, 0);  // a directory of 12 entries, then their data
    car_archive_[14] = 12;
    for (size_t i = 16; i < car_archive_.size(); ++i) car_archive_[i] = uint8_t(i * 7);
    for (uint32_t n = 0; n < 2; ++n) frames_.push_back(make_frame(n));
    make_disc();
    plant_executable_data();
    plant_game_data();

    // taos's CD library and engine data, its decoder's cells and reset blocks.
    taos_cd::plant_drive_start(kNames);
    sw(taos_cd::kSectorRoutine, 0);
    taos_cd::plant_bcd_table();
    movie_clip::plant_decoder_reset();
    sw(kTaosMovieLib.movie_start, movie_file_);
    // The file layer as taos's start leaves it: the root the current
    // directory, no directory held.
    taos_cd::start_file_layer();

    // The start as taos's main makes it: interrupts, the controller, the
    // graphics, the decoder, the vertical-blank list, the CD library, the
    // disc identified.
    g_cpu.sr = 0x401;
    sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
    start_taos_pads();
    guest_call(taos_800462c8, {3});
    guest_call(taos_800425b8, {0});
    ASSERT_EQ(guest_call(taos_8003a714, {1}).v0, 0u);
    ASSERT_EQ(guest_call(taos_80042c48).v0, 1u);
    ASSERT_TRUE(taos_cd::identify_disc()) << "the disc was not identified";
    // The format engine's tables, clear of the course cells.
    plant_taos_format_tables(kTaosFormatFlags + 0x1000, kTaosFormatFlags + 0x1000 + 0x236F0);
  }

  void TearDown() override {
    g_original_game = saved_mode_;
    fe_screen_reset();
    fe_frame_done();
    g_disc.close();
    cdrom_init();
    TaosMenuRunTest::TearDown();
  }

  // An ISO 9660 track with the picture archive, then the movie file's
  // sectors: three of other data, then the clip, each frame in its chunks.
  void make_disc() {
    cdtest::DiscLayout d =
        cdtest::image_disc(fixture::iso_image({{"CARS.ARC;1", car_archive_}, {"COURSE.ARC;1", archive_.file}}));
    movie_file_ = uint32_t(d.data.size());
    for (uint32_t i = 0; i < kClipOffset; ++i) d.data.push_back(cdtest::data_sector(uint32_t(d.data.size())));
    clip_first_ = uint32_t(d.data.size());
    for (uint32_t n = 0; n < 2; ++n) {
      const std::vector<uint8_t>& p = frames_[n].picture;
      uint32_t chunks = uint32_t((p.size() + kChunkBytes - 1) / kChunkBytes);
      for (uint32_t c = 0; c < chunks; ++c)
        d.data.push_back(movie_clip::chunk_sector(uint32_t(d.data.size()), n + 1, c, chunks, kEndFrame, p));
    }
    // The clip's sound after its pictures, which the drive plays while the
    // stream engine reads on to the clip's last sector.
    cdtest::XaEncoder xa(cdtest::XaFormat{});
    for (uint32_t i = 0; i < kSoundSectors; ++i)
      d.data.push_back(movie_clip::sound_sector(xa, uint32_t(d.data.size())));
    clip_sectors_ = uint32_t(d.data.size()) - clip_first_;
    for (int i = 0; i < 8; ++i) d.data.push_back(cdtest::data_sector(uint32_t(d.data.size())));
    ASSERT_TRUE(taos_cd::open_disc("course_pick_disc", d));
  }

  // taos's tables (synthetic): the menu framework's action and draw cases,
  // the screens, the course list with its clips, names, files and the two
  // frame places, the car-name pointers, the mode-6 picture places.
  void plant_executable_data() {
    plant_menu_framework();
    screen(kArcadeMenu, kRootInput, kEmpty, kEmpty, kEmpty);
    put_str(kData + 0x300, "Course");
    screen(kCourseScreen, 0x8001ab80, 0x8001b158, 0x8001b344, kEmpty, kData + 0x300);

    // The course list: eight sideways items of 120 x 88, all reachable on
    // the disc (4-7 close by the unlock rule: no progress).
    const uint32_t list = kCourses.list;
    sb(list + kSelCount, 8);
    sh(list + kSelWidth, 120), sh(list + kSelHeight, 88);
    sw(list + kSelItems, kCourseItems);
    sb(list + kSelMode, kSelModeSideways);
    for (uint32_t i = 0; i < 8; ++i) {
      sb(kCourseItems + 12 * i, 0);
      sb(kCourses.clips + i, kClip);
      put_str(kData + 0x100 + 16 * i, "Course " + std::to_string(i));
      sw(kCourses.names + 4 * i, kData + 0x100 + 16 * i);
      put_str(kData + 0x200 + 8 * i, kItemFiles[i]);
      sw(kCourses.files + 4 * i, kData + 0x200 + 8 * i);
    }
    for (uint32_t k = 0; k < 2; ++k) sh(kPlaces + 4 * k, uint32_t(kPlaceX[k])), sh(kPlaces + 4 * k + 2, uint32_t(kPlaceY[k]));
    const int16_t xs[3] = {768, 832, 896}, ys[3] = {344, 344, 432};
    for (uint32_t j = 0; j < 3; ++j) sh(0x8004b7b8 + 2 * j, uint16_t(xs[j])), sh(0x8004b7c0 + 2 * j, uint16_t(ys[j]));
    for (uint32_t m = 0; m < 10; ++m)
      for (uint32_t c = 0; c < 4; ++c) sw(kCarNamePointers + 16 * m + 4 * c, kData + 0x400 + 8 * code_of(m, c));
    // The time texts: none, under an hour, an hour or more.
    put_str(kTimeTexts, "--'--\"---");
    put_str(kTimeTexts + 12, "%d'%02d\"%03d");
    put_str(kTimeTexts + 28, "%d:%02d'%02d\"%d");
    for (uint32_t c = 0; c < 3; ++c)
      for (uint32_t k = 0; k < 2; ++k) {
        const uint32_t at = kRecords + 40 * c + (k == 0 ? 20 : 0);
        put_str(at, kSlots[c][k].holder);
        sw(at + 4, kSlots[c][k].ms);
        sh(at + 8, kSlots[c][k].car);
      }
    put_str(kArchiveKey, "CPICS");
    put_str(kCarArchiveName, "/CARS.ARC");
    // A font of no pictures at taos's tables of every size: every glyph
    // moves the pen 5 + 1 pixels, no kerning.
    for (uint32_t s = 0; s < 4; ++s)
      for (uint32_t c = 0; c < 256; ++c) {
        const uint8_t rec[8] = {0, 0, 6, 0, 0, 0, 5, 0};
        put_bytes(kTaosGlyphs[s] + 8 * c, rec, 8);
        sw(kTaosKerning[s] + 4 * c, kFont);
      }
  }

  // The GameDataFile: its counts and array addresses as its load leaves
  // them, the course names, the car codes with their wide names (the first
  // byte of each, the car's colour count, is 3 + its code index mod 5), the
  // clip table and the settings.
  void plant_game_data() {
    sh(kGameData + 12, kCourseNameCount);
    sh(kGameData + 14, kCarCount);
    sw(kGameData + 24, kData + 0x1000);
    put_list8(kData + 0x1000, {kCourseNames, kCourseNames + kCourseNameCount});
    sw(kGameData + 36, kData + 0x1400);
    for (uint32_t k = 0; k < kCarCount; ++k) {
      put_str(kData + 0x400 + 8 * k, car_code(k));
      put_str(kData + 0x1400 + 32 + 6 * k, car_code(k));
    }
    sw(kGameData + 40, kData + 0x1800);
    uint32_t p = kData + 0x1800;
    for (uint32_t k = 0; k < kCarCount; ++k) {
      uint32_t n = 3 + k % 5;
      sb(p++, n);
      for (uint32_t i = 0; i < 2 * n; ++i) sb(p++, 0x41);
    }
    // The clip table, at +64: the game's courses' clip and the two the
    // extra entries 8 and 9 play, all three the same stretch of the movie.
    for (uint32_t c : {kClip, kExtraClips[0], kExtraClips[1]})
      movie_clip::plant_clip(kData + 0x1C00, c, kClipOffset, clip_sectors_);
    sw(kGameData + 44, kData + 0x2000);  // the car names
    put_list8(kData + 0x2000, {kCarNames, kCarNames + 4});
    sw(kGameData + 68, kData + 0x1E00);  // the settings
    put_str(kData + 0x1E00, "CPICS=/COURSE.ARC");
    sb(kData + 0x1E00 + 18, 0);
  }

  Archive archive_;
  Bytes car_archive_;
  std::vector<Frame> frames_;
  uint32_t movie_file_ = 0, clip_first_ = 0, clip_sectors_ = 0;
  int saved_mode_ = 0;

  // The spaced width and the big text's glyph run stand in, so that the
  // card's text needs no glyph widths: 6 a character, and the big text draws
  // nothing (its stub, with the front end's hook, and its body run).
  StandIn spaced_{TA_SLOT(taos_8001f1c0), [](CPU* cpu) { cpu->v0() = 6 * uint32_t(get_str(cpu->a1()).size()); }};
  StandIn glyph_run_{TA_SLOT(taos_8001f034)};
  // The scripted pad, at each frame's start.
  std::function<void()> on_frame;
  void frame_started() override {
    if (on_frame) on_frame();
  }
  void run_course_pick(int mode, bool hd = false, bool extras = false, uint32_t entry = 2);
  // What the game's course cards drew in each frame: their text stubs'
  // calls and their packets.
  std::vector<std::string> drawing_;
};

// One call of a text stub: 1 the big text, 2 the time text.
struct TextCall {
  int kind, x, y;
  std::string text;
  bool operator==(const TextCall&) const = default;
};
std::ostream& operator<<(std::ostream& o, const TextCall& t) {
  return o << t.kind << " (" << t.x << ", " << t.y << ") \"" << t.text << '"';
}

// A record slot as the HD screen shows it: "No record" for an empty slot
// (its placeholder), else the time text and, three spaces on, the first
// small text of the line, the car's name (drawn before the holder's).
std::string shown_slot(const Slot& s) {
  if (s.ms == 0) return "No record";
  const uint32_t ms = s.ms % 1000, sec = s.ms / 1000 % 60, min = s.ms / 60000 % 60, hours = s.ms / 3600000;
  char t[24];
  if (hours == 0)
    std::snprintf(t, sizeof t, "%u'%02u\"%03u", min, sec, ms);
  else
    std::snprintf(t, sizeof t, "%u:%02u'%02u\"%u", hours, min, sec, ms / 100);
  return std::string(t) + "   " + kCarNames[s.car];
}

// What the HD course screen showed at the start of one frame, built from the
// frame before's capture.
struct HdFrame {
  int screen;
  uint32_t cursor;        // the game's course cursor then
  std::string number;     // the title's number
  int lit = -1;           // the mark in the cursor's colours
  size_t notes_1_2 = 0;   // texts the two hooks noted in the frame before
  std::vector<TextCall> noted;          // those texts
  std::string name, length, total, lap;  // the title's name and length, the records row's values
};

// What the game drew in the frame before each HD frame: the items of the
// cards in drawing order and the text stubs' calls.
struct GameFrame {
  std::vector<uint32_t> cards;
  std::vector<TextCall> calls;
};

// With the front end on: the course screen is chosen while the game's is up,
// the HD title's number and lit mark follow the game's cursor, and the
// texts it shows are the game's of the frame before: the two hooks note just
// what the cards drew through the text stubs, the records row shows the
// first card's two slots, and the name is that card's once 16 frames have
// passed since the cursor moved. The game draws no length text on its cards,
// so none shows. In a preservation mode the text hooks note nothing.
void check_hd(int mode, bool hd, const std::vector<HdFrame>& shown, const std::vector<GameFrame>& drawn) {
  if (!hd && !mode) return;
  size_t up = 0, placed = 0, settled = 0, behind = 0;
  std::set<uint32_t> cursors, named;
  size_t moved_at = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    const HdFrame& f = shown[i];
    if (mode) {
      EXPECT_EQ(f.notes_1_2, 0u) << "frame " << i;
      continue;
    }
    if (i > 0 && f.cursor != shown[i - 1].cursor) moved_at = i;
    if (f.screen != 5) continue;
    ++up;
    cursors.insert(f.cursor);
    EXPECT_EQ(f.number, std::to_string(f.cursor + 1)) << "frame " << i;
    EXPECT_EQ(f.lit, int(f.cursor)) << "frame " << i;
    EXPECT_EQ(f.length, "") << "frame " << i;
    const GameFrame& g = drawn[i];
    if (i == 0 || shown[i - 1].screen != 5 || g.cards.empty()) continue;
    EXPECT_EQ(f.noted, g.calls) << "frame " << i;
    // The screen in place: the labels where the records row reads them.
    if (std::none_of(g.calls.begin(), g.calls.end(),
                     [](const TextCall& t) { return t.kind == 1 && t.y == 176 && t.text == "TOTAL RECORD"; }))
      continue;
    ++placed;
    const uint32_t c = g.cards[0];
    ASSERT_LT(c, 3u);
    EXPECT_EQ(f.total, shown_slot(kSlots[c][0])) << "frame " << i;
    EXPECT_EQ(f.lap, shown_slot(kSlots[c][1])) << "frame " << i;
    // The records of this frame's own drawing would differ here.
    if (i + 1 < drawn.size() && !drawn[i + 1].cards.empty() && drawn[i + 1].cards[0] != c) ++behind;
    const std::string course = "Course " + std::to_string(f.cursor);
    if (i - moved_at >= 16) {
      ++settled, named.insert(c);
      EXPECT_EQ(f.name, "Course " + std::to_string(c)) << "frame " << i;
      EXPECT_EQ(c, f.cursor) << "frame " << i;
    } else {
      // The name remembered for the course, if any (it lasts the program's life).
      EXPECT_TRUE(f.name.empty() || f.name == course) << "frame " << i << ": " << f.name;
    }
  }
  if (mode) return;
  EXPECT_GT(up, 40u) << "the course screen was chosen in too few frames";
  EXPECT_EQ(cursors, (std::set<uint32_t>{0, 1, 2}));  // right, right
  EXPECT_GT(placed, 30u) << "too few frames showed the cards' records";
  EXPECT_GT(settled, 16u) << "too few frames showed a settled name";
  EXPECT_TRUE(named.count(1) && named.count(2)) << "a course the cursor rested on never showed its drawn name";
  EXPECT_GE(behind, 2u) << "no frame told the frame before's texts from the frame's own";
}

// The run and its checks, in the preservation mode `mode` (0: the hooks of
// the HD front end around the course routines), the HD screen's choice
// checked when `hd`, with the extra arcade courses and every course unlocked
// when `extras`, the cursor moved right onto menu entry `entry` and chosen.
void CourseRunTaosTest::run_course_pick(int mode, bool hd, bool extras, uint32_t entry) {
  g_original_game = mode;
  const uint8_t saved_extras = g_cfg.arcade_extra_courses, saved_unlock = g_cfg.unlock_all;
  g_cfg.arcade_extra_courses = g_cfg.unlock_all = extras;
  // taos resident as the front end asks the dispatcher, its menu work where the game keeps it.
  std::memcpy(g_ram + 0x11000, taos_sig, 16);
  sw(kCurrentMenuWork, kMW);
  fe_screen_reset();
  std::vector<HdFrame> shown;
  auto look = [&]() {
    fe_frame_done();
    size_t notes = 0;
    for (const Str& n : fe_text_notes()) notes += n.kind == 1 || n.kind == 2;
    HdFrame f{fe_screen(), lbu(0x8004e2c5), "", -1, notes, {}, "", "", "", ""};
    for (const Str& n : fe_text_notes())
      if (n.kind == 1 || n.kind == 2) f.noted.push_back({n.kind, n.x, n.y, n.text});
    if (f.screen == 5) {
      std::vector<FeOp> ops;
      FeCanvas c(ops, 1920, 1080);
      course_screen(c);
      for (const FeOp& o : ops)
        for (const UiItem& it : o.items) {
          if (it.kind == UiItem::kText && it.size == 44 && it.y0 == 262) f.number = it.text;
          if (it.kind == UiItem::kText && it.size == 60 && it.y0 == 262) f.name = it.text;
          if (it.kind == UiItem::kText && it.size == 26 && it.y0 == 334) f.length = it.text;
          if (it.kind == UiItem::kText && it.size == 28 && it.y0 == 852) (it.x0 < 960 ? f.total : f.lap) = it.text;
          if (it.kind == UiItem::kQuad && it.points.size() == 8 && it.points[1] == 940 && it.colour == 0xff1c70ffu)
            f.lit = int(std::lround((it.points[6] - (960 - (60.0f * float(lbu(0x8004e2c4)) - 10) / 2)) / 60));
        }
    }
    shown.push_back(f);
  };
  // The arcade choice the car screens left: mode 0, difficulty 1; player 1
  // maker 3 car 2, colour 5, style 7 (any non-zero), gearbox 1; player 2's
  // slot-1 bytes maker 9 car 0, colour 2, style 0, gearbox 0.
  const uint8_t choice[13] = {0, 1, 3, 9, 2, 0, 5, 2, 7, 0, 1, 0, 0xFF};
  put_bytes(kArcadeMode, choice, 13);
  sb(kTaosEntryMode, 0);
  const uint32_t h = kTaosHandover;
  for (uint32_t off : {0x6BF6u, 0x6BF7u, 0x6BFDu, 0x6C03u}) sb(h + off, 0xEE);

  // The root pushes the course screen the first frame it takes input.
  bool pushed = false;
  StandIn root(kRootInput, [&](CPU* cpu) {
    cpu->v0() = 0;
    if (!pushed && lbu(kMW + kMenuInputLive)) {
      pushed = true;
      cpu->v0() = ta_call(cpu, taos_80013c00, kCallRa, kCourseScreen) == 0 ? 3 : 0;
    }
  });

  // Decodes asked for and slices uploaded, by place.
  movie_clip::DecodeLog output(frames_);
  auto& decodes = output.decodes;
  std::set<uint32_t> slices_at[2];  // x of each slice uploaded at a place, since the last move
  StandIn upload(TA_SLOT(taos_800468f0), [&](CPU* cpu) {
    uint32_t r = cpu->a0();
    uint32_t x = lhu(r), y = lhu(r + 2), w = lhu(r + 4), hh = lhu(r + 6);
    for (uint32_t k = 0; k < 2; ++k)
      if (y == uint32_t(kPlaceY[k]) && w == 16 && hh == uint32_t(kHeight)) slices_at[k].insert(x);
    taos_800468f0(cpu);
  });

  // The clip the course screen starts for each entry: the game's table for
  // its own eight, the extra rows' own for 8-11.
  auto clip_of = [](uint32_t e) { return e < 8 ? kClip : kExtraClips[e - 8]; };
  // The pad: idle; once the course screen takes input, right (two frames)
  // every 24 frames, `entry` times, idle between; when both places hold a
  // whole frame of the course now under the cursor, cross; for a course
  // without a clip, cross once the cursor has rested as long.
  const std::vector<uint8_t> idle = {0x00, 0x41, 0xFF, 0xFF}, right = {0x00, 0x41, 0xDF, 0xFF},
                             cross = {0x00, 0x41, 0xFF, 0xBF};
  constexpr int kMoveGap = 24, kRest = 20;
  const int last_move = 2 + kMoveGap * int(entry - 1);
  pad_report(idle);
  int live_at = -1, crossed_at = -1;
  bool sliding_in = false;
  size_t decodes_before_cross = 0;
  // What the cards drew, a frame at a time: their items, the text stubs'
  // calls, and (for the comparison of the modes) those calls and the cards'
  // packets as bytes.
  std::vector<GameFrame> drawn(1);
  drawing_.assign(1, "");
  auto text_call = [&](CPU* cpu, int kind) {
    const TextCall t{kind, int16_t(cpu->a1()), int16_t(cpu->a2()), get_str(cpu->a3())};
    drawn.back().calls.push_back(t);
    drawing_.back() += std::to_string(kind) + "," + std::to_string(t.x) + "," + std::to_string(t.y) + ":" + t.text + ";";
  };
  StandIn small_text(TA_SLOT(taos_8001f178), [&](CPU* cpu) { text_call(cpu, 1), taos_8001f178(cpu); });
  StandIn time_text(TA_SLOT(taos_8001e338), [&](CPU* cpu) { text_call(cpu, 2), taos_8001e338(cpu); });
  StandIn card(TA_SLOT(taos_8001ae8c), [&](CPU* cpu) {
    drawn.back().cards.push_back(lw(cpu->sp() + 16));
    const uint32_t p0 = lw(kMenuRunPrimCell);
    taos_8001ae8c(cpu);
    const uint32_t p1 = lw(kMenuRunPrimCell);
    ASSERT_TRUE(p1 >= p0 && p1 - p0 < 0x10000) << std::hex << p0 << " " << p1;
    const Bytes packets = get_bytes(p0, p1 - p0);
    drawing_.back().append(packets.begin(), packets.end());
  });

  on_frame = [&]() {
    if (hd || mode) look();
    drawn.emplace_back();
    drawing_.emplace_back();
    uint32_t top = lw(kMW + kMenuStack + 4 * lbu(kMW + kMenuTop));
    bool live = lbu(kMW + kMenuInputLive) != 0;
    if (top == kCourseScreen && !live) sliding_in = true;
    if (live_at < 0 && sliding_in && live) live_at = frame_;
    if (live_at < 0 || crossed_at >= 0) return;
    int t = frame_ - live_at;
    const bool moving = t >= 2 && t <= last_move + 1 && (t - 2) % kMoveGap < 2;
    if (moving) pad_report(right);
    else if (t < last_move + kRest) pad_report(idle);
    const bool shown_clip = slices_at[0].size() == kSlices && slices_at[1].size() == kSlices;
    if (t >= last_move + kRest && (shown_clip || clip_of(entry) == kNoClip)) {
      pad_report(cross);
      crossed_at = frame_;
      decodes_before_cross = decodes.size();
    }
  };

  // Each clip start begins the count again.
  std::vector<uint32_t> clips;
  StandIn clip(TA_SLOT(taos_80029d44), [&](CPU* cpu) {
    clips.push_back(cpu->a0());
    decodes.clear(), slices_at[0].clear(), slices_at[1].clear();
    taos_80029d44(cpu);
  });
  const uint32_t stem_entry = lw(kCourses.files + 4 * entry);
  uint32_t v0 = guest_call(taos_80013058).v0;
  g_cfg.arcade_extra_courses = saved_extras, g_cfg.unlock_all = saved_unlock;

  // The course list: twelve entries with the extra courses, in extension
  // RAM; the game's eight in either preservation mode, whatever the settings.
  const bool extended = extras && mode == 0;
  EXPECT_EQ(lbu(0x8004e2c4), extended ? 12u : 8u);
  EXPECT_EQ(lw(0x8004e2cc), extended ? 0x809f0000u : 0x8004e264u);

  on_frame = nullptr;
  ASSERT_GE(live_at, 0) << "the course screen never took input";
  check_hd(mode, hd, shown, drawn);
  size_t texts = 0;
  for (const GameFrame& g : drawn) texts += g.calls.size();
  EXPECT_GT(texts, 200u) << "the cards drew too few texts";
  ASSERT_GE(crossed_at, 0) << "the preview's frames did not both arrive by frame " << frame_;
  EXPECT_EQ(v0, 0u);
  EXPECT_EQ(lbu(kOutcome), 1u);
  EXPECT_EQ(int8_t(lbu(kChoiceCourse)), int(entry));
  EXPECT_GT(frame_, crossed_at + 24) << "the closing screen runs 24 frames after the choice";

  // The clips: the first course's from the init, then one a move, each the
  // clip of the course moved onto; none for a course without one.
  std::vector<uint32_t> started;
  for (uint32_t e = 0; e <= entry; ++e)
    if (clip_of(e) != kNoClip) started.push_back(clip_of(e));
  EXPECT_EQ(clips, started);
  const uint16_t* vram = g_renderer->vram();
  if (clip_of(entry) == kNoClip) {
    // No clip for the chosen course: its preview area, where the card shows
    // the clip's frames, cleared to 160 x 80 zero pixels at (448, 128).
    int lit = 0;
    for (int y = 128; y < 128 + kHeight; ++y)
      for (int x = 448; x < 448 + kWidth; ++x) lit += vram[y * 1024 + x] != 0;
    EXPECT_EQ(lit, 0) << "pixels left in the preview area";
  } else {
    // The preview: decoded into the places in turn from place 1, the first
    // frame there, the second at place 0.
    ASSERT_GE(decodes_before_cross, 2u);
    for (size_t k = 0; k < decodes_before_cross; ++k) {
      EXPECT_EQ(decodes[k].frame, int(k % 2)) << k;
      EXPECT_EQ(decodes[k].x, uint32_t(kPlaceX[(k + 1) % 2])) << k;
      EXPECT_EQ(decodes[k].y, uint32_t(kPlaceY[(k + 1) % 2])) << k;
    }
    // Each place holds its frame as the decoder gives it, column by column.
    for (uint32_t place = 0; place < 2; ++place) {
      const Frame& f = frames_[place == 1 ? 0 : 1];
      std::vector<uint32_t> words = movie_clip::reference_decode(f, Depth::k15);
      ASSERT_EQ(words.size(), kSlices * kSliceWords);
      ASSERT_GT(std::set<uint32_t>(words.begin(), words.end()).size(), 50u);  // a picture, not a fill
      uint32_t x0 = uint32_t(kPlaceX[place]), y0 = uint32_t(kPlaceY[place]);
      EXPECT_EQ(movie_clip::wrong_units(vram, x0, y0, words, kHeight, Depth::k15), 0) << "place " << place;
    }
  }
  // The still picture of the chosen course came from the archive on the
  // disc: course 2's is entry 38, even, so at slot 0 (640, 256) with its
  // colour table at (896, 503). Entry 10 has no picture: the game asks for
  // entry 46, loads 36 + (46 & 1) = 36 in its place and parity, and sees it
  // blank, every pixel 0 and colour 0 the 0x8000 of a transparent black.
  const bool blank = entry == 10 && extended;
  const Bytes& still = archive_.payloads[blank ? kStill : kStill + entry];
  const size_t colours = 8 + 12, pixels = 8 + 12 + 32 + 12;
  for (uint32_t row = 0; row < 4; ++row)
    for (uint32_t u = 0; u < 8; ++u) {
      size_t i = pixels + 2 * (8 * row + u);
      EXPECT_EQ(vram[(256 + row) * 1024 + 640 + u], blank ? 0 : uint16_t(still[i] | still[i + 1] << 8))
          << row << "," << u;
    }
  for (uint32_t c = 0; c < 16; ++c) {
    const size_t i = colours + 2 * c;
    EXPECT_EQ(vram[503 * 1024 + 896 + c], blank && c == 0 ? 0x8000 : uint16_t(still[i] | still[i + 1] << 8)) << c;
  }
  // The course chosen by its stem through the stem table, whose entry is
  // the game's again after the pick.
  EXPECT_EQ(lw(kCourses.files + 4 * entry), stem_entry);

  // The car archive's directory, its first 4,096 bytes, read from the disc.
  EXPECT_EQ(lw(kCarDirectoryCell), kCarDirectory);
  EXPECT_EQ(get_bytes(kCarDirectory, 4096), Bytes(car_archive_.begin(), car_archive_.begin() + 4096));

  // The hand-over from the GameDataFile: course item 2's file "ct02" is
  // name 3 of the list, entry 10's stem "end" name 8; player 1's car maker
  // 3 car 2 is code (7 x 14 + 3) mod 40 = 21, player 2's maker 9 car 0 code
  // (7 x 36 + 3) mod 40 = 15.
  EXPECT_EQ(lbu(h + kHandoverArcadeCourse), entry == 10 ? 8u : 3u);
  EXPECT_EQ(lbu(h + kHandoverRaceKind), 0u);  // the arcade mode
  EXPECT_EQ(lbu(h + kHandoverDifficulty), 1u);
  EXPECT_EQ(int16_t(lhu(h + kHandoverArcadeCar1)), 21);
  EXPECT_EQ(lbu(h + kHandoverColour1), 5u);
  EXPECT_EQ(lbu(h + kHandoverGearbox1), 1u);
  EXPECT_EQ(lbu(h + kHandoverStyle1), 1u);
  EXPECT_EQ(int16_t(lhu(h + kHandoverArcadeCar2)), 15);
  EXPECT_EQ(lbu(h + kHandoverColour2), 2u);
  EXPECT_EQ(lbu(h + kHandoverGearbox2), 0u);
  EXPECT_EQ(lbu(h + kHandoverStyle2), 0u);
  for (uint32_t off : {0x6BF6u, 0x6BF7u, 0x6BFDu, 0x6C03u}) EXPECT_EQ(lbu(h + off), 0xEEu) << std::hex << off;
  // The colour counts of the set-up: maker 3 car 2 is code 21, 3 + 21 mod 5 = 4.
  EXPECT_EQ(lbu(0x80078610 + 4 * 3 + 2), 4u);
}

TEST_F(CourseRunTaosTest, RightRightCrossPicksCourseTwoAfterItsPreviewPlayedAndHandsItOver) { run_course_pick(0); }

TEST_F(CourseRunTaosTest, PreservationRunsTheGamesOwnCourseRoutinesToTheSameHandOver) { run_course_pick(1); }

TEST_F(CourseRunTaosTest, PreservationPlusRunsTheGamesOwnCourseRoutinesAndNotesNothing) { run_course_pick(2); }

TEST_F(CourseRunTaosTest, TheHdCourseScreenIsChosenAndShowsTheCardsTextsAFrameLate) { run_course_pick(0, true); }

// The game's own drawing is the same whether its text hooks run or not.
TEST_F(CourseRunTaosTest, BothPreservationModesDrawTheCardsAsTheFrontEndRunDoes) {
  run_course_pick(0, true);
  const std::vector<std::string> hooked = drawing_;
  for (int mode : {1, 2}) {
    TearDown();
    SetUp();
    run_course_pick(mode);
    ASSERT_EQ(drawing_.size(), hooked.size()) << "mode " << mode;
    for (size_t i = 0; i < hooked.size(); ++i) ASSERT_EQ(drawing_[i], hooked[i]) << "mode " << mode << ", frame " << i;
  }
}

TEST_F(CourseRunTaosTest, WithTheExtraCoursesTheListHasTwelveAndCourseTwoIsPickedAlike) {
  run_course_pick(0, false, true);
}

// Ten moves right onto menu entry 10, the extra course "end", which has no
// clip and no picture: it is picked once the cursor has rested, by its own
// stem, and handed over as the ninth course name.
TEST_F(CourseRunTaosTest, WithTheExtraCoursesTenMovesRightPickTheExtraCourseEnd) {
  run_course_pick(0, false, true, 10);
}

TEST_F(CourseRunTaosTest, PreservationKeepsTheGamesEightWithTheExtraCoursesOn) { run_course_pick(1, false, true); }

TEST_F(CourseRunTaosTest, PreservationPlusKeepsTheGamesEightWithTheExtraCoursesOn) {
  run_course_pick(2, false, true);
}

}  // namespace
