// Preparation of the data folder (--prepare): checks the disc image, takes
// its CRC-32, creates the data folder's folders and writes the stamp that
// lets a second run finish at once. Its lines on standard output are read by
// an outside launcher as a progress bar and messages; at a terminal they are
// shown as a bar that updates in place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The exit code: 0 ready (or already), 1 the data folder or the stamp cannot
// be written. Unusable input ends the process with 2, another disc with 3.
int run_prepare(const std::string& disc_path);
// What is wrong with an image's files (a missing .bin named, a file that is no
// image said what it is), in the preparation's words; empty when nothing is.
// `tracks`, when given, gets the image's files (a cue sheet's, joined to its folder).
std::string prepare_image_problem(const std::string& path, std::vector<std::string>* tracks = nullptr);

// The standard CRC-32 (reflected polynomial 0xEDB88320), continued from `crc`
// (0 to start).
uint32_t prepare_crc32(uint32_t crc, const uint8_t* data, size_t n);

// Tests only: the known good dump that the "Matches" line compares with.
void prepare_set_known_dump(uint32_t crc, uint64_t size);

// The platform's standard output for the progress lines: false when there is
// none (the line then reaches only the log). `prepare_console_*.cpp`.
bool prepare_console_write(const char* text, size_t n);
// Whether that output is a terminal (a person reads it, not a launcher).
bool prepare_console_is_terminal();
