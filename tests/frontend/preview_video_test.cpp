// The preview-video player on a scripted decoder, a recording texture and a
// set clock: frames shown when due and looped without a gap, restarts,
// switches, bottom-up pictures, missing durations, short samples, failures,
// bad names and the decoder's end; and the headless layer's decoder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "render/preview_video.h"
#include "runtime/log.h"
#include "tests/frontend/preview_kit.h"

namespace {

using namespace preview_kit;
namespace fs = std::filesystem;

constexpr int64_t kMs = 1'000'000;

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PreviewVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install(script);
    root = (fs::path(::testing::TempDir()) / "preview_hd").string();
    fs::remove_all(root);
    fs::create_directories(root);
    for (const char* name : {"a", "b", "course_3"}) std::ofstream(root + "/preview_" + name + ".mp4");
  }
  void TearDown() override {
    script.give(0);
    {
      std::lock_guard<std::mutex> l(script.m);
      script.free_run = true;
      script.cv.notify_all();
    }
    player.reset();
    uninstall();
    fs::remove_all(root);
  }
  std::string path(const std::string& name) const { return root + "/preview_" + name + ".mp4"; }
  // A clip of n frames 1/30 s apart, frame i tagged tag0 + i.
  void clip(const std::string& name, int n, uint8_t tag0, int32_t w = 2, int32_t h = 2) {
    Clip c;
    c.clip = {w, h, 4 * w};
    for (int i = 0; i < n; ++i) c.samples.push_back(tagged(333'333 * i, w, h, uint8_t(tag0 + i)));
    script.clips[path(name)] = c;
  }
  void start() {
    player = std::make_unique<PreviewVideo>();
    player->init(nullptr, nullptr, root);
  }
  HdImage at(int64_t t_ms_from_start, const std::string& name = "a") {
    g_now_ns = 5'000'000'000 + t_ms_from_start * kMs / 10;  // tenths of a millisecond
    return player->frame(name);
  }
  // The tag of the last picture written (its first pixel's blue byte), -1 for none.
  static int shown() {
    const auto& w = RecordingTexture::log.writes;
    return w.empty() ? -1 : int(w.back()[0] & 0xff);
  }

  Script script;
  std::string root;
  std::unique_ptr<PreviewVideo> player;
};

TEST_F(PreviewVideoTest, ShowsFramesWhenDueAndLoopsWithoutAGap) {
  clip("a", 3, 10);
  start();
  at(0);  // the request starts the decoder
  script.give(5);
  ASSERT_TRUE(script.served_then_waits(5));
  // Times in tenths of a millisecond from the first call: frames at 0, 333.3,
  // 666.7; the loop's second pass from 1000 (three frames of 1/30 s).
  struct Step {
    int64_t t;
    int tag;
    size_t writes;
  } steps[] = {
      {0, 10, 1},    {333, 10, 1},  {334, 11, 2},   {666, 11, 2},   {667, 12, 3},
      {999, 12, 3},  {1000, 10, 4}, {1334, 11, 5},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.t);
    EXPECT_EQ(at(s.t), reinterpret_cast<HdImage>(uintptr_t(0x1001)));
    EXPECT_EQ(shown(), s.tag);
    EXPECT_EQ(RecordingTexture::log.writes.size(), s.writes);
  }
  EXPECT_EQ(RecordingTexture::log.creates, 1);  // one size, one texture
  EXPECT_EQ(script.rewinds, 1);
  // Alpha is forced on.
  EXPECT_EQ(RecordingTexture::log.writes[0][0], 0xff0a0a0au);
}

TEST_F(PreviewVideoTest, LateFramesAreDroppedForTheNewestDue) {
  clip("a", 5, 20);
  start();
  at(0);
  script.give(5);
  ASSERT_TRUE(script.served_then_waits(5));
  at(0);
  EXPECT_EQ(shown(), 20);
  at(1000);  // frames 1, 2 and 3 are due: only 3 is uploaded
  EXPECT_EQ(shown(), 23);
  EXPECT_EQ(RecordingTexture::log.writes.size(), 2u);
}

TEST_F(PreviewVideoTest, HiddenOverAFifthOfASecondStartsAgain) {
  clip("a", 4, 30);
  start();
  at(0);
  script.give(3);
  ASSERT_TRUE(script.served_then_waits(3));
  at(0), at(334), at(667);
  EXPECT_EQ(shown(), 32);
  // 0.2 s unasked plays on; a quarter of a second restarts the clip.
  EXPECT_NE(at(2667), nullptr);
  EXPECT_EQ(at(5167), nullptr);
  script.give(3);  // one for the old request's sample, dropped
  ASSERT_TRUE(script.until([&] { return script.opens == 2 && script.waiting && script.served == 2; }));
  EXPECT_NE(at(5167), nullptr);
  EXPECT_EQ(shown(), 30);
  EXPECT_EQ(script.made, 1);  // the same thread and decoder
}

TEST_F(PreviewVideoTest, SwitchingClipsShowsNothingOfTheOld) {
  clip("a", 6, 40);
  clip("b", 3, 60);
  start();
  at(0);
  script.give(4);
  ASSERT_TRUE(script.served_then_waits(4));
  at(0);
  EXPECT_EQ(shown(), 40);
  const size_t writes = RecordingTexture::log.writes.size();
  EXPECT_EQ(at(1, "b"), nullptr);  // a's queued frames are gone
  EXPECT_EQ(at(400, "b"), nullptr);
  EXPECT_EQ(RecordingTexture::log.writes.size(), writes);
  script.give(3);
  ASSERT_TRUE(script.until([&] { return script.paths.size() == 2 && script.waiting && script.served == 2; }));
  EXPECT_EQ(script.paths.back(), path("b"));
  EXPECT_NE(at(400, "b"), nullptr);
  EXPECT_EQ(shown(), 60);
  for (const auto& w : RecordingTexture::log.writes) EXPECT_NE(w[0] & 0xff, 41u);
}

TEST_F(PreviewVideoTest, BottomUpPicturesAreShownUpright) {
  Clip c;
  c.clip = {2, 3, -8};
  Sample s;
  // Stored bottom row first: rows 2, 1, 0, each pixel (row, column, 0x55).
  for (int r = 2; r >= 0; --r)
    for (int x = 0; x < 2; ++x) s.bytes.insert(s.bytes.end(), {uint8_t(r), uint8_t(x), 0x55, 0x12});
  c.samples = {s};
  script.clips[path("a")] = c;
  start();
  at(0);
  script.give(1);
  ASSERT_TRUE(script.until([&] { return script.served == 1 && script.waiting; }));
  ASSERT_NE(at(0), nullptr);
  const std::vector<uint32_t> want = {0xff550000u, 0xff550100u, 0xff550001u,
                                      0xff550101u, 0xff550002u, 0xff550102u};
  EXPECT_EQ(RecordingTexture::log.writes.back(), want);
}

// The decoder's media-type change mid-clip: the pictures after it are read
// at their new size and stride, and the texture is made again at that size.
TEST_F(PreviewVideoTest, AChangedFormatIsReadAtItsNewSizeAndStride) {
  Clip c;
  c.clip = {2, 2, 8};
  c.samples.push_back(tagged(0, 2, 2, 10));
  // 4 x 3 from the second frame, rows of 20 bytes: 16 of pixels, 4 of padding.
  Sample grown;
  grown.time = 333'333;
  for (int row = 0; row < 3; ++row) {
    for (int x = 0; x < 4; ++x) grown.bytes.insert(grown.bytes.end(), {11, 11, 11, 0});
    grown.bytes.insert(grown.bytes.end(), {0xEE, 0xEE, 0xEE, 0xEE});
  }
  grown.new_format = true;
  grown.format = {4, 3, 20};
  c.samples.push_back(grown);
  c.samples.push_back(tagged(666'667, 4, 3, 12));  // the new format goes on (its stride 16 given as 0)
  c.samples.back().bytes.resize(4 * 4 * 3);
  c.samples.back().new_format = true;
  c.samples.back().format = {4, 3, 0};
  script.clips[path("a")] = c;
  start();
  at(0);
  script.give(3);
  ASSERT_TRUE(script.served_then_waits(3));
  at(0);
  at(334);
  at(667);
  const auto& log = RecordingTexture::log;
  ASSERT_EQ(log.writes.size(), 3u);
  EXPECT_EQ(log.sizes, (std::vector<std::pair<int32_t, int32_t>>{{2, 2}, {4, 3}}));
  EXPECT_EQ(log.writes[1], std::vector<uint32_t>(12, 0xff0b0b0bu));  // no padding byte read as a pixel
  EXPECT_EQ(log.writes[2], std::vector<uint32_t>(12, 0xff0c0c0cu));
}

TEST_F(PreviewVideoTest, AFormatChangedOutOfBoundsGivesTheClipUp) {
  Clip c;
  c.clip = {2, 2, 8};
  c.samples.push_back(tagged(0, 2, 2, 10));
  Sample huge = tagged(333'333, 2, 2, 11);
  huge.new_format = true;
  huge.format = {4097, 2, 4 * 4097};
  c.samples.push_back(huge);
  script.clips[path("a")] = c;
  const std::string log = ::testing::TempDir() + "preview_format.log";
  std::remove(log.c_str());
  rt_log_to(log.c_str());
  start();
  at(0);
  script.give(2);
  ASSERT_TRUE(script.until([&] { return script.served == 2 && script.closes == 1; }));
  bool gone = false;
  for (int i = 0; i < 500 && !gone; ++i) {
    gone = at(400) == nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  player.reset();
  rt_log_close();
  EXPECT_TRUE(gone);
  for (const auto& w : RecordingTexture::log.writes) EXPECT_EQ(w.size(), 4u);  // only the 2 x 2 picture
  EXPECT_NE(read_file(log).find("preview video: " + path("a") + " changed to a picture of 4097x2"),
            std::string::npos);
}

TEST_F(PreviewVideoTest, AFrameWithoutADurationLastsAThirtiethOfASecond) {
  Clip c;
  c.clip = {1, 1, 4};
  c.samples = {tagged(0, 1, 1, 1, 0), tagged(333'333, 1, 1, 2, -5)};
  script.clips[path("a")] = c;
  start();
  at(0);
  script.give(4);
  ASSERT_TRUE(script.served_then_waits(4));
  at(0), at(334);
  EXPECT_EQ(shown(), 2);
  at(666);  // the second pass begins at 2/30 s = 666.67
  EXPECT_EQ(shown(), 2);
  at(667);
  EXPECT_EQ(shown(), 1);
}

TEST_F(PreviewVideoTest, ShortOrMissingBuffersGiveBlackFrames) {
  Clip c;
  c.clip = {2, 2, 8};
  Sample shortage = tagged(0, 2, 2, 9);
  shortage.bytes.resize(15);  // one byte short of |stride| x height
  Sample none = tagged(333'333, 2, 2, 9);
  none.no_data = true;
  c.samples = {shortage, none, tagged(666'667, 2, 2, 9)};
  script.clips[path("a")] = c;
  start();
  at(0);
  script.give(3);
  ASSERT_TRUE(script.served_then_waits(3));
  at(0), at(334), at(667);
  ASSERT_EQ(RecordingTexture::log.writes.size(), 3u);
  EXPECT_EQ(RecordingTexture::log.writes[0], std::vector<uint32_t>(4, 0));
  EXPECT_EQ(RecordingTexture::log.writes[1], std::vector<uint32_t>(4, 0));
  EXPECT_EQ(RecordingTexture::log.writes[2], std::vector<uint32_t>(4, 0xff090909u));
}

TEST_F(PreviewVideoTest, NoNameNoInitNoFileNoThread) {
  clip("a", 2, 1);
  PreviewVideo bare;
  EXPECT_FALSE(bare.has("a"));
  EXPECT_EQ(bare.frame("a"), nullptr);
  start();
  EXPECT_TRUE(player->has("a"));
  for (const std::string& name : {std::string(), std::string("missing"), std::string(1000, 'a'),
                                  std::string("../preview_hd/preview_a"), std::string("a/../a")}) {
    EXPECT_FALSE(player->has(name)) << name.size();
    EXPECT_EQ(at(0, name), nullptr);
  }
  player.reset();
  EXPECT_EQ(script.made, 0);
}

TEST_F(PreviewVideoTest, FailuresLeaveNothingToShow) {
  struct Case {
    const char* what;
    Clip clip;
    bool logged;
  };
  Clip refuses;
  refuses.opens = false;
  Clip huge;
  huge.clip = {4097, 16, 4 * 4097};
  Clip flat;
  flat.clip = {0, 16, 0};
  Clip empty;
  Clip broken;
  broken.samples = {Sample{0, 0, {}, false, PreviewRead::kError, false, {}}};
  const Case cases[] = {{"refused", refuses, true}, {"4097 wide", huge, true},
                        {"no width", flat, true},   {"no frames", empty, false},
                        {"read error", broken, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script.clips[path("a")] = c.clip;
    const std::string log = ::testing::TempDir() + "preview_failures.log";
    std::remove(log.c_str());
    rt_log_to(log.c_str());
    start();
    at(0);
    script.give(1);
    ASSERT_TRUE(script.until([&] { return script.closes + (c.logged ? 1 : 0) >= script.opens && script.opens == 1; }));
    // The failure is set before the decoder waits again: poll the player.
    bool null_now = false;
    for (int i = 0; i < 500 && !null_now; ++i) {
      null_now = at(1) == nullptr && RecordingTexture::log.writes.empty();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    player.reset();
    rt_log_close();
    EXPECT_TRUE(null_now);
    const std::string text = read_file(log);
    EXPECT_EQ(text.find("preview video: cannot decode " + path("a")) != std::string::npos, c.logged) << text;
    script.opens = script.closes = 0;
    script.made = script.destroyed = 0;
    script.allow = 0;
  }
}

TEST_F(PreviewVideoTest, DestroyingWakesADecoderOnAFullQueue) {
  clip("a", 40, 0);
  start();
  at(0);
  {
    std::lock_guard<std::mutex> l(script.m);
    script.free_run = true;
    script.cv.notify_all();
  }
  ASSERT_TRUE(script.until([&] { return script.served >= 6; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(script.served, 6);  // six frames wait; the decoder does too
  player.reset();
  EXPECT_EQ(script.destroyed, 1);
  EXPECT_EQ(script.closes, 1);
}

TEST_F(PreviewVideoTest, TheTextureIsKeptWhileTheSizeIsAndRemadeOnFailure) {
  clip("a", 2, 1, 4, 2);
  clip("b", 2, 5, 8, 4);
  start();
  at(0);
  script.give(2);
  ASSERT_TRUE(script.served_then_waits(2));
  at(0), at(334);
  EXPECT_EQ(RecordingTexture::log.creates, 1);
  at(335, "b");
  script.give(3);  // one for a's sample, dropped
  ASSERT_TRUE(script.until([&] { return script.opens == 2 && script.waiting && script.served == 2; }));
  RecordingTexture::log.fail_create = true;
  EXPECT_EQ(at(335, "b"), nullptr);  // the old texture went, the new one failed
  EXPECT_EQ(RecordingTexture::log.releases, 1);
  RecordingTexture::log.fail_create = false;
  EXPECT_NE(at(669, "b"), nullptr);  // the next due frame tries again
  EXPECT_EQ(RecordingTexture::log.sizes.back(), std::make_pair(8, 4));
}

TEST(PreviewVideoHeadless, AClipOfNoBytesFailsWithOneLine) {
  const std::string root = (fs::path(::testing::TempDir()) / "preview_headless").string();
  fs::create_directories(root);
  std::ofstream(root + "/preview_empty.mp4");
  const std::string log = ::testing::TempDir() + "preview_headless.log";
  std::remove(log.c_str());
  rt_log_to(log.c_str());
  {
    PreviewVideo v;
    v.init(nullptr, nullptr, root);
    bool failed = false;
    for (int i = 0; i < 1000 && !failed; ++i) {
      EXPECT_EQ(v.frame("empty"), nullptr);
      failed = read_file(log).find("cannot decode") != std::string::npos;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(failed);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(v.frame("empty"), nullptr);
  }
  rt_log_close();
  const std::string text = read_file(log);
  EXPECT_EQ(text.find("cannot decode"), text.rfind("cannot decode")) << text;
  fs::remove_all(root);
}

}  // namespace
