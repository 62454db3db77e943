// CHD seed inputs made by the tests' own CHD writer: one image for each CD
// codec it offers (Zstandard among them, which chdman does not write), with
// hunks stored each way.
//
//     chd_seeds FOLDER
#include "tests/kit/disc_fixture.h"

#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string out = argv[1];
  std::vector<fixture::ChdTrack> tracks = {{false, fixture::mode1_track(0, 12, 1)},
                                           {true, fixture::audio_track(9, 2)}};
  const struct {
    const char* name;
    fixture::ChdCodec codec;
  } codecs[] = {{"fx_cdzs", fixture::ChdCodec::cdzs},
                {"fx_cdzl", fixture::ChdCodec::cdzl},
                {"fx_cdlz", fixture::ChdCodec::cdlz},
                {"fx_cdfl", fixture::ChdCodec::cdfl}};
  using K = fixture::HunkKind;
  for (const auto& c : codecs)
    fixture::write_file(out + "/" + c.name, fixture::chd_image(tracks, c.codec, {K::codec, K::uncompressed, K::self}));
  return 0;
}
