// What an executable switch resets of the HD front end's state.
#pragma once

void arcade_courses_exec();
// `resident` names the executable's resident module.
void custom_race_exec(const char* resident);
