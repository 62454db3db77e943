// What the CD-ROM controller's tests share: a synthetic disc on file, an
// XA-ADPCM encoder that knows what the decoder must give back, and a driver
// that works the controller's registers as the game's CD library does.
#pragma once
#include "tests/kit/disc_fixture.h"
#include "tests/kit/guest_kit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cdtest {

using fixture::Bytes;

// BCD of a small number, and minutes/seconds/frames of an absolute position.
uint8_t bcd(uint32_t v);
std::vector<uint8_t> msf(uint32_t lba_plus_150);

// The first four user bytes of a data sector hold its number; the rest a
// pattern of it.
Bytes data_sector(uint32_t lba);
Bytes data_user(uint32_t lba);

// An audio track's samples (left, right interleaved) as the disc holds them.
std::vector<int16_t> samples_of(const Bytes& raw, size_t first_sector, size_t sectors);

// The layout every controller test runs on unless it builds its own:
// track 1 data, sectors 0-199; track 2 audio, sectors 200-239 with INDEX 01
// at 210; track 3 audio, sectors 240-339 with INDEX 01 at 245.
constexpr uint32_t kTrack2First = 200, kTrack2Start = 210;
constexpr uint32_t kTrack3First = 240, kTrack3Start = 245;
constexpr uint32_t kTotalSectors = 340;

struct DiscLayout {
  std::vector<Bytes> data;  // raw sectors of track 1
  Bytes track2, track3;     // raw audio tracks (empty: none)
};
DiscLayout standard_disc();
// A disc whose data track is the raw sectors of `image` (fixture::iso_image).
DiscLayout image_disc(const Bytes& image);
// Writes the tracks and their cue sheet under `dir`; returns the sheet's path.
std::string write_disc(const std::string& dir, const DiscLayout& layout);

// A data track of data sectors 0 .. first - 1, then the raw sectors `xa`
// (XA audio, or any other), then data sectors again up to `total`.
DiscLayout xa_disc(const std::vector<Bytes>& xa, uint32_t first, uint32_t total = 40);

// An answer the controller would not give by itself, for a library's
// handling of bad or unusual answers: interrupt type `code` (0, 6 and 7
// too) with its response bytes (more than 8 too), queued behind the
// controller's own answers and delivered `delay` cycles after it reaches
// the front of the queue.
void queue_answer(uint8_t code, std::vector<uint8_t> bytes, uint64_t delay);

// Stereo samples as the mixer gives them, split into their two sides.
struct Frames {
  std::vector<int16_t> left, right;
};
Frames split(const std::vector<int16_t>& stereo);

// Output k of the drive against output k of the kit's resampler, which
// interpolates in floating point, so a step can land one unit off: the
// lengths within one, every sample within `tolerance`.
void expect_close(const std::vector<int16_t>& got, const std::vector<int16_t>& want, int tolerance);

// XA-ADPCM: the coding of a sector and its encoder.
struct XaFormat {
  bool stereo = false;
  bool half_rate = false;  // 18,900 Hz, else 37,800 Hz
  bool eight_bit = false;
  // Input samples per channel one sector holds.
  size_t samples() const {
    size_t n = 18 * (eight_bit ? 4 : 8) * 28;
    return stereo ? n / 2 : n;
  }
  uint8_t coding() const {
    return uint8_t((stereo ? 0x01 : 0) | (half_rate ? 0x04 : 0) | (eight_bit ? 0x10 : 0));
  }
};

// Encodes sound units the way the format decodes them: for each unit the
// filter and shift with the least error, the samples quantised against the
// prediction of the decoded history. Keeps that history across sectors, as
// the drive does from one ReadS to its end, and records what a correct
// decoder gives back.
class XaEncoder {
 public:
  explicit XaEncoder(XaFormat f) : fmt_(f) {}
  // One raw sector at `lba` of the given file and channel; `left` (and
  // `right` in stereo) hold fmt.samples() input samples each.
  Bytes sector(uint32_t lba, uint8_t file, uint8_t chan, const std::vector<int16_t>& left,
               const std::vector<int16_t>& right = {});
  // Everything decoded so far, per channel (mono: right equals left).
  const std::vector<int16_t>& decoded_left() const { return out_[0]; }
  const std::vector<int16_t>& decoded_right() const { return out_[fmt_.stereo ? 1 : 0]; }

 private:
  XaFormat fmt_;
  int32_t old_[2] = {0, 0}, older_[2] = {0, 0};
  std::vector<int16_t> out_[2];
};

// A music file of four interleaved stereo channels of file 1 from sector
// `first`: sector i on channel i & 3, each channel a sine of its own; each
// encoder keeps what its channel's decoder must give back.
std::vector<Bytes> four_channel_music(XaEncoder (&encoders)[4], uint32_t first, uint32_t sectors);

// A raw XA audio sector header and subheader (submode audio + form 2).
Bytes xa_frame(uint32_t lba, uint8_t file, uint8_t chan, uint8_t coding);

// A test signal: a sine of `period` samples and amplitude `amp`, from `start`.
std::vector<int16_t> sine(size_t n, double period, double amp, size_t start = 0);

// What the resampler must give for a decoded stream at 37,800 or 18,900 Hz:
// output k sits at input position k × step, between the input sample before
// it (0 before the first) and the one at it.
std::vector<int16_t> resampled(const std::vector<int16_t>& in, bool half_rate);

// Fixture: a clean console with the controller reset and the standard disc.
class CdromTest : public GuestTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens a disc of the caller's own instead of the standard one.
  void use_disc(const DiscLayout& layout);

  // The library's way: index 0, parameters into register 2, command into register 1.
  void send(uint8_t cmd, std::vector<uint8_t> params = {});
  struct Delivered {
    uint8_t code = 0;
    std::vector<uint8_t> bytes;
    uint64_t at = 0;   // cycle of the delivery
    bool irq = false;  // interrupt 2 was raised
  };
  // Runs the clock to the next response and reads it out (flag and FIFO).
  Delivered next();
  // Acknowledges through register 3 with index 1 (and returns to index 0).
  void ack(uint8_t value = 0x07);
  // Command, its first response and its acknowledge; returns the response.
  Delivered command(uint8_t cmd, std::vector<uint8_t> params = {});
  // Runs the clock to `cycle`, taking every event due on the way.
  void run_to(uint64_t cycle);
  void run_for(uint64_t cycles) { run_to(now() + cycles); }
  // Writes a register with an index, leaving index 0 selected.
  void reg_write(uint32_t reg, uint32_t index, uint8_t value);
  uint8_t reg_read(uint32_t reg, uint32_t index);
  uint8_t status() { return uint8_t(lbu(0x1F801800)); }
  // Seeks the drive to an absolute sector through Setloc.
  void setloc(uint32_t lba);
  // Request register bit 7 and the data FIFO through DMA channel 3.
  std::vector<uint8_t> dma_sector(uint32_t words = 512);
  // Takes every queued sample out through the mixer.
  std::vector<int16_t> drain_audio();

  uint64_t sent_at = 0;
};

}  // namespace cdtest
