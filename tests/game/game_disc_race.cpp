#include "tests/game/game_disc_race.h"

#include "game/common/cars/car_data.h"
#include "game/common/cars/car_params.h"
#include "game/common/cars/garage_car.h"
#include "game/common/engine/game_data_file.h"
#include "game/common/menus/gen_menu.h"
#include "game/common/menus/menu_work.h"
#include "game/common/models/car_model.h"
#include "game/common/sound/sound_bank.h"
#include "game/common/sound/sound_lib.h"
#include "game/tamain/course/course_data.h"
#include "game/tamain/course/course_image.h"
#include "game/taos/arcade_choices.h"
#include "game/taos/course_choice.h"
#include "game/taos/showroom.h"
#include "tests/game/common/archive_kit.h"
#include "tests/game/common/cars/car_data_kit.h"
#include "tests/game/common/engine/files_kit.h"
#include "tests/game/game_disc_career.h"
#include "tests/game/game_disc_ending.h"
#include "tests/game/common/menus/menu_screens_kit.h"
#include "tests/game/tamain/course/course_kit.h"
#include "tests/game/tamain/race/milestone_kit.h"
#include "tests/kit/guest_kit.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace arcade_disc {

namespace {

// The game data's course k: course k - 1 (mod 8), so that course 2 is the
// course archive's oval (tests/game/tamain/course/course_kit.h); its car k: the car
// whose index is k (a bijection, 7 and 40 being coprime).
uint32_t course_at(uint32_t k) { return (k + kCourseCount - 1) % kCourseCount; }
uint32_t car_at(uint32_t k) {
  for (uint32_t n = 0; n < kMakers * kCarsAMaker; ++n)
    if (car_index(n / kCarsAMaker, n % kCarsAMaker) == k) return n;
  return 0;
}

// The engine banks every car of the disc sounds with (and the one after it).
constexpr uint16_t kCarEngineBank = 10;

// The car archive's first entry of the disc maker's cars, the picture
// archive's of their pictures.
constexpr uint32_t kFirstCarEntry = 4, kCarPictures = 10;

// The menus' texts, then the lists' items: in taos's image above the
// kernel's area (0x80000000 to 0x8000ffff, where no executable keeps what
// its menus show and the HD screens read nothing), in room of the image
// that no routine reads or writes (its code's, which runs translated).
constexpr uint32_t kTexts = 0x8002c000, kTextsEnd = 0x8002c800;
constexpr uint32_t kArcadeItems = 0x8002c800, kMakerItems = 0x8002c840;
constexpr uint32_t kMakerList = 0x8004e204;
// Arcade mode 0's difficulty screen and its list, the list's items.
constexpr uint32_t kDifficultyItems = 0x8002c900;

// The settings key of the course screens' picture archive, the car
// archive's name.
constexpr uint32_t kPicturesKey = 0x8004b7c8, kCarArchiveName = 0x8004c174;

// The generic menu drawer's row kinds, the arcade menu's item bodies (r =
// -2 .. 5), the showroom's stages and badges: taos's own routines.
constexpr uint32_t kKindTable = 0x8004c61c, kArcadeBodies = 0x8004c1d0, kBadgeTable = 0x8004c198;
// The model loads' record sizes of each primitive kind.
constexpr uint32_t kRecordSizes = 0x8004ca70;
constexpr const uint16_t* kSizes = whole_game::kModelRecordSizes;
// Four car code addresses a maker: the names the course set-up and the
// car screens look up in the game data.
constexpr uint32_t kCarCodeNames = 0x8004db30;
// The course screen's list and its items.
constexpr uint32_t kCourseItems = 0x8004e264;

uint32_t g_text = kTexts;
uint32_t text(const std::string& s) {
  const uint32_t a = g_text;
  put_str(a, s);
  g_text += uint32_t(s.size() + 4) & ~3u;
  if (g_text > kTextsEnd) ADD_FAILURE() << "the arcade disc's texts overrun their room";
  return a;
}

// A GenMenu of label items (kind 0) at `items`.
void gen_menu(uint32_t menu, uint32_t items, const std::vector<std::string>& labels) {
  sb(menu + kGenCount, uint32_t(labels.size()));
  sb(menu + kGenCursor, 0);
  sb(menu + kGenRows, uint32_t(labels.size()));
  sw(menu + kGenItems, items);
  sb(menu + kGenRowHeight, 16);
  sb(menu + kGenRowGap, 4);
  for (size_t i = 0; i < labels.size(); ++i) {
    sb(items + kGenItemSize * uint32_t(i) + kGenItemKind, 0);
    sw(items + kGenItemSize * uint32_t(i) + kGenItemLabel, text(labels[i]));
  }
}

// The arcade menu, the maker, car and course screens (their handlers
// taos's own), their lists and texts, the showroom's tables of the disc's
// cars, the file names.
void plant_arcade() {
  g_text = kTexts;
  const uint32_t kinds[15] = {0x800231f4, 0x80023264, 0x80022ff8, 0x80023090, 0x800230f0,
                              0x80023114, 0x80022fe4, 0x800231e8, 0x80023258, 0x80023108,
                              0x80022fec, 0x80023084, 0x80022fd8, 0x800231f4, 0x80023264};
  for (uint32_t k = 0; k < 15; ++k) sw(kKindTable + 4 * k, kinds[k]);
  menu_kit::descriptor(kArcadeMenu, 0x80019bb4, 0x80019d80, 0x80019e7c, 0x80019eac, text("ARCADE"));
  menu_kit::descriptor(kMakerScreen, 0x8001a088, 0x8001a13c, 0x8001a29c, 0x800146ac, text("MAKER"));
  menu_kit::descriptor(kCarScreen, 0x8001a304, 0x8001a6a0, 0x8001aa38, 0x8001ab48, text("CAR"));
  menu_kit::descriptor(kCourseScreen, 0x8001ab80, 0x8001b158, 0x8001b344, 0x800146ac, text("COURSE"));
  const uint32_t bodies[8] = {0x80019c1c, 0x80019d68, 0x80019c34, 0x80019c64,
                              0x80019c98, 0x80019ccc, 0x80019ce4, 0x80019d2c};
  for (uint32_t i = 0; i < 8; ++i) sw(kArcadeBodies + 4 * i, bodies[i]);
  for (uint32_t i = 0; i < kArcadeModes; ++i) sb(kModeTitleColours + i, 1 + i);
  // The arcade menu's six items as the game names them: its three modes,
  // the card's load and save, the mode-6 board of the bonus choices.
  gen_menu(kArcadeList, kArcadeItems,
           {"Single Race", "Time Trial", "2 Player Battle", "Load Game", "Save Game", "Bonus Items"});
  menu_kit::descriptor(kDifficultyScreen, 0x80019eec, 0x80019f88, 0x8001a020, 0x8001a05c, text("DIFFICULTY"));
  gen_menu(kDifficultyList, kDifficultyItems, {"EASY", "NORMAL", "HARD"});
  std::vector<std::string> makers;
  for (uint32_t m = 0; m < kMakers; ++m) makers.push_back("MAKER " + std::to_string(m));
  gen_menu(kMakerList, kMakerItems, makers);
  for (uint32_t m = 0; m < kMakers; ++m) sb(kMakerCarCounts + m, m == kMaker ? kCarsAMaker : 2);

  // The showroom: the car list, the two choices' texts, its stages and badges.
  menu_kit::select_list(kCarList, 0, kCarItems);
  for (uint32_t r : {kStyleChoice, kGearboxChoice}) {
    sw(r + kChoiceTitle, text("CHOOSE"));
    sw(r + kChoiceLabel0, text("LEFT"));
    sw(r + kChoiceLabel1, text("RIGHT"));
  }
  const uint32_t stages[8] = {0x8001832c, 0x80018344, 0x80018344, 0x80018364,
                              0x80018364, 0x80018364, 0x80018400, 0x800184b8};
  for (uint32_t i = 0; i < 8; ++i) sw(kStageTable + 4 * i, stages[i]);
  const uint32_t badges[5] = {0x800192d0, 0x80019248, 0x80019260, 0x80019278, 0x800192ac};
  for (uint32_t i = 0; i < 5; ++i) sw(kBadgeTable + 4 * i, badges[i]);
  for (uint32_t m = 0; m < kMakers; ++m) {
    sb(kMakerFirstEntry + m, m == kMaker ? kFirstCarEntry : 0);
    for (uint32_t c = 0; c < kCarsAMaker; ++c) {
      sb(kCarTableIndex + 4 * m + c, c);
      const uint32_t info = car_info(m, c);
      sb(info + kInfoSprite, c);
      for (uint32_t k = 0; k < 3; ++k) sb(info + kInfoStats + k, 40 * (k + 1) + c);
      sh(info + kInfoValue, kCarPower + kCarPowerStep * c + kMakerPowerStep * m);  // metric hp
      sh(info + kInfoPicture, kCarPictures + c);
      sw(kCarCodeNames + 16 * m + 4 * c, text(car_code(m, c)));
    }
  }
  for (uint32_t k = 0; k < 8; ++k) sh(kRecordSizes + 2 * k, kSizes[k]);

  // The course screen: eight courses, their file names.
  menu_kit::select_list(kCourses.list, kCourseCount, kCourseItems);
  for (uint32_t i = 0; i < kCourseCount; ++i) {
    sb(kCourseItems + kSelItemSize * i + kSelItemKind, 0);
    sw(kCourses.files + 4 * i, text(course_name(i)));
  }
  put_str(kPicturesKey, "PICTURES");
  put_str(kCarArchiveName, "\\CARS.ARC");
}

using files_test::put16;
using files_test::put32;

void put_name(Bytes& f, const std::string& s) {
  f.push_back(uint8_t(s.size() + 1));
  f.insert(f.end(), s.begin(), s.end());
  f.push_back(0);
}
void align(Bytes& f) { f.resize((f.size() + 3) & ~size_t(3), 0); }

// The game data file: the courses' names (twice: short and long) and
// records, the forty car codes "CARmc" with their colour lists and names,
// the music clips (music_clip_names()), the movie clip table (tests/game/game_disc_ending.h),
// the settings (the car data file's with its unpacked size).
Bytes game_data_file(uint32_t car_data_bytes) {
  Bytes f(kGdData, 0);
  put16(f, kGdCourses, kCourseCount);
  put16(f, kGdCars, kMakers * kCarsAMaker);
  const std::vector<std::string> music = music_clip_names();
  put16(f, kGdMusic, uint32_t(music.size()));
  auto course_names = [&f] {
    for (uint32_t k = 0; k < kCourseCount; ++k) put_name(f, course_name(course_at(k)));
    align(f);
  };
  course_names();
  // Each course's record; its first byte names its sky, one of the two
  // the sky archive holds (its four entries, two a sky).
  constexpr uint32_t kSkies = 2;
  for (uint32_t c = 0; c < kCourseCount; ++c) {
    Bytes record(16, 0);
    record[0] = uint8_t(c % kSkies);
    f.insert(f.end(), record.begin(), record.end());
  }
  course_names();
  f.insert(f.end(), 32, 0);  // the car codes' head
  for (uint32_t k = 0; k < kMakers * kCarsAMaker; ++k) {
    Bytes code(6, 0);
    const uint32_t car = car_at(k);
    const std::string s = car_code(car / kCarsAMaker, car % kCarsAMaker);
    std::copy(s.begin(), s.end(), code.begin());
    f.insert(f.end(), code.begin(), code.end());
  }
  align(f);
  for (uint32_t k = 0; k < kMakers * kCarsAMaker; ++k) {
    const uint32_t n = colours_of(car_at(k) / kCarsAMaker);
    f.push_back(uint8_t(n));
    for (uint32_t i = 0; i < n; ++i) f.push_back(uint8_t('A' + i)), f.push_back(0);
  }
  align(f);
  for (uint32_t k = 0; k < kMakers * kCarsAMaker; ++k) put_name(f, "CAR NAME " + std::to_string(k));
  align(f);
  for (const std::string& m : music) put_name(f, m);
  align(f);
  for (uint32_t k = 0; k < music.size(); ++k) {
    const MusicClip c = music_clip(k);
    const size_t at = f.size();
    f.resize(at + 8, 0);
    put32(f, at, c.start);
    put32(f, at + 4, c.sectors);
  }
  for (const std::string& m : music) put_name(f, m);
  align(f);
  const Bytes clips = ending_disc::clip_table();
  put16(f, kGdTableE, ending_disc::kClips);
  f.insert(f.end(), clips.begin(), clips.end());
  for (const std::string& s :
       {std::string("SNDARC=\\SOUND.ARC"), std::string("MUSIC=\\MUSIC.XA"),
        std::string("MENUARC=\\MENU.ARC"), std::string("PICTURES=\\COURSE.ARC"),
        std::string("COURSES=\\COURSES.ARC"), std::string("SKIES=\\SKIES.ARC"),
        std::string("CARSARC=\\CARS.ARC"), std::string(kLicencePictureKey) + "=\\LIC.ARC",
        std::string(kTrophyKey) + "=\\TROPHY.ARC", std::string(whole_game::kNameSlotSettings[0]),
        std::string(whole_game::kNameSlotSettings[1]),
        std::string(kPitGraphicsKey) + "=\\PIT.ARC",
        std::string(whole_game::kCarDataKey) + "=\\CARS.DAT," + std::to_string(car_data_bytes)}) {
    f.insert(f.end(), s.begin(), s.end());
    f.push_back(0);
  }
  f.push_back(0);
  return f;
}

// An image block as the picture loads take it: the flag word at +4 (8: a
// colour table first), then each part as its size, four zero bytes, its
// width in 16-bit units and its height, and its 16-bit words.
Bytes image_block(uint16_t units, uint16_t rows, uint32_t seed, bool table) {
  Bytes b(8, 0);
  put32(b, 4, table ? 8 : 0);
  auto part = [&b](uint16_t w, uint16_t h, auto word) {
    const size_t at = b.size();
    b.resize(at + 12 + 2 * size_t(w) * h, 0);
    put32(b, at, uint32_t(12 + 2 * w * h));
    put16(b, at + 8, w);
    put16(b, at + 10, h);
    for (uint32_t i = 0; i < uint32_t(w) * h; ++i) put16(b, at + 12 + 2 * i, word(i));
  };
  if (table) part(16, 1, [seed](uint32_t k) { return uint16_t(0x8000 | (((seed * 5 + k) * 0x0843) & 0x7FFF)); });
  part(units, rows, [units, seed](uint32_t i) {
    const uint32_t x = i % units, y = i / units, band = (x / 3 + y / 12 + seed) & 15;
    return uint16_t(band * 0x1111);
  });
  return b;
}

// Car c of the disc's maker: its texture file (a 4-bit page of diagonal
// stripes of its own, three colour tables) and its model file (one level,
// one part of four vertices, one normal and one raw-textured
// quadrilateral, an empty tail). The model is car-sized: its part's
// exponent makes a model unit 1/4,096 m (16 course units), its box the
// car's 4.6 m length (which the race takes as its front and rear lengths),
// 1.8 m width and 1.3 m height, its wheels 1.25 m before and behind the
// middle on tyres of 0.6 m and 0.2 m wide.
Bytes texture_file(uint32_t c) {
  Bytes f(kPictureCluts + 3 * kPictureClutSize, 0);
  put16(f, kTexClutCount, 3);
  for (uint32_t y = 0; y < 256; ++y)
    for (uint32_t x = 0; x < 64; ++x) {
      uint32_t w = 0;
      for (uint32_t n = 0; n < 4; ++n) w |= (((4 * x + n + y) / (8 + 2 * c)) % 15 + 1) << (4 * n);
      put16(f, kPicturePage + 2 * (64 * y + x), w);
    }
  for (uint32_t t = 0; t < 3; ++t)
    for (uint32_t k = 0; k < 256; ++k)
      put16(f, kPictureCluts + kPictureClutSize * t + 2 * k, 0x8000 | ((k * 2 + 7 * c + 11 * t) * 0x0421 & 0x7FFF));
  return f;
}
constexpr uint32_t kFilePart = kModelFirstLevel + kModelLevelSize;
constexpr uint32_t kFileVerts = kFilePart + kPartHeaderSize, kFileNormals = kFileVerts + 4 * 8;
constexpr uint32_t kFileQuad = kFileNormals + 8, kFileTail = kFileQuad + 28;
Bytes model_file(uint32_t c) {
  Bytes f(kFileTail + kTailHeaderSize, 0);
  constexpr int16_t kHalfLength = 9421, kHalfWidth = 3686, kHalfHeight = 2662;  // 2.3, 0.9, 0.65 m
  for (uint32_t tyre : {kModelFrontWidth, kModelRearWidth}) {
    put16(f, tyre, 819);       // 0.2 m
    put16(f, tyre + 2, 2458);  // 0.6 m: the wheel model's radius is half its scale's 16 x this
  }
  const int16_t wheels[4][3] = {{-3072, 1229, 5120}, {3072, 1229, 5120}, {-3072, 1229, -5120}, {3072, 1229, -5120}};
  for (uint32_t i = 0; i < 4; ++i)
    for (uint32_t k = 0; k < 3; ++k) put16(f, kModelWheelOffsets + 8 * i + 2 * k, uint16_t(wheels[i][k]));
  put16(f, kModelLevels, 1);
  put32(f, kModelFirstLevel, 40000u << 14);
  put16(f, kFilePart + kPartVertexCount, 4);
  put16(f, kFilePart + kPartNormalCount, 1);
  put16(f, kFilePart + kPartPrimCounts + 2 * 5, 1);
  const int16_t box[6] = {-kHalfWidth, -kHalfHeight, -kHalfLength, kHalfWidth, kHalfHeight, kHalfLength};
  for (uint32_t i = 0; i < 3; ++i) {
    put16(f, kFilePart + kPartBoxMin + 2 * i, uint16_t(box[i]));
    put16(f, kFilePart + kPartBoxMax + 2 * i, uint16_t(box[3 + i]));
  }
  put16(f, kFilePart + kPartScale, 16);
  const int16_t corners[4][2] = {{-kHalfWidth, -2048}, {kHalfWidth, -2048}, {kHalfWidth, 2048}, {-kHalfWidth, 2048}};
  for (uint32_t i = 0; i < 4; ++i) {
    put16(f, kFileVerts + 8 * i, uint16_t(corners[i][0] - int16_t(64 * c)));
    put16(f, kFileVerts + 8 * i + 2, uint16_t(corners[i][1]));
  }
  const uint32_t quad[7] = {0 | 1 << 9 | 2 << 18, 3, 0, 0x2D808080, 0, 0x000B0000 | 63, 63 << 8 | 63 | 63 << 24};
  for (uint32_t i = 0; i < 7; ++i) put32(f, kFileQuad + 4 * i, quad[i]);
  return f;
}

// The car archive: its directory (two sectors), then a pair of files for
// each of the forty cars, packed, each from a sector of its own: entry 2 k
// the texture file and 2 k + 1 the model file of car index k (the race
// executable's numbering), one of the four cars' pairs in turn; the disc
// maker's cars, from entry kFirstCarEntry (taos's numbering), are among
// them.
Bytes car_archive() {
  std::vector<files_test::ArcEntry> entries;
  std::vector<Bytes> stored;
  uint32_t at = 2 * files_test::kSector;
  for (uint32_t k = 0; k < kMakers * kCarsAMaker; ++k)
    for (uint32_t part = 0; part < 2; ++part) {
      const Bytes plain = part == 0 ? texture_file(k % kCarsAMaker) : model_file(k % kCarsAMaker);
      stored.push_back(files_test::lz_pack(plain));
      entries.push_back({at, uint32_t(stored.back().size()), uint32_t(plain.size())});
      at += (uint32_t(stored.back().size()) + files_test::kSector - 1) / files_test::kSector * files_test::kSector;
    }
  Bytes a = files_test::archive_header(0x8000, entries);
  for (size_t t = 0; t < entries.size(); ++t) {
    a.resize(entries[t].offset, 0);
    a.insert(a.end(), stored[t].begin(), stored[t].end());
  }
  a.resize((a.size() + files_test::kSector - 1) / files_test::kSector * files_test::kSector, 0);
  return a;
}

// An engine-sound bank built for address 0 and sample address 0: two
// alternative sets of the same three speed layers (idle, middle, high, each
// its speed range, the speed its sample's pitch is right at, its level and
// that pitch), the layers' ranges leaving a gap between neighbours for the
// cross-fade; each layer's sample one looped block of ADPCM of a faint
// tone, its own.
constexpr uint32_t kEngineLayers = 3, kEngineSetsAt = 24, kEngineLayersAt = 40;
constexpr uint32_t kEngineSampleBlock = 16;
Bytes engine_bank(uint32_t n) {
  const uint32_t samples_at = kEngineLayersAt + 2 * kEngineLayers * kLayerSize;
  const uint32_t sample_bytes = kEngineLayers * kEngineSampleBlock;
  Bytes b(samples_at + sample_bytes, 0);
  put32(b, kBankMagic, kEngineBankMagic);
  put32(b, kEngineBankKept, samples_at);
  put32(b, kBankSampleBytes, sample_bytes);
  put32(b, kBankSamples, samples_at);
  struct Layer {
    int16_t reference, low, high, level;
  };
  constexpr Layer kLayers[kEngineLayers] = {{800, 200, 1500, 12000}, {3000, 2000, 4000, 13000},
                                            {8000, 4500, 32767, 14000}};
  for (uint32_t set = 0; set < 2; ++set) {
    const uint32_t table = kEngineLayersAt + set * kEngineLayers * kLayerSize;
    put32(b, kEngineSetsAt + 8 * set, kEngineLayers);
    put32(b, kEngineSetsAt + 8 * set + 4, table);
    for (uint32_t i = 0; i < kEngineLayers; ++i) {
      const uint32_t l = table + kLayerSize * i;
      put16(b, l + kLayerReference, uint16_t(kLayers[i].reference));
      put16(b, l + kLayerLow, uint16_t(kLayers[i].low));
      put16(b, l + kLayerHigh, uint16_t(kLayers[i].high));
      put16(b, l + kLayerLevel, uint16_t(kLayers[i].level));
      put32(b, l + kLayerPitch, 4096);  // the sample's pitch at the reference speed: as recorded
      put32(b, l + kLayerSample, kEngineSampleBlock * i);
    }
  }
  for (uint32_t i = 0; i < kEngineLayers; ++i) {
    const uint32_t at = samples_at + kEngineSampleBlock * i;
    b[at] = 0x0C;      // shift 12, no filter
    b[at + 1] = 0x07;  // loop start, end and repeat
    for (uint32_t k = 2; k < kEngineSampleBlock; ++k) b[at + k] = uint8_t((k + i + n) % 2 ? 0x1F : 0xF1);
  }
  return b;
}

// The sound archive: the mode's two effect banks and the course screens'
// (entries 0 to 2, the front end's bank), then engine bank n at entry 3 + n
// for the engine banks the car parameters name (kEngineBanks of them).
constexpr uint32_t kFirstEngineEntry = 3, kEngineBanks = 64;
Bytes sound_archive() {
  const Bytes bank = archive_kit::empty_instrument_bank();
  std::vector<Bytes> entries = {bank, bank, bank};
  for (uint32_t n = 0; n < kEngineBanks; ++n) entries.push_back(engine_bank(n));
  return archive_kit::archive_of(entries);
}

Bytes menu_backdrop() {
  std::vector<uint16_t> clut(256), pixels;
  for (uint32_t k = 0; k < 256; ++k) clut[k] = backdrop_colour(k);
  for (uint32_t y = 0; y < 240; ++y)
    for (uint32_t x = 0; x < 320; x += 2) pixels.push_back(uint16_t(backdrop_texel(x, y) | backdrop_texel(x + 1, y) << 8));
  return archive_kit::image_block(clut, 256, 160, 240, pixels);
}

// The course screens' picture archive: 95 entries, each a packed image
// block; the cars' pictures (four 16 x 48, from entry 10), the courses'
// cards (eight 120 x 88, from entry 75) in bands, the menus' backdrop,
// every other entry one pixel.
// An archive of the blocks, each packed.
Bytes packed_archive(const std::vector<Bytes>& blocks) {
  std::vector<files_test::ArcEntry> entries;
  std::vector<Bytes> packed;
  uint32_t at = 16 + 12 * uint32_t(blocks.size());
  for (const Bytes& block : blocks) {
    packed.push_back(files_test::lz_pack(block));
    entries.push_back({at, uint32_t(packed.back().size()), uint32_t(block.size())});
    at += (uint32_t(packed.back().size()) + 3) & ~3u;
  }
  Bytes a = files_test::archive_header(0, entries);
  for (size_t i = 0; i < blocks.size(); ++i) {
    a.resize(entries[i].offset, 0);
    a.insert(a.end(), packed[i].begin(), packed[i].end());
  }
  return a;
}

Bytes picture_archive() {
  std::vector<Bytes> blocks;
  for (uint32_t i = 0; i < 95; ++i)
    blocks.push_back(i >= 10 && i < 14     ? image_block(4, 48, i, true)
                     : i >= 75 && i < 83   ? image_block(30, 88, i, true)
                     : i == kBackdropEntry ? menu_backdrop()
                                           : image_block(1, 1, i, false));
  return packed_archive(blocks);
}


// tamain's keys of the car data file's, the course and sky archives'
// settings, the course load's debug line, no course or sky loaded yet, and
// the course routines' tables.
// The display's view matrix the race's defaults copy for the camera code,
// which multiplies it into every view rotation: the identity (3 x 3 int16,
// 4,096 = 1; the record's last two bytes unused). The shared tamain kit's
// bytes there are a marker for its copy test, no matrix: a race turned by
// them finds no horizon for the sky's fill and throws the course's
// polygons off the screen.
void plant_display_matrix() {
  constexpr uint32_t kViewDefaults = 0x800994d4, kViewRecordBytes = 20;
  for (uint32_t i = 0; i < kViewRecordBytes; i += 2) sh(kViewDefaults + i, i % 8 == 0 && i < 18 ? 4096 : 0);
}

// The race cars' texture-page and colour-table slots, which the car
// loading reads from tamain's data (six models, fourteen entries): each
// model's 4-bit page of 64 x 256 in the lower half of VRAM, clear of the
// course's and the sky's images (x 512 to 767 and 896 to 1,023), each
// entry's colour tables (64 x 4) in a column at x 320 from y 256, beside
// the second frame buffer. Slot p places a page at x (p & 15) x 64,
// y (p >> 4) x 256; slot c a colour block at x (c & 63) x 16, y c >> 6. The
// shared tamain kit's bytes there are no slots: pages in slot 0 lie on the
// frame buffer, and the cars drew what the frame held.
void plant_car_slots() {
  constexpr uint16_t kPages[kCarModels] = {0x18, 0x19, 0x1A, 0x1B, 0x1E, 0x1F};
  for (uint32_t i = 0; i < kCarModels; ++i) sh(kCarPageSlots + 2 * i, kPages[i]);
  for (uint32_t i = 0; i < kCarEntries; ++i) sh(kCarClutSlots + 2 * i, uint16_t(320 / 16 | (256 + 4 * i) << 6));
}

constexpr uint32_t kTamainCourseKey = 0x8008e1d4, kTamainCarArchiveKey = 0x8008e160;
constexpr uint32_t kTamainRecordSizes = 0x8008e294;
void plant_race() {
  plant_licence_tests();
  plant_race_set_up();
  plant_licence_screens();
  plant_pit_screens();
  plant_pit_graphics();
  plant_menu_music();
  plant_race_event_screens();
  plant_time_trial_menu();
  plant_arcade_result_screens();
  plant_wheel_models();
  plant_display_matrix();
  plant_car_slots();
  put_str(kTamainCarArchiveKey, "CARSARC");
  for (uint32_t k = 0; k < 8; ++k) sh(kTamainRecordSizes + 2 * k, kSizes[k]);
  put_str(car_data_test::kTamainCarKey, whole_game::kCarDataKey);
  put_str(kTamainCourseKey, "COURSES");
  put_str(kSkyKey, "SKIES");
  put_str(kCourseLoadText, "course %d: %s, %s\n");
  sw(kLoadedCourse, 0xFFFFFFFF);
  sw(kSkyIndexCell, 0xFFFFFFFF);
  course_test::plant_course_tables();
}

}  // namespace

Bytes parameter_record() {
  milestone_test::put_driving_block(kCarParamBlocks);
  // The wheels' side-force limit over their slip ratio: whole while a wheel
  // rolls, less as it spins or locks (the driving block's traction row has
  // none at no slip, which leaves a free-rolling front axle no grip to
  // steer with).
  constexpr uint8_t kSideLimit[4] = {200, 190, 170, 140};
  for (uint32_t j = 0; j < 2; ++j)
    for (uint32_t side = 0; side < 2; ++side)
      for (uint32_t i = 0; i < 4; ++i)
        sb(kCarParamBlocks + kCarParamAxleGrip + kCarParamRunGroupSize * (2 * j + side) + kCarParamGripSideB + i,
           kSideLimit[i]);
  // Its engine sounds: banks 10 and 11 of the sound archive's engine banks.
  sh(kCarParamBlocks + kCarParamEngineBank1, kCarEngineBank);
  sh(kCarParamBlocks + kCarParamEngineBank2, kCarEngineBank + 1);
  return get_bytes(kCarParamBlocks, kCarParamSize);
}

Bytes car_data_file(bool section_past_end) {
  std::array<car_data_test::Section, car_data_test::kSections> sections =
      whole_game::car_data_sections();
  // The disc maker's cars: catalogue record c + 1 names car c; the choices'
  // and the opponents' set-up records of car c give it as their car number;
  // record c + 1 of the parameter section is its whole parameter block.
  // (The choices' set-ups come in both set-up options' sections.)
  car_data_test::Section& catalogue = sections[kCarSectionCatalogue];
  catalogue.records_of(kCarsAMaker, kCatalogueSize);
  for (uint32_t c = 0; c < kCarsAMaker; ++c) catalogue.put_text(c, kCatalogueCode, car_code(kMaker, c));
  // Each at the career dealer's price.
  for (uint32_t c = 0; c < kCarsAMaker; ++c) catalogue.put32(c, kCataloguePrice, whole_game::kDealerCarPrice);
  // Each named, as every car of the game's catalogue is (the dealer's pages
  // find the car they show by its name): text c of the first group its
  // name, of the second the line under it.
  static constexpr const char* kBodies[kCarsAMaker] = {"Coupe", "Roadster", "Sedan", "Wagon"};
  std::vector<std::string> names, lines;
  for (uint32_t c = 0; c < kCarsAMaker; ++c) {
    names.push_back(std::string("Synthetic ") + kBodies[c]);
    lines.push_back("Type " + std::string(1, char('A' + c)));
    catalogue.put32(c, kCatalogueName, c);
    catalogue.put32(c, kCatalogueSubtitle, 1u << kCarTextRefGroupShift | c);
  }
  catalogue.texts({names, lines});
  // Each car's default set-up after the career's record 0, the one a car
  // bought is delivered in: its car number in the saved form.
  car_data_test::Section& defaults = sections[kCarSectionDefaultSetups];
  defaults.records_of(1 + kCarsAMaker, kCarConfigSize);
  for (uint32_t c = 0; c < kCarsAMaker; ++c) defaults.put16(1 + c, kGarageParts, c + 1);
  for (uint32_t s : {kChoiceSetups, kChoiceOptionSetups, kOpponentSetups}) {
    sections[s].records_of(kCarsAMaker, kCarConfigSize);
    for (uint32_t c = 0; c < kCarsAMaker; ++c) sections[s].put16(c, kGarageParts, c + 1);
  }
  const Bytes block = parameter_record();
  car_data_test::Section& params = sections[kParameterSection];
  params.records_of(kCarsAMaker, kCarParamSize);
  for (uint32_t c = 0; c < kCarsAMaker; ++c)
    std::copy(block.begin(), block.end(), params.records.begin() + c * kCarParamSize);
  if (section_past_end) sections[38].group_word = 0x00100000;
  return car_data_test::build(sections);
}

uint32_t course_map_texel(uint32_t x, uint32_t y) {
  enum : uint32_t { kField = 1, kRing = 2, kWhite = 3 };
  if (x == 0 || y == 0 || x == kMapW - 1 || y == kMapH - 1) return kWhite;
  // The stadium: straights at x 28 and 68 from y 24 to 56, half circles of
  // radius 20 round (48, 24) and (48, 56); the road 4 texels wide.
  const int32_t dx = int32_t(x) - 48, cy = int32_t(y) < 24 ? 24 : int32_t(y) > 56 ? 56 : int32_t(y);
  const int32_t dy = int32_t(y) - cy, r2 = dx * dx + dy * dy;
  if (r2 < 18 * 18 || r2 > 22 * 22) return kField;
  return dx > 0 && dy == 0 && y == 40 ? kWhite : kRing;
}

uint16_t course_map_colour(uint32_t k) {
  static constexpr uint16_t kColours[16] = {0x0000, 0x0140, 0x4210, 0x7FFF, 0x001F, 0x03E0, 0x7C00, 0x03FF,
                                            0x7C1F, 0x7FE0, 0x2108, 0x6318, 0x0010, 0x0200, 0x4000, 0x4010};
  return kColours[k & 15];
}

Bytes race_course_images() {
  // The image file: a count, a name and an offset a picture, the pictures;
  // a picture its number, its flags (4 bits, a colour table, the usual
  // upper bits) and its blocks, each a length, its place and size in VRAM
  // and its 16-bit words.
  const Bytes oval = course_test::image_file(kOvalCourse);
  auto u32 = [](const Bytes& b, size_t at) { return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24); };
  auto put32 = [](Bytes& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> 8 * i)); };
  auto put16 = [](Bytes& b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
  constexpr uint32_t kEntryBytes = 20, kName = 16;
  const uint32_t n = u32(oval, 0);
  Bytes f;
  put32(f, n + 1);
  for (uint32_t k = 0; k < n; ++k) {
    const size_t e = 4 + kEntryBytes * k;
    f.insert(f.end(), oval.begin() + long(e), oval.begin() + long(e + kName));
    put32(f, u32(oval, e + kName) + kEntryBytes);
  }
  const Bytes body(oval.begin() + long(4 + kEntryBytes * n), oval.end());
  Bytes name(kName, 0);
  std::copy_n("MAP", 3, name.begin());
  f.insert(f.end(), name.begin(), name.end());
  put32(f, uint32_t(4 + kEntryBytes * (n + 1) + body.size()));
  f.insert(f.end(), body.begin(), body.end());
  constexpr uint32_t kDepth4 = 0, kHasColours = 8, kUsual = 0x30;
  put32(f, 0x1000 + n);
  put32(f, kDepth4 | kHasColours | kUsual);
  auto block = [&](uint32_t x, uint32_t y, uint32_t w, uint32_t h, const std::vector<uint16_t>& words) {
    put32(f, 12 + 2 * w * h);
    put16(f, x), put16(f, y), put16(f, w), put16(f, h);
    for (uint16_t v : words) put16(f, v);
  };
  std::vector<uint16_t> colours(16), texels;
  for (uint32_t k = 0; k < 16; ++k) colours[k] = course_map_colour(k);
  for (uint32_t y = 0; y < kMapH; ++y)
    for (uint32_t x = 0; x < kMapW; x += 4) {
      uint16_t v = 0;
      for (uint32_t i = 0; i < 4; ++i) v = uint16_t(v | course_map_texel(x + i, y) << 4 * i);  // low texel first
      texels.push_back(v);
    }
  block(416, 96, 16, 1, colours);
  block(416, 16, kMapW / 4, kMapH, texels);
  return f;
}

Bytes course_archive(bool cut_in_half) {
  std::vector<Bytes> files;
  for (uint32_t n = 0; n < 8; ++n) files.push_back(course_test::course_entry(n));
  if (cut_in_half) files[kOvalData].resize(files[kOvalData].size() / 2);
  // The race course, in the oval's images.
  files[2 * kRaceCourse] = race_course_images();
  files[2 * kRaceCourse + 1] = Bytes(std::begin(course_test::kRaceCourseFile), std::end(course_test::kRaceCourseFile));
  return archive_kit::archive_of(files);
}

Bytes race_sky_model() {
  // The file: a 56-byte head (the fill words at +16 and +20, the vertex
  // count at +36, the eight record kinds' counts at +40), the vertices of
  // 8 bytes, the two lists of records, then the count of texture names and
  // the names of 16 bytes. The course kit's records are patterned bytes
  // (their commands whatever the pattern gives), so none are kept.
  const Bytes kit = course_test::sky_entry(2 * course_test::kSkyNumber + 1);
  auto u32 = [&kit](size_t at) { return uint32_t(kit[at] | kit[at + 1] << 8 | kit[at + 2] << 16 | uint32_t(kit[at + 3]) << 24); };
  constexpr size_t kHead = 56, kVertexBytes = 8;
  const size_t vertices_end = kHead + kVertexBytes * u32(kSkyVertexCount);
  Bytes f(kit.begin(), kit.begin() + long(vertices_end));
  auto put = [&f](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + size_t(i)] = uint8_t(v >> 8 * i);
  };
  put(kSkyFillAbove, kSkyFillP);
  put(kSkyFillBelow, kSkyFillN);
  std::fill(f.begin() + kSkyCounts, f.begin() + kSkyCounts + 2 * kSkyKinds, 0);
  // The names follow the kit's two lists of records.
  size_t names = vertices_end;
  for (uint32_t k = 0; k < kSkyKinds; ++k)
    names += 2 * size_t(kit[kSkyCounts + 2 * k] | kit[kSkyCounts + 2 * k + 1] << 8) * kSkyRecordBytes[k];
  f.insert(f.end(), kit.begin() + long(names), kit.end());
  return f;
}

Bytes sky_archive() {
  // Both skies the course records name (course c's is sky c % 2) the kit's one.
  std::vector<Bytes> files;
  for (uint32_t n = 0; n < 4; ++n)
    files.push_back(n % 2 == 0 ? course_test::sky_entry(2 * course_test::kSkyNumber) : race_sky_model());
  return archive_kit::archive_of(files);
}

std::vector<game_disc::Executable> executables() {
  std::vector<game_disc::Executable> exes = whole_game::executables();
  for (game_disc::Executable& e : exes)
    if (e.name == "TAOS.EXE") e.image = whole_game::taos_image(plant_arcade);
    else if (e.name == "TAMAIN.EXE") e.image = whole_game::tamain_image(plant_race);
  return exes;
}

uint32_t course_index(uint32_t c) {
  for (uint32_t k = 0; k < kCourseCount; ++k)
    if (course_at(k) == c) return k;
  return ~0u;
}
uint32_t car_index(uint32_t maker, uint32_t car) { return (7 * (kCarsAMaker * maker + car) + 3) % (kMakers * kCarsAMaker); }

std::string course_name(uint32_t c) { return "COURSE" + std::to_string(c); }
std::string car_code(uint32_t maker, uint32_t car) { return "CAR" + std::to_string(maker) + std::to_string(car); }
uint32_t colours_of(uint32_t maker) { return maker == kMaker ? kColours : 1; }

std::vector<fixture::IsoFile> data_files(const Bad& bad) {
  const Bytes cars = car_data_file(bad.car_section_past_end);
  std::vector<fixture::IsoFile> files = whole_game::data_files();
  auto replace = [&files](const std::string& name, Bytes bytes) {
    auto it = std::find_if(files.begin(), files.end(), [&](const fixture::IsoFile& f) { return f.name == name; });
    if (it == files.end())
      files.push_back({name, std::move(bytes)});
    else
      it->data = std::move(bytes);
  };
  replace("GAME.DAT;1", game_data_file(uint32_t(cars.size())));
  replace("SOUND.ARC;1", sound_archive());
  replace("COURSE.ARC;1", picture_archive());
  replace("CARS.ARC;1", car_archive());
  replace("CARS.DAT;1", files_test::lz_pack(cars));
  replace("COURSES.ARC;1", course_archive(bad.course_cut_in_half));
  replace("SKIES.ARC;1", sky_archive());
  replace("MOVIE.STR;1", ending_disc::movie_file());
  replace("LIC.ARC;1", licence_archive());
  replace("TROPHY.ARC;1", trophy_archive());
  replace("MUSIC.XA;1", music_file());
  replace("PIT.ARC;1", pit_graphics_archive());
  return files;
}

Bytes disc_image(const Bad& bad) { return game_disc::iso(executables(), data_files(bad)); }

const Bytes& shared_disc_image() {
  static const Bytes image = [] {
    const std::string path = std::string(TA_GAME_DISC) + "/t1.bin";
    const std::string bytes = read_file(path);
    if (bytes.empty()) std::fprintf(stderr, "the whole game's disc is not at %s: build the target game_disc\n", path.c_str());
    return Bytes(bytes.begin(), bytes.end());
  }();
  return image;
}

}  // namespace arcade_disc
