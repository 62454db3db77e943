// Disc files the executables' start-ups load, built the way the game's
// loaders read them (synthetic contents): an ArchiveFile of entries and an
// empty instrument bank.
#pragma once

#include "game/common/sound/sound_bank.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace archive_kit {

using Bytes = std::vector<uint8_t>;

// An ArchiveFile of the given entries, each from the next 2,048-byte boundary.
inline Bytes archive_of(const std::vector<Bytes>& entries) {
  size_t at = (16 + 12 * entries.size() + 2047) & ~size_t(2047);
  Bytes a(at, 0);
  a[14] = uint8_t(entries.size());
  a[15] = uint8_t(entries.size() >> 8);
  for (size_t i = 0; i < entries.size(); ++i) {
    const uint32_t f[3] = {uint32_t(a.size()), uint32_t(entries[i].size()), uint32_t(entries[i].size())};
    for (int w = 0; w < 3; ++w)
      for (int b = 0; b < 4; ++b) a[16 + 12 * i + 4 * size_t(w) + size_t(b)] = uint8_t(f[w] >> (8 * b));
    a.insert(a.end(), entries[i].begin(), entries[i].end());
    a.resize((a.size() + 2047) & ~size_t(2047), 0);
  }
  return a;
}

// An ImageBlock as the upload routines read it: its flags word, then the
// colour table (`clut_w` halfwords a row) and the w x h halfwords of
// pixels, each part with its length and a place of 0, 0 (the loaders'
// arguments name where they go).
inline Bytes image_block(const std::vector<uint16_t>& clut, uint32_t clut_w, uint32_t w, uint32_t h,
                         const std::vector<uint16_t>& pixels) {
  Bytes b;
  auto put16 = [&b](uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto put32 = [&put16](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  auto part = [&](uint32_t pw, uint32_t ph, const std::vector<uint16_t>& data) {
    put32(12 + 2 * uint32_t(data.size()));
    put32(0);
    put16(pw);
    put16(ph);
    for (uint16_t v : data) put16(v);
  };
  put32(0x10);
  put32(0x08);
  part(clut_w, uint32_t(clut.size()) / clut_w, clut);
  part(w, h, pixels);
  return b;
}

// An instrument bank built for address 0: no regions, no programs, 32
// sample bytes 0xC0 + i after a 40-byte header part.
inline Bytes empty_instrument_bank() {
  Bytes b(72, 0);
  auto word = [&b](uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  word(kBankMagic, kInstrumentBankMagic);
  word(kBankSampleBytes, 32);
  word(kBankSamples, 40);
  word(kInstrumentRegions, 40);
  word(kInstrumentPrograms, 40);
  for (uint32_t i = 0; i < 32; ++i) b[40 + i] = uint8_t(0xC0 + i);
  return b;
}

}  // namespace archive_kit
