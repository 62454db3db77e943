// The records of a test folder's generated fixtures.inc: byte blobs and
// golden values, made at build time by the folder's fixtures.py.
#pragma once
#include <cstddef>
#include <cstdint>

struct FixtureBlob {
  const char* name;
  const unsigned char* data;
  size_t size;
};
struct FixtureGolden {
  const char* name;
  uint64_t value;
};
