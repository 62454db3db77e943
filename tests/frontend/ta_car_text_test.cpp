// carinfo.txt read from files of the tests' own, and car_text's one reading
// a run in a child process of its own (its entries are the run's).
#include "frontend/ta_car_text.h"
#include "render/draw_device.h"
#include "runtime/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace ta_dealer;
using Strings = std::vector<std::string>;

void write(const std::string& path, const std::string& bytes) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

CarTexts read(const std::string& bytes) {
  write("carinfo_case.txt", bytes);
  CarTexts t;
  read_car_texts("carinfo_case.txt", t);
  return t;
}

TEST(CarTextFile, AByteOrderMarkBeforeTheFirstHeaderIsSkipped) {
  const CarTexts t = read("\xEF\xBB\xBF[CINSKYN]\ntitle=SKYLINE GT-R\np=The car.\n");
  ASSERT_EQ(t.count("CINSKYN"), 1u);
  EXPECT_EQ(t.at("CINSKYN").title, "SKYLINE GT-R");
  EXPECT_EQ(t.at("CINSKYN").paras, (Strings{"The car."}));
}

TEST(CarTextFile, SectionsAndKeys) {
  const CarTexts t = read(
      "title=before any header\np=ignored\n"
      "[CINSKYN]\ntitle=First\ntitle=SKYLINE GT-R\nsub=Nissan, 1999\nsub=\np=The car.\n"
      "[CIHNSXN]\ntitle=NSX\nsub=Honda\n");
  ASSERT_EQ(t.size(), 2u);
  const CarText& s = t.at("CINSKYN");
  EXPECT_EQ(s.title, "SKYLINE GT-R");
  EXPECT_EQ(s.subs, (Strings{"Nissan, 1999", ""}));
  EXPECT_EQ(s.paras, (Strings{"The car."}));
  EXPECT_TRUE(t.at("CIHNSXN").paras.empty());
}

TEST(CarTextFile, ASectionNamedAgainAddsToTheFirst) {
  const CarTexts t = read("[A]\ntitle=one\nsub=s1\np=p1\n[B]\np=b\n[A]\nsub=s2\np=p2\ntitle=two\n[A]\np=\n");
  const CarText& a = t.at("A");
  EXPECT_EQ(a.title, "two");
  EXPECT_EQ(a.subs, (Strings{"s1", "s2"}));
  EXPECT_EQ(a.paras, (Strings{"p1", "p2", ""}));
}

TEST(CarTextFile, LineEndsAreStrippedAndNothingElse) {
  const CarTexts crlf = read("[A]\r\ntitle=T \t\r\np= x \r\n");
  const CarTexts lf = read("[A]\ntitle=T \t\np= x \n");
  EXPECT_EQ(crlf.at("A").title, lf.at("A").title);
  EXPECT_EQ(crlf.at("A").title, "T \t");
  EXPECT_EQ(crlf.at("A").paras, (Strings{" x "}));
  const CarTexts many = read("[A]\r\r\r\np=x\r\r\n\r\np=y\n\r\r\n\rp=z");  // the last line has no end
  EXPECT_EQ(many.at("A").paras, (Strings{"x", "y"}));
  EXPECT_EQ(read("[A]\np=last").at("A").paras, (Strings{"last"}));
}

TEST(CarTextFile, WhatIsNoHeaderOrKeyIsIgnored) {
  const CarTexts t = read(
      "[A]\n p=space\nP=upper\nTitle=upper\n\tsub=tab\n[]\np=still A\n[x] \n[y\ny]\n p=\n#p=comment\n"
      "pp=\nsub=ok\n[ ]\np=space section\n[[b]]\np=brackets\n");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t.at("A").paras, (Strings{"still A"}));
  EXPECT_EQ(t.at("A").subs, (Strings{"ok"}));
  EXPECT_EQ(t.at("A").title, "");
  EXPECT_EQ(t.at(" ").paras, (Strings{"space section"}));
  EXPECT_EQ(t.at("[b]").paras, (Strings{"brackets"}));
}

TEST(CarTextFile, ALongLineArrivesInPiecesOf4095Bytes) {
  // 5,000 bytes: "p=" and 4,093 'a' (of which a line keeps 1,024), then 905
  // bytes that are a line of their own; in the second case that rest begins
  // with a key.
  const std::string first = "p=" + std::string(4093, 'a');
  CarTexts t = read("[A]\n" + first + std::string(905, 'b') + "\n");
  EXPECT_EQ(t.at("A").paras, (Strings{std::string(1024, 'a')}));
  t = read("[A]\n" + first + "p=" + std::string(903, 'c') + "\n");
  EXPECT_EQ(t.at("A").paras, (Strings{std::string(1024, 'a'), std::string(903, 'c')}));
}

TEST(CarTextFile, AZeroByteEndsItsLine) {
  const CarTexts t = read(std::string("[A]\np=kept\0lost\np=next\n[B\0]\np=x\n", 32));
  EXPECT_EQ(t.at("A").paras, (Strings{"kept", "next", "x"}));
  EXPECT_EQ(t.count("B"), 0u);
}

TEST(CarTextFile, NoFileAnEmptyFileBinaryAndOneHugeLineGiveNothingOrOnlyTheirHeaders) {
  CarTexts t;
  read_car_texts("no_such_folder/carinfo.txt", t);
  EXPECT_TRUE(t.empty());
  EXPECT_TRUE(read("").empty());
  std::string binary;
  for (int i = 0; i < 70000; ++i) binary += char((i * 7919) >> 3);
  for (const auto& [name, text] : read(binary)) EXPECT_LE(name.size(), 4093u);
  EXPECT_TRUE(read(std::string(100000, 'x')).empty());
  EXPECT_TRUE(read("[A]" + std::string(100000, 'x')).empty());  // its pieces: no header, and no section
}

// What a read cut to its bounds wrote to the log.
std::string read_logged(const std::string& bytes, CarTexts& t) {
  const std::string log = "carinfo_case.log";
  write("carinfo_case.txt", bytes);
  rt_log_to(log.c_str());
  read_car_texts("carinfo_case.txt", t);
  rt_log_close();
  std::FILE* f = std::fopen(log.c_str(), "rb");
  std::string text;
  for (int c; f && (c = std::fgetc(f)) != EOF;) text += char(c);
  if (f) std::fclose(f);
  std::remove(log.c_str());
  return text;
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

const char kCutLine[] = "carinfo_case.txt: only its first 1048576 bytes, 1024 sections, 16 lines a section and "
                        "1024 bytes a line are read";

TEST(CarTextFile, AFileWithinItsBoundsIsReadWholeAndNothingLogged) {
  std::string file;
  for (int n = 0; n < 1024; ++n) file += "[S" + std::to_string(n) + "]\n";
  file += "[S0]\ntitle=" + std::string(1024, 't') + "\n";
  for (int k = 0; k < 8; ++k) file += "sub=" + std::string(1024, 's') + "\np=" + std::string(1024, 'p') + "\n";
  CarTexts t;
  EXPECT_EQ(count(read_logged(file, t), "only its first"), 0u);
  EXPECT_EQ(t.size(), 1024u);
  EXPECT_EQ(t.at("S0").title.size(), 1024u);
  EXPECT_EQ(t.at("S0").subs.size(), 8u);
  EXPECT_EQ(t.at("S0").paras.size(), 8u);
}

TEST(CarTextFile, SectionsLinesAndBytesPastTheBoundsAreLeftOutAndLoggedOnce) {
  // 2,000 sections: the first 1,024 are kept.
  std::string file;
  for (int n = 0; n < 2000; ++n) file += "[S" + std::to_string(n) + "]\np=x\n";
  CarTexts t;
  EXPECT_EQ(count(read_logged(file, t), kCutLine), 1u);
  EXPECT_EQ(t.size(), 1024u);
  EXPECT_EQ(t.count("S1023"), 1u);
  EXPECT_EQ(t.count("S1024"), 0u);

  // 20 paragraph and sub lines in a section: the first 16 of them, the title still taken.
  file = "[A]\n";
  for (int k = 0; k < 10; ++k) file += "sub=s" + std::to_string(k) + "\np=p" + std::to_string(k) + "\n";
  file += "title=Late\n[B]\np=b\n";
  t.clear();
  EXPECT_EQ(count(read_logged(file, t), kCutLine), 1u);
  EXPECT_EQ(t.at("A").subs, (Strings{"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7"}));
  EXPECT_EQ(t.at("A").paras, (Strings{"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7"}));
  EXPECT_EQ(t.at("A").title, "Late");
  EXPECT_EQ(t.at("B").paras, Strings{"b"});

  // A paragraph of 2,000 bytes keeps 1,024; one whose 1,024th byte is inside
  // a two-byte letter keeps the letters before it.
  const std::string e_acute = "\xC3\xA9";
  std::string letters;
  for (int k = 0; k < 600; ++k) letters += e_acute;  // 1,200 bytes: byte 1,024 begins a letter
  std::string odd = "x";
  for (int k = 0; k < 600; ++k) odd += e_acute;  // byte 1,024 ends one
  t.clear();
  EXPECT_EQ(count(read_logged("[A]\np=" + std::string(2000, 'w') + "\np=" + letters + "\np=" + odd + "\n", t),
                  kCutLine),
            1u);
  ASSERT_EQ(t.at("A").paras.size(), 3u);
  EXPECT_EQ(t.at("A").paras[0], std::string(1024, 'w'));
  EXPECT_EQ(t.at("A").paras[1], letters.substr(0, 1024));
  EXPECT_EQ(t.at("A").paras[2], odd.substr(0, 1023));

  // Past the first MiB nothing is read: a section starting there is not kept.
  // (Sections of 16 paragraphs of 1,000 bytes: within every other bound.)
  file = "[A]\np=a\n";
  for (int n = 0; file.size() <= (1u << 20); ++n) {
    file += "[X" + std::to_string(n) + "]\n";
    for (int k = 0; k < 16; ++k) file += "p=" + std::string(1000, 'q') + "\n";
  }
  file += "[LATE]\np=late\n";
  t.clear();
  EXPECT_EQ(count(read_logged(file, t), kCutLine), 1u);
  EXPECT_EQ(t.count("LATE"), 0u);
  EXPECT_EQ(t.count("A"), 1u);
}

TEST(CarTextFile, ThePathIsBesideTheProgramWhenItsFolderIsKnown) {
  EXPECT_EQ(car_text_path(""), "hd/carinfo.txt");
  EXPECT_EQ(car_text_path("C:\\Games\\Tövi\\"), "C:\\Games\\Tövi\\hd\\carinfo.txt");
}

// car_text in a fresh process: the file where the program looks, lookups
// exact and only of sections with a paragraph, a file changed or removed
// after the first lookup not read again.
TEST(CarTextFile, CarTextReadsTheFileOnceARun) {
  const std::string path = car_text_path(render_module_dir());
  EXPECT_EXIT(
      {
        write(path, "[CIA]\ntitle=T\np=one\n[CIB]\ntitle=only a title\nsub=s\n");
        const CarText* a = car_text("CIA");
        bool ok = a && a->title == "T" && a->paras == Strings{"one"};
        ok = ok && !car_text("CIB") && !car_text("cia") && !car_text("CI") && !car_text("CIC");
        write(path, "[CIC]\np=new\n");
        ok = ok && !car_text("CIC") && car_text("CIA") == a;
        std::filesystem::remove(path);
        ok = ok && car_text("CIA") == a;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace
