// The state a chain of runs hands on at a switch (game_run::save_state /
// resume, the chain: whole_game_chain_test.cpp): what one program writes the
// next one reads back as it was, only at a switch; a state file is outside
// input, and a missing, foreign, cut or damaged one is refused with its
// reason, never read past its end.
#include "runtime/exec.h"
#include "runtime/hook_calls.h"
#include "runtime/memcard.h"
#include "runtime/mem.h"
#include "runtime/spu.h"
#include "tests/game/game_disc_run.h"
#include "tests/game/game_disc_test.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr const char* kCue = TA_GAME_DISC "/disc.cue";

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void write_bytes(const std::string& path, const std::string& b) {
  std::ofstream(path, std::ios::binary).write(b.data(), std::streamsize(b.size()));
}

class WholeGameState : public game_run::GameDiscTest {
 protected:
  void TearDown() override {
    GameDiscTest::TearDown();
    mc_init(kCardPath);
  }
};

// Boot's switch into taos in Preservation+, saved; the state read back in a
// new run: RAM, sound RAM, the scratchpad, the executable to enter, the
// frames and switches, the mode, the settings file and the card image as
// they were; the next leg enters taos and runs its title. Before the first
// switch, and after a leg that stopped, nothing is saved.
TEST_F(WholeGameState, AStateSavedAtASwitchIsReadBackAsItWasAndTheNextLegGoesOn) {
  ASSERT_TRUE(game_run::begin(kCue, 2));
  own_card();
  std::string why;
  EXPECT_FALSE(game_run::save_state("boot.state", why));
  EXPECT_EQ(why, "the last leg did not end at a switch");
  ASSERT_EQ(game_run::power_on(), nullptr);
  ASSERT_TRUE(leg_to_switch()) << "boot came back from its entry";
  ASSERT_EQ(game_run::resident(), "taos");
  // A save of the card's own (a pattern, not a career), to see the image
  // carried.
  std::vector<uint8_t> mark(1024);
  for (size_t i = 0; i < mark.size(); ++i) mark[i] = uint8_t(i * 7 + 3);
  ASSERT_TRUE(mc_host_write(kTaSaveName, mark.data(), mark.size()));
  mc_flush();
  const std::string card = bytes_of(card_path_);
  ASSERT_EQ(card.size(), size_t(kCardSize));
  const std::vector<uint8_t> ram(g_ram, g_ram + kRamSize), sound(spu_ram(), spu_ram() + kSpuRamSize),
      scratch(g_scratch, g_scratch + kScratchSize);
  const ExecEntry exec = g_exec;
  const uint64_t frames = game_run::log().frames;
  const std::string settings = bytes_of("tarecomp.ini");
  ASSERT_FALSE(settings.empty());
  ASSERT_TRUE(game_run::save_state("boot.state", why)) << why;
  EXPECT_FALSE(std::filesystem::exists("boot.state.tmp"));
  game_run::end();

  // Another program: the card file gone, the settings at their defaults.
  std::filesystem::remove(card_path_);
  std::filesystem::remove("tarecomp.ini");
  ASSERT_TRUE(game_run::resume(kCue, "boot.state", card_path_, why)) << why;
  EXPECT_EQ(game_run::mode(), 2);
  EXPECT_EQ(std::memcmp(g_ram, ram.data(), kRamSize), 0) << "main RAM";
  EXPECT_EQ(std::memcmp(spu_ram(), sound.data(), kSpuRamSize), 0) << "sound RAM";
  EXPECT_EQ(std::memcmp(g_scratch, scratch.data(), kScratchSize), 0) << "scratchpad";
  EXPECT_EQ(g_exec.entry, exec.entry);
  EXPECT_EQ(g_exec.gp, exec.gp);
  EXPECT_EQ(g_exec.sp, exec.sp);
  EXPECT_EQ(game_run::log().frames, frames);
  ASSERT_EQ(game_run::log().switches.size(), 1u);
  EXPECT_EQ(game_run::resident(), "taos");
  EXPECT_EQ(bytes_of("tarecomp.ini"), settings);
  EXPECT_EQ(bytes_of(card_path_), card) << "the card image file";
  std::vector<uint8_t> back;
  ASSERT_TRUE(mc_host_read(kTaSaveName, back));
  back.resize(std::min(back.size(), mark.size()));
  EXPECT_EQ(back, mark);

  // taos from its entry: its title runs.
  game_run::on_frame([](uint64_t) {
    if (game_run::title_ready()) game_run::stop_leg();
  });
  EXPECT_EQ(game_run::leg(nullptr, 3000), game_run::Leg::kStopped) << "taos's title never ran";
  EXPECT_GT(game_run::log().frames, frames);
  EXPECT_FALSE(game_run::save_state("stopped.state", why)) << "saved after a stopped leg";
}

// Refused: no file, another kind of file, a state cut anywhere, a length
// past what its part can hold. Each says why; the run is left as begin()
// leaves it (the next test's begin() starts afresh).
TEST_F(WholeGameState, AMissingForeignCutOrDamagedStateIsRefused) {
  ASSERT_TRUE(game_run::begin(kCue, 0));
  own_card();
  ASSERT_EQ(game_run::power_on(), nullptr);
  ASSERT_TRUE(leg_to_switch());
  std::string why;
  ASSERT_TRUE(game_run::save_state("good.state", why)) << why;
  const std::string good = bytes_of("good.state");
  game_run::end();

  std::string bad_length = good;
  // The first switch's name length (after the mark, the mode, the
  // executable's five words, the frames and the count) made huge.
  const size_t name_length = 8 + 4 + 20 + 8 + 4;
  bad_length[name_length + 3] = char(0x7F);
  std::string bad_mode = good;
  bad_mode[8] = 9;
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file at all
    const char* says;
  };
  const Case cases[] = {
      {"no file", "", "no state file"},
      {"another file", "TAROUTE\1" + good.substr(8), "is not a state of a run"},
      {"the mark only", good.substr(0, 8), "is cut short or damaged"},
      {"cut in the RAM", good.substr(0, 100000), "is cut short or damaged"},
      {"cut before the card", good.substr(0, good.size() - 1), "is cut short or damaged"},
      {"a name's length past the file", bad_length, "is cut short or damaged"},
      {"a mode the program has not", bad_mode, "is cut short or damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("bad.state");
    if (!c.bytes.empty()) write_bytes("bad.state", c.bytes);
    why.clear();
    EXPECT_FALSE(game_run::resume(kCue, "bad.state", card_path_, why));
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    game_run::end();
  }
  // The good one still reads.
  EXPECT_TRUE(game_run::resume(kCue, "good.state", card_path_, why)) << why;
}

}  // namespace
