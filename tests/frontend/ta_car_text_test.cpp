// carinfo.txt read from files of the tests' own, and car_text's one reading
// a run in a child process of its own (its entries are the run's).
#include "frontend/ta_car_text.h"
#include "render/draw_device.h"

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
  // 5,000 bytes: "p=" and 4,093 'a', then 905 bytes that are a line of
  // their own; in the second case that rest begins with a key.
  const std::string first = "p=" + std::string(4093, 'a');
  CarTexts t = read("[A]\n" + first + std::string(905, 'b') + "\n");
  EXPECT_EQ(t.at("A").paras, (Strings{std::string(4093, 'a')}));
  t = read("[A]\n" + first + "p=" + std::string(903, 'c') + "\n");
  EXPECT_EQ(t.at("A").paras, (Strings{std::string(4093, 'a'), std::string(903, 'c')}));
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
