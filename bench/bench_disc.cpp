// Disc-image reading: sectors per second from a .bin and from a CHD of each
// codec, beside the rate of the codec's own decoder on the same sectors in
// hunk-sized blocks (the reader's overhead is the ratio of the two). A
// frame of the game reads at most a handful of sectors (double speed: 150
// a second), so any rate in the tens of thousands leaves the frame untouched.
#include "runtime/disc.h"
#include "tests/kit/disc_fixture.h"
#include "runtime/log.h"

#include <FLAC/stream_decoder.h>
#include <FLAC/stream_encoder.h>
#include <benchmark/benchmark.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr uint32_t kSectors = 4000;  // about 9 MB, half data, half audio
constexpr uint32_t kRaw = 2352;
// A hunk is 8 x 2352 = 18,816 bytes. The 2,000 data sectors fill 250 whole hunks, so no block in
// BM_RawDecode mixes data with audio.
constexpr uint32_t kHunkSectors = 8;

// The test images and where they lie on disk. An entry of chds exists only if its file could be
// made, so its index does not identify a codec; the name stored beside the path does.
struct Images {
  fs::path dir;
  Bytes data;  // all sectors, as in the .bin files
  std::string cue;
  std::vector<std::pair<std::string, std::string>> chds;  // codec, path
};

// Data sectors of text-like bytes (compressible as game files are), then audio.
Images& images() {
  // The static initialiser runs once, on the first call, and later calls share its result. The
  // benchmarks make that call before their timed loops, so building the images is not measured.
  static Images im = [] {
    Images im;
    im.dir = fs::temp_directory_path() / "tarecomp-bench-disc";
    fs::create_directories(im.dir);
    // The fixed seed gives the same bytes on every run, which keeps compressed sizes and timings
    // comparable.
    std::mt19937 rng(1);
    im.data.resize(size_t(kSectors) * kRaw);
    for (uint32_t s = 0; s < kSectors / 2; ++s) {
      uint8_t* p = &im.data[size_t(s) * kRaw];
      static const uint8_t sync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
      std::memcpy(p, sync, 12);
      // The mode byte agrees with the MODE2/2352 track in the cue sheet. The other header bytes,
      // 12 to 14 and 16 to 23, keep the zeros from the resize.
      p[15] = 2;
      // The string has 15 characters, two of them spaces, so a space comes up twice as often as
      // any letter or digit.
      for (uint32_t i = 24; i < kRaw; ++i) p[i] = uint8_t("abcdefgh  01234"[rng() % 15]);
    }
    int16_t l = 0;
    for (size_t i = size_t(kSectors / 2) * kRaw; i + 1 < im.data.size(); i += 2) {
      // A random walk with steps from -150 to 150 keeps neighbouring samples close, which gives
      // the audio codec something to predict. Plain noise would hardly compress.
      l = int16_t(l + int(rng() % 301) - 150);
      // Samples are stored low byte first, the order in which flac_encode reads them back.
      im.data[i] = uint8_t(l);
      im.data[i + 1] = uint8_t(uint16_t(l) >> 8);
    }
    size_t half = size_t(kSectors / 2) * kRaw;
    auto write = [&](const char* name, const uint8_t* p, size_t n) {
      FILE* f = std::fopen((im.dir / name).string().c_str(), "wb");
      std::fwrite(p, 1, n, f);
      std::fclose(f);
    };
    write("t1.bin", im.data.data(), half);
    write("t2.bin", im.data.data() + half, half);
    std::string cue = "FILE \"t1.bin\" BINARY\n TRACK 01 MODE2/2352\n  INDEX 01 00:00:00\n"
                      "FILE \"t2.bin\" BINARY\n TRACK 02 AUDIO\n  INDEX 01 00:00:00\n";
    im.cue = (im.dir / "disc.cue").string();
    write("disc.cue", reinterpret_cast<const uint8_t*>(cue.data()), cue.size());
    for (const char* codec : {"none", "cdzl", "cdlz", "cdfl"}) {
      std::string out = (im.dir / (std::string(codec) + ".chd")).string();
      // The -f option lets chdman replace images left by an earlier run.
      std::string cmd = "chdman createcd -f -i \"" + im.cue + "\" -o \"" + out + "\" -c " + codec +
                        " >/dev/null 2>&1";
      // A codec that chdman cannot write is left out. With no chdman at all, cdzs becomes entry 0
      // and BM_ReadChd skips arguments 1 to 4.
      if (std::system(cmd.c_str()) == 0) im.chds.push_back({codec, out});
    }
    // Debian's chdman writes no zstd hunks: the tests' writer does.
    std::string zs = (im.dir / "cdzs.chd").string();
    fixture::write_file(zs, fixture::chd_zstd({{false, Bytes(im.data.begin(), im.data.begin() + half)},
                                               {true, Bytes(im.data.begin() + half, im.data.end())}}));
    im.chds.push_back({"cdzs", zs});
    return im;
  }();
  return im;
}

// Opens the image once, outside the timing, then reads every sector in order in each iteration. An
// image that does not open is reported as a skipped benchmark.
void read_all(benchmark::State& state, const std::string& path) {
  Disc d;
  if (!d.open(path)) {
    state.SkipWithError("cannot open the image");
    return;
  }
  uint8_t buf[kRaw];
  for (auto _ : state) {
    for (uint32_t s = 0; s < d.sector_count(); ++s) d.read_sector(s, buf);
    benchmark::DoNotOptimize(buf[0]);
  }
  // Items are sectors, so the reported items per second is the sector rate, directly comparable
  // with that of BM_RawDecode.
  state.SetItemsProcessed(int64_t(state.iterations()) * d.sector_count());
}

void BM_ReadBin(benchmark::State& state) { read_all(state, images().cue); }
BENCHMARK(BM_ReadBin)->Unit(benchmark::kMillisecond);

void BM_ReadChd(benchmark::State& state) {
  const auto& chds = images().chds;
  if (size_t(state.range(0)) >= chds.size()) {
    state.SkipWithError("chdman is not available for this codec");
    return;
  }
  state.SetLabel(chds[size_t(state.range(0))].first);
  read_all(state, chds[size_t(state.range(0))].second);
}
// Five arguments cover the longest possible list: four images from chdman and the zstd one.
BENCHMARK(BM_ReadChd)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The codecs alone: each hunk's sector bytes compressed by the library and
// decoded again, as the CHD codecs do for the sector part of a hunk.
struct FlacOut {
  Bytes bytes;
};
// libFLAC calls this repeatedly, for the stream header and then for the frames, so each piece is
// appended to what came before.
FLAC__StreamEncoderWriteStatus flac_enc_write(const FLAC__StreamEncoder*, const FLAC__byte b[],
                                              size_t n, uint32_t, uint32_t, void* u) {
  auto* o = static_cast<FlacOut*>(u);
  o->bytes.insert(o->bytes.end(), b, b + n);
  return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
}

// Treats the bytes as 16-bit stereo, whether they hold audio or data. A hunk of 18,816 bytes gives
// 9,408 samples, or 4,704 per channel, which is exactly four blocks of 1,176.
Bytes flac_encode(const uint8_t* p, size_t n) {
  FLAC__StreamEncoder* e = FLAC__stream_encoder_new();
  FLAC__stream_encoder_set_channels(e, 2);
  FLAC__stream_encoder_set_bits_per_sample(e, 16);
  FLAC__stream_encoder_set_sample_rate(e, 44100);
  FLAC__stream_encoder_set_blocksize(e, 1176);
  FlacOut out;
  FLAC__stream_encoder_init_stream(e, flac_enc_write, nullptr, nullptr, nullptr, &out);
  std::vector<FLAC__int32> s(n / 2);
  // The cast to int16_t restores the sign: bytes FF FF combine to 65,535 and become -1.
  for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(p[2 * i] | p[2 * i + 1] << 8);
  FLAC__stream_encoder_process_interleaved(e, s.data(), uint32_t(s.size() / 2));
  // Finishing flushes the last block through the write callback, so out.bytes is complete only
  // after this call.
  FLAC__stream_encoder_finish(e);
  FLAC__stream_encoder_delete(e);
  return out.bytes;
}

// Decoder state for one block: pos counts compressed bytes handed over, done counts decoded bytes
// written. It borrows both buffers, which must outlive the decode.
struct FlacIn {
  const Bytes* src;
  size_t pos;
  uint8_t* out;
  size_t done;
};
FLAC__StreamDecoderReadStatus flac_dec_read(const FLAC__StreamDecoder*, FLAC__byte b[], size_t* n,
                                            void* u) {
  auto* in = static_cast<FlacIn*>(u);
  // On entry *n is the room in the decoder's buffer, and on return the bytes supplied. Once the
  // source is used up take is 0, which is reported as the end of the stream.
  size_t take = std::min(*n, in->src->size() - in->pos);
  std::memcpy(b, in->src->data() + in->pos, take);
  in->pos += take;
  *n = take;
  return take ? FLAC__STREAM_DECODER_READ_STATUS_CONTINUE : FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
}
FLAC__StreamDecoderWriteStatus flac_dec_write(const FLAC__StreamDecoder*, const FLAC__Frame* f,
                                              const FLAC__int32* const buf[], void* u) {
  auto* in = static_cast<FlacIn*>(u);
  // Each stereo sample takes four bytes, left then right, low byte first, so a block of 1,176
  // advances done by 4,704.
  for (uint32_t i = 0; i < f->header.blocksize; ++i, in->done += 4) {
    in->out[in->done] = uint8_t(buf[0][i]);
    in->out[in->done + 1] = uint8_t(buf[0][i] >> 8);
    in->out[in->done + 2] = uint8_t(buf[1][i]);
    in->out[in->done + 3] = uint8_t(buf[1][i] >> 8);
  }
  return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}
// Does nothing, but libFLAC refuses to initialise a stream decoder that has no error callback.
void flac_dec_error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

void BM_RawDecode(benchmark::State& state) {
  const Bytes& data = images().data;
  const uint32_t hunk = kHunkSectors * kRaw;
  const int codec = int(state.range(0));
  static const char* const names[] = {"deflate (cdzl)", "lzma (cdlz)", "flac (cdfl)", "zstd (cdzs)"};
  state.SetLabel(names[codec]);
  std::vector<Bytes> blocks;
  // The 9,408,000 bytes divide into exactly 500 hunks. They are compressed here, ahead of the
  // timed loop.
  for (size_t at = 0; at + hunk <= data.size(); at += hunk) {
    const uint8_t* p = &data[at];
    blocks.push_back(codec == 0   ? fixture::deflate_raw(p, hunk)
                     : codec == 1 ? fixture::lzma_raw(p, hunk)
                     : codec == 2 ? flac_encode(p, hunk)
                                  : fixture::zstd(p, hunk));
  }
  Bytes out(hunk + 4096);
  z_stream z{};
  // Negative window bits select raw deflate, with no zlib header or checksum around the data.
  inflateInit2(&z, -MAX_WBITS);
  lzma_stream xz = LZMA_STREAM_INIT;
  ZSTD_DCtx* zd = ZSTD_createDCtx();
  FLAC__StreamDecoder* fd = FLAC__stream_decoder_new();
  for (auto _ : state) {
    for (const Bytes& b : blocks) {
      if (codec == 0) {
        // A reset keeps the memory inflateInit2 set up, so the loop times decoding and not
        // allocation.
        inflateReset(&z);
        z.next_in = const_cast<uint8_t*>(b.data());
        z.avail_in = uInt(b.size());
        z.next_out = out.data();
        z.avail_out = hunk;
        inflate(&z, Z_FINISH);
      } else if (codec == 1) {
        // Raw LZMA carries no header, so the decoder has to be given the options the encoder used.
        // The LZMA_VLI_UNKNOWN entry ends the filter list.
        lzma_options_lzma o = fixture::lzma_raw_options();
        lzma_filter f[2] = {{LZMA_FILTER_LZMA1, &o}, {LZMA_VLI_UNKNOWN, nullptr}};
        if (lzma_raw_decoder(&xz, f) != LZMA_OK) state.SkipWithError("lzma decoder");
        xz.next_in = b.data();
        xz.avail_in = b.size();
        xz.next_out = out.data();
        xz.avail_out = hunk;
        lzma_ret r = lzma_code(&xz, LZMA_RUN);
        // Both codes are accepted: the decoder reports LZMA_STREAM_END only when it recognises the
        // end of the stream, and LZMA_OK when it simply made progress.
        if (r != LZMA_OK && r != LZMA_STREAM_END) state.SkipWithError("lzma decode");
      } else if (codec == 2) {
        FlacIn in{&b, 0, out.data(), 0};
        FLAC__stream_decoder_init_stream(fd, flac_dec_read, nullptr, nullptr, nullptr, nullptr,
                                         flac_dec_write, nullptr, flac_dec_error, &in);
        FLAC__stream_decoder_process_until_end_of_stream(fd);
        // Finishing returns the decoder to its uninitialised state. Without it the init call for
        // the next block would be refused.
        FLAC__stream_decoder_finish(fd);
      } else {
        ZSTD_decompressDCtx(zd, out.data(), hunk, b.data(), b.size());
      }
      benchmark::DoNotOptimize(out[0]);
    }
  }
  // All four decoders were created whichever codec was chosen, so all four are released
  // unconditionally.
  inflateEnd(&z);
  lzma_end(&xz);
  ZSTD_freeDCtx(zd);
  FLAC__stream_decoder_delete(fd);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(blocks.size()) * kHunkSectors);
}
BENCHMARK(BM_RawDecode)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  rt_log_to((fs::temp_directory_path() / "tarecomp-bench-disc.log").string().c_str());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // The error_code overload reports a failed removal through ec instead of throwing. The log lies
  // beside this directory, not in it, so it remains after the run.
  fs::remove_all(images().dir, ec);
  return 0;
}
