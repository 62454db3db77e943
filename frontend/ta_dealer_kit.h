// The dealer pages' shared pieces: the choice panel, the dealer icons, the
// dialog button, the header crumb, credit figures, the named-button test and
// the fit of names to their room; and the game's own text of the last frame
// read back as rows. Everything draws onto the canvas it is given or reads
// the last frame's capture; nothing is kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/fe_canvas.h"
#include "frontend/ta_dealer_model.h"

namespace ta_dealer {

// The dealer pages' colours.
constexpr uint32_t kWhite = 0xffffffffu, kNameFoot = 0xffeadad2u, kInk = 0xffe8dcd6u, kGrey = 0xffae9e96u;
constexpr uint32_t kDark = 0xd616100eu, kDark2 = 0xe40a0706u, kLitFace = 0xfffffbfau, kLitFace2 = 0xffe8dad4u;
constexpr uint32_t kBlue = 0xff009cffu, kBlue2 = 0xff5ac4ffu, kBlueFoot = 0xff0060d6u, kRed = 0xff5060ffu;
constexpr uint32_t kGreen = 0xff78d250u, kGreenFoot = 0xff509628u, kOrange = 0xff1c70ffu;
constexpr uint32_t kDarkInk = 0xff181210u;
constexpr uint32_t kLitPanel = 0xf6241b18u, kLitPanel2 = 0xfa100b0au;  // the lit panel's face

// The page's design point X, Y (and a design length) in output pixels.
struct Place {
  const FeCanvas& c;
  float x(float X) const { return c.left + X * c.scale; }
  float y(float Y) const { return Y * c.scale; }
  float d(float L) const { return L * c.scale; }
};

// The player's credits, as the career state holds them.
uint32_t credits();
// A car table figure as the pages show it: horsepower from metric
// horsepower, pounds from kilograms, both truncated.
uint32_t horsepower(int ps);
uint32_t pounds(double kg);
// The page's choice links, which come before the rail's: as many as the
// link the rail's first item stands on, or every link when the rail is not
// among the items.
size_t choice_links(const View& v);

// What a car's information page reads of the game's text of the frame.
struct InfoStrings {
  std::string colour;      // the colour name
  std::string price;       // the price line's digits
  std::string drivetrain;  // what follows DRIVETRAIN
  std::string power;       // the power line's digits
  std::string weight;      // the weight line's digits
};

// A rounded dark panel; lit, a pulsing orange glow and frame around a
// lighter face. Positions in output pixels, the radius in page units.
void panel(FeCanvas& c, float x0, float y0, float x1, float y1, bool lit, float radius);
// The icon of a dealer choice: 0 new car, 1 used car, 2 special model,
// 3 tune-up, 4 sell car; any other nothing. `colour2` paints the cut-outs.
void choice_icon(FeCanvas& c, int kind, float x, float y, float size, uint32_t colour,
                 uint32_t colour2);
// A car's side view pointing right, about 2 size wide.
void car_icon(FeCanvas& c, float x, float y, float size, uint32_t body, uint32_t detail);
// A five-pointed star, its points `size` from the centre.
void star(FeCanvas& c, float x, float y, float size, uint32_t colour);
// "SIMULATION MODE  /  " + the maker's name (DEALER without one), then
// "  /  " + `item` when given.
std::string crumb(const View& v, const char* item);
// Decimal with ',' between thousands.
std::string thousands(uint32_t n);
// A slanted dialog button with a label and an optional second line.
void action(FeCanvas& c, float x0, float y0, float x1, float y1, const char* label, const char* sub,
            bool lit, bool primary);
// The first link named exactly `name`, when the game's cursor can reach
// it; else -1.
int button_link(const View& v, const std::string& name);
// The size at which `text`, drawn at `base` in `font`, fits `room`: shrunk,
// never enlarged; 0 for no room at all.
float fit_size(const FeCanvas& c, const std::string& text, float base, float room, int font);
// a + b, at most 4,294,967,295: credits after a sale never wrap to a small figure.
uint32_t add_capped(uint32_t a, uint32_t b);
// The decimal digits of `text` in order as one number, saturating at
// 4,294,967,295; 0 without digits.
uint32_t digits_value(const std::string& text);

// One character of a captured text run: its cell's centre and width.
struct Ch {
  float x = 0;
  float w = 0;
  char c = 0;
};
// One line of the game's screen text, its characters left to right.
struct TextRow {
  float y = 0;
  std::vector<Ch> chars;
};
// The rows of the last frame's text runs that lie wholly in the rectangle
// (game screen pixels, x 0..640), top to bottom.
std::vector<TextRow> text_rows(float x0, float y0, float x1, float y1);
// The row's characters with x in [from, to), with the gaps of words and
// columns put back as single spaces.
std::string row_text(const TextRow& row, float from, float to);

}  // namespace ta_dealer
