// Start-up: from the command line to the boot executable's entry.
#pragma once

#include <string>
#include <vector>

// The whole program; returns the process exit code. The arguments are UTF-8.
int tarecomp_main(int argc, char** argv);
// The program's arguments as UTF-8 (on Windows from the wide command line:
// argv there is in the ANSI code page, which cannot hold every path).
std::vector<std::string> host_command_line(int argc, char** argv);
// Writes the usage text to the error stream.
void usage();
const char* usage_text();
// What is wrong with the arguments (argv[1] on), or empty when every one is
// an option with its value: the first unknown option or missing value, named.
// `--help` or `-h` anywhere gives "help", `--version` "version".
std::string options_problem(int argc, char** argv);
// The devices as main starts them once memory and the clock are at power-on
// (and the boot executable is in memory): each device reset, the BIOS with its
// tables in low memory and the card in slot 1, interrupts enabled in the
// status register, and the first vertical blank one frame ahead.
void start_console();
// The folder the program was started from (the data folder may be current
// since): where the disc search begins.
const std::string& startup_folder();
// Whether the launcher window opens before the game: when asked for, when no
// usable disc is set or when a release is offered, unless Quillrun manages
// this copy and is the player's launcher.
bool launcher_wanted(bool asked, bool disc_ready, bool offered);
// The image is not the supported disc: says so and ends the process (code 3).
[[noreturn]] void wrong_disc(const char* reason);
