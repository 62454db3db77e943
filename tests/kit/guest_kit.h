// The guest test kit: a clean console, guest data, calls with arguments,
// checks on preserved registers, the clock run through vertical blanks, and
// stand-ins in call slots or planted at guest addresses.
#pragma once

#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/mem.h"
#include "runtime/sched.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// Stack top and return address of a kit call.
constexpr uint32_t kKitSp = 0x801FFE00;
constexpr uint32_t kKitRa = 0x80ABCDE0;

// How much of the console a reset starts.
enum class KitReset {
  // The CPU record, guest memory, the scheduler, DMA, the root counters, the
  // serial port (the pad back in port 1), SPU, MDEC, GTE, the BIOS state and
  // the GPU; video memory zero on a fresh software renderer; no planted
  // stand-ins. No event is scheduled and interrupts are off.
  kBare,
  // As kBare, then the devices as main starts them before the boot
  // executable's entry (start_console): the CD-ROM controller reset, the BIOS
  // tables in low memory, a blank card in slot 1 (a fresh file in the test
  // program's own folder), the status register 0x401 and the first vertical
  // blank one frame (565,976 cycles) ahead.
  kAsMain,
};
void guest_reset(KitReset as = KitReset::kBare);

// Guest data.
void put_bytes(uint32_t addr, const void* data, size_t n);
void put_str(uint32_t addr, const std::string& s);  // with its terminating 0
std::string get_str(uint32_t addr, size_t max = 4096);
std::vector<uint8_t> get_bytes(uint32_t addr, size_t n);

struct CallResult {
  uint32_t v0, v1;
};

// Calls a translated routine the way translated code does: a0-a3 from the
// first four arguments, the rest as stack words from sp + 16. Fails the test
// when the routine did not keep s0-s7, sp, fp and ra.
CallResult guest_call(NativeFn fn, std::initializer_list<uint32_t> args = {});
CallResult guest_call_at(uint32_t address, std::initializer_list<uint32_t> args = {});

// Runs the clock to each of the next n vertical blanks and takes their events.
void run_vblanks(int n);

// Routines reached through rt_call (callbacks, jump tables, addresses read
// from guest memory) at any guest address, until the next reset: the kit's
// module, searched after the executables, so a routine that a resident
// executable lists at the address still answers there (plant() fails the
// test then). Planting again at an address replaces what was planted.
void plant(uint32_t address, NativeFn fn);
void unplant(uint32_t address);

// A recorder in a routine's call slot, or planted at a guest address, for the
// life of the object. Every call is recorded with its arguments and answered
// with `result` in v0; then `act`, when given, runs on the call (it may
// change v0, other registers or guest memory, or call on).
class StandIn {
 public:
  using Action = std::function<void(CPU*)>;
  static constexpr int kStackWords = 16;  // argument words recorded from sp + 16

  // One call: its arguments (a0-a3, then the stack words, arg<N>'s order)
  // as they were when it was made.
  struct Call {
    std::array<uint32_t, 4 + kStackWords> args;
    uint32_t sp, ra;
    uint32_t operator[](size_t n) const { return args[n]; }
  };

  explicit StandIn(NativeFn& slot, uint32_t result = 0, Action act = {});
  StandIn(NativeFn& slot, Action act) : StandIn(slot, 0, std::move(act)) {}
  explicit StandIn(uint32_t address, uint32_t result = 0, Action act = {});
  StandIn(uint32_t address, Action act) : StandIn(address, 0, std::move(act)) {}
  ~StandIn();
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  const std::vector<Call>& calls() const { return calls_; }
  uint32_t result;
  Action act;

 private:
  void take_trampoline();
  static const NativeFn* trampolines();
  static void enter(CPU* cpu, int index);
  template <int I>
  static void trampoline(CPU* cpu) { enter(cpu, I); }

  NativeFn* slot_ = nullptr;  // in a call slot
  NativeFn saved_ = nullptr;
  uint32_t address_ = 0;      // planted
  int index_ = -1;
  std::vector<Call> calls_;
};

// Fixture that starts every test on a clean console.
class GuestTest : public ::testing::Test {
 protected:
  void SetUp() override { guest_reset(); }
};

// Fixture that starts every test on the console as main hands it to the
// boot executable.
class AsMainTest : public GuestTest {
 protected:
  void SetUp() override { guest_reset(KitReset::kAsMain); }
};

// The last line written to the log file, for tests that check a message.
std::string last_log_line();
std::string read_file(const std::string& path);
