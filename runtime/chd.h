// A reader of CHD ("MComprHD") version 5 files as CD images are stored in
// them: hunks of raw frames, compressed with zlib, LZMA, Zstandard or FLAC
// (the CD codecs cdzl, cdlz, cdzs and cdfl), or stored as they are. Only what
// reading a CD image needs: no parents, no writing. Every size and offset in
// the file is checked before it is used.
#pragma once
#include <cstddef>
#include <cstdint>

struct chd_file;

enum chd_error : int {
  CHDERR_NONE = 0,
  CHDERR_OUT_OF_MEMORY,
  CHDERR_INVALID_FILE,
  CHDERR_INVALID_PARAMETER,
  CHDERR_INVALID_DATA,
  CHDERR_FILE_NOT_FOUND,
  CHDERR_REQUIRES_PARENT,
  CHDERR_READ_ERROR,
  CHDERR_CODEC_ERROR,
  CHDERR_HUNK_OUT_OF_RANGE,
  CHDERR_DECOMPRESSION_ERROR,
  CHDERR_UNSUPPORTED_VERSION,
  CHDERR_UNSUPPORTED_FORMAT,
  CHDERR_METADATA_NOT_FOUND,
  CHDERR_COUNT
};

constexpr int CHD_OPEN_READ = 1;

constexpr uint32_t chd_tag(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) << 24 | uint32_t(uint8_t(b)) << 16 | uint32_t(uint8_t(c)) << 8 |
         uint32_t(uint8_t(d));
}
constexpr uint32_t CDROM_TRACK_METADATA_TAG = chd_tag('C', 'H', 'T', 'R');
constexpr uint32_t CDROM_TRACK_METADATA2_TAG = chd_tag('C', 'H', 'T', '2');

struct chd_header {
  uint32_t length;          // header bytes (124 in version 5)
  uint32_t version;
  uint32_t compression[4];  // codec tags, 0 for none
  uint64_t logicalbytes;    // size of the uncompressed data
  uint64_t mapoffset;
  uint64_t metaoffset;
  uint32_t hunkbytes;
  uint32_t totalhunks;
  uint32_t unitbytes;
  uint64_t unitcount;
};

// mode must be CHD_OPEN_READ and parent null: images with a parent are refused.
chd_error chd_open(const char* filename, int mode, chd_file* parent, chd_file** chd);
const chd_header* chd_get_header(const chd_file* chd);
// Metadata entry `searchindex` among those tagged `searchtag`; copies at most
// outputlen bytes of it. resultlen gets the entry's full length.
chd_error chd_get_metadata(chd_file* chd, uint32_t searchtag, uint32_t searchindex, void* output,
                           uint32_t outputlen, uint32_t* resultlen, uint32_t* resulttag,
                           uint8_t* resultflags);
// Decodes hunk `hunknum` into buffer (hunkbytes bytes).
chd_error chd_read(chd_file* chd, uint32_t hunknum, void* buffer);
void chd_close(chd_file* chd);
// The checksum of hunks and of the compressed map: CRC-16 with the CCITT
// polynomial, the register all ones at the start, nothing reflected.
uint16_t chd_crc16(const void* data, size_t n);
const char* chd_error_string(chd_error err);

// How many data sectors the CD codecs have rebuilt (sync and parity) since
// the file was opened.
uint64_t chd_rebuilt_sectors(const chd_file* chd);
