// The front end's vertical-blank callback (guest 0x80136D58), installed by the root for as
// long as the front end runs: the three resident per-frame services, then the worker
// hand-back (0x80141B34), which makes the return from this interrupt resume the front
// end's own thread while a card worker runs. No arguments are set; the callees get
// whatever the interrupted code left in a0-a3. Frame: 24 bytes, ra at sp+16.
#include "psx_routine.h"
#include "guest/frontend/worker.h"
#include "guest/resident.h"

using namespace psx;

PSX_ROUTINE(80136D58, 80136D68, 80136D70, 80136D78, 80136D80)
  BLOCK(0x80136D58, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(res_vsync_task_c, r.nop());
  BLOCK(0x80136D68, 2)
    JAL(res_vsync_task_a, r.nop());
  BLOCK(0x80136D70, 2)
    JAL(res_vsync_task_b, r.nop());
  BLOCK(0x80136D78, 2)
    JAL(fe_worker_hand_back, r.nop());
  BLOCK(0x80136D80, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
