// The timed sound events, once per frame (0x8010D7D8 loads gv_event_step into v0 signed
// and v1 unsigned and runs on into 0x8010D7E0):
//
// 1. Level (gv_event_level, s16). With a step: level += step (16 bits), then held within
//    0..1536. Without: level += (T - level) >> n toward a target from gv_scene_flags F:
//    F & 0x100: T = 1024 when (F & 0x700) = 0x500, else 192, n = 6; else F & 0x8C0: T = 1024,
//    n = 5; else, from the players' hud_vals sum S, d = (s16)(S >> 4) at least 256 and
//    T = (s16)(((8192 / d) << 4) + 128), n = 5. Each target eases in a copy of its own.
// 2. Slots i = 0, 1, 2 (gv_event_slots): a wait counts up; at 0 the slot starts sound 14
//    (0x80111F84 with 0, 0, 3968 + a random byte) and keeps the result, so a refused start is
//    tried again next frame. A playing slot gets left = |sine(ph) x level / 128| + 512 and
//    right the same with the cosine, ph = (frame count << i) + 96 i; without the stereo
//    option both the average; 0x80129034 (handle, left, right).
// Frame of 56 bytes: s0..s7 at sp+16..+44, ra at sp+48: s0 the slot index, s1 the slot's
// address, s2 the handle, s3 the phase, s4 the level, s5 left, s6 right, s7 the sine table.
#include "psx_routine.h"
#include "guest/region/player.h"
#include "guest/region/render.h"
#include "guest/region/screen.h"
#include "guest/region/sound.h"
#include "guest/region/sound_services.h"
#include "guest/region/game_services.h"

using namespace psx;
using namespace region;

namespace {
constexpr int16_t level = gp_rel(gv_event_level), step = gp_rel(gv_event_step),
                  slots = gp_rel(gv_event_slots), flags = gp_rel(gv_scene_flags),
                  frames = gp_rel(gv_frame_count), options = gp_rel(gv_options);
constexpr uint32_t hud0 = gv_region_players + region_player_rec::hud_vals;
constexpr uint32_t hud1 = hud0 + region_player_size;
}  // namespace

// The block at AT: level += (T - level) >> N, then on to the slots (8 instructions).
#define EASE_TO(AT, T, N)                               \
  BLOCK((AT), 8)                                        \
    r.li(a0, T);                                        \
    r.lh(v0, level, gp);                                \
    r.nop();                                            \
    r.subu(v1, a0, v0);                                 \
    r.sra(v1, v1, N);                                   \
    r.addu(v0, v0, v1);                                 \
    J(0x8010D970, r.sh(v0, level, gp))

// From the block at AT: RD := |sine[(s3 + OFF) & 1023] x s4 / 128| + 512, the product
// divided toward zero and its sign taken from the low 16 bits (five blocks, 17 instructions).
#define SWAY(RD, OFF, AT)                               \
  BLOCK((AT), 10)                                       \
    r.addiu(v0, s3, OFF);                               \
    r.andi(v0, v0, 1023);                               \
    r.sll(v0, v0, 1);                                   \
    r.addu(v0, v0, s7);                                 \
    r.lh(v0, 0, v0);                                    \
    r.nop();                                            \
    r.mult(v0, s4);                                     \
    r.mflo(v0);                                         \
    BGEZ(v0, (AT) + 44, r.nop());                       \
  BLOCK((AT) + 40, 1)                                   \
    r.addiu(v0, v0, 127);                               \
  BLOCK((AT) + 44, 4)                                   \
    r.sra(RD, v0, 7);                                   \
    r.sll(v0, RD, 16);                                  \
    BGEZ(v0, (AT) + 64, r.nop());                       \
  BLOCK((AT) + 60, 1)                                   \
    r.negu(RD, RD);                                     \
  BLOCK((AT) + 64, 1)                                   \
    r.addiu(RD, RD, event_volume_floor)

PSX_DECLARE(8010D7E0)

PSX_ROUTINE(8010D7D8)
  BLOCK(0x8010D7D8, 2)
    r.lh(v0, step, gp);
    r.lhu(v1, step, gp);
    FALLTHROUGH(8010D7E0);
PSX_END

PSX_ROUTINE(8010D7E0)
  BLOCK(0x8010D7E0, 13)
    r.addiu(sp, sp, -56);
    r.save(16, s0, s1, s2, s3, s4, s5, s6, s7, ra);
    r.lui(s7, hi(gv_sine_table));
    BEQ(v0, zero, 0x8010D85C, r.addiu(s7, s7, lo(gv_sine_table)));
  BLOCK(0x8010D814, 8)                  // by the step
    r.lhu(a0, level, gp);
    r.nop();
    r.addu(a0, a0, v1);
    r.sh(a0, level, gp);
    r.lh(v0, level, gp);
    r.nop();
    BGEZ(v0, 0x8010D83C, r.nop());
  BLOCK(0x8010D834, 2)                  // below 0: held at 0
    J(0x8010D970, r.sh(zero, level, gp));
  BLOCK(0x8010D83C, 5)
    r.lh(v0, level, gp);
    r.nop();
    r.slti(v0, v0, event_level_max + 1);
    BNE(v0, zero, 0x8010D970, r.nop());
  BLOCK(0x8010D850, 3)
    r.li(v0, event_level_max);
    J(0x8010D970, r.sh(v0, level, gp));
  BLOCK(0x8010D85C, 5)                  // toward a target
    r.lhu(v1, flags, gp);
    r.nop();
    r.andi(v0, v1, 0x100);
    BEQ(v0, zero, 0x8010D8BC, r.andi(v0, v1, 0x700));
  BLOCK(0x8010D870, 3)
    r.li(a0, 0x500);
    BNE(v0, a0, 0x8010D89C, r.nop());
    EASE_TO(0x8010D87C, 1024, 6);               // 0x100 with 0x500
    EASE_TO(0x8010D89C, 192, 6);                // 0x100 otherwise
  BLOCK(0x8010D8BC, 3)
    r.andi(v0, v1, 0x8C0);
    BEQ(v0, zero, 0x8010D8E8, r.nop());
    EASE_TO(0x8010D8C8, 1024, 5);               // 0x8C0
  BLOCK(0x8010D8E8, 12)                 // from the players' values
    r.lui(v0, hi(hud0));
    r.lw(v1, lo(hud0), v0);
    r.lui(v0, hi(hud1));
    r.lw(v0, lo(hud1), v0);
    r.nop();
    r.addu(v0, v1, v0);
    r.sra(v0, v0, 4);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v1, v0, 256);
    BEQ(v1, zero, 0x8010D91C, r.nop());
  BLOCK(0x8010D918, 1)
    r.li(v0, 256);
  BLOCK(0x8010D91C, 3)
    r.li(v1, 8192);
    DIV_CHECKED(0x8010D920, v1, v0)
  BLOCK(0x8010D944, 11)
    r.mflo(v0);
    r.sll(v0, v0, 4);
    r.addiu(v0, v0, 128);
    r.sll(a0, v0, 16);
    r.sra(a0, a0, 16);
    r.lh(v0, level, gp);
    r.nop();
    r.subu(v1, a0, v0);
    r.sra(v1, v1, 5);
    r.addu(v0, v0, v1);
    r.sh(v0, level, gp);
  BLOCK(0x8010D970, 1)                  // the slots
    r.move(s0, zero);
  BLOCK(0x8010D974, 7)
    r.sll(v0, s0, 1);
    r.addu(v0, v0, gp);
    r.addiu(s1, v0, slots);
    r.lh(v0, 0, s1);
    r.nop();
    BGEZ(v0, 0x8010D9D8, r.nop());
  BLOCK(0x8010D990, 8)                  // waiting
    r.lh(v0, 0, s1);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, 0, s1);
    r.lh(v0, 0, s1);
    r.nop();
    BNE(v0, zero, 0x8010DAC8, r.nop());
  BLOCK(0x8010D9B0, 2)                  // its wait is over: start sound 14
    JAL(rg_rand_next, r.nop());
  BLOCK(0x8010D9B8, 6)
    r.andi(v0, v0, 0xFF);
    r.li(a0, event_sound);
    r.addiu(a3, v0, event_third_base);
    r.move(a1, zero);
    JAL(rg_sound_play_levels, r.move(a2, zero));
  BLOCK(0x8010D9D0, 2)                  // kept, -1 included
    J(0x8010DAC8, r.sh(v0, 0, s1));
  BLOCK(0x8010D9D8, 9)                  // playing: ph = (frames << i) + 96 i
    r.lh(s2, 0, s1);
    r.lh(v0, frames, gp);
    r.nop();
    r.sll(v1, s0, 1);
    r.sllv(v0, v0, s0);
    r.addu(v1, v1, s0);
    r.sll(v1, v1, 5);
    r.addu(s3, v0, v1);
    r.lh(s4, level, gp);
    SWAY(s5, 0, 0x8010D9FC);                            // left: the sine
    SWAY(s6, 256, 0x8010DA40);                          // right: the cosine
  BLOCK(0x8010DA84, 5)
    r.lw(v0, options, gp);
    r.nop();
    r.andi(v0, v0, options_stereo);
    BNE(v0, zero, 0x8010DAB4, r.move(a0, s2));
  BLOCK(0x8010DA98, 7)                  // mono: both the average
    r.sll(v0, s5, 16);
    r.sra(v0, v0, 16);
    r.sll(v1, s6, 16);
    r.sra(v1, v1, 16);
    r.addu(v0, v0, v1);
    r.sra(s5, v0, 1);
    r.move(s6, s5);
  BLOCK(0x8010DAB4, 5)
    r.sll(a1, s5, 16);
    r.sra(a1, a1, 16);
    r.sll(a2, s6, 16);
    JAL(rg_snd_fx_set_volume, r.sra(a2, a2, 16));
  BLOCK(0x8010DAC8, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, event_slot_count);
    BNE(v0, zero, 0x8010D974, r.nop());
  BLOCK(0x8010DAD8, 11)
    r.restore(16, s0, s1, s2, s3, s4, s5, s6, s7, ra);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
