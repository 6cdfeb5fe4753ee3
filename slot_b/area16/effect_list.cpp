// The main actor's effect records: ov16_effect_list, four 48-byte ov16_effect_rec at
// 0x8013FB90 (state 0 free, 1 launch pending, 2 in flight, 3 fading).
//
// 0x8013DB34 body refresh (a0 = record, a1 = owner, a2 = radius, a3 = second class word; frame
//   40: s0-s3 +16..+28, ra +32): the player's x/z words against the head; q = dx^2 + dz^2 above
//   0x24000 leaves record.body 0 (q is the 32-bit wrapping sum compared signed, so a player far
//   enough for it to wrap negative counts as near); else a body from res_alloc_body (0: none)
//   placed at the head (radius a2, class words 1 and a3, each store through record.body read
//   again) and linked with res_link_body(7, body, owner).
// 0x8013DC3C list clear (leaf): state 0 in the four records.
// 0x8013DC60 adder (leaf; a0 = start point, a1 = 8-byte step, a2 = owner, a3 = sound id): the
//   first free record gets state 1, origin, step, owner and sound id; v0 = 0, or the fourth
//   record's state byte when none is free.
// 0x8013DCC8 list routine (registered; frame 184: fifth argument +16, trail buffer +24..+151,
//   s0-s6 +152..+176, ra +180). Update pass over the four records: launch (ends copied from the
//   origin, start-point effect, kind 276, an emission along the step, camera shake, the owner's
//   sound), flight (age and size up, head moved, floor; age 16, below the floor or a kind-6
//   contact of its body stop it: head set above a floor within 255, state 3 with fade = age,
//   kind 276 and an emission at the head; else the body refresh), fade (tail moved, size down
//   to 4, state 0 when fade runs out). Drawing pass: every record in flight or fading emits its
//   16-point trail from the tail toward the head, then kind 47 at the head.
#include "psx_routine.h"
#include "guest/area16/hover_actor.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area16;

namespace {
namespace fx = ov16_effect_rec;
constexpr uint32_t player_x = gv_player + actor_rec::pos, player_z = gv_player + actor_rec::pos + 8;
constexpr uint32_t effect_def = 0x800B1C28;        // the resident emission of launch and stop
constexpr uint32_t body_reach = 0x24000;           // 384 squared
constexpr int16_t st = fx::state;                  // s1 addresses the record's state byte

// A launch starts with no body: record.body (s2's record) := 0, so the first flight frame's
// contact test reads no body left by the record's earlier flight.
PSX_INLINE void forget_old_body(Cpu& r) {
    r.hand_over();
    psx_flush_cycles();
    r.ctx->write32(r.get(s2) + fx::body, 0);
}
// The record's end at `end` (s1 at its state byte) moves by the step, x and y stored; a1 :=
// z + ..., v1 := the step's z (added and stored by the caller).
PSX_INLINE void step_end(Cpu& r, int16_t end) {
    r.lhu(v0, end - st, s1);
    r.lhu(v1, fx::vel - st, s1);
    r.lhu(a0, end + 2 - st, s1);
    r.addu(v0, v0, v1);
    r.sh(v0, end - st, s1);
    r.lhu(v1, fx::vel + 2 - st, s1);
    r.lhu(a1, end + 4 - st, s1);
    r.addu(a0, a0, v1);
    r.sh(a0, end + 2 - st, s1);
    r.lhu(v1, fx::vel + 4 - st, s1);
}

// v0 := k tail + (16 - k) head of coordinate `c` (0, 2, 4) of the record at s0 (its head),
// with k in a0 and 16 - k in a2.
PSX_INLINE void weighted_sum(Cpu& r, int16_t c) {
    r.lh(v0, fx::tail - fx::head + c, s0);
    r.lh(v1, c, s0);
    r.mult(v0, a0);
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(v1, a2);
    r.mflo(v1);
    r.addu(v0, v0, v1);
}
}  // namespace

PSX_ROUTINE(8013DB34, 8013DBB8, 8013DC20)
  BLOCK(0x8013DB34, 31)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s2, 24, sp);
    r.move(s2, a2);
    r.sw(s3, 28, sp);
    r.move(s3, a3);
    r.sw(ra, 32, sp);
    r.lui(v0, hi(player_x));
    r.lw(v0, lo(player_x), v0);
    r.lh(v1, fx::head, s0);
    r.lui(a0, hi(player_z));
    r.lw(a0, lo(player_z), a0);
    r.lh(a1, fx::head + 4, s0);
    r.nop();
    r.subu(v0, v0, v1);                               // dx
    r.mult(v0, v0);
    r.subu(a0, a0, a1);                               // dz
    r.mflo(v0);
    r.nop();
    r.nop();
    r.mult(a0, a0);
    r.mflo(v1);
    r.addu(v0, v0, v1);                               // q
    r.lui(v1, body_reach >> 16);
    r.ori(v1, v1, body_reach & 0xFFFF);
    r.slt(v0, v1, v0);
    BNE(v0, zero, 0x8013DBB8, r.move(v0, zero));      // too far: no body
  BLOCK(0x8013DBB0, 2)
    JAL(res_alloc_body, r.nop());
  BLOCK(0x8013DBB8, 3)
    r.sw(v0, fx::body, s0);
    BEQ(v0, zero, 0x8013DC20, r.nop());               // no free body
  BLOCK(0x8013DBC4, 23)                               // the body at the head
    r.lw(v0, fx::body, s0);
    r.lh(v1, fx::head, s0);
    r.nop();
    r.sw(v1, body_rec::pos, v0);
    r.lw(v0, fx::body, s0);
    r.lh(v1, fx::head + 2, s0);
    r.nop();
    r.sw(v1, body_rec::pos + 4, v0);
    r.lw(v0, fx::body, s0);
    r.lh(v1, fx::head + 4, s0);
    r.nop();
    r.sw(v1, body_rec::pos + 8, v0);
    r.lw(v0, fx::body, s0);
    r.li(v1, 1);
    r.sh(s2, body_rec::radius, v0);
    r.lw(v0, fx::body, s0);
    r.li(a0, 7);
    r.sh(v1, body_rec::class_a, v0);
    r.lw(v0, fx::body, s0);
    r.move(a2, s1);
    r.sh(s3, body_rec::class_b, v0);
    JAL(res_link_body, r.lw(a1, fx::body, s0));
  BLOCK(0x8013DC20, 7)
    r.lw(ra, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(8013DC3C)
  BLOCK(0x8013DC3C, 3)
    r.lui(v0, hi(ov16_effect_list));
    r.addiu(v0, v0, lo(ov16_effect_list));
    r.li(v1, 3);
  BLOCK(0x8013DC48, 4)                                // record by record
    r.sb(zero, fx::state, v0);
    r.addiu(v1, v1, -1);
    BGEZ(v1, 0x8013DC48, r.addiu(v0, v0, fx::size));
  BLOCK(0x8013DC58, 2)
    JR(ra, r.nop());
PSX_END

PSX_ROUTINE(8013DC60)
  BLOCK(0x8013DC60, 5)
    r.lui(v0, hi(ov16_effect_list));
    r.addiu(v0, v0, lo(ov16_effect_list));
    r.addiu(v1, v0, fx::sound_id);                    // v1 addresses the record's sound id
    r.li(t0, 3);
    r.li(t1, 1);
  BLOCK(0x8013DC74, 4)
    r.lbu(v0, fx::state - fx::sound_id, v1);
    r.addiu(t0, t0, -1);
    BEQ(v0, zero, 0x8013DC94, r.nop());               // free
  BLOCK(0x8013DC84, 2)
    BGEZ(t0, 0x8013DC74, r.addiu(v1, v1, fx::size));
  BLOCK(0x8013DC8C, 2)
    JR(ra, r.nop());                                  // none free
  BLOCK(0x8013DC94, 13)
    r.sb(t1, fx::state - fx::sound_id, v1);
    r.sw(a0, fx::origin - fx::sound_id, v1);
    r.lwl(t2, 3, a1);
    r.lwr(t2, 0, a1);
    r.lwl(t3, 7, a1);
    r.lwr(t3, 4, a1);
    r.swl(t2, fx::vel - fx::sound_id + 3, v1);
    r.swr(t2, fx::vel - fx::sound_id, v1);
    r.swl(t3, fx::vel - fx::sound_id + 7, v1);
    r.swr(t3, fx::vel - fx::sound_id + 4, v1);
    r.sw(a2, fx::owner - fx::sound_id, v1);
    JR(ra, r.sw(a3, 0, v1));
PSX_END

PSX_ROUTINE(8013DCC8, 8013DDA8, 8013DDC4, 8013DDE0, 8013DDE8, 8013DDF8, 8013DE6C, 8013DF14, 8013DF2C, 8013DF48,
            8013E0F4, 8013E100)
  BLOCK(0x8013DCC8, 16)
    r.addiu(sp, sp, -184);
    r.sw(ra, 180, sp);
    r.sw(s6, 176, sp);
    r.sw(s5, 172, sp);
    r.sw(s4, 168, sp);
    r.sw(s3, 164, sp);
    r.sw(s2, 160, sp);
    r.sw(s1, 156, sp);
    r.sw(s0, 152, sp);
    r.li(s3, 3);
    r.lui(s2, hi(ov16_effect_list));
    r.addiu(s2, s2, lo(ov16_effect_list));
    r.lui(s4, hi(effect_def));
    r.li(s5, 3);
    r.li(s6, 2);
    r.addiu(s1, s2, st);
  BLOCK(0x8013DD08, 4)                                // update pass: the record's state
    r.lbu(v0, 0, s1);
    r.nop();
    BEQ(v0, s6, 0x8013DE00, r.nop());                 // in flight
  BLOCK(0x8013DD18, 3)
    r.slti(v1, v0, 3);
    BEQ(v1, zero, 0x8013DD38, r.nop());
  BLOCK(0x8013DD24, 3)
    r.li(v1, 1);
    BEQ(v0, v1, 0x8013DD48, r.nop());                 // launch pending
  BLOCK(0x8013DD30, 2)
    J(0x8013DFC4, r.nop());                           // free
  BLOCK(0x8013DD38, 2)
    BEQ(v0, s5, 0x8013DF50, r.nop());                 // fading
  BLOCK(0x8013DD40, 2)
    J(0x8013DFC4, r.nop());
  BLOCK(0x8013DD48, 24)                               // launch: both ends at the origin
    forget_old_body(r);
    r.lw(v1, fx::origin - st, s1);
    r.nop();
    r.lwl(v0, 3, v1);
    r.lwr(v0, 0, v1);
    r.lwl(a0, 7, v1);
    r.lwr(a0, 4, v1);
    r.swl(v0, fx::tail + 3, s2);
    r.swr(v0, fx::tail, s2);
    r.swl(a0, fx::tail + 7, s2);
    r.swr(a0, fx::tail + 4, s2);
    r.lwl(v0, fx::tail + 3, s2);
    r.lwr(v0, fx::tail, s2);
    r.lwl(v1, fx::tail + 7, s2);
    r.lwr(v1, fx::tail + 4, s2);
    r.swl(v0, fx::head + 3, s2);
    r.swr(v0, fx::head, s2);
    r.swl(v1, fx::head + 7, s2);
    r.swr(v1, fx::head + 4, s2);
    r.addiu(s0, s2, fx::tail);
    r.move(a0, s0);
    r.li(a1, 3);
    r.li(a2, 0x300);
    JAL(res_start_point_effect, r.move(a3, zero));
  BLOCK(0x8013DDA8, 7)
    r.sb(s6, 0, s1);                                  // in flight
    r.sh(zero, fx::age - st, s1);
    r.li(v0, 12);
    r.sb(v0, fx::size_ - st, s1);
    r.li(a0, 276);
    JAL(res_spawn_effect, r.move(a1, s0));
  BLOCK(0x8013DDC4, 7)
    r.move(a0, s0);
    r.addiu(a1, s4, lo(effect_def));
    r.li(a2, 1);
    r.move(a3, zero);
    r.addiu(v0, s2, fx::vel);
    JAL(res_emit_effect, r.sw(v0, 16, sp));           // along the step
  BLOCK(0x8013DDE0, 2)
    JAL(res_shake_camera, r.move(a0, zero));
  BLOCK(0x8013DDE8, 4)
    r.lw(a0, fx::owner - st, s1);
    r.lw(a1, fx::sound_id - st, s1);
    JAL(res_play_actor_sound, r.nop());
  BLOCK(0x8013DDF8, 2)
    J(0x8013DFC4, r.nop());
  BLOCK(0x8013DE00, 7)                                // flight: age and size
    r.lhu(v0, fx::age - st, s1);
    r.lb(v1, fx::size_ - st, s1);
    r.addiu(v0, v0, 1);
    r.sh(v0, fx::age - st, s1);
    r.slti(v1, v1, 36);
    BEQ(v1, zero, 0x8013DE2C, r.nop());
  BLOCK(0x8013DE1C, 4)
    r.lbu(v0, fx::size_ - st, s1);
    r.nop();
    r.addiu(v0, v0, 4);
    r.sb(v0, fx::size_ - st, s1);
  BLOCK(0x8013DE2C, 16)                               // the head moves one step
    step_end(r, fx::head);
    r.lh(a0, fx::head - st, s1);
    r.addu(a1, a1, v1);
    r.sh(a1, fx::head + 4 - st, s1);
    r.lh(a1, fx::head + 2 - st, s1);
    JAL(res_get_floor_height, r.lh(a2, fx::head + 4 - st, s1));
  BLOCK(0x8013DE6C, 6)                                // the stop tests
    r.sll(v0, v0, 16);
    r.lhu(v1, fx::age - st, s1);
    r.sra(a0, v0, 16);                                // the floor
    r.sltiu(v1, v1, 16);
    BEQ(v1, zero, 0x8013DEC8, r.nop());               // age 16
  BLOCK(0x8013DE84, 7)
    r.lhu(v0, fx::head + 2 - st, s1);
    r.nop();
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slt(v0, a0, v0);
    BNE(v0, zero, 0x8013DEC8, r.nop());               // below the floor
  BLOCK(0x8013DEA0, 4)
    r.lw(v1, fx::body - st, s1);
    r.nop();
    BEQ(v1, zero, 0x8013DF34, r.nop());               // no body
  BLOCK(0x8013DEB0, 6)
    r.lw(v0, body_rec::link, v1);
    r.nop();
    r.srl(v0, v0, 28);
    r.li(v1, 6);
    BNE(v0, v1, 0x8013DF34, r.nop());                 // no kind-6 contact: flies on
  BLOCK(0x8013DEC8, 8)                               // stop: the head above a near floor
    r.lhu(v0, fx::head + 2 - st, s1);
    r.nop();
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.subu(v1, v0, a0);
    r.slti(v0, v1, 256);
    BEQ(v0, zero, 0x8013DEF4, r.slti(v0, v1, -255));
  BLOCK(0x8013DEE8, 2)
    BNE(v0, zero, 0x8013DEF4, r.addiu(v0, a0, -32));
  BLOCK(0x8013DEF0, 1)
    r.sh(v0, fx::head + 2 - st, s1);
  BLOCK(0x8013DEF4, 8)
    r.lhu(v0, fx::age - st, s1);
    r.nop();
    r.sb(s5, 0, s1);                                  // fading
    r.sh(v0, fx::fade - st, s1);
    r.li(a0, 276);
    r.addiu(s0, s2, fx::head);
    JAL(res_spawn_effect, r.move(a1, s0));
  BLOCK(0x8013DF14, 6)
    r.move(a0, s0);
    r.addiu(a1, s4, lo(effect_def));
    r.li(a2, 1);
    r.move(a3, zero);
    JAL(res_emit_effect, r.sw(zero, 16, sp));
  BLOCK(0x8013DF2C, 2)
    J(0x8013DFC4, r.nop());
  BLOCK(0x8013DF34, 5)                                // flies on: the body refresh
    r.move(a0, s2);
    r.lw(a1, fx::owner - st, s1);
    r.li(a2, 128);
    JAL(a16_effect_body, r.li(a3, 512));
  BLOCK(0x8013DF48, 2)
    J(0x8013DFC4, r.nop());
  BLOCK(0x8013DF50, 20)                               // fade: the tail moves one step
    step_end(r, fx::tail);
    r.lbu(v0, fx::size_ - st, s1);
    r.addu(a1, a1, v1);
    r.sh(a1, fx::tail + 4 - st, s1);
    r.addiu(v0, v0, -8);
    r.sb(v0, fx::size_ - st, s1);
    r.sll(v0, v0, 24);
    r.sra(v0, v0, 24);
    r.slti(v0, v0, 4);
    BEQ(v0, zero, 0x8013DFA4, r.li(v0, 4));
  BLOCK(0x8013DFA0, 1)
    r.sb(v0, fx::size_ - st, s1);
  BLOCK(0x8013DFA4, 7)
    r.lhu(v0, fx::fade - st, s1);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sh(v0, fx::fade - st, s1);
    r.andi(v0, v0, 0xFFFF);
    BNE(v0, zero, 0x8013DFC4, r.nop());
  BLOCK(0x8013DFC0, 1)
    r.sb(zero, 0, s1);                                // free again
  BLOCK(0x8013DFC4, 4)                                // next record
    r.addiu(s3, s3, -1);
    r.addiu(s2, s2, fx::size);
    BGEZ(s3, 0x8013DD08, r.addiu(s1, s1, fx::size));
  BLOCK(0x8013DFD4, 4)                                // drawing pass
    r.li(s3, 3);
    r.lui(s0, hi(ov16_effect_list + fx::head));
    r.addiu(s0, s0, lo(ov16_effect_list + fx::head));
    r.li(s1, 16);
  BLOCK(0x8013DFE4, 5)
    r.lbu(v0, fx::state - fx::head, s0);
    r.nop();
    r.sltiu(v0, v0, 2);
    BNE(v0, zero, 0x8013E100, r.lwl(v0, fx::tail - fx::head + 3, s0));               // free or pending: not drawn
  BLOCK(0x8013DFF8, 10)                               // entry 0 is the tail
    r.lwr(v0, fx::tail - fx::head, s0);
    r.lwl(v1, fx::tail - fx::head + 7, s0);
    r.lwr(v1, fx::tail - fx::head + 4, s0);
    r.swl(v0, 27, sp);
    r.swr(v0, 24, sp);
    r.swl(v1, 31, sp);
    r.swr(v1, 28, sp);
    r.move(a0, s1);                                   // k = 16
    r.addiu(a1, sp, 24);                              // entry j = 16 - k
    r.move(a2, zero);                                 // 16 - k
  BLOCK(0x8013E020, 11)                                // x = (k tail + (16 - k) head) / 16
    weighted_sum(r, 0);
    BGEZ(v0, 0x8013E050, r.nop());
  BLOCK(0x8013E04C, 1)
    r.addiu(v0, v0, 15);
  BLOCK(0x8013E050, 13)
    r.sra(v0, v0, 4);
    r.sh(v0, 0, a1);
    weighted_sum(r, 2);                             // y
    BGEZ(v0, 0x8013E088, r.nop());
  BLOCK(0x8013E084, 1)
    r.addiu(v0, v0, 15);
  BLOCK(0x8013E088, 13)
    r.sra(v0, v0, 4);
    r.sh(v0, 2, a1);
    weighted_sum(r, 4);                             // z
    BGEZ(v0, 0x8013E0C0, r.nop());
  BLOCK(0x8013E0BC, 1)
    r.addiu(v0, v0, 15);
  BLOCK(0x8013E0C0, 6)
    r.sra(v0, v0, 4);
    r.sh(v0, 4, a1);
    r.addiu(a0, a0, -1);
    r.addiu(a2, a2, 1);
    BGTZ(a0, 0x8013E020, r.addiu(a1, a1, 8));
  BLOCK(0x8013E0D8, 7)                                // the trail of 16 points
    r.addiu(a0, sp, 24);
    r.li(a1, 16);
    r.lui(a2, hi(ov16_trail_table));
    r.addiu(a2, a2, lo(ov16_trail_table));
    r.lb(a3, fx::size_ - fx::head, s0);
    JAL(res_emit_from_table, r.nop());
  BLOCK(0x8013E0F4, 3)
    r.li(a0, 47);
    JAL(res_spawn_effect, r.move(a1, s0));            // at the head
  BLOCK(0x8013E100, 3)
    r.addiu(s3, s3, -1);
    BGEZ(s3, 0x8013DFE4, r.addiu(s0, s0, fx::size));
  BLOCK(0x8013E10C, 10)
    r.lw(ra, 180, sp);
    r.lw(s6, 176, sp);
    r.lw(s5, 172, sp);
    r.lw(s4, 168, sp);
    r.lw(s3, 164, sp);
    r.lw(s2, 160, sp);
    r.lw(s1, 156, sp);
    r.lw(s0, 152, sp);
    JR(ra, r.addiu(sp, sp, 184));
PSX_END
