// Least stand-in until the news feeds land: no picture is ever decoded.
#include "launcher/news.h"

bool news_image_take(const std::string&, std::vector<uint8_t>&, int&, int&) { return false; }
