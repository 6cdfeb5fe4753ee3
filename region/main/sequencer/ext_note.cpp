// The extended note (event 0xAn: key, velocity, tag; 4 bytes):
//
//   0x80121B20  a0 = track (low byte). Velocity 0 releases the key's notes of that tag
//               (0x80123C14, which moves read_pos itself). Otherwise the key's own tone
//               k = key - first_key of the event's program sounds, whatever the program's
//               mode: the channel's bend is reset to 64, the tone's bytes 0 and 1 (group and
//               priority) choose the voice (0x801237A0; none: the event is dropped with
//               keys_flag 0), and the voice is set up as an extended note (bank_chan 1, mode
//               4, the tag, the effect's program and tone) with the tone's own pan, full
//               vibrato depth when the tone has vibrato, its pitch (0x80124084) and volumes
//               (0x801241A4) scaled by the track's effect factors when fx_params is set
//               (else by 0x1000, through 0x80126CC4), both sides the larger under mono, its
//               sample start and envelope, its key-on request (0x80123F24), its reverb bit
//               (fx_reverb or tone flag 0x80) and, for a noise tone (flag 0x02), its noise bit
//               (0x80123F80) with the tone's root key as the noise clock in the control
//               register (bits 8..13). Then read_pos moves past the event.
//
// A key below the program's first key is skipped (read_pos + 4); so is, unlike the guest
// code, a key beyond the program's last tone (k above mode & 0x7F) and an event whose
// program is missing from its table (region_seq's program check): the tone read would lie
// outside the program's records.
//
// Frame 72: the fifth argument of the pitch call at sp+16, k at sp+24 (halfword); s0..s7 at
// sp+32..60, fp +64, ra +68. s0 the track record, s1 the voice record, s2 the voice, s3 k,
// s4 the right volume, s5 the key, s6 the tone record, s7 the left volume, fp the track.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "region/main/sound/track_record.h"
#include "region/main/sequencer/note_setup.h"
#include "region/main/sequencer/program_check.h"

using namespace psx;
using namespace region;
using namespace region_sound;
using namespace region_seq;

namespace {
namespace tr = snd_track_rec;
namespace vr = snd_voice_rec;
namespace st = snd_state_rec;
namespace ch = snd_seq_chan_rec;
constexpr uint32_t work_chan = gv_snd_state + st::work_chan;   // the event's channel record
constexpr int16_t event_length = 4, own_pan = 4, extended_mode = 4, full_depth = 127, centre_bend = 64;
constexpr uint32_t unscaled = 0x1000, noise_clock_keep = 0xC0FF;

// The key's tone lies beyond the program's last tone (mode & 0x7F): k in s3.
PSX_INLINE bool beyond_last_tone(Cpu& r) {
    r.hand_over();
    psx_flush_cycles();
    return r.sget(s3) > static_cast<int32_t>(r.ctx->read8(r.ctx->read32(gv_seq_prog) + prog_mode) & 0x7F);
}
}  // namespace

PSX_ROUTINE(80121B20)
  BLOCK(0x80121B20, 22)
    r.addiu(sp, sp, -72);
    r.save(32, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    r.andi(fp, a0, 0xFF);
    track_offset(r, v0, fp);
    track_at_offset(r, s0, v0);
    r.lbu(v0, tr::data2, s0);
    r.nop();
    BNE(v0, zero, 0x80121B88, r.nop());
  BLOCK(0x80121B78, 2)                                      // velocity 0: the extended release
    JAL(rg_seq_ext_release, r.move(a0, fp));
  BLOCK(0x80121B80, 2)
    J(0x80122130, r.nop());
  BLOCK(0x80121B88, 10)                                          // k = key - first key
    if (event_program_missing(r, r.get(fp))) GOTO_BLOCK(0x80121BB0);
    load_ptr(r, v0, gv_seq_prog);
    r.lbu(s5, tr::data1, s0);
    r.lbu(v1, prog_first_key, v0);
    r.nop();
    r.subu(s3, s5, v1);
    r.sll(s3, s3, 16);
    r.sra(s3, s3, 16);
    BGEZ(s3, 0x80121BC4, r.sh(s3, 24, sp));
  BLOCK(0x80121BB0, 5)                                         // below the first key: skipped
    r.lw(v0, tr::read_pos, s0);
    r.nop();
    r.addiu(v0, v0, event_length);
    J(0x80122130, r.sw(v0, tr::read_pos, s0));
  BLOCK(0x80121BC4, 12)                                         // gv_seq_tone -> tone k; bend 64
    if (beyond_last_tone(r)) GOTO_BLOCK(0x80121BB0);
    r.lui(v1, hi(gv_seq_tone));
    r.lw(v0, lo(gv_seq_tone), v1);
    r.sll(a0, s3, 4);
    r.addu(s6, v0, a0);
    r.sw(s6, lo(gv_seq_tone), v1);
    load_ptr(r, v0, work_chan);
    r.li(v1, centre_bend);
    r.sb(v1, ch::bend, v0);
    r.lbu(a0, tone_key_low, s6);                       // group
    JAL(rg_seq_voice_alloc, r.lbu(a1, tone_key_high, s6));   // priority
  BLOCK(0x80121BF4, 4)
    r.andi(s2, v0, 0xFF);
    r.li(v1, 255);
    BNE(s2, v1, 0x80121C20, r.nop());
  BLOCK(0x80121C04, 7)                                     // no voice: dropped, no key merge
    r.lw(v0, tr::read_pos, s0);
    r.nop();
    r.addiu(v0, v0, event_length);
    r.sw(v0, tr::read_pos, s0);
    r.lui(at, hi(gv_snd_state + st::keys_flag));
    J(0x80122130, r.sb(zero, lo(gv_snd_state + st::keys_flag), at));
  BLOCK(0x80121C20, 13)
    voice_offset(r, v0, s2, v1);
    r.lui(s1, hi(gv_snd_voices));
    r.addiu(s1, s1, lo(gv_snd_voices));
    r.addu(s1, v0, s1);
    r.lbu(v0, tone_flags, s6);
    r.nop();
    r.andi(v0, v0, tone_until_key_off);
    BNE(v0, zero, 0x80121C64, r.nop());
  BLOCK(0x80121C54, 4)
    r.li(v0, 1);
    r.sh(v0, vr::released, s1);
    J(0x80121C70, r.sh(zero, vr::hold, s1));
  BLOCK(0x80121C64, 3)
    r.li(v0, 1);
    r.sh(zero, vr::released, s1);
    r.sh(v0, vr::hold, s1);
  BLOCK(0x80121C70, 60)
    r.li(v0, 1);
    r.sh(v0, vr::state, s1);
    r.sh(s5, vr::key, s1);
    r.lbu(v0, tr::status, s0);
    r.nop();
    r.andi(v0, v0, 0x0F);
    r.sh(v0, vr::channel, s1);
    r.sh(fp, vr::track, s1);
    r.lui(v0, hi(gv_snd_state + st::voices_on));
    copy_byte(r, lo(gv_snd_state + st::voices_on), v0, vr::age);
    r.sh(s3, vr::tone_index, s1);
    r.sh(zero, vr::vib_phase, s1);
    r.sh(zero, vr::held, s1);
    r.li(v0, 1);
    r.sh(v0, vr::bank_chan, s1);
    r.li(v0, extended_mode);
    r.sh(v0, vr::mode, s1);
    copy_byte(r, tone_key_high, s6, vr::priority);
    copy_byte(r, tone_key_low, s6, vr::group);
    copy_byte(r, tr::bank, s0, vr::bank);
    copy_byte(r, tr::fx_program, s0, vr::program);
    copy_byte(r, tr::fx_tone, s0, vr::tone);
    store_volume_factors(r);
    copy_byte(r, tone_volume, s6, vr::tone_vol);
    r.li(a0, own_pan);
    JAL(rg_seq_tone_pan, r.move(a1, zero));
  BLOCK(0x80121D60, 10)
    store_pan_side(r, 0, vr::pan_l);
    r.li(a0, own_pan);
    JAL(rg_seq_tone_pan, r.move(a1, zero));
  BLOCK(0x80121D88, 47)
    store_pan_side(r, 1, vr::pan_r);
    store_channel_fields(r);
    store_range_rate_tag(r);
    copy_byte(r, tone_root_key, s6, vr::root_key);
    r.sh(zero, vr::slide_on, s1);
    copy_byte(r, tone_vol_mode, s6, vr::vol_mode);
    copy_byte(r, tone_pan, s6, vr::pan);
    r.li(v0, vr::base_key_none);
    r.sh(v0, vr::base_key, s1);
    r.sh(zero, vr::slide_left, s1);
    r.lui(a0, hi(gv_snd_state + st::voices_on));       // one age more, up to 24
    r.lbu(v0, lo(gv_snd_state + st::voices_on), a0);
    r.nop();
    r.sltiu(v1, v0, snd_voice_count);
    BEQ(v1, zero, 0x80121E48, r.addiu(v0, v0, 1));
  BLOCK(0x80121E44, 1)
    r.sb(v0, lo(gv_snd_state + st::voices_on), a0);
  BLOCK(0x80121E48, 5)
    r.lbu(v0, tone_flags, s6);
    r.nop();
    r.andi(v0, v0, tone_vibrato);
    BEQ(v0, zero, 0x80121EA0, r.nop());
  BLOCK(0x80121E5C, 5)
    PROG_OR_TONE_BYTE(0x80121E70, tone_prog_wave, prog_vib_wave, tone_vib_wave)
  BLOCK(0x80121E88, 6)                                     // full depth
    r.sh(v0, vr::vib_wave, s1);
    r.li(v0, 1);
    r.sh(v0, vr::mod_on, s1);
    r.li(v0, full_depth);
    J(0x80121EA4, r.sh(v0, vr::mod_depth, s1));
  BLOCK(0x80121EA0, 1)
    r.sh(zero, vr::mod_on, s1);
  BLOCK(0x80121EA4, 3)
    r.li(a0, own_pan);
    JAL(rg_seq_tone_pan, r.move(a1, zero));
  BLOCK(0x80121EB0, 4)
    r.andi(a1, v0, 0xFF);
    r.move(a0, fp);
    JAL(rg_seq_note_volume, r.move(a2, zero));
  BLOCK(0x80121EC0, 4)
    r.move(s7, v0);
    r.li(a0, own_pan);
    JAL(rg_seq_tone_pan, r.move(a1, zero));
  BLOCK(0x80121ED0, 4)
    r.andi(a1, v0, 0xFF);
    r.move(a0, fp);
    JAL(rg_seq_note_volume, r.li(a2, 1));
  BLOCK(0x80121EE0, 6)                                   // the pitch: the program's range or the tone's
    r.move(s4, v0);
    PROG_OR_TONE_BYTE(0x80121EF8, tone_prog_bend, prog_bend_range, tone_bend_range)
  BLOCK(0x80121F10, 9)
    r.sw(v0, 16, sp);
    r.lbu(a0, tone_root_key, s6);
    r.move(a1, s5);
    r.lb(a2, tone_fine_tune, s6);
    load_ptr(r, a3, work_chan);
    r.nop();
    JAL(rg_seq_key_pitch, r.lbu(a3, ch::bend, a3));
  BLOCK(0x80121F34, 8)                                   // the effect's factors, or none
    load_ptr(r, v1, gv_spu_regs);
    r.sll(a0, s2, 4);
    r.addu(v1, v1, a0);
    r.lbu(a0, tr::fx_params, s0);
    r.nop();
    BEQ(a0, zero, 0x80121F9C, r.nop());
  BLOCK(0x80121F54, 10)
    r.andi(v0, v0, 0xFFFF);
    r.lhu(a0, tr::pitch_factor, s0);
    r.nop();
    r.mult(a0, v0);
    r.mflo(v0);
    r.srl(v0, v0, 12);
    r.sh(v0, spu_reg::v_rate, v1);
    r.lhu(a1, tr::vol_factor_l, s0);
    JAL(rg_snd_apply_factor, r.andi(a0, s7, 0xFFFF));
  BLOCK(0x80121F7C, 4)
    r.move(s7, v0);
    r.lhu(a1, tr::vol_factor_r, s0);
    JAL(rg_snd_apply_factor, r.andi(a0, s4, 0xFFFF));
  BLOCK(0x80121F8C, 4)
    r.move(s4, v0);
    r.li(v0, 1);
    J(0x80121FC4, r.sh(v0, vr::scaled, s1));
  BLOCK(0x80121F9C, 4)
    r.sh(v0, spu_reg::v_rate, v1);
    r.li(a1, unscaled);
    JAL(rg_snd_apply_factor, r.andi(a0, s7, 0xFFFF));
  BLOCK(0x80121FAC, 4)
    r.move(s7, v0);
    r.li(a1, unscaled);
    JAL(rg_snd_apply_factor, r.andi(a0, s4, 0xFFFF));
  BLOCK(0x80121FBC, 2)
    r.move(s4, v0);
    r.sh(zero, vr::scaled, s1);
  BLOCK(0x80121FC4, 5)                                    // mono: both sides the larger
    r.lui(v1, hi(gv_snd_state + st::mono));
    r.lhu(v1, lo(gv_snd_state + st::mono), v1);
    r.nop();
    BEQ(v1, zero, 0x80121FF4, r.nop());
  BLOCK(0x80121FD8, 5)
    r.sll(a0, s7, 16);
    r.sra(a0, a0, 16);
    r.sll(a1, s4, 16);
    JAL(rg_snd_mono_level, r.sra(a1, a1, 16));
  BLOCK(0x80121FEC, 2)
    r.move(s7, v0);
    r.move(s4, v0);
  BLOCK(0x80121FF4, 23)                                         // volumes, sample start, envelope
    write_voice_regs(r, s7, s4);
    r.move(a0, fp);
    JAL(rg_seq_key_on_mark, r.move(a1, s2));
  BLOCK(0x80122050, 5)                                        // reverb: the effect's or the tone's
    voice_mask_half(r, 0x8012206C);
  BLOCK(0x80122064, 2)
    r.addiu(a1, s2, -16);
    r.addiu(a2, a2, 2);
  BLOCK(0x8012206C, 8)
    r.li(v1, 1);
    r.sllv(v1, v1, a1);
    r.nor(t0, zero, v1);
    r.lhu(a3, st::reverb_mask, a2);
    r.lbu(v0, tr::fx_reverb, s0);
    r.nop();
    BNE(v0, zero, 0x801220A0, r.nop());
  BLOCK(0x8012208C, 5)
    r.lbu(v0, tone_flags, s6);
    r.nop();
    r.andi(v0, v0, tone_reverb);
    BEQ(v0, zero, 0x801220A8, r.nop());
  BLOCK(0x801220A0, 2)
    J(0x801220AC, r.or_(a3, a3, v1));
  BLOCK(0x801220A8, 1)
    r.and_(a3, a3, t0);
  BLOCK(0x801220AC, 6)
    r.sh(a3, st::reverb_mask, a2);
    r.lbu(v0, tone_flags, s6);
    r.nop();
    r.andi(v0, v0, tone_noise);
    BEQ(v0, zero, 0x801220F4, r.nop());
  BLOCK(0x801220C4, 3)                                        // a noise tone: its bit and its clock
    r.move(a0, fp);
    JAL(rg_seq_noise_mark, r.move(a1, s2));
  BLOCK(0x801220D0, 9)
    load_ptr(r, v1, gv_spu_regs);
    r.lbu(a0, tone_root_key, s6);
    r.lhu(v0, spu_reg::control, v1);
    r.sll(a0, a0, 8);
    r.andi(v0, v0, noise_clock_keep);
    r.or_(v0, v0, a0);
    J(0x80122104, r.sh(v0, spu_reg::control, v1));
  BLOCK(0x801220F4, 4)
    r.lhu(a3, st::noise_mask, a2);
    r.nop();
    r.and_(a3, a3, t0);
    r.sh(a3, st::noise_mask, a2);
  BLOCK(0x80122104, 11)                                    // gv_seq_tone back at tone 0
    tone_back(r, 24);
    r.lw(v0, tr::read_pos, s0);
    r.nop();
    r.addiu(v0, v0, event_length);
    r.sw(v0, tr::read_pos, s0);
  BLOCK(0x80122130, 12)
    r.restore(32, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    JR(ra, r.addiu(sp, sp, 72));
PSX_END
