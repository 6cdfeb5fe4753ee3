// The formatted-output engine's precision digits (guest 0x801188F0..0x8011894B) as four
// routines, one for each pc at which the host may enter this stretch of region_main's
// engine: the digit test (0x801188F0, runs on into 0x8011892C), the accumulation
// (0x8011892C: the next digit at 0x801188F0, else on into 0x80118934), the take
// (0x80118934: s7 back by one, s4 = s0, on into 0x8011893C) and the check (0x8011893C:
// a negative precision is none), which jumps back to the engine's dispatch 0x80118850.
// The blocks are the engine's own (shared/fmt_precision_digits.h).
#include "psx_routine.h"
#include "shared/fmt_precision_digits.h"

using namespace psx;

PSX_DECLARE(8011892C)
PSX_DECLARE(80118934)
PSX_DECLARE(8011893C)

PSX_ROUTINE(801188F0)
  FMT_PRECISION_DIGIT
    FALLTHROUGH(8011892C);
PSX_END

PSX_ROUTINE(8011892C)
  FMT_PRECISION_ADD
    FALLTHROUGH(80118934);
PSX_END

PSX_ROUTINE(80118934)
  FMT_PRECISION_TAKE
    FALLTHROUGH(8011893C);
PSX_END

PSX_ROUTINE(8011893C)
  FMT_PRECISION_CHECK
PSX_END
