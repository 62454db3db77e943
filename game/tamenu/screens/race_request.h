// RaceRequest: the race the career asks the race executable for, inside
// tamenu's HandoverRecord (+0x6BF4), with the result code beside it that
// picks the career's first page on its next start.
#pragma once

#include "game/tamenu/tamenu_data.h"

#include <cstdint>

constexpr uint32_t kRaceRequest = kTamenuHandover + 0x6BF4;  // 0x800a24a4
constexpr uint32_t kRequestKind = 0;    // byte: 2, a race the career asked for
constexpr uint32_t kRequestMode = 1;    // byte: the request's mode
constexpr uint32_t kRequestCourse = 2;  // byte: course or value
constexpr uint32_t kRequestValue = 4;   // byte
constexpr uint32_t kRequestValue2 = 5;  // byte
constexpr uint32_t kRequestCar1 = 6;    // GarageCarRecord, car number in the saved form
constexpr uint32_t kRequestCar2 = 102;  // the same
constexpr uint32_t kRequestFromCareer = 2;

// The result code (uint16, HandoverRecord +27,628): the race kind of an entry.
constexpr uint32_t kCareerResult = kTamenuHandover + kHandoverResumeCode;  // 0x800a249c
static_assert(kRaceRequest == 0x800a24a4 && kCareerResult == 0x800a249c);
