// Executable loading and switching: the KV-X EXE header, the KVLZ packed
// block, the boot executable from the disc and the native switch that
// replaces the game's own loader.
#pragma once
#include <csetjmp>
#include <cstdint>
#include <string>

struct CPU;

// The executable to enter and main's top-level return point.
struct ExecEntry {
  uint32_t entry, gp, sp, a0, a1;
};
extern ExecEntry g_exec;
extern jmp_buf g_exec_jmp;
extern bool g_exec_armed;

// Reads KVUS_708.13 from the disc, places and unpacks it. Null on success,
// else why the disc is not the supported one.
const char* load_boot_exe(uint32_t& entry, uint32_t& gp, uint32_t& unpacked_size,
                          const char*& module_name);
// The start-up's whole check of the image at `path` (boot file, its format,
// the packed block, a translated entry) without starting anything: null when
// the image would boot, else load_boot_exe's reason. Main RAM and the
// selected tables are as they were before.
const char* disc_boot_problem(const std::string& path);
// Unpacks the KVLZ block that the code at `entry` points to; its entry
// address, or 0 when there is no such block (or it would reach outside main RAM).
uint32_t kvlz_unpack(uint32_t entry, uint32_t* unpacked_size);
bool is_exec_trampoline(uint32_t address);
// Ends the program with the switch's fatal line unless the buffer at `image`
// holds a KV-X EXE whose text of `text_bytes` bytes lies, as a block, in main
// RAM both where the file holds it and where it is to go.
void exec_require_image(uint32_t image, uint32_t text_bytes);
[[noreturn]] void exec_trampoline(CPU* cpu);
// The top level's registers for the executable in g_exec: all cleared, then
// gp, sp (and fp), a0 and a1 from it, and the BIOS told of the new executable.
void exec_enter_registers(CPU* cpu);
// The scheduler's side of an entry (runtime/sched.cpp): the executable starts
// outside any run of the due events, so a run left by a longjmp from inside
// one of its handlers (a switch, or a harness ending a run at a vertical
// blank) no longer holds off every later event.
void sched_leave_run();
// Enters g_exec's executable as the top level does after every switch: those
// registers set, the entry called. Returns when the game does.
void exec_enter();
