// The car data routines' record of each executable that has them. tamenu's
// copies of the assembly lie 0x3a248 below tamain's, and so do their case
// addresses. taos has only two part look-ups, over tables 0x41b04 below
// tamain's.
#include "game/common/cars/car_data_lib.h"

namespace {

constexpr std::array<uint32_t, kAsmActions> kTamainActionAt = {
    0x8006bb7c, 0x8006bb90, 0x8006bbac, 0x8006bbf0, 0x8006bc08, 0x8006bc20,
    0x8006bc2c, 0x8006bc44, 0x8006bc50, 0x8006bc5c, 0x8006bd04, 0x8006bd40,
};
constexpr std::array<uint32_t, kPartCopyActions> kTamainCopyAt = {
    0x8006b93c, 0x8006b94c, 0x8006b95c, 0x8006b96c, 0x8006b974, 0x8006b97c,
    0x8006b984, 0x8006b98c, 0x8006b994, 0x8006b9a4, 0x8006b9f0,
};
constexpr uint32_t kTamenuBelowTamain = 0x3a248;

template <size_t N>
constexpr std::array<uint32_t, N> below(const std::array<uint32_t, N>& at, uint32_t distance) {
  std::array<uint32_t, N> moved{};
  for (size_t k = 0; k < N; ++k) moved[k] = at[k] - distance;
  return moved;
}

}  // namespace

const CarDataLib kTamainCarDataLib = {
    TA_CALL_SLOTS_OF(kTamainCarDataLib)
    .game_data = &kTamainGameDataLib,
    .clib = &kTamainCLib,
    .file_key = 0x800ad9ec,
    .name_buffer = 0x800b55f4,
    .assembly_table = 0x80094108,
    .action_cases = 0x8008e0d8,
    .boost_list = 0x800940a8,
    .copy_cases = 0x8008e0a8,
    .sub_list_a = 0x80094038,
    .sub_list_b = 0x8009408c,
    .action_at = kTamainActionAt,
    .copy_at = kTamainCopyAt,
    .car_number_offsets = 0x800941b9,
    .part_bit_offsets = 0x80094236,
};

const CarDataLib kTaosCarDataLib = {
    TA_CALL_SLOTS_OF(kTaosCarDataLib)
    .game_data = &kTaosGameDataLib,
    .clib = &kTaosCLib,
    .file_key = 0,  // taos does not load the block
    .name_buffer = 0,
    .assembly_table = 0,
    .action_cases = 0,
    .boost_list = 0,
    .copy_cases = 0,
    .sub_list_a = 0,
    .sub_list_b = 0,
    .action_at = {},
    .copy_at = {},
    .car_number_offsets = 0x800526b5,
    .part_bit_offsets = 0x80052732,
};

// tamenu's ownership bits start at the offsets of the table at 0x80071212.
const CarDataLib kTamenuCarDataLib = {
    TA_CALL_SLOTS_OF(kTamenuCarDataLib)
    .game_data = &kTamenuGameDataLib,
    .clib = &kTamenuCLib,
    .file_key = 0x800754ec,
    .name_buffer = 0x8009b40c,
    .assembly_table = 0x800710e4,
    .action_cases = 0x80055c08,
    .boost_list = 0x80071084,
    .copy_cases = 0x80055bd8,
    .sub_list_a = 0x80071014,
    .sub_list_b = 0x80071068,
    .action_at = below(kTamainActionAt, kTamenuBelowTamain),
    .copy_at = below(kTamainCopyAt, kTamenuBelowTamain),
    .car_number_offsets = 0,  // no fit check of its own
    .part_bit_offsets = 0x80071212,
};
