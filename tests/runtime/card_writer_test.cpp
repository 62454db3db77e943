// The card's writer: one write at a time, a newer image taking the place of
// one still waiting, and nothing handed over lost when the writer ends.
#include "runtime/card_writer.h"
#include "tests/kit/guest_kit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A disk that holds the first write until the test lets it go; the first
// byte of every image it was given is kept, in order.
struct Held {
  std::mutex m;
  std::condition_variable cv;
  bool entered = false, open = false;
  std::vector<uint8_t> firsts;
};
Held* held = nullptr;

ReplaceResult held_replace(const std::string& path, const void* data, size_t size) {
  {
    std::unique_lock<std::mutex> lock(held->m);
    held->firsts.push_back(static_cast<const uint8_t*>(data)[0]);
    held->entered = true;
    held->cv.notify_all();
    held->cv.wait_for(lock, std::chrono::seconds(10), [] { return held->open; });
  }
  return file_replace(path, data, size);
}

void wait_entered() {
  std::unique_lock<std::mutex> lock(held->m);
  held->cv.wait_for(lock, std::chrono::seconds(10), [] { return held->entered; });
}

void let_go() {
  std::lock_guard<std::mutex> lock(held->m);
  held->open = true;
  held->cv.notify_all();
}

std::string fresh(const std::string& name) {
  std::filesystem::path p = std::filesystem::absolute("card_writer_" + name);
  std::error_code ec;
  std::filesystem::remove_all(p, ec);
  std::filesystem::create_directories(p);
  return (p / "card1.mcd").string();
}

std::vector<uint8_t> image_of(uint8_t b) { return std::vector<uint8_t>(256, b); }

class Writer : public ::testing::Test {
 protected:
  void SetUp() override { held = &held_; }
  void TearDown() override { held = nullptr; }
  Held held_;
};

TEST_F(Writer, ImagesQueuedBehindASlowWriteEndAsTheLatest) {
  const std::string path = fresh("queued");
  CardWriter w;
  w.set_replace(held_replace);
  w.submit(path, image_of(0xA1).data(), 256, 1);
  wait_entered();  // the first write is under way and held
  w.submit(path, image_of(0xB2).data(), 256, 2);
  w.submit(path, image_of(0xC3).data(), 256, 3);
  w.submit(path, image_of(0xD4).data(), 256, 4);
  EXPECT_FALSE(w.idle());
  let_go();
  w.wait_idle();
  EXPECT_TRUE(w.idle());
  EXPECT_EQ(held_.firsts, (std::vector<uint8_t>{0xA1, 0xD4}));  // the two between never written
  const std::vector<CardWriter::Done> done = w.take();
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].serial, 1u);
  EXPECT_EQ(done[1].serial, 4u);
  EXPECT_TRUE(done[0].result && done[1].result);
  EXPECT_EQ(read_file(path), std::string(256, char(0xD4)));
  EXPECT_TRUE(w.take().empty());
}

TEST_F(Writer, EndingWritesWhatWasHandedOver) {
  const std::string path = fresh("ending");
  {
    CardWriter w;
    w.set_replace(held_replace);
    w.submit(path, image_of(0x11).data(), 256, 1);
    wait_entered();
    w.submit(path, image_of(0x22).data(), 256, 2);  // waiting when the writer ends
    std::thread([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      let_go();
    }).detach();
  }
  EXPECT_EQ(held_.firsts, (std::vector<uint8_t>{0x11, 0x22}));
  EXPECT_EQ(read_file(path), std::string(256, char(0x22)));
}

}  // namespace
