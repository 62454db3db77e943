// A file of the player's (the memory card, the settings) that could not be
// written: the writer logs every failure, the player is told of the first
// one of a run, so that saves are never lost unannounced.
#pragma once
#include <string>

// The first time in this run, says the failure in a box. `what` names the
// file in the player's words ("memory card", "settings").
void rt_player_file_unsaved(const char* what, const std::string& path, const std::string& why);
// The player has been told already that nothing will be kept (the start's
// box about a data folder that takes no files): no box follows.
void rt_player_files_said();

// Tests: the run's first failure not yet said.
void rt_player_files_reset_for_tests();
