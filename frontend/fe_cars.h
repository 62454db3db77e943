// The career executable's cars as the redrawn screens see them: catalogue
// entries read from the car data block where the game loaded it, one at a
// time or many in one reading, each copied into a small native record.
// Every guest address followed is tested first, so a stale or foreign block
// gives an empty car, never a bad read.
#pragma once

#include <cstdint>
#include <string>

struct FeTaCar {
  bool found = false;      // the entry was read and its name is not empty
  std::string name;        // at most 48 characters
  std::string name2;       // the line the game appends to the name; at most 48 characters
  std::string code;        // the five code bytes, zero bytes included
  const char* logo = nullptr;  // the maker's logo stem, or null
  int garage_count = 0;    // cars in the garage (fe_ta_current_car only)
  int index = -1;          // catalogue index, 0 to 177
  int weight = 0;          // kg
  int power = 0;           // metric horsepower
  int price = 0;           // credits
  int drive = -1;          // 0 front engine rear drive, 1 front drive, 2 four-wheel drive
  bool flag = false;       // the record's flag byte is not zero

  friend bool operator==(const FeTaCar&, const FeTaCar&) = default;
};

// One reading of the catalogue for many cars in a row (a garage, the whole
// table): the block, its catalogue and its text pool are found once, the
// texts of a group are walked once for all its cars (of up to eight groups),
// and every car is still read from guest memory as it stands. It holds guest
// addresses, so it lives within one host-side reading: no translated call
// runs while it is in use, and no reading outlives the frame.
class FeTaCatalogue {
 public:
  FeTaCatalogue();
  // As ta_car.
  void car(FeTaCar& out, int n) const;
  // As fe_ta_car_id.
  int id(const std::string& code) const;

 private:
  uint32_t table_ = 0;  // the catalogue section, 0 for none
  uint32_t pool_ = 0;   // its text trailer
  uint64_t reading_;    // this reading's number, on the text starts it finds
};

// Catalogue entry n (0 to 177); empty when n or any address is out of range.
FeTaCar fe_ta_car(int n);
// The reader behind fe_ta_car: resets `out`, then fills it.
void ta_car(FeTaCar& out, int n);
// The car the player is using, with the garage count.
FeTaCar fe_ta_current_car();
// The catalogue index whose five code bytes are `code`, or -1.
int fe_ta_car_id(const std::string& code);
// The maker's logo stem by the first letter of a car code ('n' gives
// "nissan"); null for a letter of no maker.
const char* fe_code_logo(char letter);
// The logo stem of a maker name ("HONDA / ACURA" gives "honda"), by its
// beginning and case-sensitively; null for none and for null.
const char* fe_maker_logo(const char* maker);
