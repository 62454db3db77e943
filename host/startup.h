// Start-up: from the command line to the boot executable's entry.
#pragma once

// The whole program; returns the process exit code.
int tarecomp_main(int argc, char** argv);
void usage();
// The image is not the supported disc: says so and ends the process (code 3).
[[noreturn]] void wrong_disc(const char* reason);
