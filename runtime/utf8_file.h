// Paths are UTF-8 text throughout the program (the command line, the settings
// file, the log). Windows' narrow calls read text in the ANSI code page, so a
// path is opened and named through these, never through fopen.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// fopen of a UTF-8 path (through its wide form on Windows).
std::FILE* rt_fopen(const std::string& path, const char* mode);
// The path a UTF-8 text names, and back.
std::filesystem::path rt_path(const std::string& utf8);
std::string rt_utf8(const std::filesystem::path& path);

// A text file's start may carry a UTF-8 byte-order mark (as editors on
// Windows write it), which no reader takes for text.
// Reads past one at the start of `f` (just opened); else leaves `f` at its start.
void rt_skip_bom(std::FILE* f);
// The length of one at the start of `text` (3), else 0.
size_t rt_bom_length(const std::string& text);
