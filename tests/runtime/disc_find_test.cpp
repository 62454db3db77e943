// The disc-image search: where it looks, what it prefers, what it skips.
#include "disc_test_kit.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/log.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using fixture::Bytes;

namespace {

// Each case runs in an empty folder of its own as the current folder, which
// is the search's only root: where the build folder lies does not matter.
class FindDisc : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::current_path();
    fs::path dir = home / ("find-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::current_path(dir);
    boot = boot_exe();
  }
  // A line logged in the case's folder opened the log there: closed, the
  // next line opens it in the program's folder again, where later tests
  // read it.
  void TearDown() override {
    fs::current_path(home);
    rt_log_close();
  }
  std::string image(const std::string& dir, const std::string& name, bool good = true) {
    return write_cue_image(dir, name, good ? &boot : nullptr);
  }
  static std::string name_of(const std::string& found) { return fs::path(found).filename().string(); }
  fs::path home;
  Bytes boot;
};

TEST_F(FindDisc, NamedImageInASubfolderComesBeforeAnotherNameAtTheRoot) {
  image(".", "mydump");
  image("Games", "Torvi Ancala (USA)");
  EXPECT_EQ(name_of(find_disc({"."})), "Torvi Ancala (USA).cue");
}

TEST_F(FindDisc, CatalogueNumberInCapitalsIsPreferred) {
  image(".", "aaa");
  image(".", "KVUS-70813");
  EXPECT_EQ(name_of(find_disc({"."})), "KVUS-70813.cue");
}

TEST_F(FindDisc, EverySpellingOfTheTitleIsPreferred) {
  for (const char* n : {"torvi_ancala", "TorviAncala", "Torvi Ancala"}) {
    fs::remove_all("s");
    image(".", "aaa");
    image("s", n);
    EXPECT_EQ(name_of(find_disc({"."})), std::string(n) + ".cue") << n;
  }
}

TEST_F(FindDisc, OtherDiscsAndBrokenSheetsAreSkipped) {
  image(".", "Torvi Ancala broken", false);  // preferred, but no boot file
  fs::remove("Torvi Ancala broken.bin");     // and its track is gone
  image(".", "Torvi Ancala demo", false);     // preferred, another disc
  image("sub", "zzz");                        // the right disc under another name
  EXPECT_EQ(name_of(find_disc({"."})), "zzz.cue");
}

TEST_F(FindDisc, AnImageTheStartWouldRefuseDoesNotHideAGoodOne) {
  // Both hold the boot file; the preferred one's names an entry with no
  // translation, so the start would refuse it. The boot program's table in
  // place, as the start has it.
  BootModule module;
  Bytes bad = boot_exe(0x80017000);
  write_cue_image(".", "Torvi Ancala (USA) bad dump", &bad);
  image("sub", "zzz");
  ASSERT_NE(disc_boot_problem("Torvi Ancala (USA) bad dump.cue"), nullptr);
  const char* good_problem = disc_boot_problem((fs::path("sub") / "zzz.cue").string());
  ASSERT_EQ(good_problem, nullptr) << good_problem;
  EXPECT_EQ(name_of(find_disc({"."})), "zzz.cue");
  EXPECT_NE(last_log_line().find("disc search: chose "), std::string::npos) << last_log_line();
  EXPECT_NE(last_log_line().find("zzz.cue"), std::string::npos) << last_log_line();

  // Alone, it is still the one found, and its refusal what the player meets.
  fs::remove_all("sub");
  EXPECT_EQ(name_of(find_disc({"."})), "Torvi Ancala (USA) bad dump.cue");
  EXPECT_NE(last_log_line().find("though it would be refused"), std::string::npos) << last_log_line();
}

TEST_F(FindDisc, BinFilesAreNeverCandidates) {
  image(".", "game");
  fs::remove("game.cue");
  EXPECT_EQ(find_disc({"."}), "");
}

TEST_F(FindDisc, TwoLevelsDeepIsNotSearched) {
  image("a/b", "Torvi Ancala");
  EXPECT_EQ(find_disc({"."}), "");
  image("a", "found");
  EXPECT_EQ(name_of(find_disc({"."})), "found.cue");
}

TEST_F(FindDisc, ChdImagesAreCandidates) {
  std::vector<fixture::ChdTrack> t = {
      {false, fixture::iso_image({{"KVUS_708.13;1", boot}})}};
  fs::create_directories("img");
  fixture::write_file("img/game.CHD", fixture::chd_zstd(t));
  EXPECT_EQ(name_of(find_disc({"."})), "game.CHD");
}

TEST_F(FindDisc, NothingAcceptableGivesAnEmptyPath) {
  image(".", "other", false);
  fixture::write_file("notes.txt", Bytes(10, 'x'));
  EXPECT_EQ(find_disc({"."}), "");
}

TEST_F(FindDisc, EveryRootIsSearchedWithItsSubfolders) {
  image("one/sub", "aaa", false);
  image("two/sub", "found");
  EXPECT_EQ(find_disc({"nowhere", "one", "two"}), (fs::path("two") / "sub" / "found.cue").string());
  EXPECT_EQ(find_disc({"one"}), "");
}

TEST(DiscSearchRoots, StartingFolderFirstThenTheProgramsFolderAndTwoAbove) {
  std::vector<std::string> roots = disc_search_roots("/where/it/started");
  ASSERT_EQ(roots.size(), 4u);
  EXPECT_EQ(roots[0], "/where/it/started");
  EXPECT_EQ(fs::path(roots[2]), fs::path(roots[1]).parent_path());
  EXPECT_EQ(fs::path(roots[3]), fs::path(roots[2]).parent_path());
  EXPECT_TRUE(fs::is_directory(roots[1]));
  EXPECT_EQ(disc_search_roots("")[0], ".");
}

}  // namespace
