// The set-piece mode's initialisation (guest 0x8013DA10), which the resident program enters
// once through a routine pointer when the mode starts, and the three pool resets only it
// calls: the bomb (0x8013E020), the streaks (0x8013EE9C) and the shards (0x801407BC).
//
// It clears gv_mode_done and asks res_query_status(0xC). A status of 5 only sets
// gv_setpiece_flag and leaves. Any other status sets up the central object gv_sp3_obj:
//   - pack entry 0 bound to it (func_8013D000: model, animation table);
//   - pos x, y from spot 1 of gv_sp3_spots (sign-extended), teleport_armed 2, teleport_wait
//     90, last_spot 1, bob_angle 0, hits 4, alive 1, facing (0, 0, 4096), then pos z;
//   - action 0 started (func_8013F3A4), unless it already is the action;
//   - its embedded body into collision list 5 (res_link_body), after which the body's shape
//     is written: second class word 0xC200, radius 180, first class word 1, height 800.
// Then phase 1 (func_8013F398), the pools reset in the order bomb, particles (func_8013D33C),
// shards, sound handle (func_8013D9A8), streaks, and the control block filled: gate 1 (the
// phase machine held, the intro spiral allowed), end_seq 0, show_dead 1, spiral_count 100.
//
// Frame 48 bytes: s0..s6 at sp+16..sp+40, ra at sp+44. s0 = the object, s1 = the spots,
// s2 = 1, s3 = 2, s4 = 100, s5 = the control block, s6 = 90.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece3/records.h"
#include "guest/setpiece3/routines.h"
#include "shared/table_clear.h"

using namespace psx;

namespace {
constexpr uint32_t status_query = 0xC;       // res_query_status selector
constexpr uint32_t status_veto = 5;          // this answer skips the set-up
constexpr uint32_t body_list = 5;            // collision list of the object
constexpr int16_t start_spot = sp3_spot_size * 1;   // spot 1 within gv_sp3_spots

// Start state of the object.
constexpr uint32_t armed = 2, teleport_wait = 90, start_hits = 4, facing_z = 0x1000;
constexpr uint32_t class_a = 1, class_b = 0xC200, radius = 180, height = 800;
constexpr uint32_t spiral_frames = 100;

constexpr uint32_t exit_pc = 0x8013DB60;
using O = sp3_obj_rec;
using C = sp3_ctl_rec;
}  // namespace

PSX_ROUTINE(8013DA10, 8013DA44, 8013DA8C, 8013DAE4, 8013DAF4, 8013DB28, 8013DB30, 8013DB38, 8013DB40,
            8013DB48, 8013DB50)
  BLOCK(0x8013DA10, 13)
    r.addiu(sp, sp, -48);
    r.sw(s0, 16, sp);
    r.sw(s1, 20, sp);
    r.sw(s2, 24, sp);
    r.sw(s3, 28, sp);
    r.sw(s4, 32, sp);
    r.sw(s5, 36, sp);
    r.sw(s6, 40, sp);
    r.sw(ra, 44, sp);
    r.lui(v0, hi(gv_mode_done));
    r.sh(zero, lo(gv_mode_done), v0);                 // on both paths, before the query
    JAL(res_query_status, r.li(a0, status_query));
  BLOCK(0x8013DA44, 3)
    r.li(v1, status_veto);
    BNE(v0, v1, 0x8013DA60, r.nop());
  BLOCK(0x8013DA50, 4)                                // status 5: only the flag
    r.li(v0, 1);
    r.lui(v1, hi(gv_setpiece_flag));
    J(exit_pc, r.sb(v0, lo(gv_setpiece_flag), v1));
  // ---- the object: pack entry 0 ----
  BLOCK(0x8013DA60, 11)
    r.lui(s0, hi(gv_sp3_obj));
    r.addiu(s0, s0, lo(gv_sp3_obj));
    r.lui(s1, hi(gv_sp3_spots));
    r.addiu(s1, s1, lo(gv_sp3_spots));
    r.li(s2, 1);
    r.li(s3, armed);
    r.li(s6, teleport_wait);
    r.move(a0, zero);
    r.move(a1, s0);
    JAL(bind_pack_entry, r.addiu(a2, s0, O::anim_table));
  // ---- its start state on spot 1; pos z last ----
  BLOCK(0x8013DA8C, 22)
    r.lh(v0, start_spot + 0, s1);
    r.lh(v1, start_spot + 2, s1);
    r.sw(v0, O::pos_x, s0);
    r.sw(v1, O::pos_y, s0);
    r.sb(s3, O::teleport_armed, s0);
    r.sh(s6, O::teleport_wait, s0);
    r.sb(s2, O::last_spot, s0);
    r.sh(zero, O::bob_angle, s0);
    r.li(v0, start_hits);
    r.sb(v0, O::hits, s0);
    r.sb(s2, O::alive, s0);
    r.li(v0, facing_z);
    r.sh(zero, O::facing_x, s0);
    r.sh(zero, O::facing_y, s0);
    r.sh(v0, O::facing_z, s0);
    r.lh(v0, start_spot + 4, s1);
    r.nop();
    r.sw(v0, O::pos_z, s0);
    r.move(a0, s0);
    r.move(a1, zero);
    JAL(start_action, r.nop());
  BLOCK(0x8013DAE4, 4)                                // the body enters list 5 before its shape is set
    r.li(a0, body_list);
    r.addiu(a1, s0, O::body);
    JAL(res_link_body, r.move(a2, s0));
  BLOCK(0x8013DAF4, 13)
    r.li(v0, class_b);
    r.sh(v0, O::hit_class + 2, s0);
    r.li(v0, radius);
    r.sh(v0, O::radius, s0);
    r.sh(s2, O::hit_class, s0);
    r.li(v0, height);
    r.sh(v0, O::height, s0);
    r.lui(s5, hi(gv_sp3_ctl));
    r.addiu(s5, s5, lo(gv_sp3_ctl));
    r.li(s4, spiral_frames);
    r.move(a0, s2);
    JAL(set_phase, r.nop());                          // phase 1
  // ---- the pools ----
  BLOCK(0x8013DB28, 2)
    JAL(reset_bomb, r.nop());
  BLOCK(0x8013DB30, 2)
    JAL(reset_particles, r.nop());
  BLOCK(0x8013DB38, 2)
    JAL(reset_shards, r.nop());
  BLOCK(0x8013DB40, 2)
    JAL(reset_sound, r.nop());
  BLOCK(0x8013DB48, 2)
    JAL(reset_streaks, r.nop());
  // ---- the control block: the intro holds the phase machine ----
  BLOCK(0x8013DB50, 4)
    r.sb(s2, C::gate, s5);
    r.sb(zero, C::end_seq, s5);
    r.sb(s2, C::show_dead, s5);
    r.sh(s4, C::spiral_count, s5);
  BLOCK(0x8013DB60, 10)                               // the common exit
    r.lw(ra, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 48));
PSX_END

// ---- the pool resets: the shared table clear over each pool ----
namespace {
using shared::table_clear;
struct BombPool {
    static constexpr uint32_t code = reset_bomb;
    static constexpr uint32_t table = gv_sp3_bomb, count = 1, stride = sp3_bomb_rec::size;
    static constexpr int16_t busy = sp3_bomb_rec::state;
    static constexpr bool downward = false;
    static constexpr uint32_t also_cleared = 0;
};
struct StreakPool {
    static constexpr uint32_t code = reset_streaks;
    static constexpr uint32_t table = gv_sp3_streaks, count = sp3_streak_count, stride = sp3_streak_rec::size;
    static constexpr int16_t busy = sp3_streak_rec::life;
    static constexpr bool downward = false;
    static constexpr uint32_t also_cleared = 0;
};
struct ShardPool {
    static constexpr uint32_t code = reset_shards;
    static constexpr uint32_t table = gv_sp3_shards, count = sp3_shard_count, stride = sp3_shard_rec::size;
    static constexpr int16_t busy = sp3_shard_rec::life;
    static constexpr bool downward = true;
    static constexpr uint32_t also_cleared = 0;
};
}  // namespace

PSX_ROUTINE_USING(8013E020, table_clear<BombPool>)
PSX_ROUTINE_USING(8013EE9C, table_clear<StreakPool>)
PSX_ROUTINE_USING(801407BC, table_clear<ShardPool>)
