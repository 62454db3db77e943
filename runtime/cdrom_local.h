// What the CD-ROM controller's two files share: the controller record, the
// response queue and the streaming side's entry points. Not for other areas.
#pragma once
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

constexpr size_t kCdRaw = 2352;
constexpr size_t kCdParamFifo = 16;
// More undelivered data sectors than this and the oldest is dropped.
constexpr int kCdMaxDataResponses = 8;
// The CD-audio queue holds one second at most: 44,100 stereo pairs.
constexpr size_t kCdAudioCap = 88200;

constexpr uint64_t kCdSectorCycles = 451584;    // one sector at single speed (75 per second)
constexpr uint64_t kCdSectorCycles2x = 225792;  // at double speed

// Mode bits of Setmode.
constexpr uint8_t kModeAutoPause = 0x02;
constexpr uint8_t kModeReport = 0x04;
constexpr uint8_t kModeXaFilter = 0x08;
constexpr uint8_t kModeWholeSector = 0x20;
constexpr uint8_t kModeXaAdpcm = 0x40;
constexpr uint8_t kModeDoubleSpeed = 0x80;

struct CdResponse {
  uint8_t code;                // interrupt code 1 ... 5
  std::vector<uint8_t> bytes;  // response FIFO contents
  uint64_t delay;              // cycles
  std::vector<uint8_t> data;   // a data sector (2,352 bytes) or empty
};

// Per channel: the ADPCM filter history and the resampler's carry.
struct CdXaChannel {
  int32_t old = 0, older = 0;
};

struct CdXaState {
  CdXaChannel ch[2];
  uint32_t phase = 0;              // in sevenths of an input sample (44,100 = 7 x 6,300)
  int16_t last_l = 0, last_r = 0;  // last input sample of the previous sector
};

// The CD-audio queue: samples in a fixed ring, oldest first. Pushing onto a
// full ring drops the oldest, so it always holds the newest samples, as
// many as it has room for (more than kCdAudioCap, which trim keeps).
class CdAudioRing {
 public:
  CdAudioRing() : buf_(kSize) {}
  size_t size() const { return size_t(tail_ - head_); }
  bool empty() const { return tail_ == head_; }
  void clear() { head_ = tail_ = 0; }
  void push(int16_t s) {
    if (size() == kSize) ++head_;
    buf_[tail_++ & kMask] = s;
  }
  // n samples at once (the oldest dropped as by push).
  void push(const int16_t* in, size_t n) {
    if (n > kSize) in += n - kSize, n = kSize;
    size_t at = size_t(tail_ & kMask), first = std::min(n, kSize - at);
    std::memcpy(&buf_[at], in, first * sizeof(int16_t));
    std::memcpy(&buf_[0], in + first, (n - first) * sizeof(int16_t));
    tail_ += n;
    if (size() > kSize) head_ = tail_ - kSize;
  }
  void pop(int16_t* out, size_t n) {  // n at most size()
    size_t at = size_t(head_ & kMask), first = std::min(n, kSize - at);
    std::memcpy(out, &buf_[at], first * sizeof(int16_t));
    std::memcpy(out + first, &buf_[0], (n - first) * sizeof(int16_t));
    head_ += n;
  }
  void keep_newest(size_t n) {
    if (size() > n) head_ = tail_ - n;
  }

 private:
  static constexpr size_t kSize = 1u << 17;  // above kCdAudioCap, a power of two
  static constexpr size_t kMask = kSize - 1;
  std::vector<int16_t> buf_;
  uint64_t head_ = 0, tail_ = 0;  // samples ever taken and ever put
};

struct CdState {
  uint8_t index_reg = 0;
  uint8_t params[kCdParamFifo] = {};
  size_t param_count = 0;
  std::vector<uint8_t> resp;
  size_t resp_pos = 0;
  std::deque<CdResponse> pending;
  uint8_t iflag = 0;
  uint8_t ienable = 0x1F;
  bool busy = false;
  uint8_t mode = 0;
  bool playing = false, reading = false, muted = false;
  uint32_t cur_lba = 0;
  uint32_t setloc_lba = 0;
  bool setloc_pending = false;
  uint8_t filter_file = 0, filter_chan = 0;
  uint8_t last_header[8] = {};
  uint32_t report_count = 0;
  uint8_t atv_pending[4] = {0x80, 0x00, 0x80, 0x00};
  uint8_t atv[4] = {0x80, 0x00, 0x80, 0x00};

  // The sector handed to the game by the last INT1 data response, which the
  // data FIFO loads from; apart from the buffer the drive reads into, so a
  // sector read before the game asks cannot overwrite the one it was told of.
  uint8_t sector[kCdRaw] = {};
  bool sector_ready = false;
  uint8_t read_buf[kCdRaw] = {};
  uint8_t fifo[kCdRaw] = {};
  size_t fifo_size = 0, fifo_pos = 0;

  CdXaState xa;
  CdAudioRing cdda;  // left, right interleaved, 44,100 Hz
};

extern CdState g_cd;

// The status byte of responses: motor on, reading, playing.
uint8_t cdrom_stat();
// Appends a response; the first of an empty queue is scheduled at once.
void cdrom_queue(uint8_t code, std::vector<uint8_t> bytes, uint64_t delay,
                 std::vector<uint8_t> data = {});

// The streaming side.
void cdrom_load_fifo();
void cdrom_xa_reset();
void cdrom_audio_clear();
// Decodes one XA audio sector (raw 2,352 bytes) and queues it resampled to
// 44,100 Hz; the benchmark calls it directly.
void cdrom_xa_decode(const uint8_t* raw);
// Keeps the newest kCdAudioCap samples.
void cdrom_audio_trim();

// Track number (1 when none) of the last track whose INDEX 01 is not above lba.
int cdrom_track_at(uint32_t lba);
uint8_t cdrom_bcd(uint32_t v);
