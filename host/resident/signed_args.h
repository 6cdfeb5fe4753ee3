// The check of the signed argument words handed to the resident routines' stand-ins.
#pragma once

#include <cstdint>

namespace psxhost {

class Host;

// Run by the host at the dispatch of every stand-in, before it runs, with the registers of
// the call: a host fault for each argument word that the resident routine at `pc` takes as an
// s16 (s8) and that is not the sign extension of its low half (low byte), naming the routine,
// the argument (a0-a3, sp+16...), the word and the return address - a caller that lost the
// sign extension (an lhu for an lh, a missing sra) fails every test that hands it a negative
// value. A caller whose own code hands the word whole on purpose is exempt at its call. The
// routines, their arguments and the exempt calls are the tables of signed_args.cpp.
void check_signed_args(Host& h, uint32_t pc);

}  // namespace psxhost
