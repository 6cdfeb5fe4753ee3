// The hand-over to the fight's second part (guest 0x80141F70), which the main sequencer
// calls once when its closing state ends.
//
// In order: sp_core_weakpoint gets word +0x88 = 0, position (0, -0x3200, 0xF28) and facing
// (0, 0, -0x1000); its body enters collision list 5 with the record as owner
// (res_link_body), and only then gets class words 0 / 0xC000, radius and height 0x100.
// sp_core is bound to pack entry 7 (func_8013D000: model, animation table, model binding)
// and set up: hits 3 of 3, position (0, -0x3000, 0x10B8), radius 0x200, facing
// (0, 0, -0x1000), state 1, +0x8D and +0x88 cleared, anchor points (0, -0x3200, 0xEB8) and
// (0, -0x3100, 0xEB8). The control block switches to mode 1, state 0, takes sp_core's
// animation table and selects animation 0 (func_801406F8), then clears recoil_step,
// hit_cooldown, flash_timer, frame_tick, cue_sent and core_hidden and sets the timer to
// 0x5A; the hold is not touched. Last come the breakable reset (func_801423E8) and the
// debris reset (func_801428A4).
//
// Frame 32 bytes: s0 (sp_core) at sp+16, s1 (the weak point) at sp+20, s2 at sp+24 (first
// -0x1000, then the upper half of seq_ctl), ra at sp+28.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece1/records.h"

using namespace psx;

namespace {
constexpr uint32_t bind_pack_entry = 0x8013D000;
constexpr uint32_t select_ctl_anim = 0x801406F8;
constexpr uint32_t breakable_reset = 0x801423E8;
constexpr uint32_t debris_reset = 0x801428A4;

constexpr uint32_t body_list = 5;
constexpr uint32_t core_pack_entry = 7;
constexpr int16_t facing_back = -0x1000;
constexpr int16_t weak_y = -0x3200, weak_z = 0xF28, weak_size = 0x100;
constexpr uint32_t weak_class_b = 0xC000;
constexpr int16_t core_y = -0x3000, core_z = 0x10B8, core_radius = 0x200;
constexpr int16_t core_anchor_a_y = -0x3200, core_anchor_b_y = -0x3100, core_anchor_z = 0xEB8;
constexpr uint32_t core_hits = 3;
constexpr uint32_t second_mode = 1;
constexpr uint32_t second_timer = 0x5A;

using O = stage_obj_rec;
using C = seq_ctl_rec;
constexpr int16_t ctl(uint32_t field) { return static_cast<int16_t>(lo(seq_ctl) + field); }
static_assert(lo(seq_ctl) + C::core_hidden < 0x8000);
}  // namespace

PSX_ROUTINE(80141F70, 80141FC4, 80141FF4, 80142078, 8014209C, 801420A4)
  BLOCK(0x80141F70, 21)
    r.addiu(sp, sp, -32);
    r.sw(s1, 20, sp);
    r.lui(s1, hi(sp_core_weakpoint));
    r.addiu(s1, s1, lo(sp_core_weakpoint));
    r.sw(s0, 16, sp);
    r.sw(s2, 24, sp);
    r.sw(ra, 28, sp);
    r.sw(zero, O::word_88, s1);
    r.sw(zero, O::pos_x, s1);
    r.li(v0, weak_y);
    r.sw(v0, O::pos_y, s1);
    r.li(v0, weak_z);
    r.sw(v0, O::pos_z, s1);
    r.sh(zero, O::facing_x, s1);
    r.sh(zero, O::facing_y, s1);
    r.li(s2, facing_back);
    r.sh(s2, O::facing_z, s1);
    r.addiu(a1, s1, O::body);
    r.move(a2, s1);
    JAL(res_link_body, r.li(a0, body_list));
  BLOCK(0x80141FC4, 12)                               // the body's size and class, after the link
    r.ori(v0, zero, weak_class_b);
    r.sh(v0, O::class_b, s1);
    r.li(v0, weak_size);
    r.sh(v0, O::radius, s1);
    r.sh(v0, O::height, s1);
    r.sh(zero, O::class_a, s1);
    r.lui(s0, hi(sp_core));
    r.addiu(s0, s0, lo(sp_core));
    r.li(a0, core_pack_entry);
    r.move(a1, s0);
    JAL(bind_pack_entry, r.addiu(a2, s0, O::anim_table));
  BLOCK(0x80141FF4, 33)
    r.li(v0, core_hits);
    r.sb(v0, O::hits_full, s0);
    r.sb(v0, O::hits_left, s0);
    r.li(v0, core_y);
    r.sw(v0, O::pos_y, s0);
    r.li(v0, core_z);
    r.sw(v0, O::pos_z, s0);
    r.li(v0, core_radius);
    r.sh(v0, O::radius, s0);
    r.sh(s2, O::facing_z, s0);
    r.li(v0, stage_obj_standing);
    r.sb(v0, O::status, s0);
    r.sb(zero, O::byte_8d, s0);
    r.sw(zero, O::word_88, s0);
    r.sw(zero, O::pos_x, s0);
    r.sh(zero, O::facing_x, s0);
    r.sh(zero, O::facing_y, s0);
    r.sh(zero, O::anchor_a, s0);
    r.li(v1, core_anchor_a_y);
    r.sh(v1, O::anchor_a + 2, s0);
    r.li(v1, core_anchor_z);
    r.sh(v1, O::anchor_a + 4, s0);
    r.sh(zero, O::anchor_b, s0);
    r.li(a0, core_anchor_b_y);
    r.sh(a0, O::anchor_b + 2, s0);
    r.sh(v1, O::anchor_b + 4, s0);
    r.lui(s2, hi(seq_ctl));
    r.sb(v0, ctl(C::mode), s2);                       // v0 = 1: the second part
    r.sb(zero, ctl(C::state), s2);
    r.lw(v1, O::anim_table, s0);                      // as the binding left it
    r.sw(v1, ctl(C::anim_table), s2);
    JAL(select_ctl_anim, r.move(a0, zero));
  BLOCK(0x80142078, 9)
    r.li(v0, second_timer);
    r.sb(zero, ctl(C::recoil_step), s2);
    r.sb(zero, ctl(C::hit_cooldown), s2);
    r.sh(v0, ctl(C::timer), s2);
    r.sb(zero, ctl(C::flash_timer), s2);
    r.sh(zero, ctl(C::frame_tick), s2);
    r.sb(zero, ctl(C::cue_sent), s2);
    JAL(breakable_reset, r.sb(zero, ctl(C::core_hidden), s2));
  BLOCK(0x8014209C, 2)
    JAL(debris_reset, r.nop());
  BLOCK(0x801420A4, 6)
    r.lw(ra, 28, sp);
    r.lw(s2, 24, sp);
    r.lw(s1, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 32));
PSX_END
