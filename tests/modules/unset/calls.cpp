// A routine calling two resident routines of the test table: res_test_known, which has an
// address, then res_test_unknown, which has one only in the table the second instance of
// this module is built from.
#include "guest/resident.h"
#include "psx_routine.h"

using namespace psx;

PSX_ROUTINE(80120000)
  BLOCK(0x80120000, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(res_test_known, r.nop());
  BLOCK(0x80120010, 2)
    JAL(res_test_unknown, r.nop());
  BLOCK(0x80120018, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
