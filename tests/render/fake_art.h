// HD art stores for the renderer's tests.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "render/hd_link.h"

// An enabled art store that finds nothing; tests override what they need.
class NullArt : public HdLink {
 public:
  bool init(void*, void*, const std::string&) override { return true; }
  bool enabled() const override { return true; }
  void on_overwrite(int, int, int, int) override {}
  void on_upload(int, int, int, int, const uint16_t*, const uint16_t*) override {}
  void on_copy(int, int, int, int, int, int) override {}
  HdImage upload_image(int, int, int, int) override { return nullptr; }
  void upload_sides(int, int, int, int, HdImage& l, float& lw, HdImage& r, float& rw) override {
    l = r = nullptr;
    lw = rw = 0;
  }
  bool lookup(float, float, float, float, const RState&, const uint16_t*, HdHit&) override {
    return false;
  }
  HdImage named(const std::string&) override { return nullptr; }
  void prefetch(const std::string&) override {}
  void pump() override {}
};

// An art store that has the named images it is given and records its requests.
class FakeArt : public NullArt {
 public:
  HdImage named(const std::string& name) override {
    asked.push_back(name);
    auto it = names.find(name);
    return it == names.end() ? nullptr : it->second;
  }
  void prefetch(const std::string& prefix) override { prefetched.push_back(prefix); }
  void pump() override { ++pumps; }

  std::map<std::string, HdImage> names;
  std::vector<std::string> asked;  // every name looked up
  std::vector<std::string> prefetched;
  int pumps = 0;
};
