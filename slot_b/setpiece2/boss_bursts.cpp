// The boss's bursts (guest 0x80140A90 .. 0x80140D5C).
//
// Mouth burst (0x80140A90), a0 = the record: D = (dir x, 0, dir z, 0); P = (x + dir x / 4,
// y - 160, z + dir z / 4) from the low halves of the position, and a positive pitch added to
// P's y; effect definition 3 emitted once at P toward D, two sets of eight effect groups at
// P, sounds 39 and 40. Frame: 64 bytes; D at sp+24, P at sp+32 (built at sp+40), the fifth
// argument at sp+16; s0, s1, s2, ra at sp+48 .. sp+60.
//
// Side bursts and push (0x80140BF0), a0 = the record, a1 = strength n (at most 3), a2 =
// spawn flag. With the flag two effect groups of kind 202 + n go up beside the boss, at
// x + k + 3 (r1 - 128) for k = -1024, then +1024, y - (256 + 2 r2), z (two draws each).
// A player whose z is beyond 2700 - 512 n (re)arms the push at 16 n + 80 for ten calls;
// while calls are left each call moves the player's z by -push and keeps 3/4 of the push.
// Frame: 48 bytes; the point at sp+16; s0 .. s4, ra at sp+24 .. sp+44; s1 = k - 384 (the
// jitter's offset folded in), s2 = n, s3 = the record, s4 = the seed's upper half.
#include "psx_routine.h"
#include "slot_b/setpiece2/boss_code.h"
#include "shared/seed_advance.h"

using namespace psx;
using namespace boss;

namespace {
constexpr uint32_t snd_burst_a = 39, snd_burst_b = 40;
constexpr int16_t mouth_rise = -160;
constexpr uint32_t mouth_def = sp2_effect_def(3);
static_assert(mouth_def == 0x80143850);
constexpr int16_t seed_lo = lo(gv_rand_seed);
constexpr int16_t side_first = -1024 - 384, side_next = 2048, side_end = 1024 - 384 + 1;
constexpr uint32_t group_base = 202;
constexpr int32_t reach = 2700, push_base = 80, push_calls = 10;
static_assert(hi(ctrl_push) == hi(ctrl_count_02));
}  // namespace

PSX_ROUTINE(80140A90, 80140ABC, 80140B00, 80140BB8, 80140BC0, 80140BC8, 80140BD0, 80140BD8)
  BLOCK(0x80140A90, 11)
    r.addiu(sp, sp, -64);
    r.sw(s1, 52, sp);
    r.move(s1, a0);
    r.sw(ra, 60, sp);
    r.sw(s2, 56, sp);
    r.sw(s0, 48, sp);
    r.addiu(s0, sp, 32);
    r.move(a0, s0);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80140ABC, 17)                                  // D = (dir x, 0, dir z, 0)
    r.lhu(v0, dir_x, s1);
    r.lhu(v1, dir_z, s1);
    r.sh(v0, 32, sp);
    r.sh(v1, 36, sp);
    COPY8(32, sp, 24, sp);
    r.addiu(s2, sp, 40);
    r.move(a0, s2);
    r.move(a1, zero);
    JAL(res_memset, r.li(a2, 8));
  BLOCK(0x80140B00, 5)                                  // P, a quarter of the direction ahead
    r.lhu(v0, pos_x, s1);
    r.lh(v1, dir_x, s1);
    r.nop();
    BGEZ(v1, 0x80140B18, r.nop());
  BLOCK(0x80140B14, 1)
    r.addiu(v1, v1, 3);
  BLOCK(0x80140B18, 12)
    r.sra(v1, v1, 2);
    r.addu(v0, v0, v1);
    r.sh(v0, 40, sp);
    r.lhu(v0, pos_y, s1);
    r.nop();
    r.addiu(v0, v0, mouth_rise);
    r.sh(v0, 42, sp);
    r.lhu(v0, pos_z, s1);
    r.lh(v1, dir_z, s1);
    r.nop();
    BGEZ(v1, 0x80140B4C, r.nop());
  BLOCK(0x80140B48, 1)
    r.addiu(v1, v1, 3);
  BLOCK(0x80140B4C, 15)
    r.sra(v1, v1, 2);
    r.addu(v0, v0, v1);
    r.sh(v0, 44, sp);
    COPY8(40, sp, 32, sp);
    r.lw(v0, work_a0, s1);
    r.nop();
    BLEZ(v0, 0x80140B98, r.nop());
  BLOCK(0x80140B88, 4)                                             // a pitch down lowers the point
    r.lhu(v1, 34, sp);
    r.nop();
    r.addu(v1, v1, v0);
    r.sh(v1, 34, sp);
  BLOCK(0x80140B98, 8)
    r.lui(a1, hi(mouth_def));
    r.addiu(a1, a1, lo(mouth_def));
    r.li(a2, 1);
    r.move(a3, zero);
    r.addiu(v0, sp, 24);
    r.sw(v0, 16, sp);
    JAL(res_emit_effect, r.move(a0, s0));
  BLOCK(0x80140BB8, 2)
    JAL(spark_groups, r.move(a0, s0));
  BLOCK(0x80140BC0, 2)
    JAL(spark_groups, r.move(a0, s0));
  BLOCK(0x80140BC8, 2)
    JAL(res_play_sound, r.li(a0, snd_burst_a));
  BLOCK(0x80140BD0, 2)
    JAL(res_play_sound, r.li(a0, snd_burst_b));
  BLOCK(0x80140BD8, 6)
    r.lw(ra, 60, sp);
    r.lw(s2, 56, sp);
    r.lw(s1, 52, sp);
    r.lw(s0, 48, sp);
    JR(ra, r.addiu(sp, sp, 64));
PSX_END

PSX_ROUTINE(80140BF0, 80140CB8)
  BLOCK(0x80140BF0, 12)
    r.addiu(sp, sp, -48);
    r.sw(s3, 36, sp);
    r.move(s3, a0);
    r.sw(s2, 32, sp);
    r.move(s2, a1);
    r.sw(ra, 44, sp);
    r.sw(s4, 40, sp);
    r.sw(s1, 28, sp);
    r.sw(s0, 24, sp);
    r.slti(v0, a1, 4);
    BNE(v0, zero, 0x80140C24, r.lui(s4, hi(gv_rand_seed)));
  BLOCK(0x80140C20, 1)
    r.li(s2, 3);                                      // at most strength 3
  BLOCK(0x80140C24, 2)
    BEQ(a2, zero, 0x80140CC8, r.li(s1, side_first));
  BLOCK(0x80140C2C, 35)                                        // one burst beside the boss
    SEED_ADVANCE(v0, v1, seed_lo, s4, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);                                 // r1
    r.lhu(v1, pos_x, s3);
    r.sll(a0, v0, 1);
    r.addu(a0, a0, v0);
    r.addu(v1, v1, s1);
    r.addu(v1, v1, a0);
    r.sh(v1, 16, sp);
    SEED_ADVANCE(v0, v1, seed_lo, s4, r.nop());
    r.andi(v0, v0, 0xFFFF);
    r.srl(v0, v0, 8);                                 // r2
    r.lhu(v1, pos_y, s3);
    r.sll(v0, v0, 1);
    r.addiu(v0, v0, 256);
    r.subu(v1, v1, v0);
    r.sh(v1, 18, sp);
    r.lhu(v0, pos_z, s3);
    r.addiu(a0, s2, group_base);
    r.sh(v0, 20, sp);
    r.addiu(a1, sp, 16);
    r.lui(a2, hi(sp2_group_params));
    r.addiu(a2, a2, lo(sp2_group_params));
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x80140CB8, 4)
    r.addiu(s1, s1, side_next);
    r.slti(v0, s1, side_end);
    BNE(v0, zero, 0x80140C2C, r.nop());
  BLOCK(0x80140CC8, 9)                                     // the player within reach?
    r.sll(v0, s2, 9);
    r.li(v1, reach);
    r.subu(v1, v1, v0);
    r.lui(v0, hi(player_z));
    r.lw(v0, lo(player_z), v0);
    r.nop();
    r.slt(v0, v1, v0);
    BEQ(v0, zero, 0x80140D00, r.lui(v1, hi(ctrl_push)));
  BLOCK(0x80140CEC, 5)
    r.sll(v0, s2, 4);
    r.addiu(v0, v0, push_base);
    r.sh(v0, lo(ctrl_push), v1);
    r.li(v0, push_calls);
    r.sb(v0, lo(ctrl_count_02), v1);
  BLOCK(0x80140D00, 4)
    r.lbu(v0, lo(ctrl_count_02), v1);
    r.nop();
    BEQ(v0, zero, 0x80140D40, r.addiu(v0, v0, -1));
  BLOCK(0x80140D10, 9)
    r.sb(v0, lo(ctrl_count_02), v1);
    r.lh(v0, lo(ctrl_push), v1);
    r.lui(a0, hi(player_dz));
    r.negu(a1, v0);
    r.sw(a1, lo(player_dz), a0);
    r.sll(a1, v0, 1);
    r.addu(v0, a1, v0);
    BGEZ(v0, 0x80140D38, r.nop());
  BLOCK(0x80140D34, 1)
    r.addiu(v0, v0, 3);
  BLOCK(0x80140D38, 2)
    r.sra(v0, v0, 2);                                 // 3/4 of the push is kept
    r.sh(v0, lo(ctrl_push), v1);
  BLOCK(0x80140D40, 8)
    r.lw(ra, 44, sp);
    r.lw(s4, 40, sp);
    r.lw(s3, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END
