// The master-volume fade starts. Each checks its arguments (signed 16 bits) and the other
// fade's flag, then sets its flag, the length and its levels in one block; the per-tick fade
// step runs the ramp. v0 = 0 started, -1 refused (nothing changed).
//
//   0x801282E0  fade-in: a0 = length (< 256), a1 = target (< 128); refused while a fade-out
//               runs. Silences the master volume (0x80127ED4 with 0, 0) before the flag is
//               set. Frame of 32 bytes: s0 at sp+16 (gv_snd_state), s1 at sp+20 (length),
//               s2 at sp+24 (target), ra at sp+28.
//   0x80128380  fade-out: a0 = length (< 256); refused while a fade-in runs. The start levels
//               are the chip's current main volume registers >> 8. A leaf; a1 is scratch.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "guest/region/sound_services.h"

using namespace psx;
using namespace region;

namespace {
constexpr uint32_t st = gv_snd_state;
}  // namespace

PSX_ROUTINE(801282E0)
  BLOCK(0x801282E0, 14)
    r.addiu(sp, sp, -32);
    r.save(16, s0, s1, s2, ra);
    r.move(s1, a0);
    r.move(s2, a1);
    r.lui(s0, hi(st));
    r.addiu(s0, s0, lo(st));
    r.sll(v0, a0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, snd_fade_len_limit);
    BEQ(v0, zero, 0x8012835C, r.nop());                 // length of 256 or more
  BLOCK(0x80128318, 5)
    r.sll(v0, s2, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, snd_fade_level_limit);
    BEQ(v0, zero, 0x8012835C, r.nop());                 // target of 128 or more
  BLOCK(0x8012832C, 4)
    r.lbu(v0, snd_state_rec::fade_out, s0);
    r.nop();
    BNE(v0, zero, 0x8012835C, r.move(a0, zero));        // a fade-out runs
  BLOCK(0x8012833C, 2)
    JAL(rg_snd_master_volume, r.move(a1, zero));        // silence first
  BLOCK(0x80128344, 6)
    r.li(v0, 1);
    r.sb(v0, snd_state_rec::fade_in, s0);
    r.sh(s1, snd_state_rec::fade_len, s0);
    r.move(v1, zero);
    J(0x80128360, r.sh(s2, snd_state_rec::fade_in_level, s0));
  BLOCK(0x8012835C, 1)                                  // refused
    r.li(v1, -1);
  BLOCK(0x80128360, 8)
    r.sll(v0, v1, 16);
    r.sra(v0, v0, 16);
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

PSX_ROUTINE(80128380)
  BLOCK(0x80128380, 5)
    r.sll(v0, a0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, snd_fade_len_limit);
    BEQ(v0, zero, 0x801283E0, r.lui(a1, hi(st)));       // length of 256 or more
  BLOCK(0x80128394, 5)
    r.addiu(a1, a1, lo(st));
    r.lbu(v0, snd_state_rec::fade_in, a1);
    r.nop();
    BNE(v0, zero, 0x801283E0, r.lui(v0, hi(gv_spu_regs)));   // a fade-in runs
  BLOCK(0x801283A8, 14)
    r.lw(v0, lo(gv_spu_regs), v0);
    r.li(v1, 1);
    r.sb(v1, snd_state_rec::fade_out, a1);
    r.sh(a0, snd_state_rec::fade_len, a1);
    r.lhu(v1, spu_reg::cur_main_vol_l, v0);             // start levels: the chip's current ones
    r.nop();
    r.srl(v1, v1, 8);
    r.sh(v1, snd_state_rec::fade_out_l, a1);
    r.lhu(v1, spu_reg::cur_main_vol_r, v0);
    r.nop();
    r.srl(v1, v1, 8);
    r.sh(v1, snd_state_rec::fade_out_r, a1);
    J(0x801283E4, r.move(v1, zero));
  BLOCK(0x801283E0, 1)                                  // refused
    r.li(v1, -1);
  BLOCK(0x801283E4, 2)
    JR(ra, r.move(v0, v1));
PSX_END
