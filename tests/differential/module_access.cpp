// Test-only exports of the two differential builds: the identity, and the module's own
// cycle counter, which the test host reads at every host call and sets near its limit.
#include "psx_bridge.h"

extern "C" {
uint64_t overlay_pair_id(void) { return 0; }
PSX_EXPORT uint32_t* psx_test_pending_cycles(void) { return &s_pending_cycles; }
}
