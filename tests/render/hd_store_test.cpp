// Listing of the hd folder and the texture packs, name classification,
// refmean.txt and the preservation filter.
#include "settings/config.h"
#include "render/hd_assets.h"
#include "tests/kit/guest_kit.h"
#include "tests/render/render_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A program folder "prog" with its hd folder, beside the data folder (the
// current folder) with a mods folder of its own.
class Store : public ::testing::Test {
 protected:
  // SetUp gives each test new hd and mods folders under prog and clears away the data folder's
  // mods, since a pack left there would add its images to the next test's counts. The error_code
  // overload reports a failed removal in ec instead of throwing.
  void SetUp() override {
    config_reset_for_tests();
    fresh_folder("prog/hd");
    fresh_folder("prog/mods");
    std::error_code ec;
    fs::remove_all("mods", ec);
  }
  // An ASSERT that fails leaves the test body at once, but TearDown still runs, so a preservation
  // mode set inside a test cannot reach the next one.
  void TearDown() override { config_reset_for_tests(); }

  // Listing goes by file name, so plain text will do as content. A test that wants pixels plants
  // its own decoder.
  void png(const std::string& path) { write_text(path, "not decoded here"); }

  // Named images are matched first and other names go to find_image. A negative index becomes an
  // empty string, so a test can compare with "" for an image that is not listed.
  std::string path_of(HdAssets& a, const std::string& name) {
    for (auto& [n, i] : a.named_list())
      if (n == name) return a.images()[size_t(i)].path;
    int i = a.find_image(name);
    return i < 0 ? std::string() : a.images()[size_t(i)].path;
  }

  // Only s is normalised, so tail must be written with "/". The length check comes first because
  // the unsigned subtraction would wrap round for a path shorter than tail.
  static bool ends_with(std::string s, const std::string& tail) {
    s = slash(s);
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
  }
  // Paths and the log with "/" between folders whatever the platform joins with.
  static std::string slash(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
  }
  static std::string log() { return slash(read_file("tarecomp.log")); }

  // HdAssets gets this by pointer. As a fixture member it outlives the HdAssets objects local to
  // the test bodies.
  FakeSink sink;
};

TEST_F(Store, APackEntryReplacesTheLooseFile) {
  png("prog/hd/1a2b3c4d5e6f7a8b.png");
  write_blob("prog/mods/a.zip", fixture("kPackA"));
  HdAssets a;
  ASSERT_TRUE(a.init(&sink, "prog/hd"));
  // The loose file and the pack entry share one key and make one image. That is why the log below
  // counts 3 images and not 4, with all 3 from packs.
  ASSERT_EQ(a.keyed().size(), 1u);
  std::string p = path_of(a, "1a2b3c4d5e6f7a8b");
  // rfind from position 0 can match only at the start, which makes it a prefix test.
  EXPECT_EQ(p.rfind("zip:", 0), 0u) << p;
  EXPECT_TRUE(ends_with(p, ":0:prog/mods/a.zip")) << p;
  EXPECT_EQ(a.pack_images(), 3);  // ui_common, ui_deep and the keyed one
  EXPECT_NE(log().find("texture pack prog/mods/a.zip: 3 images"), std::string::npos);
  EXPECT_NE(log().find("HD assets: 3 images in prog/hd (3 from texture packs)"),
            std::string::npos);
}

TEST_F(Store, PacksAreReadInLowerCaseNameOrderLaterOnesWinning) {
  // The image lies one folder below the pack's top, and its name is still plain ui_common, without
  // the folder.
  png("prog/mods/A/deeper/ui_common.png");
  write_blob("prog/mods/b.zip", fixture("kPackB"));
  write_blob("prog/mods/a.zip", fixture("kPackA"));
  // Were this pack read, its 3 images would raise the total below from 8 to 11.
  write_blob("prog/mods/-old.zip", fixture("kPackA"));
  png("prog/mods/.cache/ui_hidden.png");
  write_blob("prog/mods/x.RTZ", fixture("kPackPng"));
  write_text("prog/mods/readme.txt", "hello");
  // SetUp does not empty the log, and an earlier test may have logged the same a.zip line.
  // Searching from the present length finds this run's lines. The offset stays good because slash
  // swaps characters one for one.
  size_t from = log().size();
  HdAssets a;
  ASSERT_TRUE(a.init(&sink, "prog/hd"));
  // ui_common is in A, a.zip and b.zip. The last one read wins, yet every copy counts in
  // pack_images.
  EXPECT_TRUE(ends_with(path_of(a, "ui_common"), "prog/mods/b.zip"));
  EXPECT_EQ(path_of(a, "ui_deep").rfind("zip:", 0), 0u);
  EXPECT_TRUE(ends_with(path_of(a, "ui_b"), "prog/mods/b.zip"));
  EXPECT_TRUE(ends_with(path_of(a, "ui_zipped"), "prog/mods/x.RTZ"));
  EXPECT_EQ(path_of(a, "ui_hidden"), "");
  // First appearance keeps its place: the folder pack A came first.
  ASSERT_FALSE(a.named_list().empty());
  EXPECT_EQ(a.named_list()[0].first, "ui_common");
  // A: 1, a.zip: 3, b.zip: 2, x.RTZ: 2.
  EXPECT_EQ(a.pack_images(), 8);
  std::string text = log();
  size_t pa = text.find("texture pack prog/mods/A: 1 images", from),
         pz = text.find("texture pack prog/mods/a.zip: 3 images", from),
         pb = text.find("texture pack prog/mods/b.zip: 2 images", from),
         px = text.find("texture pack prog/mods/x.RTZ: 2 images", from);
  ASSERT_NE(pa, std::string::npos);
  EXPECT_LT(pa, pz);
  EXPECT_LT(pz, pb);
  EXPECT_LT(pb, px);
}

TEST_F(Store, TheDataFoldersPacksComeAfterTheProgramsAndBrokenZipsAreSkipped) {
  write_blob("prog/mods/b.zip", fixture("kPackB"));
  png("mods/late/ui_common.png");
  // This name sorts after b.zip, and mods/late is read later still, so the test also shows that
  // reading goes on past a bad archive.
  write_text("prog/mods/broken.zip", "PK but not really");
  HdAssets a;
  ASSERT_TRUE(a.init(&sink, "prog/hd"));
  EXPECT_TRUE(ends_with(path_of(a, "ui_common"), "/mods/late/ui_common.png"));
  EXPECT_NE(log().find("HD assets: prog/mods/broken.zip is not a zip this game can read"),
            std::string::npos);
  EXPECT_TRUE(ends_with(path_of(a, "ui_b"), "prog/mods/b.zip"));
}

TEST_F(Store, ARelativeHdFolderSharesTheDataFoldersMods) {
  // The mods folder beside "hd" is the data folder's own mods, so both searches lead to one place.
  // Read twice, the single image would count as 2.
  fresh_folder("hd");
  png("mods/p/ui_once.png");
  HdAssets a;
  ASSERT_TRUE(a.init(&sink, "hd"));
  EXPECT_EQ(a.pack_images(), 1);  // the same mods folder is not read twice
  // SetUp does not clear this folder, so the test removes it itself.
  fs::remove_all("hd");
}

TEST_F(Store, NamesAreSortedIntoTheirRoles) {
  // Sixteen files go in and twelve are listed: two keyed, five named, three strips and two Xbox
  // variants. The _x suffix, the dash before eight digits, the plain name "short" and the .txt
  // file are left out.
  for (const char* n : {"SKY_Course.PNG", "0123456789abcdef.png", "0123456789abcdef_l.png",
                        "0123456789abcdef_r.png", "0123456789abcdef_x.png", "0123456789abcdef_0badf00d.png",
                        "0123456789abcdef-0badf00d.png", "0123456789abcdef@xbox.png", "ui_menu@xbox.png",
                        "race_marker1.png", "hill_a_p1.png", "noring_x.png", "ui_0123456789abc.png",
                        "short.png", "fedcba9876543210.txt", "0000000000000000_l.png"})
    png(std::string("prog/hd/") + n);
  HdAssets a;
  ASSERT_TRUE(a.init(&sink, "prog/hd"));
  std::vector<std::string> keyed, named;
  for (auto& k : a.keyed()) keyed.push_back(k.first);
  for (auto& k : a.named_list()) named.push_back(k.first);
  // named_list keeps the order of first appearance, which a directory listing does not fix, so it
  // is sorted before comparing. keyed is compared as it stands, so its order by name is checked
  // too.
  std::sort(named.begin(), named.end());
  EXPECT_EQ(keyed, (std::vector<std::string>{"0123456789abcdef", "0123456789abcdef_0badf00d"}));
  // ui_0123456789abc is sixteen characters long, like a key, but does not consist of hex digits,
  // so it is a named image.
  EXPECT_EQ(named, (std::vector<std::string>{"hill_a_p1", "noring_x", "race_marker1", "sky_course",
                                             "ui_0123456789abc"}));
  // Two strips, two Xbox variants (one never drawn), one orphan strip: listed, counted.
  EXPECT_EQ(a.images().size(), 12u);
  const auto& base = a.images()[size_t(a.find_image("0123456789abcdef"))];
  // Strips and variants are indices into images(), with -1 for none. The ASSERT stops the test
  // before -1 is cast to size_t and used as an index.
  ASSERT_NE(base.left_strip, -1);
  ASSERT_NE(base.right_strip, -1);
  EXPECT_TRUE(ends_with(a.images()[size_t(base.left_strip)].path, "0123456789abcdef_l.png"));
  EXPECT_TRUE(ends_with(a.images()[size_t(base.right_strip)].path, "0123456789abcdef_r.png"));
  ASSERT_NE(base.xbox_variant, -1);
  EXPECT_TRUE(ends_with(a.images()[size_t(base.xbox_variant)].path, "0123456789abcdef@xbox.png"));
  std::string text = log();
  // These two counts cover what joined a base image. The strip of 0000000000000000 and the variant
  // of ui_menu have none, so 3 strips count as 2 and 2 variants as 1.
  EXPECT_NE(text.find("HD assets: 2 widescreen side strips"), std::string::npos);
  EXPECT_NE(text.find("HD assets: 1 Xbox button glyphs"), std::string::npos);
  // One digit short or one underscore too many finds nothing: a lookup takes the full name, not a
  // prefix.
  EXPECT_EQ(a.find_image("0123456789abcde"), -1);
  EXPECT_EQ(a.find_image("0123456789abcdef_"), -1);
}

TEST_F(Store, RefmeanGivesKeyedImagesTheirMeans) {
  png("prog/hd/0123456789abcdef.png");
  png("prog/hd/0123456789abcdef_0badf00d.png");
  png("prog/hd/ui_x.png");
  // Three of these eight lines count: the upper-case key, the line with a tab and trailing text,
  // and the last one with its carriage return. Comments, a line with two numbers, a named image
  // and a key without an image do not. The log counts lines, so two images give 3 means.
  write_text("prog/hd/refmean.txt",
             "# name r g b\n"
             "#0123456789abcdef 1 2 3\n"
             "0123456789ABCDEF 10 20.5 30\n"
             "0123456789abcdef_0badf00d 1 2\n"
             "ui_x 5 5 5\n"
             "ffffffffffffffff 1 1 1\n"
             "0123456789abcdef_0badf00d   7\t8 9 trailing\n"
             "0123456789abcdef 11 21 31\r\n");
  HdAssets a;
  ASSERT_TRUE(a.init(&sink, "prog/hd"));
  const auto& k = a.images()[size_t(a.find_image("0123456789abcdef"))];
  EXPECT_TRUE(k.has_ref_mean);
  EXPECT_FLOAT_EQ(k.ref_r, 11);  // the later line wins
  EXPECT_FLOAT_EQ(k.ref_g, 21);
  EXPECT_FLOAT_EQ(k.ref_b, 31);
  const auto& v = a.images()[size_t(a.find_image("0123456789abcdef_0badf00d"))];
  EXPECT_TRUE(v.has_ref_mean);
  EXPECT_FLOAT_EQ(v.ref_g, 8);
  EXPECT_NE(log().find("HD assets: 3 reference palette means"), std::string::npos);
}

TEST_F(Store, RefmeanAfterAByteOrderMarkReadsItsFirstLine) {
  png("prog/hd/0123456789abcdef.png");
  // The literal is split after the third mark byte because a hex escape takes in every hex digit
  // that follows, and the key would become part of it.
  write_text("prog/hd/refmean.txt", "\xEF\xBB\xBF" "0123456789abcdef 10 20 30\n");
  HdAssets a;
  ASSERT_TRUE(a.init(&sink, "prog/hd"));
  const auto& k = a.images()[size_t(a.find_image("0123456789abcdef"))];
  EXPECT_TRUE(k.has_ref_mean);
  EXPECT_FLOAT_EQ(k.ref_g, 20);
}

TEST_F(Store, RefmeanLinesLongerThan255CharactersComeInPieces) {
  png("prog/hd/0123456789abcdef.png");
  png("prog/hd/fedcba9876543210.png");
  // The first line's second piece begins with the name: it counts on its own.
  std::string pad(255 - 1, ' ');
  // "x" and 254 spaces fill the first piece of 255 characters exactly, so the next piece starts at
  // the key. The line after it shows that reading falls back into step.
  write_text("prog/hd/refmean.txt", "x" + pad + "0123456789abcdef 1 2 3\nfedcba9876543210 4 5 6\n");
  HdAssets a;
  ASSERT_TRUE(a.init(&sink, "prog/hd/"));  // a trailing separator is the same folder
  EXPECT_TRUE(a.images()[size_t(a.find_image("0123456789abcdef"))].has_ref_mean);
  EXPECT_TRUE(a.images()[size_t(a.find_image("fedcba9876543210"))].has_ref_mean);
}

TEST_F(Store, PreservationKeepsOnlyUiArtAndReadsNoPacks) {
  png("prog/hd/ui_title.png");
  png("prog/hd/race_marker1.png");
  png("prog/hd/0123456789abcdef.png");
  write_blob("prog/mods/b.zip", fixture("kPackB"));
  for (int mode : {1, 2}) {
    // The mode has to be in place before init, which lists the folder and would read the packs.
    config_original_game(mode);
    HdAssets a;
    ASSERT_TRUE(a.init(&sink, "prog/hd"));
    // race_marker1 is a named image too, but its name does not begin with ui_, so it goes as the
    // keyed one does.
    ASSERT_EQ(a.images().size(), 1u);
    EXPECT_EQ(a.named_list()[0].first, "ui_title");
    // b.zip holds ui_common and ui_b, which a filter by name alone would keep. A count of 0 shows
    // that the pack adds nothing at all.
    EXPECT_EQ(a.pack_images(), 0);
    EXPECT_EQ(a.find_image("0123456789abcdef"), -1);
    config_reset_for_tests();
  }
}

TEST_F(Store, AnEmptyFolderListsNothing) {
  HdAssets a;
  EXPECT_FALSE(a.init(&sink, "prog/hd"));
  EXPECT_FALSE(a.enabled());
  // The summary is logged even when init returns false. It is checked before the second init,
  // which may write lines of its own.
  EXPECT_EQ(last_log_line(), "HD assets: 0 images in prog/hd (0 from texture packs)");
  EXPECT_EQ(a.named("ui_anything"), nullptr);
  HdAssets missing;
  EXPECT_FALSE(missing.init(&sink, "no/such/folder"));
}

TEST_F(Store, NamedLoadsByExactNameOnly) {
  png("prog/hd/ui_title.png");
  png("prog/hd/ui_title2.png");
  HdAssets a;
  int decodes = 0;
  // The decoder fills in a pixel for both files but reports success for ui_title.png alone, so the
  // return value must decide and not the filled buffer.
  a.decoder = [&](const std::string& path, std::vector<uint8_t>& px, int& w, int& h, ImageCodec*) {
    ++decodes;
    w = h = 1;
    px = {10, 20, 30, 255};
    return ends_with(path, "ui_title.png");
  };
  ASSERT_TRUE(a.init(&sink, "prog/hd"));
  HdView v = a.named("ui_title");
  EXPECT_NE(v, nullptr);
  EXPECT_EQ(a.named("ui_title"), v);  // made once
  EXPECT_EQ(a.named("ui_titl"), nullptr);
  // Listing turns names into lower case, but a lookup does not convert the name it is given.
  EXPECT_EQ(a.named("UI_TITLE"), nullptr);
  EXPECT_EQ(a.named("ui_title2"), nullptr);  // cannot be decoded
  EXPECT_EQ(a.named("ui_title2"), nullptr);  // and is not tried again
  // One decode made ui_title and one failed for ui_title2. The repeated calls and the two inexact
  // names never reached the decoder, and the failed image never reached the sink.
  EXPECT_EQ(decodes, 2);
  EXPECT_EQ(sink.made.size(), 1u);
}

}  // namespace
