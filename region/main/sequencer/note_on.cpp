// The note-on of a music track (event 0x9n):
//
//   0x801222A0  a0 = track (low byte). Velocity 0 is a note-off (0x80123DCC, which moves
//               read_pos itself). A channel whose volume controller (snd_seq_chan_rec.volume)
//               is 0 sounds nothing. Otherwise the program's tones from tone_first to
//               tone_last (a per-key program: the one tone key - first_key; a layered
//               program, mode bit 7: tones 0..mode & 0x7F; otherwise tones 0..mode, of
//               which only the first answering one sounds, one_tone) are tried in order:
//               each tone that answers the key (0x80124024) takes a voice (0x801235BC; none:
//               the loop ends), which is set up from the track, channel, program, tone and
//               velocity, gets its pitch (0x80124084), volume (0x80124274 / 0x801241A4,
//               both sides the larger under mono, 0x80126C3C), sample start and envelope
//               registers, its key-on request (0x80123F24), its reverb bit (tone flag 0x80)
//               and a cleared noise bit; voices_on grows up to 24. Then read_pos moves past
//               the 3-byte event.
//
// An event whose program the event filter left unchecked (an effect track's) and that
// names no program of its table is consumed without sound as well (region_seq's program
// check): its tones would be read wherever the missing entry points.
//
// Frame 80: the fifth argument of the pitch call at sp+16, the track at sp+24 (byte), the
// tone index i at sp+32 (halfword); s0..s7 at sp+40..68, fp +72, ra +76. s0 the track
// record, s1 the voice record, s2 the voice, s3 i, s4 the left volume << 16, s5 the key,
// s6 the tone record, s7 the program mode, fp the track.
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
constexpr int16_t event_length = 3, per_key = 0xFF, hold_on = 127;
constexpr uint32_t work_chan = gv_snd_state + st::work_chan;   // the event's channel record
}  // namespace

PSX_ROUTINE(801222A0)
  BLOCK(0x801222A0, 24)
    r.addiu(sp, sp, -80);
    r.save(40, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    r.andi(fp, a0, 0xFF);
    r.sb(fp, 24, sp);
    track_offset(r, v0, fp);
    track_at_offset(r, s0, v0);
    r.lbu(v0, tr::data2, s0);
    r.lui(s4, hi(gv_snd_state));
    r.addiu(s4, s4, lo(gv_snd_state));
    BNE(v0, zero, 0x80122310, r.nop());
  BLOCK(0x80122300, 2)                                         // velocity 0: the note-off
    JAL(rg_seq_note_off, r.move(a0, fp));
  BLOCK(0x80122308, 2)
    J(0x801228D0, r.nop());
  BLOCK(0x80122310, 7)                                    // a silent channel sounds nothing
    if (event_program_missing(r, r.get(fp))) GOTO_BLOCK(0x801228C0);
    load_ptr(r, v0, work_chan);
    r.nop();
    r.lbu(v0, ch::volume, v0);
    r.nop();
    BEQ(v0, zero, 0x801228C0, r.nop());
  BLOCK(0x8012232C, 8)                                        // the tones to try
    load_ptr(r, v0, gv_seq_prog);
    r.lbu(s5, tr::data1, s0);
    r.lbu(s7, prog_mode, v0);
    r.nop();
    r.li(v1, per_key);
    BNE(s7, v1, 0x80122368, r.nop());
  BLOCK(0x8012234C, 7)                                      // the key's own tone
    r.lbu(v1, prog_first_key, v0);
    r.nop();
    r.subu(v1, s5, v1);
    r.andi(v1, v1, 0xFF);
    r.sb(v1, tr::tone_first, s0);
    J(0x80122390, r.sb(v1, tr::tone_last, s0));
  BLOCK(0x80122368, 3)
    r.andi(v1, s7, 0x80);
    BEQ(v1, zero, 0x80122384, r.sb(zero, tr::tone_first, s0));
  BLOCK(0x80122374, 4)                                        // every answering tone
    r.andi(v1, s7, 0x7F);
    r.sb(v1, tr::tone_last, s0);
    J(0x80122390, r.sb(zero, st::one_tone, s4));
  BLOCK(0x80122384, 3)                                       // the first answering tone
    r.sb(s7, tr::tone_last, s0);
    r.li(v1, 1);
    r.sb(v1, st::one_tone, s4);
  BLOCK(0x80122390, 3)
    r.lbu(s3, tr::tone_first, s0);
    J(0x8012239C, r.sh(s3, 32, sp));
  BLOCK(0x8012239C, 6)                                    // i up to tone_last, both included
    r.lbu(v1, tr::tone_last, s0);
    r.lh(s3, 32, sp);
    r.addiu(v1, v1, 1);
    r.slt(v0, s3, v1);
    BEQ(v0, zero, 0x801228C0, r.nop());
  BLOCK(0x801223B4, 4)
    r.move(a0, s7);
    r.move(a1, s3);
    JAL(rg_seq_tone_answers, r.move(a2, s5));
  BLOCK(0x801223C4, 3)
    r.andi(v0, v0, 0xFF);
    BEQ(v0, zero, 0x801228AC, r.nop());
  BLOCK(0x801223D0, 2)
    JAL(rg_seq_note_voice, r.nop());
  BLOCK(0x801223D8, 4)                                          // no voice: the loop ends
    r.andi(s2, v0, 0xFF);
    r.li(v1, 255);
    BEQ(s2, v1, 0x801228C0, r.nop());
  BLOCK(0x801223E8, 18)                                        // gv_seq_tone -> tone i; the record
    r.lui(v1, hi(gv_seq_tone));
    r.lw(v0, lo(gv_seq_tone), v1);
    r.sll(a0, s3, 4);
    r.addu(s6, v0, a0);
    r.sw(s6, lo(gv_seq_tone), v1);
    voice_offset(r, v0, s2, v1);
    r.lui(s1, hi(gv_snd_voices));
    r.addiu(s1, s1, lo(gv_snd_voices));
    r.addu(s1, v0, s1);
    r.lbu(v0, tone_flags, s6);
    r.nop();
    r.andi(v0, v0, tone_until_key_off);
    BNE(v0, zero, 0x80122440, r.nop());
  BLOCK(0x80122430, 4)                                   // sounds without a key-off: released
    r.li(v0, 1);
    r.sh(v0, vr::released, s1);
    J(0x8012244C, r.sh(zero, vr::hold, s1));
  BLOCK(0x80122440, 3)
    r.li(v0, 1);
    r.sh(zero, vr::released, s1);
    r.sh(v0, vr::hold, s1);
  BLOCK(0x8012244C, 58)
    r.li(v0, 1);
    r.sh(v0, vr::state, s1);
    r.lbu(s5, tr::data1, s0);
    r.nop();
    r.sh(s5, vr::key, s1);
    r.lbu(fp, 24, sp);
    r.nop();
    r.sh(fp, vr::track, s1);
    r.lbu(v0, tr::status, s0);
    r.nop();
    r.andi(v0, v0, 0x0F);
    r.sh(v0, vr::channel, s1);
    r.sh(zero, vr::vib_phase, s1);
    r.sh(zero, vr::bank_chan, s1);
    r.sh(zero, vr::mode, s1);
    r.sh(zero, vr::priority, s1);
    r.sh(zero, vr::group, s1);
    r.sh(s3, vr::tone_index, s1);
    load_ptr(r, s6, gv_seq_tone);
    r.lbu(fp, 24, sp);
    r.nop();
    r.lui(v0, hi(gv_snd_state + st::voices_on));
    copy_byte(r, lo(gv_snd_state + st::voices_on), v0, vr::age);
    copy_byte(r, tr::bank, s0, vr::bank);
    store_volume_factors(r);
    load_ptr(r, s6, gv_seq_tone);
    r.nop();
    copy_byte(r, tone_volume, s6, vr::tone_vol);
    r.move(a0, zero);
    JAL(rg_seq_tone_pan, r.move(a1, zero));
  BLOCK(0x80122534, 10)
    store_pan_side(r, 0, vr::pan_l);
    r.move(a0, zero);
    JAL(rg_seq_tone_pan, r.move(a1, zero));
  BLOCK(0x8012255C, 51)
    store_pan_side(r, 1, vr::pan_r);
    store_channel_fields(r);
    load_ptr(r, a0, work_chan);
    r.nop();
    store_range_rate_tag(r);
    r.sh(zero, vr::scaled, s1);
    r.sh(zero, vr::slide_on, s1);
    copy_byte(r, tone_root_key, s6, vr::root_key);
    copy_byte(r, tone_vol_mode, s6, vr::vol_mode);
    load_ptr(r, a0, work_chan);
    r.nop();
    r.li(v0, vr::base_key_none);
    r.sh(v0, vr::base_key, s1);
    copy_byte(r, ch::pan, a0, vr::pan);
    r.lbu(v0, ch::hold, a0);
    r.li(v1, hold_on);
    BNE(v0, v1, 0x80122630, r.nop());
  BLOCK(0x80122628, 2)                                         // begun under hold 127
    r.li(v0, 1);
    r.sh(v0, vr::held, s1);
  BLOCK(0x80122630, 5)
    r.lbu(v0, tone_flags, s6);
    r.nop();
    r.andi(v0, v0, tone_vibrato);
    BEQ(v0, zero, 0x801226B4, r.nop());
  BLOCK(0x80122644, 7)
    load_ptr(r, a0, work_chan);
    r.nop();
    r.lbu(v0, ch::modulation, a0);
    r.nop();
    BEQ(v0, zero, 0x801226B4, r.nop());
  BLOCK(0x80122660, 5)
    PROG_OR_TONE_BYTE(0x80122674, tone_prog_wave, prog_vib_wave, tone_vib_wave)
  BLOCK(0x8012268C, 10)
    r.sh(v0, vr::vib_wave, s1);
    r.li(v0, 1);
    r.sh(v0, vr::mod_on, s1);
    load_ptr(r, a0, work_chan);
    r.nop();
    r.lbu(v0, ch::modulation, a0);
    r.nop();
    J(0x801226BC, r.sh(v0, vr::mod_depth, s1));
  BLOCK(0x801226B4, 2)
    r.sh(zero, vr::mod_on, s1);
    r.sh(zero, vr::mod_depth, s1);
  BLOCK(0x801226BC, 5)                                   // the pitch: the program's range or the tone's
    PROG_OR_TONE_BYTE(0x801226D0, tone_prog_bend, prog_bend_range, tone_bend_range)
  BLOCK(0x801226E8, 15)
    r.sw(v0, 16, sp);
    r.lbu(a0, tone_root_key, s6);
    r.lbu(a1, tr::data1, s0);
    r.nop();
    r.lb(a2, tone_fine_tune, s6);
    load_ptr(r, a3, work_chan);
    r.nop();
    r.lbu(a3, ch::bend, a3);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(rg_seq_key_pitch, r.nop());
  BLOCK(0x80122724, 9)
    load_ptr(r, v1, gv_spu_regs);
    r.nop();
    r.sll(a0, s2, 4);
    r.addu(v1, v1, a0);
    r.sh(v0, spu_reg::v_rate, v1);
    r.move(a0, zero);
    JAL(rg_seq_tone_pan, r.move(a1, zero));
  BLOCK(0x80122748, 5)
    r.andi(v0, v0, 0xFF);
    r.move(a1, v0);
    r.move(a0, fp);
    JAL(rg_seq_note_volume, r.move(a2, zero));
  BLOCK(0x8012275C, 4)
    r.sll(s4, v0, 16);
    r.move(a0, zero);
    JAL(rg_seq_tone_pan, r.move(a1, zero));
  BLOCK(0x8012276C, 4)
    r.andi(a1, v0, 0xFF);
    r.move(a0, fp);
    JAL(rg_seq_note_volume, r.li(a2, 1));
  BLOCK(0x8012277C, 6)                                   // mono: both sides the larger
    r.lui(v1, hi(gv_snd_state + st::mono));
    r.lhu(v1, lo(gv_snd_state + st::mono), v1);
    r.sra(a0, s4, 16);
    r.sll(a1, v0, 16);
    BEQ(v1, zero, 0x801227A4, r.sra(a1, a1, 16));
  BLOCK(0x80122794, 2)
    JAL(rg_snd_mono_level, r.nop());
  BLOCK(0x8012279C, 2)
    r.move(a0, v0);
    r.move(a1, v0);
  BLOCK(0x801227A4, 23)                                         // volumes, sample start, envelope
    write_voice_regs(r, a0, a1);
    r.move(a0, fp);
    JAL(rg_seq_key_on_mark, r.move(a1, s2));
  BLOCK(0x80122800, 5)                                        // reverb by the tone, noise off
    voice_mask_half(r, 0x8012281C);
  BLOCK(0x80122814, 2)
    r.addiu(a1, s2, -16);
    r.addiu(a2, a2, 2);
  BLOCK(0x8012281C, 7)
    r.li(v1, 1);
    r.sllv(v1, v1, a1);
    r.lbu(v0, tone_flags, s6);
    r.lhu(a3, st::reverb_mask, a2);
    r.andi(v0, v0, tone_reverb);
    BEQ(v0, zero, 0x80122840, r.nor(t0, zero, v1));
  BLOCK(0x80122838, 2)
    J(0x80122844, r.or_(a3, a3, v1));
  BLOCK(0x80122840, 1)
    r.and_(a3, a3, t0);
  BLOCK(0x80122844, 5)
    r.sh(a3, st::reverb_mask, a2);
    r.lhu(a3, st::noise_mask, a2);
    r.nop();
    r.and_(a3, a3, t0);
    r.sh(a3, st::noise_mask, a2);
  BLOCK(0x80122858, 6)                                        // one age more, up to 24
    r.lui(a0, hi(gv_snd_state + st::voices_on));
    r.lbu(v0, lo(gv_snd_state + st::voices_on), a0);
    r.nop();
    r.sltiu(v1, v0, snd_voice_count);
    BEQ(v1, zero, 0x80122874, r.addiu(v0, v0, 1));
  BLOCK(0x80122870, 1)
    r.sb(v0, lo(gv_snd_state + st::voices_on), a0);
  BLOCK(0x80122874, 12)                                    // gv_seq_tone back at tone 0
    tone_back(r, 32);
    r.lui(a0, hi(gv_snd_state + st::one_tone));
    r.lbu(v0, lo(gv_snd_state + st::one_tone), a0);
    r.nop();
    BEQ(v0, zero, 0x801228AC, r.nop());
  BLOCK(0x801228A4, 2)                                     // only the first answering tone
    J(0x801228C0, r.sb(zero, lo(gv_snd_state + st::one_tone), a0));
  BLOCK(0x801228AC, 5)
    r.lh(s3, 32, sp);
    r.nop();
    r.addiu(s3, s3, 1);
    J(0x8012239C, r.sh(s3, 32, sp));
  BLOCK(0x801228C0, 4)
    r.lw(v0, tr::read_pos, s0);
    r.nop();
    r.addiu(v0, v0, event_length);
    r.sw(v0, tr::read_pos, s0);
  BLOCK(0x801228D0, 12)
    r.restore(40, s0, s1, s2, s3, s4, s5, s6, s7, fp, ra);
    JR(ra, r.addiu(sp, sp, 80));
PSX_END
