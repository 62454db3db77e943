// One running copy per data folder: a second copy's start would clear the
// first one's writes in flight, and both would write the card.
#pragma once
#include <string>

enum class RunLock {
  kHeld,         // this run holds the folder until it ends
  kOtherCopy,    // another copy of the program holds it
  kUnavailable,  // no lock could be made (a folder that takes no files): the run goes on
};

// Takes the lock of the data folder `folder` (an absolute path) for the rest
// of the run.
RunLock run_lock_take(const std::string& folder);
// Lets the lock go (for tests: the process's end lets it go too).
void run_lock_release();

// The name of the Windows lock of `folder` by its path: one for every
// spelling of the same folder's path (ASCII letter case, either separator, a
// separator at its end).
std::wstring run_lock_name(const std::string& folder);
// The name the Windows lock of `folder` takes: by the folder's identity on
// its volume where it can be opened, else run_lock_name's.
std::wstring run_lock_system_name(const std::string& folder);
