// Each executable's copy of the model renderers: the record holds only the
// call slots through which renderer B reaches its executable's clip kernels.
#include "game/common/models/render_lib.h"

const RenderLib kTamainRenderLib = {TA_CALL_SLOTS_OF(kTamainRenderLib)};
const RenderLib kTaosRenderLib = {TA_CALL_SLOTS_OF(kTaosRenderLib)};
const RenderLib kTamenuRenderLib = {TA_CALL_SLOTS_OF(kTamenuRenderLib)};
