// The sound-effect set-up: an effect is a short event sequence of a registered bank, played on
// the first free track record. a0 = bank id, a1 = program, a2 = tone (low bytes).
//
//   0x8012431C  lookup, no frame, no calls: with H the header of bank slot a0, first
//               snd_state_rec.bank_hdr and gv_snd_cur_bank := H and gv_snd_se_table := S (H + its
//               effect index offset, +28), whatever follows; then the sound is refused when the
//               bank has no effect block (+32 = 0xFFFFFFFF), the id has bit 7 set, the voice limit
//               is 0, the slot is not registered, the program lies above S's highest, its entry
//               is 0xFFFF or the tone lies above its tone list's highest: every refusal branches
//               to 0x80124428 with ra unchanged. On success gv_seq_prog_table := H + the block
//               offset and gv_snd_vel_table := H + the velocity table offset, and v0 = S + the
//               tone's offset in the tone list at S + (entry & 0xFFFE).
//   0x80124428  the refusals' exit: v0 = 0 to the lookup's caller.
//   0x80124430  set-up: the lookup (resumes at 0x80124480); 0 gives v0 = -1. Else the first
//               track whose in_use and fx_active are both 0 is claimed (none free: -1): in order
//               fx_active and one_shot := 1, playing, delta and ended := 0, seq_data := the data,
//               read_pos := 0, bank, fx_program, fx_tone; a forced reverb (snd_state_rec.fx_reverb)
//               goes to the track's fx_reverb and is cleared; repeat_mark, repeat_count, repeat_on,
//               vol_factor_r, vol_factor_l and fx_params := 0; staged factors (fx_staged) are taken
//               over (fx_params 1, the volumes and the pitch factor) and cleared. v0 = the track,
//               sign-extended from 16 bits. Frame 48: s0 (the track index), s1 (the mask
//               0x00FF00FF), s2 (the record), s3..s5 (bank, program, tone) at sp+16.., ra at
//               sp+40.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "guest/region/sound_files.h"

using namespace psx;
using namespace region;

namespace {
namespace T = snd_track_rec;
namespace S = snd_state_rec;
constexpr uint32_t state = gv_snd_state;
constexpr uint32_t refused = rg_seq_fx_lookup_fail;
static_assert(hi(gv_snd_cur_bank) == hi(gv_snd_se_table) && hi(gv_seq_prog_table) == hi(gv_snd_vel_table));
constexpr uint32_t bank_id_flag = 0x80, entry_mask = 0xFFFE, absent = 0xFFFF;
constexpr int16_t frame = 48;
}  // namespace

// ---- the lookup ----
PSX_ROUTINE(8012431C)
  BLOCK(0x8012431C, 21)
    r.andi(a0, a0, 0xFF);
    r.andi(a1, a1, 0xFF);
    r.andi(a2, a2, 0xFF);
    r.sll(v0, a0, 1);
    r.addu(v0, v0, a0);
    r.sll(v0, v0, 2);
    r.lui(v1, hi(gv_snd_banks));
    r.addiu(v1, v1, lo(gv_snd_banks));
    r.addu(t0, v0, v1);                               // the slot
    r.lw(t1, snd_bank_slot_rec::hdr, t0);             // H
    r.lui(v0, hi(state));
    r.sw(t1, lo(state + S::bank_hdr), v0);
    r.lui(v1, hi(gv_snd_cur_bank));
    r.sw(t1, lo(gv_snd_cur_bank), v1);
    r.lw(v0, snd_bank_hdr::effect_index, t1);
    r.lw(a3, snd_bank_hdr::chan_table, t1);           // X: the effect block
    r.addu(v0, t1, v0);                               // S
    r.sw(v0, lo(gv_snd_se_table), v1);
    r.li(v0, -1);
    BEQ(a3, v0, refused, r.andi(v0, a0, bank_id_flag));
  BLOCK(0x80124370, 2)
    BNE(v0, zero, refused, r.nop());
  BLOCK(0x80124378, 5)
    r.lui(v0, hi(state));
    r.lbu(v0, lo(state + S::voice_limit), v0);
    r.nop();
    BEQ(v0, zero, refused, r.nop());
  BLOCK(0x8012438C, 4)
    r.lw(v1, snd_bank_slot_rec::in_use, t0);
    r.li(v0, 1);
    BNE(v1, v0, refused, r.nop());
  BLOCK(0x8012439C, 8)                                // the program
    r.lui(v1, hi(gv_snd_se_table));
    r.lw(v1, lo(gv_snd_se_table), v1);
    r.nop();
    r.lhu(v0, 0, v1);
    r.nop();
    r.sltu(v0, v0, a1);
    BNE(v0, zero, refused, r.sll(a1, a1, 1));
  BLOCK(0x801243BC, 5)
    r.addu(v0, v1, a1);
    r.lhu(v0, 2, v0);                                 // its entry
    r.li(a0, absent);
    BEQ(v0, a0, refused, r.andi(v0, v0, entry_mask));
  BLOCK(0x801243D0, 6)                                // the tone
    r.addu(v0, v1, v0);                               // its tone list
    r.lhu(a0, 0, v0);
    r.nop();
    r.sltu(a0, a0, a2);
    BNE(a0, zero, refused, r.sll(a2, a2, 1));
  BLOCK(0x801243E8, 14)                               // found
    r.addu(a3, t1, a3);
    r.lui(a0, hi(gv_seq_prog_table));
    r.sw(a3, lo(gv_seq_prog_table), a0);
    r.lw(a3, snd_bank_hdr::velocity_table, t1);
    r.nop();
    r.addu(a3, t1, a3);
    r.sw(a3, lo(gv_snd_vel_table), a0);
    r.lw(a3, snd_bank_hdr::effect_index, t1);         // S again
    r.nop();
    r.addu(a3, t1, a3);
    r.addu(v0, v0, a2);
    r.lhu(v0, 2, v0);                                 // the tone's event data, from S
    JR(ra, r.addu(v0, a3, v0));
PSX_END

// ---- the lookup's refusal exit ----
PSX_ROUTINE(80124428)
  BLOCK(0x80124428, 2)
    JR(ra, r.move(v0, zero));
PSX_END

// ---- the set-up ----
PSX_ROUTINE(80124430)
  BLOCK(0x80124430, 20)
    r.addiu(sp, sp, -frame);
    r.save(16, s0, s1, s2, s3, s4, s5, ra);
    r.andi(s3, a0, 0xFF);                             // bank
    r.andi(s4, a1, 0xFF);                             // program
    r.andi(s5, a2, 0xFF);                             // tone
    r.move(a0, s3);
    r.move(a1, s4);
    r.move(a2, s5);
    r.lui(s2, hi(gv_snd_tracks));
    r.addiu(s2, s2, lo(gv_snd_tracks));
    r.move(s0, zero);
    r.lui(s1, 0x00FF);
    JAL(rg_seq_fx_lookup, r.ori(s1, s1, 0x00FF));     // in_use and fx_active
  BLOCK(0x80124480, 2)
    BEQ(v0, zero, 0x801244AC, r.move(v1, v0));        // no such sound
  BLOCK(0x80124488, 5)                                // the first free track
    r.lw(v0, T::in_use, s2);
    r.nop();
    r.and_(v0, v0, s1);
    BEQ(v0, zero, 0x801244B4, r.nop());
  BLOCK(0x8012449C, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, snd_track_count);
    BNE(v0, zero, 0x80124488, r.addiu(s2, s2, T::size));
  BLOCK(0x801244AC, 2)
    J(0x8012456C, r.li(v0, -1));
  BLOCK(0x801244B4, 16)                               // claimed
    r.li(v0, 1);
    r.sb(v0, T::fx_active, s2);
    r.sb(v0, T::one_shot, s2);
    r.sb(zero, T::playing, s2);
    r.sw(zero, T::delta, s2);
    r.sb(zero, T::ended, s2);
    r.sw(v1, T::seq_data, s2);
    r.sw(zero, T::read_pos, s2);
    r.sb(s3, T::bank, s2);
    r.sb(s4, T::fx_program, s2);
    r.sb(s5, T::fx_tone, s2);
    r.lui(a0, hi(state));
    r.lbu(v0, lo(state + S::fx_reverb), a0);
    r.nop();
    BEQ(v0, zero, 0x80124500, r.nop());
  BLOCK(0x801244F4, 3)                                // the forced reverb
    r.li(v0, 1);
    r.sb(v0, T::fx_reverb, s2);
    r.sb(zero, lo(state + S::fx_reverb), a0);
  BLOCK(0x80124500, 10)
    r.sb(zero, T::repeat_mark, s2);
    r.sb(zero, T::repeat_count, s2);
    r.sb(zero, T::repeat_on, s2);
    r.sh(zero, T::vol_factor_r, s2);
    r.sh(zero, T::vol_factor_l, s2);
    r.sb(zero, T::fx_params, s2);
    r.lbu(v0, lo(state + S::fx_staged), a0);
    r.nop();
    BEQ(v0, zero, 0x80124564, r.nop());
  BLOCK(0x80124528, 15)                               // the staged factors taken over
    r.li(v0, 1);
    r.sb(v0, T::fx_params, s2);
    r.lhu(v0, lo(state + S::fx_vol_l), a0);
    r.nop();
    r.sh(v0, T::vol_factor_l, s2);
    r.lhu(v0, lo(state + S::fx_vol_r), a0);
    r.nop();
    r.sh(v0, T::vol_factor_r, s2);
    r.lhu(v0, lo(state + S::fx_pitch), a0);
    r.nop();
    r.sh(v0, T::pitch_factor, s2);
    r.sh(zero, lo(state + S::fx_pitch), a0);
    r.sh(zero, lo(state + S::fx_vol_r), a0);
    r.sh(zero, lo(state + S::fx_vol_l), a0);
    r.sb(zero, lo(state + S::fx_staged), a0);
  BLOCK(0x80124564, 2)
    r.sll(v0, s0, 16);
    r.sra(v0, v0, 16);
  BLOCK(0x8012456C, 9)
    r.restore(16, s0, s1, s2, s3, s4, s5, ra);
    JR(ra, r.addiu(sp, sp, frame));
PSX_END
