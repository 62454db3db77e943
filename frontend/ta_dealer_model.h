// The dealer pages' reading of the career executable's pages.
#pragma once

// The current career page is one of the dealer pages the HD side redraws.
bool ta_dealer_page();
