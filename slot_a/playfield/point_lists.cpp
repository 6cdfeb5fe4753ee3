// The two shot lists of the playfield: gv_player_shots (24 shot_rec) and gv_object_shots
// (32), blocks of the resident heap whose addresses live in the overlay words 0x8013FCE0 and
// 0x8013FCE4. Routines: allocate both (guest 0x80139444), clear each (0x80139480,
// 0x801394A4), add a player shot (0x8013966C) or an object shot (0x801394C8), the double
// player shot (0x801396F4), the rotation loader (0x80139840) and the three-way spreads of
// player shots (0x8013978C) and object shots (0x801395B8).
//
// An entry is free while its active byte (+7) is 0; an adder takes the free entry with the
// lowest index, or drops the shot when there is none. Positions come as two s32 (x, y; the
// low halves are kept), directions as s16 x, y, z on a word boundary (x and y copied as one
// word). A player shot starts one step ahead (dir >> 5 added); an object shot starts where
// it is fired, and one without direction flies along +y. Object shots may use only the first
// n = (play_rec.level << 5) / 100 entries (signed division by the reciprocal, at most 32; none
// below level 4).
//
// Double shot: frame 32, s0 at sp+16 (the direction), s1 at sp+20 (the owner), ra at
// sp+24; the two side positions x -/+ (dir y >> 6), y +/- (dir x >> 6) go to the scratchpad
// words 0x1F800040/44 and 0x1F800050/54; its calls return to 0x80139764 and 0x80139778.
// Spreads: frame 40, s0..s4 at sp+16..sp+32 (position, direction, owner, the sense k = 1
// then 0, the scratchpad base), ra at sp+36. The straight shot first, then for each k the
// direction turned by 16 degrees through MVMVA with the loaded rotation, stored as three
// s16 at 0x1F800020. The GTE rotation keeps the k = 0 turn afterwards.
#include "psx_routine.h"
#include "guest/gte.h"
#include "guest/playfield/records.h"
#include "guest/playfield/routines.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;

namespace {
constexpr uint32_t level_word = gv_play + play_rec::level;
constexpr uint32_t scratch = 0x1F800000;
constexpr int16_t turned_dir = 0x20, side_a = 0x40, side_b = 0x50;   // scratchpad offsets
constexpr uint32_t player_list_size = player_shot_count * shot_rec::size;   // 0x120
constexpr uint32_t object_list_size = object_shot_count * shot_rec::size;   // 0x180
constexpr uint32_t reciprocal_100 = 0x51EB851F;   // 2^37 / 100, rounded up
constexpr uint32_t plane_z = play_plane_z;
constexpr uint32_t dir_plus_y = 0x1000;
// The turn by 16 degrees: 4096 cos = 0x0F61, 4096 sin = 0x0469; RT words as the GTE takes them
// (RT11 | RT12 << 16, RT13 | RT21 << 16, RT22 | RT23 << 16, RT31 | RT32 << 16, RT33).
constexpr uint16_t turn_cos = 0x0F61, turn_sin = 0x0469, turn_neg_sin = 0xFB97;
static_assert(gv_object_shots == gv_player_shots + 4);
static_assert(hi(gv_player_shots) == hi(level_word));
}  // namespace

// ---- allocate both lists ----
PSX_ROUTINE(80139444, 80139458, 8013946C)
  BLOCK(0x80139444, 5)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.sw(ra, 20, sp);
    JAL(res_alloc, r.li(a0, player_list_size));
  BLOCK(0x80139458, 5)
    r.lui(s0, hi(gv_player_shots));
    r.addiu(s0, s0, lo(gv_player_shots));
    r.sw(v0, 0, s0);
    JAL(res_alloc, r.li(a0, object_list_size));
  BLOCK(0x8013946C, 5)
    r.sw(v0, gv_object_shots - gv_player_shots, s0);
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// ---- clear the player shots: the active byte of entries 0..23 ----
PSX_ROUTINE(80139480)
  BLOCK(0x80139480, 3)
    r.lui(v0, hi(gv_player_shots));
    r.lw(v0, lo(gv_player_shots), v0);
    r.li(v1, player_shot_count - 1);
  BLOCK(0x8013948C, 4)
    r.sb(zero, shot_rec::active, v0);
    r.addiu(v1, v1, -1);
    BGEZ(v1, 0x8013948C, r.addiu(v0, v0, shot_rec::size));
  BLOCK(0x8013949C, 2)
    JR(ra, r.nop());
PSX_END

// ---- clear the object shots: entries 0..31 ----
PSX_ROUTINE(801394A4)
  BLOCK(0x801394A4, 3)
    r.lui(v0, hi(gv_object_shots));
    r.lw(v0, lo(gv_object_shots), v0);
    r.li(v1, object_shot_count - 1);
  BLOCK(0x801394B0, 4)
    r.sb(zero, shot_rec::active, v0);
    r.addiu(v1, v1, -1);
    BGEZ(v1, 0x801394B0, r.addiu(v0, v0, shot_rec::size));
  BLOCK(0x801394C0, 2)
    JR(ra, r.nop());
PSX_END

// ---- add an object shot: a0 = position, a1 = direction, a2 = owner ----
PSX_ROUTINE(801394C8)
  BLOCK(0x801394C8, 14)
    r.lui(v0, hi(level_word));
    r.lw(v0, lo(level_word), v0);
    r.nop();
    r.sll(v0, v0, 5);                                 // level * 32
    r.lui(v1, static_cast<uint16_t>(reciprocal_100 >> 16));
    r.ori(v1, v1, static_cast<uint16_t>(reciprocal_100));
    r.mult(v0, v1);
    r.sra(v0, v0, 31);
    r.mfhi(t0);
    r.sra(t0, t0, 5);
    r.subu(t0, t0, v0);                               // n, toward zero
    r.slti(v0, t0, static_cast<int16_t>(object_shot_count + 1));
    BNE(v0, zero, 0x80139504, r.move(t1, zero));
  BLOCK(0x80139500, 1)
    r.li(t0, object_shot_count);
  BLOCK(0x80139504, 2)
    BLEZ(t0, 0x801395B0, r.nop());                    // no entry may be used
  BLOCK(0x8013950C, 2)
    r.lui(v0, hi(gv_object_shots));
    r.lw(t2, lo(gv_object_shots), v0);
  BLOCK(0x80139514, 8)                                // entry i
    r.sll(v0, t1, 1);
    r.addu(v0, v0, t1);
    r.sll(t4, v0, 2);
    r.addu(t3, t2, t4);
    r.lbu(v0, shot_rec::active, t3);
    r.nop();
    BNE(v0, zero, 0x801395A0, r.li(v0, 1));
  BLOCK(0x80139534, 21)                               // free: the shot goes here
    r.sb(v0, shot_rec::active, t3);
    r.sb(a2, shot_rec::owner, t3);
    r.lui(v0, hi(gv_object_shots));                   // the list word again after byte stores
    r.lw(t2, lo(gv_object_shots), v0);
    r.nop();
    r.addu(t3, t2, t4);
    r.lw(v0, 0, a1);
    r.nop();
    r.sw(v0, shot_rec::dir, t3);
    r.lw(v0, 0, a0);
    r.nop();
    r.sh(v0, shot_rec::pos, t3);
    r.lw(v0, 4, a0);
    r.nop();
    r.sh(v0, shot_rec::pos + 2, t3);
    r.li(v0, plane_z);
    r.sh(v0, shot_rec::pos + 4, t3);
    r.lh(v0, 0, a1);
    r.nop();
    BNE(v0, zero, 0x801395B0, r.nop());
  BLOCK(0x80139588, 4)
    r.lh(v0, 2, a1);
    r.nop();
    BNE(v0, zero, 0x801395B0, r.li(v0, dir_plus_y));
  BLOCK(0x80139598, 2)                                // no direction: along +y
    J(0x801395B0, r.sh(v0, shot_rec::dir + 2, t3));
  BLOCK(0x801395A0, 4)
    r.addiu(t1, t1, 1);
    r.slt(v0, t1, t0);
    BNE(v0, zero, 0x80139514, r.nop());
  BLOCK(0x801395B0, 2)
    JR(ra, r.nop());
PSX_END

// ---- add a player shot: a0 = position, a1 = direction, a2 = owner ----
PSX_ROUTINE(8013966C)
  BLOCK(0x8013966C, 3)
    r.lui(v0, hi(gv_player_shots));
    r.lw(a3, lo(gv_player_shots), v0);
    r.move(v1, zero);
  BLOCK(0x80139678, 4)
    r.lbu(v0, shot_rec::active, a3);
    r.nop();
    BNE(v0, zero, 0x801396DC, r.nop());
  BLOCK(0x80139688, 21)                               // free: the shot goes here
    r.li(v0, 1);
    r.sb(v0, shot_rec::active, a3);
    r.sb(a2, shot_rec::owner, a3);
    r.lw(v0, 0, a1);
    r.nop();
    r.sw(v0, shot_rec::dir, a3);
    r.lh(v0, 0, a1);                                  // x + (dir x >> 5)
    r.nop();
    r.sra(v0, v0, 5);
    r.lw(v1, 0, a0);
    r.nop();
    r.addu(v1, v1, v0);
    r.sh(v1, shot_rec::pos, a3);
    r.lh(v0, 2, a1);                                  // y + (dir y >> 5)
    r.lw(v1, 4, a0);
    r.sra(v0, v0, 5);
    r.addu(v1, v1, v0);
    r.sh(v1, shot_rec::pos + 2, a3);
    r.li(v0, plane_z);
    JR(ra, r.sh(v0, shot_rec::pos + 4, a3));
  BLOCK(0x801396DC, 4)
    r.addiu(v1, v1, 1);
    r.slti(v0, v1, player_shot_count);
    BNE(v0, zero, 0x80139678, r.addiu(a3, a3, shot_rec::size));
  BLOCK(0x801396EC, 2)                                // all in flight: dropped
    JR(ra, r.nop());
PSX_END

// ---- double player shot: a0 = position, a1 = direction, a2 = owner ----
PSX_ROUTINE(801396F4, 80139764, 80139778)
  BLOCK(0x801396F4, 28)
    r.addiu(sp, sp, -32);
    r.sw(s0, 16, sp);
    r.move(s0, a1);
    r.sw(s1, 20, sp);
    r.move(s1, a2);
    r.sw(ra, 24, sp);
    r.lh(v0, 2, s0);
    r.lh(v1, 0, s0);
    r.sra(v0, v0, 6);                                 // ox = dir y >> 6
    r.sra(v1, v1, 6);                                 // oy = dir x >> 6
    r.lw(t0, 0, a0);
    r.lw(t1, 4, a0);
    r.subu(t2, t0, v0);
    r.lui(at, hi(scratch));
    r.sw(t2, side_a, at);                             // x - ox, y + oy
    r.addu(t2, t1, v1);
    r.lui(at, hi(scratch));
    r.sw(t2, side_a + 4, at);
    r.addu(t2, t0, v0);
    r.lui(at, hi(scratch));
    r.sw(t2, side_b, at);                             // x + ox, y - oy
    r.subu(t2, t1, v1);
    r.lui(at, hi(scratch));
    r.sw(t2, side_b + 4, at);
    r.addiu(a0, at, side_a);
    r.move(a1, s0);
    JAL(emit_single, r.move(a2, s1));
  BLOCK(0x80139764, 5)
    r.lui(a0, hi(scratch));
    r.ori(a0, a0, side_b);
    r.move(a1, s0);
    JAL(emit_single, r.move(a2, s1));
  BLOCK(0x80139778, 5)
    r.lw(ra, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END

// ---- load the turn by 16 degrees about z: a0 = 0 turns +x toward -y, else toward +y ----
PSX_ROUTINE(80139840)
  BLOCK(0x80139840, 2)
    BNE(a0, zero, 0x8013985C, r.li(t2, turn_cos));    // RT22 | RT23 << 16
  BLOCK(0x80139848, 5)
    r.lui(t0, turn_sin);
    r.ori(t0, t0, turn_cos);                          // RT11 | RT12 << 16
    r.lui(t1, turn_neg_sin);                          // RT13 | RT21 << 16
    J(0x80139868, r.nop());
  BLOCK(0x8013985C, 3)
    r.lui(t0, turn_neg_sin);
    r.ori(t0, t0, turn_cos);
    r.lui(t1, turn_sin);
  BLOCK(0x80139868, 8)
    r.li(t3, 0x1000);                                 // RT33
    r.ctc2(t0, 0);
    r.ctc2(t1, 1);
    r.ctc2(t2, 2);
    r.ctc2(zero, 3);                                  // RT31, RT32
    r.ctc2(t3, 4);
    JR(ra, r.nop());
PSX_END

// ---- the three-way spreads: a0 = position, a1 = direction, a2 = owner; one source for
// the player shots (0x8013978C) and the object shots (0x801395B8), A::adder the list's adder
namespace {
PSX_CODE(three_way_spread)
  BLOCK(A::code, 12)
    r.addiu(sp, sp, -40);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(s1, 20, sp);
    r.move(s1, a1);
    r.sw(s2, 24, sp);
    r.move(s2, a2);
    r.sw(s3, 28, sp);
    r.sw(s4, 32, sp);
    r.sw(ra, 36, sp);
    JAL(A::adder, r.li(s3, 1));                       // straight ahead; k = 1 first
  BLOCK(A::code + 0x30, 1)
    r.lui(s4, hi(scratch));
  BLOCK(A::code + 0x34, 2)                            // turn k
    JAL(load_turn, r.move(a0, s3));
  BLOCK(A::code + 0x3C, 19)
    r.lw(t0, 0, s1);
    r.lw(t1, 4, s1);
    r.mtc2(t0, gte_vxy0);
    r.mtc2(t1, gte_vz0);
    r.nop();
    r.nop();
    r.cop2(gte_cmd_mvmva_rt_v0);
    r.addiu(t3, s4, turned_dir);
    r.mfc2(t4, gte_ir1);
    r.mfc2(t5, gte_ir2);
    r.mfc2(t6, gte_ir3);
    r.sh(t4, 0, t3);
    r.sh(t5, 2, t3);
    r.sh(t6, 4, t3);
    r.move(a0, s0);
    r.move(a1, t3);
    r.move(a2, s2);
    JAL(A::adder, r.nop());
  BLOCK(A::code + 0x88, 3)
    r.addiu(s3, s3, -1);
    BGEZ(s3, A::code + 0x34, r.nop());
  BLOCK(A::code + 0x94, 8)
    r.lw(ra, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

struct ObjectSpread {
    static constexpr uint32_t code = 0x801395B8;
    static constexpr uint32_t adder = add_object_shot;
};
struct PlayerSpread {
    static constexpr uint32_t code = 0x8013978C;
    static constexpr uint32_t adder = emit_single;
};
}  // namespace

PSX_ROUTINE_USING(801395B8, three_way_spread<ObjectSpread>, 801395E8, 801395F4, 80139640)
PSX_ROUTINE_USING(8013978C, three_way_spread<PlayerSpread>, 801397BC, 801397C8, 80139814)
