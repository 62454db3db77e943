// The title screen's news: two feeds downloaded on a thread of their own and
// kept in the data folder's cache, their body text, and their pictures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/news_item.h"

// Starts the news once per run (later calls do nothing): the cached feeds
// are read on this thread, the downloads run on a detached one.
void news_start();
// Every item of both feeds, pinned first, then the newest date text; the
// product feed's items before the general feed's on ties.
std::vector<NewsItem> news_items();
// "5 MAR 2024" for a text beginning 2024-03-05; empty when it is no date.
std::string news_date_text(const std::string& date);
// Whether the date lies less than seven days before now (the future counts).
bool news_is_recent(const std::string& date);

// The size of the decoded picture of `url`; false, outputs untouched, when it
// is not decoded.
bool news_image_size(const std::string& url, int& w, int& h);
// Moves the decoded news picture of `key` (premultiplied RGBA rows, top to
// bottom) into `rgba` once; false, outputs untouched, when it is not ready
// or was taken.
bool news_image_take(const std::string& key, std::vector<uint8_t>& rgba, int& w, int& h);

// The feed document: true when `text` is the feed named `feed`; then `items`
// holds its kept entries (dated, expiring and compared against the clock).
bool parse_feed(const std::string& text, const char* feed, std::vector<NewsItem>& items);
// The body text into blocks.
std::vector<NewsBlock> md_blocks(const std::string& body);
// One block's inline markup resolved: links keep their label, picture
// addresses go to `pictures` (when given), emphasis and code marks vanish.
std::string md_inline(const std::string& text, std::vector<std::string>* pictures);
// UTF-8 text folded to printable ASCII, spaces trimmed and single.
std::string ascii(const std::string& text);
