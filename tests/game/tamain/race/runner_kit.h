// Test kit of the mode runners, the event and the awards: a trace of named
// stand-ins in the order called, scripted answers, and synthetic game data
// (course, long and car names; text tables) where the code looks names up.
#pragma once

#include "tests/game/tamain/tamain_kit.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace runner_kit {

using Names = std::vector<std::string>;

// Named stand-ins that write one trace of the calls in the order made; each
// answers from its script (then its last answer, 0 when it has none).
class Trace {
 public:
  void on(NativeFn& slot, const std::string& name, std::function<void(CPU*)> act = {}) {
    add(std::make_unique<StandIn>(slot, wrap(name, act)), name);
  }
  void at(uint32_t address, const std::string& name, std::function<void(CPU*)> act = {}) {
    add(std::make_unique<StandIn>(address, wrap(name, act)), name);
  }
  void script(const std::string& name, std::deque<uint32_t> answers) { scripts_[name] = answers; }
  const StandIn& operator[](const std::string& name) const { return *by_name_.at(name); }
  int count(const std::string& name) const {
    int n = 0;
    for (const std::string& s : names)
      if (s == name) ++n;
    return n;
  }
  Names names;

 private:
  std::function<void(CPU*)> wrap(const std::string& name, std::function<void(CPU*)> act) {
    return [this, name, act](CPU* cpu) {
      names.push_back(name);
      auto s = scripts_.find(name);
      if (s != scripts_.end() && !s->second.empty()) {
        cpu->v0() = s->second.front();
        if (s->second.size() > 1) s->second.pop_front();
      }
      if (act) act(cpu);
    };
  }
  void add(std::unique_ptr<StandIn> s, const std::string& name) {
    by_name_[name] = s.get();
    standins_.push_back(std::move(s));
  }
  std::vector<std::unique_ptr<StandIn>> standins_;
  std::map<std::string, StandIn*> by_name_;
  std::map<std::string, std::deque<uint32_t>> scripts_;
};

inline Names join(std::initializer_list<Names> parts) {
  Names out;
  for (const Names& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The race executable's GameDataFile header and the lists it points at.
constexpr uint32_t kGameData = 0x800c0c20;
constexpr uint32_t kGdCourses = 12, kGdCourseNames = 24, kGdLongNames = 32, kGdCarNames = 44;
constexpr uint32_t kNameArea = 0x80134000;  // the names' lists, then the kit's texts

// A list of names as the game data file holds them: a length byte (the text
// with its terminator), then the text; returns the address after it.
inline uint32_t put_names(uint32_t at, const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    sb(at, uint32_t(n.size() + 1));
    put_str(at + 1, n);
    at += uint32_t(n.size()) + 2;
  }
  return at;
}

// Courses by number with their long names, cars by number.
inline void plant_names(const std::vector<std::string>& courses, const std::vector<std::string>& long_names,
                        const std::vector<std::string>& cars) {
  uint32_t at = kNameArea;
  sh(kGameData + kGdCourses, uint32_t(courses.size()));
  sw(kGameData + kGdCourseNames, at);
  at = put_names(at, courses);
  sw(kGameData + kGdLongNames, at);
  at = put_names(at, long_names);
  sw(kGameData + kGdCarNames, at);
  put_names(at, cars);
}

// A text in the kit's own area (each call its own place).
class Texts {
 public:
  explicit Texts(uint32_t at) : next_(at) {}
  uint32_t text(const std::string& s) {
    const uint32_t at = next_;
    put_str(at, s);
    next_ += (uint32_t(s.size()) + 4) & ~3u;
    return at;
  }
  // A table of text addresses ending with 0, at `table`.
  void table(uint32_t table, const std::vector<std::string>& texts) {
    for (const std::string& s : texts) {
      sw(table, text(s));
      table += 4;
    }
    sw(table, 0);
  }

 private:
  uint32_t next_;
};

}  // namespace runner_kit
