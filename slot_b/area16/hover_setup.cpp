// The main actor's set-up 0x8013ECE8 (a0 = actor, kept in s0; frame 24: s0 +16, ra +20), run
// by the root while flags bit 3 is clear: shadow 200, turn rate 136, height 640, radius 300,
// 20 hits, res_param3 9, res_param2 and the timer 0; flags bit 12 and 25 cleared, bit 24 set;
// no looping sound (0xFF); res_actor_init_linked(actor, 0), then 696 added to pos.y; the keys
// of ov16_model_points (0x8013E1C4); state 1 with animation 0 from its first frame; the effect
// list freed (0x8013DC3C) and its routine 0x8013DCC8 registered; res_enter_actor_state.
// 0x8013E1C4 (leaf, leaves a0 = 6): the two keys of each of the five model points.
#include "psx_routine.h"
#include "guest/area16/hover_actor.h"
#include "guest/records.h"
#include "guest/resident.h"

using namespace psx;
using namespace area16;

namespace {
constexpr int16_t flags_word = actor_rec::flags;
constexpr int32_t drop = 696;                      // below the placed height
// The two keys of the entry at v1, then v1 to the next entry.
PSX_INLINE void point_keys(Cpu& r, int16_t a, int16_t b) {
    r.li(v0, static_cast<uint32_t>(a));
    r.sh(v0, ov16_point::key_a, v1);
    r.li(v0, static_cast<uint32_t>(b));
    r.sh(v0, ov16_point::key_b, v1);
    r.addiu(v1, v1, ov16_model_point_size);
}
}  // namespace

PSX_ROUTINE(8013ECE8, 8013ED68, 8013ED7C, 8013ED98, 8013EDA4, 8013EDAC)
  BLOCK(0x8013ECE8, 32)
    r.addiu(sp, sp, -24);
    r.sw(s0, 16, sp);
    r.move(s0, a0);
    r.sw(ra, 20, sp);
    r.li(v0, 200);
    r.sh(v0, actor_rec::shadow_size, s0);
    r.li(v0, 136);
    r.sh(v0, actor_rec::turn_rate, s0);
    r.li(v0, 640);
    r.sh(v0, actor_rec::height, s0);
    r.li(v0, 300);
    r.sh(v0, actor_rec::radius, s0);
    r.li(v0, a16_hits);
    r.sb(v0, actor_rec::hit_timer, s0);
    r.li(v0, 9);
    r.sb(v0, actor_rec::res_param3, s0);
    r.sb(zero, actor_rec::res_param2, s0);
    r.sb(zero, actor_rec::timer, s0);
    r.lw(v0, flags_word, s0);
    r.li(v1, -4097);                                  // ~bit 12
    r.and_(v0, v0, v1);
    r.sw(v0, flags_word, s0);
    r.sb(v1, actor_rec::sound, s0);                   // 0xFF: no looping sound
    r.lui(v1, 0xFCFF);
    r.ori(v1, v1, 0xFFFF);
    r.and_(v0, v0, v1);
    r.lui(v1, 0x0100);
    r.or_(v0, v0, v1);                                // bit 24
    r.sw(v0, flags_word, s0);
    r.move(a0, s0);
    JAL(res_actor_init_linked, r.move(a1, zero));
  BLOCK(0x8013ED68, 5)
    r.lw(v0, actor_rec::pos + 4, s0);
    r.nop();
    r.addiu(v0, v0, drop);
    JAL(a16_point_keys, r.sw(v0, actor_rec::pos + 4, s0));
  BLOCK(0x8013ED7C, 7)
    r.lw(v1, actor_rec::anim_table, s0);
    r.li(v0, 1);
    r.sb(v0, actor_rec::state, s0);
    r.sb(zero, actor_rec::anim, s0);
    r.lhu(v0, anim_entry::first, v1);
    JAL(a16_effect_clear, r.sh(v0, actor_rec::anim_frame, s0));
  BLOCK(0x8013ED98, 3)
    r.lui(a0, hi(a16_effect_list));
    JAL(res_register_routine, r.addiu(a0, a0, lo(a16_effect_list)));
  BLOCK(0x8013EDA4, 2)
    JAL(res_enter_actor_state, r.move(a0, s0));
  BLOCK(0x8013EDAC, 4)
    r.lw(ra, 20, sp);
    r.lw(s0, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END

// The keys (first, second) of the five entries, entry by entry; a0 keeps the 6 of entries 3
// and 4.
PSX_ROUTINE(8013E1C4)
  BLOCK(0x8013E1C4, 26)
    r.lui(v1, hi(ov16_model_points));
    r.addiu(v1, v1, lo(ov16_model_points));
    point_keys(r, 10, 289);
    point_keys(r, 9, 258);
    point_keys(r, 4, 137);
    r.li(a0, 6);
    r.sh(a0, ov16_point::key_a, v1);
    r.li(v0, 191);
    r.sh(v0, ov16_point::key_b, v1);
    r.addiu(v1, v1, ov16_model_point_size);
    r.sh(a0, ov16_point::key_a, v1);
    r.li(v0, 182);
    JR(ra, r.sh(v0, ov16_point::key_b, v1));
PSX_END
