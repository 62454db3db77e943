// The error codes of a raw CD-ROM data sector: EDC (a 32-bit CRC) and the
// Reed-Solomon product code ECC (P and Q parity), as the disc's mastering
// wrote them.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t kCdSectorBytes = 2352;

// The 12 sync bytes every data sector begins with.
extern const uint8_t kCdSync[12];

// EDC over n bytes.
uint32_t cd_edc(const uint8_t* data, size_t n);

// Writes the P and Q parity (bytes 2076-2351) computed over bytes 12-2075
// as they stand: the Mode 1 layout.
void cd_ecc_mode1(uint8_t* sector);
// The same for the sector's mode (byte 15): Mode 2 Form 1 parity counts the
// four header bytes as zeros.
void cd_ecc_generate(uint8_t* sector);
