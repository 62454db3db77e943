// The in-game panels: the preservation panel's input, rows, written settings
// and failures; the toast and the save pop-up; the button glyphs; and the
// UiItem lists built for each state.
//
// Without a renderer the output is 1280 x 720 and a text of size z measures
// 0.6 z per byte, so the layout unit s is min(1280 / 1240, 720 / 1080) = 2/3.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/fe_screen.h"
#include "settings/config.h"
#include "host/host_frame.h"
#include "host/panel_services.h"
#include "host/prompt_style.h"
#include "render/ui_item.h"
#include "runtime/cpu.h"
#include "runtime/host.h"
#include "runtime/sched.h"
#include "tests/host/input_fixture.h"

namespace {

constexpr float S = 2.0f / 3.0f;

// A null value removes the variable on both systems: in the Windows runtime, setting an empty
// string does that.
void set_env(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value ? value : "");
#else
  if (value) setenv(name, value, 1);
  else unsetenv(name);
#endif
}
constexpr uint64_t kFrame = kFrameCycles;

int restarts = 0;
bool restart_answer = true;
// Stands in for the real restart: it counts the request and gives the scripted answer, so the
// tests can see both a success and a failure without starting a process.
bool fake_restart() {
  ++restarts;
  return restart_answer;
}

struct Want {
  // The kinds are written as numbers in the tables: 2 is a disc with size as its radius, 3 a text,
  // 4 a line, while 0 and 1 are boxes given by two corners.
  int kind;
  float x0, y0, x1, y1, size;
  uint32_t c1, c2;
  std::string text = "";
  // Only compared for texts: -1 for those that start at x0, 0 for a letter centred on its point.
  int mode = -1;
};

void expect_item(const UiItem& got, const Want& w, size_t i) {
  SCOPED_TRACE("item " + std::to_string(i) + " " + w.text);
  EXPECT_EQ(int(got.kind), w.kind);
  EXPECT_NEAR(got.x0, w.x0, 2e-3);
  EXPECT_NEAR(got.y0, w.y0, 2e-3);
  // Texts and discs are placed by one point, and the tables put 0 in the second pair, so that pair
  // is left out of the comparison.
  if (w.kind != UiItem::kText && w.kind != UiItem::kDisc) {
    EXPECT_NEAR(got.x1, w.x1, 2e-3);
    EXPECT_NEAR(got.y1, w.y1, 2e-3);
  }
  EXPECT_NEAR(got.size, w.size, 2e-3);
  EXPECT_EQ(got.colour, w.c1) << std::hex << got.colour;
  EXPECT_EQ(got.colour2, w.c2) << std::hex << got.colour2;
  EXPECT_EQ(got.text, w.text);
  if (w.kind == UiItem::kText) {
    EXPECT_EQ(got.mode, w.mode);
  }
  // None of the panels uses a shadow, an outline or a point list, so each item must still have the
  // defaults of these fields.
  EXPECT_EQ(got.shadow, 0.0f);
  EXPECT_EQ(got.outline, 0.0f);
  EXPECT_EQ(got.outline_colour, 0xFF000000u);
  EXPECT_TRUE(got.points.empty());
}

void expect_items(const std::vector<UiItem>& got, const std::vector<Want>& want) {
  // The sizes are settled first, since the loop reads both lists by the same index. The assertion
  // leaves only this helper; the calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) expect_item(got[i], want[i], i);
}

MenuInput none() { return MenuInput{}; }
// Builds an input with a single field set, so a test shows which button alone caused the reaction.
MenuInput press(uint8_t MenuInput::*field) {
  MenuInput in{};
  in.*field = 1;
  return in;
}

class PanelTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    ui_panels_reset_for_tests();
    // With the fake in place, accepting a row that restarts the game only raises the counter.
    ui_panel_restart_for_tests(fake_restart);
    restarts = 0;
    restart_answer = true;
    g_host = HostState{};
    g_cpu.cycles = 0;
    g_title_items_vblank = -1;
    g_cfg.preservation = 1;
    g_cfg.preservation_plus = 0;
    // The variable decides the first glyph style. Left over from the environment, it could turn
    // the A and B letters expected in the golden list into the other style.
    set_env("QUILLRUN_PAD", nullptr);
    std::error_code ec;
    // One test puts a folder in the place of this file, so the removal has to handle both. The
    // error code keeps a missing file from throwing.
    std::filesystem::remove_all("tarecomp.ini", ec);
    // The remark after the value lets the tests see that a write changes the value and leaves the
    // rest of the line alone.
    std::ofstream("tarecomp.ini") << "[game]\noriginal_game=1 ; mode\n";
  }
  void TearDown() override {
    ui_panels_reset_for_tests();
    g_host = HostState{};
    g_title_items_vblank = -1;
    InputTest::TearDown();
  }

  static std::string ini() {
    std::ifstream f("tarecomp.ini");
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // The opening is asserted, because the checks that follow would mean nothing with the panel
  // closed.
  static void open_panel() { ASSERT_TRUE(original_panel_update(press(&MenuInput::key_toggle))); }
  // The texts of g_ui, in order.
  static std::vector<std::string> texts() {
    std::vector<std::string> t;
    for (auto& it : g_ui)
      if (it.kind == UiItem::kText) t.push_back(it.text);
    return t;
  }
  // Gives null when the text is not there. The pointer leads into g_ui, so it must not be used
  // after the next ui_overlay_build.
  static const UiItem* find_text(const std::string& s) {
    for (auto& it : g_ui)
      if (it.kind == UiItem::kText && it.text == s) return &it;
    return nullptr;
  }
};

// The panel: 820 s x 500 s centred.
constexpr float PX0 = (1280 - 820 * S) / 2, PY0 = (720 - 500 * S) / 2;
constexpr float PX1 = PX0 + 820 * S, PY1 = PY0 + 500 * S;
// The middle of a row. The rows are 58 units apart and the highlight reaches 24 to each side,
// leaving 10 units between neighbours.
float row_y(int r) { return PY0 + 160 * S + float(r) * 58 * S; }

TEST_F(PanelTest, PreservationPanelGoldenList) {
  open_panel();
  ui_overlay_build();
  // The footer is laid out from the right edge to the left, so each place depends on the one
  // before. "Back" is 4 bytes of 7.2 pixels: the panel ends at 913.33, less 32 and 28.8 gives
  // 852.53 for the text, and 6.67 plus the radius 9.33 further left lies the middle of its glyph,
  // 836.53.
  const float r = 14 * S, py = PY1 - 34 * S;
  const float back_x = PX1 - 48 * S - 0.6f * 18 * S * 4;   // "Back"
  const float back_glyph = back_x - 10 * S - r;
  const float select_x = back_glyph - 28 * S - r - 0.6f * 18 * S * 6;  // "Select"
  const float select_glyph = select_x - 10 * S - r;
  const uint32_t dim_label = 0xBEFFFFFFu, dim_label2 = 0xAAF2EAE6u;
  // The order is checked as well as the contents, from the full-screen shade to the last glyph.
  // Colours hold alpha in the top byte and red in the lowest, so 0xFF343AD6 is the red of the B
  // button and 0x96000000 is black at an alpha of 150. Help lines are set upwards from the bottom:
  // the last sits 78 units above the edge and the one before it 26 units higher.
  std::vector<Want> want = {
      {0, 0, 0, 1280, 720, 0, 0x96000000u, 0x96000000u},
      {1, PX0, PY0, PX1, PY1, 18 * S, 0xFA2C211Eu, 0xFA16100Eu},
      {0, PX0 + 18 * S, PY0 + 6 * S, PX1 - 18 * S, PY0 + 10 * S, 0, 0xFF187AFFu, 0xFF187AFFu},
      {3, PX0 + 48 * S, PY0 + 56 * S, 0, 0, 34 * S, 0xFFFFFFFFu, 0xFFAAD6FFu, "Preservation Mode"},
      {3, PX0 + 48 * S, PY0 + 98 * S, 0, 0, 19 * S, 0xFFBEB0AAu, 0xFFAA9C96u,
       "Every enhancement is off. The game is paused."},
      {1, PX0 + 32 * S, row_y(0) - 24 * S, PX1 - 32 * S, row_y(0) + 24 * S, 10 * S, 0x46187AFFu, 0x320A40D6u},
      {0, PX0 + 32 * S, row_y(0) - 24 * S, PX0 + 38 * S, row_y(0) + 24 * S, 0, 0xFF187AFFu, 0xFF187AFFu},
      {3, PX0 + 60 * S, row_y(0), 0, 0, 26 * S, 0xFFFFFFFFu, 0xFFF2EAE6u, "Enhanced Mode"},
      {3, PX0 + 60 * S, row_y(1), 0, 0, 26 * S, dim_label, dim_label2, "Preservation+"},
      {3, PX0 + 60 * S, row_y(2), 0, 0, 26 * S, dim_label, dim_label2, "Quit Game"},
      {3, PX0 + 60 * S, row_y(3), 0, 0, 26 * S, dim_label, dim_label2, "Continue"},
      // 7.2 pixels a byte against 482.67: 66 bytes fit, 71 do not.
      {3, PX0 + 48 * S, PY1 - 78 * S - 26 * S, 0, 0, 18 * S, 0xFFD2C4BEu, 0xFFBEB0AAu,
       "Restart with every enhancement on. Progress since your last memory"},
      {3, PX0 + 48 * S, PY1 - 78 * S, 0, 0, 18 * S, 0xFFD2C4BEu, 0xFFBEB0AAu, "card save is lost."},
      {3, back_x, py, 0, 0, 18 * S, 0xFFEAE0DCu, 0xFFD6CCC8u, "Back"},
      {2, back_glyph, py, 0, 0, r, 0xFF343AD6u, 0xFF343AD6u},
      {3, back_glyph, py, 0, 0, 1.05f * r, 0xFFFFFFFFu, 0xFFFFFFFFu, "B", 0},
      {3, select_x, py, 0, 0, 18 * S, 0xFFEAE0DCu, 0xFFD6CCC8u, "Select"},
      {2, select_glyph, py, 0, 0, r, 0xFF3EB654u, 0xFF3EB654u},
      {3, select_glyph, py, 0, 0, 1.05f * r, 0xFFFFFFFFu, 0xFFFFFFFFu, "A", 0},
  };
  expect_items(g_ui, want);
}

TEST_F(PanelTest, RowsAndTextsPerMode) {
  struct Case {
    uint8_t plus;
    const char* heading;
    const char* sub;
    const char* row1;
    const char* help1;
  } cases[] = {
      {0, "Preservation Mode", "Every enhancement is off. The game is paused.", "Preservation+",
       "Restart with races in HD 16:9, the whole track drawn and no wobble; the rest as on KV1. "
       "Progress since your last memory card save is lost."},
      {1, "Preservation+", "The original game, with races in HD. The game is paused.", "Preservation Mode",
       "Restart as on KV1: races at 4:3, the game's own draw distance, no geometry correction. "
       "Progress since your last memory card save is lost."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    // The panel left open by the previous case has to go, or the next toggle would meet it still
    // open.
    ui_panels_reset_for_tests();
    g_cfg.preservation_plus = c.plus;
    open_panel();
    // One step down selects row 1, the only row whose label changes with the mode, so its help
    // text is the one on show.
    original_panel_update(press(&MenuInput::down));
    ui_overlay_build();
    std::vector<std::string> t = texts();
    ASSERT_GE(t.size(), 8u);
    EXPECT_EQ(t[0], c.heading);
    EXPECT_EQ(t[1], c.sub);
    EXPECT_EQ(t[2], "Enhanced Mode");
    EXPECT_EQ(t[3], c.row1);
    EXPECT_EQ(t[4], "Quit Game");
    EXPECT_EQ(t[5], "Continue");
    // The help lines, joined again, give the row's help; each fits, and the
    // next line's first word would not have.
    std::string joined;
    // The first six texts are the heading, the line below it and the four rows; the last four are
    // "Back", "B", "Select" and "A". What lies between is the wrapped help.
    std::vector<std::string> lines(t.begin() + 6, t.end() - 4);
    for (size_t i = 0; i < lines.size(); ++i) {
      joined += (i ? " " : "") + lines[i];
      // The text area is 820 - 96 units wide, 482.67 pixels. At 7.2 pixels a byte, 67 bytes fit.
      EXPECT_LE(lines[i].size(), 67u);
      if (i + 1 < lines.size()) {
        // Each line must be as full as it can be: with a space and the next line's first word
        // added it would pass 67 bytes. A line of one word has no space to find, and substr then
        // takes the whole of it.
        EXPECT_GT(lines[i].size() + 1 + lines[i + 1].substr(0, lines[i + 1].find(' ')).size(), 67u);
      }
    }
    EXPECT_EQ(joined, c.help1);
    // The selected row is row 1: its label is drawn bright.
    const UiItem* row1 = find_text(c.row1);
    ASSERT_NE(row1, nullptr);
    EXPECT_EQ(row1->colour, 0xFFFFFFFFu);
    EXPECT_EQ(find_text("Enhanced Mode")->colour, 0xBEFFFFFFu);
  }
}

TEST_F(PanelTest, OpensOnlyInAPreservationMode) {
  g_cfg.preservation = 0;
  // The cycle count is 0 too, so the title screen counts as being shown right now. In a
  // preservation mode this would bring up the hint toast.
  g_title_items_vblank = 0;
  MenuInput in = press(&MenuInput::key_toggle);
  // Both ways of opening are tried together, and for 100 calls, well past the 60 that a held
  // Select needs.
  in.select_held = 1;
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(original_panel_update(in));
  EXPECT_FALSE(original_panel_open());
  ui_overlay_build();
  EXPECT_TRUE(g_ui.empty());  // no hint toast either
}

TEST_F(PanelTest, SelectHeldForOneSecondOpensOnce) {
  MenuInput held = none();
  held.select_held = 1;
  for (int i = 0; i < 59; ++i) EXPECT_FALSE(original_panel_update(held)) << i;
  // A single call without Select throws the count away, so the next 59 calls are again one short.
  EXPECT_FALSE(original_panel_update(none()));  // let go at 59 frames: nothing
  for (int i = 0; i < 59; ++i) EXPECT_FALSE(original_panel_update(held)) << i;
  EXPECT_TRUE(original_panel_update(held));  // the 60th frame
  EXPECT_TRUE(original_panel_open());
  // Still held while open: the panel stays open, and closing starts a new count.
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(original_panel_update(held));
  // This input has Select released, so the held call after it is only the first of a new count and
  // cannot reopen the panel.
  EXPECT_FALSE(original_panel_update(press(&MenuInput::back)));
  EXPECT_FALSE(original_panel_update(held));
  EXPECT_FALSE(original_panel_open());
}

TEST_F(PanelTest, ClosingInputs) {
  for (auto field : {&MenuInput::back, &MenuInput::toggle}) {
    open_panel();
    EXPECT_FALSE(original_panel_update(press(field)));
    EXPECT_FALSE(original_panel_open());
  }
  // Esc while open arrives as the toggle too, and closes.
  open_panel();
  MenuInput esc{};
  // The key flag alone opens a closed panel. Arriving together with the toggle it must close the
  // open one, and must not open it again within the same call.
  esc.key_toggle = 1, esc.toggle = 1;
  EXPECT_FALSE(original_panel_update(esc));
  // "Continue" closes; nothing is written or restarted.
  open_panel();
  // One step up from the first row wraps round to the last, which is "Continue".
  original_panel_update(press(&MenuInput::up));
  EXPECT_FALSE(original_panel_update(press(&MenuInput::accept)));
  EXPECT_EQ(restarts, 0);
  EXPECT_FALSE(host_quit_requested());
  EXPECT_EQ(ini(), "[game]\noriginal_game=1 ; mode\n");
}

TEST_F(PanelTest, SelectionWrapsAndReopensAtTheTop) {
  open_panel();
  // The selection is not readable directly, so it is taken from what is drawn: the selected label
  // is the one in full white. The overlay is rebuilt first because input alone does not change
  // g_ui.
  auto selected = [] {
    ui_overlay_build();
    for (const char* l : {"Enhanced Mode", "Preservation+", "Quit Game", "Continue"})
      if (find_text(l)->colour == 0xFFFFFFFFu) return std::string(l);
    return std::string();
  };
  EXPECT_EQ(selected(), "Enhanced Mode");
  original_panel_update(press(&MenuInput::up));
  EXPECT_EQ(selected(), "Continue");
  original_panel_update(press(&MenuInput::down));
  EXPECT_EQ(selected(), "Enhanced Mode");
  original_panel_update(press(&MenuInput::down));
  original_panel_update(press(&MenuInput::down));
  EXPECT_EQ(selected(), "Quit Game");
  original_panel_update(press(&MenuInput::back));
  // Closed on "Quit Game", the panel must not remember that row, or a quick accept after reopening
  // would end the game.
  open_panel();
  EXPECT_EQ(selected(), "Enhanced Mode");
}

TEST_F(PanelTest, AcceptWritesTheModeAndRestarts) {
  struct Case {
    uint8_t plus;
    int downs;
    const char* written;
  } cases[] = {{0, 0, "0"}, {1, 0, "0"}, {0, 1, "2"}, {1, 1, "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.plus) + " row " + std::to_string(c.downs));
    // The previous case has changed the value, so the file is written afresh; otherwise a case
    // that writes nothing could pass on an old result.
    std::ofstream("tarecomp.ini") << "[game]\noriginal_game=1 ; mode\n";
    ui_panels_reset_for_tests();
    ui_panel_restart_for_tests(fake_restart);
    restarts = 0;
    g_cfg.preservation_plus = c.plus;
    open_panel();
    for (int i = 0; i < c.downs; ++i) original_panel_update(press(&MenuInput::down));
    EXPECT_FALSE(original_panel_update(press(&MenuInput::accept)));
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(ini(), std::string("[game]\noriginal_game=") + c.written + " ; mode\n");
  }
}

TEST_F(PanelTest, QuitGameAsksTheHostToQuit) {
  open_panel();
  original_panel_update(press(&MenuInput::down));
  original_panel_update(press(&MenuInput::down));
  EXPECT_FALSE(original_panel_update(press(&MenuInput::accept)));
  // The panel only sets the host's request flag and closes. Leaving the program is up to the host,
  // so the test carries on, and the tear-down clears the flag with the rest of g_host.
  EXPECT_TRUE(host_quit_requested());
  EXPECT_EQ(restarts, 0);
}

TEST_F(PanelTest, FailuresKeepThePanelOpenWithAMessage) {
  // Help and message lines share their size with the two footer words, so those are left out by
  // name. The glyph letters are smaller, 9.8 pixels against 12, and drop out by size. The pointers
  // hold only until the next overlay build.
  auto help_lines = [] {
    ui_overlay_build();
    std::vector<const UiItem*> out;
    for (auto& it : g_ui)
      if (it.kind == UiItem::kText && it.size == 18 * S && it.text != "Back" && it.text != "Select")
        out.push_back(&it);
    return out;
  };
  // A settings file that cannot be written: nothing restarts.
  std::filesystem::remove("tarecomp.ini");
  // A folder of the same name cannot be opened as a file to write, which brings about the failure
  // without needing file permissions.
  std::filesystem::create_directory("tarecomp.ini");
  open_panel();
  EXPECT_TRUE(original_panel_update(press(&MenuInput::accept)));
  // The mode is written before the restart is tried. Restarting after a failed write would bring
  // the game back in its old mode.
  EXPECT_EQ(restarts, 0);
  auto lines = help_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->text, "The settings file could not be written.");
  EXPECT_EQ(lines[0]->colour, 0xFF6E78FFu);
  EXPECT_EQ(lines[0]->colour2, 0xFF6E78FFu);
  // A message of one line takes the place of the last help line, so the text ends at the same
  // height whatever its length.
  EXPECT_NEAR(lines[0]->y0, PY1 - 78 * S, 2e-3);
  // Moving the selection clears it.
  original_panel_update(press(&MenuInput::down));
  EXPECT_EQ(help_lines()[0]->colour, 0xFFD2C4BEu);

  // A restart that fails after the write.
  std::filesystem::remove("tarecomp.ini");
  std::ofstream("tarecomp.ini") << "[game]\noriginal_game=1\n";
  restart_answer = false;
  // The selection was moved down above, so one step up brings it back to "Enhanced Mode", a row
  // that restarts.
  original_panel_update(press(&MenuInput::up));
  EXPECT_TRUE(original_panel_update(press(&MenuInput::accept)));
  // The restart was tried once and refused. The new mode is already in the file by then, but the
  // panel stays open so that the message can be read.
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(original_panel_open());
  EXPECT_EQ(help_lines()[0]->text, "The game could not be started again.");
  // Reopening clears it too.
  original_panel_update(press(&MenuInput::back));
  open_panel();
  EXPECT_EQ(help_lines()[0]->colour, 0xFFD2C4BEu);
}

TEST_F(PanelTest, HintToastOnceOnTheTitleScreen) {
  // The clock stands at frame 105, and the stamp tells in which frame the title screen was last
  // drawn. An age of 0 to 8 frames passes for the title screen; 9 is too old, and a stamp ahead of
  // the clock does not count.
  g_cpu.cycles = 105 * kFrame;
  g_title_items_vblank = 96;  // 9 frames old: not the title screen any more
  original_panel_update(none());
  ui_overlay_build();
  EXPECT_TRUE(g_ui.empty());
  g_title_items_vblank = 110;  // stamped in the future: no
  original_panel_update(none());
  ui_overlay_build();
  EXPECT_TRUE(g_ui.empty());

  // 105 - 97 is 8 frames, the oldest stamp that still brings up the hint.
  g_title_items_vblank = 97;
  original_panel_update(none());
  ui_overlay_build();
  const std::string hint = "Hold Select / Back (or press Esc) for Enhanced Mode";
  // 51 bytes at 16 pixels: 489.6 wide, the box 40 more.
  const float x1 = 1280 - 40 * S, y1 = 720 - 40 * S, x0 = x1 - (0.6f * 24 * S * 51 + 60 * S), y0 = y1 - 56 * S;
  expect_items(g_ui, {
                         {1, x0, y0, x1, y1, 14 * S, 0xDC1E1614u, 0xDC100C0Au},
                         {0, x0 + 14 * S, y1 - 8 * S, x1 - 14 * S, y1 - 5 * S, 0, 0xFF187AFFu, 0xFF187AFFu},
                         {3, x0 + 30 * S, y0 + 0.45f * 56 * S, 0, 0, 24 * S, 0xFFFFFFFFu, 0xFFF2EAE6u, hint},
                     });
  // 180 frames, fading over the last 30: at 15 left, alpha 220 / 2 and 255 / 2.
  for (int i = 0; i < 165; ++i) ui_toast_tick();
  ui_overlay_build();
  ASSERT_EQ(g_ui.size(), 3u);
  EXPECT_EQ(g_ui[0].colour, 0x6E1E1614u);
  // Half of 255 is 127.5, and the fraction is cut off, which gives 0x7F.
  EXPECT_EQ(g_ui[2].colour, 0x7FFFFFFFu);
  for (int i = 0; i < 15; ++i) ui_toast_tick();
  ui_overlay_build();
  EXPECT_TRUE(g_ui.empty());
  // The title screen again: not shown a second time.
  g_title_items_vblank = 105;
  original_panel_update(none());
  ui_overlay_build();
  EXPECT_TRUE(g_ui.empty());
}

// The pop-up of "Progress saved" / "Autosave  -  Memory Card 1": the wider
// text is 26 bytes at 12 pixels, 187.2; the box 88 more.
constexpr float kPopW = 0.6f * 18 * S * 26 + 132 * S;
// In pixels the box is 275.2 wide and ends 26.67 from the right edge, so it comes to rest at
// 978.13.
constexpr float kPopX0 = 1280 - 40 * S - kPopW;

// Reads the left edge from the first item, so it suits only a state with the pop-up alone on the
// screen. With nothing drawn it gives -1.
float popup_x0() {
  ui_overlay_build();
  return g_ui.empty() ? -1 : g_ui[0].x0;
}

TEST_F(PanelTest, SavePopupGoldenListAfterItsEntrance) {
  ui_save_popup("Progress saved", "Autosave  -  Memory Card 1");
  // The entrance takes 14 of the 200 frames, so at 186 the box stands at its final place and the
  // list can be compared without an offset.
  for (int i = 0; i < 14; ++i) ui_toast_tick();  // 186 frames left
  ui_overlay_build();
  const float y1 = 720 - 130 * S, y0 = y1 - 92 * S, x0 = kPopX0, x1 = x0 + kPopW;
  const float cx = x0 + 46 * S, cy = y0 + 44 * S;
  // The check mark, 4 frames in: v = 1/3, the first stroke to 0.952 of its length.
  const float t = (1.0f / 3) / 0.35f;
  const float ax = cx - 10 * S, ay = cy + S, bx = cx - 3 * S, by = cy + 8 * S;
  expect_items(g_ui, {
                         {1, x0, y0, x1, y1, 16 * S, 0xFA2C211Eu, 0xFA16100Eu},
                         {0, x0 + 16 * S, y1 - 7 * S, x1 - 16 * S, y1 - 4 * S, 0, 0xFF187AFFu, 0xFF187AFFu},
                         {2, cx, cy, 0, 0, 24 * S, 0xFF3296FFu, 0xFF0A56D6u},
                         {4, ax, ay, ax + (bx - ax) * t, ay + (by - ay) * t, 4.5f * S, 0xFFFFFFFFu, 0xFFFFFFFFu},
                         {3, x0 + 88 * S, y0 + 32 * S, 0, 0, 26 * S, 0xFFFFFFFFu, 0xFFAAD6FFu, "Progress saved"},
                         {3, x0 + 88 * S, y0 + 63 * S, 0, 0, 18 * S, 0xFFBEB0AAu, 0xFFAA9C96u,
                          "Autosave  -  Memory Card 1"},
                     });
}

TEST_F(PanelTest, SavePopupSlidesInAndDrawsItsCheckMark) {
  ui_save_popup("Progress saved", "Autosave  -  Memory Card 1");
  // The starting offset is the box width plus 60 units, while the gap at the right is only 40. The
  // left edge therefore starts 20 units, 13.33 pixels, outside the picture.
  EXPECT_NEAR(popup_x0(), kPopX0 + kPopW + 60 * S, 2e-3);  // 200: just off the right edge
  for (int i = 0; i < 7; ++i) ui_toast_tick();
  // The distance left is the cube of the time left: half the time leaves an eighth of the way, so
  // the box arrives quickly and settles slowly.
  EXPECT_NEAR(popup_x0(), kPopX0 + 0.125f * (kPopW + 60 * S), 2e-3);  // halfway: f = 1/2
  auto lines = [] {
    ui_overlay_build();
    std::vector<UiItem> l;
    for (auto& it : g_ui)
      if (it.kind == UiItem::kLine) l.push_back(it);
    return l;
  };
  for (int i = 0; i < 3; ++i) ui_toast_tick();  // 190: not yet
  EXPECT_TRUE(lines().empty());
  for (int i = 0; i < 6; ++i) ui_toast_tick();  // 184: v = 1/2
  auto half = lines();
  ASSERT_EQ(half.size(), 2u);
  // At v = 0.5 the first stroke is complete and 0.15 of the second one's 0.65 has passed, about 23
  // percent of its length.
  const float t2 = 0.15f / 0.65f;
  EXPECT_NEAR(half[1].x1 - half[1].x0, 14 * S * t2, 2e-3);
  // The second stroke rises to the right, and y grows downwards, so its difference is negative.
  EXPECT_NEAR(half[1].y1 - half[1].y0, -16 * S * t2, 2e-3);
  for (int i = 0; i < 6; ++i) ui_toast_tick();  // 178: complete
  auto full = lines();
  ASSERT_EQ(full.size(), 2u);
  EXPECT_NEAR(full[0].x1 - full[0].x0, 7 * S, 2e-3);
  EXPECT_NEAR(full[1].x1 - full[1].x0, 14 * S, 2e-3);
  // Fading: at 15 frames left the alpha is halved (250 -> 125).
  for (int i = 0; i < 178 - 15; ++i) ui_toast_tick();
  ui_overlay_build();
  EXPECT_EQ(g_ui[0].colour >> 24, 125u);
  EXPECT_EQ(g_ui[2].colour >> 24, 127u);
}

TEST_F(PanelTest, SavePopupRefresh) {
  // Ticks until the overlay comes out empty and returns the number of frames it took. It uses the
  // pop-up up, so it has to be the last check of a case.
  auto frames_left = [] {
    int n = 0;
    for (ui_overlay_build(); !g_ui.empty(); ui_overlay_build()) {
      ui_toast_tick();
      ++n;
    }
    return n;
  };
  struct Case {
    int ticks;  // between the first request and the second
    int left;   // frames shown after the second
  } cases[] = {{5, 195}, {14, 186}, {20, 186}, {169, 186}, {170, 200}, {200, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticks);
    ui_panels_reset_for_tests();
    ui_save_popup("Progress saved", "Autosave  -  Memory Card 1");
    for (int i = 0; i < c.ticks; ++i) ui_toast_tick();
    ui_save_popup("Autosave failed", "Memory card slot 1 is full");
    ui_overlay_build();
    ASSERT_FALSE(g_ui.empty());
    // The new text is shown at once in each of these cases, also where the count was not touched.
    EXPECT_NE(find_text("Autosave failed"), nullptr);
    EXPECT_EQ(frames_left(), c.left);
  }
}

TEST_F(PanelTest, PopupSitsAboveTheToast) {
  // With the cycle count at 0 this stamp is the current frame, which is what brings up the hint in
  // the next call.
  g_title_items_vblank = 0;
  original_panel_update(none());  // the hint toast
  ui_save_popup("Progress saved", "Autosave  -  Memory Card 1");
  ui_overlay_build();
  // The toast first, then the pop-up (no check mark yet at 200 frames).
  ASSERT_EQ(g_ui.size(), 3u + 5u);
  EXPECT_EQ(g_ui[2].text, "Hold Select / Back (or press Esc) for Enhanced Mode");
  // The toast's top less 16 s (720 - 112 s) lies below h - 130 s, which stays
  // the pop-up's bottom: clear of the toast.
  EXPECT_NEAR(g_ui[0].y0, 720 - 96 * S, 2e-3);
  EXPECT_NEAR(g_ui[3].y1, 720 - 130 * S, 2e-3);
  EXPECT_LT(g_ui[3].y1, g_ui[0].y0);
}

TEST_F(PanelTest, ButtonGlyphStyles) {
  // Console style: dark disc, then a ring for back or a cross for confirm.
  g_cfg.prompts = 2;
  g_ui.clear();
  // The return value is the width taken up, twice the radius. The glyph is appended to g_ui
  // directly, so the list is cleared by hand before each one.
  EXPECT_EQ(ui_button_glyph(1, 100, 50, 10), 20.0f);
  // The ring is made of discs laid over each other: a coloured one of 5.2 on the dark one, then a
  // dark one of 3.1 that leaves a band 2.1 wide.
  expect_items(g_ui, {{2, 100, 50, 0, 0, 10, 0xFF2C2422u, 0xFF2C2422u},
                      {2, 100, 50, 0, 0, 5.2f, 0xFF7066FFu, 0xFF7066FFu},
                      {2, 100, 50, 0, 0, 3.1f, 0xFF2C2422u, 0xFF2C2422u}});
  g_ui.clear();
  ui_button_glyph(0, 100, 50, 10);
  // The two strokes of the cross reach 0.42 of the radius from the middle, here 4.2 to each side.
  expect_items(g_ui, {{2, 100, 50, 0, 0, 10, 0xFF2C2422u, 0xFF2C2422u},
                      {4, 95.8f, 45.8f, 104.2f, 54.2f, 2.2f, 0xFFFFA87Cu, 0xFFFFA87Cu},
                      {4, 95.8f, 54.2f, 104.2f, 45.8f, 2.2f, 0xFFFFA87Cu, 0xFFFFA87Cu}});
  // Xbox style: a coloured disc with its letter, centred.
  g_cfg.prompts = 1;
  g_ui.clear();
  ui_button_glyph(0, 100, 50, 10);
  expect_items(g_ui, {{2, 100, 50, 0, 0, 10, 0xFF3EB654u, 0xFF3EB654u},
                      {3, 100, 50, 0, 0, 10.5f, 0xFFFFFFFFu, 0xFFFFFFFFu, "A", 0}});
}

TEST_F(PanelTest, AutomaticPromptsFollowThePadInUse) {
  g_cfg.prompts = 0;
  EXPECT_EQ(prompt_style(), 1);  // QUILLRUN_PAD unset
  attach_hapticor_usb();
  // A stick 47 steps off its middle value of 128 counts as using the pad, and so changes the
  // style.
  dev().hid_reports.push_back(hapticor_usb(128 + 47, 128, 128, 128));
  input_poll();
  ASSERT_EQ(input_active_pad_type(), 2);
  EXPECT_EQ(prompt_style(), 2);
  // The stick is back in the middle, so this report is no sign of use. Letting go must not make
  // the glyphs change.
  dev().hid_reports.push_back(hapticor_usb(128, 128, 128, 128));
  input_poll();
  EXPECT_EQ(prompt_style(), 2);  // stays until an Xbox-type pad is used
  // A pull of the trigger is enough to count as use of the Xbox-type pad and take over from the
  // other one.
  xpad().rt = 41;
  input_poll();
  ASSERT_EQ(input_active_pad_type(), 1);
  EXPECT_EQ(prompt_style(), 1);
}

TEST_F(PanelTest, QuillrunPadChoosesTheFirstStyle) {
  g_cfg.prompts = 0;
  set_env("QUILLRUN_PAD", "kivora");
  EXPECT_EQ(prompt_style(), 2);
  set_env("QUILLRUN_PAD", "xbox");
  // The variable is kept from the first call, so changing it while running has no effect until the
  // reset below makes it be read again.
  EXPECT_EQ(prompt_style(), 2);  // read on the first call only
  ui_panels_reset_for_tests();
  set_env("QUILLRUN_PAD", "Kivora");  // exactly "kivora"
  // The comparison respects capitals, so this spelling falls back to the Xbox style, as an unset
  // variable does.
  EXPECT_EQ(prompt_style(), 1);
  // The environment belongs to the whole process, so the variable is taken out again for tests
  // that do not use this fixture.
  set_env("QUILLRUN_PAD", nullptr);
}

}  // namespace
