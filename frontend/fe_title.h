// The HD title screen with its news panel and reader, the pad filter that
// moves the focus between the menu, the panel, the reader and the added
// Quit Game entry (the hook on taos's title input routine is in
// game/hooks/title.h).
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/fe_canvas.h"

// The redrawn title screen.
void title_screen(FeCanvas& c);

// The filter's state. Quit Game is chosen; a cursor sound is due; the held
// buttons of the previous report; buttons hidden from the game until released.
extern bool g_title_quit;
extern std::atomic<bool> g_title_se;
extern uint16_t g_title_prev;
extern uint16_t g_title_swallow;

// What the filter asks of the builder and the builder tells the filter.
namespace news_ui {
extern std::atomic<int> step;        // pending article steps, +1 next, -1 previous
extern std::atomic<int> scroll;      // pending reader scroll in rows, +1 down
extern std::atomic<bool> focus;      // the news panel has the focus
extern std::atomic<bool> reading;    // the reader is open (focus stays set)
extern std::atomic<bool> shown;      // the feeds have at least one item
extern std::atomic<int> repeat;      // filter calls the reader's scroll buttons were held
}  // namespace news_ui

// Lines of `text` at `size` in `font` no wider than `max_width`, at most
// `max_lines`; a word too wide is cut with "...", and a text cut short ends
// in "..." after the last word that fits with it.
std::vector<std::string> wrap_lines(const std::string& text, float size, int font, float max_width,
                                    int max_lines);

// Tests: the filter's flags, the requests and the article view as at start.
void fe_title_reset();
