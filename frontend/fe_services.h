// What the HD front end asks of the layers above it (the host, the
// launcher's news and settings pages, the enhancements). The front end never
// names those layers: it calls through this one record, which the host fills
// in at start-up. Until then every entry is a harmless default (Xbox-style
// prompts, no news, no settings pages, no race course drawn yet, the career
// save's form not known), so the front end also runs alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/news_item.h"

struct FeCanvas;
struct FeString;
struct FeBox;

struct FrontendHostServices {
  // Which button glyphs the prompts show: 1 Xbox-style, 2 console-style.
  int (*prompt_style)();
  // The player chose to quit the program.
  void (*request_quit)();

  // The title screen's news: the feeds started (once per run; later calls do
  // nothing), every item in the order shown, an item date as "5 MAR 2024"
  // (empty for no date) and whether it is under seven days old, and the size
  // of a decoded picture (false, outputs untouched, while it is not decoded).
  void (*news_start)();
  std::vector<NewsItem> (*news_items)();
  std::string (*news_date_text)(const std::string& date);
  bool (*news_is_recent)(const std::string& date);
  bool (*news_image_size)(const std::string& url, int& w, int& h);

  // The settings pages over taos's options screen: whether one is shown, its
  // drawing, and the page sliding in or out over the game's own options page
  // added to the captured lists.
  bool (*options_pages_active)();
  void (*options_pages_draw)(FeCanvas& c);
  void (*options_pages_game_strings)(FeCanvas& c, std::vector<FeString>& strings, std::vector<FeBox>& boxes);

  // The frame number at which the race executable last drew its course
  // sections; -1 from an executable switch until it draws them again.
  int64_t (*track_last_vblank)();
  // The form in which the career executable holds its save block: 0 not
  // known yet, 1 the working form, 2 the saved form.
  int (*career_save_form)();
};

// The defaults: what the front end does with nothing above it.
FrontendHostServices fe_default_host_services();
extern FrontendHostServices g_fe_host;
