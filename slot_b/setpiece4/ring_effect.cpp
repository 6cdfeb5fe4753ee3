// The ring effect sequence (guest 0x8013D860), run once in every active frame of the mode.
//
// The sequence in sp4_effect goes through its phases in one call where a phase ends, each
// phase tested afresh:
//   1 countdown: counter - 1; at 0 phase 2 with sounds 142, 146 and 149;
//   2 flames: counter + 1; while it is at most 30 four effect groups (kinds 201, 201, 202,
//     202) at (4 ((r >> 8) - 128), -14336, 4280) and a shake of strength 0; the 31st frame
//     starts the ring: phase 3, body flag 1, the drawer's words (+0x0E 32, +0x14 910,
//     +0x16 31788, +0x0A and +0x0C 0, +0x18 0x3F2F0008), counter 0, colour 0x909090, the
//     resident ring table copied, no body of a former ring, shake 1, the projectiles stopped,
//     a 60-frame launch hold and sounds 148 and 149;
//   3 ring: +0x08 = -512; outer = 96 counter + 256 + h(r1), inner = 96 counter + h(r2);
//     the table copied again and the colour 0x020202 darker; a body of the previous frame
//     with a kind-6 contact turns the body flag off, else while the flag is set a body
//     (res_alloc_body, at the origin raised by 128, radius outer, height |outer - inner|,
//     class 0x201 / 0x200, list 16, no owner); the ring drawn (res_draw_ring_effect), drawn
//     again about 256 smaller in half the colour, the full values put back; eight flame
//     groups on the rim at one random angle 2048 + 8 ((r5 >> 8) & 0xFF) (kinds 201 x 4,
//     202 x 4) at height -13952 around (0, 4792); one time in 32 sound 149 and a shake 0;
//     counter + 1, and past 40 the sequence is off.
// h(r) = ((r >> 8) - 128) / 2 toward zero, r the 16-bit seed after its advance.
//
// Frame: 64 bytes, s0..s7 at sp+24..sp+52, fp at sp+56, ra at sp+60; the effect group's point
// at sp+16. s6 = sp4_effect throughout; flames: s0 = group, s1 = the seed's page, s2 =
// 0x80140000, s3 = 4280, s4 = -14336; ring: s3, s0, s2 keep outer, inner and colour across
// the second draw, then s0 = the rim angle, s5 = the rim group, s7 = 0x80140000, fp = -13952.
#include "psx_routine.h"
#include "shared/seed_advance.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece4/records.h"

using namespace psx;

namespace {
constexpr uint32_t stop_projectiles = 0x8013E8C0;
constexpr uint32_t gv_ring_table = 0x800B1BB0;   // 32 bytes of resident data the drawer reads
constexpr int16_t seed_off = static_cast<int16_t>(gv_rand_seed - 0x800B0000);
constexpr int16_t launch_wait = static_cast<int16_t>(sp4_mode + sp4_mode_rec::launch_wait - sp4_effect);

constexpr uint32_t flame_frames = 30, ring_frames_last = 40;
constexpr uint32_t kind_a = 201;
constexpr int16_t flame_y = -14336, flame_z = 4280, rim_y = -13952, rim_z = 4792;
constexpr int16_t body_rise = -128;
constexpr uint32_t ring_list = 16, kind_contact = 6;
constexpr uint32_t launch_hold = 60;
}  // namespace

// gv_rand_seed advanced (seed x 5 + 1) through s1, the new seed left in v0 (bits above 15 not
// cleared): 6 instructions.
#define SEED_NEXT SEED_ADVANCE(v0, v1, seed_off, s1, r.nop());

// v0 = h(r) = ((r >> 8) - 128) / 2 toward zero of the seed r in v0: 6 instructions.
#define HALF_OFFSET                                          \
    r.andi(v0, v0, 0xFFFF);                                  \
    r.srl(v0, v0, 8);                                        \
    r.addiu(v0, v0, -128);                                   \
    r.srl(v1, v0, 31);                                       \
    r.addu(v0, v0, v1);                                      \
    r.sra(v0, v0, 1);

// sp4_effect_rec.table := the 32 bytes of gv_ring_table (s6 = sp4_effect): 18 instructions.
#define COPY_RING_TABLE                                      \
    r.lui(t0, hi(gv_ring_table));                            \
    r.addiu(t0, t0, lo(gv_ring_table));                      \
    r.lw(t1, 0, t0);                                         \
    r.lw(t2, 4, t0);                                         \
    r.sw(t1, sp4_effect_rec::table + 0, s6);                 \
    r.sw(t2, sp4_effect_rec::table + 4, s6);                 \
    r.lw(t1, 8, t0);                                         \
    r.lw(t2, 12, t0);                                        \
    r.sw(t1, sp4_effect_rec::table + 8, s6);                 \
    r.sw(t2, sp4_effect_rec::table + 12, s6);                \
    r.lw(t1, 16, t0);                                        \
    r.lw(t2, 20, t0);                                        \
    r.sw(t1, sp4_effect_rec::table + 16, s6);                \
    r.sw(t2, sp4_effect_rec::table + 20, s6);                \
    r.lw(t1, 24, t0);                                        \
    r.lw(t2, 28, t0);                                        \
    r.sw(t1, sp4_effect_rec::table + 24, s6);                \
    r.sw(t2, sp4_effect_rec::table + 28, s6);

// Blocks of the body and those "only in the plain function": "39 of 42; 8013D860, 8013D8A4, 8013D8C0".
PSX_BODY_ACCEPTS(8013D860, 8013D8CC, 8013D8D4, 8013D8DC, 8013D8EC, 8013D910, 8013D9B0, 8013D9B8, 8013D9CC,
                 8013D9D4, 8013D9DC, 8013D9F4, 8013DA40, 8013DA4C, 8013DA54, 8013DA64, 8013DB64, 8013DB78,
                 8013DB80, 8013DB8C, 8013DB94, 8013DBA0, 8013DBE0, 8013DBE4, 8013DC20, 8013DC28, 8013DCD8,
                 8013DD08, 8013DD10, 8013DD34, 8013DD74, 8013DD84, 8013DDAC, 8013DDB4, 8013DDBC, 8013DDE0,
                 8013DDE4)
PSX_ROUTINE(8013D860, 8013D8CC, 8013D8D4, 8013D8DC, 8013D9B0, 8013D9B8, 8013D9CC, 8013D9D4, 8013DA40, 8013DA54,
            8013DB94, 8013DC20, 8013DC28, 8013DCD8, 8013DD10, 8013DD34, 8013DD74, 8013DDB4, 8013DDBC)
  BLOCK(0x8013D860, 17)
    r.addiu(sp, sp, -64);
    r.sw(ra, 60, sp);
    r.sw(fp, 56, sp);
    r.sw(s7, 52, sp);
    r.sw(s6, 48, sp);
    r.sw(s5, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s3, 36, sp);
    r.sw(s2, 32, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.lui(s6, hi(sp4_effect));
    r.addiu(s6, s6, lo(sp4_effect));
    r.lbu(v0, sp4_effect_rec::state, s6);
    r.li(v1, 1);
    BNE(v0, v1, 0x8013D8DC, r.nop());
  // ---- phase 1: the countdown ----
  BLOCK(0x8013D8A4, 7)
    r.lh(v0, sp4_effect_rec::counter, s6);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, sp4_effect_rec::counter, s6);
    r.sll(v0, v0, 16);
    BNE(v0, zero, 0x8013D8DC, r.li(a0, 142));
  BLOCK(0x8013D8C0, 3)                                // over: the flames, with three sounds
    r.li(v0, 2);
    JAL(res_play_sound, r.sb(v0, sp4_effect_rec::state, s6));
  BLOCK(0x8013D8CC, 2)
    JAL(res_play_sound, r.li(a0, 146));
  BLOCK(0x8013D8D4, 2)
    JAL(res_play_sound, r.li(a0, 149));
  // ---- phase 2: flames ----
  BLOCK(0x8013D8DC, 4)
    r.lbu(v0, sp4_effect_rec::state, s6);
    r.li(v1, 2);
    BNE(v0, v1, 0x8013DA54, r.nop());
  BLOCK(0x8013D8EC, 9)
    r.lhu(v0, sp4_effect_rec::counter, s6);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, sp4_effect_rec::counter, s6);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, flame_frames + 1);
    BNE(v0, zero, 0x8013D9DC, r.nop());
  BLOCK(0x8013D910, 40)                               // the ring starts
    r.li(v0, 3);
    r.sb(v0, sp4_effect_rec::state, s6);
    r.li(v0, 1);
    r.sb(v0, sp4_effect_rec::body_flag, s6);
    r.li(v0, 32);
    r.sb(v0, sp4_effect_rec::byte_0e, s6);
    r.li(v0, 910);
    r.sh(v0, sp4_effect_rec::word_14, s6);
    r.li(v0, 31788);
    r.sh(v0, sp4_effect_rec::word_16, s6);
    r.sh(zero, sp4_effect_rec::counter, s6);
    r.sh(zero, sp4_effect_rec::word_0c, s6);
    r.sh(zero, sp4_effect_rec::word_0a, s6);
    r.li(v0, 0x3F2F0008);
    r.sw(v0, sp4_effect_rec::word_18, s6);
    r.li(v0, 0x909090);
    r.sw(v0, sp4_effect_rec::colour, s6);
    COPY_RING_TABLE;
    r.sw(zero, sp4_effect_rec::body, s6);              // no body of a former ring
    JAL(res_shake_camera, r.li(a0, 1));
  BLOCK(0x8013D9B0, 2)
    JAL(stop_projectiles, r.nop());
  BLOCK(0x8013D9B8, 5)
    r.li(v0, launch_hold);
    r.sw(v0, launch_wait, s6);
    r.li(a0, 148);
    JAL(res_play_sound, r.nop());
  BLOCK(0x8013D9CC, 2)
    JAL(res_play_sound, r.li(a0, 149));
  BLOCK(0x8013D9D4, 2)
    J(0x8013DA54, r.nop());
  BLOCK(0x8013D9DC, 6)                                // four flame groups along the line
    r.move(s0, zero);
    r.lui(s1, 0x800B);
    r.lui(s2, 0x8014);
    r.li(s3, flame_z);
    r.li(s4, static_cast<uint32_t>(flame_y));
    r.nop();
  BLOCK(0x8013D9F4, 19)
    SEED_NEXT;
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);
    r.addiu(v0, v0, -128);
    r.sll(v0, v0, 2);
    r.sh(v0, 16, sp);
    r.sh(s4, 18, sp);
    r.sh(s3, 20, sp);
    r.srl(a0, s0, 1);
    r.addiu(a0, a0, kind_a);
    r.addiu(a1, sp, 16);
    r.addiu(a2, s2, lo(sp4_group_params));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013DA40, 3)
    r.slti(v0, s0, 3);
    BNE(v0, zero, 0x8013D9F4, r.addiu(s0, s0, 1));
  BLOCK(0x8013DA4C, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  // ---- phase 3: a ring frame ----
  BLOCK(0x8013DA54, 4)
    r.lbu(v0, sp4_effect_rec::state, s6);
    r.li(v1, 3);
    BNE(v0, v1, 0x8013DDE4, r.nop());
  BLOCK(0x8013DA64, 64)
    r.li(v0, static_cast<uint32_t>(-512));
    r.sh(v0, sp4_effect_rec::word_08, s6);
    r.lui(s1, 0x800B);
    r.lh(a0, sp4_effect_rec::counter, s6);
    SEED_NEXT;
    r.sll(v1, a0, 1);
    r.addu(a0, v1, a0);
    r.sll(a0, a0, 5);                                 // 96 counter
    HALF_OFFSET;
    r.addu(v0, a0, v0);
    r.addiu(v0, v0, 256);
    r.sh(v0, sp4_effect_rec::outer, s6);
    r.nop();
    SEED_NEXT;
    HALF_OFFSET;
    r.addu(v0, a0, v0);
    r.sh(v0, sp4_effect_rec::inner, s6);
    COPY_RING_TABLE;
    r.lw(v0, sp4_effect_rec::colour, s6);
    r.li(v1, 0x020202);
    r.subu(v0, v0, v1);
    r.sw(v0, sp4_effect_rec::colour, s6);
    r.lw(v0, sp4_effect_rec::body, s6);
    r.nop();
    BEQ(v0, zero, 0x8013DB80, r.nop());
  BLOCK(0x8013DB64, 5)                                // the previous frame's body: a kind-6 contact?
    r.lw(v0, body_rec::link, v0);
    r.li(v1, kind_contact);
    r.srl(v0, v0, 28);
    BNE(v0, v1, 0x8013DB80, r.nop());
  BLOCK(0x8013DB78, 2)                                // no more bodies for this ring
    J(0x8013DC20, r.sb(zero, sp4_effect_rec::body_flag, s6));
  BLOCK(0x8013DB80, 3)
    r.lbu(v0, sp4_effect_rec::body_flag, s6);
    BEQ(v0, zero, 0x8013DC20, r.nop());
  BLOCK(0x8013DB8C, 2)
    JAL(res_alloc_body, r.nop());
  BLOCK(0x8013DB94, 3)
    r.sw(v0, sp4_effect_rec::body, s6);
    BEQ(v0, zero, 0x8013DC20, r.nop());
  BLOCK(0x8013DBA0, 16)                               // the body at the origin, 128 up
    r.move(a1, v0);
    r.lh(v1, sp4_effect_rec::origin + 0, s6);
    r.lh(a0, sp4_effect_rec::origin + 2, s6);
    r.lh(a2, sp4_effect_rec::origin + 4, s6);
    r.sw(v1, body_rec::pos + 0, a1);
    r.addiu(a0, a0, body_rise);
    r.sw(a0, body_rec::pos + 4, a1);
    r.sw(a2, body_rec::pos + 8, a1);
    r.lh(v1, sp4_effect_rec::outer, s6);
    r.lh(a0, sp4_effect_rec::inner, s6);
    r.nop();
    r.sh(v1, body_rec::radius, a1);
    r.subu(v1, v1, a0);
    r.sll(v1, v1, 16);
    BGEZ(v1, 0x8013DBE4, r.sra(v1, v1, 16));
  BLOCK(0x8013DBE0, 1)
    r.negu(v1, v1);
  BLOCK(0x8013DBE4, 15)
    r.sh(v1, body_rec::height, a1);                   // |outer - inner|
    r.li(v0, 0x201);
    r.sh(v0, body_rec::class_a, a1);
    r.li(v0, 0x200);
    r.sh(v0, body_rec::class_b, a1);
    r.li(a0, ring_list);
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(res_link_body, r.move(a2, zero));
  BLOCK(0x8013DC20, 2)
    JAL(res_draw_ring_effect, r.move(a0, s6));
  BLOCK(0x8013DC28, 44)                               // smaller and darker, drawn again
    r.lh(s3, sp4_effect_rec::outer, s6);
    r.lh(s0, sp4_effect_rec::inner, s6);
    r.lw(s2, sp4_effect_rec::colour, s6);
    SEED_NEXT;
    HALF_OFFSET;
    r.addiu(v1, s3, -256);
    r.addu(v0, v1, v0);
    r.sh(v0, sp4_effect_rec::outer, s6);
    SEED_NEXT;
    r.li(v1, 0xFEFEFE);
    r.and_(v1, s2, v1);
    r.srl(v1, v1, 1);
    r.sw(v1, sp4_effect_rec::colour, s6);
    HALF_OFFSET;
    r.addiu(v1, s0, -256);
    r.addu(v0, v1, v0);
    r.sh(v0, sp4_effect_rec::inner, s6);
    r.move(s5, zero);
    r.lui(s7, 0x8014);
    r.li(fp, static_cast<uint32_t>(rim_y));
    r.nop();
    JAL(res_draw_ring_effect, r.move(a0, s6));
  BLOCK(0x8013DCD8, 12)                               // the full values back; the rim angle
    SEED_ADVANCE(v0, v1, seed_off, s1, r.sh(s3, sp4_effect_rec::outer, s6));
    r.sh(s0, sp4_effect_rec::inner, s6);
    r.sw(s2, sp4_effect_rec::colour, s6);
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0xFF);
    r.sll(v0, v0, 3);
    r.addiu(s0, v0, 2048);
  BLOCK(0x8013DD08, 2)                                // loop head: rim group s5
    JAL(res_cos, r.move(a0, s0));
  BLOCK(0x8013DD10, 9)
    r.mult(v0, s3);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.sh(v0, 16, sp);
    r.sh(fp, 18, sp);
    r.move(a0, s0);
    r.nop();
    JAL(res_sin, r.nop());
  BLOCK(0x8013DD34, 16)
    r.mult(v0, s3);
    r.mflo(v0);
    r.sra(v0, v0, 12);
    r.addiu(v0, v0, rim_z);
    r.sh(v0, 20, sp);
    r.srl(a0, s5, 2);
    r.addiu(a0, a0, kind_a);
    r.addiu(a1, sp, 16);
    r.addiu(a2, s7, lo(sp4_group_params));
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    r.nop();
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013DD74, 4)
    r.addiu(s5, s5, 1);
    r.slti(v0, s5, 8);
    BNE(v0, zero, 0x8013DD08, r.nop());
  BLOCK(0x8013DD84, 10)                               // one time in 32: a sound and a shake
    SEED_NEXT;
    r.srl(v0, v0, 8);
    r.andi(v0, v0, 0x1F);
    BNE(v0, zero, 0x8013DDBC, r.nop());
  BLOCK(0x8013DDAC, 2)
    JAL(res_play_sound, r.li(a0, 149));
  BLOCK(0x8013DDB4, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x8013DDBC, 9)
    r.lhu(v0, sp4_effect_rec::counter, s6);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sh(v0, sp4_effect_rec::counter, s6);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, ring_frames_last + 1);
    BNE(v0, zero, 0x8013DDE4, r.nop());
  BLOCK(0x8013DDE0, 1)                                // past 40: the sequence is off
    r.sb(zero, sp4_effect_rec::state, s6);
  BLOCK(0x8013DDE4, 12)
    r.lw(ra, 60, sp);
    r.lw(fp, 56, sp);
    r.lw(s7, 52, sp);
    r.lw(s6, 48, sp);
    r.lw(s5, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END
#undef SEED_NEXT
#undef HALF_OFFSET
#undef COPY_RING_TABLE
