// NoticeState: the notice page's cells (page id 658, 659 for notice 14),
// filled by its opener and read by its handler.
#pragma once

#include <cstdint>

constexpr uint32_t kNoticeActive = 0x80058984;    // word: 1 while a notice is up
constexpr uint32_t kNoticeReturn = 0x80058988;    // uint16: page id (screen code) to reopen
constexpr uint32_t kNoticeCode = 0x8005898a;      // uint16: the page code that was current
constexpr uint32_t kNoticeRecord = 0x8005898c;    // word: the record the notice is about
constexpr uint32_t kNoticeByte = 0x80058990;      // byte: the opener's fourth argument
constexpr uint32_t kNoticeKind = 0x80058991;      // byte: the notice code k
constexpr uint32_t kNoticeStep = 0x80058992;      // byte: cleared on opening
constexpr uint32_t kNoticeNames = 0x80058994;     // executable's data: page-name address per k
constexpr uint32_t kNoticeSaved = 0x8008ea30;     // word: the handler to restore
constexpr uint32_t kNoticePageId = 658;
constexpr uint32_t kNoticeAltPageId = 659;        // notice 14's own page
constexpr uint32_t kNoticeHandler = 0x80020cc4;
constexpr uint32_t kNoticeSale = 2;               // the garage car's sale
constexpr uint32_t kNoticePrepared = 9;           // prepared by 0x8001fbc8 first
constexpr uint32_t kNoticeAlt = 14;
