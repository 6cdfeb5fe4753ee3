// The guardian's damage effects: the sequencer of its common tail, its three effect routines
// and the circle effect of its dying state. Each draw advances a resident seed (seed x 5 + 1,
// stored back before the next call) and takes r = bits 8-15 of the new value.
//
// The arc point (0x8013F058, 0x8013F240; a0 = the guardian, a1 = the arc): off = (r x 4096) /
// 1020 and K = 0x600 for a non-zero a1 (the quarter turn opposite angle2), off = (r x 4096) /
// 510 and K = 0xC00 for 0 (the half turn about angle2), both through a multiply by 0x80808081;
// angle = (angle2 + off + K) rem 4096 with the dividend's sign, kept in s0 across res_cos and
// res_sin; the point (pos x + (cos << 8 >> 12), pos y - h - RISE, pos z + (sin << 8 >> 12)) as
// three s16 at sp+16, h drawn from gv_rand_seed2 (bits 8-15 and rise 200 for the arc effect,
// which spawns effect 7 there; bits 9-15 and rise 300 for the arc emission, which emits at the
// point). Frame 40 bytes: the point at sp+16, s0 (the angle) +24, s1 (the guardian) +28, ra +32.
//
// 0x8013F1C0 (a0 = the guardian): with flags bit 2 clear, res_start_area_effect (aux_point, 0,
// 0, 300); then a draw of gv_rand_seed and, when its bits 8-11 are 0, sound 0x5B. Frame 24
// bytes: s0 (the guardian) at sp+16, ra +20.
//
// 0x8013F3A4 (a0 = the guardian, every frame's common tail): nothing in state 21 or on an even
// frame; otherwise by hit_timer t (A the arc effect, B the arc emission, C the area effect):
// t < 5: A(1), A(1), A(0), B(1), B(0), C, C; t < 10: A(1), A(0), B(1), C; t < 15: A(1), B(1);
// t < 20: A(1); 20 and more: nothing. Frame 24 bytes: s0 (the guardian) at sp+16, ra +20.
//
// 0x8013F860 (a0 = the guardian, the dying state while hit_count <= 19): on frames whose count
// is a multiple of 5, or else of 17, effect 0x102 on the half circle about angle2 (the angle
// as the arc's selector 0), 250 to 377 above the guardian (the height drawn from gv_rand_seed
// again, bits 9-15), then sound 0x4D. Frame 40 bytes: the point at sp+16, s0 (the angle) +24,
// s1 (the seeds' page) +28, s2 (the guardian) +32, ra +36.
#include "slot_b/area03/actor_emitters.h"
#include "guest/area07/guardian_fx.h"

using namespace psx;

namespace {
constexpr int16_t seed = lo(gv_rand_seed), seed2 = lo(gv_rand_seed2);
constexpr int16_t quarter_arc = 0x600, half_arc = 0xC00;
constexpr int16_t arc_effect_kind = 7;
constexpr int16_t arc_effect_rise = 200, arc_emission_rise = 300;
constexpr int16_t area_size = 300;
constexpr int16_t area_sound = 0x5B;
constexpr int16_t state_defeated = 21;
constexpr int16_t circle_kind = 0x102, circle_rise = 250, circle_sound = 0x4D;
}  // namespace

// The arc's angle from the draw in v0 (SHIFT 9: r x 4096 / 1020, 8: / 510) and the arc's
// start K, into a0 before its reduction. 14 instructions; v1, t0, t1 scratch; s1 holds the
// guardian.
PSX_INLINE void arc_angle(Cpu& r, int16_t shift, int16_t k) {
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.sll(v0, v0, 12);                                // r x 4096
    r.lui(v1, 0x8080);
    r.ori(v1, v1, 0x8081);
    r.mult(v0, v1);
    r.lh(a0, actor_rec::angle2, s1);
    r.mfhi(t0);
    r.addu(v1, t0, v0);
    r.sra(v1, v1, shift);
    r.sra(t1, v0, 31);
    r.subu(v1, v1, t1);                               // off
    r.addu(a0, a0, v1);
    r.addiu(a0, a0, k);
}

// The arc point of the arc effect and the arc emission at CODE up to the call of res_sin: the
// height (bits SHIFT.. of a gv_rand_seed2 draw) + RISE above the guardian.
// One arc's angle from AT: arc_angle, then the remainder by 4096 with the dividend's sign,
// up to the angle's last instruction (into s0), which the caller writes.
#define ARC_REDUCE(AT, SHIFT, K, TAIL)                             \
  BLOCK(AT, 16)                                                    \
    arc_angle(r, SHIFT, K);                                        \
    BGEZ(a0, (AT) + 0x44, r.move(v0, a0));                         \
  BLOCK((AT) + 0x40, 1)                                            \
    r.addiu(v0, a0, 4095);                                         \
  BLOCK((AT) + 0x44, TAIL)                                         \
    r.sra(v0, v0, 12);                                             \
    r.sll(v0, v0, 12)

#define ARC_POINT(CODE, SHIFT, RISE)                               \
  BLOCK(CODE, 14)                                                  \
    area03::emitter_open(r);                                       \
    BEQ(a1, zero, (CODE) + 0x8C, r.nop());                         \
  ARC_REDUCE((CODE) + 0x38, 9, quarter_arc, 4);                    \
    J((CODE) + 0xDC, r.subu(s0, a0, v0));                          \
  ARC_REDUCE((CODE) + 0x8C, 8, half_arc, 3);                       \
    r.subu(s0, a0, v0);                                            \
  BLOCK((CODE) + 0xDC, 3)                                          \
    r.move(a0, s0);                                                \
    JAL(res_cos, r.nop());                                         \
  BLOCK((CODE) + 0xE8, 19)                                         \
    area03::emitter_point_x(r, s1);                                \
    r.lui(a1, hi(gv_rand_seed2));                                  \
    area03::emitter_point_y(r, s1, seed2, a1, SHIFT, RISE);        \
    JAL(res_sin, r.move(a0, s0));

PSX_ROUTINE(8013F058, 8013F140, 8013F18C, 8013F1AC)
  ARC_POINT(0x8013F058, 8, arc_effect_rise)
  BLOCK(0x8013F18C, 8)
    area03::emitter_point_z(r, s1);
    r.li(a0, arc_effect_kind);
    JAL(res_spawn_effect, r.addiu(a1, sp, 16));
  BLOCK(0x8013F1AC, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(8013F240, 8013F328, 8013F374, 8013F390)
  ARC_POINT(0x8013F240, 9, arc_emission_rise)
  BLOCK(0x8013F374, 7)
    area03::emitter_point_z(r, s1);
    JAL(res_emit_at_point, r.addiu(a0, sp, 16));
  BLOCK(0x8013F390, 5)
    r.lw(ra, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

#undef ARC_POINT
#undef ARC_REDUCE

PSX_ROUTINE(8013F1C0, 8013F1FC, 8013F230)
  BLOCK(0x8013F1C0, 10)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lw(v0, actor_rec::flags, a0);
    r.nop();
    r.srl(v0, v0, 2);
    r.andi(v0, v0, 1);
    BNE(v0, zero, 0x8013F1FC, r.nop());               // flags bit 2: no area effect
  BLOCK(0x8013F1E8, 5)
    r.addiu(a0, s0, actor_rec::aux_point);
    r.move(a1, zero);
    r.move(a2, zero);
    JAL(res_start_area_effect, r.li(a3, area_size));
  BLOCK(0x8013F1FC, 11)                               // one chance in 16 of the sound
    r.lui(v1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, seed, v1, r.nop());
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 15);
    BNE(v0, zero, 0x8013F230, r.move(a0, s0));
  BLOCK(0x8013F228, 2)
    JAL(res_play_actor_sound, r.li(a1, area_sound));
  BLOCK(0x8013F230, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// One call of an effect routine with the guardian and arc SEL (3 instructions).
#define FX_CALL(FX, SEL) \
    r.move(a0, s0);      \
    JAL(FX, SEL)

PSX_ROUTINE(8013F3A4, 8013F3F4, 8013F400, 8013F40C, 8013F418, 8013F424, 8013F42C, 8013F444, 8013F450, 8013F45C,
            8013F464, 8013F480, 8013F48C, 8013F4A4)
  BLOCK(0x8013F3A4, 8)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.lbu(v1, actor_rec::state, a0);
    r.li(v0, state_defeated);
    BEQ(v1, v0, 0x8013F4A4, r.lui(v0, hi(gv_main)));  // defeated: no effects
  BLOCK(0x8013F3C4, 5)
    r.lw(v0, lo(gv_main + main_rec::frame_count), v0);
    r.nop();
    r.andi(v0, v0, 1);
    BEQ(v0, zero, 0x8013F4A4, r.nop());               // odd frames only
  BLOCK(0x8013F3D8, 5)
    r.lbu(v0, actor_rec::hit_timer, s0);
    r.nop();
    r.sltiu(v1, v0, 5);
    BEQ(v1, zero, 0x8013F434, r.sltiu(v1, v0, 10));
  BLOCK(0x8013F3EC, 2)                                // t 0..4
    JAL(area07::arc_effect, r.li(a1, 1));
  BLOCK(0x8013F3F4, 3)
    FX_CALL(area07::arc_effect, r.li(a1, 1));
  BLOCK(0x8013F400, 3)
    FX_CALL(area07::arc_effect, r.move(a1, zero));
  BLOCK(0x8013F40C, 3)
    FX_CALL(area07::arc_emission, r.li(a1, 1));
  BLOCK(0x8013F418, 3)
    FX_CALL(area07::arc_emission, r.move(a1, zero));
  BLOCK(0x8013F424, 2)
    JAL(area07::area_effect, r.move(a0, s0));
  BLOCK(0x8013F42C, 2)
    J(0x8013F45C, r.move(a0, s0));                    // the second area effect, shared
  BLOCK(0x8013F434, 2)
    BEQ(v1, zero, 0x8013F46C, r.nop());
  BLOCK(0x8013F43C, 2)                                // t 5..9
    JAL(area07::arc_effect, r.li(a1, 1));
  BLOCK(0x8013F444, 3)
    FX_CALL(area07::arc_effect, r.move(a1, zero));
  BLOCK(0x8013F450, 3)
    FX_CALL(area07::arc_emission, r.li(a1, 1));
  BLOCK(0x8013F45C, 2)
    JAL(area07::area_effect, r.move(a0, s0));
  BLOCK(0x8013F464, 2)
    J(0x8013F4A4, r.nop());
  BLOCK(0x8013F46C, 3)
    r.sltiu(v1, v0, 15);
    BEQ(v1, zero, 0x8013F494, r.sltiu(v1, v0, 20));
  BLOCK(0x8013F478, 2)                                // t 10..14
    JAL(area07::arc_effect, r.li(a1, 1));
  BLOCK(0x8013F480, 3)
    FX_CALL(area07::arc_emission, r.li(a1, 1));
  BLOCK(0x8013F48C, 2)
    J(0x8013F4A4, r.nop());
  BLOCK(0x8013F494, 2)
    BEQ(v1, zero, 0x8013F4A4, r.nop());
  BLOCK(0x8013F49C, 2)                                // t 15..19
    JAL(area07::arc_effect, r.li(a1, 1));
  BLOCK(0x8013F4A4, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

#undef FX_CALL

// 5 instructions: v0 := d x (a1 / d) (unsigned) for the divisor d = 2^SHIFT + 1 whose
// multiply-high reciprocal is in v0; a1 is a multiple of d when v0 comes out equal to it.
// a2 := the quotient.
#define MULTIPLE_OF_DIVISOR(SHIFT)                                 \
    r.multu(a1, v0);                                               \
    r.mfhi(a2);                                                    \
    r.srl(a2, a2, SHIFT);                                          \
    r.sll(v0, a2, SHIFT);                                          \
    r.addu(v0, v0, a2)

PSX_ROUTINE(8013F860, 8013F934, 8013F97C, 8013F99C, 8013F9A8)
  BLOCK(0x8013F860, 17)
    r.addiu(sp, sp, -40);
    r.sw(s2, 32, sp);
    r.move(s2, a0);
    r.sw(ra, 36, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.lui(v0, hi(gv_main));
    r.lw(a1, lo(gv_main + main_rec::frame_count), v0);
    r.lui(v0, 0xCCCC);
    r.ori(v0, v0, 0xCCCD);
    MULTIPLE_OF_DIVISOR(2);                           // 5 x (n / 5)
    BEQ(a1, v0, 0x8013F8C4, r.lui(v0, 0xF0F0));
  BLOCK(0x8013F8A4, 8)
    r.ori(v0, v0, 0xF0F1);
    MULTIPLE_OF_DIVISOR(4);                           // 17 x (n / 17)
    BNE(a1, v0, 0x8013F9A8, r.nop());
  BLOCK(0x8013F8C4, 21)                               // the half circle about angle2
    r.lui(s1, hi(gv_rand_seed));
    SEED_ADVANCE(v0, a0, seed, s1, r.nop());
    area03::emitter_angle(r, s2);
    BGEZ(a0, 0x8013F91C, r.move(v0, a0));
  BLOCK(0x8013F918, 1)
    r.addiu(v0, a0, 4095);
  BLOCK(0x8013F91C, 6)
    r.sra(v0, v0, 12);
    r.sll(v0, v0, 12);
    r.subu(s0, a0, v0);
    r.move(a0, s0);
    JAL(res_cos, r.nop());
  BLOCK(0x8013F934, 18)
    area03::emitter_point_x(r, s2);
    area03::emitter_point_y(r, s2, seed, s1, 9, circle_rise);   // the height, from gv_rand_seed again
    JAL(res_sin, r.move(a0, s0));
  BLOCK(0x8013F97C, 8)
    area03::emitter_point_z(r, s2);
    r.li(a0, circle_kind);
    JAL(res_spawn_effect, r.addiu(a1, sp, 16));
  BLOCK(0x8013F99C, 3)
    r.move(a0, s2);
    JAL(res_play_actor_sound, r.li(a1, circle_sound));
  BLOCK(0x8013F9A8, 6)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

#undef MULTIPLE_OF_DIVISOR
