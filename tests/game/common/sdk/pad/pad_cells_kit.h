// The controller library's data cells of tamain, planted as its data would
// hold them (synthetic), apart from the rest of the controller kit so that
// a run that starts every library can plant them beside the others.
#pragma once

// The register cells name the console's registers when `real_registers`,
// else RAM words a test sets (pad_kit.h).
void plant_tamain_pad_cells(bool real_registers);
