// Many routines' call slots at once, each answered by a logger for the life
// of the object: every call logs the routine's name, a0-a3 and the stack
// words a stand-in records, and answers with its result (or its action).
// More than the kit's stand-ins at once, so plain slot swaps; one object at
// a time.
#pragma once

#include "runtime/cpu.h"
#include "runtime/guest.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct SlotLog {
  static constexpr int kMax = 64;
  struct Entry {
    NativeFn* slot;
    NativeFn saved;
    const char* name;
    uint32_t result;
    std::function<void(CPU*)> act;
  };
  static inline std::vector<Entry> entries;
  static inline std::vector<std::string> log;
  static inline std::vector<uint32_t> a0s;
  static inline std::vector<std::array<uint32_t, 4>> args;
  // The argument words from sp + 16 of each call (arg<4> on), as StandIn records them.
  static constexpr int kStackWords = StandIn::kStackWords;
  static inline std::vector<std::array<uint32_t, kStackWords>> stack;
  template <int I>
  static void fn(CPU* cpu) {
    Entry& e = entries[I];
    log.push_back(e.name);
    a0s.push_back(cpu->a0());
    args.push_back({cpu->a0(), cpu->a1(), cpu->a2(), cpu->a3()});
    std::array<uint32_t, kStackWords> words{};
    for (int i = 0; i < kStackWords; ++i) {
      uint32_t at = cpu->sp() + 16 + 4 * uint32_t(i), p = at & 0x1FFFFFFF;
      if (p <= 0x7FFFFF || (p & 0x1FFFFC00) == 0x1F800000) words[size_t(i)] = lw(at);
    }
    stack.push_back(words);
    cpu->v0() = e.result;
    if (e.act) e.act(cpu);
  }
  template <int... I>
  static NativeFn pick(int n, std::integer_sequence<int, I...>) {
    NativeFn fns[] = {&fn<I>...};
    return fns[n];
  }
  SlotLog() {
    entries.clear();
    log.clear();
    a0s.clear();
    args.clear();
    stack.clear();
    entries.reserve(kMax);
  }
  ~SlotLog() {
    for (Entry& e : entries) *e.slot = e.saved;
    entries.clear();
  }
  SlotLog(const SlotLog&) = delete;
  SlotLog& operator=(const SlotLog&) = delete;
  void add(NativeFn& slot, const char* name, uint32_t result = 0,
           std::function<void(CPU*)> act = {}) {
    ASSERT_LT(int(entries.size()), kMax);
    entries.push_back({&slot, slot, name, result, std::move(act)});
    slot = pick(int(entries.size()) - 1, std::make_integer_sequence<int, kMax>{});
  }
  // The stack words of the first call logged under `name`.
  std::array<uint32_t, kStackWords> first_stack(const std::string& name) const {
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i] == name) return stack[i];
    ADD_FAILURE() << name << " was not called";
    return {};
  }
  // The calls logged so far as (name, a0, a1), to compare with the order a
  // routine is to make them in.
  struct Call {
    std::string name;
    uint32_t a0, a1;
    bool operator==(const Call&) const = default;
  };
  static std::vector<Call> calls() {
    std::vector<Call> out;
    for (size_t i = 0; i < log.size(); ++i) out.push_back({log[i], args[i][0], args[i][1]});
    return out;
  }
  // The a0-a3 of the first call logged under `name`.
  std::array<uint32_t, 4> first(const std::string& name) const {
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i] == name) return args[i];
    ADD_FAILURE() << name << " was not called";
    return {};
  }
};

inline std::ostream& operator<<(std::ostream& os, const SlotLog::Call& c) {
  return os << c.name << "(" << std::hex << c.a0 << ", " << c.a1 << std::dec << ")";
}
