// The idle pass (guest 0x8013FC8C), the whole frame of the set-piece mode while it is idle,
// and the launch (guest 0x8013E8E4), which starts one projectile at the player.
//
// Idle pass: entity 7 is drawn with its animation frame forced to 0 (func_8013D43C with the
// overlay's draw scale and no tint); a player whose squared horizontal distance to it, the
// differences taken on the low halves, is at most 0x19C98F (just below 1300^2) is pushed
// away (func_8013F694, divisor 20); then the push step and the arc particles run. Nothing
// here advances the mode's counters.
// Frame: 40 bytes, s0 at sp+24, s1 at sp+28, s2 at sp+32, ra at sp+36; s0 = the entity
// drawn, s1 = the loop count (one entity), s2 = 0x80140000.
//
// Launch: the first projectile record whose active byte is 0 starts: active 1, life 27, the
// player's x, y - 64 and z (low halves), size 64, then sound 0x18. With all four in use
// nothing changes and no sound plays. Frame: 24 bytes, ra at sp+16.
#include "psx_routine.h"
#include "guest/records.h"
#include "guest/resident.h"
#include "guest/setpiece4/records.h"

using namespace psx;

namespace {
constexpr uint32_t entity_draw = 0x8013D43C;    // a0 = record, a1 = scale, a2 = tint
constexpr uint32_t push_start = 0x8013F694;     // a0 = entity, a1 = divisor
constexpr uint32_t push_step = 0x8013F520;
constexpr uint32_t particle_step = 0x8013E650;

constexpr uint32_t base = 0x80140000;           // s2: the overlay's data page
constexpr uint32_t idle_entity = sp4_entity(7);
constexpr uint32_t idle_entities = 1;
constexpr uint32_t idle_push_limit = 0x19C990;  // pushed while the squared distance is below this
constexpr uint32_t idle_push_divisor = 20;

// The player's words from 0x800F0000.
constexpr uint32_t player_page = 0x800F0000;
constexpr int16_t player_x = static_cast<int16_t>(gv_player + actor_rec::pos + 0 - player_page);
constexpr int16_t player_y = static_cast<int16_t>(gv_player + actor_rec::pos + 4 - player_page);
constexpr int16_t player_z = static_cast<int16_t>(gv_player + actor_rec::pos + 8 - player_page);

constexpr uint32_t launch_life = 27, launch_size = 64, launch_sound = 0x18;
constexpr int16_t launch_rise = -64;

static_assert(hi(idle_entity) == base >> 16 && hi(sp4_draw_scale) == base >> 16);
}  // namespace

PSX_ROUTINE(8013FC8C, 8013FCC4, 8013FD4C, 8013FD54, 8013FD5C)
  BLOCK(0x8013FC8C, 9)
    r.addiu(sp, sp, -40);
    r.sw(s2, 32, sp);
    r.lui(s2, base >> 16);
    r.sw(s1, 28, sp);
    r.move(s1, zero);
    r.sw(s0, 24, sp);
    r.lui(v0, hi(idle_entity));
    r.addiu(s0, v0, lo(idle_entity));
    r.sw(ra, 36, sp);
  BLOCK(0x8013FCB0, 5)                                // loop head: the entity drawn at frame 0
    r.sh(zero, sp4_entity_rec::anim_frame, s0);
    r.move(a0, s0);
    r.addiu(a1, s2, lo(sp4_draw_scale));
    JAL(entity_draw, r.move(a2, zero));
  BLOCK(0x8013FCC4, 4)
    r.addiu(s1, s1, 1);
    r.slti(v0, s1, idle_entities);
    BNE(v0, zero, 0x8013FCB0, r.addiu(s0, s0, sp4_entity_rec::size));
  BLOCK(0x8013FCD4, 26)                               // squared distance of the player to entity 7
    r.lui(v0, player_page >> 16);
    r.lw(v0, player_x, v0);
    r.lhu(v1, lo(idle_entity + sp4_entity_rec::pos_x), s2);
    r.nop();
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 16);
    r.sra(a0, v0, 16);                                // dx on 16 bits
    r.lui(v0, player_page >> 16);
    r.lw(v0, player_z, v0);
    r.lhu(v1, lo(idle_entity + sp4_entity_rec::pos_z), s2);
    r.nop();
    r.subu(v0, v0, v1);
    r.sll(v0, v0, 16);
    r.sra(v1, v0, 16);                                // dz on 16 bits
    r.mult(a0, a0);
    r.mflo(a0);
    r.nop();
    r.nop();
    r.mult(v1, v1);
    r.mflo(v1);
    r.lui(v0, static_cast<uint16_t>(idle_push_limit >> 16));
    r.ori(v0, v0, static_cast<uint16_t>(idle_push_limit));
    r.addu(v1, a0, v1);
    r.slt(v1, v1, v0);
    BEQ(v1, zero, 0x8013FD4C, r.nop());
  BLOCK(0x8013FD3C, 4)                                // near: pushed away
    r.lui(a0, hi(idle_entity));
    r.addiu(a0, a0, lo(idle_entity));
    JAL(push_start, r.li(a1, idle_push_divisor));
  BLOCK(0x8013FD4C, 2)
    JAL(push_step, r.nop());
  BLOCK(0x8013FD54, 2)
    JAL(particle_step, r.nop());
  BLOCK(0x8013FD5C, 6)
    r.lw(ra, 36, sp);
    r.lw(s2, 32, sp);
    r.lw(s1, 28, sp);
    r.lw(s0, 24, sp);
    JR(ra, r.addiu(sp, sp, 40));
PSX_END

PSX_ROUTINE(8013E8E4, 8013E958)
  BLOCK(0x8013E8E4, 11)
    r.addiu(sp, sp, -24);
    r.sw(ra, 16, sp);
    r.move(a1, zero);                                 // k
    r.lui(a0, hi(sp4_projectiles));
    r.addiu(a0, a0, lo(sp4_projectiles));             // record k
    r.lui(a2, player_page >> 16);
    r.li(t0, launch_size);
    r.li(t1, launch_life);
    r.li(t2, 1);
    r.nop();
    r.nop();
  BLOCK(0x8013E910, 4)                                // loop head: a free record?
    r.lbu(v0, sp4_projectile_rec::active, a0);
    r.nop();
    BNE(v0, zero, 0x8013E960, r.nop());
  BLOCK(0x8013E920, 14)                               // start record k at the player
    r.sb(t2, sp4_projectile_rec::active, a0);
    r.sb(t1, sp4_projectile_rec::life, a0);
    r.lw(v0, player_x, a2);
    r.lw(v1, player_y, a2);
    r.sh(v0, sp4_projectile_rec::pos + 0, a0);
    r.lw(v0, player_z, a2);
    r.addiu(v1, v1, launch_rise);
    r.sh(v1, sp4_projectile_rec::pos + 2, a0);
    r.sb(t0, sp4_projectile_rec::glow, a0);
    r.nop();
    r.sh(v0, sp4_projectile_rec::pos + 4, a0);
    r.nop();
    JAL(res_play_sound, r.li(a0, launch_sound));
  BLOCK(0x8013E958, 2)
    J(0x8013E970, r.nop());
  BLOCK(0x8013E960, 4)                                // record k in use: the next one
    r.addiu(a1, a1, 1);
    r.slti(v0, a1, sp4_projectile_count);
    BNE(v0, zero, 0x8013E910, r.addiu(a0, a0, sp4_projectile_rec::size));
  BLOCK(0x8013E970, 3)
    r.lw(ra, 16, sp);
    JR(ra, r.addiu(sp, sp, 24));
PSX_END
