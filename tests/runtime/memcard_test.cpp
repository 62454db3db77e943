// The memory-card image and file service, and the ways a card file must
// never be lost: failed writes, unreadable cards, foreign files and saves
// that do not fit.
#include "tests/runtime/bios_fixture.h"
#include "runtime/save_notice.h"
#include "runtime/card_writer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <filesystem>
#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kBuf = 0x80100000, kName = 0x80108000, kEntry = 0x80108100;

uint8_t xor_of(const uint8_t* f) {
  uint8_t x = 0;
  for (int i = 0; i < 127; ++i) x ^= f[i];
  return x;
}
uint32_t u32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint32_t u16(const uint8_t* p) { return p[0] | p[1] << 8; }
const uint8_t* frame(uint32_t n) { return mc_image() + n * kCardFrame; }

std::vector<uint8_t> bytes_of(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
std::vector<uint8_t> image_copy() { return std::vector<uint8_t>(mc_image(), mc_image() + kCardSize); }

void write_file(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

class Card : public BiosTest {
 protected:
  void SetUp() override {
    BiosTest::SetUp();
    dir_ = fresh_dir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    path_ = dir_ + "/card1.mcd";
  }
  void start() { mc_init(path_); }
  std::vector<uint8_t> disk() { return bytes_of(read_file(path_)); }
  // The vertical blanks of a second: a request's changes reach the file
  // (written by the card's writer, waited for here).
  void settle() {
    for (int i = 0; i < 60; ++i) mc_vblank();
    mc_wait_writer_for_tests();
  }
  int32_t open(const std::string& name, uint32_t flags) {
    put_str(kName, name);
    return mc_open(name, flags);
  }
  // Temporaries left beside the card.
  int leftovers() {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_)) {
      std::string name = e.path().filename().string();
      if (name != "card1.mcd.tmp" && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) ++n;
    }
    return n;
  }
  std::string dir_, path_;
};

TEST_F(Card, MissingFileGivesAFormattedCardWrittenAtOnce) {
  start();
  EXPECT_EQ(last_log_line(), "memory card: " + path_);
  ASSERT_EQ(disk(), image_copy());
  EXPECT_EQ(frame(0)[0], 'M');
  EXPECT_EQ(frame(0)[1], 'C');
  for (int i = 2; i < 127; ++i) EXPECT_EQ(frame(0)[i], 0) << i;
  EXPECT_EQ(frame(0)[127], 'M' ^ 'C');
  for (uint32_t n = 1; n <= 15; ++n) {
    EXPECT_EQ(u32(frame(n)), 0xA0u);
    EXPECT_EQ(u16(frame(n) + 8), 0xFFFFu);
    EXPECT_EQ(frame(n)[127], xor_of(frame(n)));
    EXPECT_EQ(frame(n)[127], 0xA0);
  }
  for (uint32_t n = 16; n <= 35; ++n) {
    for (int i = 0; i < 127; ++i)
      EXPECT_EQ(frame(n)[i], (i < 4 || i == 8 || i == 9) ? 0xFF : 0) << n << ":" << i;
    EXPECT_EQ(frame(n)[127], 0);
  }
  for (uint32_t n = 36; n <= 62; ++n)
    for (int i = 0; i < 128; ++i) EXPECT_EQ(frame(n)[i], 0);
  EXPECT_EQ(std::memcmp(frame(63), frame(0), 128), 0);
  for (uint32_t i = kCardBlock; i < kCardSize; ++i) ASSERT_EQ(mc_image()[i], 0);
  EXPECT_TRUE(mc_present(0));
  EXPECT_FALSE(mc_present(0x10));
}

TEST_F(Card, ValidImageIsLoadedAsItIs) {
  start();
  const int32_t fd = open("bu00:KEEP", 0x200);
  ASSERT_GE(fd, 2);
  mc_close(fd);
  settle();
  std::vector<uint8_t> was = disk();
  start();
  EXPECT_EQ(image_copy(), was);
  EXPECT_GE(open("bu00:KEEP", 0), 2);
}

TEST_F(Card, CreateChainsBlocks) {
  start();
  int32_t one = open("bu00:ONE", 0x200);
  int32_t three = open("bu00:THREE", 0x00030200);
  EXPECT_EQ(one, 2);
  EXPECT_EQ(three, 3);
  EXPECT_EQ(u32(frame(1)), 0x51u);
  EXPECT_EQ(u16(frame(1) + 8), 0xFFFFu);
  EXPECT_EQ(u32(frame(1) + 4), 8192u);
  uint32_t want_state[3] = {0x51, 0x52, 0x53}, want_link[3] = {2, 3, 0xFFFF};
  for (uint32_t k = 0; k < 3; ++k) {
    const uint8_t* f = frame(2 + k);
    EXPECT_EQ(u32(f), want_state[k]);
    EXPECT_EQ(u16(f + 8), want_link[k]);  // the next block's number - 1
    EXPECT_EQ(u32(f + 4), k == 0 ? 3u * 8192 : 0u);
    EXPECT_EQ(f[127], xor_of(f));
  }
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(frame(2) + 10)), "THREE");
  EXPECT_EQ(frame(3)[10], 0);
  const std::vector<uint8_t> blank = disk();  // the request is not over while files are open
  settle();
  EXPECT_EQ(disk(), blank);

  // the three blocks read as one file
  for (uint32_t i = 0; i < 3 * 8192; ++i) sb(kBuf + i, i * 7);
  EXPECT_EQ(mc_write(three, kBuf, 3 * 8192), 3 * 8192);
  EXPECT_EQ(mc_image()[2 * 8192 + 5], uint8_t(5 * 7));
  EXPECT_EQ(mc_image()[4 * 8192 + 1], uint8_t((2 * 8192 + 1) * 7));
  mc_close(one);
  mc_close(three);
  settle();
  EXPECT_EQ(disk(), image_copy());
}

TEST_F(Card, TwentyCharacterNameHasNoTerminator) {
  start();
  ASSERT_EQ(open("bu00:ABCDEFGHIJKLMNOPQRSTUVW", 0x200), 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(frame(1) + 10), 20), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(frame(1)[30], 0);
  EXPECT_GE(open("bu00:ABCDEFGHIJKLMNOPQRST", 0), 2);
}

TEST_F(Card, CreateFailuresChangeNothing) {
  start();
  ASSERT_EQ(open("bu00:BIG", 0x000E0200), 2);  // 14 blocks
  std::vector<uint8_t> was = image_copy();
  EXPECT_EQ(open("bu00:BIG", 0x200), -1);         // exists
  EXPECT_EQ(open("bu00:TWO", 0x00020200), -1);    // one block free
  EXPECT_EQ(open("bu00:HUGE", 0x00100200), -1);   // 16 blocks never fit
  EXPECT_EQ(open("bu00:NONE", 0), -1);            // not on the card
  EXPECT_EQ(open("bu10:BIG", 0), -1);             // not card 1's form
  EXPECT_EQ(open("bu0", 0), -1);
  EXPECT_EQ(image_copy(), was);
  EXPECT_GE(open("bu00:LAST", 0x200), 2);
  EXPECT_EQ(open("bu00:MORE", 0x200), -1);        // a sixteenth block
}

TEST_F(Card, HandlesRunOut) {
  start();
  ASSERT_GE(open("bu00:F", 0x200), 2);
  for (int i = 3; i <= 15; ++i) EXPECT_EQ(open("bu00:F", 0), i);
  EXPECT_EQ(open("bu00:F", 0), -1);
  EXPECT_TRUE(mc_host_busy());
  EXPECT_EQ(mc_close(7), 7);
  EXPECT_EQ(mc_close(7), -1);
  EXPECT_EQ(open("bu00:F", 0), 7);
  for (int32_t bad : {-1, 0, 1, 16, 99}) {
    EXPECT_EQ(mc_close(bad), -1);
    EXPECT_EQ(mc_read(bad, kBuf, 4), -1);
    EXPECT_EQ(mc_write(bad, kBuf, 4), -1);
    EXPECT_EQ(mc_lseek(bad, 0, 0), -1);
  }
  for (int i = 2; i <= 15; ++i) mc_close(i);
  EXPECT_FALSE(mc_host_busy());
}

TEST_F(Card, ReadWriteAndSeek) {
  start();
  int32_t fd = open("bu00:DATA", 0x200);
  put_str(kBuf, "0123456789");
  EXPECT_EQ(mc_write(fd, kBuf, 10), 10);
  EXPECT_EQ(mc_lseek(fd, 2, 0), 2);
  EXPECT_EQ(mc_lseek(fd, 3, 1), 5);
  EXPECT_EQ(mc_read(fd, kBuf + 100, 3), 3);
  EXPECT_EQ(get_str(kBuf + 100).substr(0, 3), "567");
  EXPECT_EQ(mc_lseek(fd, -1, 2), 8191);
  EXPECT_EQ(mc_read(fd, kBuf + 200, 10), 1);  // up to the end
  EXPECT_EQ(mc_read(fd, kBuf + 200, 10), 0);  // at the end
  EXPECT_EQ(mc_write(fd, kBuf, 10), 0);
  EXPECT_EQ(mc_lseek(fd, -100, 0), 0);
  EXPECT_EQ(mc_lseek(fd, 99999, 1), 8192);
  EXPECT_EQ(mc_read(fd, kBuf, 0), 0);
}

TEST_F(Card, EraseKeepsNameAndSizeAndFreesTheBlocks) {
  start();
  ASSERT_EQ(open("bu00:OLD", 0x00020200), 2);
  mc_close(2);
  EXPECT_TRUE(mc_erase("bu00:OLD"));
  EXPECT_EQ(u32(frame(1)), 0xA1u);
  EXPECT_EQ(u32(frame(2)), 0xA3u);
  EXPECT_EQ(frame(1)[127], xor_of(frame(1)));
  EXPECT_EQ(u32(frame(1) + 4), 2u * 8192);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(frame(1) + 10)), "OLD");
  settle();
  EXPECT_EQ(disk(), image_copy());
  EXPECT_FALSE(mc_erase("bu00:OLD"));
  EXPECT_EQ(open("bu00:OLD", 0), -1);
  ASSERT_EQ(open("bu00:NEW", 0x200), 2);  // the freed block is reused
  EXPECT_EQ(u32(frame(1)), 0x51u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(frame(1) + 10)), "NEW");
}

TEST_F(Card, DirectorySearchWithWildcards) {
  start();
  mc_close(open("bu00:OTHER", 0x200));
  mc_close(open("bu00:BAKVUS-70813TA", 0x00020200));
  struct {
    const char* pattern;
    uint32_t found;  // first block of the match, 0 for none
  } cases[] = {
      {"bu00:BAK*", 2},           {"bu00:BAKVUS-70813T?", 2}, {"bu00:BAKVUS", 0},
      {"bu00:*", 1},              {"bu00:", 1},               {"bu00:?THER", 1},
      {"bu00:BAKVUS-70813TA?", 0}, {"bu10:*", 0},
  };
  for (const auto& c : cases) {
    put_str(kName, c.pattern);
    uint32_t got = bios(0xB0, 0x42, {kName, kEntry});
    EXPECT_EQ(got, c.found ? kEntry : 0u) << c.pattern;
    if (c.found) {
      EXPECT_EQ(lw(kEntry + 32), c.found) << c.pattern;
    }
  }
  put_str(kName, "bu00:*");
  ASSERT_EQ(bios(0xB0, 0x42, {kName, kEntry}), kEntry);
  EXPECT_EQ(get_str(kEntry), "OTHER");
  ASSERT_EQ(bios(0xB0, 0x43, {kEntry}), kEntry);
  EXPECT_EQ(get_str(kEntry), "BAKVUS-70813TA");
  EXPECT_EQ(get_bytes(kEntry + 14, 6), std::vector<uint8_t>(6, 0));
  EXPECT_EQ(lw(kEntry + 20), 0x50u);
  EXPECT_EQ(lw(kEntry + 24), 2u * 8192);
  EXPECT_EQ(lw(kEntry + 28), 0u);
  EXPECT_EQ(lw(kEntry + 32), 2u);
  EXPECT_EQ(lw(kEntry + 36), 0u);
  EXPECT_EQ(bios(0xB0, 0x43, {kEntry}), 0u);
}

TEST_F(Card, RawFrames) {
  start();
  for (uint32_t i = 0; i < 128; ++i) sb(kBuf + i, 0x80 + i);
  EXPECT_EQ(bios(0xB0, 0x4E, {0, 700, kBuf}), 1u);
  EXPECT_EQ(mc_image()[700 * 128 + 3], 0x83);
  settle();
  EXPECT_EQ(disk(), image_copy());
  EXPECT_EQ(bios(0xB0, 0x4F, {0, 0, kBuf + 0x200}), 1u);
  EXPECT_EQ(get_str(kBuf + 0x200), "MC");
  std::vector<uint8_t> was = image_copy();
  bios(0xB0, 0x4E, {0, 1024, kBuf});
  bios(0xB0, 0x4E, {0x10, 5, kBuf});  // slot 2 holds no card
  EXPECT_EQ(image_copy(), was);
  EXPECT_EQ(g_bios.card_irq_kind, 0x100u);
}

TEST_F(Card, BiosFileCallsArmTheCompletion) {
  start();
  put_str(kName, "bu00:X");
  int32_t fd = int32_t(bios(0xB0, 0x32, {kName, 0x200}));
  EXPECT_EQ(fd, 2);
  EXPECT_EQ(last_log_line(), "open(\"bu00:X\", 200) = 2");
  EXPECT_EQ(g_bios.card_pending_sw, 4u);
  g_bios.card_pending_sw = 0;
  EXPECT_EQ(bios(0xB0, 0x35, {2, kBuf, 4}), 4u);
  EXPECT_EQ(last_log_line(), "write(fd 2, 80100000, 4 bytes) = 4 ra=80abcde0");
  EXPECT_EQ(g_bios.card_pending_sw, 4u);
  EXPECT_EQ(bios(0xB0, 0x33, {2, 0, 0}), 0u);
  g_bios.card_pending_sw = 0;
  EXPECT_EQ(bios(0xB0, 0x34, {2, kBuf, 4}), 4u);
  EXPECT_EQ(g_bios.card_pending_sw, 4u);
  EXPECT_EQ(bios(0xB0, 0x36, {2}), 2u);
  EXPECT_EQ(bios(0xB0, 0x45, {kName}), 1u);
  EXPECT_EQ(last_log_line(), "erase(\"bu00:X\") = 1");
  put_str(kName, "bu00:");
  EXPECT_EQ(bios(0xB0, 0x41, {kName}), 1u);
  EXPECT_EQ(last_log_line(), "format(\"bu00:\")");
}

TEST_F(Card, HostFileCalls) {
  start();
  EXPECT_FALSE(mc_ta_file_synced());
  ASSERT_TRUE(mc_host_write(kTaSaveName, nullptr, 0));
  std::vector<uint8_t> got;
  ASSERT_TRUE(mc_host_read(kTaSaveName, got));
  EXPECT_EQ(got, std::vector<uint8_t>(8192, 0));
  EXPECT_TRUE(mc_ta_file_synced());

  std::vector<uint8_t> save(9000);
  for (size_t i = 0; i < save.size(); ++i) save[i] = uint8_t(i * 13);
  ASSERT_TRUE(mc_host_write(kTaSaveName, save.data(), save.size()));  // grows to two blocks
  ASSERT_TRUE(mc_host_read(kTaSaveName, got));
  ASSERT_EQ(got.size(), 2u * 8192);
  EXPECT_TRUE(std::equal(save.begin(), save.end(), got.begin()));
  EXPECT_EQ(got[9000], 0);
  mc_wait_writer_for_tests();  // the file is written by the card's writer
  EXPECT_EQ(disk(), image_copy());

  save[0] = 0x42;
  ASSERT_TRUE(mc_host_write(kTaSaveName, save.data(), 8193));  // same two blocks, in place
  ASSERT_TRUE(mc_host_read(kTaSaveName, got));
  EXPECT_EQ(got[0], 0x42);
  EXPECT_EQ(got[8193], 0);

  EXPECT_FALSE(mc_host_read("MISSING", got));
  EXPECT_FALSE(mc_host_write("", save.data(), 1));
  EXPECT_FALSE(mc_host_write("ABCDEFGHIJKLMNOPQRSTU", save.data(), 1));
}

// --- the player's saves are never lost --------------------------------------

#ifndef _WIN32
TEST_F(Card, FailedWriteKeepsThePreviousFileAndIsReported) {
  start();
  std::vector<uint8_t> first(100, 0x11), second(100, 0x22);
  ASSERT_TRUE(mc_host_write(kTaSaveName, first.data(), first.size()));
  mc_wait_writer_for_tests();  // the file is written by the card's writer
  std::vector<uint8_t> saved = disk();
  // No file can be opened: the temporary cannot be made.
  rlimit old{};
  getrlimit(RLIMIT_NOFILE, &old);
  rlimit none = old;
  none.rlim_cur = 0;
  setrlimit(RLIMIT_NOFILE, &none);
  // The host's write changes the card at once; its file's write fails on
  // the writer and is told when its result is taken in, as at a vertical
  // blank.
  bool wrote = mc_host_write(kTaSaveName, second.data(), second.size());
  mc_wait_writer_for_tests();
  setrlimit(RLIMIT_NOFILE, &old);  // the log is read back through a file
  EXPECT_TRUE(wrote);
  EXPECT_NE(last_log_line().find("cannot write"), std::string::npos) << last_log_line();
  EXPECT_TRUE(mc_pending());  // the change waits for the next try
  EXPECT_EQ(disk(), saved);
  setrlimit(RLIMIT_NOFILE, &none);
  int32_t fd = open("bu00:" + std::string(kTaSaveName), 0);
  int32_t game_wrote = mc_write(fd, kBuf, 4);
  mc_close(fd);
  setrlimit(RLIMIT_NOFILE, &old);
  EXPECT_EQ(game_wrote, -1);  // the game hears of it too
  EXPECT_EQ(disk(), saved);
  // the card in memory holds the newer save, and the quiet second's write
  // stores it
  std::vector<uint8_t> got;
  mc_host_read(kTaSaveName, got);
  EXPECT_EQ(got[10], 0x22);
  settle();
  EXPECT_FALSE(mc_pending());
  EXPECT_EQ(disk(), image_copy());
  EXPECT_EQ(leftovers(), 0);
}
#endif

// A save of several operations (the old file erased, a new one created and
// written) reaches the file once, when the card has been left alone for a
// second; until then the file holds the old save byte for byte.
TEST_F(Card, ARequestReachesTheFileOnceItHasEnded) {
  start();
  std::vector<uint8_t> first(8192, 0x11);
  ASSERT_TRUE(mc_host_write(kTaSaveName, first.data(), first.size()));
  mc_wait_writer_for_tests();  // the file is written by the card's writer
  const std::vector<uint8_t> old = disk();
  const std::string name = std::string("bu00:") + kTaSaveName;
  ASSERT_TRUE(mc_erase(name));
  EXPECT_EQ(disk(), old);
  for (int i = 0; i < 30; ++i) mc_vblank();  // the game between two operations
  int32_t fd = open(name, 0x10200);
  ASSERT_GE(fd, 0);
  for (uint32_t i = 0; i < 8192; ++i) sb(kBuf + i, 0x22);
  ASSERT_EQ(mc_write(fd, kBuf, 8192), 8192);
  EXPECT_TRUE(mc_pending());
  settle();  // a file still open: the request goes on
  EXPECT_EQ(disk(), old);
  mc_close(fd);
  for (int i = 0; i < 59; ++i) mc_vblank();
  mc_wait_writer_for_tests();
  EXPECT_EQ(disk(), old);
  mc_vblank();
  mc_wait_writer_for_tests();
  EXPECT_FALSE(mc_pending());
  EXPECT_EQ(disk(), image_copy());
  EXPECT_EQ(leftovers(), 0);
  // cut off part-way: a new start finds the last whole save
  ASSERT_TRUE(mc_erase(name));
  const std::vector<uint8_t> second = disk();
  start();
  std::vector<uint8_t> got;
  ASSERT_TRUE(mc_host_read(kTaSaveName, got));
  EXPECT_EQ(got[100], 0x22);
  EXPECT_EQ(disk(), second);
}

// Quitting within the second after a save keeps it; quitting while a file
// of the save is still open keeps the save the file held.
TEST_F(Card, AQuitWritesAFinishedSaveButNotOneUnderWay) {
  start();
  const std::vector<uint8_t> blank = disk();
  const std::string name = std::string("bu00:") + kTaSaveName;
  int32_t fd = open(name, 0x10200);
  ASSERT_GE(fd, 0);
  for (uint32_t i = 0; i < 8192; ++i) sb(kBuf + i, 0x33);
  ASSERT_EQ(mc_write(fd, kBuf, 8192), 8192);
  mc_flush();  // the file is still open: the request goes on
  EXPECT_EQ(disk(), blank);
  EXPECT_TRUE(mc_pending());
  mc_close(fd);
  mc_vblank();
  mc_flush();  // a frame after the close, well inside the quiet second
  EXPECT_FALSE(mc_pending());
  EXPECT_EQ(disk(), image_copy());
  EXPECT_EQ(leftovers(), 0);
}

// The game's save held back until the card is left alone, then flushed
// into a folder that is no longer one: the player is told in the one box,
// which names the card's file, and the save waits for the next try.
TEST_F(Card, AFlushThatCannotWriteTheCardShowsTheBox) {
  start();
  rt_player_files_reset_for_tests();
  const std::string name = std::string("bu00:") + kTaSaveName;
  const int32_t fd = open(name, 0x10200);
  ASSERT_GE(fd, 0);
  for (uint32_t i = 0; i < 8192; ++i) sb(kBuf + i, 0x44);
  ASSERT_EQ(mc_write(fd, kBuf, 8192), 8192);
  mc_close(fd);
  ASSERT_TRUE(mc_pending());
  std::error_code ec;
  fs::remove_all(dir_, ec);
  write_file(dir_, bytes_of("a file where the folder was"));
  ::testing::internal::CaptureStderr();
  mc_flush();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(mc_pending());
  size_t boxes = 0;
  for (size_t at = err.find("error: "); at != std::string::npos; at = err.find("error: ", at + 1)) ++boxes;
  EXPECT_EQ(boxes, 1u) << err;
  EXPECT_NE(err.find("error: Your memory card could not be saved:\n" + path_ + "\n("), std::string::npos) << err;
  fs::remove(dir_, ec);
  fs::create_directories(dir_, ec);
  rt_player_files_reset_for_tests();
}

#ifndef _WIN32
// The temporary cannot be made part-way through a save: that operation
// fails for the game, the card goes back to what the save found, and the
// file is the old save; the next save goes through.
TEST_F(Card, ABlockedWritePartWayFailsTheSaveAndKeepsTheOld) {
  start();
  std::vector<uint8_t> first(8192, 0x11);
  ASSERT_TRUE(mc_host_write(kTaSaveName, first.data(), first.size()));
  mc_wait_writer_for_tests();  // the file is written by the card's writer
  const std::vector<uint8_t> old = disk(), card = image_copy();
  const std::string name = std::string("bu00:") + kTaSaveName;
  ASSERT_TRUE(mc_erase(name));
  int32_t fd = open(name, 0x10200);
  ASSERT_GE(fd, 0);
  for (uint32_t i = 0; i < 8192; ++i) sb(kBuf + i, 0x22);
  rlimit was{};
  getrlimit(RLIMIT_NOFILE, &was);
  rlimit none = was;
  none.rlim_cur = 0;
  setrlimit(RLIMIT_NOFILE, &none);
  const int32_t wrote = mc_write(fd, kBuf, 8192);
  setrlimit(RLIMIT_NOFILE, &was);
  EXPECT_EQ(wrote, -1);
  EXPECT_EQ(image_copy(), card);  // the erase and the create undone
  EXPECT_EQ(mc_write(fd, kBuf, 8192), -1);  // the save's handles are given up with it
  mc_close(fd);
  settle();
  EXPECT_EQ(disk(), old);
  EXPECT_EQ(leftovers(), 0);
  // the next save
  ASSERT_TRUE(mc_erase(name));
  fd = open(name, 0x10200);
  ASSERT_EQ(mc_write(fd, kBuf, 8192), 8192);
  mc_close(fd);
  settle();
  std::vector<uint8_t> got;
  ASSERT_TRUE(mc_host_read(kTaSaveName, got));
  EXPECT_EQ(got[0], 0x22);
  EXPECT_EQ(disk(), image_copy());
}
#endif

TEST_F(Card, APlantedTemporaryLinkDoesNotRedirectTheCard) {
  start();
  const std::string victim = dir_ + "/victim.txt";
  write_file(victim, bytes_of("not the card"));
  std::error_code ec;
  fs::create_symlink(victim, path_ + ".tmp", ec);
  if (ec) GTEST_SKIP() << "no links here";
  std::vector<uint8_t> save(100, 0x5A);
  ASSERT_TRUE(mc_host_write(kTaSaveName, save.data(), save.size()));
  mc_wait_writer_for_tests();  // the file is written by the card's writer
  EXPECT_EQ(read_file(victim), "not the card");
  EXPECT_EQ(disk(), image_copy());
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(path_ + ".tmp")));
  fs::remove(path_ + ".tmp");
}

TEST_F(Card, ASaveKilledPartWayLeavesNoTemporaryPastTheNextStart) {
  start();
  const std::vector<uint8_t> card = disk();
  const std::string killed = path_ + ".0123456789abcdef.tmp";
  write_file(killed, std::vector<uint8_t>(kCardSize / 2, 0x5A));
  // Left by a run before this one; one written since is another copy's save in flight.
  fs::last_write_time(killed, fs::file_time_type::clock::now() - std::chrono::hours(1));
  const std::string in_flight = path_ + ".fedcba9876543210.tmp";
  write_file(in_flight, bytes_of("flight"));
  // Names of other files, which are the player's business.
  const std::string others[] = {path_ + ".tmp", path_ + ".0123456789abcdeg.tmp", path_ + ".0123456789abcde.tmp",
                                path_ + ".0123456789abcdef.tmp.txt", dir_ + "/card2.mcd.0123456789abcdef.tmp",
                                path_ + ".foreign"};
  for (const std::string& other : others) write_file(other, bytes_of("keep"));
  start();
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_EQ(read_file(in_flight), "flight");
  for (const std::string& other : others) EXPECT_EQ(read_file(other), "keep") << other;
  EXPECT_EQ(disk(), card);
  EXPECT_EQ(image_copy(), card);
}

TEST_F(Card, UnreadableCardIsNeverTouched) {
  // a card file that exists but cannot be read
  fs::create_directories(path_);
  write_file(path_ + "/inside", bytes_of("keep"));
  start();
  EXPECT_FALSE(mc_saving());
  EXPECT_TRUE(mc_present(0));
  EXPECT_GE(open("bu00:NEW", 0x200), 2);  // the card works, in memory
  EXPECT_FALSE(mc_host_write(kTaSaveName, nullptr, 0));
  EXPECT_FALSE(mc_format());
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_EQ(read_file(path_ + "/inside"), "keep");
  EXPECT_EQ(leftovers(), 0);
  EXPECT_NE(read_file("tarecomp.log").find("not saved"), std::string::npos);
}

TEST_F(Card, ForeignFileIsKeptAside) {
  std::vector<uint8_t> big(kCardSize + 1, 0);
  big[0] = 'M';
  big[1] = 'C';
  const std::vector<uint8_t> cases[] = {
      bytes_of("hello"), std::vector<uint8_t>(kCardSize, 'x'), big, {}};
  int n = 0;
  for (const std::vector<uint8_t>& foreign : cases) {
    SCOPED_TRACE(n++);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    write_file(path_, foreign);
    start();
    EXPECT_EQ(disk(), foreign);  // nothing is written until the card changes
    EXPECT_EQ(frame(0)[0], 'M');
    ASSERT_TRUE(mc_host_write("FIRST", nullptr, 0));
    EXPECT_EQ(bytes_of(read_file(path_ + ".foreign")), foreign);
    mc_wait_writer_for_tests();
    EXPECT_EQ(disk(), image_copy());
  }
  // an earlier one kept aside is not replaced
  write_file(path_, bytes_of("again"));
  start();
  ASSERT_TRUE(mc_host_write("FIRST", nullptr, 0));
  EXPECT_EQ(bytes_of(read_file(path_ + ".foreign")), cases[3]);
  EXPECT_EQ(read_file(path_ + ".foreign1"), "again");
}

TEST_F(Card, SaveThatDoesNotFitKeepsTheOld) {
  start();
  std::vector<uint8_t> old(2 * 8192, 0x5A), other(13 * 8192, 0x0F), bigger(3 * 8192, 0xA5);
  ASSERT_TRUE(mc_host_write(kTaSaveName, old.data(), old.size()));
  ASSERT_TRUE(mc_host_write("OTHER", other.data(), other.size()));
  mc_wait_writer_for_tests();  // the file is written by the card's writer
  std::vector<uint8_t> was = image_copy(), on_disk = disk();
  EXPECT_FALSE(mc_host_write(kTaSaveName, bigger.data(), bigger.size()));
  EXPECT_NE(last_log_line().find("no room"), std::string::npos);
  EXPECT_EQ(image_copy(), was);
  EXPECT_EQ(disk(), on_disk);
  std::vector<uint8_t> got;
  ASSERT_TRUE(mc_host_read(kTaSaveName, got));
  EXPECT_EQ(got, old);
  // a smaller save fits in what the old one frees
  ASSERT_TRUE(mc_host_write(kTaSaveName, old.data(), 100));
  ASSERT_TRUE(mc_host_read(kTaSaveName, got));
  EXPECT_EQ(got.size(), 8192u);
}

}  // namespace

// --- a damaged directory never costs another game its save -------------------

TEST_F(Card, DamagedChainFailsAndLeavesOtherFilesAlone) {
  // Another game's save in blocks 1-2 and ours in block 3, then our block's
  // link bent: into the other save, onto itself, onto a free block, off the card.
  struct Damage {
    const char* what;
    uint32_t link;  // the next block's number - 1
  };
  const Damage cases[] = {{"into the other save", 1}, {"onto itself", 2}, {"onto a free block", 5},
                          {"off the card", 0x20}};
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    fs::remove(path_);
    start();
    int32_t other = open("bu00:BASLUS-00001GAME", 0x00020200);
    for (uint32_t i = 0; i < 2 * 8192; ++i) sb(kBuf + i, uint8_t(i * 3 + 1));
    ASSERT_EQ(mc_write(other, kBuf, 2 * 8192), 2 * 8192);
    mc_close(other);
    mc_close(open(std::string("bu00:") + kTaSaveName, 0x200));
    ASSERT_EQ(u32(frame(3)), 0x51u);
    std::vector<uint8_t> card = image_copy();
    uint8_t* ours = &card[3 * 128];
    ours[8] = uint8_t(d.link);
    ours[9] = uint8_t(d.link >> 8);
    ours[127] = xor_of(ours);
    write_file(path_, card);
    start();
    ASSERT_EQ(image_copy(), card);

    std::vector<uint8_t> save(2 * 8192, 0xEE), got;
    EXPECT_LT(open(std::string("bu00:") + kTaSaveName, 0), 0);  // the game's save
    EXPECT_FALSE(mc_host_write(kTaSaveName, save.data(), save.size()));  // the autosave
    EXPECT_FALSE(mc_host_read(kTaSaveName, got));
    EXPECT_FALSE(mc_erase(std::string("bu00:") + kTaSaveName));
    EXPECT_NE(last_log_line().find("damaged"), std::string::npos) << last_log_line();
    // Not a frame of the card changed, the other save's least of all.
    EXPECT_EQ(image_copy(), card);
    for (uint32_t i = 0; i < 2 * 8192; ++i) ASSERT_EQ(mc_image()[8192 + i], uint8_t(i * 3 + 1)) << i;
    EXPECT_EQ(disk(), card);
  }
}

TEST_F(Card, HandleRefusedOnceItsBlocksAreAnotherFiles) {
  // Opened, then erased, and the block taken by a new file: a write through
  // the old handle would land in the new file.
  start();
  int32_t fd = open("bu00:FIRST", 0x200);
  ASSERT_GE(fd, 2);
  ASSERT_TRUE(mc_erase("bu00:FIRST"));
  mc_close(open("bu00:SECOND", 0x200));
  ASSERT_EQ(u32(frame(1)), 0x51u);
  std::vector<uint8_t> was = image_copy();
  for (uint32_t i = 0; i < 100; ++i) sb(kBuf + i, 0x77);
  EXPECT_LT(mc_write(fd, kBuf, 100), 0);
  EXPECT_LT(mc_read(fd, kBuf, 100), 0);
  EXPECT_EQ(image_copy(), was);
}

// --- the second's write off the game's thread ---------------------------------

namespace {

// A disk the test drives: each write is counted, held until the test lets
// it go (when asked to hold), and failed (the temporary not made) while
// fails_left counts down.
struct Disk {
  std::mutex m;
  std::condition_variable cv;
  bool hold = false, entered = false, open = false, held_too_long = false;
  int writes = 0, fails_left = 0;
};
Disk* disk_now = nullptr;

ReplaceResult driven_replace(const std::string& path, const void* data, size_t size) {
  Disk& d = *disk_now;
  {
    std::unique_lock<std::mutex> lock(d.m);
    ++d.writes;
    d.entered = true;
    d.cv.notify_all();
    // Let go after a while anyway: a game thread that waited would otherwise
    // never come back; the test then sees it.
    if (d.hold && !d.cv.wait_for(lock, std::chrono::seconds(5), [&] { return d.open; })) d.held_too_long = true;
    if (d.fails_left > 0) {
      --d.fails_left;
      ReplaceResult r;
      r.step = ReplaceStep::kOpen;
      r.why = "No space left on device";
      r.temp = path + ".0123456789abcdef.tmp";
      return r;
    }
  }
  return file_replace(path, data, size);
}

class CardWriterOff : public Card {
 protected:
  void SetUp() override {
    Card::SetUp();
    disk_now = &disk_;
  }
  void TearDown() override {
    let_go();
    mc_wait_writer_for_tests();
    mc_replace_for_tests(nullptr);
    disk_now = nullptr;
    Card::TearDown();
  }
  // A save of the game's, its file closed: the card waits for its quiet second.
  void game_saves(uint8_t fill) {
    const int32_t fd = open(std::string("bu00:") + kTaSaveName, find_file_flags_);
    ASSERT_GE(fd, 0);
    find_file_flags_ = 0;
    for (uint32_t i = 0; i < 8192; ++i) sb(kBuf + i, fill);
    ASSERT_EQ(mc_write(fd, kBuf, 8192), 8192);
    mc_close(fd);
    ASSERT_TRUE(mc_pending());
  }
  void quiet_second() {
    for (int i = 0; i < 60; ++i) mc_vblank();
  }
  void wait_entered() {
    std::unique_lock<std::mutex> lock(disk_.m);
    disk_.cv.wait_for(lock, std::chrono::seconds(10), [&] { return disk_.entered; });
  }
  void let_go() {
    std::lock_guard<std::mutex> lock(disk_.m);
    disk_.open = true;
    disk_.cv.notify_all();
  }
  int writes() {
    std::lock_guard<std::mutex> lock(disk_.m);
    return disk_.writes;
  }
  Disk disk_;
  uint32_t find_file_flags_ = 0x10200;  // the first save creates the file
};

// The quiet second's write is handed over: the vertical blank comes back at
// once while the disk holds the write, and the card still says the change is
// waiting; the file and the card agree once the write has ended.
TEST_F(CardWriterOff, TheVblankDoesNotWaitForASlowDisk) {
  start();
  game_saves(0x55);
  const std::vector<uint8_t> old = disk();
  disk_.hold = true;
  mc_replace_for_tests(driven_replace);
  quiet_second();
  wait_entered();
  for (int i = 0; i < 120; ++i) mc_vblank();  // two more seconds of frames meanwhile
  {
    std::lock_guard<std::mutex> lock(disk_.m);
    EXPECT_FALSE(disk_.held_too_long);  // the frames never waited for the disk
  }
  EXPECT_EQ(writes(), 1);
  EXPECT_TRUE(mc_pending());
  EXPECT_EQ(disk(), old);
  let_go();
  mc_wait_writer_for_tests();
  EXPECT_FALSE(mc_pending());
  EXPECT_EQ(disk(), image_copy());
  EXPECT_EQ(writes(), 1);
  EXPECT_EQ(leftovers(), 0);
}

// The autosave's whole-file write, which comes mid-race, changes the card at
// once and hands the file over: it returns while the disk holds the write,
// the file keeps the old save meanwhile, and ends as the card once let go.
TEST_F(CardWriterOff, TheAutosaveDoesNotWaitForASlowDisk) {
  start();
  std::vector<uint8_t> first(100, 0x31), second(100, 0x32);
  ASSERT_TRUE(mc_host_write(kTaSaveName, first.data(), first.size()));
  mc_wait_writer_for_tests();
  const std::vector<uint8_t> old = disk();
  disk_.hold = true;
  mc_replace_for_tests(driven_replace);
  EXPECT_TRUE(mc_host_write(kTaSaveName, second.data(), second.size()));
  wait_entered();
  {
    std::lock_guard<std::mutex> lock(disk_.m);
    EXPECT_FALSE(disk_.held_too_long);  // the write came back before the disk let go
  }
  std::vector<uint8_t> got;
  ASSERT_TRUE(mc_host_read(kTaSaveName, got));
  EXPECT_EQ(got[10], 0x32);  // the card holds the new save already
  EXPECT_TRUE(mc_pending());
  EXPECT_EQ(disk(), old);
  for (int i = 0; i < 30; ++i) mc_vblank();  // frames go on meanwhile
  let_go();
  mc_wait_writer_for_tests();
  EXPECT_FALSE(mc_pending());
  EXPECT_EQ(disk(), image_copy());
  EXPECT_EQ(writes(), 1);
  EXPECT_EQ(leftovers(), 0);
}

// Autosaves that come while an earlier write is still on a slow disk do not
// wait for it either: the writer takes the newest after the one under way
// (a newer one replacing one still queued), and the file ends as the latest
// save, whole. An earlier write the disk refused is logged, but the player
// is not told of it when the latest one then reaches the file.
TEST_F(CardWriterOff, AutosavesBehindAWriteOnASlowDiskDoNotWaitAndTheLatestEndsOnTheFile) {
  struct Case {
    int later;         // autosaves while the first is on the disk
    bool first_fails;  // the disk refuses the first
  } cases[] = {{1, false}, {3, false}, {1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.later) + (c.first_fails ? " first fails" : ""));
    Disk slow;
    disk_now = &slow;
    rt_player_files_reset_for_tests();
    start();
    std::vector<uint8_t> save(100, 0x30);
    ASSERT_TRUE(mc_host_write(kTaSaveName, save.data(), save.size()));
    mc_wait_writer_for_tests();
    const std::vector<uint8_t> old = disk();
    {
      std::lock_guard<std::mutex> lock(slow.m);
      slow.hold = true;
      slow.fails_left = c.first_fails ? 1 : 0;
    }
    mc_replace_for_tests(driven_replace);
    save.assign(100, 0x31);
    ASSERT_TRUE(mc_host_write(kTaSaveName, save.data(), save.size()));
    {
      std::unique_lock<std::mutex> lock(slow.m);
      slow.cv.wait_for(lock, std::chrono::seconds(10), [&] { return slow.entered; });
    }
    ::testing::internal::CaptureStderr();
    for (int k = 0; k < c.later; ++k) {
      save.assign(100, uint8_t(0x32 + k));
      EXPECT_TRUE(mc_host_write(kTaSaveName, save.data(), save.size()));
      for (int i = 0; i < 10; ++i) mc_vblank();  // frames go on between them
    }
    {
      std::lock_guard<std::mutex> lock(slow.m);
      EXPECT_FALSE(slow.held_too_long);  // no autosave waited for the disk
      EXPECT_EQ(slow.writes, 1);
    }
    std::vector<uint8_t> got;
    ASSERT_TRUE(mc_host_read(kTaSaveName, got));
    EXPECT_EQ(got[10], uint8_t(0x32 + c.later - 1));  // the card holds the latest already
    EXPECT_TRUE(mc_pending());
    EXPECT_EQ(disk(), old);
    const std::vector<uint8_t> latest = image_copy();
    {
      std::lock_guard<std::mutex> lock(slow.m);
      slow.open = true;
      slow.cv.notify_all();
    }
    mc_wait_writer_for_tests();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(slow.writes, 2);  // the one under way and the latest; none between
    EXPECT_FALSE(mc_pending());
    EXPECT_EQ(disk(), latest);
    EXPECT_EQ(leftovers(), 0);
    if (c.first_fails)
      EXPECT_EQ(last_log_line(), "memory card: cannot write " + path_ + ".0123456789abcdef.tmp: No space left on device");
    EXPECT_EQ(err.find("could not be saved"), std::string::npos) << err;
    mc_replace_for_tests(nullptr);
    disk_now = &disk_;
  }
  rt_player_files_reset_for_tests();
}

// A write the disk refuses is said on the game's thread as before (the log
// line, the player's box once) and tried again after the next quiet second;
// the file holds the old save until a write goes through.
TEST_F(CardWriterOff, AFailedWriteIsToldAndTriedAgain) {
  start();
  rt_player_files_reset_for_tests();
  game_saves(0x66);
  const std::vector<uint8_t> old = disk();
  disk_.fails_left = 2;
  mc_replace_for_tests(driven_replace);
  ::testing::internal::CaptureStderr();
  quiet_second();
  mc_wait_writer_for_tests();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(last_log_line(), "memory card: cannot write " + path_ + ".0123456789abcdef.tmp: No space left on device");
  EXPECT_NE(err.find("error: Your memory card could not be saved:\n" + path_ + "\n("), std::string::npos) << err;
  EXPECT_TRUE(mc_pending());
  EXPECT_EQ(disk(), old);
  EXPECT_EQ(writes(), 1);
  for (int i = 0; i < 59; ++i) mc_vblank();
  mc_wait_writer_for_tests();
  EXPECT_EQ(writes(), 1);  // not before the card has been quiet a second again
  mc_vblank();
  mc_wait_writer_for_tests();
  EXPECT_EQ(writes(), 2);
  EXPECT_TRUE(mc_pending());
  quiet_second();
  mc_wait_writer_for_tests();
  EXPECT_EQ(writes(), 3);
  EXPECT_FALSE(mc_pending());
  EXPECT_EQ(disk(), image_copy());
  std::vector<uint8_t> got;
  ASSERT_TRUE(mc_host_read(kTaSaveName, got));
  EXPECT_EQ(got[100], 0x66);
  EXPECT_EQ(leftovers(), 0);
  rt_player_files_reset_for_tests();
}

// A quit (the flush) and a new start of the card (a power cycle) wait for the
// write under way: the quit's file is the latest save, written once, and the
// new start reads it, not the file the write was about to replace.
TEST_F(CardWriterOff, FlushAndRestartWaitForTheWriter) {
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "restart" : "flush");
    Disk fresh_disk;
    disk_now = &fresh_disk;
    start();
    find_file_flags_ = restart ? 0 : 0x10200;
    game_saves(restart ? 0x78 : 0x77);
    const std::vector<uint8_t> latest = image_copy();
    {
      std::lock_guard<std::mutex> lock(fresh_disk.m);
      fresh_disk.hold = true;
    }
    mc_replace_for_tests(driven_replace);
    quiet_second();
    {
      std::unique_lock<std::mutex> lock(fresh_disk.m);
      fresh_disk.cv.wait_for(lock, std::chrono::seconds(10), [&] { return fresh_disk.entered; });
    }
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      std::lock_guard<std::mutex> lock(fresh_disk.m);
      fresh_disk.open = true;
      fresh_disk.cv.notify_all();
    });
    if (restart)
      start();
    else
      mc_flush();
    release.join();
    EXPECT_EQ(fresh_disk.writes, 1);
    EXPECT_FALSE(fresh_disk.held_too_long);
    EXPECT_FALSE(mc_pending());
    EXPECT_EQ(disk(), latest);
    EXPECT_EQ(image_copy(), latest);
    EXPECT_EQ(leftovers(), 0);
    mc_replace_for_tests(nullptr);
    disk_now = &disk_;
  }
}

}  // namespace
