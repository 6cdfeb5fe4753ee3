// The tick's clean-up (0x80125F68), run once before the tracks' events; no arguments, no
// frame, no calls.
//
// Tracks 0..23: an effect track that has ended (ended 1, fx_active 1) and that no voice names
// as its owner (snd_voice_rec.track, whatever the voice's state) is freed: delta, fx_active,
// one_shot, ended, vol_factor_r, vol_factor_l, pitch_dirty, vol_dirty and bank := 0 in this
// order, then snd_state_rec.fx_staged (the sequencer's se_pending) := 0.
// Voices 0..23: a voice whose envelope level (its register +12 at gv_spu_regs + 16 v, low 15
// bits) is below 16 and that was released is freed: an extended note's voice lowers
// snd_state_rec.alloc_count (ext_count) unless it is 0; every age above its own and not 0xFFFF
// drops by one (the ages as they stand while the walk runs); its 51 halfwords are cleared,
// then track, tone, program, bank and age := 0xFFFF and base_key := 120; voices_on
// (voices_used) drops by one unless it is 0.
#include "psx_routine.h"
#include "guest/region/sound.h"

using namespace psx;
using namespace region;

namespace {
namespace T = snd_track_rec;
namespace V = snd_voice_rec;
constexpr uint32_t state = gv_snd_state;
constexpr uint32_t level_floor = 16, none = 0xFFFF;
constexpr int16_t env_level = spu_reg::v_env_level;
}  // namespace

PSX_ROUTINE(80125F68)
  BLOCK(0x80125F68, 4)                                // the ended effect tracks
    r.move(a0, zero);
    r.lui(a1, hi(gv_snd_tracks));
    r.addiu(a1, a1, lo(gv_snd_tracks));
    r.li(t0, 1);
  BLOCK(0x80125F78, 4)
    r.lbu(v0, T::ended, a1);
    r.nop();
    BNE(v0, t0, 0x80125FE8, r.nop());
  BLOCK(0x80125F88, 4)
    r.lbu(v0, T::fx_active, a1);
    r.nop();
    BNE(v0, t0, 0x80125FE8, r.move(a2, zero));
  BLOCK(0x80125F98, 2)
    r.lui(a3, hi(gv_snd_voices));
    r.addiu(a3, a3, lo(gv_snd_voices));
  BLOCK(0x80125FA0, 4)                                // a voice still names the track?
    r.lhu(v0, V::track, a3);
    r.nop();
    BEQ(v0, a0, 0x80125FE8, r.addiu(a2, a2, 1));
  BLOCK(0x80125FB0, 3)
    r.slti(v0, a2, snd_voice_count);
    BNE(v0, zero, 0x80125FA0, r.addiu(a3, a3, V::size));
  BLOCK(0x80125FBC, 11)                               // none: the track is free
    r.sw(zero, T::delta, a1);
    r.sb(zero, T::fx_active, a1);
    r.sb(zero, T::one_shot, a1);
    r.sb(zero, T::ended, a1);
    r.sh(zero, T::vol_factor_r, a1);
    r.sh(zero, T::vol_factor_l, a1);
    r.sb(zero, T::pitch_dirty, a1);
    r.sb(zero, T::vol_dirty, a1);
    r.sb(zero, T::bank, a1);
    r.lui(v0, hi(state));
    r.sb(zero, lo(state + snd_state_rec::fx_staged), v0);
  BLOCK(0x80125FE8, 4)
    r.addiu(a0, a0, 1);
    r.slti(v0, a0, snd_track_count);
    BNE(v0, zero, 0x80125F78, r.addiu(a1, a1, T::size));
  BLOCK(0x80125FF8, 5)                                // the voices whose envelope died away
    r.move(a0, zero);
    r.lui(a1, hi(gv_snd_voices));
    r.addiu(a1, a1, lo(gv_snd_voices));
    r.lui(t1, hi(gv_spu_regs));
    r.lui(t2, hi(state));
  BLOCK(0x8012600C, 9)
    r.lw(v0, lo(gv_spu_regs), t1);
    r.sll(v1, a0, 4);
    r.addu(v0, v0, v1);
    r.lhu(v0, env_level, v0);
    r.nop();
    r.andi(v0, v0, 0x7FFF);
    r.sltiu(v0, v0, level_floor);
    BEQ(v0, zero, 0x801260F0, r.nop());
  BLOCK(0x80126030, 4)
    r.lhu(v0, V::released, a1);
    r.nop();
    BNE(v0, t0, 0x801260F0, r.nop());
  BLOCK(0x80126040, 4)
    r.lhu(v0, V::bank_chan, a1);
    r.nop();
    BEQ(v0, zero, 0x80126064, r.nop());
  BLOCK(0x80126050, 4)                                // an extended note's voice
    r.lbu(v0, lo(state + snd_state_rec::alloc_count), t2);
    r.nop();
    BEQ(v0, zero, 0x80126064, r.addiu(v0, v0, -1));
  BLOCK(0x80126060, 1)
    r.sb(v0, lo(state + snd_state_rec::alloc_count), t2);
  BLOCK(0x80126064, 4)                                // the ages above its own close the gap
    r.move(a2, zero);
    r.lui(a3, hi(gv_snd_voices));
    r.addiu(a3, a3, lo(gv_snd_voices));
    r.li(t3, none);
  BLOCK(0x80126074, 6)
    r.lhu(v0, V::age, a1);
    r.lhu(v1, V::age, a3);
    r.nop();
    r.sltu(v0, v0, v1);
    BEQ(v0, zero, 0x80126098, r.nop());
  BLOCK(0x8012608C, 2)
    BEQ(v1, t3, 0x80126098, r.addiu(v1, v1, -1));
  BLOCK(0x80126094, 1)
    r.sh(v1, V::age, a3);
  BLOCK(0x80126098, 4)
    r.addiu(a2, a2, 1);
    r.slti(v0, a2, snd_voice_count);
    BNE(v0, zero, 0x80126074, r.addiu(a3, a3, V::size));
  BLOCK(0x801260A8, 2)                                // its record cleared
    r.move(v0, a1);
    r.addiu(v1, a1, V::size);
  BLOCK(0x801260B0, 3)
    r.addiu(v0, v0, 2);
    BNE(v0, v1, 0x801260B0, r.sh(zero, -2, v0));
  BLOCK(0x801260BC, 12)                               // ... and marked free
    r.li(v0, none);
    r.sh(v0, V::track, a1);
    r.sh(v0, V::tone, a1);
    r.sh(v0, V::program, a1);
    r.sh(v0, V::bank, a1);
    r.sh(v0, V::age, a1);
    r.li(v0, V::base_key_none);
    r.sh(v0, V::base_key, a1);
    r.lbu(v0, lo(state + snd_state_rec::voices_on), t2);
    r.nop();
    BEQ(v0, zero, 0x801260F0, r.addiu(v0, v0, -1));
  BLOCK(0x801260EC, 1)
    r.sb(v0, lo(state + snd_state_rec::voices_on), t2);
  BLOCK(0x801260F0, 4)
    r.addiu(a0, a0, 1);
    r.slti(v0, a0, snd_voice_count);
    BNE(v0, zero, 0x8012600C, r.addiu(a1, a1, V::size));
  BLOCK(0x80126100, 2)
    JR(ra, r.nop());
PSX_END
