// Replacing a file of the player's (settings, memory card, screenshots,
// stamps) so that a failed or interrupted write never leaves it half-written.
#pragma once
#include <cstddef>
#include <string>

// Where a replacement failed.
enum class ReplaceStep { kDone, kOpen, kWrite, kRename };

struct ReplaceResult {
  ReplaceStep step = ReplaceStep::kDone;
  std::string why;   // the system's reason, when it failed
  std::string temp;  // the temporary written, for messages
  explicit operator bool() const { return step == ReplaceStep::kDone; }
};

// Writes the bytes to a new temporary beside `path`, created exclusively
// under a name no file had (so a link planted beside the file is never
// written through), puts them on the disk and renames the temporary over
// `path`. On failure the temporary is removed and `path` is as it was.
ReplaceResult file_replace(const std::string& path, const void* data, size_t size);

// Moving a player's file that holds something else (a damaged or foreign
// file) out of the way before it is first written over, so nothing is lost:
// renamed "<file>.foreign", or ".foreign1" ... ".foreign999", the first name free.
enum class AsideStep { kMoved, kGone, kNoName, kCannotMove };
struct AsideResult {
  AsideStep step = AsideStep::kMoved;  // kGone: there was no file to move
  std::string aside;                   // the name it was given (kMoved)
  std::string why;                     // the system's reason (kCannotMove)
  explicit operator bool() const { return step == AsideStep::kMoved || step == AsideStep::kGone; }
};
AsideResult file_keep_aside(const std::string& path);

// Removes what writes of `path` killed part-way left beside it: files named
// as its temporaries are ("<file>.<16 hexadecimal digits>.tmp"), nothing else,
// last written before this run began (a newer one is another copy's write in
// flight). For a file's load, before anything writes it.
void file_replace_clear_temps(const std::string& path);
// The same for the temporaries of every file in `folder` (not below it): the
// start's clean-up of each folder the program writes player files in.
void file_replace_clear_folder(const std::string& folder);
