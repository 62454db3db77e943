#include "frontend/fe_services.h"

FrontendHostServices fe_default_host_services() {
  FrontendHostServices s;
  s.prompt_style = [] { return 1; };
  s.request_quit = [] {};
  s.news_start = [] {};
  s.news_items = [] { return std::vector<NewsItem>(); };
  s.news_date_text = [](const std::string&) { return std::string(); };
  s.news_is_recent = [](const std::string&) { return false; };
  s.news_image_size = [](const std::string&, int&, int&) { return false; };
  s.options_pages_active = [] { return false; };
  s.options_pages_draw = [](FeCanvas&) {};
  s.options_pages_game_strings = [](FeCanvas&, std::vector<FeString>&, std::vector<FeBox>&) {};
  // With -1 no drawn course ends the wait in loading_held(), so its frame limits do.
  s.track_last_vblank = [] { return int64_t(-1); };
  s.career_save_form = [] { return 0; };
  return s;
}

// Filled during static initialisation, so initialisers in other source files must not call through
// it.
FrontendHostServices g_fe_host = fe_default_host_services();
