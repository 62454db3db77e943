/*
 * Returns the one frame a test sets, whatever name is asked for, and remembers the latest name;
 * null until a frame is set.
 */
#include "frontend/preview_video.h"
#include "tests/fakes/fakes.h"

namespace {
HdImage fake_frame = nullptr;
std::string last_name;
}  // namespace

void PreviewVideo::init(void*, void*, const std::string&) {}

HdImage PreviewVideo::frame(const std::string& name) {
  last_name = name;
  return fake_frame;
}

void preview_video_fake_frame(HdImage frame) { fake_frame = frame; }
std::string preview_video_fake_last_name() { return last_name; }
