// The game's music and sound-effect layer over the sound driver (gp-relative globals):
//
//   0x80111760  a0 = tune (s16). Stops (mode 0) and closes the track in gv_music_track,
//               retrying the close one frame at a time while it is refused; gv_music_vol :=
//               0x1C00, gv_music_fade := 0. A negative tune leaves no music (track and tune
//               -1, v0 = -1). Otherwise gv_tune := tune, the tune's sequence (gv_seq_file +
//               its word at +8 + 4 tune) is opened on gv_music_bank, at once again while
//               refused, started, and given the volume gv_music_vol >> 7, retried one frame
//               at a time while refused. Frame of 24 bytes: s0 at sp+16 (tune), ra at sp+20.
//   0x80111F1C  a0 = game sound number: refused (-1) at 24 or more (unsigned halfword) and
//               for a table entry with bit 15 set; else the driver's effect start with
//               gv_se_bank, program (entry >> 8) and tone (entry & 0xFF); v0 = its result
//               sign-extended. Frame of 24 bytes, ra at sp+16.
//   0x80111F84  the same with a1 = left, a2 = right and a3 = third value (s16 each); without
//               the stereo option both volumes become ((left + right) >> 1). Frame of 32
//               bytes: the right and third values at sp+16, sp+20, ra at sp+24.
//   0x80112050  stops all sound effects (0x80128EFC with 0).
//   0x80112070  loads gv_options and runs on into 0x80112074: the driver's mono flag :=
//               bit 0 of a0 clear.
//   0x80112098  a0 = frames (s16): with a tune playing, gv_music_fade := -0x1C00 / frames.
//   0x801120EC  no music: track and tune -1, fade and volume 0 (in that order); v0 = -1.
//   0x80112108  loads gv_music_fade (v0 signed, v1 unsigned) and runs on into 0x80112110:
//               with a step and a track, the volume moves by the step; below 0 it ends at 0,
//               from 0x1C00 at 0x1BFF, and the track's volume is set when volume >> 7 changed.
#include "psx_routine.h"
#include "guest/region/sound.h"
#include "guest/region/sound_services.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t track = gp_rel(gv_music_track), tune = gp_rel(gv_tune), vol = gp_rel(gv_music_vol),
                  fade = gp_rel(gv_music_fade), se_bank = gp_rel(gv_se_bank),
                  music_bank = gp_rel(gv_music_bank), seq_file = gp_rel(gv_seq_file),
                  options = gp_rel(gv_options);
}  // namespace

PSX_DECLARE(80112074)
PSX_DECLARE(80112110)

// ---- music start and stop ----
PSX_ROUTINE(80111760)
  BLOCK(0x80111760, 8)
    r.addiu(sp, sp, -24);
    r.save(16, s0, ra);
    r.move(s0, a0);                                     // tune
    r.lh(v0, track, gp);
    r.nop();
    BLTZ(v0, 0x801117B0, r.move(a0, v0));               // no tune plays
  BLOCK(0x80111780, 2)
    JAL(rg_snd_track_stop, r.move(a1, zero));           // mode 0
  BLOCK(0x80111788, 1)
    r.lh(a0, track, gp);
  BLOCK(0x8011178C, 2)                                  // close, until accepted
    JAL(rg_snd_track_close, r.nop());
  BLOCK(0x80111794, 3)
    r.sll(v0, v0, 16);
    BGEZ(v0, 0x801117B0, r.nop());
  BLOCK(0x801117A0, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x801117A8, 2)
    J(0x8011178C, r.lh(a0, track, gp));                 // the track read again
  BLOCK(0x801117B0, 6)
    r.li(v0, music_vol_start);
    r.sh(v0, vol, gp);
    r.sh(zero, fade, gp);
    r.sll(v0, s0, 16);
    BGEZ(v0, 0x801117D8, r.sra(s0, v0, 16));
  BLOCK(0x801117C8, 4)                                  // stop only
    r.li(v0, -1);
    r.sh(v0, track, gp);
    J(0x80111840, r.sh(v0, tune, gp));
  BLOCK(0x801117D8, 1)
    r.sh(s0, tune, gp);
  BLOCK(0x801117DC, 7)                                  // open, at once again while refused
    r.lw(v1, seq_file, gp);
    r.sll(v0, s0, 2);
    r.addu(v0, v0, v1);
    r.lw(a1, seq_file_first_tune, v0);
    r.lh(a0, music_bank, gp);
    JAL(rg_snd_seq_open, r.addu(a1, v1, a1));
  BLOCK(0x801117F8, 4)
    r.sh(v0, track, gp);
    r.sll(v0, v0, 16);
    BLTZ(v0, 0x801117DC, r.nop());
  BLOCK(0x80111808, 3)
    r.lh(a0, track, gp);
    JAL(rg_snd_track_start, r.nop());
  BLOCK(0x80111814, 4)                                  // volume, until accepted
    r.lh(a0, track, gp);
    r.lh(a1, vol, gp);
    JAL(rg_snd_track_volume, r.sra(a1, a1, music_vol_shift));
  BLOCK(0x80111824, 3)
    r.sll(v0, v0, 16);
    BGEZ(v0, 0x80111840, r.nop());
  BLOCK(0x80111830, 2)
    JAL(rg_frame_sync, r.move(a0, zero));
  BLOCK(0x80111838, 2)
    J(0x80111814, r.nop());
  BLOCK(0x80111840, 4)
    r.restore(16, s0, ra);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The game sound number's table entry from AT on: refused (to FAIL) at 24 or more and for
// an entry with bit 15 set; else v1 = the entry (two blocks, 11 instructions).
#define SOUND_ENTRY(AT, FAIL)                           \
    r.andi(v0, a0, 0xFFFF);                             \
    r.sltiu(v1, v0, game_sound_count);                  \
    BEQ(v1, zero, FAIL, r.sll(v0, v0, 1));              \
  BLOCK((AT) + 16, 7)                                   \
    r.lui(at, hi(gv_sound_table));                      \
    r.addu(at, at, v0);                                 \
    r.lhu(v1, lo(gv_sound_table), at);                  \
    r.nop();                                            \
    r.andi(v0, v1, 0x8000);                             \
    BNE(v0, zero, FAIL, r.nop())

// From the return point AT: v0 = the driver's result sign-extended from 16 bits, the refusal
// at AT + 8 (-1 after the same shift), then the frame (ra at RA, FRAME bytes) released.
#define SOUND_RESULT(AT, RA, FRAME)                     \
  BLOCK((AT), 2)                                        \
    J((AT) + 12, r.sll(v0, v0, 16));                    \
  BLOCK((AT) + 8, 1)                                    \
    r.lui(v0, 0xFFFF);                                  \
  BLOCK((AT) + 12, 5)                                   \
    r.sra(v0, v0, 16);                                  \
    r.lw(ra, RA, sp);                                   \
    r.nop();                                            \
    JR(ra, r.addiu(sp, sp, FRAME))

// ---- sound effect by number ----
PSX_ROUTINE(80111F1C)
  BLOCK(0x80111F1C, 6)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    SOUND_ENTRY(0x80111F24, 0x80111F6C);
  BLOCK(0x80111F50, 5)
    r.srl(a1, v1, 8);                                   // program
    r.andi(a2, v1, 0xFF);                               // tone
    r.lh(a0, se_bank, gp);
    JAL(rg_snd_fx_start, r.nop());
    SOUND_RESULT(0x80111F64, 16, 24);
PSX_END

// ---- sound effect with levels ----
PSX_ROUTINE(80111F84)
  BLOCK(0x80111F84, 6)
    r.addiu(sp, sp, -32);
    r.sw(ra, 24, sp);
    SOUND_ENTRY(0x80111F8C, 0x80112014);
  BLOCK(0x80111FB8, 11)
    r.sll(t0, a1, 16);                                  // left
    r.sra(t0, t0, 16);
    r.sll(t1, a2, 16);                                  // right
    r.sra(t1, t1, 16);
    r.sll(a3, a3, 16);                                  // third
    r.sra(a3, a3, 16);
    r.lw(v0, options, gp);
    r.nop();
    r.andi(v0, v0, options_stereo);
    BNE(v0, zero, 0x80111FF0, r.nop());
  BLOCK(0x80111FE4, 3)                                  // mono: both the average
    r.addu(t0, t0, t1);
    r.sra(t0, t0, 1);
    r.move(t1, t0);
  BLOCK(0x80111FF0, 7)
    r.sw(t1, 16, sp);
    r.sw(a3, 20, sp);
    r.srl(a1, v1, 8);                                   // program
    r.andi(a2, v1, 0xFF);                               // tone
    r.lh(a0, se_bank, gp);
    JAL(rg_snd_fx_start_levels, r.move(a3, t0));
    SOUND_RESULT(0x8011200C, 24, 32);
PSX_END

// ---- all sound effects off ----
PSX_ROUTINE(80112050)
  BLOCK(0x80112050, 4)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    JAL(rg_snd_fx_stop_all, r.move(a0, zero));
  BLOCK(0x80112060, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- the output option ----
PSX_ROUTINE(80112070)
  BLOCK(0x80112070, 1)
    r.lw(a0, options, gp);
    FALLTHROUGH(80112074);
PSX_END

PSX_ROUTINE(80112074)
  BLOCK(0x80112074, 5)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.xori(a0, a0, options_stereo);
    JAL(rg_snd_set_mono, r.andi(a0, a0, 1));            // mono when the stereo bit is clear
  BLOCK(0x80112088, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- music fade start ----
PSX_ROUTINE(80112098)
  BLOCK(0x80112098, 4)
    r.lh(v0, track, gp);
    r.sll(a0, a0, 16);
    BLTZ(v0, 0x801120D8, r.sra(a0, a0, 16));            // no tune plays
  BLOCK(0x801120A8, 3)
    r.li(v0, -music_vol_start);
    DIV_CHECKED(0x801120AC, v0, a0)
  BLOCK(0x801120D0, 2)
    r.mflo(v0);
    r.sh(v0, fade, gp);
  BLOCK(0x801120D8, 2)
    JR(ra, r.nop());
PSX_END

// ---- no music ----
PSX_ROUTINE(801120EC)
  BLOCK(0x801120EC, 6)
    r.li(v0, -1);
    r.sh(v0, track, gp);
    r.sh(v0, tune, gp);
    r.sh(zero, fade, gp);
    JR(ra, r.sh(zero, vol, gp));
PSX_END

// ---- music fade step ----
PSX_ROUTINE(80112108)
  BLOCK(0x80112108, 2)
    r.lh(v0, fade, gp);
    r.lhu(v1, fade, gp);
    FALLTHROUGH(80112110);
PSX_END

PSX_ROUTINE(80112110)
  BLOCK(0x80112110, 3)
    r.addiu(sp, sp, -24);
    BEQ(v0, zero, 0x8011218C, r.sw(ra, 16, sp));        // no fade
  BLOCK(0x8011211C, 4)
    r.lh(a0, track, gp);
    r.nop();
    BLTZ(a0, 0x8011218C, r.nop());                      // no track: the step stays
  BLOCK(0x8011212C, 7)
    r.lhu(a1, vol, gp);                                 // old
    r.nop();
    r.addu(v0, a1, v1);
    r.sh(v0, vol, gp);
    r.sll(v0, v0, 16);
    BGEZ(v0, 0x80112154, r.sra(v0, v0, 16));            // v0 = the new volume, signed
  BLOCK(0x80112148, 3)                                  // below 0: ended at 0
    r.sh(zero, fade, gp);
    r.sh(zero, vol, gp);
    r.move(v0, zero);
  BLOCK(0x80112154, 3)
    r.slti(v1, v0, music_vol_start);
    BNE(v1, zero, 0x8011216C, r.nop());
  BLOCK(0x80112160, 3)                                  // at the top: ended at 0x1BFF
    r.li(v0, music_vol_top);
    r.sh(v0, vol, gp);
    r.sh(zero, fade, gp);
  BLOCK(0x8011216C, 4)
    r.xor_(v1, a1, v0);                                 // the driver's value changed?
    r.andi(v1, v1, 0xFF80);
    BEQ(v1, zero, 0x8011218C, r.nop());
  BLOCK(0x8011217C, 4)
    r.lh(a0, track, gp);
    r.lh(a1, vol, gp);
    JAL(rg_snd_track_volume, r.sra(a1, a1, music_vol_shift));
  BLOCK(0x8011218C, 4)
    r.lw(ra, 16, sp);
    r.nop();
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
