// Preparation of the data folder (--prepare), run as a child process on
// synthetic images: the lines on standard output, the exit codes, the stamp
// and the CRC-32 against zlib's.
#include "host/prepare.h"
#include "launcher/launcher_services.h"
#include "main_child_kit.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using fixture::Bytes;

namespace {

// Runs the program with --prepare and compares its output, exit code, log and stamp with text
// worked out here from the same image files. The fixture makes an image below the start folder,
// runs the child on it, and then looks at what the child left in that folder. The stamp,
// cache/prepared.txt, links one run to the next: while it still describes the image, the child
// answers "Already built" and stops. A test that needs a full pass on an image already prepared
// must therefore remove or outdate the stamp first. The last test calls the CRC function directly,
// without a child.
const std::string kChecking = "progress 0.01 Checking your disc image";
const std::string kIdentified = "progress 0.05 Torvi Ancala (USA), KVUS-70813";
const std::string kSettingUp = "progress 0.95 Setting up the data folder";
const std::string kReady = "progress 1 Ready to play";
// The expected reading fractions fit 0.05 + 0.85 x the share read, so reading fills the span
// between the identified line and 0.90. Half the image gives 0.475, expected as 0.47.
const std::string kRead100 = "progress 0.90 Reading your disc image (100%)";
const std::string kMatches = "progress 0.92 Matches the verified Redump dump";
const std::string kPick = "Pick your Torvi Ancala (USA) .cue or .chd file.";

// Every line gets its newline, the last included, so a comparison with the whole output also
// notices a missing final line end.
std::string lines(const std::vector<std::string>& l) {
  std::string s;
  for (const std::string& x : l) s += x + "\n";
  return s;
}

// One CRC runs on through the files in the order given, as if they were joined. The order matters:
// the two-track case passes its files in the sheet's order.
uint32_t zlib_crc(const std::vector<std::string>& files) {
  uLong c = crc32(0, nullptr, 0);
  for (const std::string& f : files) {
    Bytes b = fixture::slurp(f);
    c = crc32(c, b.data(), uInt(b.size()));
  }
  return uint32_t(c);
}

// The verdict pads the CRC to eight digits while the stamp does not: 0x00ab12cd reads 00ab12cd
// here and ab12cd from hex().
std::string not_redump(uint32_t crc, uint64_t size) {
  char s[160];
  std::snprintf(s, sizeof s, "progress 0.92 Not the Redump dump (CRC32 %08x, %llu bytes); it should still play", crc,
                (unsigned long long)size);
  return s;
}

// The stamp's line for one track file: bare name, size, then the last-write time as the file
// clock's raw tick count. Call it after the last change to the file, because it reads size and
// time from the disk at that moment.
std::string track_line(const fs::path& file) {
  return "track " + file.filename().string() + " " + std::to_string(fs::file_size(file)) + "@" +
         std::to_string((long long)fs::last_write_time(file).time_since_epoch().count()) + "\n";
}

// No leading zeros, as in the stamp's crc32 line; the verdict on standard output needs
// not_redump() instead.
std::string hex(uint32_t v) {
  char s[16];
  std::snprintf(s, sizeof s, "%x", v);
  return s;
}

std::string str(const Bytes& b) { return std::string(b.begin(), b.end()); }

// An image that passes as the right disc, since it holds the boot file. The tests that pass 59, 64
// or 4500 assert that the image has exactly that many raw sectors; those that pass 0 do not rely
// on a particular length.
Bytes iso_with_boot(uint32_t sectors) {
  fixture::IsoOptions opt;
  opt.sectors = sectors;
  return fixture::iso_image({{"SYSTEM.CNF;1", Bytes(60, 'S')}, {"KVUS_708.13;1", boot_exe()}}, opt);
}

// Adds to the child-process fixture the paths and texts that belong to preparation. Everything is
// looked up below start, which serves as the data folder unless a test passes --data.
class Prepare : public MainProgram {
 protected:
  ChildRun prepare(const std::string& disc) { return run({"--prepare", "--disc", disc}); }
  std::string stamp() { return str(fixture::slurp((start / "cache" / "prepared.txt").string())); }
  std::string prepare_log() { return read_file((start / "prepare.log").string()); }
  // Hands the child the CRC (hex) and size (decimal) it is to take for the verified dump, so that
  // a small synthetic image can match. It works through the environment, so it must be called
  // before the run it is meant for.
  void known_dump(uint32_t crc, uint64_t size) {
    char s[64];
    std::snprintf(s, sizeof s, "%x %llu", crc, (unsigned long long)size);
    set_env("TA_PREPARE_DUMP", s);
  }
  // The sheet goes into start/d, next to the track files it names without a folder. The callers
  // create d before they use it.
  std::string write_cue(const std::string& name, const std::string& text) {
    std::string path = (start / "d" / name).string();
    fixture::write_file(path, Bytes(text.begin(), text.end()));
    return path;
  }
};

// The plain successful run, compared as a whole: an extra, missing or reordered line fails it. The
// image is small enough for one read, so the only reading line is the one at 100%.
TEST_F(Prepare, CueImageIsHashedStampedAndReady) {
  std::string cue = image("d", "good");
  fs::path bin = start / "d" / "good.bin";
  uint32_t crc = zlib_crc({bin.string()});
  uint64_t size = fs::file_size(bin);
  ChildRun r = prepare(cue);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out, lines({kChecking, kIdentified, kRead100, not_redump(crc, size), kSettingUp, kReady}));
  // The stamp in full: build, absolute disc path, one line for each track file, CRC. The CRC line
  // ends without the word redump because this image is not the known dump.
  EXPECT_EQ(stamp(), std::string("build ") + app_version() + "\ndisc " + fs::absolute(cue).string() + "\n" + track_line(bin) +
                         "crc32 " + hex(crc) + "\n");
  for (const char* folder : {"saves", "screenshots", "cache"}) EXPECT_TRUE(fs::is_directory(start / folder)) << folder;
  // The same lines in the preparation's own log, and nothing beside the stamp.
  std::string l = prepare_log();
  for (const std::string& line : {kChecking, kIdentified, not_redump(crc, size), kReady})
    EXPECT_TRUE(has(l, line + "\n")) << l;
  // Preparation logs to prepare.log alone; the log file of an ordinary start must not appear.
  EXPECT_FALSE(fs::exists(start / "tarecomp.log"));
  // Listing the whole folder also catches a temporary file left over from writing the stamp.
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(start / "cache"), {}),
            std::vector<fs::path>{start / "cache" / "prepared.txt"});
}

// Each part changes one thing the stamp records, expects a full pass with a new stamp, then runs
// again to see that the new stamp is accepted.
TEST_F(Prepare, SecondRunIsAlreadyBuiltUntilTheImageChanges) {
  std::string cue = image("d", "good");
  fs::path bin = start / "d" / "good.bin";
  ASSERT_EQ(prepare(cue).code, 0);
  const std::string built = lines({kChecking, "progress 1 Already built"});

  ChildRun r = prepare(cue);
  EXPECT_EQ(r.code, 0);
  // Only two lines: the stamp settles the matter before the disc is identified or read.
  EXPECT_EQ(r.out, built);
  EXPECT_FALSE(has(prepare_log(), "disc: ")) << "the image was opened: " << prepare_log();

  // A new last-write time of the track file.
  fs::last_write_time(bin, fs::last_write_time(bin) + std::chrono::hours(1));
  // The bytes are the same as before; the changed time alone makes the stamp out of date.
  r = prepare(cue);
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(has(r.out, kReady)) << r.out;
  EXPECT_TRUE(has(stamp(), track_line(bin))) << stamp();
  EXPECT_EQ(prepare(cue).out, built);

  // The same image in another folder.
  fs::copy(start / "d", start / "moved");
  // The sheet and track keep their names, so the stamp's disc line, which holds the absolute path,
  // must tell this copy from the first.
  std::string moved = (start / "moved" / "good.cue").string();
  r = prepare(moved);
  EXPECT_TRUE(has(r.out, kReady)) << r.out;
  EXPECT_TRUE(has(stamp(), "disc " + fs::absolute(moved).string() + "\n")) << stamp();
  EXPECT_EQ(prepare(moved).out, built);
}

// The verdict needs CRC and size to agree and the image to be a single track file. The table
// breaks one condition at a time, and the two-track case fails although its joined CRC and size
// are exactly those declared known.
TEST_F(Prepare, KnownGoodDumpMatchesOnlyAsOneWholeTrack) {
  std::string one = image("d", "good");
  Bytes boot = boot_exe();
  std::string two = write_cue_image((start / "d").string(), "twotrack", &boot, true);
  std::string one_bin = (start / "d" / "good.bin").string();
  std::vector<std::string> two_bins = {(start / "d" / "twotrack.bin").string(),
                                       (start / "d" / "twotrack (Track 2).bin").string()};
  uint32_t crc1 = zlib_crc({one_bin}), crc2 = zlib_crc(two_bins);
  uint64_t size1 = fs::file_size(one_bin), size2 = fs::file_size(two_bins[0]) + fs::file_size(two_bins[1]);
  // Equal halves make the progress predictable: 40 of 80 sectors is the 50% line after the first
  // file.
  ASSERT_EQ(fs::file_size(two_bins[0]), 40u * fixture::kRaw);
  ASSERT_EQ(fs::file_size(two_bins[1]), 40u * fixture::kRaw);
  struct Case {
    const char* what;
    std::string cue;
    uint32_t known_crc;
    uint64_t known_size;
    std::vector<std::string> reading;  // the progress of the CRC pass
    std::string line;                  // the verdict
    bool redump;
  } cases[] = {
      {"the good dump", one, crc1, size1, {kRead100}, kMatches, true},
      {"size right, CRC not", one, crc1 ^ 1, size1, {kRead100}, not_redump(crc1, size1), false},
      {"CRC right, size not", one, crc1, size1 + 2352, {kRead100}, not_redump(crc1, size1), false},
      // 80 sectors, 40 in each file: a line after each file.
      {"two tracks", two, crc2, size2, {"progress 0.47 Reading your disc image (50%)", kRead100},
       not_redump(crc2, size2), false},
  };
  for (const Case& c : cases) {
    // Three cases share one image; with the stamp of the case before still in place, the child
    // would answer "Already built" and give no verdict.
    fs::remove(start / "cache" / "prepared.txt");
    known_dump(c.known_crc, c.known_size);
    ChildRun r = prepare(c.cue);
    EXPECT_EQ(r.code, 0) << c.what;
    std::vector<std::string> want = {kChecking, kIdentified};
    want.insert(want.end(), c.reading.begin(), c.reading.end());
    want.insert(want.end(), {c.line, kSettingUp, kReady});
    EXPECT_EQ(r.out, lines(want)) << c.what;
    std::string tail = "crc32 " + hex(c.cue == one ? crc1 : crc2) + (c.redump ? " redump" : "") + "\n";
    std::string s = stamp();
    // Compares only the end of the stamp. A stamp shorter than the expected tail is compared
    // whole, since the subtraction would otherwise wrap round and substr would throw.
    EXPECT_EQ(s.substr(s.size() < tail.size() ? 0 : s.size() - tail.size()), tail) << c.what << ": " << s;
  }
  // Both track files are described, in order.
  std::string s = stamp();
  // This stamp is the one left by the last case of the table, so the two-track case has to stay
  // last.
  size_t t1 = s.find(track_line(two_bins[0])), t2 = s.find(track_line(two_bins[1]));
  EXPECT_NE(t1, std::string::npos) << s;
  EXPECT_NE(t2, std::string::npos) << s;
  EXPECT_LT(t1, t2);
}

// A line is due when another 5% has been passed, but it shows the percentage actually reached.
// With 59 sectors that happens every three sectors: 3/59 is 5%, and 60% (35.4 sectors) is passed
// at sector 36, which is 61%. The last line comes at sector 59.
TEST_F(Prepare, ChdIsHashedSectorBySectorWithALineEvery5Percent) {
  Bytes raw = iso_with_boot(59);
  ASSERT_EQ(raw.size(), 59u * fixture::kRaw);
  // A CHD is known by its signature, whatever its name ends in.
  fs::create_directories(start / "d");
  fs::path chd = start / "d" / "disc.img";
  fixture::write_file(chd.string(), fixture::chd_zstd({{false, raw}}));
  ChildRun r = prepare(chd.string());
  EXPECT_EQ(r.code, 0) << r.out;
  std::vector<std::string> want = {kChecking, kIdentified};
  const struct {
    const char* fraction;
    int percent;
  } steps[] = {{"0.09", 5},  {"0.14", 10}, {"0.18", 15}, {"0.22", 20}, {"0.27", 25}, {"0.31", 30}, {"0.35", 35},
               {"0.40", 40}, {"0.44", 45}, {"0.48", 50}, {"0.53", 55}, {"0.57", 61}, {"0.61", 66}, {"0.66", 71},
               {"0.70", 76}, {"0.74", 81}, {"0.78", 86}, {"0.83", 91}, {"0.87", 96}, {"0.90", 100}};
  for (const auto& s : steps)
    want.push_back(std::string("progress ") + s.fraction + " Reading your disc image (" + std::to_string(s.percent) +
                   "%)");
  // The CRC covers the unpacked raw sectors, not the compressed file. The stamp's track line, in
  // contrast, describes the CHD file itself, with its own size and time.
  uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), raw.data(), uInt(raw.size())));
  want.push_back(not_redump(crc, raw.size()));
  want.push_back(kSettingUp);
  want.push_back(kReady);
  EXPECT_EQ(r.out, lines(want));
  EXPECT_EQ(stamp(), std::string("build ") + app_version() + "\ndisc " + fs::absolute(chd).string() + "\n" + track_line(chd) +
                         "crc32 " + hex(crc) + "\n");
}

#ifndef _WIN32
// A bar of 24 marks, `filled` of them set (the fraction x 24, rounded).
std::string bar(int filled) { return "[" + std::string(size_t(filled), '#') + std::string(size_t(24 - filled), '-') + "] "; }

// The same 59-sector image as in the test before, so the percentages agree; only the presentation
// differs. At a terminal the protocol words are replaced by a bar.
TEST_F(Prepare, AtATerminalEachStepIsALineWithABarAndReadingUpdatesItsLine) {
  Bytes raw = iso_with_boot(59);
  fs::create_directories(start / "d");
  fs::path chd = start / "d" / "disc.chd";
  fixture::write_file(chd.string(), fixture::chd_zstd({{false, raw}}));
  ChildRun r = run_on_terminal({"--prepare", "--disc", chd.string()});
  EXPECT_EQ(r.code, 0) << r.out;
  uint32_t crc = uint32_t(crc32(crc32(0, nullptr, 0), raw.data(), uInt(raw.size())));
  char verdict[128];
  std::snprintf(verdict, sizeof verdict, "Not the Redump dump (CRC32 %08x, %llu bytes); it should still play", crc,
                (unsigned long long)raw.size());
  // The reading's twenty lines (5 % to 100 %, fractions 0.09 to 0.90) on one
  // line: 0.09 x 24 = 2.16, so 2 marks; 0.14 gives 3 ... 0.90 gives 21.6, 22.
  const struct {
    // The marks follow from the fraction rounded to two places: 0.35 x 24 = 8.4 gives 8 and 0.40 x
    // 24 = 9.6 gives 10, so no step shows nine.
    int marks, percent;
  } reading[] = {{2, 5},   {3, 10},  {4, 15},  {5, 20},  {6, 25},  {7, 30},  {8, 35},
                 {10, 40}, {11, 45}, {12, 50}, {13, 55}, {14, 61}, {15, 66}, {16, 71},
                 {17, 76}, {18, 81}, {19, 86}, {20, 91}, {21, 96}, {22, 100}};
  std::string want = bar(0) + "Checking your disc image\n" + bar(1) + "Torvi Ancala (USA), KVUS-70813\n";
  // A carriage return before each reading step but the first takes the cursor back, so the new
  // text overwrites the old. No newline is written until the reading is over.
  for (const auto& s : reading)
    want += (s.percent == 5 ? "" : "\r") + bar(s.marks) + "Reading your disc image (" + std::to_string(s.percent) + "%)";
  // 0.92 x 24 = 22.08, 0.95 x 24 = 22.8; the last step ends its line.
  want += "\n" + bar(22) + verdict + "\n" + bar(23) + "Setting up the data folder\n" + bar(24) + "Ready to play\n";
  EXPECT_EQ(r.out, want);
  // The launcher's protocol is still what the log keeps.
  EXPECT_TRUE(has(prepare_log(), kReady + "\n")) << prepare_log();

  // A refusal's message comes once, after the line before it.
  fixture::write_file((start / "d" / "game.iso").string(), Bytes(3, 1));
  r = run_on_terminal({"--prepare", "--disc", (start / "d" / "game.iso").string()});
  EXPECT_EQ(r.code, 2);
  // At a terminal the "wrong-input game" echo, which the launcher reads, is left out.
  EXPECT_EQ(r.out, bar(0) + "Checking your disc image\nThat's a .iso file. Pick the disc image's .cue file (with its "
                            ".bin beside it) or its .chd file.\n");
}
#endif

TEST_F(Prepare, PathsCountFromTheFolderTheCommandWasTypedIn) {
  image("img", "good");
  fs::path data = start / "data";
  // Both orders of the options are tried: a --data that comes first must not change the folder
  // that a later relative --disc counts from.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--prepare", "--disc", "img/good.cue", "--data", "data"},
        std::vector<std::string>{"--data", "data", "--prepare", "--disc", "img/good.cue"}}) {
    ChildRun r = run(args);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(has(r.out, kReady)) << r.out;
    std::string st = str(fixture::slurp((data / "cache" / "prepared.txt").string()));
    // The newline in front ties the match to the start of a line. The path lies under start, not
    // under the data folder.
    EXPECT_TRUE(has(st, "\ndisc " + (start / "img" / "good.cue").string() + "\n")) << st;
    // Takes the stamp away with the folder, so that the second order does a full pass and reaches
    // "Ready to play" again.
    fs::remove_all(data);
  }
}

// The two messages differ by history: the same kind of missing path is "not there any more" only
// after a successful preparation of that path.
TEST_F(Prepare, OnlyAnImagePreparedBeforeIsNoLongerThere) {
  std::string cue = image("d", "good");
  const std::string gone = "The disc image isn't there any more. Pick your Torvi Ancala (USA) .cue or .chd file again.";
  // Never prepared here: a path given now that names nothing.
  std::string never = (start / "d" / "never.cue").string();
  ChildRun r = prepare(never);
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(has(r.out, "\nThe disc image can't be read: there is no file " + never +
                             ". Pick your Torvi Ancala (USA) .cue or .chd file.\n"))
      << r.out;
  // Prepared, then moved away.
  ASSERT_EQ(prepare(cue).code, 0);
  // Moves the sheet and its track together. The stamp lies in start/cache, outside the moved
  // folder, and so survives.
  fs::rename(start / "d", start / "elsewhere");
  r = prepare(cue);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, lines({kChecking, gone, "wrong-input game " + gone}));
}

TEST_F(Prepare, LargeCueImageIsReadIn4MBChunks) {
  // 4,500 sectors: two whole 4 MB reads and a short third.
  fs::create_directories(start / "d");
  std::string bin = (start / "d" / "big.bin").string();
  fixture::write_file(bin, iso_with_boot(4500));
  ASSERT_EQ(fs::file_size(bin), 4500u * fixture::kRaw);
  std::string cue = write_cue("big.cue", "FILE \"big.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n");
  ChildRun r = prepare(cue);
  EXPECT_EQ(r.code, 0) << r.out;
  // The image has 10,584,000 bytes. After 4,194,304 of them 39% is read (0.05 + 0.85 x 0.396 =
  // 0.39), after 8,388,608 it is 79% (0.72), and the remaining 2,195,392 complete it.
  EXPECT_EQ(r.out, lines({kChecking, kIdentified, "progress 0.39 Reading your disc image (39%)",
                          "progress 0.72 Reading your disc image (79%)", kRead100,
                          not_redump(zlib_crc({bin}), fs::file_size(bin)), kSettingUp, kReady}));
}

// Covers what sheets found in practice vary in: an extension in capitals, CRLF line ends, keywords
// in small letters, a leading REM line and a space in the quoted file name. Both sheets name the
// same track file.
TEST_F(Prepare, CueSheetsAreReadAsWritten) {
  fs::create_directories(start / "d");
  fixture::write_file((start / "d" / "my game.bin").string(), iso_with_boot(0));
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"capitals.CUE", "FILE \"my game.bin\" BINARY\r\n  TRACK 01 MODE2/2352\r\n    INDEX 01 00:00:00\r\n"},
      {"lower.cue", "REM a comment\n  file \"my game.bin\" binary\n  track 01 MODE2/2352\n    INDEX 01 00:00:00\n"},
  };
  for (const auto& c : cases) {
    fs::remove(start / "cache" / "prepared.txt");
    ChildRun r = prepare(write_cue(c.name, c.text));
    EXPECT_EQ(r.code, 0) << c.name << ": " << r.out;
    EXPECT_TRUE(has(r.out, kReady)) << c.name << ": " << r.out;
    EXPECT_TRUE(has(stamp(), track_line(start / "d" / "my game.bin"))) << c.name << ": " << stamp();
  }
}

// Each refusal must print its message twice: once as plain text and once after "wrong-input game"
// for the launcher. The wording is compared in full, so a changed message has to be changed here
// too.
TEST_F(Prepare, RefusalsEchoTheirMessageForTheLauncher) {
  fs::create_directories(start / "d");
  const std::string d = (start / "d").string() + "/";
  // Returns the path it wrote, so that a case can create its file and name it in one expression.
  auto file = [&](const std::string& name, const std::string& text) {
    fixture::write_file(d + name, Bytes(text.begin(), text.end()));
    return d + name;
  };
  const std::string track = "  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n";
  const std::string pick = ". Pick the disc image's .cue file (with its .bin beside it) or its .chd file.";
  // The first sentence as the game's box and the launcher say it.
  const std::string not_ours = "This disc image isn't Torvi Ancala (USA), KVUS-70813. It's the only release this "
                               "recompilation runs: pick that disc's .cue or .chd file.";
  struct Case {
    const char* what;
    // Called only when the case's turn comes, so its files are made just before its own run. The
    // lambdas hold references to d, file and track, which must outlive the loop.
    std::function<std::string()> make;  // the path handed to --prepare --disc
    std::string message;
    int code;
    // False only for the partial sector, which comes to light after the disc has been identified
    // and the whole file read.
    bool first;  // refused before the image is opened: the message follows the first line
  };
  const Case cases[] = {
      {"no path", [] { return std::string(); },
       "No disc image was given. Pick your Torvi Ancala (USA) .cue or .chd file.", 2, true},
      {"missing", [&] { return d + "gone.cue"; },
       "The disc image can't be read: there is no file " + d + "gone.cue. " + kPick, 2, true},
      {"a folder", [&] { return d; }, "The disc image can't be read: there is no file " + d + ". " + kPick, 2, true},
      {".chd that is not one", [&] { return file("fake.chd", "not a CHD at all"); },
       "That .chd file isn't a CHD disc image (it may be damaged). Make it again with chdman createcd.", 2, true},
      {".iso", [&] { return file("game.iso", "x"); }, "That's a .iso file" + pick, 2, true},
      {"no extension", [&] { return file("game", "x"); }, "That's a file without an extension" + pick, 2, true},
      {"unquoted track", [&] { return file("unquoted.cue", "FILE good.bin BINARY\n" + track); },
       "That .cue file names a track without quotes, which this game can't read. Open the .cue in a text editor "
       "and put the track's name in double quotes: FILE \"name.bin\" BINARY.", 2, true},
      {"one quote", [&] { return file("onequote.cue", "FILE \"good.bin BINARY\n" + track); },
       "That .cue file names a track without quotes, which this game can't read. Open the .cue in a text editor "
       "and put the track's name in double quotes: FILE \"name.bin\" BINARY.", 2, true},
      {"no tracks", [&] { return file("empty.cue", "REM nothing here\nTRACK 01 MODE2/2352\n"); },
       "That .cue file lists no tracks. Pick the .cue that came with your Torvi Ancala (USA) dump.", 2, true},
      {"oversized sheet", [&] { return file("huge.cue", std::string((1 << 20) + 1, '\n')); },
       "That .cue file can't be opened.", 2, true},
      {"missing track", [&] { return file("absent.cue", "FILE \"sub/absent.bin\" BINARY\n" + track); },
       "The .cue lists absent.bin, which isn't beside it. Keep every .bin of the dump in the .cue's folder.", 2, true},
      // A track above the sheet's folder or from a root is refused, though it is there.
      {"track in the folder above", [&] {
         // A complete, correct image, so the refusal can only come from the path in the sheet.
         fixture::write_file(d + "up.bin", iso_with_boot(0));
         fs::create_directories(start / "d" / "sub");
         return file("sub/up.cue", "FILE \"../up.bin\" BINARY\n" + track);
       },
       "The .cue lists up.bin, which isn't beside it. Keep every .bin of the dump in the .cue's folder.", 2, true},
      {"track from the root", [&] {
         fixture::write_file(d + "root.bin", iso_with_boot(0));
         return file("root.cue", "FILE \"" + fs::absolute(d + "root.bin").string() + "\" BINARY\n" + track);
       },
       "The .cue lists root.bin, which isn't beside it. Keep every .bin of the dump in the .cue's folder.", 2, true},
      {"track on a network share", [&] { return file("share.cue", "FILE \"\\\\server\\share\\s.bin\" BINARY\n" + track); },
       "The .cue lists s.bin, which isn't beside it. Keep every .bin of the dump in the .cue's folder.", 2, true},
      {"cue that does not open", [&] {
         // The track file is there and correctly quoted; what the sheet lacks is a TRACK line, so
         // it passes the checks on names and fails when the image is opened.
         fixture::write_file(d + "notrack.bin", iso_with_boot(0));
         return file("notrack.cue", "FILE \"notrack.bin\" BINARY\n");
       },
       "That disc image can't be read. Pick your Torvi Ancala (USA) .cue file again.", 2, true},
      {"CHD that does not open", [&] { return file("broken.chd", "MComprHD and nothing after"); },
       "That .chd can't be read as a CD image. Make it again with chdman createcd from your .cue.", 2, true},
      {"another disc", [&] { return image("d", "other", false); }, not_ours, 3, true},
      {"partial sector", [&] {
         Bytes raw = iso_with_boot(0);
         // 100 bytes past the last whole sector, behind everything the identity check needs: the
         // disc is still recognised and only the size is wrong.
         raw.resize(raw.size() + 100, 0);
         fixture::write_file(d + "partial.bin", raw);
         return file("partial.cue", "FILE \"partial.bin\" BINARY\n" + track);
       },
       "The disc image's size isn't a whole number of 2352-byte sectors, so it isn't a raw .bin dump. Make a .cue / "
       ".bin dump of your disc.",
       2, false},
  };
  for (const Case& c : cases) {
    ChildRun r = prepare(c.make());
    EXPECT_EQ(r.code, c.code) << c.what;
    // The message stands first by itself, then behind the launcher's keyword, and nothing may
    // follow.
    std::string tail = lines({c.message, "wrong-input game " + c.message});
    if (c.first) {
      EXPECT_EQ(r.out, kChecking + "\n" + tail) << c.what;
    } else {
      EXPECT_EQ(r.out, lines({kChecking, kIdentified, kRead100}) + tail) << c.what;
    }
    EXPECT_TRUE(has(prepare_log(), tail)) << c.what << ": " << prepare_log();
    // No case may leave a stamp, or the next run on that path could pass for prepared.
    EXPECT_FALSE(fs::exists(start / "cache" / "prepared.txt")) << c.what;
  }
}

TEST_F(Prepare, AnotherDiscIsLoggedAndLosesTheOldStamp) {
  std::string cue = image("d", "good");
  ASSERT_EQ(prepare(cue).code, 0);
  ASSERT_TRUE(fs::exists(start / "cache" / "prepared.txt"));
  // The same file names now hold another disc (and so a new write time).
  fs::path bin = start / "d" / "good.bin";
  // Taken before the rewrite, so that the new time can be set from the old one. Two hours'
  // distance makes the change certain even if both writes fall within the file system's time
  // resolution.
  auto was = fs::last_write_time(bin);
  fixture::write_file(bin.string(), fixture::iso_image({{"SYSTEM.CNF;1", Bytes(60, 'S')}}));
  fs::last_write_time(bin, was + std::chrono::hours(2));
  ChildRun r = prepare(cue);
  EXPECT_EQ(r.code, 3);
  EXPECT_TRUE(has(prepare_log(), "boot executable: KVUS_708.13 not found\n")) << prepare_log();
  // A refused disc also ends the validity of the earlier preparation: the old stamp is removed,
  // not merely ignored.
  EXPECT_FALSE(fs::exists(start / "cache" / "prepared.txt"));
}

TEST_F(Prepare, UnreadableChdSectorIsNamed) {
  // 64 sectors in eight hunks; the last hunk is stored as it is, so that one
  // of its bytes can be spoilt: its CRC then fails and sector 56 cannot be read.
  Bytes raw = iso_with_boot(64);
  ASSERT_EQ(raw.size(), 64u * fixture::kRaw);
  using K = fixture::HunkKind;
  // Eight sectors go into each hunk, so the eighth hunk holds sectors 56 to 63. Stored
  // uncompressed, its sectors appear in the file byte for byte.
  Bytes chd = fixture::chd_zstd({{false, raw}}, {K::codec, K::codec, K::codec, K::codec, K::codec, K::codec,
                                                 K::codec, K::uncompressed});
  // Finds sector 56 by its contents, which works only because its hunk is not compressed.
  auto at = std::search(chd.begin(), chd.end(), raw.begin() + 56 * fixture::kRaw, raw.begin() + 57 * fixture::kRaw);
  ASSERT_NE(at, chd.end());
  // One flipped byte is enough to fail the CRC of the whole hunk, so its first sector is the one
  // reported.
  at[100] ^= 0xFF;
  fs::create_directories(start / "d");
  fixture::write_file((start / "d" / "damaged.chd").string(), chd);
  ChildRun r = prepare((start / "d" / "damaged.chd").string());
  EXPECT_EQ(r.code, 2);
  const std::string m = "The .chd couldn't be read to the end (sector 56). It may be damaged: make it again with "
                        "chdman createcd.";
  EXPECT_TRUE(has(r.out, kIdentified + "\n")) << r.out;
  // Sectors 0 to 55 were hashed: 87 %, the last line the one of 85 %.
  EXPECT_TRUE(has(r.out, "progress 0.78 Reading your disc image (85%)\n" + m + "\nwrong-input game " + m + "\n"))
      << r.out;
}

// Exit code 1 means that the disc was fine but the data folder was not. Both halves fail after the
// image has been read, at the step that sets up the folder.
TEST_F(Prepare, DataFolderThatCannotBeWrittenGivesCode1) {
  std::string cue = image("d", "good");
  // No button the player has not got, no file of the program's own named.
  const std::string check = "Check that the data folder isn't read-only and has room, then prepare the disc again.";
  // A file where a folder belongs.
  fixture::write_file((start / "screenshots").string(), Bytes(3, 1));
  ChildRun r = prepare(cue);
  EXPECT_EQ(r.code, 1);
  // Only the text up to the colon is compared, because the system's own error text follows in the
  // brackets and differs between platforms.
  EXPECT_TRUE(has(r.out, kSettingUp + "\nThe data folder can't be written (screenshots: ")) << r.out;
  EXPECT_TRUE(has(r.out, ").\n" + check + "\n")) << r.out;
  EXPECT_FALSE(has(r.out, kReady)) << r.out;
  // Shows the order of creation: saves was made before screenshots failed, and cache, which comes
  // after it, was not.
  EXPECT_TRUE(fs::is_directory(start / "saves"));
  EXPECT_FALSE(fs::exists(start / "cache"));

  // A stamp that cannot be put in place: no stamp, no half-written one beside it.
  fs::remove(start / "screenshots");
  // A folder with a file inside takes the stamp's name. It cannot be replaced by a file, and being
  // non-empty it cannot simply be removed either.
  fs::create_directories(start / "cache" / "prepared.txt");
  fixture::write_file((start / "cache" / "prepared.txt" / "inside").string(), Bytes(3, 1));
  r = prepare(cue);
  EXPECT_EQ(r.code, 1);
  // Compares everything from the setting-up line to the end, so it also shows that this failure
  // has no "wrong-input game" line: the input was not at fault.
  EXPECT_EQ(r.out.substr(r.out.find(kSettingUp)),
            lines({kSettingUp, "The data folder can't be written. Check that it isn't read-only and has room, then "
                               "prepare the disc again."}));
  EXPECT_FALSE(has(r.out, "Set Up")) << r.out;
  EXPECT_FALSE(has(r.out, "prepared.txt")) << r.out;
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(start / "cache"), {}),
            std::vector<fs::path>{start / "cache" / "prepared.txt"});
}

// The running CRC is zlib's, in one piece or continued across pieces.
TEST(PrepareCrc, EqualsZlibs) {
  Bytes data = fixture::structured_payload(100000, 7);
  uLong want = crc32(crc32(0, nullptr, 0), data.data(), uInt(data.size()));
  // Zero is the starting value, as with zlib, and the result can be passed in again to continue.
  EXPECT_EQ(prepare_crc32(0, data.data(), data.size()), uint32_t(want));
  uint32_t c = 0;
  // Feeds the data by the raw sector, 42 whole pieces and a last one of 1,216 bytes, so a shorter
  // final piece is covered too.
  for (size_t at = 0; at < data.size(); at += 2352) c = prepare_crc32(c, &data[at], std::min<size_t>(2352, data.size() - at));
  EXPECT_EQ(c, uint32_t(want));
  const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(prepare_crc32(0, check, sizeof check), 0xCBF43926u);  // the standard check value
  // No data leaves the starting value as it is, and the null pointer must not be read.
  EXPECT_EQ(prepare_crc32(0, nullptr, 0), 0u);
}

}  // namespace
