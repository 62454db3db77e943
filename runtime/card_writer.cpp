/*
 * Hands card images to a replace function on one worker thread, started by the first submit. A
 * single slot holds the waiting image, so a newer submit overwrites it and the older serial never
 * reaches take. One mutex guards the slot, the flags and the results.
 */
#include "runtime/card_writer.h"

CardWriter::~CardWriter() {
  {
    std::unique_lock<std::mutex> lock(m_);
    stop_ = true;  // an image still waiting is written first
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void CardWriter::set_replace(Replace r) {
  std::lock_guard<std::mutex> lock(m_);
  replace_ = r ? r : file_replace;
}

void CardWriter::submit(const std::string& path, const uint8_t* image, size_t size, uint64_t serial) {
  {
    std::lock_guard<std::mutex> lock(m_);
    path_ = path;
    image_.assign(image, image + size);
    serial_ = serial;
    queued_ = true;
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  cv_.notify_all();
}

std::vector<CardWriter::Done> CardWriter::take() {
  std::lock_guard<std::mutex> lock(m_);
  std::vector<Done> out;
  out.swap(done_);
  return out;
}

void CardWriter::wait_idle() {
  std::unique_lock<std::mutex> lock(m_);
  cv_.wait(lock, [this] { return !queued_ && !writing_; });
}

bool CardWriter::idle() {
  std::lock_guard<std::mutex> lock(m_);
  return !queued_ && !writing_;
}

void CardWriter::run() {
  std::unique_lock<std::mutex> lock(m_);
  std::vector<uint8_t> bytes;
  std::string path;
  for (;;) {
    cv_.wait(lock, [this] { return stop_ || queued_; });
    if (!queued_) return;
    bytes.swap(image_);
    path = path_;
    const uint64_t serial = serial_;
    const Replace replace = replace_;
    // Both flags change under one hold of the lock, so idle and wait_idle see no gap between
    // queued and writing.
    queued_ = false;
    writing_ = true;
    // Unlocked during the write, so submit can queue the next image meanwhile.
    lock.unlock();
    ReplaceResult r = replace(path, bytes.data(), bytes.size());
    lock.lock();
    writing_ = false;
    // Stored in the same locked stretch that clears writing_, so take after wait_idle finds this
    // result.
    done_.push_back(Done{serial, std::move(r)});
    cv_.notify_all();
  }
}
