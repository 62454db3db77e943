// The news thread on the Windows layer against the loopback HTTPS server of
// run_test.sh: both feeds and a picture served, the picture decoded through
// WIC on the news thread and taken once; then a missing feed and one over the
// size limit logged, with the cached items kept.
#include "settings/config.h"
#include "launcher/news_env.h"
#include "formats/image_decode.h"
#include "runtime/log.h"
#include "tests/launcher/update_kit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int64_t kNow = 1715342400;  // 2024-05-10T12:00:00 UTC

bool trusted_port(int& port) {
  const char* v = std::getenv("TA_TLS_PORTS");
  int untrusted = 0, plain = 0;
  return v && std::sscanf(v, "%d %d %d", &port, &untrusted, &plain) == 3;
}

std::string feed_doc(const char* feed, const std::string& id, const std::string& image) {
  return std::string("{\"schema\":1,\"feed\":\"") + feed + "\",\"items\":[{\"id\":\"" + id +
         "\",\"title\":\"Title\",\"date\":\"2024-05-01\",\"image\":\"" + image + "\"}]}";
}

TEST(NewsWin32, FeedsAndAPictureFromTheNewsSite) {
  int port = 0;
  const char* docs_env = std::getenv("TA_TLS_DOCS");
  if (!trusted_port(port) || !docs_env) GTEST_SKIP() << "run by run_test.sh, which starts the server";
  const fs::path docs(docs_env);
  const std::string base = "https://localhost:" + std::to_string(port) + "/docs";
  const std::string picture = base + "/news_picture.png";

  image_thread_init();
  std::vector<uint8_t> px(3 * 2 * 4);
  for (size_t i = 0; i < px.size(); i += 4) px[i] = 255, px[i + 1] = 128, px[i + 2] = 0, px[i + 3] = 128;
  ASSERT_TRUE(hd_write_png((docs / "news_picture.png").string(), px, 3, 2));
  update_kit::write_file(docs / "general.json", feed_doc("general", "g", picture));
  update_kit::write_file(docs / (std::string(kFeeds[1]) + ".json"), feed_doc(kFeeds[1], "p", ""));

  update_kit::TempFolder tmp;
  const fs::path log_path = tmp.path / "news.log";
  rt_log_to(log_path.string().c_str());
  config_set_mem("news.enabled", "1");
  config_set_mem("news.url", base + "/");
  NewsEnv env;
  env.net = update_platform_env();
  env.root = tmp.path.string() + "/";
  env.clock = [] { return kNow; };

  NewsState* s = new NewsState;  // left to the run, as the program's own
  news_start(*s, env);
  news_wait(*s);
  std::string log = update_kit::read_file(log_path);
  EXPECT_NE(log.find("news: general: 1 item(s)\n"), std::string::npos) << log;
  EXPECT_NE(log.find(std::string("news: ") + kFeeds[1] + ": 1 item(s)\n"), std::string::npos) << log;
  EXPECT_EQ(news_items(*s).size(), 2u);
  int w = 0, h = 0;
  ASSERT_TRUE(news_image_size(*s, picture, w, h)) << log;
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(news_image_take(*s, picture, rgba, w, h));
  ASSERT_EQ(rgba.size(), 24u);
  EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<uint8_t>{128, 64, 0, 128}));
  EXPECT_FALSE(news_image_take(*s, picture, rgba, w, h));
  EXPECT_TRUE(fs::exists(tmp.path / picture_cache_path(picture)));

  // Next run: the general feed grew past the limit, the product feed is gone.
  update_kit::write_file(docs / "general.json", std::string(3u << 20, ' '));
  fs::remove(docs / (std::string(kFeeds[1]) + ".json"));
  NewsState* again = new NewsState;
  news_start(*again, env);
  EXPECT_EQ(news_items(*again).size(), 2u);  // from the cache
  news_wait(*again);
  log = update_kit::read_file(log_path);
  EXPECT_NE(log.find(std::string("news: ") + kFeeds[1] + ": HTTP error\n"), std::string::npos) << log;
  size_t general = log.rfind("news: general: ");
  ASSERT_NE(general, std::string::npos);
  EXPECT_EQ(log.find("item(s)", general), std::string::npos) << log;  // the client's own failure text
  EXPECT_EQ(news_items(*again).size(), 2u);
  EXPECT_EQ(update_kit::read_file(tmp.path / cache_path("general")), feed_doc("general", "g", picture));
  // The cached picture is decoded again without the network.
  EXPECT_TRUE(news_image_size(*again, picture, w, h));
  rt_log_close();
  config_set_mem("news.url", kNewsDefaultBase);
}

}  // namespace
