// CodedPicture: a still picture's stream of run-length codes, as the page
// pictures hold it, and the decoder's output, the motion decoder's input.
#pragma once

#include <cstdint>

constexpr uint32_t kCodedLength = 0;   // uint16: decoded data in words (copied out)
constexpr uint32_t kCodedHeader2 = 2;  // uint16: copied out
constexpr uint32_t kCodedScale = 4;    // uint16: quantiser scale
constexpr uint32_t kCodedVersion = 6;  // uint16: not read
constexpr uint32_t kCodedBits = 8;     // the bit stream, 16-bit words, most significant bit first

constexpr uint32_t kDecodedLength = 0;  // uint16: the two header words
constexpr uint32_t kDecodedHeader2 = 2;
constexpr uint32_t kDecodedWords = 4;   // the decoder words, 16 bits each

constexpr uint32_t kDecodedEndOfBlock = 0xFE00;
constexpr uint32_t kCodedEndDc = 0x1FF;  // a block's DC field that ends the stream
