// CardRequest (6 bytes in the asking screen's record): a career screen's
// request to the memory-card layer, advanced one poll a frame.
#pragma once

#include <cstdint>

constexpr uint32_t kRequestCard = 0;    // int16: card number, 0 slot 1, 4 slot 2
constexpr uint32_t kRequestState = 2;   // int16: kRequest... below
constexpr uint32_t kRequestResult = 4;  // int16: last card result seen, 0 when idle
constexpr uint32_t kRequestBytes = 6;

constexpr uint32_t kRequestIdle = 0, kRequestPending = 1, kRequestChecking = 2;
constexpr uint32_t kRequestReading = 3, kRequestWriting = 4;

// The card layer's result code (uint16, 0 ... 5); 1: card present and ready.
constexpr uint32_t kCardResultCode = 0x8007b5f0;
constexpr uint32_t kCardCodeReady = 1;

// A file moves whole, from its start, in card blocks of 64 frames.
constexpr uint32_t kRequestFramesPerBlock = 64;

// Results of the load and save starts.
constexpr uint32_t kStartOk = 0, kStartNoFile = 1, kStartNotReady = 2, kStartNoCreate = 3;
