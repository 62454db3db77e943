// The run time's log and its fatal-error path.
#pragma once
#include <cstdint>
#include <cstdio>

struct CPU;

void rt_log(uint32_t category, const char* format, ...) __attribute__((format(printf, 2, 3)));
FILE* rt_log_to(const char* path);
[[noreturn]] void rt_fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The fatal path with a box in the player's words: `line` goes to the log,
// the registers and ram_dump.bin are written, then `box` is shown and the
// program ends (code 1).
[[noreturn]] void rt_fatal_said(const char* line, const char* box);
void rt_dump_state(CPU* cpu);

// Keeps the previous run's log as tarecomp.log.1 (one generation); the next
// line starts tarecomp.log afresh.
void rt_log_rotate();
// Closes the log file (tests, and the end of the program); the lines that
// follow are echoed to the error stream again, as before rt_log_to.
void rt_log_close();
