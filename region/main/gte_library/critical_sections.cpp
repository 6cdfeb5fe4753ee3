// Entering and leaving a critical section (guest 0x8011D3E4, 0x8011D3F4): the system call
// with a0 = 1 turns interrupts off, with a0 = 2 on again. Leaf routines; v0 is what the
// system call leaves.
#include "psx_routine.h"

using namespace psx;

PSX_ROUTINE(8011D3E4)
  BLOCK(0x8011D3E4, 4)
    r.addiu(a0, zero, 1);
    r.syscall();
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8011D3F4)
  BLOCK(0x8011D3F4, 4)
    r.addiu(a0, zero, 2);
    r.syscall();
    JR(ra, r.nop());
PSX_END
