// Fixture for the page engine: tamenu resident with a heap of its own, the
// page cells planted as the screen-system set-up leaves them (layout
// settings, defaults, a synthetic opcode table, the two fixed area names,
// a page context reset, six picture-class strings no page name holds), and
// stand-ins for the routines of the page engine that are not the engine's
// own: the page link list, the link codes, the dealer lists and the two
// closing frames; the element makers and the element release are the real
// ones. The stand-ins do what the link routines' rules say, on the real
// heap. A listing of the page made, in the form of page_model.py's, reads
// the guest records back.
#pragma once

#include "tests/game/tamenu/tamenu_kit.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Where the tests put things.
constexpr uint32_t kPageHeap = 0x80120000, kPageHeapBytes = 0x40000;
constexpr uint32_t kPageNameText = 0x80110000;  // the page directory's text
constexpr uint32_t kPageArchiveAt = 0x80112000;

class PageTest : public TamenuLibTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The page archive and directory as the set-up leaves them: each page
  // LZ-packed into its entry, the names' text built into the directory.
  void plant_pages(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& pages);
  // Interprets the page named `name` (planted at a scratch address).
  void show(const std::string& name);
  // The page made, line by line, as page_model.py lists it.
  std::vector<std::string> listing() const;
  // The heap's blocks: how many, and how many of them are free.
  std::pair<int, int> heap_blocks() const;

  // Puts fn in a routine's call slot until the test ends.
  void stand_in(NativeFn& slot, NativeFn fn);
  // For a walk that runs frames: the interrupt cells on real registers, the
  // interrupt manager and the clock started, and the page's closing frames
  // two of the game's vertical-blank waits.
  void start_frames();

 private:
  std::vector<std::pair<NativeFn*, NativeFn>> saved_;
};

// PageTest's set-up for a fixture of another kind, on the page heap the
// fixture has started: the page cells, and each stand-in put by `stand_in`,
// which keeps the slot's routine to put back when the test ends.
void plant_page_engine(const std::function<void(NativeFn&, NativeFn)>& stand_in);
// PageTest's plant_pages and show for such a fixture.
void plant_page_archive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& pages);
void show_page(const std::string& name);

// What the stand-ins saw, cleared by each SetUp.
struct PageStandIns {
  int closing_frames = 0;  // calls of the two closing frames
  int car_list_frees = 0;
  std::vector<std::pair<uint32_t, uint32_t>> dealer_lists;  // maker letter, list kind
  NativeFn closing = nullptr;  // run by the closing frames' stand-in when set
};
extern PageStandIns g_page_stand_ins;

// The link-name table the link codes are looked up in, as the executable's
// data holds it (synthetic): each name with its code, then the end entry
// whose code every other name takes; and the two names the link-off flags
// switch off and the name a "cc" link must carry to be made.
struct LinkName {
  std::string name;
  uint32_t code;
};
void plant_link_names(const std::vector<LinkName>& names, uint32_t others);
// The career's link table of the walks: a page's links are areas under
// their own names (the hub opens them as pages), the garage's list and the
// dealers' used-car list are list links, "NOAREA" a link that does nothing.
void plant_career_link_names();

// The element dispatcher's case table as the executable's data holds it
// (synthetic): kinds 0x8000 to 0x8005 to the text, picture, default, link
// start, table and rule cases.
void plant_element_cases();

// plant_page_engine with the game's own link codes and element dispatch on
// the career's tables (plant_career_link_names, plant_element_cases), for
// the walks that run the page frame as the career runs it.
void plant_career_page_engine(const std::function<void(NativeFn&, NativeFn)>& stand_in);

// A page script of an image map of rectangle links (title, the map, a link
// 50 x 30 per name, the i-th at (40 + 60 i, 200), the closers), as the
// page files hold them; synthetic.
std::vector<uint8_t> image_map_page(const std::string& file, const std::vector<std::string>& links,
                                    const std::vector<uint8_t>& elements = {});
// The same with each link's rectangle given.
struct MapArea {
  uint16_t x0, y0, x1, y1;
  std::string name;
};
// `elements`: records of the page's own before its map (rule_record's).
std::vector<uint8_t> image_map_areas(const std::string& file, const std::vector<MapArea>& areas,
                                     const std::vector<uint8_t>& elements = {});

// A rule record of `width` pixels and `size` lines (its flags naming both).
std::vector<uint8_t> rule_record(uint16_t width, uint16_t size);
// The words after the tag of the packet that rule draws as the first
// element of a page laid out in the kit's text area (left 10, right 630,
// top 42): grey, half-transparent, centred between the margins, 4 lines
// below the pen.
std::vector<uint32_t> rule_packet(uint16_t width, uint16_t size);
// The packets linked from an ordering-table entry, in the GPU's order:
// each packet's words after its tag (as many as the tag counts).
std::vector<std::vector<uint32_t>> entry_packets(uint32_t entry, size_t most = 400);
