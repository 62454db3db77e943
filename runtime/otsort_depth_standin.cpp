// Least precise-depth store until the ordering-table sort lands: the depths
// the GTE records are dropped, and the list walk sends packets in list order.
#include "runtime/otsort.h"

void ot_depth_record(const uint32_t*, uint16_t, double) {}
