// Rules for the names of files that outside input chooses (a cue sheet's
// track files, a package's entries), shared by every reader that opens one.
#pragma once
#include <string>

// True when one part of a path (no separator) names a Windows device rather
// than a file, in any folder and with any extension: CON, PRN, AUX, NUL,
// CONIN$, CONOUT$, COM0-COM9 and LPT0-LPT9 (and with the superscript digits
// one, two and three, which Windows takes as ports too), in any letter case,
// with spaces before the extension or a trailing dot ("nul.txt", "COM1 .bin",
// "con."). Names are UTF-8.
bool windows_device_name(const std::string& part);
