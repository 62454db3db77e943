// A recording stand-in for the launcher window, a scratch folder and a
// synthetic disc image for the launcher's tests.
#pragma once
#include "launcher/launcher.h"
#include "runtime/utf8_file.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace lkit {

// Every call the model makes of its window, with the answers the test chose.
class FakeHost : public launcher::LauncherHost {
 public:
  bool choose_file(const std::string& current, std::string& chosen) override {
    dialog_current = current;
    if (dialog_answer.empty()) return false;
    chosen = dialog_answer;
    return true;
  }
  void about_box(const std::wstring& text) override { about.push_back(text); }
  void open_page(const std::wstring& url) override { pages.push_back(url); }
  std::string find_disc() override {
    ++searches;
    return found;
  }
  bool file_exists(const std::string& path) override {
    asked.push_back(path);
    return existing.count(path) || std::filesystem::exists(path);
  }
  // Seven units a character, like a narrow body font.
  float text_width(launcher::Font, const std::wstring& text) override {
    return measure_fails ? -1.0f : 7.0f * float(text.size());
  }
  void invalidate() override { ++invalidations; }
  void destroy() override { destroyed = true; }
  bool alive() override { return !destroyed; }
  bool start_worker(std::thread& t, std::function<void()> body) override {
    if (refuse_threads) return false;
    return LauncherHost::start_worker(t, std::move(body));
  }

  std::string dialog_answer, dialog_current, found;
  std::set<std::string> existing;
  std::vector<std::string> asked;
  std::vector<std::wstring> about, pages;
  int searches = 0, invalidations = 0;
  bool destroyed = false, measure_fails = false, refuse_threads = false;
};

// A fresh folder under the temporary folder, removed with the object.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  std::string path(const std::string& name) const { return rt_utf8(dir / rt_path(name)); }
  std::string write(const std::string& name, const std::string& bytes) const;
  std::filesystem::path dir;
};

// A cue image of a synthetic data track in `s`: with a boot file KVUS_708.13
// that the start-up would enter (the supported disc as the check sees it:
// packed, entering a routine of the synthetic module, registered for the
// program's life) or without one.
std::string synthetic_image(const Scratch& s, const std::string& name, bool supported);
// The same track with a boot file of the right format that is not the game's:
// packed, but entering an address no translated routine has.
std::string foreign_boot_image(const Scratch& s, const std::string& name);

// Settings of a test: a fresh map and an empty settings file in `s`.
std::string fresh_settings(const Scratch& s);

}  // namespace lkit
