// taos's start-up movie end to end on the run time: a synthetic clip of
// twelve 64 x 48 frames, two chunks each with a channel-7 XA sector after
// them, read by the run time's CD-ROM controller at mode 0xE8 through taos's
// CD library and stream engine, joined into frames, decoded by the run
// time's motion decoder over DMA and uploaded into the four areas of a
// synthetic area table while vertical blanks show them. The pictures
// expected are the run time's decoder fed the same run-level streams
// directly. The disc, the executable's tables and the decoder's quantiser
// tables are synthetic; the movie file's first sector is put where taos's
// movie-file look-up leaves it (the look-up has tests of its own), and the
// pad stands in.
#include "game/common/engine/cd_engine.h"
#include "game/common/movies/movie_lib.h"
#include "movie_clip_test.routines.h"
#include "runtime/cdrom.h"
#include "runtime/disc.h"
#include "runtime/mdec.h"
#include "runtime/renderer.h"
#include "runtime/sched.h"
#include "tests/game/common/movies/movie_clip_kit.h"
#include "tests/game/common/movies/movie_kit.h"
#include "tests/game/taos/taos_cd_kit.h"
#include "tests/kit/cdrom_test_kit.h"

#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using cdtest::Bytes;
using movie_clip::Depth;
using movie_clip::Frame;

constexpr uint32_t kFrames = 12;
constexpr int16_t kWidth = 64, kHeight = 48;
constexpr uint32_t kBlocks = (kWidth / 16) * (kHeight / 16) * 6;
constexpr uint32_t kSliceWords = kHeight * 12;  // a 16-pixel column in 24-bit colour
constexpr uint32_t kSlices = kWidth / 16;

// The disc: the movie file from sector 20, clip 10 two sectors into it.
constexpr uint32_t kMovieFile = 20;
constexpr uint32_t kClipOffset = 2;
constexpr uint32_t kClipFirst = kMovieFile + kClipOffset;
constexpr uint32_t kClipSectors = 3 * kFrames;  // chunk 0, chunk 1, an XA sector
constexpr uint32_t kDiscSectors = 80;

// taos's cells.
constexpr uint32_t kAreaTable = 0x8004da44, kDecodeAt = 0x8004da64;

// Where the test puts things.
constexpr uint32_t kClipTable = 0x801b2000;
constexpr uint32_t kNames = 0x801c0000;

// Where the areas are decoded (pixels; the player adds 24 lines).
constexpr int16_t kAreaX[4] = {0, 80, 160, 240}, kAreaY[4] = {0, 100, 0, 100};

// Frame n: 72 blocks with a random DC and quantiser scale and 20-29
// coefficients each, half of them escapes, so that it takes two chunks.
Frame make_frame(uint32_t n) {
  std::mt19937 rng(1000 + n);
  std::vector<CodedBlock> blocks(kBlocks);
  for (CodedBlock& b : blocks) {
    uint32_t q = 1 + rng() % 3;
    int32_t dc = int32_t(rng() % 601) - 300;
    b.dc = uint16_t(q << 10 | (uint32_t(dc) & 0x3FF));
    uint32_t count = 20 + rng() % 10;  // runs of 0 or 1: position 58 at most
    for (uint32_t k = 0; k < count; ++k) {
      uint32_t kind = rng() % 4;
      if (kind == 0) {
        b.coefficients.push_back(0x0001);
      } else if (kind == 1) {
        b.coefficients.push_back(0x03FF);
      } else {
        int32_t level = int32_t(rng() % 61) - 30;
        if (level == 0) level = 7;
        b.coefficients.push_back(uint16_t((rng() % 2) << 10 | (uint32_t(level) & 0x3FF)));
      }
    }
  }
  Frame f;
  f.picture = encode_picture(kWidth, kHeight, 0x3000, blocks, &f.stream);
  return f;
}

class MovieClipEndToEnd : public TaosMainTest {
 protected:
  // The movie's frame slots cover tamain's data.
  bool watches_other_cells() const override { return false; }
  void SetUp() override {
    TaosMainTest::SetUp();
    cdrom_init();
    for (uint32_t n = 0; n < kFrames; ++n) frames_.push_back(make_frame(n));
    std::vector<Bytes> clip;
    cdtest::XaEncoder xa(cdtest::XaFormat{});
    for (uint32_t n = 0; n < kFrames; ++n) {
      uint32_t lba = kClipFirst + 3 * n;
      // frames 1-12, the last the end number, in their two chunks
      clip.push_back(movie_clip::chunk_sector(lba, n + 1, 0, 2, kFrames, frames_[n].picture));
      clip.push_back(movie_clip::chunk_sector(lba + 1, n + 1, 1, 2, kFrames, frames_[n].picture));
      clip.push_back(movie_clip::sound_sector(xa, lba + 2));
    }
    use_disc(cdtest::xa_disc(clip, kClipFirst, kDiscSectors));

    // taos's CD library and engine data, as taos's start finds them.
    taos_cd::plant_drive_start(kNames);
    sw(taos_cd::kSectorRoutine, 0);
    taos_cd::plant_bcd_table();

    // The decoder's cells and reset blocks.
    movie_clip::plant_decoder_reset();

    // The movie: clip 10 in the clip table, the file's first sector as the
    // look-up leaves it, the four areas.
    movie_clip::plant_clip(kClipTable, 10, kClipOffset, kClipSectors);
    sw(kTaosMovieLib.movie_start, kMovieFile);
    for (uint32_t i = 0; i < 4; ++i) {
      sh(kAreaTable + 8 * i, uint32_t(int32_t(kAreaX[i]) * 3 / 2));
      sh(kAreaTable + 8 * i + 2, uint32_t(kAreaY[i]));
      sh(kAreaTable + 8 * i + 4, 320);
      sh(kAreaTable + 8 * i + 6, 240);
      sh(kDecodeAt + 4 * i, uint32_t(kAreaX[i]));
      sh(kDecodeAt + 4 * i + 2, uint32_t(kAreaY[i]));
    }

    // The start as taos's entry does it: interrupts, graphics, the decoder's
    // full reset, the blank list; then the CD library and the disc identified.
    g_cpu.sr = 0x401;
    sched_at(EV_VBLANK, g_cpu.cycles + kFrameCycles);
    ASSERT_EQ(guest_call(taos_80049d98).v0, kTaosRecord);
    guest_call(taos_800462c8, {3});
    guest_call(taos_800425b8, {0});
    guest_call(taos_8003a714, {1});
    ASSERT_EQ(guest_call(taos_80042c48).v0, 1u);
    ASSERT_TRUE(taos_cd::identify_disc()) << "the disc was not identified";
  }

  void TearDown() override {
    g_disc.close();
    cdrom_init();
    TaosMainTest::TearDown();
  }

  void use_disc(const cdtest::DiscLayout& layout) {
    ASSERT_TRUE(taos_cd::open_disc("movie_clip_disc", layout));
  }

  std::vector<Frame> frames_;
};

TEST_F(MovieClipEndToEnd, TwelveFramesStreamIntoTheFourAreasAndMatchTheDecoder) {
  for (const Frame& f : frames_) {
    ASSERT_GT(f.picture.size(), kChunkBytes);  // each frame takes its two chunks
    ASSERT_LE(f.picture.size(), 2 * kChunkBytes);
  }
  StandIn pad_start(TA_SLOT(taos_800105a8)), pad(TA_SLOT(taos_80010958), 0u);
  std::vector<uint32_t> states;
  StandIn state(TA_SLOT(taos_8002a910), [&](CPU* cpu) {
    taos_8002a910(cpu);
    if (states.empty() || states.back() != cpu->v0()) states.push_back(cpu->v0());
  });
  movie_clip::DecodeLog output(frames_);
  const auto& started = output.decodes;
  struct Rect {
    uint32_t x, y, w, h;
    bool operator==(const Rect&) const = default;
  };
  std::vector<Rect> uploads;
  StandIn upload(TA_SLOT(taos_800468f0), [&](CPU* cpu) {
    uint32_t r = cpu->a0();
    if (lhu(r + 4) != 960) uploads.push_back({lhu(r), lhu(r + 2), lhu(r + 4), lhu(r + 6)});  // not the blank's rows
    taos_800468f0(cpu);
  });
  // VRAM as the movie leaves it, before the closing blank clears it.
  std::vector<uint16_t> vram;
  size_t slices = 0;
  StandIn end(TA_SLOT(taos_8002a988), [&](CPU* cpu) {
    vram.assign(g_renderer->vram(), g_renderer->vram() + 1024 * 512);
    slices = uploads.size();
    taos_8002a988(cpu);
  });

  guest_call(taos_800109a0);

  ASSERT_FALSE(states.empty());
  EXPECT_TRUE(states.back() == 2 || states.back() == 3) << states.back();
  EXPECT_EQ(lbu(kTaosCdEngine.mode), 0xE8u);  // the mode the drive was read at
  // Every frame reached the ring whole, the XA sectors between them no
  // gap; each frame taken was released.
  uint32_t s = lw(kTaosMovieLib.current_stream);
  EXPECT_EQ(lh(s + kMsWrite), kFrames);
  EXPECT_EQ(lw(s + kMsFrame), kFrames);
  EXPECT_NE(lw(s + kMsFlags) & kMsEnd, 0u);
  EXPECT_EQ(lh(s + kMsRead) + lh(s + kMsReady), kFrames);
  // Frames decoded in order, into the areas in turn. The drive outruns the
  // display, so the engine stops once the end frame is in (state 3) with
  // the ring's last frames not handed over: how many were decoded depends
  // on the timing, but every area had one.
  size_t completed = slices / kSlices;
  ASSERT_GE(completed, 4u) << started.size() << " started";
  for (size_t k = 0; k < started.size(); ++k) {
    EXPECT_EQ(started[k].frame, int(k)) << k;
    EXPECT_EQ(started[k].x, uint32_t(kAreaX[k % 4])) << k;
    EXPECT_EQ(started[k].y, uint32_t(kAreaY[k % 4] + 24)) << k;
  }
  // Each frame's columns went up one by one, 24 units by 48 lines.
  for (size_t i = 0; i < slices; ++i) {
    size_t k = i / kSlices;
    uint32_t x = uint32_t(kAreaX[k % 4]) * 3 / 2 + 24 * uint32_t(i % kSlices);
    EXPECT_EQ(uploads[i], (Rect{x, uint32_t(kAreaY[k % 4] + 24), 24, uint32_t(kHeight)})) << i;
  }
  // Each area holds the last frame decoded into it, column by column.
  ASSERT_EQ(vram.size(), 1024u * 512);
  for (uint32_t a = 0; a < 4; ++a) {
    size_t k = completed - 1 - (completed - 1 + 4 - a) % 4;
    std::vector<uint32_t> words = movie_clip::reference_decode(frames_[size_t(started[k].frame)], Depth::k24);
    ASSERT_EQ(words.size(), kSlices * kSliceWords);
    ASSERT_GT(std::set<uint32_t>(words.begin(), words.end()).size(), 100u);  // a picture, not a fill
    uint32_t x0 = uint32_t(kAreaX[a]) * 3 / 2, y0 = uint32_t(kAreaY[a]) + 24;
    EXPECT_EQ(movie_clip::wrong_units(vram.data(), x0, y0, words, kHeight, Depth::k24), 0) << "area " << a << ", frame " << started[k].frame;
  }
}

}  // namespace
