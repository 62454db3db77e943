// The course file being loaded, as the host bounds it: the course load
// knows the file's size from the archive's directory, and every walk over
// the file (the parser's steps, the racing-line set-up) stays inside it. A
// corrupt file stops the program with a line naming the course and the
// block rather than walking on through guest memory.
#pragma once

#include <cstdint>

// Stops the program unless [at, at + bytes) lies inside the file (the whole
// of main RAM while no load is running).
void course_file_need(uint32_t at, uint64_t bytes, const char* block);
// Stops the program naming the course and `what`.
[[noreturn]] void course_file_fault(const char* what, uint32_t value);

// The steps both archive loads share (the course's and the sky's). The
// load's own two-entry directory of an archive's pair 2n (images), 2n + 1
// (data) at `dir`: the archive's header, the data entry, the images entry.
constexpr uint32_t kPairData = 0, kPairImages = 1;
void archive_pair_directory(uint32_t dir, uint32_t n);
// The image count of the image file loaded at `file` through `dir`'s images
// entry; stops the program, naming `owner` n, when the count does not fit
// the file.
uint32_t pair_image_count(uint32_t file, uint32_t dir, const char* owner, uint32_t n);
