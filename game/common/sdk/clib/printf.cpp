// The C library's formatted printing: a format engine that hands every
// character to an output routine of the caller's, the field writers and
// integer converters it uses, and the print to a buffer. The characters
// that select flags, conversions and integer forms are looked up in tables
// of the executable's data; the engine acts on the handler addresses found.
#include "game/common/sdk/clib/clib.h"
#include "runtime/guest.h"
#include "runtime/log.h"

#include <initializer_list>

namespace {

// Handlers the dispatch tables name, as offsets into the engine's code.
enum : uint32_t {
  kFlagLeft = 0xF8,        // '-'
  kFlagPlus = 0x100,       // '+'
  kFlagZero = 0x108,       // '0'
  kFlagNoEffect = 0x110,   // bit 8: no effect in any converter
  kFlagAlt = 0x118,        // '#'
  kFlagEnd = 0x130,        // not a flag
  kConvInteger = 0x2A8,
  kConvSkipWide = 0x448,   // 8 bytes with 'l' or 'L', else 4
  kConvSkip = 0x454,
  kConvChar = 0x464,
  kConvString = 0x480,
  kConvNone = 0x4B0,       // not a conversion
  kFormDecimal = 0x390,
  kFormPoint = 0x3B8,
  kFormOctal = 0x3E4,
  kFormHex = 0x408,
  kFormNothing = 0x434,
};

// The engine's tables as one executable's copy reads them.
struct FormatTables {
  uint32_t flags, convs, forms, hex_lower, hex_upper, pow10;
};

// Where the tables lie beside the flag table in the race executable's data,
// which the other copies of the library share.
constexpr int32_t kConvsFromFlags = 0x48;
constexpr int32_t kFormsFromFlags = 0x118;
constexpr int32_t kLowerFromFlags = -0x28;
constexpr int32_t kUpperFromFlags = -0x14;
constexpr int32_t kPow10FromFlags = 0x236F0;
constexpr uint32_t kFlagWords = 17, kConvWords = 52, kFormWords = 33, kPowers = 19;

bool one_of(uint32_t word, uint32_t e, std::initializer_list<uint32_t> handlers) {
  for (uint32_t h : handlers)
    if (word == e + h) return true;
  return false;
}

bool is_flag_word(uint32_t word, uint32_t e) {
  return one_of(word, e, {kFlagLeft, kFlagPlus, kFlagZero, kFlagNoEffect, kFlagAlt, kFlagEnd});
}

bool flag_run_at(uint32_t at, uint32_t e) {
  for (uint32_t i = 0; i < kFlagWords; ++i)
    if (!is_flag_word(lw(at + 4 * i), e)) return false;
  return true;
}

bool words_of(uint32_t at, uint32_t n, uint32_t e, std::initializer_list<uint32_t> handlers) {
  for (uint32_t i = 0; i < n; ++i)
    if (!one_of(lw(at + 4 * i), e, handlers)) return false;
  return true;
}

bool text_at(uint32_t at, const char* text) {
  for (; *text; ++text, ++at)
    if (lbu(at) != uint8_t(*text)) return false;
  return true;
}

bool powers_at(uint32_t at) {
  uint64_t p = 1000000000000000000ull;
  for (uint32_t k = 0; k < kPowers; ++k, p /= 10)
    if (lw(at + 8 * k) != uint32_t(p) || lw(at + 8 * k + 4) != uint32_t(p >> 32)) return false;
  return true;
}

// The only place from the engine to the image's end that holds 10^18..10^0;
// 0 when there is none or more than one.
uint32_t find_powers(uint32_t from, uint32_t end) {
  uint32_t found = 0, n = 0;
  for (uint32_t at = from; at + 8 * kPowers <= end; at += 4)
    if (lw(at) == 0xA7640000u && lw(at + 4) == 0x0DE0B6B3u && powers_at(at)) {
      found = at;
      ++n;
    }
  return n == 1 ? found : 0;
}

// The tables beside the flag table hold what the engine reads.
bool beside_hold(const FormatTables& t, uint32_t e) {
  return words_of(t.convs, kConvWords, e,
                  {kConvInteger, kConvSkipWide, kConvSkip, kConvChar, kConvString, kConvNone}) &&
         words_of(t.forms, kFormWords, e,
                  {kFormDecimal, kFormPoint, kFormOctal, kFormHex, kFormNothing}) &&
         text_at(t.hex_lower, "0123456789abcdef") && text_at(t.hex_upper, "0123456789ABCDEF");
}

bool tables_hold(const FormatTables& t, uint32_t e) {
  return flag_run_at(t.flags, e) && beside_hold(t, e) && powers_at(t.pow10);
}

// Finds the tables of a copy whose record does not place them: the flag
// table is the record's, or else the only run of 17 of the engine's flag
// handlers between the engine and the end of the image; the other tables lie
// where they lie beside it in the race executable (the powers of ten, which
// that one keeps in another section, also wherever the image holds them
// once), and must hold what the engine reads. Anything else stops the run: a
// wrong guess would print wrong text without a word.
FormatTables find_tables(const CLib& lib) {
  const uint32_t e = lib.engine_at;
  uint32_t flags = lib.flag_table;
  if (flags != 0) {
    if (!flag_run_at(flags, e))
      rt_fatal("format engine 0x%08x: its flag table at 0x%08x holds other words than its flag "
               "handlers", e, flags);
  } else {
    uint32_t runs = 0, streak = 0;
    for (uint32_t at = e; at + 4 <= lib.image_end; at += 4) {
      streak = is_flag_word(lw(at), e) ? streak + 1 : 0;
      if (streak >= kFlagWords) {
        flags = at + 4 - 4 * kFlagWords;
        ++runs;
      }
    }
    if (runs != 1)
      rt_fatal("format engine 0x%08x: %u runs of its flag handlers in its image, not one; its "
               "tables are not known", e, runs);
  }
  FormatTables t{flags, flags + kConvsFromFlags, flags + kFormsFromFlags,
                 flags + kLowerFromFlags, flags + kUpperFromFlags, flags + kPow10FromFlags};
  if (!beside_hold(t, e))
    rt_fatal("format engine 0x%08x: flag table at 0x%08x, but the tables beside it are not "
             "the engine's; its tables are not known", e, flags);
  if (!powers_at(t.pow10)) t.pow10 = find_powers(e, lib.image_end);
  if (t.pow10 == 0)
    rt_fatal("format engine 0x%08x: no single table of the powers of ten in its image", e);
  return t;
}

// The tables a copy reads: its record's, or those found in its image. The
// engine checks at each call that those found still hold what it reads
// (a new start may bring other data) and finds them again when not; the
// converters it calls take them as it found them.
FormatTables tables_of(const CLib& lib, bool check) {
  if (lib.conv_table != 0)
    return {lib.flag_table, lib.conv_table, lib.form_table,
            lib.hex_lower,  lib.hex_upper,  lib.pow10_table};
  struct Found {
    const CLib* lib;
    FormatTables t;
  };
  static Found found[8];
  for (Found& f : found)
    if (f.lib == &lib) {
      if (check && !tables_hold(f.t, lib.engine_at)) f.t = find_tables(lib);
      return f.t;
    }
  for (Found& f : found)
    if (f.lib == nullptr) {
      f = {&lib, find_tables(lib)};
      return f.t;
    }
  return find_tables(lib);
}

// Calls the output routine with the character; returns its v0.
int32_t put(CPU* cpu, uint32_t out, uint32_t c) {
  cpu->a0() = uint32_t(int32_t(int8_t(c)));
  cpu->ra() = kCallRa;
  rt_call(cpu, out);
  return int32_t(cpu->v0());
}

// Writes n copies of c; false when the output routine refused one.
bool put_run(CPU* cpu, uint32_t out, uint32_t c, int32_t n, int32_t& count) {
  for (int32_t i = 0; i < n; ++i) {
    if (put(cpu, out, c) < 0) return false;
    ++count;
    loop_edge(cpu, 8, 0x8007c46c);
  }
  return true;
}

// Calls a converter with the magnitude and its sign (or conversion) character.
int32_t convert(CPU* cpu, NativeFn* conv, uint32_t out, uint32_t flags, int32_t width,
                int32_t prec, uint64_t mag, uint32_t third, uint32_t point, bool with_point) {
  uint32_t sp = cpu->sp();
  cpu->a0() = out;
  cpu->a1() = flags;
  cpu->a2() = uint32_t(width);
  cpu->a3() = uint32_t(prec);
  sw(sp + 16, uint32_t(mag));
  sw(sp + 20, uint32_t(mag >> 32));
  sw(sp + 24, third);
  if (with_point) sw(sp + 28, point);
  lib_call(cpu, conv);
  return int32_t(cpu->v0());
}

// Hands a converter's digits to the number field: the field's arguments in
// a0-a3 and the converter's outgoing stack words.
void to_number_field(CPU* cpu, const CLib& lib, uint32_t out, uint32_t flags, uint32_t width,
                     uint32_t prec, uint32_t sign, uint32_t text, uint32_t n, uint32_t base) {
  uint32_t sp = cpu->sp();
  cpu->a0() = out;
  cpu->a1() = flags;
  cpu->a2() = width;
  cpu->a3() = prec;
  sw(sp + 16, sign);
  sw(sp + 20, text);
  sw(sp + 24, n);
  sw(sp + 28, base);
  lib_call(cpu, lib.num_field);
}

}  // namespace

namespace clib {

// prints to the buffer a0 with the format a1 and the arguments after it
void sprintf_regs(CPU* cpu, const CLib& lib) {
  charge(cpu, 8);
  uint32_t home = cpu->sp();
  sw(home + 4, cpu->a1());
  sw(home + 8, cpu->a2());
  sw(home + 12, cpu->a3());
  GuestFrame<{.size = 24, .ra_at = 16}> f(cpu);
  cpu->a2() = home + 8;
  lib_call(cpu, lib.buffer_print);
  f.leave();
}
TA_LIB_COPIES(clib::sprintf_regs, tamain_8007bf4c, taos_80040ea8, tamenu_80045738);

// writes the string field: the text cut to the precision, filled to the width
void string_field(CPU* cpu, const CLib& lib) {
  charge(cpu, 20);
  uint32_t out = cpu->a0(), flags = cpu->a1();
  int32_t width = int32_t(cpu->a2()), prec = int32_t(cpu->a3());
  uint32_t str = arg<4>(cpu);
  GuestFrame<{.size = 80, .ra_at = 72, .s_at = 40, .s_count = 8}> f(cpu);
  cpu->a0() = str;
  lib_call(cpu, lib.strlen);
  int32_t len = int32_t(cpu->v0());
  if (prec >= 0 && prec < len) len = prec;
  int32_t fill = width - len > 0 ? width - len : 0;
  int32_t count = 0;
  bool ok = true;
  if (!(flags & 1)) ok = put_run(cpu, out, (flags & 4) ? '0' : ' ', fill, count);
  for (int32_t i = 0; ok && i < len; ++i) {
    if (put(cpu, out, lbu(str + uint32_t(i))) < 0) ok = false;
    else ++count;
    loop_edge(cpu, 8, 0x8007c318);
  }
  if (ok && (flags & 1)) ok = put_run(cpu, out, ' ', fill, count);
  ret(cpu, ok ? uint32_t(count) : 0xFFFFFFFFu);
  f.leave();
}
TA_LIB_COPIES(clib::string_field, tamain_8007c318, taos_8004125c, tamenu_800460c4);

// converts a 64-bit magnitude to decimal, by repeated subtraction of the
// powers of ten; with the point flag, '.' after the digit the precision places
void decimal_conv(CPU* cpu, const CLib& lib) {
  charge(cpu, 30);
  uint32_t out = cpu->a0(), flags = cpu->a1(), width = cpu->a2(), prec = cpu->a3();
  uint64_t mag = uint64_t(arg<4>(cpu)) | (uint64_t(arg<5>(cpu)) << 32);
  uint32_t sign = arg<6>(cpu), point = arg<7>(cpu);
  GuestFrame<{.size = 80, .ra_at = 76, .s_at = 64, .s_count = 3}> f(cpu);
  uint32_t text = f.sp() + 32, n = 0;
  int32_t q = (point == 1 && int32_t(prec) >= 0 && int32_t(prec) <= 18) ? 18 - int32_t(prec) : 19;
  bool started = false;
  const uint32_t pow10 = tables_of(lib, false).pow10;
  for (int32_t k = 0; k <= 18; ++k) {
    uint32_t at = pow10 + 8 * uint32_t(k);
    uint64_t p = uint64_t(lw(at)) | (uint64_t(lw(at + 4)) << 32);
    uint32_t d = 0;
    while (mag >= p) {
      mag -= p;
      ++d;
      loop_edge(cpu, 8, 0x8007c6dc);
    }
    if (started || d != 0 || k == q) {
      started = true;
      sb(text + n++, '0' + d);
      if (k == q) sb(text + n++, '.');
    }
    loop_edge(cpu, 14, 0x8007c6dc);
  }
  to_number_field(cpu, lib, out, flags, width, prec, sign, text, n, 10);
  f.leave();
}
TA_LIB_COPIES(clib::decimal_conv, tamain_8007c6dc, taos_80041620, tamenu_80046488);

// converts a 64-bit magnitude to octal: bit 63 alone, then 3-bit groups;
// leading zero groups dropped
void octal_conv(CPU* cpu, const CLib& lib) {
  charge(cpu, 20);
  uint32_t out = cpu->a0(), flags = cpu->a1(), width = cpu->a2(), prec = cpu->a3();
  uint64_t mag = uint64_t(arg<4>(cpu)) | (uint64_t(arg<5>(cpu)) << 32);
  uint32_t sign = arg<6>(cpu);
  GuestFrame<{.size = 72, .ra_at = 68, .s_at = 64, .s_count = 1}> f(cpu);
  uint32_t text = f.sp() + 32, n = 0;
  for (int shift = 63; shift >= 0; shift -= 3) {
    uint32_t g = uint32_t(mag >> shift) & (shift == 63 ? 1 : 7);
    if (n != 0 || g != 0) sb(text + n++, '0' + g);
    loop_edge(cpu, 10, 0x8007c82c);
  }
  to_number_field(cpu, lib, out, flags, width, prec, sign, text, n, 8);
  f.leave();
}
TA_LIB_COPIES(clib::octal_conv, tamain_8007c82c, taos_80041770, tamenu_800465d8);

// converts a 64-bit magnitude to hexadecimal with the executable's digit
// tables; 'X' marks base 17, which the number field prints with the prefix "0X"
void hex_conv(CPU* cpu, const CLib& lib) {
  charge(cpu, 20);
  uint32_t out = cpu->a0(), flags = cpu->a1(), width = cpu->a2(), prec = cpu->a3();
  uint64_t mag = uint64_t(arg<4>(cpu)) | (uint64_t(arg<5>(cpu)) << 32);
  uint32_t conv = arg<6>(cpu) & 0xFF;
  GuestFrame<{.size = 72, .ra_at = 68, .s_at = 64, .s_count = 1}> f(cpu);
  const FormatTables t = tables_of(lib, false);
  uint32_t digits = conv == 'x' ? t.hex_lower : t.hex_upper;
  uint32_t text = f.sp() + 32, n = 0;
  for (int shift = 60; shift >= 0; shift -= 4) {
    uint32_t g = uint32_t(mag >> shift) & 15;
    if (n != 0 || g != 0) sb(text + n++, lbu(digits + g));
    loop_edge(cpu, 10, 0x8007c8ec);
  }
  to_number_field(cpu, lib, out, flags, width, prec, 0, text, n, conv == 'X' ? 17 : 16);
  f.leave();
}
TA_LIB_COPIES(clib::hex_conv, tamain_8007c8ec, taos_80041830, tamenu_80046698);

// formats a1 with the argument slots from a2, each character to the output routine a0
void format_engine(CPU* cpu, const CLib& lib) {
  charge(cpu, 16);
  uint32_t out = cpu->a0(), pos = cpu->a1(), args = cpu->a2();
  uint32_t home = cpu->sp() + 4;  // the engine keeps its format position here
  GuestFrame<{.size = 64, .ra_at = 60, .s_at = 32, .s_count = 7}> f(cpu);
  const uint32_t e = lib.engine_at;
  const FormatTables t = tables_of(lib, true);
  int32_t count = 0;
  uint32_t result = 0;
  bool done = false;

  auto read_number = [&]() -> int32_t {
    sw(home, pos);
    cpu->a0() = home;
    lib_call(cpu, lib.num_reader);
    pos = lw(home);
    return int32_t(cpu->v0());
  };
  auto jump_away = [&](uint32_t handler) {
    sw(home, pos);
    rt_jump(cpu, handler);
    result = cpu->v0();
    done = true;
  };

  while (!done) {
    uint32_t c = lbu(pos);
    if (c == 0) {
      result = uint32_t(count);
      break;
    }
    if (c != '%' || lbu(pos + 1) == '%') {
      if (c == '%') ++pos;
      ++pos;
      if (put(cpu, out, c) != 0) {
        result = 0xFFFFFFFFu;
        break;
      }
      ++count;
      loop_edge(cpu, 12, 0x8007ca1c);
      continue;
    }
    uint32_t start = ++pos;

    uint32_t flags = 0;
    for (c = lbu(pos); c >= 0x20 && c <= 0x30; c = lbu(++pos)) {
      uint32_t h = lw(t.flags + 4 * (c - 0x20)) - e;
      if (h == kFlagLeft) flags |= 1;
      else if (h == kFlagPlus) flags |= 2;
      else if (h == kFlagZero) flags |= 4;
      else if (h == kFlagNoEffect) flags |= 8;
      else if (h == kFlagAlt) flags |= 16;
      else if (h == kFlagEnd) break;
      else {
        jump_away(h + e);
        break;
      }
      loop_edge(cpu, 10, 0x8007ca1c);
    }
    if (done) break;

    int32_t width = -1, prec = -1;
    c = lbu(pos);
    if (c >= '0' && c <= '9') {
      width = read_number();
    } else if (c == '*') {
      width = int32_t(lw(args));
      args += 4;
      ++pos;
      if (width < 0) width = -1;
    }
    if (lbu(pos) == '.') {
      c = lbu(++pos);
      if (c >= '0' && c <= '9') {
        prec = read_number();
      } else if (c == '*') {
        prec = int32_t(lw(args));
        args += 4;
        ++pos;
      }
    }
    uint32_t length = 0;
    c = lbu(pos);
    if (c == 'h') length = 1;
    else if (c == 'l') length = 2;
    else if (c == 'L') length = 3;
    if (length) ++pos;

    c = lbu(pos++);
    uint32_t h = (c >= 0x45 && c <= 0x78) ? lw(t.convs + 4 * (c - 0x45)) - e : kConvNone;
    switch (h) {
      case kConvNone:
        pos = start;  // the '%' is dropped and the rest printed as text
        break;
      case kConvChar: {
        uint32_t v = lw(args);
        args += 4;
        if (put(cpu, out, v & 0xFF) < 0) {
          result = 0xFFFFFFFFu;
          done = true;
        } else {
          ++count;
        }
        break;
      }
      case kConvString: {
        uint32_t sp = cpu->sp();
        cpu->a0() = out;
        cpu->a1() = flags;
        cpu->a2() = uint32_t(width);
        cpu->a3() = uint32_t(prec);
        sw(sp + 16, lw(args));
        args += 4;
        lib_call(cpu, lib.string_field);
        if (int32_t(cpu->v0()) < 0) {
          result = 0xFFFFFFFFu;
          done = true;
        } else {
          count += int32_t(cpu->v0());
        }
        break;
      }
      case kConvSkipWide: args += (length == 2 || length == 3) ? 8 : 4; break;
      case kConvSkip: args += 4; break;
      case kConvInteger: {
        uint64_t value, candidate;
        if (length == 1) {
          uint32_t v = lh(args);
          value = uint64_t(int64_t(int32_t(v)));
          candidate = v & 0xFFFF;
          args += 4;
        } else if (length == 3) {
          value = candidate = uint64_t(lw(args)) | (uint64_t(lw(args + 4)) << 32);
          args += 8;
        } else {
          uint32_t v = lw(args);
          value = uint64_t(int64_t(int32_t(v)));
          candidate = v;
          args += 4;
        }
        uint64_t mag = candidate;
        uint32_t sign = 0;
        if (int64_t(value) < 0 && (c == 'd' || c == 'i' || c == 't')) {
          mag = 0 - value;
          sign = '-';
        }
        int32_t n = 0;
        if (c >= 0x58 && c <= 0x78) {
          uint32_t form = lw(t.forms + 4 * (c - 0x58)) - e;
          if (form == kFormDecimal || form == kFormPoint)
            n = convert(cpu, lib.decimal_conv, out, flags, width, prec, mag, sign,
                        form == kFormPoint ? 1 : 0, true);
          else if (form == kFormOctal)
            n = convert(cpu, lib.octal_conv, out, flags, width, prec, mag, sign, 0, false);
          else if (form == kFormHex)
            n = convert(cpu, lib.hex_conv, out, flags, width, prec, mag, c, 0, false);
          else if (form != kFormNothing)
            jump_away(form + e);
        }
        if (done) break;
        if (n < 0) {
          result = 0xFFFFFFFFu;
          done = true;
        } else {
          count += n;
        }
        break;
      }
      default:
        jump_away(h + e);
        break;
    }
    loop_edge(cpu, 30, 0x8007ca1c);
  }
  sw(home, pos);
  ret(cpu, result);
  f.leave();
}
TA_LIB_COPIES(clib::format_engine, tamain_8007ca1c, taos_80041960, tamenu_800467c8);

// output routine of the buffer print: stores a0 and advances
void buffer_putc(CPU* cpu, const CLib& lib) {
  charge(cpu, 7);
  uint32_t p = lw(lib.print_pos);
  sb(p, cpu->a0());
  sw(lib.print_pos, p + 1);
  ret(cpu, 0);
}
TA_LIB_COPIES(clib::buffer_putc, tamain_8007d31c, taos_800422dc, tamenu_80045eb4);

// prints to the buffer a0 (as vsprintf), terminated
void buffer_print(CPU* cpu, const CLib& lib) {
  charge(cpu, 12);
  GuestFrame<{.size = 24, .ra_at = 20, .s_at = 16, .s_count = 1}> f(cpu);
  uint32_t buf = cpu->a0();
  sw(lib.print_pos, buf);
  cpu->a0() = lib.buf_putc_at;
  lib_call(cpu, lib.format_engine);
  sb(buf + cpu->v0(), 0);
  f.leave();
}
TA_LIB_COPIES(clib::buffer_print, tamain_8007d340, taos_80042300, tamenu_80045ed8);

}  // namespace clib

// writes a number field: sign or prefix, zeros, digits and fill
void tamain_8007c46c(CPU* cpu) {
  charge(cpu, 40);
  uint32_t out = cpu->a0(), flags = cpu->a1();
  int32_t width = int32_t(cpu->a2()), prec = int32_t(cpu->a3());
  uint32_t sign = arg<4>(cpu) & 0xFF, text = arg<5>(cpu);
  int32_t digits = int32_t(arg<6>(cpu));
  uint32_t base = arg<7>(cpu);
  GuestFrame<{.size = 104, .ra_at = 96, .s_at = 64, .s_count = 8}> f(cpu);
  if (width < 0) width = 0;
  if (prec < 0) prec = 1;
  uint32_t prefix[2];
  int32_t prefix_len = 0;
  if (base < 11) {
    if (sign == '-') prefix[prefix_len++] = '-';
    else if (flags & 2) prefix[prefix_len++] = '+';
  }
  if ((flags & 16) && base > 7) {
    if (prefix_len < 2) prefix[prefix_len++] = '0';
    if (base >= 16 && prefix_len < 2) prefix[prefix_len++] = (base & 1) ? 'X' : 'x';
  }
  int32_t zeros = prec - digits > 0 ? prec - digits : 0;
  int32_t before = 0, after = 0, count = 0;
  bool ok = true;
  if (zeros == 0 && digits == 0) {
    ok = put_run(cpu, out, ' ', width, count);
  } else {
    int32_t rest = width - prefix_len - digits;
    int32_t spare = rest - zeros;
    if (spare < 0) zeros = rest > 0 ? rest : (digits == 0 ? 1 : 0);
    else if (flags & 1) after = spare;
    else if (flags & 4) zeros = rest;
    else before = spare;
    ok = put_run(cpu, out, ' ', before, count);
    for (int32_t i = 0; ok && i < prefix_len; ++i) {
      if (put(cpu, out, prefix[i]) < 0) ok = false;
      else ++count;
    }
    ok = ok && put_run(cpu, out, '0', zeros, count);
    for (int32_t i = 0; ok && i < digits; ++i) {
      if (put(cpu, out, lbu(text + uint32_t(i))) < 0) ok = false;
      else ++count;
      loop_edge(cpu, 8, 0x8007c46c);
    }
    ok = ok && put_run(cpu, out, ' ', after, count);
  }
  ret(cpu, ok ? uint32_t(count) : 0xFFFFFFFFu);
  f.leave();
}
TA_COPIES(CLib::num_field, tamain_8007c46c, taos_800413b0, tamenu_80046218);

// reads a decimal number at the format position held in the word a0 and
// moves the position past it
void tamain_8007c9cc(CPU* cpu) {
  charge(cpu, 5);
  uint32_t at = cpu->a0();
  uint32_t p = lw(at), value = 0;
  for (uint32_t c = lbu(p); c >= '0' && c <= '9'; c = lbu(++p)) {
    value = value * 10 + (c - '0');
    loop_edge(cpu, 9, 0x8007c9cc);
  }
  sw(at, p);
  ret(cpu, value);
}
TA_COPIES(CLib::num_reader, tamain_8007c9cc, taos_80041910, tamenu_80046778);
