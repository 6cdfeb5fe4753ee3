// The dropped bomb: the one entry of sp2_bombs (guest 0x80144598), its reset, its start and
// its step.
//
// Reset (0x8013F190): state := 0 in every entry of the table (one), nothing else.
//
// Start (0x8013F1B4, a0 = start point, three s16): the first idle entry takes state 1,
// pos = the point (x, y, z sign-extended), vel = 0, timer 0, and effect 0x113 starts at the
// caller's point; a busy entry makes the request a no-op. Frame 24, ra at sp+16; v1 walks the
// entries' timer bytes (the state is the byte before), a2 counts them.
//
// Step (0x8013F240): per entry, by state - 1 falling: moves (gravity 3), effect 5 at the
// point, and at y -4223 or lower down lands: vel y -25, y -4224, state 2, 30 effect groups
// 214, the landing definition 0x800B1BD4, shake 1, sound 156, all at (x, -4096, z);
// 2 bouncing: moves (gravity 5), and at the floor y -4224, 16 groups 214 at (x, -4096, z)
// and the rebound -(vel y) / 3: below -19 it bounces again, else state 3 with timer 0;
// 3 resting: the point is (x, -4224, z); from timer 46 on the burst - 60 groups 213, point
// effects 1400 and 900, sp2_bomb_defs entries 0 and 1, effect 265, sounds 128, 108, 149 and
// shake 2 - then state 4 with timer 0; 4 spent: from timer 41 on the entry is idle again.
// Every non-idle entry then counts its timer up, and in states 1-3 it is drawn facing +z with
// sp2_bomb_scale (tinted 0x141E80 while resting on odd timers) and gets a shadow.
//
// Frame 88: the fifth argument word at sp+16, the point s16 x, y, z at sp+24, the scale copy
// at sp+32..+47; s0..s7 at sp+48..+76, fp at +80, ra at +84. Across the calls s2 = the entry,
// s1 = its position (entry + 0x24), s4 = the index, s0 = the spawn loops' count, s3 =
// 0x80140000, s5 = -4224, s6 = 3, s7 = sp2_bomb_defs, fp = 2.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece2/records.h"

using namespace psx;

namespace {
constexpr uint32_t model_draw = 0x8013E9C8;      // a0 = model record, a1 = scale, a2 = colour, a3 = tilt
constexpr uint32_t landing_def = 0x800B1BD4;     // resident effect definition of the first landing
constexpr int16_t floor_y = -4224, landed = -4223, effect_y = -4096;
constexpr int16_t first_rebound = -25, bounce_again = -19;
constexpr int16_t fall_gravity = 3, bounce_gravity = 5;
constexpr uint32_t trail_effect = 5, landing_group = 214, burst_group = 213, start_effect = 0x113;
constexpr uint32_t landing_groups = 30, second_groups = 16, burst_groups = 60;
constexpr uint32_t landing_sound = 156, burst_effect = 265;
constexpr uint32_t rest_time = 46, spent_time = 41;
constexpr uint32_t tint = 0x00141E80;
constexpr int16_t shadow_floor = -4112;
constexpr uint32_t shadow_size = 256;
constexpr uint32_t mode_page = 0x80140000;
// The frame.
constexpr int16_t fifth = 16, point = 24, scale_copy = 32;
// Fields from s1 = the entry + 0x24 and from v1 = the entry + 0x81 (the start's walk).
constexpr int16_t px = 0, py = 4, pz = 8;
constexpr int16_t walk(uint32_t field) { return static_cast<int16_t>(field - sp2_bomb_rec::timer); }
constexpr uint8_t falling = 1, bouncing = 2, resting = 3, spent = 4;

static_assert(hi(sp2_bomb_defs) == hi(mode_page) && hi(sp2_group_params) == hi(mode_page) &&
              hi(sp2_bomb_scale) == hi(mode_page) && sp2_bomb_count == 1);
static_assert(sp2_bomb_rec::pos + 8 == sp2_bomb_rec::pos + pz);
}  // namespace

// ---- reset: every entry idle ----
PSX_ROUTINE(8013F190)
  BLOCK(0x8013F190, 3)
    r.lui(v0, hi(sp2_bombs));
    r.addiu(v0, v0, lo(sp2_bombs));
    r.move(v1, zero);                                 // entries left after this one
  BLOCK(0x8013F19C, 4)
    r.sb(zero, sp2_bomb_rec::state, v0);
    r.addiu(v1, v1, -1);
    BGEZ(v1, 0x8013F19C, r.addiu(v0, v0, sp2_bomb_rec::size));
  BLOCK(0x8013F1AC, 2)
    JR(ra, r.nop());
PSX_END

// ---- start at the point a0 ----
PSX_ROUTINE(8013F1B4, 8013F220)
  BLOCK(0x8013F1B4, 6)
    r.addiu(sp, sp, -24);
    r.move(a1, a0);                                   // the caller's point, for the effect
    r.move(a2, zero);
    r.lui(v1, hi(sp2_bombs + sp2_bomb_rec::timer));
    r.addiu(v1, v1, lo(sp2_bombs + sp2_bomb_rec::timer));
    r.sw(ra, 16, sp);
  BLOCK(0x8013F1CC, 4)                                // loop head: is the entry idle?
    r.lbu(v0, walk(sp2_bomb_rec::state), v1);
    r.addiu(a2, a2, 1);
    BNE(v0, zero, 0x8013F228, r.nop());
  BLOCK(0x8013F1DC, 17)                               // idle: it falls from the point
    r.li(v0, falling);
    r.sb(v0, walk(sp2_bomb_rec::state), v1);
    r.addiu(a3, v1, walk(0));                         // the entry
    r.lh(v0, 0, a1);
    r.nop();
    r.sw(v0, sp2_bomb_rec::pos + px, a3);
    r.lh(v0, 2, a1);
    r.nop();
    r.sw(v0, sp2_bomb_rec::pos + py, a3);
    r.sh(zero, sp2_bomb_rec::vel + 0, a3);
    r.sh(zero, sp2_bomb_rec::vel + 2, a3);
    r.sh(zero, sp2_bomb_rec::vel + 4, a3);
    r.sb(zero, 0, v1);                                // timer
    r.lh(v0, 4, a1);
    r.li(a0, start_effect);
    JAL(res_spawn_effect, r.sw(v0, sp2_bomb_rec::pos + pz, a3));
  BLOCK(0x8013F220, 2)                                // started: done
    J(0x8013F234, r.nop());
  BLOCK(0x8013F228, 3)                                // busy: the next entry
    r.slti(v0, a2, sp2_bomb_count);
    BNE(v0, zero, 0x8013F1CC, r.addiu(v1, v1, sp2_bomb_rec::size));
  BLOCK(0x8013F234, 3)
    r.lw(ra, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// pos += vel (s32 plus the sign-extended s16), 15 instructions; the new x, y, z stay in v1, a0, a1.
#define BOMB_MOVE()                                  \
    r.lh(v0, sp2_bomb_rec::vel + 0, s2);             \
    r.lw(v1, px, s1);                                \
    r.nop();                                         \
    r.addu(v1, v1, v0);                              \
    r.sw(v1, px, s1);                                \
    r.lh(v0, sp2_bomb_rec::vel + 2, s2);             \
    r.lw(a0, py, s1);                                \
    r.nop();                                         \
    r.addu(a0, a0, v0);                              \
    r.sw(a0, py, s1);                                \
    r.lh(v0, sp2_bomb_rec::vel + 4, s2);             \
    r.lw(a1, pz, s1);                                \
    r.nop();                                         \
    r.addu(a1, a1, v0);                              \
    r.sw(a1, pz, s1)

// vel y += G, 4 instructions.
#define BOMB_GRAVITY(G)                              \
    r.lhu(v0, sp2_bomb_rec::vel + 2, s2);            \
    r.nop();                                         \
    r.addiu(v0, v0, (G));                            \
    r.sh(v0, sp2_bomb_rec::vel + 2, s2)

// One effect group of KIND at the point; the loop head of the landings and the burst.
#define BOMB_GROUP_ARGS(KIND)                        \
    r.li(a0, (KIND));                                \
    r.addiu(a1, sp, point);                          \
    r.addiu(a2, s3, lo(sp2_group_params))

// ---- step ----
PSX_ROUTINE(8013F240, 8013F33C, 8013F37C, 8013F3A8, 8013F3B0, 8013F3B8, 8013F450, 8013F4E4, 8013F508, 8013F51C,
            8013F534, 8013F54C, 8013F558, 8013F560, 8013F568, 8013F570, 8013F578, 8013F638, 8013F64C)
  BLOCK(0x8013F240, 20)
    r.addiu(sp, sp, -88);
    r.sw(ra, 84, sp);
    r.sw(fp, 80, sp);
    r.sw(s7, 76, sp);
    r.sw(s6, 72, sp);
    r.sw(s5, 68, sp);
    r.sw(s4, 64, sp);
    r.sw(s3, 60, sp);
    r.sw(s2, 56, sp);
    r.sw(s1, 52, sp);
    r.sw(s0, 48, sp);
    r.lui(s3, hi(mode_page));
    r.addiu(s2, s3, lo(sp2_bombs));
    r.addiu(s1, s2, sp2_bomb_rec::pos);
    r.addiu(s7, s3, lo(sp2_bomb_defs));
    r.li(s5, floor_y);
    r.li(s6, resting);
    r.li(fp, bouncing);
    r.move(s4, zero);
    r.move(s0, zero);
  BLOCK(0x8013F290, 4)                                // loop head: dispatch on the state
    r.lbu(v1, sp2_bomb_rec::state, s2);
    r.addiu(s1, s2, sp2_bomb_rec::pos);
    BEQ(v1, zero, 0x8013F64C, r.li(v0, falling));
  BLOCK(0x8013F2A0, 2)
    BEQ(v1, v0, 0x8013F2C8, r.nop());
  BLOCK(0x8013F2A8, 2)
    BEQ(v1, fp, 0x8013F3C0, r.nop());
  BLOCK(0x8013F2B0, 2)
    BEQ(v1, s6, 0x8013F4A4, r.li(v0, spent));
  BLOCK(0x8013F2B8, 2)
    BEQ(v1, v0, 0x8013F588, r.nop());
  BLOCK(0x8013F2C0, 2)                                // any other state: the tail
    J(0x8013F5A0, r.nop());
  BLOCK(0x8013F2C8, 29)                               // falling: move, trail effect at the point
    BOMB_MOVE();
    BOMB_GRAVITY(fall_gravity);
    r.lhu(v0, px, s1);
    r.lhu(v1, py, s1);
    r.lhu(a0, pz, s1);
    r.sh(v0, point + 0, sp);
    r.sh(v1, point + 2, sp);
    r.sh(a0, point + 4, sp);
    r.li(a0, trail_effect);
    r.addiu(a1, sp, point);
    JAL(res_spawn_effect, r.nop());
  BLOCK(0x8013F33C, 5)                                // still above the floor?
    r.lw(v0, py, s1);
    r.nop();
    r.slti(v0, v0, landed);
    BNE(v0, zero, 0x8013F5A0, r.li(v0, first_rebound));
  BLOCK(0x8013F350, 6)                                // first landing
    r.sh(v0, sp2_bomb_rec::vel + 2, s2);
    r.sw(s5, py, s1);
    r.sb(fp, sp2_bomb_rec::state, s2);
    r.li(v0, effect_y);
    r.sh(v0, point + 2, sp);
    r.move(s0, zero);
  BLOCK(0x8013F368, 5)                                // 30 groups 214
    BOMB_GROUP_ARGS(landing_group);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013F37C, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, landing_groups);
    BNE(v0, zero, 0x8013F368, r.nop());
  BLOCK(0x8013F38C, 7)                                // the landing definition
    r.addiu(a0, sp, point);
    r.lui(a1, hi(landing_def));
    r.addiu(a1, a1, lo(landing_def));
    r.li(a2, 1);
    r.li(a3, 4);
    JAL(res_emit_effect, r.sw(zero, fifth, sp));
  BLOCK(0x8013F3A8, 2)
    JAL(res_shake_camera, r.li(a0, 1));
  BLOCK(0x8013F3B0, 2)
    JAL(res_play_sound, r.li(a0, landing_sound));
  BLOCK(0x8013F3B8, 2)
    J(0x8013F5A0, r.nop());
  BLOCK(0x8013F3C0, 22)                               // bouncing: move, the point
    BOMB_MOVE();
    BOMB_GRAVITY(bounce_gravity);
    r.sh(v1, point + 0, sp);
    r.sh(a0, point + 2, sp);
    r.sh(a1, point + 4, sp);
  BLOCK(0x8013F418, 5)
    r.lw(v0, py, s1);
    r.nop();
    r.slti(v0, v0, landed);
    BNE(v0, zero, 0x8013F5A0, r.nop());
  BLOCK(0x8013F42C, 4)                                // second landing
    r.sw(s5, py, s1);
    r.li(v0, effect_y);
    r.sh(v0, point + 2, sp);
    r.move(s0, zero);
  BLOCK(0x8013F43C, 5)                                // 16 groups 214
    BOMB_GROUP_ARGS(landing_group);
    JAL(res_spawn_effect_group, r.move(a3, zero));
  BLOCK(0x8013F450, 4)
    r.addiu(s0, s0, 1);
    r.slti(v0, s0, second_groups);
    BNE(v0, zero, 0x8013F43C, r.nop());
  BLOCK(0x8013F460, 14)                               // rebound: vel y := -(vel y) / 3
    r.lh(v0, sp2_bomb_rec::vel + 2, s2);
    r.lui(v1, 0x5555);
    r.ori(v1, v1, 0x5556);
    r.negu(v0, v0);
    r.mult(v0, v1);
    r.sra(v0, v0, 31);
    r.mfhi(t0);
    r.subu(v0, t0, v0);
    r.sh(v0, sp2_bomb_rec::vel + 2, s2);
    r.sll(v0, v0, 16);
    r.sra(v0, v0, 16);
    r.slti(v0, v0, bounce_again);
    BNE(v0, zero, 0x8013F5A0, r.nop());                // still fast: another bounce
  BLOCK(0x8013F498, 3)                                // at rest
    r.sb(s6, sp2_bomb_rec::state, s2);
    J(0x8013F5A0, r.sb(zero, sp2_bomb_rec::timer, s2));
  BLOCK(0x8013F4A4, 10)                               // resting: the point on the floor
    r.lhu(v0, px, s1);
    r.lhu(v1, pz, s1);
    r.sh(s5, point + 2, sp);
    r.sh(v0, point + 0, sp);
    r.sh(v1, point + 4, sp);
    r.lbu(v0, sp2_bomb_rec::timer, s2);
    r.nop();
    r.sltiu(v0, v0, rest_time);
    BNE(v0, zero, 0x8013F5A0, r.move(s0, zero));
  BLOCK(0x8013F4CC, 6)                                // burst: 60 groups 213
    BOMB_GROUP_ARGS(burst_group);
    r.move(a3, zero);
    JAL(res_spawn_effect_group, r.addiu(s0, s0, 1));
  BLOCK(0x8013F4E4, 3)
    r.slti(v0, s0, burst_groups);
    BNE(v0, zero, 0x8013F4CC, r.nop());
  BLOCK(0x8013F4F0, 6)
    r.addiu(a0, sp, point);
    r.move(a1, zero);
    r.li(a2, 1400);
    r.move(a3, zero);
    JAL(res_start_point_effect, r.nop());
  BLOCK(0x8013F508, 5)
    r.addiu(a0, sp, point);
    r.move(a1, zero);
    r.li(a2, 900);
    JAL(res_start_point_effect, r.li(a3, 4));
  BLOCK(0x8013F51C, 6)
    r.sw(zero, fifth, sp);
    r.addiu(a0, sp, point);
    r.move(a1, s7);
    r.li(a2, 1);
    JAL(res_emit_effect, r.li(a3, 6));
  BLOCK(0x8013F534, 6)
    r.sw(zero, fifth, sp);
    r.addiu(a0, sp, point);
    r.addiu(a1, s7, sp2_effect_def_size);
    r.li(a2, 1);
    JAL(res_emit_effect, r.move(a3, zero));
  BLOCK(0x8013F54C, 3)
    r.li(a0, burst_effect);
    JAL(res_spawn_effect, r.addiu(a1, sp, point));
  BLOCK(0x8013F558, 2)
    JAL(res_play_sound, r.li(a0, 128));
  BLOCK(0x8013F560, 2)
    JAL(res_play_sound, r.li(a0, 108));
  BLOCK(0x8013F568, 2)
    JAL(res_play_sound, r.li(a0, 149));
  BLOCK(0x8013F570, 2)
    JAL(res_shake_camera, r.li(a0, 2));
  BLOCK(0x8013F578, 4)
    r.li(v0, spent);
    r.sb(v0, sp2_bomb_rec::state, s2);
    J(0x8013F5A0, r.sb(zero, sp2_bomb_rec::timer, s2));
  BLOCK(0x8013F588, 5)                                // spent: idle after 41 steps
    r.lbu(v0, sp2_bomb_rec::timer, s2);
    r.nop();
    r.sltiu(v0, v0, spent_time);
    BNE(v0, zero, 0x8013F5A0, r.nop());
  BLOCK(0x8013F59C, 1)
    r.sb(zero, sp2_bomb_rec::state, s2);
  BLOCK(0x8013F5A0, 10)                               // tail: count, drawn in states 1-3
    r.lbu(v0, sp2_bomb_rec::timer, s2);
    r.nop();
    r.addiu(v0, v0, 1);
    r.sb(v0, sp2_bomb_rec::timer, s2);
    r.lbu(v0, sp2_bomb_rec::state, s2);
    r.nop();
    r.addiu(v0, v0, -1);
    r.sltiu(v0, v0, 3);
    BEQ(v0, zero, 0x8013F64C, r.nop());
  BLOCK(0x8013F5C8, 19)                               // draw: frame 0, the scale, facing +z
    r.sh(zero, sp2_bomb_rec::anim_frame, s2);
    r.addiu(t0, s3, lo(sp2_bomb_scale));
    r.lw(v0, 0, t0);
    r.lw(v1, 4, t0);
    r.lw(a0, 8, t0);
    r.lw(a1, 12, t0);
    r.sw(v0, scale_copy + 0, sp);
    r.sw(v1, scale_copy + 4, sp);
    r.sw(a0, scale_copy + 8, sp);
    r.sw(a1, scale_copy + 12, sp);
    r.li(v0, 0x1000);
    r.sh(zero, sp2_bomb_rec::dir + 0, s2);
    r.sh(zero, sp2_bomb_rec::dir + 2, s2);
    r.sh(v0, sp2_bomb_rec::dir + 4, s2);
    r.move(a0, s2);
    r.lbu(v0, sp2_bomb_rec::state, s2);
    r.lbu(v1, sp2_bomb_rec::timer, s2);
    BNE(v0, s6, 0x8013F628, r.move(a2, zero));
  BLOCK(0x8013F614, 3)                                // resting: tinted on odd timers
    r.andi(v1, v1, 1);
    BEQ(v1, zero, 0x8013F628, r.nop());
  BLOCK(0x8013F620, 2)
    r.lui(a2, hi(tint));
    r.ori(a2, a2, tint & 0xFFFF);
  BLOCK(0x8013F628, 4)
    r.nop();
    r.addiu(a1, sp, scale_copy);
    JAL(model_draw, r.move(a3, zero));
  BLOCK(0x8013F638, 5)
    r.move(a0, s1);
    r.li(a1, shadow_floor);
    r.li(a2, shadow_size);
    JAL(res_draw_shadow, r.move(a3, zero));
  BLOCK(0x8013F64C, 4)                                // the next entry
    r.addiu(s4, s4, 1);
    r.slti(v0, s4, sp2_bomb_count);
    BNE(v0, zero, 0x8013F290, r.addiu(s2, s2, sp2_bomb_rec::size));
  BLOCK(0x8013F65C, 12)
    r.lw(ra, 84, sp);
    r.lw(fp, 80, sp);
    r.lw(s7, 76, sp);
    r.lw(s6, 72, sp);
    r.lw(s5, 68, sp);
    r.lw(s4, 64, sp);
    r.lw(s3, 60, sp);
    r.lw(s2, 56, sp);
    r.lw(s1, 52, sp);
    r.lw(s0, 48, sp);
    JR(ra, r.addiu(sp, sp, 88));
PSX_END
