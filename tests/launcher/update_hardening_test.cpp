// The updater against an unlucky player and a hostile package or settings
// file: a stop between the moves of an update and the next start, put-backs
// that fail, the player's files and names Windows folds, addresses with dot
// segments, another update source, tags the settings file cannot hold, and
// the size of a release answer.
#include "launcher/update_env.h"
#include "launcher/jsonlite.h"
#include "tests/launcher/launcher_kit.h"
#include "tests/launcher/update_kit.h"
#include "tests/kit/peak_memory.h"

#include "settings/config.h"
#include "launcher/launcher.h"
#include "runtime/utf8_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace update_kit;

namespace {

// The refused entry's name follows this text exactly as the package spells it.
const std::string kNotAllowed = "The downloaded update has a file name that is not allowed: ";


// A game folder with the player's files and the program's, and a package
// that replaces some, adds some in new folders and brings a new program.
struct Game {
  // The package lies in a folder of its own, so it never shows up in a snapshot of the game
  // folder. The order of the members matters: the program's path is built from the game folder,
  // and the faulty files from that path.
  TempFolder game, temp;
  // The name is appended without a separator, so wide() has to end in one.
  std::wstring program = game.wide() + L"tarecomp.exe";
  UpdateEnv env;
  // Held by pointer so that a restart can swap in a new object, free of the stops and failures set
  // on the last one.
  std::unique_ptr<FaultyFiles> files = std::make_unique<FaultyFiles>(program);
  // The program is the first entry here yet the last to be moved into place. That order makes its
  // arrival the point at which an update counts as done.
  std::string zip = make_zip({{"pkg/tarecomp.exe", "new program"},
                              {"pkg/data/x.txt", "new x"},
                              {"pkg/new/deep/n.txt", "n"},
                              {"pkg/readme.txt", "new readme"},
                              {"pkg/data/y.txt", "new y"}});
  // Of the package's files, y.txt and n.txt have no counterpart here and are additions; the other
  // three replace something. The settings file and the memory card are not in the package and have
  // to come through untouched.
  Game() {
    env.make_hash = sha256_ours;
    env.files = files.get();
    write_file(game.path / "tarecomp.exe", "old program");
    write_file(game.path / "data" / "x.txt", "old x");
    write_file(game.path / "readme.txt", "old readme");
    write_file(game.path / "tarecomp.ini", "[game]\n");
    write_file(game.path / "saves" / "card1.mcd", "card");
  }
  bool apply(std::string& error) {
    write_file(temp.path / "u.zip", zip);
    // The expected hash is taken from the package itself, so the hash check passes and a refusal
    // comes from the package's contents or from a failing move.
    return update_apply_zip(env, temp.wide() + L"u.zip", sha256_hex(zip), [](uint64_t, uint64_t) {}, error);
  }
  // The machine starts again: fresh files, and the start's clean-up.
  void restart() {
    // The old object is destroyed by this assignment and env.files points at nothing until the
    // next line, so the two belong together and must come before the clean-up.
    files = std::make_unique<FaultyFiles>(program);
    env.files = files.get();
    update_cleanup(env);
  }
};

// Gives the folder as an undisturbed update and the start after it leave it. It works in a Game of
// its own and serves as the yardstick for the interrupted runs.
std::map<std::string, std::string> wholly_new() {
  Game g;
  std::string error;
  EXPECT_TRUE(g.apply(error)) << error;
  g.restart();
  return snapshot(g.game.path);
}

TEST(UpdateStop, AStopAtEachMoveEndsWhollyOldOrWhollyNewAtTheNextStart) {
  const std::map<std::string, std::string> after = wholly_new();
  // The yardstick is checked first; if the update had changed nothing, the comparisons below would
  // prove nothing.
  ASSERT_EQ(after.at("tarecomp.exe"), "new program");
  ASSERT_EQ(after.at("data/y.txt"), "new y");
  EXPECT_FALSE(after.count(".update-old"));
  // Moves: x aside, x in, n in, readme aside, readme in, y in, program
  // aside, program in: a stop after each number of them.
  int olds = 0, news = 0;
  // Eight moves give nine places to stop, from 0, before anything has moved, to 8, after the last
  // one.
  for (int stop = 0; stop <= 8; ++stop) {
    Game g;
    const auto before = snapshot(g.game.path);
    g.files->stop_after_move = stop;
    std::string error;
    // The result is ignored on purpose: a machine that stops reports nothing, and what counts is
    // the folder the next start finds.
    g.apply(error);
    // The journal is asserted only strictly between the first and the last move. With 0 or 8
    // nothing is claimed about it.
    if (stop > 0 && stop < 8) {
      // Until the next start the replaced files and the journal stay.
      EXPECT_TRUE(fs::exists(g.game.path / ".update-old" / "journal")) << stop;
    }
    if (stop >= 1) {
      // The first move sets x.txt aside, so from then on, up to and including stop 8, its old text
      // has to be found here.
      EXPECT_EQ(read_file(g.game.path / ".update-old" / "files" / "data" / "x.txt"), "old x") << stop;
    }
    g.restart();
    auto now = snapshot(g.game.path);
    // The folder must match one of two whole states. After stop 2, for example, the new x.txt is
    // in place, and the restart has to bring the old one back to equal `before`; a mixture equals
    // neither and fails in the other branch.
    if (now == before) {
      ++olds;
    } else {
      EXPECT_EQ(now, after) << "stop after move " << stop;
      ++news;
    }
  }
  // These are the stops 0 to 7. At 7 the old program is already set aside but the new one is not
  // in place, so that one goes back as well.
  EXPECT_EQ(olds, 8);  // every stop before the program is in place goes back
  EXPECT_EQ(news, 1);  // the stop after the last move is finished
}

TEST(UpdateStop, ATornJournalMeansNothingMoved) {
  Game g;
  auto before = snapshot(g.game.path);
  // The closing "end" line is missing. Such a journal was cut off while being written, before the
  // first move, so its record is not acted on.
  write_file(g.game.path / ".update-old" / "journal", "TA update journal 1\nR data\\x.txt\n");
  write_file(g.game.path / ".update-new" / "data" / "x.txt", "staged");
  g.restart();
  // The snapshot was taken before the journal and the staged file were written, so equality also
  // means that both have been cleared away.
  EXPECT_EQ(snapshot(g.game.path), before);
}

TEST(UpdateStop, AJournalNamingPathsOutsideTheFolderIsNotFollowed) {
  Game g;
  write_file(g.temp.path / "outside.txt", "outside");
  auto before = snapshot(g.game.path);
  // This journal has its closing line and is complete, so the path in its record is the only thing
  // that rules it out.
  write_file(g.game.path / ".update-old" / "journal", "TA update journal 1\nN ..\\outside.txt\nend\n");
  g.restart();
  EXPECT_EQ(snapshot(g.game.path), before);
  EXPECT_EQ(read_file(g.temp.path / "outside.txt"), "outside");
}

TEST(UpdatePutBack, ASecondFailureKeepsTheOriginalsUnderAFreshNamedFolder) {
  Game g;
  // An earlier failure's copies, which must not be overwritten or named.
  write_file(g.game.path / ".update-kept" / "files" / "readme.txt", "earlier");
  // Moves: 1 x aside, 2 x in, 3 n in, 4 readme aside, 5 readme in (fails);
  // the put-back: 6 readme back (fails), 7 x back.
  g.files->fail_moves = {5, 6};
  std::string error;
  EXPECT_FALSE(g.apply(error));
  // The plain name is taken by the earlier failure, so the copies go to the next free one, with
  // -2. The message is UTF-8, hence the conversion.
  const std::string kept = wide_to_utf8(g.game.wide() + L".update-kept-2");
  EXPECT_EQ(error, "Could not replace readme.txt (32). Some files could not be put back; the old ones are in the folder " +
                       kept + ". Close anything using the game's folder and try again.");
  // Looking up a missing name with [] yields an empty text, so an absent file fails its comparison
  // instead of throwing.
  auto now = snapshot(g.game.path);
  EXPECT_EQ(now[".update-kept/files/readme.txt"], "earlier");
  EXPECT_EQ(now[".update-kept-2/files/readme.txt"], "old readme");
  // The put-back carries on after its first failure: readme.txt stays behind in the kept folder,
  // and x.txt still returns.
  EXPECT_EQ(now["data/x.txt"], "old x");
  EXPECT_EQ(now["tarecomp.exe"], "old program");
  // n.txt had been moved in by the third move and replaced nothing, so putting back means removing
  // it.
  EXPECT_FALSE(now.count("new/deep/n.txt"));
  EXPECT_FALSE(now.count(".update-old"));
  EXPECT_FALSE(now.count(".update-new"));
}

TEST(UpdatePutBack, AFailedRollBackAtTheNextStartKeepsTheOriginals) {
  Game g;
  g.files->stop_after_move = 4;  // x and readme set aside, only x replaced
  std::string error;
  g.apply(error);
  write_file(g.game.path / ".update-kept" / "x", "earlier");
  // restart() is not used here because it would run the clean-up at once, and the failure has to
  // be set on the new object before that.
  g.files = std::make_unique<FaultyFiles>(g.program);
  g.env.files = g.files.get();
  // The roll-back undoes the moves in reverse, so readme.txt, set aside last, is its first
  // put-back.
  g.files->fail_moves = {1};  // the first put-back (readme) fails
  update_cleanup(g.env);
  auto now = snapshot(g.game.path);
  EXPECT_EQ(now[".update-kept/x"], "earlier");
  EXPECT_EQ(now[".update-kept-2/files/readme.txt"], "old readme");
  // One failed put-back does not end the roll-back; x.txt is still restored after it.
  EXPECT_EQ(now["data/x.txt"], "old x");
  EXPECT_FALSE(now.count(".update-old"));
}

TEST(UpdatePackage, PlayersFilesRefuseTheWholePackage) {
  // The rule goes by name and not by what exists: Game has no mods or hd folder, and those names
  // are refused all the same. Letter case makes no difference, depth below a player's folder makes
  // none either, and the bare folder names count too.
  const char* names[] = {"tarecomp.ini",      "TAREcomp.INI",      "tarecomp.ini.tmp", "saves/card1.mcd", "saves/x",
                         "Saves/deep/x",      "screenshots/a.bmp", "cache/news_general.json", "tarecomp.log",
                         "prepare.log",       "tarecomp.log.1",    "tarecomp.ini.0123456789abcdef.tmp", "mods/pack.zip",
                         "saves",             "Screenshots",       "cache",             "mods",
                         "hd/title.png",      "HD/texts/news.txt", "hd"};
  for (const char* name : names) {
    Game g;
    // The refused entry comes last, after two good ones, so the unchanged snapshot shows that all
    // names are checked before anything is moved.
    g.zip = make_zip({{"tarecomp.exe", "new program"}, {"data/x.txt", "new x"}, {name, "planted"}});
    auto before = snapshot(g.game.path);
    std::string error;
    EXPECT_FALSE(g.apply(error)) << name;
    EXPECT_EQ(error, std::string("The downloaded update would replace a file of the player's (") + name +
                         "), so it was not installed.");
    EXPECT_EQ(snapshot(g.game.path), before) << name;
  }
  // Names that only look alike are the package's own.
  Game g;
  // The player's folders are protected at the top level only, so data/saves/x is allowed, and only
  // by their whole name, so savesx is too. Of the numbered logs, .1 is the player's and .2 is not.
  g.zip = make_zip({{"tarecomp.exe", "p"},
                    {"data/saves/x", "1"},
                    {"savesx", "2"},
                    {"tarecomp.log.txt", "3"},
                    {"tarecomp.ini.default", "4"},
                    {"tarecomp.log.2", "5"},
                    {"data/hd/x.png", "6"},
                    {"hdx.txt", "7"}});
  std::string error;
  EXPECT_TRUE(g.apply(error)) << error;
}

// A bare name (no closing "/") where the game folder has a folder: a file of
// that name would set the folder aside, and the next start's clean-up would
// delete it with the memory card in it.
TEST(UpdatePackage, NoPackageReplacesAFolder) {
  // Each entry is a name without a closing slash. Those from bare_folder are to be read as
  // folders, the plain ones as files.
  struct Case {
    ZipFile entry;
    std::string error;  // empty: the entry is taken as a folder and the update goes in
  } cases[] = {
      {{"saves", ""}, "The downloaded update would replace a file of the player's (saves), so it was not installed."},
      {{"data", "x"}, "The downloaded update would replace a folder with a file (data), so it was not installed."},
      {{"DATA", ""}, "The downloaded update would replace a folder with a file (DATA), so it was not installed."},
      {bare_folder("saves"), ""},
      {bare_folder("saves", 3), ""},
      {bare_folder("data"), ""},
  };
  for (const Case& c : cases) {
    Game g;
    // Names are compared without regard to letter case, so that DATA meets the existing data
    // folder.
    g.files->fold_names = true;
    // The entry under test lies between two good ones, so readme.txt shows afterwards whether the
    // whole package went in or none of it.
    g.zip = make_zip({{"tarecomp.exe", "new program"}, c.entry, {"readme.txt", "new readme"}});
    auto before = snapshot(g.game.path);
    std::string error;
    EXPECT_EQ(g.apply(error), c.error.empty()) << c.entry.name << ": " << error;
    EXPECT_EQ(error, c.error);
    if (!c.error.empty()) {
      EXPECT_EQ(snapshot(g.game.path), before) << c.entry.name;
    }
    // The restart runs after a refusal as well, because the clean-up is the step that would delete
    // a folder wrongly set aside.
    g.restart();
    EXPECT_EQ(read_file(g.game.path / "saves" / "card1.mcd"), "card") << c.entry.name;
    EXPECT_EQ(read_file(g.game.path / "data" / "x.txt"), "old x") << c.entry.name;
    EXPECT_EQ(read_file(g.game.path / "readme.txt"), c.error.empty() ? "new readme" : "old readme") << c.entry.name;
  }
}

TEST(UpdatePackage, ShortNamesAreRefused) {
  // A tilde followed by a digit is how Windows writes its short names: TARECO~1.INI can open
  // tarecomp.ini, which a comparison of long names would not notice. The last name has the pair in
  // the middle, so its place does not matter.
  for (const char* name : {"TARECO~1.INI", "SCREEN~1/shot.bmp", "data/X~2", "Sa~9es/card1.mcd"}) {
    Game g;
    g.zip = make_zip({{"tarecomp.exe", "new program"}, {name, "planted"}});
    auto before = snapshot(g.game.path);
    std::string error;
    EXPECT_FALSE(g.apply(error)) << name;
    EXPECT_EQ(error, kNotAllowed + name);
    EXPECT_EQ(snapshot(g.game.path), before) << name;
  }
  Game g;
  // In the first two names no digit follows the tilde, so the refusal has to name the third.
  g.zip = make_zip({{"tarecomp.exe", "new program"}, {"a~b.txt", "1"}, {"x~.txt", "2"}, {"~1", "3"}});
  std::string error;
  EXPECT_FALSE(g.apply(error));
  EXPECT_EQ(error, kNotAllowed + "~1");
  // The same Game takes the package once "~1" is gone, so the refusal left nothing behind that
  // blocks the next try.
  g.zip = make_zip({{"tarecomp.exe", "new program"}, {"a~b.txt", "1"}, {"x~.txt", "2"}});
  EXPECT_TRUE(g.apply(error)) << error;
}

// What scripts/package writes: one folder with the program, the README and the
// built-in settings text. It goes in over a copy the player has played.
TEST(UpdatePackage, TheReleasePackageGoesInAndLeavesThePlayersFilesAlone) {
  Game g;
  // The single folder at the top is dropped on the way in, like "pkg/" in the default package, and
  // does not appear in the game folder.
  const std::string top = "TorviAncalaEnhanced-9.0.0-windows-x64/";
  g.zip = make_zip({{top + "README.md", "new readme"},
                    {top + "tarecomp.exe", "new program"},
                    {top + "tarecomp.ini.default", "; built-in\n"}});
  write_file(g.game.path / "tarecomp.log", "this run");
  write_file(g.game.path / "tarecomp.log.1", "the run before");
  write_file(g.game.path / "screenshots" / "shot.bmp", "shot");
  write_file(g.game.path / "README.md", "old readme");
  // The bytes are read from the folder before the update, so the check afterwards compares with
  // what the player really had.
  std::map<std::string, std::string> players;
  for (const char* name : {"tarecomp.ini", "tarecomp.log", "tarecomp.log.1", "saves/card1.mcd", "screenshots/shot.bmp"})
    players[name] = read_file(g.game.path / name);
  std::string error;
  ASSERT_TRUE(g.apply(error)) << error;
  g.restart();
  auto now = snapshot(g.game.path);
  for (const auto& [name, bytes] : players) EXPECT_EQ(now[name], bytes) << name;
  EXPECT_EQ(now["tarecomp.exe"], "new program");
  EXPECT_EQ(now["README.md"], "new readme");
  // The name begins like the player's settings file but belongs to the package, so it is installed
  // while tarecomp.ini keeps its text.
  EXPECT_EQ(now["tarecomp.ini.default"], "; built-in\n");
  EXPECT_FALSE(now.count(".update-old"));
  EXPECT_FALSE(now.count(".update-new"));
}

// The first entry read is empty, so nothing has been read into the buffer.
TEST(UpdatePackage, AnEmptyEntryGoesInEmpty) {
  Game g;
  // The second empty entry follows one with content, so bytes left over from that one would show
  // up in its size.
  g.zip = make_zip({{"empty.txt", ""}, {"tarecomp.exe", "new program"}, {"data/none", ""}});
  std::string error;
  ASSERT_TRUE(g.apply(error)) << error;
  g.restart();
  // An entry without bytes must still become a file and not a folder.
  EXPECT_TRUE(fs::is_regular_file(g.game.path / "empty.txt"));
  EXPECT_EQ(fs::file_size(g.game.path / "empty.txt"), 0u);
  EXPECT_EQ(fs::file_size(g.game.path / "data" / "none"), 0u);
  EXPECT_EQ(read_file(g.game.path / "tarecomp.exe"), "new program");
}

// An installer's download folder outlives the run that started the installer.
TEST(UpdateCleanup, TheLaunchersDownloadFoldersGoAtTheNextStart) {
  Game g;
  const fs::path temp = g.temp.path;
  // This is the shape that is cleared: the prefix with its hyphen, then exactly 16 hexadecimal
  // digits. The next line adds an empty folder of the same shape.
  write_file(temp / "TAEnhanced-0123456789abcdef" / "update-setup.exe", "installer");
  fs::create_directories(temp / "TAEnhanced-fedcba9876543210");
  // Names of ours only in part, a file, and a link to a folder of someone else's.
  const char* const others[] = {"TAEnhanced_0123456789abcdef", "TAEnhanced-0123456789abcde", "TAEnhanced-0123456789abcdef0",
                                "TAEnhanced-0123456789abcdeg", "Other-0123456789abcdef"};
  for (const char* other : others) write_file(temp / other / "x", "keep");
  // The digits fit, but this is a file with an extension, and only folders are cleared.
  write_file(temp / "TAEnhanced-1111111111111111.zip", "keep");
  write_file(temp / "victim" / "x", "keep");
  std::error_code ec;
  // The error code keeps a system that allows no links from throwing; the test then runs on
  // without the link.
  fs::create_directory_symlink(temp / "victim", temp / "TAEnhanced-2222222222222222", ec);
  g.restart();  // no downloads' folder: nothing goes
  EXPECT_TRUE(fs::exists(temp / "TAEnhanced-0123456789abcdef" / "update-setup.exe"));
  g.files = std::make_unique<FaultyFiles>(g.program);
  // The downloads' folder has to be set on the new object before the clean-up runs, since the
  // clean-up looks for the launcher's folders there.
  g.files->downloads = g.temp.wide();
  g.env.files = g.files.get();
  update_cleanup(g.env);
  EXPECT_FALSE(fs::exists(temp / "TAEnhanced-0123456789abcdef"));
  EXPECT_FALSE(fs::exists(temp / "TAEnhanced-fedcba9876543210"));
  for (const char* other : others) EXPECT_EQ(read_file(temp / other / "x"), "keep") << other;
  EXPECT_EQ(read_file(temp / "TAEnhanced-1111111111111111.zip"), "keep");
  // A clean-up that went through the link would have deleted this file in the folder the link
  // leads to.
  EXPECT_EQ(read_file(temp / "victim" / "x"), "keep");
}

// The standard library converts wide paths by the locale, which in the C
// locale takes no letter beyond ASCII: a game folder named so stopped every start.
TEST(UpdateCleanup, AGameFolderBeyondAsciiIsCleared) {
  TempFolder game;
  // The name is given as UTF-8 here and as wide text below; both have to lead to the same folder,
  // or the clean-up would work on another one.
  const fs::path folder = game.path / rt_path("Jeux \xC3\xA9t\xC3\xA9 \xE6\x97\xA5");
  write_file(folder / "tarecomp.exe", "program");
  write_file(folder / "tarecomp.exe.old", "the program before");
  write_file(folder / ".update-new" / "x.txt", "staged");
  // The clean-up is given no folder, only this path to the program, and works in the folder that
  // holds it.
  FaultyFiles files(game.wide() + L"Jeux \u00E9t\u00E9 \u65E5/tarecomp.exe");
  UpdateEnv env;
  env.files = &files;
  env.make_hash = sha256_ours;
  update_cleanup(env);
  EXPECT_FALSE(fs::exists(folder / "tarecomp.exe.old"));
  EXPECT_FALSE(fs::exists(folder / ".update-new"));
  EXPECT_EQ(read_file(folder / "tarecomp.exe"), "program");
}

TEST(UpdatePackage, NamesWindowsWouldFoldOrTakeForDevicesAreRefused) {
  // The first case has two names that differ only in the case of an accented letter, and the error
  // names the first. The second case shows that one such name is enough. In the others the
  // superscript digits count as device numbers, and an extension does not free a device name.
  struct Case {
    std::vector<ZipFile> zip;
    std::string entry;
  } cases[] = {
      {{{"tarecomp.exe", "p"}, {"\xC3\x89.txt", "1"}, {"\xC3\xA9.txt", "2"}}, "\xC3\x89.txt"},
      {{{"tarecomp.exe", "p"}, {"sub/\xC3\xA9t\xC3\xA9.txt", "1"}}, "sub/\xC3\xA9t\xC3\xA9.txt"},
      {{{"tarecomp.exe", "p"}, {"COM\xC2\xB9.txt", "1"}}, "COM\xC2\xB9.txt"},
      {{{"tarecomp.exe", "p"}, {"lpt\xC2\xB3", "1"}}, "lpt\xC2\xB3"},
      {{{"tarecomp.exe", "p"}, {"a/Com\xC2\xB2.tar.gz", "1"}}, "a/Com\xC2\xB2.tar.gz"},
      {{{"tarecomp.exe", "p"}, {"LPT9.log", "1"}}, "LPT9.log"},
  };
  for (const Case& c : cases) {
    Game g;
    g.files->fold_names = true;
    g.zip = make_zip(c.zip);
    auto before = snapshot(g.game.path);
    std::string error;
    EXPECT_FALSE(g.apply(error)) << c.entry;
    EXPECT_EQ(error, kNotAllowed + c.entry);
    EXPECT_EQ(snapshot(g.game.path), before) << c.entry;
  }
  // Over names compared as Windows does, an ordinary update still goes in.
  Game g;
  g.files->fold_names = true;
  // Other letter case must land on the files already there, which the reads below check under the
  // old names. COM10 is not a device name, since those end in a single digit.
  g.zip = make_zip({{"TAREcomp.EXE", "new program"}, {"Data/X.txt", "new x"}, {"COM10.txt", "c"}});
  std::string error;
  EXPECT_TRUE(g.apply(error)) << error;
  EXPECT_EQ(read_file(g.game.path / "data" / "x.txt"), "new x");
  EXPECT_EQ(read_file(g.game.path / "tarecomp.exe"), "new program");
}

// ---- addresses and sources ----

struct Release {
  // env holds pointers to net and files of the same object, so a Release must not be copied or
  // moved: the copy's env would still point into the first one.
  FakeNet net;
  TempFolder game;
  FaultyFiles files{game.wide() + L"tarecomp.exe"};
  UpdateEnv env;
  Release() {
    env.net = &net;
    env.files = &files;
    env.make_hash = sha256_ours;
  }
  // The addresses are pasted into the JSON as they are, so they must not contain a quote or a
  // backslash. The digest has the right length but belongs to no file, which is enough for tests
  // that only read the answer.
  static std::string answer_with(const std::string& asset_url, const std::string& page) {
    return "{\"tag_name\":\"v9.0.0\",\"html_url\":\"" + page + "\",\"assets\":[{\"name\":\"ta-windows-x64.zip\","
           "\"browser_download_url\":\"" + asset_url + "\",\"size\":3,\"digest\":\"sha256:" + std::string(64, 'a') +
           "\"}]}";
  }
};

TEST(UpdateAddress, DotSegmentsEscapesQueriesAndFragmentsAreRefused) {
  const std::string releases = "https://github.com/owner/name/releases/";
  // Each address starts with the allowed prefix, so comparing the beginning alone would accept it.
  // In the first, the three ".." take away download, releases and name, and it ends up at
  // /owner/other/evil/.
  const char* rests[] = {"download/../../../other/evil/releases/download/v1/x-windows-x64.zip",
                         "download/v1/./x-windows-x64.zip",
                         "download/%2e%2e/%2E%2E/x-windows-x64.zip",
                         "download/v1%2fx-windows-x64.zip",
                         "download/v1%5Cx-windows-x64.zip",
                         "download/v1/x-windows-x64.zip?x=1",
                         "download/v1/x-windows-x64.zip#frag",
                         "download/v1/..",
                         "download/.."};
  for (const char* rest : rests) {
    Release r;
    UpdateInfo info;
    update_read_release(r.env, "owner/name", r.answer_with(releases + rest, releases + rest), info);
    // A refused address does not spoil the answer: it counts as received, and only the field for
    // that address stays empty.
    EXPECT_TRUE(info.answered);
    EXPECT_TRUE(info.download_url.empty()) << rest;
    EXPECT_TRUE(info.page_url.empty()) << rest;
    EXPECT_FALSE(update_page_allowed(releases + rest, "owner/name")) << rest;
  }
  Release r;
  UpdateInfo info;
  // An ordinary address has to pass, otherwise refusing everything would satisfy the loop above.
  std::string good = releases + "download/v9.0.0/ta-9.0.0-windows-x64.zip";
  update_read_release(r.env, "owner/name", r.answer_with(good, releases + "tag/v9.0.0"), info);
  EXPECT_EQ(info.download_url, good);
  EXPECT_EQ(info.page_url, releases + "tag/v9.0.0");
}

TEST(UpdateSource, SourcesThatAreNotOwnerSlashNameAreRefusedBeforeAnythingIsSent) {
  // These cover parts made only of dots, one slash too many, a space, and an empty owner.
  const char* bad[] = {"../..", "./.", "../name", "owner/..", "owner/.", "..../x", "a/b/c", "owner/na me", "/name"};
  for (const char* repo : bad) {
    Release r;
    EXPECT_FALSE(update_repo_valid(repo)) << repo;
    UpdateInfo info = update_check(r.env, repo);
    EXPECT_FALSE(info.answered);
    EXPECT_EQ(info.error, std::string("The update source \"") + repo + "\" is not a GitHub repository name.");
    // The refusal has to come before the request, so the network must not have been asked at all.
    EXPECT_TRUE(r.net.asked.empty()) << repo;
  }
  // Dots are fine beside other characters, even at the start or the end of a name; a part
  // consisting of nothing but dots is not.
  for (const char* repo : {"owner/name", "a.b/c-d_e", "o/.hidden", "o/n.."}) EXPECT_TRUE(update_repo_valid(repo)) << repo;
}

TEST(UpdateSource, AnOfferSaysWhichSourceItCameFrom) {
  ASSERT_TRUE(update_repo_valid(update_own_repo()));
  EXPECT_TRUE(update_repo_is_own(update_own_repo()));
  EXPECT_FALSE(update_repo_is_own("someone/else"));
  // Both sources take the same path through update_check, and own_source is the field that has to
  // tell them apart.
  for (const std::string& repo : {std::string("someone/else"), std::string(update_own_repo())}) {
    Release r;
    r.net.answers[r.env.api_base + "/repos/" + repo + "/releases/latest"] = answer(200, "{\"tag_name\":\"v9\"}");
    UpdateInfo info = update_check(r.env, repo);
    ASSERT_TRUE(info.answered) << info.error;
    EXPECT_EQ(info.source, repo);
    EXPECT_EQ(info.own_source, repo != "someone/else");
  }
}

// An installer release, downloaded and started through the offer's updater.
std::wstring installer_started_with(const std::string& source) {
  Release r;
  TempFolder temp;
  const std::string url = "https://github.com/" + source + "/releases/download/v9/ta-setup.exe";
  UpdateInfo info;
  info.answered = info.newer = true;
  info.version = "9";
  info.source = source;
  info.own_source = update_repo_is_own(source);
  info.download_url = url;
  // The hash matches the bytes the network hands out, so the download passes its check and the
  // installer can be started.
  info.sha256 = sha256_hex("an installer");
  r.net.answers[url] = answer(200, "an installer");
  launcher::Updater u = launcher::updater_over(r.env);
  std::string error;
  fs::path target = temp.path / "update-setup.exe";
  EXPECT_TRUE(u.download(info, target, [](uint64_t, uint64_t) { return true; }, error)) << error;
  EXPECT_TRUE(u.run_installer(target));
  // The started command begins with the installer's path, so cutting off that many characters
  // leaves the arguments. If nothing was started the result is empty, which differs from the
  // single space expected for another source.
  return r.files.started.empty() ? L"" : r.files.started[0].substr(target.wstring().size());
}

TEST(UpdateSource, OnlyTheOwnSourcesInstallerRunsSilently) {
  EXPECT_EQ(installer_started_with(update_own_repo()), L" /SILENT /SUPPRESSMSGBOXES /NORESTART /SP-");
  // An installer from elsewhere gets no switches, so it is not told to run silently or to suppress
  // its messages.
  EXPECT_EQ(installer_started_with("someone/else"), L" ");
}

class AskingHost : public lkit::FakeHost {
 public:
  bool confirm(const std::wstring& text) override {
    questions.push_back(text);
    return answer;
  }
  // The player says no unless a test changes this.
  bool answer = false;
  std::vector<std::wstring> questions;
};

// The launcher is the last member and so is destroyed first, while the host, the disc state and
// the call list it uses still exist. The download callback holds `this`, so the object must stay
// where it is.
struct ForeignOffer {
  lkit::Scratch s;
  AskingHost host;
  launcher::DiscState disc;
  UpdateInfo info;
  std::string ini = lkit::fresh_settings(s);
  std::vector<std::string> calls;
  std::unique_ptr<launcher::Launcher> l;
  explicit ForeignOffer(const std::string& source) {
    info.answered = info.newer = true;
    info.version = "9.0.0";
    info.source = source;
    info.own_source = update_repo_is_own(source);
    info.download_url = "https://github.com/" + source + "/releases/download/v9.0.0/x.zip";
    info.is_zip = true;
    launcher::Updater u;
    // The download always fails after noting the call, so nothing is fetched and no installation
    // follows; the list shows whether the launcher got this far.
    u.download = [this](const UpdateInfo&, const fs::path&, const launcher::Progress&, std::string& error) {
      calls.push_back("download");
      error = "stopped here";
      return false;
    };
    l = std::make_unique<launcher::Launcher>(host, u, disc);
    l->build(ini, &info);
  }
  void install() {
    l->activate(l->first_of(launcher::kUpdate));
    // The download may still be running when activate returns, so this waits for the phase to
    // change, at least five seconds before giving up. If the player declined, the phase is not
    // kDownloading and the loop ends at once.
    for (int i = 0; i < 5000 && l->up_phase.load() == launcher::kDownloading; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    l->timer(0, true, 0);
    // The folder made for a download is removed here so that the test leaves nothing behind.
    if (!l->up_folder.empty()) fs::remove_all(l->up_folder);
  }
};

TEST(UpdateSource, TheLauncherNamesAnotherSourceAndAsksBeforeTheDownload) {
  ForeignOffer o("someone/else");
  EXPECT_EQ(o.l->offer_source, L"From someone/else, not the game's own releases.");
  o.install();
  ASSERT_EQ(o.host.questions.size(), 1u);
  EXPECT_NE(o.host.questions[0].find(L"someone/else"), std::wstring::npos);
  // The question comes before the download: with a no, the callback is not reached.
  EXPECT_TRUE(o.calls.empty());
  EXPECT_EQ(o.l->flash, L"The update was not downloaded.");

  // The same launcher is used again, so a refusal does not close the offer; with a yes the one
  // download follows.
  o.host.answer = true;
  o.install();
  EXPECT_EQ(o.calls, std::vector<std::string>{"download"});

  ForeignOffer own(update_own_repo());
  EXPECT_TRUE(own.l->offer_source.empty());
  own.install();
  // For the game's own source the download starts without a question.
  EXPECT_TRUE(own.host.questions.empty());
  EXPECT_EQ(own.calls, std::vector<std::string>{"download"});
}

// ---- skipping ----

TEST(UpdateSkip, EveryTagCanBeSkippedForGood) {
  // Written plainly, some of these would not survive the settings file: a semicolon can begin a
  // comment, spaces at the ends can be trimmed, and a newline ends the entry.
  const char* tags[] = {"1.2.3", "1.0;beta", "1.0 ", " 1.0", "1.0\nx", "1.0\r", "1.0\t", "sha256:abc"};
  for (const char* tag : tags) {
    ForeignOffer o(update_own_repo());
    o.info.version = tag;
    o.l->build(o.ini, &o.info);
    o.l->activate(o.l->first_of(launcher::kSkip));
    EXPECT_EQ(o.l->flash, L"Version " + launcher::widen_utf8(tag) + L" will not be offered again.") << tag;
    EXPECT_FALSE(o.l->ws[size_t(o.l->first_of(launcher::kSkip))].enabled);
    // The settings are dropped and read again from the file, so the match below is against what
    // was really stored and not what was still in memory.
    config_reset_for_tests();
    config_load(o.ini);
    EXPECT_TRUE(update_skip_matches(tag, config_str("update.skip", ""))) << tag;
    // A longer tag must not match, so the stored value has to stand for the whole tag and not just
    // its beginning.
    EXPECT_FALSE(update_skip_matches(std::string(tag) + "1", config_str("update.skip", ""))) << tag;
  }
  EXPECT_EQ(update_skip_value("1.2.3"), "1.2.3");
  // With nothing stored the setting reads as empty, and that must not count as a skip, not even
  // for an empty tag.
  EXPECT_FALSE(update_skip_matches("", ""));
}

TEST(UpdateSkip, ASkipThatCannotBeStoredSaysSo) {
  ForeignOffer o(update_own_repo());
  // The folder in this path does not exist, so the settings file cannot be written there.
  o.l->build((o.s.dir / "no_such_folder" / "tarecomp.ini").string(), &o.info);
  o.l->activate(o.l->first_of(launcher::kSkip));
  EXPECT_EQ(o.l->flash, L"The choice could not be saved: the settings file cannot be written, so this version will "
                        L"be offered again.");
  EXPECT_EQ(o.l->flash_tone, launcher::kToneError);
  // After a successful skip the button is disabled; here it stays usable so that the player can
  // try again.
  EXPECT_TRUE(o.l->ws[size_t(o.l->first_of(launcher::kSkip))].enabled);
}

TEST(UpdateSkip, APlantedTemporaryLinkDoesNotRedirectTheSettings) {
  lkit::Scratch s;
  std::string ini = lkit::fresh_settings(s);
  std::string victim = s.write("victim.txt", "not the settings");
  std::error_code ec;
  // The link sits at the settings file's name with .tmp added, so writing a temporary file of that
  // name through it would overwrite the other file.
  fs::create_symlink(victim, ini + ".tmp", ec);
  if (ec) GTEST_SKIP() << "no links here";
  ASSERT_TRUE(config_set(ini, "update", "skip", "2.0.0"));
  EXPECT_EQ(read_file(victim), "not the settings");
  // The setting must have arrived as well; otherwise a write that did nothing would pass the check
  // before.
  EXPECT_NE(read_file(ini).find("skip=2.0.0"), std::string::npos);
}

// ---- the size of a release answer ----

TEST(UpdateAnswer, AnAnswerOverOneMebibyteIsRefusedBeforeItIsRead) {
  // Neither value gives the body's true size, so the limit has to be applied to the bytes that
  // arrive and not to the stated length.
  for (int64_t stated : {int64_t(-1), int64_t(0)}) {
    Release r;
    std::string body = "{\"tag_name\":\"v9\",\"body\":\"" + std::string(8u << 20, 'x') + "\"}";
    r.net.answers[r.env.api_base + "/repos/owner/name/releases/latest"] = answer(200, body, stated, 65536);
    UpdateInfo info = update_check(r.env, "owner/name");
    EXPECT_FALSE(info.answered);
    EXPECT_EQ(info.error, "GitHub's answer is larger than any release's, so it was not read.");
  }
}

// A release answer of about `bytes`: long notes and many assets.
std::string big_release(size_t bytes) {
  std::string assets;
  for (int i = 0; i < 300; ++i) {
    if (i) assets += ',';
    assets += "{\"name\":\"asset" + std::to_string(i) + ".bin\",\"size\":1000,\"browser_download_url\":"
              "\"https://github.com/owner/name/releases/download/v9/asset" + std::to_string(i) + ".bin\","
              "\"uploader\":{\"login\":\"someone\",\"id\":1,\"type\":\"User\",\"site_admin\":false}}";
  }
  std::string head = "{\"tag_name\":\"v9\",\"assets\":[" + assets + "],\"body\":\"";
  // The two characters taken off are the closing quote and brace, so the text is exactly `bytes`
  // long. `bytes` must be at least the head's size plus two, or the unsigned subtraction wraps.
  return head + std::string(bytes - head.size() - 2, 'n') + "\"}";
}

TEST(UpdateAnswer, AOneMebibyteAnswerParsesWithinItsMemory) {
  // Sixteen bytes below the limit, so this is close to the largest answer that is still read.
  std::string body = big_release((1u << 20) - 16);
  ASSERT_LE(body.size(), 1u << 20);
  Release r;
  r.net.answers[r.env.api_base + "/repos/owner/name/releases/latest"] = answer(200, body, -1, 65536);
  uint64_t before = peak_memory_mib();
  UpdateInfo info = update_check(r.env, "owner/name");
  // A peak does not fall again, so the test bounds how far it rises during the check: by less than
  // 64 MiB.
  EXPECT_LT(peak_memory_mib(), before + 64);
  EXPECT_TRUE(info.answered) << info.error;
  // The tag is "v9"; the leading v is not part of the version.
  EXPECT_EQ(info.version, "9");

  // The costliest text of that size, a mebibyte of small values, is refused
  // by the count of values, within the same bound.
  std::string zeros = "[0";
  while (zeros.size() < (1u << 20) - 2) zeros += ",0";
  // The loop stops at 1048574 characters, so this bracket makes 1048575, one below a mebibyte,
  // holding 524287 zeros.
  zeros += "]";
  // Measured anew, because the answer above and this text may already have raised the peak.
  before = peak_memory_mib();
  bool ok = true;
  jsonlite::parse(zeros, ok);
  EXPECT_FALSE(ok);
  EXPECT_LT(peak_memory_mib(), before + 64);
}

}  // namespace
