// The timing step written plainly from the timing rules, one instruction at a time on the
// context and the module's counter. A module built with
// -DPSX_REFERENCE_STEP=psx_reference_step runs it at every instruction instead of the
// bridge's own step (differential_test compares the two builds).
#pragma once

#include "psx_bridge.h"

PSX_HIDDEN void psx_reference_step(psx_cpu_ctx* ctx, uint32_t mask);
