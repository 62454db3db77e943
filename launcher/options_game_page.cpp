// The Game Settings page: the choice between the enhanced game and the two
// preservation modes with the restart that applies it, the arcade and
// racing enhancements, the controller and quitting to the desktop.
#include <algorithm>
#include <string>

#include "launcher/launcher_services.h"
#include "launcher/options_rows.h"
#include "runtime/cpu.h"
#include "runtime/sched.h"
#include "settings/config.h"

namespace {

// Builds the Game Settings page as rows whose small functions read a value when asked and store a
// new one when changed. The game mode is held twice: saved_mode reads the settings, while
// running_mode reads the flags this run works with. Both use this table's numbering, 0 to 2, so
// comparing them tells whether a restart is pending. Other rows write the settings, and many also
// change the live value in memory.
const char* const kMode[3] = {"Enhanced", "Preservation", "Preservation+"};

}  // namespace

// Every text other than "0" and "2" reads as 1, Preservation.
int saved_mode() {
  const std::string v = config_str("game.original_game", "");
  return v == "0" ? 0 : v == "2" ? 2 : 1;
}

// The plus flag counts only together with preservation; without it the result is 0 whatever the
// plus flag says.
int running_mode() { return g_cfg.preservation ? 1 + (g_cfg.preservation_plus ? 1 : 0) : 0; }

Page game_settings_page() {
  Page p;
  p.title = "Game Settings";
  p.subtitle = "Arcade Mode, the opponents and your car.";
  // The plain subtitle is copied into the function, because p is local and a reference to it would
  // dangle once the page is returned.
  p.subtitle_fn = [fixed = p.subtitle] {
    if (saved_mode() == running_mode()) return fixed;
    if (config_str("game.original_game", "") == "0")
      return std::string("Enhanced starts when the game restarts: choose Restart Now.");
    return std::string(saved_mode() == 2 ? "Preservation+" : "Preservation Mode") +
           " starts after Restart Now. Hold Select / Back there to return.";
  };
  std::vector<Row>& rows = p.rows;

  rows.push_back(heading("Game Mode", kHeadingAmber));
  // The choice's order: Enhanced, Preservation+, Preservation.
  rows.push_back(choice(
      "Mode", "Preservation+: HD 16:9 races. Preservation: as on KV1. In both, hold Select / Back to return.",
      {kMode[0], kMode[2], kMode[1]},
      [] {
        // Turns the mode number into the position in this list, where the last two are swapped:
        // mode 2 sits at position 1, mode 1 at position 2.
        const int m = saved_mode();
        return m == 0 ? 0 : m == 2 ? 1 : 2;
      },
      [](int i) { put("game", "original_game", i == 1 ? "2" : i == 2 ? "1" : "0"); }));
  Row restart;
  restart.kind = kRowAction;
  restart.label = "Restart Now";
  restart.help = "Start the game again, so the mode change takes effect. Progress since the last save is lost.";
  restart.enabled = [] { return saved_mode() != running_mode(); };
  restart.text = [] { return saved_mode() != running_mode() ? std::string("To apply") : std::string(); };
  restart.act = [](int dir) {
    // Cross arrives as 0, Left and Right as -1 and +1. A sideways press returns before
    // restart_game is called, and the note below appears only when that call reports failure.
    if (dir != 0 || g_launcher_host.restart_game()) return;
    g_note = "The game could not be started again.";
    g_note_until = frame_number(g_cpu.cycles) + 240;
  };
  rows.push_back(restart);

  rows.push_back(heading("Arcade Mode", kHeadingAmber));
  // enh greys the row by the mode now running, not by the one saved for the next start.
  rows.push_back(enh(flag("Cars & Courses", "All Open: every course and maker in Arcade Mode. Your save is not changed.",
                          "As Earned", "All Open", &g_cfg.unlock_all, "game", "unlock_all")));
  rows.push_back(enh(flag("Extra Courses",
                          "Special Stage Route 11, Autumn Ring Mini and Sunset Coast Road in Arcade Mode.", "Off",
                          "On", &g_cfg.arcade_extra_courses, "game", "arcade_extra_courses")));

  rows.push_back(heading("Racing", kHeadingRed));
  rows.push_back(enh(flag("Opponents", "Smarter: varied lines, safer braking, and they race you for position.",
                          "Original", "Smarter", &g_cfg.smart_ai, "game", "smart_ai")));
  rows.push_back(enh(flag("Braking", "Stable: no snap when braking or lifting off with the wheel turned.",
                          "Original", "Stable", &g_cfg.stable_braking, "game", "stable_braking")));
  rows.push_back(enh(choice("Restart", "Restart in the pause menu of races, time trials and licence tests.",
                            {"Off", "On"}, [] { return int(g_pause_restart); },
                            [](int v) {
                              g_pause_restart = v != 0;
                              put("game", "restart_option", v != 0 ? "1" : "0");
                            })));

  rows.push_back(heading("Controller", kHeadingBlue));
  // Without enh this row stays usable in the preservation modes too. Any stored word but "digital"
  // shows as Rumblor.
  rows.push_back(choice("Controller Type",
                        "What the game is told is plugged in. Rumblor: analogue steering, gas and brake.",
                        {"Rumblor", "Digital"},
                        [] { return int(config_str("input.controller", "rumblor") == "digital"); },
                        [](int i) { put("input", "controller", i != 0 ? "digital" : "rumblor"); }));
  rows.push_back(choice("Vibration", "Rumble strength, as the game drives the Rumblor's motors.",
                        {"Off", "25%", "50%", "75%", "100%"},
                        [] {
                          const int v = g_cfg.vibration;
                          // Rounds a stored percentage to the nearest quarter: 37 gives 49 / 25 =
                          // 1, 38 gives 50 / 25 = 2. The first test keeps negative values at 0,
                          // and the minimum holds large ones at 100%.
                          return v < 13 ? 0 : std::min((v + 12) / 25, 4);
                        },
                        [](int i) {
                          g_cfg.vibration = 25 * i;
                          put("input", "vibration", std::to_string(25 * i));
                        }));
  rows.push_back(choice("Button Prompts", "The buttons shown on screen. Auto follows the controller you use.",
                        {"Auto", "Xbox", "Kivora"}, [] { return std::clamp(int(g_cfg.prompts), 0, 2); },
                        [](int i) {
                          // Memory takes the number and the settings take the word, so both
                          // mappings must follow the order of the list.
                          g_cfg.prompts = i;
                          put("input", "prompts", i == 1 ? "xbox" : i == 2 ? "kivora" : "auto");
                        }));

  rows.push_back(heading("Game", kHeadingAmber));
  Row quit;
  quit.kind = kRowAction;
  // edit_input compares this exact text to recognise the second press. If only this label changed,
  // the arming would be cleared before act runs, and each press would merely arm again.
  quit.label = "Quit Game";
  quit.help = "Close the game and go back to the desktop. Progress since the last save is lost.";
  quit.text = [] { return g_exit_armed == 1 ? std::string("Press again to quit") : std::string(); };
  quit.act = [](int dir) {
    if (dir != 0) return;
    if (g_exit_armed == 1) {
      g_launcher_host.request_quit();
      g_exit_armed = 0;
    } else {
      g_exit_armed = 1;
    }
  };
  rows.push_back(quit);
  return p;
}
