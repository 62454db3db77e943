// The memory card in slot 1: one 128 KB image file, served at file level to
// the game's card library through the BIOS, and to the autosave by name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kCardSize = 131072;
constexpr uint32_t kCardFrame = 128;
constexpr uint32_t kCardBlock = 8192;
constexpr uint32_t kCardFrames = kCardSize / kCardFrame;

// The image in slot 1, in the data folder.
constexpr const char* kCardPath = "saves/card1.mcd";

// The game's own save file.
constexpr const char* kTaSaveName = "BAKVUS-70813TA";

// Loads the image at path (formats a fresh one when the file is missing).
// Every piece of card state is reset first.
void mc_init(const std::string& path);
bool mc_present(uint32_t port);

// Game-side file calls; guest addresses go through the usual memory rules.
int32_t mc_open(const std::string& name, uint32_t flags);
int32_t mc_read(int32_t fd, uint32_t guest_buf, uint32_t count);
int32_t mc_write(int32_t fd, uint32_t guest_buf, uint32_t count);
int32_t mc_lseek(int32_t fd, int32_t offset, int32_t whence);
int32_t mc_close(int32_t fd);
uint32_t mc_firstfile(const std::string& pattern, uint32_t guest_entry);
uint32_t mc_nextfile(uint32_t guest_entry);
bool mc_erase(const std::string& name);
bool mc_format();
void mc_raw_write(uint32_t frame, uint32_t guest_buf);
void mc_raw_read(uint32_t frame, uint32_t guest_buf);

// Host-side calls, for the autosave.
bool mc_host_busy();
bool mc_host_read(const std::string& name, std::vector<uint8_t>& out);
// Why a host write was refused, so that the player is told what happened.
enum class McRefusal {
  kNone,
  kNoCard,    // no card in slot 1
  kBadName,   // a name the card cannot hold
  kDamaged,   // the file's block chain is damaged; it is left as it is
  kFull,      // not enough free blocks
  kNotSaved,  // the card's file cannot be written
};
bool mc_host_write(const std::string& name, const uint8_t* data, size_t size, McRefusal* why = nullptr);
bool mc_ta_file_synced();

// The image in memory (tests, diagnostics) and whether changes reach the file.
const uint8_t* mc_image();
bool mc_saving();

// Once a vertical blank: a request's changes reach the file once the card
// has been left alone (no file open, no change) for a second. mc_pending:
// changes are waiting for it.
void mc_vblank();
bool mc_pending();
// At a clean quit: waiting changes reach the file now, unless a file is
// still open (a request cut off part-way leaves the save the file holds).
void mc_flush();
