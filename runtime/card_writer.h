// The memory card's file written on a thread of its own, so that the disk's
// time (a flush to the disk can take tens of milliseconds) never stalls a
// frame. One write at a time; a newer image replaces one still waiting, so
// the file always ends as the latest image handed over.
#pragma once
#include "runtime/file_replace.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CardWriter {
 public:
  using Replace = ReplaceResult (*)(const std::string& path, const void* data, size_t size);
  // A write that has ended: which image (the number given with it) and how.
  struct Done {
    uint64_t serial = 0;
    ReplaceResult result;
  };

  CardWriter() = default;
  CardWriter(const CardWriter&) = delete;
  CardWriter& operator=(const CardWriter&) = delete;
  // Writes what was handed over, then ends the thread.
  ~CardWriter();

  // How the file is replaced (file_replace; tests put a slow or failing one).
  void set_replace(Replace r);
  // Hands over a copy of the image; returns at once. An image still waiting
  // is replaced, without a result of its own.
  void submit(const std::string& path, const uint8_t* image, size_t size, uint64_t serial);
  // The writes ended since the last call, in order.
  std::vector<Done> take();
  // Until nothing waits and nothing is under way.
  void wait_idle();
  bool idle();

 private:
  void run();

  std::mutex m_;
  std::condition_variable cv_;
  std::thread thread_;
  Replace replace_ = file_replace;
  bool stop_ = false;
  bool queued_ = false;
  bool writing_ = false;
  std::string path_;
  std::vector<uint8_t> image_;
  uint64_t serial_ = 0;
  std::vector<Done> done_;
};

// Tests: how the card's file is replaced (nullptr: file_replace), and a wait
// for the card's writer whose result the card then takes in, as the next
// vertical blank would.
void mc_replace_for_tests(CardWriter::Replace r);
void mc_wait_writer_for_tests();
