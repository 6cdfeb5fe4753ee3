// The set-piece mode's initialisation (guest 0x8013DAE8), which the resident program enters
// once through a routine pointer when the mode starts, and the four table-clearing routines
// it calls (0x8013E070, 0x8013E4A8, 0x8013E7F8, 0x8013F080).
//
// The initialisation clears gv_mode_done with its first store and asks res_query_status(3).
// A status of 5 only sets gv_setpiece_flag and leaves. Any other status puts the overlay's
// records into their start state:
//   - objects 0..6: pack entry i bound to object i (func_8013D000), then status 1, hits 6/6,
//     +0x8D and +0x88 cleared, position (0, -12288, 4280), facing (0, 0, -4096); an object
//     whose pack entry is of kind 212 is linked into collision list 5 and then gets radius
//     600, class words 0 / 0xC000 and height 900 (other kinds keep those four fields);
//   - units 0 and 1: linked into list 5 with the position they hold, then point
//     (+-384, -13108, 4280), class words 0xC000 / 0, radius 98, height 160, and the paired
//     object 3 + k gets hits 2/2;
//   - the control block takes object 0's animation table, selects animation 0
//     (func_801406F8) and gets timer 90, last pattern 3, hold 1 and every other start field 0;
//   - the figures are set up (func_8013F86C) and the trail, particle, spark, shot and
//     debris tables emptied.
//
// Frame: 56 bytes, s0..s7 at sp+16..sp+44, fp at sp+48, ra at sp+52. Across the calls s3 is
// the loop index; s1 the object (object loop) or the paired object's +0x8E (unit loop); s2
// the pack entry or the unit; s0 object + 0x46, unit + 0x74, then seq_ctl; fp and s4..s7
// hold the loops' constants (in the unit loop fp is the point x, stepping by -768).
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"

using namespace psx;

namespace {
// Routines of the module the initialisation calls.
constexpr uint32_t bind_pack_entry = 0x8013D000;   // a0 = entry, a1 = record, a2 = its animation-table word
constexpr uint32_t empty_particles = 0x8013D47C;
constexpr uint32_t select_ctl_anim = 0x801406F8;   // a0 = animation of the control block
constexpr uint32_t setup_figures = 0x8013F86C;
constexpr uint32_t empty_effects = 0x8013E070;
constexpr uint32_t empty_trails = 0x8013E4A8;
constexpr uint32_t idle_shots = 0x8013E7F8;
constexpr uint32_t idle_debris = 0x8013F080;

constexpr uint32_t status_query = 3;         // res_query_status selector
constexpr uint32_t status_skip = 5;          // this answer skips the set-up
constexpr uint32_t body_list = 5;            // collision list of the objects and units
constexpr uint32_t body_kind = 212;          // pack-entry kind that gives an object a body
constexpr uint32_t main_hi_base = gv_main + 0x8000;   // 0x800F4350: main_rec's upper fields from here
constexpr int16_t res_pack_off = static_cast<int16_t>(main_rec::res_pack - 0x8000);
constexpr uint32_t obj0_anim_table = gv_stage_objs + stage_obj_rec::anim_table;   // 0x801444E4
constexpr uint32_t obj3_hits = stage_obj(3) + stage_obj_rec::hits_left;           // 0x801446B6

// Start state of the objects.
constexpr int32_t obj_y = -12288, obj_z = 4280, obj_facing_z = -4096;
constexpr uint32_t obj_radius = 600, obj_height = 900, body_class_b = 0xC000;
constexpr uint32_t obj_hits = 6;
// Start state of the units and their paired objects.
constexpr int32_t unit_x0 = 384, unit_x_step = -768, unit_y = -13108, unit_z = 4280;
constexpr uint32_t unit_radius = 98, unit_height = 160, paired_hits = 2;
// Start state of the control block.
constexpr uint32_t ctl_timer = 90, ctl_last_pattern = 3, ctl_hold = 1;

// Unit fields from s0 = unit + 0x74.
constexpr int16_t from_unit_z(uint32_t field) { return static_cast<int16_t>(field - stage_unit_rec::point_z); }
// Object body fields from s0 = object + 0x46.
constexpr int16_t from_obj_height(uint32_t field) { return static_cast<int16_t>(field - stage_obj_rec::height); }

static_assert(hi(gv_stage_objs) == 0x8014 && hi(gv_stage_units) == 0x8014 && hi(seq_ctl) == 0x8014);
static_assert(hi(obj3_hits) == 0x8014 && hi(obj0_anim_table) == 0x8014);
}  // namespace

PSX_ROUTINE(8013DAE8, 8013DB38, 8013DB90, 8013DBE0, 8013DC50, 8013DCB4, 8013DCEC, 8013DCF4, 8013DCFC,
            8013DD04, 8013DD0C, 8013DD14)
  BLOCK(0x8013DAE8, 20)
    r.addiu(sp, sp, -56);
    r.lui(v0, hi(gv_mode_done));
    r.sh(zero, lo(gv_mode_done), v0);                 // the first store, on both paths
    r.sw(s2, 24, sp);
    r.lui(s2, static_cast<uint16_t>(main_hi_base >> 16));
    r.ori(s2, s2, static_cast<uint16_t>(main_hi_base));
    r.sw(ra, 52, sp);
    r.sw(fp, 48, sp);
    r.sw(s7, 44, sp);
    r.sw(s6, 40, sp);
    r.sw(s5, 36, sp);
    r.sw(s4, 32, sp);
    r.sw(s3, 28, sp);
    r.sw(s1, 20, sp);
    r.sw(s0, 16, sp);
    r.lw(s0, res_pack_off, s2);                       // P = main_rec.res_pack
    r.lui(s1, hi(gv_stage_objs));
    r.li(a0, status_query);
    JAL(res_query_status, r.nop());
  BLOCK(0x8013DB38, 3)
    r.li(v1, status_skip);
    BNE(v0, v1, 0x8013DB54, r.nop());
  BLOCK(0x8013DB44, 4)                                // status 5: only the flag
    r.li(v1, 1);
    r.lui(v0, hi(gv_setpiece_flag));
    J(0x8013DD14, r.sb(v1, lo(gv_setpiece_flag), v0));
  // ---- objects 0..6 ----
  BLOCK(0x8013DB54, 11)
    r.lw(v0, res_pack_off, s2);                       // the pack base, read again
    r.lw(v1, res_pack_table_off, s0);                 // + the entry table's offset
    r.move(s3, zero);
    r.addu(s2, v0, v1);                               // s2 = entry 0
    r.addiu(s1, s1, lo(gv_stage_objs));
    r.addiu(s0, s1, stage_obj_rec::height);
    r.li(s7, body_kind);
    r.li(s6, static_cast<uint32_t>(obj_y));
    r.li(s5, obj_z);
    r.li(s4, obj_radius);
    r.li(fp, static_cast<uint32_t>(obj_facing_z));
  BLOCK(0x8013DB80, 4)                                // loop head: bind pack entry i
    r.move(a0, s3);
    r.move(a1, s1);
    JAL(bind_pack_entry, r.addiu(a2, s1, stage_obj_rec::anim_table));
  BLOCK(0x8013DB90, 17)
    r.li(v0, stage_obj_standing);
    r.sb(v0, stage_obj_rec::status, s1);
    r.li(v0, obj_hits);
    r.sb(v0, stage_obj_rec::hits_full, s1);
    r.sb(v0, stage_obj_rec::hits_left, s1);
    r.sb(zero, stage_obj_rec::byte_8d, s1);
    r.sw(zero, stage_obj_rec::word_88, s1);
    r.sw(zero, stage_obj_rec::pos_x, s1);
    r.sw(s6, stage_obj_rec::pos_y, s1);
    r.sw(s5, stage_obj_rec::pos_z, s1);
    r.sh(zero, stage_obj_rec::facing_x, s1);
    r.sh(zero, stage_obj_rec::facing_y, s1);
    r.sh(fp, stage_obj_rec::facing_z, s1);
    r.lhu(v0, stage_pack_entry::kind, s2);
    r.nop();
    BNE(v0, s7, 0x8013DBF8, r.move(a2, s1));          // no body for any other kind
  BLOCK(0x8013DBD4, 3)
    r.li(a0, body_list);
    JAL(res_link_body, r.addiu(a1, s1, stage_obj_rec::body));
  BLOCK(0x8013DBE0, 6)                                // the body's size and class, after the link
    r.sh(s4, from_obj_height(stage_obj_rec::radius), s0);
    r.sh(zero, from_obj_height(stage_obj_rec::class_a), s0);
    r.li(v0, body_class_b);
    r.sh(v0, from_obj_height(stage_obj_rec::class_b), s0);
    r.li(v0, obj_height);
    r.sh(v0, 0, s0);
  BLOCK(0x8013DBF8, 6)
    r.addiu(s3, s3, 1);
    r.addiu(s0, s0, stage_obj_rec::size);
    r.addiu(s2, s2, stage_pack_entry::size);
    r.slti(v0, s3, stage_obj_count);
    BNE(v0, zero, 0x8013DB80, r.addiu(s1, s1, stage_obj_rec::size));
  // ---- units 0 and 1 ----
  BLOCK(0x8013DC10, 12)
    r.move(s3, zero);
    r.lui(s2, hi(gv_stage_units));
    r.addiu(s2, s2, lo(gv_stage_units));
    r.addiu(s0, s2, stage_unit_rec::point_z);
    r.lui(v0, hi(gv_stage_objs));
    r.addiu(v0, v0, lo(gv_stage_objs));
    r.addiu(s1, v0, static_cast<int16_t>(obj3_hits - gv_stage_objs));
    r.li(fp, unit_x0);
    r.li(s4, paired_hits);
    r.li(s5, unit_z);
    r.li(s6, body_class_b);
    r.li(s7, unit_radius);
  BLOCK(0x8013DC40, 4)                                // loop head: the unit enters list 5 where it stands
    r.li(a0, body_list);
    r.addiu(a1, s2, stage_unit_rec::body);
    JAL(res_link_body, r.move(a2, s2));
  BLOCK(0x8013DC50, 18)
    r.sh(fp, from_unit_z(stage_unit_rec::point_x), s0);
    r.sh(s6, from_unit_z(stage_unit_rec::class_b), s0);
    r.sh(zero, from_unit_z(stage_unit_rec::class_a), s0);
    r.sh(s7, from_unit_z(stage_unit_rec::radius), s0);
    r.li(v0, unit_height);
    r.sh(v0, from_unit_z(stage_unit_rec::height), s0);
    r.li(v0, static_cast<uint32_t>(unit_y));
    r.sh(v0, from_unit_z(stage_unit_rec::point_y), s0);
    r.sh(s5, 0, s0);
    r.sb(s4, stage_obj_rec::hits_full - stage_obj_rec::hits_left, s1);   // the paired object: 2 hits
    r.sb(s4, 0, s1);
    r.addiu(s3, s3, 1);
    r.addiu(fp, fp, unit_x_step);
    r.addiu(s0, s0, stage_unit_rec::size);
    r.addiu(s2, s2, stage_unit_rec::size);
    r.slti(v0, s3, stage_unit_count);
    BNE(v0, zero, 0x8013DC40, r.addiu(s1, s1, stage_obj_rec::size));
  // ---- the control block ----
  BLOCK(0x8013DC98, 7)
    r.lui(v0, hi(obj0_anim_table));
    r.lw(v0, lo(obj0_anim_table), v0);
    r.lui(s0, hi(seq_ctl));
    r.addiu(s0, s0, lo(seq_ctl));
    r.sw(v0, seq_ctl_rec::anim_table, s0);            // before the animation is selected
    JAL(select_ctl_anim, r.move(a0, zero));
  BLOCK(0x8013DCB4, 14)
    r.li(v0, ctl_timer);
    r.sh(v0, seq_ctl_rec::timer, s0);
    r.li(v0, ctl_last_pattern);
    r.sb(v0, seq_ctl_rec::last_pattern, s0);
    r.sb(zero, seq_ctl_rec::recoil_step, s0);
    r.sb(zero, seq_ctl_rec::hit_cooldown, s0);
    r.sb(zero, seq_ctl_rec::state, s0);
    r.sb(zero, seq_ctl_rec::flash_timer, s0);
    r.li(v0, ctl_hold);
    r.sb(v0, seq_ctl_rec::hold, s0);
    r.sb(zero, seq_ctl_rec::mode, s0);
    r.sb(zero, seq_ctl_rec::cue_sent, s0);
    JAL(setup_figures, r.sh(zero, seq_ctl_rec::clut_timer, s0));
  // ---- the tables ----
  BLOCK(0x8013DCEC, 2)
    JAL(empty_trails, r.nop());
  BLOCK(0x8013DCF4, 2)
    JAL(empty_particles, r.nop());
  BLOCK(0x8013DCFC, 2)
    JAL(empty_effects, r.nop());
  BLOCK(0x8013DD04, 2)
    JAL(idle_shots, r.nop());
  BLOCK(0x8013DD0C, 2)
    JAL(idle_debris, r.nop());
  BLOCK(0x8013DD14, 12)                               // the common exit
    r.lw(ra, 52, sp);
    r.lw(fp, 48, sp);
    r.lw(s7, 44, sp);
    r.lw(s6, 40, sp);
    r.lw(s5, 36, sp);
    r.lw(s4, 32, sp);
    r.lw(s3, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 56));
PSX_END
