// A controller-port device that tests script in place of the pad.
#pragma once

#include "runtime/sio.h"

#include <cstdint>
#include <cstddef>
#include <deque>
#include <vector>

// Answers each exchange from its script and records what the console sent.
// An exchange starts with the first byte after the port was selected or the
// previous exchange ended; it answers its script's bytes one by one,
// acknowledging all but the last. Bytes past the script's end, or with no
// script left, answer 0xFF without acknowledging. Connected to port 0 (the
// first) or 1 for the object's life, or until a reset puts the pad back.
class ScriptedPort final : public PortDevice {
 public:
  explicit ScriptedPort(int port);
  ~ScriptedPort() override;
  ScriptedPort(const ScriptedPort&) = delete;
  ScriptedPort& operator=(const ScriptedPort&) = delete;

  // Queues the answers of one more exchange.
  void script(std::vector<uint8_t> answers) { scripts_.push_back(std::move(answers)); }
  // Each exchange's bytes as the console sent them, in order.
  const std::vector<std::vector<uint8_t>>& received() const { return received_; }

  uint8_t exchange(uint8_t sent, bool& ack) override;
  void reset_exchange() override { in_exchange_ = false; }

 private:
  int port_;
  std::deque<std::vector<uint8_t>> scripts_;
  std::vector<uint8_t> answers_;
  size_t pos_ = 0;
  bool in_exchange_ = false;
  std::vector<std::vector<uint8_t>> received_;
};
