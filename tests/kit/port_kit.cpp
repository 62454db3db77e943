/*
 * Plays one queued script per exchange, keeping its read position and an open flag between bytes.
 */
#include "tests/kit/port_kit.h"

ScriptedPort::ScriptedPort(int port) : port_(port) { sio_connect(port, this); }

ScriptedPort::~ScriptedPort() {
  if (sio_device(port_) == this) sio_connect(port_, nullptr);
}

uint8_t ScriptedPort::exchange(uint8_t sent, bool& ack) {
  if (!in_exchange_) {
    in_exchange_ = true;
    pos_ = 0;
    answers_.clear();
    if (!scripts_.empty()) {
      answers_ = std::move(scripts_.front());
      scripts_.pop_front();
    }
    received_.emplace_back();
  }
  received_.back().push_back(sent);
  uint8_t answer = pos_ < answers_.size() ? answers_[pos_] : 0xFF;
  // With two answers, byte 0 acknowledges (1 < 2) and byte 1 does not, closing the exchange.
  ack = pos_ + 1 < answers_.size();
  ++pos_;
  if (!ack) in_exchange_ = false;
  return answer;
}
