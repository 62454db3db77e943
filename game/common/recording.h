// RecordingBuffer (9,044 bytes): one car's recorded race, its header and
// the control stream. Saved and handed on packed: the header and the stream
// bytes only, brought to a multiple of 4.
#pragma once

#include <cstdint>

constexpr uint32_t kRecordingBytes = 9044;
constexpr uint32_t kRecordingCars = 817;         // byte: 2 = a second car's recording follows
constexpr uint32_t kRecordingStreamBytes = 844;  // 16 bits: bytes of the control stream
constexpr uint32_t kRecordingPackedExtra = 854;  // packed length: (stream + this) & ~3
constexpr uint32_t kRecordingTwoCars = 2;

// The header fields the race's car loading reads, and where the control
// stream starts.
constexpr uint32_t kRecordingTime = 0;        // word: the run's time
constexpr uint32_t kRecordingCourse = 404;    // 16 bits
constexpr uint32_t kRecordingModeKind = 816;  // 16 bits: RaceSettings' mode and kind
constexpr uint32_t kRecordingCarCount = 822;  // byte: 0 for an empty buffer
constexpr uint32_t kRecordingLaps = 823;      // byte
constexpr uint32_t kRecordingStream = 828;    // the ControlStream
