// What the rest of the program asks of the HD dealer pages: whether the
// current career page is a dealer, used-car or tuning-shop page they
// redraw, and what it shows. Each answer reads one classification of the
// page a frame. None of these is asked in either preservation mode.
#pragma once

// 1 when the current career page is a dealer page the HD side redraws.
int ta_dealer_page();
// The dealer page shown has the game's 3D car behind it (a car's
// information page, a part page, the trade-in page, a car's description).
bool ta_dealer_showroom();
// The dealer page shown is a tuning-shop page, also before its items line up.
bool ta_dealer_parts_shop();
// On a car's information page, the 16-bit cell of the car shown (its low 12
// bits the catalogue number); else -1.
int ta_dealer_info_entry();
