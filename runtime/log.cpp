// The log file, the register dump and the fatal-error path.
#include "runtime/log.h"
#include "runtime/cpu.h"
#include "runtime/host.h"
#include "runtime/mem.h"
#include "runtime/sched.h"

#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <mutex>

namespace {

FILE* log_file = nullptr;
bool quiet = false;
// The previous run's log could not be set aside (its old copy held open by
// another program, or in the way): this run's lines follow it, never over it.
bool keep_previous = false;

// One lock around opening, writing and closing the file: the news thread may
// log while the main thread logs or the program ends. Never destroyed, so a
// thread still logging at exit finds it.
std::mutex& log_lock() {
  static std::mutex* m = new std::mutex;
  return *m;
}

void close_file() {
  if (log_file) std::fclose(log_file);
  log_file = nullptr;
}

void write_line(const char* text) {
  if (!quiet) std::fprintf(stderr, "%s\n", text);
  if (log_file) {
    std::fprintf(log_file, "%s\n", text);
    std::fflush(log_file);
  }
}

}  // namespace

void rt_log(uint32_t, const char* format, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  std::lock_guard<std::mutex> lock(log_lock());
  if (!log_file) log_file = std::fopen("tarecomp.log", keep_previous ? "ab" : "wb");
  keep_previous = false;
  write_line(buf);
}

FILE* rt_log_to(const char* path) {
  std::lock_guard<std::mutex> lock(log_lock());
  close_file();
  log_file = std::fopen(path, "wb");
  quiet = true;
  return log_file;
}

// When the previous log cannot be moved to tarecomp.log.1, the run's first
// line goes after it in tarecomp.log.
void rt_log_rotate() {
  std::lock_guard<std::mutex> lock(log_lock());
  close_file();
  std::error_code ec, gone;
  std::filesystem::rename("tarecomp.log", "tarecomp.log.1", ec);  // none yet: nothing to keep
  keep_previous = ec && std::filesystem::exists("tarecomp.log", gone);
}

void rt_log_close() {
  std::lock_guard<std::mutex> lock(log_lock());
  close_file();
  quiet = false;  // as before rt_log_to: the lines are echoed again
}

void rt_dump_state(CPU* cpu) {
  static const char* const names[32] = {"zr", "at", "v0", "v1", "a0", "a1", "a2", "a3",
                                        "t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7",
                                        "s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7",
                                        "t8", "t9", "k0", "k1", "gp", "sp", "fp", "ra"};
  for (int i = 0; i < 32; i += 4)
    rt_log(0, "  %s=%08x %s=%08x %s=%08x %s=%08x", names[i], cpu->r[i], names[i + 1],
           cpu->r[i + 1], names[i + 2], cpu->r[i + 2], names[i + 3], cpu->r[i + 3]);
  rt_log(0, "  pc=%08x (last loop edge; resident: %s) sr=%08x cycles=%llu frame=%llu", cpu->pc,
         dispatch_resident(), cpu->sr,
         (unsigned long long)cpu->cycles, (unsigned long long)frame_number(cpu->cycles));
}

void rt_fatal(const char* format, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  rt_fatal_said(buf, buf);
}

void rt_fatal_said(const char* line, const char* box) {
  rt_log(0, "FATAL: %s", line);
  // The files a report needs are there before the box can name them.
  rt_dump_state(&g_cpu);
  if (FILE* f = std::fopen("ram_dump.bin", "wb")) {
    std::fwrite(g_ram, 1, kRamSize, f);
    std::fclose(f);
  }
  host_error_box(box);
  std::exit(1);
}
