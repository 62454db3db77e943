// The window's portable decisions: its size, screenshot names and the
// command line of a restart.
#include "host/host_frame.h"

#include "tests/kit/guest_kit.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(HostWindowSize, NineTenthsOfTheWorkAreaInThePicturesAspect) {
  struct Case {
    const char* what;
    int set_w, set_h, work_w, work_h;
    bool wide;
    int w, h;
  };
  // The picture is the largest that fits in 90 percent of both sides, with fractions cut off. For
  // 1366 x 728 the height allows 655.2, so the width is 1164; the height then follows from that
  // width, 654.75, and becomes 654. For 1000 x 2000 the width limits first: 900 wide gives 506.25,
  // so 506.
  const Case cases[] = {
      {"1920 x 1040, 16:9", 0, 0, 1920, 1040, true, 1664, 936},
      {"1920 x 1040, 4:3", 0, 0, 1920, 1040, false, 1248, 936},
      {"1366 x 728, 16:9", 0, 0, 1366, 728, true, 1164, 654},
      {"a tall work area is bounded by its width", 0, 0, 1000, 2000, true, 900, 506},
      {"the settings' size when both are positive", 1280, 720, 1920, 1040, true, 1280, 720},
      {"a width alone falls back to the work area", 1280, 0, 1920, 1040, true, 1664, 936},
      {"a height alone falls back too", 0, 720, 1920, 1040, false, 1248, 936},
      {"a negative width falls back", -5, 720, 1366, 728, true, 1164, 654},
  };
  for (const Case& c : cases) {
    // Starting from -1 makes an output that was never written fail the comparison.
    int w = -1, h = -1;
    host_client_size(c.set_w, c.set_h, c.work_w, c.work_h, c.wide, w, h);
    EXPECT_EQ(w, c.w) << c.what;
    EXPECT_EQ(h, c.h) << c.what;
  }
}

// The check receives nothing but a path, so the names in use are kept at file scope, where each
// case replaces them before asking for a name.
std::set<std::string> taken;
bool in_taken(const char* p) { return taken.count(p) != 0; }

TEST(HostScreenshots, NumbersStartAtTheFirstFreeName) {
  struct Case {
    const char* what;
    std::set<std::string> existing;
    std::vector<std::string> shots;  // three F12 presses in a row
  };
  // The gap case shows that the search tests each number in turn: 000 is taken, 001 is free, and
  // the next call passes over 002 to reach 003.
  const Case cases[] = {
      {"an empty folder", {}, {"screenshots/ta_000.bmp", "screenshots/ta_001.bmp", "screenshots/ta_002.bmp"}},
      {"an earlier run's two shots",
       {"screenshots/ta_000.bmp", "screenshots/ta_001.bmp"},
       {"screenshots/ta_002.bmp", "screenshots/ta_003.bmp", "screenshots/ta_004.bmp"}},
      {"a gap is used, later names are skipped",
       {"screenshots/ta_000.bmp", "screenshots/ta_002.bmp"},
       {"screenshots/ta_001.bmp", "screenshots/ta_003.bmp", "screenshots/ta_004.bmp"}},
      {"names far ahead do not matter",
       {"screenshots/ta_998.bmp", "screenshots/ta_999.bmp"},
       {"screenshots/ta_000.bmp", "screenshots/ta_001.bmp", "screenshots/ta_002.bmp"}},
  };
  for (const Case& c : cases) {
    taken = c.existing;
    // The counter lives with the caller and is moved on by each call. No file is written between
    // the three calls, so it alone keeps the same name from being given twice.
    int32_t shot_no = 0;
    std::vector<std::string> got;
    for (int i = 0; i < 3; ++i) got.push_back(host_screenshot_path(shot_no, in_taken));
    EXPECT_EQ(got, c.shots) << c.what;
  }
  taken = {"screenshots/ta_998.bmp", "screenshots/ta_999.bmp"};
  // Starting at 998, both remaining three-digit names are taken. The number grows to four digits
  // instead of wrapping to 000, and the counter ends one past the name given.
  int32_t shot_no = 998;
  EXPECT_EQ(host_screenshot_path(shot_no, in_taken), "screenshots/ta_1000.bmp");
  EXPECT_EQ(shot_no, 1001);
}

bool file_exists(const char* p) { return std::filesystem::exists(p); }

TEST(HostScreenshots, AnEarlierRunsFilesOnDiskAreKept) {
  std::filesystem::create_directories("screenshots");
  // A real file stands for the earlier run. The counter starts at 0 again, so only the look at the
  // disk can keep this file from being overwritten.
  std::ofstream("screenshots/ta_000.bmp") << "earlier run";
  int32_t shot_no = 0;  // a new run
  EXPECT_EQ(host_screenshot_path(shot_no, file_exists), "screenshots/ta_001.bmp");
  EXPECT_EQ(read_file("screenshots/ta_000.bmp"), "earlier run");
  // The folder is made in the working directory and removed again, so its files cannot shift the
  // numbers of a later run.
  std::filesystem::remove_all("screenshots");
}

TEST(HostRestart, QuotingGivesEveryArgumentBack) {
  struct Case {
    std::wstring arg, quoted;
  };
  const Case cases[] = {
      {L"--skip-fmv", L"\"--skip-fmv\""},
      {L"", L"\"\""},
      {L"C:\\Games\\TA disc\\ta.cue", L"\"C:\\Games\\TA disc\\ta.cue\""},
      {L"C:\\Games\\", L"\"C:\\Games\\\\\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"a\\\"b", L"\"a\\\\\\\"b\""},
      {L"tab\there", L"\"tab\there\""},
  };
  for (const Case& c : cases) EXPECT_EQ(host_quote_argument(c.arg), c.quoted);
}

TEST(HostRestart, CommandLineDropsOnlyThePreservationOptions) {
  const std::wstring prog = L"C:\\Games\\TA\\tarecomp.exe";
  struct Case {
    const char* what;
    std::vector<std::wstring> args;
    // The folder that relative --data and --disc values are joined to. When it is empty they are
    // passed on unchanged.
    std::wstring data;
    std::wstring line;
  };
  // Arguments are compared whole and in order, and the one after --disc or --data is taken as its
  // value before it could be matched as an option. That is why a disc named --preservation
  // survives while the same word elsewhere is dropped. A leading slash or a network path counts as
  // absolute.
  const Case cases[] = {
      {"the options around a preservation option stay",
       {L"--disc", L"D:\\ta.cue", L"--preservation-plus", L"--skip-fmv"},
       L"",
       L"\"C:\\Games\\TA\\tarecomp.exe\" \"--disc\" \"D:\\ta.cue\" \"--skip-fmv\""},
      {"every preservation option, wherever and however often",
       {L"--preservation", L"--no-pgxp", L"--original-game", L"--preservation-plus", L"--preservation"},
       L"",
       L"\"C:\\Games\\TA\\tarecomp.exe\" \"--no-pgxp\""},
      {"an option that only begins like one is left, and later ones still go",
       {L"--preservationx", L"--preservation"},
       L"",
       L"\"C:\\Games\\TA\\tarecomp.exe\" \"--preservationx\""},
      {"a disc path holding an option's text survives",
       {L"--disc", L"D:\\Games --preservation\\ta.cue", L"--original-game"},
       L"",
       L"\"C:\\Games\\TA\\tarecomp.exe\" \"--disc\" \"D:\\Games --preservation\\ta.cue\""},
      {"a value that is an option's name is a value",
       {L"--disc", L"--preservation", L"--no-filter"},
       L"",
       L"\"C:\\Games\\TA\\tarecomp.exe\" \"--disc\" \"--preservation\" \"--no-filter\""},
      {"relative folders are taken from where this run started",
       {L"--data", L"ta data", L"--preservation", L"--disc", L"discs\\x.cue", L"--no-pgxp"},
       L"C:\\Users\\me",
       L"\"C:\\Games\\TA\\tarecomp.exe\" \"--data\" \"C:\\Users\\me\\ta data\" \"--disc\" "
       L"\"C:\\Users\\me\\discs\\x.cue\" \"--no-pgxp\""},
      {"absolute values stay as they are",
       {L"--data", L"D:\\ta", L"--disc", L"\\\\nas\\ta.chd", L"--disc", L"/x.cue"},
       L"C:\\Users\\me\\",
       L"\"C:\\Games\\TA\\tarecomp.exe\" \"--data\" \"D:\\ta\" \"--disc\" \"\\\\nas\\ta.chd\" \"--disc\" \"/x.cue\""},
      {"a trailing --data has no value to change",
       {L"--data"},
       L"C:\\d",
       L"\"C:\\Games\\TA\\tarecomp.exe\" \"--data\""},
      {"no arguments", {}, L"", L"\"C:\\Games\\TA\\tarecomp.exe\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(host_restart_command_line(prog, c.args, c.data), c.line) << c.what;
}

TEST(HostKeys, TheWindowsKeysAndWhatTheyDo) {
  using M = HostKeyMsg;
  using A = HostKeyAction;
  struct Case {
    const char* what;
    M msg;
    unsigned key;
    bool repeat;
    A action;
  };
  // The key numbers are Windows virtual-key codes; a letter's code is its capital in ASCII.
  // Auto-repeat matters for Esc and F1, which would otherwise open and close the panel while held,
  // but not for Tab, where switching on again changes nothing. Windows reports keys pressed with
  // Alt as system keys, so Enter acts only in that form, and Alt+F4 yields no action of the host's
  // own.
  const Case cases[] = {
      {"Tab down", M::down, 0x09, false, A::fast_forward_on},
      {"Tab held", M::down, 0x09, true, A::fast_forward_on},
      {"Tab up", M::up, 0x09, false, A::fast_forward_off},
      {"Esc", M::down, 0x1B, false, A::panel_toggle},
      {"Esc held: one toggle only", M::down, 0x1B, true, A::none},
      {"F1 acts like Esc", M::down, 0x70, false, A::panel_toggle},
      {"F1 held", M::down, 0x70, true, A::none},
      {"Esc up", M::up, 0x1B, false, A::none},
      {"F11", M::down, 0x7A, false, A::fullscreen_toggle},
      {"F12", M::down, 0x7B, false, A::screenshot},
      {"Alt+Enter", M::sys_down, 0x0D, false, A::alt_enter},
      {"Enter alone", M::down, 0x0D, false, A::none},
      {"Alt+F4 is Windows'", M::sys_down, 0x73, false, A::none},
      {"another key", M::down, 'A', false, A::none},
  };
  for (const Case& c : cases) EXPECT_EQ(int(host_key_action(c.msg, c.key, c.repeat)), int(c.action)) << c.what;
}

}  // namespace
