// When start-up opens the launcher window: asked for, no usable disc, or a
// release offered; never while Quillrun manages this copy.
#include "host/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

void set_quillrun(const char* value) {
#if defined(_WIN32)
  _putenv_s("QUILLRUN", value ? value : "");
#else
  if (value) setenv("QUILLRUN", value, 1);
  else unsetenv("QUILLRUN");
#endif
}

TEST(LauncherWanted, ReasonsToOpenAndQuillrun) {
  struct Case {
    bool asked, disc_ready, offered;
    bool opens;
  } cases[] = {
      {false, true, false, false}, {true, true, false, true}, {false, false, false, true},
      {false, true, true, true},   {true, false, true, true},
  };
  for (const char* quillrun : {(const char*)nullptr, "0", "1"}) {
    set_quillrun(quillrun);
    bool managed = quillrun && quillrun[0] == '1';
    for (const Case& c : cases)
      EXPECT_EQ(launcher_wanted(c.asked, c.disc_ready, c.offered), c.opens && !managed)
          << (quillrun ? quillrun : "unset") << " " << c.asked << c.disc_ready << c.offered;
  }
  set_quillrun(nullptr);
}

}  // namespace
