// Paths are UTF-8 text throughout the program (the command line, the settings
// file, the log). Windows' narrow calls read text in the ANSI code page, so a
// path is opened and named through these, never through fopen.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// fopen of a UTF-8 path (through its wide form on Windows).
std::FILE* rt_fopen(const std::string& path, const char* mode);
// The path a UTF-8 text names, and back; never throwing (on Windows a byte
// that is not UTF-8 becomes U+FFFD, naming no file the player has).
std::filesystem::path rt_path(const std::string& utf8);
std::string rt_utf8(const std::filesystem::path& path);
// UTF-8 to UTF-16 and back, each byte that begins no valid sequence, and
// each half of a surrogate pair alone, taken as U+FFFD.
std::u16string rt_utf16_of(const std::string& utf8);
std::string rt_utf8_of(const std::u16string& utf16);

// A text file's start may carry a UTF-8 byte-order mark (as editors on
// Windows write it), which no reader takes for text.
// Reads past one at the start of `f` (just opened); else leaves `f` at its start.
void rt_skip_bom(std::FILE* f);
// The length of one at the start of `text` (3), else 0.
size_t rt_bom_length(const std::string& text);
