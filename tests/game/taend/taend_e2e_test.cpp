// taend from its entry to the switch on the run time: the libraries
// started, the hand-over record fetched from sound RAM, the next
// executable's file looked up and read from a synthetic ISO 9660 disc
// through taend's CD library and file layer, the record parked again and the
// switch made through the run time's exec trampoline. taend's data is
// synthetic: the file names (as the game writes them, without the disc's
// ";1"), the stack-top word, the loader routine's first words, the
// libraries' register cells.
#include "game/common/engine/cd_engine.h"
#include "game/common/sdk/gpu/gpu_lib.h"
#include "game/common/engine/handover.h"
#include "game/common/movies/movie_lib.h"
#include "game/common/engine/text_state.h"
#include "game/taend/credit_line.h"
#include "game/taend/movie.h"
#include "game/taend/taend_data.h"
#include "runtime/disc.h"
#include "runtime/exec.h"
#include "runtime/mdec.h"
#include "runtime/private_ram.h"
#include "runtime/renderer.h"
#include "runtime/sched.h"
#include "runtime/spu.h"
#include "taend_e2e_test.routines.h"
#include "tests/game/common/archive_kit.h"
#include "tests/game/common/movies/movie_clip_kit.h"
#include "tests/game/common/movies/movie_kit.h"
#include "tests/game/common/sdk/spu/spu_kit.h"
#include "tests/game/taend/taend_kit.h"
#include "tests/game/tamenu/tamenu_kit.h"
#include "tests/game/taos/taos_cd_kit.h"
#include "tests/kit/cdrom_test_kit.h"
#include "tests/kit/disc_fixture.h"
#include "tests/kit/exec_switch_kit.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <optional>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using movie_clip::Depth;

constexpr uint32_t kStackTopWord = 0x80026848, kStackTop = 0x801FF000;
constexpr uint32_t kNextText = 0x80190000, kNextEntry = 0x80190010, kNextGp = 0x80198000;
constexpr uint32_t kFrameCounter = 0x8006a9ec;
constexpr uint32_t kGpuCells = 0x8004116c;  // the graphics library's driver-table cell
constexpr uint32_t kPlayTime = 5000;  // seconds in the parked record

class TaendEndToEnd : public TaendMainTest {
 protected:
  bool watches_other_cells() const override { return false; }
  void SetUp() override {
    TaendMainTest::SetUp();
    g_exec_armed = false;
    std::memset(spu_ram(), 0, kSpuRamSize);
    spu_init();
    // The manager table below the executable, out of the heap's way.
    plant_intr_library(kTaendIntrLib, 0x8000c000, kTaendTableWords, false);
    for (uint32_t i = 0; i < 2048; ++i) next_text_.push_back(uint8_t(i * 7 + 3));
    plant_taend_cd();
    // The request layer's start-up request, as taend's data holds it: the
    // drive's status asked first (the identification follows).
    put_bytes(0x80026844, Bytes{0x00, 0x02, 0x16}.data(), 3);
    sb(0x80026840, 0xA0);
    sb(0x80026832, 0);
    sb(0x80026833, 1);
    taos_cd::plant_bcd_table();  // taend's conversion finds it in the image
    plant_graphics();
    plant_taend_spu();
    put_str(0x80023938, "\\GAME.DAT");
    put_str(0x80024fe0, "\\MOVIE.STR");
    put_str(0x80025064, "SNDARC");
    put_str(0x80023944, "\\TAMENU.EXE");
    sw(kStackTopWord, kStackTop);
    const uint32_t prologue[4] = {0x27BDFF58, 0xAFB00098, 0x00808021, 0xAFB1009C};
    for (uint32_t i = 0; i < 64; ++i) sw(0x80011f08 + 4 * i, i < 4 ? prologue[i] : 0x01000000 * i + 9);
  }
  // A valid record in sound RAM as the career parks it; byte +0x6BF4 says
  // whether the credits run.
  void park(uint8_t credits) {
    Bytes r(kHandoverSize, 0);
    auto put_word = [&r](uint32_t at, uint32_t v) {
      for (uint32_t i = 0; i < 4; ++i) r[at + i] = uint8_t(v >> (8 * i));
    };
    put_word(kHandoverTag, kHandoverTagWord);
    put_word(kHandoverPlayTime, kPlayTime);
    put_word(kHandoverMoney, 123456);
    r[kTaendHandoverCredits] = credits;
    put_word(kHandoverCheck, save_check_value(r.data(), kHandoverCheck));
    std::memcpy(spu_ram() + kHandoverSpuAddress, r.data(), r.size());
  }
  Bytes parked() const {
    return Bytes(spu_ram() + kHandoverSpuAddress, spu_ram() + kHandoverSpuAddress + kHandoverSize);
  }
  static uint32_t word(const Bytes& b, uint32_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
  }
  // The record as parked again: the one that came, its play time grown by
  // the frame counter's whole seconds at the park, a fresh check value.
  void expect_parked(uint32_t frames) {
    const Bytes r = parked();
    EXPECT_EQ(word(r, kHandoverTag), kHandoverTagWord);
    EXPECT_EQ(word(r, kHandoverPlayTime), kPlayTime + frames / 60) << frames << " frames";
    EXPECT_EQ(word(r, kHandoverMoney), 123456u);
    EXPECT_EQ(word(r, kHandoverCheck), save_check_value(r.data(), kHandoverCheck));
  }
  void TearDown() override {
    g_disc.close();
    g_exec_armed = false;
    TaendMainTest::TearDown();
  }
  // The disc: the game data, the movie file of `movie_sectors` sectors
  // (sector i as `movie` makes it for its place on the disc, empty: filler)
  // and the next executable.
  void put_disc(const Bytes& game_data, uint32_t movie_sectors = 1,
                const std::function<Bytes(uint32_t i, uint32_t lba)>& movie = {}) {
    Bytes movie_file(movie_sectors * fixture::kUser, 0x11);
    std::vector<fixture::IsoFile> files = {
        {"GAME.DAT;1", game_data},
        {"MOVIE.STR;1", movie_file},
        {"SOUND.ARC;1", archive_kit::archive_of({archive_kit::empty_instrument_bank()})},
        {"TAMENU.EXE;1", fixture::plain_exe(next_text_, kNextText, kNextEntry, kNextGp)}};
    Bytes image = fixture::iso_image(files);
    cdtest::DiscLayout layout = cdtest::image_disc(image);
    movie_first_ = 0;
    for (size_t sct = 0; (sct + 1) * fixture::kRaw <= image.size(); ++sct)
      if (image[sct * fixture::kRaw + 24] == 0x11 && image[sct * fixture::kRaw + 25] == 0x11) {
        movie_first_ = uint32_t(sct);
        break;
      }
    ASSERT_NE(movie_first_, 0u);
    for (uint32_t i = 0; movie && i < movie_sectors; ++i) {
      Bytes sector = movie(i, movie_first_ + i);
      if (!sector.empty()) layout.data[movie_first_ + i] = sector;
    }
    ASSERT_TRUE(taos_cd::open_disc("taend_e2e_disc", layout));
  }
  void plant_graphics() {
    constexpr uint32_t kDriverTable = 0x8000c400, kPrintAt = 0x8000c800;
    plant(kPrintAt, [](CPU*) {});
    plant_taend_graphics(kDriverTable, kPrintAt);
  }
  Bytes next_text_;
  uint32_t movie_first_ = 0;
};

TEST_F(TaendEndToEnd, ARecordAskingForNoCreditsGoesStraightToTheNextExecutableWithTheRecordParked) {
  put_disc(Bytes(128, 1));
  park(0);
  uint32_t frames_at_park = 0;
  StandIn park_(TA_SLOT(taend_80011e3c), [&](CPU* cpu) {
    frames_at_park = lw(kFrameCounter);
    taend_80011e3c(cpu);
  });
  ASSERT_TRUE(entry_reaches_switch()) << "taend came back from its entry";
  // The trampoline got the file's buffer (its text moved into place) and
  // the stack-top word as the next executable's stack.
  EXPECT_EQ(g_exec.entry, kNextEntry);
  EXPECT_EQ(g_exec.gp, kNextGp);
  EXPECT_EQ(g_exec.sp, kStackTop);
  EXPECT_EQ(get_bytes(kNextText, uint32_t(next_text_.size())), next_text_);
  ASSERT_EQ(park_.calls().size(), 1u);
  EXPECT_EQ(park_.calls()[0][0], kTaendHandover);
  EXPECT_GT(frames_at_park, 0u);  // the disc's look-ups and reads took blanks
  expect_parked(frames_at_park);
}

// The credits over the ending movie, from the entry to the switch. taend's
// data is a plausible image (synthetic): five credit lines and a gap in the
// credits table, the kind tables, the two movie areas, the clear rectangle,
// the coefficient code table and the decoder's register cells; the decoder
// holds its quantiser tables from before. The game data's clip table gives
// clip 9 of the movie file: twelve 256 x 160 frames of two chunks, streamed
// at mode 0xE8. The font's size select and width stand in; the text drawn
// with them reads a plain font. The loop's empty drained-queue routine is
// installed as the game does it, so every draw waits in the graphics queue.
constexpr uint32_t kFrames = 12;
constexpr int16_t kWidth = 256, kHeight = 160;
constexpr uint32_t kBlocks = (kWidth / 16) * (kHeight / 16) * 6;
constexpr uint32_t kClip = 9, kClipOffset = 2;
constexpr uint32_t kCodeTable = 0x80036000;
constexpr uint32_t kDecoderRun = 0x80038000;  // the decoder's register cells
constexpr uint32_t kTexts = 0x80039000;
constexpr uint32_t kGlyphs = 0x8003a000, kKerningRows = 0x8003a800, kKerningRow = 0x8003ac00;
constexpr uint16_t kArea[2][2] = {{640, 0}, {640, 256}};

// Frame n: every block a random DC and quantiser scale and up to three
// coefficients, of the code table's rows and the short codes.
movie_clip::Frame make_frame(uint32_t n) {
  std::mt19937 rng(2000 + n);
  const uint16_t coded[] = {0x0001, 0x03FF, 0x0401, 0x07FE, 0x0C02, 0x1BFF, 0x2005, 0x23FC, 0x0BFB};
  std::vector<CodedBlock> blocks(kBlocks);
  for (CodedBlock& b : blocks) {
    uint32_t q = 1 + rng() % 3;
    int32_t dc = int32_t(rng() % 601) - 300;
    b.dc = uint16_t(q << 10 | (uint32_t(dc) & 0x3FF));
    for (uint32_t k = rng() % 4; k > 0; --k) b.coefficients.push_back(coded[rng() % 9]);
  }
  movie_clip::Frame f;
  f.picture = encode_picture(kWidth, kHeight, 0x3000, blocks, &f.stream, true);
  return f;
}

// The game data: no courses, cars or music; the car codes' 32-byte head,
// then the clip table and the settings.
Bytes game_data_file(uint32_t clip_offset) {
  Bytes f(72 + 32, 0);
  f[20] = kClip + 1;  // the clip table's entries
  for (uint32_t c = 0; c <= kClip; ++c) {
    const uint32_t offset = c == kClip ? clip_offset : 0, sectors = c == kClip ? 2 * kFrames : 0;
    for (uint32_t i = 0; i < 4; ++i) f.push_back(uint8_t(offset >> (8 * i)));
    for (uint32_t i = 0; i < 4; ++i) f.push_back(uint8_t(sectors >> (8 * i)));
  }
  const std::string settings = std::string("SNDARC=\\SOUND.ARC") + '\0' + '\0';
  f.insert(f.end(), settings.begin(), settings.end());
  return f;
}

class TaendCreditsEndToEnd : public TaendEndToEnd {
 protected:
  void SetUp() override {
    TaendEndToEnd::SetUp();
    for (uint32_t n = 0; n < kFrames; ++n) frames_.push_back(make_frame(n));
    // Frames 1-12, the last the end number, in their two chunks.
    put_disc(game_data_file(clip_offset()), kClipOffset + 2 * kFrames + 4, [this](uint32_t i, uint32_t lba) {
      if (i < kClipOffset || i >= kClipOffset + 2 * kFrames) return Bytes();
      const uint32_t n = (i - kClipOffset) / 2, chunk = (i - kClipOffset) % 2;
      return movie_clip::chunk_sector(lba, n + 1, chunk, 2, kFrames, frames_[n].picture);
    });
    plant_data();
  }
  // Where the game data's clip table puts clip 9 in the movie file.
  virtual uint32_t clip_offset() const { return kClipOffset; }
  // The font's size select and width stood in: the text drawn with them
  // reads the plain font planted.
  void stand_in_font() {
    size_.emplace(TA_SLOT(taend_80013330), [](CPU*) {
      sw(kTaendTextState + kTextGlyphs, kGlyphs);
      sw(kTaendTextState + kTextKerning, kKerningRows);
    });
    width_.emplace(TA_SLOT(taend_800134a0),
                   [](CPU* cpu) { cpu->v0() = 8 * uint32_t(get_str(cpu->a1()).size()); });
  }
  void TearDown() override {
    size_.reset();
    width_.reset();
    TaendEndToEnd::TearDown();
  }
  std::optional<StandIn> size_, width_;
  void plant_data() {
    // The credits: five lines and a gap, then the end.
    const std::pair<uint32_t, const char*> entries[] = {
        {0, "TORVI ANCALA"}, {8, ""}, {2, "PROGRAM"}, {3, "A. N. OTHER"}, {1, "THANKS"}, {3, "YOU"}, {9, ""}};
    uint32_t text = kTexts, i = 0;
    for (const auto& e : entries) {
      put_str(text, e.second);
      sw(kCreditEntries + 8 * i, e.first);
      sw(kCreditEntries + 8 * i + 4, text);
      text += 32;
      ++i;
    }
    sw(kCreditEntryCount, i);
    const uint32_t befores[8] = {0x800112b4, 0x800112cc, 0x800112e4, 0x800112fc,
                                 0x80011314, 0x80011348, 0x800112b4, 0x800112fc};
    const uint32_t afters[8] = {0x80011474, 0x80011490, 0x800114ac, 0x800114d4,
                                0x800114f0, 0x80011474, 0x800114ac, 0x800114f0};
    for (uint32_t k = 0; k < 8; ++k) {
      sw(0x80024f68 + 4 * k, befores[k]);
      sw(0x80024f88 + 4 * k, afters[k]);
    }
    for (uint32_t k = 0; k < 10; ++k) sw(0x80024fa8 + 4 * k, 0x8001177c + 16 * (k % 6));
    put_str(0x80024fd0, "filler");
    // The movie's two areas and the clear rectangle.
    for (uint32_t a = 0; a < 2; ++a) {
      sh(kTaendMovieAreas + 4 * a, kArea[a][0]);
      sh(kTaendMovieAreas + 4 * a + 2, kArea[a][1]);
    }
    const uint16_t clear[4] = {0, 0, 1024, 512};
    for (uint32_t k = 0; k < 4; ++k) sh(0x80025d44 + 2 * k, clear[k]);
    // The decoder's register cells. taend resets the decoder without
    // loading its tables: it decodes with those the executables before it
    // left there (below).
    const uint32_t run[15] = {0x1F801080, 0x1F801084, 0x1F801088, 0x1F801090, 0x1F801094,
                              0x1F801098, 0,          0,          0,          0,
                              0,          0,          0x1F801820, 0x1F801824, 0x1F8010F0};
    for (uint32_t k = 0; k < 15; ++k) sw(kDecoderRun + 4 * k, run[k]);
    plant_code_table(kCodeTable);
    // A plain font: every glyph 8 wide, no kerning.
    for (uint32_t c = 0; c < 256; ++c) {
      sb(kGlyphs + 8 * c + 2, 8);
      sb(kGlyphs + 8 * c + 3, 12);
      sb(kGlyphs + 8 * c + 6, 8);
      sw(kKerningRows + 4 * c, kKerningRow);
    }
  }
  std::vector<movie_clip::Frame> frames_;
};

TEST_F(TaendCreditsEndToEnd, TheCreditsRollOverTheClipToTheirExitThenTheNextExecutableStarts) {
  park(1);
  stand_in_font();
  uint32_t frames_at_park = 0;
  StandIn park_(TA_SLOT(taend_80011e3c), [&](CPU* cpu) {
    frames_at_park = lw(kFrameCounter);
    taend_80011e3c(cpu);
  });
  // The loop sets the empty drained-queue routine, so every draw waits in
  // the graphics queue's entries: the runner each enqueue calls finds one
  // there, an executor of the driver's.
  StandIn done_fn(TA_SLOT(taend_8001a230), [](CPU* cpu) { taend_8001a230(cpu); });
  uint32_t waited = 0;
  std::vector<uint32_t> strange;
  StandIn runner(TA_SLOT(taend_8001c388), [&](CPU* cpu) {
    const uint32_t read = lw(kGpuCells + kCellQueueRead);
    if (read != lw(kGpuCells + kCellQueueWrite)) {
      const uint32_t fn = lw(kPrivateGpuQueue + kEntrySize * read);
      ++waited;
      if (fn != 0x8001c03c && fn != 0x8001bb08 && fn != 0x8001b8d8) strange.push_back(fn);
    }
    taend_8001c388(cpu);
  });
  // Each decode started: which frame of the clip, into which area. Each
  // picture done: the area against the run time's decoder fed that frame.
  struct Decode {
    int frame;
    uint32_t x, y;
    int wrong = -1;
  };
  std::vector<Decode> decodes;
  // The pictures expected, worked out before the run (the run time has one
  // decoder); then the decoder holds the quantiser tables as the executable
  // before taend left them.
  std::vector<std::vector<uint32_t>> expected;
  for (const movie_clip::Frame& f : frames_) expected.push_back(movie_clip::reference_decode(f, Depth::k15));
  mdec_write(0, 0x40000001);
  for (uint32_t w : movie_clip::quant_words()) mdec_write(0, w);
  auto check = [&expected](Decode& d) {
    if (d.frame < 0) return;
    d.wrong = movie_clip::wrong_units(g_renderer->vram(), d.x, d.y, expected[size_t(d.frame)], uint32_t(kHeight),
                                      Depth::k15);
  };
  StandIn output(TA_SLOT(taend_80012388), [&](CPU* cpu) {
    const uint32_t st = cpu->a0(), cmds = cpu->a1();
    int frame = -1;
    for (size_t n = 0; n < frames_.size() && frame < 0; ++n) {
      bool same = true;
      for (size_t i = 0; i < frames_[n].stream.size() && same; ++i)
        same = lhu(cmds + 2 * uint32_t(i)) == frames_[n].stream[i];
      if (same) frame = int(n);
    }
    // The decode before this one is complete: the decoder was idle.
    if (!decodes.empty()) check(decodes.back());
    decodes.push_back({frame, lhu(st + kMsX), lhu(st + kMsY)});
    taend_80012388(cpu);
  });
  // The next executable's file as the retrying loader returns it, and the
  // buffer the switch is given.
  uint32_t loaded = 0, switched = 0;
  StandIn load(TA_SLOT(taend_80011da8), [&](CPU* cpu) {
    taend_80011da8(cpu);
    loaded = cpu->v0();
  });
  StandIn to_next(TA_SLOT(taend_80011fac), [&](CPU* cpu) {
    switched = cpu->a0();
    taend_80011fac(cpu);
  });

  ASSERT_TRUE(entry_reaches_switch()) << "taend came back from its entry";

  // The credits: five lines built, rolled, held and faded to their exit.
  EXPECT_EQ(lw(kCreditLineCount), 5u);
  EXPECT_EQ(lw(kCreditRoll), 2u);
  EXPECT_EQ(lw(kCreditFade), 300u);
  EXPECT_NE(lw(kCreditExit), 0u);
  // The clip streamed at mode 0xE8 and every frame decoded in order, into
  // the two areas in turn, each picture the run time's decode of its frame.
  EXPECT_EQ(lbu(0x8006a154), 0xE8u);
  // The drive outruns the roll, so how many frames the ring hands over
  // depends on the timing; those decoded come in order, the last picture
  // stays.
  ASSERT_GE(decodes.size(), 2u);
  check(decodes.back());
  for (size_t n = 0; n < decodes.size(); ++n) {
    EXPECT_EQ(decodes[n].frame, int(n));
    EXPECT_EQ(decodes[n].x, kArea[(n + 1) % 2][0]) << n;
    EXPECT_EQ(decodes[n].y, kArea[(n + 1) % 2][1]) << n;
    EXPECT_EQ(decodes[n].wrong, 0) << "frame " << n;
  }
  // The switch: the next file's buffer to the trampoline with the stack-top
  // word; the record parked with the ending's play time.
  ASSERT_EQ(load.calls().size(), 2u);  // the game data, then the next executable
  EXPECT_EQ(get_str(load.calls()[1][0]), "\\TAMENU.EXE");
  EXPECT_NE(loaded, 0u);
  EXPECT_EQ(switched, loaded);
  EXPECT_EQ(g_exec.entry, kNextEntry);
  EXPECT_EQ(g_exec.sp, kStackTop);
  EXPECT_EQ(get_bytes(kNextText, uint32_t(next_text_.size())), next_text_);
  EXPECT_GT(frames_at_park, 600u);  // the roll's 300 frames and more, two blanks each
  expect_parked(frames_at_park);
  // The draws went through the queue while the empty routine was set; the
  // loop took it away at its end.
  ASSERT_EQ(done_fn.calls().size(), 2u);
  EXPECT_EQ(done_fn.calls()[0][0], 0x80010c14u);
  EXPECT_EQ(done_fn.calls()[1][0], 0u);
  EXPECT_GT(waited, 600u);  // a list draw every frame at least
  EXPECT_TRUE(strange.empty()) << std::hex << strange.front();
}

// A clip table whose clip 9 lies past the disc's end: the drive finds no
// sector there, so no frame ever comes; the credits roll over no picture to
// their exit all the same and taend chains on.
class TaendLostClipEndToEnd : public TaendCreditsEndToEnd {
 protected:
  uint32_t clip_offset() const override { return 200000; }
};

TEST_F(TaendLostClipEndToEnd, AClipPastTheDiscsEndRollsTheCreditsWithoutAPictureAndChainsOn) {
  park(1);
  stand_in_font();
  StandIn output(TA_SLOT(taend_80012388), [](CPU* cpu) { taend_80012388(cpu); });
  StandIn quad(TA_SLOT(taend_800106d8), [](CPU* cpu) { taend_800106d8(cpu); });
  uint32_t frames_at_park = 0;
  StandIn park_(TA_SLOT(taend_80011e3c), [&](CPU* cpu) {
    frames_at_park = lw(kFrameCounter);
    taend_80011e3c(cpu);
  });
  ASSERT_TRUE(entry_reaches_switch()) << "taend came back from its entry";
  // The stream asked for the clip where the table puts it, from the movie
  // file's first sector.
  EXPECT_EQ(lw(0x8006a14c), lw(0x8002681c) + 200000);
  EXPECT_EQ(lw(kCreditFade), 300u);
  EXPECT_NE(lw(kCreditExit), 0u);
  EXPECT_TRUE(output.calls().empty());
  EXPECT_TRUE(quad.calls().empty());
  EXPECT_EQ(g_exec.entry, kNextEntry);
  EXPECT_EQ(g_exec.sp, kStackTop);
  EXPECT_GT(frames_at_park, 600u);
  expect_parked(frames_at_park);
}

}  // namespace
