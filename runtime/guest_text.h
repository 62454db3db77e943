// Strings the game leaves in its memory, read by hooks and the HD screens.
#pragma once
#include <cstddef>
#include <cstdint>

// Copies the NUL-terminated string at `addr` into `buf`: at most cap - 1
// characters, up to its NUL or the end of the memory it lies in, always
// terminated; returns the length. Only the game's own view of its memory is
// read, main RAM at 0x80000000-0x801fffff and extension RAM at
// 0x80800000-0x80ffffff: any other pointer (a user-segment or mirror
// address, a device register) reads as an empty string and touches nothing.
// Allocates nothing.
size_t guest_text(uint32_t addr, char* buf, size_t cap);

// `addr` lies in one of the two memories guest_text reads.
bool guest_text_readable(uint32_t addr);
