// The texts of the car description pages: carinfo.txt in the hd folder
// beside the program, one section a career page ("[CINSKYN]") of "title=",
// "sub=" and "p=" lines. Read once a run, as outside input: bytes kept as
// they stand, anything malformed ignored. Bounded: the first MiB, 1,024
// sections, 16 sub-lines and paragraphs a section, 1,024 bytes a line; a
// file cut to that is logged once.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ta_dealer {

struct CarText {
  std::string title;               // the section's last title line
  std::vector<std::string> subs;   // its sub-lines, in file order
  std::vector<std::string> paras;  // its paragraphs, in file order
};
using CarTexts = std::map<std::string, CarText>;

// The entry of the career page `name`; null when the file has no such
// section or the section no paragraph. The first call reads the file; the
// entries live for the whole run.
const CarText* car_text(const std::string& name);

// The file's path: "hd/carinfo.txt" in the working folder when the
// program's folder (with its last separator) is not known, else in it.
std::string car_text_path(const std::string& program_dir);
// Adds the sections of the file at `path` to `texts`; a file that cannot be
// opened adds none.
void read_car_texts(const std::string& path, CarTexts& texts);

}  // namespace ta_dealer
