// What start-up asks of the launcher window and the release check.
#pragma once
#include "launcher/update.h"

#include <string>

bool launcher_disc_ready();
void launcher_disc_rejected(const std::string& disc);
bool run_launcher(const std::string& settings_file, const UpdateInfo* offer);
