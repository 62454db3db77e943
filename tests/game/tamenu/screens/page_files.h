// Career page files of the tests' own making: page scripts in the page
// format (records of the page kit's synthetic opcode table: 5 a link, 13
// the title, 22 a map, 23 text, 47 the settings), the page archive that
// holds them, a names directory's text entry and an empty sequence file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace page_files {

using Bytes = std::vector<uint8_t>;

// A string as the page format stores it: its length byte, its characters.
Bytes str(const std::string& s);
// A page: the header, the title record, `records`, the closing records.
Bytes script(const std::vector<Bytes>& records, const std::string& title);
// A text record.
Bytes text(const std::string& s);
// An image map of one rectangle, (300, 200) to (340, 240), linked to `target`;
// its link record counts the rectangle's four values.
Bytes map_link(const std::string& target);
// The page archive: each page LZ-packed into its entry.
Bytes page_archive(const std::vector<Bytes>& pages);
// A directory's text as an archive entry: the text and its terminator.
Bytes text_entry(const std::string& s);
// A "SEQG" sequence file of one block with no tracks.
Bytes sequence();

}  // namespace page_files
