// What the renderer asks of the news feeds: their decoded pictures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Moves the decoded news picture of `key` (RGBA rows, top to bottom) into
// `rgba` once; false, outputs untouched, when it is not ready or was taken.
bool news_image_take(const std::string& key, std::vector<uint8_t>& rgba, int& w, int& h);
