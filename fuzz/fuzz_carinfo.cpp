// Fuzzing carinfo.txt's reader: whatever the file, what is kept stays within
// its bounds (1,024 sections, 16 sub-lines and paragraphs a section, 1,024
// bytes a line) and no kept text holds a line break or a zero byte.
#include "frontend/ta_car_text.h"
#include "fuzz/fuzz_kit.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::begin();
  const std::string path = fuzz::put_file("carinfo.txt", data, size);
  ta_dealer::CarTexts texts;
  ta_dealer::read_car_texts(path, texts);
  FUZZ_CHECK(texts.size() <= 1024);
  auto plain = [](const std::string& s) {
    return s.size() <= 1024 && s.find_first_of(std::string("\n\0", 2)) == std::string::npos;
  };
  for (const auto& [name, text] : texts) {
    FUZZ_CHECK(name.find_first_of(std::string("\n\0", 2)) == std::string::npos);
    FUZZ_CHECK(plain(text.title));
    FUZZ_CHECK(text.subs.size() + text.paras.size() <= 16);
    for (const std::string& s : text.subs) FUZZ_CHECK(plain(s));
    for (const std::string& p : text.paras) FUZZ_CHECK(plain(p));
  }
  return 0;
}
