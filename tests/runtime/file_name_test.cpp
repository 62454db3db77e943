// The one rule for Windows device names, as the cue sheets' track rule
// applies it.
#include "runtime/disc.h"
#include "runtime/file_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Name {
  std::string part;
  bool device;
};

// Every device Windows reserves, in both cases and with the forms Windows
// reads as the same name; and names that only look like one.
std::vector<Name> table() {
  std::vector<Name> t = {
      {"CON", true},       {"con", true},          {"Prn", true},        {"AUX", true},
      {"NUL", true},       {"nul.txt", true},      {"NUL.tar.gz", true}, {"CONIN$", true},
      {"conout$", true},   {"CONOUT$.log", true},  {"CON.", true},       {"NUL ", true},
      {"COM1 .bin", true}, {"LPT2  .", true},      {"AUX..", true},      {"COM\xC2\xB9", true},
      {"com\xC2\xB2.bin", true}, {"LPT\xC2\xB3", true}, {"lpt\xC2\xB9 .txt", true},
      {"CONSOLE", false},  {"NULL", false},        {"CONIN", false},     {"CONOUT", false},
      {"COM", false},      {"LPT", false},         {"COM10", false},     {"LPT1X", false},
      {"COM\xC2\xB4", false},  // the acute accent beside the superscripts is no digit
      {"COM\xC2", false},  {"xCON", false},        {" CON", false},      {"track.CON", false},
      {"NUL_1.bin", false}, {"", false},           {"track01.bin", false},
  };
  for (char d = '0'; d <= '9'; ++d) {
    t.push_back({std::string("COM") + d, true});
    t.push_back({std::string("lpt") + d + ".bin", true});
  }
  return t;
}

TEST(WindowsDeviceName, EveryReservedNameAndItsFormsAndNoOther) {
  for (const Name& n : table()) EXPECT_EQ(windows_device_name(n.part), n.device) << "\"" << n.part << "\"";
}

TEST(WindowsDeviceName, ACueSheetsTrackNamingOneIsRefusedInAnyFolder) {
  for (const Name& n : table()) {
    if (n.part.empty()) continue;
    for (const std::string& name : {n.part, "sub/" + n.part, "sub\\" + n.part})
      EXPECT_EQ(cue_track_allowed(name), !n.device) << "\"" << name << "\"";
  }
}

}  // namespace
