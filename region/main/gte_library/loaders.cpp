// The GTE register loaders (guest 0x8011CAE4 .. 0x8011CB63): one block each, ending in the
// return with an empty delay slot. The rotation of a matrix_rec goes in as its five words
// (RT33 keeps the low half of the fifth), the translation as its three words; the screen
// offset as 16.16 values (a0 and a1 keep the shifted offsets); H as the whole argument word.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/region/gte.h"
#include "region/main/gte_library/gte_steps.h"

using namespace psx;
using namespace region;
using namespace region_gte;

PSX_ROUTINE(8011CAE4)
  BLOCK(0x8011CAE4, 12)
    load_rotation(r);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8011CB14)
  BLOCK(0x8011CB14, 8)
    r.lw(t0, matrix_rec::t + 0, a0);
    r.lw(t1, matrix_rec::t + 4, a0);
    r.lw(t2, matrix_rec::t + 8, a0);
    r.ctc2(t0, gte_trx);
    r.ctc2(t1, gte_try);
    r.ctc2(t2, gte_trz);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8011CB34)
  BLOCK(0x8011CB34, 6)
    r.sll(a0, a0, 16);
    r.sll(a1, a1, 16);
    r.ctc2(a0, gte_ofx);
    r.ctc2(a1, gte_ofy);
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8011CB54)
  BLOCK(0x8011CB54, 3)
    r.ctc2(a0, gte_h);
    JR(ra, r.nop());
PSX_END
