// Fuzzing what a texture pack brings to the HD art store before any picture
// is decoded: the hd folder's refmean.txt and the names inside a pack. The
// input is refmean.txt up to its first NUL byte, then the pack's entry
// names, one a line, stored in mods/pack.zip beside a fixed hd folder. The
// store's tables must agree: keyed names sorted and found, every index an
// image, reference means only on keyed images, every pack picture counted.
#include "fuzz/fuzz_kit.h"
#include "render/hd_assets.h"
#include "formats/zip.h"
#include "tests/launcher/update_kit.h"

#include <algorithm>
#include <filesystem>

namespace {

class NoTextures final : public HdTextureSink {
 public:
  HdView make(int, int, const uint8_t*) override { return nullptr; }
  void release(HdView) override {}
};

bool is_png_name(const std::string& name) {
  std::string base = name.substr(name.find_last_of("/\\") + 1);
  size_t dot = base.rfind('.');
  if (dot == std::string::npos || dot == 0 || base.size() - dot != 4) return false;
  std::string ext = base.substr(dot);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  static bool made = [] {
    std::error_code ec;
    std::filesystem::create_directories(fuzz::scratch() + "/hd", ec);
    std::filesystem::create_directories(fuzz::scratch() + "/mods", ec);
    for (const char* name : {"0123456789abcdef.png", "FEDCBA9876543210_0000abcd.PNG", "race_flag.png",
                             "0123456789abcdef_l.png", "0123456789abcdef@xbox.png", "notes.txt"})
      fuzz::put_file(std::string("hd/") + name, "x", 1);
    return true;
  }();
  (void)made;
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  size_t ref_size = nul ? size_t(nul - data) : size;
  fuzz::put_file("hd/refmean.txt", data, ref_size);
  std::vector<update_kit::ZipFile> entries;
  std::string names(reinterpret_cast<const char*>(data) + ref_size, size - ref_size);
  for (size_t start = nul ? 1 : 0; start < names.size() && entries.size() < 200;) {
    size_t end = names.find('\n', start);
    if (end == std::string::npos) end = names.size();
    if (end - start < 0xFFFF) entries.emplace_back(names.substr(start, end - start), "");
    start = end + 1;
  }
  std::string zip = update_kit::make_zip(entries);
  std::string pack = fuzz::put_file("mods/pack.zip", zip.data(), zip.size());

  NoTextures sink;
  HdAssets store;
  store.init(&sink, fuzz::scratch() + "/hd");

  const auto& images = store.images();
  const auto& keyed = store.keyed();
  FUZZ_CHECK(std::is_sorted(keyed.begin(), keyed.end()));
  std::vector<bool> is_keyed(images.size(), false);
  for (const auto& [name, index] : keyed) {
    FUZZ_CHECK(name.size() == 16 || name.size() == 25);
    FUZZ_CHECK(index >= 0 && size_t(index) < images.size());
    FUZZ_CHECK(store.find_image(name) >= 0);
    is_keyed[size_t(index)] = true;
  }
  for (const auto& [name, index] : store.named_list()) FUZZ_CHECK(index >= 0 && size_t(index) < images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const HdAssets::Image& img = images[i];
    FUZZ_CHECK(!img.has_ref_mean || is_keyed[i]);
    for (int32_t side : {img.left_strip, img.right_strip, img.xbox_variant})
      FUZZ_CHECK(side >= -1 && side < int32_t(images.size()));
  }
  std::vector<ZipEntry> listed;
  int pictures = 0;
  if (zip_list(pack, listed))
    for (const ZipEntry& e : listed) pictures += is_png_name(e.name);
  FUZZ_CHECK(store.pack_images() == pictures);
  return 0;
}
