// The least geometry-correction settings until the GTE's own exist.
void pgxp_set_ws_scale(double) {}
void pgxp_set_ws_active(bool) {}
