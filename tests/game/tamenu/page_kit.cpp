/*
 * Runs guest pages in tests and turns the result into lines of text. Planting the engine fills the
 * tables and cells that the page code reads and puts host functions in place of some guest
 * routines; these record their calls in one shared global or keep the link list in guest memory.
 * Pages are built as bytes, packed into an archive in guest memory and shown by name, after which
 * the listing walks the elements, links and maps left behind. The heap has to be made before a
 * page is shown, and the archive planted before its pages are asked for.
 */
#include "tests/game/tamenu/page_kit.h"

#include "game/common/sdk/clib/clib.h"
#include "game/tamenu/pages/page_context.h"
#include "game/tamenu/pages/page_elements.h"
#include "game/tamenu/pages/page_links.h"
#include "game/tamenu/pages/page_script.h"
#include "game/tamenu/program/screens.h"
#include "page_kit.routines.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/tamenu/page_vectors.inc"

#include <cstdarg>
#include <cstdio>

PageStandIns g_page_stand_ins;

namespace {

constexpr uint32_t kNameScratch = 0x8010f000;

// --- Heap helpers for the stand-ins of the link list

uint32_t zeroed(CPU* cpu, uint32_t n) {
  uint32_t b = CALL_RA(tamenu_80045398, kCallRa, n);
  // Clears by whole words, so n should be a multiple of 4; a size of 18 would clear 20 bytes. A
  // failed allocation comes back as 0 and nothing is written.
  for (uint32_t i = 0; b != 0 && i < n; i += 4) sw(b + i, 0);
  return b;
}
void release(CPU* cpu, uint32_t b) { CALL_RA(tamenu_8004530c, kCallRa, b); }

// --- The page link list

void link_code(CPU* cpu) {
  std::string name = get_str(cpu->a0(), 64);
  cpu->v0() = 0;
  // An unknown name keeps the 0 stored above. The loop does not stop at a match, so if a name
  // occurred twice the later entry would win.
  for (const ModelLinkCode& c : kModelLinkCodes)
    if (name == c.name) cpu->v0() = c.code;
}

void link_append(CPU* cpu) {
  uint32_t code = cpu->a0(), rect = cpu->a1();
  uint32_t link = zeroed(cpu, 20);
  if (link == 0) return;
  // The rectangle is four half words copied as two words. The rest of the block was zeroed, so the
  // new link's next pointer already ends the list.
  sw(link + kLinkRect, lw(rect));
  sw(link + kLinkSize, lw(rect + 4));
  sw(link + kLinkCode, code);
  if (lw(kLinkFirst) != 0 && lw(kLinkLast) != 0)
    sw(lw(kLinkLast) + kLinkNext, link);
  else
    sw(kLinkFirst, link);
  sw(kLinkLast, link);
}

// With these cells at 0, the next link_append takes its empty-list branch and sets the first
// pointer again.
void link_reset(CPU*) {
  sw(kLinkFirst, 0);
  sw(kLinkLast, 0);
  sw(kLinkCurrent, 0);
}

void nothing(CPU*) {}
void free_record(CPU* cpu) { release(cpu, cpu->a0()); }
void car_lists_free(CPU*) { ++g_page_stand_ins.car_list_frees; }
void dealer_list(CPU* cpu) { g_page_stand_ins.dealer_lists.push_back({cpu->a0(), cpu->a1()}); }
void closing_frames(CPU* cpu) {
  ++g_page_stand_ins.closing_frames;
  if (g_page_stand_ins.closing) g_page_stand_ins.closing(cpu);
}

// --- The listing

std::string name_at(uint32_t at, size_t max = 32) { return get_str(at, max); }
// Half words are read unsigned and then narrowed, so 0xFFFD is listed as -3.
int s16(uint32_t at) { return int16_t(lhu(at)); }

std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* f, ...) {
  char b[512];
  va_list ap;
  va_start(ap, f);
  // Output longer than 511 characters is cut, so a very long text element appears shortened in the
  // listing.
  vsnprintf(b, sizeof b, f, ap);
  va_end(ap);
  return b;
}

void list_elements(std::vector<std::string>& out, uint32_t list, const std::string& ind) {
  for (uint32_t n = lw(list + kListFirst); n != 0; n = lw(n + kNodeNext)) {
    uint32_t e = lw(n + kNodeElement), k = lw(e + kElemKind);
    if (k == kElemText) {
      uint32_t len = lw(e + kTextLength);
      out.push_back(ind + fmt("text %u \"%s\"", len, get_str(lw(e + kTextAddress), len).c_str()));
    } else if (k == kElemPicture) {
      out.push_back(ind + fmt("picture 0x%x \"%s\" \"%s\" 0x%x", lw(e + 4), name_at(e + kPictureName).c_str(),
                              name_at(e + kPictureMap).c_str(), lw(e + 76)));
    } else if (k == kElemNamed) {
      out.push_back(ind + fmt("named \"%s\" \"%s\" %d", name_at(e + kNamedTarget).c_str(),
                              name_at(e + kNamedLabel).c_str(), int32_t(lw(e + kNamedValue))));
    } else if (k == kElemTable) {
      uint32_t cap = lw(e + kTableCaption);
      out.push_back(ind + fmt("table 0x%x %d %d %d %d most %d rows %d caption \"%s\"", lw(e + 4),
                              s16(e + kTableValues), s16(e + kTableValues + 2), s16(e + kTableValues + 4),
                              s16(e + kTableValues + 6), s16(e + kTableMostCells), s16(e + kTableRows),
                              cap ? get_str(cap).c_str() : ""));
      for (uint32_t c = lw(e + kTableCellFirst); c != 0; c = lw(c + kCellNext)) {
        out.push_back(ind + fmt("  cell 0x%x %d %d %d 0x%x", lw(c + kCellFlags), s16(c + 12), s16(c + 14),
                                s16(c + 16), lw(c + 20)));
        // A cell holds a list head of the same layout as the page's own, so recursion lists its
        // contents, tables within tables included, four spaces deeper each time.
        list_elements(out, c + kCellElements, ind + "    ");
      }
    } else if (k == kElemRule) {
      out.push_back(ind + fmt("rule 0x%x %d %d", lw(e + 4), s16(e + kRuleWidth), s16(e + kRuleSize)));
    } else if (k == kElemChar + kCharValue) {
      // The test above matches one exact sum; every other unrecognised kind falls to the last
      // branch, which prints the whole kind word.
      out.push_back(ind + fmt("value %d", int32_t(lw(e + 4))));
    } else {
      out.push_back(ind + fmt("char 0x%x", k));
    }
  }
}

}  // namespace

void PageTest::stand_in(NativeFn& slot, NativeFn fn) {
  saved_.push_back({&slot, slot});
  slot = fn;
}

void plant_page_engine(const std::function<void(NativeFn&, NativeFn)>& stand_in) {
  g_page_stand_ins = {};
  for (uint32_t i = 0; i < kPageContextBytes; i += 4) sw(kPageContext + i, 0);
  const uint16_t area[4] = {10, 630, 42, 470};
  for (int i = 0; i < 4; ++i) sh(kLayoutTextArea + 2 * uint32_t(i), area[i]);
  sh(kDefaultRuleSize, 2);
  sh(kDefaultTableValues, 1);
  sh(kDefaultTableValues + 2, 4);
  sh(kDefaultTableValues + 4, 2);
  for (uint32_t i = 0; i < kOpcodeCount; ++i) sw(kOpcodeTable + 4 * i, kModelOpcodeTable[i]);
  // Seven characters and a terminator exactly fill the 8-byte spacing, so a longer name would run
  // into the next one.
  for (uint32_t i = 0; i < 6; ++i) put_str(0x80055644 + 8 * i, "~class" + std::to_string(i));
  put_str(kAreaNameA, kModelAreaA);
  put_str(kAreaNameB, kModelAreaB);
  sh(kPageId, 1);
  sw(kLinkFirst, 0);
  sw(kLinkLast, 0);
  sw(kLinkCurrent, 0);
  sb(kBackPageSet, 0);
  stand_in(TA_SLOT(tamenu_80017d18), link_code);
  stand_in(TA_SLOT(tamenu_80018290), link_append);
  stand_in(TA_SLOT(tamenu_80018300), nothing);
  stand_in(TA_SLOT(tamenu_80018278), link_reset);
  stand_in(TA_SLOT(tamenu_8001a888), free_record);
  stand_in(TA_SLOT(tamenu_800118d0), car_lists_free);
  stand_in(TA_SLOT(tamenu_80011be8), dealer_list);
  stand_in(TA_SLOT(tamenu_8001bcfc), closing_frames);
}

void PageTest::SetUp() {
  TamenuLibTest::SetUp();
  guest_call(tamenu_8004522c, {kPageHeap, kPageHeapBytes});
  plant_page_engine([this](NativeFn& slot, NativeFn fn) { stand_in(slot, fn); });
}

// Call this after SetUp, because plant_page_engine empties the closing hook that is set here.
void PageTest::start_frames() {
  plant_intr_cells(false);
  start_manager();
  start_clock();
  g_page_stand_ins.closing = [](CPU* cpu) {
    CALL_RA(tamenu_8004ec50, kCallRa, 0u);
    CALL_RA(tamenu_8004ec50, kCallRa, 0u);
  };
}

void PageTest::TearDown() {
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) *it->first = it->second;
  saved_.clear();
  TamenuLibTest::TearDown();
}

void PageTest::plant_pages(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& pages) {
  plant_page_archive(pages);
}

void PageTest::show(const std::string& name) { show_page(name); }

void plant_page_archive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& pages) {
  std::string names;
  std::vector<files_test::ArcEntry> entries;
  std::vector<uint8_t> data;
  // The data starts after a 16-byte header and 12 bytes per entry, so at 40 for two pages. If the
  // first packs to 10 bytes, its entry says 10, but padding puts the second at 52. Names are
  // written in entry order, which pairs each name with its page.
  uint32_t offset = uint32_t(16 + 12 * pages.size());
  for (const auto& [name, bytes] : pages) {
    names += name + "\n";
    std::vector<uint8_t> packed = files_test::lz_pack(bytes);
    entries.push_back({offset + uint32_t(data.size()), uint32_t(packed.size()), uint32_t(bytes.size())});
    data.insert(data.end(), packed.begin(), packed.end());
    while (data.size() % 4) data.push_back(0);
  }
  std::vector<uint8_t> archive = files_test::archive_header(0, entries);
  archive.insert(archive.end(), data.begin(), data.end());
  put_bytes(kPageArchiveAt, archive.data(), archive.size());
  sw(kPageArchive, kPageArchiveAt);
  put_str(kPageNameText, names);
  guest_call(tamenu_800230d0, {kPageNames, kPageNameText});
}

void show_page(const std::string& name) {
  // The guest routine takes an address, so the host string is first copied into guest memory; each
  // call overwrites the previous name.
  put_str(kNameScratch, name);
  guest_call(tamenu_8001bd48, {kNameScratch});
}

std::vector<std::string> PageTest::listing() const {
  std::vector<std::string> out;
  uint32_t list = lw(kPageContext + kPcElements);
  // The context may hold no element list, as before any page is shown; the links, maps, back page
  // and colours are still listed.
  if (list != 0) list_elements(out, list, "");
  for (uint32_t l = lw(kLinkFirst); l != 0; l = lw(l + kLinkNext))
    out.push_back(fmt("link %d %d %d %d %d", int32_t(lw(l + kLinkCode)), s16(l), s16(l + 2), s16(l + 4),
                      s16(l + 6)));
  for (uint32_t m = lw(kPageContext + kPcMapFirst); m != 0; m = lw(m + kMapNext)) {
    out.push_back(fmt("map \"%s\"", name_at(m + kMapName).c_str()));
    for (uint32_t a = lw(m + kMapAreaFirst); a != 0; a = lw(a + kAreaNext))
      out.push_back(fmt("  area \"%s\" %u %d %d %d %d", name_at(a + kAreaName).c_str(), lw(a + kAreaShape),
                        s16(a + kAreaValues), s16(a + kAreaValues + 2), s16(a + kAreaValues + 4),
                        s16(a + kAreaValues + 6)));
  }
  if (lbu(kBackPageSet) == 1) out.push_back(fmt("back \"%s\"", get_str(kBackPageName, 256).c_str()));
  const uint32_t c = kPageContext;
  out.push_back(fmt("colours 0x%x 0x%x 0x%x 0x%x 0x%x 0x%x flags 0x%x", lw(c + kPcLinkColour),
                    lw(c + kPcBackColour), lw(c + kPcTextColour), lw(c + kPcCurrentColour), lw(c + kPcColourB3),
                    lw(c + kPcColourB5), lw(c + kPcFlags)));
  return out;
}

std::pair<int, int> PageTest::heap_blocks() const { return tamenu_heap_counts(); }

void plant_link_names(const std::vector<LinkName>& names, uint32_t others) {
  constexpr uint32_t kNames = 0x8010e000;  // the names' text
  uint32_t text = kNames, entry = kLinkNameTable;
  for (const LinkName& n : names) {
    put_str(text, n.name);
    sw(entry, text), sw(entry + 4, n.code);
    // Leaves room for the terminator and rounds to a word: a 7-character name takes 8 bytes, an
    // 8-character name 12.
    text += uint32_t(n.name.size() + 4) & ~3u;
    entry += kLinkNameEntryBytes;
  }
  // The entry with a null text pointer ends the table and carries the code for names not found in
  // it.
  sw(entry, 0), sw(entry + 4, others);
  put_str(kLinkOffNameA, "EXIT_A");
  put_str(kLinkOffNameB, "EXIT_B");
  put_str(kLinkCcName, "MINE");
}

void plant_career_link_names() {
  plant_link_names({{"LIST_GARAGE", kLinkCodeGarageList}, {"CARLIST", 3}, {"NOAREA", 52}}, kLinkAreaOnly);
}

void plant_element_cases() {
  constexpr uint32_t kCases = 0x80054fac;
  constexpr uint32_t kText = 0x80024b64, kPicture = 0x80024b88, kLinkStart = 0x80024ba4, kTable = 0x80024bb4,
                     kRule = 0x80024bd8, kOther = 0x80024bec;
  const uint32_t cases[6] = {kText, kPicture, kOther, kLinkStart, kTable, kRule};
  for (uint32_t i = 0; i < 6; ++i) sw(kCases + 4 * i, cases[i]);
}

// The order matters: plant_page_engine puts link_code in the slot, and the second stand_in puts
// the guest's own lookup back, so codes come from the planted name table and not from the model's
// list.
void plant_career_page_engine(const std::function<void(NativeFn&, NativeFn)>& stand_in) {
  plant_page_engine(stand_in);
  stand_in(TA_SLOT(tamenu_80017d18), tamenu_80017d18);
  plant_career_link_names();
  plant_element_cases();
}

std::vector<uint8_t> image_map_page(const std::string& file, const std::vector<std::string>& links,
                                    const std::vector<uint8_t>& elements) {
  std::vector<MapArea> areas;
  for (size_t i = 0; i < links.size(); ++i) {
    // Areas are 50 wide and start 60 apart, so link 0 spans x 40 to 90 and link 1 spans 100 to
    // 150, with a gap of 10 between them.
    const uint16_t x = uint16_t(40 + 60 * i);
    areas.push_back({x, 200, uint16_t(x + 50), 230, links[i]});
  }
  return image_map_areas(file, areas, elements);
}

std::vector<uint8_t> image_map_areas(const std::string& file, const std::vector<MapArea>& areas,
                                     const std::vector<uint8_t>& elements) {
  constexpr uint8_t kMapOpcode = 22, kLinkOpcode = 5, kTitleOpcode = 13, kSettingsOpcode = 47;
  std::vector<uint8_t> b = {'@', '(', '#', ')', 'T', 'A', 'H', 'T', 'M', 'L', 1, 0, 0, 0, 0, 0};
  auto w16 = [&](uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
  auto str = [&](const std::string& s) {
    // The length is a single byte, so a string over 255 characters would get a wrong length and
    // spoil the records after it.
    b.push_back(uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
  };
  b.push_back(kTitleOpcode), b.push_back(2), str(file);
  b.insert(b.end(), elements.begin(), elements.end());
  b.push_back(kMapOpcode), str("MAP");
  for (const MapArea& a : areas) {
    b.push_back(kLinkOpcode), b.push_back(1), w16(4);
    for (uint32_t v : {a.x0, a.y0, a.x1, a.y1}) w16(v);
    str(a.name);
  }
  // A closing record is the opening opcode with its top bit set: 22 becomes 150 and 13 becomes
  // 141.
  b.push_back(kMapOpcode | 0x80), b.push_back(kSettingsOpcode | 0x80), b.push_back(kTitleOpcode | 0x80);
  b.push_back(0), b.push_back(0xaf), b.push_back(0x8d);
  return b;
}

std::vector<uint8_t> rule_record(uint16_t width, uint16_t size) {
  constexpr uint8_t kRuleOpcode = 10, kSizeGiven = 8, kWidthInPixels = 2;
  // The size comes before the width in the record, the reverse of the parameters. Width 300 and
  // size 2 give the bytes 10, 10, 2, 0, 0x2C, 1.
  return {kRuleOpcode, kSizeGiven | kWidthInPixels, uint8_t(size), uint8_t(size >> 8), uint8_t(width),
          uint8_t(width >> 8)};
}

std::vector<uint32_t> rule_packet(uint16_t width, uint16_t size) {
  constexpr uint32_t kLeft = 10, kRight = 630, kTop = 42;
  constexpr uint32_t kGreyHalfTransparentRectangle = 0x62808080;
  // Centres the rule in the 620-pixel text area: width 300 gives x = 10 + 320 / 2 = 170 and y =
  // 46. The arithmetic is unsigned, so the width must not exceed 620.
  const uint32_t x = kLeft + (kRight - kLeft - width) / 2, y = kTop + 4;
  return {kGreyHalfTransparentRectangle, y << 16 | x, uint32_t(size) << 16 | width};
}

std::vector<std::vector<uint32_t>> entry_packets(uint32_t entry, size_t most) {
  constexpr uint32_t kLink = 0x00FFFFFF;
  std::vector<std::vector<uint32_t>> out;
  // The limit on packets also ends the walk when links form a loop. An entry that holds only the
  // end mark gives an empty result.
  for (uint32_t p = lw(entry) & kLink; p != kLink && out.size() < most; p = lw(0x80000000 | p) & kLink) {
    const uint32_t at = 0x80000000 | p, words = lw(at) >> 24;
    std::vector<uint32_t> packet;
    for (uint32_t w = 1; w <= words; ++w) packet.push_back(lw(at + 4 * w));
    out.push_back(packet);
  }
  return out;
}
