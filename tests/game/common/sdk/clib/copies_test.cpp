// The copies mechanism: one routine listed at each executable's address.
#include "tests/game/common/lib_kit.h"
#include "copies_test.routines.h"

#include <cstring>


namespace {

using CopiesTest = LibTest;

TEST_F(CopiesTest, CopyIsFoundOnlyWhileItsExecutableIsResident) {
  make_resident(taos_sig);
  const char* name = nullptr;
  EXPECT_EQ(dispatch_lookup(0x80040ed8, &name), &tamain_8007bc90);
  EXPECT_STREQ(name, "taos");
  EXPECT_EQ(dispatch_lookup(0x80040d98, nullptr), &taos_80040d98);

  make_resident(tamain_sig);
  EXPECT_EQ(dispatch_lookup(0x80040ed8, nullptr), nullptr);
  EXPECT_EQ(dispatch_lookup(0x8007bc90, nullptr), &tamain_8007bc90);

  std::memset(g_ram + 0x11000, 0, 16);
  dispatch_select();
  EXPECT_EQ(dispatch_lookup(0x80040ed8, nullptr), nullptr);
  EXPECT_EQ(dispatch_lookup(0x8007bc90, nullptr), nullptr);
}

TEST_F(CopiesTest, EveryGeneratedTableIsSortedAndUnique) {
  for (int m = 0; m < 5; ++m) {
    const Module& mod = g_modules[m];
    EXPECT_GT(mod.func_count, 0u) << mod.name;
    for (uint32_t i = 0; i < mod.func_count; ++i) {
      EXPECT_NE(mod.funcs[i].fn, nullptr) << mod.name;
      EXPECT_GE(mod.funcs[i].addr, mod.first) << mod.name;
      EXPECT_LT(mod.funcs[i].addr, mod.end) << mod.name;
      if (i) {
        EXPECT_LT(mod.funcs[i - 1].addr, mod.funcs[i].addr) << mod.name;
      }
    }
  }
}

TEST_F(CopiesTest, CopyUsesItsOwnExecutablesCells) {
  sw(0x80076d80, 0x80190000);  // taos's write position of the buffer print
  sw(0x800b5608, 0x80191000);  // tamain's
  guest_call(taos_800422dc, {'q'});
  EXPECT_EQ(lbu(0x80190000), uint32_t('q'));
  EXPECT_EQ(lw(0x80076d80), 0x80190001u);
  EXPECT_EQ(lw(0x800b5608), 0x80191000u);
}

TEST_F(CopiesTest, CopyCallsItsOwnExecutablesRoutines) {
  put_str(0x80190000, "abcdef");
  StandIn strlen_copy(TA_SLOT(tamenu_800458ac), 2);
  guest_call(tamenu_80045974, {0x80191000, 0x80190000, 10});
  ASSERT_EQ(strlen_copy.calls().size(), 1u);
  EXPECT_EQ(strlen_copy.calls()[0][0], 0x80190000u);
  EXPECT_EQ(get_bytes(0x80191000, 4), (std::vector<uint8_t>{'a', 'b', 'c', 0}));
}

// An entry the build writes from the body's declaration: listed in taos's
// table, and run with taos's record.
TEST_F(CopiesTest, GeneratedEntryIsFoundWhileItsExecutableIsResidentAndUsesItsRecord) {
  make_resident(taos_sig);
  const char* name = nullptr;
  EXPECT_EQ(dispatch_lookup(0x8004121c, &name), &taos_8004121c);
  EXPECT_STREQ(name, "taos");

  // Appending calls taos's string length, then taos's string copy.
  put_str(0x80190000, "ab");
  put_str(0x80190100, "cd");
  StandIn strlen_copy(TA_SLOT(taos_8004119c), 2);
  CallResult r = guest_call_at(0x8004121c, {0x80190000, 0x80190100});
  ASSERT_EQ(strlen_copy.calls().size(), 1u);
  EXPECT_EQ(strlen_copy.calls()[0][0], 0x80190000u);
  EXPECT_EQ(r.v0, 0x80190000u);
  EXPECT_EQ(get_str(0x80190000), "abcd");

  // The buffer print's output routine writes at taos's position, not tamain's.
  sw(0x80076d80, 0x80191000);
  sw(0x800b5608, 0x80192000);
  guest_call_at(0x800422dc, {'q'});
  EXPECT_EQ(lbu(0x80191000), uint32_t('q'));
  EXPECT_EQ(lw(0x80076d80), 0x80191001u);
  EXPECT_EQ(lw(0x800b5608), 0x80192000u);
}

}  // namespace
