// The guest test kit: a clean console, guest data, calls with arguments,
// checks on preserved registers, and the clock run through vertical blanks.
#pragma once

#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "runtime/mem.h"
#include "runtime/sched.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Stack top and return address of a kit call.
constexpr uint32_t kKitSp = 0x801FFE00;
constexpr uint32_t kKitRa = 0x80ABCDE0;

// Resets the CPU record, guest memory, the scheduler, DMA and the root counters.
void guest_reset();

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

// Puts a recorder in a routine's call slot for the life of the object; every
// call is recorded with its a0-a3 and answered with `result` in v0.
class StandIn {
 public:
  StandIn(NativeFn& slot, uint32_t result = 0);
  ~StandIn();
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;

  const std::vector<std::array<uint32_t, 4>>& calls() const { return calls_; }
  uint32_t result;

 private:
  static void enter(CPU* cpu, int index);
  template <int I>
  static void trampoline(CPU* cpu) { enter(cpu, I); }

  NativeFn& slot_;
  NativeFn saved_;
  int index_;
  std::vector<std::array<uint32_t, 4>> calls_;
};

// Fixture that starts every test on a clean console.
class GuestTest : public ::testing::Test {
 protected:
  void SetUp() override { guest_reset(); }
};

// The last line written to the log file, for tests that check a message.
std::string last_log_line();
std::string read_file(const std::string& path);
