// The ending on the whole game's synthetic disc (tests/game/game_disc_race.h,
// its movie and taend's credits data: tests/game/game_disc_ending.h), run
// as the program runs it: the record parked in sound RAM as the career
// parks it, TAEND.EXE read from the disc into the buffer the career's
// loader passes and the run time's switch made from it; then taend from its
// entry on the real run time and devices (the CD-ROM controller streaming
// the movie file, the motion decoder, the software renderer, the pad idle),
// nothing standing in, through the credits over the movie to its switch
// into the career executable with the record parked for it.
#include "game/common/engine/handover.h"
#include "game/common/movies/movie_lib.h"
#include "game/taend/credit_line.h"
#include "game/taend/movie.h"
#include "game/taend/taend_data.h"
#include "game/tamenu/tamenu_data.h"
#include "runtime/exec.h"
#include "runtime/hook_calls.h"
#include "runtime/iso9660.h"
#include "runtime/mdec.h"
#include "runtime/renderer.h"
#include "runtime/spu.h"
#include "tests/game/game_disc_ending.h"
#include "tests/game/game_disc_kit.h"
#include "tests/game/game_disc_race.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "tests/kit/disc_fixture.h"
#include "tests/kit/exec_switch_kit.h"
#include "tests/kit/guest_kit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using game_run::parked_word;
using movie_clip::Depth;
namespace ed = ending_disc;

constexpr uint32_t kPlayTime = 5000, kMoney = 123456, kDay = 3;

constexpr uint32_t kMacroblocks = uint32_t(ed::kFrameWidth / 16 * (ed::kFrameHeight / 16));
// The pictures the ending clip shows: all its frames but the last. The
// last one's sectors end the clip, the drive stops at once, and the
// stream's state tells of the idle drive before it tells of a frame still
// in the ring, so the credits' step never hands that frame over.
const uint32_t kPicturesShown = ed::frames_of(ed::kEndingClip) - 1;

// What taend showed, noted at each vertical blank while it is resident:
// the pictures in turn (which frame of the ending clip the area just made
// the shown one holds, -1 none), the roll's furthest state.
struct EndingSeen {
  std::vector<std::vector<uint32_t>> expected;  // the ending clip's frames as the decoder makes them
  std::vector<int> pictures;
  uint32_t count = 0, roll = 0, lines = 0, fade = 0;
  int frame_in(uint32_t area) const {
    for (size_t k = 0; k < expected.size(); ++k)
      if (movie_clip::wrong_units(g_renderer->vram(), ed::kArea[area][0], ed::kArea[area][1], expected[k],
                                  uint32_t(ed::kFrameHeight), Depth::k15) == 0)
        return int(k);
    return -1;
  }
};
EndingSeen g_seen;

// The picture to take, the leg's frame it is taken at (0 none yet), and
// what the display showed of the movie's quad then: the display pixels
// that showed the shown area's texel and those that did not.
std::string g_take;
uint32_t g_taken_at = 0, g_matched = 0, g_missed = 0;
uint32_t g_rolling_at = 0, g_rolling_matched = 0, g_rolling_missed = 0;
int g_taken_picture = -1, g_rolling_picture = -1;

// The quad stretches the 256 x 160 area over 32..542 x 48..366. Each 16 x
// 16 macroblock of a frame is one colour throughout, so every display
// pixel whose texel lies two or more texels inside its macroblock shows
// that macroblock's colour however the stretch rounds.
void sample_the_quad(uint32_t& matched, uint32_t& missed) {
  const uint32_t area = lw(kTaendMovieShown);
  const uint16_t* vram = g_renderer->vram();
  matched = missed = 0;
  for (uint32_t y = 48; y < 366; ++y)
    for (uint32_t x = 32; x < 542; ++x) {
      const uint32_t u = (x - 32) * 256 / 510, v = (y - 48) * 160 / 318;
      if ((u + 2) % 16 < 4 || (v + 2) % 16 < 4) continue;
      const uint16_t texel = vram[(ed::kArea[area][1] + v) * kVramW + ed::kArea[area][0] + u] & 0x7FFF;
      const uint16_t shown = vram[(g_last_display.y + y) * kVramW + g_last_display.x + x] & 0x7FFF;
      (texel == shown ? matched : missed)++;
    }
}

void on_frame(uint64_t f) {
  if (!resident_is("taend")) return;
  const uint32_t count = lw(kTaendMovieFrames);
  if (lbu(kTaendMovieActive) != 0 && count != g_seen.count) {
    g_seen.count = count;
    if (count > 1) g_seen.pictures.push_back(g_seen.frame_in(lw(kTaendMovieShown)));
  }
  g_seen.roll = std::max(g_seen.roll, lw(kCreditRoll));
  g_seen.fade = std::max(g_seen.fade, lw(kCreditFade));
  g_seen.lines = lw(kCreditLineCount);
  // Once the movie has run its course (its last picture stays) and before
  // the first line has climbed into the picture: the credits over the
  // movie at full brightness.
  if (!g_take.empty() && g_taken_at == 0 && g_seen.pictures.size() == kPicturesShown &&
      lw(kCreditScroll) >= 200) {
    g_taken_at = uint32_t(f);
    g_taken_picture = g_seen.frame_in(lw(kTaendMovieShown));
    sample_the_quad(g_matched, g_missed);
    game_run::capture(g_take);
  }
  // The list's end at the screen's foot, its lines over the picture.
  if (!g_take.empty() && g_rolling_at == 0 && lw(kCreditHeight) != 0 && lw(kCreditScroll) >= lw(kCreditHeight)) {
    g_rolling_at = uint32_t(f);
    g_rolling_picture = g_seen.frame_in(lw(kTaendMovieShown));
    sample_the_quad(g_rolling_matched, g_rolling_missed);
    game_run::capture(g_take + "_rolling");
  }
}

class WholeGameEnding : public game_run::GameDiscTest {
 protected:
  void SetUp() override {
    GameDiscTest::SetUp();
    g_seen = EndingSeen{};
    g_take.clear();
    g_taken_at = g_matched = g_missed = 0;
    g_rolling_at = g_rolling_matched = g_rolling_missed = 0;
    g_rolling_picture = -1;
    g_taken_picture = -1;
    // The ending clip's pictures as the run time's decoder makes them of
    // each frame fed to it directly, before the run's decoder starts.
    for (uint32_t n = 0; n < ed::frames_of(ed::kEndingClip); ++n)
      g_seen.expected.push_back(movie_clip::reference_decode(ed::frame(ed::kEndingClip, n), Depth::k15));
  }

  // The disc opened, the record parked as the career parks it for the
  // ending (its kind byte set: the credits asked for), TAEND.EXE read into
  // the buffer the career's loader passes and the switch made.
  void hand_over_to_the_ending(const Bytes& disc, const char* dir) {
    ASSERT_TRUE(game_run::begin(disc, dir));
    game_run::on_frame(on_frame);
    Bytes r(kHandoverSize, 0);
    auto put_word = [&r](uint32_t at, uint32_t v) {
      for (uint32_t i = 0; i < 4; ++i) r[at + i] = uint8_t(v >> (8 * i));
    };
    put_word(kHandoverTag, kHandoverTagWord);
    put_word(kHandoverPlayTime, kPlayTime);
    put_word(kHandoverMoney, kMoney);
    put_word(kHandoverDay, kDay);
    r[kTaendHandoverCredits] = 1;
    put_word(kHandoverCheck, save_check_value(r.data(), kHandoverCheck));
    std::memcpy(spu_ram() + kHandoverSpuAddress, r.data(), r.size());

    constexpr uint32_t kBuffer = 0x80100000;
    Bytes file;
    ASSERT_TRUE(iso_read_file("TAEND.EXE", file));
    put_bytes(kBuffer, file.data(), uint32_t(file.size()));
    ASSERT_TRUE(reaches_switch([] {
      g_cpu.a0() = kBuffer;
      g_cpu.a1() = whole_game::kStackTop;
      exec_trampoline(&g_cpu);
    }));
    ASSERT_EQ(game_run::log().switches.size(), 1u);
    ASSERT_EQ(game_run::resident(), "taend");
  }

  // At a switch: the resident executable, the stack handed on, the record
  // parked with its tag, a check value over its bytes and the career's
  // fields as they came.
  void expect_switch(const char* resident) {
    const std::vector<game_run::Switch>& s = game_run::log().switches;
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back().resident, resident);
    EXPECT_EQ(g_exec.sp, whole_game::kStackTop);
    const Bytes p = game_run::parked();
    EXPECT_EQ(parked_word(kHandoverTag), kHandoverTagWord);
    EXPECT_EQ(parked_word(kHandoverCheck), save_check_value(p.data(), kHandoverCheck));
    EXPECT_EQ(parked_word(kHandoverMoney), kMoney);
    EXPECT_EQ(parked_word(kHandoverDay), kDay);
    if (s.size() > 1) {
      EXPECT_GT(s.back().frame, s[s.size() - 2].frame);
    }
  }
};

// The credits roll over the ending movie from the career's hand-over to
// taend's switch into the career executable: the movie file located, clip 9
// of the game data's clip table streamed from it and its frames decoded in
// turn into the two picture areas, the picture shown behind the lines; the
// roll climbs, holds and fades to its exit; then the record is parked with
// the ending's play time and the career executable started from the disc.
TEST_F(WholeGameEnding, TheCreditsRollOverTheMovieFromTheCareersHandOverToTheCareerExecutable) {
  ASSERT_NO_FATAL_FAILURE(hand_over_to_the_ending(arcade_disc::shared_disc_image(), "whole_game_ending"));
  const uint64_t entered = game_run::log().frames;
  g_take = "credits";
  ASSERT_TRUE(leg_to_switch()) << "taend came back from its entry";
  const uint64_t taend_frames = game_run::log().frames - entered;
  ASSERT_EQ(game_run::log().switches.size(), 2u);
  expect_switch("tamenu");

  // The movie: the clip's frames shown in turn, each the decoder's picture
  // of that frame, none lost or out of order but the last (above).
  std::vector<int> in_order;
  for (uint32_t n = 0; n < kPicturesShown; ++n) in_order.push_back(int(n));
  EXPECT_EQ(g_seen.pictures, in_order);
  // The credits: every line built, the roll through its hold to the fade's
  // end.
  EXPECT_EQ(g_seen.lines, ed::credit_lines());
  EXPECT_EQ(g_seen.roll, 2u);
  EXPECT_EQ(g_seen.fade, 300u);
  // The picture: the movie's last frame shown behind the credits, every
  // display pixel well inside a macroblock the area's texel.
  ASSERT_NE(g_taken_at, 0u) << "the movie never ran its course before the lines reached it";
  EXPECT_EQ(g_taken_picture, int(kPicturesShown) - 1);
  EXPECT_EQ(g_missed, 0u) << g_matched << " pixels shown as decoded";
  EXPECT_GT(g_matched, kMacroblocks * 12 * 12 * 3);
  // Later, the lines climbing over that picture: where no line lies, the
  // picture as it was.
  ASSERT_NE(g_rolling_at, 0u);
  EXPECT_EQ(g_rolling_picture, int(kPicturesShown) - 1);
  EXPECT_GT(g_rolling_missed, 0u) << "no line over the picture";
  EXPECT_GT(g_rolling_matched, g_matched * 3 / 4);

  // The switch: the record as it came (the credits' byte too), its play
  // time grown by taend's whole seconds of frames.
  EXPECT_EQ(game_run::parked_byte(kTaendHandoverCredits), 1u);
  const uint32_t play = parked_word(kHandoverPlayTime);
  EXPECT_GE(play, kPlayTime + (taend_frames - 120) / 60);
  EXPECT_LE(play, kPlayTime + taend_frames / 60);
  EXPECT_GT(taend_frames, 600u) << "the roll's 300 frames and more, two blanks each";

  write_log();
  expect_pictures();
}

// A movie file without the ending's clip (cut where the clip table puts
// it): the stream reads the sectors of the files behind it, none a movie
// sector, so no frame ever comes. The credits roll over no picture to
// their exit all the same and taend chains on to the career executable:
// the game's own path, no break.
TEST_F(WholeGameEnding, AMovieFileWithoutTheEndingsClipRollsTheCreditsOverNoPictureAndChainsOn) {
  std::vector<fixture::IsoFile> files = arcade_disc::data_files();
  for (fixture::IsoFile& f : files)
    if (f.name == "MOVIE.STR;1") f.data.resize(size_t(ed::clip_offset(ed::kEndingClip)) * fixture::kUser);
  ASSERT_NO_FATAL_FAILURE(
      hand_over_to_the_ending(game_disc::iso(arcade_disc::executables(), files), "whole_game_ending_no_clip"));
  g_take = "credits_without_movie";
  ASSERT_TRUE(leg_to_switch()) << "taend came back from its entry";
  ASSERT_EQ(game_run::log().switches.size(), 2u);
  expect_switch("tamenu");
  EXPECT_TRUE(g_seen.pictures.empty());
  EXPECT_EQ(g_seen.lines, ed::credit_lines());
  EXPECT_EQ(g_seen.fade, 300u);
  // The lines over black: the picture's area holds nothing decoded.
  ASSERT_NE(g_rolling_at, 0u);
  EXPECT_EQ(g_rolling_picture, -1);
  write_log();
  expect_pictures();
}

}  // namespace
